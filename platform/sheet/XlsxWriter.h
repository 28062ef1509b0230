#pragma once

#include "platform/sheet/CellAddress.h"

#include <QHash>
#include <QString>

#include <optional>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sheet {

enum class HorizontalAlign { General, Left, Center, Right };
enum class VerticalAlign { Bottom, Center, Top };

// How a cell looks: its number format ("@" text, "###,###,##0.00" …; empty for General), bold
// font, font and fill colours as 0xRRGGBB, a thin border around it, its alignment, its font size
// in points (the default font's when empty), the colour of its borders and a medium bottom border.
struct CellStyle {
    QString numberFormat{};
    bool bold = false;
    std::optional<unsigned> fontColor{};
    std::optional<unsigned> fill{};
    bool border = false;
    HorizontalAlign align = HorizontalAlign::General;
    VerticalAlign verticalAlign = VerticalAlign::Bottom;
    std::optional<double> fontSize{};
    std::optional<unsigned> borderColor{};
    bool mediumBottom = false;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// A workbook written to a .xlsx file when it is closed, of one sheet unless more are added. Cells go by row and column
// (from 0) or by address; a text longer than a cell holds (32,767 characters) is cut there.
// Writing outside the sheet's bounds and a file that cannot be created throw sheet::Error.
class XlsxWriter {
public:
    static constexpr int kMaxTextLength = 32767;

    explicit XlsxWriter(const QString& path, const QString& sheetName = QStringLiteral("Hoja1"));
    // A workbook never closed is discarded: no file is written.
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    const QString& path() const noexcept { return m_path; }

    // Adds a sheet after the others; the cells written from then on go to it.
    void addSheet(const QString& name);

    void writeText(int row, int column, const QString& text, const CellStyle& style = {});
    void writeNumber(int row, int column, double value, const CellStyle& style = {});
    // A cell with a style and no value.
    void writeBlank(int row, int column, const CellStyle& style);
    void writeText(const QString& address, const QString& text, const CellStyle& style = {});
    void writeNumber(const QString& address, double value, const CellStyle& style = {});
    // Width of columns first..last in characters of the default font.
    void setColumnWidth(int first, int last, double width);
    // Height of a row in points.
    void setRowHeight(int row, double height);
    // One cell over the range, holding the text; a range of one cell is written as that cell.
    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
               const CellStyle& style = {});

    // Writes the file.
    void close();

private:
    lxw_format* format(const CellStyle& style);
    void check(int result, int row, int column) const;

    QString m_path;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
};

} // namespace sheet
