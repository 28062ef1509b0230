#pragma once

#include "platform/interaction/qt/ModalWindows.h"
#include "platform/interaction/ScriptedService.h"

// The test double as the main window sees it: the windows registered by their class names are
// the ones it may open, so it enables their menu items.
class Registradas : public interaction::ScriptedService {
public:
    explicit Registradas(const interaction::ModalWindows& ventanas) : m_ventanas(ventanas) {}
    bool hasModal(const QString& name) const override { return m_ventanas.contains(name); }

private:
    const interaction::ModalWindows& m_ventanas;
};
