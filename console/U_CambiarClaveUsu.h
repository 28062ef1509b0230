#pragma once

#include "console/U_DialogoClaves.h"

class TDatos;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The password of a user "Cambiar Contraseña": the new password and its confirmation, checked and
// stored by UClaveUsuario::Cambiar; the users are read again once it is stored.
class TCambiarClaveUsu : public TDialogoClaves {
    Q_OBJECT
public:
    TCambiarClaveUsu(TGlobalC& global, TDatos& datos, QWidget* parent = nullptr);

    // The user whose password is changed.
    // The user whose password is changed, named in the title.
    void Preparar(int usuid, const QString& nombre);

protected:
    void BtnAceptarClick() override;

private:
    TGlobalC& m_global;
    TDatos& m_datos;
    int m_usuid = 0;
};

// Registers "TCambiarClaveUsu" (argument "usuid"), created on first use and kept.
void RegistrarCambiarClaveUsu(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos);
