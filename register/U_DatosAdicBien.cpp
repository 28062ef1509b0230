/*
 * Supplies the base dialog with its sheet definition; the behaviour is inherited.
 */
#include "register/U_DatosAdicBien.h"

#include "register/U_FichasMaterial.h"

TDatosAdicBien::TDatosAdicBien(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TDialogoFicha(global, datosAc, UFichasMaterial::DatosAdicBien(), {}, parent) {}
