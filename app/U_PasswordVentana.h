#pragma once

#include <QDialog>
#include <QVariantMap>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The login dialog "Inicio de Sesión": user and password, checked by TPassword::Aceptar. Shown by
// name ("TPassword"); accepted once a user is set in the state module (values "usuarioId" and
// "usuarioNombre"). "Cancelar" and Esc clear the user; the close box leaves it as it was.
// Arguments: "titulo" and "marco", the captions of the dialog and of its frame (the login's own
// when absent); "usuarioLibre" true empties and enables the user field (a supervisor logs in);
// "usuarioFijo" shows that user in the disabled user field and checks him as the console checks
// ADMIN (TPassword::AceptarFijo), the focus in the password; then Cancelar, Esc and the close box
// all leave no current user.
class TPasswordVentana : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordVentana(TGlobalC& global, QWidget* parent = nullptr);

    // Captions and user field for one showing; see RegistrarPassword.
    void Preparar(const QVariantMap& argumentos);

    QGroupBox* GroupBox1;
    QLineEdit* EdUsuario;
    QLineEdit* EdPassWord;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int resultado) override;

private:
    void btnAceptarClick();
    void btnCancelarClick();

    TGlobalC& m_global;
    QString m_fijo;
};

// Registers the login dialog, created on first use and kept.
void RegistrarPassword(interaction::ModalWindows& ventanas, TGlobalC& global);
