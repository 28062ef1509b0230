#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
class Transaction;
} // namespace db

// The amounts of a purchase document: the line chain and the withholdings of the record being
// edited, the totals of a stored document and the values its header and lines show. Invoices
// ("FC") and orders ("PC") share them, the order's differences chosen by the document code. Every
// rounding is TLib::Redondear: "2" for amounts, the withholding decimals for withholdings.

// Whether the document code is a purchase order's.
bool EsPedidoCompra(const QString& codComp);
// "0" when withholdings are rounded to whole units (GREDONDEARRETINV "S"), else "2".
QString DecimalesRetencion(bool redondearUnidad);

// The line chain on the line being inserted or edited: empty amounts made 0, the price after the
// discounts, the base, the unit taxes, the net price, the line's cost and value and the quantity in
// retail units (the article's wholesale factor, when the line is in the wholesale unit and the
// article has one).
void CalcularLineaCompra(data::ClientDataSet& linea, const QString& codComp, std::optional<double> factor);

// The three withholdings of the header being edited from its rates, its TOTAL after them and the
// concepts (`conceptos`, the sum of the document's concept values; orders have none), and its net
// adjustment cleared (an order's VAT adjustment too).
void CalcularRetencionesCompra(data::ClientDataSet& cabecera, double conceptos, bool redondearUnidad);
// The sum of the concept values of a stored document; 0 without an id.
double ConceptosCompra(db::Attachment& base, const QVariant& kardexId);

// What the document totals read of a stored document.
struct TLecturaTotales {
    bool asentada = false;
    QString formaPago;
    bool simplificado = false; // an invoice whose supplier is of the simplified regime
    // Sums of the lines: base (with each line's adjustment), VAT and consumption tax by quantity, a
    // value-only line (no quantity and no list price) counted once.
    double base = 0, iva = 0, ico = 0;
    // Payment forms of credit type ("2") and of every other type.
    double pagosCredito = 0, pagosContado = 0;
    // Concept values whose concept exists (invoices only).
    double conceptos = 0;
};

// What the document totals write.
struct TTotalesCompra {
    double base = 0, iva = 0, ico = 0;
    double rfte = 0, riva = 0, rica = 0;
    double total = 0;
    double ajusteNeto = 0;
    double contado = 0, credito = 0;
};

// The rates as the caller passes them.
struct TTasasCompra {
    double retIca = 0, retIva = 0, retFte = 0;
};

// The totals of a document from what was read of it.
TTotalesCompra CalcularTotalesCompra(const TLecturaTotales& lectura, const TTasasCompra& tasas, bool pedido,
                                     bool redondearUnidad);
// Reads a stored document as the totals need it, in the caller's transaction.
TLecturaTotales LeerTotalesCompra(db::Transaction& transaccion, const QVariant& kardexId, bool pedido);

// Recomputes and stores the totals of a stored document with one UPDATE of its header (the base and
// VAT adjustments cleared); a posted document is left as it is. False when the document is posted
// or missing. Database errors reach the caller.
bool RecalcularTotalesCompra(db::Attachment& base, const QVariant& kardexId, const QString& codComp,
                             const TTasasCompra& tasas, bool redondearUnidad);
// The same inside the caller's transaction on the company database, which commits it.
bool RecalcularTotalesCompra(db::Transaction& transaccion, const QVariant& kardexId, const QString& codComp,
                             const TTasasCompra& tasas, bool redondearUnidad);

// What the header shows beside its stored amounts.
struct TCamposCompra {
    double vrTotal = 0, calRfte = 0, calRiva = 0, calRica = 0, vrDctos = 0, netoIva = 0, neto = 0, netoBase = 0;
};
// The header's stored amounts and its concept sums by withholding kind, as its statement reads them.
struct TValoresCabecera {
    bool tieneId = false;
    bool simplificado = false;
    double vrBase = 0, vrIva = 0, vrIco = 0, ajusteIva = 0, ajusteBase = 0, ajusteNeto = 0, total = 0;
    double vrRfte = 0, vrRica = 0;
    double retFte = 0, retIva = 0, retIca = 0;
    double dtoR = 0, dtoC = 0, dtoI = 0, dtoTodos = 0;
};
TCamposCompra CalcularCamposCompra(const TValoresCabecera& v, bool redondearUnidad);

// The confirmation of base and VAT of an invoice: what it shows and keeps when it is shown.
struct TBaseCompra {
    QVariant kardexId;
    QString prefijo, numero;
    double base = 0, iva = 0;                  // VRBASE + AJUSTEBASE, VRIVA + AJUSTEIVA
    double retFte = 0, retIva = 0, retIca = 0; // the rates as fractions of the base and VAT
    double vrRfte = 0, vrRiva = 0, vrRica = 0; // the stored withholdings
};
// The invoice as the confirmation shows it; nothing stays read when it is missing (kardexId null).
TBaseCompra LeerBaseCompra(db::Attachment& base, const QVariant& kardexId);
// The confirmed amounts stored as the header's adjustments: a changed base rewrites the base
// adjustment and the income-tax and ICA withholdings, a changed VAT the VAT adjustment and its
// withholding, a changed net the net adjustment; TOTAL is never touched. Gives the audit text:
// empty when nothing changed. Database errors reach the caller with nothing stored.
QString ConfirmarBaseCompra(db::Attachment& base, const TBaseCompra& leida, double nuevaBase, double nuevoIva,
                            bool redondearUnidad);
