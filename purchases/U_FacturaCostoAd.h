#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class TGlobalC;
class TMotorContable;

namespace db {
class Transaction;
}

// A purchase line as the additional costs and the base adjustment are shared over it, in id order.
struct TLineaCostoAd {
    QVariant dekardexId, matId, prioridad, tipUnd;
    double canMat = 0, canLista = 0, parcVta = 0;
    // Whether it takes a share: its article's asset group code does not begin with "00.".
    bool reparte = false;
};

// The lines of the purchase `kardexId`, read in the caller's transaction on the company database.
std::vector<TLineaCostoAd> LeerLineasCostoAd(db::Transaction& transaccion, const QVariant& kardexId);

// The whole-unit shares of `total` over the values given, in proportion to them, an exact half to the
// even unit; the last value takes what the others leave. Empty when the values add up to 0.
std::vector<double> RepartirUnidades(const std::vector<double>& valores, double total);
// The same to the cent, the last value taking the remainder; with values adding up to 0 the last
// takes the whole total.
std::vector<double> RepartirCentavos(const std::vector<double>& valores, double total);

// The additional-cost invoice of a posted purchase: a second purchase invoice under the additional-
// cost prefix and the purchase's number whose lines carry each sharing line's part of the purchase's
// additional costs (KARDEXSELF.TOTALPES), and its treasury documents in the sibling product's
// database, one per cost third party. The prefix is the posting engine's.
class TFacturaCostoAd {
public:
    TFacturaCostoAd(TGlobalC& global, const TMotorContable& contable) : m_global(global), m_contable(contable) {}

    // Creates the invoice of the purchase `kardexId` in one company transaction: the costs spread
    // by the lines' values (by their quantities with GDISCOSTOSVAL "N") over the sharing lines,
    // whole units, the last sharing line taking the remainder; one line each, and the total. The
    // new id once committed, with its audit row; null after "Advertencia al crear factura de costos
    // adicionales: " and the reason, nothing written.
    QVariant FacturaCostoAd(const QVariant& kardexId) const;
    // The same in the caller's company transaction `transaccion`, which it does not commit: the
    // audit row follows the caller's commit; null after the warning, the caller then rolls back.
    QVariant FacturaCostoAd(db::Transaction& transaccion, const QVariant& kardexId) const;
    // Writes (crear) the treasury documents of the invoice `costoId` of the purchase `kardexId`,
    // when its KARDEXSELF asks for them (GENTESOGASAD "S"): one payable per cost third party, in
    // ascending id, with the sum of its slots in pesos, numbered after the invoice (N, N1, N2 ...)
    // and linked to the purchase; or removes (not crear) every document linked to the purchase.
    // All of it in one transaction over the company and the sibling database. True when done or nothing was due;
    // false after its message, nothing of it kept.
    bool FacTesoCostoAd(const QVariant& kardexId, const QVariant& costoId, bool crear) const;
    // The same in the caller's transaction `transaccion` over the company and the sibling
    // database, open already, which it neither commits nor rolls back: false after its message.
    bool FacTesoCostoAd(db::Transaction& transaccion, const QVariant& kardexId, const QVariant& costoId,
                        bool crear) const;

private:
    bool BorrarTesoreria(db::Transaction& tr, const QVariant& kardexId) const;
    bool CrearTesoreria(db::Transaction& tr, const QVariant& kardexId, const QVariant& costoId) const;

    TGlobalC& m_global;
    const TMotorContable& m_contable;
};
