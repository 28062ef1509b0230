#pragma once

#include "platform/report/Layout.h"
#include "platform/report/designer/XmlSource.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace report::designer {

// A band of the layout: a page band by its kind, or a band of a master section (the master band,
// a group's header or footer by the group's level from 0 outermost, a detail band by its place).
struct BandRef {
    BandKind kind = BandKind::Master;
    int master = -1;
    int index = -1;
    bool operator==(const BandRef&) const = default;
};

struct ObjectRef {
    BandRef band;
    int index = -1;
    bool operator==(const ObjectRef&) const = default;
};

// The layout the designer edits, kept together with its file as written: each change rewrites
// only the elements and attributes it touches, so that what the user did not change stays as it
// was, byte for byte, comments and the order of attributes included. A change that would leave a
// layout the reader refuses is an Error and leaves the document as it was.
class LayoutDocument {
public:
    static LayoutDocument open(const QString& path);
    static LayoutDocument fromContent(const QByteArray& content, const QString& fileName);
    // A new layout: the given page with no bands.
    static LayoutDocument blank(const PageSetup& page, const QString& fileName);

    const Layout& layout() const { return m_layout; }
    const QString& fileName() const { return m_fileName; }
    QByteArray content() const { return m_source.write(); }
    // Puts back a content this document gave before (undo and redo).
    void setContent(const QByteArray& content);
    void save(const QString& path);

    // The bands in the order the designer shows them: title, page header, column header, then for
    // each master its groups' headers, the master band, its details and its groups' footers,
    // then the summary and the page footer.
    std::vector<BandRef> bands() const;
    const Band& band(const BandRef& ref) const;
    const LayoutObject& object(const ObjectRef& ref) const;
    // The group a group header or footer belongs to.
    const Group& group(const BandRef& ref) const;

    void setObject(const ObjectRef& ref, const LayoutObject& object);
    ObjectRef addObject(const BandRef& band, const LayoutObject& object);
    void removeObjects(std::vector<ObjectRef> refs);
    // The band's own attributes (name, height, visibility, dataset, filter); its objects stay.
    void setBand(const BandRef& ref, const Band& band);
    void setGroup(const BandRef& ref, const Group& group);
    // A new band. A page band that is there already is given back as it is. A group header or
    // footer goes to the innermost group of the master that has none, or to a new innermost group
    // keyed by `groupKey`. A new master or detail band reads the dataset `dataset`.
    BandRef addBand(BandKind kind, int master, const QString& groupKey = {}, const QString& dataset = {});
    void removeBand(const BandRef& ref);

private:
    using Path = std::vector<std::size_t>;

    void refresh(const XmlSource& before);
    const XmlNode& node(const Path& path) const;
    XmlNode& node(const Path& path);
    QByteArray indentOf(const Path& path) const;
    Path bandPath(const BandRef& ref) const;
    Path groupPath(int master, int level) const;
    Path objectPath(const ObjectRef& ref) const;
    std::size_t objectInsertPlace(const XmlNode& band) const;
    BandRef addPageBand(BandKind kind, const QString& dataset);
    BandRef addGroupBand(BandKind kind, int master, const QString& groupKey);
    std::size_t insert(const Path& parent, std::size_t at, XmlNode element);

    XmlSource m_source;
    Layout m_layout;
    QString m_fileName;
};

} // namespace report::designer
