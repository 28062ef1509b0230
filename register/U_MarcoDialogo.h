#pragma once

#include "app/U_TeclasDialogo.h"

class QDialog;
class QPushButton;
class QWidget;

// The frame and the row of "&Aceptar" (the default button) and "&Cancelar" (which closes) under
// it, as the dialog's layout; the card's single-asset dialogs are laid out so, with the dialog
// keys of app/U_TeclasDialogo.
struct TBotonesDialogo {
    QPushButton* Aceptar;
    QPushButton* Cancelar;
};
TBotonesDialogo MarcoConBotones(QDialog& dialogo, QWidget* marco, const char* aceptar, const char* cancelar);
