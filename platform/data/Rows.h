#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace data {

// Rows read whole into memory with their column names, walked both ways: the result of a query on
// a source that is not the suite's own database (an ODBC source, dBase tables).
class Rows {
public:
    Rows() = default;
    Rows(QStringList columns, std::vector<std::vector<QVariant>> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    const QStringList& columns() const noexcept { return m_columns; }
    int count() const noexcept { return static_cast<int>(m_rows.size()); }
    // The column of that name, without regard to case; -1 when there is none.
    int column(QStringView name) const noexcept {
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (name.trimmed().compare(m_columns.at(i), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }

    void first() noexcept { move(0); }
    void last() noexcept { move(count() - 1); }
    void next() noexcept {
        if (m_pos + 1 < count())
            move(m_pos + 1);
        else
            m_eof = true;
    }
    void prior() noexcept {
        if (m_pos > 0)
            move(m_pos - 1);
        else
            m_bof = true;
    }
    bool eof() const noexcept { return m_eof; }
    bool bof() const noexcept { return m_bof; }
    int position() const noexcept { return m_pos; }
    // The current row's value; null past either end.
    QVariant value(int column) const {
        if (m_pos < 0 || m_pos >= count() || column < 0 || column >= m_columns.size())
            return {};
        return m_rows[static_cast<std::size_t>(m_pos)][static_cast<std::size_t>(column)];
    }

private:
    void move(int pos) noexcept {
        m_pos = count() == 0 ? -1 : pos;
        m_eof = m_bof = count() == 0;
    }

    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    int m_pos = -1;
    bool m_eof = true, m_bof = true;
};

} // namespace data
