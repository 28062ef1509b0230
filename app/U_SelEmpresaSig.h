#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The company selection window "Seleccion de Empresa": proposes the company chosen last (ULTEMP),
// opens the current company of TEmpresas with "Abrir" and closes once it is open; the company list
// moves the current company. Leaving it otherwise (Salir, Esc, the close box) opens none
// (EmpresaNoAbierta). Shown by name ("TfrmSelEmpresaSig" at start-up, "TfrmSelEmpresa" from the
// main window), a new window each time; accepted when a company was opened.
class TfrmSelEmpresaSig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelEmpresaSig(TGlobalC& global, QWidget* parent = nullptr);

    QLabel* lblEmpresa;
    QLabel* lblArchivo;
    QLabel* lblServidor;
    QLabel* lblNit;
    QLabel* lblRepres;
    QLabel* lblAnoFis;
    QPushButton* btnAbrir;
    QPushButton* btnListado;
    QPushButton* btnSalir;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void btnAbrirClick();
    void btnListadoClick();

    TGlobalC& m_global;
};

// Registers the company selection window.
void RegistrarSelEmpresa(interaction::ModalWindows& ventanas, TGlobalC& global);
