/*
 * Covers two dialogs, one for impairment by account and one for fully depreciated assets, each
 * driven by keys and clicks. The fixture installs its own m_vista as the interaction service, so
 * pickers, messages and previews are answered and recorded there. The first dialog is checked for
 * the choices it keeps and for staying visible during the preview, the second for the dates it
 * proposes and those it refuses. Both end in a print whose text m_vista has captured.
 */
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepDepreciadosTotalmente.h"
#include "reports/U_RepDeterioroXcc.h"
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

class RepDeterioroDepreciadosTest : public InformePrueba {
protected:
    // With no focused widget this gives an empty name, so a lost focus shows up as a failed
    // comparison instead of a null pointer access.
    QString foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    // The declaration order matters. m_alcance refers to m_vista, so the view must be built first
    // and destroyed last.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
};

TEST_F(RepDeterioroDepreciadosTest, TheImpairmentDialogKeepsItsPeriodPicksAccountsWithSpaceAndStaysVisible) {
    TRepDeterioroXcc dialogo(m_global);
    MostrarActiva(dialogo);
    auto* periodo = Hijo<QComboBox>(dialogo, "cmbperiodo");
    EXPECT_EQ(periodo->currentText(), QStringLiteral("ENERO")) << "never set from the working month";
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edctafinal")->text(), QStringLiteral("ZZ"));
    QTest::keyClicks(Hijo<QLineEdit>(dialogo, "Edctainicial"), QStringLiteral("abc"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edctainicial")->text(), QStringLiteral("abc")) << "the start as typed";
    // Return is pressed from the start entry, and each step must reach the next name in the list.
    // The start still holds "abc" and the end still "ZZ" afterwards, unlike the dialogs where
    // Return copies the start into the end.
    for (const char* siguiente : {"Edctafinal", "cmbperiodo", "chkDetalle", "BtnImprimir"}) {
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), QString::fromLatin1(siguiente));
    }
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edctafinal")->text(), QStringLiteral("ZZ"))
        << "leaving the start copies nothing";
    // The reply is prepared before the key press, because Space opens the picker at once. Although
    // the focus is on the period, the chosen 1670 goes into the end account and replaces "ZZ".
    m_vista.answerModal(QStringLiteral("TCodcontable"), {true, {{QStringLiteral("codigo"), QStringLiteral("1670")}}});
    periodo->setFocus();
    tecla(Qt::Key_Space);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edctafinal")->text(), QStringLiteral("1670")) << "the end entry's picker";

    // "abc" is removed so that the start no longer limits the accounts. Index 2 is MARZO, the
    // choice expected to survive the hiding and showing at the end.
    Hijo<QLineEdit>(dialogo, "Edctainicial")->clear();
    periodo->setCurrentIndex(2);
    deterioro(2, QDate(2024, 1, 10), true, {101});
    // False is the starting value here, so the check fails if the preview callback never runs.
    bool visible = false;
    m_vista.m_alMostrar = [&] { visible = dialogo.isVisible(); };
    Hijo<QPushButton>(dialogo, "BtnImprimir")->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(visible) << "visible behind the preview";
    dialogo.hide();
    MostrarActiva(dialogo);
    EXPECT_EQ(periodo->currentText(), QStringLiteral("MARZO")) << "the last choice kept";
}

TEST_F(RepDeterioroDepreciadosTest, TheDatesAreProposedOnceAndRefusedEmptyOrImpossibleWithTheFocusOnThem) {
    const struct {
        // The proposal covers the whole working month, with the month number held between 1 and
        // 12: "00" gives January and "13" December. "02" ends on the 29th because 2024 is a leap
        // year. A new dialog is built for each case, as the dates are already filled in before it
        // is shown.
        const char *mes, *desde, *hasta;
    } propuestas[] = {
        {"00", "01/01/2024", "31/01/2024"}, {"13", "01/12/2024", "31/12/2024"}, {"02", "01/02/2024", "29/02/2024"}};
    for (const auto& p : propuestas) {
        SCOPED_TRACE(p.mes);
        m_global.MesTrabajo = QString::fromLatin1(p.mes);
        TRepDepreciadosTotalmente dialogo(m_global);
        EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdFecini")->text(), QString::fromLatin1(p.desde));
        EXPECT_EQ(Hijo<QLineEdit>(dialogo, "edfecfin")->text(), QString::fromLatin1(p.hasta));
    }
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    TRepDepreciadosTotalmente dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("EdFecini"));
    EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "chkNIIF")->isVisible());
    for (const char* siguiente : {"edfecfin", "chkMostrar", "chkIncArtConBaj", "BtnAceptar"}) {
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), QString::fromLatin1(siguiente));
    }
    // Each refused pair names its message and the entry that must receive the focus. 31/02/2024
    // has the right form but is no calendar day, so it is refused with the text quoted back.
    const struct {
        const char *desde, *hasta, *mensaje, *foco;
    } casos[] = {
        {"", "31/03/2024", "Debe Digitar la Fecha Inicial", "EdFecini"},
        {"01/01/2024", "", "Debe Digitar la Fecha Final", "edfecfin"},
        {"31/02/2024", "31/03/2024", "'31/02/2024' no es una fecha válida", "EdFecini"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The messages of the previous case are cleared, so each comparison sees one refusal only.
        // The empty text list shows that nothing was printed.
        m_vista.clearCalls();
        Hijo<QLineEdit>(dialogo, "EdFecini")->setText(QString::fromLatin1(c.desde));
        Hijo<QLineEdit>(dialogo, "edfecfin")->setText(QString::fromLatin1(c.hasta));
        Hijo<QPushButton>(dialogo, "BtnAceptar")->click();
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(foco(), QString::fromLatin1(c.foco));
        EXPECT_TRUE(m_vista.m_textos.isEmpty());
    }
    // A valid range now prints in the same dialog, so earlier refusals must not leave it blocked.
    Hijo<QLineEdit>(dialogo, "EdFecini")->setText(QStringLiteral("01/01/2024"));
    Hijo<QLineEdit>(dialogo, "edfecfin")->setText(QStringLiteral("31/03/2024"));
    Hijo<QPushButton>(dialogo, "BtnAceptar")->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(m_vista.m_textos[0].contains(QStringLiteral("A008")));
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(RepDeterioroDepreciadosTest, TheirMenuItemsAreEnabledOnceRegistered) {
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    // Both class names are looked up after a single registration call.
    for (const char* clase : {"TRepDeterioroXcc", "TRepDepreciadosTotalmente"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
}

} // namespace
