#pragma once

#include "console/U_DialogoCopia.h"

// The compressed copy "Realizar Copia de Seguridad": the name proposed is the copies folder's
// default for this moment; the browse button asks for the file to save.
class THacerCopia : public TDialogoCopia {
    Q_OBJECT
public:
    explicit THacerCopia(TGlobalC& global, QWidget* parent = nullptr);

protected:
    bool Aceptar() override;
};
