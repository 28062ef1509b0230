#pragma once

#include "reports/U_MarcoReporte.h"

class TGlobalC;

// The history of each asset between two dates: every posted movement document that touched it,
// one row for each side of the movement (origin "1", destination "2"), with the service and the
// person of that side; a change of responsible gives its delivering and receiving rows with one
// blank as service.
namespace UDatosHistBien {

inline const QString kLayout = QStringLiteral("RepAF_HistorialBien.fr3");

// The statement over the documents dated from `desde` to `hasta`, the asset and group ranges
// compared as typed (equal entries as one code), the asset type and the permitted groups.
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones, const QDate& desde, const QDate& hasta);
// "Grupo de bienes: …", eight blanks, "Artículos: …", eight blanks, "Tipo bienes: … ".
QString Filtros(const TOpcionesReporte& opciones);

// Opens the rows in QGeneral, in asset, date, line and side order.
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones, const QDate& desde, const QDate& hasta);
// Prints the open rows with the layout found in Especificos, then the installation folder.
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosHistBien
