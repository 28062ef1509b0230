/*
 * Checks the depreciation dialog's starting values, the two options that shut each other out, and
 * its two outputs. Control passes through real widget events, so the Return order, the option
 * handlers and the print button are tested as a user would reach them. Printed text is read from
 * m_vista, whereas the export is checked through the file in the user's folder and the data set
 * left in m_datos.
 */
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepDepreciaciones.h"
#include "tests/reports/DialogoInformePrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class RepDepreciacionesTest : public DialogoInformePrueba {
protected:
    // The key goes to whatever has the focus, so a dialog must already be shown and active before
    // this is called.
    static void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

TEST_F(RepDepreciacionesTest, TheControlsStartAsTheTableSaysAndShowWholeAtTheDefaultSize) {
    TRepDepreciaciones dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Ajustes y Depreciaciones"));
    EXPECT_EQ(Hijo<QComboBox>(dialogo, "CmbMes")->currentText(), QStringLiteral("Marzo"));
    EXPECT_EQ(Hijo<QComboBox>(dialogo, "cmbtipo")->currentText(), QStringLiteral("Todos"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edgrupofin")->text(), QStringLiteral("ZZ"));
    EXPECT_TRUE(Hijo<QRadioButton>(dialogo, "chkagrupar")->isChecked());
    EXPECT_EQ(Hijo<QRadioButton>(dialogo, "chkagrupar")->text(), QStringLiteral("Agrupar por Cuenta Inventario"));
    // Only the article detail starts checked. The two options that exclude each other, chkDetComp
    // and ChkNoValorCero, both start unchecked, so neither blocks the other at first.
    const struct {
        const char *nombre, *texto;
        bool marcada;
    } casillas[] = {{"ChkdetalleArt", "Detalle de Articulos", true},
                    {"chkinclubod", "Incluir Articulos en Bodega", false},
                    {"chkexcdep", "Excluir Depreciados Totalmente", false},
                    {"chkNIIF", "Imprimir Solo Valores NIIF", false},
                    {"chkDetComp", "Detallar Componentes", false},
                    {"ChkNoValorCero", "No incluir articulos con valor cero", false}};
    for (const auto& c : casillas) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Hijo<QCheckBox>(dialogo, c.nombre)->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(Hijo<QCheckBox>(dialogo, c.nombre)->isChecked(), c.marcada);
    }
    EXPECT_EQ(Hijo<QPushButton>(dialogo, "btnExportEx")->toolTip(), QStringLiteral("Excel"));
    // Saving a picture is optional and depends on the environment variable; the layout check after
    // it runs either way.
    const QString carpeta = qEnvironmentVariable("BIENOR_CAPTURAS");
    if (!carpeta.isEmpty())
        dialogo.grab().save(carpeta + QStringLiteral("/TRepDepreciaciones.png"));
    EXPECT_EQ(disposicion::Faltas(dialogo), QStringList());
}

TEST_F(RepDepreciacionesTest, TheTwoOptionsExcludeEachOtherAndReturnSkipsTheDisabledAndTheHidden) {
    // The company type must be stored before the dialog is built and shown. "O" hides the NIIF
    // box, which is why chkNIIF is missing from the full order below.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    TRepDepreciaciones dialogo(m_global);
    MostrarActiva(dialogo);
    auto* componentes = Hijo<QCheckBox>(dialogo, "chkDetComp");
    auto* cero = Hijo<QCheckBox>(dialogo, "ChkNoValorCero");
    EXPECT_TRUE(Hijo<QCheckBox>(dialogo, "chkNIIF")->isHidden());
    const QStringList ordenCompleto{"EdArticuloini", "EdArticulofin", "EdGrupoini", "Edgrupofin", "EdPUCini",
                                    "EdPUCfin",      "cmbtipo",       "CmbMes",     "chkagrupar", "chkgcmat",
                                    "ChkdetalleArt", "chkinclubod",   "chkexcdep",  "chkDetComp", "ChkNoValorCero",
                                    "Edtitulo",      "Btnimprimir"};
    EXPECT_EQ(recorrido(), ordenCompleto);

    // Checking one option disables the other, and a second click on it releases the other again.
    // The pair is then tried from the opposite side with ChkNoValorCero.
    componentes->click();
    EXPECT_FALSE(cero->isEnabled());
    componentes->click();
    EXPECT_TRUE(cero->isEnabled()) << "unchecking one enables the other again";
    cero->click();
    EXPECT_TRUE(cero->isChecked());
    EXPECT_FALSE(componentes->isChecked());
    EXPECT_FALSE(componentes->isEnabled());
    Hijo<QLineEdit>(dialogo, "EdArticuloini")->setFocus();
    // The expected order is the full one without chkDetComp, which is disabled at this point.
    // Working on a copy keeps the remaining names in their sequence.
    QStringList sinComponentes = ordenCompleto;
    sinComponentes.removeAll(QStringLiteral("chkDetComp"));
    EXPECT_EQ(recorrido(), sinComponentes);
    // Checked while the other is checked (as a kept choice would), it unchecks the other.
    componentes->setChecked(true);
    // setChecked works on a disabled box, where click would do nothing, so it can bring about the
    // state with both checked. The box changed last wins: ChkNoValorCero loses its mark and is
    // disabled, the reverse of the situation just before.
    EXPECT_FALSE(cero->isChecked());
    EXPECT_FALSE(cero->isEnabled());
}

TEST_F(RepDepreciacionesTest, ReturnOnThePrintButtonPrintsAndTheExcelButtonWritesTheWorkbook) {
    TRepDepreciaciones dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QCheckBox>(dialogo, "chkDetComp")->setChecked(true);
    // The focus is put on the button first, because the point is that Return prints from there
    // without a mouse click.
    Hijo<QPushButton>(dialogo, "Btnimprimir")->setFocus();
    tecla(Qt::Key_Return);
    // The single text is asserted before it is indexed; with no preview the reads below would go
    // past the end of an empty list.
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(m_vista.m_textos[0].contains(QStringLiteral("INFORME MENSUAL DE MOVIMIENTO DE BIENES")));
    EXPECT_TRUE(m_vista.m_textos[0].contains(QStringLiteral("SERVIDOR PRINCIPAL"))) << "the principal asset";
    EXPECT_FALSE(m_vista.m_textos[0].contains(QStringLiteral("SILLA EN ALMACEN"))) << "warehouses left out";
    EXPECT_TRUE(dialogo.isVisible());

    // The export runs without article detail. The text count must stay at the one from the earlier
    // print, and QInforme must then hold the field costoajustado; fieldIndex is negative for a
    // field that is absent.
    Hijo<QCheckBox>(dialogo, "ChkdetalleArt")->setChecked(false);
    Hijo<QPushButton>(dialogo, "btnExportEx")->click();
    EXPECT_EQ(m_vista.m_textos.size(), 1) << "no preview";
    EXPECT_EQ(QDir(m_global.RutaUsuario).entryList({QStringLiteral("*.xlsx")}).size(), 1)
        << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_datos.QInforme.fieldIndex(QStringLiteral("costoajustado")) >= 0, true) << "the auxiliary set";
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(RepDepreciacionesTest, ItsMenuItemIsEnabledOnceRegistered) {
    interaction::ModalWindows ventanas;
    // The item has to be disabled while the list is still empty, otherwise the check after
    // registration would prove nothing.
    EXPECT_FALSE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepDepreciaciones")));
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepDepreciaciones")));
}

} // namespace
