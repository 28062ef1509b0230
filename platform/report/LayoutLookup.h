#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The path of a file or folder whose every part is matched without regard to case, as the layouts
// are named on the platform the system came from ("Especificos" and "ESPECIFICOS" are one folder).
// An exact match is preferred; empty when nothing matches.
QString findPathIgnoringCase(const QString& path);

// The layout file in the first folder of the list that holds it; throws LayoutNotFound with the
// caller's message when none does.
QString locateLayout(const QStringList& folders, const QString& fileName, const QString& missingMessage);

} // namespace report
