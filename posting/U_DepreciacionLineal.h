#pragma once

#include "posting/U_GlobalAC.h"
#include "posting/U_SeleccionDepreciacion.h"

#include <QSet>
#include <QStringList>

#include <memory>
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

// One book of the command's month, read once and calculated once both books were read. The book's
// calculation is TGLobalAC::CalcularDepreciacionActivos of the straight-line assets (not by
// production) its selection takes, whose later months the caller has cleared, leaving the month
// to it: the month's depreciation of every asset counts as 0, and each month's row of a
// straight-line asset that still holds some is written in the calculation, with the month's
// amount or with 0, so that it is cleared and written once. The accumulated columns of the
// assets of `refrescados` (those of TGLobalAC::AcumuladosMes for the book) are written with it,
// had from the calculation's own reads; `opciones.acumulados` is not read.
class TLibroCorrida {
public:
    TLibroCorrida(db::Transaction& transaccion, TCalculador calculador, int ano, int mes);
    ~TLibroCorrida();
    TLibroCorrida(const TLibroCorrida&) = delete;
    TLibroCorrida& operator=(const TLibroCorrida&) = delete;

    // Reads the book's rows of the month, aliased `alias` and joined with MATERIAL M and the tables
    // of `uniones` (left joins, so that every row of the month is read); the assets the conditions
    // of `seleccion` take are those calculated, listed here in the order of their codes. With
    // `conFilasLocales`, the second book's read whose `uniones` join the local rows of the month as
    // S keeps what the local book's accumulated columns take of them (see refrescarLocales()).
    const std::vector<TActivoSeleccionado>& leer(const QString& alias, const QString& uniones,
                                                 const TSeleccionDepreciacion& seleccion, bool conFilasLocales = false);
    // False, after its message, when no warehouse service is set.
    bool calcular(TGlobalC& global, const TGLobalAC& motor, QStringList& auditoria, const TOpcionesCalculo& opciones,
                  const QSet<int>& refrescados);

    // The second book's refresh of the local book's accumulated columns of the month's rows of the
    // assets given, as TGLobalAC::EscribirAcumulados of TGLobalAC::AcumuladosMes, from the local
    // rows its read kept (with `conFilasLocales`) and one grouped read of the local book's earlier
    // months; the local rows of the month are not read again.
    void refrescarLocales(const QSet<int>& activos) const;

    // What the book holds between its read and its calculation.
    struct TDatos;

private:
    std::unique_ptr<TDatos> m_datos;
};
