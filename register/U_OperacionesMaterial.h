#pragma once

#include "register/U_BienTarjeta.h"

#include <QString>
#include <QVariant>

class TEntradasMaterial;
class TGLobalAC;
class TGlobalC;

// The asset card's own operations on its current asset, registered in its entries:
// - "Depreciación y Ajustes": the report "RepAF_DeprecAjustes.fr3" of the asset's balance rows
//   from its start period to the last created one (month "00" left out), after an opening line
//   "Inicial" with the asset's opening values (made here, never stored);
// - "Historial de Novedades", the working period open: the report "RepAF_RepNovedades.fr3" of the
//   asset's posted novelties, or "No hay Novedades para el Bien.";
// - "Hoja de Vida", only while the card is browsing: the life sheet of the asset's kind
//   (TIPOHOJAVIDA and the setting GMANRECTEC2), with the asset's code;
// - "Recalcular Depreciación" and "Recalcular Saldos", the working period open and the right "042"
//   held: the straight-line depreciation of the asset in the working month, and its month
//   movements and balances, then "Terminado con Exito ";
// - the tool bar's "Busqueda": the custom event "EDIT_ARTADIC" with the asset's MATID as its first
//   parameter; a result "S" refreshes the card.
void RegistrarOperacionesMaterial(TEntradasMaterial& entradas, const TGLobalAC& globalAC);

namespace UOperacionesMaterial {

// The rows of the depreciation history as the report reads them: the asset's rows of the range and,
// when there is any, the opening row first.
struct THistorial {
    QStringList campos;
    QList<QVariantList> filas;
};
THistorial HistorialDepreciacion(const TGlobalC& global, const QVariant& matId);

// The life sheet an asset of the kind opens: the dialog's name, or empty after the refusal's
// message.
QString HojaDeVida(const TGlobalC& global, const QString& tipoHojaVida, const QVariant& tipoEquipoId);

} // namespace UOperacionesMaterial
