#pragma once

#include "purchases/U_ReglasDocCompra.h"

#include "documents/U_ReglasVentana.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TGlobalC;
class TGlobalI;

namespace db {
class Transaction;
}

// What the open purchase order window gives the order rules besides what every purchase window
// gives (TVentanaDocCompra).
struct TVentanaPedidos : TVentanaDocCompra {
    // The window's part of a new header: its code boxes "00", the names emptied, the cash panel.
    std::function<void()> NuevoPedido;
};

// The search fields of the order list, in the order of its combo.
enum class TBusquedaPedido { PrefijoNumero, Numero, Fecha, Proveedor, Pedido };

// The purchase orders: the header TPedCompras over KARDEX (CODCOMP "PC") and its lines TDPedCompras
// over DEKARDEX, read by the header's KARDEXID, with their data sources. The datasets' events are the
// order record rules; the checks before the window's actions (rights, locked periods, posted
// orders) and the order's own commands are here too, so that they run without the window.
class TDatosPedidos {
public:
    TDatosPedidos(TGlobalC& global, TGlobalI& motor);
    TDatosPedidos(const TDatosPedidos&) = delete;
    TDatosPedidos& operator=(const TDatosPedidos&) = delete;
    ~TDatosPedidos();

    data::ClientDataSet TPedCompras;
    data::ClientDataSet TDPedCompras;
    data::DataSource DPedCompras{&TPedCompras};
    data::DataSource DDPedCompras{&TDPedCompras};
    TVentanaPedidos Ventana;

    // The browse condition, fixed when the window is made: the orders of the working month as it is
    // now, and of the user's own prefix when the setting GAF_PREF_ + login names one. A statement
    // that cannot be opened is told as "mensaje: " + its text upper-cased; the list stays empty.
    void AbrirPedidos();
    // The prefix the user is bound to; empty when he is not.
    const QString& Prefijo() const noexcept { return m_prefijo; }
    // The orders whose search field begins with the text ("Proveedor": holds it; "Fecha": that day,
    // a day alone in the working month of the fiscal year); "*" all of the browse condition. None:
    // "Pedido de Compra no Encontrado!!!" and the list as it was (false).
    bool Buscar(TBusquedaPedido campo, const QString& texto);

    // The next number of the counter of "PC" and the prefix; empty for a blank prefix.
    QString NumeroSiguiente(const QString& prefijo) const;

    // The checks before a header or line action of the window: the locked period, the right of the
    // action (361, 364, 362) and, for a posted order, its refusal; an edit or delete of a stored
    // order, and any line change, also meet the inventory lock of the order's period.
    bool PermiteCabecera(TAccionDocumento accion);
    bool PermiteLinea(TAccionDocumento accion);
    // Whether the current order is posted, as the list holds it.
    bool Asentado() const;

    // The order's line chain and withholdings on the record being edited.
    void CalcularLinea();
    void CalcularTotales();

    // "Asentar" and "Reversar" of the current order: the locked period, the right (367, 368), the
    // posted state as the database holds it now (another user's posting or reversal told and the
    // list refreshed), for a reversal the lines invoiced and the cancelled order, the custom events
    // before ("ASEN_PEDC", "REVE_PEDC", refusing with "N") and after ("ASEN_PEDCDES",
    // "REVE_PEDCDES"), and the engine's posting. True once the engine completed it.
    bool Asentar();
    bool Reversar();

    // "Observaciones...": for a posted order, the text asked replaces its observations (trimmed,
    // its line breaks removed, cut to 240); nothing for a pending order or an empty answer. Needs
    // right 362; writes one audit row.
    void ReemplazarObservaciones();
    // Whether the current order is closed (its FECEMI holds a date, read from the database).
    bool Cerrado() const;
    // "Cerrar Pedido" / "Abrir Pedido": FECEMI today or emptied, right 362, one audit row.
    void CerrarAbrir();

    // The print rows of the current order, one per line with its article, supplier, receiver and
    // observation; the dataset belongs to the rules.
    data::ClientDataSet& AbrirImpresion();
    // A report variable of the print of the current order at print row `fila`; none for a name
    // that is not one of the order's.
    std::optional<QVariant> VariableImpresion(const QString& nombre, int fila);

    // After the window closed, the datasets back to browse.
    void CancelarPendientes();

private:
    void Instalar();
    QString NumeroPedido() const;
    // Tells the clerk the current order was posted or reversed, with its prefix and number.
    void InformarResultado(bool asentado) const;
    void RecalcularPedido();
    void Reabrir(const QString& condicion, const QVariantList& valores, const QString& orden);
    void GuardarReferencia(db::Transaction& transaccion, const QVariant& kardexId, const QString& pedido);
    bool PeriodoInventarioLibre();
    bool EventoAntes(const QString& evento, const QVariant& kardexId);
    void EventoDespues(const QString& evento, const QVariant& kardexId);

    void TPedComprasNewRecord(data::ClientDataSet& ds);
    void TPedComprasBeforeEdit(data::ClientDataSet& ds);
    void TPedComprasBeforePost(data::ClientDataSet& ds);
    void InsertarPedido(data::ClientDataSet& ds);
    void TPedComprasAfterPost(data::ClientDataSet& ds);
    void TPedComprasBeforeDelete(data::ClientDataSet& ds);
    void TPedComprasAfterScroll(data::ClientDataSet& ds);
    void TPedComprasCalcFields(data::ClientDataSet& ds) const;

    void TDPedComprasNewRecord(data::ClientDataSet& ds);
    void TDPedComprasBeforePost(data::ClientDataSet& ds);
    void TDPedComprasAfterPost(data::ClientDataSet& ds);
    void TDPedComprasBeforeDelete(data::ClientDataSet& ds);
    void TDPedComprasAfterDelete(data::ClientDataSet& ds);

    TGlobalC& m_global;
    TGlobalI& m_motor;
    data::ClientDataSet m_impresion;
    // The browse condition (aliases k of KARDEX) with its values, and the user's prefix.
    QString m_condicion;
    QVariantList m_valores;
    QString m_prefijo;
    // The header as it was when its edit began, for the change audit.
    TCabeceraGuardada m_guardados;
    // The line being deleted, for its audit row once the delete is stored.
    QString m_borrado;
};
