#pragma once

#include "register/U_DialogoFicha.h"

// The weapon life sheet of the current asset: F11 saves, a save leaves the dialog open, a refusal
// of the database gives the first field the focus.
class THojaVidaArmamento2 : public TDialogoFicha {
    Q_OBJECT
public:
    THojaVidaArmamento2(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);
};
