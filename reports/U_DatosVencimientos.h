#pragma once

#include "app/U_Reporte.h"
#include "reports/U_MarcoReporte.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class TGlobalC;

// The insurance, warranty, write-off confirmation, weapon permit, vehicle expiry and write-offs by
// receiver reports, told as the rows of one table: their statements over the assets of the working
// month or over the posted exits, their layouts and their variables.
namespace UDatosVencimientos {

enum class TReporteActivo { ActAseg, GarantiaAct, ConfirmBajas, VencimArmamento, VencimSOATRTM, RelBajas };

struct TTipoReporte {
    TReporteActivo reporte;
    const char* clase;
    const char* titulo;         // the dialog's caption
    const char* layout;         // the layout file
    const char* layoutAgrupado; // with the grouping box ticked, or none
    const char* nombre;         // the report's name before the file name, or none (the file's name)
    const char* alias;          // the dataset's name in the layout
};
const TTipoReporte& Tipo(TReporteActivo reporte);

// What the dialogs hold. Ranges are used as typed; dates as typed (day first) and converted.
struct TOpcionesActivos {
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    QString grupoIni{};
    QString grupoFin = QStringLiteral("ZZ");
    QString servicioIni{};
    QString servicioFin = QStringLiteral("ZZ");
    QString fechaInicial{};
    QString fechaFinal{};
    // The supplier of the warranties, the responsible of the weapons or the receiver of the
    // write-offs, as typed (its tax number).
    QString tercero{};
    // Grouped by supplier, by account or by exit: only the layout (and the order) changes.
    bool agrupar = false;
    // The vehicle expiry reported: the technical inspection instead of the traffic insurance.
    bool rtm = false;
    // The expiry boxes: without permit date (without number and date for vehicles), already expired.
    bool sinFecha = true;
    bool vencidos = true;
    // Today, for the expiry tests and the day counts.
    QDate hoy = QDate::currentDate();
};

// The days of an expiry told: "Vence Hoy" for 0, "Venció " + n + " Días" for n days past, n +
// `futuro` for n days to come.
QString TextoDias(qint64 dias, const QString& futuro);
// The same from `hoy` to the date `fecha`; empty without a date.
QString TextoVence(const QVariant& fecha, const QDate& hoy, const QString& futuro);

// A range told in a filter line: `todos` when the start is empty and the end empty or "ZZ",
// otherwise `prefijo`, then `desde` and the start when it is not empty, then `hasta` and the end
// when it is not empty.
struct TTextoRango {
    QString todos;
    QString prefijo;
    QString desde = QStringLiteral("  Desde ");
    QString hasta = QStringLiteral("  Hasta ");
};
QString TextoRangoActivos(const QString& inicio, const QString& fin, const TTextoRango& texto);
// The asset range of vfiltro: "  Articulos: Todos   " or " Aticulos " and the bounds.
QString FiltroArticulos(const QString& inicio, const QString& fin);

// The statement of a report over the open company's working month (the "00" month read as
// January, "13" as December) and working year.
TSentencia Sentencia(TGlobalC& global, TReporteActivo reporte, const TOpcionesActivos& opciones);

// The receiver of the write-offs: the TERID of the third party whose NIT is the trimmed text; a
// warning ("Debe Seleccionar un Tercero", "El Tercero No Existe") and nothing when there is none.
std::optional<int> Receptor(TGlobalC& global, const QString& nit);

// Opens the rows in QGeneral in the order the layout wants; a database error shown, false.
bool Abrir(TGlobalC& global, TReporteActivo reporte, const TOpcionesActivos& opciones);
// Prints the open rows with the report's layout, looked up in the sub-folder named by report
// parameter 0 and then in the installation folder (a missing one is a warning "No se encuentra el
// archivo " and its name).
bool Imprimir(TGlobalC& global, TReporteActivo reporte, const TOpcionesActivos& opciones,
              const TDestinoReporte& destino = {});

} // namespace UDatosVencimientos
