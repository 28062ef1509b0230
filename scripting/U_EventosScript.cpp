/*
 * Looks up an event's text by name, compiles it on a script object of its own and executes it. As
 * that object is local, an event started from within another leaves the outer one's program alone;
 * the two share only the nesting count, the library, the host and the global unit.
 */
#include "scripting/U_EventosScript.h"

#include "scripting/U_FuncionesScript.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/script/Script.h"

TEventosScript::TEventosScript(db::Attachment& empresa, const TFuncionesScript& funciones, script::Host* dialogos,
                               MostrarError mostrarError)
    : m_empresa(empresa), m_funciones(funciones), m_dialogos(dialogos), m_mostrarError(std::move(mostrarError)) {}

bool TEventosScript::EjecutarEvento(const QString& nombre) {
    db::Statement consulta(m_empresa,
                           QStringLiteral("SELECT CONSCRIPT FROM SCRIPTS WHERE UPPER(NOMSCRIPT) = UPPER(?)"));
    consulta.bind(nombre);
    consulta.execute();
    QString texto;
    if (consulta.next()) {
        texto = consulta.value(0).toString();
        consulta.close();
    }
    if (texto.isEmpty())
        return false;

    if (m_anidados >= kMaximoAnidados)
        throw script::RuntimeError(QStringLiteral("Demasiados eventos anidados: el evento %1 excede %2 niveles")
                                       .arg(nombre)
                                       .arg(kMaximoAnidados));
    // Lowers the count on each way out, including a compile error and an exception from execute.
    // The test above lets 32 levels run and throws at the 33rd.
    struct Nivel {
        int& n;
        explicit Nivel(int& contador) : n(contador) { ++n; }
        ~Nivel() { --n; }
    } nivel(m_anidados);

    script::Script programa;
    programa.clear();
    m_funciones.Registrar(programa);
    programa.setHost(m_dialogos);
    programa.setParent(m_unidadGlobal);
    programa.setSource(texto);
    try {
        programa.compile();
    } catch (const script::CompileError& error) {
        m_mostrarError(error.message());
        return false;
    }
    programa.execute();
    return true;
}
