#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace sheet {

// A change of a cell's look: only the parts given change, the rest of the cell's style is kept.
// Colours are 0xRRGGBB; a border colour draws a thin line on every side of the cell in it.
struct StyleChange {
    std::optional<bool> bold{};
    std::optional<unsigned> fontColor{};
    std::optional<unsigned> fill{};
    std::optional<unsigned> borderColor{};
    std::optional<QString> numberFormat{};
};

// A workbook (a .xlsx file, typically a copy of a template) filled in place: sheets taken by
// position (from 0), cells by address written as text (either keeping the cell's style or given
// the text format "@" over it) or as numbers, their looks changed, ranges merged and columns
// sized, on any of its sheets. Everything else the file holds (its sheets and their names, the
// other cells, widths, styles) is kept. The file is rewritten when closed; a workbook never closed
// is left as it was. A file that cannot be read or written throws sheet::Error.
class XlsxFiller {
public:
    explicit XlsxFiller(const QString& path);
    ~XlsxFiller();
    XlsxFiller(const XlsxFiller&) = delete;
    XlsxFiller& operator=(const XlsxFiller&) = delete;

    int sheetCount() const;
    QString sheetName(int sheet) const;

    // The text into the cell; sheet::Error for a sheet the workbook lacks or a bad address.
    void writeText(int sheet, const QString& address, const QString& text, bool textFormat = false);
    void writeNumber(int sheet, const QString& address, double value);
    void changeStyle(int sheet, const QString& address, const StyleChange& change);
    // One merged range from the first cell to the last.
    void merge(int sheet, const QString& first, const QString& last);
    // Width of the columns first..last (from 0) in characters.
    void setColumnWidth(int sheet, int firstColumn, int lastColumn, double width);

    // The sheet the workbook opens on.
    void setActiveSheet(int sheet);

    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace sheet
