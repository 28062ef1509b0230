/*
 * Changes a user's password after two checks in a fixed order: both entries must be equal, then
 * the new one must meet the policy. Only then does TClave::AsignarClave store it, and a database
 * error is shown here instead of being passed on. The returned value tells the window which field
 * to go back to, or that it may close.
 */
#include "console/U_ClaveUsuario.h"

#include "app/U_Clave.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QRegularExpression>

namespace UClaveUsuario {

bool CumplePoliticaClave(const QString& clave) {
    // A match here refuses the password. Everything outside the plain letters and digits counts,
    // so a space, "ñ" or "á" is refused too: "Abcdefg1" passes, "Abcdefñ1" does not.
    static const QRegularExpression especial(QStringLiteral("[^a-zA-Z0-9]"));
    static const QRegularExpression minuscula(QStringLiteral("[a-z]"));
    static const QRegularExpression mayuscula(QStringLiteral("[A-Z]"));
    static const QRegularExpression digito(QStringLiteral("[0-9]"));
    return clave.size() >= 8 && !especial.match(clave).hasMatch() && minuscula.match(clave).hasMatch() &&
           mayuscula.match(clave).hasMatch() && digito.match(clave).hasMatch();
}

Foco Cambiar(db::Attachment& empresa, int usuid, const QString& nueva, const QString& confirmacion) {
    interaction::Service& ui = interaction::service();
    if (nueva != confirmacion) {
        ui.warning(QStringLiteral("Confirmación de la Contraseña No Coincide!!!"));
        return Foco::Confirmacion;
    }
    if (!CumplePoliticaClave(nueva)) {
        ui.warning(QStringLiteral("La nueva contraseña NO es Valida.\n\rDebe cumplir las Siguientes Condiciones: "
                                  "\n\r - Minimo 8 caracteres. \n\r - Debe contener al Menos una Mayuscula \n\r - "
                                  "Debe contener al Menos una Minuscula.\n\r - Debe contener al Menos un Número.\n\r "
                                  "- NO puede contener Caracteres Especiales."));
        return Foco::Nueva;
    }
    try {
        TClave::AsignarClave(empresa, usuid, nueva);
    } catch (const db::Error& e) {
        ui.error(e.message());
        return Foco::Nueva;
    }
    return Foco::Aceptado;
}

} // namespace UClaveUsuario
