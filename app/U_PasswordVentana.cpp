/*
 * Shows the login dialog and turns its keys and buttons into calls to TPassword. One window is
 * kept between showings, so Preparar must run before it is shown, to set the captions and the
 * fixed user, and showEvent then resets the texts and the focus. m_fijo chooses the path: empty
 * means the ordinary login, otherwise the fixed user's check. Accepting, cancelling and the close
 * box all end in done.
 */
#include "app/U_PasswordVentana.h"

#include "app/U_CajaCodigo.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Password.h"
#include "app/U_Ventanas.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Inicio de Sesión");
const QString kMarco = QStringLiteral(" Acceso a Zarn");

} // namespace

TPasswordVentana::TPasswordVentana(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("Password"));
    setWindowTitle(kTitulo);
    auto* raiz = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(kMarco, this);
    GroupBox1 = grupo;
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto* campos = new QFormLayout(grupo);
    EdUsuario = new QLineEdit(grupo);
    EdUsuario->setObjectName(QStringLiteral("EdUsuario"));
    ui::makeUpperCase(EdUsuario);
    EdPassWord = new QLineEdit(grupo);
    EdPassWord->setObjectName(QStringLiteral("EdPassWord"));
    EdPassWord->setEchoMode(QLineEdit::Password);
    campos->addRow(QStringLiteral("USUARIO"), EdUsuario);
    campos->addRow(QStringLiteral("CONTRASEÑA"), EdPassWord);
    raiz->addWidget(grupo);
    auto* botones = new QHBoxLayout;
    btnAceptar = BotonDialogo(this, botones, "btnAceptar", QStringLiteral("Aceptar"));
    btnCancelar = BotonDialogo(this, botones, "btnCancelar", QStringLiteral("Cancelar"));
    raiz->addLayout(botones);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // Both fields are watched so that Enter is handled before QDialog can pass it to a default
    // button.
    EdUsuario->installEventFilter(this);
    EdPassWord->installEventFilter(this);
}

void TPasswordVentana::Preparar(const QVariantMap& argumentos) {
    // Absent arguments fall back to the login's own captions, so those of an earlier showing do
    // not remain.
    setWindowTitle(argumentos.value(QStringLiteral("titulo"), kTitulo).toString());
    GroupBox1->setTitle(argumentos.value(QStringLiteral("marco"), kMarco).toString());
    if (argumentos.value(QStringLiteral("usuarioLibre")).toBool()) {
        EdUsuario->clear();
        EdUsuario->setEnabled(true);
    }
    // An absent argument gives an empty text, which drops the fixed user of an earlier showing.
    // Read after "usuarioLibre", it wins when both are given: the field ends up disabled.
    m_fijo = argumentos.value(QStringLiteral("usuarioFijo")).toString();
    if (!m_fijo.isEmpty())
        EdUsuario->setEnabled(false);
}

void TPasswordVentana::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The user's name takes at most what the users' table holds, once the company is open.
    if (m_global.Datos().BDActual.isOpen())
        LimitarAlCampo(EdUsuario, m_global, QStringLiteral("USUARIOS"), QStringLiteral("NOMBRE"));
    // The window is reused, so the password typed last time has to be wiped here.
    EdPassWord->clear();
    if (!m_fijo.isEmpty()) {
        EdUsuario->setText(m_fijo);
        EdPassWord->setFocus();
        return;
    }
    EdUsuario->clear();
    EdUsuario->setFocus();
}

void TPasswordVentana::btnAceptarClick() {
    // The fixed user is taken from m_fijo, not from the text in the field.
    const TPassword::Foco foco = m_fijo.isEmpty() ? TPassword::Aceptar(m_global, EdUsuario->text(), EdPassWord->text())
                                                  : TPassword::AceptarFijo(m_global, m_fijo, EdPassWord->text());
    switch (foco) {
    case TPassword::Foco::Aceptado:
        accept();
        break;
    case TPassword::Foco::Usuario:
        EdUsuario->setFocus();
        break;
    case TPassword::Foco::Clave:
        EdPassWord->setFocus();
        break;
    }
}

void TPasswordVentana::btnCancelarClick() {
    // Needed for the ordinary login, where done does not clear the user. With a fixed user,
    // reject() leads to done and clears the id a second time, which changes nothing.
    TPassword::Cancelar(m_global);
    reject();
}

// QDialog sends accept, reject and the close box through here, so this is the place that covers
// the close box for a fixed user. In an ordinary login the close box leaves the current user
// untouched.
void TPasswordVentana::done(int resultado) {
    if (!m_fijo.isEmpty() && resultado != QDialog::Accepted)
        TPassword::Cancelar(m_global);
    QDialog::done(resultado);
}

void TPasswordVentana::keyPressEvent(QKeyEvent* event) {
    // QDialog would just reject on Esc; going through btnCancelarClick also clears the user.
    if (event->key() == Qt::Key_Escape) {
        btnCancelarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TPasswordVentana::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == EdUsuario)
                EdPassWord->setFocus();
            else
                btnAceptarClick();
            // The key is consumed, so the dialog does not act on it again and the password is
            // checked once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarPassword(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TPasswordVentana>(
        QStringLiteral("TPassword"), [&global] { return std::make_unique<TPasswordVentana>(global); },
        [](TPasswordVentana& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); },
        [&global](TPasswordVentana& ventana) {
            // The dialog's result decides, not the global user: after the close box an earlier
            // user may still be set, and must not be reported as a new login.
            if (ventana.result() != QDialog::Accepted)
                return QVariantMap();
            return QVariantMap{{QStringLiteral("usuarioId"), global.UsuarioId},
                               {QStringLiteral("usuarioNombre"), global.UsuarioNombre}};
        });
}
