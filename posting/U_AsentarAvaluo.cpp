// Appraisal (AV): each asset of the document takes the appraised value over its posting range;
// reversal gives back, over the same range, the value its line recorded before.
#include "posting/U_GlobalAC.h"

#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_PasosAsiento.h"

namespace {

// TGLobalAC::AsentarAvaluo on the state module given, with the engine's checks.
bool AsentarAvaluoEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                     bool interactivo) {
    TAsiento asiento(global, QStringLiteral("AV"), transaid, asentar, interactivo);
    return Completado(asiento.Ejecutar([&](TAsiento& a) {
        if (motor.ValidarAvaluo(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        if (asentar)
            a.ValoresOrigen({{"AVALUOANT", "AVALUO"}});
        const auto lineas = LineasDocumento(a, QStringLiteral("dd.MATID, dd.COSTOU, dd.AVALUOANT"));
        while (lineas->next())
            a.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("AVALUO = ?"),
                              {asentar ? lineas->value(1) : lineas->value(2)}, lineas->value(0));
        a.MarcarAsentado();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

bool TMotorAvaluo::AsentarAvaluo(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarAvaluoEn(Estado(), Frente(), transaid, asentar, interactivo);
}
