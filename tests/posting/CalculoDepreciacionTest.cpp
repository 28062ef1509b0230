/*
 * Checks the arithmetic of one month's depreciation for the four calculators, using values in
 * memory. Most tests take the standard asset from `marzo`, change a few fields, call
 * `DepreciacionMes` and compare the four fields of the result through `esperar`. The remaining
 * life is set by hand in those tests; the last two cover when it is needed (`UsaVidaRemanente`)
 * and how it is found from the history of rows (`RecorrerVidaUtil`).
 */
#include "posting/U_CalculoDepreciacion.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// `esperarMontos` pairs amounts with calculators by position in this array, so a change of order
// would silently compare the wrong ones.
constexpr TCalculador kTodos[] = {TCalculador::Activo, TCalculador::ActivoNIIF, TCalculador::ActivoP,
                                  TCalculador::ActivoNIIFP};

// Labels the failure trace. A calculator without a case here would get an empty label.
std::string nombre(TCalculador c) {
    switch (c) {
    case TCalculador::Activo:
        return "Activo";
    case TCalculador::ActivoNIIF:
        return "ActivoNIIF";
    case TCalculador::ActivoP:
        return "ActivoP";
    case TCalculador::ActivoNIIFP:
        return "ActivoNIIFP";
    }
    return {};
}

// The amount is compared almost exactly, so it must already be rounded to cents: 53.3333 would
// fail against 53.33. The checks do not stop at the first failure, so a wrong result shows all its
// differing fields.
void esperar(const TResultadoMes& r, const TResultadoMes& esperado) {
    EXPECT_EQ(r.escribe, esperado.escribe);
    EXPECT_DOUBLE_EQ(r.monto, esperado.monto);
    EXPECT_EQ(r.marca, esperado.marca);
    EXPECT_EQ(r.auditoria, esperado.auditoria);
}

// Written, not marked, with its audit row.
TResultadoMes monto(double valor) {
    return {true, valor, false, true};
}

// The amount each calculator writes, in the order Activo, ActivoNIIF, ActivoP, ActivoNIIFP.
void esperarMontos(const TDatosMes& datos, const std::array<double, 4>& montos) {
    for (std::size_t i = 0; i < montos.size(); ++i) {
        SCOPED_TRACE(nombre(kTodos[i]));
        esperar(DepreciacionMes(kTodos[i], datos), monto(montos[i]));
    }
}

// An asset of 12,000 with a life of 120 months, straight line, 100 a month.
TDatosMes marzo(const QDate& compra, int mes = 3, int ano = 2024) {
    // Month and year are those being calculated and are independent of the purchase date. Fields
    // not named here keep their defaults, and tests set them afterwards.
    return {.ano = ano,
            .mes = mes,
            .fechaCompra = compra,
            .valorCompra = 12000,
            .vutil = 120,
            .movimientos = {},
            .apertura = {},
            .remanente = {}};
}

// Months count as 30 days and the purchase day is included. Bought on 15 March: 30 - 15 + 1 = 16
// days, 100 x 16 / 30 = 53.33. The 31st counts as the 30th, one day, 3.33. February also has 30
// days, so the 28th gives 3 days and 10.00. A null date gives the whole month, and November 2023
// is earlier than February 2024 despite its higher month number.
TEST(DepreciacionMes, TheMonthOfPurchaseCountsItsDaysAndEarlierPurchasesTheWholeMonth) {
    const struct {
        TDatosMes datos;
        double esperado;
    } casos[] = {
        {marzo(QDate(2024, 3, 1)), 100.00},          {marzo(QDate(2024, 3, 15)), 53.33},
        {marzo(QDate(2024, 3, 30)), 3.33},           {marzo(QDate(2024, 3, 31)), 3.33},
        {marzo(QDate(2024, 1, 20)), 100.00},         {marzo({}), 100.00},
        {marzo(QDate(2024, 2, 28), 2), 10.00},       {marzo(QDate(2024, 2, 29), 2), 6.67},
        {marzo(QDate(2023, 2, 28), 2, 2023), 10.00}, {marzo(QDate(2023, 11, 5), 2), 100.00},
    };
    for (TCalculador c : kTodos) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(nombre(c) + " " + caso.datos.fechaCompra.toString(u"dd/MM/yyyy").toStdString() + " month " +
                         std::to_string(caso.datos.mes));
            esperar(DepreciacionMes(c, caso.datos), monto(caso.esperado));
        }
    }
}

TEST(DepreciacionMes, APurchaseAfterTheMonthWritesNothingButItsAuditRow) {
    for (TCalculador c : kTodos) {
        SCOPED_TRACE(nombre(c));
        esperar(DepreciacionMes(c, marzo(QDate(2024, 4, 1))), {false, 0, false, true});
        TDatosMes produccion = marzo(QDate(2024, 4, 1));
        // Output in the month must not produce an amount either when the purchase comes later.
        produccion.produccion = true;
        produccion.produccionMes = 10;
        esperar(DepreciacionMes(c, produccion), {false, 0, false, true});
    }
}

// (12,000 - 2,400) / 120 = 80. With a salvage value of 15,000 the base would be negative, and the
// result is still a written zero with the mark, not -25.
TEST(DepreciacionMes, TheSalvageValueIsDeductedAndAtOrAboveTheValueLeavesNothingToDepreciate) {
    const struct {
        double salvamento;
        TResultadoMes esperado;
    } casos[] = {
        {2400, monto(80.00)},
        {12000, {true, 0, true, true}},
        {15000, {true, 0, true, true}},
    };
    for (TCalculador c : kTodos) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(nombre(c) + " salvage " + std::to_string(caso.salvamento));
            TDatosMes datos = marzo(QDate(2020, 1, 1));
            datos.salvamento = caso.salvamento;
            esperar(DepreciacionMes(c, datos), caso.esperado);
        }
    }
}

TEST(DepreciacionMes, AnExcludedAssetTakesItsWholeNetValueAndTheMark) {
    TDatosMes datos = marzo(QDate(2020, 1, 1));
    // The exclusion takes everything left in a single month, although most of the 120 months of
    // life remain.
    datos.excluido = true;
    // Movements and opening figures are added together: 3,000 + 1,000 gives the 4,000 of
    // depreciation deducted below.
    datos.movimientos = {.aumento = 500, .deterioro = 200, .depreciacion = 3000};
    datos.apertura = {.depreciacion = 1000};
    // 12,000 + 500 - 200 - 4,000; the private companies' local book leaves the impairment out and
    // both private books write no audit row for it.
    esperar(DepreciacionMes(TCalculador::Activo, datos), {true, 8300, true, true});
    esperar(DepreciacionMes(TCalculador::ActivoNIIF, datos), {true, 8300, true, true});
    esperar(DepreciacionMes(TCalculador::ActivoP, datos), {true, 8500, true, false});
    esperar(DepreciacionMes(TCalculador::ActivoNIIFP, datos), {true, 8300, true, false});
}

// Impairment counts from both sources: (12,000 - 600 - 600) / 120 = 90. ActivoP ignores it and
// stays at 100.
TEST(DepreciacionMes, ImpairmentLowersTheBaseExceptInThePrivateCompaniesLocalBook) {
    TDatosMes datos = marzo(QDate(2020, 1, 1));
    datos.movimientos = {.deterioro = 600};
    datos.apertura = {.deterioro = 600};
    for (TCalculador c : kTodos) {
        SCOPED_TRACE(nombre(c));
        esperar(DepreciacionMes(c, datos), monto(c == TCalculador::ActivoP ? 100.00 : 90.00));
    }
}

// The month takes the smaller of its share and what is left, and the mark is set when that uses up
// the remainder. With 11,950 depreciated 50 is left, less than the share of 100; with 11,800 there
// is 200 left, so no mark yet.
TEST(DepreciacionMes, TheEndOfTheLifeTakesOnlyWhatIsLeftAboveTheSalvageAndMarksTheAsset) {
    const struct {
        const char* caso;
        double salvamento;
        double depreciado; // movements and openings of depreciation, half each
        TResultadoMes esperado;
    } casos[] = {
        {"last month's share cut", 0, 11950, {true, 50.00, true, true}},
        {"the month after", 0, 12000, {true, 0, true, true}},
        {"exactly used up", 0, 11900, {true, 100.00, true, true}},
        {"one month before", 0, 11800, monto(100.00)},
        {"cut above the salvage", 1000, 10950, {true, 50.00, true, true}},
        {"used up to the salvage", 1000, 10908.33, {true, 91.67, true, true}},
        {"after the salvage was reached", 1000, 11000, {true, 0, true, true}},
    };
    for (TCalculador c : kTodos) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(nombre(c) + " " + caso.caso);
            TDatosMes datos = marzo(QDate(2014, 1, 1));
            datos.salvamento = caso.salvamento;
            // Split in halves so that a calculator reading only one of the two sources would find
            // too little depreciation and fail.
            datos.movimientos.depreciacion = caso.depreciado / 2;
            datos.apertura.depreciacion = caso.depreciado / 2;
            esperar(DepreciacionMes(c, datos), caso.esperado);
        }
    }
}

TEST(DepreciacionMes, NetCostModeDividesWhatIsLeftByTheRemainingLifeAfterAChange) {
    // 6,000 over a life changed from 60 to 48 months after 20 months of 100; the local books deduct
    // the period row's accumulated depreciation, the second books the depreciation total.
    TDatosMes datos = marzo(QDate(2020, 1, 1));
    // In this mode a change of life makes the divisor the remaining life, not `vutil`.
    datos.costoNeto = true;
    datos.valorCompra = 6000;
    datos.vutil = 48;
    datos.saDepreciacion = 2000;
    datos.movimientos.depreciacion = 2000;
    datos.apertura.depreciacion = 400;
    const struct {
        const char* caso;
        TVidaRemanente remanente;
        double saDepreciacion;
        // `privada` serves both private calculators, whose results agree in this test.
        double local, niif, privada;
    } casos[] = {
        {"month of the change", {48, true}, 2000, 83.33, 75.00, 75.00},
        {"two months later", {46, true}, 2166.66, 83.33, 78.26, 78.26},
        {"nothing left of the life", {0, true}, 2000, 0, 0, 0},
    };
    // Activo deducts `saDepreciacion`: (6,000 - 2,000) / 48 = 83.33, then (6,000 - 2,166.66) / 46
    // = 83.33. The other three deduct 2,000 + 400, giving 3,600 / 48 = 75.00 and 3,600 / 46 =
    // 78.26. A remaining life of zero gives a written zero instead of a division by zero.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        datos.remanente = caso.remanente;
        datos.saDepreciacion = caso.saDepreciacion;
        esperarMontos(datos, {caso.local, caso.niif, caso.privada, caso.privada});
    }
}

// Without a change of life the 3,000 already depreciated is not deducted: 12,000 / 120 x 16 / 30 =
// 53.33. Deducting it would give 40.00. The days of the purchase month still apply in this mode.
TEST(DepreciacionMes, NetCostModeWithoutAChangeDividesTheBaseByTheLife) {
    TDatosMes datos = marzo(QDate(2024, 3, 15));
    datos.costoNeto = true;
    datos.saDepreciacion = 3000;
    datos.movimientos.depreciacion = 3000;
    datos.remanente = {120, false};
    for (TCalculador c : kTodos) {
        SCOPED_TRACE(nombre(c));
        esperar(DepreciacionMes(c, datos), monto(53.33));
    }
}

TEST(DepreciacionMes, RoundingCascadesAndPrivateCompaniesRoundTheBaseAtOnce) {
    // 1,034.49 / 100 = 10.3449: 10.345 at three decimals, then 10.35 (one step would give 10.34).
    TDatosMes datos = marzo(QDate(2020, 1, 1));
    datos.valorCompra = 1034.49;
    datos.vutil = 100;
    for (TCalculador c : kTodos) {
        SCOPED_TRACE(nombre(c) + " cascade");
        esperar(DepreciacionMes(c, datos), monto(10.35));
    }
    // With the net-cost mode and no change the public books divide the base as it stands,
    // 1,000.134 / 12 = 83.3445 giving 83.35; the private books divide 1,000.13, giving 83.34.
    datos.valorCompra = 1000.134;
    datos.vutil = 12;
    datos.costoNeto = true;
    // No change of life, so the base stays whole and only its rounding separates the calculators.
    datos.remanente = {12, false};
    for (TCalculador c : kTodos) {
        SCOPED_TRACE(nombre(c) + " base");
        // 83.3445 becomes 83.345 and then 83.35, while 1,000.13 / 12 = 83.3442 becomes 83.344 and
        // then 83.34.
        esperar(DepreciacionMes(c, datos), monto(EsEmpresaPrivada(c) ? 83.34 : 83.35));
    }
}

// At cost, 12,000 / 10,000 x 500 = 600, but ActivoP divides by the remaining 8,000 and gets 750.
// At net cost the public books use (12,000 - 3,000) / 8,000 x 500 = 562.50, and the private ones
// do not change. Counting 16 days of March would have cut 600 to 320.
TEST(DepreciacionMes, ProductionMultipliesTheMonthsOutputWithoutDaysAndPrivateLocalBooksUseTheRemainingLife) {
    // 12,000 over 10,000 hours, 500 hours this month, bought in the middle of the month; the
    // remaining life found is 8,000 hours after a change.
    TDatosMes datos = marzo(QDate(2024, 3, 15));
    datos.produccion = true;
    datos.vutil = 10000;
    datos.produccionMes = 500;
    datos.remanente = {8000, true};
    datos.saDepreciacion = 3000;
    datos.movimientos.depreciacion = 3000;
    const struct {
        bool costoNeto;
        double local, niif, privada, niifPrivada;
    } casos[] = {
        {false, 600.00, 600.00, 750.00, 600.00},
        {true, 562.50, 562.50, 750.00, 600.00},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.costoNeto ? "net cost" : "cost");
        datos.costoNeto = caso.costoNeto;
        esperarMontos(datos, {caso.local, caso.niif, caso.privada, caso.niifPrivada});
    }
}

// Activo and ActivoNIIF need it at net cost, ActivoP at net cost or by production, and ActivoNIIFP
// at net cost only when not by production. This has to agree with the divisors in the tests above.
TEST(DepreciacionMes, TheRemainingLifeIsAskedForOnlyWhereTheArithmeticUsesIt) {
    const struct {
        TCalculador c;
        bool costoNeto, produccion, usa;
    } casos[] = {
        {TCalculador::Activo, false, false, false},      {TCalculador::Activo, true, false, true},
        {TCalculador::Activo, false, true, false},       {TCalculador::ActivoNIIF, true, true, true},
        {TCalculador::ActivoP, false, true, true},       {TCalculador::ActivoP, true, false, true},
        {TCalculador::ActivoNIIFP, true, true, false},   {TCalculador::ActivoNIIFP, true, false, true},
        {TCalculador::ActivoNIIFP, false, false, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(nombre(caso.c) + (caso.costoNeto ? " net" : "") + (caso.produccion ? " production" : ""));
        EXPECT_EQ(UsaVidaRemanente(caso.c, caso.costoNeto, caso.produccion), caso.usa);
    }
}

// Going back from the newest row, depreciated months at the current life are counted until a
// depreciated row with another life appears, and the count is subtracted: 48 - 2 = 46. If no such
// row appears, the full life is returned with no change, however many months were depreciated.
TEST(RecorrerVidaUtil, CountsTheDepreciatedMonthsSinceTheLatestChangeOfLife) {
    const struct {
        const char* caso;
        // Each row is the life followed by the month's depreciation. The first is the month being
        // calculated, still at zero in these cases.
        std::vector<TFilaVida> filas; // newest first
        TVidaRemanente esperado;
    } casos[] = {
        {"no rows", {}, {0, false}},
        {"no change", {{60, 0}, {60, 100}, {60, 100}}, {60, false}},
        {"month of the change", {{48, 0}, {60, 100}, {60, 100}}, {48, true}},
        {"two months after the change", {{48, 0}, {48, 83.33}, {48, 83.33}, {60, 100}, {60, 100}}, {46, true}},
        {"months without depreciation not counted",
         {{48, 0}, {48, 83.33}, {48, 0}, {48, 0}, {48, 83.33}, {60, 100}},
         {46, true}},
        {"a different life without depreciation is no change", {{48, 0}, {48, 50}, {60, 0}, {48, 50}}, {48, false}},
        {"only the latest change counts", {{36, 0}, {36, 10}, {48, 20}, {60, 30}}, {35, true}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const TVidaRemanente r = RecorrerVidaUtil(caso.filas);
        // Life and flag are checked separately, since a full life of 48 can mean either no change
        // or a change in this very month.
        EXPECT_DOUBLE_EQ(r.vida, caso.esperado.vida);
        EXPECT_EQ(r.cambio, caso.esperado.cambio);
    }
}

} // namespace
