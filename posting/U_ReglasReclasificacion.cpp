/*
 * Builds the account pairs that move an asset's amounts from one accounting group to another. The
 * constructor of TReclasificacionGrupos resolves the accounts and warning texts of both groups
 * once for each kind in a fixed table. Pares then runs for each asset: it selects kinds by tenure,
 * and either has paresTipo append pairs to the caller's buffer or adds a warning there. An account
 * of 0 means not configured throughout. Pairs and resolved kinds point into the static table,
 * which therefore must not change once built.
 */
#include "posting/U_ReglasReclasificacion.h"

#include <cmath>
#include <cstring>

// A column the group does not hold gives 0, so callers cannot tell it from one stored as 0; both
// count as not configured.
int TGrupoReclasificacion::Cuenta(const QString& columna) const {
    const auto it = cuentas.find(columna);
    return it == cuentas.end() ? 0 : it->second;
}

// The text is compared by content, and any name other than "DESTINOGC" gives the origin account.
QVariant TParReclasificacion::Cuenta(const char* grupo) const {
    return std::strcmp(grupo, "DESTINOGC") == 0 ? cuentaDestino : cuentaOrigen;
}

namespace {

using M = TMontoReclasificacion;

// The kinds an asset of that tenure mark moves, as a range of the table.
std::pair<int, int> tiposDeTenencia(const QString& leasing) {
    // Both ends of each range are included. The numbers refer to the numero field of the table, so
    // a new kind must be numbered inside the range of the tenure it belongs to, or Pares will not
    // reach it.
    if (leasing.isEmpty())
        return {1, 13};
    if (leasing == u"L" || leasing == u"EL")
        return {23, 25};
    if (leasing == u"C" || leasing == u"EC")
        return {26, 28};
    // The lower end is above the upper one, so no kind fits: an asset with another mark yields
    // neither pairs nor warnings.
    return {0, -1};
}

// One kind's pairs between two different accounts: the pair of the amount (not zero), and for
// improvements and their decreases a second pair of the asset's opening increase or decrease.
void paresTipo(const TTipoCuentaReclasificacion& tipo, int cuentaDestino, int cuentaOrigen,
               const TActivoReclasificacion& activo, const QString& obs, TBufferReclasificacion& buffer) {
    // Zero amounts leave no pair. The sign is dropped, so -50 and 50 give the same pair of 50;
    // nothing in the pair's amount tells a negative balance from a positive one.
    const auto par = [&](double monto) {
        if (monto != 0)
            buffer.pares.push_back({.tipo = &tipo,
                                    .cuentaOrigen = cuentaOrigen,
                                    .cuentaDestino = cuentaDestino,
                                    .monto = std::fabs(monto),
                                    .terId = activo.terId,
                                    .obs = obs});
    };
    switch (tipo.monto) {
    case M::Compra:
        par(activo.valorComp);
        break;
    case M::Depreciacion:
        // Kind 2 carries the depreciation only when iniciaEnAnoTrabajo is set; the other
        // depreciation kinds carry it in either case.
        if (tipo.numero != 2 || activo.iniciaEnAnoTrabajo)
            par(activo.depreciacion);
        break;
    case M::Valorizacion:
        par(activo.valorizaciones);
        break;
    case M::Desvalorizacion:
        par(activo.desvalorizaciones);
        break;
    case M::Mejora:
        // The two amounts stay separate pairs and are not added up: 300 and 200 give one pair of
        // 300 and one of 200, and if either is zero only the other is written.
        par(activo.mejoras);
        par(activo.aumentoInicial);
        break;
    case M::DisminucionMejora:
        par(activo.disminucionesMejora);
        par(activo.disminucionInicial);
        break;
    }
}

} // namespace

// Built on the first call and kept until the program ends, which is what lets others hold pointers
// to its elements. Kind 1 is the only one without a column and without warning texts: its account
// depends on where the asset is, and Pares passes over it silently when an account is unset.
const std::vector<TTipoCuentaReclasificacion>& TiposCuentaReclasificacion() {
    // The destination's warning of kind 13 reads without the blank before "en".
    static const std::vector<TTipoCuentaReclasificacion> tipos{
        {.numero = 1, .etiqueta = "cta_inv o cta_inv_bo", .origenDebito = false, .monto = M::Compra},
        {.numero = 2,
         .columna = "CTA_DEPEDB",
         .etiqueta = "Depreciación del mes DB",
         .origenDebito = false,
         .monto = M::Depreciacion,
         .faltaOrigen = "Depreciación del mes en el grupo contable ",
         .faltaDestino = "Depreciación del mes en el grupo contable "},
        {.numero = 3,
         .columna = "CTA_DEPECR",
         .etiqueta = "Depreciación del mes CR",
         .origenDebito = true,
         .monto = M::Depreciacion,
         .faltaOrigen = "Depreciación del mes en el grupo contable ",
         .faltaDestino = "Depreciación del mes en el grupo contable "},
        {.numero = 4,
         .columna = "CTA_VALCR",
         .etiqueta = "Valorización CR",
         .origenDebito = true,
         .monto = M::Valorizacion,
         .faltaOrigen = "Valorización en el grupo contable ",
         .faltaDestino = "Valorización en el grupo contable "},
        {.numero = 5,
         .columna = "CTA_VALDB",
         .etiqueta = "Valorización DB",
         .origenDebito = false,
         .monto = M::Valorizacion,
         .faltaOrigen = "Valorización en el grupo contable ",
         .faltaDestino = "Valorización en el grupo contable "},
        {.numero = 6,
         .columna = "CTA_DISDB",
         .etiqueta = "Desvalorizacion DB",
         .origenDebito = false,
         .monto = M::Desvalorizacion,
         .faltaOrigen = "Desvalorizacion en el grupo contable ",
         .faltaDestino = "Desvalorizacion en el grupo contable "},
        {.numero = 7,
         .columna = "CTA_DISCR",
         .etiqueta = "Desvalorizacion CR",
         .origenDebito = true,
         .monto = M::Desvalorizacion,
         .faltaOrigen = "Desvalorizacion mes en el grupo contable ",
         .faltaDestino = "Desvalorizacion en el grupo contable "},
        {.numero = 10,
         .columna = "CTA_MEJORADB",
         .etiqueta = "Mejoras DB",
         .origenDebito = false,
         .monto = M::Mejora,
         .faltaOrigen = "Mejoras DB en el grupo contable ",
         .faltaDestino = "Mejoras DB en el grupo contable "},
        {.numero = 11,
         .columna = "CTA_MEJORACR",
         .etiqueta = "Mejoras CR",
         .origenDebito = true,
         .monto = M::Mejora,
         .faltaOrigen = "Mejoras CR en el grupo contable ",
         .faltaDestino = "Mejoras CR en el grupo contable "},
        {.numero = 12,
         .columna = "CTA_DISMICR",
         .etiqueta = "Disminución CR",
         .origenDebito = true,
         .monto = M::DisminucionMejora,
         .faltaOrigen = "Disminución CR en el grupo contable ",
         .faltaDestino = "Disminución CR en el grupo contable "},
        {.numero = 13,
         .columna = "CTA_DISMIDB",
         .etiqueta = "Disminución DB",
         .origenDebito = false,
         .monto = M::DisminucionMejora,
         .faltaOrigen = "Disminución DB en el grupo contable ",
         .faltaDestino = "Disminución DBen el grupo contable "},
        {.numero = 23,
         .columna = "CTA_INV_LE",
         .etiqueta = "Inventario Leasing",
         .origenDebito = false,
         .monto = M::Compra,
         .faltaOrigen = "Inventario Leasing en el grupo contable ",
         .faltaDestino = "Inventario Leasing en el grupo contable "},
        {.numero = 24,
         .columna = "CTA_DEPLDB",
         .etiqueta = "Deprec. del  mes Leasing",
         .origenDebito = false,
         .monto = M::Depreciacion,
         .faltaOrigen = "Deprec. del  mes Leasing en el grupo contable ",
         .faltaDestino = "Deprec. del  mes Leasing en el grupo contable "},
        {.numero = 25,
         .columna = "CTA_DEPLCR",
         .etiqueta = "Deprec. del  mes Leasing",
         .origenDebito = true,
         .monto = M::Depreciacion,
         .faltaOrigen = "Deprec. del  mes Leasing en el grupo contable ",
         .faltaDestino = "Deprec. del  mes Leasing en el grupo contable "},
        {.numero = 26,
         .columna = "CTA_INV_CO",
         .etiqueta = "Inventario Comodato",
         .origenDebito = false,
         .monto = M::Compra,
         .faltaOrigen = "Inventario Comodato en el grupo contable ",
         .faltaDestino = "Inventario Comodato en el grupo contable "},
        {.numero = 27,
         .columna = "CTA_DEPCDB",
         .etiqueta = "Deprec. del mes Comodato",
         .origenDebito = false,
         .monto = M::Depreciacion,
         .faltaOrigen = "Deprec. del mes Comodato en el grupo contable ",
         .faltaDestino = "Deprec. del mes Comodato en el grupo contable "},
        {.numero = 28,
         .columna = "CTA_DEPCCR",
         .etiqueta = "Deprec. del mes Comodato",
         .origenDebito = true,
         .monto = M::Depreciacion,
         .faltaOrigen = "Deprec. del mes Comodato en el grupo contable ",
         .faltaDestino = "Deprec. del mes Comodato en el grupo contable "},
    };
    return tipos;
}

// Reads all it needs from the two groups here, keeping account numbers and finished texts, so
// Pares looks up no column names for each asset. The entries of m_tipos follow the table's order,
// which is also the order of the pairs and warnings.
TReclasificacionGrupos::TReclasificacionGrupos(const TGrupoReclasificacion& destino,
                                               const TGrupoReclasificacion& origen) {
    for (const TTipoCuentaReclasificacion& tipo : TiposCuentaReclasificacion()) {
        TCuentasTipo& t = m_tipos.emplace_back();
        t.tipo = &tipo;
        // The text ends open because Pares appends the asset's code to it. The label is read as
        // UTF-8 since some labels carry accents.
        t.obs = QStringLiteral("Reclasificacion ") + QString::fromUtf8(tipo.etiqueta) + QStringLiteral(" del Activo: ");
        // Slot 0 serves assets outside the main warehouse and slot 1 those in it. The slots can
        // differ only for kind 1; a kind with its own column gets the same accounts in both.
        for (int enBodega = 0; enBodega < 2; ++enBodega) {
            const QString columna = tipo.columna ? QString::fromLatin1(tipo.columna)
                                    : enBodega   ? QStringLiteral("CTA_INV_BO")
                                                 : QStringLiteral("CTA_INV");
            t.destino[enBodega] = destino.Cuenta(columna);
            t.origen[enBodega] = origen.Cuenta(columna);
            if (!tipo.faltaOrigen || (t.destino[enBodega] != 0 && t.origen[enBodega] != 0))
                continue;
            // One text names one group, the destination first. With both accounts at 0 it asks for
            // the destination's, and the origin's is named only when the destination has its own.
            const bool enOrigen = t.destino[enBodega] != 0;
            t.faltante[enBodega] = QStringLiteral("Debe Configurar la cuenta ") +
                                   QString::fromUtf8(enOrigen ? tipo.faltaOrigen : tipo.faltaDestino) +
                                   (enOrigen ? origen.codigo : destino.codigo) + u' ';
        }
    }
}

// Returns true when at least one warning was added. Pairs of the kinds that were complete are in
// the buffer even then, so the caller has to look at the result before using them. An asset out of
// service adds nothing and returns false.
bool TReclasificacionGrupos::Pares(const TActivoReclasificacion& activo, TBufferReclasificacion& buffer) const {
    if (activo.fueraDeServicio)
        return false;
    const auto [desde, hasta] = tiposDeTenencia(activo.leasing);
    const int lugar = activo.bodegaPrincipal ? 1 : 0;
    bool falta = false;
    for (const TCuentasTipo& t : m_tipos) {
        if (t.tipo->numero < desde || t.tipo->numero > hasta)
            continue;
        const int cuentaDestino = t.destino[lugar];
        const int cuentaOrigen = t.origen[lugar];
        // Accounts 1520 and 1524 give a pair, 1520 on both sides gives nothing because the amount
        // would return to the same account, and 1520 with 0 goes to the warning.
        if (cuentaDestino != 0 && cuentaOrigen != 0) {
            if (cuentaDestino != cuentaOrigen)
                paresTipo(*t.tipo, cuentaDestino, cuentaOrigen, activo, t.obs + activo.codigo, buffer);
        } else if (t.tipo->faltaOrigen) {
            // The asset's amounts are not consulted here, so a missing account is reported even
            // when the amount to move is zero. Each asset that needs the account adds the text
            // again.
            buffer.advertencias << t.faltante[lugar];
            falta = true;
        }
    }
    return falta;
}
