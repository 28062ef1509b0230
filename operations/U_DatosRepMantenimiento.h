#pragma once

#include "app/U_Reporte.h"
#include "reports/U_MarcoReporte.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TGlobalC;

namespace report {
class MemoryDataSource;
}

// The maintenance printouts over the maintenance documents: the programmed maintenance
// ("RepAF_ProgMantenimiento.fr3" over "DataRepProgMnto"), the executed maintenance
// ("RepAF_EjecMantenimiento.fr3" over "DataRepEjecMnto") and the reminder of the programmed lines
// due that no execution carries out ("RepAF_RecordatorioMnto.fr3" over "DBDataset"). They only read.
// A programme line counts as executed once a line of any execution, pending or posted, names it;
// the date and reviewer shown for it are those of its latest posted execution.

// What the dialogs hold: the responsible's NIT (the responsibles from it on), the asset code, the
// two date boxes as typed (day first) and, for the programmed report, only the lines no
// execution carries out.
struct TFiltroMantenimiento {
    QString responsable{};
    QString activo{};
    QString fechaIni{};
    QString fechaFin{};
    bool soloPendientes = false;
};

enum class TReporteMantenimiento { Programado, Ejecutado };

// The rows of a report, every filter value bound: for the programmed report nit, nombre, codigo,
// desmat, fechamnto, numero, ejecutado, fechaejec and reviso, one row per programme line read by
// one statement with its executions; for the executed report nit, nombre, codigo, desmat,
// fechamnto, numero, valor, nomreviso and reviso. None, after the date's error, when a date box
// holds no date.
std::optional<report::MemoryDataSource> FilasMantenimiento(TGlobalC& global, TReporteMantenimiento reporte,
                                                           const TFiltroMantenimiento& filtro);
// The reminder's rows: the posted programmes' lines due on or before `hoy` that no execution line
// names, with nit, nombre, codigo, desmat, fechamnto and numero.
report::MemoryDataSource FilasRecordatorio(TGlobalC& global, const QDate& hoy);

// "Desde: " + start box + "  Hasta: " + end box.
QString FiltroMantenimiento(const TFiltroMantenimiento& filtro);

// The print of a report's rows; `antes` and `despues` run around the preview (the dialog hides
// meanwhile). False when a date was refused or the layout is missing ("No se encuentra el archivo "
// and its name).
bool ImprimirMantenimiento(TGlobalC& global, TReporteMantenimiento reporte, const TFiltroMantenimiento& filtro,
                           const std::function<void()>& antes = {}, const std::function<void()>& despues = {},
                           const TDestinoReporte& destino = {});
// The reminder printed at once, named "Recordatorio de Mantenimientos Pendientes".
bool ImprimirRecordatorio(TGlobalC& global, const QDate& hoy, const TDestinoReporte& destino = {});
