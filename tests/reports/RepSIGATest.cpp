/*
 * Checks the dialog that fills a workbook from a template for a range of assets, from the picker
 * to the finished file. The fixture copies the template into its folder and makes that folder the
 * user's path, so a test can also take the template away. The path of the finished workbook is
 * learnt from the recorded call to the spreadsheet program and then used to read the file back.
 * Two neighbouring report dialogs join in for a check that their controls fit.
 */
#include "platform/sheet/XlsxReader.h"
#include "reports/U_DatosSIGA.h"
#include "reports/U_Informe05AAGR.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepContraloria.h"
#include "reports/U_RepSIGA.h"
#include "tests/reports/DialogoInformePrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class RepSIGATest : public DialogoInformePrueba {
protected:
    // The base goes first because it prepares m_folder and m_global. The user's path ends in a
    // slash, so a file name can be appended to it directly.
    void SetUp() override {
        DialogoInformePrueba::SetUp();
        m_global.RutaUsuario = m_folder.path() + u'/';
        copiarLayout(UDatosSIGA::kPlantilla);
    }
};

TEST_F(RepSIGATest, TheRangeTakesSpaceForItsPickerAndReturnToGenerarWhichFillsTheWorkbookAndCloses) {
    TRepSIGA dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdCodArtFin")->text(), QStringLiteral("ZZ"));
    // recorrido gives the names the focus passes through, from the first entry to the print
    // button.
    EXPECT_EQ(recorrido(), QStringList({"EdcodArtIni", "EdCodArtFin", "Btnimprimir"}));
    EXPECT_EQ(Hijo<QPushButton>(dialogo, "Btnimprimir")->text(), QStringLiteral("Generar"));
    EXPECT_EQ(Hijo<QPushButton>(dialogo, "Btncancelar")->text(), QStringLiteral("&Cancelar"));
    auto* inicio = Hijo<QLineEdit>(dialogo, "EdcodArtIni");
    m_vista.answerModal(QStringLiteral("TMaterial"), {true, {{QStringLiteral("codigo"), QStringLiteral("A003")}}});
    // The walk above left the focus on the button, so it is put back on the start entry before
    // Space is pressed.
    inicio->setFocus();
    QTest::keyClick(inicio, Qt::Key_Space);
    EXPECT_EQ(inicio->text(), QStringLiteral("A003"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdCodArtFin")->text(), QStringLiteral("ZZ")) << "no exit handler";
    QTest::keyClicks(Hijo<QLineEdit>(dialogo, "EdCodArtFin"), QStringLiteral("a"));

    // With a spreadsheet program set, opening the workbook is recorded in m_vista as a program
    // call whose first argument is the file.
    interaction::ExternalPrograms hojas;
    hojas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hojacalculo"));
    m_vista.setPrograms(hojas);
    // Drops what the picker recorded, so that the calls and messages read below come from the
    // generation alone.
    m_vista.clearCalls();
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    QString libro;
    for (const interaction::Call& c : m_vista.calls())
        if (c.kind == interaction::Call::Kind::Program)
            libro = c.programArguments.value(0);
    // Stops here without a path, since the expected second message and the reading of the workbook
    // both depend on it.
    ASSERT_FALSE(libro.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.messageTexts(), (QStringList{QStringLiteral("Proceso Finalizado con Exito!!!"),
                                                   QStringLiteral("Se creó el archivo:\n") + libro}));
    for (const interaction::MessageRequest& m : m_vista.messages())
        EXPECT_EQ(m.kind, interaction::MessageKind::Information);
    // The first asset is in row 2, and it is A003 because the picked code starts the range.
    EXPECT_EQ(sheet::XlsxReader(libro, 0).cell(QStringLiteral("A2")).text, QStringLiteral("A003"));
    EXPECT_FALSE(dialogo.isVisible()) << "closed once the workbook is written";
}

TEST_F(RepSIGATest, AMissingTemplateIsShownWithTheDialogLeftOpen) {
    // SetUp has already copied the template, so it is removed to make the generation fail.
    QFile::remove(m_folder.file(UDatosSIGA::kPlantilla));
    TRepSIGA dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(RepSIGATest, TheDialogsShowEveryControlWholeAtTheirDefaultSize) {
    TRepContraloria contraloria(m_global);
    TInforme05AAGR informe(m_global);
    TRepSIGA siga(m_global);
    // The list type is spelled out because the three pointers have different types and only
    // QDialog is common to them.
    for (QDialog* d : std::initializer_list<QDialog*>{&contraloria, &informe, &siga}) {
        SCOPED_TRACE(d->objectName().toStdString());
        // The dialog is shown before Revisar looks at it, so that the layout has given the
        // controls their real sizes. Revisar returns a list of findings, and an empty one passes.
        MostrarActiva(*d);
        EXPECT_EQ(disposicion::Revisar(*d, d->objectName()), QStringList());
        d->hide();
    }
}

TEST_F(RepSIGATest, ItsMenuItemIsEnabledOnceRegistered) {
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepSIGA")));
}

} // namespace
