/*
 * Turns structure scripts into databases: it loads the script text, cuts it into statements, and
 * either runs them on a database or compares them with an existing one and makes what that one
 * lacks. splitPieces is the base of it, since running a script, listing its unique indexes and
 * upgrading tables or indexes work on the statements it returns. The upgrades ask the RDB$ system
 * tables what is there before they change anything, so they can be run again on the same database.
 * Database errors keep their codes and gain the statement's line, while unreadable scripts and
 * unwritable files surface as ScriptError. The last part writes the installation's template files,
 * building each kind of database once and copying it under its other names.
 */
#include "schema/Structure.h"

#include "schema/ScriptReading.h"

#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/files/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace schema {

// The text is held twice: as UTF-8 bytes for what(), and as a QString so that message() gives it
// back without conversion.
ScriptError::ScriptError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

QString scriptFileName(Database database) {
    switch (database) {
    case Database::Company:
        return QStringLiteral("empresa.sql");
    case Database::Log:
        return QStringLiteral("log.sql");
    case Database::Admin:
        return QStringLiteral("admin.sql");
    case Database::Accounting:
        return QStringLiteral("contable.sql");
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new Database value gets no case.
    return {};
}

namespace {

// Serves both the scripts in the program's Qt resources (paths starting with ":/") and those in a
// folder. An empty file gives empty text; only one that cannot be opened throws.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptError(QStringLiteral("No se puede leer ") + path);
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString builtInScript(Database database) {
    return readText(QStringLiteral(":/schema/") + scriptFileName(database));
}

QString siblingScript() {
    // The two texts are joined with nothing between them, so the accounting script has to end with
    // its last statement terminated; otherwise that statement would run on into the first
    // addition.
    return builtInScript(Database::Accounting) + siblingAdditions();
}

QString siblingAdditions() {
    return readText(QStringLiteral(":/schema/hermana.sql"));
}

QString readScript(const QString& folder, Database database) {
    return readText(QDir(folder).filePath(scriptFileName(database)));
}

namespace {

// The statements of the script with where each ends; `strict` refuses what follows the last
// terminator.
std::vector<ScriptPiece> splitPieces(const QString& script, bool strict) {
    // One pass over the characters. The terminator and comment openings are looked for in Code
    // only, so a ";" or "--" inside a literal stays part of the statement.
    enum class State { Code, Quote, LineComment, BlockComment };
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<ScriptPiece> out;
    QString terminator = QStringLiteral(";");
    QString current;
    int line = 1;
    int startLine = 0; // line of the current statement's first character; 0 while it is blank
    int openedAt = 0;  // line where the open literal or comment began
    QChar quote;
    State state = State::Code;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        switch (state) {
        case State::Code:
            // The dashes and the rest of the line are dropped, but the newline that ends the
            // comment is kept, so the words on either side of it do not join.
            if (c == u'-' && next == u'-') {
                state = State::LineComment;
                ++i;
                continue;
            }
            if (c == u'/' && next == u'*') {
                state = State::BlockComment;
                openedAt = line;
                current += u' ';
                ++i;
                continue;
            }
            if (QStringView(script).mid(i, terminator.size()) == terminator) {
                // Moves to the terminator's last character, and the loop's own ++i steps past it.
                // With "^^" at position 10, i becomes 11 and the recorded end is 12.
                i += terminator.size() - 1;
                const QString sql = current.trimmed();
                // The change of terminator is itself ended by the old one. In "SET TERM ^ ;" the
                // ";" closes the text "SET TERM ^", which matches and makes "^" the terminator;
                // "SET TERM ; ^" later puts ";" back. Two terminators in a row leave empty text,
                // which is not stored.
                const QRegularExpressionMatch m = setTerm.match(sql);
                if (m.hasMatch())
                    terminator = m.captured(1);
                else if (!sql.isEmpty())
                    out.push_back({sql, startLine, i + 1});
                current.clear();
                startLine = 0;
                continue;
            }
            if (c == u'\'' || c == u'"') {
                state = State::Quote;
                quote = c;
                openedAt = line;
            }
            // Comments do not reach this point, so a statement preceded by a comment is reported
            // at the line of its own first word.
            if (!c.isSpace() && startLine == 0)
                startLine = line;
            current += c;
            break;
        case State::Quote:
            current += c;
            if (c == quote) {
                // A doubled quote is a quote inside the literal: in 'it''s' the state stays Quote
                // until the last character. The other kind of quote has no effect here, because
                // only the one that opened the literal is compared.
                if (next == quote) {
                    current += next;
                    ++i;
                } else {
                    state = State::Code;
                }
            }
            break;
        case State::LineComment:
            if (c == u'\n') {
                state = State::Code;
                current += c;
            }
            break;
        case State::BlockComment:
            if (c == u'*' && next == u'/') {
                state = State::Code;
                ++i;
            } else if (c == u'\n') {
                current += c;
            }
            break;
        }
        // The branches that skip characters or continue above consume dashes, slashes, asterisks,
        // quotes or the terminator, which holds no blanks, so no newline escapes this count.
        if (c == u'\n')
            ++line;
    }
    if (!strict)
        return out;
    // An open literal also leaves text in `current`, so it is tested before the missing terminator
    // to give the more exact message. A line comment that runs to the end of the script is no
    // error.
    if (state == State::Quote)
        throw ScriptError(QStringLiteral("Texto entre comillas sin cerrar desde la línea %1").arg(openedAt));
    if (state == State::BlockComment)
        throw ScriptError(QStringLiteral("Comentario sin cerrar desde la línea %1").arg(openedAt));
    if (!current.trimmed().isEmpty())
        throw ScriptError(QStringLiteral("Sentencia sin terminador en la línea %1").arg(startLine));
    return out;
}

} // namespace

std::vector<ScriptStatement> splitScript(const QString& script) {
    std::vector<ScriptStatement> out;
    for (ScriptPiece& p : splitPieces(script, true))
        out.push_back({std::move(p.sql), p.line});
    return out;
}

std::vector<ScriptPiece> splitScriptLeavingTrailing(const QString& script) {
    return splitPieces(script, false);
}

// The trailing \b makes the keyword match as a whole word. Any dialect number is accepted here;
// isIsqlSetting is the one that refuses numbers other than 1.
bool isClientSetting(const QString& sql) {
    static const QRegularExpression setting(QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return setting.match(sql.trimmed()).hasMatch();
}

namespace {

// Evens out blanks and case for comparisons: "set  sql\n dialect 1" with count 4 gives "SET SQL
// DIALECT 1". A shorter statement gives the words it has.
QString firstWords(const QString& sql, int count) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return sql.split(blanks, Qt::SkipEmptyParts).mid(0, count).join(u' ').toUpper();
}

// Decides which statements applyScript runs in the shared data transaction; those it does not
// list, apart from COMMIT and ROLLBACK, are treated as definitions.
bool isDataStatement(const QString& sql) {
    static const QStringList words = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                      QStringLiteral("MERGE"),  QStringLiteral("SELECT"), QStringLiteral("EXECUTE"),
                                      QStringLiteral("WITH")};
    return words.contains(firstWords(sql, 1));
}

// The isql settings a script may carry; true when the statement is one of them.
bool isIsqlSetting(const QString& sql, int line) {
    // Four words, so that the dialect number is part of the comparison. This test has to come
    // before isClientSetting, which would let "SET SQL DIALECT 3" pass as a setting to skip.
    const QString words = firstWords(sql, 4);
    if (words.startsWith(QStringLiteral("SET SQL DIALECT"))) {
        if (words != QStringLiteral("SET SQL DIALECT 1"))
            throw ScriptError(QStringLiteral("Dialecto distinto de 1 en la línea %1").arg(line));
        return true;
    }
    return isClientSetting(sql);
}

// A plain upper-case identifier, the only kind of name the upgrades put into a statement.
bool isIdentifierName(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return identifier.match(name).hasMatch();
}

// The error is rebuilt instead of wrapped, so a caller can still tell cases apart by the engine
// codes, SQL code and SQL state.
[[noreturn]] void rethrowWithLine(const db::Error& e, int line) {
    throw db::Error(e.message() + QStringLiteral("\n(línea %1 del guion de estructura)").arg(line), e.codes(),
                    e.sqlCode(), e.sqlState());
}

} // namespace

void applyScript(db::Attachment& attachment, const QString& script) {
    // The whole script is split before the first statement runs, so a literal left open near its
    // end throws while the database is still untouched.
    const std::vector<ScriptStatement> statements = splitScript(script);
    // Opened by the first data statement and empty between batches. If a statement throws, leaving
    // the function destroys it uncommitted.
    std::unique_ptr<db::Transaction> data;
    const auto commitData = [&data] {
        if (data)
            data->commit();
        data.reset();
    };
    for (const ScriptStatement& s : statements) {
        if (isIsqlSetting(s.sql, s.line))
            continue;
        const QString words = firstWords(s.sql, 2);
        try {
            if (words == QStringLiteral("COMMIT") || words == QStringLiteral("COMMIT WORK")) {
                commitData();
            } else if (words == QStringLiteral("ROLLBACK") || words == QStringLiteral("ROLLBACK WORK")) {
                // Destroying the transaction without a commit is what undoes the rows; the next
                // data statement opens a new one.
                data.reset();
            } else if (isDataStatement(s.sql)) {
                if (!data)
                    data = std::make_unique<db::Transaction>(attachment);
                db::Statement statement(attachment, s.sql);
                statement.execute(*data);
                statement.close();
            } else {
                // Pending rows are committed first so that the definition finds them. For INSERT,
                // INSERT, CREATE INDEX, both rows go in with one commit and the index is then
                // built over them.
                commitData();
                attachment.execute(s.sql);
            }
        } catch (const db::Error& e) {
            rethrowWithLine(e, s.line);
        }
    }
    // Commits the rows after the last definition. It stands outside the try because a failure here
    // belongs to no single statement, so its error carries no line.
    commitData();
}

void createDatabase(db::Attachment& attachment, const QString& script) {
    // The script needs an open database, so the creation comes first. If the script then fails,
    // the new database remains with the definitions already run.
    attachment.create();
    applyScript(attachment, script);
}

std::vector<UniqueIndex> uniqueIndexes(const QString& script) {
    // Captures the index name, the table and the column list. The closing parenthesis must end the
    // statement and the list admits only names, commas and blanks, so an index on an expression is
    // passed over.
    static const QRegularExpression create(
        QStringLiteral("^CREATE\\s+UNIQUE\\s+(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+([A-Z][A-Z0-9_$]*)\\s+"
                       "ON\\s+([A-Z][A-Z0-9_$]*)"
                       "\\s*\\(([A-Z0-9_$,\\s]+)\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    // Takes the blanks around the commas with it: "( a , b )" is captured, trimmed and raised to
    // "A , B", and splits into "A" and "B".
    static const QRegularExpression separator(QStringLiteral("\\s*,\\s*"));
    std::vector<UniqueIndex> out;
    for (const ScriptStatement& s : splitScript(script)) {
        const QRegularExpressionMatch m = create.match(s.sql.trimmed());
        if (m.hasMatch())
            out.push_back(
                {m.captured(1).toUpper(), m.captured(2).toUpper(), m.captured(3).trimmed().toUpper().split(separator)});
    }
    return out;
}

std::vector<RepeatedKey> addUniqueIndex(db::Attachment& attachment, const UniqueIndex& index) {
    // Index name, table and each column are tested before the first query, since they all end up
    // in SQL text.
    for (const QString& name : QStringList{index.name, index.table} + index.columns)
        if (!isIdentifierName(name))
            throw ScriptError(QStringLiteral("Nombre no válido: ") + name);
    // Only the name is looked up. An index already there under that name gives the same empty
    // result as one just created, whatever its columns are.
    if (!attachment.scalar(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {index.name}).isNull())
        return {};
    const QString columns = index.columns.join(u',');
    // Rows with a null in the key do not collide in a unique index.
    const QString known = index.columns.join(QStringLiteral(" IS NOT NULL AND ")) + QStringLiteral(" IS NOT NULL");
    // For columns A and B of table T this reads: SELECT A,B, COUNT(*) FROM T WHERE A IS NOT NULL
    // AND B IS NOT NULL GROUP BY A,B HAVING COUNT(*) > 1 ORDER BY A,B. The row count is therefore
    // the result column after the key's own, at position `count`.
    db::Statement repeated(attachment, QStringLiteral("SELECT ") + columns + QStringLiteral(", COUNT(*) FROM ") +
                                           index.table + QStringLiteral(" WHERE ") + known +
                                           QStringLiteral(" GROUP BY ") + columns +
                                           QStringLiteral(" HAVING COUNT(*) > 1 ORDER BY ") + columns);
    repeated.execute();
    std::vector<RepeatedKey> out;
    const int count = static_cast<int>(index.columns.size());
    while (repeated.next()) {
        RepeatedKey key;
        for (int i = 0; i < count; ++i)
            key.values << repeated.asString(i).trimmed();
        key.rows = repeated.asInt(count);
        out.push_back(key);
    }
    // The index is attempted only when the query found no repeats; otherwise the caller gets the
    // list and the table stays as it was.
    if (out.empty())
        attachment.execute(QStringLiteral("CREATE UNIQUE INDEX ") + index.name + QStringLiteral(" ON ") + index.table +
                           QStringLiteral(" (") + columns + u')');
    return out;
}

QStringList tableItems(const QString& sql) {
    // The first "(" and the last ")" bound the list, so text after the closing one is ignored. A
    // statement without such a pair gives an empty list.
    const qsizetype open = sql.indexOf(u'(');
    const qsizetype close = sql.lastIndexOf(u')');
    QStringList items;
    if (open < 0 || close < open)
        return items;
    int depth = 0;
    QString item;
    for (const QChar c : sql.mid(open + 1, close - open - 1)) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        // Only a comma at depth 0 separates items: "A INTEGER, B NUMERIC(15,2)" gives "A INTEGER"
        // and "B NUMERIC(15,2)", as the comma in "(15,2)" is met at depth 1.
        if (c == u',' && depth == 0) {
            items << item.simplified();
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item has no comma after it. For empty parentheses this adds one empty item, which
    // upgradeColumns skips.
    items << item.simplified();
    return items;
}

namespace {

// What the database holds for one column; the defaults stand for a column that is not there.
struct ColumnNow {
    bool exists = false;
    int type = 0;   // RDB$FIELD_TYPE: 14 CHAR, 37 VARCHAR
    int length = 0; // characters
};

// Both names must be given in upper case, as the system tables hold them. A column without a
// character length, such as a number, reports 0.
ColumnNow columnNow(db::Attachment& attachment, const QString& table, const QString& column) {
    db::Statement q(attachment, QStringLiteral("SELECT f.RDB$FIELD_TYPE, COALESCE(f.RDB$CHARACTER_LENGTH, 0) "
                                               "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f "
                                               "ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                               "WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"));
    q.bind(table, column);
    q.execute();
    ColumnNow now;
    if (q.next())
        now = {true, q.asInt(0), q.asInt(1)};
    q.close();
    return now;
}

// Goes through the declared columns one at a time, looking each up afresh. A column the database
// has and the script does not declare is never visited, so it stays.
void upgradeColumns(db::Attachment& attachment, const QString& table, const QString& createSql) {
    static const QRegularExpression text(QStringLiteral("^(VARCHAR|CHAR)\\s*\\((\\d+)\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString& item : tableItems(createSql)) {
        const QString column = item.section(u' ', 0, 0).toUpper();
        // CONSTRAINT would pass as an identifier, so it is excluded by name to keep named table
        // constraints from being taken for columns.
        if (column.isEmpty() || column == u"CONSTRAINT" || !isIdentifierName(column))
            continue;
        const QString type = item.section(u' ', 1);
        const ColumnNow now = columnNow(attachment, table, column);
        if (!now.exists) {
            // The whole item is used, so the new column gets the default and other clauses written
            // after its type.
            attachment.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + item);
            continue;
        }
        const QRegularExpressionMatch m = text.match(type);
        // Only text to text is altered: a column that either the script or the database holds as
        // another type is left alone.
        if (!m.hasMatch() || (now.type != 14 && now.type != 37))
            continue;
        const bool varying = m.captured(1).compare(u"VARCHAR", Qt::CaseInsensitive) == 0;
        const int width = m.captured(2).toInt();
        // A VARCHAR(10) declared as VARCHAR(40) is altered because 10 < 40; a VARCHAR(60) is left,
        // being wide enough already. A CHAR(40) declared as VARCHAR(40) is altered for its type
        // alone. Only the type and width are sent, not the clauses that follow them.
        if (now.length < width || (varying && now.type == 14))
            attachment.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + column +
                               QStringLiteral(" TYPE ") + m.captured(0).toUpper());
    }
}

// The query must take one parameter and select something that is not null, such as the constant 1,
// because a null result is read as "no row".
bool exists(db::Attachment& attachment, const QString& sql, const QString& name) {
    return !attachment.scalar(sql, {name}).isNull();
}

// Runs the script's plain "CREATE INDEX" statement when it makes an index on one of the tables and
// the database lacks that index; false when the statement is not such a one.
bool createMissingIndex(db::Attachment& attachment, const QString& sql, const QStringList& tables) {
    // There is no room for UNIQUE in the pattern, so unique indexes are not made here;
    // addUniqueIndex handles those, as repeated rows have to be looked for first.
    static const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+([A-Z][A-Z0-9_$]*)\\s+ON\\s+"
                       "([A-Z][A-Z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch i = createIndex.match(sql);
    // The result says whether the statement was of this kind, not whether an index was made: it is
    // true also when the index already exists, so that upgradeTables moves on to the next
    // statement.
    if (!i.hasMatch() || !tables.contains(i.captured(2).toUpper()))
        return false;
    if (!exists(attachment, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                i.captured(1).toUpper()))
        attachment.execute(sql);
    return true;
}

} // namespace

// The result of createMissingIndex is not needed here: statements of other kinds simply have no
// effect.
void upgradeIndexes(db::Attachment& attachment, const QString& script, const QStringList& tables) {
    for (const ScriptStatement& s : splitScript(script)) {
        try {
            createMissingIndex(attachment, s.sql.trimmed(), tables);
        } catch (const db::Error& e) {
            rethrowWithLine(e, s.line);
        }
    }
}

void upgradeTables(db::Attachment& attachment, const QString& script, const QStringList& tables) {
    static const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+([A-Z][A-Z0-9_$]*)\\s*\\("),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression foreignKey(
        QStringLiteral("^ALTER\\s+TABLE\\s+([A-Z][A-Z0-9_$]*)\\s+ADD\\s+CONSTRAINT\\s+([A-Z][A-Z0-9_$]*)\\s+"
                       "FOREIGN\\s+KEY"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cascade(QStringLiteral("ON\\s+DELETE\\s+CASCADE$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Statements are taken in script order, so a table missing from the database is created before
    // the indexes and keys that the script declares after it.
    for (const ScriptStatement& s : splitScript(script)) {
        const QString sql = s.sql.trimmed();
        try {
            if (createMissingIndex(attachment, sql, tables))
                continue;
            if (const QRegularExpressionMatch m = createTable.match(sql);
                m.hasMatch() && tables.contains(m.captured(1).toUpper())) {
                // A table the older structure did not have is made whole.
                if (exists(attachment, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                           m.captured(1).toUpper()))
                    upgradeColumns(attachment, m.captured(1).toUpper(), sql);
                else
                    attachment.execute(sql);
            } else if (const QRegularExpressionMatch f = foreignKey.match(sql);
                       f.hasMatch() && tables.contains(f.captured(1).toUpper())) {
                const QString name = f.captured(2).toUpper();
                // Null means the constraint is missing. The system column is padded with blanks,
                // hence the TRIM before the comparison with "CASCADE".
                const QVariant rule = attachment.scalar(
                    QStringLiteral(
                        "SELECT TRIM(RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?"),
                    {name});
                // Three cases: an existing key that already cascades, or whose script statement
                // does not end in ON DELETE CASCADE, is kept; a missing key is added; an existing
                // key without the cascade that the script now asks for is replaced.
                if (!rule.isNull() && (rule.toString() == u"CASCADE" || !cascade.match(sql).hasMatch()))
                    continue;
                // Drop and add share one transaction, so when the server refuses the new key, for
                // instance over rows without a parent, the old one is not lost.
                db::Transaction tr(attachment);
                if (!rule.isNull()) {
                    db::Statement drop(attachment, QStringLiteral("ALTER TABLE ") + f.captured(1).toUpper() +
                                                       QStringLiteral(" DROP CONSTRAINT ") + name);
                    drop.execute(tr);
                }
                db::Statement add(attachment, sql);
                add.execute(tr);
                tr.commit();
            }
        } catch (const db::Error& e) {
            rethrowWithLine(e, s.line);
        }
    }
}

// Each group has its own try, so a refusal in one does not keep the next from running. Only
// db::Error is held back; a ScriptError from a built-in script goes through to the caller.
void upgradeAtOpening(db::Attachment& company, db::Attachment& log) {
    try {
        upgradeTables(log, builtInScript(Database::Log), {QStringLiteral("LOGAUDI")});
    } catch (const db::Error&) {
        // Tried again at the next opening.
    }
    try {
        // The expense provisions' voucher column, and their lines deleted with them.
        upgradeTables(company, builtInScript(Database::Company),
                      {QStringLiteral("GASTOS"), QStringLiteral("DEGASTOS"), QStringLiteral("DEGASTOSMAT")});
    } catch (const db::Error&) {
        // Tried again at the next opening.
    }
    // The two calls share this try: a refusal in the first also puts off the second until the next
    // opening.
    try {
        // The treasury receipts a purchase's advances are read from.
        upgradeTables(company, builtInScript(Database::Company),
                      {QStringLiteral("RECIBO"), QStringLiteral("DERECIBO"), QStringLiteral("DERECIFP")});
        // What the purchase order's print and line observations read.
        upgradeTables(company, builtInScript(Database::Company),
                      {QStringLiteral("TERCEROSSELF"), QStringLiteral("MATERIALCOM"), QStringLiteral("DEKARDEXSELF"),
                       QStringLiteral("OBSART"), QStringLiteral("TALLA")});
    } catch (const db::Error&) {
        // Tried again at the next opening.
    }
    try {
        // The indexes the asset card's checks reach their rows by.
        upgradeIndexes(company, builtInScript(Database::Company), {QStringLiteral("MATERIAL")});
    } catch (const db::Error&) {
        // Tried again at the next opening.
    }
    // Kept and not thrown at once, because a refusal matters only if CLAVE turns out too narrow
    // below.
    QString refusal;
    try {
        upgradeTables(company, builtInScript(Database::Company), {QStringLiteral("USUARIOS")});
    } catch (const db::Error& e) {
        refusal = e.message();
    }
    constexpr int kVerifierWidth = 255;
    // The width is read back from the database, so the outcome decides and not the upgrade's
    // success: with CLAVE already at 255, a refusal over another column of USUARIOS does not stop
    // the opening. A missing column has length 0 and leads to the throw.
    const ColumnNow clave = columnNow(company, QStringLiteral("USUARIOS"), QStringLiteral("CLAVE"));
    if (clave.exists && clave.length >= kVerifierWidth)
        return;
    throw db::Error(refusal.isEmpty() ? QStringLiteral("USUARIOS.CLAVE admite %1 caracteres").arg(clave.length)
                                      : refusal);
}

QString programTablesFile() {
    return readText(QStringLiteral(":/schema/TABLASBIENOR.inf"));
}

QString structureVersion() {
    const QStringList lines = programTablesFile().split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // The first matching line wins. The prefix has 8 characters, so "version= 12" gives "12";
        // trimming the line first also removes the carriage return of a Windows line ending.
        // Without such a line the result is a null string.
        if (line.startsWith(QStringLiteral("VERSION="), Qt::CaseInsensitive))
            return line.mid(8).trimmed();
    }
    return {};
}

namespace {

// Turns the file layer's error into ScriptError, so callers of the template functions meet one
// error type for files that cannot be read, written or copied.
void writeTextFile(const QString& path, const QByteArray& bytes) {
    try {
        files::writeReplacing(path, bytes);
    } catch (const files::Error&) {
        throw ScriptError(QStringLiteral("No se puede escribir ") + path);
    }
}

// Makes one database file and copies it under the other names.
void makeDatabaseFiles(const QString& folder, const DatabaseMaker& make, Database database, const QStringList& names) {
    QDir dir(folder);
    // Old files go first, since QFile::copy refuses to overwrite an existing destination.
    for (const QString& name : names)
        QFile::remove(dir.filePath(name));
    const QString first = dir.filePath(names.first());
    // `make` has to return with the database closed, because the file is copied byte for byte
    // right after it.
    make(database, first);
    for (const QString& name : names.mid(1)) {
        if (!QFile::copy(first, dir.filePath(name)))
            throw ScriptError(QStringLiteral("No se puede copiar ") + first + QStringLiteral(" como ") + name);
    }
}

} // namespace

// Without a server the text starts at "RUTABD="; with server "srv" a line "SERVIDOR=srv" comes
// before it. An explicit adminPath is written as given, without joining it to the folder.
QString installationSettings(const QString& folder, const TemplateOptions& options) {
    const QString adminPath =
        options.adminPath.isEmpty() ? QDir(folder).filePath(QStringLiteral("QUIBEL.gdb")) : options.adminPath;
    QString settings;
    if (!options.server.isEmpty())
        settings += QStringLiteral("SERVIDOR=") + options.server + u'\n';
    settings +=
        QStringLiteral("RUTABD=") + adminPath + QStringLiteral("\nPREDETERMINADO=S\nADMINTER=N\nBLOQENTRADA=N\n");
    return settings;
}

void writeInstallationTemplates(const QString& folder, const TemplateOptions& options) {
    writeInstallationTemplates(folder, options, [&options](Database database, const QString& path) {
        // With server "srv" and path "/d/QUIBEL.cop" the location is "srv:/d/QUIBEL.cop"; without
        // one it is the bare path. The path must then mean the same folder to the server as to
        // this program, which deletes and copies the files itself.
        db::Attachment attachment(options.server.isEmpty() ? path : options.server + u':' + path, options.credentials);
        createDatabase(attachment, builtInScript(database));
        attachment.close();
    });
}

// The text files are written before the databases. A failure throws at once and leaves in the
// folder what was already written; a new run replaces it.
void writeInstallationTemplates(const QString& folder, const TemplateOptions& options, const DatabaseMaker& make) {
    QDir dir(folder);
    writeTextFile(dir.filePath(QStringLiteral("ADMINBD.cop")), installationSettings(folder, options).toUtf8());
    writeTextFile(dir.filePath(QStringLiteral("TABLASBIENOR.inf")), programTablesFile().toUtf8());
    // Converted once and written under both names, so the two script files are identical.
    const QByteArray script = builtInScript(Database::Company).toUtf8();
    writeTextFile(dir.filePath(QStringLiteral("SCRIPTBIENOR.inf")), script);
    writeTextFile(dir.filePath(QStringLiteral("SCRIPZARN.inf")), script);
    writeTextFile(dir.filePath(QStringLiteral("STOREPROCZARNACT.INF")), QByteArray());
    // The company database is made as BIENORACT.GDB and copied to ACTIVOS.cop; the log database is
    // made as ZARNLOG.gdb and copied twice. `make` thus runs three times for six files.
    makeDatabaseFiles(folder, make, Database::Admin, {QStringLiteral("QUIBEL.cop")});
    makeDatabaseFiles(folder, make, Database::Company,
                      {QStringLiteral("BIENORACT.GDB"), QStringLiteral("ACTIVOS.cop")});
    makeDatabaseFiles(folder, make, Database::Log,
                      {QStringLiteral("ZARNLOG.gdb"), QStringLiteral("ZARNLOG.LOG"), QStringLiteral("ACTIVOS.LOG")});
}

} // namespace schema
