#pragma once

#include "app/U_Catalogo.h"

class TDatosAc;

// The locations, on the asset data module's dataset TUbicacion: at most 6 characters of code and
// 40 of name, although the columns hold more.
class TUbicacion : public TfrmCatalogo {
    Q_OBJECT
public:
    TUbicacion(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);
};
