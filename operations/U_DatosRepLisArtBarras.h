#pragma once

#include "app/U_Reporte.h"
#include "platform/report/DataSource.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TGlobalC;

// The barcode label sheet for laser printers: label rows made in memory (nothing is written), N
// labels side by side, printed with "RepAF_RepLisArtBarras.fr3" over the dataset "Data".

inline const QString kLayoutLisArtBarras = QStringLiteral("RepAF_RepLisArtBarras.fr3");
// The slots of the layout's band: the most labels a row can hold.
inline constexpr int kMaxEtiquetasLinea = 4;

// What the dialog holds, each edit as typed.
struct TFiltroLisArtBarras {
    QString codIni;
    QString codFin = QStringLiteral("ZZ");
    bool codigoBarras = false; // "Código de Barras": the asset's barcode, else its code
    QString fecha;             // the date box's text, its separators included
    QString referencia;
    QString porLinea = QStringLiteral("4");
    QString porArticulo = QStringLiteral("1");
    bool sinPrecio = false;
    bool niif = false;
};

// One asset of the code range as its labels print it.
struct TArticuloLaser {
    QString codigo; // the code the barcode carries: CODIGO, or CODBARRAS ("0" when empty)
    QString descrip;
    QVariant precio; // the working month's value of the book chosen; null without a balance row
};

// The assets of the code range, bound, with the working month's VALORCOMP (SALAJUSTES) or
// VALORCOMPNIIF (SALAJUSTESNIIF), by code.
std::vector<TArticuloLaser> ArticulosLaser(TGlobalC& global, const TFiltroLisArtBarras& filtro);
// The label rows: every asset `porArticulo` times (once when 1 or less) in code order, N to a row
// (`codigo`i, `descrip`i, `precio1`i), the last row partly empty; the rows ordered by codigo1.
report::MemoryDataSource FilasLaser(const std::vector<TArticuloLaser>& articulos, int porLinea, int porArticulo);
// The layout's variables: vopcion, vprecio, cod1 to cod4, NIIF.
report::VariableHandler VariablesLaser(const TFiltroLisArtBarras& filtro, int porLinea);

// "&Imprimir": the labels per row (1 to 4) and per asset checked, the rows made and previewed.
// `antes` and `despues` run around the preview (the dialog hides meanwhile). False when a value was
// refused or the layout is missing, after its message.
bool ImprimirLisArtBarras(TGlobalC& global, const TFiltroLisArtBarras& filtro, const std::function<void()>& antes = {},
                          const std::function<void()>& despues = {}, const TDestinoReporte& destino = {});
