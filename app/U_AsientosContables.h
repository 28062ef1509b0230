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
};
