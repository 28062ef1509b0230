#pragma once

#include "purchases/U_DatosCompras.h"
#include "purchases/U_DatosPedidos.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_ReglasProvisionGastos.h"

#include <memory>

class TDatosAc;
class TGLobalAC;
class TGlobalC;
struct TPrograma;

namespace interaction {
class ModalWindows;
}

// The windows of the purchase catalogues, under their class names, each answering as a picker:
// "TGrupoCon", "TConceptos", "TBancos", "TFormaPago", the article lines "TLineaMat", the rates
// "TTipoIva", "TTipoIco" and "TTipoICA", the articles "TArticulos" and the exchange rates "TTasaCambio"; their
// record rules are installed on the datasets of `datosAc`.
void RegistrarCatalogosCompras(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc);

class TCodificacionCompras;

// The windows of the asset coding of purchase lines, "TDekardexAct", "TDekardexActComp" and
// "TCopiarArtComo", and the additional costs "TDistriCostosAd", named by the settings' cost slots.
void RegistrarCodificacionCompras(interaction::ModalWindows& ventanas, TGlobalC& global, TCodificacionCompras& reglas);
// The purchase orders in the program: their datasets with the order rules (kept by the caller
// while the windows live), the window "TPedidosCompras" and its dialogs "TCopiarKdxComo",
// "TObsDetPedComp" and "TEstaRemisionEntra".
std::unique_ptr<TDatosPedidos> RegistrarPedidosCompras(const TPrograma& programa, TGlobalI& motor);

// The purchases in the program: the purchase engine, created before the main window, which is handed
// it and loads its purchase options when a company opens, and kept until the windows are gone.
class TRegistroCompras {
public:
    TRegistroCompras() = default;
    TRegistroCompras(const TRegistroCompras&) = delete;
    TRegistroCompras& operator=(const TRegistroCompras&) = delete;

    TGlobalI& Motor() noexcept { return m_motor; }
    // The purchase datasets with their record rules, made by Registrar.
    TDatosCompras* Datos() noexcept { return m_datos.get(); }

    // Installs the rules of the purchase catalogues and registers their windows; makes the purchase
    // datasets, whose header the engine reads, and registers the confirmation of base and VAT.
    void Registrar(const TPrograma& programa);

    // The purchase invoice window "TCompras" on those datasets, after Registrar; the filter
    // dialog's answer kept in the posting engine. Then the windows of the asset coding and of the
    // additional costs, which the invoice window opens.
    void RegistrarVentanas(const TPrograma& programa, TGLobalAC& globalAC);

private:
    TGlobalI m_motor;
    std::unique_ptr<TDatosCompras> m_datos;
    // The expense provisions' record rules, installed on the datasets of TDatosAc.
    std::unique_ptr<TReglasProvisionGastos> m_provisiones;
    // The purchase orders' datasets and rules.
    std::unique_ptr<TDatosPedidos> m_pedidos;
};
