/*
 * Asks for the mail account and suggests the sender address from the user name. Each showing
 * starts from empty fields through showEvent; leaving the user field triggers the suggestion, and
 * Return walks the three fields before accepting. Valores then reports the fields together with
 * the cancel flag, so a caller tells a cancelled window by that flag.
 */
#include "app/U_UserPassEmail.h"

#include "app/U_Correo.h"
#include "app/U_GlobalC.h"
#include "app/U_ParametrosUsuario.h"
#include "app/U_Ventanas.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TUserPassEmail::TUserPassEmail(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TUserPassEmail"));
    setWindowTitle(QStringLiteral("Inicio de Sesión Mail"));
    auto* raiz = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EdUsuario = new QLineEdit(this);
    EdUsuario->setObjectName(QStringLiteral("EdUsuario"));
    EdPassWord = new QLineEdit(this);
    EdPassWord->setObjectName(QStringLiteral("EdPassWord"));
    EdPassWord->setEchoMode(QLineEdit::Password);
    EdPassWord->setMaxLength(TClaveCorreo::LargoMaximo);
    EdMail = new QLineEdit(this);
    EdMail->setObjectName(QStringLiteral("EdMail"));
    campos->addRow(QStringLiteral("Usuario"), EdUsuario);
    campos->addRow(QStringLiteral("Contraseña"), EdPassWord);
    campos->addRow(QStringLiteral("Correo Elect."), EdMail);
    raiz->addLayout(campos);
    auto* botones = new QHBoxLayout;
    btnAceptar = BotonDialogo(this, botones, "btnAceptar", QStringLiteral("Aceptar"));
    btnCancelar = BotonDialogo(this, botones, "btnCancelar", QStringLiteral("Cancelar"));
    raiz->addLayout(botones);
    connect(btnAceptar, &QPushButton::clicked, this, [this] { accept(); });
    // Only this button sets the flag. Esc and the close box reach reject() by themselves and leave
    // it false, so Valores then still reports the typed text as not cancelled.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        m_cancelado = true;
        reject();
    });
    for (QLineEdit* caja : {EdUsuario, EdPassWord, EdMail})
        caja->installEventFilter(this);
}

QVariantMap TUserPassEmail::Valores() const {
    return {{QStringLiteral("usuario"), EdUsuario->text().trimmed()},
            {QStringLiteral("clave"), EdPassWord->text().trimmed()},
            {QStringLiteral("correo"), EdMail->text().trimmed()},
            {QStringLiteral("cancelado"), m_cancelado}};
}

void TUserPassEmail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The same window object serves later showings, so a cancel or a password from the last one
    // would otherwise carry over.
    m_cancelado = false;
    EdUsuario->clear();
    EdPassWord->clear();
    EdMail->clear();
    EdUsuario->setFocus();
}

void TUserPassEmail::EdUsuarioExit() {
    // Fills the address only while it is empty: one already there, typed or suggested earlier,
    // survives a change of user.
    if (EdMail->text().isEmpty())
        EdMail->setText(CorreoDeUsuario(m_global, EdUsuario->text()));
}

bool TUserPassEmail::eventFilter(QObject* watched, QEvent* event) {
    // Reacting to the loss of focus covers Tab, the mouse and Return alike, since Return below
    // moves the focus by setFocus. The event still goes on to the base class, so the line edit
    // handles its own focus change.
    if (watched == EdUsuario && event->type() == QEvent::FocusOut)
        EdUsuarioExit();
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == EdUsuario)
                EdPassWord->setFocus();
            else if (watched == EdPassWord)
                EdMail->setFocus();
            else if (watched == EdMail)
                accept();
            // Consumed so that the dialog does not handle the same Return as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarUserPassEmail(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The empty braces leave out the preparation step, because showEvent already resets the
    // window.
    ventanas.addDialog<TUserPassEmail>(
        QStringLiteral("TUserPassEmail"), [&global] { return std::make_unique<TUserPassEmail>(global); }, {},
        [](TUserPassEmail& ventana) { return ventana.Valores(); });
}
