#pragma once

#include "posting/U_ReglasComprobante.h"

#include <QString>

#include <map>

class TEstadoAsiento;

namespace db {
class Transaction;
}

// The amounts of an asset that the vouchers of exits, and of their confirmations and
// reactivations, take out of the books, as of the working month of the working year.
struct TMontosActivo {
    // Accumulated values to the end of the working month (month "12" up to January 1 of the next
    // year): the balance rows other than the openings "00", plus the asset's own opening values.
    double ajustexInf = 0;
    double aumento = 0;
    double disminucion = 0;
    double ajusteaDep = 0;
    double depreciacion = 0;
    // The depreciation of the rows before the working month, which an exit in leasing or comodato
    // moves to the tenure's account.
    double depreciacionAnterior = 0;
    // The largest inflation adjustment and adjustment of depreciation of the opening rows "00".
    double ajustexInfApertura = 0;
    double ajusteaDepApertura = 0;
    // The asset's lines in posted valuation documents ("VD") by sign and improvement mark, and in
    // posted impairments ("DE").
    double mejoras = 0;
    double aumentosSinMejora = 0;
    double disminucionMejoras = 0;
    double disminucionSinMejora = 0;
    double deterioro = 0;

    // Increases other than improvements: those of the valuation documents, or the accumulated
    // increases when no valuation document has any. The same for the decreases.
    double otrosAumentos() const;
    double otrasDisminuciones() const;
    // The value left in the books of a line of that cost: the cost less the absolute accumulated
    // depreciation. The increases and decreases are reversed by their own pairs, so they never
    // enter it.
    double valorNeto(double costo) const;
};

// The balance rows whose depreciation a posting zeroes only after its voucher is written, which
// the voucher counts at zero meanwhile: those of year `ano` from month `desde` to `hasta` ("00"
// never among them). Year 0: none.
struct TDepreciacionAnulada {
    TPorNombre porNombre{};
    int ano = 0;
    QString desde = {};
    QString hasta = {};
};

// The amounts of every asset of the document's lines, by MATID, read by a few statements over all
// the lines at once inside the caller's transaction. An asset without balance rows or valuations
// counts zeros; the asset's opening values always count. The depreciation of the rows `anulada`
// names counts as zero.
std::map<int, TMontosActivo> MontosSalida(const TEstadoAsiento& estado, db::Transaction& transaccion,
                                          const QString& transaId, const TDepreciacionAnulada& anulada = {});
