#pragma once
// The shared routines of the postings: the working period's date check, the assets' net book
// value, the document's total and the spreadsheet letters. TGLobalAC's members of the same names
// call into it.

#include <QString>

#include <map>

namespace db {
class Transaction;
}
class TGlobalC;

// The routines on the state module they read the working period and the company database from.
class TRutinasAsiento {
public:
    explicit TRutinasAsiento(TGlobalC& global) noexcept : m_global(global) {}

    // See TGLobalAC::FechaFueraDePeriodo.
    bool FechaFueraDePeriodo(const QString& fecha) const;
    // See TGLobalAC::CostoNetoActivo, CostoNetoActivosDocumento and CostoNetoActivosMes.
    double CostoNetoActivo(const QString& mes, const QString& matid) const;
    double CostoNetoActivo(db::Transaction& transaccion, const QString& mes, const QString& matid) const;
    std::map<int, double> CostoNetoActivosDocumento(db::Transaction& transaccion, const QString& mes,
                                                    const QString& transaid) const;
    std::map<int, double> CostoNetoActivosMes(db::Transaction& transaccion, const QString& mes) const;
    // See TGLobalAC::ActualizarCostoTotal.
    void ActualizarCostoTotal(const QString& transaid) const;
    static void ActualizarCostoTotal(db::Transaction& transaccion, const QString& transaid);
    // See TGLobalAC::LetraColumnaExcel.
    static QString LetraColumnaExcel(int numero);

private:
    TGlobalC& m_global;
};
