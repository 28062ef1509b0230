#pragma once

#include "reports/U_RepSalidas.h"

// "Relación de Exclusiones": every exclusion document, posted or pending, with its origin service.
class TRepExclusiones : public TRepRelacion {
    Q_OBJECT
public:
    explicit TRepExclusiones(TGlobalC& global, QWidget* parent = nullptr)
        : TRepRelacion(global, UDatosRelaciones::TRelacion::Exclusiones, parent) {}
};

void RegistrarRepExclusiones(interaction::ModalWindows& ventanas, TGlobalC& global);
