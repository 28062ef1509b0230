/*
 * Checks the settings the engine depends on, stopping with a warning at the first gap, and passes
 * the movement summary work to a TImputacion built for each call on the caller's transaction and
 * the engine's state.
 */
#include "posting/U_GlobalAC.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "posting/U_Imputacion.h"

bool TGLobalAC::ConfiguracionCompleta() const {
    const TGlobalC& global = Estado();
    interaction::Service& ui = interaction::service();
    // The connection counts only while the integration is "S"; with it off, a missing one does not
    // stop the check.
    if (global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")) == u"S" && !global.ContaConectada) {
        ui.warning(QStringLiteral("Debe acceder al Menu Archivo/Configuracion/Generales y configurar la integracion "
                                  "contable !!"));
        return false;
    }
    // Either value missing is enough to refuse: a month without its year fails too.
    if (global.LeeVariable(QStringLiteral("GAF_MESINI")).isEmpty() ||
        global.LeeVariable(QStringLiteral("GAF_ANOINI")).isEmpty()) {
        ui.warning(QStringLiteral("Debe acceder al Menu Archivo/Configuracion/Generales y configurar Saldos Iniciales "
                                  "Acumulados al Mes de y Año !!"));
        return false;
    }
    if (global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")).isEmpty() ||
        global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")).isEmpty()) {
        ui.warning(QStringLiteral("Debe Reiniciar la Aplicacion Para Refrescar Las Configuracion del Sistema!!"));
        return false;
    }
    return true;
}

bool TGLobalAC::RecalcularMovimientosImputacion(db::Transaction& transaccion, const QString& transaid,
                                                const QString& accion) const {
    TImputacion(transaccion, Estado()).Recalcular(transaid, accion);
    return true;
}

void TGLobalAC::SaldoInicialImputacion(db::Transaction& transaccion) const {
    TImputacion(transaccion, Estado()).SaldoInicial();
}

void TGLobalAC::ImputarAumentosLeasingComodato(db::Transaction& transaccion) const {
    TImputacion(transaccion, Estado()).AumentosLeasingComodato();
}

void TGLobalAC::ImputarReclasificacion(db::Transaction& transaccion, const QString& transaid,
                                       const QString& accion) const {
    // The id is trimmed in this call alone, so " 12 " arrives as "12"; Recalcular gets its id as
    // given.
    TImputacion(transaccion, Estado()).Reclasificacion(transaid.trimmed(), accion);
}
