#pragma once

#include "reports/U_MarcoReporte.h"

class TGlobalC;

// The control-body inventory: for the chosen month of the working year, every asset without a
// write-off date with its balance row of that month in the chosen books, under the inventory
// account of the row's accounting group (rows without one first, as "00" / "Sin cuenta"), with
// the purchase value, the accumulated depreciation, the stock and the net cost.
namespace UDatosContraloria {

inline const QString kLayout = QStringLiteral("RepAF_InfContraloriadetdet.fr3");

// The statement: the account, service and asset ranges (a start not blank bounds below, an end
// other than "ZZ" bounds above, both trimmed), the asset type and the permitted groups.
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones);
// "Codigo Contable: …", seven blanks, "Servicio: …", eight blanks, the type piece, seven blanks,
// "Bienes: …".
QString Filtros(const TOpcionesReporte& opciones);
QString Titulo(TGlobalC& global, const TOpcionesReporte& opciones);

// The row's adjusted value, accumulated depreciation and net cost, a column left empty read as 0.
struct TValoresFila {
    double valorAjustado = 0;
    double depreciacionAcumulada = 0;
    double costoNeto = 0;
};
TValoresFila Valores(const report::DataSource& fila);

// Opens the rows in QGeneral, ordered by account code, account name and asset code.
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones);
// Prints the open rows with the layout found in Especificos, then the installation folder; the
// make, model and serial line printed under each row when `opciones.detalle`.
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosContraloria
