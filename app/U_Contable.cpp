#include "app/U_Contable.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QDate>

namespace {

const QString kSinConexion = QStringLiteral(
    "\n\nPosiblemente un programa FireWall se encuentra ejecutando en el servidor o no está instalado el "
    "Interbase Cliente en esta terminal ");

// The path of the working year's database on this machine; the setting keeps the Windows form.
QString RutaContable(const TGlobalC& global) {
    return global.Rutas.Ruta(global.LeeVariable(QStringLiteral("GAF_RUTACONTA") + global.AnoTrabajo));
}

QString ConServidor(const TGlobalC& global, const QString& ruta) {
    const QString servidor = global.LeeVariable(QStringLiteral("GAF_SERVIDORCONTA")).trimmed();
    return servidor.isEmpty() ? ruta : servidor + u':' + ruta;
}

// Points the connection at the location and opens it; the database's error when it cannot.
void Reconectar(db::Attachment& conexion, const QString& ubicacion) {
    conexion.close();
    conexion.setLocation(ubicacion);
    conexion.open();
}

} // namespace

QString UbicacionContable(const TGlobalC& global) {
    const QString ruta = RutaContable(global);
    return ruta.isEmpty() ? QString() : ConServidor(global, ruta);
}

bool ConectarContable(TGlobalC& global) {
    const QString ubicacion = UbicacionContable(global);
    if (ubicacion.isEmpty())
        return true;
    TDatosC& datos = global.Datos();
    bool conectada = true;
    try {
        datos.BDContable.setCredentials(db::Credentials{datos.Credenciales().user, global.ClaveBaseDatos});
        Reconectar(datos.BDContable, ubicacion);
    } catch (const db::Error&) {
        interaction::service().error(QStringLiteral("Imposible conectar con la base de datos Contable: ") + ubicacion +
                                     kSinConexion);
        conectada = false;
    }
    ConectarLogContable(global);
    return conectada;
}

void ConectarLogContable(TGlobalC& global) {
    TDatosC& datos = global.Datos();
    const QString ubicacion = TRutas::RutaLog(datos.BDContable.location());
    try {
        Reconectar(datos.BDLogCont, ubicacion);
    } catch (const db::Error&) {
        interaction::service().error(QStringLiteral("Imposible conectar con la base de datos de LOG: ") + ubicacion +
                                     kSinConexion);
    }
}

bool ValidarIntegracionContable(TGlobalC& global) {
    TDatosC& datos = global.Datos();
    try {
        datos.BDAnterior.setCredentials(datos.Credenciales());
        Reconectar(datos.BDAnterior, ConServidor(global, RutaContable(global)));
    } catch (const db::Error&) {
        interaction::service().warning(QStringLiteral("Configure correctamente la integración contable!!!"));
        return false;
    }
    const QDate inicio(global.AnoTrabajo.toInt(), 1, 1);
    const qint64 anteriores = datos.BDAnterior
                                  .scalar(QStringLiteral("SELECT COUNT(FECHA) AS VAL FROM MOVI WHERE FECHA < ?"),
                                          {QDateTime(inicio, QTime(0, 0))})
                                  .toLongLong();
    if (anteriores > 0) {
        interaction::service().warning(
            QStringLiteral("Año fiscal de la base de datos de contabilidad menor al año fiscal de activos fijos!!"));
        return false;
    }
    return true;
}

bool BorrarMovimientoVacio(TGlobalC& global, const QVariant& movId) {
    db::Attachment& conta = global.Datos().BDContable;
    if (conta.scalar(QStringLiteral("SELECT COUNT(MOVID) FROM MOVI WHERE MOVID = ?"), {movId}).toLongLong() == 0)
        return true;
    if (conta.scalar(QStringLiteral("SELECT COUNT(DMVID) FROM DEMOVI WHERE MOVID = ?"), {movId}).toLongLong() > 0)
        return true;
    conta.execute(QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"), {movId});
    return false;
}

bool TGlobalC::ConectarContable() {
    return ::ConectarContable(*this);
}

void TGlobalC::ConectarLogContable() {
    ::ConectarLogContable(*this);
}

bool TGlobalC::ValidarIntegracionContable() {
    return ::ValidarIntegracionContable(*this);
}

bool TGlobalC::BorrarMovimientoVacio(const QVariant& movId) {
    return ::BorrarMovimientoVacio(*this, movId);
}
