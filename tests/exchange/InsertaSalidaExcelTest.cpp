/*
 * Checks a dialog by keys, by clicks and through its menu entry, against the company its base
 * fixture builds. Files and messages go through the recorded interface m_ui, so a test queues its
 * answers before the key that uses them and reads the messages afterwards. One import runs for
 * real, from a written sheet to the stored document. The last test shows the dialog twice and
 * relies on the same object coming back.
 */
#include "tests/exchange/MovimientosPrueba.h"

#include "exchange/U_InsertaSalidaExcel.h"
#include "tests/support/Registradas.h"
#include "tests/support/RevisarVentana.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The dialog of the mass movement import, on the company of the import tests.
class InsertaSalidaExcel : public MovimientosPrueba {
protected:
    QWidget* foco() { return QApplication::focusWidget(); }
};

TEST_F(InsertaSalidaExcel, TheDialogShowsItsControlsWithNoKindChosenAndItsKeysWalkThemInOrder) {
    TInsertaSalidaExcel d(m_global);
    EXPECT_EQ(revision::Ventana(d, QStringLiteral("TInsertaSalidaExcel")), QStringList());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Inserción Masiva de Movimientos"));
    EXPECT_EQ(d.Tipo(), TTipoImportacion::Ninguno);
    const std::vector<QWidget*> orden{d.EdArchivo,      d.rdbSalidas,   d.rdbReintegros, d.RbTraslados,
                                      d.rbTrasladosBod, d.RbValorDeter, d.RbEntradas,    d.RbReclasificacion,
                                      d.RbAvaluo,       d.btnAceptar};
    d.EdArchivo->setFocus();
    // Each pass checks the focus and then presses a key that should move it on. Ten widgets get
    // nine presses, so the accept button receives the focus but no key, and no import starts.
    for (size_t i = 0; i + 1 < orden.size(); ++i) {
        SCOPED_TRACE(orden[i]->objectName().toStdString());
        EXPECT_EQ(foco(), orden[i]);
        // Even positions get Return and odd ones Enter, the keypad key, so both are covered.
        QTest::keyClick(orden[i], i % 2 ? Qt::Key_Enter : Qt::Key_Return);
    }
    EXPECT_EQ(foco(), d.btnAceptar);

    // Space opens the file dialog from the path and from every kind, and chooses no kind.
    m_ui.answerFile(QStringLiteral("  /datos/salidas.xlsx  ")).answerFile(std::nullopt);
    // The queued path has blanks on both sides; the field must show it trimmed.
    QTest::keyClick(d.EdArchivo, Qt::Key_Space);
    EXPECT_EQ(d.EdArchivo->text(), QStringLiteral("/datos/salidas.xlsx"));
    QTest::keyClick(d.RbEntradas, Qt::Key_Space);
    EXPECT_EQ(d.EdArchivo->text(), QStringLiteral("/datos/salidas.xlsx")) << "a cancelled dialog keeps the path";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se ha seleccionado archivo")});
    EXPECT_EQ(d.Tipo(), TTipoImportacion::Ninguno);

    QTest::keyClick(d.RbAvaluo, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(InsertaSalidaExcel, AcceptAsksForAPathAndThenImportsTheChosenKind) {
    TInsertaSalidaExcel d(m_global);
    MostrarActiva(d);
    // Neither path nor kind is set, yet only the path is asked for.
    d.btnAceptar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Seleccione Archivo")});
    EXPECT_EQ(foco(), d.EdArchivo);

    d.EdArchivo->setText(EscribirLibro(m_folder.file(QStringLiteral("t.xlsx")),
                                       {{"S1", "S2", "100", "200", "15/03/2024"}, {"", "A001"}}));
    d.RbTraslados->setChecked(true);
    m_ui.clearCalls();
    d.btnAceptar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    // The counter at 007 yields number 008, and 15/03/2024 yields year 2024 and month 03. The
    // empty places are the sub-kind and the total.
    EXPECT_EQ(documentos(), QStringList{QStringLiteral("TR|00|008|2024|03||Importada|Importada||P")});
    EXPECT_TRUE(d.isVisible()) << "the dialog stays, with its choice, for another sheet";
    EXPECT_EQ(d.Tipo(), TTipoImportacion::Traslados);
}

TEST_F(InsertaSalidaExcel, TheMenuItemOpensTheDialogWithoutWaitingFirstAndModallyAfterwards) {
    interaction::ModalWindows ventanas;
    EXPECT_FALSE(MenuHabilitado(m_global, ventanas, QStringLiteral("TInsertaSalidaExcel")));
    RegistrarInsertaSalidaExcel(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TInsertaSalidaExcel")));

    ventanas.show(QStringLiteral("TInsertaSalidaExcel"), {});
    TInsertaSalidaExcel* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TInsertaSalidaExcel*>(w); c && c->isVisible())
            d = c;
    ASSERT_NE(d, nullptr) << "shown at once";
    EXPECT_FALSE(d->isModal());
    d->rdbSalidas->setChecked(true);
    // The pointer is used again below, so closing must hide the dialog and not destroy it.
    d->close();

    bool modal = false;
    // The handler is set before the call because a modal show returns only once the dialog ends;
    // reject() ends it.
    AlMostrarModal([&](QWidget& w) {
        modal = &w == d;
        static_cast<QDialog&>(w).reject();
    });
    ventanas.show(QStringLiteral("TInsertaSalidaExcel"), {});
    EXPECT_TRUE(modal) << "the same dialog, shown modally";
    EXPECT_TRUE(d->rdbSalidas->isChecked()) << "the kind chosen stays";
}
