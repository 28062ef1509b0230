#pragma once

#include "reports/U_MarcoReporte.h"

#include <QDate>
#include <QString>

class TGlobalC;

// The two workbooks without layout: the loans for use of the working month and the write-offs
// between two dates, each read into QGeneral and written on the report sheet.
namespace UDatosHojasActivos {

// The loan-for-use options: "Proximos a Vencer" (end date on or before the cut-off date),
// "Vencidos en el Periodo Actual" (end date in the working month of any year) and "Incluir
// Vencidos" (cleared: end date on or after the cut-off date), each on its own.
struct TOpcionesComodato {
    bool proxVencer = true;
    QDate corte = QDate::currentDate();
    bool vencidoPeriodo = false;
    bool incluirVencidos = false;
    // Today, from which DIAS counts.
    QDate hoy = QDate::currentDate();
};

// The distinct asset code, description, loan document number, start and end dates and the days
// left (DIAS) of the assets whose balance row of the working month is delivered in loan for use
// ("EC" or "C") and whose document has its number and both dates, by asset code.
TSentencia SentenciaComodato(TGlobalC& global, const TOpcionesComodato& opciones);
bool AbrirComodato(TGlobalC& global, const TOpcionesComodato& opciones);
// Rows 1 to 5 (company, date, tax number, time, the title " REPORTE DE COMODATOS" and the column
// titles) and one text row per open row from row 6; answers the file written.
QString CreaExcelComodato(TGlobalC& global);

// The lines of posted write-off exits ("BJ") dated from `desde` to `hasta`, both included: CODIGO,
// DESMAT, TIPOBAJA, the asset's own write-off date FECHABAJA and value VALOR, by document date and
// document.
TSentencia SentenciaRelBajasFechas(TGlobalC& global, const QDate& desde, const QDate& hasta);
bool AbrirRelBajasFechas(TGlobalC& global, const QDate& desde, const QDate& hasta);
// The title "RELACIÓN DE BAJAS ENTRE FECHAS" in row 2, the column titles in row 3 and a line per
// open row from row 4, the value as a number; answers the file written.
QString CreaExcelRelBajasFechas(TGlobalC& global);

} // namespace UDatosHojasActivos
