/*
 * Turns one posted line into changes of the asset's movement columns and of account totals, from
 * plain values alone. EfectoLineaImputacion asks regla which columns and accounts apply to the
 * document type, tenure and origin, then puts sign and amount on them. MovimientosReclasificacion
 * stands apart from that choice and pairs the accounts of two groups. No state is kept between
 * calls, and an unset account drops its movement without touching the columns.
 */
#include "posting/U_ReglaImputacion.h"

#include <cmath>

const std::array<const char*, kColumnasMovimiento> NombresColumnasMovimiento = {
    "DEP_I", "DEP_E", "SER_I", "SER_E", "EXC_I", "LEA_I", "LEA_E", "COM_I", "COM_E"};

namespace {

using C = TColumnaMovimiento;

// The columns a line changes and the accounts the cost enters and leaves.
struct TRegla {
    std::vector<C> Columnas;
    TCuenta Entra;
    TCuenta Sale;
};

bool enLeasing(const QString& tenencia) {
    return tenencia == u"EL" || tenencia == u"L";
}
bool enComodato(const QString& tenencia) {
    return tenencia == u"EC" || tenencia == u"C";
}

// The first case that matches returns, so the order of the tests is part of the rule; each result
// lists columns, account entered, account left.
TRegla regla(const TLineaImputacion& linea) {
    // The line's group replaces the month's group whole: an account it leaves unset is not filled
    // in from the month's group.
    const TCuentasGrupo& g = linea.GrupoLinea ? *linea.GrupoLinea : linea.GrupoMes;
    const TOrigenLinea& origen = linea.OrigenLinea.Servicio ? linea.OrigenLinea : linea.OrigenDocumento;
    // Two empty optionals compare equal, so without the first test a missing warehouse and a
    // missing origin would count as a match.
    const bool origenBodega = linea.Bodega && origen.Servicio == linea.Bodega;
    const QString tipo = linea.TipoMov.trimmed();
    const QString tenencia = linea.Leasing.trimmed();
    // The warehouse account of a returned asset is the one of returned assets when the group has
    // it; otherwise the cost goes back to the ordinary warehouse account, as the vouchers do.
    const auto cuentaBodega = [&g](bool reintegrado) {
        return reintegrado && g.CTA_INV_BONE ? g.CTA_INV_BONE : g.CTA_INV_BO;
    };
    const TCuenta bodega = cuentaBodega(linea.Reintegrado);

    if (tipo == u"EN") {
        if (linea.Bodega && linea.Destino == linea.Bodega)
            return {{C::DEP_I}, g.CTA_INV_BO, {}};
        // An entry elsewhere passes through the warehouse columns, in and out, and ends in
        // service, with no account movement.
        return {{C::DEP_I, C::DEP_E, C::SER_I}, {}, {}};
    }
    if (tipo == u"EX") {
        if (linea.Leasing == u"EC")
            return {{C::COM_E, C::EXC_I}, g.CTA_EXCR, g.CTA_INV_CO};
        if (origenBodega)
            return {{C::DEP_E, C::EXC_I}, g.CTA_EXCR, bodega};
        return {{C::SER_E, C::EXC_I}, g.CTA_EXCR, g.CTA_INV};
    }
    if (tipo == u"SA") {
        const QString clase = linea.TipoSal.trimmed();
        if (clase == u"ES")
            return {{C::DEP_E, C::SER_I}, g.CTA_INV, bodega};
        if (clase == u"LS" || clase == u"CO") {
            const bool leasing = clase == u"LS";
            const C entra = leasing ? C::LEA_I : C::COM_I;
            const TCuenta cuenta = leasing ? g.CTA_INV_LE : g.CTA_INV_CO;
            if (origenBodega)
                return {{C::DEP_E, entra}, cuenta, bodega};
            return {{C::SER_E, entra}, cuenta, g.CTA_INV};
        }
        // Tenure is tested before origin, so a leased asset leaves the leasing account even when
        // its origin is a warehouse.
        if (enLeasing(tenencia))
            return {{C::LEA_E}, {}, g.CTA_INV_LE};
        if (enComodato(tenencia))
            return {{C::COM_E}, {}, g.CTA_INV_CO};
        // Any origin marked as a warehouse counts here, while the other cases ask for the main
        // one.
        if (origenBodega || origen.TipoBodega)
            return {{C::DEP_E}, {}, bodega};
        return {{C::SER_E}, {}, g.CTA_INV};
    }
    if (tipo == u"RE") {
        const TCuenta entra = cuentaBodega(true);
        if (enLeasing(tenencia))
            return {{C::DEP_I, C::LEA_E}, entra, g.CTA_INV_LE};
        if (enComodato(tenencia))
            return {{C::DEP_I, C::COM_E}, entra, g.CTA_INV_CO};
        return {{C::DEP_I, C::SER_E}, entra, g.CTA_INV};
    }
    if (tipo == u"VD") {
        // Only accounts change, and a zero amount takes the increase side.
        if (linea.Monto >= 0)
            return {{}, linea.Mejora ? g.CTA_MEJORADB : g.CTA_VALDB, {}};
        return {{}, {}, linea.Mejora ? g.CTA_DISMICR : g.CTA_DISCR};
    }
    return {};
}

} // namespace

TEfectoLinea EfectoLineaImputacion(const TLineaImputacion& linea) {
    const TRegla r = regla(linea);
    TEfectoLinea efecto;
    for (C columna : r.Columnas)
        efecto.Columnas[static_cast<size_t>(columna)] = linea.Signo * linea.Monto;
    // A reversal keeps the direction and negates the value: an EN of 200 into the warehouse with
    // Signo -1 gives DEP_I -200 and an entering movement of -200.
    const double valor = linea.Signo * std::abs(linea.Monto);
    if (r.Entra)
        efecto.Movimientos.push_back({*r.Entra, true, valor});
    if (r.Sale)
        efecto.Movimientos.push_back({*r.Sale, false, valor});
    return efecto;
}

std::vector<TMovimientoCuenta> MovimientosReclasificacion(const TLineaReclasificacion& linea) {
    const auto inventario = [&linea](const TCuentasGrupo& g) { return linea.OrigenBodega ? g.CTA_INV_BO : g.CTA_INV; };
    // The account 0 in each row is a placeholder that the loop overwrites with the real one.
    const std::pair<TCuenta, TMovimientoCuenta> movimientos[] = {
        {inventario(linea.GrupoOrigen), {0, false, linea.Signo * linea.Valor}},
        {inventario(linea.GrupoDestino), {0, true, linea.Signo * linea.Valor}},
        {linea.GrupoOrigen.CTA_MEJORADB, {0, false, linea.Signo * linea.Mejoras}},
        {linea.GrupoDestino.CTA_MEJORADB, {0, true, linea.Signo * linea.Mejoras}},
    };
    std::vector<TMovimientoCuenta> r;
    for (const auto& [cuenta, movimiento] : movimientos) {
        if (!cuenta)
            continue;
        r.push_back(movimiento);
        r.back().Cuenta = *cuenta;
    }
    return r;
}
