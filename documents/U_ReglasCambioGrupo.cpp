/*
 * Builds the queries and texts particular to reclassifying assets between groups: the kinds on
 * offer, the import of a group's assets as lines, the list of assets for sale and the print. The
 * stored kind is one letter, "R", "B" or "S", which ItemDeTipo ties to a position in the list from
 * Tipos. The import and the sale list use the working period, while the print uses the document's
 * own month and year.
 */
#include "documents/U_ReglasCambioGrupo.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace UCambioGrupo {

QStringList Tipos(const TGlobalC& global) {
    // The order is fixed by ItemDeTipo, which returns positions in this list: "B" gives 2, "Bienes
    // para la Venta". Insert or move an item only together with that function.
    QStringList tipos{QString(), QStringLiteral("Reclasificación")};
    if (global.LeeVariable(QStringLiteral("GCIRCULAR030")) == u"S")
        tipos << QStringLiteral("Bienes para la Venta") << QStringLiteral("Bienes para Servicio");
    return tipos;
}

int ItemDeTipo(const QString& tipoSal) {
    const QString t = tipoSal.trimmed();
    // Unknown text falls to 0, the empty item.
    return t == u"R" ? 1 : t == u"B" ? 2 : t == u"S" ? 3 : 0;
}

int ImportarGrupoOrigen(const TGlobalC& global, const QString& transaId, const QVariant& origenGc) {
    db::Attachment& base = global.Datos().BDActual;
    const QStringList grupos =
        TLib::GruposPermitidos(base, global.UsuarioId, global.UsuarioNombre).split(u',', Qt::SkipEmptyParts);
    // NOT EXISTS skips assets already on the document, so running the import again adds only those
    // still absent and may return 0.
    QString sql =
        QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) SELECT ?, m.MATID, s.VALORCOMP FROM MATERIAL m "
                       "JOIN SALAJUSTES s ON s.MATID = m.MATID WHERE s.ANO = ? AND s.MES = ? AND s.GCMATID = ? "
                       "AND NOT EXISTS (SELECT 1 FROM DETRANSA d WHERE d.TRANSAID = ? AND d.MATID = m.MATID)");
    // Without a list of groups no filter is added, so every group is imported.
    if (!grupos.isEmpty())
        sql +=
            QStringLiteral(" AND m.GRUPMATID IN (") + QStringList(grupos.size(), QStringLiteral("?")).join(u',') + u')';
    db::Transaction tr(base);
    db::Statement q(base, sql);
    // The running index follows the placeholders in the text. The five fixed ones take 0 to 4,
    // with the document's id bound twice; two permitted groups would then take 5 and 6.
    int i = 0;
    q.set(i++, transaId.toInt());
    q.set(i++, global.AnoDeTrabajo());
    q.set(i++, global.PeriodoActual());
    q.set(i++, origenGc);
    q.set(i++, transaId.toInt());
    for (const QString& g : grupos)
        q.set(i++, g.trimmed().toInt());
    q.execute(tr);
    const int agregadas = static_cast<int>(q.affectedRows());
    tr.commit();
    return agregadas;
}

void AbrirBienesVenta(const TGlobalC& global, data::ClientDataSet& ds) {
    // Closed first so that the new command text and period take effect on opening.
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT m.* FROM MATERIAL m JOIN SALAJUSTES s ON s.MATID = m.MATID WHERE "
                                     "s.ANO = ? AND s.MES = ? AND COALESCE(s.BIEN_VTA, 'N') = 'S' ORDER BY m.CODIGO"),
                      {global.AnoDeTrabajo(), global.PeriodoActual()});
    ds.open();
}

void AbrirImpresion(data::ClientDataSet& ds, const QString& transaId, const QString& tipoSal) {
    // The account column is one of two fixed names.
    const QString cuenta =
        tipoSal.trimmed() == u"B" ? QStringLiteral("gc.CTA_INGRESOVTA") : QStringLiteral("gc.CTA_INV");
    ds.close();
    // The joins are inner, so a line whose asset has no balance row for the document's month is
    // left out, and an unposted document gives no rows. `gc` is the group in that balance row,
    // joined separately from the document's origin and destination groups.
    ds.setCommandText(
        QStringLiteral(
            "SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.COSTOT, tr.TIPOSAL, "
            "dtr.DETRANSAID, dtr.COSTOU, m.CODIGO codmat, m.DESMAT material, m.MODELO, m.MARCA, m.SERIAL, m.DESCRIP, "
            "ori.CODIGO codgrupori, ori.DESCRIP descripori, pc.CODIGO cuenta, pc.NOMBRE nomcuenta, ori.DESCRIP "
            "origen, des.DESCRIP destino, des.CODIGO codgrupodes, des.DESCRIP descripdes "
            "FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID "
            "JOIN GCMAT ori ON ori.GCMATID = tr.ORIGENGC JOIN GCMAT des ON des.GCMATID = tr.DESTINOGC "
            "JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.MES = tr.MES AND sat.ANO = tr.ANO "
            "JOIN GCMAT gc ON gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON pc.PUCID = ") +
            cuenta +
            QStringLiteral(" WHERE tr.FECHASENTAD IS NOT NULL AND tr.TRANSAID = ? ORDER BY pc.CODIGO, dtr.DETRANSAID"),
        {transaId.toInt()});
    ds.open();
}

QString Titulo(const QString& tipoSal) {
    // Any kind other than "B" or "S", an empty one included, gets the general title.
    const QString t = tipoSal.trimmed();
    if (t == u"B")
        return QStringLiteral("Reclasificacion para la Venta");
    if (t == u"S")
        return QStringLiteral(" Reclasificacion para Servicio");
    return QStringLiteral("Reclasificacion");
}

} // namespace UCambioGrupo
