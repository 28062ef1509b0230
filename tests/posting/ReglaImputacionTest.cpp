/*
 * Checks EfectoLineaImputacion, which turns one document line into the stock columns it changes
 * and the account movements it causes. The function gets everything in a TLineaImputacion and
 * answers with a TEfectoLinea, so no database or fixture state is involved. A table of cases
 * covers the choice by movement kind, exit kind, tenure, origin and sign, and one parameterised
 * test fills a line from each row and compares the whole result. Two more tests change a single
 * line step by step to show which account group and origin win and what happens when an account is
 * empty.
 */
#include "posting/U_ReglaImputacion.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Every account of the group set, each to its own number.
TCuentasGrupo grupoCompleto() {
    // Different numbers let an expected movement show which account the rule chose. In the table
    // 10 stands for assets in service, 11 for the warehouse, 12 for returned assets, 13 for
    // leasing, 14 for comodato and 15 for the other side of an EX exit; 16 to 19 are used by VD
    // alone.
    TCuentasGrupo g;
    g.CTA_INV = 10;
    g.CTA_INV_BO = 11;
    g.CTA_INV_BONE = 12;
    g.CTA_INV_LE = 13;
    g.CTA_INV_CO = 14;
    g.CTA_EXCR = 15;
    g.CTA_MEJORADB = 16;
    g.CTA_VALDB = 17;
    g.CTA_DISMICR = 18;
    g.CTA_DISCR = 19;
    return g;
}

// The services of the cases: the main warehouse, an ordinary service and a warehouse-type one.
enum Origen { Ninguno, Bodega, Servicio, TipoBodega };

// The enumerator's value doubles as the service id. TipoBodega gets an id other than the main
// warehouse's, so only its flag can make the rule treat it as a warehouse. Ninguno leaves Servicio
// unset, which sends the rule to the document's origin.
TOrigenLinea origen(Origen o) {
    TOrigenLinea r;
    if (o != Ninguno)
        r.Servicio = static_cast<int>(o);
    r.TipoBodega = o == TipoBodega;
    return r;
}

// The same accounts moved on by 100: the line's own group.
TCuentasGrupo grupoDeLaLinea() {
    TCuentasGrupo g = grupoCompleto();
    // Reading through **c needs every account to be set, which grupoCompleto guarantees. An
    // account added to the group has to be added to this list too, or it would keep the month's
    // number and the two groups could not be told apart by it.
    for (TCuenta* c : {&g.CTA_INV, &g.CTA_INV_BO, &g.CTA_INV_BONE, &g.CTA_INV_LE, &g.CTA_INV_CO, &g.CTA_EXCR,
                       &g.CTA_MEJORADB, &g.CTA_VALDB, &g.CTA_DISMICR, &g.CTA_DISCR})
        *c = **c + 100;
    return g;
}

struct CasoImputacion {
    const char* nombre;
    const char* tipoMov;
    const char* tipoSal;
    // Blanks around the tenure are ignored, so "L " and " C" work like L and C. Which codes count
    // depends on the movement: a write-off takes both C and EC as comodato, while an EX takes EC
    // only and treats C as an ordinary exit.
    const char* leasing;
    Origen origen; // of the line; the document's is an ordinary service
    bool destinoBodega;
    // Switches the warehouse side to the account of returned assets: an exit into service then
    // takes from 12 and not from 11, while the columns stay the same.
    bool reintegrado;
    // Separates improvements from valuations in VD: an increase goes to 16 or 17, a decrease to 18
    // or 19.
    bool mejora;
    double monto;
    // 1 for posting and -1 for reversal. A reversal keeps the accounts and their in or out side
    // and turns the amount negative; it does not swap the sides.
    int signo;
    const char* columnas;                   // names of the changed columns, each by sign × amount
    // Each entry is the account, true for in or false for out, and the amount.
    std::vector<TMovimientoCuenta> cuentas; // in the order in, out
};

// Columns move by sign × amount, but accounts by sign × the absolute amount. Reversing a RE of -30
// thus gives columns of +30 and account movements of -30. In VD the amount alone picks the
// account, before the sign is applied: -40 is a decrease on 19, moved by 40 when posted and by -40
// when reversed, and zero counts as an increase. In a write-off the tenure comes before the
// origin, so a leased asset leaves 13 even from the warehouse. An EN changes columns but no
// account.
const CasoImputacion casos[] = {
    {"EN into the warehouse", "EN", "", "", Servicio, true, false, false, 100, 1, "DEP_I", {{11, true, 100}}},
    {"EN into a service", "EN", "", "", Servicio, false, false, false, 100, 1, "DEP_I,DEP_E,SER_I", {}},
    {"EX in comodato EC",
     "EX",
     "",
     "EC",
     Bodega,
     false,
     false,
     false,
     100,
     1,
     "COM_E,EXC_I",
     {{15, true, 100}, {14, false, 100}}},
    {"EX tenure C is not EC",
     "EX",
     "",
     "C",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "SER_E,EXC_I",
     {{15, true, 100}, {10, false, 100}}},
    {"EX from the warehouse",
     "EX",
     "",
     "",
     Bodega,
     false,
     false,
     false,
     100,
     1,
     "DEP_E,EXC_I",
     {{15, true, 100}, {11, false, 100}}},
    {"EX from a service",
     "EX",
     "",
     "",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "SER_E,EXC_I",
     {{15, true, 100}, {10, false, 100}}},
    {"SA into service",
     "SA",
     "ES",
     "",
     Bodega,
     false,
     false,
     false,
     100,
     1,
     "DEP_E,SER_I",
     {{10, true, 100}, {11, false, 100}}},
    {"SA leasing from the warehouse",
     "SA",
     "LS",
     "",
     Bodega,
     false,
     false,
     false,
     100,
     1,
     "DEP_E,LEA_I",
     {{13, true, 100}, {11, false, 100}}},
    {"SA leasing from a service",
     "SA",
     "LS",
     "",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "SER_E,LEA_I",
     {{13, true, 100}, {10, false, 100}}},
    {"SA comodato from the warehouse",
     "SA",
     "CO",
     "",
     Bodega,
     false,
     false,
     false,
     100,
     1,
     "DEP_E,COM_I",
     {{14, true, 100}, {11, false, 100}}},
    {"SA comodato from a service",
     "SA",
     "CO",
     "",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "SER_E,COM_I",
     {{14, true, 100}, {10, false, 100}}},
    {"SA write-off in leasing, tenure trimmed",
     "SA",
     "BJ",
     "L ",
     Bodega,
     false,
     false,
     false,
     100,
     1,
     "LEA_E",
     {{13, false, 100}}},
    {"SA write-off in leasing EL",
     "SA",
     "BJ",
     "EL",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "LEA_E",
     {{13, false, 100}}},
    {"SA write-off in comodato, tenure trimmed",
     "SA",
     "BJ",
     " C",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "COM_E",
     {{14, false, 100}}},
    {"SA write-off in comodato EC", "SA", "HU", "EC", Bodega, false, false, false, 100, 1, "COM_E", {{14, false, 100}}},
    {"SA write-off from the warehouse",
     "SA",
     "BJ",
     "",
     Bodega,
     false,
     false,
     false,
     100,
     1,
     "DEP_E",
     {{11, false, 100}}},
    {"SA write-off from a warehouse-type service",
     "SA",
     "DO",
     "N",
     TipoBodega,
     false,
     false,
     false,
     100,
     1,
     "DEP_E",
     {{11, false, 100}}},
    {"SA write-off from a service", "SA", "BJ", "", Servicio, false, false, false, 100, 1, "SER_E", {{10, false, 100}}},
    {"SA into service of a returned asset",
     "SA",
     "ES",
     "",
     Bodega,
     false,
     true,
     false,
     100,
     1,
     "DEP_E,SER_I",
     {{10, true, 100}, {12, false, 100}}},
    {"RE from leasing",
     "RE",
     "",
     "EL",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "DEP_I,LEA_E",
     {{12, true, 100}, {13, false, 100}}},
    {"RE from comodato, tenure trimmed",
     "RE",
     "",
     "C ",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "DEP_I,COM_E",
     {{12, true, 100}, {14, false, 100}}},
    {"RE from a service",
     "RE",
     "",
     "",
     Servicio,
     false,
     false,
     false,
     100,
     1,
     "DEP_I,SER_E",
     {{12, true, 100}, {10, false, 100}}},
    {"VD improvement", "VD", "", "", Servicio, false, false, true, 100, 1, "", {{16, true, 100}}},
    {"VD valuation", "VD", "", "", Servicio, false, false, false, 100, 1, "", {{17, true, 100}}},
    {"VD zero is an increase", "VD", "", "", Servicio, false, false, false, 0, 1, "", {{17, true, 0}}},
    {"VD decrease of an improvement", "VD", "", "", Servicio, false, false, true, -40, 1, "", {{18, false, 40}}},
    {"VD devaluation", "VD", "", "", Servicio, false, false, false, -40, 1, "", {{19, false, 40}}},
    {"VD devaluation reversed", "VD", "", "", Servicio, false, false, false, -40, -1, "", {{19, false, -40}}},
    {"DE moves nothing", "DE", "", "", Bodega, false, false, false, 100, 1, "", {}},
    {"SN moves nothing", "SN", "", "", Bodega, false, false, false, 100, 1, "", {}},
    {"reversal of an exit into service",
     "SA",
     "ES",
     "",
     Bodega,
     false,
     false,
     false,
     100,
     -1,
     "DEP_E,SER_I",
     {{10, true, -100}, {11, false, -100}}},
    {"reversal of a negative amount",
     "RE",
     "",
     "",
     Servicio,
     false,
     false,
     false,
     -30,
     -1,
     "DEP_I,SER_E",
     {{12, true, -30}, {10, false, -30}}},
    {"origin of the document when the line has none",
     "EX",
     "",
     "",
     Ninguno,
     false,
     false,
     false,
     100,
     1,
     "SER_E,EXC_I",
     {{15, true, 100}, {10, false, 100}}},
};

class ReglaImputacion : public ::testing::TestWithParam<CasoImputacion> {};

TEST_P(ReglaImputacion, MovesTheColumnsAndAccountsOfItsRow) {
    const CasoImputacion& c = GetParam();
    TLineaImputacion linea;
    linea.TipoMov = QString::fromLatin1(c.tipoMov);
    linea.TipoSal = QString::fromLatin1(c.tipoSal);
    linea.Leasing = QString::fromLatin1(c.leasing);
    linea.Bodega = Bodega;
    linea.OrigenLinea = origen(c.origen);
    // Fixed to the ordinary service for every row, so it shows only where the line has no origin
    // of its own; that row expects SER_E and account 10.
    linea.OrigenDocumento = origen(Servicio);
    linea.Destino = c.destinoBodega ? Bodega : Servicio;
    linea.Reintegrado = c.reintegrado;
    linea.Mejora = c.mejora;
    linea.Monto = c.monto;
    linea.Signo = c.signo;
    linea.GrupoMes = grupoCompleto();
    const TEfectoLinea efecto = EfectoLineaImputacion(linea);

    // Without SkipEmptyParts an empty text would give a list holding one empty name instead of an
    // empty list.
    const QStringList esperadas = QString::fromLatin1(c.columnas).split(u',', Qt::SkipEmptyParts);
    // Goes through all columns and not just the expected ones, so a column moved by mistake fails
    // as well. An unset column is not the same as one moved by zero.
    for (int i = 0; i < kColumnasMovimiento; ++i) {
        const QString columna = QString::fromLatin1(NombresColumnasMovimiento[static_cast<size_t>(i)]);
        SCOPED_TRACE(columna.toStdString());
        if (esperadas.contains(columna)) {
            // An assertion, because the next line reads the value and must not do so when there is
            // none.
            ASSERT_TRUE(efecto.Columnas[static_cast<size_t>(i)].has_value());
            EXPECT_DOUBLE_EQ(*efecto.Columnas[static_cast<size_t>(i)], c.signo * c.monto);
        } else {
            EXPECT_FALSE(efecto.Columnas[static_cast<size_t>(i)].has_value());
        }
    }
    // Compares the full list, so a missing, surplus or misplaced movement fails.
    EXPECT_EQ(efecto.Movimientos, c.cuentas);
}

INSTANTIATE_TEST_SUITE_P(Tabla, ReglaImputacion, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<CasoImputacion>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so two cases must differ in more
                             // than punctuation. "EX in comodato EC" becomes EX_in_comodato_EC.
                             std::string nombre;
                             for (const char* p = info.param.nombre; *p; ++p)
                                 nombre += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return nombre;
                         });

// The line's group wins over the month's; the document's origin stands in for the line's.
TEST(ReglaImputacionGrupo, TheLinesGroupAndTheDocumentsOriginStandInWhenSet) {
    // Signo is left at its default here, and the expected amounts rely on that being 1.
    TLineaImputacion linea;
    linea.TipoMov = QStringLiteral("SA");
    linea.TipoSal = QStringLiteral("BJ");
    linea.Bodega = Bodega;
    linea.OrigenDocumento = origen(Bodega);
    linea.Monto = 80;
    linea.GrupoMes = grupoCompleto();
    // The line has neither origin nor group, so the document's warehouse and the month's accounts
    // apply: 11.
    EXPECT_EQ(EfectoLineaImputacion(linea).Movimientos, (std::vector<TMovimientoCuenta>{{11, false, 80}}));
    linea.GrupoLinea = grupoDeLaLinea();
    // Same warehouse account, now taken from the line's group: 11 + 100.
    EXPECT_EQ(EfectoLineaImputacion(linea).Movimientos, (std::vector<TMovimientoCuenta>{{111, false, 80}}));
    linea.OrigenLinea = origen(Servicio);
    // The line's own origin now overrides the document's warehouse, so the service account of the
    // line's group is used: 10 + 100.
    EXPECT_EQ(EfectoLineaImputacion(linea).Movimientos, (std::vector<TMovimientoCuenta>{{110, false, 80}}));
    // A line group that names no account moves no account, even when the month's group has them.
    linea.GrupoLinea = TCuentasGrupo{};
    // An empty group still counts as set, so there is no falling back to the month's group account
    // by account.
    const TEfectoLinea efecto = EfectoLineaImputacion(linea);
    EXPECT_TRUE(efecto.Movimientos.empty());
    // The stock column moves whether or not an account was found.
    EXPECT_EQ(efecto.Columnas[static_cast<size_t>(TColumnaMovimiento::SER_E)], 80);
}

// The group's account chosen by the rule is empty, or a returned asset meets a group without the
// account of returned assets.
TEST(ReglaImputacionGrupo, AnEmptyAccountMovesNothingAndAReturnedAssetFallsBackToTheWarehouse) {
    TLineaImputacion linea;
    linea.TipoMov = QStringLiteral("SA");
    linea.TipoSal = QStringLiteral("ES");
    linea.Bodega = Bodega;
    linea.OrigenLinea = origen(Bodega);
    linea.Reintegrado = true;
    linea.Monto = 250;
    linea.GrupoMes = grupoCompleto();
    // Removes account 12, which a returned asset would otherwise use; the exit below falls back to
    // the warehouse account 11.
    linea.GrupoMes.CTA_INV_BONE.reset();
    EXPECT_EQ(EfectoLineaImputacion(linea).Movimientos,
              (std::vector<TMovimientoCuenta>{{10, true, 250}, {11, false, 250}}));
    linea.TipoSal = QStringLiteral("BJ");
    // A write-off has only an out side, so one movement is left.
    EXPECT_EQ(EfectoLineaImputacion(linea).Movimientos, (std::vector<TMovimientoCuenta>{{11, false, 250}}));

    linea.TipoMov = QStringLiteral("RE");
    // The line still carries the exit kind BJ and a warehouse origin, yet a RE takes the asset out
    // of service: in at 11, again for want of 12, and out at 10.
    EXPECT_EQ(EfectoLineaImputacion(linea).Movimientos,
              (std::vector<TMovimientoCuenta>{{11, true, 250}, {10, false, 250}}));

    // Without the service account only the out movement drops; the in movement and the SER_E
    // column remain, so the two sides are decided separately.
    linea.GrupoMes.CTA_INV.reset();
    const TEfectoLinea efecto = EfectoLineaImputacion(linea);
    EXPECT_EQ(efecto.Movimientos, (std::vector<TMovimientoCuenta>{{11, true, 250}}));
    EXPECT_EQ(efecto.Columnas[static_cast<size_t>(TColumnaMovimiento::SER_E)], 250);

    linea.TipoMov = QStringLiteral("VD");
    // A VD of 250 would go to the valuation account, and with an empty group there is nothing to
    // move and no fallback.
    linea.GrupoMes = TCuentasGrupo{};
    EXPECT_TRUE(EfectoLineaImputacion(linea).Movimientos.empty());
}

} // namespace
