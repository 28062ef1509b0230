/*
 * Tests two reports against a test database: impairment per account, and assets whose depreciation
 * has ended. A test first edits rows through m_datos.BDActual, then calls a report's Abrir, which
 * leaves its rows in m_datos.QGeneral for columna to read. Tests of the printed output then pass
 * the same options to Imprimir and inspect the pages and messages that m_vista captured. QGeneral
 * is shared by both reports, so each result has to be checked before the next Abrir replaces it.
 */
#include "reports/U_DatosDepreciadosTotalmente.h"
#include "reports/U_DatosDeterioroXcc.h"
#include "tests/support/InformePrueba.h"
#include "tests/support/VistaPdf.h"

#include <QDir>
#include <QFile>

namespace {

namespace Deterioro = UDatosDeterioroXcc;
namespace Depreciados = UDatosDepreciadosTotalmente;

class DeterioroDepreciadosTest : public InformePrueba {
protected:
    // Sets the month and the detail flag and leaves the rest at its defaults, including the
    // account range, which prints as "Hasta cuenta ZZ".
    static TOpcionesReporte Marzo(bool detalle = false) {
        TOpcionesReporte o;
        o.mes = 3;
        o.detalle = detalle;
        return o;
    }
    // Dates travel as day-first text, such as "31/01/2024", not as QDate values.
    static TOpcionesReporte Fechas(const char* desde, const char* hasta) {
        TOpcionesReporte o;
        o.fechaInicial = QString::fromLatin1(desde);
        o.fechaFinal = QString::fromLatin1(hasta);
        return o;
    }
    QStringList columna(const char* campo) { return Columna(m_datos.QGeneral, campo); }
    // Gives one asset its impairment up to the previous month (SADETERIORO) and for the month
    // itself (DETERIORO). The report's dete_acu is their sum: 40 and 5 give 45. The year is not in
    // the condition, so the asset's March rows of any year change.
    void marzo(int activo, double anterior, double delMes) {
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE SALAJUSTES SET SADETERIORO = ?, DETERIORO = ? WHERE MATID = ? AND MES = '03'"),
            {anterior, delMes, activo});
    }
    // Must stay declared before m_alcance, which holds the view: members are built in this order
    // and destroyed in reverse, so the scope ends while the view still exists.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
};

TEST_F(DeterioroDepreciadosTest, ImpairmentReadsPostedDocumentsOfAnyDateWithTheMonthsValuesEachAssetOnce) {
    deterioro(1, QDate(2024, 3, 5), false, {101});
    ASSERT_TRUE(Deterioro::Abrir(m_global, Marzo()));
    EXPECT_EQ(m_datos.QGeneral.recordCount(), 0) << "a pending document brings nothing";

    // Expected totals for 1670 come from assets 101 and 102: 40 + 100 = 140 before, 5 + 0 = 5 in
    // the month, 145 in all. The sevens of asset 111 must not appear in them.
    marzo(101, 40, 5);
    marzo(102, 100, 0);
    marzo(111, 7, 7);
    // A January document still counts in the March report, because the month picks the values and
    // not the documents. Asset 101 is repeated in the next document; adding it twice would give
    // 180 and 10.
    deterioro(2, QDate(2024, 1, 10), true, {101, 102, 111});
    deterioro(3, QDate(2024, 3, 20), true, {101});
    // A marker value: if the report read the NIIF table instead of SALAJUSTES, 999 would show up
    // in the sums.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTESNIIF SET DETERIORO = 999"));
    ASSERT_TRUE(Deterioro::Abrir(m_global, Marzo()));
    EXPECT_EQ(columna("cuenta"), QStringList{QStringLiteral("1670")}) << "the group without inventory account out";
    EXPECT_EQ(columna("dete_ant"), QStringList{QStringLiteral("140")});
    EXPECT_EQ(columna("dete_act"), QStringList{QStringLiteral("5")}) << "an asset impaired twice counted once";
    EXPECT_EQ(columna("dete_acu"), QStringList{QStringLiteral("145")});

    // Detail mode does not merge repeats, so 101 appears for documents 2 and 3. Its rows add up to
    // 45 + 45 + 100 = 190, more than the 145 of the summary.
    ASSERT_TRUE(Deterioro::Abrir(m_global, Marzo(true)));
    EXPECT_EQ(columna("codmat"), (QStringList{QStringLiteral("A001"), QStringLiteral("A001"), QStringLiteral("A002")}))
        << "one row per document line";
    EXPECT_EQ(columna("material").first(), QStringLiteral("ESCRITORIO"));
    EXPECT_EQ(columna("dete_acu"), (QStringList{QStringLiteral("45"), QStringLiteral("45"), QStringLiteral("100")}));
}

TEST_F(DeterioroDepreciadosTest, ImpairmentRangeIsTakenAsTypedAndItsFilterText) {
    // Bounds compare as text, so "ZZ" lies above any numeric account and an empty start below.
    // Equal bounds take the single-account wording, and two empty ones are equal too: the text
    // ends after "Cuenta " and no row matches.
    const struct {
        const char *inicio, *fin, *filtro;
        int filas;
    } casos[] = {
        {"1670", "1670", "Cuenta 1670", 1},
        {"", "ZZ", "Hasta cuenta ZZ", 1},
        {"1600", "1680", "Desde cuenta 1600 hasta cuenta 1680", 1},
        {"1671", "ZZ", "Desde cuenta 1671 hasta cuenta ZZ", 0},
        {"", "", "Cuenta ", 0},
    };
    deterioro(2, QDate(2024, 1, 10), true, {101});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filtro);
        TOpcionesReporte o = Marzo();
        o.cuentaIni = QString::fromLatin1(c.inicio);
        o.cuentaFin = QString::fromLatin1(c.fin);
        EXPECT_EQ(Deterioro::Filtro(o), QString::fromLatin1(c.filtro));
        ASSERT_TRUE(Deterioro::Abrir(m_global, o));
        EXPECT_EQ(m_datos.QGeneral.recordCount(), c.filas);
    }
}

TEST_F(DeterioroDepreciadosTest, ImpairmentPrintsFromTheProgramFolderOnly) {
    deterioro(2, QDate(2024, 1, 10), true, {101});
    ASSERT_TRUE(Deterioro::Abrir(m_global, Marzo()));
    ASSERT_TRUE(Deterioro::Imprimir(m_global, Marzo()));
    // Stops the test before m_textos[0] is read from an empty list, and shows the captured calls
    // on failure.
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    for (const char* esperado :
         {"DETERIORO DE BIENES", "PERIODO: Marzo", "2024", "Hasta cuenta ZZ", "1670", "EQUIPOS DE COMPUTO"})
        EXPECT_TRUE(m_vista.m_textos[0].contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(m_vista.m_nombres.first(), QStringLiteral("Deterioros por codigo contable - RepAF_DeterioroXcc.fr3"));

    QDir(m_folder.path()).mkdir(QStringLiteral("Especificos"));
    // Moved, not copied, so the program folder no longer holds the template. The rows from Abrir
    // are still loaded, which leaves the missing file as the reason for the false result.
    QFile::rename(m_folder.file(QStringLiteral("RepAF_DeterioroXcc.fr3")),
                  m_folder.file(QStringLiteral("Especificos/RepAF_DeterioroXcc.fr3")));
    // Drops what the first print recorded, so the single message counted below belongs to the
    // second attempt.
    m_vista.clearCalls();
    EXPECT_FALSE(Deterioro::Imprimir(m_global, Marzo()));
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Warning);
    EXPECT_EQ(m_vista.messages()[0].text, QStringLiteral("No se encuentra el archivo RepAF_DeterioroXcc.fr3"));
}

TEST_F(DeterioroDepreciadosTest, FullyDepreciatedAreTheAssetsWhoseDepreciationEndedBetweenTheDates) {
    db::Attachment& b = m_datos.BDActual;
    // A004 ends on the range's last day; A005 is disposed of within it, A007 excluded; A012 has no
    // depreciation; A008 ends on January 31.
    b.execute(QStringLiteral("UPDATE MATERIAL SET FEC_DEPRE = ? WHERE MATID IN (104, 105, 107, 112)"),
              {Fecha(QDate(2024, 3, 31))});
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 0 WHERE MATID = 112"));
    // Both ends of the range are inclusive. A008 ends on 31/01 and is found by a range of that
    // single day; 01/02 to 30/03 misses it by one day and A004 by another. Including disposals
    // adds A005 only: A007 and A012 stay out.
    const struct {
        const char *desde, *hasta;
        bool bajas;
        const char* codigos;
    } casos[] = {
        {"31/01/2024", "31/01/2024", false, "A008"},
        {"01/02/2024", "30/03/2024", false, ""},
        {"01/01/2024", "31/03/2024", false, "A004 A008"},
        {"01/01/2024", "31/03/2024", true, "A004 A005 A008"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " " + c.hasta);
        TOpcionesReporte o = Fechas(c.desde, c.hasta);
        o.incluirBajas = c.bajas;
        ASSERT_TRUE(Depreciados::Abrir(m_global, o));
        EXPECT_EQ(columna("CODIGO").join(u' '), QString::fromLatin1(c.codigos));
    }
    // Reads the rows left by the last case, whose first asset is A004.
    EXPECT_EQ(columna("codcuenta").first(), QStringLiteral("8315"));
    EXPECT_EQ(columna("nomcuenta").first(), QStringLiteral("BIENES TOTALMENTE DEPRECIADOS"));
}

TEST_F(DeterioroDepreciadosTest, FullyDepreciatedListsAnAssetOncePerDistinctAccountAndValue) {
    db::Attachment& b = m_datos.BDActual;
    // The dates select the asset by when its depreciation ended, not its monthly rows, so February
    // and March count although the range is January. The three distinct pairs are 00 with 1200
    // (March), 8315 with 1000 (February) and 8315 with 1200, sorted by account and then value.
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 1000 WHERE MATID = 108 AND MES = '02'"));
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET GCMATID = 102 WHERE MATID = 108 AND MES = '03'"));
    ASSERT_TRUE(Depreciados::Abrir(m_global, Fechas("01/01/2024", "31/01/2024")));
    EXPECT_EQ(columna("codcuenta"),
              (QStringList{QStringLiteral("00"), QStringLiteral("8315"), QStringLiteral("8315")}));
    EXPECT_EQ(columna("nomcuenta").first(), QStringLiteral("SIN CUENTA"));
    EXPECT_EQ(columna("VALORCOMP"),
              (QStringList{QStringLiteral("1200"), QStringLiteral("1000"), QStringLiteral("1200")}));
}

TEST_F(DeterioroDepreciadosTest, FullyDepreciatedWithTheMonthsDepreciationTakesDecemberBeforeJanuary) {
    // The month before January 2024 is in another year, so looking for month '12' within 2024
    // would miss this 7.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, DEPRECIACION, GCMATID)"
                                            " VALUES (108, 2023, '12', 1200, 7, 101)"));
    m_datos.BDActual.execute(
        QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 4 WHERE MATID = 108 AND ANO = 2024 AND"
                       " MES = '01'"));
    TOpcionesReporte o = Fechas("01/01/2024", "31/01/2024");
    o.mostrarDepreciacion = true;
    ASSERT_TRUE(Depreciados::Abrir(m_global, o));
    EXPECT_EQ(columna("depreactual"), QStringList{QStringLiteral("4")});
    EXPECT_EQ(columna("depreant"), QStringList{QStringLiteral("7")});
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = 108 AND ANO = 2023"));
    // Without the December row the asset must still be listed, with 0 as its previous
    // depreciation.
    ASSERT_TRUE(Depreciados::Abrir(m_global, o));
    EXPECT_EQ(columna("depreant"), QStringList{QStringLiteral("0")}) << "a missing row";

    QDir(m_folder.path()).mkdir(QStringLiteral("ESPECIFICOS"));
    // With mostrarDepreciacion set, the template name ends in 2. Unlike the impairment report,
    // this one does use a template from the specific folder.
    QFile propio(m_folder.file(QStringLiteral("ESPECIFICOS/RepAF_DepreciadosTotalmente2.fr3")));
    ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
    propio.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><report format=\"bienor-report\" version=\"1\" "
                 "name=\"P\"><page paper=\"A4\"/><title height=\"6\"><text x=\"0\" y=\"0\" width=\"100\" "
                 "height=\"5\">PROPIO [vfiltros] [NIIF]</text></title></report>");
    // Flushes the buffered text to disk; Imprimir opens the file by itself and could otherwise
    // find it incomplete.
    propio.close();
    ASSERT_TRUE(Depreciados::Imprimir(m_global, o));
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    // The final N is the start of the value put in place of [NIIF]; an unreplaced variable would
    // leave a bracket there.
    EXPECT_TRUE(m_vista.m_textos[0].contains(QStringLiteral("PROPIO Fecha Corte: 01/01/2024 al 31/01/2024 N")))
        << m_vista.m_textos[0].toStdString();
    EXPECT_EQ(m_vista.m_nombres.first(),
              QStringLiteral("Bienes Depreciados Totalmente - RepAF_DepreciadosTotalmente2.fr3"));
}

TEST_F(DeterioroDepreciadosTest, FullyDepreciatedPrintsItsListAndTotal) {
    // Here the rows are printed as the fixture supplies them, without edits; 1,200.00 is the
    // VALORCOMP of A008 with separators and two decimals.
    const TOpcionesReporte o = Fechas("01/01/2024", "31/03/2024");
    ASSERT_TRUE(Depreciados::Abrir(m_global, o));
    ASSERT_TRUE(Depreciados::Imprimir(m_global, o));
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    for (const char* esperado : {"RELACION DE ACTIVOS FIJOS DEPRECIADOS TOTALMENTE", "A008", "IMPRESORA DEPRECIADA",
                                 "31/01/2024", "1,200.00", "Total"})
        EXPECT_TRUE(m_vista.m_textos[0].contains(QString::fromLatin1(esperado))) << esperado;
}

} // namespace
