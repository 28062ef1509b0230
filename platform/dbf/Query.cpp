/*
 * Runs SQL over a folder of dBase files by copying the tables it mentions into an in-memory SQLite
 * database and querying that. query() picks the files by name, cargar() creates and fills one
 * table for each, and leer() turns result cells back into QVariants. The column types declared
 * while loading are what lets dates be recognised on the way out. Changes the SQL makes to a
 * loaded table reach only the copy, which is gone when query() returns.
 */
#include "platform/dbf/Query.h"

#include "platform/dbf/Table.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include <sqlite3.h>

#include <memory>

namespace dbf {

namespace {

struct Base {
    sqlite3* db = nullptr;
    ~Base() {
        // SQLite usually hands out a connection even when opening fails, and that one must be
        // closed too.
        if (db)
            sqlite3_close(db);
    }
};

struct Sentencia {
    sqlite3_stmt* st = nullptr;
    ~Sentencia() {
        if (st)
            sqlite3_finalize(st);
    }
};

[[noreturn]] void fallo(sqlite3* db, const QString& contexto) {
    throw Error(contexto + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

void preparar(sqlite3* db, const QString& sql, Sentencia& s) {
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), static_cast<int>(texto.size()), &s.st, nullptr) != SQLITE_OK)
        fallo(db, QStringLiteral("Error en la consulta"));
}

// Quotes a name as an SQL identifier, doubling inner quotes: a"b becomes "a""b". Field and file
// names may then hold spaces or be reserved words.
QString comillas(const QString& nombre) {
    return u'"' + QString(nombre).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// NUMERIC makes SQLite keep a whole double as an integer, so 12.0 is read back as the qint64 12
// and 12.5 as a double. DATE is the mark leer() looks for.
const char* tipoDeclarado(char tipo) {
    switch (tipo) {
    case 'N':
    case 'F':
        return "NUMERIC";
    case 'D':
        return "DATE";
    case 'L':
        return "BOOLEAN";
    default:
        return "TEXT";
    }
}

// Copies the table's live records into a table of the same name.
void cargar(sqlite3* db, const QString& nombre, const QString& archivo) {
    Table t;
    t.open(archivo);
    QStringList columnas, marcas;
    for (const FieldInfo& f : t.fields()) {
        columnas << comillas(f.name) + u' ' + QLatin1String(tipoDeclarado(f.type));
        marcas << QStringLiteral("?");
    }
    char* error = nullptr;
    const QByteArray crear =
        (QStringLiteral("CREATE TABLE ") + comillas(nombre) + u'(' + columnas.join(u',') + u')').toUtf8();
    if (sqlite3_exec(db, crear.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied and freed before the throw.
        const QString texto = QString::fromUtf8(error);
        sqlite3_free(error);
        throw Error(QStringLiteral("No se pudo cargar la tabla %1: %2").arg(nombre, texto));
    }
    Sentencia ins;
    preparar(db,
             QStringLiteral("INSERT INTO ") + comillas(nombre) + QStringLiteral(" VALUES (") + marcas.join(u',') + u')',
             ins);
    // One transaction around all the inserts spares a commit for each record.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const int campos = static_cast<int>(t.fields().size());
    for (; !t.eof(); t.next()) {
        for (int i = 0; i < campos; ++i) {
            const QVariant v = t.value(i);
            const char tipo = t.fields()[static_cast<std::size_t>(i)].type;
            if (v.isNull()) {
                // SQLite numbers parameters from 1, the table its fields from 0.
                sqlite3_bind_null(ins.st, i + 1);
            } else if (tipo == 'N' || tipo == 'F') {
                sqlite3_bind_double(ins.st, i + 1, v.toDouble());
            } else if (tipo == 'L') {
                sqlite3_bind_int(ins.st, i + 1, v.toBool() ? 1 : 0);
            } else {
                const QByteArray texto =
                    tipo == 'D' ? v.toDate().toString(Qt::ISODate).toUtf8() : v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since texto is destroyed before
                // the insert runs.
                sqlite3_bind_text(ins.st, i + 1, texto.constData(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(ins.st) != SQLITE_DONE)
            fallo(db, QStringLiteral("No se pudo cargar la tabla ") + nombre);
        // A statement must be reset before it takes new values. The old bindings survive the
        // reset, but the next record overwrites each of them, nulls included.
        sqlite3_reset(ins.st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

QVariant leer(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    default: {
        const QString texto =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
        // The declared type is known only for a result that is a plain table column. An expression
        // such as max(fecha) has none, so its date comes back as ISO text, as does text that is no
        // valid date.
        const char* declarado = sqlite3_column_decltype(st, i);
        if (declarado && qstricmp(declarado, "DATE") == 0) {
            const QDate d = QDate::fromString(texto, Qt::ISODate);
            if (d.isValid())
                return d;
        }
        return texto;
    }
    }
}

} // namespace

data::Rows query(const QString& sql, const QString& folder) {
    const QDir carpeta(folder);
    if (!carpeta.exists())
        throw Error(QStringLiteral("No se encuentra la carpeta ") + folder);
    Base base;
    if (sqlite3_open_v2(":memory:", &base.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw Error(QStringLiteral("No se pudo preparar la consulta de tablas dBase"));
    const QStringList archivos =
        carpeta.entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& archivo : archivos) {
        const QString nombre = archivo.left(archivo.size() - 4);
        // Matches the name as a whole word in either case: clientes.dbf is loaded for "FROM
        // Clientes c" but not for "clientes_old". A column or literal with the same name also
        // loads the table, which costs time but does not alter the result.
        const QRegularExpression palabra(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(nombre) +
                                             QStringLiteral("(?![A-Za-z0-9_])"),
                                         QRegularExpression::CaseInsensitiveOption);
        if (palabra.match(sql).hasMatch())
            cargar(base.db, nombre.toUpper(), carpeta.filePath(archivo));
    }
    // Declared after base so that it is destroyed first: sqlite3_close refuses a connection that
    // still has statements.
    Sentencia s;
    preparar(base.db, sql, s);
    QStringList columnas;
    // A statement that returns no rows has 0 columns; it still runs at the first step and gives an
    // empty result.
    const int n = sqlite3_column_count(s.st);
    for (int i = 0; i < n; ++i)
        columnas << QString::fromUtf8(sqlite3_column_name(s.st, i)).toUpper();
    std::vector<std::vector<QVariant>> filas;
    for (;;) {
        const int rc = sqlite3_step(s.st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fallo(base.db, QStringLiteral("Error en la consulta"));
        std::vector<QVariant> fila(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            fila[static_cast<std::size_t>(i)] = leer(s.st, i);
        filas.push_back(std::move(fila));
    }
    data::Rows rows(std::move(columnas), std::move(filas));
    rows.first();
    return rows;
}

} // namespace dbf
