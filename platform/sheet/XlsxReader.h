#pragma once

#include "platform/sheet/CellAddress.h"
#include "platform/sheet/XlsxWriter.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace sheet {

// A cell as a .xlsx file holds it: its kind, its text (a text cell's own, or a number as the
// file writes it), its number and its style.
struct CellValue {
    enum class Kind { Empty, Text, Number, Boolean };
    Kind kind = Kind::Empty;
    QString text{};
    double number = 0;
    CellStyle style{};
};

// A sheet of a .xlsx file, the first unless another position (from 0) is given: cells with their values and styles
// (number format, with the common built-in formats given by their text, bold, font and fill colours, a border on any
// side), merged ranges and column widths. A file that is not a readable workbook, or has no sheet at that position,
// throws sheet::Error with a text for the user; a workbook of the old binary kind (.xls) is not read, and its
// text says so.
class XlsxReader {
public:
    explicit XlsxReader(const QString& path, int sheet = 0);

    const QString& sheetName() const noexcept { return m_sheetName; }
    // The position of the sheet the workbook opens on.
    int activeSheet() const noexcept { return m_activeSheet; }
    int sheetCount() const noexcept { return m_sheetCount; }
    CellValue cell(int row, int column) const;
    CellValue cell(const QString& address) const { return cell(parseAddress(address)); }
    CellValue cell(const Cell& c) const { return cell(c.row, c.column); }
    // One past the last row (column) holding a cell; 0 for an empty sheet.
    int rowCount() const noexcept { return m_rows; }
    int columnCount() const noexcept { return m_columns; }
    // The last used cell: the last row and the last column holding a cell; A1 for an empty sheet.
    Cell lastCell() const noexcept { return {qMax(m_rows - 1, 0), qMax(m_columns - 1, 0)}; }
    // The last cell of the current region of A1: the rows from the first down to the first one
    // without any value, and the columns up to the last value of those rows; empty when A1's row
    // holds no value.
    std::optional<Cell> currentRegionEnd() const;
    // The cell's value as text: a number whose format shows a date as dd/mm/yyyy (with the time
    // when it has one), another number in plain form with "." for decimals, a Boolean as "True" or
    // "False", an empty cell as "".
    QString text(int row, int column) const;

    // The merged ranges as the file lists them ("A1:B2").
    const QStringList& merges() const noexcept { return m_merges; }
    // The width the file gives the column, in characters.
    std::optional<double> columnWidth(int column) const;
    // The height the file gives the row (from 0), in points.
    std::optional<double> rowHeight(int row) const;

private:
    static quint64 key(int row, int column) {
        return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(column);
    }

    QString m_sheetName;
    int m_activeSheet = 0;
    int m_sheetCount = 0;
    QHash<quint64, CellValue> m_cells;
    QHash<int, double> m_widths;
    QHash<int, double> m_heights;
    QStringList m_merges;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace sheet
