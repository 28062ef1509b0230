#pragma once

class TDatosAc;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The windows of the purchase catalogues, under their class names, each answering as a picker:
// "TGrupoCon", "TConceptos", "TBancos", "TFormaPago" and the exchange rates "TTasaCambio"; their
// record rules are installed on the datasets of `datosAc`.
void RegistrarCatalogosCompras(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc);
