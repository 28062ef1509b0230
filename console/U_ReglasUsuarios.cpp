/*
 * Hooks the record events of the users dataset so that posting and deleting follow the console's
 * own rules. An edited row passes the checks and goes on to the dataset's own update, while
 * inserts and deletions are written here in explicit transactions and the dataset is then read
 * again. Refusals are shown to the user and raised as data::Abort, which stops the pending
 * operation. The window is reached only through its view and the optional callbacks that give and
 * reread the inactive box.
 */
#include "console/U_ReglasUsuarios.h"

#include "app/U_Clave.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

namespace {

// Prefix of a per-user variable: for the user ANA the key is GUSUNUEVOANA, stored as "S".
const QString kUsuarioNuevo = QStringLiteral("GUSUNUEVO");

// Spaces around the name and letter case do not matter: " admin " counts as ADMIN, "ADMIN2" does
// not.
bool EsAdmin(const QString& nombre) {
    return nombre.trimmed().compare(u"ADMIN", Qt::CaseInsensitive) == 0;
}

} // namespace

// The handlers capture this object and use its references, so it must live as long as the dataset
// can still fire them.
TReglasUsuarios::TReglasUsuarios(TGlobalC& global, data::ClientDataSet& usuarios, TVentanaUsuarios& ventana)
    : m_global(global), m_usuarios(usuarios), m_ventana(ventana) {
    m_usuarios.on.beforePost = [this](data::ClientDataSet&) { AntesDeGrabar(); };
    m_usuarios.on.afterPost = [this](data::ClientDataSet& ds) {
        const QString nombre = ds.value(u"NOMBRE").toString();
        // Edits to ADMIN leave no log entry.
        if (!EsAdmin(nombre))
            m_global.GrabarLog(QStringLiteral("102"), QStringLiteral("Editar Usuario No. ") + nombre);
    };
    m_usuarios.on.beforeDelete = [this](data::ClientDataSet&) { AntesDeBorrar(); };
    // A conflict gets a hint to refresh the row first; other failures show the engine's own
    // message.
    m_usuarios.on.onUpdateError = [](data::ClientDataSet&, data::UpdateError& e) {
        if (e.refusal == data::Refusal::Conflict)
            interaction::service().warning(QStringLiteral(
                "Posiblemente otro usuario está editando este registro. Si no es así pulse el botón refrescar antes "
                "de editarlo"));
        else
            interaction::service().error(e.message);
    };
}

// Returns no value for a null id, a missing row or a database error alike, so a caller must not
// take an empty result for "active".
std::optional<bool> TReglasUsuarios::Inactivo(const QVariant& usuid) const {
    if (usuid.isNull())
        return std::nullopt;
    try {
        db::Statement q(m_usuarios.attachment(), QStringLiteral("SELECT INACTIVO FROM USUARIOS WHERE USUID = ?"));
        q.bind(usuid);
        q.execute();
        if (!q.next())
            return std::nullopt;
        const bool inactivo = q.asString(0).trimmed() == u"S";
        q.close();
        return inactivo;
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

// Shows the warning itself, so a caller only has to stop when this returns false.
bool TReglasUsuarios::PermisosEditables() const {
    if (!EsAdmin(m_usuarios.value(u"NOMBRE").toString()))
        return true;
    interaction::service().warning(QStringLiteral("No se pueden modificar los permisos del Usuario ADMIN"));
    return false;
}

// Both texts are checked trimmed, so a name made only of spaces counts as empty. Each refusal puts
// the focus on the field to correct before it aborts.
void TReglasUsuarios::AntesDeGrabar() {
    interaction::Service& ui = interaction::service();
    const QString nombre = m_usuarios.value(u"NOMBRE").toString().trimmed();
    const QString descripcion = m_usuarios.value(u"DESCRIPCION").toString().trimmed();
    if (nombre.isEmpty()) {
        ui.warning(QStringLiteral("Debe asignar Nombre al Usuario"));
        m_ventana.Vista->focus(QStringLiteral("EdCampo1"));
        throw data::Abort();
    }
    if (descripcion.isEmpty()) {
        ui.warning(QStringLiteral("Debe Digitar la Descripción del Usuario"));
        m_ventana.Vista->focus(QStringLiteral("EdDescripcion"));
        throw data::Abort();
    }
    // Without the callback the user is stored as active, "N".
    const QString inactivo = m_ventana.Inactivo && m_ventana.Inactivo() ? QStringLiteral("S") : QStringLiteral("N");
    if (m_usuarios.state() == data::State::Insert) {
        Insertar(nombre, descripcion, inactivo);
        return;
    }
    // The state is stored at once; the name and description go with the row's own update, which
    // finds the row by its original values and so refuses a change another user made first. The
    // box reads the state from the database, so the row's own copy of it is left as read.
    m_usuarios.attachment().execute(QStringLiteral("UPDATE USUARIOS SET INACTIVO = ? WHERE USUID = ?"),
                                    {inactivo, m_usuarios.value(u"USUID")});
    if (m_ventana.LeerInactivo)
        m_ventana.LeerInactivo();
}

void TReglasUsuarios::Insertar(const QString& nombre, const QString& descripcion, const QString& inactivo) {
    try {
        db::Transaction transaccion(m_usuarios.attachment(), m_global.Transaccion);
        db::Statement q(
            m_usuarios.attachment(),
            QStringLiteral("INSERT INTO USUARIOS (NOMBRE, CLAVE, DESCRIPCION, INACTIVO) VALUES (?, '', ?, ?)"));
        q.bind(nombre, descripcion, inactivo);
        q.execute(transaccion);
        // Written in the same transaction as the user row, so the commit stores both together.
        m_global.GrabaVariable(transaccion, kUsuarioNuevo + nombre, QStringLiteral("S"));
        transaccion.commit();
    } catch (const db::Error&) {
        interaction::service().error(QStringLiteral("Error al insertar Usuario ") + nombre +
                                     QStringLiteral(", posiblemente ya Existe!!!"));
        m_ventana.Vista->focus(QStringLiteral("EdCampo1"));
        throw data::Abort();
    }
    // The user is stored: the dataset drops its own copy and shows the stored row.
    m_usuarios.cancel();
    m_usuarios.refresh();
    // The row is found again by name because the insert did not bring back its new USUID.
    m_usuarios.locate(QStringLiteral("NOMBRE"), {nombre}, data::CaseInsensitive);
    m_global.GrabarLog(QStringLiteral("101"), QStringLiteral("Insertar Usuario ") + nombre);
}

// Each path ends in data::Abort, even the successful one: the rows are deleted here by SQL, so the
// dataset must not run its own delete afterwards.
void TReglasUsuarios::AntesDeBorrar() {
    interaction::Service& ui = interaction::service();
    const QString nombre = m_usuarios.value(u"NOMBRE").toString().trimmed();
    if (EsAdmin(nombre)) {
        ui.warning(QStringLiteral("No puede borrar el Usuario ADMIN"));
        throw data::Abort();
    }
    if (!ui.confirm(QStringLiteral("Eliminar Usuario"), interaction::Button::No))
        throw data::Abort();
    // The rights and the permitted groups and warehouses belong to the user and go with it; the
    // user's settings stay.
    const QVariant usuid = m_usuarios.value(u"USUID");
    try {
        db::Transaction transaccion(m_usuarios.attachment(), m_global.Transaccion);
        // USUARIOS comes last, after the tables whose rows carry its USUID.
        for (const char* tabla : {"DEUSUARIOS", "GRUPMATPERMITIDOS", "SERVPERMITIDOS", "USUARIOS"}) {
            db::Statement q(m_usuarios.attachment(),
                            QStringLiteral("DELETE FROM ") + QLatin1String(tabla) + QStringLiteral(" WHERE USUID = ?"));
            q.bind(usuid);
            q.execute(transaccion);
        }
        // Reached only when all four deletions worked; an error in one of them skips the commit.
        transaccion.commit();
    } catch (const db::Error&) {
        ui.warning(QStringLiteral("Usuario tiene movimiento. No se puede Eliminar!!!"));
        Releer();
        throw data::Abort();
    }
    // Stored: the rows read again no longer hold the user.
    Releer();
    m_global.GrabarLog(QStringLiteral("100"), QStringLiteral("Borrar Usuario ") + nombre);
    throw data::Abort();
}

void TReglasUsuarios::Releer() {
    m_usuarios.refresh();
    if (m_ventana.LeerInactivo)
        m_ventana.LeerInactivo();
}

// Copies only the rights in DEUSUARIOS from the source user; the permitted groups and warehouses
// and the inactive state are not taken over.
bool TReglasUsuarios::Copiar(int fuente, const QString& nombre, const QString& descripcion, const QString& clave) {
    db::Attachment& empresa = m_usuarios.attachment();
    int nuevo = 0;
    try {
        db::Transaction transaccion(empresa, m_global.Transaccion);
        db::Statement q(empresa, QStringLiteral("INSERT INTO USUARIOS (NOMBRE, DESCRIPCION, CLAVE) VALUES (?, ?, '') "
                                                "RETURNING USUID"));
        q.bind(nombre, descripcion);
        q.execute(transaccion);
        // The id comes from RETURNING, so it can be read only after the statement has run.
        nuevo = q.asInt(0);
        db::Statement derechos(empresa, QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) SELECT ?, CODIGO FROM "
                                                       "DEUSUARIOS WHERE USUID = ? ORDER BY DEUSUID"));
        // The new id fills the selected column and the source id the WHERE: with 57 and 12, each
        // right of 12 is inserted again under 57.
        derechos.bind(nuevo, fuente);
        derechos.execute(transaccion);
        transaccion.commit();
    } catch (const db::Error&) {
        // The id may already be set when copying the rights or the commit fails; back at 0 it
        // marks the whole copy as failed.
        nuevo = 0;
    }
    m_global.GrabaVariable(kUsuarioNuevo + nombre, QStringLiteral("S"));
    if (nuevo == 0) {
        interaction::service().error(QStringLiteral("Error al Crear el Usuario. Probablemente ya Exista"));
        return false;
    }
    // The password is set after the commit, once the row exists for good; with an empty one the
    // user keeps the '' from the insert.
    if (!clave.isEmpty())
        TClave::AsignarClave(empresa, nuevo, clave);
    m_usuarios.refresh();
    return true;
}
