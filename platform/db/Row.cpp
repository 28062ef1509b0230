/*
 * Decodes the fields of a fetched row straight from the engine's raw buffer, using the kind and
 * offsets kept in each Column. The typed readers share one path: look up the column, return an
 * empty or zero result if it is null, then switch on its kind and load the bytes at its offset.
 * The layout keeps no row data, so one RowLayout can read any buffer of its shape. toString and
 * value build on the numeric, date and blob readers, so a change to those shows in both.
 */
#include "platform/db/Row.h"

#include "platform/db/Error.h"
#include "platform/text/Win1252.h"

#include <cmath>
#include <cstring>

namespace db {
namespace {

// 64-bit, so adding it to a 32-bit day count can't overflow.
constexpr qint64 kMjdToJulian = 2400001; // Julian day of 17 November 1858

// Copies the bytes instead of casting the pointer, so p needs no particular alignment.
template <class T> T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The scale is a power of ten: raw 12345 with scale -2 gives 123.45.
double scaled(qint64 raw, int scale) {
    if (scale == 0)
        return static_cast<double>(raw);
    return static_cast<double>(raw) * std::pow(10.0, scale);
}

// A Varchar starts with a 16-bit length, followed by the text. A Char fills its whole length with
// trailing blanks, which are cut here: "AB   " reads as "AB", and an all-blank field as empty.
// Trailing blanks in a Varchar are kept.
QString textValue(const Column& c, const unsigned char* p) {
    if (c.kind == Kind::Varchar) {
        const auto n = load<std::uint16_t>(p);
        return text::fromWin1252(reinterpret_cast<const char*>(p + 2), n);
    }
    qsizetype n = c.length;
    const char* s = reinterpret_cast<const char*>(p);
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return text::fromWin1252(s, n);
}

} // namespace

// Ten fractions make a millisecond, so 432000000 becomes 43200000 ms, noon; a remainder below a
// millisecond is dropped.
QDateTime fromEngineTimestamp(std::int32_t days, std::uint32_t fractions) {
    const QDate date = QDate::fromJulianDay(days + kMjdToJulian);
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(fractions / 10));
    return QDateTime(date, time);
}

void toEngineTimestamp(const QDateTime& value, std::int32_t& days, std::uint32_t& fractions) {
    days = static_cast<std::int32_t>(value.date().toJulianDay() - kMjdToJulian);
    fractions = static_cast<std::uint32_t>(value.time().msecsSinceStartOfDay()) * 10u;
}

RowLayout::RowLayout(std::vector<Column> columns, unsigned length) : m_columns(std::move(columns)), m_length(length) {}

// When two columns share a name, the first one wins.
int RowLayout::indexOf(QStringView name) const noexcept {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool RowLayout::isNull(const unsigned char* buffer, int i) const {
    const Column& c = column(i);
    // A column of Kind::Null is settled before its null indicator is read; for the others, any
    // non-zero 16-bit indicator means null.
    return c.kind == Kind::Null || load<std::int16_t>(buffer + c.nullOffset) != 0;
}

// Null gives 0 before the kind is looked at, so a null date doesn't throw while a filled one does.
qint64 RowLayout::toInt64(const unsigned char* buffer, int i) const {
    const Column& c = column(i);
    if (isNull(buffer, i))
        return 0;
    const unsigned char* p = buffer + c.offset;
    switch (c.kind) {
    case Kind::SmallInt:
        // Unscaled integers skip the trip through double and stay exact, which matters for BigInt
        // beyond 2^53. Scaled ones are rounded to the nearest whole: 1275 with scale -2 is 12.75
        // and gives 13.
        return c.scale ? std::llround(scaled(load<std::int16_t>(p), c.scale)) : load<std::int16_t>(p);
    case Kind::Integer:
        return c.scale ? std::llround(scaled(load<std::int32_t>(p), c.scale)) : load<std::int32_t>(p);
    case Kind::BigInt:
        return c.scale ? std::llround(scaled(load<qint64>(p), c.scale)) : load<qint64>(p);
    case Kind::Float:
        return std::llround(load<float>(p));
    case Kind::Double:
        return std::llround(load<double>(p));
    case Kind::Boolean:
        return *p ? 1 : 0;
    case Kind::Char:
    case Kind::Varchar:
        // Text that isn't a whole number, such as "12.5", gives 0 rather than an error.
        return textValue(c, p).trimmed().toLongLong();
    default:
        throw Error(QStringLiteral("La columna ") + c.name + QStringLiteral(" no es numérica"));
    }
}

double RowLayout::toDouble(const unsigned char* buffer, int i) const {
    const Column& c = column(i);
    if (isNull(buffer, i))
        return 0.0;
    const unsigned char* p = buffer + c.offset;
    switch (c.kind) {
    case Kind::SmallInt:
        return scaled(load<std::int16_t>(p), c.scale);
    case Kind::Integer:
        return scaled(load<std::int32_t>(p), c.scale);
    case Kind::BigInt:
        return scaled(load<qint64>(p), c.scale);
    case Kind::Float:
        return load<float>(p);
    case Kind::Double:
        return load<double>(p);
    case Kind::Boolean:
        return *p ? 1.0 : 0.0;
    case Kind::Char:
    case Kind::Varchar:
        return textValue(c, p).trimmed().toDouble();
    default:
        throw Error(QStringLiteral("La columna ") + c.name + QStringLiteral(" no es numérica"));
    }
}

QDateTime RowLayout::toDateTime(const unsigned char* buffer, int i) const {
    const Column& c = column(i);
    if (isNull(buffer, i))
        return {};
    const unsigned char* p = buffer + c.offset;
    switch (c.kind) {
    case Kind::Timestamp:
        return fromEngineTimestamp(load<std::int32_t>(p), load<std::uint32_t>(p + 4));
    case Kind::Date:
        return fromEngineTimestamp(load<std::int32_t>(p), 0);
    case Kind::Time:
        // With day 0, a bare time carries the date 17 November 1858.
        return fromEngineTimestamp(0, load<std::uint32_t>(p));
    default:
        throw Error(QStringLiteral("La columna ") + c.name + QStringLiteral(" no es una fecha"));
    }
}

BlobId RowLayout::blobId(const unsigned char* buffer, int i) const {
    const Column& c = column(i);
    // A column that is no blob gives the same empty id as a null one, without throwing.
    if (isNull(buffer, i) || (c.kind != Kind::Blob && c.kind != Kind::TextBlob))
        return {};
    return BlobId{load<std::uint32_t>(buffer + c.offset), load<std::uint32_t>(buffer + c.offset + 4)};
}

QString RowLayout::toString(const unsigned char* buffer, int i) const {
    const Column& c = column(i);
    if (isNull(buffer, i))
        return {};
    const unsigned char* p = buffer + c.offset;
    switch (c.kind) {
    case Kind::Char:
    case Kind::Varchar:
        return textValue(c, p);
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::BigInt:
        if (c.scale == 0)
            return QString::number(toInt64(buffer, i));
        // The negated scale is the number of decimals, so trailing zeros stay: 12340 with scale -2
        // prints "123.40".
        return QString::number(toDouble(buffer, i), 'f', -c.scale);
    case Kind::Float:
    case Kind::Double:
        // Seventeen significant digits are enough to read the same double back.
        return QString::number(toDouble(buffer, i), 'g', 17);
    case Kind::Boolean:
        return *p ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Timestamp:
    case Kind::Date:
    case Kind::Time:
        return toDateTime(buffer, i).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return {};
    }
}

QVariant RowLayout::value(const unsigned char* buffer, int i) const {
    const Column& c = column(i);
    if (isNull(buffer, i))
        return {};
    const unsigned char* p = buffer + c.offset;
    switch (c.kind) {
    case Kind::SmallInt:
    case Kind::Integer:
        if (c.scale)
            return toDouble(buffer, i);
        // The value came from at most 32 bits, so narrowing it loses nothing.
        return static_cast<int>(toInt64(buffer, i));
    case Kind::BigInt:
        if (c.scale)
            return toDouble(buffer, i);
        return toInt64(buffer, i);
    case Kind::Float:
    case Kind::Double:
        return toDouble(buffer, i);
    case Kind::Boolean:
        return *p != 0;
    case Kind::Timestamp:
    case Kind::Date:
    case Kind::Time:
        return toDateTime(buffer, i);
    case Kind::Char:
    case Kind::Varchar:
        return textValue(c, p);
    case Kind::Blob:
    case Kind::TextBlob: {
        const BlobId id = blobId(buffer, i);
        // The high half is widened before the shift, as shifting a 32-bit value by 32 is
        // undefined. High 1 and low 2 give 4294967298.
        return QVariant::fromValue(static_cast<qulonglong>(id.high) << 32 | id.low);
    }
    case Kind::Null:
        return {};
    }
    return {};
}

} // namespace db
