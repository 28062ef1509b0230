#pragma once

#include "register/U_BienTarjeta.h"

#include <QObject>

#include <functional>
#include <vector>

class TGlobalC;

namespace interaction {
class ModalWindows;
}

// Registers the card's single-asset dialogs: "TCopiarBien" (argument "codigo": the start code),
// "TModificarUbicacion" and "TModificarEstado" (argument "titulo": the caption), both made for each
// showing and freed when they close, and "TInformacionComodato" (arguments "documento",
// "fechaini", "fechafin").
void RegistrarDialogosBien(interaction::ModalWindows& ventanas, TGlobalC& global, TBienTarjeta tarjeta);
