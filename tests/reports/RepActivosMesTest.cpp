/*
 * Runs the reports of insured assets, warranties and write-off confirmations against the fixture's
 * database, first by the rows their query keeps and then through their dialogs up to the printed
 * text. A test changes fixture rows by SQL, opens a report with UDatosVencimientos::Abrir and
 * reads columns of the report opened last. Two tests instead place a condition of
 * TCondicionesReporte in a small statement of their own and look at the rows it returns. Within a
 * test the order of steps matters, because updated rows, stored variables and reused options stay
 * in force for the steps that follow.
 */
#include "reports/U_DatosVencimientos.h"
#include "reports/U_RepActAseg.h"
#include "reports/U_RepConfirmBajas.h"
#include "reports/U_RepGarantiaAct.h"
#include "tests/reports/ActivosPrueba.h"

#include <QCheckBox>

namespace {

using UDatosVencimientos::TOpcionesActivos;
using UDatosVencimientos::TReporteActivo;

// Adds to the asset fixture the steps that these tests repeat: opening a report to read its codes,
// and insuring the assets.
class RepActivosMesTest : public ActivosPrueba {
protected:
    // The asset codes a report keeps with these options.
    QStringList codigosDe(TReporteActivo reporte, const TOpcionesActivos& o = {}) {
        // A failed open is recorded without ending the test. The report stays open afterwards, so
        // a test can read further columns with columna().
        EXPECT_TRUE(UDatosVencimientos::Abrir(m_global, reporte, o));
        return columna("codigo");
    }
    // Every asset of the fixture insured by SEGUROS.
    void asegurarTodos() {
        // The range covers the fixture's own assets only; the system's asset "00" lies outside it
        // and has to be insured separately.
        for (int id = 101; id <= 113; ++id)
            ficha(id, "COMPANIAID", 205);
    }
};

// The inventory account of a balance row: by its service state and tenure and by whether the
// asset was returned, read from the chart of accounts; an account the group lacks leaves it empty.
TEST_F(RepActivosMesTest, TheInventoryAccountFollowsServiceStateTenureAndReturnedAssets) {
    // Service state picks the family, 1670 in service and 1635 out of it, and tenure picks the
    // ending: L and EL share 02, C and CO share 03. A returned asset with leasing still goes by
    // its tenure, as N with L gives 163502. Group 102 has no such account, hence the empty text.
    const struct {
        const char *enservicio, *leasing, *reintegrado;
        int grupo;
        const char* cuenta;
    } casos[] = {
        {"S", "", "N", 101, "167001"},   {"S", "L", "N", 101, "167002"}, {"S", "EL", "N", 101, "167002"},
        {"S", "CO", "N", 101, "167003"}, {"S", "C", "S", 101, "167003"}, {"N", "", "N", 101, "163501"},
        {"N", "L", "S", 101, "163502"},  {"N", "", "S", 103, "163501"},  {"S", "", "N", 102, ""},
    };
    db::Attachment& b = m_datos.BDActual;
    // Every case writes all the values it depends on to the same asset, so the cases do not affect
    // one another.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.enservicio) + "/" + c.leasing + "/" + c.reintegrado + "/" + std::to_string(c.grupo));
        b.execute(QStringLiteral("UPDATE SALAJUSTES SET ENSERVICIO = ?, LEASING = ?, GCMATID = ? WHERE MATID = 101"),
                  {QString::fromLatin1(c.enservicio), QString::fromLatin1(c.leasing), c.grupo});
        b.execute(QStringLiteral("UPDATE MATERIAL SET REINTEGRADO = ? WHERE MATID = 101"),
                  {QString::fromLatin1(c.reintegrado)});
        // The tested fragment is an expression for the account's id, pasted in after "p.PUCID =".
        // The LEFT JOIN matters for group 102: with no account to match, the asset still gives one
        // row with an empty code, where an inner join would give none.
        TSentencia s{
            QStringLiteral("SELECT p.CODIGO FROM MATERIAL m INNER JOIN SALAJUSTES s ON s.MATID = m.MATID"
                           " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID LEFT JOIN PLANCUENTAS p ON p.PUCID = ") +
            TCondicionesReporte::CuentaInventario() +
            QStringLiteral(" WHERE m.MATID = 101 AND s.ANO = 2024 AND s.MES = '03'")};
        QStringList cuentas;
        LeerFilas(m_global, s, [&cuentas](const QVariantList& v) { cuentas << v.at(0).toString(); });
        // Comparing with a list of one also proves that the joins give a single row.
        EXPECT_EQ(cuentas, QStringList{QString::fromLatin1(c.cuenta)});
    }
}

// Written off during the month passes, before it does not; excluded during the month does not;
// empty dates pass; December's bounds reach into the next year.
TEST_F(RepActivosMesTest, TheWriteOffAndExclusionTestAtTheMonthsBounds) {
    // The two dates have different limits. For March a write-off fails when it is before 1 March,
    // so 29 February fails and 1 March passes. An exclusion fails when it is before 1 April, so 10
    // February and 31 March both fail and 1 April passes. For December the exclusion limit is 1
    // January 2025.
    const struct {
        int mes;
        QDate baja, exclusion;
        bool pasa;
    } casos[] = {
        {3, {}, {}, true},
        {3, QDate(2024, 2, 29), {}, false},
        {3, QDate(2024, 3, 1), {}, true},
        {3, QDate(2024, 3, 31), {}, true},
        {3, QDate(2024, 4, 1), {}, true},
        {3, {}, QDate(2024, 3, 1), false},
        {3, {}, QDate(2024, 3, 31), false},
        {3, {}, QDate(2024, 4, 1), true},
        {3, {}, QDate(2024, 2, 10), false},
        {12, {}, {}, true},
        {12, QDate(2024, 11, 30), {}, false},
        {12, QDate(2024, 12, 1), {}, true},
        {12, {}, QDate(2024, 12, 31), false},
        {12, {}, QDate(2025, 1, 1), true},
        {12, QDate(2025, 6, 1), QDate(2025, 6, 1), true},
    };
    db::Attachment& b = m_datos.BDActual;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.mes) + " " + c.baja.toString().toStdString() + " " +
                     c.exclusion.toString().toStdString());
        // Both dates are written each time, the empty ones too, so that no date stays behind from
        // the case before.
        b.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, FECEXCLUSION = ? WHERE MATID = 101"),
                  {Fecha(c.baja), Fecha(c.exclusion)});
        TSentencia s{QStringLiteral("SELECT m.MATID FROM MATERIAL m WHERE m.MATID = 101")};
        // The conditions are added to the statement itself, so this has to come before the rows
        // are read.
        TCondicionesReporte::BajaExclusion(s, 2024, c.mes);
        int filas = 0;
        LeerFilas(m_global, s, [&filas](const QVariantList&) { ++filas; });
        EXPECT_EQ(filas, c.pasa ? 1 : 0);
    }
}

// The insured assets held in the month: no principal asset, no written-off or excluded one, none
// bought after it, started after it or out of stock, none without insurer; the ranges as typed.
TEST_F(RepActivosMesTest, InsuredAssetsKeepTheMonthsHeldAssetsWithAnInsurer) {
    // Starts with all assets insured and then spoils one condition at a time, so that each asset
    // missing from the list has its own reason.
    asegurarTodos();
    db::Attachment& b = m_datos.BDActual;
    // Asset 111 keeps a policy type and an expiry five days ahead but has no insurer: policy data
    // alone must not bring it in.
    b.execute(QStringLiteral("UPDATE MATERIALSELF SET COMPANIAID = NULL, TIPOPOLIZAID = 901, FECVENPOL = ? WHERE "
                             "MATID = 111"),
              {DiaHoy(5)});
    b.execute(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 0 WHERE MATID = 104"));
    // The report month is March 2024, so an asset that starts in April is one month too late.
    b.execute(QStringLiteral("UPDATE MATERIAL SET ANOINI = 2024, MESINI = '04' WHERE MATID = 108"));
    // The system's asset "00", held and insured like the others.
    const int sistema = b.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = '00'")).toInt();
    // The system's asset gets a group, stock, an early start, a balance row for March and an
    // insurer. With all that in place, its absence from the list can't be put down to missing
    // data.
    b.execute(QStringLiteral("UPDATE MATERIAL SET GRUPMATID = 101, EXISTENCIA = 1, ANOINI = 2023, MESINI = '01',"
                             " PRINCIPAL = 'N' WHERE MATID = ?"),
              {sistema});
    b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, GCMATID, SERVICIOID, ENSERVICIO)"
                             " VALUES (?, 2024, '03', 1, 101, 101, 'S')"),
              {sistema});
    ficha(sistema, "COMPANIAID", 205);
    const QStringList todos = codigosDe(TReporteActivo::ActAseg);
    EXPECT_EQ(todos, (QStringList{"A001", "A002", "A003", "A005", "A010-C1", "A012"}));
    // The column has to be in the result even though no row is checked for its value.
    EXPECT_FALSE(m_datos.QGeneral.fieldIndex(QStringLiteral("FECVENRTM")) < 0);

    // Both ends of a range are included, and an empty end is taken literally: "" as the lower end
    // starts at the first code, but "" as the upper end keeps nothing. "A002" to "A005" gives
    // three codes because A004 was put out of stock above. B01 sorts before S01, so a range from
    // S01 to ZZ loses A012.
    const struct {
        const char *ini, *fin, *gini, *gfin, *sini, *sfin;
        QStringList codigos;
    } rangos[] = {
        {"A002", "A002", "", "ZZ", "", "ZZ", {"A002"}},
        {"", "", "", "ZZ", "", "ZZ", {}},
        {"A002", "A005", "", "ZZ", "", "ZZ", {"A002", "A003", "A005"}},
        {"", "A002", "", "ZZ", "", "ZZ", {"A001", "A002"}},
        {"", "ZZ", "GM02", "GM02", "", "ZZ", {"A012"}},
        {"", "ZZ", "", "ZZ", "B01", "B01", {"A012"}},
        {"", "ZZ", "", "ZZ", "S01", "ZZ", {"A001", "A002", "A003", "A005", "A010-C1"}},
        {"", "ZZ", "", "ZZ", "S01", "S01", {"A001", "A002", "A003", "A005", "A010-C1"}},
    };
    for (const auto& r : rangos) {
        SCOPED_TRACE(std::string(r.ini) + "-" + r.fin + " " + r.gini + "-" + r.gfin + " " + r.sini + "-" + r.sfin);
        EXPECT_EQ(codigosDe(TReporteActivo::ActAseg, {.articuloIni = QString::fromLatin1(r.ini),
                                                      .articuloFin = QString::fromLatin1(r.fin),
                                                      .grupoIni = QString::fromLatin1(r.gini),
                                                      .grupoFin = QString::fromLatin1(r.gfin),
                                                      .servicioIni = QString::fromLatin1(r.sini),
                                                      .servicioFin = QString::fromLatin1(r.sfin)}),
                  r.codigos);
    }
    // Kept for last, since it narrows what later queries return: A012, the asset in group GM02 and
    // service B01, drops out of the list.
    restringir();
    EXPECT_EQ(codigosDe(TReporteActivo::ActAseg), (QStringList{"A001", "A002", "A003", "A005", "A010-C1"}));
}

// The days to the policy's expiry: past, today, to come, and empty without expiry; the dialog's
// print names the report after its layout and groups the rows by asset group.
TEST_F(RepActivosMesTest, InsuredAssetsPrintTheirPolicyAndTheDaysLeft) {
    // The days count from today, so the expected figures hold on whatever date the test runs. The
    // value 99999 stands for a policy without expiry.
    const struct {
        int activo, dias;
        const char* esperado;
    } polizas[] = {{101, 0, "0"}, {102, -1, "-1"}, {103, 10, "10"}, {112, 99999, ""}};
    for (const auto& p : polizas) {
        ficha(p.activo, "COMPANIAID", 205);
        ficha(p.activo, "TIPOPOLIZAID", 901);
        // An empty variant clears the expiry, which is how asset 112 gets a policy with no days to
        // count.
        ficha(p.activo, "FECVENPOL", p.dias == 99999 ? QVariant() : DiaHoy(p.dias));
    }
    TRepActAseg dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("EdcodArtIni"));
    // The controls in the order in which the focus passes through them, from the first article
    // field to the print button.
    EXPECT_EQ(recorrido(), (QStringList{"EdcodArtIni", "EdCodArtFin", "EdGrupoini", "Edgrupofin", "Edservini",
                                        "Edservfin", "Btnimprimir"}));
    // simplified() turns each run of spaces and line breaks into one space, so the cells of a
    // printed row can be matched as one text whatever the layout's spacing.
    const QString texto = imprimir(dialogo, "Btnimprimir").simplified();
    guardarVista(QStringLiteral("ActAseg"));
    EXPECT_EQ(m_vista.m_nombres, QStringList{QStringLiteral("RepAF_ActAseg.fr3")});
    // Printing must leave the dialog open for another run.
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE DE ACTIVOS ASEGURADOS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Articulos: Todos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("GM01 MUEBLES")));
    // The row carries the expiry between the value and the policy, and ends in the days left: 0
    // for a policy that expires today.
    EXPECT_TRUE(texto.contains(QStringLiteral("A001 ESCRITORIO 01/06/2023 1,200.00 ") + Hoy() +
                               QStringLiteral(" RIESGO TOTAL SEGUROS 0")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("RIESGO TOTAL SEGUROS -1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RIESGO TOTAL SEGUROS 10")));
    // With no expiry the policy name follows the value directly, so the date cell has printed
    // empty.
    EXPECT_TRUE(texto.contains(QStringLiteral("A012 NEVERA 01/06/2023 1,200.00 RIESGO TOTAL SEGUROS")));
    // Rows of the first group come before the heading of the second.
    EXPECT_LT(texto.indexOf(QStringLiteral("A003")), texto.indexOf(QStringLiteral("GM02")));

    // The filter line of the asset range, as the report words it.
    const struct {
        // An empty start with "ZZ" or an empty end reads as all articles. Otherwise each end that
        // isn't empty is named, so "ZZ" does appear once a start is typed, as in A1 to ZZ. The
        // spaces are part of the expected text.
        const char *ini, *fin, *texto;
    } filtros[] = {{"", "ZZ", "  Articulos: Todos   "},
                   {"", "", "  Articulos: Todos   "},
                   {"A1", "ZZ", " Aticulos   Desde A1  Hasta ZZ"},
                   {"", "A9", " Aticulos   Hasta A9"},
                   {"A1", "", " Aticulos   Desde A1"}};
    for (const auto& f : filtros)
        EXPECT_EQ(UDatosVencimientos::FiltroArticulos(QString::fromLatin1(f.ini), QString::fromLatin1(f.fin)),
                  QString::fromLatin1(f.texto));

    // Without its layout file the report prints nothing and gives one warning that names the file.
    QFile::remove(m_folder.file(QStringLiteral("RepAF_ActAseg.fr3")));
    EXPECT_TRUE(imprimir(dialogo, "Btnimprimir").isEmpty());
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Warning);
    EXPECT_EQ(m_vista.messages()[0].text, QStringLiteral("No se encuentra el archivo RepAF_ActAseg.fr3"));
}

// Warranties: only assets with months of warranty bought between the dates, of the supplier typed;
// the days since the warranty ran out count 30 days a month; the grouped layout keeps the rows.
TEST_F(RepActivosMesTest, WarrantiesKeepAssetsBoughtInTheDatesWithAWarrantyOfTheSupplier) {
    db::Attachment& b = m_datos.BDActual;
    // These assets get a year of warranty and keep the fixture's purchase date. The next updates
    // set the counterexamples: no months for 103, a later purchase for 112 and no purchase date
    // for 111.
    b.execute(QStringLiteral("UPDATE MATERIAL SET TGARANTIA = 12 WHERE MATID IN (101, 102, 105, 106)"));
    b.execute(QStringLiteral("UPDATE MATERIAL SET TGARANTIA = 0 WHERE MATID = 103"));
    b.execute(QStringLiteral("UPDATE MATERIAL SET TGARANTIA = 6, FECCOMPRA = ? WHERE MATID = 112"),
              {Fecha(QDate(2024, 1, 10))});
    b.execute(QStringLiteral("UPDATE MATERIAL SET TGARANTIA = 6, FECCOMPRA = NULL WHERE MATID = 111"));
    // Both dates are included: A001 was bought on the first day of the range and A012 on the last.
    // Moving the end back one day, to 09/01/2024, drops A012.
    TOpcionesActivos o{.fechaInicial = QStringLiteral("01/06/2023"), .fechaFinal = QStringLiteral("10/01/2024")};
    EXPECT_EQ(codigosDe(TReporteActivo::GarantiaAct, o), (QStringList{"A001", "A002", "A005", "A012"}));
    o.fechaFinal = QStringLiteral("09/01/2024");
    EXPECT_EQ(codigosDe(TReporteActivo::GarantiaAct, o), (QStringList{"A001", "A002", "A005"}));
    // The spaces around the supplier's number are ignored, so the list stays as it was. A number
    // that matches no supplier gives an empty list, not an unfiltered one.
    o.tercero = QStringLiteral(" 800100 ");
    EXPECT_EQ(codigosDe(TReporteActivo::GarantiaAct, o), (QStringList{"A001", "A002", "A005"}));
    o.tercero = QStringLiteral("999");
    EXPECT_EQ(codigosDe(TReporteActivo::GarantiaAct, o), QStringList());

    TRepGarantiaAct dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("EdcodArtIni"));
    // The dates start as the first and last day of the working month, here March 2024.
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdFecini")->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "edfecfin")->text(), QStringLiteral("31/03/2024"));
    // The dialog opens on the first article field, which is not the first control, so the walk is
    // started from the initial date to list them from the top.
    Hijo<QLineEdit>(dialogo, "EdFecini")->setFocus();
    EXPECT_EQ(recorrido(),
              (QStringList{"EdFecini", "edfecfin", "EdcodArtIni", "EdCodArtFin", "EdGrupoini", "Edgrupofin",
                           "Edservini", "Edservfin", "EdProveedor", "ChkProveedor", "Btnimprimir"}));
    // Space in the supplier opens the third parties, every party by NIT.
    m_vista.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("800100")}}});
    // Clears earlier calls, so that the one counted below is the call made by the key press. The
    // answer is already queued, because the modal needs it as soon as the key opens it.
    m_vista.clearCalls();
    QTest::keyClick(Hijo<QLineEdit>(dialogo, "EdProveedor"), Qt::Key_Space);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdProveedor")->text(), QStringLiteral("800100"));
    ASSERT_EQ(m_vista.calls().size(), 1u);
    EXPECT_EQ(m_vista.calls()[0].arguments.value(QStringLiteral("terceros")), QStringLiteral("todos"));
    // A date mask with no digits counts as a missing date, and the report is not printed.
    fechas(dialogo, "EdFecini", "edfecfin", QStringLiteral("  /  /    "), QStringLiteral("31/12/2023"));
    EXPECT_TRUE(imprimir(dialogo, "Btnimprimir").isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Debe Digitar la Fecha Inicial")});
    // Month 13 fills the mask but is no date. It gives a different message from an empty field,
    // and the focus goes to the field at fault.
    fechas(dialogo, "EdFecini", "edfecfin", QStringLiteral("01/06/2023"), QStringLiteral("31/13/2023"));
    EXPECT_TRUE(imprimir(dialogo, "Btnimprimir").isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Formato de Fecha No Valido")});
    EXPECT_EQ(foco(), QStringLiteral("edfecfin"));

    fechas(dialogo, "EdFecini", "edfecfin", QStringLiteral("01/06/2023"), QStringLiteral("31/12/2023"));
    const QString texto = imprimir(dialogo, "Btnimprimir").simplified();
    guardarVista(QStringLiteral("GarantiaAct"));
    // Twelve months count as 360 days, so a warranty from 1 June 2023 ends on 26 May 2024 and not
    // on 1 June. The report prints the days from then to today.
    const qint64 dias = QDate(2023, 6, 1).addDays(360).daysTo(QDate::currentDate());
    EXPECT_TRUE(texto.contains(QStringLiteral("A001 ESCRITORIO 01/06/2023 1,200.00 12 ") + QString::number(dias)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Articulos: Todos Rango Fechas: 01/06/2023 - 31/12/2023")));
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE DE GARANTIA DE ACTIVOS")));
    // The box changes the layout and adds a heading per supplier; the codes checked at the end
    // show that the rows stay the same.
    Hijo<QCheckBox>(dialogo, "ChkProveedor")->setChecked(true);
    const QString agrupado = imprimir(dialogo, "Btnimprimir").simplified();
    guardarVista(QStringLiteral("GarantiaActAgr"));
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("RepAF_GarantiaActAgr.fr3"));
    EXPECT_TRUE(agrupado.contains(QStringLiteral("PROVEEDOR: PROVEEDOR UNO"))) << agrupado.toStdString();
    EXPECT_EQ(columna("codigo"), (QStringList{"A001", "A002", "A005"}));
}

// Write-off confirmations: posted "BJ" and "RE" exits of the dates, one row per line; the
// memorandum value by GMANCOSTOHISTBAJA; the grouped sort by account.
TEST_F(RepActivosMesTest, WriteOffConfirmationsListPostedBJAndREExitLines) {
    // Builds an exit with just the parts that decide whether the report lists it: type of exit,
    // date and whether it is posted.
    const auto salida = [](int id, const char* tiposal, const QDate& fecha, bool asentado) {
        return TDocumento{.id = id, .tipo = "SA", .fecha = fecha, .asentado = asentado, .tiposal = tiposal};
    };
    // Documents 10 and 11 lie on the first and last day of the range and must be listed. Document
    // 12 has another type of exit, 13 is not posted and 14 falls one day late. Document 15 writes
    // off asset 101 a second time, which gives A001 two rows.
    movimiento(salida(10, "BJ", QDate(2024, 3, 1), true), {{.id = 101, .activo = 101}, {.id = 102, .activo = 102}});
    movimiento(salida(11, "RE", QDate(2024, 3, 31), true), {{.id = 111, .activo = 104}, {.id = 112, .activo = 103}});
    movimiento(salida(12, "HU", QDate(2024, 3, 5), true), {{.id = 121, .activo = 111}});
    movimiento(salida(13, "BJ", QDate(2024, 3, 6), false), {{.id = 131, .activo = 108}});
    movimiento(salida(14, "BJ", QDate(2024, 4, 1), true), {{.id = 141, .activo = 112}});
    movimiento(salida(15, "BJ", QDate(2024, 3, 20), true), {{.id = 151, .activo = 101}});
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = 'S' WHERE MATID = 101"));
    TOpcionesActivos o{.fechaInicial = QStringLiteral("01/03/2024"), .fechaFinal = QStringLiteral("31/03/2024")};
    // The rows come by asset code and not by document: asset 104 stands before 103 in document 11,
    // yet A003 is listed before A004.
    EXPECT_EQ(codigosDe(TReporteActivo::ConfirmBajas, o), (QStringList{"A001", "A001", "A002", "A003", "A004"}));
    EXPECT_EQ(columna("confirmado"), (QStringList{"SI", "SI", "NO", "NO", "NO"}));
    // 1200 less the accumulated depreciation of January and February and March's.
    EXPECT_EQ(columna("valorctaord").first().toDouble(), 1170);
    EXPECT_EQ(columna("codcta"), (QStringList{"167001", "167001", "167002", "167003", "163501"}));
    // With the variable at "S" the value is the full cost of 1200. It stays set for the rest of
    // the test, which is why the printed row below shows 1,200.00 twice.
    m_global.GrabaVariable(QStringLiteral("GMANCOSTOHISTBAJA"), QStringLiteral("S"));
    EXPECT_EQ(codigosDe(TReporteActivo::ConfirmBajas, o).size(), 5);
    EXPECT_EQ(columna("valorctaord").first().toDouble(), 1200);
    // Grouping sorts by account before code: A004 has 163501, lower than the 1670 accounts of the
    // others, and moves to the front.
    o.agrupar = true;
    EXPECT_EQ(codigosDe(TReporteActivo::ConfirmBajas, o), (QStringList{"A004", "A001", "A001", "A002", "A003"}));
    // The same code at both ends narrows the list to that asset, with the grouping still on.
    o.articuloIni = o.articuloFin = QStringLiteral("A002");
    EXPECT_EQ(codigosDe(TReporteActivo::ConfirmBajas, o), QStringList{"A002"});

    TRepConfirmBajas dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(), (QStringList{"EdFecini", "edfecfin", "EdcodArtIni", "EdCodArtFin", "Edservini", "Edservfin",
                                        "chkagrupcta", "Btnimprimir"}));
    Hijo<QCheckBox>(dialogo, "chkagrupcta")->setChecked(true);
    // No dates are typed here: the dialog's own range, the working month, already covers the exits
    // listed above.
    const QString texto = imprimir(dialogo, "Btnimprimir").simplified();
    guardarVista(QStringLiteral("ConfirmBajasAgr"));
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("RepAF_ConfirmBajasAgr.fr3"));
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE DE CONFIRMACIÓN DE BAJAS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CUENTA: 163501 BODEGA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("A001 ESCRITORIO 1,200.00 1,200.00 SI")));
    // The print keeps the order by account, so A004 comes ahead of A001.
    EXPECT_LT(texto.indexOf(QStringLiteral("A004")), texto.indexOf(QStringLiteral("A001")));
    // The working year's month, not the fiscal year's.
    m_global.AnoTrabajo = QStringLiteral("2023");
    // Month 13 is taken as December of the working year. A new dialog is built because the one
    // above already has its dates filled in.
    m_global.MesTrabajo = QStringLiteral("13");
    TRepConfirmBajas diciembre(m_global);
    EXPECT_EQ(Hijo<QLineEdit>(diciembre, "EdFecini")->text(), QStringLiteral("01/12/2023"));
    EXPECT_EQ(Hijo<QLineEdit>(diciembre, "edfecfin")->text(), QStringLiteral("31/12/2023"));
}

} // namespace
