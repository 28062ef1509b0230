#pragma once

#include "app/U_EstadoEmpresa.h"

// Posting engine of the movement documents. Start-up creates it first; it holds the session
// settings the postings read (TConfiguracionAC), loaded by the main window when a company is opened.
class TGLobalAC : public TConfiguracionAC {
public:
    TGLobalAC() = default;
    TGLobalAC(const TGLobalAC&) = delete;
    TGLobalAC& operator=(const TGLobalAC&) = delete;

    // Whether the menu processes may run on the open company: false, after its warning, when the
    // accounting integration has no connection or the initial period is not configured. Reads
    // the state module's settings and changes nothing.
    bool ConfiguracionCompleta() const;
};

extern TGLobalAC* GLobalAC;
