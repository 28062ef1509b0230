#pragma once

#include "purchases/U_FacturaCostoAd.h"

#include <QString>
#include <QVariant>

class TDatosCompras;
class TGlobalC;
class TGlobalI;
class TMotorContable;

namespace db {
class Transaction;
}

// "Asentar (F2)" and "Reversar (F3)" of the purchase invoice window on its current purchase: the
// checks before the posting engine, the custom events around it, the additional-cost invoice with
// its entries and treasury documents (written with the purchase in one transaction over the
// company and the sibling database, so that a failing step leaves nothing of any), and the spread
// of the base adjustment over the lines. The additional-cost prefix is the posting
// engine's; messages go through the interaction service and the focus through the window's hooks.
class TAsentarVentanaCompra {
public:
    TAsentarVentanaCompra(TGlobalC& global, TGlobalI& motor, const TMotorContable& contable, TDatosCompras& datos)
        : m_global(global), m_motor(motor), m_contable(contable), m_datos(datos), m_costos(global, contable) {}

    // Posting, refused in order by: the locked period, right 347, an inactive supplier
    // ("Proveedor Inactivo!!!") or receiver ("Vendedor Inactivo!!!"), a purchase posted already
    // ("Compra YA ASENTADA!!!", or "Compra Asentada por otro Usuario" with the list read again);
    // then, its adjustments reset, by the supplier's invoice number in another posted purchase of
    // the supplier, inactive articles, "ASEN_FACCOM" answering "N", and with treasury generation
    // of the costs an invoice number that cannot carry their numbering. Then the engine, the
    // additional-cost invoice, "ASEN_FACCOMDES" and, on a purchase left posted, the spread of its
    // base adjustment, and the clerk told what was posted. True when the purchase ends posted by
    // this command.
    bool Asentar();
    // Reversal, refused in order by: the locked period, right 348, a purchase pending already
    // ("Compra YA REVERSADA!!!", or "Compra Reversada por otro Usuario" with the list read again),
    // "REVE_FACCOM" answering "N" and a warnings file that cannot be made. The additional-cost
    // invoice is reversed first, its entries and treasury documents removed, then the purchase and
    // the invoice deleted, all in one transaction, which a failing step rolls back; then the
    // adjustments reset, "REVE_FACCOMDES" and the clerk told. True when the purchase ends reversed
    // by this command.
    bool Reversar();

    // The base adjustment AJUSTEBASE of the purchase `kardexId` spread over its lines' DAJUSTEBASE
    // in proportion to their partial values, to the cent, the sharing line of highest id taking
    // the remainder; lines of "00." groups keep theirs. In the caller's company transaction.
    static void RepartirAjusteBase(db::Transaction& transaccion, const QVariant& kardexId);
    // AJUSTENETO, AJUSTEBASE and AJUSTEIVA of the purchase and its lines' DAJUSTEBASE set to 0, in a
    // company transaction of its own or in the caller's.
    void ReiniciarAjustes(const QVariant& kardexId) const;
    static void ReiniciarAjustesEn(db::Transaction& transaccion, const QVariant& kardexId);

    TFacturaCostoAd& Costos() noexcept { return m_costos; }

private:
    QVariant Actual() const;
    // The current purchase once the period is open and the user holds the right; null otherwise.
    QVariant Comenzar(const QString& permiso) const;
    // The purchase is in the state the command would bring it to already: said, and the list read
    // again when another user brought it there.
    void YaHecho(const QVariant& kardexId, bool asentar) const;
    void Enfocar() const;
    void EnfocarBuscar() const;
    // The header list read again with the purchase current, and its lines when asked.
    void Refrescar(const QVariant& kardexId, bool lineas) const;
    bool EventoAntes(const QString& evento, const QVariant& kardexId) const;
    void EventoDespues(const QString& evento, const QVariant& kardexId) const;
    // The engine's posting or reversal; a silent abort answers false.
    bool Motor(const QVariant& kardexId, bool asentar) const;
    QVariant FacturaExistente(const QVariant& kardexId) const;
    bool NumeroTesoreria(const QVariant& kardexId) const;
    bool FacturaProveedorRepetida(const QVariant& kardexId) const;
    // The clerk told what the posting left: the purchase with its voucher, treasury document and
    // asset entry, each by its number; or that the purchase was reversed.
    void InformarResultado(const QVariant& kardexId, bool asentada) const;
    // The posting of a purchase with additional costs, followed in the engine's transaction by its
    // additional-cost steps; true once all of it is committed.
    bool AsentarConCostos(const QVariant& kardexId);
    // The additional-cost steps in the posting's transaction `t`, after the purchase's own writes;
    // false after the failing step's message, the caller then rolls back.
    bool CostosAdicionales(db::Transaction& t, const QVariant& kardexId);
    enum class TReversaCostos { Hecha, FallaFactura, FallaCompra };
    // The reversal of the additional-cost invoice `costoId`, the removal of its entries and
    // treasury documents, the purchase's reversal and the invoice's deletion, in one transaction;
    // which step failed when it was rolled back.
    TReversaCostos ReversarConCostos(const QVariant& kardexId, const QVariant& costoId);
    void Repartir(const QVariant& kardexId) const;

    TGlobalC& m_global;
    TGlobalI& m_motor;
    const TMotorContable& m_contable;
    TDatosCompras& m_datos;
    TFacturaCostoAd m_costos;
};
