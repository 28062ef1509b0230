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
    std::optional<double> precio; // the working month's value of the book chosen; none without a balance row
};

// The assets of the code range, bound, with the working month's VALORCOMP (SALAJUSTES) or
// VALORCOMPNIIF (SALAJUSTESNIIF), by code.
std::vector<TArticuloLaser> ArticulosLaser(TGlobalC& global, const TFiltroLisArtBarras& filtro);
// The label rows: every asset `porArticulo` times (once when 1 or less) in code order, N to a row
// (`codigo`i, `descrip`i, `precio1`i for i from 1 to N), the last row partly empty; the rows
// ordered by codigo1, those of one code in their order. Each value is answered from the assets as
// it is read: nothing is copied per row.
class TFilasLaser : public report::DataSource {
public:
    TFilasLaser(std::vector<TArticuloLaser> articulos, int porLinea, int porArticulo);

    int rowCount() const { return m_filas; }
    void first() override { m_fila = 0; }
    void next() override;
    bool eof() const override { return m_fila >= m_filas; }
    int row() const override { return m_fila; }
    void seek(int row) override { m_fila = row; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using report::DataSource::value;

private:
    // The asset of label `etiqueta` (from 0) counted along the rows as built; null past the last.
    const TArticuloLaser* articulo(qint64 etiqueta) const;

    std::vector<TArticuloLaser> m_articulos;
    int m_porLinea;
    int m_veces;
    int m_filas;
    std::vector<int> m_orden; // the rows as built, in the order they are read; empty when already so
    int m_fila = 0;
};

// The layout's variables: vopcion, vprecio, cod1 to cod4, NIIF.
report::VariableHandler VariablesLaser(const TFiltroLisArtBarras& filtro, int porLinea);

// "&Imprimir": the labels per row (1 to 4) and per asset checked, the rows made and previewed.
// `antes` and `despues` run around the preview (the dialog hides meanwhile). False when a value was
// refused or the layout is missing, after its message.
bool ImprimirLisArtBarras(TGlobalC& global, const TFiltroLisArtBarras& filtro, const std::function<void()>& antes = {},
                          const std::function<void()>& despues = {}, const TDestinoReporte& destino = {});
