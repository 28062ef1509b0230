#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TAsentarPendientes;

namespace interaction {
class ModalWindows;
}

// The dialog "Asentar Pendientes": the kinds of document to post, the working month or every month,
// and "&Aceptar", which hands them to TAsentarPendientes; the dialog stays open after a run.
class TPendientes : public QDialog {
    Q_OBJECT
public:
    explicit TPendientes(TAsentarPendientes& reglas, QWidget* parent = nullptr);

private:
    void BtnAceptarClick();

    TAsentarPendientes& m_reglas;
    // One box per kind, in the order of TAsentarPendientes::Tipos.
    std::vector<QCheckBox*> m_tipos;
    QRadioButton* RbPeriodoActual = nullptr;
    QRadioButton* RbTodosPeriodos = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

// Registers the dialog under "TPendientes", created on first use and kept.
void RegistrarPendientes(interaction::ModalWindows& ventanas, TAsentarPendientes& reglas);
