#pragma once

#include "reports/U_DatosResumenDepre.h"

// The depreciation summary between two months of the working year: the balance rows of the final
// month with, per asset, the depreciation of the months from the initial to the final one
// (depreaco) and the accumulated depreciation before the initial one (depreant), both read for all
// rows at once. Printed through a layout only.
namespace UDatosResumenDepreRango {

using UDatosResumenDepre::TTerminosResumen;

inline const QString kLayoutDetalle = QStringLiteral("RepAF_TotalResumenDepreDetRango.fr3");
inline const QString kLayoutResumen = QStringLiteral("RepAF_TotalResumenDepresindetRango.fr3");

// The months, the book (with the NIIF switch its credit accounts for every company type, the
// homologous code for type "E") and the conditions between periods.
TTerminosResumen Terminos(TGlobalC& global, const TOpcionesReporte& opciones);
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones);

// The months refused, with their warning: the initial after the final, or the final after the last
// period created. The answer is the month list to correct ("CmbMes", "CmbFin"), empty when both
// are accepted.
QString Rehusar(TGlobalC& global, const TOpcionesReporte& opciones);

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones);
// Prints the open rows, named "Resumen de Depreciaciones - " + the layout file.
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosResumenDepreRango
