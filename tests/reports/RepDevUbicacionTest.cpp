/*
 * Checks the inventory by location on two levels. The first works on the data alone: options go
 * into UDatosDevUbicacion::Abrir, and the resulting rows are read from the shared QGeneral set.
 * The second goes through the dialog, whose print button leads to the text captured by m_vista.
 * Between them they settle which assets count at the end of the month, how rows are grouped and
 * totalled, and what the dialog remembers between showings.
 */
#include "reports/U_DatosDevUbicacion.h"
#include "reports/U_RepDevUbicacion.h"
#include "tests/reports/InventarioPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Besides the fixture's assets: a table written off on March's last day, a shelf written off the
// day after, and a cabinet without a purchase date.
class RepDevUbicacionTest : public InventarioPrueba {
protected:
    // The three extra assets sit on the edges of the selection. With March as the working month, a
    // write-off on 31 March and one on 1 April fall on opposite sides of the limit, and a null
    // QDate stands for a missing purchase date. Fields not named here keep their defaults.
    void SetUp() override {
        InventarioPrueba::SetUp();
        activos({{.id = 115, .codigo = "A015", .desmat = "MESA DE BAJA EL 31", .baja = QDate(2024, 3, 31)},
                 {.id = 116, .codigo = "A016", .desmat = "ESTANTE DE BAJA EL 1", .baja = QDate(2024, 4, 1)},
                 {.id = 117, .codigo = "A017", .desmat = "GABINETE SIN COMPRA", .compra = QDate()}});
    }
    // Old texts are removed first, so an empty result means that this click printed nothing, as
    // happens when the account is refused.
    QString imprimir(TRepDevxUbica& dialogo) {
        m_vista.m_textos.clear();
        Hijo<QPushButton>(dialogo, "BtnImprimir")->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last();
    }
};

TEST_F(RepDevUbicacionTest, TheMonthsLastDayBoundsTheWriteOffAndAnAssetWithoutPurchaseDateIsLeftOut) {
    UDatosDevUbicacion::TOpciones o;
    // Every call to Abrir replaces the rows that codigos and valor read, so its success is
    // asserted before they are used.
    ASSERT_TRUE(UDatosDevUbicacion::Abrir(m_global, o));
    const QStringList filas = codigos();
    EXPECT_FALSE(filas.contains(QStringLiteral("A015"))) << "written off on the last day";
    EXPECT_TRUE(filas.contains(QStringLiteral("A016"))) << "written off the day after";
    EXPECT_FALSE(filas.contains(QStringLiteral("A005")));
    EXPECT_FALSE(filas.contains(QStringLiteral("A017"))) << "no purchase date";
    EXPECT_FALSE(filas.contains(QStringLiteral("A007"))) << "excluded";
    EXPECT_FALSE(filas.contains(QStringLiteral("A013"))) << "bought after March";
    // Rows without location first, in one group of empty code and name; then U01 and U02.
    data::ClientDataSet& q = m_datos.QGeneral;
    // Only changes from one row to the next are recorded. A location whose rows were split would
    // appear twice, so the exact list of three proves both the order and that each location forms
    // one block.
    QStringList ubicaciones;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString u = q.valueAt(r, q.fieldIndex(u"CODUBICA")).toString();
        if (ubicaciones.isEmpty() || ubicaciones.last() != u)
            ubicaciones << u;
    }
    EXPECT_EQ(ubicaciones, QStringList({"", "U01", "U02"}));
    EXPECT_EQ(valor("A001", "NOMUBICA").toString(), QStringLiteral("OFICINA 1"));

    // The options object is reused and narrowed step by step. U01 to U01 leaves one asset; opening
    // the end to "ZZ" and setting account 167001 gives two.
    o.ubicacionIni = QStringLiteral("U01");
    o.ubicacionFin = QStringLiteral("U01");
    ASSERT_TRUE(UDatosDevUbicacion::Abrir(m_global, o));
    EXPECT_EQ(codigos(), QStringList{"A001"});
    o.ubicacionFin = QStringLiteral("ZZ");
    o.cuenta = QStringLiteral("167001");
    ASSERT_TRUE(UDatosDevUbicacion::Abrir(m_global, o));
    EXPECT_EQ(codigos(), QStringList({"A001", "A002"}));
    // The flag reverses the selection instead of adding to it: A007, left out of the normal rows
    // above, is now the only one. The account still applies, while the cleared start together with
    // "ZZ" covers every location.
    o.soloExcluidos = true;
    o.ubicacionIni.clear();
    ASSERT_TRUE(UDatosDevUbicacion::Abrir(m_global, o));
    EXPECT_EQ(codigos(), QStringList{"A007"});
}

TEST_F(RepDevUbicacionTest, TheListingGroupsByLocationWithItsTotalsAndConditions) {
    TRepDevxUbica dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorridoHasta(QStringLiteral("BtnImprimir")),
              QStringList({"EdUbicaInicial", "EdUbicaFinal", "Edcontable", "EdTitulo", "chkhoja", "chkcaract",
                           "Chkexist0", "ChkSoloArtExc", "chkNIIF", "chkDescrip", "BtnImprimir"}));
    // With this box checked each location starts a new page, so the three groups of the data test
    // (no location, U01 and U02) become three pages.
    Hijo<QCheckBox>(dialogo, "chkhoja")->setChecked(true);
    const QString texto = imprimir(dialogo);
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    // Pages are separated by form feeds. Empty parts are skipped so that a feed at either end does
    // not count as a page.
    const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 3) << texto.toStdString();
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("U01  OFICINA 1")) ||
                paginas[1].simplified().contains(QStringLiteral("U01 OFICINA 1")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("BUENO")));
    // simplified reduces each run of spaces to one, which makes the check independent of the
    // column widths in the printed line.
    EXPECT_TRUE(paginas[1].simplified().contains(QStringLiteral("Total Ubicacion OFICINA 1 1,200.00 1,200.00")))
        << paginas[1].toStdString();
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("ALMACEN CENTRAL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("INVENTARIO DE BIENES POR UBICACION")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total General")));
}

TEST_F(RepDevUbicacionTest, ReopeningClearsOnlyTheAccountAndTheTitleAndDecidesTheNiifBox) {
    TRepDevxUbica dialogo(m_global);
    MostrarActiva(dialogo);
    // An unknown account stops the print with a message and puts the focus back on that entry. The
    // valid values set next then print from the same dialog.
    Hijo<QLineEdit>(dialogo, "Edcontable")->setText(QStringLiteral("9999"));
    EXPECT_TRUE(imprimir(dialogo).isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8("Código contable no existe!")});
    EXPECT_EQ(foco(), QStringLiteral("Edcontable"));

    Hijo<QLineEdit>(dialogo, "EdUbicaInicial")->setText(QStringLiteral("U01"));
    Hijo<QLineEdit>(dialogo, "Edcontable")->setText(QStringLiteral("167001"));
    Hijo<QLineEdit>(dialogo, "EdTitulo")->setText(QStringLiteral("MI TITULO"));
    Hijo<QCheckBox>(dialogo, "chkcaract")->setChecked(true);
    EXPECT_TRUE(imprimir(dialogo).contains(QStringLiteral("MI TITULO")));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edcontable")->text(), QStringLiteral("167001")) << "kept after the preview";
    dialogo.hide();
    // The company type is changed while the dialog is hidden, because the NIIF box is decided at
    // each showing. "O" hides it and "P" brings it back in the same object, so nothing may rely on
    // the state at construction.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    MostrarActiva(dialogo);
    // Hiding and showing clears the account and the title, although a preview alone left the
    // account in place. The location and the characteristics box keep their values.
    EXPECT_TRUE(Hijo<QLineEdit>(dialogo, "Edcontable")->text().isEmpty());
    EXPECT_TRUE(Hijo<QLineEdit>(dialogo, "EdTitulo")->text().isEmpty());
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdUbicaInicial")->text(), QStringLiteral("U01"));
    EXPECT_TRUE(Hijo<QCheckBox>(dialogo, "chkcaract")->isChecked());
    EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "chkNIIF")->isVisible());
    dialogo.hide();
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
    MostrarActiva(dialogo);
    EXPECT_TRUE(Hijo<QCheckBox>(dialogo, "chkNIIF")->isVisible());
    dialogo.hide();

    // Without the NIIF box Return goes from the excluded-assets box to the print button.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    TRepDevxUbica oficial(m_global);
    MostrarActiva(oficial);
    // ChkSoloArtExc comes just before the boxes that close the full order, so starting here tests
    // only the jump that changes for this company type.
    Hijo<QCheckBox>(oficial, "ChkSoloArtExc")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("BtnImprimir"));
}

TEST_F(RepDevUbicacionTest, TheFilterLineAndTheCondition) {
    const struct {
        const char *inicio, *fin, *cuenta, *esperado;
    } casos[] = {
        {"", "ZZ", "", "Ubicación: Todas      Código contable: Todos"},
        {"U01", "u01", "167001", "Ubicación: U01        Código contable: 167001"},
        {"U01", "U09", "", "Ubicación: U01 - U09      Código contable: Todos"},
    };
    for (const auto& c : casos) {
        UDatosDevUbicacion::TOpciones o;
        o.ubicacionIni = QString::fromLatin1(c.inicio), o.ubicacionFin = QString::fromLatin1(c.fin);
        o.cuenta = QString::fromLatin1(c.cuenta);
        EXPECT_EQ(UDatosDevUbicacion::Filtros(o), QString::fromUtf8(c.esperado));
    }
    EXPECT_EQ(UDatosDevUbicacion::Estado(QStringLiteral("B")), QStringLiteral("BUENO"));
    EXPECT_EQ(UDatosDevUbicacion::Estado(QStringLiteral("R")), QStringLiteral("REGULAR"));
    EXPECT_EQ(UDatosDevUbicacion::Estado(QStringLiteral("M")), QStringLiteral("MALO"));
    // A code without a condition gives two spaces, not an empty string, so a comparison with
    // isEmpty would not recognise it.
    EXPECT_EQ(UDatosDevUbicacion::Estado(QString()), QStringLiteral("  "));
}

} // namespace
