#pragma once

#include <QString>

namespace db {
class Attachment;
class Transaction;
} // namespace db

// The settings of a database, rows of VARIOS (VARIAB, CONTENIDO), read and written by key as
// given. A key with no row reads as empty; writing a key inserts its row or updates it.
QString LeeVariableEn(db::Attachment& base, const QString& clave);
// In a transaction of its own, committed when the write succeeds.
void GrabaVariableEn(db::Attachment& base, const QString& clave, const QString& valor);
// Inside the caller's transaction, which the caller commits or rolls back.
void GrabaVariableEn(db::Transaction& transaccion, const QString& clave, const QString& valor);
