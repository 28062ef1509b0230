/*
 * Works out where the accounting databases are from the settings and points the shared connections
 * of TDatosC at them: BDContable for the live link, BDLogCont for its log, BDAnterior for checks
 * and BDZarn for the sibling product. Reconectar does most of the closing and reopening.
 * BDContable must have its location before ConectarLogContable runs, because the log's path is
 * derived from it. A database that cannot be opened ends in a message to the user, except in
 * AbrirZarn, which throws. Most TGlobalC methods at the end only forward to the free functions.
 */
#include "app/U_Contable.h"

#include "app/U_AbrirEmpresa.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDate>

namespace {

const QString kSinConexion = QStringLiteral(
    "\n\nPosiblemente un programa FireWall se encuentra ejecutando en el servidor o no está instalado el "
    "Interbase Cliente en esta terminal ");

// The path of the working year's database on this machine; the setting keeps the Windows form.
QString RutaContable(const TGlobalC& global) {
    // The setting's name ends in the year: with AnoTrabajo "2024" it is GAF_RUTACONTA2024.
    return global.Rutas.Ruta(global.LeeVariable(QStringLiteral("GAF_RUTACONTA") + global.AnoTrabajo));
}

QString ServidorContable(const TGlobalC& global) {
    return global.LeeVariable(QStringLiteral("GAF_SERVIDORCONTA"));
}

QString ConServidor(const QString& servidor, const QString& ruta) {
    // A server made only of blanks counts as none. Server " srv " with path /d/c.fdb gives
    // srv:/d/c.fdb; a blank server gives /d/c.fdb.
    const QString s = servidor.trimmed();
    return s.isEmpty() ? ruta : s + u':' + ruta;
}

QString ConServidor(const TGlobalC& global, const QString& ruta) {
    return ConServidor(ServidorContable(global), ruta);
}

void SinConexionContable(const QString& ubicacion) {
    interaction::service().error(QStringLiteral("Imposible conectar con la base de datos Contable: ") + ubicacion +
                                 kSinConexion);
}

db::Credentials CredencialesContable(const TGlobalC& global) {
    return db::Credentials{global.Datos().Credenciales().user, global.ClaveBaseDatos};
}

// Points the connection at the location and opens it; the database's error when it cannot.
void Reconectar(db::Attachment& conexion, const QString& ubicacion) {
    // The location is set before the attempt to open, so after a failure the connection is closed
    // but already points at the new place. ConectarContable relies on this for the log.
    conexion.close();
    conexion.setLocation(ubicacion);
    conexion.open();
}

} // namespace

QString UbicacionContable(const TGlobalC& global) {
    return UbicacionContable(global, global.LeeVariable(QStringLiteral("GAF_RUTACONTA") + global.AnoTrabajo),
                             ServidorContable(global));
}

QString UbicacionContable(const TGlobalC& global, const QString& ruta, const QString& servidor) {
    const QString local = global.Rutas.Ruta(ruta);
    // Tested before the server is added: a server with no path would otherwise give "srv:", which
    // callers that look for an empty location would take for a configured one.
    return local.isEmpty() ? QString() : ConServidor(servidor, local);
}

bool ConectarContable(const TGlobalC& global, const QString& ruta, const QString& servidor) {
    const QString ubicacion = UbicacionContable(global, ruta, servidor);
    // A year without a path has no accounting link to test, and that is not treated as a failure.
    if (ubicacion.isEmpty())
        return true;
    try {
        db::Attachment prueba(ubicacion, CredencialesContable(global));
        prueba.open();
    } catch (const db::Error&) {
        SinConexionContable(ubicacion);
        return false;
    }
    return true;
}

bool ConectarContable(TGlobalC& global) {
    const QString ubicacion = UbicacionContable(global);
    if (ubicacion.isEmpty())
        return true;
    TDatosC& datos = global.Datos();
    bool conectada = true;
    try {
        datos.BDContable.setCredentials(CredencialesContable(global));
        Reconectar(datos.BDContable, ubicacion);
        // Inside the same try, so a database error while settling limbo transactions also counts
        // as a failed link.
        UAbrirEmpresa::ResolverLimbo(datos.BDContable);
    } catch (const db::Error&) {
        SinConexionContable(ubicacion);
        conectada = false;
    }
    // Called after a failed link too, since BDContable's location is set by then. A failure of the
    // log shows its own message and does not change the result.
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

void SeguirAnoContable(TGlobalC& global) {
    const db::Attachment& conta = global.Datos().BDContable;
    const QString ubicacion = UbicacionContable(global);
    // All three conditions are needed: a closed link stays closed, a year without a path leaves
    // the link where it is, and an unchanged location avoids a needless reconnection.
    if (conta.isOpen() && !ubicacion.isEmpty() && conta.location() != ubicacion)
        global.ContaConectada = ConectarContable(global);
}

bool ValidarIntegracionContable(TGlobalC& global) {
    TDatosC& datos = global.Datos();
    const QString ubicacion = ConServidor(global, RutaContable(global));
    try {
        datos.BDAnterior.setCredentials(datos.Credenciales());
        Reconectar(datos.BDAnterior, ubicacion);
    } catch (const db::Error&) {
        // The year and the database it could not reach, so that the user knows which one to make.
        const QString causa =
            ubicacion.isEmpty()
                ? QString(QStringLiteral("No hay base de datos contable configurada para el año ") + global.AnoTrabajo +
                          QStringLiteral(" (GAF_RUTACONTA") + global.AnoTrabajo + QStringLiteral(")."))
                : QString(QStringLiteral("No se pudo abrir la base de datos contable del año ") + global.AnoTrabajo +
                          QStringLiteral(": ") + ubicacion);
        interaction::service().warning(QStringLiteral("Configure correctamente la integración contable!!!\n\n") +
                                       causa);
        return false;
    }
    // With AnoTrabajo "2024" the limit is 1 January 2024 at 00:00. A movement of 31 December 2023
    // is counted and the check fails; one dated exactly at the limit is not counted.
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
    // The voucher goes into the database just checked.
    SeguirAnoContable(global);
    // Whether the live link could be moved is kept in ContaConectada, not in this result.
    // BDAnterior stays open on the checked database.
    return true;
}

bool AlcanzarContable(TGlobalC& global) {
    TDatosC& datos = global.Datos();
    const QString ubicacion = UbicacionContable(global);
    bool alcanzada = false;
    try {
        // An earlier check can have left this connection open on another database, so it is closed
        // before it is pointed elsewhere.
        datos.BDAnterior.close();
        if (!ubicacion.isEmpty())
            datos.BDAnterior.setLocation(ubicacion);
        datos.BDAnterior.setCredentials(CredencialesContable(global));
        if (!datos.BDAnterior.location().isEmpty()) {
            datos.BDAnterior.open();
            alcanzada = true;
        }
    } catch (const db::Error&) {
    }
    // The flag covers both ways of not getting there, an error caught above and no location to
    // open, so the catch block has nothing to do.
    if (!alcanzada) {
        datos.BDAnterior.close();
        interaction::service().warning(QStringLiteral("Base de Datos: ") + ServidorContable(global) + u':' +
                                       RutaContable(global) + QStringLiteral(" de Oficial NO EXISTE!!!"));
        return false;
    }
    return true;
}

// Deletes the MOVI row with this id when no DEMOVI row refers to it. False means the row was
// deleted; true means nothing was done, either because there is no such row or because it still
// has detail rows.
bool BorrarMovimientoVacio(TGlobalC& global, const QVariant& movId) {
    db::Attachment& conta = global.Datos().BDContable;
    if (conta.scalar(QStringLiteral("SELECT COUNT(MOVID) FROM MOVI WHERE MOVID = ?"), {movId}).toLongLong() == 0)
        return true;
    if (conta.scalar(QStringLiteral("SELECT COUNT(DMVID) FROM DEMOVI WHERE MOVID = ?"), {movId}).toLongLong() > 0)
        return true;
    conta.execute(QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"), {movId});
    return false;
}

QString UbicacionZarn(const TGlobalC& global) {
    return UbicacionContable(global, global.LeeVariable(QStringLiteral("GAF_RUTAZARN")),
                             global.LeeVariable(QStringLiteral("GAF_SERVIDORZARN")));
}

void AbrirZarn(TGlobalC& global) {
    db::Attachment& zarn = global.Datos().BDZarn;
    const QString ubicacion = UbicacionZarn(global);
    if (zarn.isOpen() && zarn.location() == ubicacion)
        return;
    // Closed before the path is tested, so that a missing path also leaves the connection closed.
    zarn.close();
    if (ubicacion.isEmpty())
        throw db::Error(QStringLiteral("No se ha configurado la Ruta de Corvana (GAF_RUTAZARN)"));
    zarn.setCredentials(CredencialesContable(global));
    try {
        Reconectar(zarn, ubicacion);
    } catch (const db::Error&) {
        zarn.close();
        throw;
    }
    // The early return above skips this, so it runs only after a new opening and not while the
    // caller works on a connection that was already open.
    UAbrirEmpresa::ResolverLimbo(zarn);
}

bool ConectarZarn(TGlobalC& global, const QString& mensaje) {
    try {
        AbrirZarn(global);
    } catch (const db::Error&) {
        interaction::service().message(mensaje);
        return false;
    }
    return true;
}

bool TGlobalC::ConectarContable() {
    // The leading :: selects the free function; the bare name would find this member, which takes
    // no arguments.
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

// Gives a text only for module "C" and only when the latest movement falls on a later day than
// fecha. With fecha 10 March and the latest movement on 15 March it carries both dates; with the
// latest on 10 March it is empty.
QString TGlobalC::UltimaOperacion(db::Transaction& transaccion, const QString& modulo, const QDate& fecha) const {
    if (modulo != u"C")
        return {};
    // Run in the caller's transaction, so movements it has written but not yet committed count as
    // well.
    db::Statement q(TDatosC::BaseComprobantes(transaccion), QStringLiteral("SELECT MAX(FECHA) AS DIAOP FROM MOVI"));
    q.execute(transaccion);
    // MAX over an empty table still returns one row, holding null, which becomes an invalid date
    // and then an empty answer. Dropping the time keeps a movement at 15:00 on fecha itself from
    // counting as later.
    const QDate ultima = q.next() && !q.isNull(0) ? q.value(0).toDateTime().date() : QDate();
    q.close();
    if (!ultima.isValid() || ultima <= fecha)
        return {};
    return QStringLiteral(" FEC:") + TLib::TextoFecha(fecha) + QStringLiteral(" DOP:") + TLib::TextoFecha(ultima) +
           QStringLiteral(" MOD:CON");
}
