#pragma once

#include "app/U_Motores.h"

// Posting engine of the movement documents. The program creates it first and hands it to the
// main window, which loads its session settings when a company is opened.
class TGLobalAC : public TMotorContable {
public:
    TGLobalAC() = default;

    // Reads the state module's settings; see TMotorContable.
    bool ConfiguracionCompleta() const override;
};
