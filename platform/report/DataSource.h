#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// The rows a report prints, read forward and positioned by row number. Field names are matched
// without regard to case. A client dataset is adapted to this interface by its own layer.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row, counted from 0; seek() positions on a row already read.
    virtual int row() const = 0;
    virtual void seek(int row) = 0;

    // The index of a field (-1 when the rows have no such field) and its value on the current row.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int field) const = 0;

    QVariant value(const QString& name) const;
};

// Rows held in memory, each a list of values in the order of the field names.
class MemoryDataSource : public DataSource {
public:
    explicit MemoryDataSource(const QStringList& fields, QList<QVariantList> rows = {});

    void append(QVariantList row) { m_rows.append(std::move(row)); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    void first() override { m_row = 0; }
    void next() override;
    bool eof() const override { return m_row >= m_rows.size(); }
    int row() const override { return m_row; }
    void seek(int row) override { m_row = row; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using DataSource::value;

private:
    QHash<QString, int> m_fields; // lower-case name -> index
    QList<QVariantList> m_rows;
    int m_row = 0;
};

} // namespace report
