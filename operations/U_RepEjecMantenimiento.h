#pragma once

#include "operations/U_RepMantenimiento.h"

namespace interaction {
class ModalWindows;
}

// "Ejecución de Mantenimiento": the executed maintenance: the lines of the posted executions done between the dates,
// with their value and reviewer.
class TRepEjecMantenimiento : public TRepMantenimiento {
    Q_OBJECT
public:
    explicit TRepEjecMantenimiento(TGlobalC& global, QWidget* parent = nullptr);
};

// Registers the dialog under "TRepEjecMantenimiento", created on first use and kept.
void RegistrarRepEjecMantenimiento(interaction::ModalWindows& ventanas, TGlobalC& global);
