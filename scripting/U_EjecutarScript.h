#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Ejecutar Script": runs any stored custom event by name with up to five parameters, and stays
// open for another run. Space in the name searches the events; Return moves name, parameters 1 to
// 5, "&Ejecutar"; Esc closes.
class TEjecutarScript : public QDialog {
    Q_OBJECT
public:
    explicit TEjecutarScript(TGlobalC& global, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* EdPlano;
    QPushButton* btnDirec;
    QLineEdit* EdPar1;
    QLineEdit* edPar2;
    QLineEdit* edPar3;
    QLineEdit* edPar4;
    QLineEdit* edPar5;
    QPushButton* btnEjecutar;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnDirecClick();
    void btnEjecutarClick();

    TGlobalC& m_global;
};

// Registers "TEjecutarScript", created on first use and kept.
void RegistrarEjecutarScript(interaction::ModalWindows& ventanas, TGlobalC& global);
