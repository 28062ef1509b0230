/*
 * Covers two variants of the depreciation summary, one between two months and one by debit
 * account, looking at where they differ from the plain summary in controls, Return order and
 * handling of the month. The dialogs are local to their tests and are destroyed before the
 * fixture's view and data. Printing goes through m_vista, whose texts and messages tell a printed
 * report from a refused one.
 */
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepResumenDepreGasto.h"
#include "reports/U_RepResumenDepreRango.h"
#include "tests/support/InformePrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class RepResumenVariantesTest : public InformePrueba {
protected:
    QString foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
};

TEST_F(RepResumenVariantesTest, BetweenPeriodsSetsItsMonthsOnTheFirstShowOnlyAndRefusesWithTheFocusOnTheMonth) {
    TRepResumenDepreRango dialogo(m_global);
    // This first show puts both lists on the working month, March. The list pointers taken next
    // stay good through the later hide and show, because the dialog is the same object.
    MostrarActiva(dialogo);
    auto* inicial = Hijo<QComboBox>(dialogo, "CmbMes");
    auto* final_ = Hijo<QComboBox>(dialogo, "CmbFin");
    EXPECT_EQ(inicial->currentText(), QStringLiteral("Marzo"));
    EXPECT_EQ(final_->currentText(), QStringLiteral("Marzo"));
    EXPECT_EQ(dialogo.findChild<QCheckBox*>(QStringLiteral("ChkExcArtCero")), nullptr);
    EXPECT_EQ(dialogo.findChild<QPushButton*>(QStringLiteral("BtnImpExcel")), nullptr);

    // Return on the initial month does not stop at the final month; both lists lead to the same
    // radio button.
    inicial->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("chkagrupar")) << "both lists go on to the first radio";
    final_->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("chkagrupar"));

    // Index 3 is April, as the list starts at 0 with Enero. The working month is March, so period
    // 04 has not been created and the print is refused.
    final_->setCurrentIndex(3);
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    EXPECT_EQ(m_vista.messageTexts(),
              QStringList{QStringLiteral("No se ha creado hasta el periodo 04. No se puede generar el reporte")});
    EXPECT_EQ(foco(), QStringLiteral("CmbFin"));
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
    // An inactive query shows that the period is checked before the report's rows are opened.
    EXPECT_FALSE(m_datos.QGeneral.isActive()) << "nothing read";

    // Indexes 0 and 1 are Enero and Febrero, both before the working month, so the same dialog now
    // prints and names the two in its heading.
    inicial->setCurrentIndex(0);
    final_->setCurrentIndex(1);
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(m_vista.m_textos[0].contains(QStringLiteral("MES: Enero a Febrero - 2024")));

    dialogo.hide();
    // With 02 as the working month, a reset would put both lists on Febrero. The final one is
    // there already, so it is the initial list, still on Enero, that proves the choice was kept.
    m_global.MesTrabajo = QStringLiteral("02");
    MostrarActiva(dialogo);
    EXPECT_EQ(inicial->currentText(), QStringLiteral("Enero")) << "later shows keep the user's months";
    EXPECT_EQ(final_->currentText(), QStringLiteral("Febrero"));
}

TEST_F(RepResumenVariantesTest, ByDebitAccountHasItsReducedControlsAndReturnOrder) {
    TRepResumenDepreGasto dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Resumen Depreciaciones por Cuenta Débito"));
    // findChild gives null for a name that is not there, which makes the absence of a control
    // something to test.
    for (const char* ausente : {"cmbtipo", "chkNIIF", "Edtitulo", "chkexcdep", "BtnImpExcel"})
        EXPECT_EQ(dialogo.findChild<QWidget*>(QString::fromLatin1(ausente)), nullptr) << ausente;
    EXPECT_EQ(Hijo<QCheckBox>(dialogo, "chkinclubod")->text(), QStringLiteral("Incluir Artículos en Bodega"));
    EXPECT_EQ(foco(), QStringLiteral("EdArticuloini"));
    for (const char* siguiente :
         {"EdArticulofin", "EdPUCini", "EdPUCfin", "CmbMes", "ChkdetalleArt", "chkinclubod", "Btnimprimir"}) {
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), QString::fromLatin1(siguiente));
    }
    // The loop ended with the focus on Btnimprimir, where one more Return prints instead of moving
    // on.
    tecla(Qt::Key_Return);
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(m_vista.m_textos[0].contains(QStringLiteral("RESUMEN DE DEPRECIACIONES POR CUENTA DEBITO")));
    dialogo.hide();
    // Unlike the dialog between periods, this one takes the working month at a later show as well,
    // and "00" falls on Enero.
    m_global.MesTrabajo = QStringLiteral("00");
    MostrarActiva(dialogo);
    EXPECT_EQ(Hijo<QComboBox>(dialogo, "CmbMes")->currentText(), QStringLiteral("Enero"));
}

TEST_F(RepResumenVariantesTest, TheirMenuItemsAreEnabledOnceRegistered) {
    interaction::ModalWindows ventanas;
    // A single call registers the plain summary and its two variants.
    RegistrarReportes(ventanas, m_global);
    for (const char* clase : {"TRepResumenDepre", "TRepResumenDepreRango", "TRepResumenDepreGasto"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
}

} // namespace
