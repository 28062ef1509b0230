// Change of the estimate of useful life (CE): each asset of the document takes its new life over
// its posting range, in the second books too for state-owned companies, and its depreciation
// there is cleared in both books for the period processes to compute again; reversal puts the
// lives in force before back.
#include "posting/U_GlobalAC.h"

#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_PasosAsiento.h"

namespace {

// A former life given back: the one saved, 0 when none was.
QVariant VidaAnterior(const QVariant& vida) {
    const QVariant v = NuloSiVacio(vida);
    return v.isNull() ? QVariant(0.0) : v;
}

// TGLobalAC::AsentarCambioEstimacion on the state module given, with the engine's checks.
bool AsentarCambioEstimacionEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                               bool interactivo) {
    TAsiento asiento(global, QStringLiteral("CE"), transaid, asentar, interactivo);
    return Completado(asiento.Ejecutar([&](TAsiento& a) {
        if (motor.ValidarCambioEstimacion(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        const bool segundaVida = a.Global().LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"E";
        if (asentar) {
            a.ValoresOrigen({{"VUTILANT", "VUTIL"}});
            if (segundaVida)
                a.ValoresOrigen({{"VUTILNICSPANT", "VUTIL"}}, QStringLiteral("SALAJUSTESNIIF"));
        }
        const auto lineas =
            LineasDocumento(a, QStringLiteral("dd.MATID, dd.VUTIL, dd.VUTILANT, dd.VUTILNICSP, dd.VUTILNICSPANT"));
        const QString vidaYDepreciacion = QStringLiteral("VUTIL = ?, DEPRECIACION = 0");
        while (lineas->next()) {
            const QVariant matId = lineas->value(0);
            a.ActualizarRango(QStringLiteral("SALAJUSTES"), vidaYDepreciacion,
                              {asentar ? lineas->value(1) : VidaAnterior(lineas->value(2))}, matId);
            if (segundaVida)
                a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), vidaYDepreciacion,
                                  {asentar ? lineas->value(3) : VidaAnterior(lineas->value(4))}, matId);
            else
                a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("DEPRECIACION = 0"), {}, matId);
        }
        a.MarcarAsentado();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

bool TMotorCambioEstimacion::AsentarCambioEstimacion(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarCambioEstimacionEn(Estado(), Frente(), transaid, asentar, interactivo);
}
