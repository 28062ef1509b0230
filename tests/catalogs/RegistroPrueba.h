#pragma once

#include "tests/support/CatalogoPrueba.h"

// A catalogue window driven from its list to a record, as the user does: the record of a code is
// found in the list and opened with Return, edited with F9, its boxes typed over.
class RegistroPrueba : public CatalogoPrueba {
protected:
    QWidget* grid() const { return caja("DBGdDatos"); }
    // Where the keys of the window go: the grid of the list, the search box of a record.
    QWidget* lista() const { return m_ventana->ModoLista() ? grid() : caja("EdBuscar"); }
    // Shows the record whose code column (`m_columnaCodigo`) holds the code.
    void mostrar(const QString& codigo) {
        if (!m_ventana->ModoLista())
            QTest::keyClick(caja("EdBuscar"), Qt::Key_Escape);
        ASSERT_TRUE(ds().locate(m_columnaCodigo, {codigo}));
        QTest::keyClick(grid(), Qt::Key_Return);
        ASSERT_FALSE(m_ventana->ModoLista());
    }
    // Edits the record; the cursor is in the code.
    void editar(const QString& codigo) {
        mostrar(codigo);
        QTest::keyClick(caja("EdBuscar"), Qt::Key_F9);
        ASSERT_EQ(ds().state(), data::State::Edit);
    }
    // Puts the cursor in the box and types the text over what it holds.
    void poner(const char* nombre, const QString& nuevo) {
        auto* c = caja<QLineEdit>(nombre);
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Delete);
        QTest::keyClicks(c, nuevo);
    }

    QString m_columnaCodigo = QStringLiteral("CODIGO");
};
