#pragma once

#include "purchases/U_Tasa.h"

class TDatosAc;

// The article lines, on TDatosAc.TLineaMat: code and description. As a picker it answers the
// chosen line's code.
class TLineaMat : public TfrmTasa {
    Q_OBJECT
public:
    TLineaMat(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

protected:
    void btnListaClick() override;
};
