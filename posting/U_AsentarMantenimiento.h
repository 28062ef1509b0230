#pragma once

#include <QString>

class TGlobalC;

namespace db {
class Transaction;
}

// The maintenance postings of TGLobalAC on a given state module (a second workstation's own in
// the tests of two users); see TGLobalAC::AsentarProgramacionMantenimiento and its neighbours.
bool AsentarProgramacionMantenimientoEn(const TGlobalC& global, const QString& mantenimientoId, bool asentar);
bool AsentarEjecucionMantenimientoEn(const TGlobalC& global, const QString& mantenimientoId, bool asentar);
// The creation-date test read inside the transaction given, or in a read transaction of its own.
bool VerificarFechaCreacionMantenimientoEn(const TGlobalC& global, db::Transaction& transaccion,
                                           const QString& mantenimientoId, const QString& accion);
bool VerificarFechaCreacionMantenimientoEn(const TGlobalC& global, const QString& mantenimientoId,
                                           const QString& accion);
// The check before an execution is posted (only posting is checked).
bool ValidarEjecucionMantenimientoEn(const TGlobalC& global, const QString& mantenimientoId, bool asentar);
