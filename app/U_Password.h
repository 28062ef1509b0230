#pragma once

#include <QString>

class TGlobalC;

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
// "Cancelar": no user.
void Cancelar(TGlobalC& global);

} // namespace TPassword
