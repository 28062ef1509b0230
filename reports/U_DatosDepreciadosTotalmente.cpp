/*
 * Lists the assets whose FEC_DEPRE falls within a date range, with account and purchase value, and
 * prints them. Abrir runs the statement into the shared query QGeneral and Imprimir prints the
 * rows that query holds, so Abrir comes first and both need the same options: mostrarDepreciacion
 * decides the columns of the one and the layout of the other. The statement has two levels: an
 * inner query picks the distinct asset, account and value combinations, and the outer one joins
 * them back to MATERIAL for the descriptive columns.
 */
#include "reports/U_DatosDepreciadosTotalmente.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <QDateTime>

namespace UDatosDepreciadosTotalmente {

namespace {

// Midnight at the start of the day, so that the bounds compare with date-time columns.
QDateTime Dia(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

// The balance row of the month of FEC_DEPRE, or of the month before it, joined under `alias`.
QString DepreciacionDelMes(const QString& tabla, const char* alias, bool anterior) {
    const QString mes = QStringLiteral("EXTRACT(MONTH FROM m.FEC_DEPRE)");
    const QString ano = QStringLiteral("EXTRACT(YEAR FROM m.FEC_DEPRE)");
    const QString a = QString::fromLatin1(alias);
    // With `anterior`, January wraps to December: a FEC_DEPRE in January 2024 looks for month 12,
    // one in March 2024 for month 2.
    const QString mesBuscado = anterior ? QStringLiteral("CASE WHEN ") + mes + QStringLiteral(" = 1 THEN 12 ELSE ") +
                                              mes + QStringLiteral(" - 1 END")
                                        : mes;
    // The year steps back only together with that wrap: January 2024 gives 2023, March 2024 stays
    // in 2024.
    const QString anoBuscado = anterior ? QStringLiteral("CASE WHEN ") + mes + QStringLiteral(" = 1 THEN ") + ano +
                                              QStringLiteral(" - 1 ELSE ") + ano + QStringLiteral(" END")
                                        : ano;
    // MES is matched as two-character text, so month 3 is padded to '03'. The LEFT JOIN keeps an
    // asset that has no balance row in that month.
    return QStringLiteral(" LEFT JOIN ") + tabla + u' ' + a + QStringLiteral(" ON ") + a +
           QStringLiteral(".MATID = m.MATID AND ") + a + QStringLiteral(".ANO = ") + anoBuscado +
           QStringLiteral(" AND ") + a + QStringLiteral(".MES = LPAD(CAST(") + mesBuscado +
           QStringLiteral(" AS VARCHAR(2)), 2, '0')");
}

} // namespace

TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& o) {
    const TCondicionesReporte c(global, o);
    const QDate desde = FechaDe(o.fechaInicial), hasta = FechaDe(o.fechaFinal);
    // The distinct account and purchase value of each asset over all its balance rows.
    TSentencia pares;
    // The upper bound is the day after the last one, exclusive, so any time of day on the last
    // date still counts: up to 31 January means before 1 February at 00:00.
    pares.agregar(QStringLiteral("SELECT DISTINCT m.MATID, COALESCE(pc.CODIGO, '00') codcuenta,"
                                 " COALESCE(pc.NOMBRE, 'SIN CUENTA') nomcuenta, s.") +
                      c.ColumnaValor() + QStringLiteral(" VALORCOMP FROM MATERIAL m LEFT JOIN ") + c.Tabla() +
                      QStringLiteral(" s ON s.MATID = m.MATID LEFT JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                                     " LEFT JOIN PLANCUENTAS pc ON pc.PUCID = g.CTA_ORDDB"
                                     " WHERE m.FECEXCLUSION IS NULL AND m.FEC_DEPRE >= ? AND m.FEC_DEPRE < ?"),
                  {Dia(desde), Dia(hasta.addDays(1))});
    c.Permitidos(pares);
    // An asset without balance rows has a NULL sum, which is not greater than 0, so this also
    // drops the assets the LEFT JOIN above let through.
    pares.y(QStringLiteral("(SELECT SUM(b.DEPRECIACION) FROM ") + c.Tabla() +
            QStringLiteral(" b WHERE b.MATID = m.MATID) > 0"));
    // An asset never written off is read as written off in 2900 and stays. A write-off dated at
    // midnight of the last day is left out, since the comparison is strict.
    if (!o.incluirBajas)
        pares.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) > ?"), {Dia(QDate(2900, 1, 1)), Dia(hasta)});

    TSentencia s;
    s.agregar(QStringLiteral(
        "SELECT x.codcuenta, x.nomcuenta, m.MATID, m.CODIGO, m.DESCRIP, m.DESMAT, m.OBSMAT, m.GRUPMATID, m.OBSERV,"
        " m.CENID, m.PRECIO, m.COSTO, m.UNIDAD, m.FECCOMPRA, x.VALORCOMP, m.RECURSO, m.MODELO, m.MARCA, m.SERIAL,"
        " m.TADQUISICION, m.NROCOMPRA, m.PROVEEDOR, m.TIPOBIEN, m.EXISTENCIA, m.FECCREACION, m.FECACTUALIZA,"
        " m.FECEXCLUSION, m.FEC_BAJA, m.TGARANTIA, m.ANOINI, m.MESINI, m.FEC_DEPRE, m.BAJA_VAL, m.FECTRASPASO,"
        " m.AJUSTEXINF, m.AUMENTO, m.DISMINUCION, m.AJUSTEADEP, m.DEPRECIACION, m.DELSISTEMA, m.CODBARRAS,"
        " m.VRCOMERCIAL, m.RIESGO, m.FEC_DONA, m.TIPOHOJAVIDA, m.FEC_DEPRENIIF, m.TIPOEQUIPOID, m.SERIAL2"));
    // These columns need the aliases da and dp, joined further down under the same option; change
    // both places together. A month without a balance row shows 0.
    if (o.mostrarDepreciacion)
        s.agregar(QStringLiteral(", COALESCE(da.DEPRECIACION, 0) depreactual, COALESCE(dp.DEPRECIACION, 0) depreant"));
    s.agregar(QStringLiteral(" FROM ("));
    // The DISTINCT works inside on four columns only. An asset valued at 1000 in some months and
    // 1200 in others, under one account, therefore gives two rows here.
    s.agregar(pares);
    s.agregar(QStringLiteral(") x INNER JOIN MATERIAL m ON m.MATID = x.MATID"));
    if (o.mostrarDepreciacion)
        s.agregar(DepreciacionDelMes(c.Tabla(), "da", false) + DepreciacionDelMes(c.Tabla(), "dp", true));
    // Sorts by position, codcuenta and then CODIGO; a column inserted before the fourth would
    // change the order.
    s.agregar(QStringLiteral(" ORDER BY 1, 4"));
    return s;
}

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones), QStringLiteral("codcuenta"));
}

bool Imprimir(TGlobalC& global, const TOpcionesReporte& o, const TDestinoReporte& destino) {
    const QString archivo = o.mostrarDepreciacion ? kLayoutDepreciacion : kLayout;
    const QString filtros = QStringLiteral("Fecha Corte: ") + o.fechaInicial + QStringLiteral(" al ") + o.fechaFinal;
    const QString niif = o.niif ? QStringLiteral("S") : QStringLiteral("N");
    return ImprimirReporte(
        global, global.Datos().QGeneral,
        {.archivo = archivo,
         .nombre = QStringLiteral("Bienes Depreciados Totalmente - ") + archivo,
         .faltante = QStringLiteral("No se encuentra el archivo "),
         .caja = TCajaFaltante::Advertencia},
        [&global, filtros, niif](const report::DataSource&) -> report::VariableHandler {
            return [&global, filtros, niif](const QString& nombre) -> std::optional<QVariant> {
                const QString n = nombre.toLower();
                if (n == u"vnomemp")
                    return global.EmpresaNombre;
                if (n == u"vnitemp")
                    return global.EmpresaNit;
                if (n == u"vfiltros")
                    return filtros;
                if (n == u"niif")
                    return niif;
                return std::nullopt;
            };
        },
        QStringLiteral("Data"), destino);
}

} // namespace UDatosDepreciadosTotalmente
