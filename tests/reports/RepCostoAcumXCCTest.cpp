/*
 * Checks the accumulated cost dialog from its starting state to its output: which options are on,
 * how the detail box switches the others, and which layout each combination prints. The fixture
 * supplies the three layouts these prints ask for. Previews are followed through the layout names
 * that m_vista collects in order, while the export is recognised by a workbook appearing in the
 * user's folder.
 */
#include "reports/U_DatosCostoAcumXCC.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepCostoAcumXCC.h"
#include "tests/reports/DialogoInformePrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class RepCostoAcumXCCTest : public DialogoInformePrueba {
protected:
    // The layouts are copied before any dialog exists. The detail print needs the first one, and
    // the two summary prints need the others.
    void SetUp() override {
        DialogoInformePrueba::SetUp();
        for (const QString& layout : {UDatosCostoAcumXCC::kLayoutDetalleInfo, UDatosCostoAcumXCC::kLayoutResumen,
                                      UDatosCostoAcumXCC::kLayoutAumentos})
            copiarLayout(layout);
    }
};

TEST_F(RepCostoAcumXCCTest, TheControlsStartAsTheTableSaysAndShowWholeAtTheDefaultSize) {
    TRepCostoAcumXCC dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Costo Acumulado x Codigo Contable"));
    EXPECT_EQ(foco(), QStringLiteral("EdPUCini"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdServfin")->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(Hijo<QComboBox>(dialogo, "CmbMes")->currentText(), QStringLiteral("Marzo"));
    // The two flags are the checked and the enabled state. ChkMosSoloCosto and ChkMostAumyDism
    // start disabled because they apply to the summary, and the detail box starts checked.
    const struct {
        const char *nombre, *texto;
        bool marcada, habilitada;
    } casillas[] = {{"ChkdetalleArt", "Detalle de Articulos", true, true},
                    {"ChkInfoActivo", "Mostrar Información del Activo", true, true},
                    {"ChkMosSoloCosto", "Mostrar solo costo de compra", false, false},
                    {"ChkMostAumyDism", "Mostrar aumentos y disminuciones", false, false},
                    {"chkinclubod", "Incluir Articulos en Bodega", false, true},
                    {"chkNIIF", "Imprimir Valores NIIF", false, true},
                    {"chkDetComp", "Detallar Componentes", true, true}};
    for (const auto& c : casillas) {
        SCOPED_TRACE(c.nombre);
        auto* casilla = Hijo<QCheckBox>(dialogo, c.nombre);
        EXPECT_EQ(casilla->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(casilla->isChecked(), c.marcada);
        EXPECT_EQ(casilla->isEnabled(), c.habilitada);
    }
    EXPECT_EQ(Hijo<QPushButton>(dialogo, "btnExportEx")->text(), QStringLiteral("Exportar"));
    // A screenshot is saved only when BIENOR_CAPTURAS names a folder. When it is unset the value
    // is empty and the test leaves no image behind.
    const QString carpeta = qEnvironmentVariable("BIENOR_CAPTURAS");
    if (!carpeta.isEmpty())
        dialogo.grab().save(carpeta + QStringLiteral("/TRepCostoAcumXCC.png"));
    EXPECT_EQ(disposicion::Faltas(dialogo), QStringList());
}

TEST_F(RepCostoAcumXCCTest, TheDetailBoxGovernsTheOtherOptionsAndTheReturnOrderFollowsThem) {
    TRepCostoAcumXCC dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(),
              (QStringList{"EdPUCini", "EdPUCfin", "EdServini", "EdServfin", "CmbMes", "cmbtipo", "ChkdetalleArt",
                           "ChkInfoActivo", "chkinclubod", "chkNIIF", "chkDetComp", "Edtitulo", "Btnimprimir"}));
    // The click unchecks the detail box, which swaps two pairs of options. The summary pair
    // becomes enabled and checked, while ChkInfoActivo and chkDetComp are both cleared and
    // disabled, so no detail choice stays active in a summary.
    Hijo<QCheckBox>(dialogo, "ChkdetalleArt")->click();
    for (const char* resumen : {"ChkMosSoloCosto", "ChkMostAumyDism"}) {
        EXPECT_TRUE(Hijo<QCheckBox>(dialogo, resumen)->isEnabled()) << resumen;
        EXPECT_TRUE(Hijo<QCheckBox>(dialogo, resumen)->isChecked()) << resumen;
    }
    EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "ChkInfoActivo")->isEnabled());
    EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "ChkInfoActivo")->isChecked());
    EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "chkDetComp")->isEnabled());
    EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "chkDetComp")->isChecked());
    // The focus goes back to the first entry so that the second walk covers the full order.
    // Disabled boxes drop out of it and the newly enabled pair takes its place after
    // ChkdetalleArt.
    Hijo<QLineEdit>(dialogo, "EdPUCini")->setFocus();
    EXPECT_EQ(recorrido(),
              (QStringList{"EdPUCini", "EdPUCfin", "EdServini", "EdServfin", "CmbMes", "cmbtipo", "ChkdetalleArt",
                           "ChkMosSoloCosto", "ChkMostAumyDism", "chkinclubod", "chkNIIF", "Edtitulo", "Btnimprimir"}));
    // Both summary options: the plain summary; then the increases alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return on the print button has just printed with both summary boxes checked. Unchecking this
    // one leaves only the increases option, so the second print uses another layout. m_nombres
    // keeps both prints, which lets one comparison check the choice and the order.
    Hijo<QCheckBox>(dialogo, "ChkMosSoloCosto")->click();
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    EXPECT_EQ(m_vista.m_nombres, (QStringList{UDatosCostoAcumXCC::kLayoutResumen, UDatosCostoAcumXCC::kLayoutAumentos}))
        << m_vista.transcript().join(u'\n').toStdString();
    // Checking the detail box again must restore its own options, including the check mark that
    // was removed from chkDetComp.
    Hijo<QCheckBox>(dialogo, "ChkdetalleArt")->click();
    EXPECT_TRUE(Hijo<QCheckBox>(dialogo, "ChkInfoActivo")->isEnabled());
    EXPECT_TRUE(Hijo<QCheckBox>(dialogo, "chkDetComp")->isChecked());
}

TEST_F(RepCostoAcumXCCTest, TheFirstPrintUsesTheAssetInformationLayoutAndExportWritesAWorkbook) {
    TRepCostoAcumXCC dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    EXPECT_EQ(m_vista.m_nombres, QStringList{UDatosCostoAcumXCC::kLayoutDetalleInfo})
        << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(dialogo.isVisible());
    // The count of previews stays at the one made by the print above, so the export went to the
    // file alone. Exactly one workbook is expected in the user's folder.
    Hijo<QPushButton>(dialogo, "btnExportEx")->click();
    EXPECT_EQ(m_vista.m_nombres.size(), 1) << "no preview";
    EXPECT_EQ(QDir(m_global.RutaUsuario).entryList({QStringLiteral("*.xlsx")}).size(), 1)
        << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(RepCostoAcumXCCTest, ItsMenuItemIsEnabledOnceRegistered) {
    interaction::ModalWindows ventanas;
    // The same window list is asked before and after registration, which shows that registering is
    // what enables the item.
    EXPECT_FALSE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepCostoAcumXCC")));
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepCostoAcumXCC")));
}

} // namespace
