// Change of responsible (CR): each asset of the document takes the new responsible, and the
// header's location when it gives one, over its posting range; reversal gives back the current
// responsible and the location the line recorded.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_PasosAsiento.h"

bool TGLobalAC::AsentarCambioResponsable(const QString& transaid, bool asentar, bool) const {
    const TGlobalC& global = *GlobalC;
    const int id = transaid.trimmed().toInt();
    db::Transaction t(global.Datos().BDActual, global.Transaccion);
    const TCabeceraAsiento cabecera = LeerCabeceraAsiento(t, transaid);
    if (asentar) {
        // The assets must be held by the one who hands them over; an empty responsible is not.
        db::Statement q(t.attachment(),
                        QStringLiteral("SELECT m.CODIGO FROM DETRANSA dd JOIN MATERIAL m ON m.MATID = dd.MATID JOIN "
                                       "SALAJUSTES s ON s.MATID = dd.MATID AND s.MES = ? AND s.ANO = ? WHERE "
                                       "dd.TRANSAID = ? AND s.RESPONSABLE <> ? ORDER BY dd.DETRANSAID"));
        q.bind(global.PeriodoActual(), global.AnoDeTrabajo(), id, cabecera.entrega);
        q.execute(t);
        if (q.next()) {
            interaction::service().error(
                QStringLiteral("Tercero responsable actual es diferente al responsable del activo ") +
                q.asString(0).trimmed());
            return false;
        }
        q.close();
    }
    const QVariant responsable = asentar ? cabecera.recibe : cabecera.entrega;
    if (!global.TerceroActivo(responsable))
        return false;
    if (asentar)
        GuardarValoresOrigen(t, global, transaid, QStringLiteral("UBICACIONORGID"), QStringLiteral("UBICACIONID"));
    const auto lineas = LineasDocumento(t, transaid, QStringLiteral("dd.MATID, dd.UBICACIONORGID"));
    TEscrituraRango soloResponsable(t, global, QStringLiteral("SALAJUSTES"), {QStringLiteral("RESPONSABLE")});
    TEscrituraRango conUbicacion(t, global, QStringLiteral("SALAJUSTES"),
                                 {QStringLiteral("RESPONSABLE"), QStringLiteral("UBICACIONID")});
    const bool mueveUbicacion = !NuloSiVacio(cabecera.ubicacionId).isNull();
    while (lineas->next()) {
        const QVariant matId = lineas->value(0);
        const QVariant ubicacion = asentar ? cabecera.ubicacionId : NuloSiVacio(lineas->value(1));
        if (mueveUbicacion && !ubicacion.isNull())
            conUbicacion.Escribir(matId, {responsable, ubicacion});
        else
            soloResponsable.Escribir(matId, {responsable});
    }
    SellarAsiento(t, transaid, asentar);
    t.commit();
    return true;
}
