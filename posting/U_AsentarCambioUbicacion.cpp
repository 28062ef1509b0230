// Change of location (UB): each asset of the document takes the destination location in both
// books over its posting range; reversal gives back the origin location.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_PasosAsiento.h"

#include <optional>

bool TGLobalAC::AsentarCambioUbicacion(const QString& transaid, bool asentar, bool interactivo) const {
    TGlobalC& global = *GlobalC;
    db::Transaction t(global.Datos().BDActual, global.Transaccion);
    const TCabeceraAsiento cabecera = LeerCabeceraAsiento(t, transaid);
    std::vector<std::pair<QVariant, QString>> lineas;
    for (const auto q = LineasDocumento(t, transaid, QStringLiteral("dd.MATID, m.CODIGO")); q->next();)
        lineas.emplace_back(q->value(0), q->asString(1).trimmed());
    std::optional<interaction::ProgressRun> progreso;
    if (interactivo)
        progreso.emplace(QString(), QString(), static_cast<int>(lineas.size()) + 3);
    const QVariant ubicacion = asentar ? cabecera.ubicaDestino : cabecera.ubicacionId;
    TEscrituraRango libros(t, global, QStringLiteral("SALAJUSTES"), {QStringLiteral("UBICACIONID")});
    TEscrituraRango librosNiif(t, global, QStringLiteral("SALAJUSTESNIIF"), {QStringLiteral("UBICACIONID")});
    for (const auto& [matId, codigo] : lineas) {
        if (progreso)
            progreso->step();
        try {
            libros.Escribir(matId, {ubicacion});
            librosNiif.Escribir(matId, {ubicacion});
        } catch (const db::Error& e) {
            const QString texto =
                QStringLiteral("Advertencia al actualizar el Material : ") + codigo + QStringLiteral("\n\n");
            progreso.reset();
            if (interactivo)
                interaction::service().error(texto + TextoErrorAsiento(e));
            else
                global.EscribirAdvertencia(texto);
            return true; // rolled back: no asset of the document has moved
        }
    }
    SellarAsiento(t, transaid, asentar);
    t.commit();
    return false;
}
