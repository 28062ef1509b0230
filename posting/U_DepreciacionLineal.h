#pragma once

#include "posting/U_GlobalAC.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace db {
class Transaction;
}
class TGlobalC;

// The main window's command "Depreciaciones Lineal": the straight-line depreciation of the
// working month of every asset in the local book and, for state-owned and private companies, in
// the second book. Once the checks passed and the user said Yes, the month's marks and
// depreciation of the straight-line assets are cleared, both books calculated and the accumulated
// columns refreshed in one transaction on the company database; a database error rolls it all
// back and its text is shown. The audit rows and the success message follow the commit. Assets
// depreciated by production keep what the production dialog gave them.
void DepreciacionLineal(TGlobalC& global, TGLobalAC& motor);

// The command's calculation of one book, as TGLobalAC::CalcularDepreciacionActivos of straight-line
// assets (not by production) whose later months the caller has cleared, leaving the month to it:
// the month's depreciation of every asset given counts as 0, and each month's row of a
// straight-line asset that still holds some is written in the calculation, with the month's
// amount or with 0, so that it is cleared and written once. The accumulated columns of the
// assets of `refrescados` (those of TGLobalAC::AcumuladosMes for the book) are written with it,
// had from the calculation's own reads; `opciones.acumulados` is not read.
bool CalcularDepreciacionCorrida(TGlobalC& global, const TGLobalAC& motor, db::Transaction& transaccion,
                                 TCalculador calculador, int ano, int mes,
                                 const std::vector<TActivoDepreciable>& activos, QStringList& auditoria,
                                 const TOpcionesCalculo& opciones, const QSet<int>& refrescados);

// The command's refresh of the accumulated columns of the month's rows of the assets given in one
// book (the second book when `niif`), as TGLobalAC::EscribirAcumulados of TGLobalAC::AcumuladosMes,
// from one read of the month's rows and one grouped read of the earlier months.
void RefrescarAcumuladosCorrida(db::Transaction& transaccion, bool niif, int ano, int mes, const QSet<int>& activos);
