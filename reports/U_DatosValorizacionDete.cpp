/*
 * Builds, opens and prints the list of posted valuation documents between two dates. Abrir runs
 * the statement into the shared query QGeneral and Imprimir prints what that query holds, so Abrir
 * has to come first. Imprimir takes the dates again as texts and does not compare them with the
 * range opened.
 */
#include "reports/U_DatosValorizacionDete.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

namespace UDatosValorizacionDete {

// Both dates are bound at midnight of their day and both bounds count. A null prefix is read as
// empty, because joining null to a text gives null in SQL and the number would be lost.
TSentencia Sentencia(const QDate& desde, const QDate& hasta, const QString& tercero) {
    TSentencia s;
    s.agregar(QStringLiteral("SELECT COALESCE(t.CODPREFIJO, '') || ' ' || t.NUMERO numero, t.FECHA fecha,"
                             " se.NOMSERVI Servicio, te.NOMBRE nomentrega, t.REGISTRO obs, t.COSTOT valor"
                             " FROM TRANSA t INNER JOIN TERCEROS te ON te.TERID = t.ENTREGA"
                             " INNER JOIN SERVICIO se ON se.SERVICIOID = t.ORIGEN"
                             " WHERE t.TIPOMOV = 'VD' AND t.FECHASENTAD IS NOT NULL AND t.FECHA >= ? AND t.FECHA <= ?"
                             " AND EXISTS (SELECT 1 FROM DETRANSA d INNER JOIN MATERIAL m ON m.MATID = d.MATID"
                             " WHERE d.TRANSAID = t.TRANSAID)"),
              {QDateTime(desde, QTime(0, 0)), QDateTime(hasta, QTime(0, 0))});
    if (!tercero.isEmpty())
        s.y(QStringLiteral("te.NIT = ?"), {tercero});
    // The order is that of the joined text, so within one prefix "10" comes before "9".
    s.agregar(QStringLiteral(" ORDER BY 1"));
    return s;
}

bool Abrir(TGlobalC& global, const QDate& desde, const QDate& hasta, const QString& tercero) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(desde, hasta, tercero), QStringLiteral("numero"));
}

bool Imprimir(TGlobalC& global, const QString& fechaInicial, const QString& fechaFinal,
              const TDestinoReporte& destino) {
    const QString filtro = QStringLiteral("Fecha de Corte: ") + fechaInicial + QStringLiteral(" al ") + fechaFinal;
    return ImprimirReporte(
        global, global.Datos().QGeneral,
        {.archivo = kLayout,
         .faltante = QStringLiteral("No se encuentra el archivo "),
         .caja = TCajaFaltante::Advertencia},
        [&global, filtro](const report::DataSource&) -> report::VariableHandler {
            return [&global, filtro](const QString& nombre) -> std::optional<QVariant> {
                const QString n = nombre.toLower();
                if (std::optional<QVariant> v = VariableEmpresa(global, n))
                    return v;
                if (n == u"vfiltro")
                    return filtro;
                return std::nullopt;
            };
        },
        QStringLiteral("Data"), destino);
}

} // namespace UDatosValorizacionDete
