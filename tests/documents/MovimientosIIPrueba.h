#pragma once

#include "documents/U_Avaluo.h"
#include "documents/U_CambioEstimacion.h"
#include "documents/U_CambioUbica.h"
#include "documents/U_Deterioro.h"
#include "documents/U_SaldosIniNIIF.h"
#include "documents/U_TraslaBodegas.h"
#include "documents/U_TraslaComponentes.h"
#include "posting/U_GlobalAC.h"
#include "tests/documents/DocumentoPrueba.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "platform/ui/DBNavigator.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The windows of transfers of components and between warehouses, changes of location, NIIF
// opening balances, impairments, changes of useful life and appraisals on the company of
// DocumentoPrueba, the user ANA holding every right of the seven families (38, 39, 45, 40, 43, 44,
// 46). Their posting routine is the test's own unless a test asks for the engine's: it notes each
// call, stamps or clears the posting date when it completes, and completes unless told.
class MovimientosIIPrueba : public DocumentoPrueba {
protected:
    void SetUp() override {
        DocumentoPrueba::SetUp();
        // The engine reads the program's state module.
        for (int familia : {38, 39, 45, 40, 43, 44, 46})
            for (int accion : {1, 2, 4, 6, 7, 8})
                derecho(QString::number(familia * 10 + accion));
        for (const char* prefijo : {"02", "05"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES (?, 'OTRO')"),
                                     {QString::fromLatin1(prefijo)});
    }
    void TearDown() override {
        m_ventana.reset();
        DocumentoPrueba::TearDown();
    }
    void derecho(const QString& codigo) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"), {codigo});
    }
    void quitarDerecho(const QString& codigo) {
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = 7 AND CODIGO = ?"), {codigo});
    }
    // Every right of the family taken away but `quedan` (action digits).
    void soloDerechos(int familia, std::initializer_list<int> quedan) {
        for (int accion : {1, 2, 4, 6, 7, 8})
            quitarDerecho(QString::number(familia * 10 + accion));
        for (int accion : quedan)
            derecho(QString::number(familia * 10 + accion));
    }
    TRutinaAsiento rutina() {
        return [this](const QString& id, bool asentar, bool) {
            m_asientos << QStringLiteral("%1 %2").arg(id, asentar ? u"asentar" : u"reversar");
            if (!m_completa)
                return false;
            m_datos.BDActual.execute(
                QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"),
                {asentar ? QVariant(QDateTime(QDate(2024, 3, 20), QTime(0, 0))) : QVariant(), id.toInt()});
            return true;
        };
    }
    // The kind's window, made on first use with the given routine (the test's own when empty).
    TfrmDocumento& ventana(TTipoMov tipo, TRutinaAsiento r = {}) {
        if (!m_ventana) {
            if (tipo == TTipoMov::TC)
                componentes();
            if (!r)
                r = rutina();
            m_ventana.reset([&]() -> TfrmDocumento* {
                switch (tipo) {
                case TTipoMov::TC:
                    return new TTraslaComponentes(m_global, m_globalAC, *m_documentos, r);
                case TTipoMov::TB:
                    return new TTraslaBodegas(m_global, m_globalAC, *m_documentos, r);
                case TTipoMov::UB:
                    return new TCambioUbica(m_global, m_globalAC, *m_documentos, r);
                case TTipoMov::SN:
                    return new TSaldosIniNIIF(m_global, m_globalAC, *m_documentos, r);
                case TTipoMov::DE:
                    return new TDeterioro(m_global, m_globalAC, *m_documentos, r);
                case TTipoMov::CE:
                    return new TCambioEstimacion(m_global, m_globalAC, *m_documentos, r);
                default:
                    return new TAvaluo(m_global, m_globalAC, *m_documentos, r);
                }
            }());
            MostrarActiva(*m_ventana);
        }
        return *m_ventana;
    }
    template <class V> V& como(TTipoMov tipo) { return static_cast<V&>(ventana(tipo)); }
    // The header search of the window for a text in a field.
    static void buscar(TfrmDocumento& v, int campo, const QString& texto) {
        v.cboxBuscar->setCurrentIndex(campo);
        Q_EMIT v.cboxBuscar->activated(campo);
        v.EdBuscar->setText(texto);
        v.bbtnBuscar->click();
    }
    void posted(int transaId) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"),
                                 {QDateTime(QDate(2024, 3, 12), QTime(0, 0)), transaId});
    }
    QVariant valor(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(sql, valores);
    }
    // The focus of the window, by object name.
    QString foco() const {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    // Leaves a box as Tab would: the focus goes to `siguiente`.
    static void salir(QWidget* caja, QWidget* siguiente) {
        caja->setFocus();
        siguiente->setFocus();
    }
    // The layouts in the installation folder, the company named, the previews read back.
    void layouts(std::initializer_list<const char*> archivos) {
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaCiudad = QStringLiteral("TUNJA");
        for (const char* f : archivos)
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(f),
                        m_folder.file(QString::fromLatin1(f)));
        // The inventory account of the asset group G1.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1635', 'BIENES')"));
        m_datos.BDActual.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV = (SELECT PUCID FROM PLANCUENTAS WHERE "
                                                "CODIGO = '1635') WHERE CODIGO = 'G1'"));
    }

    TGLobalAC m_globalAC{m_global};
    std::unique_ptr<TfrmDocumento> m_ventana;
    QStringList m_asientos;
    bool m_completa = true;
};

// The same, the previews written to a PDF and read back (m_vista), the window closed before the
// service goes.
class ImpresionMovimientosIIPrueba : public MovimientosIIPrueba {
protected:
    void TearDown() override {
        m_ventana.reset();
        MovimientosIIPrueba::TearDown();
    }
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
};
