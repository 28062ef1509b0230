#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Parámetros de Usuario": the signed-in user's text printing destination, work folder and mail
// account (TParametrosUsuario), reloaded at each showing and saved by "&Aceptar".
class TConfiguracionUsuAC : public QDialog {
    Q_OBJECT
public:
    explicit TConfiguracionUsuAC(TGlobalC& global, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QLineEdit* Edptotexto;
    QLineEdit* EdRutaUsu;
    QLineEdit* EdUsuario;
    QLineEdit* EdPassWord;
    QLineEdit* EdMail;
    QLineEdit* EdServidor;
    QLineEdit* EdPuerto;
    QCheckBox* chkCorreoSeguro;
    QPlainTextEdit* EdCuerpo;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void BtnAceptarClick();
    void EdUsuarioExit();

    TGlobalC& m_global;
    QList<QWidget*> m_cadena;
};

// Registers the window, created on first use and kept.
void RegistrarConfiguracionUsuAC(interaction::ModalWindows& ventanas, TGlobalC& global);
