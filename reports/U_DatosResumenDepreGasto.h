#pragma once

#include "reports/U_DatosResumenDepre.h"

// The monthly depreciation summary arranged by the account the depreciation is debited to, by the
// balance row's tenure; always the main book. Printed through a layout only.
namespace UDatosResumenDepreGasto {

using UDatosResumenDepre::TTerminosResumen;

inline const QString kLayoutDetalle = QStringLiteral("RepAF_TotalResumenDepreDetGasto.fr3");
inline const QString kLayoutResumen = QStringLiteral("RepAF_TotalResumenDepresindetGasto.fr3");
inline const QString kTitulo = QStringLiteral("RESUMEN DE DEPRECIACIONES POR CUENTA DEBITO");

TTerminosResumen Terminos(TGlobalC& global, const TOpcionesReporte& opciones);
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones);
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones);
// Prints the open rows, named "Resumen de Depreciaciones - " + the layout file, under the fixed
// title and a filter line without the type.
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosResumenDepreGasto
