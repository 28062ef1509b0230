#pragma once

#include <QString>

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
}

// What the windows of a user's permitted groups and warehouses read besides their rows: the lists
// their pickers offer and the name of a warehouse.
namespace UPermitidosUsuario {

// The asset groups: CODIGO, DESCRIP.
void AbrirGrupos(data::ClientDataSet& dataset);
// The warehouses only (BODEGA read as "N" when null): CODSERVI, NOMSERVI and the responsible's
// NOMBRE.
void AbrirBodegas(data::ClientDataSet& dataset);
// NOMSERVI of the service with the code, empty when there is none.
QString NombreServicio(db::Attachment& empresa, const QString& codigo);

} // namespace UPermitidosUsuario
