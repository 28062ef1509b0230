#pragma once

class TDatosAc;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The dialogs over the companion row of the current asset, each under its class name:
// TDatosAdicBien, TDatosAdicBienInmueble, THojaVidaArmamento2, THojaVidaVehiculo,
// THojaVidaChaleco2 and THojaVidaRecTec; each is made on first use and kept.
void RegistrarFichasMaterial(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc);
