/*
 * Decides which operations a user may run, from the grants stored as user and code pairs in
 * DEUSUARIOS. Single checks count the matching rows on each call and can show a refusal, while the
 * menu walk loads the user's codes once as a set and hides what they don't cover. The TGlobalC
 * methods only choose the connection and the user for these free functions.
 */
#include "app/U_Permisos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

namespace {

// Clears the hiding left by an earlier walk, so rights that have grown since then show their items
// again.
void MostrarTodo(std::vector<TMenuItem>& items) {
    for (TMenuItem& item : items) {
        item.Visible = true;
        MostrarTodo(item.Hijos);
    }
}

bool EsOculto(TMenuItem& item, const QSet<QString>& concedidos);

// Applies the rule to the children; true when the item has children and all of them count as
// hidden.
bool HijosOcultos(TMenuItem& item, const QSet<QString>& concedidos) {
    // An item without children yields false, so a plain entry with no code stays visible. The loop
    // has no early exit because each child must get its own visibility. For example, a separator
    // plus one refused item gives true, and adding a code-less entry gives false.
    bool todos = !item.Hijos.empty();
    for (TMenuItem& hijo : item.Hijos)
        if (!EsOculto(hijo, concedidos))
            todos = false;
    return todos;
}

// Whether a child counts as hidden, hiding it where the rule says so.
bool EsOculto(TMenuItem& item, const QSet<QString>& concedidos) {
    if (!item.Codigo.isEmpty()) {
        // A code settles the matter alone: the children of a coded item are not walked and keep
        // the visibility set by MostrarTodo.
        item.Visible = concedidos.contains(item.Codigo.toUpper());
        return !item.Visible;
    }
    if (item.EsSeparador())
        return true; // counts as hidden, keeps its visibility
    if (HijosOcultos(item, concedidos)) {
        item.Visible = false;
        return true;
    }
    return false;
}

} // namespace

QString MensajeOperacionNoValida(const QString& descripcion) {
    return QStringLiteral("Operación de ") + descripcion + QStringLiteral(" No Válida para el Usuario");
}

bool PermisoConcedido(db::Attachment& base, const QString& usuarioId, const QString& codigo) {
    return base.scalar(QStringLiteral("SELECT COUNT(*) AS PERMISOS FROM DEUSUARIOS WHERE USUID = ? AND CODIGO = ?"),
                       {usuarioId, codigo})
               .toLongLong() > 0;
}

bool ValidarPermisoEn(db::Attachment& base, const QString& usuarioId, const QString& codigo, bool mostrar) {
    if (PermisoConcedido(base, usuarioId, codigo))
        return true;
    if (mostrar) {
        const QString descripcion =
            base.scalar(QStringLiteral("SELECT DESCRIPCION FROM OPERACION WHERE CODIGO = ?"), {codigo}).toString();
        interaction::service().warning(MensajeOperacionNoValida(descripcion));
    }
    return false;
}

QSet<QString> CodigosConcedidos(db::Attachment& base, const QString& usuarioId) {
    db::Statement q(base, QStringLiteral("SELECT CODIGO FROM DEUSUARIOS WHERE USUID = ?"));
    q.bind(usuarioId);
    q.execute();
    QSet<QString> codigos;
    while (q.next())
        codigos.insert(q.asString(0).trimmed().toUpper());
    return codigos;
}

void AplicarPermisosMenu(std::vector<TMenuItem>& menu, const QSet<QString>& concedidos) {
    for (TMenuItem& superior : menu)
        MostrarTodo(superior.Hijos);
    // At the top level only the children count: an item's own code is not looked at, and one
    // without children is shown.
    for (TMenuItem& superior : menu)
        superior.Visible = !HijosOcultos(superior, concedidos);
}

bool TGlobalC::TienePermiso(const QString& codigo) const {
    return ValidaPermiso(codigo, true);
}

bool TGlobalC::ValidaPermiso(const QString& codigo, bool mostrarMensaje) const {
    return ValidarPermisoEn(m_datos.BDActual, UsuarioId, codigo, mostrarMensaje);
}

bool TGlobalC::ConsultaPermiso(const QString& codigo) const {
    return ValidaPermiso(codigo, false);
}

bool TGlobalC::TienePermisoContable(const QString& codigo, bool mostrarMensaje) const {
    return ValidarPermisoEn(m_datos.BDContable, UsuarioId, codigo, mostrarMensaje);
}

void TGlobalC::AplicarPermisosMenu(std::vector<TMenuItem>& menu, const QString& usuarioId) const {
    ::AplicarPermisosMenu(menu, CodigosConcedidos(m_datos.BDActual, usuarioId));
}
