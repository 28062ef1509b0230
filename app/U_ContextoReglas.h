#pragma once

#include <QString>

namespace data {
class ClientDataSet;
}

// What the record rules of the connections data module use of the session: the working period
// and the few services they call. The state module provides it; the rules see nothing else of it.
class TContextoReglas {
public:
    // The working year, and the working month as a calendar month ("00" read as "01", "13" as "12").
    virtual int AnoDeTrabajo() const = 0;
    virtual QString PeriodoActual() const = 0;
    // A setting of the open company.
    virtual QString LeeVariable(const QString& clave) const = 0;
    // Whether the logged-in user holds the operation right; a refusal has shown its message.
    virtual bool TienePermiso(const QString& codigo) const = 0;
    // The audit row of a change once it is stored.
    virtual void GrabarLog(const QString& operacion, const QString& texto) const = 0;
    // The generic insert of the dataset's new record; false after its message.
    virtual bool InsertarDesdeDataset(data::ClientDataSet& dataset, int llaves) const = 0;
    // The same, the dataset reopened on `consultaBase` and the new row's keys under `alias`.
    virtual bool InsertarDesdeDatasetFiltro(data::ClientDataSet& dataset, const QString& alias,
                                            const QString& consultaBase, int llaves) const = 0;
    // One value of the company database looked up by another; empty when none.
    virtual QString BuscarCampo(const QString& valor, const QString& tabla, const QString& resultado,
                                const QString& llave) const = 0;
    virtual bool ExisteRegistro(const QString& valor, const QString& tabla, const QString& columna) const = 0;

protected:
    ~TContextoReglas() = default;
};
