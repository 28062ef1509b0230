// The amounts of a purchase: the line chain, the withholdings, the document totals and what the
// header shows, against the worked examples under both withholding settings.
#include "tests/purchases/CompraPrueba.h"

#include "purchases/U_TotalesCompra.h"

#include <gtest/gtest.h>

// Checks the purchase amounts at two levels: free functions fed with plain structs, and the same
// arithmetic reached through the datasets of CompraPrueba. The line chain turns list price and
// discounts into a unit price, adds the tax and multiplies by the quantity; the document totals
// start from the summed base and VAT and take off withholdings and concepts. Tests that need
// stored rows use TotalesCompraTest and call guardada() before touching lines or header, while the
// plain TEST cases need no database. Expected amounts are literals worked out by hand, so a change
// in the order of rounding shows up as a cent.
class TotalesCompraTest : public CompraPrueba {};

// Traces: the retail invoice line gives 100000 less 10 % less 5 % = 85500, VAT 16245, net 101745,
// and times 3 a cost of 256500 and a value of 305235. The order line takes the 10 % alone, so
// 90000 plus 17100 is 107100, and its cost is 3 x 107100, the same as its value. With quantity and
// price 0 the typed base of 50000 counts once.
TEST_F(TotalesCompraTest, LaCadenaDeLaLineaSigueLosEjemplos) {
    guardada();
    const struct {
        const char* nombre;
        const char* codComp;
        const char* tipund;
        double cantidad, lista, dcto, dctoAdic, baseTecleada;
        std::optional<double> factor;
        double venta, base, iva, neto, costo, valor, canmat;
    } casos[] = {
        {"detal con dos descuentos", "FC", "D", 3, 100000, 10, 5, 0, std::nullopt, 85500, 85500, 16245, 101745, 256500,
         305235, 3},
        {"solo valor", "FC", "D", 0, 0, 0, 0, 50000, std::nullopt, 0, 50000, 9500, 59500, 50000, 59500, 0},
        {"unidad mayor", "FC", "M", 2, 10, 0, 0, 0, 12.0, 10, 10, 1.9, 11.9, 20, 23.8, 24},
        // 1000.15 less 17 % is 830.1245, a half of a cent that no double holds exactly
        {"doce a 1000.15 menos 17 %", "FC", "D", 12, 1000.15, 17, 0, 0, std::nullopt, 830.13, 830.13, 157.73, 987.86,
         9961.56, 11854.32, 12},
        {"pedido: un descuento, costo sobre el neto", "PC", "D", 3, 100000, 10, 5, 0, std::nullopt, 90000, 90000, 17100,
         107100, 321300, 321300, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        lineas().insert();
        lineas().setValue(u"TIPUND", QString::fromLatin1(c.tipund));
        lineas().setValue(u"CANLISTA", c.cantidad);
        lineas().setValue(u"PRECIOLISTA", c.lista);
        lineas().setValue(u"DESCUENTO", c.dcto);
        lineas().setValue(u"DCTOADIC", c.dctoAdic);
        lineas().setValue(u"PRECIOBASE", c.baseTecleada);
        lineas().setValue(u"PORCIVA", 19.0);
        lineas().setValue(u"PORCICO", 0.0);
        // The factor matters for the larger unit alone: 2 units of 12 put 24 in CANMAT, while the
        // cost stays 2 x 10 = 20 because the price is that of the larger unit.
        CalcularLineaCompra(lineas(), QString::fromLatin1(c.codComp), c.factor);
        EXPECT_DOUBLE_EQ(lineas().value(u"PRECIOVTA").toDouble(), c.venta);
        EXPECT_DOUBLE_EQ(lineas().value(u"PRECIOBASE").toDouble(), c.base);
        EXPECT_DOUBLE_EQ(lineas().value(u"PRECIOIVA").toDouble(), c.iva);
        EXPECT_DOUBLE_EQ(lineas().value(u"PRECIONETO").toDouble(), c.neto);
        EXPECT_DOUBLE_EQ(lineas().value(u"PARCOSTO").toDouble(), c.costo);
        EXPECT_DOUBLE_EQ(lineas().value(u"PARCVTA").toDouble(), c.valor);
        EXPECT_DOUBLE_EQ(lineas().value(u"CANMAT").toDouble(), c.canmat);
        EXPECT_EQ(lineas().value(u"DESCUENTO3").isNull(), std::string(c.codComp) == "PC")
            << "an order leaves the other discounts alone";
        // Dropping the unsaved line lets the next case insert a fresh one, so no field of this
        // case leaks into it.
        lineas().cancel();
    }
}

// Income tax and VAT withholdings are percentages, of the base and of the VAT, but ICA is per
// thousand of the base: 256500 x 9.66 / 1000 = 2477.79. The three add up to 16200.54, and 305235
// less that is 289034.46. Rounded to whole units, 6412.5 goes up to 6413 and the total is 305235 -
// 16201 = 289034. Each withholding is rounded before the total is formed.
TEST(TotalesCompra, LosTotalesDelDocumentoBajoAmbosRedondeos) {
    const TTasasCompra tasas{.retIca = 9.66, .retIva = 15, .retFte = 2.5};
    const TLecturaTotales lectura{.formaPago = QStringLiteral("CO"), .base = 256500, .iva = 48735};
    const struct {
        bool unidad;
        double rfte, riva, rica, total;
    } casos[] = {{false, 6412.5, 7310.25, 2477.79, 289034.46}, {true, 6413, 7310, 2478, 289034}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidad);
        const TTotalesCompra t = CalcularTotalesCompra(lectura, tasas, false, c.unidad);
        EXPECT_DOUBLE_EQ(t.base, 256500);
        EXPECT_DOUBLE_EQ(t.iva, 48735);
        EXPECT_DOUBLE_EQ(t.rfte, c.rfte);
        EXPECT_DOUBLE_EQ(t.riva, c.riva);
        EXPECT_DOUBLE_EQ(t.rica, c.rica);
        EXPECT_DOUBLE_EQ(t.total, c.total);
        EXPECT_DOUBLE_EQ(t.contado, c.total);
        EXPECT_DOUBLE_EQ(t.credito, 0);
        EXPECT_DOUBLE_EQ(t.ajusteNeto, 0);
    }
    // Concepts lower the total of an invoice, not its withholdings; an order has none.
    TLecturaTotales conConceptos = lectura;
    // The concepts of 100 come off the invoice total. With the third argument true they are
    // ignored and the total is 289034.46 again, though the three withholdings still apply.
    conConceptos.conceptos = 100;
    EXPECT_DOUBLE_EQ(CalcularTotalesCompra(conConceptos, tasas, false, false).total, 288934.46);
    EXPECT_DOUBLE_EQ(CalcularTotalesCompra(conConceptos, tasas, false, false).riva, 7310.25);
    EXPECT_DOUBLE_EQ(CalcularTotalesCompra(conConceptos, tasas, true, false).total, 289034.46);
}

// The 100 of dtoI is also inside dtoTodos and must not count twice: calRiva shows it with the VAT
// withholding, 7310.25 + 100 = 7410.25, and vrDctos adds it once, to 16300.54. The net is then
// 305235 - 16300.54 = 288934.46.
TEST(TotalesCompra, LoQueMuestraLaCabecera) {
    const TValoresCabecera v{.tieneId = true,
                             .vrBase = 256500,
                             .vrIva = 48735,
                             .total = 288934.46,
                             .vrRfte = 6412.5,
                             .vrRica = 2477.79,
                             .retFte = 2.5,
                             .retIva = 15,
                             .retIca = 9.66,
                             .dtoI = 100,
                             .dtoTodos = 100};
    const TCamposCompra c = CalcularCamposCompra(v, false);
    EXPECT_DOUBLE_EQ(c.vrTotal, 305235);
    EXPECT_DOUBLE_EQ(c.calRfte, 6412.5);
    EXPECT_DOUBLE_EQ(c.calRiva, 7410.25);
    EXPECT_DOUBLE_EQ(c.calRica, 2477.79);
    EXPECT_DOUBLE_EQ(c.vrDctos, 6412.5 + 7310.25 + 2477.79 + 100);
    EXPECT_DOUBLE_EQ(c.neto, 288934.46);
    EXPECT_DOUBLE_EQ(c.netoIva, 48735);
    // A simplified-regime supplier is owed the base less the payable concepts (not its VAT
    // withholdings) and the withholdings on the base.
    TValoresCabecera s = v;
    s.simplificado = true;
    // The leading 0 is what remains of the concepts, since the whole 100 is a VAT withholding. The
    // supplier is owed 247609.71, with no VAT in it.
    EXPECT_DOUBLE_EQ(CalcularCamposCompra(s, false).neto, 256500 - (0 + 2477.79 + 6412.5));
    // Without an id nothing is withheld.
    TValoresCabecera nuevo;
    nuevo.vrBase = 10;
    EXPECT_DOUBLE_EQ(CalcularCamposCompra(nuevo, true).calRfte, 0);
    EXPECT_DOUBLE_EQ(CalcularCamposCompra(nuevo, true).vrDctos, 0);
}

TEST_F(TotalesCompraTest, LasRetencionesDeLaVentanaSobreLaCabeceraEditada) {
    const QVariant id = guardada();
    // The concept line goes in before the header is edited, so its 100 lowers both expected
    // totals: 289034.46 to 288934.46, and 289034 to 288934.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXDTO (KARDEXID, CONCID, VALORDTO) SELECT ?, CONCID, "
                                            "100 FROM CONCEPTO WHERE CODIGO = 'RR'"),
                             {id});
    for (bool unidad : {false, true}) {
        SCOPED_TRACE(unidad);
        m_motor.RedondearRetenciones = unidad;
        editar(cabecera());
        cabecera().setValue(u"VRBASE", 256500.0);
        cabecera().setValue(u"VRIVA", 48735.0);
        cabecera().setValue(u"VRICONSUMO", 0.0);
        cabecera().setValue(u"AJUSTEBASE", 0.0);
        // A leftover net adjustment of 7 is planted to prove that recalculating clears it; kept,
        // it would shift the total.
        cabecera().setValue(u"AJUSTENETO", 7.0);
        cabecera().setValue(u"RETFTE", 2.5);
        cabecera().setValue(u"RETIVA", 15.0);
        cabecera().setValue(u"RETICA", 9.66);
        m_compras->CalcularTotales();
        EXPECT_DOUBLE_EQ(cabecera().value(u"VRRFTE").toDouble(), unidad ? 6413 : 6412.5);
        EXPECT_DOUBLE_EQ(cabecera().value(u"VRRIVA").toDouble(), unidad ? 7310 : 7310.25);
        EXPECT_DOUBLE_EQ(cabecera().value(u"VRRICA").toDouble(), unidad ? 2478 : 2477.79);
        EXPECT_NEAR(cabecera().value(u"TOTAL").toDouble(), unidad ? 288934 : 288934.46, 1e-6);
        EXPECT_DOUBLE_EQ(cabecera().value(u"AJUSTENETO").toDouble(), 0);
        cabecera().cancel();
    }
}

// The normal line gives a base of 2 x 1000 = 2000 and the value-only line adds its 50000 once, so
// the header reads 52000. VAT at 19 % is 380 + 9500 = 9880 and the total 61880. Multiplying the
// second line by its quantity of 0 would lose it.
TEST_F(TotalesCompraTest, UnaLineaSoloValorCuentaUnaVez) {
    const QVariant id = guardada();
    linea("A1", 2, 1000);
    grabar(lineas());
    lineas().insert();
    lineas().setValue(u"CANLISTA", 0.0);
    lineas().setValue(u"PRECIOLISTA", 0.0);
    lineas().setValue(u"PRECIOBASE", 50000.0);
    lineas().setValue(u"PORCIVA", 19.0);
    lineas().setValue(u"PORCICO", 0.0);
    caja("EdArticulo", "A2");
    caja("edPorcIva", "19");
    m_compras->CalcularLinea();
    grabar(lineas());
    EXPECT_DOUBLE_EQ(kardex(id, "VRBASE").toDouble(), 52000);
    EXPECT_DOUBLE_EQ(kardex(id, "VRIVA").toDouble(), 9880);
    EXPECT_DOUBLE_EQ(kardex(id, "TOTAL").toDouble(), 61880);
}

TEST(TotalesCompra, LosCentavosRedondeanLaMitadAlPar) {
    const struct {
        double valor, esperado;
    } casos[] = {{50003.125, 50003.12}, {2.375, 2.38}, {2.125, 2.12}, {1.006, 1.01}, {400050, 400050}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_DOUBLE_EQ(RedondearCentavos(c.valor), c.esperado);
    }
}
