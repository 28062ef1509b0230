// Transfers between services (TR) and between warehouses (TB): each asset of the document takes
// the destination service, the receiver as responsible and the line's location over its posting
// range; reversal gives back the origin, the deliverer and the location the line recorded.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_PasosAsiento.h"

namespace {

const QString kAdvertencia = QStringLiteral("Advertencia al Asentar el Traslado ");

// A line of the document grouped by asset and pair of locations.
struct TLineaTraslado {
    QVariant matId, ubicacionId, ubicacionOrgId;
};

std::vector<TLineaTraslado> LineasTraslado(db::Transaction& t, const QString& transaid) {
    db::Statement q(t.attachment(), QStringLiteral("SELECT dd.MATID, m.CODIGO, SUM(dd.COSTOU) total, dd.UBICACIONID, "
                                                   "dd.UBICACIONORGID FROM DETRANSA dd JOIN MATERIAL m ON m.MATID = "
                                                   "dd.MATID WHERE dd.TRANSAID = ? GROUP BY 1, 2, 4, 5"));
    q.bind(transaid.trimmed().toInt());
    q.execute(t);
    std::vector<TLineaTraslado> lineas;
    while (q.next())
        lineas.push_back({q.value(0), NuloSiVacio(q.value(3)), NuloSiVacio(q.value(4))});
    return lineas;
}

} // namespace

bool TGLobalAC::AsentarTraslado(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarTrasladoServicios(transaid, asentar, interactivo, false);
}

bool TGLobalAC::AsentarTrasladoBodegas(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarTrasladoServicios(transaid, asentar, interactivo, true);
}

bool TGLobalAC::AsentarTrasladoServicios(const QString& transaid, bool asentar, bool, bool bodegas) const {
    const TGlobalC& global = *GlobalC;
    db::Attachment& base = global.Datos().BDActual;
    if (bodegas) {
        const QString recibe = global.BuscarCampo(transaid.trimmed(), QStringLiteral("TRANSA"),
                                                  QStringLiteral("RECIBE"), QStringLiteral("TRANSAID"));
        if (!global.TerceroActivo(recibe.toInt()))
            return true;
    }
    db::Transaction t(base, global.Transaccion);
    TCabeceraAsiento cabecera;
    std::vector<TLineaTraslado> lineas;
    try {
        cabecera = LeerCabeceraAsiento(t, transaid);
    } catch (const db::Error& e) {
        interaction::service().error(kAdvertencia + QStringLiteral("\n\n") + TextoErrorAsiento(e));
        return true;
    }
    try {
        // The place each asset leaves is recorded with the posting itself, so that a reversal
        // gives back what the asset really had.
        if (asentar)
            GuardarValoresOrigen(t, global, transaid, QStringLiteral("UBICACIONORGID"), QStringLiteral("UBICACIONID"));
        lineas = LineasTraslado(t, transaid);
    } catch (const db::Error& e) {
        interaction::service().error(QStringLiteral("Advertencia al Asentar el Traslado: ") + QStringLiteral("\n\n") +
                                     TextoErrorAsiento(e));
        return true;
    }
    try {
        const QVariant servicio = asentar ? cabecera.destino : cabecera.origen;
        const QVariant responsable = asentar ? cabecera.recibe : cabecera.entrega;
        const QStringList sinUbicacion{QStringLiteral("SERVICIOID"), QStringLiteral("RESPONSABLE")};
        TEscrituraRango soloServicio(t, global, QStringLiteral("SALAJUSTES"), sinUbicacion);
        TEscrituraRango conUbicacion(t, global, QStringLiteral("SALAJUSTES"),
                                     sinUbicacion + QStringList{QStringLiteral("UBICACIONID")});
        for (const TLineaTraslado& l : lineas) {
            // A transfer between services moves the location only of the lines that give one.
            if (!bodegas && l.ubicacionId.isNull())
                soloServicio.Escribir(l.matId, {servicio, responsable});
            else
                conUbicacion.Escribir(l.matId, {servicio, responsable, asentar ? l.ubicacionId : l.ubicacionOrgId});
        }
        SellarAsiento(t, transaid, asentar);
        t.commit();
    } catch (const db::Error& e) {
        interaction::service().error(kAdvertencia + QStringLiteral("\n\n") + TextoErrorAsiento(e));
        return true;
    }
    return false;
}
