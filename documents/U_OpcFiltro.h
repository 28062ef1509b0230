#pragma once

#include <QDialog>

class QBoxLayout;
class QPushButton;
class QRadioButton;

namespace interaction {
class ModalWindows;
}

// "Filtrar": the period a document list shows after its toggle, the working month, the working
// year or every month. "Todos" is chosen when the dialog is made; later showings keep the last
// choice.
class TOpcFiltro : public QDialog {
    Q_OBJECT
public:
    explicit TOpcFiltro(QWidget* parent = nullptr);

    // 1, 2 or 3 for the button chosen.
    int Opcion() const;

    QRadioButton* rbPeriodo;
    QRadioButton* rbAno;
    QRadioButton* rbTodos;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
};

// The row of a dialog's "&Aceptar" (accept) and its cancel button (reject), named BtnAceptar and
// BtnCancelar, to the right, under `contenido`.
void BotonesDialogo(QDialog& dialogo, QWidget* contenido, QPushButton*& aceptar, QPushButton*& cancelar,
                    const QString& cancelarTexto);

// Registers "TOpcFiltro", kept for the run: accepted with {"opcion": 1, 2 or 3}, "Cancelar" and Esc
// not accepted.
void RegistrarOpcFiltro(interaction::ModalWindows& ventanas);
