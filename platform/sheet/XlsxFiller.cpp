/*
 * Edits an existing xlsx workbook: it opens the zip archive, changes cells, styles, merges and
 * column widths in parsed XML, and puts the changed parts back on close. A sheet is parsed when
 * first used and flagged once edited. Cell edits go through Impl::sheet and then cellAt, which
 * finds or makes the row and the cell. Style edits go through derived, which appends to the style
 * sheet shared by the whole workbook. Nothing is put into the archive before close, which also
 * gives the archive up, so it must be the last call.
 */
#include "platform/sheet/XlsxFiller.h"

#include "platform/sheet/CellAddress.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxPackage.h"

#include <QFile>
#include <QHash>
#include <QLocale>

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace sheet {

namespace {

// The column of an address ("AB12" is 27), -1 when it has none.
int columnOf(const pugi::char_t* address) {
    int column = 0;
    bool any = false;
    // Stops at the first character that is not a letter, so the row digits play no part. A missing
    // attribute reads as "" and gives -1, which matches no real column.
    for (const pugi::char_t* p = address; *p; ++p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + (c - 'a' + 1);
        else
            break;
        any = true;
    }
    return any ? column - 1 : -1;
}

struct ToBytes : pugi::xml_writer {
    QByteArray bytes;
    // pugixml may deliver the document in several pieces, so each one is appended.
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

QByteArray serialise(const pugi::xml_document& doc) {
    ToBytes out;
    // Raw format adds no indentation or line breaks, which keeps the saved XML as it was parsed
    // and edited.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.bytes;
}

} // namespace

// The workbook's state. entries and sheets run in parallel: the same index means the same sheet in
// both.
struct XlsxFiller::Impl {
    // data and rows are handles into doc, so they are good only while that document lives and its
    // rows stay in place.
    struct Sheet {
        pugi::xml_document doc;
        pugi::xml_node data;
        std::map<int, pugi::xml_node> rows; // by row number from 1
        bool loaded = false;
        bool changed = false;
    };

    QString path;
    std::unique_ptr<zip_t, package::ZipDiscard> archive;
    std::vector<package::SheetEntry> entries;
    // Sized once by the constructor and not resized afterwards, so a Sheet& from sheet() stays
    // valid across later calls.
    std::vector<Sheet> sheets;
    pugi::xml_document styles;
    bool stylesLoaded = false;
    bool stylesChanged = false;
    QHash<QString, unsigned> derivedStyles; // a cell's style and a change -> the changed style
    // Unset until setActiveSheet is called; close then leaves the workbook part alone.
    std::optional<int> active;

    QString cannotRead() const { return QStringLiteral("No se puede leer el archivo ") + path; }
    QString cannotWrite() const { return QStringLiteral("No se puede escribir el archivo ") + path; }

    Sheet& sheet(int at) {
        // The index counts from 0 but the message counts from 1: index 2 in a two-sheet workbook
        // is reported as sheet 3.
        if (at < 0 || static_cast<std::size_t>(at) >= sheets.size())
            throw Error(QStringLiteral("El libro ") + path + QStringLiteral(" no tiene la hoja %1").arg(at + 1));
        Sheet& s = sheets[static_cast<std::size_t>(at)];
        if (s.loaded)
            return s;
        package::parse(archive.get(), entries[static_cast<std::size_t>(at)].member, s.doc, true, cannotRead());
        pugi::xml_node ws = s.doc.child("worksheet");
        if (!ws)
            throw Error(cannotRead());
        s.data = ws.child("sheetData");
        // The format fixes the order of a worksheet's children, so a new sheetData goes after
        // cols, or after sheetFormatPr when there are no cols.
        if (!s.data)
            s.data =
                ws.insert_child_after("sheetData", ws.child("cols") ? ws.child("cols") : ws.child("sheetFormatPr"));
        // This index spares row() a scan of the sheet. If a row number is repeated, emplace keeps
        // the first one.
        for (pugi::xml_node r : s.data.children("row"))
            s.rows.emplace(r.attribute("r").as_int(), r);
        // The used range the file states (optional) would be stale once cells are added.
        ws.remove_child("dimension");
        // Set last, so a sheet whose parsing threw is not mistaken for a loaded one.
        s.loaded = true;
        return s;
    }

    pugi::xml_node row(Sheet& s, int number) {
        // lower_bound finds the row itself or the next one below it, before which a new row goes
        // to keep the rows ascending. With rows 2 and 5, asking for 3 finds 5 and inserts in front
        // of it.
        const auto found = s.rows.lower_bound(number);
        if (found != s.rows.end() && found->first == number) {
            // The row's span hint no longer holds once cells are added.
            found->second.remove_attribute("spans");
            return found->second;
        }
        pugi::xml_node r =
            found == s.rows.end() ? s.data.append_child("row") : s.data.insert_child_before("row", found->second);
        r.append_attribute("r") = number;
        // The index must gain the row together with the document, or a second request would add
        // the same row twice.
        s.rows.emplace(number, r);
        return r;
    }

    static pugi::xml_node cell(pugi::xml_node row, int column, const QString& address) {
        // Relies on the cells being in column order: the first one further right marks the place
        // for a new cell. With A and D present, C is inserted before D.
        for (pugi::xml_node c : row.children("c")) {
            const int at = columnOf(c.attribute("r").value());
            if (at == column)
                return c;
            if (at > column) {
                pugi::xml_node nuevo = row.insert_child_before("c", c);
                nuevo.append_attribute("r") = address.toUtf8().constData();
                return nuevo;
            }
        }
        pugi::xml_node nuevo = row.append_child("c");
        nuevo.append_attribute("r") = address.toUtf8().constData();
        return nuevo;
    }

    pugi::xml_node styleSheet() {
        // Parsed at the first style change only; a job that writes plain values does not touch the
        // styles part.
        if (!stylesLoaded) {
            package::parse(archive.get(), QStringLiteral("xl/styles.xml"), styles, true, cannotRead());
            stylesLoaded = true;
        }
        pugi::xml_node root = styles.child("styleSheet");
        if (!root || !root.child("cellXfs"))
            throw Error(cannotRead());
        return root;
    }

    // Appends a copy of the collection's entry (a new empty one when there is none at that index)
    // and answers it with its index; the collection's count follows.
    static std::pair<pugi::xml_node, unsigned> added(pugi::xml_node root, const char* collection, const char* item,
                                                     const char* before, unsigned from) {
        pugi::xml_node list = root.child(collection);
        // A missing collection is created in front of the element named by before, to respect the
        // order of the style sheet's parts.
        if (!list)
            list = root.child(before) ? root.insert_child_before(collection, root.child(before))
                                      : root.append_child(collection);
        // The entries are counted here instead of trusting the count attribute, since references
        // to them go by real position.
        std::vector<pugi::xml_node> items;
        for (pugi::xml_node n : list.children(item))
            items.push_back(n);
        // An index past the end, such as the ~0u passed for fills and borders, yields an empty
        // entry. With 3 entries the new one has index 3 and count becomes 4.
        pugi::xml_node nuevo = from < items.size() ? list.append_copy(items[from]) : list.append_child(item);
        pugi::xml_attribute count = list.attribute("count");
        (count ? count : list.append_attribute("count")) = static_cast<unsigned>(items.size() + 1);
        return {nuevo, static_cast<unsigned>(items.size())};
    }

    static void set(pugi::xml_node node, const char* name, const char* value) {
        // An existing attribute is overwritten, because XML does not allow two of the same name on
        // one element.
        pugi::xml_attribute a = node.attribute(name);
        (a ? a : node.append_attribute(name)) = value;
    }
    static void set(pugi::xml_node node, const char* name, unsigned value) {
        pugi::xml_attribute a = node.attribute(name);
        (a ? a : node.append_attribute(name)) = value;
    }

    static QByteArray argb(unsigned rgb) {
        // Puts an opaque alpha in front and pads to six digits: 0x00FF00 gives "FF00FF00". Bits
        // above the lowest 24 are dropped.
        return QByteArray("FF") + QByteArray::number(rgb & 0xFFFFFFu, 16).toUpper().rightJustified(6, '0');
    }

    // The id of a number format: a built-in one's own, else the workbook's format of that code,
    // added when it has none.
    static unsigned formatId(pugi::xml_node root, const QString& code) {
        // These codes have fixed ids in the format, so they need no entry in numFmts.
        static const QHash<QString, unsigned> builtIn{{QString(), 0},
                                                      {QStringLiteral("General"), 0},
                                                      {QStringLiteral("0"), 1},
                                                      {QStringLiteral("0.00"), 2},
                                                      {QStringLiteral("#,##0"), 3},
                                                      {QStringLiteral("#,##0.00"), 4},
                                                      {QStringLiteral("0%"), 9},
                                                      {QStringLiteral("0.00%"), 10},
                                                      {QStringLiteral("@"), 49}};
        if (const auto found = builtIn.constFind(code); found != builtIn.cend())
            return *found;
        pugi::xml_node formats = root.child("numFmts");
        // numFmts comes first in a style sheet, hence prepend.
        if (!formats)
            formats = root.prepend_child("numFmts");
        // The first format added gets 164. Later ones get one more than the highest id present, so
        // no id is used twice: with 164 and 170 there, the next is 171.
        unsigned last = 163;
        unsigned count = 0;
        for (pugi::xml_node f : formats.children("numFmt")) {
            if (QString::fromUtf8(f.attribute("formatCode").value()) == code)
                return f.attribute("numFmtId").as_uint();
            last = qMax(last, f.attribute("numFmtId").as_uint());
            ++count;
        }
        pugi::xml_node f = formats.append_child("numFmt");
        f.append_attribute("numFmtId") = last + 1;
        f.append_attribute("formatCode") = code.toUtf8().constData();
        set(formats, "count", count + 1);
        return last + 1;
    }

    // The style of the cell's own look with the change made.
    unsigned derived(unsigned style, const StyleChange& change) {
        // -1 stands for "leave as it is", which keeps it apart from black, whose value is 0. The
        // "=" likewise tells an empty format code from no change. The code goes in last, so a "%"
        // and digit inside it cannot be taken for a placeholder.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(style)
                                .arg(change.bold ? (*change.bold ? 1 : 0) : -1)
                                .arg(change.fontColor ? static_cast<qint64>(*change.fontColor) : -1)
                                .arg(change.fill ? static_cast<qint64>(*change.fill) : -1)
                                .arg(change.borderColor ? static_cast<qint64>(*change.borderColor) : -1)
                                .arg(change.numberFormat ? u'=' + *change.numberFormat : QString());
        if (const auto found = derivedStyles.constFind(key); found != derivedStyles.cend())
            return *found;
        pugi::xml_node root = styleSheet();
        // The cell's style is copied, not edited, because other cells may refer to the same entry.
        auto [xf, index] = added(root, "cellXfs", "xf", "cellStyles", style);
        if (!xf.attribute("numFmtId"))
            set(xf, "numFmtId", 0u);
        if (change.numberFormat) {
            set(xf, "numFmtId", formatId(root, *change.numberFormat));
            set(xf, "applyNumberFormat", "1");
        }
        if (change.bold || change.fontColor) {
            // Starts from the font the style already uses, so its name and size carry over.
            auto [font, id] = added(root, "fonts", "font", "fills", xf.attribute("fontId").as_uint(0));
            if (change.bold) {
                // Removing the element is enough to turn bold off; it is put back only when bold
                // is asked for.
                font.remove_child("b");
                if (*change.bold)
                    font.prepend_child("b");
            }
            if (change.fontColor) {
                font.remove_child("color");
                // The colour goes right after the size when there is one, to keep the usual order
                // of a font's children.
                pugi::xml_node after = font.child("sz");
                pugi::xml_node color = after ? font.insert_child_after("color", after) : font.append_child("color");
                color.append_attribute("rgb") = argb(*change.fontColor).constData();
            }
            set(xf, "fontId", id);
            set(xf, "applyFont", "1");
        }
        if (change.fill) {
            // Begins from an empty fill, so nothing of the old pattern remains.
            auto [fill, id] = added(root, "fills", "fill", "borders", ~0u);
            pugi::xml_node pattern = fill.append_child("patternFill");
            pattern.append_attribute("patternType") = "solid";
            // In a solid pattern the foreground colour is the one that is seen.
            pattern.append_child("fgColor").append_attribute("rgb") = argb(*change.fill).constData();
            pattern.append_child("bgColor").append_attribute("indexed") = 64;
            set(xf, "fillId", id);
            set(xf, "applyFill", "1");
        }
        if (change.borderColor) {
            auto [border, id] = added(root, "borders", "border", "cellStyleXfs", ~0u);
            // The sides are added in the order the format expects, with diagonal after them.
            for (const char* side : {"left", "right", "top", "bottom"}) {
                pugi::xml_node line = border.append_child(side);
                line.append_attribute("style") = "thin";
                line.append_child("color").append_attribute("rgb") = argb(*change.borderColor).constData();
            }
            border.append_child("diagonal");
            set(xf, "borderId", id);
            set(xf, "applyBorder", "1");
        }
        // A style made from an empty entry has no such references yet; 0 points at the first font,
        // fill or border.
        for (const char* part : {"fontId", "fillId", "borderId"})
            if (!xf.attribute(part))
                set(xf, part, 0u);
        stylesChanged = true;
        // Remembering the result means that giving many cells of one style the same change adds a
        // single entry.
        derivedStyles.insert(key, index);
        return index;
    }

    // The cell at the address of the sheet, made when the sheet has none.
    pugi::xml_node cellAt(Sheet& s, const QString& address) {
        Cell at;
        try {
            at = parseAddress(address);
        } catch (const std::invalid_argument&) {
            // The parser's exception carries a technical text, so it is replaced by an Error meant
            // for the user.
            throw Error(QStringLiteral("Dirección de celda no válida: ") + address);
        }
        s.changed = true;
        // The address is rebuilt from the parsed position, so " b3 " is stored as "B3".
        return cell(row(s, at.row + 1), at.column, cellAddress(at));
    }
};

namespace {

// Removes the cell's value, keeping its style.
void clearValue(pugi::xml_node c) {
    // Takes out whatever the cell holds, be it a formula, a value or inline text.
    while (pugi::xml_node child = c.first_child())
        c.remove_child(child);
    // The type must go too, or a number written next would still be read as the old kind of
    // content.
    c.remove_attribute("t");
}

// The worksheet's child of that name, made where the file's order puts it: after the last of the
// children that go before it.
pugi::xml_node placed(pugi::xml_node ws, const char* name, std::initializer_list<const char*> before) {
    if (pugi::xml_node found = ws.child(name))
        return found;
    // Each child found replaces the previous one, so the names in before must be listed in the
    // file's order for the last match to be the right neighbour.
    pugi::xml_node after;
    for (const char* n : before)
        if (pugi::xml_node c = ws.child(n))
            after = c;
    return after ? ws.insert_child_after(name, after) : ws.prepend_child(name);
}

} // namespace

XlsxFiller::XlsxFiller(const QString& path) : m(std::make_unique<Impl>()) {
    m->path = path;
    int zipError = 0;
    // With flags 0 libzip opens an existing archive and does not create one, so a wrong path fails
    // here.
    m->archive.reset(zip_open(QFile::encodeName(path).constData(), 0, &zipError));
    if (!m->archive)
        throw Error(m->cannotRead());
    m->entries = package::sheets(m->archive.get(), m->cannotRead());
    // The sheets start out empty; sheet() parses each one when it is needed.
    m->sheets = std::vector<Impl::Sheet>(m->entries.size());
}

XlsxFiller::~XlsxFiller() = default;

int XlsxFiller::sheetCount() const {
    return static_cast<int>(m->entries.size());
}

QString XlsxFiller::sheetName(int sheet) const {
    // An index out of range gives an empty name here, whereas the editing methods throw.
    return sheet >= 0 && sheet < sheetCount() ? m->entries[static_cast<std::size_t>(sheet)].name : QString();
}

void XlsxFiller::writeText(int sheet, const QString& address, const QString& text, bool textFormat) {
    pugi::xml_node c = m->cellAt(m->sheet(sheet), address);
    // Must come before the type is set below, since it removes the "t" attribute.
    clearValue(c);
    if (textFormat) {
        // The "@" format makes the cell a text cell for later edits too. Deriving it from the
        // cell's present style keeps its font, fill and borders.
        StyleChange texto;
        texto.numberFormat = QStringLiteral("@");
        Impl::set(c, "s", m->derived(c.attribute("s").as_uint(0), texto));
    }
    // The text is stored in the cell itself, so the workbook's table of shared strings needs no
    // change.
    Impl::set(c, "t", "inlineStr");
    pugi::xml_node tn = c.append_child("is").append_child("t");
    // Without this attribute, spaces at the ends of the text could be dropped on reading.
    tn.append_attribute("xml:space") = "preserve";
    tn.text().set(text.toUtf8().constData());
}

void XlsxFiller::writeNumber(int sheet, const QString& address, double value) {
    pugi::xml_node c = m->cellAt(m->sheet(sheet), address);
    clearValue(c);
    // Writes the shortest digits that read back as the same double, with a "." whatever the
    // locale: 0.1 gives "0.1". A cell without a type is a number.
    c.append_child("v").text().set(QString::number(value, 'g', QLocale::FloatingPointShortest).toUtf8().constData());
}

void XlsxFiller::changeStyle(int sheet, const QString& address, const StyleChange& change) {
    pugi::xml_node c = m->cellAt(m->sheet(sheet), address);
    // A cell without a style counts as style 0. The value is not touched.
    Impl::set(c, "s", m->derived(c.attribute("s").as_uint(0), change));
}

void XlsxFiller::merge(int sheet, const QString& first, const QString& last) {
    Impl::Sheet& s = m->sheet(sheet);
    Cell a, b;
    try {
        a = parseAddress(first);
        b = parseAddress(last);
    } catch (const std::invalid_argument&) {
        throw Error(QStringLiteral("Rango de celdas no válido: ") + first + u':' + last);
    }
    // The corners may come in any order: "C5" and "A2" give A2:C5.
    const Cell from{qMin(a.row, b.row), qMin(a.column, b.column)};
    const Cell to{qMax(a.row, b.row), qMax(a.column, b.column)};
    // A single cell is not a range to merge, so nothing is added and the sheet is not marked as
    // changed.
    if (from == to)
        return;
    pugi::xml_node merges = placed(s.doc.child("worksheet"), "mergeCells",
                                   {"sheetData", "sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios",
                                    "autoFilter", "sortState", "dataConsolidate", "customSheetViews"});
    merges.append_child("mergeCell").append_attribute("ref") =
        (cellAddress(from) + u':' + cellAddress(to)).toUtf8().constData();
    // Counted again from the elements, so a wrong count in the file is put right as well.
    Impl::set(
        merges, "count",
        static_cast<unsigned>(std::distance(merges.children("mergeCell").begin(), merges.children("mergeCell").end())));
    s.changed = true;
}

void XlsxFiller::setColumnWidth(int sheet, int firstColumn, int lastColumn, double width) {
    Impl::Sheet& s = m->sheet(sheet);
    // The file counts columns from 1 and includes both ends: columns 0 to 2 become 1 to 3. The two
    // arguments may be swapped.
    const int first = qMin(firstColumn, lastColumn) + 1;
    const int last = qMax(firstColumn, lastColumn) + 1;
    if (first < 1)
        throw Error(QStringLiteral("Columna no válida: %1").arg(first - 1));
    pugi::xml_node ws = s.doc.child("worksheet");
    pugi::xml_node cols = ws.child("cols");
    if (!cols)
        cols = ws.insert_child_before("cols", s.data);
    // The columns' entries split where the range begins and ends; the range's own get the width.
    pugi::xml_document held;
    // The new list is built in a scratch document, so the old entries can be read until all the
    // pieces are made.
    pugi::xml_node kept = held.append_child("cols");
    // One mark for each column of the range, at index column - first, showing which ones an
    // existing entry already described.
    std::vector<int> covered(static_cast<std::size_t>(last - first + 1), 0);
    for (pugi::xml_node col : cols.children("col")) {
        const int lo = col.attribute("min").as_int();
        const int hi = col.attribute("max").as_int();
        // Copies the entry cut down to the given columns, so its other attributes survive. An
        // empty span adds nothing, which lets the calls below go without tests.
        const auto piece = [&](int from, int to, bool sized) {
            if (from > to)
                return;
            pugi::xml_node c = kept.append_copy(col);
            Impl::set(c, "min", static_cast<unsigned>(from));
            Impl::set(c, "max", static_cast<unsigned>(to));
            if (sized) {
                c.attribute("width") ? c.attribute("width").set_value(width)
                                     : c.append_attribute("width").set_value(width);
                Impl::set(c, "customWidth", "1");
                for (int i = from; i <= to; ++i)
                    covered[static_cast<std::size_t>(i - first)] = 1;
            }
        };
        if (hi < first || lo > last) {
            piece(lo, hi, false);
            continue;
        }
        // An entry for columns 1 to 10 and a range of 3 to 5 become 1 to 2, 3 to 5 with the new
        // width, and 6 to 10.
        piece(lo, first - 1, false);
        piece(qMax(lo, first), qMin(hi, last), true);
        piece(last + 1, hi, false);
    }
    // Columns that no entry described get one each; they land at the end of the list.
    for (int i = first; i <= last; ++i)
        if (!covered[static_cast<std::size_t>(i - first)]) {
            pugi::xml_node c = kept.append_child("col");
            c.append_attribute("min") = i;
            c.append_attribute("max") = i;
            c.append_attribute("width") = width;
            c.append_attribute("customWidth") = 1;
        }
    std::vector<pugi::xml_node> order;
    for (pugi::xml_node c : kept.children("col"))
        order.push_back(c);
    // Puts those late entries in their places, since the entries must run in ascending column
    // order.
    std::stable_sort(order.begin(), order.end(), [](pugi::xml_node x, pugi::xml_node y) {
        return x.attribute("min").as_int() < y.attribute("min").as_int();
    });
    // Only now may the old entries go: the pieces were copied from them.
    while (pugi::xml_node c = cols.first_child())
        cols.remove_child(c);
    for (pugi::xml_node c : order)
        cols.append_copy(c);
    s.changed = true;
}

void XlsxFiller::setActiveSheet(int sheet) {
    // Called for its range check, which throws before active can be set to a sheet that does not
    // exist.
    m->sheet(sheet);
    m->active = sheet;
}

void XlsxFiller::close() {
    std::vector<QByteArray> contenidos; // kept alive until the archive is written
    // Room for the sheets plus the workbook and style parts, so the list does not have to grow
    // while libzip holds pointers to the contents.
    contenidos.reserve(m->sheets.size() + 2);
    const auto replace = [&](const QString& member, const pugi::xml_document& doc) {
        contenidos.push_back(serialise(doc));
        const QByteArray& bytes = contenidos.back();
        // The final 0 tells libzip not to free the buffer. It reads the bytes only in zip_close,
        // so they must live until then.
        zip_source_t* src =
            zip_source_buffer(m->archive.get(), bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!src ||
            zip_file_add(m->archive.get(), member.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // Once added, a source belongs to the archive; only after a failure does it have to be
            // freed here.
            if (src)
                zip_source_free(src);
            throw Error(m->cannotWrite());
        }
    };
    pugi::xml_document workbook;
    if (m->active) {
        package::parse(m->archive.get(), QStringLiteral("xl/workbook.xml"), workbook, true, m->cannotRead());
        pugi::xml_node wb = workbook.child("workbook");
        pugi::xml_node views = wb.child("bookViews");
        // The format wants bookViews ahead of sheets.
        if (!views)
            views = wb.insert_child_before("bookViews", wb.child("sheets"));
        pugi::xml_node view = views.child("workbookView");
        if (!view)
            view = views.append_child("workbookView");
        pugi::xml_attribute tab = view.attribute("activeTab");
        (tab ? tab : view.append_attribute("activeTab")) = *m->active;
        // All the sheets are loaded here, edited or not, because the old selection must be taken
        // off the others or two tabs would be marked as selected.
        for (int i = 0; i < sheetCount(); ++i) {
            Impl::Sheet& s = m->sheet(i);
            pugi::xml_node sheetView = s.doc.child("worksheet").child("sheetViews").child("sheetView");
            if (!sheetView)
                continue;
            sheetView.remove_attribute("tabSelected");
            if (i == *m->active)
                sheetView.append_attribute("tabSelected") = 1;
            s.changed = true;
        }
        replace(QStringLiteral("xl/workbook.xml"), workbook);
    }
    // Runs after the block above, which can mark more sheets as changed.
    for (std::size_t i = 0; i < m->sheets.size(); ++i)
        if (m->sheets[i].changed)
            replace(m->entries[i].member, m->sheets[i].doc);
    if (m->stylesChanged)
        replace(QStringLiteral("xl/styles.xml"), m->styles);
    // zip_close frees the archive when it succeeds, so the unique_ptr must let go of it first.
    // After a failure the archive is still there and zip_discard has to free it.
    zip_t* archive = m->archive.release();
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw Error(m->cannotWrite());
    }
}

} // namespace sheet
