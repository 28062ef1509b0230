#pragma once

#include "app/U_Motores.h"

// Posting engine of purchases and orders. The program creates it and hands it to the main window,
// which loads its purchase options when a company is opened.
class TGlobalI : public TMotorCompras {
public:
    TGlobalI() = default;
};
