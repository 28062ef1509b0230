#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Attachment;
}

namespace data {

// Whether a name can be an identifier of dialect 1: [A-Z][A-Z0-9_$]*.
bool isIdentifier(QStringView name);
// The name upper-cased, checked as an identifier and found in RDB$RELATIONS; throws db::Error.
QString checkedTableName(db::Attachment& attachment, const QString& name);
// The name upper-cased, checked and found among the table's columns; throws db::Error.
QString checkedColumnName(db::Attachment& attachment, const QString& table, const QString& column);
// The columns of the table's primary key in key order; empty when it has none.
QStringList primaryKeyColumns(db::Attachment& attachment, const QString& table);
// The declared length of a text column (the field length of its field source); throws db::Error
// for a table or column that does not exist.
int declaredLength(db::Attachment& attachment, const QString& table, const QString& column);
// The characters a CHAR or VARCHAR column holds; 0 for a column of any other type. Throws
// db::Error for a table or column that does not exist.
int textWidth(db::Attachment& attachment, const QString& table, const QString& column);

} // namespace data
