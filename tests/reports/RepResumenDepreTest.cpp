/*
 * Drives the monthly depreciation summary dialog by keys and clicks, as a user would, and checks
 * what it shows, prints and exports. The dialog is built on first use from the inherited m_global,
 * so a test that depends on a company variable sets it before calling mostrar. Previews, pickers
 * and messages go to m_vista, which gives the answers queued beforehand and keeps the calls for
 * the checks afterwards. The rows come from the base fixture's database and the layouts from its
 * folder, so a test can provoke a failure by spoiling a row or removing a layout.
 */
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepResumenDepre.h"
#include "tests/support/InformePrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

class RepResumenDepreTest : public InformePrueba {
protected:
    // The dialog was built on the base fixture's m_global, so it has to go before the base is torn
    // down.
    void TearDown() override {
        m_dialogo.reset();
        InformePrueba::TearDown();
    }
    // Builds the dialog only when there is none; after m_dialogo is reset, the next call makes a
    // new one from m_global as it then stands.
    TRepResumenDepre& dialogo() {
        if (!m_dialogo)
            m_dialogo = std::make_unique<TRepResumenDepre>(m_global);
        return *m_dialogo;
    }
    void mostrar() { MostrarActiva(dialogo()); }
    template <class W> W* hijo(const char* nombre) { return Hijo<W>(dialogo(), nombre); }
    QString foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // The key goes to whichever widget holds the focus at that moment, so repeated calls walk
    // through the dialog. Some widget must have the focus.
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    // m_alcance is built on m_vista and so must be declared after it; in this order it is also
    // destroyed first.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
    interaction::ModalWindows m_ventanas;
    std::unique_ptr<TRepResumenDepre> m_dialogo;
};

TEST_F(RepResumenDepreTest, StartsWithItsDefaultsAndTheMonthOfTheWorkingPeriodAtEachShow) {
    mostrar();
    EXPECT_EQ(dialogo().windowTitle(), QStringLiteral("Resumen Mensual Depreciaciones"));
    EXPECT_EQ(hijo<QLineEdit>("EdArticuloini")->text(), QString());
    EXPECT_EQ(hijo<QLineEdit>("EdArticulofin")->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(hijo<QLineEdit>("EdPUCfin")->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(hijo<QComboBox>("cmbtipo")->currentText(), QStringLiteral("Todos"));
    EXPECT_TRUE(hijo<QRadioButton>("chkagrupar")->isChecked());
    EXPECT_TRUE(hijo<QCheckBox>("ChkdetalleArt")->isChecked());
    EXPECT_TRUE(hijo<QCheckBox>("chkinclubod")->isChecked());
    EXPECT_FALSE(hijo<QCheckBox>("chkexcdep")->isChecked());
    EXPECT_FALSE(hijo<QToolButton>("BtnArticuloIni")->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(foco(), QStringLiteral("EdArticuloini"));
    EXPECT_EQ(hijo<QComboBox>("CmbMes")->currentText(), QStringLiteral("Marzo"));
    // A month outside the list falls on its nearer end: "00" gives Enero and "13" gives Diciembre,
    // while "07" gives Julio.
    const struct { const char *mes, *entrada; } meses[] = {{"00", "Enero"}, {"13", "Diciembre"}, {"07", "Julio"}};
    for (const auto& m : meses) {
        SCOPED_TRACE(m.mes);
        // Without hiding first, mostrar would not be a new show, and it is at the show that the
        // same dialog reads MesTrabajo again.
        dialogo().hide();
        m_global.MesTrabajo = QString::fromLatin1(m.mes);
        mostrar();
        EXPECT_EQ(hijo<QComboBox>("CmbMes")->currentText(), QString::fromLatin1(m.entrada));
    }
}

TEST_F(RepResumenDepreTest, TheNiifSwitchIsHiddenForCompaniesOfTypeO) {
    for (const char* tipo : {"O", "P", "E"}) {
        SCOPED_TRACE(tipo);
        // The old dialog is dropped so that mostrar builds another one after the company type has
        // been written.
        m_dialogo.reset();
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(tipo));
        mostrar();
        EXPECT_EQ(hijo<QCheckBox>("chkNIIF")->isVisible(), *tipo != 'O');
    }
}

TEST_F(RepResumenDepreTest, ReturnFollowsTheOrderSkippingTheHiddenSwitchAndLeavingAStartSetsTheEnd) {
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    mostrar();
    QTest::keyClicks(hijo<QLineEdit>("EdArticuloini"), QStringLiteral("a0010"));
    EXPECT_EQ(hijo<QLineEdit>("EdArticuloini")->text(), QStringLiteral("A0010")) << "typed in capitals";
    // The controls expected after EdArticuloini, one for each Return. chkNIIF is missing because
    // the company is of type O.
    const char* orden[] = {"EdArticulofin", "EdPUCini", "EdPUCfin",      "cmbtipo",     "CmbMes",
                           "chkagrupar",    "chkgcmat", "ChkdetalleArt", "chkinclubod", "chkexcdep",
                           "ChkExcArtCero", "Edtitulo", "Btnimprimir"};
    for (const char* siguiente : orden) {
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), QString::fromLatin1(siguiente));
    }
    // The first Return left the start entry, which replaced the default end ZZ with A0010. Leaving
    // it empty, as done next, brings ZZ back.
    EXPECT_EQ(hijo<QLineEdit>("EdArticulofin")->text(), QStringLiteral("A0010"));
    hijo<QLineEdit>("EdArticuloini")->setFocus();
    hijo<QLineEdit>("EdArticuloini")->clear();
    tecla(Qt::Key_Return);
    EXPECT_EQ(hijo<QLineEdit>("EdArticulofin")->text(), QStringLiteral("ZZ"));
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(dialogo().isVisible());
}

TEST_F(RepResumenDepreTest, SpaceOrThePickerButtonWritesThePickedCodeIntoItsEntry) {
    mostrar();
    // The answer is queued before the click because the picker is modal and gets its answer while
    // the click is still being handled.
    m_vista.answerModal(QStringLiteral("TCodcontable"), {true, {{QStringLiteral("codigo"), QStringLiteral("168502")}}});
    hijo<QToolButton>("BtnPUCfin")->click();
    EXPECT_EQ(hijo<QLineEdit>("EdPUCfin")->text(), QStringLiteral("168502"));
    EXPECT_EQ(foco(), QStringLiteral("EdPUCfin"));
    m_vista.answerModal(QStringLiteral("TMaterial"), {false, {}});
    hijo<QLineEdit>("EdArticuloini")->setFocus();
    tecla(Qt::Key_Space);
    EXPECT_EQ(hijo<QLineEdit>("EdArticuloini")->text(), QString()) << "nothing picked";
    // An empty entry would also result if Space did nothing, so the transcript has to show that
    // the picker was opened, and only once.
    const QStringList llamadas = m_vista.transcript();
    EXPECT_TRUE(llamadas.filter(QStringLiteral("TMaterial")).size() == 1) << llamadas.join(u'\n').toStdString();
}

TEST_F(RepResumenDepreTest, PrintingHidesTheDialogAndBringsItBackAfterThePreviewAnErrorOrAMissingLayout) {
    mostrar();
    bool oculto = false;
    // Visibility is read from inside the preview, as the dialog is already back by the time click
    // returns.
    m_vista.m_alMostrar = [&] { oculto = !dialogo().isVisible(); };
    hijo<QPushButton>("Btnimprimir")->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(oculto) << "hidden while the preview is up";
    EXPECT_TRUE(dialogo().isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo()));
    ASSERT_NE(dialogo().focusWidget(), nullptr);
    EXPECT_EQ(dialogo().focusWidget()->objectName(), QStringLiteral("Btnimprimir"));
    // The layout follows ChkdetalleArt: ticked, as by default, it is the Det one; cleared, it is
    // the sindet one used at the end of this test.
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Resumen de Depreciaciones - RepAF_TotalResumenDepreDet.fr3"));
    EXPECT_TRUE(m_datos.QGeneral.isActive()) << "the rows stay open";

    // A balance row's start month that is no number makes the statement fail.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = 'XX' WHERE MATID = 101"));
    hijo<QLineEdit>("Edtitulo")->setText(QStringLiteral("MI TITULO"));
    // clearCalls empties the messages but not m_textos, so a size of 1 below is still the first
    // preview alone.
    m_vista.clearCalls();
    hijo<QPushButton>("Btnimprimir")->click();
    EXPECT_EQ(m_vista.m_textos.size(), 1) << "no preview";
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(dialogo().isVisible());
    EXPECT_EQ(hijo<QLineEdit>("Edtitulo")->text(), QStringLiteral("MI TITULO"));
    // The month is made valid again so that the missing layout is the only cause of the next
    // failure.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '06' WHERE MATID = 101"));

    QFile::remove(m_folder.file(QStringLiteral("RepAF_TotalResumenDepresindet.fr3")));
    hijo<QCheckBox>("ChkdetalleArt")->setChecked(false);
    m_vista.clearCalls();
    hijo<QPushButton>("Btnimprimir")->click();
    EXPECT_EQ(m_vista.messageTexts(),
              QStringList{QStringLiteral("No se Encontro el Reporte RepAF_TotalResumenDepresindet.fr3")});
    EXPECT_TRUE(dialogo().isVisible());
}

TEST_F(RepResumenDepreTest, TheExcelButtonWritesTheWorkbookOfTheSameRows) {
    mostrar();
    hijo<QPushButton>("BtnImpExcel")->click();
    EXPECT_TRUE(m_vista.m_textos.isEmpty()) << "no preview";
    // One workbook in the user's folder, together with no preview text, shows that this button
    // goes to the file only.
    EXPECT_EQ(QDir(m_global.RutaUsuario).entryList({QStringLiteral("*.xlsx")}).size(), 1)
        << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(dialogo().isVisible());
    EXPECT_EQ(hijo<QPushButton>("BtnImpExcel")->toolTip(), QStringLiteral("Excel"));
}

TEST_F(RepResumenDepreTest, ItsMenuItemIsEnabledOnceRegistered) {
    // Checked before registration too, since otherwise an item that is enabled regardless would
    // pass.
    EXPECT_FALSE(MenuHabilitado(m_global, m_ventanas, QStringLiteral("TRepResumenDepre")));
    RegistrarReportes(m_ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, m_ventanas, QStringLiteral("TRepResumenDepre")));
}

} // namespace
