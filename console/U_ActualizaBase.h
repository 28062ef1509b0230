#pragma once

#include <QByteArray>
#include <QString>

namespace db {
class Attachment;
}

// The steps of a company's database update that are not structure script: the key generators,
// the program's stored procedures and the rights of ADMIN with the conversion of passwords kept in
// the clear.
namespace UActualizaBase {

// Sets each key generator of the company to the highest key of its table (0 for an empty table).
// A refusal reaches the caller as its db::Error.
void AjustarGeneradores(db::Attachment& empresa);
// Sets the generator of that name (checked as a plain identifier) to the value.
void FijarGenerador(db::Attachment& base, const QString& generador, qint64 valor);

// The stored-procedure file: the scrambled bytes of the SQL text, each written as three decimal
// digits. The scrambling is packaging, not a secret: a byte-wise exclusive-or with the program's
// 12-byte key, repeated over the text.
QByteArray DescifrarTexto(const QByteArray& cifrado);
// The SQL text of the file's contents; empty for an empty file. std::invalid_argument when the
// contents are not groups of three digits of byte codes.
QString DescifrarScriptProcedimientos(const QByteArray& digitos);
// The contents of a stored-procedure file holding the SQL text.
QByteArray CifrarScriptProcedimientos(const QString& sql);

// Runs the statements of the stored-procedure file, each ended by "§", in one transaction of the
// company database; text after the last "§" is not run, and an empty file runs nothing. False,
// nothing committed, after the platform's message for a file that cannot be read or the database's
// message for a refused statement.
bool EjecutarProcedimientos(db::Attachment& empresa, const QString& ruta);

// ADMIN's rights rebuilt from OPERACION, the delete and the inserts in one transaction with the
// progress "Actualizando permisos de ADMIN..." (a refused insert is passed over; any other failure
// leaves the rights as they were and reaches the caller). A company without ADMIN gets none.
// Then every password still kept in the clear (not strong, no salt row, not all digits) becomes
// its strong verifier; an all-digit value without salt is an old verifier, left for the login to
// replace.
void ActualizarAdmin(db::Attachment& empresa);

} // namespace UActualizaBase
