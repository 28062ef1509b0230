#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class TEstadoAsiento;

namespace db {
class Transaction;
} // namespace db

// What every posting of a voucher of the accounting database does around its lines: reading and
// checking its header, turning its negative lines and writing its audit row.

// The header of a voucher of the accounting database, as the postings read it.
struct TCabeceraComprobante {
    bool existe = false;
    QString codComp;
    QString prefijo;
    QString numero;
    QDate fecha;
    QString periodo;
    QVariant areadId;
    QVariant sucId;
    bool asentado = false; // FECASENT set

    // Type, prefix and number run together, as the messages name the voucher.
    QString Nombre() const { return codComp + prefijo + numero; }
};

// Reads the voucher's header inside the caller's transaction, locking the row against a second
// posting of it until the transaction ends.
TCabeceraComprobante LeerCabeceraComprobante(TEstadoAsiento& global, db::Transaction& transaccion,
                                             const QString& movId);

// Whether the voucher may be posted (asentar) or un-posted as it stands: false, after its warning,
// when it does not exist, when posting one already posted or un-posting one still pending.
bool EstadoPermiteAsiento(const TCabeceraComprobante& cabecera, const QString& movId, bool asentar);

// The accounting audit row of a voucher just posted (asentar) or un-posted: "Asentar Comprobante
// No. " or "Reversar Comprobante No. ", type, prefix and number, and the back-dating suffix of
// UltimaOperacion, with code 527 or 528, written once the transaction has committed. None for a
// voucher without type, prefix or number.
void AuditarAsientoComprobante(TEstadoAsiento& global, db::Transaction& transaccion,
                               const TCabeceraComprobante& cabecera, bool asentar);

// The voucher's negative lines become lines of their amount on the other side, in the caller's
// transaction.
void GirarLineasNegativas(TEstadoAsiento& global, db::Transaction& transaccion, const QString& movId);
