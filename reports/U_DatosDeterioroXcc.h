#pragma once

#include "reports/U_MarcoReporte.h"

class TGlobalC;

// The impairment of the assets that carry posted impairment documents, per inventory account of
// their accounting group in the chosen month of the working year, from the main book: the
// impairment accumulated before the month, the month's and the total; with the detail, one row per
// line of a posted impairment document. The rows are read into QGeneral under "DataDeteXcc".
namespace UDatosDeterioroXcc {

inline const QString kLayoutResumen = QStringLiteral("RepAF_DeterioroXcc.fr3");
inline const QString kLayoutDetalle = QStringLiteral("RepAF_DeterioroXccDetalle.fr3");

// The months of the period list, "ENERO" to "DICIEMBRE".
QStringList Periodos();

// The statement: the account range as typed (a start not empty, an end not "ZZ"), the month
// `opciones.mes`, the detail or the summary, in which each asset counts once per account.
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones);
// "Cuenta " + end, "Desde cuenta " + start + " hasta cuenta " + end, or "Hasta cuenta " + end.
QString Filtro(const TOpcionesReporte& opciones);

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones);
// Prints the open rows with the layout of the program folder, named "Deterioros por codigo
// contable - " + the file; a missing layout is told with a warning.
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosDeterioroXcc
