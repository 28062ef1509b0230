#pragma once

#include "platform/script/Value.h"

namespace script {

// The dialect's formatting routines, with "." as decimal separator and "," for thousands.
QString formatFloat(const QString& format, double value);    // FormatFloat('#,##0.00', x)
QString formatText(const QString& format, const Args& args); // Format('%d %s %.2f', [...])
QString formatDateTime(const QString& format, double value); // FormatDateTime('dd/mm/yyyy', d)

} // namespace script
