/*
 * Writes and opens the statements for assets and for their balance rows in two books.
 * ConsultaMaterial builds the asset statement, to which callers add condition, values and order;
 * AbrirConsulta puts a statement into a dataset. Two readings of the month are in play: the
 * balance month, with "00" and "13" brought into the year, and the working month as held.
 * Parameters are bound by position, so their order must follow the markers in the text.
 */
#include "register/U_DatosMaterial.h"

#include "app/U_DatosAc.h"
#include "register/U_ReglasActivos.h"

#include <QStringList>

namespace {

// When the period cannot be read, the month is returned unchanged.
QString MesSaldos(int ano, const QString& mesTrabajo) {
    const std::optional<TPeriodo> p = TPeriodo::Leer(mesTrabajo, QString::number(ano));
    return p ? PeriodoDeSaldos(*p).MesTexto() : mesTrabajo;
}

// The columns of a balance row the net value is calculated from, under the book's prefix.
QString Importes(const QString& alias, const QString& costo, const QString& prefijo) {
    // Two columns are not taken as they are: COSTO comes from the book's own cost column, and FILA
    // is 1 or 0, telling a joined row from a missing one. For the alias N the cost reads
    // "N.VALORCOMPNIIF AS", followed by the prefix and COSTO. The prefix keeps the columns of both
    // books apart in one result.
    QStringList columnas;
    for (const QString& c : ColumnasSaldoMaterial()) {
        const QString origen = c == u"COSTO"  ? alias + u'.' + costo
                               : c == u"FILA" ? QStringLiteral("IIF(%1.MATID IS NULL, 0, 1)").arg(alias)
                                              : alias + u'.' + c;
        columnas << origen + QStringLiteral(" AS ") + prefijo + c;
    }
    return columnas.join(QStringLiteral(", "));
}

} // namespace

TConsultaMaterial ConsultaMaterial(int ano, const QString& mesTrabajo, const QString& condicion,
                                   const QVariantList& parametros, const QString& orden) {
    const QString mes = MesSaldos(ano, mesTrabajo);
    // Built from the converted month, since "00" and "13" are no calendar months.
    const QDate primerDia(ano, mes.toInt(), 1);
    // S is joined on the converted month, L and N on the month as held, so in month "13" the
    // service comes from "12" and the amounts from "13". Adding 0 or an empty text to a column
    // changes no value; it only keeps the index on it from being used. The joins are outer ones,
    // so an asset without these rows is still returned.
    QString sql =
        QStringLiteral(
            "SELECT M.*, CAST(COALESCE(SV.NOMSERVI, '') AS VARCHAR(80)) AS NOMSERVI, "
            "CAST(TRIM(CASE WHEN MS.MATIDCOMP IS NOT NULL THEN 'C' WHEN M.PRINCIPAL = 'S' THEN 'P' ELSE '' "
            "END) AS VARCHAR(10)) AS COMPONENTE, "
            "CAST(TRIM(CASE WHEN M.FEC_BAJA IS NULL OR M.FEC_BAJA > ? THEN "
            "IIF(SV.BODEGA = 'S', SV.TIPOBODEGA, 'Asignado') "
            "WHEN M.CONFIRMABAJA = 'S' THEN 'Baja Confirmada' ELSE 'Baja' END) AS VARCHAR(20)) AS ESTADOADM, "
            "CAST(COALESCE(TP.NOMBRE, '') AS VARCHAR(100)) AS NOMPROVEEDOR, ") +
        Importes(QStringLiteral("L"), QStringLiteral("VALORCOMP"), kPrefijoLocal) + QStringLiteral(", ") +
        Importes(QStringLiteral("N"), QStringLiteral("VALORCOMPNIIF"), kPrefijoNiif) +
        // Each asset's rows are reached by its own key, never through the months' index, which
        // would read every asset's row of the month.
        QStringLiteral(" FROM MATERIAL M "
                       "LEFT JOIN SALAJUSTES S ON S.MATID = M.MATID AND S.ANO + 0 = ? AND S.MES || '' = ? "
                       "LEFT JOIN SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID "
                       "LEFT JOIN MATERIALSELF MS ON MS.MATID = M.MATID "
                       "LEFT JOIN TERCEROS TP ON TP.TERID = M.PROVEEDOR "
                       "LEFT JOIN SALAJUSTES L ON L.MATID = M.MATID AND L.ANO + 0 = ? AND L.MES || '' = ? "
                       "LEFT JOIN SALAJUSTESNIIF N ON N.MATID = M.MATID AND N.ANO + 0 = ? AND N.MES || '' = ?");
    if (!condicion.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    if (!orden.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden;
    // One value for the disposal date in the SELECT, then year and month for S, L and N, then the
    // caller's. For 2024 and "13": 1 December 2024, 2024, "12", 2024, "13", 2024, "13". A marker
    // added to the text needs its value at the same place here.
    QVariantList valores{QDateTime(primerDia, QTime(0, 0)), ano, mes, ano, mesTrabajo, ano, mesTrabajo};
    valores += parametros;
    return {sql, valores};
}

void AbrirConsulta(data::ClientDataSet& ds, const TConsultaMaterial& consulta) {
    // Closed first, so that the new text and values take effect with the open that follows.
    ds.close();
    ds.setCommandText(consulta.sentencia, consulta.parametros);
    ds.open();
}

void AbrirMaterialPorId(data::ClientDataSet& material, int ano, const QString& mesTrabajo, const QVariant& matId) {
    AbrirConsulta(material, ConsultaMaterial(ano, mesTrabajo, QStringLiteral("M.MATID = ?"), {matId}));
}

void AbrirSaldosLibro(data::ClientDataSet& saldos, const QString& tabla, const QVariant& matId, int ano,
                      const QString& mesTrabajo) {
    // Each total adds two columns of the same row; COALESCE counts a null as 0, as otherwise one
    // null would make the total null.
    const QString totales = QStringLiteral("COALESCE(S.SAAJUSTEXINF, 0) + COALESCE(S.AJUSTEXINF, 0) AS TAJUSXINF, "
                                           "COALESCE(S.SAAUMENTO, 0) + COALESCE(S.AUMENTO, 0) AS TAUM, "
                                           "COALESCE(S.SADISMINUCION, 0) + COALESCE(S.DISMINUCION, 0) AS TDISMIN, "
                                           "COALESCE(S.SAAJUSTEADEP, 0) + COALESCE(S.AJUSTEADEP, 0) AS TAJUADEP, "
                                           "COALESCE(S.SADEPRECIACION, 0) + COALESCE(S.DEPRECIACION, 0) AS TDEPREC, "
                                           "COALESCE(S.SADETERIORO, 0) + COALESCE(S.DETERIORO, 0) AS TDETERIORO");
    // A table name cannot be a bound parameter, so `tabla` goes into the text and must be one of
    // the program's own names. The month is the converted one: "13" reads the row of "12".
    AbrirConsulta(saldos, {QStringLiteral("SELECT S.*, ") + totales + QStringLiteral(" FROM ") + tabla +
                               QStringLiteral(" S WHERE S.MATID = ? AND S.ANO = ? AND S.MES = ?"),
                           {matId, ano, MesSaldos(ano, mesTrabajo)}});
}

// Both books are opened with the same asset and period, so the two datasets stay in step.
void AbrirSaldos(TDatosAc& datos, const QVariant& matId, int ano, const QString& mesTrabajo) {
    AbrirSaldosLibro(datos.QSalajustes, QStringLiteral("SALAJUSTES"), matId, ano, mesTrabajo);
    AbrirSaldosLibro(datos.QSalajustesNIIF, QStringLiteral("SALAJUSTESNIIF"), matId, ano, mesTrabajo);
}
