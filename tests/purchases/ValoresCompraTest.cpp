// The amounts a posting recomputes on a stored purchase line and the costs at which the assets
// of a purchase enter the warehouse, without a database.
#include "purchases/U_EntradaActivos.h"
#include "purchases/U_ValoresCompra.h"

#include <gtest/gtest.h>

namespace {

// Feeds literal input to two pure calculations and compares every resulting amount:
// CalcularValoresLinea, which rebuilds the prices of one stored line, and CostosActivosComprados,
// which gives each purchased asset its cost in the local and in the second books. Both follow one
// pattern, a struct holding input and expected output, a table of such rows and a parameterized
// test run once per row. Fields a row leaves out keep the defaults of their struct, so a row names
// just what its rule depends on.
struct TCasoLinea {
    const char* caso;
    TLineaGuardada linea;
    TValoresLinea esperado;
};

const TCasoLinea kLineas[] = {
    {"compound discounts",
     {.precioLista = 100, .descuento = 10, .dctoAdic = 10, .canLista = 1, .tipUnd = "D"},
     {.precioVta = 81, .precioBase = 81, .precioNeto = 81, .parCosto = 81, .parCvta = 81, .canMat = 1}},
    {"four discounts and VAT",
     {.precioLista = 1000,
      .descuento = 10,
      .dctoAdic = 5,
      .descuento3 = 2,
      .descuento4 = 1,
      .canLista = 3,
      .porcIva = 19,
      .tipUnd = "D"},
     {.precioVta = 829.52,
      .precioBase = 829.52,
      .precioIva = 157.61,
      .precioNeto = 987.13,
      .parCosto = 2488.56,
      .parCvta = 2961.39,
      .canMat = 3}},
    {"consumption tax kept on the line",
     {.precioLista = 200, .canLista = 2, .porcIva = 19, .porcIco = 8, .tipUnd = "D"},
     {.precioVta = 200,
      .precioBase = 200,
      .precioIva = 38,
      .precioIco = 16,
      .precioNeto = 254,
      .parCosto = 400,
      .parCvta = 508,
      .canMat = 2}},
    {"base adjustment in the net price",
     {.precioLista = 100, .canLista = 2, .porcIva = 19, .ajusteBase = 0.5, .tipUnd = "D"},
     {.precioVta = 100,
      .precioBase = 100,
      .precioIva = 19,
      .precioNeto = 119.5,
      .parCosto = 200,
      .parCvta = 239,
      .canMat = 2}},
    {"larger unit of twelve",
     {.precioLista = 10, .canLista = 2, .porcIva = 19, .tipUnd = "M", .factor = 12},
     {.precioVta = 10,
      .precioBase = 10,
      .precioIva = 1.9,
      .precioNeto = 11.9,
      .parCosto = 20,
      .parCvta = 23.8,
      .canMat = 24}},
    {"larger unit without factor",
     {.precioLista = 10, .canLista = 2, .tipUnd = "M"},
     {.precioVta = 10, .precioBase = 10, .precioNeto = 10, .parCosto = 20, .parCvta = 20, .canMat = 2}},
    {"zero line counted once at its base, without its adjustment",
     {.porcIva = 19, .ajusteBase = 3, .precioBase = 50, .canMat = 7, .tipUnd = "D"},
     {.precioBase = 50, .precioIva = 9.5, .precioNeto = 62.5, .parCosto = 50, .parCvta = 59.5, .canMat = 0}},
    {"half cents rounded away from zero",
     {.precioLista = 0.125, .canLista = 1, .porcIva = 10, .tipUnd = "D"},
     {.precioVta = 0.13,
      .precioBase = 0.13,
      .precioIva = 0.01,
      .precioNeto = 0.14,
      .parCosto = 0.13,
      .parCvta = 0.14,
      .canMat = 1}},
};

class ValoresLineaTest : public ::testing::TestWithParam<TCasoLinea> {};

TEST_P(ValoresLineaTest, TheLineIsRecomputed) {
    const TCasoLinea& c = GetParam();
    const TValoresLinea v = CalcularValoresLinea(c.linea);
    EXPECT_DOUBLE_EQ(v.precioVta, c.esperado.precioVta);
    EXPECT_DOUBLE_EQ(v.precioBase, c.esperado.precioBase);
    EXPECT_DOUBLE_EQ(v.precioIva, c.esperado.precioIva);
    EXPECT_DOUBLE_EQ(v.precioIco, c.esperado.precioIco);
    EXPECT_DOUBLE_EQ(v.precioNeto, c.esperado.precioNeto);
    EXPECT_DOUBLE_EQ(v.parCosto, c.esperado.parCosto);
    EXPECT_DOUBLE_EQ(v.parCvta, c.esperado.parCvta);
    EXPECT_DOUBLE_EQ(v.canMat, c.esperado.canMat);
}

// GoogleTest takes letters, digits and underscores in a test name, and the case texts hold blanks,
// so rows are named by position: Line1 is the compound discount. A row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Lines, ValoresLineaTest, ::testing::ValuesIn(kLineas),
                         [](const auto& info) { return "Line" + std::to_string(info.index + 1); });

struct TCasoCostos {
    const char* caso;
    std::vector<TActivoComprado> activos;
    TOpcionesCostoActivos opciones;
    std::vector<std::pair<double, double>> costos; // local, second books
};

// Ids of purchase lines. Assets with the same id were bought on one line and repeat its amounts
// and quantity.
const QVariant L1 = 1, L2 = 2;

// Equal shares of 100 over three assets are 33.33, 33.33 and 33.34, so the shares add up exactly;
// they reach the local cost only with adicionalLocal. By value, 70 over a total of 700 adds a
// tenth: 100 becomes 110 and each 300 becomes 330. A total of 0 falls back to equal shares, which
// avoids dividing by it. With an adjustment of 0.01, a line of 100 over 3 gives 33.33, 33.33 and
// 33.34.
const TCasoCostos kCostos[] = {
    {"total over the quantity",
     {{L1, 100, 119, 1, 0}, {L2, 300, 357, 3, 0}, {L2, 300, 357, 3, 0}, {L2, 300, 357, 3, 0}},
     {},
     {{119, 119}, {119, 119}, {119, 119}, {119, 119}}},
    {"without VAT the base, and no share",
     {{L1, 100, 119, 1, 0}, {L2, 200, 238, 2, 0}, {L2, 200, 238, 2, 0}},
     {.sinIva = true, .repartir = 90, .total = 357},
     {{100, 100}, {100, 100}, {100, 100}}},
    {"equal shares, the last takes the rest, only the second books",
     {{L1, 10, 10, 1, 0}, {L1, 10, 10, 1, 0}, {L1, 10, 10, 1, 0}},
     {.repartir = 100, .total = 30},
     {{10, 43.33}, {10, 43.33}, {10, 43.34}}},
    {"equal shares in both books",
     {{L1, 10, 10, 1, 0}, {L1, 10, 10, 1, 0}, {L1, 10, 10, 1, 0}},
     {.adicionalLocal = true, .repartir = 100, .total = 30},
     {{43.33, 43.33}, {43.33, 43.33}, {43.34, 43.34}}},
    {"shares by value of the unit",
     {{L1, 100, 100, 1, 0}, {L2, 600, 600, 2, 0}, {L2, 600, 600, 2, 0}},
     {.porValor = true, .repartir = 70, .total = 700},
     {{100, 110}, {300, 330}, {300, 330}}},
    {"by value with a total of 0: equal shares",
     {{L1, 0, 0, 1, 0}, {L1, 0, 0, 1, 0}},
     {.porValor = true, .repartir = 10, .total = 0},
     {{0, 5}, {0, 5}}},
    {"a base adjustment: the line's last asset takes the rest",
     {{L1, 100, 100, 3, 0.01}, {L1, 100, 100, 3, 0.01}, {L1, 100, 100, 3, 0.01}, {L2, 50, 50, 1, 0}},
     {},
     {{33.33, 33.33}, {33.33, 33.33}, {33.34, 33.34}, {50, 50}}},
};

class CostosActivosTest : public ::testing::TestWithParam<TCasoCostos> {};

TEST_P(CostosActivosTest, EachAssetEntersAtItsCost) {
    const TCasoCostos& c = GetParam();
    const std::vector<TCostoActivo> costos = CostosActivosComprados(c.activos, c.opciones);
    // A wrong count stops the test here, before the loop indexes the expected pairs.
    ASSERT_EQ(costos.size(), c.costos.size());
    for (std::size_t i = 0; i < costos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(costos[i].costoU, c.costos[i].first);
        EXPECT_DOUBLE_EQ(costos[i].costoNiif, c.costos[i].second);
    }
}

INSTANTIATE_TEST_SUITE_P(Costs, CostosActivosTest, ::testing::ValuesIn(kCostos),
                         [](const auto& info) { return "Case" + std::to_string(info.index + 1); });

} // namespace
