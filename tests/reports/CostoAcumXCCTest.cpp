/*
 * Checks a monthly cost report of fixed assets from its rows to its printed and spreadsheet forms.
 * Options for the month, ranges and detail go to Abrir, which leaves the rows in QGeneral;
 * Imprimir and CreaExcel are then called with the same options and work on that open set. One
 * fixture compares the rows, the choice of layout and the text of the preview, and a second one
 * derived from it reads the workbook back cell by cell. The tests share seeded assets, A001 with
 * MATID 101 up to A013 with 113, and change single columns in SQL before opening the report, so
 * the expected sums depend on that seed.
 */
#include "platform/sheet/XlsxReader.h"
#include "reports/U_DatosCostoAcumXCC.h"
#include "tests/support/InformePrueba.h"
#include "tests/support/VistaPdf.h"

#include <algorithm>

namespace {

namespace CA = UDatosCostoAcumXCC;

class CostoAcumXCCTest : public InformePrueba {
protected:
    void SetUp() override {
        InformePrueba::SetUp();
        cuentasInventario();
        // The print test runs through these five layouts one after the other, so they have to be
        // in the working folder before it starts.
        for (const QString& layout : {CA::kLayoutDetalle, CA::kLayoutDetalleInfo, CA::kLayoutResumen,
                                      CA::kLayoutAumentos, CA::kLayoutSoloCosto})
            copiarLayout(layout);
    }
    // March, the warehouses included, the components not detailed.
    static TOpcionesReporte Marzo(bool detalle = true) {
        // Fields not set here keep the defaults of TOpcionesReporte, and the cases below rely on
        // them: warehouses are included and the account range ends at ZZ.
        TOpcionesReporte o;
        o.mes = 3;
        o.nombreMes = QStringLiteral("Marzo");
        o.detalle = detalle;
        return o;
    }
    QStringList abrir(const TOpcionesReporte& o, const CA::TOpcionesCosto& c = {}) {
        // A failed open is reported together with the messages shown to the user, but the helper
        // still returns the column, so later checks in the same test may fail as a consequence.
        EXPECT_TRUE(CA::Abrir(m_global, o, c)) << m_ui.transcript().join(u'\n').toStdString();
        // The field holds asset codes in the detailed form and account codes in the summary, so
        // callers read the list according to o.detalle.
        return Columna(m_datos.QGeneral, "codigo");
    }
    // Sorts its own copy and joins it with blanks, which keeps the report's row order out of the
    // comparison. An empty list gives an empty string, as the blank service end expects.
    static QString Ordenados(QStringList l) {
        std::sort(l.begin(), l.end());
        return l.join(u' ');
    }
    void mover(const char* sql, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(QString::fromLatin1(sql), valores);
    }
};

TEST_F(CostoAcumXCCTest, TheDetailListsTheMonthsAssetsByTheirDatesRangesAndOptions) {
    // Each expected list reads best against the untouched one. A009 appears when components are
    // detailed, A011 when the account end is blank, A006 and A007 in February, while leaving the
    // warehouses out removes A004 and A012.
    const struct {
        const char* caso;
        std::function<void(TOpcionesReporte&)> cambio;
        const char* codigos;
    } casos[] = {
        {"untouched: the end ZZ bounds the accounts", [](TOpcionesReporte&) {},
         "A001 A002 A003 A004 A005 A008 A010-C1 A012"},
        {"blank account ends: an account that does not resolve too", [](TOpcionesReporte& o) { o.cuentaFin.clear(); },
         "A001 A002 A003 A004 A005 A008 A010-C1 A011 A012"},
        {"components detailed", [](TOpcionesReporte& o) { o.detallarComponentes = true; },
         "A001 A002 A003 A004 A005 A008 A009 A010-C1 A012"},
        {"warehouses left out", [](TOpcionesReporte& o) { o.incluirBodega = false; },
         "A001 A002 A003 A005 A008 A010-C1"},
        {"service range",
         [](TOpcionesReporte& o) {
             // The range picks exactly the two assets that disappear when the warehouses are left
             // out.
             o.servicioIni = QStringLiteral("B00");
             o.servicioFin = QStringLiteral("B01");
         },
         "A004 A012"},
        {"a blank service end keeps only an empty service code", [](TOpcionesReporte& o) { o.servicioFin.clear(); },
         ""},
        {"account range on the local code",
         [](TOpcionesReporte& o) { o.cuentaIni = o.cuentaFin = QStringLiteral("167002"); }, "A002"},
        {"a blank account end has no bound",
         [](TOpcionesReporte& o) {
             // A blank account end lifts the upper bound, but the start still applies, so A011
             // with its unresolved account stays out here. The service range behaves differently:
             // its blank end leaves no rows.
             o.cuentaIni = QStringLiteral("167002");
             o.cuentaFin.clear();
         },
         "A002 A003"},
        {"real estate", [](TOpcionesReporte& o) { o.tipo = TTipoBien::Inmueble; }, "A003"},
        {"February: disposed and excluded later, not bought yet", [](TOpcionesReporte& o) { o.mes = 2; },
         "A001 A002 A003 A004 A005 A006 A007 A008 A010-C1 A012"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Built anew for each case, so that one case's change does not carry over to the next.
        TOpcionesReporte o = Marzo();
        c.cambio(o);
        EXPECT_EQ(Ordenados(abrir(o)), QString::fromLatin1(c.codigos));
    }
    // From here on the data itself changes, which is why these checks follow the table: A013 comes
    // in for the rest of the test.
    mover("UPDATE MATERIAL SET FECCOMPRA = NULL WHERE MATID = 113");
    EXPECT_TRUE(abrir(Marzo()).contains(QStringLiteral("A013"))) << "no purchase date";
    restringir();
    EXPECT_FALSE(abrir(Marzo()).contains(QStringLiteral("A012"))) << "a group the user may not see";
    EXPECT_FALSE(abrir(Marzo(false)).isEmpty());
    // A001, A005, A008 and A013 at 1200 each and A010-C1 at 300 make 5100. With A012 in place of
    // A013 the sum would be the same, so the two detail checks above are what tells them apart.
    EXPECT_DOUBLE_EQ(valor("167001", "valorcomp").toDouble(), 1200 * 4 + 300) << "A013 in, A012 left out";
}

TEST_F(CostoAcumXCCTest, TheDetailCarriesItsAccountDisposalTotalsAndTheAssetsInformation) {
    // Two entries of the same asset a month apart: the number 002 and the date of 1 July expected
    // below show that the later one supplies the purchase data.
    documento(1, "EN", QDate(2023, 6, 1), {{.activo = 101}});
    documento(2, "EN", QDate(2023, 7, 1), {{.activo = 101}});
    mover("UPDATE SALAJUSTES SET RESPONSABLE = 101 WHERE MATID = 101 AND MES = '03'");
    mover("UPDATE SALAJUSTES SET LEASING = 'RC' WHERE MATID = 103");
    // Losing the accounting group removes A002 from the detail even with the account end blank,
    // whereas A011, whose account does not resolve, stays with an empty code.
    mover("UPDATE SALAJUSTES SET GCMATID = NULL WHERE MATID = 102 AND MES = '03'");
    mover("UPDATE MATERIAL SET DEPRECIACION = 7, AUMENTO = 3 WHERE MATID = 101");
    TOpcionesReporte o = Marzo();
    o.cuentaFin.clear();
    const QStringList codigos = abrir(o, {.infoActivo = true});
    EXPECT_FALSE(codigos.contains(QStringLiteral("A002"))) << "a balance row without accounting group";
    EXPECT_EQ(valor("A003", "codcuenta").toString(), QStringLiteral("167001")) << "received on loan counts as own";
    EXPECT_EQ(valor("A011", "codcuenta").toString(), QString()) << "an account that does not resolve";
    // Ten a month from January to March gives 30, and the 7 stored on MATERIAL is added to it.
    EXPECT_DOUBLE_EQ(valor("A001", "depreciacion").toDouble(), 30 + 7) << "up to the month, and the opening value";
    EXPECT_DOUBLE_EQ(valor("A001", "aumento").toDouble(), 3);
    EXPECT_DOUBLE_EQ(valor("A001", "valorcomp").toDouble(), 1200);
    EXPECT_EQ(valor("A001", "nrocompra").toString(), QStringLiteral("002"));
    EXPECT_EQ(valor("A001", "feccompra").toDateTime().date(), QDate(2023, 7, 1));
    EXPECT_EQ(valor("A001", "nomrespon").toString(), QStringLiteral("800100 - PROVEEDOR UNO"));
    EXPECT_EQ(valor("A008", "nomrespon").toString(), QString());
    // In the detail this field is 50 for the disposed asset, not its cost. The summary's field of
    // the same name carries the cost, 1200, so the two forms must not be read alike.
    EXPECT_DOUBLE_EQ(valor("A005", "valbaja").toDouble(), 50);
    EXPECT_EQ(valor("A005", "esbaja").toInt(), 1);
    EXPECT_EQ(valor("A001", "esbaja").toInt(), 0);
    EXPECT_DOUBLE_EQ(valor("A001", "valbaja").toDouble(), 0);

    // A row held for sale in the working period but not in the month: its months are not counted.
    mover("UPDATE SALAJUSTES SET FECHABIEN_VTA = ? WHERE MATID = 108 AND MES = '03'",
          {QDateTime(QDate(2024, 3, 1), QTime(0, 0))});
    abrir(o, {.infoActivo = false});
    // Three months of 10 would give 30. January and February drop out because their rows lack the
    // date that the working period's row has, and March's 10 remains.
    EXPECT_DOUBLE_EQ(valor("A008", "depreciacion").toDouble(), 10) << "only March's row has the sale date";
    // The purchase columns belong to the set only when the asset's information is asked for;
    // without it the field does not exist at all.
    EXPECT_EQ(m_datos.QGeneral.fieldIndex(QStringLiteral("nrocompra")), -1);
}

TEST_F(CostoAcumXCCTest, TheSummaryCountsHeldAssetsAndTheDisposedCostPerAccount) {
    // Both assets are under 167001, but A005 is disposed in March. The increase expected below is
    // therefore 4 and not 8.
    mover("UPDATE MATERIAL SET AUMENTO = 4 WHERE MATID IN (101, 105)");
    TOpcionesReporte o = Marzo(false);
    EXPECT_EQ(abrir(o).join(u' '), QStringLiteral("163501 167001 167002 167003")) << "no row without account";
    EXPECT_EQ(valor("167001", "nombre").toString(), QStringLiteral("EQUIPO PROPIO"));
    // The cost still includes the disposed A005: four assets at 1200 plus the component's 300. The
    // depreciation leaves it out, with 30 each for A001, A008 and A012 and 15 for the component,
    // 105 in total.
    EXPECT_DOUBLE_EQ(valor("167001", "valorcomp").toDouble(), 1200 * 4 + 300);
    EXPECT_DOUBLE_EQ(valor("167001", "valbaja").toDouble(), 1200) << "A005, disposed in the month";
    EXPECT_DOUBLE_EQ(valor("167001", "depreciacion").toDouble(), 30 * 3 + 15) << "the held assets only";
    EXPECT_DOUBLE_EQ(valor("167001", "aumento").toDouble(), 4);
    EXPECT_DOUBLE_EQ(valor("167001", "saaumento").toDouble(), 0);

    // The report month differs from the working period: the cost of the working period, the
    // account of the month.
    mover("UPDATE SALAJUSTES SET VALORCOMP = 1000 WHERE MATID = 101 AND MES = '03'");
    // February's row puts A001 under 167002 while March's row gives its cost, so the report for
    // month 2 must show 6000 + 1000 there. Its depreciation stops at February: two months of 10 on
    // top of 100 from A002.
    mover("UPDATE SALAJUSTES SET LEASING = 'L' WHERE MATID = 101 AND MES = '02'");
    o.mes = 2;
    abrir(o);
    EXPECT_DOUBLE_EQ(valor("167002", "valorcomp").toDouble(), 6000 + 1000);
    EXPECT_DOUBLE_EQ(valor("167002", "depreciacion").toDouble(), 100 + 20);
}

TEST_F(CostoAcumXCCTest, NiifForTypeEShowsTheHomologousCodesWhileTheRangeReadsTheLocalOnes) {
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
    TOpcionesReporte o = Marzo();
    o.niif = true;
    abrir(o);
    EXPECT_EQ(valor("A003", "codcuenta").toString(), QStringLiteral("16700301"));
    // An account without a homologous code shows as empty here; it does not fall back to the local
    // code.
    EXPECT_EQ(valor("A001", "codcuenta").toString(), QString());
    EXPECT_NEAR(valor("A001", "valorcomp").toDouble(), 1320, 1e-9);
    EXPECT_DOUBLE_EQ(valor("A001", "depreciacion").toDouble(), 60) << "the NIIF book's rows";
    o.detalle = false;
    // The leading blank is the join after an empty code: the accounts without a homologous code
    // come together in one row, which sorts first.
    EXPECT_EQ(abrir(o).join(u' '), QStringLiteral(" 16700301"));
    // The bounds are local codes. Compared with the code shown, 16700301 would lie above an end of
    // 167003 and the row would be lost.
    o.cuentaIni = o.cuentaFin = QStringLiteral("167003");
    EXPECT_EQ(abrir(o).join(u' '), QStringLiteral("16700301"));
}

TEST_F(CostoAcumXCCTest, TheOptionsChooseTheLayout) {
    // The detailed form looks at the asset information alone and ignores the other two flags. In
    // the summary, cost-only and increases each have a layout when set alone, and both together
    // give the plain summary.
    const struct {
        bool detalle, info, soloCosto, aumentos;
        const QString& layout;
    } casos[] = {
        {true, false, false, false, CA::kLayoutDetalle},   {true, true, false, false, CA::kLayoutDetalleInfo},
        {true, true, true, true, CA::kLayoutDetalleInfo},  {false, false, false, false, CA::kLayoutResumen},
        {false, false, true, true, CA::kLayoutResumen},    {false, false, false, true, CA::kLayoutAumentos},
        {false, false, true, false, CA::kLayoutSoloCosto},
    };
    for (const auto& c : casos) {
        TOpcionesReporte o;
        o.detalle = c.detalle;
        EXPECT_EQ(CA::Layout(o, {.infoActivo = c.info, .soloCosto = c.soloCosto, .aumentos = c.aumentos}), c.layout)
            << c.detalle << c.info << c.soloCosto << c.aumentos;
    }
}

TEST_F(CostoAcumXCCTest, EachLayoutPrintsUnderItsOwnNameWithTheVariables) {
    VistaPdf vista(m_folder.file(QStringLiteral("vista.pdf")));
    // While this scope lives, the preview goes to the PDF double. It is declared after the double
    // so that it ends first.
    interaction::ScopedService alcance(vista);
    const struct {
        bool detalle;
        CA::TOpcionesCosto costo;
        const char* propio;
    } casos[] = {{true, {.infoActivo = false}, "ESCRITORIO"},
                 {true, {.infoActivo = true}, "RESPONSABLE"},
                 {false, {.infoActivo = false}, "EQUIPO PROPIO"},
                 {false, {.infoActivo = false, .aumentos = true}, "AUMENTO"},
                 {false, {.infoActivo = false, .soloCosto = true}, "BAJAS MES"}};
    QStringList nombres;
    for (const auto& c : casos) {
        TOpcionesReporte o = Marzo(c.detalle);
        SCOPED_TRACE(CA::Layout(o, c.costo).toStdString());
        // Cleared for each case so that the size check counts this preview alone. The names are
        // not cleared, and their full order is compared after the loop.
        vista.m_textos.clear();
        ASSERT_TRUE(CA::Abrir(m_global, o, c.costo));
        ASSERT_TRUE(CA::Imprimir(m_global, o, c.costo)) << vista.transcript().join(u'\n').toStdString();
        nombres << CA::Layout(o, c.costo);
        ASSERT_EQ(vista.m_textos.size(), 1);
        const QString& t = vista.m_textos[0];
        for (const char* esperado :
             {"MUNICIPIO DE PRUEBA", "CUADRO MENSUAL DE COSTOS DE ACTIVOS FIJOS", "Codigo Contable: Todos",
              "Servicio: Todos", "Tipo Bien: Todos", "MES: Marzo - 2024", "TOTALES", c.propio,
              c.detalle ? "EQUIPO PROPIO" : "EQUIPOS DE COMPUTO"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
    }
    EXPECT_EQ(vista.m_nombres, nombres);
}

// Reads the workbook back from the bytes CreaExcel returns. Row numbers in its helpers are those
// seen in the sheet, starting at 1, while the reader's cell() counts rows and columns from 0; the
// helpers subtract one from the row and take columns as they are.
class LibroCostoAcumXCCTest : public CostoAcumXCCTest {
protected:
    sheet::XlsxReader libro(const TOpcionesReporte& o, const CA::TOpcionesCosto& c) {
        // Abrir has to come first with the same options, since the sheet is made from the rows it
        // leaves open.
        EXPECT_TRUE(CA::Abrir(m_global, o, c));
        return sheet::XlsxReader(CA::CreaExcel(m_global, o, c));
    }
    static std::vector<double> importes(const sheet::XlsxReader& h, int fila, int desde, int columnas) {
        std::vector<double> v;
        // A start of 3 is column D, so importes(h, 14, 3, 8) reads D14 to K14.
        for (int c = desde; c < desde + columnas; ++c)
            v.push_back(h.cell(fila - 1, c).number);
        return v;
    }
    struct TFila {
        int fila;
        const char *a, *b, *c;
    };
    static void Textos(const sheet::XlsxReader& h, std::initializer_list<TFila> filas) {
        for (const TFila& f : filas) {
            SCOPED_TRACE(f.fila);
            EXPECT_EQ(h.cell(f.fila - 1, 0).text, QString::fromLatin1(f.a));
            EXPECT_EQ(h.cell(f.fila - 1, 1).text, QString::fromLatin1(f.b));
            EXPECT_EQ(h.cell(f.fila - 1, 2).text, QString::fromLatin1(f.c));
        }
    }
};

TEST_F(LibroCostoAcumXCCTest, TheGroupedDetailHasItsHeadingsRowsWithoutAccountPrincipalAndDisposedAssets) {
    TOpcionesReporte o = Marzo();
    o.detallarComponentes = true;
    o.cuentaFin.clear();
    // With no stock these four leave the run, so the sheet has just A011 without an account and
    // the assets of 167001.
    mover("UPDATE MATERIAL SET EXISTENCIA = 0 WHERE MATID IN (102, 103, 104, 112)");
    const sheet::XlsxReader h = libro(o, {.infoActivo = false});
    EXPECT_EQ(h.cell(QStringLiteral("A3")).text,
              QStringLiteral(" REPORTE DE CUADRO MENSUAL DE COSTOS DE ACTIVOS FIJOS  \r"));
    EXPECT_EQ(
        h.cell(QStringLiteral("A4")).text,
        QStringLiteral(" MES: Marzo - 2024       Codigo Contable:        Servicio: Todos        Tipo Bien: Todos "));
    for (const char* rango : {"A1:D1", "I1:J1", "A2:B2", "I2:J2", "A3:K3", "A4:K4"})
        EXPECT_TRUE(h.merges().contains(QString::fromLatin1(rango))) << rango;
    const char* titulos[] = {"CODIGO",
                             "",
                             "DESCRIPCION",
                             "COSTO DE COMPRA",
                             "DETERIORO ACUMULADO",
                             "AUMENTOS ACUMULADOS",
                             "AJUSTE X INF ACUMULADO",
                             "BAJAS MES",
                             "COSTO AJUSTADO",
                             "DEPRECIACION AJUSTADA",
                             "COSTO NETO"};
    const double anchos[] = {15, 2, 35, 20, 25, 25, 25, 20, 20, 25, 20};
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(h.cell(5, c).text.trimmed(), QString::fromLatin1(titulos[c]));
        EXPECT_NEAR(h.columnWidth(c).value_or(0), anchos[c], 1);
    }
    // The asset without account first, with its own headings and no total; then 167001.
    Textos(h, {{7, "", "", ""},
               {8, " ", "", ""},
               {9, "  ", "", ""},
               {10, "A011", "", "LAMPARA SIN CUENTAS"},
               {11, "1", "", ""},
               {12, " 167001", "", ""},
               {13, "  167001", "", "EQUIPO PROPIO"},
               {14, "A001", "", "ESCRITORIO"},
               {15, "A005", "", "ARCHIVADOR DADO DE BAJA"},
               {16, "A008", "", "IMPRESORA DEPRECIADA"},
               {17, "A009", "P", "SERVIDOR PRINCIPAL"},
               {18, "A010-C1", "C", "DISCO DEL SERVIDOR"},
               {19, "", "", "TOTAL 167001"},
               {20, "", "", "TOTALES "}});
    // Titles end in row 6. Six heading rows, six assets, one account total and the sheet total add
    // 14 more, which gives 20.
    EXPECT_EQ(h.rowCount(), 20);
    // Columns D to K follow the titles above: cost 1200, adjusted cost 1200, depreciation 30, net
    // 1200 - 30 = 1170.
    EXPECT_EQ(importes(h, 14, 3, 8), (std::vector<double>{1200, 0, 0, 0, 0, 1200, 30, 1170}));
    EXPECT_EQ(importes(h, 15, 3, 8), (std::vector<double>{1200, 0, 0, 0, 1200, 1200, 0, 1200})) << "disposed";
    EXPECT_TRUE(h.cell(16, 3).text.isEmpty() && h.cell(16, 3).number == 0) << "a principal asset writes no amounts";
    // Costs add up to 3 x 1200 + 300 = 3900 and depreciation to 30 + 0 + 30 + 15 = 75, leaving
    // 3825.
    EXPECT_EQ(importes(h, 19, 3, 8), (std::vector<double>{3900, 0, 0, 0, 1200, 3900, 75, 3825}));
    // A011 has no total row of its own, yet its 1200 and 30 are in the sheet total: 3900 + 1200 =
    // 5100 and 75 + 30 = 105.
    EXPECT_EQ(importes(h, 20, 3, 8), (std::vector<double>{5100, 0, 0, 0, 1200, 5100, 105, 4995}));
    EXPECT_TRUE(h.cell(QStringLiteral("D19")).style.mediumBottom);
    EXPECT_TRUE(h.cell(QStringLiteral("B19")).style.bold);
}

TEST_F(LibroCostoAcumXCCTest, TheSummaryFormsAndTheirEmptyRuns) {
    TOpcionesReporte o = Marzo(false);
    sheet::XlsxReader h = libro(o, {.infoActivo = false});
    Textos(h, {{7, " 1635", "BIENES EN BODEGA", ""},
               {8, "163501", "", "BODEGA"},
               {9, "", "", "TOTAL 1635"},
               {10, "", "", ""},
               {11, " 1670", "EQUIPOS DE COMPUTO", ""},
               {12, "167001", "", "EQUIPO PROPIO"},
               {15, "", "", "TOTAL 1670"},
               {16, "", "", "TOTALES "}});
    // Unlike the disposed asset's row in the detailed sheet, the summary takes the disposal off:
    // 5100 - 1200 = 3900, and less 105 of depreciation, 3795.
    EXPECT_EQ(importes(h, 12, 3, 8), (std::vector<double>{5100, 0, 0, 0, 1200, 3900, 105, 3795}));

    h = libro(o, {.infoActivo = false, .aumentos = true});
    EXPECT_EQ(h.cell(QStringLiteral("F6")).text, QStringLiteral("DETERIORO EN VALOR"));
    EXPECT_TRUE(h.merges().contains(QStringLiteral("B6:C6")));
    EXPECT_TRUE(h.merges().contains(QStringLiteral("D8:E8")));
    EXPECT_EQ(h.cell(QStringLiteral("A8")).text, QStringLiteral("167001"));
    EXPECT_EQ(h.cell(QStringLiteral("B8")).text, QStringLiteral("EQUIPO PROPIO"));
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("D8")).number, 5100);
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("H8")).number, 1200);
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("I8")).number, 3900);
    // This form has no group headings or totals: the four accounts fill rows 7 to 10 right after
    // the titles.
    EXPECT_EQ(h.rowCount(), 10);

    h = libro(o, {.infoActivo = false, .soloCosto = true});
    EXPECT_EQ(h.cell(QStringLiteral("I6")).text, QStringLiteral("COSTO DE COMPRA"));
    EXPECT_TRUE(h.merges().contains(QStringLiteral("C8:F8")));
    EXPECT_EQ(h.cell(QStringLiteral("C8")).text, QStringLiteral("EQUIPO PROPIO"));
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("G8")).number, 1200);
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("I8")).number, 3900);

    // The detailed rows with the asset's information go to the cost-only sheet, with the asset's
    // description.
    h = libro(Marzo(), {.infoActivo = true});
    EXPECT_EQ(h.cell(QStringLiteral("I6")).text, QStringLiteral("COSTO DE COMPRA"));
    // The first row is A004 because its warehouse account, 163501, sorts before the 1670 accounts.
    EXPECT_EQ(h.cell(QStringLiteral("A7")).text, QStringLiteral("A004"));
    EXPECT_EQ(h.cell(QStringLiteral("C7")).text, QStringLiteral("SILLA EN ALMACEN"));

    // A start of ZZZ lies above the default end ZZ, so no account can match and the run is empty.
    o.cuentaIni = QStringLiteral("ZZZ");
    for (const CA::TOpcionesCosto& c :
         {CA::TOpcionesCosto{.infoActivo = false}, CA::TOpcionesCosto{.infoActivo = false, .aumentos = true}}) {
        h = libro(o, c);
        if (!c.aumentos) {
            // With no rows the grouped sheet still writes one account total with an empty code and
            // the sheet total, in rows 7 and 8. The sheet of increases, checked below, stops at
            // its titles in row 6.
            EXPECT_EQ(h.rowCount(), 8);
            EXPECT_EQ(h.cell(QStringLiteral("C7")).text, QStringLiteral("TOTAL "));
            EXPECT_EQ(h.cell(QStringLiteral("C8")).text, QStringLiteral("TOTALES "));
            EXPECT_EQ(importes(h, 8, 3, 8), std::vector<double>(8, 0.0));
        } else {
            EXPECT_EQ(h.rowCount(), 6);
        }
    }
}

} // namespace
