/*
 * Checks a monthly depreciation report in its detailed and summary forms, grouped by account or by
 * accounting group. Abrir fills QGeneral with the rows and QInforme with an auxiliary set. A
 * handler made from TBusquedas then gives, for the current row, amounts that come from the month's
 * documents, and Imprimir and CreaExcel need the set opened first with the same options. Expected
 * amounts come from a shared seed in which A001 costs 1200 and depreciates 10 a month, so a change
 * to the seed moves many totals at once. A derived fixture reads the spreadsheet back.
 */
#include "platform/sheet/XlsxReader.h"
#include "register/U_ReglasActivos.h"
#include "reports/U_DatosDepreciaciones.h"
#include "tests/reports/FechaHoraHoja.h"
#include "tests/support/InformePrueba.h"
#include "tests/support/VistaPdf.h"

#include <algorithm>

namespace {

namespace RDep = UDatosDepreciaciones;

class DepreciacionesTest : public InformePrueba {
protected:
    void SetUp() override {
        InformePrueba::SetUp();
        cuentasInventario();
    }
    // The options in March, the warehouses included.
    static TOpcionesReporte Marzo(bool detalle = true) {
        TOpcionesReporte o;
        o.mes = 3;
        o.nombreMes = QStringLiteral("Marzo");
        o.detalle = detalle;
        o.agrupacion = TAgrupacion::Cuenta;
        return o;
    }
    QStringList abrir(const TOpcionesReporte& o, const char* campo = "codigo") {
        // The messages shown to the user are added to the failure. It is not fatal, so the column
        // is still read afterwards.
        EXPECT_TRUE(RDep::Abrir(m_global, o)) << m_ui.transcript().join(u'\n').toStdString();
        return Columna(m_datos.QGeneral, campo);
    }
    static QString Ordenados(QStringList l) {
        std::sort(l.begin(), l.end());
        return l.join(u' ');
    }
    // The value of a variable on the open row whose codigo (and EDOCTA, when given) is the one given.
    QVariant variable(const TOpcionesReporte& o, const char* codigo, const char* nombre, const char* edocta = "AC") {
        data::ClientDataSet& q = m_datos.QGeneral;
        // The handler answers for the row on which this cursor stands, so the loop moves the
        // cursor to the matching row before asking. The options must be those of the last abrir,
        // or the lookups would not belong to the open rows.
        TDatasetReporte fila(q);
        const auto busquedas = std::make_shared<const RDep::TBusquedas>(m_global, o);
        const report::VariableHandler v = RDep::Variables(m_global, o, busquedas, fila);
        // In the detail one asset can have an AC and an AN row, so the code alone is not enough. A
        // summary skips the EDOCTA test and takes the first row with the code.
        for (fila.first(); !fila.eof(); fila.next())
            if (fila.value(QStringLiteral("codigo")).toString() == QString::fromLatin1(codigo) &&
                (!o.detalle || fila.value(QStringLiteral("EDOCTA")).toString() == QString::fromLatin1(edocta)))
                return v(QString::fromLatin1(nombre)).value_or(QVariant());
        // Reached when no row matches. The recorded failure tells a missing row from a variable
        // that has no value, which comes back as a null QVariant too.
        ADD_FAILURE() << "no row " << codigo;
        return {};
    }
    void mover(const char* sql, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(QString::fromLatin1(sql), valores);
    }
};

TEST_F(DepreciacionesTest, TheAccountOfABalanceRowFollowsTheInventoryRuleOfTheAssetRegister) {
    // One asset for each way of choosing the inventory account: for sale, own, two kinds of
    // leasing, loan for use, warehouse, and returned to the warehouse with and without an account
    // for that.
    activos({{.id = 201, .codigo = "B01", .desmat = "VENTA"},
             {.id = 202, .codigo = "B02", .desmat = "PROPIO"},
             {.id = 203, .codigo = "B03", .desmat = "LEASING", .leasing = "L"},
             {.id = 204, .codigo = "B04", .desmat = "LEASING EL", .leasing = "EL"},
             {.id = 205, .codigo = "B05", .desmat = "COMODATO", .leasing = "CO"},
             {.id = 206, .codigo = "B06", .desmat = "BODEGA", .enservicio = "N"},
             {.id = 207, .codigo = "B07", .desmat = "REINTEGRADO", .enservicio = "N"},
             {.id = 208, .codigo = "B08", .desmat = "REINTEGRADO SIN CUENTA", .gcmat = 103, .enservicio = "N"}});
    // The sale mark is set on the balance rows and the returned mark on the asset itself, so the
    // report has to join both tables to get the flags.
    mover("UPDATE SALAJUSTES SET BIEN_VTA = 'S' WHERE MATID = 201");
    mover("UPDATE MATERIAL SET REINTEGRADO = 'S' WHERE MATID IN (207, 208)");
    // Account ids against their codes. An id that is not here, such as the 0 a null account
    // converts to, would make the expected code empty.
    const QHash<int, QString> codigos{{124, "167001"}, {125, "167002"}, {126, "167003"},
                                      {121, "163501"}, {122, "163502"}, {127, "150501"}};
    const struct {
        const char* codigo;
        TBanderasMes banderas;
        bool conBone;
    } casos[] = {
        {"B01", {.BIEN_VTA = "S", .ENSERVICIO = "S", .LEASING = "", .REINTEGRADO = ""}, true},
        {"B02", {.BIEN_VTA = "", .ENSERVICIO = "S", .LEASING = "", .REINTEGRADO = ""}, true},
        {"B03", {.BIEN_VTA = "", .ENSERVICIO = "S", .LEASING = "L", .REINTEGRADO = ""}, true},
        {"B04", {.BIEN_VTA = "", .ENSERVICIO = "S", .LEASING = "EL", .REINTEGRADO = ""}, true},
        {"B05", {.BIEN_VTA = "", .ENSERVICIO = "S", .LEASING = "CO", .REINTEGRADO = ""}, true},
        {"B06", {.BIEN_VTA = "", .ENSERVICIO = "N", .LEASING = "", .REINTEGRADO = ""}, true},
        {"B07", {.BIEN_VTA = "", .ENSERVICIO = "N", .LEASING = "", .REINTEGRADO = "S"}, true},
        {"B08", {.BIEN_VTA = "", .ENSERVICIO = "N", .LEASING = "", .REINTEGRADO = "S"}, false},
    };
    TOpcionesReporte o = Marzo();
    // Keeps the seeded assets out, so the rows are the eight added above.
    o.articuloIni = QStringLiteral("B01");
    o.articuloFin = QStringLiteral("B08");
    abrir(o);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // These ids repeat what the assets' accounting group holds. B08 is in group 103 and is
        // given no CTA_INV_BONE, to match.
        const TCuentasInventario cuentas{.CTA_INV = 124,
                                         .CTA_INV_LE = 125,
                                         .CTA_INV_CO = 126,
                                         .CTA_INV_BO = 121,
                                         .CTA_INV_BONE = c.conBone ? QVariant(122) : QVariant(),
                                         .CTA_INGRESOVTA = 127};
        // The expected account is worked out by the register's own CuentaInventario, not written
        // down. The report's rule has to change together with it, or this comparison fails.
        EXPECT_EQ(valor(c.codigo, "codcuenta").toString(),
                  codigos.value(CuentaInventario(cuentas, c.banderas).toInt()));
    }
    EXPECT_EQ(valor("B05", "cuenta").toString(), QStringLiteral("EQUIPO EN COMODATO"));

    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
    o.niif = true;
    abrir(o);
    EXPECT_EQ(valor("B05", "codcuenta").toString(), QStringLiteral("16700301")) << "the homologous code";
    // Without a homologous code the local one is shown, so B02 keeps 167001 while B05 changes to
    // 16700301.
    EXPECT_EQ(valor("B02", "codcuenta").toString(), QStringLiteral("167001"));
    EXPECT_NEAR(valor("B02", "VALORCOMP").toDouble(), 1320, 1e-9) << "the NIIF book";
}

TEST_F(DepreciacionesTest, TheDetailSelectsTheMonthsAssetsByTheirDatesAndOptions) {
    // Each case changes a fresh March report. Against the untouched list, leaving out the fully
    // depreciated removes A008 alone, detailing components adds A009, and February brings in A006
    // and A007.
    const struct {
        const char* caso;
        std::function<void(TOpcionesReporte&)> cambio;
        const char* codigos;
    } casos[] = {
        {"untouched", [](TOpcionesReporte&) {}, "A001 A002 A003 A004 A005 A008 A010-C1 A012"},
        {"warehouses left out", [](TOpcionesReporte& o) { o.incluirBodega = false; },
         "A001 A002 A003 A005 A008 A010-C1"},
        {"fully depreciated before the month left out", [](TOpcionesReporte& o) { o.excluirDepreciados = true; },
         "A001 A002 A003 A004 A005 A010-C1 A012"},
        {"principal assets with their components", [](TOpcionesReporte& o) { o.detallarComponentes = true; },
         "A001 A002 A003 A004 A005 A008 A009 A010-C1 A012"},
        {"February: disposed and excluded later, not bought yet", [](TOpcionesReporte& o) { o.mes = 2; },
         "A001 A002 A003 A004 A005 A006 A007 A008 A010-C1 A012"},
        {"asset group range", [](TOpcionesReporte& o) { o.grupoIni = o.grupoFin = QStringLiteral("GM02"); }, "A012"},
        {"account range on the inventory account",
         [](TOpcionesReporte& o) { o.cuentaIni = o.cuentaFin = QStringLiteral("167002"); }, "A002"},
        {"real estate", [](TOpcionesReporte& o) { o.tipo = TTipoBien::Inmueble; }, "A003"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TOpcionesReporte o = Marzo();
        c.cambio(o);
        EXPECT_EQ(Ordenados(abrir(o)), QString::fromLatin1(c.codigos));
    }
    // A summary never lists the principal assets.
    TOpcionesReporte o = Marzo(false);
    // The flag has no effect in a summary. The sum for 167001 stays at four assets of 1200 and the
    // component's 300, with nothing from the principal asset A009.
    o.detallarComponentes = true;
    o.cuentaIni = o.cuentaFin = QStringLiteral("167001");
    abrir(o);
    EXPECT_DOUBLE_EQ(valor("167001", "valorcomp").toDouble(), 1200 * 4 + 300);
}

TEST_F(DepreciacionesTest, ExclusionPurchaseAndZeroValueBoundsAndTheDisposalValues) {
    mover("UPDATE MATERIAL SET FECCOMPRA = NULL WHERE MATID = 113");
    // These two dates lie on either side of the limit: 1 April keeps A007 in the March report, and
    // 31 March takes A001 out. An exclusion has to fall after the month's last day for the asset
    // to be listed.
    mover("UPDATE MATERIAL SET FECEXCLUSION = ? WHERE MATID = 107", {QDateTime(QDate(2024, 4, 1), QTime(0, 0))});
    mover("UPDATE MATERIAL SET FECEXCLUSION = ? WHERE MATID = 101", {QDateTime(QDate(2024, 3, 31), QTime(0, 0))});
    // A value of zero does not remove A002 by itself; it stays in the first run and goes once
    // excluirCostoCero is set.
    mover("UPDATE SALAJUSTES SET VALORCOMP = 0 WHERE MATID = 102");
    TOpcionesReporte o = Marzo();
    QStringList codigos = abrir(o);
    EXPECT_TRUE(codigos.contains(QStringLiteral("A013"))) << "no purchase date";
    EXPECT_TRUE(codigos.contains(QStringLiteral("A007"))) << "excluded after the month";
    EXPECT_FALSE(codigos.contains(QStringLiteral("A001"))) << "excluded on the month's last day";
    EXPECT_TRUE(codigos.contains(QStringLiteral("A002")));
    // Three amounts describe the disposal: the asset's cost of 1200, its depreciation of 30 and a
    // disposal value of 50.
    EXPECT_DOUBLE_EQ(valor("A005", "valbaja").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(valor("A005", "valdepre").toDouble(), 30);
    EXPECT_DOUBLE_EQ(valor("A005", "valbaja2").toDouble(), 50);
    EXPECT_DOUBLE_EQ(valor("A008", "valbaja").toDouble(), 0);
    EXPECT_EQ(valor("A008", "nomprovee").toString(), QStringLiteral("PROVEEDOR UNO"));
    EXPECT_EQ(valor("A008", "EDOCTA").toString(), QStringLiteral("AC"));
    o.excluirCostoCero = true;
    EXPECT_FALSE(abrir(o).contains(QStringLiteral("A002"))) << "a balance row of value zero";
    restringir();
    EXPECT_FALSE(abrir(o).contains(QStringLiteral("A012"))) << "a group the user may not see";
}

TEST_F(DepreciacionesTest, ReclassificationRowsComeUnderTheOriginGroupOnlyWhenTheSettingAsks) {
    // A001 moved from GC03 to GC01 (their inventory accounts differ); A002 within GC01.
    documento(1, "CG", QDate(2024, 3, 5), {{.activo = 101, .costo = 1000}}, "N", 103, 101);
    // Origin and destination are the same group, so the inventory account does not change and A002
    // gets no second row below.
    documento(2, "CG", QDate(2024, 3, 6), {{.activo = 102, .costo = 5000}}, "N", 101, 101);
    TOpcionesReporte o = Marzo();
    abrir(o);
    EXPECT_FALSE(Columna(m_datos.QGeneral, "EDOCTA").contains(QStringLiteral("AN")));
    // Turning the setting on is what brings the AN rows. Without it the same documents left none,
    // as just checked.
    m_global.GrabaVariable(QStringLiteral("SALDOSENTSAL"), QStringLiteral("S"));
    const QStringList codigos = abrir(o);
    EXPECT_EQ(codigos.count(QStringLiteral("A001")), 2);
    EXPECT_EQ(codigos.count(QStringLiteral("A002")), 1);
    data::ClientDataSet& q = m_datos.QGeneral;
    // Two rows share the code A001, so the one wanted is found by its EDOCTA and its cells are
    // read by row number.
    int an = -1;
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.valueAt(r, q.fieldIndex(QStringLiteral("EDOCTA"))).toString() == u"AN")
            an = r;
    ASSERT_GE(an, 0);
    EXPECT_EQ(q.valueAt(an, q.fieldIndex(QStringLiteral("grupo"))).toString(), QStringLiteral("GC03"));
    EXPECT_EQ(q.valueAt(an, q.fieldIndex(QStringLiteral("codcuenta"))).toString(), QStringLiteral("165501"));
    // The origin row has no depreciation for the month, since the asset's own row carries it. Its
    // earlier balance is January and February at 10 each, 20.
    EXPECT_DOUBLE_EQ(q.valueAt(an, q.fieldIndex(QStringLiteral("depreciacion"))).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.valueAt(an, q.fieldIndex(QStringLiteral("sadepreciacion"))).toDouble(), 20);

    o.detalle = false;
    abrir(o);
    // The document's cost was 1000; the row shows the balance's 1200 instead.
    EXPECT_DOUBLE_EQ(valor("165501", "valorcomp").toDouble(), 1200) << "the asset's own value";
    EXPECT_DOUBLE_EQ(valor("165501", "depreciacion").toDouble(), 0);
    // A001, A005, A008 and A012 at 10 and the component at 5 make 45, so A001 is counted once
    // although it also has a row under 165501.
    EXPECT_DOUBLE_EQ(valor("167001", "depreciacion").toDouble(), 45);
}

TEST_F(DepreciacionesTest, TheLookupsReadThePostedDocumentsOfTheMonthPerAssetAndPerKey) {
    // Needed before opening, or the AN rows that several cases ask for would not exist.
    m_global.GrabaVariable(QStringLiteral("SALDOSENTSAL"), QStringLiteral("S"));
    // Two entries of one asset in the month. The detail expects 1200 for A001, its value once, but
    // the summary adds it per document and expects 2400 for 167001.
    documento(1, "EN", QDate(2024, 3, 2), {{.activo = 101}});
    documento(2, "EN", QDate(2024, 3, 20), {{.activo = 101}});
    // Dated in February, so A002 must show no entry in March.
    documento(3, "EN", QDate(2024, 2, 20), {{.activo = 102}});
    documento(4, "SA", QDate(2024, 3, 15), {{.activo = 105}}, "BJ");
    documento(5, "VD", QDate(2024, 3, 10), {{.activo = 102}});
    // The amounts give the value that leaves the origin group: 1000 + 30 - 10 = 1020. The entry on
    // the destination side shows the asset's 1200.
    documento(6, "CG", QDate(2024, 3, 5), {{.activo = 101, .costo = 1000, .aumento = 30, .disminucion = 10}}, "N", 103,
              101);
    // Inserted directly with nothing but number, type and date, so it does not count as posted,
    // and the entry amount of A003 has to stay at 0.
    mover("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO) VALUES (7, ?, 'EN', '7')",
          {QDateTime(QDate(2024, 3, 3), QTime(0, 0))});
    mover("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID) VALUES (7001, 7, 103)");
    TOpcionesReporte o = Marzo();
    abrir(o);
    // Entries and exits of a reclassification are split by row: the AC row has the incoming
    // amounts and 0 outgoing, the AN row the reverse.
    const struct {
        const char *codigo, *edocta, *variable;
        QVariant esperado;
    } detalle[] = {
        {"A001", "AC", "ventradas", 1200.0},
        {"A002", "AC", "ventradas", 0.0},
        {"A003", "AC", "ventradas", 0.0},
        {"A005", "AC", "vsalidas", 1200.0},
        {"A002", "AC", "vvalorizacion", 6000.0},
        {"A001", "AC", "vreclasificacion", 1200.0},
        {"A001", "AC", "vreclacta", "1"},
        {"A002", "AC", "vreclacta", ""},
        {"A001", "AC", "vreclaentrada", 1200.0},
        {"A001", "AN", "vreclaentrada", 0.0},
        {"A001", "AN", "vreclasalida", 1020.0},
        {"A001", "AC", "vreclasalida", 0.0},
        {"A001", "AC", "vrecladepreentrada", 20.0},
        {"A001", "AN", "vrecladepresalida", 20.0},
        {"A001", "AC", "vcostoajustado", 1200.0},
        {"A010-C1", "AC", "vcomp", "C"},
        {"A001", "AC", "vcomp", ""},
        {"A001", "AC", "vdetcomp", false},
    };
    for (const auto& c : detalle) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.edocta + " " + c.variable);
        EXPECT_EQ(variable(o, c.codigo, c.variable, c.edocta), c.esperado);
    }

    o.detalle = false;
    abrir(o);
    // The adjusted cost of 167001 comes from the auxiliary set of the month before, where A007
    // still counts: five assets at 1200 and 300 make 6300. For 165501 that set has no row, so the
    // amount is 0.
    const struct {
        const char *codigo, *variable;
        QVariant esperado;
    } resumen[] = {
        {"167001", "ventradas", 2400.0},        {"167001", "vsalidas", 1200.0},
        {"167002", "vvalorizacion", 6000.0},    {"167001", "vreclasificacion", 1200.0},
        {"167001", "vreclacta", "0"},           {"165501", "vreclasalida", 1020.0},
        {"167001", "vrecladepreentrada", 20.0}, {"167001", "vcostoajustado", 1200.0 * 5 + 300},
        {"163501", "vcostoajustado", 1200.0},   {"165501", "vcostoajustado", 0.0},
    };
    for (const auto& c : resumen) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.variable);
        EXPECT_EQ(variable(o, c.codigo, c.variable), c.esperado);
    }
    // QInforme lists the four accounts with balances. 165501 is missing because it appears in
    // QGeneral through the reclassification alone.
    EXPECT_EQ(Columna(m_datos.QInforme, "CODIGO"), (QStringList{QStringLiteral("163501"), QStringLiteral("167001"),
                                                                QStringLiteral("167002"), QStringLiteral("167003")}));
}

TEST_F(DepreciacionesTest, AnotherMonthGivesTheRowsAndLookupsOfThatMonth) {
    // One entry in each month: with month 2 the lookup must find the one of A002 and pass over the
    // one of A001.
    documento(1, "EN", QDate(2024, 2, 10), {{.activo = 102}});
    documento(2, "EN", QDate(2024, 3, 10), {{.activo = 101}});
    TOpcionesReporte o = Marzo();
    // Month number and name are separate fields, so both are changed together.
    o.mes = 2;
    o.nombreMes = QStringLiteral("Febrero");
    EXPECT_TRUE(abrir(o).contains(QStringLiteral("A006")));
    // The balance before February is January's 10; in March the same field would be 20.
    EXPECT_DOUBLE_EQ(valor("A001", "sadepreciacion").toDouble(), 10);
    EXPECT_EQ(variable(o, "A002", "ventradas"), QVariant(6000.0));
    EXPECT_EQ(variable(o, "A001", "ventradas"), QVariant(0.0));
    EXPECT_EQ(variable(o, "A001", "vcostoajustado"), QVariant(1200.0)) << "January's row";
    o.detalle = false;
    abrir(o);
    // Six assets at 10 and the component at 5 give 65.
    EXPECT_DOUBLE_EQ(valor("167001", "depreciacion").toDouble(), 10 * 6 + 5) << "A006 and A007 still there";
}

TEST_F(DepreciacionesTest, GroupingByAccountingGroupInBothForms) {
    // The condition has no month, so A002 changes group in its rows of every month. Clearing
    // LEASING takes away its leasing case as well.
    mover("UPDATE SALAJUSTES SET GCMATID = 103, LEASING = '' WHERE MATID = 102");
    TOpcionesReporte o = Marzo();
    o.agrupacion = TAgrupacion::Grupo;
    o.articuloIni = QStringLiteral("A001");
    o.articuloFin = QStringLiteral("A003");
    // The group comes before the asset code in the order: A003 in GC01 precedes A002, which is now
    // in GC03.
    EXPECT_EQ(abrir(o).join(u' '), QStringLiteral("A001 A003 A002"));
    EXPECT_EQ(Columna(m_datos.QGeneral, "grupo").join(u' '), QStringLiteral("GC01 GC01 GC03"));
    o.detalle = false;
    EXPECT_EQ(abrir(o).join(u' '), QStringLiteral("GC01 GC03"));
    EXPECT_EQ(valor("GC03", "nombre").toString(), QStringLiteral("MAQUINARIA"));
    // A001 at 1200 and A003 at 24000; A002's value is under GC03.
    EXPECT_DOUBLE_EQ(valor("GC01", "valorcomp").toDouble(), 1200 + 24000);
    EXPECT_EQ(Columna(m_datos.QInforme, "CODIGO").join(u' '), QStringLiteral("GC01 GC03"));
}

TEST_F(DepreciacionesTest, ThePrintShowsBothFormsWithTheirTitlesFiltersAndLookups) {
    documento(1, "EN", QDate(2024, 3, 2), {{.activo = 101}});
    VistaPdf vista(m_folder.file(QStringLiteral("vista.pdf")));
    interaction::ScopedService alcance(vista);
    // The same filters are printed in both forms. Most of the expected texts are common, and the
    // title and one name tell the forms apart: an asset's in the detail, an account's in the
    // summary.
    for (const bool detalle : {true, false}) {
        SCOPED_TRACE(detalle);
        const TOpcionesReporte o = Marzo(detalle);
        vista.m_textos.clear();
        ASSERT_TRUE(RDep::Abrir(m_global, o));
        ASSERT_TRUE(RDep::Imprimir(m_global, o)) << vista.transcript().join(u'\n').toStdString();
        ASSERT_EQ(vista.m_textos.size(), 1);
        const QString& t = vista.m_textos[0];
        for (const char* esperado :
             {"MUNICIPIO DE PRUEBA", "890123456", "MES: Marzo - 2024", "Bienes: Todos", "Grupo de bien: Todos",
              "Codigo Contable: Todos", "Tipo Bien: Todos", "1670", "TOTALES", "VALOR ANTERIOR", "RECLASIFICA",
              "COSTO NETO",
              detalle ? "INFORME MENSUAL DE MOVIMIENTO DE BIENES" : "CUADRO MENSUAL DE DEPRECIACIONES Y AJUSTES"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
        EXPECT_TRUE(t.contains(detalle ? QStringLiteral("ESCRITORIO") : QStringLiteral("EQUIPO PROPIO")));
    }
    EXPECT_EQ(vista.m_nombres, (QStringList{QStringLiteral("RepAF_TotalDeprecAjdelmes.fr3"),
                                            QStringLiteral("RepAF_TotalDeprecAjdelmessindetall.fr3")}));
}

// Adds the reading of the workbook. The text and number helpers take a cell name such as D8, while
// importes takes the sheet's row number and turns it into the reader's index, which starts at 0.
class LibroDepreciacionesTest : public DepreciacionesTest {
protected:
    sheet::XlsxReader libro(const TOpcionesReporte& o) {
        // The sheet is written from the rows this leaves open, so it comes before CreaExcel and
        // with the same options.
        EXPECT_TRUE(RDep::Abrir(m_global, o));
        return sheet::XlsxReader(RDep::CreaExcel(m_global, o));
    }
    static QString texto(const sheet::XlsxReader& h, const QString& celda) { return h.cell(celda).text; }
    static double numero(const sheet::XlsxReader& h, const QString& celda) { return h.cell(celda).number; }
    // The amounts of a row from column D on.
    static std::vector<double> importes(const sheet::XlsxReader& h, int fila, int columnas) {
        std::vector<double> v;
        // Index 3 is column D. Eleven columns reach N in the detailed sheet and ten reach M in the
        // summary.
        for (int c = 3; c < 3 + columnas; ++c)
            v.push_back(h.cell(fila - 1, c).number);
        return v;
    }
};

TEST_F(LibroDepreciacionesTest, TheDetailedSheetHasItsHeadingsAccountsPrincipalRowsSubtotalsAndTotals) {
    // An entry in the month for A010-C1, to give its row and the totals above it an amount in the
    // entries column.
    documento(1, "EN", QDate(2024, 3, 2), {{.activo = 110}});
    TOpcionesReporte o = Marzo();
    o.detallarComponentes = true;
    o.articuloIni = QStringLiteral("A001");
    // The component A010-C1 is still expected with this end, although as plain text its code sorts
    // after A010.
    o.articuloFin = QStringLiteral("A010");
    o.cuentaIni = QStringLiteral("167001");
    o.cuentaFin = QStringLiteral("167002");
    const sheet::XlsxReader h = libro(o);
    EXPECT_EQ(texto(h, "A1"), QStringLiteral("MUNICIPIO DE PRUEBA"));
    EXPECT_EQ(texto(h, "A2"), QStringLiteral("NIT 890123456"));
    // Date and time change from run to run, so a helper checks these two cells instead of a fixed
    // text.
    EsperarFechaHoraHoja(texto(h, "I1"), texto(h, "I2"));
    EXPECT_EQ(texto(h, "A3"), QStringLiteral(" REPORTE DE INFORME MENSUAL DE MOVIMIENTO DE BIENES\r"));
    EXPECT_EQ(texto(h, "A4"),
              QStringLiteral(" MES: Marzo - 2024        Bienes: A001 - A010    Codigo Contable: 167001 -"
                             " 167002        Grupo de bien: Todos        Tipo Bien: Todos "));
    for (const char* rango : {"A1:D1", "I1:N1", "A2:B2", "I2:N2", "A3:N3", "A4:N4"})
        EXPECT_TRUE(h.merges().contains(QString::fromLatin1(rango))) << rango;
    const sheet::CellStyle titulo = h.cell(QStringLiteral("A3")).style;
    EXPECT_EQ(titulo.fill, 0x008080u);
    EXPECT_EQ(titulo.fontColor, 0xFFFFFFu);
    EXPECT_EQ(titulo.borderColor, 0u);
    EXPECT_EQ(titulo.fontSize, 15);
    const struct {
        const char* titulo;
        double ancho;
    } columnas[] = {{"CODIGO", 20},
                    {" ", 2},
                    {"DESCRIPCION", 40},
                    {"VALOR ANTERIOR", 32},
                    {"RECLASIFICACION", 25},
                    {"ENTRADA DEL MES", 25},
                    {"BAJAS DEL MES", 25},
                    {"VALORIZACION", 25},
                    {"DETERIORO", 32},
                    {"SALDO AJUSTADO", 20},
                    {"DEPRECIACION INICIAL", 32},
                    {"DEPRECIACION DEL MES", 30},
                    {"DEPRECIACION ACUMULADA", 30},
                    {"COSTO NETO", 20}};
    // Index 5 is row 6 of the sheet, the title row. Widths are compared with a tolerance of 1.
    for (int c = 0; c < 14; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(h.cell(5, c).text, QString::fromLatin1(columnas[c].titulo));
        EXPECT_NEAR(h.columnWidth(c).value_or(0), columnas[c].ancho, 1);
        EXPECT_EQ(h.cell(5, c).style.fill, 0x008080u);
    }
    // Class, prefix and account headings, then the account's assets: the disposed one, the fully
    // depreciated one, the principal asset with zeros and its component.
    const struct {
        int fila;
        const char *a, *b, *c;
    } filas[] = {{7, "1", "", ""},
                 {8, " 167001", "", ""},
                 {9, "  167001", "", "EQUIPO PROPIO"},
                 {10, "A001", "", "ESCRITORIO"},
                 {11, "A005", "", "ARCHIVADOR DADO DE BAJA"},
                 {12, "A008", "", "IMPRESORA DEPRECIADA"},
                 {13, "A009", "P", "SERVIDOR PRINCIPAL"},
                 {14, "A010-C1", "C", "DISCO DEL SERVIDOR"},
                 {15, "", "", "SUBTOTAL 167001"},
                 {16, "", "", ""},
                 {17, " 167002", "", ""},
                 {18, "  167002", "", "EQUIPO EN LEASING"},
                 {19, "A002", "", "CAMIONETA"},
                 {20, "", "", "SUBTOTAL 167002"},
                 {21, "", "", "TOTALES "}};
    for (const auto& f : filas) {
        SCOPED_TRACE(f.fila);
        EXPECT_EQ(h.cell(f.fila - 1, 0).text, QString::fromLatin1(f.a));
        EXPECT_EQ(h.cell(f.fila - 1, 1).text, QString::fromLatin1(f.b));
        EXPECT_EQ(h.cell(f.fila - 1, 2).text, QString::fromLatin1(f.c));
    }
    EXPECT_EQ(h.rowCount(), 21);
    // From D to N: previous value 1200, balance 1200, depreciation of 10 in the month and 30
    // accumulated, net 1200 - 30 = 1170. The movements between are 0.
    EXPECT_EQ(importes(h, 10, 11), (std::vector<double>{1200, 0, 0, 0, 0, 0, 1200, 0, 10, 30, 1170}));
    // The disposal of 1200 brings the balance to 0, and the net cost is 0 too, not -30, although
    // the depreciation columns keep their 10 and 30.
    EXPECT_EQ(importes(h, 11, 11), (std::vector<double>{1200, 0, 0, 1200, 0, 0, 0, 0, 10, 30, 0}))
        << "disposed in the month";
    EXPECT_EQ(importes(h, 13, 11), std::vector<double>(11, 0.0));
    // The 300 of the entry is shown in its column but not added again to the balance, which stays
    // at 300; net 300 - 15 = 285.
    EXPECT_EQ(importes(h, 14, 11), (std::vector<double>{300, 0, 300, 0, 0, 0, 300, 0, 5, 15, 285}));
    // Each amount is the sum of the rows above. The net cost is 1170 + 0 + 1170 + 285 = 2625,
    // which differs from 2700 - 105 because the disposed asset's row has a net of 0.
    EXPECT_EQ(importes(h, 15, 11), (std::vector<double>{3900, 0, 300, 1200, 0, 0, 2700, 0, 35, 105, 2625}));
    EXPECT_EQ(importes(h, 21, 11)[0], 3900 + 6000) << "the sheet total";
    const sheet::CellStyle subtotal = h.cell(QStringLiteral("D15")).style;
    EXPECT_TRUE(subtotal.mediumBottom);
    EXPECT_TRUE(subtotal.bold);
    EXPECT_EQ(subtotal.numberFormat, QStringLiteral("###,###,###,##0.00"));
    EXPECT_EQ(h.cell(QStringLiteral("A10")).style.align, sheet::HorizontalAlign::Left);
    EXPECT_EQ(h.cell(QStringLiteral("D10")).style.align, sheet::HorizontalAlign::Right);
}

TEST_F(LibroDepreciacionesTest, TheSummarySheetGroupsByFourCharactersAndAnEmptyRunGivesItsSubtotalAndTotals) {
    TOpcionesReporte o = Marzo(false);
    // The blanks around the title must be gone in A3, which adds its own text before it.
    o.titulo = QStringLiteral("  PROPIO ");
    sheet::XlsxReader h = libro(o);
    EXPECT_EQ(texto(h, "A3"), QStringLiteral(" REPORTE DE PROPIO\r"));
    EXPECT_EQ(h.cell(5, 6).text, QStringLiteral("DISMUNUCION EN VALOR"));
    EXPECT_EQ(h.cell(5, 12).text, QStringLiteral("COSTO NETO"));
    const struct {
        int fila;
        const char *a, *b, *c;
    } filas[] = {{7, " 1635", "BIENES EN BODEGA", ""},
                 {8, "163501", "", "BODEGA"},
                 {9, "", "", "SUBTOTAL 1635"},
                 {10, "", "", ""},
                 {11, " 1670", "EQUIPOS DE COMPUTO", ""},
                 {12, "167001", "", "EQUIPO PROPIO"},
                 {13, "167002", "", "EQUIPO EN LEASING"},
                 {14, "167003", "", "EQUIPO EN COMODATO"},
                 {15, "", "", "SUBTOTAL 1670"},
                 {16, "", "", "TOTALES "}};
    // Here the accounts are gathered under their first four characters, 1635 and 1670, with the
    // group's name in column B. The detailed sheet has class and full account headings instead.
    for (const auto& f : filas) {
        SCOPED_TRACE(f.fila);
        EXPECT_EQ(h.cell(f.fila - 1, 0).text, QString::fromLatin1(f.a));
        EXPECT_EQ(h.cell(f.fila - 1, 1).text, QString::fromLatin1(f.b));
        EXPECT_EQ(h.cell(f.fila - 1, 2).text, QString::fromLatin1(f.c));
    }
    // 167001: A001, A005 (disposed), A008, A010 and A012; February's adjusted cost from the
    // auxiliary set, A007 (excluded in March) among them.
    const double saldo = 1200 * 4 + 300 - 1200;
    // The 90 is January and February: 20 for each of four assets and 10 for the component. March
    // adds 45, and the 30 accumulated on the disposed A005 is taken off, which leaves 105.
    const double ajustada = 90 + 45 - 30;
    EXPECT_EQ(importes(h, 12, 10),
              (std::vector<double>{1200 * 5 + 300, 1200, 0, 0, saldo, 90, 0, 45, ajustada, saldo - ajustada}));
    // The sheet total of the first column adds the four accounts: 1200, 6300, 6000 and 24000,
    // 37500 in all.
    EXPECT_EQ(importes(h, 16, 10)[0], 1200 + 1200 * 5 + 300 + 6000 + 24000);

    // No asset code reaches ZZZ, so the set is empty. The sheet still has a subtotal with an empty
    // code in row 7 and the totals, with ten zeros, in row 8.
    o.articuloIni = QStringLiteral("ZZZ");
    h = libro(o);
    EXPECT_EQ(h.rowCount(), 8);
    EXPECT_EQ(texto(h, "C7"), QStringLiteral("SUBTOTAL "));
    EXPECT_EQ(texto(h, "C8"), QStringLiteral("TOTALES "));
    EXPECT_EQ(importes(h, 8, 10), std::vector<double>(10, 0.0));
}

} // namespace
