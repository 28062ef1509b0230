/*
 * Registers the dialogs that edit an asset's companion row, each under its class name with a
 * factory that builds it from the global object and the data module.
 */
#include "register/U_RegistroFichas.h"

#include "register/U_DatosAdicBien.h"
#include "register/U_DatosAdicBienInmueble.h"
#include "register/U_HojaVidaArmamento2.h"
#include "register/U_HojaVidaChaleco2.h"
#include "register/U_HojaVidaRecTec.h"
#include "register/U_HojaVidaVehiculo.h"

namespace {
template <class Dialogo>
void Registrar(interaction::ModalWindows& ventanas, const char* clase, TGlobalC& global, TDatosAc& datosAc) {
    // Nothing is built here: the factory keeps two references, so global and datosAc must still
    // exist when a dialog is first opened.
    RegistrarFicha(ventanas, QString::fromLatin1(clase),
                   [&global, &datosAc] { return std::make_unique<Dialogo>(global, datosAc); });
}
} // namespace

void RegistrarFichasMaterial(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc) {
    Registrar<TDatosAdicBien>(ventanas, "TDatosAdicBien", global, datosAc);
    Registrar<TDatosAdicBienInmueble>(ventanas, "TDatosAdicBienInmueble", global, datosAc);
    // HojaDeVida returns these life sheet names as text, so a rename must be made in both places.
    Registrar<THojaVidaArmamento2>(ventanas, "THojaVidaArmamento2", global, datosAc);
    Registrar<THojaVidaVehiculo>(ventanas, "THojaVidaVehiculo", global, datosAc);
    Registrar<THojaVidaChaleco2>(ventanas, "THojaVidaChaleco2", global, datosAc);
    Registrar<THojaVidaRecTec>(ventanas, "THojaVidaRecTec", global, datosAc);
}
