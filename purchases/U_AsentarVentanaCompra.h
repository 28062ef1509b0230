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
// its entries and treasury documents (each undone in reverse order when a later one fails), and
// the spread of the base adjustment over the lines. The additional-cost prefix is the posting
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
    // base adjustment. True when the purchase ends posted by this command.
    bool Asentar();
    // Reversal, refused in order by: the locked period, right 348, a purchase pending already
    // ("Compra YA REVERSADA!!!", or "Compra Reversada por otro Usuario" with the list read again),
    // "REVE_FACCOM" answering "N" and a warnings file that cannot be made. The additional-cost
    // invoice is reversed first, its entries and treasury documents removed, then the purchase;
    // the invoice deleted, the adjustments reset, "REVE_FACCOMDES". A failing step restores what
    // the earlier ones undid. True when the purchase ends reversed by this command.
    bool Reversar();

    // The base adjustment AJUSTEBASE of the purchase `kardexId` spread over its lines' DAJUSTEBASE
    // in proportion to their partial values, to the cent, the sharing line of highest id taking
    // the remainder; lines of "00." groups keep theirs. In the caller's company transaction.
    static void RepartirAjusteBase(db::Transaction& transaccion, const QVariant& kardexId);
    // AJUSTENETO, AJUSTEBASE and AJUSTEIVA of the purchase and its lines' DAJUSTEBASE set to 0, in a
    // company transaction of its own.
    void ReiniciarAjustes(const QVariant& kardexId) const;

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
    bool Comprobante(const QVariant& kardexId, const QVariant& costoId, bool asentar) const;
    bool Integrada() const;
    QVariant FacturaExistente(const QVariant& kardexId) const;
    bool NumeroTesoreria(const QVariant& kardexId) const;
    bool FacturaProveedorRepetida(const QVariant& kardexId) const;
    // The additional-cost steps after the purchase was posted; false when they undid its posting.
    bool CostosAdicionales(const QVariant& kardexId);
    void Repartir(const QVariant& kardexId) const;

    TGlobalC& m_global;
    TGlobalI& m_motor;
    const TMotorContable& m_contable;
    TDatosCompras& m_datos;
    TFacturaCostoAd m_costos;
};
