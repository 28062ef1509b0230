#pragma once

#include "reports/U_MarcoReporte.h"

#include <QString>

class TGlobalC;
class TLibroReporte;

// The monthly depreciation summary: for one month of the working year the value, adjustments,
// depreciation and disposals of the assets, grouped by the depreciation account each balance row
// is credited to (by its tenure) or by accounting group, asset by asset or one row per account or
// group. Its rows are opened in QGeneral and stay open after the print.
namespace UDatosResumenDepre {

inline const QString kLayoutDetalle = QStringLiteral("RepAF_TotalResumenDepreDet.fr3");
inline const QString kLayoutResumen = QStringLiteral("RepAF_TotalResumenDepresindet.fr3");

// The credit account of a balance row `s` of its accounting group `g`, by the row's tenure, for
// the main book or the NIIF accounts; the debit account of the main book.
QString CuentaCredito(bool niif);
QString CuentaDebito();

// What the depreciation summaries differ in: the months (the rows of the final month are listed,
// the totals are taken on the initial month, disposals count from the first day of the initial
// month to the last day of the final one), the book, the account of a row and the code and name
// shown for it, and the columns and conditions each has.
struct TTerminosResumen {
    int ano = 0;
    int mesInicial = 1;
    int mesFinal = 1;
    QString tabla = QStringLiteral("SALAJUSTES");
    QString valor = QStringLiteral("VALORCOMP");
    QString cuenta{};
    QString codigo = QStringLiteral("p.CODIGO");
    QString nombre = QStringLiteral("p.NOMBRE");
    // Between periods: no exclusion date at all, purchases and disposals bounded by the final and
    // initial months, the fully depreciated test on the initial month, and the accumulated
    // depreciation of the range (depreaco) and before it (depreant).
    bool entrePeriodos = false;
    bool parcial = true;
    bool costoCero = true;
    bool tipo = true;
    // Whether the disposal value starts from the asset's own purchase value rather than the
    // balance row's: in the detail rows and in the totals of the summary.
    bool bajaDetalleDelActivo = false;
    bool bajaTotalesDelActivo = true;
};

// The terms of the monthly summary for the options: month, book and credit account by company type.
TTerminosResumen TerminosMes(TGlobalC& global, const TOpcionesReporte& opciones);
// The detail or summary statement of any of the summaries.
TSentencia SentenciaResumen(TGlobalC& global, const TOpcionesReporte& opciones, const TTerminosResumen& terminos);

// The statement of the options: the detail (one row per asset) or the summary (one row per
// account or accounting group), with the selection of the month and the filters.
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones);
// The client sort of the rows: "codcuenta;cuenta;codigo", "grupo;codigo" or "codigo;nombre".
QString Orden(const TOpcionesReporte& opciones);
QString Layout(const TOpcionesReporte& opciones);
// The report's own title and its filter line: the assets and accounts ranges, and the type unless
// `conTipo` is false.
QString Titulo(const TOpcionesReporte& opciones);
QString Filtros(const TOpcionesReporte& opciones, bool conTipo = true);
TVariablesReporte Variables(const TOpcionesReporte& opciones);

// Opens the rows of the options in QGeneral; false, with the database's text shown, on an error.
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones);
// Prints the open rows with the options' layout, named "Resumen de Depreciaciones - " + the file.
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino = {});
// Writes the open rows, from the first, into a new workbook, which is then opened; the file
// written. A failure while writing keeps and opens what was written and goes on to the caller.
QString CreaExcel(TGlobalC& global, const TOpcionesReporte& opciones);

} // namespace UDatosResumenDepre
