/*
 * Loads one sheet of a .xlsx workbook into memory and answers questions about it from there. The
 * constructor does all the file work: it opens the archive, finds the sheet's member, reads shared
 * strings and styles, and only then the cells, which refer to both by index. Cells, widths and
 * heights end up in hashes keyed from 0, although the file counts rows and columns from 1. The
 * archive is closed when the constructor ends, so the query methods touch no file. Failures to
 * read leave as Error with a text for the user.
 */
#include "platform/sheet/XlsxReader.h"

#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxPackage.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTime>

#include <pugixml.hpp>
#include <zip.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sheet {

namespace {

QString cannotRead(const QString& path) {
    return QStringLiteral("No se puede leer el archivo ") + path;
}

// pugixml gives "" for a missing attribute or text, so a missing value arrives here as an empty
// string.
QString str(const pugi::char_t* s) {
    return QString::fromUtf8(s);
}

// A colour attribute "FFRRGGBB" (alpha first) as 0xRRGGBB.
std::optional<unsigned> colour(const pugi::xml_node& node) {
    const pugi::xml_attribute rgb = node.attribute("rgb");
    // A colour given some other way, such as by theme or index, has no rgb attribute and counts as
    // none.
    if (!rgb)
        return std::nullopt;
    bool ok = false;
    const unsigned v = str(rgb.value()).toUInt(&ok, 16);
    // The mask drops the alpha byte: FF1F4E79 becomes 0x1F4E79.
    return ok ? std::optional<unsigned>(v & 0xFFFFFFu) : std::nullopt;
}

// A string's text with the escapes of characters XML cannot hold ("_x000D_" for a carriage
// return) read back as those characters.
QString unescaped(QString text) {
    // An escaped underscore comes out right in a single pass: in "_x005F_x000D_" the first seven
    // characters become "_", and the "x000D_" left over has no leading underscore to match, so the
    // result is the literal text "_x000D_".
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The plain text between the previous escape and this one is copied unchanged.
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    // A match is seven characters long, so from is still 0 only when there was none; otherwise the
    // tail after the last escape is added.
    return from == 0 ? text : out + QStringView(text).mid(from);
}

// Every text run of a shared or inline string.
QString runs(const pugi::xml_node& node) {
    // Only direct t children and the t of each r are taken, which leaves out phonetic hints, as
    // those sit in elements of their own.
    QString text;
    if (const pugi::xml_node t = node.child("t"))
        text += str(t.text().get());
    for (const pugi::xml_node r : node.children("r"))
        text += str(r.child("t").text().get());
    return unescaped(text);
}

// An id outside the table gives an empty format, which isDateFormat() takes as no date, so text()
// shows such a number plainly.
QString builtInFormat(int id) {
    static const QMap<int, QString> formats{{1, QStringLiteral("0")},
                                            {2, QStringLiteral("0.00")},
                                            {3, QStringLiteral("#,##0")},
                                            {4, QStringLiteral("#,##0.00")},
                                            {9, QStringLiteral("0%")},
                                            {10, QStringLiteral("0.00%")},
                                            {14, QStringLiteral("dd/mm/yyyy")},
                                            {15, QStringLiteral("d-mmm-yy")},
                                            {16, QStringLiteral("d-mmm")},
                                            {17, QStringLiteral("mmm-yy")},
                                            {22, QStringLiteral("dd/mm/yyyy h:mm")},
                                            {49, QStringLiteral("@")}};
    return formats.value(id);
}

// Fonts, fills and borders are referred to by position, so each element must add exactly one entry
// to its list, even when it holds nothing of use. The result keeps the order of cellXfs for the
// same reason: a cell's s attribute is an index into it.
std::vector<CellStyle> readStyles(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.child("styleSheet");
    QHash<int, QString> numFmts;
    for (const pugi::xml_node f : root.child("numFmts").children("numFmt"))
        numFmts.insert(f.attribute("numFmtId").as_int(), str(f.attribute("formatCode").value()));
    struct Font {
        bool bold;
        std::optional<unsigned> colour;
        std::optional<double> size;
    };
    std::vector<Font> fonts;
    // A b element without val means bold, while val="0" turns it off.
    for (const pugi::xml_node f : root.child("fonts").children("font"))
        fonts.push_back(
            {static_cast<bool>(f.child("b")) && f.child("b").attribute("val").as_bool(true), colour(f.child("color")),
             f.child("sz") ? std::optional<double>(f.child("sz").attribute("val").as_double()) : std::nullopt});
    std::vector<std::optional<unsigned>> fills;
    // Only a solid pattern has a colour that fills the cell, and it is the foreground one; other
    // patterns are stored as no fill to keep the positions.
    for (const pugi::xml_node f : root.child("fills").children("fill")) {
        const pugi::xml_node p = f.child("patternFill");
        fills.push_back(str(p.attribute("patternType").value()) == QStringLiteral("solid") ? colour(p.child("fgColor"))
                                                                                           : std::nullopt);
    }
    // A border: a thin line on any side (a medium bottom line apart), the medium bottom line and
    // the colour of the first side that names one.
    struct Border {
        bool any = false;
        bool mediumBottom = false;
        std::optional<unsigned> colour{};
    };
    std::vector<Border> borders;
    for (const pugi::xml_node b : root.child("borders").children("border")) {
        Border border;
        for (const pugi::xml_node side : b.children()) {
            const QString style = str(side.attribute("style").value());
            // A side listed without a style draws no line, so its colour must not be picked up
            // either.
            if (style.isEmpty() || style == QStringLiteral("none"))
                continue;
            // Both flags can be set: a thin top with a medium bottom gives any and mediumBottom,
            // while a medium bottom alone leaves any false.
            if (str(side.name()) == QStringLiteral("bottom") && style == QStringLiteral("medium"))
                border.mediumBottom = true;
            else
                border.any = true;
            if (!border.colour)
                border.colour = colour(side.child("color"));
        }
        borders.push_back(border);
    }
    std::vector<CellStyle> styles;
    for (const pugi::xml_node xf : root.child("cellXfs").children("xf")) {
        CellStyle s;
        const int fmt = xf.attribute("numFmtId").as_int();
        // A format defined in the file wins over the built-in table for the same id.
        s.numberFormat = numFmts.contains(fmt) ? numFmts.value(fmt) : builtInFormat(fmt);
        // A missing fontId reads as 0, the first font; an index past the list leaves the style's
        // defaults. Fills and borders below follow the same rule.
        if (const auto font = xf.attribute("fontId").as_uint(); font < fonts.size()) {
            s.bold = fonts[font].bold;
            s.fontColor = fonts[font].colour;
            // A size other than the default font's is the cell's own.
            if (fonts[font].size != fonts.front().size)
                s.fontSize = fonts[font].size;
        }
        if (const auto fill = xf.attribute("fillId").as_uint(); fill < fills.size())
            s.fill = fills[fill];
        if (const auto border = xf.attribute("borderId").as_uint(); border < borders.size()) {
            s.border = borders[border].any;
            s.mediumBottom = borders[border].mediumBottom;
            s.borderColor = borders[border].colour;
        }
        if (const pugi::xml_node a = xf.child("alignment")) {
            const QString h = str(a.attribute("horizontal").value());
            s.align = h == QStringLiteral("left")     ? HorizontalAlign::Left
                      : h == QStringLiteral("center") ? HorizontalAlign::Center
                      : h == QStringLiteral("right")  ? HorizontalAlign::Right
                                                      : HorizontalAlign::General;
            // Values not named here, a missing one included, fall back to Bottom, which is the
            // format's default.
            const QString v = str(a.attribute("vertical").value());
            s.verticalAlign = v == QStringLiteral("center") ? VerticalAlign::Center
                              : v == QStringLiteral("top")  ? VerticalAlign::Top
                                                            : VerticalAlign::Bottom;
        }
        styles.push_back(s);
    }
    return styles;
}

// Whether a number format shows a date: a day, month or year code outside quoted texts, escapes
// and bracketed parts (colours, conditions, elapsed times).
bool isDateFormat(const QString& format) {
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These three act on the character after them (shown as it is, left as a space of its
            // width, or repeated as filler), so that character is skipped and cannot pass for a
            // date code.
            ++i;
        } else if (c == u'[') {
            ++bracket;
        } else if (c == u']') {
            // A closing bracket with no opening one must not push the depth below 0, or the codes
            // after it would be ignored.
            bracket = qMax(bracket - 1, 0);
        } else if (bracket == 0) {
            const QChar l = c.toLower();
            if (l == u'd' || l == u'y' || l == u'm')
                return true;
        }
    }
    return false;
}

// The file begins as a compound document: a workbook of the old binary kind.
bool isOldWorkbook(const QString& path) {
    QFile file(path);
    // A file that cannot be opened, or that is shorter than eight bytes, compares unequal and gets
    // the general message instead.
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

} // namespace

XlsxReader::XlsxReader(const QString& path, int sheet) {
    int zipError = 0;
    // The owner discards the archive on each way out of the constructor, the throws below
    // included.
    std::unique_ptr<zip_t, package::ZipDiscard> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zipError));
    if (!archive) {
        if (isOldWorkbook(path))
            throw Error(QStringLiteral("El archivo ") + path +
                        QStringLiteral(" es un libro de Excel del formato anterior (.xls), que no se puede leer; "
                                       "guárdelo como libro .xlsx"));
        throw Error(cannotRead(path));
    }
    // Binds the archive and the failure text, so that each member read below reports the same
    // message with the path.
    auto parse = [&](const QString& name, pugi::xml_document& doc, bool required) {
        return package::parse(archive.get(), name, doc, required, cannotRead(path));
    };

    // The sheet at its position in the workbook, through the workbook's relationships.
    const std::vector<package::SheetEntry> sheets = package::sheets(archive.get(), cannotRead(path));
    if (pugi::xml_document workbook; parse(QStringLiteral("xl/workbook.xml"), workbook, false))
        m_activeSheet =
            workbook.child("workbook").child("bookViews").child("workbookView").attribute("activeTab").as_int(0);
    m_sheetCount = static_cast<int>(sheets.size());
    // The message counts sheets from 1 as users do: position 2 in a workbook of two sheets is
    // reported as sheet 3.
    if (sheet < 0 || static_cast<std::size_t>(sheet) >= sheets.size())
        throw Error(QStringLiteral("El libro ") + path + QStringLiteral(" no tiene la hoja %1").arg(sheet + 1));
    m_sheetName = sheets[static_cast<std::size_t>(sheet)].name;
    const QString target = sheets[static_cast<std::size_t>(sheet)].member;

    // Shared strings and styles are optional members; without them the lists stay empty and the
    // index checks below fall back to empty text and default style.
    std::vector<QString> shared;
    if (pugi::xml_document sst; parse(QStringLiteral("xl/sharedStrings.xml"), sst, false))
        for (const pugi::xml_node si : sst.child("sst").children("si"))
            shared.push_back(runs(si));
    std::vector<CellStyle> styles;
    if (pugi::xml_document doc; parse(QStringLiteral("xl/styles.xml"), doc, false))
        styles = readStyles(doc);

    pugi::xml_document sheetDoc;
    parse(target, sheetDoc, true);
    const pugi::xml_node ws = sheetDoc.child("worksheet");
    // One col element covers a range counted from 1: min=2 and max=4 store the width under 1, 2
    // and 3. The c > 0 test drops an element with no usable min.
    for (const pugi::xml_node col : ws.child("cols").children("col"))
        if (col.attribute("width"))
            for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int() && c > 0; ++c)
                m_widths.insert(c - 1, col.attribute("width").as_double());
    for (const pugi::xml_node m : ws.child("mergeCells").children("mergeCell"))
        m_merges << str(m.attribute("ref").value());
    for (const pugi::xml_node row : ws.child("sheetData").children("row"))
        if (row.attribute("ht") && row.attribute("r").as_int() > 0)
            m_heights.insert(row.attribute("r").as_int() - 1, row.attribute("ht").as_double());
    for (const pugi::xml_node row : ws.child("sheetData").children("row"))
        for (const pugi::xml_node c : row.children("c")) {
            Cell at;
            // A bad address refuses the whole file, and the parser's exception is turned into the
            // Error callers expect.
            try {
                at = parseAddress(str(c.attribute("r").value()));
            } catch (const std::invalid_argument&) {
                throw Error(cannotRead(path));
            }
            // A cell with neither a known type nor a v element stays Empty but keeps its style, so
            // formatted blanks can still be queried.
            CellValue v;
            if (const auto s = c.attribute("s").as_uint(); s < styles.size())
                v.style = styles[s];
            const QString type = str(c.attribute("t").value());
            const QString raw = str(c.child("v").text().get());
            if (type == QStringLiteral("s")) {
                // The v of this type is an index into the shared strings, not text. One past the
                // end, or a negative one made huge by the cast, gives an empty text.
                const auto i = static_cast<std::size_t>(raw.toLongLong());
                v.kind = CellValue::Kind::Text;
                v.text = i < shared.size() ? shared[i] : QString();
            } else if (type == QStringLiteral("inlineStr")) {
                v.kind = CellValue::Kind::Text;
                v.text = runs(c.child("is"));
            } else if (type == QStringLiteral("str")) {
                v.kind = CellValue::Kind::Text;
                v.text = raw;
            } else if (type == QStringLiteral("b")) {
                v.kind = CellValue::Kind::Boolean;
                v.text = raw;
                v.number = raw.toDouble();
            } else if (c.child("v")) {
                v.kind = CellValue::Kind::Number;
                v.text = raw;
                v.number = raw.toDouble();
            }
            // Empty cells that the file lists count here too, so rowCount() can reach past the
            // last row with a value.
            m_rows = qMax(m_rows, at.row + 1);
            m_columns = qMax(m_columns, at.column + 1);
            m_cells.insert(key(at.row, at.column), v);
        }
}

// A position the file does not list, even one outside the sheet's bounds, gives a default
// CellValue of kind Empty.
CellValue XlsxReader::cell(int row, int column) const {
    return m_cells.value(key(row, column));
}

// Each row down to the first empty one can only widen the region: rows whose last values lie in
// columns 2, 4 and 3, followed by an empty row, give row 2, column 4. Gaps inside a row do not end
// it.
std::optional<Cell> XlsxReader::currentRegionEnd() const {
    std::optional<Cell> end;
    for (int row = 0; row < m_rows; ++row) {
        int last = -1;
        for (int column = 0; column < m_columns; ++column)
            if (cell(row, column).kind != CellValue::Kind::Empty)
                last = column;
        if (last < 0)
            break;
        end = Cell{row, qMax(end ? end->column : 0, last)};
    }
    return end;
}

QString XlsxReader::text(int row, int column) const {
    const CellValue v = cell(row, column);
    switch (v.kind) {
    case CellValue::Kind::Empty:
        return {};
    case CellValue::Kind::Text:
        return v.text;
    case CellValue::Kind::Boolean:
        return v.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case CellValue::Kind::Number:
        break;
    }
    if (isDateFormat(v.style.numberFormat)) {
        // Serial days from 30/12/1899, the time as the day's fraction, to the nearest second.
        const qint64 seconds = std::llround(v.number * 86400.0);
        // Rounding came before this split, so a time just short of midnight carries into the next
        // day. 45000.5 gives 3888043200 seconds, that is 45000 days and 43200 seconds: 15/03/2023
        // 12:00:00.
        qint64 days = seconds / 86400;
        qint64 rest = seconds % 86400;
        // Division truncates toward zero, so a negative serial needs a day borrowed: -0.25 gives 0
        // days and -21600 seconds, corrected to -1 day and 64800 seconds, 29/12/1899 18:00:00.
        if (rest < 0) {
            rest += 86400;
            --days;
        }
        const QString day = QDate(1899, 12, 30).addDays(days).toString(QStringLiteral("dd/MM/yyyy"));
        return rest == 0
                   ? day
                   : day + u' ' + QTime(0, 0).addSecs(static_cast<int>(rest)).toString(QStringLiteral("HH:mm:ss"));
    }
    // Fifteen significant digits hide binary rounding noise: 0.30000000000000004 comes out as 0.3.
    return QString::number(v.number, 'g', 15);
}

// Empty means the file sets no width for the column, which differs from a width of 0.
std::optional<double> XlsxReader::columnWidth(int column) const {
    const auto it = m_widths.constFind(column);
    return it == m_widths.cend() ? std::nullopt : std::optional<double>(*it);
}

std::optional<double> XlsxReader::rowHeight(int row) const {
    const auto it = m_heights.constFind(row);
    return it == m_heights.cend() ? std::nullopt : std::optional<double>(*it);
}

} // namespace sheet
