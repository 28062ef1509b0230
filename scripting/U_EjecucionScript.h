#pragma once

#include "platform/script/Errors.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TFuncionesScript;

namespace script {
class Host;
class PausedFrame;
class Script;
class Unit;
} // namespace script

// The event editor's own script object and its runs: the library and the global unit given to it,
// the text compiled, run without pauses or stepped line by line, and expressions evaluated in the
// paused routine (or against the last compiled text). Free of windows: the editor gives the wait
// of a pause (AlPausar, which returns once Reanudar was called) and shows what a run answers.
class TEjecucionScript {
public:
    enum class Fin { ErrorCompilacion, Error, Normal, EnCurso };

    TEjecucionScript(const TFuncionesScript& funciones, script::Host* dialogos,
                     std::shared_ptr<const script::Unit> unidadGlobal);
    ~TEjecucionScript();
    TEjecucionScript(const TEjecucionScript&) = delete;
    TEjecucionScript& operator=(const TEjecucionScript&) = delete;

    // Before each stepped line: the line (from 1); it waits, keeping the windows live, until
    // Reanudar is called.
    std::function<void(int linea)> AlPausar;
    std::function<void()> Reanudar;
    // After a successful compile, before the run starts.
    std::function<void()> AlCompilar;

    // Runs the text. While a run is in progress (a button pressed during a pause) nothing new
    // starts: "run" takes the pauses away for the rest of the run, both end the current pause, and
    // the answer is EnCurso.
    Fin Ejecutar(const QString& texto, bool pasoAPaso);
    // Stops the run in progress before its next line (the editor is closing).
    void Detener();

    bool Corriendo() const noexcept { return m_corriendo; }
    bool EnPausa() const noexcept { return m_frame != nullptr; }
    // The compile error of the last run, when it did not compile.
    const std::optional<script::CompileError>& ErrorCompilacion() const noexcept { return m_error; }
    // How long the last run took.
    qint64 Milisegundos() const noexcept { return m_milisegundos; }

    // The expression's value as text: in the paused routine during a pause, otherwise against the
    // globals of the last text compiled. The error's text when it cannot be evaluated.
    QString Evaluar(const QString& expresion);

private:
    const TFuncionesScript& m_funciones;
    script::Host* m_dialogos;
    std::shared_ptr<const script::Unit> m_unidadGlobal;
    std::unique_ptr<script::Script> m_script;
    std::optional<script::CompileError> m_error;
    const script::PausedFrame* m_frame = nullptr;
    bool m_corriendo = false;
    bool m_pausar = false;
    qint64 m_milisegundos = 0;
};
