#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TGlobalC;

// What the backup window TLogBackupRestore does: one backup or restore through the services
// interface, its output lines handed over one by one, the block flag of the installation
// settings written "S" while it works and "N" afterwards (UBloqueoEntrada), and its closing step.
namespace ULogBackupRestore {

using Linea = std::function<void(const QString& linea)>;

// The name a restore gives the database: cut before ".GDB" (any case), then "REC-",
// yyyymmdd, "-", HHmmss and ".GDB": a new name every second, so a retry is not refused.
QString NombreRestaurada(const QString& base, const QDateTime& ahora);
// Rewrites the BLOQENTRADA= line of ADMINBD.inf in the installation folder.
void EscribirBloqueo(const TGlobalC& global, bool bloqueado);

// The three processes hand each output line to `linea` as it comes and, when the process ended,
// its outcome (the final message or the error's text) to `fin`, before the message is shown.

// The automatic backup of OrigenCopia into DestinoCopia; CopiaAutomatica false on success.
bool CopiaAutomatica(TGlobalC& global, const Linea& linea, const Linea& fin = {});
// The backup the console chose: the database (as the server sees it) into the backup file with the
// options given, its output lines to `linea` when there is one; "Backup Terminado", or the error.
bool Backup(TGlobalC& global, const QString& base, const QString& copia, unsigned opciones, const Linea& linea,
            const Linea& fin = {});
// A restore into a new file named by NombreRestaurada; the name on success, empty on failure.
QString Restaurar(TGlobalC& global, const QString& copia, const QString& base, unsigned opciones, const Linea& linea,
                  const Linea& fin = {});
// Closing: reconnects the company chosen last and records the date of a successful backup.
void AlCerrar(TGlobalC& global);
// "Guardar": writes the log lines to a text file chosen by the user.
void GuardarLog(const QStringList& lineas);

} // namespace ULogBackupRestore
