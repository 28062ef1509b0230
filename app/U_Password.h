#pragma once

#include <QString>

class TGlobalC;

namespace db {
class Attachment;
}

// What the login dialog "Inicio de Sesión" does with its two fields: the checks of "Aceptar"
// and the result of "Cancelar". The window only forwards the fields and moves the focus.
namespace TPassword {

// Where the focus goes after "Aceptar": nowhere when the user was accepted (the dialog closes),
// else the field to type again.
enum class Foco { Aceptado, Usuario, Clave };

// Checks the user and password on the open company; every refusal is shown as a warning. On
// acceptance UsuarioId and UsuarioNombre are set; a verifier of the old form is replaced by the
// strong one.
Foco Aceptar(TGlobalC& global, const QString& usuario, const QString& clave);
// The verifier step of the login for a user's stored CLAVE: the strong form, or the old weighted
// sum with the user's salt row ("NV" + id). A verifier of the old form is replaced by the strong
// one at its success. An empty password is never right.
bool ClaveCorrecta(db::Attachment& empresa, int usuid, const QString& almacenado, const QString& clave);

// The console's prompt of a fixed user (ADMIN): the current user is cleared, then set only when
// the password is right ("Password Incorrecto!!!" as a warning otherwise). The login's messages
// about an unknown, new or inactive user are not given, so that an inactive ADMIN still reaches
// the console that can reactivate him. A user without a password (no CLAVE, no salt row) is not
// let in on any entry: he first sets one in the password window "TCambiarClaveUsu" (argument
// "usuid"), and becomes the current user once it is stored.
Foco AceptarFijo(TGlobalC& global, const QString& usuario, const QString& clave);
// "Cancelar": no user.
void Cancelar(TGlobalC& global);

} // namespace TPassword
