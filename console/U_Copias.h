#pragma once

#include <QDateTime>
#include <QString>

class TGlobalC;

// The console's copies of the open company: the compressed copy and its recovery, and the
// database backup and restore through the engine's services, which the backup window
// "TLogBackupRestore" runs.
namespace UCopias {

// The company database file on this machine: the connection's location after its server part.
QString ArchivoEmpresa(const TGlobalC& global);
// The database path as the server sees it: the location after its first ":".
QString BaseServidor(const TGlobalC& global);
// The names proposed: the compressed copy and the backup go into the copies folder, named after
// the company file (without ".GDB"), the date as yyyymmdd and the time as HHmm (the backup's to
// the second, HHmmss, so that a second backup a moment later keeps the first); the safety copy
// a recovery makes goes into the installation's "Copias" folder as "CopiaREC-…" + ".GDB".
QString NombreCopia(TGlobalC& global, const QDateTime& ahora);
QString NombreBackup(TGlobalC& global, const QDateTime& ahora);
QString NombreSeguridad(const TGlobalC& global, const QDateTime& ahora);

// "Aceptar" of the compressed copy under the name typed: the archive written, the date of the
// last copy (GFECULCOP) and the audit row "Hace Copia de Seguridad" recorded once it is whole.
// True when the dialog closes; false after the message of a step that stopped, or when the user
// kept an existing archive of that name.
bool HacerCopia(TGlobalC& global, const QString& nombre);

// "Aceptar" of the recovery of the compressed copy typed: after the question, the copy's database
// (its entry "Copia.ZARN" only) is read into a fresh folder of the work folder, a safety copy of
// the company file is made and the company file is replaced, only while no other connection has
// it open; the audit row "Recupera Copia de Seguridad" once it is in place. The log database is
// not recovered. True when the company file was replaced.
bool RecuperarCopia(TGlobalC& global, const QString& nombre);

// What the backup and restore window hands to the backup window.
struct TPedidoBackup {
    bool restaurar = false;
    QString archivo;              // the backup file, as typed
    unsigned opcionesBackup = 0;  // db::Services::BackupOption
    bool detalladoBackup = false; // the output lines shown
    unsigned opcionesRestore = 0; // db::Services::RestoreOption; "create" is always added
    bool detalladoRestore = true;
};
// "Ejecutar": the name's checks, then the backup window "TLogBackupRestore" with the choice, the
// file, the database as the server sees it, both option sets and both verbose flags. False after
// a message about the file name, which then takes the focus.
bool EjecutarBackupRestore(TGlobalC& global, const TPedidoBackup& pedido);

} // namespace UCopias
