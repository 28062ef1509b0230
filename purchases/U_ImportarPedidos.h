#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class TGlobalC;
class TMotorCompras;

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
class Transaction;
} // namespace db

// The import of the pending lines of posted purchase orders into an unposted purchase invoice: each
// pending order line becomes one invoice line, its amounts from the invoice's line chain over its
// quantity in the line's own unit, linked to the order line through DEKARDEXSELF.PEDIDOID. An order
// line already linked to a line of the invoice, or with nothing left to invoice, is never imported
// again. The whole import is one transaction with the invoice's totals recomputed in it, followed by
// one audit row "Importar Artículos de Pedidos en Compra No. " + prefix + number.

// The invoice an import goes into, as read from the database.
struct TFacturaImportacion {
    QVariant kardexId; // null when the invoice does not exist
    QString prefijo, numero;
    QVariant cliente; // the supplier's TERID
    QDate fecha;
    bool asentada = false;
    double factorConv = 0;
    double retIca = 0, retIva = 0, retFte = 0;
};
TFacturaImportacion LeerFacturaImportacion(db::Attachment& base, const QVariant& kardexId);

// "Factura de Compra Asentada. No puede importar Artículos."
extern const QString kFacturaAsentadaImportar;

// Whether the import may start on the window's current invoice (`kardexId` null: the window shows
// none, and nothing is said): a posted invoice is refused with its message and a user without the
// right to insert purchases ("341") by the state module.
bool PuedeImportarArticulos(TGlobalC& global, const QVariant& kardexId);

// What the dialog names: the prefix and number of one order (either may be empty), the date range
// (an invalid date for a blank one) and whether the invoice takes the first order's cost centre.
struct TFiltroImportacion {
    QString prefijo, numero;
    QDate inicial = {}, final = {};
    bool reemplazarCentro = false;
};

// A refusal of the import, with the dialog field it focuses ("Edprefijo", "EdNumero", "Edfechaini",
// "EdFechafin"). Nothing has been written.
struct TRechazoImportacion {
    QString mensaje;
    QString campo;
};

// What an import did: its refusal, or the number of lines it wrote.
struct TResultadoImportacion {
    std::optional<TRechazoImportacion> rechazo;
    int lineas = 0;
};

// The import of every pending line of the orders the filter names: the posted orders of the
// invoice's supplier in the working branch, dated up to the invoice. The checks come in the dialog's
// order; an order rate above 1 becomes the invoice's rate, and with `reemplazarCentro` and cost
// centres in use the first pending line's order gives the invoice its cost centre. Database errors
// reach the caller with nothing written.
TResultadoImportacion ImportarPendientes(TGlobalC& global, const TMotorCompras& motor, const QVariant& kardexId,
                                         const TFiltroImportacion& filtro);

// The posted orders the order picker offers for the invoice: of the working branch and the invoice's
// supplier, dated up to the invoice, with a line left to import into it. Columns DOCUMENTO (prefix
// and number, the picker's key), OBSERV, PROVEEDOR and FECHA.
void AbrirPedidosImportables(data::ClientDataSet& pedidos, int sucursal, const TFacturaImportacion& factura);
// The prefix and number of the picker's key: its first two characters and the next ten.
std::pair<QString, QString> PrefijoNumeroPedido(const QString& documento);

// The order whose lines the user chooses: the posted order of the working branch with the prefix
// and number, whatever its supplier; refused when none is posted or it is dated after the invoice.
struct TPedidoElegido {
    std::optional<TRechazoImportacion> rechazo;
    QVariant kardexId;
};
TPedidoElegido BuscarPedidoElegido(db::Attachment& base, int sucursal, const TFacturaImportacion& factura,
                                   const QString& prefijo, const QString& numero);

// One line of the chosen order as the check list shows it.
struct TLineaPedidoLista {
    QVariant dekardexId;
    QString codigo, referencia, descripcion;
    double canLista = 0;
};
std::vector<TLineaPedidoLista> LineasPedidoElegido(db::Attachment& base, const QVariant& pedidoId);
// The check list's fixed-width item: code (16), reference (30), description (42), the ordered
// quantity twice (10 each, "#####0.00") and the line id right-aligned in the last 15 characters.
QString ItemLineaPedido(const TLineaPedidoLista& linea);
// The order line id an item carries in its last 15 characters.
QVariant IdItemLineaPedido(const QString& item);

// An item of the check list and whether it is ticked.
struct TItemLineaPedido {
    QString texto;
    bool marcado = false;
};
// The ticked lines written into the invoice, the progress moving once per item: a line not found,
// with nothing pending or already linked to a line of the invoice is skipped. The number of lines
// written; a posted invoice writes none. Database errors reach the caller with nothing written.
int ImportarLineasElegidas(TGlobalC& global, const TMotorCompras& motor, const QVariant& kardexId,
                           const std::vector<TItemLineaPedido>& items);
