/*
 * Checks which accounts MovimientosLinea moves for one movement line, by running a table of cases
 * through it under the two kinds of report. Each case becomes a TLineaMovimiento with a group of
 * numbered accounts, and the result is folded into a short text such as "-1 +11 -12" that is
 * compared whole, so accounts, direction and order are tested together. A second test covers
 * accounts that the group does not have. The tests share no changing state.
 */
#include "reports/U_ReglaMovimientos.h"

#include <gtest/gtest.h>

namespace {

// Every account of the group with its own number: 1 CTA_INV, 2 CTA_INV_BO, 3 CTA_INV_BONE,
// 4 CTA_INV_LE, 5 CTA_INV_CO, 6 CTA_EXCR, 7 CTA_MEJORADB, 8 CTA_VALDB, 9 CTA_DISMICR, 10 CTA_DISCR,
// 11/12 the write-off pair, 13/14 the loss pair, 15/16 the donation pair, 17/18 the casualty pair.
TCuentasMovimiento Grupo(bool conBone) {
    // Members not assigned below keep their default, which the rule takes as an account the group
    // lacks. Distinct numbers make a wrong choice of account show up in the result.
    TCuentasMovimiento g;
    g.Inventario.CTA_INV = 1, g.Inventario.CTA_INV_BO = 2, g.Inventario.CTA_INV_LE = 4, g.Inventario.CTA_INV_CO = 5;
    g.Inventario.CTA_EXCR = 6, g.Inventario.CTA_MEJORADB = 7, g.Inventario.CTA_VALDB = 8;
    g.Inventario.CTA_DISMICR = 9, g.Inventario.CTA_DISCR = 10;
    // Without this account a returned asset falls back on account 2: by movement, RE with mark R
    // gives "+3 -1", and with RX it gives "+2 -1".
    if (conBone)
        g.Inventario.CTA_INV_BONE = 3;
    g.CTA_BNINSDB = 11, g.CTA_BNINSCR = 12, g.CTA_BNPERDDB = 13, g.CTA_BNPERCR = 14;
    g.CTA_ORDENDONADB = 15, g.CTA_ORDENDONACR = 16, g.CTA_ORDSINIESDB = 17, g.CTA_ORDSINIESCR = 18;
    return g;
}

// Flags of a case, as letters: P origin is the main warehouse, B origin service kept as a
// warehouse, R asset returned, S line returned "S", N line returned "N", M improvement,
// I implementation document, O GENTREGACOMOCTAORD "S", X group without CTA_INV_BONE.
struct TCaso {
    const char* informe; // "M" by movement, "C" by account code, "MC" both
    const char* tipo;
    const char* tiposal;
    const char* leasing;
    // By account code the line's own returned state wins over the asset's, so for RE the marks NR
    // give "+2 -1" where R alone gives "+3 -1". By movement S does not bring in account 3; only R
    // does.
    const char* marcas;
    double monto;
    // An empty text means that the line must give no movement at all.
    const char* esperado; // "+n" an increase of account n, "-n" a decrease, in order
};

const TCaso kCasos[] = {
    {"MC", "EN", "", "", "", 100, "+2"},
    {"MC", "EX", "", "EC", "P", 100, "+6 -5"},
    {"M", "EX", "", "EC ", "P", 100, "+6 -2"},
    {"M", "EX", "", "", "P", 100, "+6 -2"},
    {"M", "EX", "", "", "B", 100, "+6 -1"},
    {"C", "EX", "", "", "P", 100, "+6 -1"},
    {"C", "EX", "", "", "BR", 100, "+6 -3"},
    {"MC", "EX", "", "", "", 100, "+6 -1"},
    {"MC", "SA", "ES", "", "", 100, "+1 -2"},
    {"MC", "SA", "ES", "", "R", 100, "+1 -3"},
    {"MC", "SA", "LS", "", "P", 100, "+4 -2"},
    {"MC", "SA", "LS", "", "", 100, "+4 -1"},
    {"MC", "SA", "CO", "", "P", 100, "+5 -2"},
    {"MC", "SA", "CO", "", "B", 100, "+5 -1"},
    {"M", "SA", "BJ", " L", "P", 100, "-4"},
    {"M", "SA", "BJ", "EL", "", 100, "-4"},
    {"M", "SA", "BJ", "C", "P", 100, "-5"},
    {"M", "SA", "BJ", "EC", "", 100, "-5"},
    {"M", "SA", "BJ", "", "P", 100, "-2"},
    {"M", "SA", "BJ", "", "B", 100, "-2"},
    {"M", "SA", "BJ", "", "BRX", 100, "-2"},
    {"M", "SA", "BJ", "", "", 100, "-1"},
    {"C", "SA", "BJ", "", "", 100, "-1 +11 -12"},
    {"C", "SA", "AJ", "EC", "", 100, "-5 +11 -12"},
    {"C", "SA", "PE", "", "B", 100, "-2 +13 -14"},
    {"C", "SA", "HU", "", "", 100, "-1 +13 -14"},
    {"C", "SA", "DO", "", "", 100, "-1 +15 -16"},
    {"C", "SA", "RE", "", "", 100, "-1 +17 -18"},
    {"C", "SA", "BJ", "", "I", 100, "-1"},
    {"C", "SA", "XX", "", "", 100, "-1"},
    {"M", "RE", "", "", "R", 100, "+3 -1"},
    {"M", "RE", "", "", "RX", 100, "+2 -1"},
    {"M", "RE", "", "EC", "S", 100, "+2 -1"},
    {"C", "RE", "", "EC", "", 100, "+2 -5"},
    {"C", "RE", "", " C", "O", 100, "+2"},
    {"C", "RE", "", "", "O", 100, "+2 -1"},
    {"C", "RE", "", "", "S", 100, "+3 -1"},
    {"C", "RE", "", "", "SX", 100, "+2 -1"},
    {"C", "RE", "", "", "NR", 100, "+2 -1"},
    {"C", "RE", "", "", "R", 100, "+3 -1"},
    {"MC", "VD", "", "", "", 100, "+8"},
    {"MC", "VD", "", "", "", 0, "+8"},
    {"MC", "VD", "", "", "M", 100, "+7"},
    {"MC", "VD", "", "", "", -100, "-10"},
    {"MC", "VD", "", "", "M", -100, "-9"},
    {"C", "RB", "BJ", "", "", 100, "+3 -11 +12"},
    {"C", "RB", "DO", "", "X", 100, "+2 -15 +16"},
    {"M", "RB", "BJ", "", "", 100, ""},
    {"C", "CS", "BJ", "", "", 100, "-11 +12"},
    {"C", "CS", "RE", "", "I", 100, "-17 +18"},
    {"M", "CS", "BJ", "", "", 100, ""},
    {"MC", "TR", "", "", "", 100, ""},
    {"MC", "DE", "", "", "", 100, ""},
};

TEST(ReglaMovimientosTest, EachKindAndCaseMovesItsAccountsByTheAmountAsStored) {
    for (const TCaso& c : kCasos) {
        // Each letter of informe is one run, so "MC" tests the same line under both reports
        // against one expected text.
        for (const char* informe = c.informe; *informe; ++informe) {
            const QString marcas = QString::fromLatin1(c.marcas);
            // A new line is built for each run, so no mark carries over from the run before.
            TLineaMovimiento l{.TipoMov = QString::fromLatin1(c.tipo),
                               .TipoSal = QString::fromLatin1(c.tiposal),
                               .Leasing = QString::fromLatin1(c.leasing)};
            l.OrigenBodegaPrincipal = marcas.contains(u'P');
            l.OrigenTipoBodega = marcas.contains(u'B');
            l.ReintegradoActivo = marcas.contains(u'R');
            // With neither S nor N the field must stay unset, which is a third state besides true
            // and false; a plain assignment from contains() would lose it.
            if (marcas.contains(u'S'))
                l.ReintegradoLinea = true;
            if (marcas.contains(u'N'))
                l.ReintegradoLinea = false;
            l.Mejora = marcas.contains(u'M');
            l.Implementacion = marcas.contains(u'I');
            l.EntregaCuentaOrden = marcas.contains(u'O');
            l.Monto = c.monto;
            l.Grupo = Grupo(!marcas.contains(u'X'));
            const auto movs = MovimientosLinea(l, *informe == 'M' ? TInformeMovimientos::PorMovimiento
                                                                  : TInformeMovimientos::PorCodigoContable);
            QStringList hechos;
            for (const TMovimientoCuenta& m : movs) {
                hechos << (m.Ingreso ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(m.Cuenta);
                // The amount keeps its sign even in a decrease: a VD of -100 gives "-10" with a
                // Valor of -100, so direction is told by Ingreso and not by the value.
                EXPECT_EQ(m.Valor, c.monto);
            }
            EXPECT_EQ(hechos.join(u' '), QString::fromLatin1(c.esperado))
                << *informe << " " << c.tipo << " " << c.tiposal << " '" << c.leasing << "' " << c.marcas;
        }
    }
}

TEST(ReglaMovimientosTest, AnAccountTheGroupLeavesEmptyGivesNothing) {
    // With a full group this exit gives "-1 +11 -12" by account code. Here 11 is not set, so just
    // that movement drops out and the others keep their order.
    TLineaMovimiento l{.TipoMov = QStringLiteral("SA"), .TipoSal = QStringLiteral("BJ"), .Monto = 10};
    l.Grupo.Inventario.CTA_INV = 1;
    l.Grupo.CTA_BNINSCR = 12;
    const auto movs = MovimientosLinea(l, TInformeMovimientos::PorCodigoContable);
    // Stops the test on a wrong size, since the next lines index the result.
    ASSERT_EQ(movs.size(), 2u);
    EXPECT_EQ(movs[0], (TMovimientoCuenta{.Cuenta = 1, .Ingreso = false, .Valor = 10}));
    EXPECT_EQ(movs[1], (TMovimientoCuenta{.Cuenta = 12, .Ingreso = false, .Valor = 10}));
    // An EN line moves account 2, which a group left at its defaults does not have, so the result
    // is empty.
    EXPECT_TRUE(
        MovimientosLinea({.TipoMov = QStringLiteral("EN"), .Monto = 10}, TInformeMovimientos::PorMovimiento).empty());
}

} // namespace
