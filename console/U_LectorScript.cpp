/*
 * Applies structure scripts to a database so that the same script can both create objects and
 * bring older ones up to date. Ejecutar walks the statements in order, skips those that do not
 * belong in such a run and sends the rest one by one to the database. When a CREATE TABLE is
 * refused because the table exists, ActualizarColumnas adds its missing columns and adjusts types,
 * asking TieneTipo first whether a change is needed. LineasArchivo is a separate helper that reads
 * text files.
 */
#include "console/U_LectorScript.h"

#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorKinds.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "schema/ScriptReading.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>

namespace {

// Whether the statement begins with the words given (blanks and case aside).
bool empiezaCon(const QString& sql, const QString& palabras) {
    // simplified() turns each run of blanks and line breaks into one space, so "create", a line
    // break and "table X" begin with "CREATE TABLE". The words given must themselves be parted by
    // single spaces.
    return sql.simplified().startsWith(palabras, Qt::CaseInsensitive);
}

// A statement of a script may run for long (an index built over a large table, an update of
// every row): it runs off the interface's thread, so that the progress window keeps painting.
void ejecutar(db::Attachment& destino, const QString& sql) {
    // The callers catch db::Error around this function, so they count on waitFor handing on what
    // the lambda throws.
    interaction::service().waitFor([&destino, &sql] {
        db::Transaction transaccion(destino);
        db::Statement sentencia(destino, sql);
        sentencia.execute(transaccion);
        // Reached when execute did not throw, so a refused statement is not committed.
        transaccion.commit();
    });
}

bool tolerado(const db::Error& e) {
    return db::isAlreadyExists(e) || e.isUniqueViolation() || db::isSecondPrimaryKey(e);
}

// The declared type of a column definition: the text after the name up to the first ")".
QString tipoDeclarado(const QString& definicion) {
    // "VALOR NUMERIC(15,2) NOT NULL" gives "NUMERIC(15,2)". Without a ")" the whole rest comes
    // back: "ACTIVO INTEGER DEFAULT 0" gives "INTEGER DEFAULT 0", which ActualizarColumnas passes
    // over for lack of "(".
    const QString resto = definicion.section(u' ', 1);
    const qsizetype cierre = resto.indexOf(u')');
    return cierre < 0 ? resto : resto.left(cierre + 1);
}

} // namespace

namespace ULectorScript {

bool TieneTipo(db::Attachment& destino, const QString& tabla, const QString& columna, const QString& tipo) {
    // "NUMERIC(15,2)" is captured as name, 15 and 2; "VARCHAR(40)" as name and 40, with the third
    // group empty. The pattern is anchored at both ends, so text after the ")" makes it fail.
    static const QRegularExpression patron(
        QStringLiteral("^(CHAR|CHARACTER|VARCHAR|NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = patron.match(tipo.trimmed());
    if (!m.hasMatch())
        return false;
    // The names are compared exactly with the catalogue, where unquoted identifiers stand in upper
    // case; ActualizarColumnas passes both already converted.
    db::Statement q(destino, QStringLiteral("SELECT f.RDB$FIELD_TYPE, COALESCE(f.RDB$CHARACTER_LENGTH, 0), "
                                            "COALESCE(f.RDB$FIELD_PRECISION, 0), COALESCE(f.RDB$FIELD_SCALE, 0) "
                                            "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f "
                                            "ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                            "WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"));
    q.bind(tabla, columna);
    q.execute();
    if (!q.next()) {
        q.close();
        return false;
    }
    const int clase = q.asInt(0), largo = q.asInt(1), precision = q.asInt(2), escala = q.asInt(3);
    q.close();
    const QString nombre = m.captured(1).toUpper();
    const int n = m.captured(2).toInt();
    // In Firebird's catalogue 37 is the type code of VARCHAR and 14 that of CHAR. Lengths are
    // compared in characters, not bytes.
    if (nombre == u"VARCHAR")
        return clase == 37 && largo == n;
    if (nombre == u"CHAR" || nombre == u"CHARACTER")
        return clase == 14 && largo == n;
    const int decimales = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // The catalogue keeps the scale as a negative number: NUMERIC(15,2) has precision 15 and scale
    // -2, so -(-2) equals the 2 declared. A precision of 0, which is also what a null becomes in
    // the query, leaves the scale alone to decide. NUMERIC and DECIMAL are not told apart.
    return -escala == decimales && (precision == n || precision == 0);
}

bool Ejecutar(db::Attachment& destino, const QString& script, const TOpciones& opciones) {
    interaction::Service& ui = interaction::service();
    const bool actualizacion = opciones.variante == Variante::Actualizacion;
    const QString item =
        actualizacion ? QStringLiteral("Generando Script...") : QStringLiteral("Generando Script Personalizado...");
    // Held by pointer so that the window can be closed before the warning below.
    auto progreso =
        std::make_unique<interaction::ProgressRun>(actualizacion ? QStringLiteral("Actualizando Base de datos....")
                                                                 : QStringLiteral("Actualizando Base Temporal...."),
                                                   item, static_cast<int>(script.size()));
    for (const schema::ScriptPiece& s : schema::splitScriptLeavingTrailing(script)) {
        const QString& sql = s.sql;
        // The bar counts characters of the script: s.end is set against the script's size given
        // above.
        progreso->moveTo(static_cast<int>(s.end), item);
        if (actualizacion && sql.contains(QStringLiteral("P01")))
            progreso->moveTo(0, item);
        // Skipped: SET GENERATOR would overwrite a counter already in use, COMMIT has nothing to
        // do when each statement commits itself, and client settings are meant for the script
        // tool, not the server.
        if (empiezaCon(sql, QStringLiteral("SET GENERATOR")) || empiezaCon(sql, QStringLiteral("COMMIT")) ||
            schema::isClientSetting(sql))
            continue;
        if (!actualizacion && !opciones.validarNit &&
            sql.contains(QStringLiteral("CREATE UNIQUE INDEX IDX_TER_NITTRI"), Qt::CaseInsensitive))
            continue;
        try {
            ejecutar(destino, sql);
        } catch (const db::Error& e) {
            if (!tolerado(e)) {
                // The progress goes first, so that it does not stay up behind the warning.
                progreso.reset();
                ui.warning(QStringLiteral("Error:") + e.message() + u'\n' + QStringLiteral("SQL  :") + sql +
                           QStringLiteral("\n\n") +
                           (actualizacion ? QStringLiteral("La Fecha de la Base de Datos no es Compatible. Debe "
                                                           "Optimizar la Base de Datos.")
                                          : QStringLiteral("No se pudo Ejecutar el Script de Actualización "
                                                           "Personalizado.")));
                return false;
            }
            // Reached after a tolerated refusal; a table just created already has its columns as
            // declared.
            if (empiezaCon(sql, QStringLiteral("CREATE TABLE")))
                ActualizarColumnas(destino, sql, actualizacion);
        }
    }
    return true;
}

bool EjecutarArchivo(db::Attachment& destino, const QString& ruta, const QString& noAbre, const TOpciones& opciones) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        interaction::service().warning(noAbre);
        return false;
    }
    return Ejecutar(destino, QString::fromUtf8(archivo.readAll()), opciones);
}

void ActualizarColumnas(db::Attachment& destino, const QString& createTable, bool avisarNovedad) {
    // Takes the name up to the first blank or "(", so both "CREATE TABLE NOVEDAD (" and "CREATE
    // TABLE NOVEDAD(" give NOVEDAD. A statement of another form is left alone.
    static const QRegularExpression cabecera(QStringLiteral("^CREATE\\s+TABLE\\s+([^\\s(]+)\\s*\\("),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cabecera.match(createTable.trimmed());
    if (!m.hasMatch())
        return;
    const QString tabla = m.captured(1).toUpper();
    static const QStringList restricciones = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                              QStringLiteral("UNIQUE"), QStringLiteral("FOREIGN"),
                                              QStringLiteral("CHECK")};
    for (const QString& definicion : schema::tableItems(createTable)) {
        // The first word is the column's name or, in a table constraint, a keyword: "PRIMARY KEY
        // (CODIGO)" gives PRIMARY and is skipped.
        const QString columna = definicion.section(u' ', 0, 0).toUpper();
        if (columna.isEmpty() || restricciones.contains(columna))
            continue;
        try {
            // The attempt itself is the test for a missing column: success means that it was
            // missing and now has its full definition, defaults included. A refusal of any kind
            // goes on to the type check.
            ejecutar(destino, QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD ") + definicion);
            continue;
        } catch (const db::Error&) {
            // The column is there: its type may need changing.
        }
        const QString tipo = tipoDeclarado(definicion);
        // An unchanged type is not altered again: each change takes one of the table's limited
        // format versions.
        if (!tipo.contains(u'(') || TieneTipo(destino, tabla, columna, tipo))
            continue;
        try {
            // Changes the type alone; a default or NOT NULL in the definition is not applied to a
            // column that exists. A refusal leaves the column as it was and the loop goes on with
            // the next.
            ejecutar(destino, QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ALTER ") + columna +
                                  QStringLiteral(" TYPE ") + tipo);
        } catch (const db::Error& e) {
            if (avisarNovedad && tabla == u"NOVEDAD")
                interaction::service().message(e.message());
        }
    }
}

std::optional<QStringList> LineasArchivo(const QString& ruta) {
    QFile archivo(ruta);
    // An unreadable file gives nullopt, while an empty one gives an empty list, so callers can
    // tell them apart.
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QStringList salida;
    QTextStream lector(&archivo);
    // Blank lines are kept as empty strings, so an index in the list matches the line's place in
    // the file.
    while (!lector.atEnd())
        salida << lector.readLine().trimmed();
    return salida;
}

} // namespace ULectorScript
