#pragma once

#include "app/U_TeclasDialogo.h"
#include "register/U_BienTarjeta.h"

#include <QObject>

#include <functional>
#include <vector>

class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The frame and the row of "&Aceptar" (the default button) and "&Cancelar" (which closes) under
// it, as the dialog's layout.
struct TBotonesDialogo {
    QPushButton* Aceptar;
    QPushButton* Cancelar;
};
TBotonesDialogo MarcoConBotones(QDialog& dialogo, QWidget* marco, const char* aceptar, const char* cancelar);

// Registers the card's single-asset dialogs: "TCopiarBien" (argument "codigo": the start code),
// "TModificarUbicacion" and "TModificarEstado" (argument "titulo": the caption), both made for each
// showing and freed when they close, and "TInformacionComodato" (arguments "documento",
// "fechaini", "fechafin").
void RegistrarDialogosBien(interaction::ModalWindows& ventanas, TGlobalC& global, TBienTarjeta tarjeta);
