#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace benchsupport {

// What a benchmark program sets up before its databases: the embedded engine's root and the
// scripted interaction service, current while the object lives (its messages can be read in ui).
struct Entorno {
    Entorno() { db::Client::setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT)); }
    interaction::ScriptedService ui;
    interaction::ScopedService alcance{ui};
};

// Creates a database of the kind from the structure scripts at `ruta` and leaves it open on
// `base`, made as the connections' user, who then owns its tables.
inline void CrearBase(db::Attachment& base, const db::Credentials& credenciales, const QString& ruta,
                      schema::Database tipo) {
    base.setCredentials(credenciales);
    base.setLocation(ruta);
    schema::createDatabase(base, schema::builtInScript(tipo));
}

// The seconds the work takes, by the steady clock.
inline double Segundos(const std::function<void()>& trabajo) {
    const auto t0 = std::chrono::steady_clock::now();
    trabajo();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The median of the rounds' times.
inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace benchsupport
