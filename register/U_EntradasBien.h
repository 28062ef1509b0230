#pragma once

#include "register/U_BienTarjeta.h"

class TEntradasMaterial;

// Registers the asset card's entries that open the single-asset dialogs, each on the card's
// current asset and through the interaction service (with no asset current they open nothing;
// the guards show their own messages):
// - "Copiar artículo como ..": "TCopiarBien" with the start code preset to the asset's code;
// - "Modificar Ubicacion" and "Modificar Estado", once the working period is found open and the
//   user holds "X02" or "X03": "TModificarUbicacion" or "TModificarEstado" with the caption
//   "Material:" and the asset's code;
// - "Información Comodato", once the working period is found open: the card refreshed first,
//   then, for an asset whose balance row shows it delivered in loan for use ("C" or "EC"),
//   "TInformacionComodato" with its stored contract or the one proposed
//   (UComodato::DatosAlAbrir); any other is refused with "El activo NO fue entregado en
//   COMODATO!!!".
void RegistrarEntradasBien(TEntradasMaterial& entradas, TBienTarjeta tarjeta);
