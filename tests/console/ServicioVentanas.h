#pragma once

#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <utility>
#include <vector>

// The double of the console's window tests: the windows registered in `ventanas` are shown for
// real, the others answered from the script, and every window asked for is recorded with its
// arguments.
class ServicioVentanas : public interaction::ScriptedService {
public:
    interaction::ModalWindows ventanas;
    std::vector<std::pair<QString, QVariantMap>> pedidas;

    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        pedidas.emplace_back(name, arguments);
        if (ventanas.contains(name))
            return ventanas.show(name, arguments);
        return ScriptedService::showModal(name, arguments);
    }
};
