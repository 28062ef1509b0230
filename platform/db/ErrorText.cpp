/*
 * Turns an engine failure into one Spanish sentence for the user. engineMessage() goes down
 * kTextRows, takes the first row whose code the failure holds and calls that row's function, which
 * fills its sentence from the arguments of the codes, the field told by the binding layer or the
 * system's error number. The order of the rows therefore decides the wording when several codes
 * arrive together. A failure that matches no row is tried by its SQLSTATE and then gets a general
 * sentence with its first code.
 */
#include "platform/db/ErrorText.h"

#include <algorithm>
#include <cerrno>

namespace db {

bool EngineFailure::hasCode(long code) const noexcept {
    for (const EngineCode& c : codes)
        if (c.code == code)
            return true;
    return false;
}

// Only the first occurrence of the code is looked at: if it has too few arguments the result is
// empty, even when a later occurrence has more. A negative n gives an empty text too, so the text
// functions can ask without testing first.
QString EngineFailure::argument(long code, int n) const {
    for (const EngineCode& c : codes)
        if (c.code == code)
            return n >= 0 && n < c.arguments.size() ? c.arguments.at(n) : QString();
    return {};
}

namespace {
// Firebird's own numbers (iberror.h).
constexpr long kCodeArithExcept = 335544321;
constexpr long kCodeConvertError = 335544334;
constexpr long kCodeDeadlock = 335544336;
constexpr long kCodeUpdateConflict = 335544451;
constexpr long kCodeLockConflict = 335544345;
constexpr long kCodeLockTimeout = 335544510;
constexpr long kCodeRecordInLimbo = 335544459;
constexpr long kCodeUniqueKey = 335544665;
constexpr long kCodeNoDuplicate = 335544349;
constexpr long kCodeForeignKey = 335544466;
constexpr long kCodeCheck = 335544558;
// This code and the next have no row in kTextRows. They come along with kCodeForeignKey and tell
// referenceText() which side of the reference failed.
constexpr long kCodeForeignTargetMissing = 335544838;
constexpr long kCodeForeignReferencesPresent = 335544839;
constexpr long kCodeNotValid = 335544347;
constexpr long kCodeStringTruncation = 335544914;
// Has no row of its own; truncationText() reads the permitted length from its first argument.
constexpr long kCodeTruncLimits = 335545033;
constexpr long kCodeNumericOutOfRange = 335544916;
constexpr long kCodeIoError = 335544344;
constexpr long kCodeBadDbFormat = 335544323;
constexpr long kCodeDbCorrupt = 335544335;
constexpr long kCodeBugCheck = 335544333;
constexpr long kCodeWrongOds = 335544379;
constexpr long kCodeBadPage = 335544405;
constexpr long kCodeBadChecksum = 335544649;
constexpr long kCodeNoCryptPlugin = 335545039;
constexpr long kCodeBadCryptKey = 335545108;
constexpr long kCodeNetworkError = 335544721;
constexpr long kCodeConnectionLost = 335544648;
constexpr long kCodeNetRead = 335544726;
constexpr long kCodeNetWrite = 335544727;
constexpr long kCodeLostDbConnection = 335544741;
constexpr long kCodeAttachmentShutdown = 335544856;
constexpr long kCodeShutdown = 335544528;
constexpr long kCodeUnavailable = 335544375;
constexpr long kCodeLogin = 335544472;
constexpr long kCodeNoPrivilege = 335544352;
constexpr long kCodeException = 335544517;
constexpr long kCodeException2 = 335544848;
// Carries a free text whose meaning depends on the code it follows: a token, the name of a column,
// table or procedure, or the wording of a rule. It has no row, since alone it does not tell what
// failed.
constexpr long kCodeRandom = 335544382;
constexpr long kCodeTokenUnknown = 335544634;
// Used by positionText() alone, for failures that give their position apart from the token code.
constexpr long kCodeLineColumn = 336397208;
constexpr long kCodeColumnUnknown = 335544578;
constexpr long kCodeTableUnknown = 335544580;
constexpr long kCodeProcedureUnknown = 335544581;
constexpr long kCodeDsqlError = 335544569;
constexpr long kCodeCommandError = 335544570;
constexpr long kCodeSingleton = 335544652;
constexpr long kCodeKeyTooBig = 335544434;
constexpr long kCodeNoMetaUpdate = 335544351;
constexpr long kCodeBackupOpen = 336330817;
constexpr long kCodeBackupDatabaseExists = 336330766;
constexpr long kCodeBackupVersion = 336330796;
constexpr long kCodeBackupVersion2 = 336331096;
constexpr long kCodeBackupRead = 336330972;
constexpr long kCodeBackupWrite = 336330973;
constexpr long kCodeBackupInUse = 336330985;

QString quotedText(const QString& text) {
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// The field a failure names: the one the binding layer told, else the column the engine gave.
QString fieldOfText(const EngineFailure& e, long code, int n) {
    if (!e.field.isEmpty())
        return e.field;
    // The engine may quote the parts of a name; without the quotes "CLIENTES"."NOMBRE" reads
    // CLIENTES.NOMBRE.
    return e.argument(code, n).remove(u'"');
}

// Shared by the rows for an update conflict, a lock conflict and a lock timeout, since the user's
// remedy is the same for the three.
QString lockText(const EngineFailure&) {
    return QStringLiteral("Otro usuario está modificando el mismo registro. Espere un momento e intente de nuevo.");
}

// Reached only when no lock row above it matched: {kCodeDeadlock, kCodeUpdateConflict} gets
// lockText(), because the update conflict stands higher in the table.
QString deadlockText(const EngineFailure&) {
    return QStringLiteral("Dos usuarios modificaron los mismos datos al mismo tiempo y la operación no se pudo "
                          "completar. Intente de nuevo.");
}

// Its row is the first of the table, so that a lock code arriving with it cannot lead to the
// advice to wait and try again.
QString limboText(const EngineFailure&) {
    return QStringLiteral("El registro está retenido por una transacción entre dos bases de datos que quedó sin "
                          "terminar. El administrador debe recuperarla desde la consola.");
}

// Names the table of a key; a unique index, which the engine names alone, by its name.
QString duplicateText(const EngineFailure& e) {
    // The key code gives the constraint and then the table, so the arguments PK_CLIENTES and
    // CLIENTES name CLIENTES. Both duplicate rows call this function, and the table is preferred
    // whenever it is known.
    if (const QString table = e.argument(kCodeUniqueKey, 1); !table.isEmpty())
        return QStringLiteral("Ya existe un registro con la misma clave en la tabla %1.").arg(table);
    if (const QString index = e.argument(kCodeNoDuplicate, 0); !index.isEmpty())
        return QStringLiteral("Ya existe un registro con la misma clave (índice %1).").arg(index);
    return QStringLiteral("Ya existe un registro con la misma clave.");
}

// Argument 0 of the foreign key code is the constraint and argument 1 the table; only the table is
// shown.
QString referenceText(const EngineFailure& e) {
    const QString table = e.argument(kCodeForeignKey, 1);
    // Tested first because the remedy is the opposite one: here the row is still used by others,
    // while below the row itself points to nothing.
    if (e.hasCode(kCodeForeignReferencesPresent))
        return QStringLiteral("El registro no se puede borrar ni cambiar porque otros datos lo usan (tabla %1).")
            .arg(table);
    // Without a companion code a known table is enough for this wording; the last sentence serves
    // when neither is there.
    if (e.hasCode(kCodeForeignTargetMissing) || !table.isEmpty())
        return QStringLiteral("El registro hace referencia a un dato que no existe (tabla %1).").arg(table);
    return QStringLiteral("El registro hace referencia a un dato que no existe.");
}

// A rule of the table's own (a CHECK constraint): the rule and the table by name.
QString checkText(const EngineFailure& e) {
    const QString rule = e.argument(kCodeCheck, 0);
    const QString table = e.argument(kCodeCheck, 1);
    // Without the rule's name the sentence below would have a gap, so a general one takes its
    // place.
    if (rule.isEmpty())
        return QStringLiteral("Un valor no cumple una regla de la base de datos.");
    return QStringLiteral("Un valor no cumple la regla %1 de la tabla %2.").arg(rule, table);
}

// The engine's truncation codes are not asked for a column, so the field is named only when the
// binding layer told it. With the field NOMBRE and a limit of 30 the text ends in "el campo NOMBRE
// (30 caracteres como máximo)."; the full stop is added last because the limit is optional.
QString truncationText(const EngineFailure& e) {
    const QString field = e.field;
    const QString limit = e.argument(kCodeTruncLimits, 0);
    QString text = field.isEmpty() ? QStringLiteral("El texto es más largo de lo que admite su campo")
                                   : QStringLiteral("El texto es más largo de lo que admite el campo %1").arg(field);
    if (!limit.isEmpty())
        text += QStringLiteral(" (%1 caracteres como máximo)").arg(limit);
    return text + u'.';
}

// Serves the numeric range row and the general arithmetic row. A text that is too long also
// arrives with the arithmetic code, which is why the truncation row stands above both.
QString overflowText(const EngineFailure& e) {
    if (e.hasCode(kCodeStringTruncation))
        return truncationText(e);
    const QString field = e.field;
    return field.isEmpty()
               ? QStringLiteral("Un valor numérico es más grande de lo que admite su campo.")
               : QStringLiteral("El valor del campo %1 es más grande de lo que admite el campo.").arg(field);
}

QString conversionText(const EngineFailure& e) {
    const QString value = e.argument(kCodeConvertError, 0);
    const QString field = e.field;
    // Both values go in with a single arg() call. With two chained calls, a user's value that
    // contains %2 would itself be taken for the second place marker.
    return QStringLiteral("El valor %1 no tiene la forma que espera %2.")
        .arg(quotedText(value), field.isEmpty() ? QStringLiteral("su campo") : QStringLiteral("el campo ") + field);
}

QString invalidText(const EngineFailure& e) {
    const QString field = fieldOfText(e, kCodeNotValid, 0);
    const QString value = e.argument(kCodeNotValid, 1);
    // The engine reports a missing value as a text such as *** null ***, so that form and an
    // absent argument both mean that the field was left empty.
    if (value.isEmpty() || value.contains(QLatin1String("null")))
        return QStringLiteral("El campo %1 no puede quedar vacío.").arg(field);
    return QStringLiteral("El valor %1 no es válido para el campo %2.").arg(quotedText(value), field);
}

// Codes of encryption and of the on-disk structure version lead here as well as those of damaged
// pages, so the text says damaged or unreadable and sends the user to validation.
QString damagedText(const EngineFailure&) {
    return QStringLiteral("La base de datos está dañada o no se puede leer. Revísela en la consola de "
                          "administración, en «Optimizar Base de Datos», con la opción «Validar».");
}

QString inputOutputText(const EngineFailure& e) {
    // Argument 0 of this code is the operation that failed and argument 1 the file.
    const QString file = e.argument(kCodeIoError, 1);
    // The engine's code is the same for every file failure, so a full disk (ENOSPC) or a used-up
    // quota (EDQUOT) shows only in the system's error number, which makeError() takes from the
    // status vector.
    if (e.osError == ENOSPC || e.osError == EDQUOT)
        return QStringLiteral("No hay espacio en el disco para escribir el archivo %1.").arg(file);
    return QStringLiteral("No se pudo leer o escribir el archivo %1.").arg(file);
}

// This code gives the file as its first argument, not its second as kCodeIoError does.
QString badFileText(const EngineFailure& e) {
    return QStringLiteral("El archivo %1 no es una base de datos válida o está dañado. Revíselo en la consola de "
                          "administración, en «Optimizar Base de Datos», con la opción «Validar».")
        .arg(e.argument(kCodeBadDbFormat, 0));
}

// Also used when the attachment was shut down: in either case the connection is gone and the user
// has to enter again.
QString connectionLostText(const EngineFailure&) {
    return QStringLiteral("Se perdió la conexión con la base de datos. Verifique la red y el servidor y vuelva a "
                          "entrar al programa.");
}

QString shutdownText(const EngineFailure&) {
    return QStringLiteral("La base de datos está cerrada por el administrador. Intente más tarde.");
}

QString unavailableText(const EngineFailure&) {
    return QStringLiteral("No se pudo conectar con el servidor de base de datos. Verifique que esté en servicio.");
}

// Does not tell which of the two was wrong. engineMessage() also calls it for a failure known only
// by its SQLSTATE.
QString loginText(const EngineFailure&) {
    return QStringLiteral("El usuario o la contraseña no son válidos.");
}

// The arguments are the operation, the kind of object and its name: SELECT, TABLE and CLIENTES
// give "No tiene permiso para SELECT en TABLE CLIENTES." Trimming removes the joining blank when
// the kind or the name is missing.
QString privilegeText(const EngineFailure& e) {
    return QStringLiteral("No tiene permiso para %1 en %2.")
        .arg(e.argument(kCodeNoPrivilege, 0),
             QString(e.argument(kCodeNoPrivilege, 1) + u' ' + e.argument(kCodeNoPrivilege, 2)).trimmed());
}

// A refusal raised by a rule of the database itself: its own text, which is the rule's wording.
// The engine gives a raised exception as its number or name, then its name and its text as free
// texts: the last of the first two free texts after it is the rule's wording.
QString ruleExceptionText(const EngineFailure& e) {
    QStringList texts;
    // Free texts that come before the exception's code belong to something else and are not
    // collected.
    bool after = false;
    for (const EngineCode& c : e.codes) {
        if (c.code == kCodeException || c.code == kCodeException2)
            after = true;
        else if (after && c.code == kCodeRandom && !c.arguments.isEmpty())
            texts.append(c.arguments.front());
    }
    // With the texts EX_STOCK and "No hay existencias", min(2, 2) - 1 = 1 picks the wording. A
    // single text gives index 0, and a third or later one is ignored.
    if (!texts.isEmpty())
        return texts.at(std::min<qsizetype>(texts.size(), 2) - 1);
    // With no free text to show, the exception's number or name is all that can be told.
    const QString name = e.hasCode(kCodeException2) ? e.argument(kCodeException2, 0) : e.argument(kCodeException, 0);
    return QStringLiteral("La base de datos rechazó la operación (%1).").arg(name);
}

QString positionText(const EngineFailure& e) {
    const QString line =
        e.argument(kCodeTokenUnknown, 0).isEmpty() ? e.argument(kCodeLineColumn, 0) : e.argument(kCodeTokenUnknown, 0);
    const QString column =
        e.argument(kCodeTokenUnknown, 0).isEmpty() ? e.argument(kCodeLineColumn, 1) : e.argument(kCodeTokenUnknown, 1);
    return line.isEmpty() ? QString() : QStringLiteral(", línea %1, columna %2").arg(line, column);
}

// The pieces are optional and joined in order. With position 1, 8 and the token FROM it reads
// "Error de sintaxis en la instrucción SQL, línea 1, columna 8, cerca de «FROM»."
QString syntaxText(const EngineFailure& e) {
    const QString token = e.argument(kCodeRandom, 0);
    QString text = QStringLiteral("Error de sintaxis en la instrucción SQL") + positionText(e);
    if (!token.isEmpty())
        text += QStringLiteral(", cerca de ") + quotedText(token);
    return text + u'.';
}

// The name comes from the first free text of the failure, not from the unknown-column code. The
// functions for tables and procedures work the same way.
QString unknownColumnText(const EngineFailure& e) {
    return QStringLiteral("La columna %1 no existe%2.").arg(e.argument(kCodeRandom, 0), positionText(e));
}

QString unknownTableText(const EngineFailure& e) {
    return QStringLiteral("La tabla o vista %1 no existe%2.").arg(e.argument(kCodeRandom, 0), positionText(e));
}

QString unknownProcedureText(const EngineFailure& e) {
    return QStringLiteral("El procedimiento %1 no existe%2.").arg(e.argument(kCodeRandom, 0), positionText(e));
}

// The general SQL code accompanies more exact ones, so its row is near the end: {kCodeDsqlError,
// kCodeTableUnknown} is answered by unknownTableText().
QString invalidStatementText(const EngineFailure&) {
    return QStringLiteral("La instrucción SQL no es válida.");
}

QString keyTooBigText(const EngineFailure& e) {
    return QStringLiteral("La clave del índice %1 quedaría más larga de lo que admite la base de datos.")
        .arg(e.argument(kCodeKeyTooBig, 0));
}

// A failed change of structure usually brings its cause along, such as a key that is too long. The
// row is the last one so that the cause is told when it has a row.
QString structureText(const EngineFailure&) {
    return QStringLiteral("No se pudo cambiar la estructura de la base de datos.");
}

QString singletonText(const EngineFailure&) {
    return QStringLiteral("Una consulta que debía dar un solo registro dio varios registros.");
}

QString backupOpenText(const EngineFailure& e) {
    return QStringLiteral("No se pudo abrir el archivo de copia %1.").arg(e.argument(kCodeBackupOpen, 0));
}

QString backupExistsText(const EngineFailure& e) {
    return QStringLiteral("La base de datos %1 ya existe.").arg(e.argument(kCodeBackupDatabaseExists, 0));
}

// Shared by the two codes for a backup version that cannot be read.
QString backupDamagedText(const EngineFailure&) {
    return QStringLiteral("El archivo no es una copia de seguridad válida o está dañado.");
}

QString backupInputOutputText(const EngineFailure&) {
    return QStringLiteral("No se pudo leer o escribir el archivo de copia de seguridad.");
}

QString backupInUseText(const EngineFailure&) {
    return QStringLiteral("La base de datos está en uso; todos los usuarios deben salir de ella antes de "
                          "restaurarla.");
}

// One line of the table: a code and the function that words it.
struct TextRow {
    long code;
    // Receives the whole failure and not just the matched code, because many texts also need
    // companion codes, the field or the system's error number.
    QString (*text)(const EngineFailure&);
};

// First match wins: the more telling codes come before those they travel with.
constexpr TextRow kTextRows[] = {
    {.code = kCodeRecordInLimbo, .text = limboText},
    {.code = kCodeUniqueKey, .text = duplicateText},
    {.code = kCodeNoDuplicate, .text = duplicateText},
    {.code = kCodeForeignKey, .text = referenceText},
    {.code = kCodeCheck, .text = checkText},
    {.code = kCodeUpdateConflict, .text = lockText},
    {.code = kCodeLockConflict, .text = lockText},
    {.code = kCodeLockTimeout, .text = lockText},
    {.code = kCodeDeadlock, .text = deadlockText},
    {.code = kCodeException, .text = ruleExceptionText},
    {.code = kCodeException2, .text = ruleExceptionText},
    {.code = kCodeNotValid, .text = invalidText},
    {.code = kCodeStringTruncation, .text = truncationText},
    {.code = kCodeNumericOutOfRange, .text = overflowText},
    {.code = kCodeArithExcept, .text = overflowText},
    {.code = kCodeConvertError, .text = conversionText},
    {.code = kCodeNoCryptPlugin, .text = damagedText},
    {.code = kCodeBadCryptKey, .text = damagedText},
    {.code = kCodeDbCorrupt, .text = damagedText},
    {.code = kCodeBadPage, .text = damagedText},
    {.code = kCodeBadChecksum, .text = damagedText},
    {.code = kCodeBugCheck, .text = damagedText},
    {.code = kCodeWrongOds, .text = damagedText},
    {.code = kCodeBadDbFormat, .text = badFileText},
    {.code = kCodeIoError, .text = inputOutputText},
    {.code = kCodeNetworkError, .text = connectionLostText},
    {.code = kCodeConnectionLost, .text = connectionLostText},
    {.code = kCodeNetRead, .text = connectionLostText},
    {.code = kCodeNetWrite, .text = connectionLostText},
    {.code = kCodeLostDbConnection, .text = connectionLostText},
    {.code = kCodeAttachmentShutdown, .text = connectionLostText},
    {.code = kCodeShutdown, .text = shutdownText},
    {.code = kCodeUnavailable, .text = unavailableText},
    {.code = kCodeLogin, .text = loginText},
    {.code = kCodeNoPrivilege, .text = privilegeText},
    {.code = kCodeColumnUnknown, .text = unknownColumnText},
    {.code = kCodeTableUnknown, .text = unknownTableText},
    {.code = kCodeProcedureUnknown, .text = unknownProcedureText},
    {.code = kCodeSingleton, .text = singletonText},
    {.code = kCodeKeyTooBig, .text = keyTooBigText},
    {.code = kCodeBackupOpen, .text = backupOpenText},
    {.code = kCodeBackupDatabaseExists, .text = backupExistsText},
    {.code = kCodeBackupVersion, .text = backupDamagedText},
    {.code = kCodeBackupVersion2, .text = backupDamagedText},
    {.code = kCodeBackupRead, .text = backupInputOutputText},
    {.code = kCodeBackupWrite, .text = backupInputOutputText},
    {.code = kCodeBackupInUse, .text = backupInUseText},
    {.code = kCodeTokenUnknown, .text = syntaxText},
    {.code = kCodeCommandError, .text = syntaxText},
    {.code = kCodeDsqlError, .text = invalidStatementText},
    {.code = kCodeNoMetaUpdate, .text = structureText},
};
} // namespace

QString engineMessage(const EngineFailure& error) {
    // The table's order rules, not the order of the codes in the failure: {kCodeArithExcept,
    // kCodeStringTruncation} finds the truncation row first. A new row must stand above the more
    // general codes that arrive with it.
    for (const TextRow& row : kTextRows)
        if (error.hasCode(row.code))
            return row.text(error);
    // SQLSTATE 28000 is the standard state for a refused authorization; it catches a login failure
    // whose code has no row.
    if (error.sqlState == QLatin1String("28000"))
        return loginText(error);
    // The first code is shown so that support can look it up; 0 means that the failure brought
    // none.
    const long code = error.codes.empty() ? 0 : error.codes.front().code;
    return QStringLiteral("La base de datos no pudo completar la operación (código %1).").arg(code);
}

} // namespace db
