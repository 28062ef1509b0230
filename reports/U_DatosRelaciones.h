#pragma once

#include "reports/U_MarcoReporte.h"

#include <QDate>

class TGlobalC;

// The lists of exit, exclusion and transfer documents dated within a range, told as the rows of
// one table: what each list names, reads and prints.
namespace UDatosRelaciones {

enum class TRelacion { Salidas, Exclusiones, Traslados };

struct TTipoRelacion {
    TRelacion relacion;
    const char* clase;
    const char* titulo; // the dialog's caption
    const char* grupo;  // the date range's box
    const char* opcion; // the option's object name, or none
    const char* textoOpcion;
    const char* layout;
    const char* layoutOpcion; // the layout with the option checked, or none
    const char* vtitulo;      // "vtitulo", or none
};
const TTipoRelacion& Tipo(TRelacion relacion);

// Exits: one row per posted exit document, its destination service and receiver, "SI" in
// `contabilizado` when any of its lines is accounted (with `opcion`, only those documents).
// Exclusions: every exclusion document, posted or pending, with its origin service. Transfers:
// the posted transfer documents with lines, deliverer, receiver, assets and both services, one row
// per document (per line with `opcion`), ordered by `trasnumero`.
TSentencia Sentencia(TRelacion relacion, const QDate& desde, const QDate& hasta, bool opcion);

bool Abrir(TGlobalC& global, TRelacion relacion, const QDate& desde, const QDate& hasta, bool opcion);
// Prints the open rows; "vfiltro" shows the dates as typed. A missing layout is a warning
// "No se encuentra el archivo " and its name.
bool Imprimir(TGlobalC& global, TRelacion relacion, const QString& fechaInicial, const QString& fechaFinal, bool opcion,
              const TDestinoReporte& destino = {});

} // namespace UDatosRelaciones
