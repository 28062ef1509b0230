#pragma once

#include "app/U_EstadoEmpresa.h"

// Posting engine of purchases and orders. Start-up creates it last; it holds the purchase
// options of the session, loaded by the main window when a company is opened.
class TGlobalI : public TConfiguracionI {
public:
    TGlobalI() = default;
    TGlobalI(const TGlobalI&) = delete;
    TGlobalI& operator=(const TGlobalI&) = delete;
};

extern TGlobalI* GlobalI;
