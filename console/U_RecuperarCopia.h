#pragma once

#include "console/U_DialogoCopia.h"

// The recovery of a compressed copy "Recuperar Copia de Seguridad": the browse button puts the
// chosen copy into the name.
class TRecuperarCopia : public TDialogoCopia {
    Q_OBJECT
public:
    explicit TRecuperarCopia(TGlobalC& global, QWidget* parent = nullptr);

protected:
    bool Aceptar() override;
};
