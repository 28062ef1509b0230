#pragma once

#include "platform/data/ClientDataSet.h"
#include "posting/U_SeleccionDepreciacion.h"

#include <QVariantMap>

class TGLobalAC;
class TGlobalC;

// The main window's command "Depreciación por Otros Metodos": once the checks of the depreciation
// run passed (the net-cost setting left as the last run set it), the dialog "TDepreciacionNoLineal"
// is shown with the first and the last day of the month ("primerDia", "ultimoDia") and the
// warehouse service ("bodega").
void DepreciacionOtrosMetodos(const TGlobalC& global, const TGLobalAC& motor);

// The data of the production dialog: the month's assets depreciated by hours of work or units of
// production, with their life and accumulated production in both books, where the user enters
// the month's production ("SALDODEPRECIADO", the only field that is not read-only; what is
// entered stays in the list, the database takes it only on Aceptar).
class TDepreciacionProduccion {
public:
    TDepreciacionProduccion(TGlobalC& global, const TGLobalAC& motor);

    data::ClientDataSet& Lista() noexcept { return m_lista; }
    // Reads the list for the month of the dialog's arguments, unless it was read for the same
    // company and month, in which case it is kept as it stands. Writes nothing.
    void Preparar(const QVariantMap& argumentos);
    // Whether the company is state-owned ("E"), whose second book is named NICSP.
    bool EmpresaEstatal() const;
    // The list's order: 0 code, 1 name, 2 component code, 3 kind of depreciation.
    void Ordenar(int orden);
    // Depreciates the listed assets with the production entered, in both books (only the local
    // one for government entities), in one transaction on the company database: the month's
    // marks of the listed assets cleared, each book's production capped to what is left of the
    // life and stored, the month calculated and the accumulated columns refreshed. A negative
    // production is reported in the warnings file and reset to 0 in the list; the file is shown
    // at the end when it holds a line. False when nothing was done: the warnings file could not
    // be opened, or a database error (its text shown) rolled everything back.
    bool Aceptar();

private:
    TGlobalC& m_global;
    const TGLobalAC& m_motor;
    data::ClientDataSet m_lista;
    TMesDepreciacion m_mes;
    QString m_leidaPara;
};
