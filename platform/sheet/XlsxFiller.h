#pragma once

#include <QString>

#include <memory>

namespace sheet {

// A workbook (a .xlsx file, typically a copy of a template) filled in place: sheets taken by
// position (from 0), cells by address written as text, either keeping the cell's style or given
// the text format "@" over it. Everything else the file holds (its sheets and their names, the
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

    // The sheet the workbook opens on.
    void setActiveSheet(int sheet);

    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace sheet
