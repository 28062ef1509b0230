#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class TGlobalC;

namespace data {
class ClientDataSet;
}

// What the reclassification window ("CG") decides apart from the shared document rules.
namespace UCambioGrupo {

// The kinds the window offers: the empty item and "Reclasificación", and with GCIRCULAR030 "S"
// also "Bienes para la Venta" and "Bienes para Servicio".
QStringList Tipos(const TGlobalC& global);
// The item of a stored TIPOSAL: empty 0, "R" 1, "B" 2, "S" 3.
int ItemDeTipo(const QString& tipoSal);
// The import of the origin group's assets: every asset whose balance row of the working month
// is in the group, of the user's permitted groups and not on the document yet, as a line with the
// row's purchase value, all in one transaction. The number of lines added.
int ImportarGrupoOrigen(const TGlobalC& global, const QString& transaId, const QVariant& origenGc);
// The assets held for sale in the working month (BIEN_VTA "S"), with CODIGO and DESMAT, by code.
void AbrirBienesVenta(const TGlobalC& global, data::ClientDataSet& ds);
// The print of a posted reclassification: its lines with their asset, both groups and the account
// of the asset's group in its balance row of the document's month (the sale account for kind "B",
// the inventory account otherwise), by account.
void AbrirImpresion(data::ClientDataSet& ds, const QString& transaId, const QString& tipoSal);
// "vtitulo" of the print.
QString Titulo(const QString& tipoSal);

} // namespace UCambioGrupo
