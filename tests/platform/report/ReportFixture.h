#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QString>

namespace reporttest {

// The layout given as the body of a <report> element (its bands), with an A4 page.
QString layoutXml(const QString& bands, const QString& page = QStringLiteral("<page paper=\"A4\"/>"));
report::Report reportFrom(const QString& bands, const QString& page = QStringLiteral("<page paper=\"A4\"/>"));

// A file's bytes (a failed expectation when it cannot be read).
QByteArray fileBytes(const QString& path);

// The prepared report written to PDF and read back as text by pdftotext (one string per page).
QStringList pdfPages(const report::PreparedReport& prepared);
// A value of pdfinfo's listing ("Title", "Pages", "Page size").
QString pdfInfo(const report::PreparedReport& prepared, const QString& key);

} // namespace reporttest
