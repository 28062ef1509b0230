#pragma once

#include "app/U_Reporte.h"
#include "reports/U_MarcoReporte.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class TGlobalC;

// The shortage and surplus report: the assets the books hold in a month of the working year
// compared with the posted physical counts of that month, built in memory (nothing is written) and
// printed with "RepAF_RepInvFisicoFaltante.fr3" over "DataInvFisicoFal".

// What the dialog holds: the asset code range, the service code or the responsible's NIT (one of
// them at most), the month (1 to 12) and the alphabetical order.
struct TFiltroFaltantes {
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    QString servicio{};
    QString responsable{};
    int mes = 1;
    bool alfabetico = false;
};

// One row of the report.
struct TFilaFaltante {
    QString codigo;
    int matId = 0;
    QString desmat, serial, placa;
    QString respAct, nomRespAct, servicioAc, nomServicioAc;
    QString estado;
    QString observacion;
    QString servicio, nomServicio, respon, nomRespon;
};

// Which box a refused filter concerns.
enum class TFiltroRechazado { Ninguno, Servicio, Responsable };

// The rows of the report, or, after its plain message ("El Código del Servicio no existe", "El NIT
// del Tercero no existe"), the box refused. The held assets are read by one statement, the month's
// posted count lines by another and the books' places of the surplus assets by a third; they are
// compared by MATID in memory.
struct TResultadoFaltantes {
    TFiltroRechazado rechazo = TFiltroRechazado::Ninguno;
    std::vector<TFilaFaltante> filas;
};
TResultadoFaltantes FilasFaltantes(TGlobalC& global, const TFiltroFaltantes& filtro);
// The report's statements of the held assets and of the month's posted count lines, the service or
// responsible filter given by its id (null for none), every value bound.
struct TSentenciasFaltantes {
    TSentencia tenidos;
    TSentencia contados;
};
TSentenciasFaltantes SentenciasFaltantes(TGlobalC& global, const TFiltroFaltantes& filtro, const QVariant& servicioId,
                                         const QVariant& terId);

// The filter line of the layout.
QString FiltrosFaltantes(const TFiltroFaltantes& filtro);

// The print: the rows, then the layout with the report named "Reporte de Inventario Físico de Todos
// los Artículos"; `antes` and `despues` run around the preview (the dialog hides meanwhile). The
// box refused when a filter is, none when the rows were printed or the layout was missing (false).
struct TImpresionFaltantes {
    TFiltroRechazado rechazo = TFiltroRechazado::Ninguno;
    bool impreso = false;
};
TImpresionFaltantes ImprimirFaltantes(TGlobalC& global, const TFiltroFaltantes& filtro,
                                      const std::function<void()>& antes = {},
                                      const std::function<void()>& despues = {}, const TDestinoReporte& destino = {});
