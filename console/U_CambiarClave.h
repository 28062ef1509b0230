#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Cambiar Contraseña Supervisor": the new supervisor password and its confirmation. Return moves
// from the first field to the second and runs Aceptar from the second; a confirmation that differs
// keeps the window open with the focus in the first field. Cancelar and Esc close it storing
// nothing.
class TCambiarClave : public QDialog {
    Q_OBJECT
public:
    explicit TCambiarClave(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdClave;
    QLineEdit* EdConfirmar;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnAceptarClick();

    TGlobalC& m_global;
};

// Registers the window "TCambiarClave", made anew for one showing; accepted when the password was
// stored.
void RegistrarCambiarClave(interaction::ModalWindows& ventanas, TGlobalC& global);
