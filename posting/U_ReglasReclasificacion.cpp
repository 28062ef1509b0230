#include "posting/U_ReglasReclasificacion.h"

#include <cmath>

int TGrupoReclasificacion::Cuenta(const QString& columna) const {
    const auto it = cuentas.find(columna);
    return it == cuentas.end() ? 0 : it->second;
}

namespace {

using M = TMontoReclasificacion;

// The name a missing account's warning gives it, for the origin and the destination group.
struct TNombreFaltante {
    int numero;
    const char* origen;
    const char* destino;
};
const TNombreFaltante NombresFaltantes[] = {
    {2, "Depreciación del mes", "Depreciación del mes"},
    {3, "Depreciación del mes", "Depreciación del mes"},
    {4, "Valorización", "Valorización"},
    {5, "Valorización", "Valorización"},
    {6, "Desvalorizacion", "Desvalorizacion"},
    {7, "Desvalorizacion mes", "Desvalorizacion"},
    {10, "Mejoras DB", "Mejoras DB"},
    {11, "Mejoras CR", "Mejoras CR"},
    {12, "Disminución CR", "Disminución CR"},
    {13, "Disminución DB", "Disminución DB"},
    {23, "Inventario Leasing", "Inventario Leasing"},
    {24, "Deprec. del  mes Leasing", "Deprec. del  mes Leasing"},
    {25, "Deprec. del  mes Leasing", "Deprec. del  mes Leasing"},
    {26, "Inventario Comodato", "Inventario Comodato"},
    {27, "Deprec. del mes Comodato", "Deprec. del mes Comodato"},
    {28, "Deprec. del mes Comodato", "Deprec. del mes Comodato"},
};

QString textoFaltante(int numero, bool enOrigen, const QString& grupo) {
    for (const TNombreFaltante& n : NombresFaltantes) {
        if (n.numero != numero)
            continue;
        const QString nombre = QString::fromUtf8(enOrigen ? n.origen : n.destino);
        // The destination's line of kind 13 reads without the blank before "en".
        const QString union_ = numero == 13 && !enOrigen ? QStringLiteral("en el grupo contable ")
                                                         : QStringLiteral(" en el grupo contable ");
        return QStringLiteral("Debe Configurar la cuenta ") + nombre + union_ + grupo + u' ';
    }
    return {};
}

// The kinds an asset of that tenure mark moves, as a range of the table.
std::pair<int, int> tiposDeTenencia(const QString& leasing) {
    if (leasing.isEmpty())
        return {1, 13};
    if (leasing == u"L" || leasing == u"EL")
        return {23, 25};
    if (leasing == u"C" || leasing == u"EC")
        return {26, 28};
    return {0, -1};
}

} // namespace

const std::vector<TTipoCuentaReclasificacion>& TiposCuentaReclasificacion() {
    static const std::vector<TTipoCuentaReclasificacion> tipos{
        {1, "", "cta_inv o cta_inv_bo", false, M::Compra},
        {2, "CTA_DEPEDB", "Depreciación del mes DB", false, M::Depreciacion},
        {3, "CTA_DEPECR", "Depreciación del mes CR", true, M::Depreciacion},
        {4, "CTA_VALCR", "Valorización CR", true, M::Valorizacion},
        {5, "CTA_VALDB", "Valorización DB", false, M::Valorizacion},
        {6, "CTA_DISDB", "Desvalorizacion DB", false, M::Desvalorizacion},
        {7, "CTA_DISCR", "Desvalorizacion CR", true, M::Desvalorizacion},
        {10, "CTA_MEJORADB", "Mejoras DB", false, M::Mejora},
        {11, "CTA_MEJORACR", "Mejoras CR", true, M::Mejora},
        {12, "CTA_DISMICR", "Disminución CR", true, M::DisminucionMejora},
        {13, "CTA_DISMIDB", "Disminución DB", false, M::DisminucionMejora},
        {23, "CTA_INV_LE", "Inventario Leasing", false, M::Compra},
        {24, "CTA_DEPLDB", "Deprec. del  mes Leasing", false, M::Depreciacion},
        {25, "CTA_DEPLCR", "Deprec. del  mes Leasing", true, M::Depreciacion},
        {26, "CTA_INV_CO", "Inventario Comodato", false, M::Compra},
        {27, "CTA_DEPCDB", "Deprec. del mes Comodato", false, M::Depreciacion},
        {28, "CTA_DEPCCR", "Deprec. del mes Comodato", true, M::Depreciacion},
    };
    return tipos;
}

bool LineasReclasificacionActivo(const TGrupoReclasificacion& destino, const TGrupoReclasificacion& origen,
                                 const TActivoReclasificacion& activo, TBufferReclasificacion& buffer) {
    if (activo.fueraDeServicio)
        return false;
    const auto [desde, hasta] = tiposDeTenencia(activo.leasing);
    const QString inventario = activo.bodegaPrincipal ? QStringLiteral("CTA_INV_BO") : QStringLiteral("CTA_INV");
    bool falta = false;
    for (const TTipoCuentaReclasificacion& tipo : TiposCuentaReclasificacion()) {
        if (tipo.numero < desde || tipo.numero > hasta)
            continue;
        const QString columna = tipo.numero == 1 ? inventario : QString::fromLatin1(tipo.columna);
        const int cuentaDestino = destino.Cuenta(columna);
        const int cuentaOrigen = origen.Cuenta(columna);
        if (cuentaDestino != 0 && cuentaOrigen != 0) {
            LineaReclasificacionCuenta(cuentaDestino, cuentaOrigen, activo, tipo, buffer);
            continue;
        }
        if (tipo.numero == 1)
            continue;
        const bool enOrigen = cuentaDestino != 0;
        buffer.advertencias << textoFaltante(tipo.numero, enOrigen, enOrigen ? origen.codigo : destino.codigo);
        falta = true;
    }
    return falta;
}

void LineaReclasificacionCuenta(int cuentaDestino, int cuentaOrigen, const TActivoReclasificacion& activo,
                                const TTipoCuentaReclasificacion& tipo, TBufferReclasificacion& buffer) {
    if (cuentaDestino == 0 || cuentaOrigen == 0 || cuentaDestino == cuentaOrigen)
        return;
    const QString obs = QStringLiteral("Reclasificacion ") + QString::fromUtf8(tipo.etiqueta) +
                        QStringLiteral(" del Activo: ") + activo.codigo;
    const auto par = [&](double monto) {
        if (monto == 0)
            return;
        buffer.lineas.push_back({cuentaOrigen, std::fabs(monto), tipo.origenDebito, activo.terId, obs});
        buffer.lineas.push_back({cuentaDestino, std::fabs(monto), !tipo.origenDebito, activo.terId, obs});
    };
    switch (tipo.monto) {
    case M::Compra:
        par(activo.valorComp);
        break;
    case M::Depreciacion:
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
        par(activo.mejoras);
        par(activo.aumentoInicial);
        break;
    case M::DisminucionMejora:
        par(activo.disminucionesMejora);
        par(activo.disminucionInicial);
        break;
    }
}
