#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

namespace db {
class Attachment;
class Transaction;
} // namespace db

// The accounting voucher of a purchase invoice as the sibling product's database receives it: what
// is read of the purchase, and the lines that follow from it, computed apart from any database so
// that the arithmetic is tested alone. Accounts, areas and third parties are still the company's
// here; the voucher writer (TGlobalI::GenerarComprobanteCompra) translates them.

// The purchase header (KARDEX) with its supplier (TERCEROS) and the accounts it names.
struct TCabeceraCompra {
    QVariant kardexId;
    QString prefijo, numero, observ, nroFacProv, formaPago, tipoDoc, documento, periodo, nroControl, nroComVen;
    QDateTime fecha, fecEmi;
    QVariant cliente, bcoId, cenId, areadId, sucId, concepto, tipoIca2Id;
    double retFte = 0, retIva = 0, retIca = 0;
    double total = 0, vrBase = 0, vrIva = 0, vrIco = 0, vrRfte = 0, vrRiva = 0, vrRica = 0;
    double ajusteBase = 0, ajusteIva = 0, ajusteNeto = 0;
    // The supplier.
    QString nombre;
    bool simplificado = false;
    QString ctaPro, ctaRetPro;
    // Company PUCIDs: the purchase's bank, its concept's CTAVAL and its ICA type's account.
    QString cuentaBanco, cuentaConcepto, cuentaIca;

    // The number the voucher lines refer to: the supplier's invoice number, else the purchase's.
    QString NumeroDocumento() const { return nroFacProv.trimmed().isEmpty() ? numero : nroFacProv; }
};

// The header of a purchase read from the company database (in the transaction when one is given);
// nothing is found when the purchase does not exist (kardexId null).
TCabeceraCompra LeerCabeceraCompra(db::Attachment& empresa, db::Transaction* transaccion, const QVariant& kardexId);

// One purchase line with its article's accounting group and VAT type, and the areas of its asset
// units (one entry per unit, DEKARDEXACT.AREADID).
struct TArticuloCompra {
    double precioBase = 0, precioIva = 0, precioIco = 0, precioNeto = 0, parcVta = 0;
    double canLista = 0, precioLista = 0, porcIva = 0;
    bool mayor = false; // TIPUND "M": the unit values are divided by the article's factor
    double factor = 0;  // MATERIALCOM.FACTOR; 0 or less counts as 1
    QString ctaInv;     // GCMAT.CTA_INV (company PUCID)
    QString grupo;      // GCMAT.CODIGO
    QString tipoIva;    // MATERIALCOM.TIPOIVAID
    QString ivaDes;     // TIPOIVA.PUCIDIVADES (company PUCID)
    std::vector<QString> areasUnidades;

    // A line of value only: neither quantity nor list price.
    bool SoloValor() const { return canLista == 0 && precioLista == 0; }
    // The factor of a unit's values.
    double Divisor() const { return mayor && factor > 0 ? factor : 1; }
};

// A withholding or discount concept line (DEKARDEXDTO with its CONCEPTO).
struct TConceptoCompra {
    double valor = 0, base = 0, porcRet = 0, porIva = 0;
    QString ctaVal, retTipo, ctaIvaRSimp;
};

// A payment row (DEKARDEXFP with its FORMAPAGO and the form's bank).
struct TPagoCompra {
    double valor = 0;
    QVariant terId; // the row's third party (company TERID)
    QString tipo;   // "2" credit, "3" credit card
    bool conBanco = false;
    QString cuentaBanco; // BANCO.PUCID of the form's bank
    QVariant terIdForma; // FORMAPAGO.TERID
};

struct TCompraComprobante {
    TCabeceraCompra cabecera;
    std::vector<TArticuloCompra> articulos;
    std::vector<TConceptoCompra> conceptos;
    std::vector<TPagoCompra> pagos;
};

// The lines and rows of a purchase, read in the transaction from the company database.
TCompraComprobante LeerCompraComprobante(db::Transaction& transaccion, const QVariant& kardexId);

// How a voucher line gets its administrative area.
enum class TAreaLinea {
    Actual, // the current area
    DeFila, // with multi-level areas and a current area, its row's area translated; else the current
    Propia, // its row's area translated when it has one (null otherwise)
};

// One line of the purchase voucher before its accounts, areas and third parties are translated.
struct TLineaCompra {
    QString cuenta;   // company PUCID
    QString etiqueta; // names the account in the lookup's messages; empty: a deductible-VAT
                      // account, looked up without a message
    QString grupoIva; // the VAT type whose account it is (deductible VAT)
    bool debito = true;
    double valor = 0;
    TAreaLinea modoArea = TAreaLinea::Actual;
    QString area;     // the row's company AREADID (DeFila and Propia)
    QVariant tercero; // company TERID; null: the supplier
    // The document the line refers to: "FC" and the document number unless the line names its own.
    QString tipDocum, nroDocum;
    bool documentoPropio = false;
    bool control = false; // NROCONTROL and NROCOMVEN
    bool fechaComp = false;
    QVariant ivaExo, bsinIva, porIva, baseRet, porcRet, tipoIca2Id;
    // An inventory line: a failed insert is reported as the header's.
    bool inventario = false;
};

struct TOpcionesComprobanteCompra {
    bool ivaAparte = false;  // GDISIVACOMPRAS "S": VAT booked apart from the asset cost
    bool multinivel = false; // multi-level administrative areas
    // The purchase account settings (company PUCIDs).
    QString cuentaProveedor, cuentaRetProveedor, cuentaReteIva, cuentaIvaRS, cuentaReteIvaRS;
};

// Every line of the voucher, in the order they are written: inventory, deductible VAT, VAT
// withholding, payment, income-tax and ICA withholdings, concepts. Amounts are rounded to cents and
// each kind's rows add up to the header's figure, the last row taking the cents.
std::vector<TLineaCompra> LineasComprobanteCompra(const TCompraComprobante& compra,
                                                  const TOpcionesComprobanteCompra& opciones);
