/*
 * Fixes the programmed variant of the shared maintenance dialog, with its name and title, and
 * registers the factory that builds it; the controls, keys and printing come from the base class,
 * so changes to them belong there.
 */
#include "operations/U_RepProgMantenimiento.h"

#include "platform/interaction/qt/ModalWindows.h"

TRepProgMantenimiento::TRepProgMantenimiento(TGlobalC& global, QWidget* parent)
    : TRepMantenimiento(global, TReporteMantenimiento::Programado, QStringLiteral("TRepProgMantenimiento"),
                        QStringLiteral("Programación de Mantenimiento"), parent) {}

void RegistrarRepProgMantenimiento(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TRepProgMantenimiento>(QStringLiteral("TRepProgMantenimiento"),
                                              [&global] { return std::make_unique<TRepProgMantenimiento>(global); }, {},
                                              {});
}
