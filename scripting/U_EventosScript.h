#pragma once

#include "app/U_ErrorEvento.h"

#include <QString>

#include <functional>
#include <memory>

class TFuncionesScript;

namespace db {
class Attachment;
} // namespace db

namespace script {
class Host;
class Unit;
} // namespace script

// Runs the custom events kept in SCRIPTS: each run on a fresh script object given the library,
// so an event may run another one to its end. The program calls it from TGlobalC.EjecutarEvento.
class TEventosScript {
public:
    using MostrarError = std::function<void(const QString& texto)>;
    // How deep events may run one another.
    static constexpr int kMaximoAnidados = 32;

    TEventosScript(db::Attachment& empresa, const TFuncionesScript& funciones, script::Host* dialogos,
                   MostrarError mostrarError);

    // True when the event was found, compiled and ran to its end; false without a message when
    // no row has that name (any case) or its text is empty; false after showing the compile
    // error's text (without its position). Errors while it runs reach the caller.
    bool EjecutarEvento(const QString& nombre);
    // The unit every event reads after its own: the objects a window gives scripts.
    void AsignarUnidadGlobal(std::shared_ptr<const script::Unit> unidad) { m_unidadGlobal = std::move(unidad); }

private:
    db::Attachment& m_empresa;
    const TFuncionesScript& m_funciones;
    script::Host* m_dialogos;
    MostrarError m_mostrarError;
    std::shared_ptr<const script::Unit> m_unidadGlobal;
    int m_anidados = 0;
};
