/*
 * Checks two variants of the depreciation summary, one over a range of months and one by debit
 * account, against the fixture's small database. Each test builds its options, opens the report
 * and reads the rows left in the shared query m_datos.QGeneral, so a new Abrir replaces what the
 * helpers see. The print tests call Abrir before Imprimir with the same options. Messages and
 * printed pages are captured by a VistaPdf installed as the interaction service, and the tests
 * read them from there.
 */
#include "reports/U_DatosResumenDepreGasto.h"
#include "reports/U_DatosResumenDepreRango.h"
#include "tests/support/InformePrueba.h"
#include "tests/support/VistaPdf.h"

namespace {

namespace Rango = UDatosResumenDepreRango;
namespace Gasto = UDatosResumenDepreGasto;

class ResumenVariantesTest : public InformePrueba {
protected:
    // Months run from 1 while the list of names starts at index 0, so March (3) reads at(2). Month
    // 0 would ask for index -1.
    static TOpcionesReporte Meses(int inicial, int final_) {
        TOpcionesReporte o;
        o.mes = inicial;
        o.nombreMes = NombresMeses().at(inicial - 1);
        o.mesFinal = final_;
        o.nombreMesFinal = NombresMeses().at(final_ - 1);
        return o;
    }
    // Reads whatever the last Abrir left open: asset codes in the detail, account codes when
    // detalle is false.
    QStringList codigos() { return Columna(m_datos.QGeneral, "codigo"); }
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    // Built from m_vista and declared after it, so it is destroyed first and the view outlives its
    // use as the service.
    interaction::ScopedService m_alcance{m_vista};
};

TEST_F(ResumenVariantesTest, BetweenPeriodsRefusesMonthsOutOfOrderOrNotCreatedYet) {
    // lista is the name Rehusar must return: CmbMes when the initial month is after the final one,
    // CmbFin when the final month has no period yet, empty when the range is accepted. A null
    // mensaje means that no warning may appear. Equal months are a valid range.
    const struct {
        int inicial, final_;
        const char *mensaje, *lista;
    } casos[] = {
        {4, 3, "Periodo inicial mayor a periodo final", "CmbMes"},
        {1, 4, "No se ha creado hasta el periodo 04. No se puede generar el reporte", "CmbFin"},
        {1, 3, nullptr, ""},
        {3, 3, nullptr, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        // The view is shared by the cases, so without this the second one would also count the
        // first one's warning.
        m_vista.clearCalls();
        EXPECT_EQ(Rango::Rehusar(m_global, Meses(c.inicial, c.final_)), QString::fromLatin1(c.lista));
        if (c.mensaje) {
            // Stops the test on a wrong count, because the next lines index the first message.
            ASSERT_EQ(m_vista.messages().size(), 1u);
            EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Warning);
            EXPECT_EQ(m_vista.messages()[0].text, QString::fromLatin1(c.mensaje));
        } else {
            EXPECT_TRUE(m_vista.messages().empty());
        }
    }
}

TEST_F(ResumenVariantesTest, BetweenPeriodsAddsTheRangesDepreciationAndTheOneBeforeIt) {
    ASSERT_TRUE(Rango::Abrir(m_global, Meses(3, 3)));
    EXPECT_DOUBLE_EQ(valor("A001", "depreaco").toDouble(), 10) << "equal months: the month's depreciation";
    EXPECT_DOUBLE_EQ(valor("A001", "depreant").toDouble(), 20) << "and the accumulation before it";
    EXPECT_FALSE(codigos().contains(QStringLiteral("A006"))) << "disposed of before the initial month";

    // From January there is nothing before the range, so depreant is 0, and A002's 50 a month
    // gives 3 * 50 = 150.
    ASSERT_TRUE(Rango::Abrir(m_global, Meses(1, 3)));
    EXPECT_DOUBLE_EQ(valor("A002", "depreaco").toDouble(), 150);
    EXPECT_DOUBLE_EQ(valor("A002", "depreant").toDouble(), 0);
    EXPECT_TRUE(codigos().contains(QStringLiteral("A006"))) << "disposed of within the range";
    EXPECT_DOUBLE_EQ(valor("A006", "valbaja").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(valor("A006", "valbaja2").toDouble(), 0);
    EXPECT_DOUBLE_EQ(valor("A001", "valbaja").toDouble(), 0);

    // The monthly report does list A007 for February, as its exclusion comes later. Here the mere
    // presence of an exclusion date drops it, whatever the range.
    ASSERT_TRUE(Rango::Abrir(m_global, Meses(1, 2)));
    EXPECT_FALSE(codigos().contains(QStringLiteral("A007"))) << "an asset with an exclusion date is never listed";
    EXPECT_FALSE(codigos().contains(QStringLiteral("A013")));

    TOpcionesReporte o = Meses(1, 3);
    o.detalle = false;
    ASSERT_TRUE(Rango::Abrir(m_global, o));
    // Without detail the codigo column holds the account, so valor() is looked up by account code
    // from here on.
    EXPECT_EQ(codigos().join(u' '), QStringLiteral("168501 168502 168503"));
    EXPECT_EQ(m_datos.QGeneral.fieldIndex(QStringLiteral("depreparcial")), -1);
    // 168501 in March: A001 A004 A005 A006 A008 A012 (10 a month) and A010 (5 a month).
    EXPECT_DOUBLE_EQ(valor("168501", "depreaco").toDouble(), 6 * 30 + 15);
    // A005 and A006, both disposed of between January and March, at 1200 each.
    EXPECT_DOUBLE_EQ(valor("168501", "valbaja").toDouble(), 2400);
}

TEST_F(ResumenVariantesTest, BetweenPeriodsWithNiifReadsTheNiifCreditAccountsAndTheHomologousCodeForTypeE) {
    // Gives a homologous code to the own-assets account only. For type E that account must come
    // out as 16859001, while the leasing account still shows 168591. The monthly report differs
    // here, giving an empty code for leasing under type E.
    m_datos.BDActual.execute(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO2649 = '16859001' WHERE PUCID = 105"));
    const struct {
        const char *tipo, *propio, *leasing;
    } casos[] = {{"P", "168590", "168591"}, {"E", "16859001", "168591"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipo));
        TOpcionesReporte o = Meses(3, 3);
        o.niif = true;
        ASSERT_TRUE(Rango::Abrir(m_global, o));
        EXPECT_EQ(valor("A001", "codcuenta").toString(), QString::fromLatin1(c.propio));
        EXPECT_EQ(valor("A001", "cuenta").toString(), QStringLiteral("DEP NIIF PROPIOS"));
        EXPECT_EQ(valor("A002", "codcuenta").toString(), QString::fromLatin1(c.leasing));
        EXPECT_DOUBLE_EQ(valor("A001", "depreaco").toDouble(), 20) << "the NIIF rows";
    }
}

TEST_F(ResumenVariantesTest, BetweenPeriodsPrintsBothLayoutsWithItsMonths) {
    // The order of the passes fixes the order of the captured texts and names checked below:
    // detail at index 0, summary at index 1.
    for (const bool detalle : {true, false}) {
        TOpcionesReporte o = Meses(1, 3);
        o.detalle = detalle;
        ASSERT_TRUE(Rango::Abrir(m_global, o));
        ASSERT_TRUE(Rango::Imprimir(m_global, o));
    }
    ASSERT_EQ(m_vista.m_textos.size(), 2) << m_vista.transcript().join(u'\n').toStdString();
    for (const QString& t : m_vista.m_textos) {
        EXPECT_TRUE(t.contains(QStringLiteral("MES: Enero a Marzo - 2024"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("168502")));
    }
    EXPECT_TRUE(m_vista.m_textos[0].contains(QStringLiteral("MESA DE BAJA ANTERIOR")));
    EXPECT_EQ(m_vista.m_nombres,
              (QStringList{QStringLiteral("Resumen de Depreciaciones - RepAF_TotalResumenDepreDetRango.fr3"),
                           QStringLiteral("Resumen de Depreciaciones - RepAF_TotalResumenDepresindetRango.fr3")}));
}

TEST_F(ResumenVariantesTest, ByDebitAccountTheTenureChoosesTheDebitAccountOfTheMainBook) {
    TOpcionesReporte o = Meses(3, 3);
    // Set on purpose to show that this variant ignores it: A001 still reads 1200, where the
    // monthly report's NIIF rows give 1320.
    o.niif = true;
    ASSERT_TRUE(Gasto::Abrir(m_global, o));
    EXPECT_EQ(valor("A001", "codcuenta").toString(), QStringLiteral("5360"));
    EXPECT_EQ(valor("A002", "codcuenta").toString(), QStringLiteral("5361"));
    EXPECT_EQ(valor("A003", "cuenta").toString(), QStringLiteral("GASTO DEP COMODATO"));
    EXPECT_DOUBLE_EQ(valor("A001", "valorcomp").toDouble(), 1200) << "never the NIIF rows";

    // Makes the asset's own value differ from its balance row, 1500 against 1200, so the checks
    // can tell which of the two each layout reads.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET VALORCOMP = 1500 WHERE MATID = 105"));
    ASSERT_TRUE(Gasto::Abrir(m_global, o));
    EXPECT_DOUBLE_EQ(valor("A005", "valbaja").toDouble(), 1500) << "the detail from the asset's own value";
    o.detalle = false;
    ASSERT_TRUE(Gasto::Abrir(m_global, o));
    EXPECT_EQ(codigos().join(u' '), QStringLiteral("5360 5361 5362"));
    EXPECT_DOUBLE_EQ(valor("5360", "valbaja").toDouble(), 1200) << "the totals from the balance row's";

    // Takes away the debit account used for own assets. The leased A002 and the A003 in comodato
    // get theirs elsewhere and stay, while the others drop out of the list instead of appearing
    // with an empty account.
    m_datos.BDActual.execute(QStringLiteral("UPDATE GCMAT SET CTA_DEPEDB = NULL WHERE GCMATID = 101"));
    o.detalle = true;
    ASSERT_TRUE(Gasto::Abrir(m_global, o));
    EXPECT_EQ(codigos().join(u' '), QStringLiteral("A002 A003")) << "a credit account but no debit account";
}

TEST_F(ResumenVariantesTest, ByDebitAccountPrintsItsFixedTitleAndAFilterLineWithoutTheType) {
    for (const bool detalle : {true, false}) {
        TOpcionesReporte o = Meses(3, 3);
        o.detalle = detalle;
        // A title in the options must not replace the report's fixed one, which is checked in both
        // printed texts.
        o.titulo = QStringLiteral("OTRO");
        ASSERT_TRUE(Gasto::Abrir(m_global, o));
        ASSERT_TRUE(Gasto::Imprimir(m_global, o));
    }
    ASSERT_EQ(m_vista.m_textos.size(), 2) << m_vista.transcript().join(u'\n').toStdString();
    for (const QString& t : m_vista.m_textos) {
        EXPECT_TRUE(t.contains(QStringLiteral("RESUMEN DE DEPRECIACIONES POR CUENTA DEBITO"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Bienes: Todos")));
        EXPECT_FALSE(t.contains(QStringLiteral("Tipo Bien")));
        EXPECT_TRUE(t.contains(QStringLiteral("5361")));
    }
    EXPECT_TRUE(m_vista.m_textos[0].contains(QStringLiteral("Total 5360")));
    EXPECT_TRUE(m_vista.m_textos[1].contains(QStringLiteral("GASTO DEPRECIACION")));
    EXPECT_EQ(m_vista.m_nombres,
              (QStringList{QStringLiteral("Resumen de Depreciaciones - RepAF_TotalResumenDepreDetGasto.fr3"),
                           QStringLiteral("Resumen de Depreciaciones - RepAF_TotalResumenDepresindetGasto.fr3")}));
}

} // namespace
