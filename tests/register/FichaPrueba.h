#pragma once

#include "app/U_DatosAc.h"
#include "platform/db/Statement.h"
#include "register/U_DatosMaterial.h"
#include "register/U_DialogoFicha.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

// A company database with assets, one companion-row dialog shown (not modally) for the asset made
// current in TDatosAc.TMaterial, and keys sent to its controls as the user types them.
class FichaPrueba : public EmpresaPrueba {
public:
    using Crear = std::function<std::unique_ptr<TDialogoFicha>(TGlobalC&, TDatosAc&)>;

    void TearDown() override { m_dialogo.reset(); }

    // A new asset of the kind ("M" movable, "I" real estate) with the equipment type given; its id.
    int bien(const char* codigo, const char* tipoBien = "M", const QVariant& tipoEquipoId = {}) {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, TIPOBIEN, TIPOEQUIPOID) "
                                       "VALUES (?, ?, ?, ?) RETURNING MATID"));
        q.bind(QString::fromLatin1(codigo), QStringLiteral("Bien ") + QString::fromLatin1(codigo),
               QString::fromLatin1(tipoBien), tipoEquipoId);
        q.execute();
        return q.asInt(0);
    }
    // The asset becomes the current row of the card's dataset; 0: no asset is current.
    void actual(int matId) {
        data::ClientDataSet& ds = m_datosAc.TMaterial;
        AbrirMaterialPorId(ds, m_global.AnoTrabajo.toInt(), m_global.MesTrabajo, matId);
    }
    // A catalogue row with its id, code and name.
    void catalogo(const char* tabla, const char* id, int valor, const char* codigo, const char* nombre = "NOMBRE") {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO %1 (%2, CODIGO, %3) VALUES (?, ?, ?)")
                .arg(QString::fromLatin1(tabla), QString::fromLatin1(id), QString::fromLatin1(nombre)),
            {QVariant(valor), QVariant(QString::fromUtf8(codigo)),
             QVariant(QStringLiteral("Nombre ") + QString::fromUtf8(codigo))});
    }

    // Shows the dialog (made on first use, kept afterwards, as the program does) and waits until it
    // is active.
    template <class Dialogo> Dialogo& abrir() {
        return static_cast<Dialogo&>(abrir([](TGlobalC& g, TDatosAc& d) { return std::make_unique<Dialogo>(g, d); }));
    }
    TDialogoFicha& abrir(const Crear& crear) {
        if (!m_dialogo)
            m_dialogo = crear(m_global, m_datosAc);
        m_dialogo->show();
        m_dialogo->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialogo.get()));
        return *m_dialogo;
    }
    bool abierto() const { return m_dialogo && m_dialogo->isVisible(); }

    template <class W = QWidget> W* control(const char* nombre) const {
        W* w = m_dialogo->findChild<W*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    QString foco() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    // Puts the focus in the edit and types the text over what it holds (into a date mask, its
    // digits).
    void escribir(const char* nombre, const QString& texto) {
        auto* c = control<QLineEdit>(nombre);
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Delete);
        c->home(false);
        QTest::keyClicks(c, c->inputMask().isEmpty() ? texto : QString(texto).remove(u'/'));
    }
    QString texto(const char* nombre) const { return control<QLineEdit>(nombre)->text(); }
    // The user's choice of an entry of a drop-down list.
    void elegir(const char* nombre, int entrada) {
        auto* c = control<QComboBox>(nombre);
        c->setFocus();
        c->setCurrentIndex(entrada);
        Q_EMIT c->activated(entrada);
    }
    void elegir(const char* nombre, const QString& entrada) {
        const int i = control<QComboBox>(nombre)->findText(entrada);
        ASSERT_GE(i, 0) << nombre << " " << entrada.toStdString();
        elegir(nombre, i);
    }
    QString elegido(const char* nombre) const { return control<QComboBox>(nombre)->currentText(); }
    void tecla(const char* nombre, Qt::Key k) { QTest::keyClick(control(nombre), k); }
    void aceptar() { control<QPushButton>("BtnAceptar")->click(); }

    // The column of the asset's companion row as text (a date day first), "<null>" for NULL,
    // "<none>" when the asset has no row.
    QString columna(int matId, const char* nombre) {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT %1 FROM MATERIALSELF WHERE MATID = ?").arg(QString::fromLatin1(nombre)));
        q.bind(matId);
        q.execute();
        if (!q.next())
            return QStringLiteral("<none>");
        const QVariant v = q.value(0);
        q.close();
        if (v.isNull())
            return QStringLiteral("<null>");
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"))
                                                  : v.toString();
    }
    // Writes columns of the asset's companion row, made when missing.
    void poner(int matId, const char* columnas, std::initializer_list<QVariant> valores) {
        QStringList marcas(static_cast<qsizetype>(valores.size()), QStringLiteral("?"));
        QVariantList todos{matId};
        for (const QVariant& v : valores)
            todos << v;
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("UPDATE OR INSERT INTO MATERIALSELF (MATID, %1) VALUES (?, %2) "
                                       "MATCHING (MATID)")
                            .arg(QString::fromLatin1(columnas), marcas.join(QStringLiteral(", "))));
        for (int i = 0; i < todos.size(); ++i)
            q.set(i, todos[i]);
        q.execute();
    }
    qint64 filas(int matId) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALSELF WHERE MATID = ?"), {matId})
            .toLongLong();
    }
    // The database refuses every write of a companion row.
    void rechazarEscrituras() {
        m_datos.BDActual.execute(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'escritura rechazada'"));
        for (const char* cuando : {"BEFORE INSERT", "BEFORE UPDATE"})
            m_datos.BDActual.execute(
                QStringLiteral("CREATE TRIGGER T_PRUEBA_%1 FOR MATERIALSELF %2 AS BEGIN "
                               "EXCEPTION E_PRUEBA; END")
                    .arg(QString::fromLatin1(cuando).section(u' ', 1), QString::fromLatin1(cuando)));
    }

    QString ultimoMensaje() const {
        const QStringList t = m_ui.messageTexts();
        return t.isEmpty() ? QString() : t.back();
    }

    TDatosAc m_datosAc{m_datos};
    std::unique_ptr<TDialogoFicha> m_dialogo;
};
