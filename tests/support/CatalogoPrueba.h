#pragma once

#include "app/U_Catalogo.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/support/EmpresaPrueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

// A company database with one catalogue window shown (not modally) and driven with keys sent to
// the widget that has the focus, as the user types them.
class CatalogoPrueba : public EmpresaPrueba {
protected:
    // The window goes first, before the rules a derived fixture handed it.
    void TearDown() override { m_ventana.reset(); }

    // The window made with the state module and the rest of its constructor's arguments.
    template <class Ventana, class... Otros> Ventana& mostrar(Otros&... otros) {
        auto ventana = std::make_unique<Ventana>(m_global, otros...);
        Ventana& v = *ventana;
        abrir(std::move(ventana));
        return v;
    }
    // Shows the window made for the test and waits until it is active.
    void abrir(std::unique_ptr<TfrmCatalogo> ventana) {
        m_ventana = std::move(ventana);
        m_ventana->show();
        m_ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    }
    data::ClientDataSet& ds() const { return *m_ventana->DataSet(); }

    QWidget* foco() const {
        QWidget* w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr);
        return w;
    }
    void tecla(Qt::Key k) { QTest::keyClick(foco(), k); }
    void escribir(const QString& texto) { QTest::keyClicks(foco(), texto); }
    template <class W = QWidget> W* caja(const char* nombre) const {
        W* w = m_ventana->findChild<W*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    // Puts the focus in the box and types over its whole text.
    void reemplazar(const char* nombre, const QString& nuevo) {
        auto* c = caja<QLineEdit>(nombre);
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, nuevo);
    }
    QString texto(const char* nombre) const { return caja<QLineEdit>(nombre)->text(); }

    void conceder(std::initializer_list<const char*> codigos) {
        for (const char* c : codigos)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::fromLatin1(c)});
    }
    int filas(const QString& sqlCuenta, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(sqlCuenta, valores).toInt();
    }

    // Statements on the table of a catalogue described by `tabla`, `campoCodigo` and `campoNombre`:
    // in `resto` %1 stands for the table, %2 for its code column and %3 for its name column.
    template <class Catalogo> static QString sql(const Catalogo& m, const char* resto) {
        return QString::fromLatin1(resto)
            .replace(QStringLiteral("%1"), QLatin1String(m.tabla))
            .replace(QStringLiteral("%2"), QLatin1String(m.campoCodigo))
            .replace(QStringLiteral("%3"), QLatin1String(m.campoNombre));
    }
    template <class Catalogo> void agregar(const Catalogo& m, const QString& codigo) {
        m_datos.BDActual.execute(sql(m, "INSERT INTO %1 (%2, %3) VALUES (?, 'FILA')"), {codigo});
    }
    template <class Catalogo> int cuantas(const Catalogo& m, const QString& codigo) {
        return filas(sql(m, "SELECT COUNT(*) FROM %1 WHERE %2 = ?"), {codigo});
    }
    // Inserts a row through the window as the user does: Insert and F11 with no code (its refusal,
    // the record still inserted), the code, Return to the name (`cajaNombre`), F11, and where a
    // name is required (`faltaNombre`) its refusal, a name and F11 again; the row is then stored.
    // Gives the refusals' messages in their order.
    template <class Catalogo> QStringList insertarConRechazos(const Catalogo& m, const QString& codigo) {
        tecla(Qt::Key_Insert);
        tecla(Qt::Key_F11);
        QStringList mensajes{QString::fromUtf8(m.faltaCodigo)};
        EXPECT_EQ(ds().state(), data::State::Insert);
        EXPECT_EQ(foco(), caja("EdCampo1"));
        escribir(codigo);
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), caja(m.cajaNombre)) << "Return moves from the code to the name";
        tecla(Qt::Key_F11);
        if (m.faltaNombre) {
            mensajes << QString::fromUtf8(m.faltaNombre);
            EXPECT_EQ(ds().state(), data::State::Insert);
            EXPECT_EQ(foco(), caja(m.cajaNombre));
            escribir(QStringLiteral("NOMBRE"));
            tecla(Qt::Key_F11);
        }
        EXPECT_EQ(ds().state(), data::State::Browse);
        EXPECT_EQ(cuantas(m, codigo.toUpper()), 1);
        return mensajes;
    }
    // Makes the row with the code the current one of the window's dataset.
    template <class Catalogo> void ir(const Catalogo& m, const QString& codigo) {
        ASSERT_TRUE(ds().locate(QString::fromLatin1(m.campoCodigo), {codigo}, data::PartialKey));
    }

    // Shows the registered window as a picker, searches it for the code as the user types it
    // (the first character in the list, the rest in the search box) and returns it with Tab.
    static interaction::ModalResult elegir(const interaction::ModalWindows& ventanas, const QString& clase,
                                           const QString& codigo) {
        QTimer::singleShot(0, [clase, codigo] {
            QWidget* ventana = QApplication::activeModalWidget();
            ASSERT_NE(ventana, nullptr);
            EXPECT_EQ(ventana->objectName(), clase);
            auto* grid = ventana->findChild<QWidget*>(QStringLiteral("DBGdDatos"));
            auto* busca = ventana->findChild<QWidget*>(QStringLiteral("EdBuscar"));
            QTest::keyClicks(grid, codigo.left(1));
            QTest::keyClicks(busca, codigo.mid(1));
            QTest::keyClick(busca, Qt::Key_Return);
            QTest::keyClick(grid, Qt::Key_Tab);
        });
        return ventanas.show(clase, {{QStringLiteral("seleccion"), true}});
    }

    std::unique_ptr<TfrmCatalogo> m_ventana;
};
