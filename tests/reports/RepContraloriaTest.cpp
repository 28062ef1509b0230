/*
 * Exercises two report dialogs through their own widgets and judges them by what reaches m_vista,
 * which records the preview text, the messages and the folder choices. The fixture first puts the
 * print layout in place and gives one asset a make and model. Each dialog is then built on the
 * shared m_global, shown, filled in and clicked, and the captured text is searched for headings,
 * amounts and asset codes. Settings such as the working month or the company type have to be
 * stored before the showing that is meant to pick them up. The filter line is checked directly on
 * UDatosContraloria, without a dialog.
 */
#include "reports/U_DatosContraloria.h"
#include "reports/U_Informe05AAGR.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepContraloria.h"
#include "tests/reports/DialogoInformePrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The fixture's March: every asset without a write-off date under the inventory account 167001
// of its group, the lamp without one under "00" / "Sin cuenta"; the desk with make and model.
class RepContraloriaTest : public DialogoInformePrueba {
protected:
    // The layout is copied for every test, and the missing-layout test depends on that, since it
    // deletes the copy again. Only asset 101 gets a make and model, so exactly one detail line can
    // appear in the print.
    void SetUp() override {
        DialogoInformePrueba::SetUp();
        copiarLayout(UDatosContraloria::kLayout);
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MARCA = 'HP', MODELO = 'Z1' WHERE MATID = 101"));
    }
    // Earlier texts are dropped before the click, so the result belongs to this print alone. The
    // click runs the whole print before it returns. An empty string means that no preview was
    // produced, which is how the missing-layout test recognises a refused print.
    QString imprimir(TRepContraloria& dialogo) {
        m_vista.m_textos.clear();
        Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last();
    }
};

// Return has to visit the controls in a fixed order. The month is read again at every showing, not
// just at construction, so the same dialog is hidden and shown for each case.
TEST_F(RepContraloriaTest, ReturnGoesThroughTheControlsInOrderAndTheMonthFollowsTheWorkingMonthAtEachShowing) {
    TRepContraloria dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(),
              QStringList({"EdPUCini", "EdPUCfin", "EdServini", "EdServfin", "CmbMes", "cmbtipo", "EdArticuloini",
                           "EdArticulofin", "ChkdetalleArt", "chkNIIF", "Edtitulo", "Btnimprimir"}));
    auto* mes = Hijo<QComboBox>(dialogo, "CmbMes");
    EXPECT_EQ(mes->currentText(), QStringLiteral("MARZO"));
    // Working months outside 1 to 12 are pulled to the nearest end of the year: "00" selects ENERO
    // and "13" selects DICIEMBRE, while "07" maps straight to JULIO.
    const struct { const char *trabajo, *mes; } meses[] = {{"00", "ENERO"}, {"13", "DICIEMBRE"}, {"07", "JULIO"}};
    for (const auto& m : meses) {
        dialogo.hide();
        m_global.MesTrabajo = QString::fromLatin1(m.trabajo);
        MostrarActiva(dialogo);
        EXPECT_EQ(mes->currentText(), QString::fromLatin1(m.mes));
    }
    dialogo.hide();
    // Real keystrokes are used because the entry turns them into capitals as they are typed. They
    // are added to what the field holds, so getting exactly "ABC" also shows that it was empty
    // before.
    QTest::keyClicks(Hijo<QLineEdit>(dialogo, "EdPUCini"), QStringLiteral("abc"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdPUCini")->text(), QStringLiteral("ABC"));

    // The company type is stored before the second dialog is built. With "O" the NIIF box is not
    // shown, and Return must then jump from ChkdetalleArt straight to Edtitulo instead of landing
    // on a hidden control.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    TRepContraloria oficial(m_global);
    MostrarActiva(oficial);
    EXPECT_FALSE(Hijo<QCheckBox>(oficial, "chkNIIF")->isVisible());
    Hijo<QCheckBox>(oficial, "ChkdetalleArt")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("Edtitulo"));
}

TEST_F(RepContraloriaTest, TheRowsAddUpByAccountWithoutAccountFirstAndTheDetailLineFollowsItsValues) {
    TRepContraloria dialogo(m_global);
    MostrarActiva(dialogo);
    // Starting from true makes the later check fail if the preview callback never runs. The
    // callback holds references to this flag and to the dialog, so it may only be called while
    // both still exist; the second print further down calls it again.
    bool visible = true;
    m_vista.m_alMostrar = [&] { visible = dialogo.isVisible(); };
    const QString texto = imprimir(dialogo);
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(visible) << "hidden behind the preview";
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_TRUE(texto.contains(QStringLiteral("INFORME CONTRALORIA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MES: MARZO - 2024")));
    const qsizetype sinCuenta = texto.indexOf(QStringLiteral("Sin cuenta"));
    const qsizetype cuenta = texto.indexOf(QStringLiteral("EQUIPO PROPIO"));
    // indexOf gives -1 for a missing text, and -1 would pass the order check below as "earlier".
    // Both positions are therefore required to be real before they are compared.
    ASSERT_GE(sinCuenta, 0) << texto.toStdString();
    ASSERT_GE(cuenta, 0);
    EXPECT_LT(sinCuenta, cuenta) << "the rows without account come first";
    EXPECT_LT(sinCuenta, texto.indexOf(QStringLiteral("LAMPARA SIN CUENTAS")));
    // Each heading says what its code is, and each signature line says what goes on it.
    for (const char* titulo : {"Clase 0", "Subcuenta 00", "Cuenta 00"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(titulo))) << titulo;
    EXPECT_EQ(texto.count(QStringLiteral("Firma")), 3) << "three signature lines without signatories";
    // The desk: 1,200 bought, 20 depreciated before March and 10 in it.
    const QString escritorio = texto.mid(texto.indexOf(QStringLiteral("A001")), 300);
    // The search is limited to the 300 characters from the desk's code, because the same amounts
    // could also turn up in other rows or totals. The accumulated depreciation is 20 + 10 = 30.00,
    // which leaves 1,200 - 30 = 1,170.00.
    for (const char* valor : {"1,200.00", "30.00", "1,170.00", "PROVEEDOR UNO"})
        EXPECT_TRUE(escritorio.contains(QString::fromLatin1(valor))) << valor << escritorio.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Marca: HP")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Modelo: Z1")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Serial:"))) << "an empty value's label is hidden";
    EXPECT_EQ(texto.count(QStringLiteral("Marca:")), 1) << "no line for the assets without make, model or serial";
    // Account 167001: 38,700 bought, 675 depreciated; the lamp 1,200 and 30; written-off assets absent.
    EXPECT_TRUE(texto.contains(QStringLiteral("38,700.00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("A005")));
    EXPECT_FALSE(texto.contains(QStringLiteral("A006")));
    // Only the text from the grand total onwards is examined. Both groups add up there: 38,700 +
    // 1,200 = 39,900 bought, 675 + 30 = 705 depreciated, and 39,900 - 705 = 39,195 left.
    const QString total = texto.mid(texto.indexOf(QStringLiteral("Total General")));
    EXPECT_TRUE(total.contains(QStringLiteral("39,900.00"))) << total.toStdString();
    EXPECT_TRUE(total.contains(QStringLiteral("705.00")));
    EXPECT_TRUE(total.contains(QStringLiteral("39,195.00")));

    Hijo<QCheckBox>(dialogo, "ChkdetalleArt")->setChecked(false);
    EXPECT_FALSE(imprimir(dialogo).contains(QStringLiteral("Marca:")));
}

TEST_F(RepContraloriaTest, RangesMonthTypeAndBooksNarrowTheRowsAndNameThemselvesInTheFilterLine) {
    TRepContraloria dialogo(m_global);
    MostrarActiva(dialogo);
    auto* inicio = Hijo<QLineEdit>(dialogo, "EdPUCini");
    // setText alone does not fill the end of the range. Pressing Return in the start entry does,
    // by copying its value, so both ends become 167001 and the range covers a single account.
    inicio->setText(QStringLiteral("167001"));
    inicio->setFocus();
    QTest::keyClick(inicio, Qt::Key_Return);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdPUCfin")->text(), QStringLiteral("167001"));
    // Written off in March: absent in January too, since no write-off date is asked for at all.
    Hijo<QComboBox>(dialogo, "CmbMes")->setCurrentIndex(0);
    QString texto = imprimir(dialogo);
    EXPECT_TRUE(texto.contains(QStringLiteral("MES: ENERO - 2024")));
    EXPECT_FALSE(texto.contains(QStringLiteral("A005")));
    EXPECT_TRUE(texto.contains(QStringLiteral("A001")));
    // The combo counts from zero, so index 2 is March again after the January print.
    Hijo<QComboBox>(dialogo, "CmbMes")->setCurrentIndex(2);

    Hijo<QComboBox>(dialogo, "cmbtipo")->setCurrentIndex(2);
    texto = imprimir(dialogo);
    // Equal bounds are printed once rather than as a range, hence the check that "167001 - 167001"
    // is absent.
    EXPECT_TRUE(texto.contains(QStringLiteral("Codigo Contable: 167001 "))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("167001 - 167001")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Tipo Bien: InMuebles")));
    EXPECT_TRUE(texto.contains(QStringLiteral("A003")));
    EXPECT_FALSE(texto.contains(QStringLiteral("A001"))) << "movables left out";
    EXPECT_FALSE(texto.contains(QStringLiteral("Sin cuenta"))) << "an account bound drops the rows without one";

    Hijo<QComboBox>(dialogo, "cmbtipo")->setCurrentIndex(0);
    // The NIIF box changes both the heading and the source of the amounts: the desk shows 1,320.00
    // here, against 1,200.00 in the ordinary books.
    Hijo<QCheckBox>(dialogo, "chkNIIF")->setChecked(true);
    texto = imprimir(dialogo);
    EXPECT_TRUE(texto.contains(QStringLiteral("INFORME NIIF CONTRALORIA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1,320.00"))) << "the desk's NIIF purchase value";
    Hijo<QLineEdit>(dialogo, "Edtitulo")->setText(QStringLiteral("  INVENTARIO ANUAL "));
    EXPECT_TRUE(imprimir(dialogo).contains(QStringLiteral("INVENTARIO ANUAL")));
}

TEST_F(RepContraloriaTest, TheFilterLineHasItsFourSegments) {
    const struct {
        const char *cuentaIni, *cuentaFin, *servIni, *servFin, *artIni, *artFin;
        TTipoBien tipo;
        const char* esperado;
    } casos[] = {
        {"", "ZZ", "", "ZZ", "", "ZZ", TTipoBien::Todos,
         "Codigo Contable: Todos       Servicio: Todos        Tipo Bien: Todos        Bienes: Todos"},
        {"10", "10", "", "300", "a1", "A1", TTipoBien::Mueble,
         "Codigo Contable: 10       Servicio:  - 300        Tipo Bien: Muebles        Bienes: a1"},
        {"1", "2", "S1", "ZZ", "A1", "A9", TTipoBien::Inmueble,
         "Codigo Contable: 1 - 2       Servicio: S1 - ZZ        Tipo Bien: InMuebles        Bienes: A1 - A9"},
    };
    for (const auto& c : casos) {
        TOpcionesReporte o;
        o.cuentaIni = QString::fromLatin1(c.cuentaIni), o.cuentaFin = QString::fromLatin1(c.cuentaFin);
        o.servicioIni = QString::fromLatin1(c.servIni), o.servicioFin = QString::fromLatin1(c.servFin);
        o.articuloIni = QString::fromLatin1(c.artIni), o.articuloFin = QString::fromLatin1(c.artFin);
        o.tipo = c.tipo;
        EXPECT_EQ(UDatosContraloria::Filtros(o), QString::fromLatin1(c.esperado));
    }
}

TEST_F(RepContraloriaTest, AMissingLayoutIsAnErrorAndNothingIsShown) {
    // The layout copied by SetUp is removed before printing, so the print has to stop with one
    // error naming the file. The dialog must be visible afterwards, although a successful print
    // hides it for a while.
    QFile::remove(m_folder.file(UDatosContraloria::kLayout));
    TRepContraloria dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_TRUE(imprimir(dialogo).isEmpty());
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_EQ(m_vista.messages()[0].text, QStringLiteral("No se Encontro el Reporte RepAF_InfContraloriadetdet.fr3"));
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(RepContraloriaTest, The05AAGRDialogKeepsItsFieldsOpensTheChooserWithSpaceAndWritesTheFile) {
    TInforme05AAGR dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(), QStringList({"EdFiscal", "EdArchivo", "Btnimprimir"}));
    auto* carpeta = Hijo<QLineEdit>(dialogo, "EdArchivo");
    // The answer is queued before the key press, because Space opens the chooser at once and the
    // reply must already be waiting.
    m_vista.answerFolder(m_folder.path());
    carpeta->setFocus();
    QTest::keyClick(carpeta, Qt::Key_Space);
    EXPECT_EQ(carpeta->text(), m_folder.path());
    EXPECT_EQ(foco(), QStringLiteral("EdArchivo"));
    ASSERT_EQ(m_vista.calls().back().kind, interaction::Call::Kind::Folder);
    EXPECT_EQ(m_vista.calls().back().file.title, QString::fromUtf8("Seleccionar Ubicación:"));

    // Recorded calls are cleared before each click, so the message check sees only what that click
    // caused. Without a fiscal year the dialog refuses, and moves the focus to the entry that has
    // to be filled in.
    m_vista.clearCalls();
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8("Debe Diligenciar el año fiscal.")});
    EXPECT_EQ(foco(), QStringLiteral("EdFiscal"));
    Hijo<QLineEdit>(dialogo, "EdFiscal")->setText(QStringLiteral("2024"));
    m_vista.clearCalls();
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    EXPECT_TRUE(QFile::exists(m_folder.file(QStringLiteral("Informe05A-AGR.csv"))))
        << m_vista.transcript().join(u'\n').toStdString();
    // Unlike the month of the other dialog, the year and folder survive hiding and showing again.
    dialogo.hide();
    MostrarActiva(dialogo);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdFiscal")->text(), QStringLiteral("2024"));
    EXPECT_EQ(carpeta->text(), m_folder.path());

    m_vista.answerFolder(std::nullopt);
    carpeta->setFocus();
    QTest::keyClick(carpeta, Qt::Key_Space);
    EXPECT_TRUE(carpeta->text().isEmpty()) << "a cancelled chooser empties the folder";
}

TEST_F(RepContraloriaTest, TheirMenuItemsAreEnabledOnceRegistered) {
    // The menu check looks each dialog up by class name among the registered windows, so these
    // strings must match the names used at registration.
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    for (const char* clase : {"TRepContraloria", "TInforme05AAGR"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
}

} // namespace
