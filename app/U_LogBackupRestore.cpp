/*
 * Runs one backup or restore on the database server and tells the user how it ended. Each process
 * holds a TBloqueo for the whole function, does its service call inside Correr, which turns a
 * db::Error into messages and a false result, and reports success through Terminar. The block
 * therefore lasts until the final message has been answered. CopiaAutomatica in the shared
 * TGlobalC carries the outcome of the automatic copy to AlCerrar, which runs later, when the
 * window closes.
 */
#include "app/U_LogBackupRestore.h"

#include "app/U_BloqueoEntrada.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"

namespace ULogBackupRestore {

namespace {

// Built anew for each process, so it takes the server and credentials that are current at that
// moment.
db::Services servicios(const TGlobalC& global) {
    return db::Services(global.Servidor, global.Datos().Credenciales());
}

// Runs the work; a failure's text goes to the log when there is one, to `fin` and to the user.
bool Correr(const Linea& linea, const Linea& fin, const std::function<void()>& trabajo) {
    // Only db::Error becomes a false result; other exceptions pass on to the caller.
    try {
        trabajo();
        return true;
    } catch (const db::Error& e) {
        // Both callbacks are optional, and calling an empty std::function would throw, so each is
        // tested first.
        if (linea)
            linea(e.message());
        if (fin)
            fin(e.message());
        interaction::service().error(e.message());
        return false;
    }
}

// The end told: to `fin` first, so the window says it before the message waits for the user.
void Terminar(const Linea& fin, const QString& texto) {
    if (fin)
        fin(texto);
    interaction::service().information(texto);
}

} // namespace

QString NombreRestaurada(const QString& base, const QDateTime& ahora) {
    // The case is kept: the folders of this file system are case-sensitive.
    QString nombre = base;
    // The search runs from the end, so the last ".GDB" is the one cut, with whatever follows it.
    // "EMP.gdb" restored at 14:07:09 gives "EMPREC-", the day and "-140709.GDB"; a base without
    // the extension is kept whole.
    const qsizetype punto = nombre.lastIndexOf(QStringLiteral(".GDB"), -1, Qt::CaseInsensitive);
    if (punto >= 0)
        nombre.truncate(punto);
    return nombre + QStringLiteral("REC-") + ahora.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
           ahora.toString(QStringLiteral("HHmmss")) + QStringLiteral(".GDB");
}

void EscribirBloqueo(const TGlobalC& global, bool bloqueado) {
    UBloqueoEntrada::Escribir(global.Rutas.Instalacion(), bloqueado);
}

bool CopiaAutomatica(TGlobalC& global, const Linea& linea, const Linea& fin) {
    UBloqueoEntrada::TBloqueo bloqueo(global.Rutas.Instalacion());
    // Options are 0 and output lines are requested regardless of the callback, unlike Backup,
    // which derives that flag from it.
    if (!Correr(linea, fin,
                [&] { servicios(global).backup(global.OrigenCopia, global.DestinoCopia, 0, true, linea); })) {
        // A second message, after the error text Correr has already shown. The true set below
        // keeps AlCerrar from recording the date.
        interaction::service().error(
            QStringLiteral("No se pudo Sacar Copia de seguridad Automática.\n\n Verifique la Ruta de Copias de "
                           "seguridad en Log y Configuracion-Generales o realice la Copia manualmente en la opción "
                           "Base de Datos - Backup-Restore"));
        global.CopiaAutomatica = true;
        return false;
    }
    Terminar(fin, QStringLiteral("Backup Terminado"));
    global.CopiaAutomatica = false;
    return true;
}

bool Backup(TGlobalC& global, const QString& base, const QString& copia, unsigned opciones, const Linea& linea,
            const Linea& fin) {
    UBloqueoEntrada::TBloqueo bloqueo(global.Rutas.Instalacion());
    if (!Correr(linea, fin, [&] { servicios(global).backup(base, copia, opciones, static_cast<bool>(linea), linea); }))
        return false;
    Terminar(fin, QStringLiteral("Backup Terminado"));
    return true;
}

QString Restaurar(TGlobalC& global, const QString& copia, const QString& base, unsigned opciones, const Linea& linea,
                  const Linea& fin) {
    // Fixed once before the work starts, so the name restored to, the name announced and the name
    // returned are the same even if the restore takes minutes.
    const QString destino = NombreRestaurada(base, QDateTime::currentDateTime());
    UBloqueoEntrada::TBloqueo bloqueo(global.Rutas.Instalacion());
    // Never over an existing file, whatever the options say.
    if (!Correr(linea, fin, [&] {
            // The mask clears the Replace bit alone; the caller's other options go through
            // unchanged.
            servicios(global).restore(copia, destino, 8192, opciones & ~unsigned(db::Services::Replace), true, linea);
        }))
        return QString();
    Terminar(fin, QStringLiteral("Restore Terminado. La base de datos se recuperó en ") + destino);
    return destino;
}

// Does nothing unless TipoBackup is "G". The reconnection is tried after a failed copy too; the
// date is written only while CopiaAutomatica is false.
void AlCerrar(TGlobalC& global) {
    if (global.TipoBackup != QStringLiteral("G"))
        return;
    // A database error ends this step silently so that the window can still close. As the
    // reconnection comes first, its failure also leaves GFECULCOP as it was.
    try {
        global.ReconectarEmpresa();
        if (!global.CopiaAutomatica)
            global.GrabaVariable(QStringLiteral("GFECULCOP"), TLib::TextoFecha(QDate::currentDate()));
    } catch (const db::Error&) {
    }
}

void GuardarLog(const QStringList& lineas) {
    interaction::Service& ui = interaction::service();
    interaction::FileRequest pedido;
    pedido.mode = interaction::FileMode::Save;
    pedido.title = QStringLiteral("Save As");
    pedido.filters = {QStringLiteral("Archivos de Log (*.txt)"), QStringLiteral("Todos los Archivos (*.*)")};
    pedido.defaultExtension = QStringLiteral("txt");
    const std::optional<QString> elegido = ui.chooseFile(pedido);
    // Cancelling and a blank name both end here, without a message.
    if (!elegido || elegido->trimmed().isEmpty())
        return;
    const QString nombre = elegido->trimmed();
    try {
        UBloqueoEntrada::EscribirLineas(nombre, lineas);
    } catch (const files::Error& e) {
        ui.error(QStringLiteral("No se pudo escribir el Archivo ") + nombre + QStringLiteral(": ") + e.reason());
        return;
    }
    ui.information(QStringLiteral("Archivo generado con Exito"));
}

} // namespace ULogBackupRestore
