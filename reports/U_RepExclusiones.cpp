/*
 * Registers the exclusions dialog, whose behaviour comes from TRepRelacion, under its class name.
 */
#include "reports/U_RepExclusiones.h"

void RegistrarRepExclusiones(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepExclusiones>(ventanas, QStringLiteral("TRepExclusiones"), global);
}
