/*
 * Converts, orders and formats the values that dataset fields hold. A column's kind is mapped to a
 * field kind, toFieldValue() brings incoming values to the type of that kind, and displayText()
 * turns them into text. The other two text functions build on displayText(): one tries the edit
 * format first, the other calls it with a definition that has no format.
 */
#include "platform/data/Value.h"

#include "platform/db/Error.h"
#include "platform/db/Row.h"
#include "platform/text/NumberFormat.h"

#include <QDateTime>

#include <cmath>

namespace data {

FieldKind fieldKindOf(const db::Column& column) {
    switch (column.kind) {
    case db::Kind::SmallInt:
        // A negative scale marks an exact number with decimals: a NUMERIC(4,2) stored as SMALLINT
        // has scale -2 and must be held as a double to keep them.
        return column.scale < 0 ? FieldKind::Float : FieldKind::SmallInt;
    case db::Kind::Integer:
    case db::Kind::BigInt:
    case db::Kind::Boolean:
        return column.scale < 0 ? FieldKind::Float : FieldKind::Integer;
    case db::Kind::Float:
    case db::Kind::Double:
        return FieldKind::Float;
    case db::Kind::Timestamp:
    case db::Kind::Date:
    case db::Kind::Time:
        return FieldKind::Timestamp;
    case db::Kind::Char:
        return FieldKind::FixedText;
    case db::Kind::Varchar:
    case db::Kind::Null:
        return FieldKind::Text;
    case db::Kind::Blob:
    case db::Kind::TextBlob:
        return FieldKind::Blob;
    }
    return FieldKind::Text;
}

namespace {

[[noreturn]] void invalid(const QVariant& value, const FieldDef& def) {
    throw db::Error(QStringLiteral("'") + value.toString() + QStringLiteral("' no es un valor válido para el campo ") +
                    def.name);
}

bool isNumber(const QVariant& v) {
    return text::isNumeric(v) || v.typeId() == QMetaType::Bool;
}

// Booleans count as integral because isNumber() admits them, so true is stored as 1 in an integer
// field.
bool isIntegral(const QVariant& v) {
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// The formats are tried in turn and the ISO form last: 5/3/2024 is covered by d/M/yyyy, 2024-03-05
// by ISO. A text that fits none comes back as an invalid date, which the caller must test.
QDateTime parseDate(const QString& text) {
    static const char* formats[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy"};
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

QVariant toFieldValue(const QVariant& value, const FieldDef& def) {
    if (value.isNull() || !value.isValid())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    // Blank text has to become null before the switch, where the number and date conversions would
    // refuse it with an error.
    if (isText && (def.isNumeric() || def.kind == FieldKind::Timestamp) && value.toString().trimmed().isEmpty())
        return {};
    switch (def.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt: {
        if (value.typeId() == QMetaType::LongLong)
            return value;
        if (isIntegral(value))
            return QVariant(value.toLongLong());
        bool ok = false;
        // ok is set only when text is parsed, so it is tested only for values that are not
        // numbers. The parse uses a decimal point whatever the locale: "12,5" is refused.
        const double d = isNumber(value) ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
        if (!isNumber(value) && !ok)
            invalid(value, def);
        // Decimals are rounded, halves away from zero: 12.5 gives 13 and -2.5 gives -3.
        return QVariant(static_cast<qint64>(std::llround(d)));
    }
    case FieldKind::Float: {
        if (value.typeId() == QMetaType::Double)
            return value;
        if (isNumber(value))
            return QVariant(value.toDouble());
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            invalid(value, def);
        return QVariant(d);
    }
    case FieldKind::Timestamp: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        // A bare date gets midnight, the time that displayText() leaves out.
        if (value.typeId() == QMetaType::QDate)
            return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
        const QDateTime dt = parseDate(value.toString().trimmed());
        if (!dt.isValid())
            invalid(value, def);
        return QVariant(dt);
    }
    case FieldKind::Blob:
        if (def.binary)
            return QVariant(value.toByteArray());
        return QVariant(value.toString());
    // With the kind still unresolved there is no target type, so the value passes unchanged.
    case FieldKind::Unknown:
        return value;
    case FieldKind::Text:
    case FieldKind::FixedText:
        if (isText)
            return value;
        if (value.typeId() == QMetaType::Double)
            return QVariant(QString::number(value.toDouble(), 'g', 15));
        return QVariant(value.toString());
    }
    return value;
}

int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs) {
    const bool an = a.isNull(), bn = b.isNull();
    // Two nulls are equal, and a null sorts before any value, so the code below never meets one.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        // Integers are compared as qint64 because a double cannot tell neighbours apart above
        // 2^53: 9007199254740993 would equal 9007199254740992.
        if (isIntegral(a) && isIntegral(b)) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray)
        return a.toByteArray().compare(b.toByteArray());
    // Other pairs, mixed types included, are compared as text: the text "10" against the number 9
    // gives -1, because '1' sorts before '9'. Only this branch uses the case setting.
    const int c = a.toString().compare(b.toString(), cs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString editText(const QVariant& value, const FieldDef& def) {
    const bool numero =
        def.kind == FieldKind::Integer || def.kind == FieldKind::SmallInt || def.kind == FieldKind::Float;
    if (value.isNull() || !numero || def.editFormat.isEmpty())
        return displayText(value, def);
    return text::formatNumber(value.toDouble(), def.editFormat);
}

QString plainText(const QVariant& value, const FieldDef& def) {
    if (def.isNumeric() || def.kind == FieldKind::Timestamp) {
        // Only the kind is copied, so the display format is empty: 1234.5 reads "1234.5" whatever
        // format the field has.
        FieldDef plain;
        plain.kind = def.kind;
        return displayText(value, plain);
    }
    return value.toString();
}

QString displayText(const QVariant& value, const FieldDef& def) {
    if (value.isNull())
        return {};
    switch (def.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
        if (!def.displayFormat.isEmpty())
            return text::formatNumber(value.toDouble(), def.displayFormat);
        return QString::number(value.toLongLong());
    case FieldKind::Float:
        if (!def.displayFormat.isEmpty())
            return text::formatNumber(value.toDouble(), def.displayFormat);
        return QString::number(value.toDouble(), 'g', 15);
    case FieldKind::Timestamp: {
        const QDateTime dt = value.toDateTime();
        // 5 March 2024 at midnight shows as 05/03/2024, and at half past two in the afternoon as
        // 05/03/2024 14:30:00. parseDate() reads both forms, so a shown date can be entered again.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case FieldKind::Blob:
        return def.binary ? QString() : value.toString();
    default:
        return value.toString();
    }
}

} // namespace data
