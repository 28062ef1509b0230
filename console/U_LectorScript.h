#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Attachment;
}

// The reader of structure scripts of the console: the script is split into statements as isql
// does, text after its last terminator is left unrun, and each statement runs in a transaction of
// its own. A refusal meaning that the change is in place already (an object that exists, a
// duplicate on a unique or primary key, a second primary key), told by its error code, is let
// pass; a CREATE TABLE of a table that exists becomes the upgrade of its columns. Any other
// refusal stops the reader with its warning, the statements before it staying committed.
namespace ULectorScript {

// The database update of a company, or the customer's script on the temporary database.
enum class Variante { Actualizacion, Personalizado };

struct TOpciones {
    Variante variante = Variante::Actualizacion;
    // Personalizado: whether the tax-number index of the third parties is created.
    bool validarNit = false;
};

// Runs the script on the database with the progress window over the script's length. True when the
// whole script was read; false after the warning "Error:" + the database's text (upper case) +
// "\n" + "SQL  :" + the statement + "\n\n" + the variant's closing line, the progress hidden.
bool Ejecutar(db::Attachment& destino, const QString& script, const TOpciones& opciones);
// The same with a script file (UTF-8); a file that cannot be read shows `noAbre` as a warning and
// gives false.
bool EjecutarArchivo(db::Attachment& destino, const QString& ruta, const QString& noAbre, const TOpciones& opciones);

// The upgrade of an existing table to a CREATE TABLE statement: each column definition the table
// lacks is added; an existing column whose declared type has parentheses (text widths, numeric
// precision) is changed to it when it differs. Table constraints are skipped. Refusals are silent,
// except a refused type change on NOVEDAD when `avisarNovedad`, whose text shows in a plain
// message box.
void ActualizarColumnas(db::Attachment& destino, const QString& createTable, bool avisarNovedad);

// Whether the column has the declared type with parentheses ("CHAR(2)", "VARCHAR(40)",
// "NUMERIC(15,2)"), read from the database's metadata; false for a missing column or another form.
bool TieneTipo(db::Attachment& base, const QString& tabla, const QString& columna, const QString& tipo);

// The lines of a text file of the installation (scripts, table lists), each trimmed; nothing when
// it cannot be read.
std::optional<QStringList> LineasArchivo(const QString& ruta);

} // namespace ULectorScript
