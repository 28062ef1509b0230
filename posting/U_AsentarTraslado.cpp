// Transfers between services (TR) and between warehouses (TB): each asset of the document takes
// the destination service, the receiver as responsible and the line's location over its posting
// range; reversal gives back the origin, the deliverer and the location the line recorded.
#include "posting/U_GlobalAC.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_PasosAsiento.h"

#include "app/U_GlobalC.h"

#include <vector>

namespace {

// A line of the document grouped by asset and pair of locations.
struct TLineaTraslado {
    QVariant matId, ubicacionId, ubicacionOrgId;
};

std::vector<TLineaTraslado> LineasTraslado(TAsiento& a) {
    db::Statement q(a.Empresa(), QStringLiteral("SELECT dd.MATID, m.CODIGO, SUM(dd.COSTOU) total, dd.UBICACIONID, "
                                                "dd.UBICACIONORGID FROM DETRANSA dd JOIN MATERIAL m ON m.MATID = "
                                                "dd.MATID WHERE dd.TRANSAID = ? GROUP BY 1, 2, 4, 5"));
    q.bind(a.Transaid().toInt());
    q.execute(a.Transaccion());
    std::vector<TLineaTraslado> lineas;
    while (q.next())
        lineas.push_back({q.value(0), NuloSiVacio(q.value(3)), NuloSiVacio(q.value(4))});
    return lineas;
}

// TGLobalAC::AsentarTraslado (between services) and TGLobalAC::AsentarTrasladoBodegas (`bodegas`) on the
// state module given, with the engine's checks.
bool AsentarTrasladoEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                       bool interactivo, bool bodegas) {
    TAsiento asiento(global, bodegas ? QStringLiteral("TB") : QStringLiteral("TR"), transaid, asentar, interactivo);
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (bodegas ? motor.ValidarTrasladoBodegas(a.Contexto(), transaid, asentar, interactivo)
                    : motor.ValidarTraslado(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        if (bodegas && !a.TerceroActivo(a.Encabezado(QStringLiteral("RECIBE"))))
            return TResultadoAsiento::Rechazado;
        // The place each asset leaves is recorded with the posting itself, so that a reversal
        // gives back what the asset really had.
        if (asentar)
            a.ValoresOrigen({{"UBICACIONORGID", "UBICACIONID"}});
        std::vector<TLineaTraslado> lineas;
        try {
            lineas = LineasTraslado(a);
        } catch (const db::Error& e) {
            return a.Fallar(QStringLiteral("Advertencia al Asentar el Traslado: "), e);
        }
        const QVariant servicio = a.Encabezado(asentar ? QStringLiteral("DESTINO") : QStringLiteral("ORIGEN"));
        const QVariant responsable = a.Encabezado(asentar ? QStringLiteral("RECIBE") : QStringLiteral("ENTREGA"));
        const QString tabla = QStringLiteral("SALAJUSTES");
        for (const TLineaTraslado& l : lineas) {
            // A transfer between services moves the location only of the lines that give one.
            if (!bodegas && l.ubicacionId.isNull())
                a.ActualizarRango(tabla, QStringLiteral("SERVICIOID = ?, RESPONSABLE = ?"), {servicio, responsable},
                                  l.matId);
            else
                a.ActualizarRango(tabla, QStringLiteral("SERVICIOID = ?, RESPONSABLE = ?, UBICACIONID = ?"),
                                  {servicio, responsable, asentar ? l.ubicacionId : l.ubicacionOrgId}, l.matId);
        }
        a.MarcarAsentado();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

bool TMotorTraslado::AsentarTraslado(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarTrasladoEn(Estado(), Frente(), transaid, asentar, interactivo, false);
}

bool TMotorTraslado::AsentarTrasladoBodegas(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarTrasladoEn(Estado(), Frente(), transaid, asentar, interactivo, true);
}
