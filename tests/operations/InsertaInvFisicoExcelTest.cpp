/*
 * Drives the dialog of the count import by keys and clicks, from choosing the file to the stored
 * count, and checks when its menu item becomes available. The rules for the sheet's contents are
 * left to the tests of the import itself.
 */
#include "tests/operations/InvFisicoPrueba.h"

#include "operations/U_InsertaInvFisicoExcel.h"
#include "tests/support/LibroPrueba.h"
#include "tests/support/RevisarVentana.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The dialog of the count import.
class InsertaInvFisicoExcel : public InvFisicoPrueba {};

TEST_F(InsertaInvFisicoExcel, TheDialogsKeysAndButtonsLeadToTheImport) {
    TInsertaInvFisicoExcel d(m_global);
    EXPECT_EQ(revision::Ventana(d, QStringLiteral("TInsertaInvFisicoExcel")), QStringList());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Inserción Masiva de Inventario Fisico"));
    d.EdArchivo->setFocus();
    QTest::keyClick(d.EdArchivo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.btnAceptar);

    // With no file chosen, accepting only asks for one and puts the focus back on the file box.
    d.btnAceptar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Seleccione Archivo")});
    EXPECT_EQ(QApplication::focusWidget(), d.EdArchivo);

    const QString ruta = EscribirLibro(m_folder.file(QStringLiteral("c.xlsx")),
                                       {{"05/03/2024", "101", "PISO", "S1", "100"}, {"", "A001", "Bueno"}});
    // The answer must be in place before the space key, which asks for the file and puts the
    // chosen path in the box.
    m_ui.answerFile(ruta);
    QTest::keyClick(d.EdArchivo, Qt::Key_Space);
    EXPECT_EQ(d.EdArchivo->text(), ruta);
    m_ui.clearCalls();
    d.btnAceptar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_EQ(numeros(), QStringList{QStringLiteral("101")});

    QTest::keyClick(d.EdArchivo, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(InsertaInvFisicoExcel, TheMenuItemIsEnabledOnceTheFolderIsRegistered) {
    // One class is asked for, so each list holds a single value.
    const auto [antes, despues] = menuHabilitado({QStringLiteral("TInsertaInvFisicoExcel")});
    EXPECT_EQ(antes, QList<bool>{false});
    EXPECT_EQ(despues, QList<bool>{true});
}
