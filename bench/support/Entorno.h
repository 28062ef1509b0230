#pragma once

#include "platform/db/Client.h"
#include "platform/interaction/ScriptedService.h"

#include <chrono>
#include <functional>

namespace benchsupport {

// What a benchmark program sets up before its databases: the embedded engine's root and the
// scripted interaction service, current while the object lives (its messages can be read in ui).
struct Entorno {
    Entorno() { db::Client::setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT)); }
    interaction::ScriptedService ui;
    interaction::ScopedService alcance{ui};
};

// The seconds the work takes, by the steady clock.
inline double Segundos(const std::function<void()>& trabajo) {
    const auto t0 = std::chrono::steady_clock::now();
    trabajo();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace benchsupport
