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
// throws sheet::Error.
class XlsxReader {
public:
    explicit XlsxReader(const QString& path, int sheet = 0);

    const QString& sheetName() const noexcept { return m_sheetName; }
    // The position of the sheet the workbook opens on.
    int activeSheet() const noexcept { return m_activeSheet; }
    CellValue cell(int row, int column) const;
    CellValue cell(const QString& address) const { return cell(parseAddress(address)); }
    CellValue cell(const Cell& c) const { return cell(c.row, c.column); }
    // One past the last row (column) holding a cell; 0 for an empty sheet.
    int rowCount() const noexcept { return m_rows; }
    int columnCount() const noexcept { return m_columns; }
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
    QHash<quint64, CellValue> m_cells;
    QHash<int, double> m_widths;
    QHash<int, double> m_heights;
    QStringList m_merges;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace sheet
