#pragma once

#include "register/U_BienTarjeta.h"

#include <QString>

#include <optional>

class TGlobalC;

namespace interaction {
class View;
}

// The copy of the card's current asset into new assets with consecutive codes. Each copy takes
// the asset's identity and purchase columns, starts in the working period and gets its balance
// rows in both books for the months the source has from the working month to the last created
// period, with the source's attributes of the working month, the system's service "00" and zero
// values. Each copy is stored whole in one transaction of its own.
namespace UCopiarBien {

// The quantity typed, when it is a whole number.
std::optional<int> Cantidad(const QString& texto);
// Leaving the quantity: false after "Debe digitar un valor numérico!!" when it is not a whole
// number.
bool ValidarCantidad(const QString& texto);

// "Aceptar" with the start code and the quantity as typed. True when the dialog closes: the
// copies are made (none for a quantity below 0) and the card's asset dataset is refreshed. False
// after a refusal, with nothing copied and the focus on the view's box that caused it (`cajaCodigo`,
// `cajaCantidad`), or after the first copy that cannot be stored: that one and the later ones are
// not made, the earlier ones stay whole.
bool Copiar(TGlobalC& global, TBienTarjeta& tarjeta, const QString& codigoInicial, const QString& cantidad,
            interaction::View* vista, const QString& cajaCodigo, const QString& cajaCantidad);

} // namespace UCopiarBien
