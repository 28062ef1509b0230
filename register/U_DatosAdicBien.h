#pragma once

#include "register/U_DialogoFicha.h"

// The legal state and insurance policy of the current asset; a save closes the dialog.
class TDatosAdicBien : public TDialogoFicha {
    Q_OBJECT
public:
    TDatosAdicBien(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);
};
