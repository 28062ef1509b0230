/*
 * Checks the rules that work out a voucher's period, description, third party, netted and
 * consolidated lines, opening balances and parent accounts. Most tests run a table of cases
 * through one function, and SCOPED_TRACE names the row that failed. The rules work on plain
 * values, with no database; the third-party rule also takes two lookup functions, which a small
 * constant hash backs here. No test changes anything another one reads, so they can run in any
 * order.
 */
#include "posting/U_ReglasComprobante.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// Month "00" shares period "01" with January, while "13" passes through unchanged, so the rule
// must not clamp to the range 01 to 12.
TEST(ReglasComprobanteTest, TheOpeningMonthIsWrittenAsJanuaryAndEveryOtherMonthAsItIs) {
    const struct {
        const char* mes;
        const char* periodo;
    } casos[] = {{"00", "01"}, {"01", "01"}, {"07", "07"}, {"12", "12"}, {"13", "13"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        EXPECT_EQ(PeriodoComprobante(QString::fromLatin1(c.mes)), QString::fromLatin1(c.periodo));
    }
}

TEST(ReglasComprobanteTest, TheDescriptionIsTheFixedTextAndNumberOrTheDetailEvenWhenEmpty) {
    const QString texto = QStringLiteral("Exclusion de Articulo desde Dozaviv Izuvi Numero ");
    EXPECT_EQ(DescripcionComprobante(texto, QStringLiteral("0007"), QStringLiteral("Baja"), false),
              QStringLiteral("Exclusion de Articulo desde Dozaviv Izuvi Numero 0007"));
    EXPECT_EQ(DescripcionComprobante(texto, QStringLiteral("0007"), QStringLiteral("Baja"), true),
              QStringLiteral("Baja"));
    // An empty detail does not fall back on the fixed text. Qt compares null and empty strings as
    // equal, so this does not tell which of the two comes back.
    EXPECT_EQ(DescripcionComprobante(texto, QStringLiteral("0007"), QString(), true), QString());
    EXPECT_EQ(NroDocumentoComprobante(QStringLiteral("01"), QStringLiteral("0007")), QStringLiteral("010007"));
}

// Accounting third parties by tax number: "800" is 5, "900" is 6; by tax-office number "T1" is 9.
QString porNit(const QString& nit) {
    static const QHash<QString, QString> ids{{QStringLiteral("800"), QStringLiteral("5")},
                                             {QStringLiteral("900"), QStringLiteral("6")}};
    // An unknown number gives a null QString, which is how the rule under test learns that nobody
    // matches.
    return ids.value(nit);
}
// Only this lookup knows "T1", so the "9" expected below proves that the voucher setting goes
// through it and not through porNit.
QString porNitONitTri(const QString& nit) {
    return nit == u"T1" ? QStringLiteral("9") : porNit(nit);
}

// The order is service, receiver, voucher setting, then "1". A service number that matches nobody
// ends the search: "999" gives "1" although the receiver "800" would give "5". Only a receiver
// that matches nobody refuses, with an empty id and the flag set. Fields a row omits keep their
// defaults, which leave both rules switched on.
TEST(ReglasComprobanteTest, TheVoucherThirdPartyIsGivenByTheFirstRuleThatApplies) {
    const struct {
        const char* caso;
        TReglasTercero reglas;
        TDatosTercero datos;
        const char* terId;
        bool faltante;
    } casos[] = {
        {"service third party wins",
         {},
         {.nitServicio = "900", .incluirReceptor = true, .nitReceptor = "800", .terceroComprobante = "T1"},
         "6",
         false},
        {"service third party missing gives 1",
         {},
         {.nitServicio = "999", .incluirReceptor = true, .nitReceptor = "800", .terceroComprobante = "T1"},
         "1",
         false},
        {"receiver when GINCTERMOVCONTA",
         {},
         {.incluirReceptor = true, .nitReceptor = "800", .terceroComprobante = "T1"},
         "5",
         false},
        {"receiver missing refuses",
         {},
         {.incluirReceptor = true, .nitReceptor = "777", .terceroComprobante = "T1"},
         "",
         true},
        {"voucher setting by tax-office number", {}, {.nitReceptor = "800", .terceroComprobante = "T1"}, "9", false},
        {"voucher setting matching nobody gives 1",
         {},
         {.nitReceptor = "800", .terceroComprobante = "555"},
         "1",
         false},
        {"nothing set gives 1", {}, {}, "1", false},
        {"builder without the receiver rule",
         {.receptor = false},
         {.incluirReceptor = true, .nitReceptor = "777", .terceroComprobante = "900"},
         "6",
         false},
        {"builder without the service rule", {.servicio = false}, {.nitServicio = "900"}, "1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const TTerceroElegido t = TerceroComprobante(c.reglas, c.datos, porNit, porNitONitTri);
        EXPECT_EQ(t.terId, QString::fromLatin1(c.terId));
        EXPECT_EQ(t.receptorFaltante, c.faltante);
    }
}

TEST(ReglasComprobanteTest, NettingRemovesOnlyTheGroupsWhoseLocalAndNiifNetsAreBothZero) {
    const QString a = LlaveNeteo({10, 1, QStringLiteral("x"), QStringLiteral("EX"), QVariant(), 1, 1});
    const QString b = LlaveNeteo({10, 1, QStringLiteral("y"), QStringLiteral("EX"), QVariant(), 1, 1});
    const QString c = LlaveNeteo({11, 1, QStringLiteral("x"), QStringLiteral("EX"), QVariant(), 1, 1});
    const QString d = LlaveNeteo({12, 1, QStringLiteral("x"), QStringLiteral("EX"), QVariant(), 1, 1});
    const std::vector<TLineaNeteo> lineas{
        {1, a, true, 100.10, 0}, {2, a, false, 60.05, 0}, {3, a, false, 40.05, 0}, // a nets to zero in cents
        {4, b, true, 100, 0},    {5, b, false, 99.99, 0},                          // b does not
        {6, c, true, 0, 50},     {7, c, false, 0, 20},                             // local zero, NIIF not
        {8, d, true, 0.1, 0.2},  {9, d, false, 0.1, 0.2},                          // both zero
    };
    // The result lists the ids of the lines to remove, in input order. Group b stays for a net of
    // 0.01 and group c for its NIIF net of 50 - 20 = 30.
    EXPECT_EQ(LineasNeteadas(lineas), (std::vector<qint64>{1, 2, 3, 8, 9}));
    // A null withholding base is not the same group as a zero one.
    EXPECT_NE(LlaveNeteo({10, QVariant()}), LlaveNeteo({10, 0}));
    // A null variant also differs from one holding a null string, so the key cannot be built from
    // the text of the values alone.
    EXPECT_NE(LlaveNeteo({10, QVariant()}), LlaveNeteo({10, QString()}));
}

// The side carries the sign, so the amount is written without it: -80.5 becomes "C" and "80.50".
// Zero is a credit, and -0.001 must round to "0.00", not "-0.00".
TEST(ReglasComprobanteTest, AConsolidatedGroupIsADebitOnlyAboveZero) {
    const struct {
        double neto;
        const char* tipo;
        const char* valor;
    } casos[] = {{150.256, "D", "150.26"}, {-80.5, "C", "80.50"}, {0, "C", "0.00"}, {-0.001, "C", "0.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.neto);
        const TLineaConsolidada l = LineaConsolidada(c.neto);
        EXPECT_EQ(l.tipoCD, QString::fromLatin1(c.tipo));
        EXPECT_EQ(l.valor, QString::fromLatin1(c.valor));
    }
}

TEST(ReglasComprobanteTest, OpeningBalancesRunOverMonthsZeroToTwelveAndMonthThirteenEntersNone) {
    TMesesSaldo db{}, cr{};
    db[3] = 250;
    db[13] = 1000;
    const auto s = SaldosIniciales(db, cr);
    for (int mes = 1; mes <= 13; ++mes) {
        SCOPED_TRACE(mes);
        // Element mes - 1 is the opening balance of month mes, the sum of the months before it.
        // The 250 of month 3 therefore appears from month 4 on, and the 1000 of month 13 not even
        // in the last element.
        EXPECT_DOUBLE_EQ(s[static_cast<std::size_t>(mes - 1)], mes >= 4 ? 250.0 : 0.0);
    }
    // The running sum is kept unrounded; each opening balance is rounded.
    TMesesSaldo d2{}, c2{};
    // The running sums are 0.004, 0.008 and -9.992, shown as 0.00, 0.01 and -9.99. Rounding month
    // by month would lose both 0.004 amounts and end at -10.00.
    d2[0] = 0.004;
    d2[1] = 0.004;
    c2[2] = 10;
    const auto s2 = SaldosIniciales(d2, c2);
    EXPECT_DOUBLE_EQ(s2[0], 0.0);
    EXPECT_DOUBLE_EQ(s2[1], 0.01);
    EXPECT_DOUBLE_EQ(s2[2], -9.99);
}

// The first digit of the account decides: 1, 2 and 3 go to centre "1" unless porCentro is set,
// while 5 and 8 keep the centre given.
TEST(ReglasComprobanteTest, BalanceSheetClassesGoToCentreOneUnlessKeptByCentre) {
    const struct {
        const char* cuenta;
        bool porCentro;
        const char* centro;
    } casos[] = {{"1105.05", false, "1"}, {"2205.01", false, "1"}, {"3105.01", false, "1"},
                 {"1105.05", true, "7"},  {"5105.01", false, "7"}, {"8305.01", false, "7"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuenta);
        EXPECT_EQ(CentroSaldo(QString::fromLatin1(c.cuenta), QStringLiteral("7"), c.porCentro),
                  QString::fromLatin1(c.centro));
    }
    EXPECT_EQ(TerceroSaldo(QStringLiteral("N"), QStringLiteral("5"), QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(TerceroSaldo(QStringLiteral("S"), QStringLiteral("5"), QStringLiteral("2")), QStringLiteral("5"));
    // A null flag behaves like "S" and keeps the line's own third party; of the values tried, only
    // "N" replaces it.
    EXPECT_EQ(TerceroSaldo(QString(), QStringLiteral("5"), QStringLiteral("2")), QStringLiteral("5"));
}

// Parents come longest first, and what follows the first point adds none. A code without a point
// gives an empty list, although "1635" could itself be shortened.
TEST(ReglasComprobanteTest, ParentAccountsAreTheLeadingPartsOfTheCodeBeforeItsFirstPoint) {
    EXPECT_EQ(CuentasPadre(QStringLiteral("1635.01")),
              (QStringList{QStringLiteral("1635"), QStringLiteral("163"), QStringLiteral("16"), QStringLiteral("1")}));
    EXPECT_EQ(CuentasPadre(QStringLiteral("1635.01.02")),
              (QStringList{QStringLiteral("1635"), QStringLiteral("163"), QStringLiteral("16"), QStringLiteral("1")}));
    EXPECT_TRUE(CuentasPadre(QStringLiteral("1635")).isEmpty());
}

} // namespace
