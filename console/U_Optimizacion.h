#pragma once

#include "console/U_Reconstruccion.h"

#include <QString>

class TGlobalC;

namespace db {
class Attachment;
}

// The optimisation of the open company's database ("Optimizar Base de Datos" of the "Base de
// Datos" window): the consistency check, the audit-log purge, the column repairs, the server's
// validation with mending, the rebuild into a fresh database, the swap of the files with a safety
// copy and the structure update run unattended. The windows are asked for by name: "TOptimizar"
// (its values "validar", "optimizar", "actualizar" and "validarNit"), "TBorraLog" (argument
// "texto") and "TErrores" (argument "archivo"; accepted when the errors are to be ignored). The
// company file is replaced only by a whole rebuild, and only while no other connection has it. The
// rebuilt database is removed when the run ends, on every path but the one whose message asks the
// user to put it in place by hand.
namespace UOptimizacion {

// What the purge of the audit log keeps.
enum class TDepuracion { Conservar, UltimoMes, Vaciar };
// The rows of the company's audit log (LogAudi of its log database).
qint64 RegistrosLog(db::Attachment& log);
// The purge, in one transaction: "Dejar solo el último mes" keeps the rows dated in the month of
// the newest one. False, nothing deleted, after the database's message.
bool DepurarLog(db::Attachment& log, TDepuracion opcion);

// The whole run after the dialog; the temporary database made by `crear` (see TReconstruccion).
// True when it ended with "Optimización Finalizada con Exito.".
bool Optimizar(TGlobalC& global, const TReconstruccion::Creador& crear = {});

} // namespace UOptimizacion
