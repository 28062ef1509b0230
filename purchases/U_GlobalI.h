#pragma once

#include "app/U_Autorizacion.h"
#include "app/U_Motores.h"

#include <QString>
#include <QVariant>

#include <functional>

class TGlobalC;
struct TTasasCompra;

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
class Transaction;
} // namespace db
namespace interaction {
class ProgressRun;
}

// The posting engine of purchases and orders, TGlobalI, is made of parts: one class per unit holding
// the members that unit defines, the unit named above the class. The parts share, through their
// common base, the purchase options and the datasets and engine handed in; a part that calls
// another derives from it. Every derivation from a part or from the common base is virtual, so
// that the front holds each of them once.

// The common base, defined in purchases/U_GlobalI.cpp: the shared state and the routines of the
// purchase postings that the parts and the windows call.
class TMotorComprasComun : public TMotorCompras {
public:
    // Whether a line of the purchase or order `kardexId` uses an inactive article. When one does,
    // the warnings file lists them ("Articulo <code> Inactivo" under "INCONSISTENCIA AL ASENTAR"),
    // "Articulos Inactivos" is shown and the file is opened in the text editor; a file that cannot
    // be made answers false after its message.
    static bool ValidarArticulosInactivos(TGlobalC& global, const QVariant& kardexId);
    // Returns when the period `periodo` (two digits) is not locked in inventory. Otherwise it
    // reports the lock ("Operación no Válida. Periodo bloqueado en Inventario." when interactive;
    // in batch the line "Documento No." + `documento` + ": El Periodo " + periodo + " está
    // bloqueado en Inventario." of the warnings file, the warnings flag set) and raises the silent
    // abort, which ends the caller's action. `documento` is the kind, prefix and number ("FC0012").
    static void ValidarPeriodoInventario(TGlobalC& global, const QString& periodo, const QString& documento,
                                         bool interactivo);
    // The code of the purchase article whose code is the text, else of the one whose barcode is,
    // else of the one whose barcode is the text left-padded with "0" to 13 characters; empty when
    // none is or the text is empty.
    static QString BuscarArticuloCompra(db::Attachment& base, const QString& codigo);
    // The expense provisions' posting (true) or reversal (false) of the provision `gastoId`, in
    // `transaccion`, which spans the company database and the accounting database on BDContable
    // and which the caller commits or rolls back. Posting writes the voucher "CG" "00" <number>
    // (its third party by NIT or NITTRI, its accounts by code), hands it to the posting service of
    // the company type when GASENTARDOCAF is "S", and stamps the provision with today and the
    // voucher's id; a voucher of that code and number already there is refused. Reversal un-posts
    // a posted voucher there first, deletes it and clears the stamp. The audit row follows the
    // commit. False after its warning; a database error of the posting is shown as "mensaje: " and
    // answers false, one of the reversal reaches the caller.
    static bool AsentarGastos(TGlobalC& global, db::Transaction& transaccion, const QString& gastoId, bool asentar);
    // The month's accrual voucher "CC" "AC" "PROY" + mm of the posted provisions' schedule lines of
    // month `mes` (1 to 12) of the fiscal year, written (never posted) in the accounting database of
    // the working year, replacing the month's unposted voucher when the user agrees, all in one
    // transaction. True once written and reported; false after its message, nothing changed.
    static bool GenerarCausacionGastos(TGlobalC& global, int mes);
    // The accounting database of the working year on BDContable: false after its message when it
    // has no path or cannot be reached.
    static bool ContableDelAno(TGlobalC& global);
    // Whether the purchase current in that dataset is posted: its FECASENTAD as the database holds
    // it, read by KARDEXID. False without a dataset or a current stored purchase.
    bool CompraAsentada() const;
    // Whether the order current in that dataset is posted: its FECASENTAD as the dataset holds it,
    // with no database read. False without a dataset or a current order.
    bool PedidoAsentado() const;

protected:
    TMotorComprasComun() = default;

    data::ClientDataSet* m_compras = nullptr;
    const data::ClientDataSet* m_pedidos = nullptr;
    const TMotorContable* m_contable = nullptr;
};

// Defined in purchases/U_ConfiguracionCompra.cpp: the accounts a purchase's voucher needs.
class TMotorConfiguracionCompra : public virtual TMotorComprasComun {
public:
    // Whether the voucher of the purchase `kardexId` can be written in the sibling product's
    // database: every account it needs is configured. The checks run in order and the first that
    // fails is reported (a warning box, or in batch a line "Documento No. FC" + prefix + number +
    // its text in the warnings file, the warnings flag set); a reversal only meets the locked
    // accounting period and the simplified-regime accounts. Reads the company database.
    bool ValidarConfiguracionCompra(TGlobalC& global, const QVariant& kardexId, bool asentar, bool interactivo) const;
};

// Defined in purchases/U_GenerarComprobanteCompra.cpp: the voucher "FC" of a purchase.
class TMotorComprobanteCompra : public virtual TMotorComprasComun {
public:
    // The id in the voucher database of the transaction (its second attachment) of the company
    // account `cuenta` (a PUCID, possibly empty), found by its code; the marker "NO" after an error
    // box (in batch a line of the warnings file, the flag left as it was) when the account is
    // empty ("Debe parametrizar la Cuenta Contable " + label) or its code is not there.
    static QString BuscarCuentaContable(TGlobalC& global, db::Transaction& transaccion, bool interactivo,
                                        const QString& cuenta, const QString& etiqueta);
    // Writes (asentar) or deletes the voucher "FC" of the purchase `kardexId` in the voucher
    // database, inside the posting's transaction over the company database and that one, which
    // the caller commits or rolls back. Third parties and cost centres the voucher database lacks
    // are created there; a voucher whose debits and credits differ is refused naming both sums,
    // nothing written. With GASENTARDOCAF "S" the voucher is handed to the posting service of the
    // company type (posted, or un-posted before it is deleted). False after the refusal's message;
    // database errors of the lines reach the caller. The progress window, when given, shows the
    // stage and moves after each one.
    bool GenerarComprobanteCompra(TGlobalC& global, db::Transaction& transaccion, bool asentar, bool interactivo,
                                  const QVariant& kardexId, interaction::ProgressRun* progreso = nullptr) const;
};

// Defined in purchases/U_DocumentoTesoreria.cpp: the treasury document of a credit purchase.
class TMotorDocumentoTesoreria : public virtual TMotorComprasComun {
public:
    // The treasury document (a payable "E" with its instalments) of the credit purchase `kardexId`,
    // written (asentar) or deleted in the sibling product's database, inside the posting's
    // transaction over the company database and that one, which the caller commits or rolls back.
    // "CR": one instalment per purchase concept and accounting group of the lines, brought to the
    // value owed (net of withholdings for a supplier of the simplified regime); "MU": one
    // instalment per credit form other than "CNC", nothing written when they owe nothing. Third
    // party, receiver, cost centre, area and concepts are found there by tax number or code, and a
    // missing one refuses. The document is found by the purchase's branch, code, prefix and number;
    // an existing one refuses. True when written, deleted or nothing is owed; false after the
    // refusal's message (in batch, the checks write a line of the warnings file). A database error
    // of the deletion (a receipt paid against an instalment) reaches the caller. The progress
    // window, when given, shows the stage and moves after each one.
    bool GenerarDocumentoTesoreria(TGlobalC& global, db::Transaction& transaccion, bool asentar, bool interactivo,
                                   const QVariant& kardexId, interaction::ProgressRun* progreso = nullptr) const;
};

// Defined in purchases/U_CostoAdicionalComprobante.cpp: the additional costs of a purchase in the voucher database.
class TMotorCostoAdicional : public virtual TMotorComprasComun {
public:
    // The additional costs of the purchase `kardexId` booked in the sibling product's database after
    // its additional-cost invoice `costoId` was posted (asentar), in a transaction of its own over
    // the company and that database: each slot's cost spread over the invoice's lines by their totals (its cost
    // account debited in the local books, the lines' inventory accounts in the second books), its
    // counterpart credited. The entries go into a voucher of their own under the additional-cost
    // prefix when GGENCONTCOSTOS is "S" (an existing one refuses), else into the purchase's voucher;
    // either voucher's totals are then taken over all its lines. Third parties and accounts are
    // found there by tax number and code, never created. Reversal deletes the separate voucher;
    // entries in the purchase's voucher go with it. True when written or removed, or when there is
    // nothing to remove; false after a warning (refusals) or an error box (database errors), the
    // sibling database as it was. The slots' settings are those of the posting engine handed in by
    // AsignarMotorContable. A sibling database that cannot be reached ends the call through the
    // silent abort after its message.
    bool GenerarCostoAdicionalComprobante(TGlobalC& global, const QVariant& kardexId, const QVariant& costoId,
                                          bool asentar) const;
    // The same inside the caller's transaction `transaccion` over the company and the sibling
    // database, which it neither commits nor rolls back: false after its message.
    bool GenerarCostoAdicionalComprobanteEn(TGlobalC& global, db::Transaction& transaccion, const QVariant& kardexId,
                                            const QVariant& costoId, bool asentar) const;
};

// Defined in purchases/U_ValoresCompra.cpp: the amounts and totals of a purchase or order.
class TMotorValoresCompra : public virtual TMotorComprasComun {
public:
    // Recomputes the lines' amounts and the header's totals of the invoice or order `kardexId`
    // (a posted header is left as it is) in a company transaction of its own, committed before it
    // answers true; interactive, with the progress window, and the open purchase dataset read
    // again on the purchase. False after a database error, nothing of it kept; in batch with the
    // line "Documento No. " + code + prefix + number + ": Advertencia al calcular valores: " +
    // the error.
    // With `en`, in the caller's transaction instead, which it does not commit, and no dataset is
    // read again.
    bool ActualizarValoresCompra(TGlobalC& global, const QVariant& kardexId, bool interactivo,
                                 db::Transaction* en = nullptr) const;
    // The header totals of the stored document from its lines, in the caller's transaction.
    void CalcularTotalesCompra(db::Transaction& transaccion, const QVariant& kardexId, const QString& codComp,
                               const TTasasCompra& tasas) const;
};

// Defined in purchases/U_EntradaActivos.cpp: the assets and the pending entry of a posted purchase.
class TMotorEntradaActivos : public virtual TMotorComprasComun {
public:
    // Posting: one asset per coded unit with its balance rows in both books for every existing
    // period from the purchase's month to the last created one (the purchase's month alone when
    // there is none), and the pending entry "EN" numbered like the purchase carrying them at
    // their cost, its counter raised to the number. Reversal: the pending entry and the assets
    // deleted; an asset another row refers to refuses. In the caller's transaction on the company
    // database, which the caller rolls back on false; false after the warnings file is shown.
    bool GenerarEntradaActivos(TGlobalC& global, db::Transaction& transaccion, const QVariant& kardexId,
                               bool asentar) const;
};

// Defined in purchases/U_AsentarCompra.cpp: the posting and reversal of a purchase invoice, through the parts it calls.
class TMotorAsentarCompra : public virtual TMotorConfiguracionCompra,
                            public virtual TMotorComprobanteCompra,
                            public virtual TMotorDocumentoTesoreria,
                            public virtual TMotorValoresCompra,
                            public virtual TMotorEntradaActivos {
public:
    // Posts (asentar) or reverses the purchase invoice `kardexId`; true only once all of it is
    // committed. Before anything is written: every line's coded assets as many as its quantity
    // (a box in both modes, reversal too); posting recomputes and commits the values and, when
    // interactive with the confirmation on, shows "TConfBaseCompra"; the inventory lock (the
    // silent abort), the treasury lock of credit purchases, posting's active supplier and the
    // payment forms of "MU" adding up to the net to the cent; with integration on and not both
    // supplier and bank "1", the voucher's configuration and the voucher there (posting) or
    // missing (reversal). Then one transaction over the company and, with integration on, the
    // sibling database: the stamp (refused when another user posted or reversed it meanwhile),
    // the treasury due dates, the voucher, the assets and their entry (not for the additional-
    // cost prefix); the audit row 567 or 568 after the commit. A refusal is a box when
    // interactive, else a line "Documento No. FC" + prefix + number + its text in the warnings
    // file; a database error rolls both databases back and is reported.
    //
    // With `ademas`, that work runs in the same transaction after the purchase's own writes and
    // before the commit: the documents that go with the purchase (its additional-cost invoice and
    // theirs) are kept with it or not at all. False from it, or its database error, rolls back
    // everything and answers false.
    bool AsentarCompra(TGlobalC& global, const QVariant& kardexId, bool asentar, bool interactivo,
                       const std::function<bool(db::Transaction&)>& ademas = {});
    // The same posting or reversal inside the caller's transaction `transaccion`, which covers the
    // sibling database whenever integration is on: its reads and writes run there, the values are
    // recomputed there, without the confirmation of bases (a document not yet committed cannot be
    // shown); nothing is committed, the audit row follows the caller's commit. False after the
    // refusal's message; the caller then rolls back.
    bool AsentarCompraEn(TGlobalC& global, db::Transaction& transaccion, const QVariant& kardexId, bool asentar,
                         bool interactivo);
    // Stamps FECASENTAD of the purchase or order with today (asentar) or clears it, in the
    // caller's transaction on the company database; false, nothing written, when it was already
    // in that state (another user's posting or reversal meanwhile).
    static bool MarcarCompraAsentada(db::Transaction& transaccion, const QVariant& kardexId, bool asentar);

private:
    // The posting or reversal of a purchase, in the caller's transaction `en` or in one of its own
    // followed by `ademas`.
    bool Asentar(TGlobalC& global, db::Transaction* en, const QVariant& kardexId, bool asentar, bool interactivo,
                 const std::function<bool(db::Transaction&)>& ademas);
};

// Defined in purchases/U_AsentarPedidoCompra.cpp: the posting and reversal of a purchase order, with the amounts and
// the stamp of the purchase parts.
class TMotorAsentarPedido : public virtual TMotorValoresCompra, public virtual TMotorAsentarCompra {
public:
    // Posts (asentar) or reverses the purchase order `kardexId`: its values recomputed, the
    // inventory lock, reversal refused while a line has been invoiced or remitted, then in one
    // company transaction the stamp and the quantities the order's lines consume of the lines
    // they refer to. A line over-consuming its referenced line is a warning, which rolls all of it
    // back and answers false; true with the audit row 637 or 638 once committed. Interactive, the
    // warnings file is its own and shown; in batch the batch's file is kept.
    bool AsentarPedidoCompra(TGlobalC& global, const QVariant& kardexId, bool asentar, bool interactivo);
};

// Posting engine of purchases and orders. The program creates it and hands it to the main window,
// which loads its purchase options when a company is opened. Its members are those of its parts
// above; the front itself only holds what is handed to it.
class TGlobalI final : public virtual TMotorConfiguracionCompra,
                       public virtual TMotorComprobanteCompra,
                       public virtual TMotorDocumentoTesoreria,
                       public virtual TMotorCostoAdicional,
                       public virtual TMotorValoresCompra,
                       public virtual TMotorEntradaActivos,
                       public virtual TMotorAsentarCompra,
                       public virtual TMotorAsentarPedido {
public:
    TGlobalI() = default;
    // A supervisor's authorisation of an operation of the current user (see app/U_Autorizacion).
    static bool AutorizarOperacion(TGlobalC& global, const QString& tituloDialogo, const QString& tituloMarco,
                                   const QString& descripcion, const QString& tipo) {
        return ::AutorizarOperacion(global, tituloDialogo, tituloMarco, descripcion, tipo);
    }
    // The posting engine of the movement documents, whose additional-cost settings (prefix, cost
    // and counterpart accounts of the slots) the additional-cost voucher reads; kept by the caller.
    void AsignarMotorContable(const TMotorContable& contable) noexcept { m_contable = &contable; }
    // The purchase header dataset of the data module, handed to the engine once it exists.
    void AsignarCompras(data::ClientDataSet* compras) noexcept { m_compras = compras; }
    // The purchase order header dataset of the order rules, handed to the engine while it exists.
    void AsignarPedidos(const data::ClientDataSet* pedidos) noexcept { m_pedidos = pedidos; }
};
