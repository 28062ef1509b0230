/*
 * Checks the monthly depreciation summary in its three outputs: the query rows, the printed report
 * and the Excel workbook. The tests start from the March options, change what the case needs and
 * call Abrir, which leaves the rows in m_datos.QGeneral; Imprimir and CreaExcel are called after
 * it with the same options. Expected figures come from a few fixture assets, mostly worth 1200 and
 * losing 10 a month, so totals can be worked out by hand. The workbook tests read the written file
 * back from disk and compare cells by address.
 */
#include "platform/sheet/XlsxReader.h"
#include "reports/U_DatosResumenDepre.h"
#include "tests/support/InformePrueba.h"
#include "tests/support/VistaPdf.h"

#include <QDir>

namespace {

namespace R = UDatosResumenDepre;

class ResumenDepreTest : public InformePrueba {
protected:
    // The options as the dialog leaves them untouched in March.
    static TOpcionesReporte Marzo() {
        TOpcionesReporte o;
        o.mes = 3;
        o.nombreMes = QStringLiteral("Marzo");
        return o;
    }
    // Opens the report and returns one column in row order. It uses EXPECT because the ASSERT
    // macros need a void function, so after a failed Abrir the test goes on with whatever the
    // query holds.
    QStringList abrir(const TOpcionesReporte& o, const char* campo = "codigo") {
        EXPECT_TRUE(R::Abrir(m_global, o)) << m_ui.transcript().join(u'\n').toStdString();
        return Columna(m_datos.QGeneral, campo);
    }
};

TEST_F(ResumenDepreTest, TheDetailListsTheMonthsAssetsByTheirBoundsAndFilters) {
    // Each case changes a fresh set of March options, and codigos gives the expected assets in row
    // order. The order follows the depreciation account first and the asset code second: A002
    // (168502) and A003 (168503) come after all the assets of 168501. Server A010 is represented
    // by its component A010-C1.
    const struct {
        const char* caso;
        std::function<void(TOpcionesReporte&)> cambio;
        const char* codigos;
    } casos[] = {
        {"untouched", [](TOpcionesReporte&) {}, "A001 A004 A005 A008 A010-C1 A012 A002 A003"},
        {"warehouse left out", [](TOpcionesReporte& o) { o.incluirBodega = false; },
         "A001 A005 A008 A010-C1 A002 A003"},
        {"fully depreciated left out", [](TOpcionesReporte& o) { o.excluirDepreciados = true; },
         "A001 A004 A005 A010-C1 A012 A002 A003"},
        {"real estate", [](TOpcionesReporte& o) { o.tipo = TTipoBien::Inmueble; }, "A003"},
        {"asset range",
         [](TOpcionesReporte& o) {
             // Both ends belong to the range, so A002 and A003 are listed.
             o.articuloIni = QStringLiteral("A002");
             o.articuloFin = QStringLiteral("A003");
         },
         "A002 A003"},
        {"account range on the depreciation account",
         [](TOpcionesReporte& o) {
             // The bounds apply to the account the asset depreciates into, and of the March assets
             // only A002 uses 168502.
             o.cuentaIni = QStringLiteral("168502");
             o.cuentaFin = QStringLiteral("168502");
         },
         "A002"},
        {"February: disposed and excluded later, not bought yet", [](TOpcionesReporte& o) { o.mes = 2; },
         "A001 A004 A005 A006 A007 A008 A010-C1 A012 A002 A003"},
        {"by accounting group", [](TOpcionesReporte& o) { o.agrupacion = TAgrupacion::Grupo; },
         "A001 A002 A003 A004 A005 A008 A010-C1 A012"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TOpcionesReporte o = Marzo();
        c.cambio(o);
        // Comparing the joined codes checks the order as well as the membership, so a changed sort
        // fails here too.
        EXPECT_EQ(abrir(o).join(u' '), QString::fromLatin1(c.codigos));
    }
}

TEST_F(ResumenDepreTest, AnAssetWithoutPurchaseDateCountsAsBoughtInTheMonthAndTheExclusionDayIsIncluded) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FECCOMPRA = NULL WHERE MATID = 113"));
    // The last day of the month at midnight is the edge case: A007 must still be listed for March,
    // so the comparison with the month's end has to include equality.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = ? WHERE MATID = 107"),
                             {QDateTime(QDate(2024, 3, 31), QTime(0, 0))});
    const QStringList codigos = abrir(Marzo());
    EXPECT_TRUE(codigos.contains(QStringLiteral("A013")));
    EXPECT_TRUE(codigos.contains(QStringLiteral("A007")));
    // Restricts the user after the other checks. A012 is on the unrestricted March list, so its
    // absence after a fresh Abrir comes from the restriction.
    restringir();
    EXPECT_FALSE(abrir(Marzo()).contains(QStringLiteral("A012"))) << "a group the user may not see";
}

TEST_F(ResumenDepreTest, TheDisposalValuesCountOnlyForAnAssetDisposedInTheMonth) {
    abrir(Marzo());
    // A005 is disposed of in March, so its disposal columns are filled. A001 below is not, and
    // shows 0 there while keeping its 1200 in valorcomp.
    EXPECT_DOUBLE_EQ(valor("A005", "valbaja").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(valor("A005", "valdepre").toDouble(), 30);
    EXPECT_DOUBLE_EQ(valor("A005", "valbaja2").toDouble(), 50);
    EXPECT_DOUBLE_EQ(valor("A001", "valbaja").toDouble(), 0);
    EXPECT_DOUBLE_EQ(valor("A001", "valorcomp").toDouble(), 1200);
    EXPECT_EQ(valor("A001", "nomprovee").toString(), QStringLiteral("PROVEEDOR UNO"));
    EXPECT_EQ(valor("A010-C1", "DESMAT").toString(), QStringLiteral("DISCO DEL SERVIDOR"));
}

TEST_F(ResumenDepreTest, TheTenureChoosesTheCreditAccountPerCompanyTypeAndBook) {
    // The NIIF option counts only for some company types. Type P switches both the accounts and
    // the value (1200 to 1320). Type E switches the value and shows a homologous code, empty for
    // leasing and comodato. Type O ignores the option and gives the same result as P without NIIF.
    const struct {
        const char* tipo;
        bool niif;
        const char *propio, *leasing, *comodato, *nombrePropio;
        double valor;
    } casos[] = {
        {"P", false, "168501", "168502", "168503", "DEP EDIFICACIONES", 1200},
        {"P", true, "168590", "168591", "168592", "DEP NIIF PROPIOS", 1320},
        {"E", true, "16850101", "", "", "DEP NIIF EDIFICACIONES", 1320},
        {"O", true, "168501", "168502", "168503", "DEP EDIFICACIONES", 1200},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.niif ? " NIIF" : ""));
        // Set before abrir(), since the company type decides which accounts the opened rows carry.
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipo));
        TOpcionesReporte o = Marzo();
        o.niif = c.niif;
        abrir(o);
        EXPECT_EQ(valor("A001", "codcuenta").toString(), QString::fromLatin1(c.propio));
        EXPECT_EQ(valor("A001", "cuenta").toString(), QString::fromLatin1(c.nombrePropio));
        // An empty expected code still needs the row to be there: A002 stays listed under type E,
        // only without an account code.
        EXPECT_EQ(valor("A002", "codcuenta").toString(), QString::fromLatin1(c.leasing));
        EXPECT_EQ(valor("A003", "codcuenta").toString(), QString::fromLatin1(c.comodato));
        EXPECT_NEAR(valor("A001", "valorcomp").toDouble(), c.valor, 1e-9);
    }
}

TEST_F(ResumenDepreTest, TheSummaryGivesOneRowPerAccountWithItsTotalsAndThePartialDepreciationSummed) {
    // Gives A001 a partial depreciation of 1 and A004 one of 4. The account must show 5, which
    // tells a real sum from taking one row's value or the largest.
    m_datos.BDActual.execute(
        QStringLiteral("UPDATE SALAJUSTES SET DEPREPARCIAL = MATID - 100 WHERE MES = '03' AND MATID IN "
                       "(101, 104)"));
    TOpcionesReporte o = Marzo();
    o.detalle = false;
    EXPECT_EQ(abrir(o).join(u' '), QStringLiteral("168501 168502 168503"));
    EXPECT_EQ(valor("168501", "nombre").toString(), QStringLiteral("DEP EDIFICACIONES"));
    EXPECT_DOUBLE_EQ(valor("168501", "depreparcial").toDouble(), 5);
    // Five assets at 1200 plus the component at 300. A005 is counted in full here, its disposal
    // being kept apart in valbaja.
    EXPECT_DOUBLE_EQ(valor("168501", "valorcomp").toDouble(), 6300);
    EXPECT_DOUBLE_EQ(valor("168501", "valbaja").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(valor("168501", "valbaja2").toDouble(), 50);
    EXPECT_DOUBLE_EQ(valor("168501", "valdepre").toDouble(), 30);
    // Five assets at 10 plus the component at 5.
    EXPECT_DOUBLE_EQ(valor("168501", "depreciacion").toDouble(), 55);
    EXPECT_DOUBLE_EQ(valor("168501", "sadepreciacion").toDouble(), 110);
    EXPECT_DOUBLE_EQ(valor("168503", "valorcomp").toDouble(), 24000);

    // Grouped by accounting group, the three accounts fold into the single row GC01, whose value
    // is the sum of theirs.
    o.agrupacion = TAgrupacion::Grupo;
    EXPECT_EQ(abrir(o).join(u' '), QStringLiteral("GC01"));
    EXPECT_EQ(valor("GC01", "nombre").toString(), QStringLiteral("EQUIPO DE OFICINA"));
    EXPECT_DOUBLE_EQ(valor("GC01", "valorcomp").toDouble(), 6300 + 6000 + 24000);
}

TEST_F(ResumenDepreTest, TheSummaryKeepsOnlyRowsHeldForSaleAsInTheWorkingPeriod) {
    // Only the February row of A002 gets a sale date, so it no longer agrees with the row of the
    // working period. A002 is the sole asset of 168502, so the whole account disappears from the
    // February summary.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET FECHABIEN_VTA = ? WHERE MATID = 102 AND MES = '02'"),
                             {QDateTime(QDate(2024, 2, 1), QTime(0, 0))});
    TOpcionesReporte o = Marzo();
    o.detalle = false;
    o.mes = 2;
    EXPECT_EQ(abrir(o).join(u' '), QStringLiteral("168501 168503"))
        << "February's sale date differs from the working period's";
}

TEST_F(ResumenDepreTest, ThePrintShowsTheGroupsTheirTotalsAndTheVariablesUnderTheReportsName) {
    VistaPdf vista(m_folder.file(QStringLiteral("vista.pdf")));
    // Replaces the fixture's service with the view until the end of the test. It is declared after
    // the view and so is released before it.
    interaction::ScopedService alcance(vista);
    for (const bool detalle : {true, false}) {
        SCOPED_TRACE(detalle);
        TOpcionesReporte o = Marzo();
        o.detalle = detalle;
        // Cleared on each pass so that index 0 is the current layout. The names are left to pile
        // up, because both are compared in order after the loop.
        vista.m_textos.clear();
        ASSERT_TRUE(R::Abrir(m_global, o));
        ASSERT_TRUE(R::Imprimir(m_global, o)) << vista.transcript().join(u'\n').toStdString();
        ASSERT_EQ(vista.m_textos.size(), 1);
        const QString& t = vista.m_textos[0];
        for (const char* esperado : {"MUNICIPIO DE PRUEBA", "890123456", "CUADRO MENSUAL DE DEPRECIACIONES Y AJUSTES",
                                     "MES: Marzo - 2024", "Bienes: Todos", "Tipo Bien: Todos", "168502", "TOTALES"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
        if (detalle) {
            // 1,170.00 is the net cost of A001: 1200 less its accumulated 30.
            for (const char* esperado : {"ESCRITORIO", "A010-C1", "DEP EDIFICACIONES", "Total 168501", "1,170.00"})
                EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("SERVIDOR PRINCIPAL")));
        } else {
            // Without detail the accounts are gathered under their first four characters, so
            // 168501 to 168503 share the heading and total of 1685.
            for (const char* esperado : {"1685", "DEPRECIACION ACUMULADA", "Total 1685"})
                EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
        }
    }
    EXPECT_EQ(vista.m_nombres,
              (QStringList{QStringLiteral("Resumen de Depreciaciones - RepAF_TotalResumenDepreDet.fr3"),
                           QStringLiteral("Resumen de Depreciaciones - RepAF_TotalResumenDepresindet.fr3")}));
}

class LibroResumenDepreTest : public ResumenDepreTest {
protected:
    // Opens the rows, writes the workbook from them and returns a reader on the file. The workbook
    // must land under the user's folder.
    sheet::XlsxReader libro(const TOpcionesReporte& o) {
        EXPECT_TRUE(R::Abrir(m_global, o));
        const QString ruta = R::CreaExcel(m_global, o);
        EXPECT_TRUE(ruta.startsWith(m_global.RutaUsuario)) << ruta.toStdString();
        return sheet::XlsxReader(ruta);
    }
    static QString texto(const sheet::XlsxReader& h, const char* celda) {
        return h.cell(QString::fromLatin1(celda)).text;
    }
    static double numero(const sheet::XlsxReader& h, const char* celda) {
        return h.cell(QString::fromLatin1(celda)).number;
    }
};

TEST_F(LibroResumenDepreTest, TheDetailSheetHasItsHeadingGroupsLinesAndTotals) {
    TOpcionesReporte o = Marzo();
    // Leaves out 168503 and its asset A003, so the expected sheet has two groups and its total
    // excludes the 24000.
    o.cuentaIni = QStringLiteral("168501");
    o.cuentaFin = QStringLiteral("168502");
    const sheet::XlsxReader h = libro(o);
    EXPECT_EQ(texto(h, "A1"), QStringLiteral("MUNICIPIO DE PRUEBA"));
    EXPECT_EQ(texto(h, "D1"), QStringLiteral("FECHA"));
    // Spreadsheet dates are day numbers counted from 30 December 1899, so today's date is compared
    // as that count.
    EXPECT_DOUBLE_EQ(numero(h, "E1"), QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_EQ(texto(h, "A2"), QStringLiteral("NIT 890123456"));
    EXPECT_EQ(texto(h, "A3"), QStringLiteral("CUADRO MENSUAL DE DEPRECIACIONES Y AJUSTES"));
    const sheet::CellStyle titulo = h.cell(QStringLiteral("A3")).style;
    EXPECT_EQ(titulo.fill, 0x008080u);
    EXPECT_EQ(titulo.fontColor, 0xFFFFFFu);
    EXPECT_EQ(titulo.align, sheet::HorizontalAlign::Center);
    EXPECT_EQ(titulo.verticalAlign, sheet::VerticalAlign::Center);
    EXPECT_TRUE(titulo.border);
    // The runs of spaces between the filters and the one at the end belong to the expected text.
    EXPECT_EQ(texto(h, "A4"),
              QStringLiteral("Bienes: Todos       Codigo Contable: 168501 - 168502        Tipo Bien: Todos "));
    for (const char* rango : {"A1:C1", "F1:G1", "A2:C2", "A3:I3", "A4:I4"})
        EXPECT_TRUE(h.merges().contains(QString::fromLatin1(rango))) << rango;
    const char* titulos[] = {"CODIGO",
                             "DESCRIPCIÓN",
                             "SALDO AJUSTADO",
                             "DEPREC. ANTER. AJUSTADA",
                             "AJUSTE A DEPRECIACIÓN",
                             "DEPRECIACIÓN CAUSADA",
                             "VALOR BAJA DE DEPRECIACIÓN",
                             "DEPRECIACIÓN AJUSTADA",
                             "COSTO NETO"};
    // Row index 4 is sheet row 5, because cell(row, column) counts from 0 while addresses such as
    // A6 count from 1. Only the description in column B is wide, and a column without a stored
    // width reads as 0 and fails.
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(h.cell(4, c).text, QString::fromUtf8(titulos[c]));
        EXPECT_NEAR(h.columnWidth(c).value_or(0), c == 1 ? 58 : 21, 1) << c;
    }
    // The first account's assets in code order, the component of A010 among them, then the second account's.
    EXPECT_EQ(texto(h, "A6"), QStringLiteral("168501"));
    EXPECT_EQ(texto(h, "B6"), QStringLiteral("DEP EDIFICACIONES"));
    EXPECT_TRUE(h.cell(QStringLiteral("A6")).style.bold);
    EXPECT_EQ(h.cell(QStringLiteral("A6")).style.align, sheet::HorizontalAlign::Left);
    EXPECT_EQ(texto(h, "A7"), QStringLiteral("A001"));
    EXPECT_EQ(texto(h, "B7"), QStringLiteral("ESCRITORIO"));
    EXPECT_EQ(h.cell(QStringLiteral("A7")).style.numberFormat, QStringLiteral("@"));
    const double escritorio[] = {1200, 20, 0, 10, 0, 30, 1170};
    for (int c = 0; c < 7; ++c) {
        EXPECT_DOUBLE_EQ(h.cell(6, 2 + c).number, escritorio[c]) << c;
        EXPECT_EQ(h.cell(6, 2 + c).style.numberFormat, QStringLiteral("###,###,###,##0.00"));
    }
    // The disposed asset: its balance reduced by the disposal, the disposed depreciation in G.
    EXPECT_EQ(texto(h, "A9"), QStringLiteral("A005"));
    // The balance is 1200 less the 1200 disposed of. The 30 of depreciation leaves through G, so H
    // ends at 0.
    EXPECT_DOUBLE_EQ(numero(h, "C9"), 0);
    EXPECT_DOUBLE_EQ(numero(h, "G9"), 30);
    EXPECT_DOUBLE_EQ(numero(h, "H9"), 0);
    EXPECT_EQ(texto(h, "A13"), QStringLiteral("Total 168501"));
    EXPECT_TRUE(h.cell(QStringLiteral("C13")).style.bold);
    // Four assets at 1200 and the component at 300; A005 adds nothing after its disposal. The
    // summary query's valorcomp for the same account is 6300, because there the disposal is not
    // yet taken off.
    EXPECT_DOUBLE_EQ(numero(h, "C13"), 1200 * 4 + 300);
    // The disposed A005 still contributes its 10 for the month.
    EXPECT_DOUBLE_EQ(numero(h, "F13"), 55);
    EXPECT_EQ(texto(h, "A14"), QStringLiteral("168502"));
    EXPECT_EQ(texto(h, "A15"), QStringLiteral("A002"));
    EXPECT_EQ(texto(h, "A16"), QStringLiteral("Total 168502"));
    EXPECT_DOUBLE_EQ(numero(h, "C17"), 1200 * 4 + 300 + 6000) << "the sheet total";
    EXPECT_EQ(texto(h, "A17"), QString());
    // Four heading rows, the column titles, eight rows for the first account, three for the second
    // and the sheet total.
    EXPECT_EQ(h.rowCount(), 17);
}

TEST_F(LibroResumenDepreTest, TheSummarySheetGroupsByTheFourCharacterAccountAndAnEmptyRunGivesAZeroTotal) {
    // Splits the two columns checked below: F shows 50 + 4 = 54 for the month, while H stays at
    // 150.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET DEPREPARCIAL = 4 WHERE MES = '03' AND MATID = 102"));
    TOpcionesReporte o = Marzo();
    o.detalle = false;
    sheet::XlsxReader h = libro(o);
    EXPECT_EQ(texto(h, "A6"), QStringLiteral("1685"));
    EXPECT_EQ(texto(h, "B6"), QStringLiteral("DEPRECIACION ACUMULADA"));
    EXPECT_EQ(texto(h, "A7"), QStringLiteral("168501"));
    EXPECT_EQ(texto(h, "B7"), QStringLiteral("DEP EDIFICACIONES"));
    EXPECT_EQ(texto(h, "A8"), QStringLiteral("168502"));
    EXPECT_DOUBLE_EQ(numero(h, "F8"), 54) << "the partial depreciation in F";
    EXPECT_DOUBLE_EQ(numero(h, "H8"), 150) << "but not in the adjusted depreciation";
    EXPECT_EQ(texto(h, "A10"), QStringLiteral("Total 1685"));
    // Rows 6 to 10 are the heading 1685, its three accounts and its total, and row 11 is the sheet
    // total.
    EXPECT_EQ(h.rowCount(), 11);

    // Starts after every fixture code, so no asset is left. The workbook is still written, with
    // the sheet total directly under the column titles and zeros in C to I.
    o.articuloIni = QStringLiteral("ZZZ");
    h = libro(o);
    EXPECT_EQ(texto(h, "A5"), QStringLiteral("CODIGO"));
    EXPECT_EQ(h.rowCount(), 6);
    for (int c = 2; c < 9; ++c)
        EXPECT_EQ(h.cell(5, c).number, 0) << c;
    EXPECT_EQ(QDir(m_global.RutaUsuario).entryList({QStringLiteral("*.xlsx")}).size(), 2)
        << "two workbooks, even within one second";
}

} // namespace
