#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
}

// The observations of order lines and the invoiced summary of an order, as their dialogs use them.

// Characters per line of a line observation: the whole number the setting GNUMCAROBS holds, 35
// when it is empty or not a positive whole number.
int AnchoObservacion(const QString& ajuste);

// The expansion of a code typed after a dot, asked for when the dot key is pressed again: the
// text trimmed and its line breaks removed; the code the last one to three characters after the
// last dot among the final four; every "." + code (as typed) replaced by the observation that
// `observacion` gives for the code upper-cased. None when there is no code or no observation: the
// dot is then typed.
std::optional<QString> ExpandirObservacion(const QString& texto,
                                           const std::function<QString(const QString& codigo)>& observacion);
// The observation of ObsArt with that code, trimmed; empty when there is none.
QString ObservacionPredefinida(db::Attachment& base, const QString& codigo);

// A line's observation (DEKARDEXSELF.OBSMAT), empty when it has none.
QString LeerObservacionLinea(db::Attachment& base, const QVariant& dekardexId);
// Stores it in one transaction: the companion row updated, or inserted when the line has none.
void GuardarObservacionLinea(db::Attachment& base, const QVariant& dekardexId, const QString& texto);

// The summary of a posted order of the branch: per line the article's description and code, the
// quantity ordered (CANMAT), invoiced (REMTOTFAC) and pending (SALDO), ordered by description and
// code; no rows for a pending order or one of another branch.
void AbrirResumenFacturado(data::ClientDataSet& resumen, const QVariant& kardexId, int sucursal);
// The latest posted invoice of the branch that invoices lines of the order: its date, supplier
// and kind + prefix + number; all empty without one.
struct TUltimaFactura {
    QDate fecha;
    QString cliente, numero;
};
TUltimaFactura UltimaFactura(db::Attachment& base, const QVariant& kardexId, int sucursal);
