/*
 * Converts report layouts between their XML form and the Layout structure, in both directions.
 * Reader walks the XML once, forward only, checking attributes, expressions and text templates as
 * it meets them, and turns a mistake into an Error that gives the file and line. Writer walks a
 * Layout and takes each element's attributes from the free functions such as bandAttributes and
 * objectAttributes. Both sides share the same tag and choice tables and the same rule of font
 * inheritance, so a new attribute or element has to be added to both to survive a save and a
 * reload.
 */
#include "platform/report/LayoutXml.h"
#include "platform/files/ReplaceFile.h"

#include "platform/report/Error.h"
#include "platform/report/Expression.h"
#include "platform/report/TextTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

const QLatin1String formatName("bienor-report");

// One spelling of an enum value in the file. The value is held as int so that a single type serves
// the tables of different enums; Reader::choice casts it back.
struct Choice {
    QLatin1String name;
    int value;
};

const Choice papers[] = {{QLatin1String("A4"), int(Paper::A4)},
                         {QLatin1String("Letter"), int(Paper::Letter)},
                         {QLatin1String("Custom"), int(Paper::Custom)}};
const Choice orientations[] = {{QLatin1String("portrait"), int(Orientation::Portrait)},
                               {QLatin1String("landscape"), int(Orientation::Landscape)}};
const Choice haligns[] = {{QLatin1String("left"), int(HAlign::Left)},
                          {QLatin1String("center"), int(HAlign::Center)},
                          {QLatin1String("right"), int(HAlign::Right)}};
const Choice valigns[] = {{QLatin1String("top"), int(VAlign::Top)},
                          {QLatin1String("middle"), int(VAlign::Middle)},
                          {QLatin1String("bottom"), int(VAlign::Bottom)}};

struct BandTag {
    QLatin1String tag;
    BandKind kind;
};

// The bands that occur at most once and sit directly under the root. Reader matches element names
// against this table and bandTag searches it the other way round.
const BandTag pageBands[] = {{QLatin1String("title"), BandKind::ReportTitle},
                             {QLatin1String("pageHeader"), BandKind::PageHeader},
                             {QLatin1String("columnHeader"), BandKind::ColumnHeader},
                             {QLatin1String("summary"), BandKind::Summary},
                             {QLatin1String("pageFooter"), BandKind::PageFooter}};

// Maps a kind to the member that holds it. Any kind not listed lands on the page footer, so
// callers must pass only kinds found in pageBands.
std::optional<Band>& pageBand(Layout& layout, BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return layout.title;
    case BandKind::PageHeader:
        return layout.pageHeader;
    case BandKind::ColumnHeader:
        return layout.columnHeader;
    case BandKind::Summary:
        return layout.summary;
    default:
        return layout.pageFooter;
    }
}

// Casting const away selects the overload above instead of calling this one again; the result is
// returned as const, so nothing is modified through it.
const std::optional<Band>& pageBand(const Layout& layout, BandKind kind) {
    return pageBand(const_cast<Layout&>(layout), kind);
}

struct ObjectTag {
    QLatin1String tag;
    ObjectKind kind;
};

const ObjectTag objectTags[] = {{QLatin1String("text"), ObjectKind::Text},
                                {QLatin1String("line"), ObjectKind::Line},
                                {QLatin1String("rect"), ObjectKind::Rect},
                                {QLatin1String("picture"), ObjectKind::Picture},
                                {QLatin1String("barcode"), ObjectKind::Barcode}};

// A recursive descent over a forward-only stream. Each element method starts with the stream on
// its start tag and must return with the matching end tag consumed, or the caller's loop would
// take a child for a sibling. Attributes belong to the current start tag, so they have to be read
// before moving on to the children.
class Reader {
public:
    Reader(const QByteArray& content, const QString& fileName) : m_xml(content), m_fileName(fileName) {}

    // The root is checked outside the try block, so a foreign or empty file gets the plain message
    // without a line number. Errors raised further in are caught and thrown again with the file
    // name and the line the stream has reached, which can lie beyond the tag at fault.
    Layout run() {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report") ||
            m_xml.attributes().value(QLatin1String("format")) != formatName)
            throw Error(QStringLiteral("El archivo \"%1\" no es un diseño de reporte de Bienor.").arg(m_fileName));
        try {
            return layout();
        } catch (const Error& e) {
            throw Error(QStringLiteral("El diseño de reporte \"%1\" tiene un error en la línea %2: %3")
                            .arg(m_fileName)
                            .arg(m_xml.lineNumber())
                            .arg(e.message()));
        }
    }

private:
    // Marked noreturn so that flag and choice may end in a call to it without a return value.
    [[noreturn]] void fail(const QString& cause) { throw Error(cause); }

    // readNextStartElement returns false both at an end tag and on malformed XML, so a loop over
    // children ends quietly in either case. The stream keeps its error, which is why one check
    // after the outermost loop also covers the nested ones.
    void checkXml() {
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }

    // The fallback stands in only for an absent attribute; one written as empty yields the empty
    // text. flag and choice treat the two cases alike.
    QString text(QLatin1String name, const QString& fallback = {}) {
        const auto attributes = m_xml.attributes();
        return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
    }

    // Expects a decimal point whatever the user's locale: 2.5 is accepted, while 2,5 or an empty
    // attribute is an error, not the fallback.
    double number(QLatin1String name, double fallback) {
        const auto attributes = m_xml.attributes();
        if (!attributes.hasAttribute(name))
            return fallback;
        bool ok = false;
        const double value = attributes.value(name).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("el atributo %1 debe ser un número").arg(name));
        return value;
    }

    // Only the exact lower-case words count, unlike choice, which ignores case.
    bool flag(QLatin1String name, bool fallback) {
        const QString value = text(name);
        if (value.isEmpty())
            return fallback;
        if (value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("false"))
            return false;
        fail(QStringLiteral("el atributo %1 debe ser true o false").arg(name));
    }

    // The array size is deduced from the table, so a table can grow without touching this code.
    // For example, paper="a4" matches the A4 entry and gives Paper::A4.
    template <typename E, std::size_t N> E choice(QLatin1String name, const Choice (&choices)[N], E fallback) {
        const QString value = text(name);
        if (value.isEmpty())
            return fallback;
        for (const Choice& c : choices)
            if (value.compare(c.name, Qt::CaseInsensitive) == 0)
                return E(c.value);
        fail(QStringLiteral("valor desconocido \"%1\" en el atributo %2").arg(value, name));
    }

    // The parse result is thrown away: the call serves only to report a syntax mistake while its
    // line is still known. The text is stored as written and is compiled again when the report is
    // prepared.
    QString expression(QLatin1String name) {
        QString value = text(name);
        Expression::parse(value);
        return value;
    }

    // Starts from the inherited font and replaces just the attributes present. With a base of
    // Helvetica 9, an element with size="12" gets Helvetica 12.
    FontSpec font(const FontSpec& base) {
        FontSpec f = base;
        f.family = text(QLatin1String("font"), f.family);
        f.size = number(QLatin1String("size"), f.size);
        f.bold = flag(QLatin1String("bold"), f.bold);
        f.italic = flag(QLatin1String("italic"), f.italic);
        return f;
    }

    // The report's font is settled before any child is read, because it is passed down as the base
    // for the objects in the bands. Page elements and bands may come in any order, and masters are
    // kept in document order.
    Layout layout() {
        Layout result;
        result.name = text(QLatin1String("name"));
        result.font = font(result.font);
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("page")) {
                page(result.page);
            } else if (name == QLatin1String("master")) {
                result.masters.push_back(master(result.font));
            } else {
                bool known = false;
                for (const BandTag& b : pageBands)
                    if (name == b.tag) {
                        pageBand(result, b.kind) = band(b.kind, result.font);
                        known = true;
                    }
                if (!known)
                    fail(QStringLiteral("elemento desconocido <%1>").arg(name));
            }
        }
        checkXml();
        return result;
    }

    // Width and height keep their defaults when absent, so the check below catches custom sizes
    // written as zero or negative. For the named papers they are read, but PageSetup::size ignores
    // them.
    void page(PageSetup& setup) {
        setup.paper = choice(QLatin1String("paper"), papers, setup.paper);
        setup.width = number(QLatin1String("width"), setup.width);
        setup.height = number(QLatin1String("height"), setup.height);
        setup.orientation = choice(QLatin1String("orientation"), orientations, setup.orientation);
        setup.landscapeWhen = expression(QLatin1String("landscape-when"));
        setup.marginLeft = number(QLatin1String("left"), setup.marginLeft);
        setup.marginTop = number(QLatin1String("top"), setup.marginTop);
        setup.marginRight = number(QLatin1String("right"), setup.marginRight);
        setup.marginBottom = number(QLatin1String("bottom"), setup.marginBottom);
        if (setup.paper == Paper::Custom && (setup.width <= 0 || setup.height <= 0))
            fail(QStringLiteral("el papel a la medida necesita ancho y alto"));
        // Consumes the end tag, and any children with it, as the loop in layout expects.
        m_xml.skipCurrentElement();
    }

    // Reads the band's attributes; the element's children are left to the caller.
    Band bandHead(BandKind kind) {
        Band b;
        b.kind = kind;
        b.name = text(QLatin1String("name"));
        b.height = number(QLatin1String("height"), 0);
        b.visible = expression(QLatin1String("visible"));
        b.dataset = text(QLatin1String("dataset"));
        b.filter = expression(QLatin1String("filter"));
        // Only the bands that print rows need a dataset; the others may leave it out.
        if ((kind == BandKind::Master || kind == BandKind::Detail) && b.dataset.isEmpty())
            fail(QStringLiteral("la banda de datos necesita el atributo dataset"));
        return b;
    }

    // On false the stream hasn't moved, so the caller can still test the element's name or report
    // it. On true the object has been read through its end tag.
    bool objectChild(Band& b, const FontSpec& base) {
        for (const ObjectTag& o : objectTags)
            if (m_xml.name() == o.tag) {
                b.objects.push_back(object(o.kind, base));
                return true;
            }
        return false;
    }

    Band band(BandKind kind, const FontSpec& base) {
        Band b = bandHead(kind);
        while (m_xml.readNextStartElement())
            if (!objectChild(b, base))
                fail(QStringLiteral("elemento desconocido <%1>").arg(m_xml.name()));
        return b;
    }

    // Objects, details and the group may be mixed in any order within the element; objects go to
    // the master band itself.
    MasterSection master(const FontSpec& base) {
        MasterSection section;
        section.band = bandHead(BandKind::Master);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("group")) {
                // The vector holds a single chain from outer to inner. A second group at this
                // level would be appended behind the first chain and be taken for one nested in
                // it.
                if (!section.groups.empty())
                    fail(QStringLiteral("una banda de datos tiene un solo grupo exterior; los demás van anidados"));
                group(section.groups, base);
            } else if (m_xml.name() == QLatin1String("detail")) {
                section.details.push_back(band(BandKind::Detail, base));
            } else if (!objectChild(section.band, base)) {
                fail(QStringLiteral("elemento desconocido <%1>").arg(m_xml.name()));
            }
        }
        return section;
    }

    // Appends this group and then, by recursion, the one nested in it, so the position in the
    // vector is the depth. With maxGroups at 3 the groups take positions 0, 1 and 2, and a fourth
    // level finds the size already 3 and fails.
    void group(std::vector<Group>& groups, const FontSpec& base) {
        if (groups.size() == maxGroups)
            fail(QStringLiteral("no caben más de %1 grupos anidados").arg(maxGroups));
        // An index rather than a reference, because the recursive call adds to the same vector and
        // may move its elements.
        const std::size_t at = groups.size();
        groups.push_back({});
        groups[at].key = expression(QLatin1String("key"));
        if (groups[at].key.trimmed().isEmpty())
            fail(QStringLiteral("el grupo necesita el atributo key"));
        groups[at].newPage = expression(QLatin1String("new-page"));
        bool nested = false;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("header")) {
                groups[at].header = band(BandKind::GroupHeader, base);
            } else if (name == QLatin1String("footer")) {
                // The footer may stand before or after the nested group in the file, since it is
                // stored by index.
                groups[at].footer = band(BandKind::GroupFooter, base);
            } else if (name == QLatin1String("group") && !nested) {
                nested = true;
                group(groups, base);
            } else {
                fail(QStringLiteral("elemento desconocido <%1>").arg(name));
            }
        }
    }

    // Reads the attributes common to all kinds first, then those of the kind. Lengths left out
    // become 0, except the line width, which keeps the default of LayoutObject.
    LayoutObject object(ObjectKind kind, const FontSpec& base) {
        LayoutObject o;
        o.kind = kind;
        o.x = number(QLatin1String(kind == ObjectKind::Line ? "x1" : "x"), 0);
        o.y = number(QLatin1String(kind == ObjectKind::Line ? "y1" : "y"), 0);
        // Falls back to the start point, so x1 and y1 must be read first. A line with x1="10",
        // y1="5" and x2="200" needs no y2: it runs level at 5.
        o.x2 = number(QLatin1String("x2"), o.x);
        o.y2 = number(QLatin1String("y2"), o.y);
        o.width = number(QLatin1String("width"), 0);
        o.height = number(QLatin1String("height"), 0);
        o.visible = expression(QLatin1String("visible"));
        o.lineWidth = number(QLatin1String("line-width"), o.lineWidth);
        o.frame = flag(QLatin1String("frame"), false);
        o.fill = text(QLatin1String("fill"));
        switch (kind) {
        case ObjectKind::Text:
            o.font = font(base);
            o.format = text(QLatin1String("format"));
            o.align = choice(QLatin1String("align"), haligns, o.align);
            o.valign = choice(QLatin1String("valign"), valigns, o.valign);
            o.wrap = flag(QLatin1String("wrap"), false);
            // Moves the stream to the end tag, so the attributes above must be read before it. A
            // child element inside the text makes it set the stream's error, hence the check that
            // follows.
            o.text = m_xml.readElementText();
            checkXml();
            // Called for its errors alone; the text is stored unparsed.
            TextTemplate::parse(o.text);
            // Returns here because the end tag is already consumed. The skip at the bottom would
            // run on to the end of the enclosing band and lose the objects after this one.
            return o;
        case ObjectKind::Picture:
            o.field = expression(QLatin1String("field"));
            o.file = text(QLatin1String("file"));
            break;
        case ObjectKind::Barcode:
            o.font = font(base);
            o.symbology = text(QLatin1String("type"), o.symbology);
            o.value = expression(QLatin1String("value"));
            o.showText = flag(QLatin1String("show-text"), true);
            break;
        default:
            break;
        }
        m_xml.skipCurrentElement();
        return o;
    }

    QXmlStreamReader m_xml;
    QString m_fileName;
};

// The reverse of Reader::choice. A value missing from the table gives an empty text, which
// AttributeList::add then leaves out.
QString choiceName(int value, const auto& choices) {
    for (const Choice& c : choices)
        if (c.value == value)
            return c.name;
    return {};
}

// The attributes of an element as the writer puts them, in their order.
class AttributeList {
public:
    // Empty texts are dropped, so most optional attributes need no test at the call.
    void add(const char* name, const QString& value) {
        if (!value.isEmpty())
            m_list.push_back({QString::fromLatin1(name), value});
    }
    void add(const char* name, double value) {
        // Ten significant digits without trailing zeros: 0.2 is written as 0.2 and 210 as 210.
        m_list.push_back({QString::fromLatin1(name), QString::number(value, 'g', 10)});
    }
    // Texts must arrive as QString: a plain character literal would convert to bool before QString
    // and end up here.
    void add(const char* name, bool value) {
        m_list.push_back({QString::fromLatin1(name), value ? QStringLiteral("true") : QStringLiteral("false")});
    }
    // What differs from the font the object inherits.
    void font(const FontSpec& f, const FontSpec& base) {
        // The reader must start from the same base to get the font back. Over a bold base, a plain
        // object writes bold="false"; without it the object would be read as bold.
        if (f.family != base.family)
            add("font", f.family);
        if (f.size != base.size)
            add("size", f.size);
        if (f.bold != base.bold)
            add("bold", f.bold);
        if (f.italic != base.italic)
            add("italic", f.italic);
    }
    // Empties the list by moving it out, so it is the last call on the object.
    LayoutAttributes take() { return std::move(m_list); }

private:
    LayoutAttributes m_list;
};

// Emits the XML depth first in a fixed order, whatever order the file was read in. Each method
// closes the element it opened.
class Writer {
public:
    explicit Writer(QByteArray& out) : m_xml(&out) { m_xml.setAutoFormatting(true); }

    void run(const Layout& layout) {
        m_xml.writeStartDocument();
        start(QLatin1String("report"), reportAttributes(layout));
        // The start tag of an empty element stays open until the next item is written, so the
        // attributes can still follow it.
        m_xml.writeEmptyElement(QStringLiteral("page"));
        attributes(pageAttributes(layout.page));
        for (const BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader})
            optionalBand(layout, kind, layout.font);
        for (const MasterSection& section : layout.masters)
            master(section, layout.font);
        for (const BandKind kind : {BandKind::Summary, BandKind::PageFooter})
            optionalBand(layout, kind, layout.font);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    void attributes(const LayoutAttributes& list) {
        for (const LayoutAttribute& a : list)
            m_xml.writeAttribute(a.name, a.value);
    }

    // Attributes have to be written straight after the tag, before any child or text.
    void start(QLatin1String tag, const LayoutAttributes& list) {
        m_xml.writeStartElement(tag);
        attributes(list);
    }

    void optionalBand(const Layout& layout, BandKind kind, const FontSpec& base) {
        if (const std::optional<Band>& b = pageBand(layout, kind))
            band(*b, base);
    }

    void band(const Band& b, const FontSpec& base) {
        start(bandTag(b.kind), bandAttributes(b));
        for (const LayoutObject& o : b.objects)
            object(o, base);
        m_xml.writeEndElement();
    }

    void master(const MasterSection& section, const FontSpec& base) {
        start(bandTag(BandKind::Master), bandAttributes(section.band));
        // The recursion begins at groups[0], which doesn't exist in an ungrouped section.
        if (!section.groups.empty())
            group(section.groups, 0, base);
        for (const LayoutObject& o : section.band.objects)
            object(o, base);
        for (const Band& detail : section.details)
            band(detail, base);
        m_xml.writeEndElement();
    }

    // Turns the flat vector back into nested elements. For an outer and an inner group it writes
    // the outer header, the whole inner group and then the outer footer, all within the outer
    // element.
    void group(const std::vector<Group>& groups, std::size_t at, const FontSpec& base) {
        start(QLatin1String("group"), groupAttributes(groups[at]));
        if (groups[at].header)
            band(*groups[at].header, base);
        if (at + 1 < groups.size())
            group(groups, at + 1, base);
        if (groups[at].footer)
            band(*groups[at].footer, base);
        m_xml.writeEndElement();
    }

    void object(const LayoutObject& o, const FontSpec& base) {
        start(objectTag(o.kind), objectAttributes(o, base));
        if (o.kind == ObjectKind::Text)
            m_xml.writeCharacters(o.text);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

} // namespace

// The orientation alone decides which side goes across: a custom sheet of 300 by 100 in portrait
// becomes 100 by 300. landscapeWhen isn't evaluated here, so its outcome must already be in
// orientation.
QSizeF PageSetup::size() const {
    QSizeF sheet = paper == Paper::A4       ? QSizeF(210, 297)
                   : paper == Paper::Letter ? QSizeF(215.9, 279.4)
                                            : QSizeF(width, height);
    const double shorter = std::min(sheet.width(), sheet.height());
    const double longer = std::max(sheet.width(), sheet.height());
    return orientation == Orientation::Landscape ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

QLatin1String objectTag(ObjectKind kind) {
    for (const ObjectTag& t : objectTags)
        if (t.kind == kind)
            return t.tag;
    return {};
}

// Looks through the page bands first, then the nested ones; what remains for the default is the
// detail band.
QLatin1String bandTag(BandKind kind) {
    for (const BandTag& t : pageBands)
        if (t.kind == kind)
            return t.tag;
    switch (kind) {
    case BandKind::Master:
        return QLatin1String("master");
    case BandKind::GroupHeader:
        return QLatin1String("header");
    case BandKind::GroupFooter:
        return QLatin1String("footer");
    default:
        return QLatin1String("detail");
    }
}

LayoutAttributes reportAttributes(const Layout& layout) {
    AttributeList list;
    // Must match what Reader::run compares, or the saved file would be refused on reading.
    list.add("format", QString(formatName));
    list.add("version", QStringLiteral("1"));
    list.add("name", layout.name);
    // A fresh FontSpec is also what the reader starts from, so only departures from the built-in
    // font are written.
    list.font(layout.font, FontSpec{});
    return list.take();
}

LayoutAttributes pageAttributes(const PageSetup& setup) {
    AttributeList list;
    list.add("paper", choiceName(int(setup.paper), papers));
    // Named papers have fixed sizes, so a width or height stored beside them is not saved.
    if (setup.paper == Paper::Custom) {
        list.add("width", setup.width);
        list.add("height", setup.height);
    }
    list.add("orientation", choiceName(int(setup.orientation), orientations));
    list.add("landscape-when", setup.landscapeWhen);
    list.add("left", setup.marginLeft);
    list.add("top", setup.marginTop);
    list.add("right", setup.marginRight);
    list.add("bottom", setup.marginBottom);
    return list.take();
}

LayoutAttributes bandAttributes(const Band& b) {
    AttributeList list;
    list.add("name", b.name);
    list.add("dataset", b.dataset);
    list.add("height", b.height);
    list.add("visible", b.visible);
    list.add("filter", b.filter);
    return list.take();
}

LayoutAttributes groupAttributes(const Group& g) {
    AttributeList list;
    list.add("key", g.key);
    list.add("new-page", g.newPage);
    return list.take();
}

LayoutAttributes objectAttributes(const LayoutObject& o, const FontSpec& base) {
    AttributeList list;
    // Lines are saved by their two end points and the other kinds by corner and size, using the
    // names Reader::object looks for.
    if (o.kind == ObjectKind::Line) {
        list.add("x1", o.x);
        list.add("y1", o.y);
        list.add("x2", o.x2);
        list.add("y2", o.y2);
    } else {
        list.add("x", o.x);
        list.add("y", o.y);
        list.add("width", o.width);
        list.add("height", o.height);
    }
    list.add("visible", o.visible);
    if (o.kind != ObjectKind::Picture && o.kind != ObjectKind::Barcode)
        list.add("line-width", o.lineWidth);
    // Written only when true, since an absent frame reads as false; wrap follows the same rule.
    // show-text is true when absent, so its value is always written for barcodes.
    if (o.frame)
        list.add("frame", true);
    list.add("fill", o.fill);
    switch (o.kind) {
    case ObjectKind::Text:
        list.font(o.font, base);
        list.add("format", o.format);
        list.add("align", choiceName(int(o.align), haligns));
        list.add("valign", choiceName(int(o.valign), valigns));
        if (o.wrap)
            list.add("wrap", true);
        break;
    case ObjectKind::Picture:
        list.add("field", o.field);
        list.add("file", o.file);
        break;
    case ObjectKind::Barcode:
        list.font(o.font, base);
        list.add("type", o.symbology);
        list.add("value", o.value);
        list.add("show-text", o.showText);
        break;
    default:
        break;
    }
    return list.take();
}

// The name is used only in error messages; nothing is opened here.
Layout parseLayout(const QByteArray& content, const QString& fileName) {
    return Reader(content, fileName).run();
}

Layout readLayout(const QString& path) {
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo \"%1\".").arg(name));
    return parseLayout(file.readAll(), name);
}

QByteArray writeLayout(const Layout& layout) {
    QByteArray out;
    Writer(out).run(layout);
    return out;
}

void saveLayout(const Layout& layout, const QString& path) {
    saveLayoutFile(writeLayout(layout), path);
}

// Takes finished bytes, so content that is already serialized can be saved too. A failure in the
// file layer is turned into this module's Error, naming the file without its folder.
void saveLayoutFile(const QByteArray& content, const QString& path) {
    try {
        files::writeReplacing(path, content);
    } catch (const files::Error&) {
        throw Error(QStringLiteral("No se pudo guardar el archivo \"%1\".").arg(QFileInfo(path).fileName()));
    }
}

} // namespace report
