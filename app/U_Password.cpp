/*
 * Decides whether a name and password may become the current user, and answers with the field to
 * type again. Aceptar and AceptarFijo wrap the two checks, turning database errors into a message,
 * and both checks share ClaveCorrecta, which also renews old verifiers. UsuarioId and
 * UsuarioNombre are set as the last step, after the checks have passed.
 */
#include "app/U_Password.h"

#include "app/U_Clave.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

namespace TPassword {

namespace {

// The order of the checks decides which warning appears: missing name, unknown name, inactive
// user, then password. Aceptar has already put the name in capitals, and the query compares it
// with NOMBRE exactly.
Foco Comprobar(TGlobalC& global, const QString& nombre, const QString& clave) {
    interaction::Service& ui = interaction::service();
    if (nombre.isEmpty()) {
        ui.warning(QStringLiteral("Debe Digitar Usuario"));
        return Foco::Usuario;
    }
    // Used just to choose the message when the password is left empty; it does not let the user
    // in.
    const bool usuarioNuevo = global.LeeVariable(QStringLiteral("GUSUNUEVO") + nombre.trimmed()) == QStringLiteral("S");

    db::Attachment& empresa = global.Datos().BDActual;
    db::Statement q(empresa, QStringLiteral("SELECT USUID, CLAVE, INACTIVO, NOMBRE FROM USUARIOS WHERE NOMBRE = ?"));
    q.bind(nombre);
    q.execute();
    if (!q.next()) {
        ui.warning(QStringLiteral("Usuario ") + nombre + QStringLiteral(" NO EXISTE!!!"));
        return Foco::Usuario;
    }
    const int usuid = q.asInt(0);
    const QString almacenado = q.asString(1);
    const QString inactivo = q.asString(2);
    const QString nombreUsuario = q.asString(3);
    q.close();
    if (inactivo == QStringLiteral("S")) {
        ui.warning(QStringLiteral("El Usuario ") + nombre + QStringLiteral(" ESTA INACTIVO!!!"));
        return Foco::Usuario;
    }
    // An empty password is never accepted, whatever the stored verifier.
    if (clave.trimmed().isEmpty()) {
        ui.warning(usuarioNuevo ? QStringLiteral("Debe Asignar una Contraseña en el Modulo de Administración para "
                                                 "poder Ingresar.")
                                : QStringLiteral("Password Incorrecto!!!"));
        return Foco::Clave;
    }
    if (!ClaveCorrecta(empresa, usuid, almacenado, clave)) {
        ui.warning(QStringLiteral("Password Incorrecto!!!"));
        return Foco::Clave;
    }
    global.UsuarioId = QString::number(usuid);
    // The name as the table holds it, not as it was typed.
    global.UsuarioNombre = nombreUsuario;
    return Foco::Aceptado;
}

Foco ComprobarFijo(TGlobalC& global, const QString& nombre, const QString& clave) {
    interaction::Service& ui = interaction::service();
    db::Attachment& empresa = global.Datos().BDActual;
    db::Statement q(empresa, QStringLiteral("SELECT USUID, CLAVE, NOMBRE FROM USUARIOS WHERE UPPER(NOMBRE) = ?"));
    q.bind(nombre.trimmed().toUpper());
    q.execute();
    if (!q.next()) {
        ui.warning(QStringLiteral("Password Incorrecto!!!"));
        return Foco::Clave;
    }
    const int usuid = q.asInt(0);
    const QString almacenado = q.asString(1).trimmed();
    const QString nombreUsuario = q.asString(2);
    q.close();
    // Both signs must be missing. An empty CLAVE with a salt row goes to the normal check below,
    // and the salt is looked up here just when CLAVE is empty. In this branch the typed password
    // is not used.
    if (almacenado.isEmpty() && !TClave::LeerSal(empresa, usuid)) {
        // Without a password he is let in only once he has set one.
        if (!ui.showModal(QStringLiteral("TCambiarClaveUsu"), {{QStringLiteral("usuid"), usuid}}).accepted)
            return Foco::Clave;
    } else if (clave.trimmed().isEmpty() || !ClaveCorrecta(empresa, usuid, almacenado, clave)) {
        ui.warning(QStringLiteral("Password Incorrecto!!!"));
        return Foco::Clave;
    }
    global.UsuarioId = QString::number(usuid);
    global.UsuarioNombre = nombreUsuario;
    return Foco::Aceptado;
}

} // namespace

bool ClaveCorrecta(db::Attachment& empresa, int usuid, const QString& almacenado, const QString& clave) {
    if (clave.trimmed().isEmpty())
        return false;
    const bool fuerte = TClave::EsFuerte(almacenado);
    // The strong form is verified without the salt row, so that query is spared.
    const std::optional<qint64> sal = fuerte ? std::nullopt : TClave::LeerSal(empresa, usuid);
    if (!TClave::Verificar(clave, almacenado, sal, usuid))
        return false;
    // This is the moment when the plain password is at hand and known to be right, which the
    // renewal needs.
    if (!fuerte)
        TClave::AsignarClave(empresa, usuid, clave);
    return true;
}

Foco AceptarFijo(TGlobalC& global, const QString& usuario, const QString& clave) {
    // Cleared before the check, so a refusal or a database error leaves no current user. Aceptar
    // does not do this: after a refusal there, the earlier user stays.
    global.UsuarioId.clear();
    try {
        return ComprobarFijo(global, usuario, clave);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return Foco::Clave;
    }
}

Foco Aceptar(TGlobalC& global, const QString& usuario, const QString& clave) {
    try {
        return Comprobar(global, usuario.toUpper(), clave);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return Foco::Usuario;
    }
}

void Cancelar(TGlobalC& global) {
    // Just the id is cleared; UsuarioNombre keeps its last value.
    global.UsuarioId.clear();
}

} // namespace TPassword
