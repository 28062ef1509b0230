#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The arithmetic and the choices of the accounting vouchers that need no database: the header's
// period and description, the voucher's third party by its rules in order, the netting of the
// lines, the consolidated side, and the account balances of the accounting database (opening
// balances, centre and third-party keys, parent accounts). The writer (U_Comprobante) and the
// posting service (U_AsentarComprobante) read and write the rows around them.

// The leading member of a voucher definition. Only a definition filled by field name leaves it to
// its default: one filled by position does not compile, so that a field added to a definition
// can never shift the values of the fillers written before it.
struct TPorNombre {
    explicit TPorNombre() = default;
};

// The voucher's month: the document's month, the opening month "00" written as "01".
QString PeriodoComprobante(const QString& mes);

// The voucher's description: the builder's fixed text followed by the document number, or the
// document's own detail (also when empty) when GMOSTRARDETACOMPRO is "S".
QString DescripcionComprobante(const QString& textoFijo, const QString& numero, const QString& detalle,
                               bool mostrarDetalle);

// The lines' document reference: the prefix immediately followed by the number, both as stored.
QString NroDocumentoComprobante(const QString& prefijo, const QString& numero);

// The voucher's third party, first rule that applies:
//   1. the destination service has a third party (`terceroServicio`): its id in the accounting
//      database by tax number, 1 when not there;
//   2. GINCTERMOVCONTA "S": the receiver's tax number must be there (else nothing: the caller
//      refuses with the tax number);
//   3. GAF_TERCOMPROBANTE set: its id by tax number or tax-office number;
//   4. the document's deliverer (ENTREGA), for the builders that name it: its id by tax number;
//   what is still empty becomes 1.
// Each lookup gives the accounting TERID or an empty text; `porNitONitTri` looks at both numbers.
struct TReglasTercero {
    TPorNombre porNombre{};
    bool servicio = true;    // rule 1 applies to the builder
    bool receptor = true;    // rule 2 applies (builders whose lines carry the asset's responsible say no)
    bool comprobante = true; // rule 3 applies
    // Rule 2 refuses a receiver missing from the accounting database; otherwise it is looked up by
    // tax number, then by tax-office number, and nothing found gives 1.
    bool receptorObligatorio = true;
    bool entrega = false; // rule 4 applies
    // A required receiver is also looked up by its tax-office number before it is refused.
    bool receptorNitTri = false;
};
struct TDatosTercero {
    TPorNombre porNombre{};
    QString nitServicio = {};        // tax number of the destination service's third party; empty: none
    bool incluirReceptor = false;    // GINCTERMOVCONTA "S"
    QString nitReceptor = {};        // the document receiver's tax number
    QString terceroComprobante = {}; // GAF_TERCOMPROBANTE
    QString nitEntrega = {};         // the document deliverer's tax number
};
struct TTerceroElegido {
    QString terId;                 // empty when refused
    bool receptorFaltante = false; // rule 2 found nothing: "Tercero nit = ..." with nitReceptor
};
TTerceroElegido TerceroComprobante(const TReglasTercero& reglas, const TDatosTercero& datos,
                                   const std::function<QString(const QString& nit)>& porNit,
                                   const std::function<QString(const QString& nit)>& porNitONitTri);

// One written voucher line, as the netting check sees it.
struct TLineaNeteo {
    qint64 id = 0; // DMVID
    QString llave; // PUCID, TERID, OBSTRA, TIPDOCUM, BASERET, CENID and FUENTERECID joined
    bool debito = true;
    double valor = 0;
    double valorNiif = 0;
};
// Key of the netting group from the columns, nulls kept apart from empty texts and zeros.
QString LlaveNeteo(const std::vector<QVariant>& columnas);
// The lines of the groups whose local net and NIIF net (debits minus credits, in cents) are both
// zero: the lines the netting check removes. Lines of any other group stay.
std::vector<qint64> LineasNeteadas(const std::vector<TLineaNeteo>& lineas);

// Side and amount of a consolidated group from its net (debits minus credits): "D" for a net above
// zero, otherwise "C" (so a group netting to nothing becomes a credit of 0.00); the absolute net
// formatted with two decimals.
struct TLineaConsolidada {
    QString tipoCD;
    QString valor;
};
TLineaConsolidada LineaConsolidada(double neto);

// --- Account balances (SALCUENTAS) ---

// Month columns "00".."13" of one balance row.
using TMesesSaldo = std::array<double, 14>;
// The opening balances SALAN01..SALAN13: the running sum of debits minus credits over months
// "00" to the month before, each rounded to two decimals while the running sum stays unrounded.
// Month "13" enters none.
std::array<double, 13> SaldosIniciales(const TMesesSaldo& debitos, const TMesesSaldo& creditos);

// The balance row's cost centre: "1" for accounts of classes 1 to 3 unless balance-sheet accounts
// are kept by centre (GMANBALXCC "S"); otherwise the line's own centre.
QString CentroSaldo(const QString& codigoCuenta, const QString& cenId, bool balancePorCentro);
// The balance row's third party: the line's, or the default third party for an account that keeps
// none (MANEJATERC "N").
QString TerceroSaldo(const QString& manejaTercero, const QString& terId, const QString& terceroDefecto);

// Codes of the parent accounts of an account code, nearest first: the part before the first point,
// then each shorter leading part down to one character. The first must exist in the chart; the
// others count only where they exist. Empty for a code without a point.
QStringList CuentasPadre(const QString& codigo);

// --- Valuations (AU) ---

// The NIIF lines of one valuation line: the change in the local books (costoU) and in the NIIF
// books (costoUNiif), each positive for an increase. With a = |costoU|, n = |costoUNiif|, the
// difference d = n - a (signed) and s = costoUNiif - costoU: private companies ("P") carry n to
// the NIIF account against a and d on the two accounts of the case; state-owned companies ("E")
// carry d on the two accounts of the case, their sides by the sign of s. Nothing when costoUNiif
// is 0, when d is 0 in cents, or for any other company type.
struct TLineaNiifValorizacion {
    enum TCuenta { Debito, Credito, Niif };
    TCuenta cuenta;
    bool debito;
    double valor;
};
std::vector<TLineaNiifValorizacion> LineasNiifValorizacion(const QString& tipoEmpresa, double costoU,
                                                           double costoUNiif);
