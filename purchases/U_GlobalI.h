#pragma once

#include "app/U_Autorizacion.h"
#include "app/U_Motores.h"

// Posting engine of purchases and orders. The program creates it and hands it to the main window,
// which loads its purchase options when a company is opened.
class TGlobalI : public TMotorCompras {
public:
    TGlobalI() = default;

    // A supervisor's authorisation of an operation of the current user (see app/U_Autorizacion).
    static bool AutorizarOperacion(TGlobalC& global, const QString& tituloDialogo, const QString& tituloMarco,
                                   const QString& descripcion, const QString& tipo) {
        return ::AutorizarOperacion(global, tituloDialogo, tituloMarco, descripcion, tipo);
    }
};
