#pragma once

#include "platform/report/Layout.h"
#include "platform/report/designer/LayoutDocument.h"

#include <QString>

namespace report::designer {

// The Spanish name of a kind of band ("Encabezado de página" ...), and the caption the designer
// shows above a band: its kind with its name, dataset or group key.
QString bandKindName(BandKind kind);
QString bandCaption(const LayoutDocument& document, const BandRef& band);

} // namespace report::designer
