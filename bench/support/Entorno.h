#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/db/Services.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"

#include <chrono>
#include <algorithm>
#include <functional>
#include <iostream>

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

// The same database, whose writes then need not wait for the disk, which the machine shares, so
// that a benchmark's floor and its posting are measured alike.
inline void CrearBaseSinEspera(db::Attachment& base, const db::Credentials& credenciales, const QString& ruta,
                               schema::Database tipo) {
    CrearBase(base, credenciales, ruta, tipo);
    base.close();
    db::Services(QString(), credenciales).setForcedWrites(ruta, false);
    base.open();
}

// The seconds the work takes, by the steady clock.
inline double Segundos(const std::function<void()>& trabajo) {
    const auto t0 = std::chrono::steady_clock::now();
    trabajo();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The rounds of a posting benchmark: each runs the floor, then the posting, then the reversal
// that puts the data back (not timed); the best time of each over the rounds is printed with
// their ratio, the machine being shared.
inline void RondasContraPiso(int rondas, const std::function<double()>& piso, const std::function<double(bool)>& asentar) {
    double mejorPiso = 1e9, mejorAsiento = 1e9;
    for (int r = 1; r <= rondas; ++r) {
        const double p = piso();
        const double a = asentar(true);
        asentar(false);
        mejorPiso = std::min(mejorPiso, p);
        mejorAsiento = std::min(mejorAsiento, a);
        std::cout << "round " << r << ": floor " << p << " s, posting " << a << " s\n";
    }
    std::cout << "best floor " << mejorPiso << " s, best posting " << mejorAsiento << " s, ratio "
              << mejorAsiento / mejorPiso << " (at most 2 expected)\n";
}

} // namespace benchsupport
