#pragma once

#include "app/U_Catalogo.h"

class TDatosAc;

// The functional units, on the asset data module's dataset TUnidadF.
class TUnidadF : public TfrmCatalogo {
    Q_OBJECT
public:
    TUnidadF(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);
};
