/*
 * Builds a .xlsx workbook through libxlsxwriter, one current sheet at a time: the constructor
 * makes the first and addSheet() moves on to the next. Each write turns its style into a library
 * format, cached by the style's fields, and hands the library's result to check(), which throws
 * Error naming the cell. The file is produced only by close(), so all writing must come before it.
 * Destroying the object unclosed frees the workbook without producing the file.
 */
#include "platform/sheet/XlsxWriter.h"

#include "platform/sheet/Error.h"

#include <QFile>

#include <xlsxwriter.h>

namespace sheet {

namespace {

// The cut is made before the conversion because the limit counts QString characters, not UTF-8
// bytes.
QByteArray utf8(const QString& text) {
    return (text.size() > XlsxWriter::kMaxTextLength ? text.left(XlsxWriter::kMaxTextLength) : text).toUtf8();
}

// Every field that format() uses must be in the key, or two different styles would share one
// format. The separators keep empty fields in place: font colour 255 without fill differs from
// fill 255 without font colour, and black ("0") differs from none ("").
QString styleKey(const CellStyle& s) {
    return s.numberFormat + u'\x1f' + QString::number(s.bold) + u'\x1f' +
           (s.fontColor ? QString::number(*s.fontColor) : QString()) + u'\x1f' +
           (s.fill ? QString::number(*s.fill) : QString()) + u'\x1f' + QString::number(s.border) + u'\x1f' +
           QString::number(static_cast<int>(s.align)) + u'\x1f' + QString::number(static_cast<int>(s.verticalAlign)) +
           u'\x1f' + (s.fontSize ? QString::number(*s.fontSize) : QString()) + u'\x1f' +
           (s.borderColor ? QString::number(*s.borderColor) : QString()) + u'\x1f' + QString::number(s.mediumBottom);
}

// The library reads colour 0 as no colour at all: black has its own value.
lxw_color_t color(unsigned rgb) {
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

QString cannotCreate(const QString& path) {
    return QStringLiteral("No se puede Crear el Archivo ") + path;
}

} // namespace

XlsxWriter::XlsxWriter(const QString& path, const QString& sheetName) : m_path(path) {
    m_workbook = workbook_new(QFile::encodeName(path).constData());
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, utf8(sheetName).constData());
    if (!m_sheet) {
        // The destructor does not run when a constructor throws, so the workbook must be freed
        // here.
        if (m_workbook)
            lxw_workbook_free(m_workbook);
        m_workbook = nullptr;
        throw Error(cannotCreate(path));
    }
}

void XlsxWriter::addSheet(const QString& name) {
    lxw_worksheet* sheet = m_workbook ? workbook_add_worksheet(m_workbook, utf8(name).constData()) : nullptr;
    if (!sheet)
        throw Error(cannotCreate(m_path));
    // Replaced only on success: after a refused name, such as a duplicate, the previous sheet is
    // still current.
    m_sheet = sheet;
}

XlsxWriter::~XlsxWriter() {
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

// A default style gives null, which the library takes as no format. Other formats are made once
// per distinct style and belong to the workbook, so the cached pointers are valid only as long as
// it is.
lxw_format* XlsxWriter::format(const CellStyle& style) {
    if (style == CellStyle{})
        return nullptr;
    const QString key = styleKey(style);
    if (lxw_format* f = m_formats.value(key))
        return f;
    lxw_format* f = workbook_add_format(m_workbook);
    if (!style.numberFormat.isEmpty())
        format_set_num_format(f, style.numberFormat.toUtf8().constData());
    if (style.bold)
        format_set_bold(f);
    if (style.fontColor)
        format_set_font_color(f, color(*style.fontColor));
    if (style.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, color(*style.fill));
    }
    // This sets all four sides, so it must come before the medium bottom line, which would
    // otherwise be overwritten with a thin one.
    if (style.border)
        format_set_border(f, LXW_BORDER_THIN);
    if (style.mediumBottom)
        format_set_bottom(f, LXW_BORDER_MEDIUM);
    if (style.borderColor && (style.border || style.mediumBottom))
        format_set_border_color(f, color(*style.borderColor));
    switch (style.align) {
    case HorizontalAlign::General:
        break;
    case HorizontalAlign::Left:
        format_set_align(f, LXW_ALIGN_LEFT);
        break;
    case HorizontalAlign::Center:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    case HorizontalAlign::Right:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    }
    // The library keeps vertical and horizontal alignment apart, so this call does not undo the
    // one above. Bottom needs no call, being the default.
    if (style.verticalAlign == VerticalAlign::Center)
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    else if (style.verticalAlign == VerticalAlign::Top)
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (style.fontSize)
        format_set_font_size(f, *style.fontSize);
    m_formats.insert(key, f);
    return f;
}

// Negative positions leave the cell's name out of the message.
void XlsxWriter::check(int result, int row, int column) const {
    if (result != LXW_NO_ERROR)
        throw Error(QStringLiteral("No se puede escribir la celda %1 en %2")
                        .arg(row >= 0 && column >= 0 ? cellAddress(row, column) : QString(), m_path));
}

// The library writes an empty text as a blank cell when there is a format, and writes nothing when
// there is none.
void XlsxWriter::writeText(int row, int column, const QString& text, const CellStyle& style) {
    check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 utf8(text).constData(), format(style)),
          row, column);
}

void XlsxWriter::writeNumber(int row, int column, double value, const CellStyle& style) {
    check(worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value,
                                 format(style)),
          row, column);
}

// With a default style the library ignores the call, as a blank cell without a format holds
// nothing.
void XlsxWriter::writeBlank(int row, int column, const CellStyle& style) {
    check(worksheet_write_blank(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), format(style)),
          row, column);
}

void XlsxWriter::writeText(const QString& address, const QString& text, const CellStyle& style) {
    const Cell c = parseAddress(address);
    writeText(c.row, c.column, text, style);
}

void XlsxWriter::writeNumber(const QString& address, double value, const CellStyle& style) {
    const Cell c = parseAddress(address);
    writeNumber(c.row, c.column, value, style);
}

void XlsxWriter::setColumnWidth(int first, int last, double width) {
    // A failure is reported under the first row's cell of the first column.
    check(worksheet_set_column(m_sheet, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last), width, nullptr), 0,
          first);
}

void XlsxWriter::setRowHeight(int row, double height) {
    check(worksheet_set_row(m_sheet, static_cast<lxw_row_t>(row), height, nullptr), row, 0);
}

void XlsxWriter::merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                       const CellStyle& style) {
    // The library refuses to merge a single cell, so that case becomes a plain text write.
    if (firstRow == lastRow && firstColumn == lastColumn) {
        writeText(firstRow, firstColumn, text, style);
        return;
    }
    check(worksheet_merge_range(m_sheet, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(firstColumn),
                                static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastColumn),
                                utf8(text).constData(), format(style)),
          firstRow, firstColumn);
}

void XlsxWriter::close() {
    lxw_workbook* workbook = m_workbook;
    // Both pointers are cleared before the result is known, so that the destructor does not free
    // the workbook a second time when the Error below is thrown.
    m_workbook = nullptr;
    m_sheet = nullptr;
    if (workbook_close(workbook) != LXW_NO_ERROR) // frees the workbook whatever the result
        throw Error(cannotCreate(m_path));
}

} // namespace sheet
