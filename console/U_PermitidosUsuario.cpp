/*
 * Opens the caller's dataset on one of two fixed queries, or looks up the name of one service. The
 * dataset remains the caller's and is left open.
 */
#include "console/U_PermitidosUsuario.h"

#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"

namespace UPermitidosUsuario {

namespace {

// Closed first, so the same dataset can be opened again with other SQL or fresh rows.
void Abrir(data::ClientDataSet& dataset, const QString& sql) {
    dataset.close();
    dataset.setCommandText(sql);
    dataset.open();
}

} // namespace

void AbrirGrupos(data::ClientDataSet& dataset) {
    Abrir(dataset, QStringLiteral("SELECT CODIGO, DESCRIP FROM GRUPMAT"));
}

void AbrirBodegas(data::ClientDataSet& dataset) {
    // The left join keeps a warehouse whose TERID matches no row of TERCEROS, with a null NOMBRE.
    Abrir(dataset, QStringLiteral("SELECT S.CODSERVI, S.NOMSERVI, T.NOMBRE FROM SERVICIO S LEFT JOIN TERCEROS T ON "
                                  "T.TERID = S.TERID WHERE COALESCE(S.BODEGA, 'N') = 'S'"));
}

QString NombreServicio(db::Attachment& empresa, const QString& codigo) {
    // A blank code needs no query.
    if (codigo.trimmed().isEmpty())
        return {};
    return empresa.scalar(QStringLiteral("SELECT NOMSERVI FROM SERVICIO WHERE CODSERVI = ?"), {codigo.trimmed()})
        .toString();
}

} // namespace UPermitidosUsuario
