#pragma once

#include "console/U_DialogoClaves.h"

class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Cambiar Contraseña Supervisor": the new supervisor password and its confirmation; a
// confirmation that differs keeps the window open with the focus in the first field.
class TCambiarClave : public TDialogoClaves {
    Q_OBJECT
public:
    explicit TCambiarClave(TGlobalC& global, QWidget* parent = nullptr);

protected:
    void BtnAceptarClick() override;

private:
    TGlobalC& m_global;
};

// Registers the window "TCambiarClave", made anew for one showing; accepted when the password was
// stored.
void RegistrarCambiarClave(interaction::ModalWindows& ventanas, TGlobalC& global);
