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
        m_ventana = std::move(ventana);
        v.show();
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        return v;
    }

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
    QStringList auditoria() {
        QStringList filas;
        db::Transaction tr(m_datos.BDLog);
        db::Statement q(m_datos.BDLog, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI"));
        q.execute(tr);
        while (q.next())
            filas << q.asString(0);
        return filas;
    }
    int filas(const QString& sqlCuenta, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(sqlCuenta, valores).toInt();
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
