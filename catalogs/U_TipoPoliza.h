#pragma once

#include "app/U_Catalogo.h"

class TDatosAc;

// The policy types, on the asset data module's dataset TTipoPoliza: the code is stored as typed,
// the description in upper case.
class TTipoPoliza : public TfrmCatalogo {
    Q_OBJECT
public:
    TTipoPoliza(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);
};
