#pragma once

#include "operations/U_RepMantenimiento.h"

namespace interaction {
class ModalWindows;
}

// "Programación de Mantenimiento": the programmed maintenance: the lines of the posted programmes due between the
// dates, with whether an execution carries each out.
class TRepProgMantenimiento : public TRepMantenimiento {
    Q_OBJECT
public:
    explicit TRepProgMantenimiento(TGlobalC& global, QWidget* parent = nullptr);
};

// Registers the dialog under "TRepProgMantenimiento", created on first use and kept.
void RegistrarRepProgMantenimiento(interaction::ModalWindows& ventanas, TGlobalC& global);
