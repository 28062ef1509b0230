/*
 * Answers questions about tables and columns from the Firebird system tables. Names from callers
 * are trimmed, upper-cased, tested as identifiers and then looked up, and the two length functions
 * pass through both checks before they read anything. Every value reaches the SQL as a parameter.
 */
#include "platform/data/Metadata.h"

#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

namespace data {

bool isIdentifier(QStringView name) {
    // The empty test comes first because name[0] must not be read on an empty name. Only ASCII
    // capitals pass, so callers upper-case beforehand.
    if (name.isEmpty() || name.size() > 63 || name[0] < u'A' || name[0] > u'Z')
        return false;
    for (QChar c : name)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$'))
            return false;
    return true;
}

QString checkedTableName(db::Attachment& attachment, const QString& name) {
    const QString table = name.trimmed().toUpper();
    // The catalogue is asked only when the identifier test passes, and a null scalar is taken as
    // no such table. " clientes " is looked up as CLIENTES, while the error quotes the name as the
    // caller wrote it.
    if (!isIdentifier(table) ||
        attachment.scalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table}).isNull())
        throw db::Error(QStringLiteral("No existe la tabla ") + name);
    return table;
}

QString checkedColumnName(db::Attachment& attachment, const QString& table, const QString& column) {
    const QString name = column.trimmed().toUpper();
    if (!isIdentifier(name) ||
        attachment
            .scalar(
                QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                {table, name})
            .isNull())
        throw db::Error(QStringLiteral("No existe la columna ") + column + QStringLiteral(" en la tabla ") + table);
    return name;
}

// The table name is bound as given, with no trimming or upper-casing, so pass one that
// checkedTableName() returned.
QStringList primaryKeyColumns(db::Attachment& attachment, const QString& table) {
    db::Statement s(attachment,
                    QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                                   "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                   "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                   "ORDER BY S.RDB$FIELD_POSITION"));
    s.bind(table);
    s.execute();
    QStringList out;
    // System names are blank-padded CHAR columns, hence the trim.
    while (s.next())
        out << s.asString(0).trimmed();
    return out;
}

int declaredLength(db::Attachment& attachment, const QString& table, const QString& column) {
    const QString tabla = checkedTableName(attachment, table);
    const QString columna = checkedColumnName(attachment, tabla, column);
    // The type is not looked at here: an INTEGER column answers with its storage size, 4. Use
    // textWidth() when the column may not be text.
    return attachment
        .scalar(QStringLiteral("SELECT F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS R "
                               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                               "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?"),
                {tabla, columna})
        .toInt();
}

int textWidth(db::Attachment& attachment, const QString& table, const QString& column) {
    constexpr int kChar = 14, kVarchar = 37;
    const QString tabla = checkedTableName(attachment, table);
    const QString columna = checkedColumnName(attachment, tabla, column);
    db::Statement s(attachment, QStringLiteral("SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS R "
                                               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                               "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?"));
    s.bind(tabla, columna);
    s.execute();
    if (!s.next())
        return 0;
    const qint64 tipo = s.asInt64(0);
    // A VARCHAR(40) in a single-byte character set gives type 37 and length 40, so 40; an INTEGER
    // has another type code and gives 0.
    return tipo == kChar || tipo == kVarchar ? static_cast<int>(s.asInt64(1)) : 0;
}

} // namespace data
