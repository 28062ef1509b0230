/*
 * Ties the weapon table of fields to the shared sheet dialog, which supplies the behaviour.
 */
#include "register/U_HojaVidaArmamento2.h"

#include "register/U_FichasMaterial.h"

THojaVidaArmamento2::THojaVidaArmamento2(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TDialogoFicha(global, datosAc, UFichasMaterial::Armamento(),
                    {.f11 = true, .cerrarAlGuardar = false, .focoAlFallar = true}, parent) {}
