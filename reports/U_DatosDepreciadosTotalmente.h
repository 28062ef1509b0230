#pragma once

#include "reports/U_MarcoReporte.h"

class TGlobalC;

// The assets whose depreciation ended between two dates, under the memorandum debit account of
// their accounting group ("00" / "SIN CUENTA" without one), once per distinct account and purchase
// value among all their balance rows; optionally with the depreciation of the month it ended in
// (depreactual) and of the month before (depreant), read within the statement.
namespace UDatosDepreciadosTotalmente {

inline const QString kLayout = QStringLiteral("RepAF_DepreciadosTotalmente.fr3");
inline const QString kLayoutDepreciacion = QStringLiteral("RepAF_DepreciadosTotalmente2.fr3");

// The statement of the dates of the options (already checked to be dates).
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones);
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones);
// Prints the open rows with the layout of Especificos or the program folder, named "Bienes
// Depreciados Totalmente - " + the file; a missing layout is told with a warning.
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosDepreciadosTotalmente
