#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

class TGlobalC;

namespace db {
class Transaction;
} // namespace db

// Posting of a private company's voucher in the accounting database under budget and withholding
// control (TGlobalC.AsentarComprobantePresupuesto). Posting only stamps FECASENT once the voucher
// passed its checks: inactive accounts, the month's budget of expense and cost accounts (a
// supervisor may authorise exceeding it), the area's prefix, the fiscal year, the memorandum and
// the whole balance, auxiliary accounts, the accounts' areas and, on purchase invoices, the
// withholding rules. Reversal checks the inactive accounts and the fiscal year and clears the
// stamp. Everything runs in the caller's transaction over both databases; the accounting audit
// row of the posting is written once it has committed. True when done; false after a message
// box, the rollback left to the caller. A refused authorisation throws data::Abort.
bool AsentarComprobantePresupuesto(TGlobalC& global, db::Transaction& transaccion, const QString& movId, bool asentar);

// Tax regime of a third party from its TERCEROSSELF flags, in their order of precedence: "S"
// simplified, "A" self-withholder, "E" exempt, "G" large taxpayer, "C" common (also for no flags).
QChar RegimenTributario(const QString& regSimplif, const QString& autorreten, const QString& terExento,
                        const QString& granContri);

// The withholding rule a credit line breaks: the warning for a supplier of the regime given on an
// account of the withholding kind given ("R" at source, "I" VAT) in a company of the regime given;
// empty when the line is acceptable.
QString ReglaRetencion(QChar proveedor, const QString& tipoRetencion, QChar empresa);

// TGlobalC.ValidarRetencionesTercero: the rules for a credit line's third party and account in a
// company of the regime given; false after the rule's warning.
bool ValidarRetencionesTercero(TGlobalC& global, db::Transaction& transaccion, const QVariant& terId,
                               const QVariant& pucId, QChar regimenEmpresa);
