#pragma once

class TDatosAc;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The windows of the purchase catalogues, under their class names, each answering as a picker:
// "TGrupoCon", "TConceptos", "TBancos", "TFormaPago", the article lines "TLineaMat", the rates
// "TTipoIva", "TTipoIco" and "TTipoICA", the articles "TArticulos" and the exchange rates "TTasaCambio"; their
// record rules are installed on the datasets of `datosAc`.
void RegistrarCatalogosCompras(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc);
