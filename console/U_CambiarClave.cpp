/*
 * Takes a new supervisor password typed twice and closes as accepted only when
 * UClaveSupervisor::Cambiar reports success.
 */
#include "console/U_CambiarClave.h"

#include "app/U_GlobalC.h"
#include "console/U_ClaveSupervisor.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QLineEdit>

TCambiarClave::TCambiarClave(TGlobalC& global, QWidget* parent)
    : TDialogoClaves(QStringLiteral("Cambiar Contraseña Supervisor"), QString(), QStringLiteral("CONTRASEÑA"),
                     QStringLiteral("CONFIRMAR CONTRASEÑA"), parent),
      m_global(global) {
    setObjectName(QStringLiteral("CambiarClave"));
}

// Nothing is compared here: both texts go to Cambiar, and on false they stay as typed for another
// try.
void TCambiarClave::BtnAceptarClick() {
    if (UClaveSupervisor::Cambiar(m_global, EdClave->text(), EdConfirmar->text())) {
        accept();
        return;
    }
    EdClave->setFocus();
}

void RegistrarCambiarClave(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.add(QStringLiteral("TCambiarClave"), [&global](const QVariantMap&) {
        // A window per showing means no typed password is carried to the next.
        TCambiarClave ventana(global);
        return interaction::ModalResult{ventana.exec() == QDialog::Accepted, {}};
    });
}
