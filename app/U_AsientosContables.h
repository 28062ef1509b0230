#pragma once

#include <QString>

#include <functional>

namespace db {
class Transaction;
} // namespace db

// The voucher postings inside the accounting database, as the state module offers them. Their
// bodies belong to the posting engine's folder, which the shared units do not reach: the program
// fills these members at start-up (ConectarAsientos of posting/U_Asientos) and TGlobalC calls
// them by their own names.
//
// Each runs inside the caller's transaction over both databases: it opens none, commits none and
// leaves the rollback of a refusal to the caller. The audit rows of a completed posting are
// written only once that transaction has committed.
struct TAsientosContables {
    // A private company's voucher (MOVID as text) posted (asentar) or un-posted under budget and
    // withholding control: true when done, false after telling the user why. A refused supervisor
    // authorisation ends the user's action silently (data::Abort).
    std::function<bool(db::Transaction& transaccion, const QString& movId, bool asentar)> AsentarComprobantePresupuesto;
    // A government entity's or state-owned company's voucher posted (asentar) or un-posted in the
    // accounting database: its balances in SALCUENTAS and its posting date, or the accounting
    // database's own procedure; true when done, false after telling the user why.
    std::function<bool(db::Transaction& transaccion, const QString& movId, bool asentar)> AsentarComprobante;
    // Whether the voucher's debits equal its credits within class 0, within the memorandum classes
    // and within classes 1 to 7.
    std::function<bool(db::Transaction& transaccion, const QString& movId)> VerificarBalanceClases;
    // One amount carried into one balance row (branch, area, centre, third party, account), its
    // month column ("TOTDB" or "TOTCR" + month) and opening balances; reversing takes it away.
    std::function<void(db::Transaction& transaccion, const QString& sucId, const QString& areadId, const QString& cenId,
                       const QString& terId, const QString& pucId, const QString& mes, const QString& columna,
                       const QString& valor, bool asentar)>
        ActualizarSalCuentas;
    // The lines of each ordinary account, centre, source and third party of a voucher become one
    // line of their net (prefix and number for the lines' document reference).
    std::function<void(db::Transaction& transaccion, const QString& movId, const QString& prefijo,
                       const QString& numero)>
        ConsolidarDetalle;
};
