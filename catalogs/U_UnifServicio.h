#pragma once

#include "catalogs/U_Unificar.h"

class TDatosAc;

// "Unificar Servicios": folds a service registered twice into the one that stays; the open
// service catalogue of the asset data module shows the change.
class TfrmUnifServicio : public TfrmUnificar {
    Q_OBJECT
public:
    TfrmUnifServicio(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);
};
