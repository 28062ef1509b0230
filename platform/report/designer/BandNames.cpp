/*
 * Builds the Spanish captions of bands from the kind, then the group key or dataset, then the
 * band's own name in parentheses.
 */
#include "platform/report/designer/BandNames.h"

namespace report::designer {

QString bandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("Título del reporte");
    case BandKind::PageHeader:
        return QStringLiteral("Encabezado de página");
    case BandKind::ColumnHeader:
        return QStringLiteral("Encabezado de columnas");
    case BandKind::Master:
        return QStringLiteral("Banda de datos");
    case BandKind::GroupHeader:
        return QStringLiteral("Encabezado de grupo");
    case BandKind::GroupFooter:
        return QStringLiteral("Pie de grupo");
    case BandKind::Detail:
        return QStringLiteral("Detalle");
    case BandKind::Summary:
        return QStringLiteral("Resumen");
    case BandKind::PageFooter:
        return QStringLiteral("Pie de página");
    }
    // A value that no case names gives an empty string.
    return {};
}

// A group header with key "Cliente" and name "Band3" reads "Encabezado de grupo: Cliente (Band3)".
QString bandCaption(const LayoutDocument& document, const BandRef& ref) {
    const Band& band = document.band(ref);
    QString caption = bandKindName(ref.kind);
    // Group bands show their key even when they have a dataset, and even when the key is empty.
    // group() is asked for these two kinds only.
    if (ref.kind == BandKind::GroupHeader || ref.kind == BandKind::GroupFooter)
        caption += QStringLiteral(": ") + document.group(ref).key;
    else if (!band.dataset.isEmpty())
        caption += QStringLiteral(": ") + band.dataset;
    // Goes last, so a band without a name simply ends after its key or dataset.
    if (!band.name.isEmpty())
        caption += QStringLiteral(" (%1)").arg(band.name);
    return caption;
}

} // namespace report::designer
