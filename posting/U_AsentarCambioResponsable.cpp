// Change of responsible (CR): each asset of the document takes the new responsible, and the
// header's location when it gives one, over its posting range; reversal gives back the current
// responsible and the location the line recorded.
#include "posting/U_GlobalAC.h"

#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_PasosAsiento.h"

namespace {

// TGLobalAC::AsentarCambioResponsable on the state module given, with the engine's checks.
bool AsentarCambioResponsableEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                                bool interactivo) {
    TAsiento asiento(global, QStringLiteral("CR"), transaid, asentar, interactivo);
    return Completado(asiento.Ejecutar([&](TAsiento& a) {
        if (motor.ValidarCambioResponsable(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        const QVariant entrega = a.Encabezado(QStringLiteral("ENTREGA"));
        if (asentar) {
            // The assets must be held by the one who hands them over; an empty responsible is not.
            if (const std::optional<QString> codigo = PrimerActivo(
                    a,
                    QStringLiteral("EXISTS (SELECT 1 FROM SALAJUSTES s WHERE s.MATID = dd.MATID AND s.MES = ? AND "
                                   "s.ANO = ? AND s.RESPONSABLE <> ?)"),
                    {a.Rango().mes, a.Rango().ano, entrega})) {
                interaction::service().error(
                    QStringLiteral("Tercero responsable actual es diferente al responsable del activo ") + *codigo);
                return TResultadoAsiento::Rechazado;
            }
        }
        const QVariant responsable = asentar ? a.Encabezado(QStringLiteral("RECIBE")) : entrega;
        if (!a.TerceroActivo(responsable))
            return TResultadoAsiento::Rechazado;
        if (asentar)
            a.ValoresOrigen({{"UBICACIONORGID", "UBICACIONID"}});
        const QVariant ubicacionCabecera = NuloSiVacio(a.Encabezado(QStringLiteral("UBICACIONID")));
        const auto lineas = LineasDocumento(a, QStringLiteral("dd.MATID, dd.UBICACIONORGID"));
        while (lineas->next()) {
            const QVariant ubicacion = asentar ? ubicacionCabecera : NuloSiVacio(lineas->value(1));
            if (!ubicacionCabecera.isNull() && !ubicacion.isNull())
                a.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("RESPONSABLE = ?, UBICACIONID = ?"),
                                  {responsable, ubicacion}, lineas->value(0));
            else
                a.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("RESPONSABLE = ?"), {responsable},
                                  lineas->value(0));
        }
        a.MarcarAsentado();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

bool TMotorCambioResponsable::AsentarCambioResponsable(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarCambioResponsableEn(Estado(), Frente(), transaid, asentar, interactivo);
}
