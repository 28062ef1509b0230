#pragma once

#include "register/U_DialogoFicha.h"

// The vest life sheet of the current asset: F11 saves, a save leaves the dialog open; the colour's
// picker opens only from its button and writes the code trimmed.
class THojaVidaChaleco2 : public TDialogoFicha {
    Q_OBJECT
public:
    THojaVidaChaleco2(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);

protected:
    void AbrirSelector(const UFicha::TCampo& campo, TCajaCodigo& caja) override;
};
