/*
 * Adds lookup of values by field name to the data source interface and implements a source over
 * rows held in memory, where a missing field or row reads as an invalid QVariant.
 */
#include "platform/report/DataSource.h"

namespace report {

QVariant DataSource::value(const QString& name) const {
    const int field = fieldIndex(name);
    return field < 0 ? QVariant() : value(field);
}

MemoryDataSource::MemoryDataSource(const QStringList& fields, QList<QVariantList> rows) : m_rows(std::move(rows)) {
    // If two names differ only in case, the later one wins.
    for (int i = 0; i < fields.size(); ++i)
        m_fields.insert(fields.at(i).toLower(), i);
}

void MemoryDataSource::next() {
    if (m_row < m_rows.size())
        ++m_row;
}

int MemoryDataSource::fieldIndex(const QString& name) const {
    return m_fields.value(name.toLower(), -1);
}

QVariant MemoryDataSource::value(int field) const {
    if (m_row < 0 || m_row >= m_rows.size())
        return {};
    const QVariantList& values = m_rows.at(m_row);
    // A row may be shorter than the field list; its missing values read as invalid.
    return field >= 0 && field < values.size() ? values.at(field) : QVariant();
}

} // namespace report
