/*
 * Registers the transfer list, whose dialog is built entirely by TRepRelacion.
 */
#include "reports/U_RepTraslados.h"

void RegistrarRepTraslados(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepTraslados>(ventanas, QStringLiteral("TRepTraslados"), global);
}
