// Change of location (UB): each asset of the document takes the destination location in both
// books over its posting range; reversal gives back the origin location.
#include "posting/U_GlobalAC.h"

#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_PasosAsiento.h"

#include <vector>

namespace {

// TGLobalAC::AsentarCambioUbicacion on the state module given, with the engine's checks.
bool AsentarCambioUbicacionEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                              bool interactivo) {
    TAsiento asiento(global, QStringLiteral("UB"), transaid, asentar, interactivo);
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (motor.ValidarCambioUbicacion(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        std::vector<std::pair<QVariant, QString>> lineas;
        for (const auto q = LineasDocumento(a, QStringLiteral("dd.MATID, m.CODIGO")); q->next();)
            lineas.emplace_back(q->value(0), q->asString(1).trimmed());
        a.Progreso(QString(), QString(), static_cast<int>(lineas.size()) + 3);
        const QVariant ubicacion =
            a.Encabezado(asentar ? QStringLiteral("UBICADESTINO") : QStringLiteral("UBICACIONID"));
        for (const auto& [matId, codigo] : lineas) {
            a.Avanzar();
            try {
                for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
                    a.ActualizarRango(QString::fromLatin1(tabla), QStringLiteral("UBICACIONID = ?"), {ubicacion},
                                      matId);
            } catch (const db::Error& e) {
                return a.FallarMaterial(codigo, e); // rolled back: no asset of the document has moved
            }
        }
        a.MarcarAsentado();
        a.Avanzar();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

bool TMotorCambioUbicacion::AsentarCambioUbicacion(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarCambioUbicacionEn(Estado(), Frente(), transaid, asentar, interactivo);
}
