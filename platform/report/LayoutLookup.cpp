/*
 * Resolves layout paths without regard to case by walking them one part at a time; locateLayout
 * runs that search folder by folder, in list order, until a regular file turns up.
 */
#include "platform/report/LayoutLookup.h"

#include "platform/report/Error.h"

#include <QDir>
#include <QFileInfo>

namespace report {

QString findPathIgnoringCase(const QString& path) {
    if (path.isEmpty())
        return {};
    // An existing path comes back exactly as given, without the cleaning below.
    if (QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString found = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString& part : parts) {
        // The slash that opens an absolute path gives an empty first part.
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        const QString exact = QDir(found).filePath(part);
        if (QFileInfo::exists(exact)) {
            found = exact;
            continue;
        }
        QString match;
        // Hidden entries take part; among names differing only in case, the first listed wins.
        const QStringList entries = QDir(found).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& entry : entries)
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        if (match.isEmpty())
            return {};
        found = QDir(found).filePath(match);
    }
    return found;
}

QString locateLayout(const QStringList& folders, const QString& fileName, const QString& missingMessage) {
    for (const QString& folder : folders) {
        const QString path = findPathIgnoringCase(QDir(folder).filePath(fileName));
        // A folder bearing the file's name doesn't count, and the search goes on.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    throw LayoutNotFound(missingMessage);
}

} // namespace report
