#pragma once

#include <QString>

namespace db {
class Attachment;
}

// The password of a user of the company, set in the console's password window: the policy it
// must meet and its storing as the strong verifier the main program's login checks.
namespace UClaveUsuario {

// At least 8 characters, only the letters a to z and A to Z and the digits, and at least one
// lower-case letter, one upper-case letter and one digit.
bool CumplePoliticaClave(const QString& clave);

// Where the focus goes after "Aceptar": nowhere when the password was stored (the window closes).
enum class Foco { Aceptado, Nueva, Confirmacion };

// Checks the two entries and stores the strong verifier of the new password for the user; every
// refusal is shown as a warning, a refused statement as the database's text.
Foco Cambiar(db::Attachment& empresa, int usuid, const QString& nueva, const QString& confirmacion);

} // namespace UClaveUsuario
