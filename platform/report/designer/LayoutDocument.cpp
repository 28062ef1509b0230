/*
 * Edits a report layout held in two forms: the XML tree, which keeps the text as written, and the
 * parsed layout, which the designer reads. An edit turns a band or object reference into a path of
 * child places in the tree, changes the tree there, then writes it out and parses it again for the
 * new layout. References are counted in the layout and looked up in the tree, so the two must
 * agree when an edit begins. Each edit copies the tree first and hands the copy to refresh, which
 * puts it back when the reader refuses the result.
 */
#include "platform/report/designer/LayoutDocument.h"

#include "platform/report/Error.h"
#include "platform/report/LayoutXml.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

namespace report::designer {

namespace {

// Decides which children count when objects are numbered; a group inside a band, for one, is
// passed over.
bool isObjectTag(const QByteArray& name) {
    for (const ObjectKind kind :
         {ObjectKind::Text, ObjectKind::Line, ObjectKind::Rect, ObjectKind::Picture, ObjectKind::Barcode})
        if (name == QByteArray(objectTag(kind).data()))
            return true;
    return false;
}

// The place among the children of the n-th element that the test accepts; -1 when there is none.
template <typename Test> int nth(const XmlNode& parent, int n, Test accepts) {
    // The count goes down only at accepted elements, because the tests before it stop the
    // condition early. With n = 1 the first accepted element lowers it to 0 and the second is
    // returned, as its place among all the children, not among the accepted ones.
    for (std::size_t i = 0; i < parent.children.size(); ++i)
        if (parent.children[i].isElement() && accepts(parent.children[i]) && n-- == 0)
            return int(i);
    return -1;
}

int nthTag(const XmlNode& parent, const QByteArray& tag, int n) {
    return nth(parent, n, [&](const XmlNode& c) { return c.name == tag; });
}

// Searches to the end, so of several children with the tag the last one is given.
int lastTag(const XmlNode& parent, const QByteArray& tag) {
    int found = -1;
    for (std::size_t i = 0; i < parent.children.size(); ++i)
        if (parent.children[i].isElement(tag.constData()))
            found = int(i);
    return found;
}

QByteArray tagOf(BandKind kind) {
    return QByteArray(bandTag(kind).data());
}

// The order the writer gives the elements of the report.
int rank(const QByteArray& tag) {
    const char* order[] = {"page", "title", "pageHeader", "columnHeader", "master", "summary", "pageFooter"};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (tag == order[i])
            return i;
    // An unlisted tag gets 7, above every listed one, so addPageBand puts a new band before the
    // first such element.
    return int(std::size(order));
}

// Compares the old and new lists instead of writing them all, so an attribute whose value is the
// same keeps its text in the file.
void applyAttributes(XmlNode& element, const LayoutAttributes& before, const LayoutAttributes& now) {
    const auto named = [](const LayoutAttributes& list, const QString& name) {
        return std::find_if(list.begin(), list.end(), [&](const LayoutAttribute& a) { return a.name == name; });
    };
    for (const LayoutAttribute& a : now) {
        const auto was = named(before, a.name);
        // A name that is new to the list is caught by the first test, before the end iterator
        // could be dereferenced.
        if (was == before.end() || was->value != a.value)
            element.setAttribute(a.name.toLatin1(), a.value);
    }
    // Only names from the old list are taken out. An attribute of the file that is in neither list
    // is not touched.
    for (const LayoutAttribute& a : before)
        if (named(now, a.name) == now.end())
            element.removeAttribute(a.name.toLatin1());
}

XmlNode newElement(const QByteArray& tag, const LayoutAttributes& attributes) {
    XmlNode element = XmlNode::element(tag);
    for (const LayoutAttribute& a : attributes)
        element.setAttribute(a.name.toLatin1(), a.value);
    return element;
}

Band newBand(BandKind kind, const QString& dataset) {
    Band b;
    b.kind = kind;
    // Master and detail bands start at 5 high, the others at 10.
    b.height = kind == BandKind::Master || kind == BandKind::Detail ? 5 : 10;
    b.dataset = dataset;
    return b;
}

} // namespace

LayoutDocument LayoutDocument::open(const QString& path) {
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo \"%1\".").arg(name));
    return fromContent(file.readAll(), name);
}

// The name is set before the content because setContent passes it to both parsers.
LayoutDocument LayoutDocument::fromContent(const QByteArray& content, const QString& fileName) {
    LayoutDocument document;
    document.m_fileName = fileName;
    document.setContent(content);
    return document;
}

// Goes through the writer and the reader, so a new layout has a source tree to edit just like an
// opened one.
LayoutDocument LayoutDocument::blank(const PageSetup& page, const QString& fileName) {
    Layout layout;
    layout.page = page;
    return fromContent(writeLayout(layout), fileName);
}

// Both parses are finished before the layout is replaced, and the layout is parsed into a local
// first: content refused by either parser leaves both members as they were.
void LayoutDocument::setContent(const QByteArray& content) {
    Layout layout = parseLayout(content, m_fileName);
    m_source = XmlSource::parse(content, m_fileName);
    m_layout = std::move(layout);
}

// Writes the text of the tree, not the parsed layout. The name changes only after the write has
// returned, so an exception keeps the old one.
void LayoutDocument::save(const QString& path) {
    saveLayoutFile(content(), path);
    m_fileName = QFileInfo(path).fileName();
}

// Brings the layout level with the changed tree. The layout is assigned only when parsing
// succeeds, so after a failure the restored tree and the old layout match again. A success
// replaces m_layout, and references taken earlier from band, group or object must not be used
// afterwards.
void LayoutDocument::refresh(const XmlSource& before) {
    try {
        m_layout = parseLayout(m_source.write(), m_fileName);
    } catch (...) {
        m_source = before;
        throw;
    }
}

std::vector<BandRef> LayoutDocument::bands() const {
    std::vector<BandRef> list;
    // Page bands keep master and index at -1, which lets addPageBand find one by comparing whole
    // references.
    const auto page = [&](BandKind kind, const std::optional<Band>& b) {
        if (b)
            list.push_back({.kind = kind});
    };
    page(BandKind::ReportTitle, m_layout.title);
    page(BandKind::PageHeader, m_layout.pageHeader);
    page(BandKind::ColumnHeader, m_layout.columnHeader);
    for (int m = 0; m < int(m_layout.masters.size()); ++m) {
        const MasterSection& section = m_layout.masters[std::size_t(m)];
        const int groups = int(section.groups.size());
        // The index is the level of the group, not a running count: when level 0 has no header,
        // the header of level 1 still gets index 1.
        for (int g = 0; g < groups; ++g)
            if (section.groups[std::size_t(g)].header)
                list.push_back({.kind = BandKind::GroupHeader, .master = m, .index = g});
        list.push_back({.kind = BandKind::Master, .master = m});
        for (int d = 0; d < int(section.details.size()); ++d)
            list.push_back({.kind = BandKind::Detail, .master = m, .index = d});
        // Footers run from the innermost level outwards, closing the groups in reverse. Two full
        // groups give header 0, header 1, master, details, footer 1, footer 0.
        for (int g = groups - 1; g >= 0; --g)
            if (section.groups[std::size_t(g)].footer)
                list.push_back({.kind = BandKind::GroupFooter, .master = m, .index = g});
    }
    page(BandKind::Summary, m_layout.summary);
    page(BandKind::PageFooter, m_layout.pageFooter);
    return list;
}

// An index of -1 becomes a huge unsigned number, so at() throws out_of_range for it as for one
// past the end.
const Group& LayoutDocument::group(const BandRef& ref) const {
    return m_layout.masters.at(std::size_t(ref.master)).groups.at(std::size_t(ref.index));
}

// Gives a reference into m_layout that lasts until the next refresh. A page band, header or footer
// that is not there throws out_of_range, as a wrong index does.
const Band& LayoutDocument::band(const BandRef& ref) const {
    const auto page = [](const std::optional<Band>& b) -> const Band& {
        if (!b)
            throw std::out_of_range("band");
        return *b;
    };
    switch (ref.kind) {
    case BandKind::ReportTitle:
        return page(m_layout.title);
    case BandKind::PageHeader:
        return page(m_layout.pageHeader);
    case BandKind::ColumnHeader:
        return page(m_layout.columnHeader);
    case BandKind::Summary:
        return page(m_layout.summary);
    case BandKind::PageFooter:
        return page(m_layout.pageFooter);
    case BandKind::Master:
        return m_layout.masters.at(std::size_t(ref.master)).band;
    case BandKind::Detail:
        return m_layout.masters.at(std::size_t(ref.master)).details.at(std::size_t(ref.index));
    case BandKind::GroupHeader:
        return page(group(ref).header);
    case BandKind::GroupFooter:
        return page(group(ref).footer);
    }
    throw std::out_of_range("band");
}

const LayoutObject& LayoutDocument::object(const ObjectRef& ref) const {
    return band(ref.band).objects.at(std::size_t(ref.index));
}

// Walks down from the root, one child place per step: {2, 0} is the first child of the root's
// third child, and an empty path is the root itself. Places count every child, not only elements.
const XmlNode& LayoutDocument::node(const Path& path) const {
    const XmlNode* at = &m_source.root;
    for (const std::size_t i : path)
        at = &at->children.at(i);
    return *at;
}

// Uses the walk of the const version; the cast only gives back the write access this non-const
// document already has.
XmlNode& LayoutDocument::node(const Path& path) {
    return const_cast<XmlNode&>(std::as_const(*this).node(path));
}

QByteArray LayoutDocument::indentOf(const Path& path) const {
    if (path.empty()) {
        // The root has no parent to ask, so its indentation is taken from the last prolog entry:
        // what follows the final line break, or the whole entry when there is none. Anything but
        // white space there counts as no indentation.
        const QByteArray before = m_source.prolog.empty() ? QByteArray() : m_source.prolog.back().raw;
        const QByteArray line = before.mid(before.lastIndexOf('\n') + 1);
        return line.trimmed().isEmpty() ? line : QByteArray();
    }
    Path parent(path.begin(), path.end() - 1);
    return node(parent).indentOf(path.back());
}

// Groups are nested in the file, each level inside the one above, so level 1 gives the path
// master, group, group.
LayoutDocument::Path LayoutDocument::groupPath(int master, int level) const {
    Path path{std::size_t(nthTag(m_source.root, "master", master))};
    // A master that is not there gives -1, which as an unsigned place is beyond the children, so
    // at() throws here.
    const XmlNode* at = &m_source.root.children.at(path.back());
    for (int l = 0; l <= level; ++l) {
        const int i = nthTag(*at, "group", 0);
        if (i < 0)
            throw std::out_of_range("group");
        path.push_back(std::size_t(i));
        at = &at->children[std::size_t(i)];
    }
    return path;
}

// Follows the nesting of the file: page bands and masters are children of the root, details of
// their master, and headers and footers of the group element at their level.
LayoutDocument::Path LayoutDocument::bandPath(const BandRef& ref) const {
    const XmlNode& root = m_source.root;
    int i = -1;
    Path path;
    switch (ref.kind) {
    case BandKind::Master:
        i = nthTag(root, "master", ref.master);
        break;
    case BandKind::Detail:
        path = {std::size_t(nthTag(root, "master", ref.master))};
        i = nthTag(root.children.at(path[0]), "detail", ref.index);
        break;
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: {
        path = groupPath(ref.master, ref.index);
        i = lastTag(node(path), tagOf(ref.kind));
        break;
    }
    default:
        i = lastTag(root, tagOf(ref.kind));
    }
    if (i < 0)
        throw std::out_of_range("band");
    path.push_back(std::size_t(i));
    return path;
}

// The index counts object elements only. With the children text, object, text, object, index 1
// leads to place 3.
LayoutDocument::Path LayoutDocument::objectPath(const ObjectRef& ref) const {
    Path path = bandPath(ref.band);
    const int i = nth(node(path), ref.index, [](const XmlNode& c) { return isObjectTag(c.name); });
    if (i < 0)
        throw std::out_of_range("object");
    path.push_back(std::size_t(i));
    return path;
}

// Gives the place after the last object or nested group, or the end when there is neither. A new
// object therefore comes last among the objects, which addObject relies on for its index.
std::size_t LayoutDocument::objectInsertPlace(const XmlNode& band) const {
    int place = -1;
    for (std::size_t i = 0; i < band.children.size(); ++i)
        if (band.children[i].isElement() && (isObjectTag(band.children[i].name) || band.children[i].name == "group"))
            place = int(i);
    return place < 0 ? band.children.size() : std::size_t(place) + 1;
}

std::size_t LayoutDocument::insert(const Path& parent, std::size_t at, XmlNode element) {
    const QByteArray indent = indentOf(parent);
    return node(parent).insertChild(at, std::move(element), indent, m_source.lineEnd);
}

void LayoutDocument::setObject(const ObjectRef& ref, const LayoutObject& object) {
    const XmlSource before = m_source;
    // This refers into m_layout, so it is used up before refresh replaces the layout.
    const LayoutObject& old = this->object(ref);
    XmlNode& element = node(objectPath(ref));
    applyAttributes(element, objectAttributes(old, m_layout.font), objectAttributes(object, m_layout.font));
    // The text is the content of the element and not an attribute, so it needs its own comparison;
    // unchanged text is not rewritten.
    if (object.kind == ObjectKind::Text && old.text != object.text)
        element.setText(object.text);
    refresh(before);
}

ObjectRef LayoutDocument::addObject(const BandRef& band, const LayoutObject& object) {
    const XmlSource before = m_source;
    XmlNode element = newElement(QByteArray(objectTag(object.kind).data()), objectAttributes(object, m_layout.font));
    if (object.kind == ObjectKind::Text)
        element.setText(object.text);
    const Path path = bandPath(band);
    insert(path, objectInsertPlace(node(path)), std::move(element));
    // Read before refresh, while the layout still has the old count: in a band with three objects
    // the new one gets index 3.
    const int index = int(this->band(band).objects.size());
    refresh(before);
    return {band, index};
}

void LayoutDocument::removeObjects(std::vector<ObjectRef> refs) {
    const XmlSource before = m_source;
    std::vector<Path> paths;
    // All references are resolved before the first removal, while tree and layout still agree.
    for (const ObjectRef& ref : refs)
        paths.push_back(objectPath(ref));
    // The later elements first, so that the places of the others hold.
    std::sort(paths.begin(), paths.end(), std::greater<>());
    // A reference given twice would otherwise remove a second, different element that had moved
    // into the freed place.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const Path& path : paths)
        node(Path(path.begin(), path.end() - 1)).removeChild(path.back());
    refresh(before);
}

void LayoutDocument::setBand(const BandRef& ref, const Band& band) {
    const XmlSource before = m_source;
    applyAttributes(node(bandPath(ref)), bandAttributes(this->band(ref)), bandAttributes(band));
    refresh(before);
}

// The header and the footer of a level lead to the same group element, so a reference to either
// will do.
void LayoutDocument::setGroup(const BandRef& ref, const Group& group) {
    const XmlSource before = m_source;
    applyAttributes(node(groupPath(ref.master, ref.index)), groupAttributes(this->group(ref)), groupAttributes(group));
    refresh(before);
}

// Changes the tree only; addBand calls refresh afterwards. A master is added even when others
// exist, while the other kinds occur once.
BandRef LayoutDocument::addPageBand(BandKind kind, const QString& dataset) {
    const BandRef ref{.kind = kind};
    const std::vector<BandRef> present = bands();
    if (kind == BandKind::Master || std::ranges::find(present, ref) == present.end()) {
        const QByteArray tag = tagOf(kind);
        std::size_t at = m_source.root.children.size();
        // Going backwards leaves the first element of higher rank. For a page header (2) among
        // page 0, title 1, master 4 and summary 5, the place ends at the master. Equal rank does
        // not count, so a new master goes after those before it.
        for (std::size_t i = m_source.root.children.size(); i-- > 0;)
            if (m_source.root.children[i].isElement() && rank(m_source.root.children[i].name) > rank(tag))
                at = i;
        const Band b = newBand(kind, dataset);
        insert({}, at, newElement(tag, bandAttributes(b)));
    }
    return ref;
}

// Looks from the innermost group outwards for a level without this band. If levels 0 and 2 have a
// header and level 1 has none, level 1 gets it.
BandRef LayoutDocument::addGroupBand(BandKind kind, int master, const QString& groupKey) {
    const std::vector<Group>& groups = m_layout.masters.at(std::size_t(master)).groups;
    const auto has = [&](const Group& g) { return kind == BandKind::GroupHeader ? bool(g.header) : bool(g.footer); };
    int level = int(groups.size()) - 1;
    while (level >= 0 && has(groups[std::size_t(level)]))
        --level;
    // Reached when every level has the band and also when there are no groups. The limit and the
    // key matter only here, and both are checked before the tree is changed.
    if (level < 0) {
        if (groups.size() == maxGroups)
            throw Error(QStringLiteral("No caben más de %1 grupos anidados.").arg(maxGroups));
        if (groupKey.trimmed().isEmpty())
            throw Error(QStringLiteral("El grupo necesita una clave."));
        Group g;
        g.key = groupKey;
        Path parent = groups.empty() ? Path{std::size_t(nthTag(m_source.root, "master", master))}
                                     : groupPath(master, int(groups.size()) - 1);
        const int header = lastTag(node(parent), "header");
        // The new group becomes a child of the innermost group, or of the master when there is
        // none, and goes right after a header so that the header stays in front.
        insert(parent, header < 0 ? std::size_t{0} : std::size_t(header) + 1, newElement("group", groupAttributes(g)));
        // The layout has not been refreshed, so the old count is the level of the new group: with
        // two groups it is 2. The tree already holds the element, so groupPath finds it.
        level = int(groups.size());
    }
    const Path parent = groupPath(master, level);
    // A header goes first in its group and a footer last, around whatever the group holds.
    const std::size_t at = kind == BandKind::GroupHeader ? 0 : node(parent).children.size();
    insert(parent, at, newElement(tagOf(kind), bandAttributes(newBand(kind, {}))));
    return {.kind = kind, .master = master, .index = level};
}

BandRef LayoutDocument::addBand(BandKind kind, int master, const QString& groupKey, const QString& dataset) {
    const XmlSource before = m_source;
    BandRef ref;
    switch (kind) {
    case BandKind::Master:
        addPageBand(kind, dataset.isEmpty() ? QStringLiteral("Data") : dataset);
        // The reference is made here because addPageBand leaves master at -1. The layout still has
        // the old count, which is the index of the master just added; the detail below is numbered
        // the same way.
        ref = {.kind = kind, .master = int(m_layout.masters.size())};
        break;
    case BandKind::Detail: {
        const Path parent{std::size_t(nthTag(m_source.root, "master", master))};
        insert(
            parent, node(parent).children.size(),
            newElement("detail", bandAttributes(newBand(kind, dataset.isEmpty() ? QStringLiteral("Data1") : dataset))));
        ref = {.kind = kind, .master = master, .index = int(m_layout.masters.at(std::size_t(master)).details.size())};
        break;
    }
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
        ref = addGroupBand(kind, master, groupKey);
        break;
    default:
        ref = addPageBand(kind, {});
    }
    refresh(before);
    return ref;
}

// Removes the element with all it contains: a master takes its groups and details along, while
// removing a header or footer leaves the group element in place.
void LayoutDocument::removeBand(const BandRef& ref) {
    const XmlSource before = m_source;
    const Path path = bandPath(ref);
    node(Path(path.begin(), path.end() - 1)).removeChild(path.back());
    refresh(before);
}

} // namespace report::designer
