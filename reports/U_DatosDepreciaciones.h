#pragma once

#include "reports/U_MarcoReporte.h"

#include <QHash>
#include <QString>

#include <memory>

class TGlobalC;

// The monthly table of depreciation and adjustments: for the month chosen (which drives the
// statements, the lookups and the previous month's values alike) the assets under the inventory
// account of their balance row (or their accounting group), their value before the month, the
// month's entries, reclassifications, disposals, increases, decreases and impairment, the adjusted
// balance, depreciation and net cost; asset by asset, or one row per account or group. Its rows
// are opened in QGeneral; the summary's previous costs per key in QInforme, opened first.
namespace UDatosDepreciaciones {

inline const QString kLayoutDetalle = QStringLiteral("RepAF_TotalDeprecAjdelmes.fr3");
inline const QString kLayoutResumen = QStringLiteral("RepAF_TotalDeprecAjdelmessindetall.fr3");
inline const QString kTituloDetalle = QStringLiteral("INFORME MENSUAL DE MOVIMIENTO DE BIENES");
inline const QString kTituloResumen = QStringLiteral("CUADRO MENSUAL DE DEPRECIACIONES Y AJUSTES");

// The inventory account (a PUCID) of a balance row `s` of the asset `m` in the accounting group
// `g`: the group's sale account when `venta` holds (no sale case when it is empty), else by the
// row's tenure when in service, else the warehouse account (the returned assets' one when the
// asset was returned and the group has it). With `comodatoRecibidoPropio` the tenure "RC" counts
// as own.
QString ReglaCuenta(const QString& venta, bool comodatoRecibidoPropio = false);
// The rule with the row's BIEN_VTA as its sale case, and the in-service rule (no sale case).
QString CuentaDelMes();
QString CuentaEnServicio();

// The statement of the options: the detailed rows (the month's balance rows, "AC", and with
// SALDOSENTSAL "S" the month's reclassifications under their origin group, "AN") or the summary
// (one row per account or group over both); sorted on the client as the monthly summary's rows.
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones);
// The previous month's adjusted cost and depreciation per key: the summary's auxiliary set
// (CODIGO, costoajustado, depreciacionant), or, keyed by MATID, each asset's.
TSentencia SentenciaCostoAnterior(TGlobalC& global, const TOpcionesReporte& opciones, bool porActivo);
QString Layout(const TOpcionesReporte& opciones);
QString Filtros(const TOpcionesReporte& opciones);

// The report's own variables, read once for the print by set-based statements and answered
// from memory for the current row: vcostoajustado, ventradas, vsalidas, vvalorizacion,
// vreclasificacion, vreclacta, vreclaentrada, vreclasalida, vrecladepreentrada,
// vrecladepreparcial, vrecladepresalida, vrecladepresalidaventa, vreclaresentrada,
// vreclaresaumento, vreclaresdisminucion.
const QStringList& NombresBusquedas();
class TBusquedas {
public:
    TBusquedas(TGlobalC& global, const TOpcionesReporte& opciones);
    ~TBusquedas();
    TBusquedas(const TBusquedas&) = delete;
    TBusquedas& operator=(const TBusquedas&) = delete;

    std::optional<QVariant> Valor(const QString& nombre, const report::DataSource& fila) const;

    struct TDatos;

private:
    std::unique_ptr<TDatos> m_d;
};

// The variables of a print over `fila`: the report's own, then the common ones.
report::VariableHandler Variables(TGlobalC& global, const TOpcionesReporte& opciones,
                                  const std::shared_ptr<const TBusquedas>& busquedas, const report::DataSource& fila);

// Opens the rows of the options in QGeneral (the summary's auxiliary set in QInforme first);
// false, with the database's text shown, on an error.
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones);
// Prints the open rows with the options' layout, the report named by the layout file alone.
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino = {});
// Writes the open rows, from the first, into a new workbook, which is then opened; the file
// written. A failure while writing keeps and opens what was written and goes on to the caller.
QString CreaExcel(TGlobalC& global, const TOpcionesReporte& opciones);

} // namespace UDatosDepreciaciones
