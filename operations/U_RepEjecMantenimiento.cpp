/*
 * Configures the shared maintenance report dialog for executed work: the constructor passes the
 * base class its kind, object name and title.
 */
#include "operations/U_RepEjecMantenimiento.h"

#include "platform/interaction/qt/ModalWindows.h"

TRepEjecMantenimiento::TRepEjecMantenimiento(TGlobalC& global, QWidget* parent)
    : TRepMantenimiento(global, TReporteMantenimiento::Ejecutado, QStringLiteral("TRepEjecMantenimiento"),
                        QStringLiteral("Ejecución de Mantenimiento"), parent) {}

void RegistrarRepEjecMantenimiento(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The factory holds `global` by reference, so that object must outlive the registration.
    ventanas.addDialog<TRepEjecMantenimiento>(QStringLiteral("TRepEjecMantenimiento"),
                                              [&global] { return std::make_unique<TRepEjecMantenimiento>(global); }, {},
                                              {});
}
