/*
 * Turns one posted line into a list of account increases and decreases. MovimientosLinea first
 * settles which warehouse account applies, then branches on the document type and, for exits, on
 * the exit kind and tenure. A small collector adds the entries in call order and drops accounts
 * that are not set, so the branches need no checks of their own. An unknown document type gives an
 * empty list.
 */
#include "reports/U_ReglaMovimientos.h"

#include <utility>

namespace {

class TMontoMovimientos {
public:
    explicit TMontoMovimientos(double monto) : m_monto(monto) {}
    void Ingreso(const TCuenta& cuenta) { Agregar(cuenta, true); }
    void Egreso(const TCuenta& cuenta) { Agregar(cuenta, false); }
    // Callable only on an expiring collector, because it moves the list out and leaves nothing
    // useful behind.
    std::vector<TMovimientoCuenta> Lista() && { return std::move(m_lista); }

private:
    void Agregar(const TCuenta& cuenta, bool ingreso) {
        if (cuenta)
            m_lista.push_back({.Cuenta = *cuenta, .Ingreso = ingreso, .Valor = m_monto});
    }
    double m_monto;
    std::vector<TMovimientoCuenta> m_lista;
};

// The memorandum pair (debit, credit) an exit kind moves; none for the other kinds.
std::optional<std::pair<TCuenta, TCuenta>> CuentasOrden(const QString& tipoSal, const TCuentasMovimiento& g) {
    // These are exit kinds (TipoSal); the RE below is not the document type RE that
    // MovimientosLinea tests in TipoMov.
    if (tipoSal == u"AJ" || tipoSal == u"BJ")
        return std::pair{g.CTA_BNINSDB, g.CTA_BNINSCR};
    if (tipoSal == u"PE" || tipoSal == u"HU")
        return std::pair{g.CTA_BNPERDDB, g.CTA_BNPERCR};
    if (tipoSal == u"DO")
        return std::pair{g.CTA_ORDENDONADB, g.CTA_ORDENDONACR};
    if (tipoSal == u"RE")
        return std::pair{g.CTA_ORDSINIESDB, g.CTA_ORDSINIESCR};
    return std::nullopt;
}

} // namespace

std::vector<TMovimientoCuenta> MovimientosLinea(const TLineaMovimiento& l, TInformeMovimientos informe) {
    const bool porCodigo = informe == TInformeMovimientos::PorCodigoContable;
    const TCuentasGrupo& g = l.Grupo.Inventario;
    const QString tipo = l.TipoMov.trimmed();
    const QString tipoSal = l.TipoSal.trimmed();
    const QString tenencia = l.Leasing.trimmed();
    // In the account code report the line's own flag wins whenever it holds one, even false; the
    // asset's flag is only the fallback.
    const bool reintegrado = porCodigo && l.ReintegradoLinea ? *l.ReintegradoLinea : l.ReintegradoActivo;
    // A returned asset uses CTA_INV_BONE, but falls back to CTA_INV_BO when the group leaves that
    // account unset.
    const TCuenta bodega = reintegrado && g.CTA_INV_BONE ? g.CTA_INV_BONE : g.CTA_INV_BO;
    const TCuenta origen = l.OrigenBodegaPrincipal ? bodega : g.CTA_INV;
    TMontoMovimientos m(l.Monto);
    // With true the pair's first account increases and the second decreases; with false both are
    // reversed, which undoes an earlier exit. Kinds without a pair add nothing.
    const auto orden = [&](bool debitoIngreso) {
        if (const auto par = CuentasOrden(tipoSal, l.Grupo)) {
            if (debitoIngreso) {
                m.Ingreso(par->first);
                m.Egreso(par->second);
            } else {
                m.Egreso(par->first);
                m.Ingreso(par->second);
            }
        }
    };
    if (tipo == u"EN") {
        m.Ingreso(g.CTA_INV_BO);
    } else if (tipo == u"EX") {
        m.Ingreso(g.CTA_EXCR);
        const bool deBodega = porCodigo ? l.OrigenTipoBodega : l.OrigenBodegaPrincipal;
        m.Egreso(l.Leasing == u"EC" ? g.CTA_INV_CO : deBodega ? bodega : g.CTA_INV);
    } else if (tipo == u"SA") {
        if (tipoSal == u"ES") {
            m.Ingreso(g.CTA_INV);
            m.Egreso(bodega);
        } else if (tipoSal == u"LS") {
            m.Ingreso(g.CTA_INV_LE);
            m.Egreso(origen);
        } else if (tipoSal == u"CO") {
            m.Ingreso(g.CTA_INV_CO);
            m.Egreso(origen);
        } else {
            // The tenure decides before the origin does. In the account code report, a BJ exit of
            // 100 from the main warehouse with no tenure gives: bodega down 100, CTA_BNINSDB up
            // 100, CTA_BNINSCR down 100.
            if (tenencia == u"EL" || tenencia == u"L")
                m.Egreso(g.CTA_INV_LE);
            else if (tenencia == u"EC" || tenencia == u"C")
                m.Egreso(g.CTA_INV_CO);
            else if (l.OrigenBodegaPrincipal || l.OrigenTipoBodega)
                m.Egreso(bodega);
            else
                m.Egreso(g.CTA_INV);
            if (porCodigo && !l.Implementacion)
                orden(true);
        }
    } else if (tipo == u"RE") {
        m.Ingreso(bodega);
        // The decrease is left out only in the account code report, for tenure EC or C with
        // EntregaCuentaOrden set.
        if (!porCodigo || !(tenencia == u"EC" || tenencia == u"C"))
            m.Egreso(g.CTA_INV);
        else if (!l.EntregaCuentaOrden)
            m.Egreso(g.CTA_INV_CO);
    } else if (tipo == u"VD") {
        // The sign picks the account but stays in the amount: -50 gives a decrease whose Valor is
        // -50. Zero counts as an increase.
        if (l.Monto >= 0)
            m.Ingreso(l.Mejora ? g.CTA_MEJORADB : g.CTA_VALDB);
        else
            m.Egreso(l.Mejora ? g.CTA_DISMICR : g.CTA_DISCR);
    } else if (porCodigo && tipo == u"RB") {
        m.Ingreso(g.CTA_INV_BONE ? g.CTA_INV_BONE : g.CTA_INV_BO);
        orden(false);
    } else if (porCodigo && tipo == u"CS") {
        orden(false);
    }
    return std::move(m).Lista();
}
