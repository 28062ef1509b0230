#pragma once

#include "register/U_BienTarjeta.h"

#include <functional>

class TGlobalC;

// The asset card's entries that open the single-asset dialogs, each on the card's current asset
// and through the interaction service; with no asset current they open nothing. The guards show
// their own messages.
namespace UEntradasBien {

// "Copiar artículo como ..": "TCopiarBien" with the start code preset to the asset's code.
void CopiarArticulo(const TBienTarjeta& tarjeta);

// The guard of "Modificar Ubicacion" ("X02") and "Modificar Estado" ("X03"): the working period is
// not locked and the user holds the right.
bool PuedeModificar(const TGlobalC& global, const QString& permiso);
// "TModificarUbicacion" or "TModificarEstado" with the caption "Material:" and the asset's code.
void Modificar(const TBienTarjeta& tarjeta, const QString& dialogo);

// "Información Comodato", once the working period is found open: the card refreshed first, then,
// for an asset its balance row shows delivered in loan for use ("C" or "EC"), "TInformacionComodato"
// with its stored contract or the one proposed (UComodato::DatosAlAbrir); any other is refused
// with "El activo NO fue entregado en COMODATO!!!".
void InfComodato(const TGlobalC& global, const TBienTarjeta& tarjeta, const std::function<void()>& actualizalockup);

} // namespace UEntradasBien
