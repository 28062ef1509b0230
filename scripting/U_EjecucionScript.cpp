/*
 * Compiles and runs the editor's text on one reused script object. During a stepped run the line
 * callback stays inside AlPausar while the windows remain live, so Ejecutar, Detener and Evaluar
 * can be called again from within the run. m_corriendo, m_pausar and m_frame tell those nested
 * calls what is going on.
 */
#include "scripting/U_EjecucionScript.h"

#include "scripting/U_EventosScript.h"
#include "scripting/U_FuncionesScript.h"

#include "platform/script/Script.h"

#include <QElapsedTimer>

TEjecucionScript::TEjecucionScript(const TFuncionesScript& funciones, script::Host* dialogos,
                                   std::shared_ptr<const script::Unit> unidadGlobal)
    : m_funciones(funciones), m_dialogos(dialogos), m_unidadGlobal(std::move(unidadGlobal)),
      m_script(std::make_unique<script::Script>()) {}

TEjecucionScript::~TEjecucionScript() = default;

TEjecucionScript::Fin TEjecucionScript::Ejecutar(const QString& texto, bool pasoAPaso) {
    if (m_corriendo) {
        if (!pasoAPaso)
            m_pausar = false;
        // A step leaves m_pausar as it was, so a stepped run stops again at its next line.
        if (EnPausa() && Reanudar)
            Reanudar();
        return Fin::EnCurso;
    }
    m_error.reset();
    script::Script& s = *m_script;
    s.clear();
    // The library and the global unit go in before compile, which has to resolve their names.
    m_funciones.Registrar(s);
    s.setHost(m_dialogos);
    s.setParent(m_unidadGlobal);
    s.setSource(texto);
    try {
        s.compile();
    } catch (const script::CompileError& e) {
        m_error = e;
        return Fin::ErrorCompilacion;
    }
    m_pausar = pasoAPaso;
    s.setLineCallback([this](const script::PausedFrame& frame) {
        if (!m_pausar || !AlPausar)
            return script::LineAction::Continue;
        m_frame = &frame;
        AlPausar(frame.line());
        // The frame is borrowed for this call only; clearing it ends EnPausa and sends Evaluar
        // back to the script.
        m_frame = nullptr;
        return script::LineAction::Continue;
    });
    if (AlCompilar)
        AlCompilar();
    QElapsedTimer reloj;
    reloj.start();
    m_corriendo = true;
    const bool bien = EjecutarMostrandoError([&s] {
        s.execute();
        return true;
    });
    m_corriendo = false;
    m_pausar = false;
    // Includes the time spent in pauses.
    m_milisegundos = reloj.elapsed();
    return bien ? Fin::Normal : Fin::Error;
}

void TEjecucionScript::Detener() {
    if (!m_corriendo)
        return;
    // Pauses go off and the cancel is placed before Reanudar, so the released run cannot stop for
    // the user again.
    m_pausar = false;
    m_script->cancel();
    if (EnPausa() && Reanudar)
        Reanudar();
}

QString TEjecucionScript::Evaluar(const QString& expresion) {
    try {
        return (m_frame ? m_frame->evaluate(expresion) : m_script->evaluate(expresion)).toString();
    } catch (const script::CompileError& e) {
        return e.message();
    } catch (const script::RuntimeError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}
