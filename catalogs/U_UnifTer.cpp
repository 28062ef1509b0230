/*
 * Configures the shared merge dialog for third parties, with the TTerceros picker and codes of up
 * to 13 characters.
 */
#include "catalogs/U_UnifTer.h"

TfrmUnifTer::TfrmUnifTer(TGlobalC& global, QWidget* parent)
    : TfrmUnificar(global, UnificacionTerceros(global), QStringLiteral("Unificar Terceros"),
                   QStringLiteral("Tercero a Unificar "), QStringLiteral("TTerceros"), 13,
                   {"EdTerIni", "Btnterini", "EdTerFin", "btnTerFin"}, parent) {
    setObjectName(QStringLiteral("TfrmUnifTer"));
}
