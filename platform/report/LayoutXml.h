#pragma once

#include "platform/report/Layout.h"

#include <QByteArray>
#include <QString>

namespace report {

// Reads a layout file of ours (XML with the root element <report format="bienor-report">; the
// format is described in LayoutFormat.md). A file in any other format, or with a mistake, is an
// Error whose message names the file.
Layout readLayout(const QString& path);
Layout parseLayout(const QByteArray& content, const QString& fileName);

QByteArray writeLayout(const Layout& layout);
void saveLayout(const Layout& layout, const QString& path);

} // namespace report
