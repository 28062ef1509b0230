#pragma once

#include "reports/U_MarcoReporte.h"

#include <QDate>

class TGlobalC;

// The posted valuation and impairment documents dated within a range: one row per document with
// its number, date, origin service, delivering third party, remarks and value.
namespace UDatosValorizacionDete {

inline const QString kLayout = QStringLiteral("RepAF_RepValoriDete.fr3");

// The documents with at least one line on an existing asset and with an existing delivering third
// party and origin service; with `tercero`, only those whose deliverer's NIT is exactly that.
TSentencia Sentencia(const QDate& desde, const QDate& hasta, const QString& tercero);

bool Abrir(TGlobalC& global, const QDate& desde, const QDate& hasta, const QString& tercero);
// Prints the open rows; "vfiltro" shows the dates as typed. A missing layout is a warning
// "No se encuentra el archivo " and its name.
bool Imprimir(TGlobalC& global, const QString& fechaInicial, const QString& fechaFinal,
              const TDestinoReporte& destino = {});

} // namespace UDatosValorizacionDete
