#pragma once

#include "app/U_Catalogo.h"

class TDatosAc;

// The asset groups, on the asset data module's dataset TGrupmat.
class TGrupmat : public TfrmCatalogo {
    Q_OBJECT
public:
    TGrupmat(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);
};
