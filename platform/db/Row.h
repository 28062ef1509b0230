#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace db {

// The kinds of column the suite's databases use (dialect 1: DATE carries date and time).
enum class Kind {
    Null,
    SmallInt,
    Integer,
    BigInt,
    Float,
    Double,
    Timestamp,
    Date,
    Time,
    Char,
    Varchar,
    Blob,     // binary blob
    TextBlob, // blob of sub-type text
    Boolean,
};

struct Column {
    QString name;     // the column's alias as the statement gives it
    QString field;    // the underlying column, when there is one
    QString relation; // the underlying table, when there is one
    Kind kind = Kind::Null;
    int length = 0; // characters for text, bytes otherwise
    int scale = 0;  // negative for exact numerics with decimals
    bool nullable = true;
    // Where the value sits in a row buffer.
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned type = 0; // the engine's type code
};

// An 8-byte blob id as the engine hands it out.
struct BlobId {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    bool isEmpty() const noexcept { return high == 0 && low == 0; }
};

// The shape of a result row: the columns and the length of the buffer that holds one row.
class RowLayout {
public:
    RowLayout(std::vector<Column> columns, unsigned length);
    int count() const noexcept { return static_cast<int>(m_columns.size()); }
    const Column& column(int i) const { return m_columns.at(static_cast<size_t>(i)); }
    const std::vector<Column>& columns() const noexcept { return m_columns; }
    unsigned length() const noexcept { return m_length; }
    // Position of a column by name without regard to case; -1 when absent.
    int indexOf(QStringView name) const noexcept;

    bool isNull(const unsigned char* buffer, int i) const;
    // Everything but blobs, which read as their id (see blobId).
    QVariant value(const unsigned char* buffer, int i) const;
    qint64 toInt64(const unsigned char* buffer, int i) const;
    double toDouble(const unsigned char* buffer, int i) const;
    QString toString(const unsigned char* buffer, int i) const;
    QDateTime toDateTime(const unsigned char* buffer, int i) const;
    BlobId blobId(const unsigned char* buffer, int i) const;

private:
    std::vector<Column> m_columns;
    unsigned m_length;
};

// One fetched row: a layout and the buffer it describes. Valid until the next fetch.
class Row {
public:
    Row(const RowLayout* layout, const unsigned char* buffer) : m_layout(layout), m_buffer(buffer) {}
    int count() const noexcept { return m_layout->count(); }
    const Column& column(int i) const { return m_layout->column(i); }
    int indexOf(QStringView name) const noexcept { return m_layout->indexOf(name); }
    bool isNull(int i) const { return m_layout->isNull(m_buffer, i); }
    QVariant value(int i) const { return m_layout->value(m_buffer, i); }
    qint64 asInt64(int i) const { return m_layout->toInt64(m_buffer, i); }
    int asInt(int i) const { return static_cast<int>(asInt64(i)); }
    double asDouble(int i) const { return m_layout->toDouble(m_buffer, i); }
    QString asString(int i) const { return m_layout->toString(m_buffer, i); }
    QDateTime asDateTime(int i) const { return m_layout->toDateTime(m_buffer, i); }
    BlobId blobId(int i) const { return m_layout->blobId(m_buffer, i); }
    const unsigned char* buffer() const noexcept { return m_buffer; }
    const RowLayout& layout() const noexcept { return *m_layout; }

private:
    const RowLayout* m_layout;
    const unsigned char* m_buffer;
};

// Conversions of the dialect-1 timestamp (days since 17 November 1858, ten-thousandths of a second).
QDateTime fromEngineTimestamp(std::int32_t days, std::uint32_t fractions);
void toEngineTimestamp(const QDateTime& value, std::int32_t& days, std::uint32_t& fractions);

} // namespace db
