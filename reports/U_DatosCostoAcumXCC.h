#pragma once

#include "reports/U_MarcoReporte.h"

#include <QString>

class TGlobalC;

// The accumulated cost by ledger account: for one month of the working year the purchase cost of
// the assets with their accumulated adjustments, increases, decreases, impairment and
// depreciation, and the cost of those disposed of, under the account each is carried in that
// month; asset by asset or one row per account. Its rows are opened in QGeneral.
namespace UDatosCostoAcumXCC {

inline const QString kLayoutDetalle = QStringLiteral("RepAF_Totalcostoacumuladoxccdet.fr3");
inline const QString kLayoutDetalleInfo = QStringLiteral("RepAF_TotalcostoacumuladoxccdetInfoAct.fr3");
inline const QString kLayoutResumen = QStringLiteral("RepAF_Totalcostoacumuladoxcc.fr3");
inline const QString kLayoutAumentos = QStringLiteral("RepAF_Totalcostoacumuladoxccaum.fr3");
inline const QString kLayoutSoloCosto = QStringLiteral("RepAF_Totalcostoacumuladoxccsolocost.fr3");

// What the dialog's own options add to the frame's.
struct TOpcionesCosto {
    bool infoActivo = true;
    bool soloCosto = false;
    bool aumentos = false;
};

// The detailed rows (with the asset's information: its latest posted entry and the responsible
// of the month) or the summary per account.
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones, const TOpcionesCosto& costo);
// The layout the options choose; it names the report and chooses the workbook's sheet.
QString Layout(const TOpcionesReporte& opciones, const TOpcionesCosto& costo);
QString Filtros(const TOpcionesReporte& opciones);

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones, const TOpcionesCosto& costo);
bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TOpcionesCosto& costo,
              const TDestinoReporte& destino = {});
// Writes the open rows, from the first, into a new workbook in the sheet form of the layout, which
// is then opened; the file written.
QString CreaExcel(TGlobalC& global, const TOpcionesReporte& opciones, const TOpcionesCosto& costo);

} // namespace UDatosCostoAcumXCC
