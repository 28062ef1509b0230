#pragma once

#include "register/U_BienTarjeta.h"

#include <QString>

#include <span>

class TGlobalC;

namespace interaction {
class View;
}

// The direct changes of the location and of the condition of the card's current asset, without a
// movement document: both books' balance rows from the working month on, month "00" never, in one
// transaction, then one audit row.
namespace UModificarBien {

// The location code and name of a balance row's UBICACIONID; both empty when it has none.
struct TUbicacion {
    QString Codigo;
    QString Nombre;
};
// The location of the card's loaded balance row.
TUbicacion UbicacionActual(const TGlobalC& global, const data::ClientDataSet& salajustes);

// "&Aceptar" of TModificarUbicacion with the code typed: after the confirmation, the location
// becomes the code's from the working month on and the card's asset dataset is refreshed. True when
// written (the dialog closes); false after a refusal, a No or a database error, nothing written.
// The refusals put the focus on the view's box `cajaCodigo`.
bool CambiarUbicacion(TGlobalC& global, TBienTarjeta& tarjeta, const QString& codigo, interaction::View* vista,
                      const QString& cajaCodigo);

// The conditions in the order of the dialog's list.
struct TEstado {
    const char* Letra;   // ESTADO
    const char* Palabra; // the current-condition label and the audit text
    const char* Item;    // the list's entry
};
std::span<const TEstado> Estados();
// The list's entry of the asset's condition in its balance row of the working month; nothing for
// any other value or no row.
std::optional<int> EstadoActual(const TGlobalC& global, const QVariant& matId);

// "&Aceptar" of TModificarEstado with the list's entry chosen and the current-condition label as
// shown. The card's dataset is left as it is: it shows the new condition at its next refresh.
bool CambiarEstado(TGlobalC& global, TBienTarjeta& tarjeta, int item, const QString& etiquetaActual);

} // namespace UModificarBien
