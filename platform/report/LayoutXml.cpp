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

const BandTag pageBands[] = {{QLatin1String("title"), BandKind::ReportTitle},
                             {QLatin1String("pageHeader"), BandKind::PageHeader},
                             {QLatin1String("columnHeader"), BandKind::ColumnHeader},
                             {QLatin1String("summary"), BandKind::Summary},
                             {QLatin1String("pageFooter"), BandKind::PageFooter}};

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

class Reader {
public:
    Reader(const QByteArray& content, const QString& fileName) : m_xml(content), m_fileName(fileName) {}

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
    [[noreturn]] void fail(const QString& cause) { throw Error(cause); }

    void checkXml() {
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }

    QString text(QLatin1String name, const QString& fallback = {}) {
        const auto attributes = m_xml.attributes();
        return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
    }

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

    template <typename E, std::size_t N> E choice(QLatin1String name, const Choice (&choices)[N], E fallback) {
        const QString value = text(name);
        if (value.isEmpty())
            return fallback;
        for (const Choice& c : choices)
            if (value.compare(c.name, Qt::CaseInsensitive) == 0)
                return E(c.value);
        fail(QStringLiteral("valor desconocido \"%1\" en el atributo %2").arg(value, name));
    }

    QString expression(QLatin1String name) {
        QString value = text(name);
        Expression::parse(value);
        return value;
    }

    FontSpec font(const FontSpec& base) {
        FontSpec f = base;
        f.family = text(QLatin1String("font"), f.family);
        f.size = number(QLatin1String("size"), f.size);
        f.bold = flag(QLatin1String("bold"), f.bold);
        f.italic = flag(QLatin1String("italic"), f.italic);
        return f;
    }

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
        if ((kind == BandKind::Master || kind == BandKind::Detail) && b.dataset.isEmpty())
            fail(QStringLiteral("la banda de datos necesita el atributo dataset"));
        return b;
    }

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

    MasterSection master(const FontSpec& base) {
        MasterSection section;
        section.band = bandHead(BandKind::Master);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("group")) {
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

    void group(std::vector<Group>& groups, const FontSpec& base) {
        if (groups.size() == maxGroups)
            fail(QStringLiteral("no caben más de %1 grupos anidados").arg(maxGroups));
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
                groups[at].footer = band(BandKind::GroupFooter, base);
            } else if (name == QLatin1String("group") && !nested) {
                nested = true;
                group(groups, base);
            } else {
                fail(QStringLiteral("elemento desconocido <%1>").arg(name));
            }
        }
    }

    LayoutObject object(ObjectKind kind, const FontSpec& base) {
        LayoutObject o;
        o.kind = kind;
        o.x = number(QLatin1String(kind == ObjectKind::Line ? "x1" : "x"), 0);
        o.y = number(QLatin1String(kind == ObjectKind::Line ? "y1" : "y"), 0);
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
            o.text = m_xml.readElementText();
            checkXml();
            TextTemplate::parse(o.text);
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

QString choiceName(int value, const auto& choices) {
    for (const Choice& c : choices)
        if (c.value == value)
            return c.name;
    return {};
}

class Writer {
public:
    explicit Writer(QByteArray& out) : m_xml(&out) { m_xml.setAutoFormatting(true); }

    void run(const Layout& layout) {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("report"));
        m_xml.writeAttribute(QStringLiteral("format"), formatName);
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        attribute("name", layout.name);
        font(layout.font, FontSpec{});
        page(layout.page);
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
    void attribute(const char* name, const QString& value) {
        if (!value.isEmpty())
            m_xml.writeAttribute(QLatin1String(name), value);
    }
    void attribute(const char* name, double value) {
        m_xml.writeAttribute(QLatin1String(name), QString::number(value, 'g', 10));
    }
    void attribute(const char* name, bool value) {
        m_xml.writeAttribute(QLatin1String(name), value ? QStringLiteral("true") : QStringLiteral("false"));
    }

    void page(const PageSetup& setup) {
        m_xml.writeEmptyElement(QStringLiteral("page"));
        attribute("paper", choiceName(int(setup.paper), papers));
        if (setup.paper == Paper::Custom) {
            attribute("width", setup.width);
            attribute("height", setup.height);
        }
        attribute("orientation", choiceName(int(setup.orientation), orientations));
        attribute("landscape-when", setup.landscapeWhen);
        attribute("left", setup.marginLeft);
        attribute("top", setup.marginTop);
        attribute("right", setup.marginRight);
        attribute("bottom", setup.marginBottom);
    }

    // Writes what differs from the font the object inherits.
    void font(const FontSpec& f, const FontSpec& base) {
        if (f.family != base.family)
            attribute("font", f.family);
        if (f.size != base.size)
            attribute("size", f.size);
        if (f.bold != base.bold)
            attribute("bold", f.bold);
        if (f.italic != base.italic)
            attribute("italic", f.italic);
    }

    void optionalBand(const Layout& layout, BandKind kind, const FontSpec& base) {
        const std::optional<Band>& b = pageBand(layout, kind);
        if (!b)
            return;
        for (const BandTag& t : pageBands)
            if (t.kind == kind)
                band(t.tag, *b, base);
    }

    void bandHead(QLatin1String tag, const Band& b) {
        m_xml.writeStartElement(tag);
        attribute("name", b.name);
        attribute("dataset", b.dataset);
        attribute("height", b.height);
        attribute("visible", b.visible);
        attribute("filter", b.filter);
    }

    void band(QLatin1String tag, const Band& b, const FontSpec& base) {
        bandHead(tag, b);
        objects(b, base);
        m_xml.writeEndElement();
    }

    void objects(const Band& b, const FontSpec& base) {
        for (const LayoutObject& o : b.objects)
            object(o, base);
    }

    void master(const MasterSection& section, const FontSpec& base) {
        bandHead(QLatin1String("master"), section.band);
        if (!section.groups.empty())
            group(section.groups, 0, base);
        objects(section.band, base);
        for (const Band& detail : section.details)
            band(QLatin1String("detail"), detail, base);
        m_xml.writeEndElement();
    }

    void group(const std::vector<Group>& groups, std::size_t at, const FontSpec& base) {
        m_xml.writeStartElement(QStringLiteral("group"));
        attribute("key", groups[at].key);
        attribute("new-page", groups[at].newPage);
        if (groups[at].header)
            band(QLatin1String("header"), *groups[at].header, base);
        if (at + 1 < groups.size())
            group(groups, at + 1, base);
        if (groups[at].footer)
            band(QLatin1String("footer"), *groups[at].footer, base);
        m_xml.writeEndElement();
    }

    void object(const LayoutObject& o, const FontSpec& base) {
        for (const ObjectTag& t : objectTags)
            if (t.kind == o.kind)
                m_xml.writeStartElement(t.tag);
        if (o.kind == ObjectKind::Line) {
            attribute("x1", o.x);
            attribute("y1", o.y);
            attribute("x2", o.x2);
            attribute("y2", o.y2);
        } else {
            attribute("x", o.x);
            attribute("y", o.y);
            attribute("width", o.width);
            attribute("height", o.height);
        }
        attribute("visible", o.visible);
        if (o.kind != ObjectKind::Picture && o.kind != ObjectKind::Barcode)
            attribute("line-width", o.lineWidth);
        if (o.frame)
            attribute("frame", true);
        attribute("fill", o.fill);
        switch (o.kind) {
        case ObjectKind::Text:
            font(o.font, base);
            attribute("format", o.format);
            attribute("align", choiceName(int(o.align), haligns));
            attribute("valign", choiceName(int(o.valign), valigns));
            if (o.wrap)
                attribute("wrap", true);
            m_xml.writeCharacters(o.text);
            break;
        case ObjectKind::Picture:
            attribute("field", o.field);
            attribute("file", o.file);
            break;
        case ObjectKind::Barcode:
            font(o.font, base);
            attribute("type", o.symbology);
            attribute("value", o.value);
            attribute("show-text", o.showText);
            break;
        default:
            break;
        }
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

} // namespace

QSizeF PageSetup::size() const {
    QSizeF sheet = paper == Paper::A4       ? QSizeF(210, 297)
                   : paper == Paper::Letter ? QSizeF(215.9, 279.4)
                                            : QSizeF(width, height);
    const double shorter = std::min(sheet.width(), sheet.height());
    const double longer = std::max(sheet.width(), sheet.height());
    return orientation == Orientation::Landscape ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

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
    try {
        files::writeReplacing(path, writeLayout(layout));
    } catch (const files::Error&) {
        throw Error(QStringLiteral("No se pudo guardar el archivo \"%1\".").arg(QFileInfo(path).fileName()));
    }
}

} // namespace report
