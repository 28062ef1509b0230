#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The mail account window "Inicio de Sesión Mail": user, password (masked) and sender address,
// emptied at each showing. Shown by name ("TUserPassEmail") by the mail service, which takes its
// values "usuario", "clave" and "correo" and, after "Cancelar", "cancelado"; the close box keeps
// what was typed.
class TUserPassEmail : public QDialog {
    Q_OBJECT
public:
    explicit TUserPassEmail(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdUsuario;
    QLineEdit* EdPassWord;
    QLineEdit* EdMail;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

    QVariantMap Valores() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EdUsuarioExit();

    TGlobalC& m_global;
    bool m_cancelado = false;
};

// Registers the window, created on first use and kept.
void RegistrarUserPassEmail(interaction::ModalWindows& ventanas, TGlobalC& global);
