#pragma once

#include "app/U_PrincipalAc.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"

#include <QAction>

// The test double as the main window sees it: the windows registered by their class names are
// the ones it may open, so it enables their menu items.
class Registradas : public interaction::ScriptedService {
public:
    explicit Registradas(const interaction::ModalWindows& ventanas) : m_ventanas(ventanas) {}
    bool hasModal(const QString& name) const override { return m_ventanas.contains(name); }

private:
    const interaction::ModalWindows& m_ventanas;
};

// Whether the main window, shown with the windows registered, enables the item that opens `clase`.
inline bool MenuHabilitado(TGlobalC& global, const interaction::ModalWindows& ventanas, const QString& clase) {
    Registradas registradas(ventanas);
    interaction::ScopedService alcance(registradas);
    TGLobalAC contable{global};
    TGlobalI compras;
    TPrincipalAc principal(global, contable, compras);
    principal.show();
    return principal.Accion(clase)->isEnabled();
}
