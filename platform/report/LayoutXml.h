#pragma once

#include "platform/report/Layout.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace report {

// Reads a layout file of ours (XML with the root element <report format="bienor-report">; the
// format is described in LayoutFormat.md). A file in any other format, or with a mistake, is an
// Error whose message names the file.
Layout readLayout(const QString& path);
Layout parseLayout(const QByteArray& content, const QString& fileName);

QByteArray writeLayout(const Layout& layout);
void saveLayout(const Layout& layout, const QString& path);
// Puts the content of a layout file in the place of the file (an Error naming it when it cannot).
void saveLayoutFile(const QByteArray& content, const QString& path);

// The attributes the writer gives an element, in its order; those with a default are left out
// while they hold it. Objects name only what differs from the font they inherit.
struct LayoutAttribute {
    QString name;
    QString value;
    bool operator==(const LayoutAttribute&) const = default;
};
using LayoutAttributes = std::vector<LayoutAttribute>;

LayoutAttributes reportAttributes(const Layout& layout);
LayoutAttributes pageAttributes(const PageSetup& setup);
LayoutAttributes bandAttributes(const Band& band);
LayoutAttributes groupAttributes(const Group& group);
LayoutAttributes objectAttributes(const LayoutObject& object, const FontSpec& base);
// The element names of objects and bands ("text", "pageHeader", "master", "header" ...).
QLatin1String objectTag(ObjectKind kind);
QLatin1String bandTag(BandKind kind);

} // namespace report
