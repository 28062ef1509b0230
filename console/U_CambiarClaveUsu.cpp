/*
 * Changes the password of one user in the current database. The registration passes the user's id
 * and name to Preparar, and the accept handler lets UClaveUsuario::Cambiar judge the two entries
 * and say where the focus goes next.
 */
#include "console/U_CambiarClaveUsu.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "console/U_ClaveUsuario.h"
#include "console/U_Datos.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QLineEdit>

TCambiarClaveUsu::TCambiarClaveUsu(TGlobalC& global, TDatos& datos, QWidget* parent)
    : TDialogoClaves(QStringLiteral("Cambiar Contraseña"), QStringLiteral("Contraseña "),
                     QStringLiteral("Nueva Contraseña"), QStringLiteral("Confirme Nueva Contraseña"), parent),
      m_global(global), m_datos(datos) {
    setObjectName(QStringLiteral("CambiarClaveUsu"));
}

// Must run before each showing, because the window is kept and would otherwise still hold the
// previous user's id.
void TCambiarClaveUsu::Preparar(int usuid, const QString& nombre) {
    m_usuid = usuid;
    setWindowTitle(QStringLiteral("Cambiar Contraseña: ") + nombre);
}

void TCambiarClaveUsu::BtnAceptarClick() {
    switch (UClaveUsuario::Cambiar(m_global.Datos().BDActual, m_usuid, EdClave->text(), EdConfirmar->text())) {
    case UClaveUsuario::Foco::Aceptado:
        try {
            // The user list is reopened only if it was already open. By now the change has been
            // accepted, so an error here is shown and the window still closes.
            if (m_datos.TUsuarios.isActive())
                TDatos::Abrir(m_datos.TUsuarios);
        } catch (const db::Error& e) {
            interaction::service().error(e.message());
        }
        accept();
        break;
    case UClaveUsuario::Foco::Nueva:
        EdClave->setFocus();
        break;
    case UClaveUsuario::Foco::Confirmacion:
        EdConfirmar->setFocus();
        break;
    }
}

void RegistrarCambiarClaveUsu(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos) {
    ventanas.addDialog<TCambiarClaveUsu>(
        QStringLiteral("TCambiarClaveUsu"),
        [&global, &datos] { return std::make_unique<TCambiarClaveUsu>(global, datos); },
        [](TCambiarClaveUsu& ventana, const QVariantMap& argumentos) {
            // A missing "usuid" converts to 0, so callers must pass it.
            ventana.Preparar(argumentos.value(QStringLiteral("usuid")).toInt(),
                             argumentos.value(QStringLiteral("nombre")).toString());
        },
        {});
}
