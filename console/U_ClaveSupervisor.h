#pragma once

#include <QString>

class TGlobalC;

// The supervisor password of the console, the setting CLAVESV of the administration database
// (found without regard to the key's case). It is stored as the strong verifier of TClave; a value
// written by an older installation in the clear is compared exactly and replaced by the strong
// form once it matched. Neither the password nor its verifier is ever shown or logged.
namespace UClaveSupervisor {

// Whether a supervisor password is set (a non-empty CLAVESV).
bool Definida(const TGlobalC& global);
// Whether the typed text is the supervisor password; false when none is set.
bool Comprobar(const TGlobalC& global, const QString& clave);
// The supervisor check of the prompts: sets the supervisor flag when the text is the password,
// else says "Password Incorrecto!!!" as an error and clears it.
bool Aceptar(const TGlobalC& global, bool& supervisor, const QString& clave);
// Stores the password in the strong form (the row is made when missing).
void Grabar(const TGlobalC& global, const QString& clave);
// The change of the password: when both texts differ, says "La Contraseña de Confirmación no
// Coincide" and stores nothing; otherwise stores it. No rule on length or characters applies.
bool Cambiar(const TGlobalC& global, const QString& clave, const QString& confirmacion);

} // namespace UClaveSupervisor
