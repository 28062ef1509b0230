#pragma once

#include "purchases/U_Tasa.h"

class TDatosAc;

// The consumption-tax rates, on TDatosAc.TTIco: code and percentage. As a picker it answers the
// chosen rate's code.
class TTipoIco : public TfrmTasa {
    Q_OBJECT
public:
    TTipoIco(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);
};
