/*
 * Hooks the dataset's events so that changes to its rows go to a custom event instead. The
 * handlers pass the operation and the row's first field in Parametro1 and Parametro2, and the
 * event answers in Retorno. Throwing data::Abort is what stops the dataset's own operation;
 * returning normally lets it go on. Preparar must come before each showing, as the handlers read
 * its settings.
 */
#include "scripting/U_EditorTablaScript.h"

#include "scripting/U_EventosScript.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Metadata.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

TEditorTablaScript::TEditorTablaScript(TGlobalC& global) : m_global(global) {
    data::Events& on = m_global.Datos().FsEditarTabla.on;
    on.beforeInsert = [this](data::ClientDataSet& ds) { AntesDeInsertar(ds); };
    on.beforeEdit = [this](data::ClientDataSet& ds) { AntesDeEditar(ds); };
    on.beforeDelete = [this](data::ClientDataSet& ds) { AntesDeBorrar(ds); };
}

// The handlers capture this object, so they must not stay on the dataset after it; the global
// object has to be alive still.
TEditorTablaScript::~TEditorTablaScript() {
    data::Events& on = m_global.Datos().FsEditarTabla.on;
    on.beforeInsert = {};
    on.beforeEdit = {};
    on.beforeDelete = {};
}

void TEditorTablaScript::Preparar(const QString& tabla, const QString& evento, const QString& campo1) {
    m_tabla = tabla.trimmed();
    m_evento = evento;
    m_campo1 = campo1.trimmed();
}

// An empty field name takes the first column; an empty list or an unknown field gives an empty
// text.
QString TEditorTablaScript::Campo1(const data::ClientDataSet& ds) const {
    if (ds.isEmpty())
        return {};
    const int i = m_campo1.isEmpty() ? 0 : ds.fieldIndex(m_campo1);
    return i < 0 ? QString() : ds.value(i).toString();
}

void TEditorTablaScript::Correr() {
    if (!EjecutarMostrandoError([this] {
            m_global.EjecutarEvento(m_evento);
            return true;
        }))
        throw data::Abort();
}

void TEditorTablaScript::AntesDeInsertar(data::ClientDataSet&) {
    m_global.Parametro1 = QStringLiteral("INSERT");
    Correr();
    // The event did the insert; the list's own is dropped.
    throw data::Abort();
}

void TEditorTablaScript::AntesDeEditar(data::ClientDataSet& ds) {
    m_global.Parametro1 = QStringLiteral("EDIT");
    m_global.Parametro2 = Campo1(ds);
    Correr();
    throw data::Abort();
}

void TEditorTablaScript::AntesDeBorrar(data::ClientDataSet& ds) {
    // Read before the event runs, so the DELETE below keeps this value even if the script changes
    // Parametro2.
    const QString valor = Campo1(ds);
    m_global.Parametro1 = QStringLiteral("DELETE");
    // Preset so that an event that leaves Retorno alone allows the delete, and an "N" from before
    // does not block it.
    m_global.Retorno = QStringLiteral("S");
    m_global.Parametro2 = valor;
    Correr();
    if (m_global.Retorno == QLatin1String("N"))
        throw data::Abort();
    if (m_tabla.isEmpty())
        return;
    interaction::Service& ui = interaction::service();
    if (!ui.confirm(QStringLiteral("Eliminar Registro"), interaction::Button::No))
        throw data::Abort();
    db::Attachment& base = m_global.Datos().BDActual;
    try {
        // Names cannot be bound as parameters, so they pass through the checked calls into the
        // text, while the value is bound.
        const QString tabla = data::checkedTableName(base, m_tabla);
        const QString campo = data::checkedColumnName(base, tabla, m_campo1);
        base.execute(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + campo +
                         QStringLiteral(" = ?"),
                     {valor});
    } catch (const db::Error&) {
        ui.warning(QStringLiteral("No se puede borrar el Registro porque está relacionado con otra tabla"));
        // Keeps the row in the list, since the table still has it.
        throw data::Abort();
    }
}
