#include "platform/sheet/XlsxFiller.h"

#include "platform/sheet/CellAddress.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxPackage.h"

#include <QFile>
#include <QHash>

#include <pugixml.hpp>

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
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

QByteArray serialise(const pugi::xml_document& doc) {
    ToBytes out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.bytes;
}

} // namespace

struct XlsxFiller::Impl {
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
    std::vector<Sheet> sheets;
    pugi::xml_document styles;
    bool stylesLoaded = false;
    bool stylesChanged = false;
    QHash<unsigned, unsigned> textStyles; // a cell's style -> the same with the text format
    std::optional<int> active;

    QString cannotRead() const { return QStringLiteral("No se puede leer el archivo ") + path; }
    QString cannotWrite() const { return QStringLiteral("No se puede escribir el archivo ") + path; }

    Sheet& sheet(int at) {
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
        if (!s.data)
            s.data =
                ws.insert_child_after("sheetData", ws.child("cols") ? ws.child("cols") : ws.child("sheetFormatPr"));
        for (pugi::xml_node r : s.data.children("row"))
            s.rows.emplace(r.attribute("r").as_int(), r);
        // The used range the file states (optional) would be stale once cells are added.
        ws.remove_child("dimension");
        s.loaded = true;
        return s;
    }

    pugi::xml_node row(Sheet& s, int number) {
        const auto found = s.rows.lower_bound(number);
        if (found != s.rows.end() && found->first == number) {
            // The row's span hint no longer holds once cells are added.
            found->second.remove_attribute("spans");
            return found->second;
        }
        pugi::xml_node r =
            found == s.rows.end() ? s.data.append_child("row") : s.data.insert_child_before("row", found->second);
        r.append_attribute("r") = number;
        s.rows.emplace(number, r);
        return r;
    }

    static pugi::xml_node cell(pugi::xml_node row, int column, const QString& address) {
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

    // The style of the cell's own look with the text format "@".
    unsigned textStyle(unsigned style) {
        if (const auto found = textStyles.constFind(style); found != textStyles.cend())
            return *found;
        if (!stylesLoaded) {
            package::parse(archive.get(), QStringLiteral("xl/styles.xml"), styles, true, cannotRead());
            stylesLoaded = true;
        }
        pugi::xml_node xfs = styles.child("styleSheet").child("cellXfs");
        if (!xfs)
            throw Error(cannotRead());
        std::vector<pugi::xml_node> lista;
        for (pugi::xml_node xf : xfs.children("xf"))
            lista.push_back(xf);
        pugi::xml_node nuevo = style < lista.size() ? xfs.append_copy(lista[style]) : xfs.append_child("xf");
        const auto set = [&nuevo](const char* name, const char* value) {
            pugi::xml_attribute a = nuevo.attribute(name);
            (a ? a : nuevo.append_attribute(name)) = value;
        };
        set("numFmtId", "49");
        set("applyNumberFormat", "1");
        if (pugi::xml_attribute count = xfs.attribute("count"))
            count = static_cast<unsigned>(lista.size() + 1);
        stylesChanged = true;
        const auto index = static_cast<unsigned>(lista.size());
        textStyles.insert(style, index);
        return index;
    }
};

XlsxFiller::XlsxFiller(const QString& path) : m(std::make_unique<Impl>()) {
    m->path = path;
    int zipError = 0;
    m->archive.reset(zip_open(QFile::encodeName(path).constData(), 0, &zipError));
    if (!m->archive)
        throw Error(m->cannotRead());
    m->entries = package::sheets(m->archive.get(), m->cannotRead());
    m->sheets = std::vector<Impl::Sheet>(m->entries.size());
}

XlsxFiller::~XlsxFiller() = default;

int XlsxFiller::sheetCount() const {
    return static_cast<int>(m->entries.size());
}

QString XlsxFiller::sheetName(int sheet) const {
    return sheet >= 0 && sheet < sheetCount() ? m->entries[static_cast<std::size_t>(sheet)].name : QString();
}

void XlsxFiller::writeText(int sheet, const QString& address, const QString& text, bool textFormat) {
    Impl::Sheet& s = m->sheet(sheet);
    Cell at;
    try {
        at = parseAddress(address);
    } catch (const std::invalid_argument&) {
        throw Error(QStringLiteral("Dirección de celda no válida: ") + address);
    }
    const QString canonical = cellAddress(at);
    pugi::xml_node c = Impl::cell(m->row(s, at.row + 1), at.column, canonical);
    while (pugi::xml_node child = c.first_child())
        c.remove_child(child);
    if (textFormat) {
        const unsigned style = m->textStyle(c.attribute("s").as_uint(0));
        pugi::xml_attribute a = c.attribute("s");
        (a ? a : c.append_attribute("s")) = style;
    }
    pugi::xml_attribute t = c.attribute("t");
    (t ? t : c.append_attribute("t")) = "inlineStr";
    pugi::xml_node tn = c.append_child("is").append_child("t");
    tn.append_attribute("xml:space") = "preserve";
    tn.text().set(text.toUtf8().constData());
    s.changed = true;
}

void XlsxFiller::setActiveSheet(int sheet) {
    m->sheet(sheet);
    m->active = sheet;
}

void XlsxFiller::close() {
    std::vector<QByteArray> contenidos; // kept alive until the archive is written
    contenidos.reserve(m->sheets.size() + 2);
    const auto replace = [&](const QString& member, const pugi::xml_document& doc) {
        contenidos.push_back(serialise(doc));
        const QByteArray& bytes = contenidos.back();
        zip_source_t* src =
            zip_source_buffer(m->archive.get(), bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!src ||
            zip_file_add(m->archive.get(), member.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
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
        if (!views)
            views = wb.insert_child_before("bookViews", wb.child("sheets"));
        pugi::xml_node view = views.child("workbookView");
        if (!view)
            view = views.append_child("workbookView");
        pugi::xml_attribute tab = view.attribute("activeTab");
        (tab ? tab : view.append_attribute("activeTab")) = *m->active;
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
    for (std::size_t i = 0; i < m->sheets.size(); ++i)
        if (m->sheets[i].changed)
            replace(m->entries[i].member, m->sheets[i].doc);
    if (m->stylesChanged)
        replace(QStringLiteral("xl/styles.xml"), m->styles);
    zip_t* archive = m->archive.release();
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw Error(m->cannotWrite());
    }
}

} // namespace sheet
