#pragma once

#include "purchases/U_CodificacionCompras.h"
#include "purchases/U_ReglasDocCompra.h"
#include "purchases/U_TotalesCompra.h"

#include "app/U_Escrituras.h"
#include "app/U_Periodo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TGlobalC;
class TGlobalI;

namespace interaction {
class View;
}

// What the open purchase invoice window gives the record rules besides what every purchase window
// gives (TVentanaDocCompra).
struct TVentanaCompras : TVentanaDocCompra {
    // Payment-form captions and the payment total with its difference.
    std::function<void()> Act_DCompraLookup2;
    std::function<void()> MostrarTotalFP;
    // The window's part of a new header: its code boxes "00", the names emptied, the cash panel.
    std::function<void()> NuevaCompra;
    // The concept line's code and description.
    std::function<void()> ActualizaLookupDto;
};

// The purchase part of the asset data module: the purchase invoice header TCompras over KARDEX, its
// lines TDCompras over DEKARDEX, its payment forms TDComprasFP over DEKARDEXFP and its concept lines
// TDComprasDto over DEKARDEXDTO, the three read whole by the header's KARDEXID, with their data
// sources; the events of the first three are the purchase record rules. The names the window shows
// come from the datasets' statements: the supplier's (Nombre), the concept sums by withholding kind
// of the header, the article's of a line and the payment form's of a payment.
class TDatosCompras {
public:
    TDatosCompras(TGlobalC& global, TGlobalI& motor);
    TDatosCompras(const TDatosCompras&) = delete;
    TDatosCompras& operator=(const TDatosCompras&) = delete;

    data::ClientDataSet TCompras;
    data::ClientDataSet TDCompras;
    data::ClientDataSet TDComprasFP;
    data::ClientDataSet TDComprasDto;
    data::DataSource DCompras{&TCompras};
    data::DataSource DDCompras{&TDCompras};
    data::DataSource DDComprasFP{&TDComprasFP};
    data::DataSource DDComprasDto{&TDComprasDto};
    TVentanaCompras Ventana;

    // The invoices of a month (none: of every period) and of the user's own prefix when he has one;
    // the lines, payment forms and concept lines follow the current invoice.
    void AbrirCompras(const std::optional<TPeriodo>& periodo, const QString& prefijo);

    // The totals of a stored document recomputed and stored (a posted one left as it is); false,
    // after the database's message, when they could not be stored, and for a posted document.
    bool RecalcularTotalesCompra(const QVariant& kardexId, const QString& codComp, double retIca, double retIva,
                                 double retFte);

    // The invoice window's list: the invoices under a condition of its own (aliases k of KARDEX
    // and t of the supplier's TERCEROS, "?" markers for its values) in an order (the prefix and
    // number when empty). The list open is answered, so that a search without result puts it back.
    struct TListaCompras {
        QString condicion;
        QVariantList valores;
        QString orden;
    };
    TListaCompras ListaCompras() const { return {m_condicion, m_valores, m_orden}; }
    void AbrirListaCompras(const TListaCompras& lista);

    // The window's line chain and withholdings on the record being edited.
    void CalcularLinea();
    void CalcularTotales();

private:
    void Instalar();
    QString Caja(const QString& caja) const;
    [[noreturn]] void Rechazar(const QString& mensaje, const QString& caja) const;
    void Llamar(const std::function<void()>& llamada) const;
    QString NumeroCompra() const;
    void RecalcularCompra();
    void ReabrirCompras(const QStringList& llaves, const QVariantList& valores);

    void TComprasNewRecord(data::ClientDataSet& ds);
    void TComprasBeforeEdit(data::ClientDataSet& ds);
    void TComprasBeforePost(data::ClientDataSet& ds);
    void InsertarCompra(data::ClientDataSet& ds);
    void TComprasAfterPost(data::ClientDataSet& ds);
    void TComprasBeforeDelete(data::ClientDataSet& ds);
    void TComprasAfterScroll(data::ClientDataSet& ds);
    void TComprasCalcFields(data::ClientDataSet& ds) const;

    void TDComprasNewRecord(data::ClientDataSet& ds);
    void TDComprasBeforePost(data::ClientDataSet& ds);
    void TDComprasAfterPost(data::ClientDataSet& ds);
    void TDComprasBeforeDelete(data::ClientDataSet& ds);
    void TDComprasAfterDelete(data::ClientDataSet& ds);
    void TDComprasCalcFields(data::ClientDataSet& ds) const;

    void TDComprasFPBeforePost(data::ClientDataSet& ds);
    void TDComprasFPAfterPost(data::ClientDataSet& ds);
    void TDComprasFPBeforeDelete(data::ClientDataSet& ds);
    void TDComprasFPAfterDelete(data::ClientDataSet& ds);
    void TDComprasFPCalcFields(data::ClientDataSet& ds) const;
    double TasaFormaPago(data::ClientDataSet& ds, const QVariant& formaPagoId);

    // The concept lines' rules (U_ConceptosCompra.cpp).
    void InstalarConceptos();
    void TDComprasDtoBeforePost(data::ClientDataSet& ds);
    void TDComprasDtoAfterPost(data::ClientDataSet& ds);
    void TDComprasDtoBeforeDelete(data::ClientDataSet& ds);
    void TDComprasDtoAfterDelete(data::ClientDataSet& ds);

    // The id of the code typed in a box stored in its column: an empty box refused with `vacia`, or
    // made null without one; a code no row has refused with `antes` + code + `despues` (`antes`
    // alone when `despues` is empty).
    struct TCodigoCaja {
        const QString& caja;
        const char *tabla, *id, *llave;
        QStringView campo;
        const char* antes;
        const char* despues = "";
        const char* vacia = nullptr;
    };
    void AsignarCodigo(data::ClientDataSet& ds, const TCodigoCaja& codigo) const;
    // A new detail row stored by its rule in a transaction of its own; a refusal of the database
    // shown as the generated insert shows it, and the silent abort.
    TInsertado InsertarDetalle(data::ClientDataSet& ds);
    // A posted invoice refuses a save of the dataset: its change discarded, the header re-read.
    void RechazarAsentada(data::ClientDataSet& ds);

    TGlobalC& m_global;
    TGlobalI& m_motor;
    // The browse condition of the open list (aliases k of KARDEX) and its values.
    QString m_condicion;
    QVariantList m_valores;
    QString m_orden;
    // The header as it was when its edit began, for the change audit.
    TCabeceraGuardada m_guardados;
    // The line or payment form being deleted, for its audit row once the delete is stored.
    QString m_borrado;

public:
    // The asset coding of the lines and the additional costs of the purchase.
    TCodificacionCompras Codificacion{m_global, TCompras, TDCompras, [this] {
                                          if (Ventana.Vista && Ventana.Enfocar)
                                              Ventana.Enfocar();
                                      }};
};

// The other-user refusal of a detail row and the posted-document refusal.
inline const QString kCompraAsentada = QStringLiteral("Compra asentada. No se puede modificar");
// The amount rounded to two decimals, an exact half to the even cent.
double RedondearCentavos(double valor);
