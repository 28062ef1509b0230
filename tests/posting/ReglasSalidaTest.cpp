/*
 * Checks which account columns, texts and amounts an exit uses, by its kind, the tenure of the
 * asset and the place where it is. The functions take literals and need no database. Those that
 * look up a pair of accounts return an empty optional for a kind that has none, so the table loops
 * test the result before reading it. Column names are C strings, compared by content with
 * EXPECT_STREQ.
 */
#include "posting/U_MontosSalida.h"
#include "posting/U_ReglasSalida.h"

#include <gtest/gtest.h>

namespace {

// Tenure decides before place: "L" gives CTA_INV_LE even with all three flags set. For the rest,
// CTA_INV_BONE needs enBodega, reintegrado and conBone together; without conBone the result falls
// back to CTA_INV_BO.
TEST(ReglasSalidaTest, TheInventoryAccountFollowsTenureAndPlace) {
    const struct {
        const char* leasing;
        bool enBodega, reintegrado, conBone;
        const char* cuenta;
    } casos[] = {
        {"", false, false, true, "CTA_INV"},      {"N", false, true, true, "CTA_INV"},
        {"N", true, false, true, "CTA_INV_BO"},   {"", true, true, true, "CTA_INV_BONE"},
        {"N", true, true, false, "CTA_INV_BO"},   {"L", true, true, true, "CTA_INV_LE"},
        {"EL", false, false, true, "CTA_INV_CO"}, {"C", false, false, true, "CTA_INV_CO"},
        {"EC", true, true, true, "CTA_INV_CO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.leasing) + (c.enBodega ? " bodega" : "") + (c.reintegrado ? " reintegrado" : ""));
        EXPECT_STREQ(ColumnaInventarioSalida(TenenciaSalida(QString::fromLatin1(c.leasing)), c.enBodega, c.reintegrado,
                                             c.conBone),
                     c.cuenta);
    }
}

// Tenures "C" and "EC" move the debit of BJ, PE and TR to CTA_ORDENTCOCR and turn lineaCosto on,
// as BJ shows with "N" and with "EC". DO and CO keep their own account under them, and "L" changes
// nothing for HU.
TEST(ReglasSalidaTest, EachKindBalancesTheCostOnItsAccountAndComodatoTenuresOnTheDeliveryAccount) {
    const struct {
        const char* tipo;
        const char* tenencia;
        const char* debito;
        bool linea;
    } casos[] = {
        {"LS", "N", "CTA_INV_LE", true},         {"CO", "N", "CTA_INV_CO", true},
        {"BJ", "N", "CTA_BAJDB", false},         {"HU", "L", "CTA_BAJDB", false},
        {"TF", "N", "CTA_TRANSFERENCIA", false}, {"SB", "N", "CTA_SUBVENCION", false},
        {"TR", "N", "CTA_TRASPASO", false},      {"DO", "N", "CTA_DONADB", true},
        {"BJ", "EC", "CTA_ORDENTCOCR", true},    {"PE", "C", "CTA_ORDENTCOCR", true},
        {"TR", "EC", "CTA_ORDENTCOCR", true},    {"DO", "C", "CTA_DONADB", true},
        {"CO", "EC", "CTA_INV_CO", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.tenencia);
        const auto par = ParCostoSalida(QString::fromLatin1(c.tipo), QString::fromLatin1(c.tenencia));
        // Reading an empty optional is undefined, so this must be an ASSERT; it ends the whole
        // test, and the rows after it do not run.
        ASSERT_TRUE(par);
        EXPECT_STREQ(par->debito, c.debito);
        EXPECT_EQ(par->lineaCosto, c.linea);
    }
    // The name still describes the write-off although the tenure has changed the debit account.
    // The spaces at both ends are part of the text.
    EXPECT_STREQ(ParCostoSalida(QStringLiteral("BJ"), QStringLiteral("EC"))->nombre, " Pérdida por Baja (Inservible) ");
    EXPECT_FALSE(ParCostoSalida(QStringLiteral("RE"), QStringLiteral("N")));
    EXPECT_FALSE(ParCostoSalida(QStringLiteral("PV"), QStringLiteral("N")));
}

// PE and HU are written for a non-zero net or with historico, DO for a non-zero net of either
// sign, and BJ even at zero. With implementacion the AJ pair is not written in spite of a net of 9
// and historico. A pair with escribir false still names its accounts, unlike TR and LS, which have
// no pair.
TEST(ReglasSalidaTest, TheMemorandumPairOfEachKindAndWhenItIsWritten) {
    const struct {
        const char* tipo;
        double neto;
        bool historico, implementacion;
        const char* debito; // null: no pair
        bool escribir;
    } casos[] = {
        {"PE", 0, false, false, "CTA_BNPERDDB", false},
        {"HU", 5, false, false, "CTA_BNPERDDB", true},
        {"PE", 0, true, false, "CTA_BNPERDDB", true},
        {"DO", 0, false, false, "CTA_ORDENDONADB", false},
        {"DO", -3, false, false, "CTA_ORDENDONADB", true},
        {"BJ", 0, false, false, "CTA_BNINSDB", true},
        {"AJ", 9, true, true, "CTA_BNINSDB", false},
        {"TR", 9, true, false, nullptr, false},
        {"LS", 9, true, false, nullptr, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.neto));
        const auto par = ParMemorandoSalida(QString::fromLatin1(c.tipo), c.neto, c.historico, c.implementacion);
        if (!c.debito) {
            EXPECT_FALSE(par);
            continue;
        }
        ASSERT_TRUE(par);
        EXPECT_STREQ(par->debito, c.debito);
        EXPECT_EQ(par->escribir, c.escribir);
    }
}

TEST(ReglasSalidaTest, InflationAdjustmentsByKindAndPlace) {
    EXPECT_EQ(AjusteSalida(QStringLiteral("BJ")), TAjusteSalida::Acumulado);
    EXPECT_EQ(AjusteSalida(QStringLiteral("AJ")), TAjusteSalida::Apertura);
    EXPECT_EQ(AjusteSalida(QStringLiteral("CO")), TAjusteSalida::Apertura);
    EXPECT_EQ(AjusteSalida(QStringLiteral("DO")), TAjusteSalida::Ninguno);
    // The flag picks between the AJUB and the AJUS columns; one side of each pair is enough to
    // tell them apart.
    EXPECT_STREQ(ParAjusteLugar(true).debito, "CTA_AJUBDB");
    EXPECT_STREQ(ParAjusteLugar(false).credito, "CTA_AJUSCR");
}

TEST(ReglasSalidaTest, TheDescriptionNamesAnImplementationExit) {
    // Both texts end in a space so that a number can follow directly.
    EXPECT_EQ(TextoSalida(false), QStringLiteral("Salida desde Dozaviv Izuvi Numero "));
    EXPECT_EQ(TextoSalida(true), QStringLiteral("Salida por implementacion desde Dozaviv Izuvi Numero "));
}

// Both sums are compared as rounded, without a tolerance: 1000.001 and 1000.004 both show 1000.00,
// while a difference of one cent already fails. The last pair would look equal if only six
// significant digits were kept.
TEST(ReglasSalidaTest, SumsBalanceWhenTheyShowTheSameAtTwoDecimals) {
    EXPECT_TRUE(SumasBalanceadas(1000.001, 1000.004));
    EXPECT_TRUE(SumasBalanceadas(0, 0));
    EXPECT_FALSE(SumasBalanceadas(1000.00, 1000.01));
    EXPECT_FALSE(SumasBalanceadas(1234567.5, 1234567.4));
}

TEST(ReglasSalidaTest, ValuationTotalsFallBackOnTheAccumulatedValuesAndTheNetValueIgnoresThem) {
    TMontosActivo m;
    m.aumento = 300;
    m.disminucion = 40;
    m.depreciacion = -250;
    EXPECT_EQ(m.otrosAumentos(), 300);
    EXPECT_EQ(m.otrasDisminuciones(), 40);
    // Signs are dropped before subtracting: 1000 - 250 = 750.
    EXPECT_EQ(m.valorNeto(-1000), 750);
    m.mejoras = 100;
    m.disminucionMejoras = -15;
    // With the improvement amounts set, the accumulated 300 and 40 no longer stand in, so both
    // totals drop to zero until the amounts without improvement are filled in.
    EXPECT_EQ(m.otrosAumentos(), 0);
    EXPECT_EQ(m.otrasDisminuciones(), 0);
    m.aumentosSinMejora = 120;
    m.disminucionSinMejora = -5;
    EXPECT_EQ(m.otrosAumentos(), 120);
    EXPECT_EQ(m.otrasDisminuciones(), -5);
    m.depreciacion = 1200;
    // The net value may go below zero, 1000 - 1200 = -200, and none of the increases or decreases
    // set above enters it.
    EXPECT_EQ(m.valorNeto(1000), -200);
}

} // namespace
