#include "documents/U_PasosDocumento.h"

#include "documents/U_DatosDocumentos.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

void RechazarDocumento(const TDocumento& d, const QString& mensaje, const QString& caja) {
    interaction::service().warning(mensaje);
    EnfocarCaja(d, caja);
    throw data::Abort();
}

void EnfocarCaja(const TDocumento& d, const QString& caja) {
    if (d.Ventana.Vista)
        d.Ventana.Vista->focus(caja);
}

bool FormaAbierta(const TDocumento& d) {
    return d.Ventana.Vista != nullptr;
}

bool EnFicha(const TDocumento& d) {
    return FormaAbierta(d) && !(d.Ventana.ListaVisible && d.Ventana.ListaVisible());
}

QString CodigoCaja(const TDocumento& d, const QString& caja) {
    return d.Ventana.Vista ? d.Ventana.Vista->text(caja).trimmed() : QString();
}

QString TerceroDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja, const QString& sinCodigo,
                      bool probarActivo) {
    const QString nit = CodigoCaja(d, caja);
    if (nit.isEmpty())
        RechazarDocumento(d, sinCodigo, caja);
    const QString terId =
        global.BuscarCampo(nit, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
    if (terId.isEmpty())
        RechazarDocumento(d, QStringLiteral("Tercero No existe!"), caja);
    if (probarActivo && !global.TerceroActivo(terId.toInt())) {
        EnfocarCaja(d, caja);
        throw data::Abort();
    }
    return terId;
}

QString ServicioDeCodigo(const TGlobalC& global, const TDocumento& d, const QString& codigo, const QString& caja,
                         const QString& sinCodigo, const QString& noExiste) {
    if (codigo.isEmpty())
        RechazarDocumento(d, sinCodigo, caja);
    const QString id = global.BuscarCampo(codigo, QStringLiteral("SERVICIO"), QStringLiteral("SERVICIOID"),
                                          QStringLiteral("CODSERVI"));
    if (id.isEmpty())
        RechazarDocumento(d, noExiste, caja);
    return id;
}

QString CampoDe(const TGlobalC& global, const QVariant& llave, const QString& tabla, const QString& columna,
                const QString& columnaLlave) {
    return llave.isNull() ? QString() : global.BuscarCampo(llave.toString(), tabla, columna, columnaLlave);
}

QVariant IdONulo(const QString& id) {
    return id.isEmpty() ? QVariant() : QVariant(id.toInt());
}
