#pragma once

#include "register/U_ReglasFicha.h"

// The tables of the dialogs over the column groups of MATERIALSELF: their fields in the order of
// the dialog (which is the order Return walks), the order of their checks and their messages.
namespace UFichasMaterial {

// THojaVidaArmamento2, THojaVidaVehiculo, THojaVidaChaleco2: the weapon, vehicle and vest sheets.
const UFicha::TFicha& Armamento();
const UFicha::TFicha& Vehiculo();
const UFicha::TFicha& Chaleco();
// TDatosAdicBien: the legal state and the insurance policy.
const UFicha::TFicha& DatosAdicBien();
// TDatosAdicBienInmueble: the real-estate data, seven pages.
const UFicha::TFicha& Inmueble();
// THojaVidaRecTec: the technology sheet, a page per equipment kind; a save writes every column of
// the group, those the kind's page does not show as NULL.
const UFicha::TFicha& RecTec();

} // namespace UFichasMaterial
