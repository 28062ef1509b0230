#include "posting/U_MontosSalida.h"
#include "posting/U_PasosValor.h"

#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDate>

#include <cmath>

namespace {

QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// The assets of the document's lines, as a derived table L joined first (its marker bound first).
const char* const ActivosDocumento = "(SELECT DISTINCT MATID FROM DETRANSA WHERE TRANSAID = ?) L";

} // namespace

double TMontosActivo::otrosAumentos() const {
    return (aumentosSinMejora == 0 && mejoras == 0) ? aumento : aumentosSinMejora;
}

double TMontosActivo::otrasDisminuciones() const {
    return (disminucionSinMejora == 0 && disminucionMejoras == 0) ? disminucion : disminucionSinMejora;
}

double TMontosActivo::valorNeto(double costo) const {
    return TLib::Redondear(QStringLiteral("2"), std::fabs(costo) - std::fabs(depreciacion));
}

std::map<int, TMontosActivo> MontosSalida(const TEstadoAsiento& estado, db::Transaction& transaccion,
                                          const QString& transaId) {
    std::map<int, TMontosActivo> montos;
    db::Attachment& base = estado.Datos().BDActual;
    const int ano = estado.AnoDeTrabajo();
    const int mes = estado.PeriodoActual().toInt();
    const QDate siguiente = QDate(ano, mes, 1).addMonths(1);
    const QString activos = QString::fromLatin1(ActivosDocumento);

    // The openings of the asset and its balance rows: accumulated to the next month, the
    // depreciation before the working month, the largest adjustments of the opening rows.
    db::Statement saldos(
        base,
        QStringLiteral(
            "SELECT M.MATID, "
            "COALESCE(M.AJUSTEXINF, 0) + COALESCE(SUM(IIF(S.MES <> '00' AND (S.ANO < ? OR (S.ANO = ? AND S.MES < ?)), "
            "S.AJUSTEXINF, 0)), 0), "
            "COALESCE(M.AUMENTO, 0) + COALESCE(SUM(IIF(S.MES <> '00' AND (S.ANO < ? OR (S.ANO = ? AND S.MES < ?)), "
            "S.AUMENTO, 0)), 0), "
            "COALESCE(M.DISMINUCION, 0) + COALESCE(SUM(IIF(S.MES <> '00' AND (S.ANO < ? OR (S.ANO = ? AND S.MES < ?)), "
            "S.DISMINUCION, 0)), 0), "
            "COALESCE(M.AJUSTEADEP, 0) + COALESCE(SUM(IIF(S.MES <> '00' AND (S.ANO < ? OR (S.ANO = ? AND S.MES < ?)), "
            "S.AJUSTEADEP, 0)), 0), "
            "COALESCE(M.DEPRECIACION, 0) + COALESCE(SUM(IIF(S.MES <> '00' AND (S.ANO < ? OR (S.ANO = ? AND S.MES < "
            "?)), "
            "S.DEPRECIACION, 0)), 0), "
            "COALESCE(SUM(IIF(S.MES <> '00' AND (S.ANO < ? OR (S.ANO = ? AND S.MES < ?)), S.DEPRECIACION, 0)), 0), "
            "COALESCE(MAX(IIF(S.MES = '00', S.AJUSTEXINF, NULL)), 0), "
            "COALESCE(MAX(IIF(S.MES = '00', S.AJUSTEADEP, NULL)), 0) "
            "FROM ") +
            activos +
            QStringLiteral(" JOIN MATERIAL M ON M.MATID = L.MATID LEFT JOIN SALAJUSTES S ON S.MATID = M.MATID "
                           "GROUP BY M.MATID, M.AJUSTEXINF, M.AUMENTO, M.DISMINUCION, M.AJUSTEADEP, M.DEPRECIACION"));
    const int anoSig = siguiente.year();
    const QString mesSig = dosDigitos(siguiente.month());
    const QString mesTrabajo = dosDigitos(mes);
    for (int i = 0; i < 5; ++i) {
        saldos.set(3 * i, anoSig);
        saldos.set(3 * i + 1, anoSig);
        saldos.set(3 * i + 2, mesSig);
    }
    saldos.set(15, ano);
    saldos.set(16, ano);
    saldos.set(17, mesTrabajo);
    saldos.set(18, transaId);
    saldos.execute(transaccion);
    while (saldos.next()) {
        TMontosActivo& m = montos[saldos.asInt(0)];
        m.ajustexInf = ImporteColumna(saldos, 1);
        m.aumento = ImporteColumna(saldos, 2);
        m.disminucion = ImporteColumna(saldos, 3);
        m.ajusteaDep = ImporteColumna(saldos, 4);
        m.depreciacion = ImporteColumna(saldos, 5);
        m.depreciacionAnterior = std::fabs(ImporteColumna(saldos, 6));
        m.ajustexInfApertura = ImporteColumna(saldos, 7);
        m.ajusteaDepApertura = ImporteColumna(saldos, 8);
    }

    // The asset's lines in posted valuations and impairments.
    db::Statement valores(
        base,
        QStringLiteral("SELECT D.MATID, "
                       "SUM(IIF(T.TIPOMOV = 'VD' AND D.COSTOU > 0 AND D.MEJORA = 'S', D.COSTOU, 0)), "
                       "SUM(IIF(T.TIPOMOV = 'VD' AND D.COSTOU > 0 AND D.MEJORA IS DISTINCT FROM 'S', D.COSTOU, 0)), "
                       "SUM(IIF(T.TIPOMOV = 'VD' AND D.COSTOU < 0 AND D.MEJORA = 'S', D.COSTOU, 0)), "
                       "SUM(IIF(T.TIPOMOV = 'VD' AND D.COSTOU < 0 AND D.MEJORA IS DISTINCT FROM 'S', D.COSTOU, 0)), "
                       "SUM(IIF(T.TIPOMOV = 'DE', D.VALDETE, 0)) "
                       "FROM ") +
            activos +
            QStringLiteral(" JOIN DETRANSA D ON D.MATID = L.MATID JOIN TRANSA T ON T.TRANSAID = D.TRANSAID "
                           "WHERE T.TIPOMOV IN ('VD', 'DE') AND T.FECHASENTAD IS NOT NULL GROUP BY D.MATID"));
    valores.bind(transaId);
    valores.execute(transaccion);
    while (valores.next()) {
        TMontosActivo& m = montos[valores.asInt(0)];
        m.mejoras = ImporteColumna(valores, 1);
        m.aumentosSinMejora = ImporteColumna(valores, 2);
        m.disminucionMejoras = ImporteColumna(valores, 3);
        m.disminucionSinMejora = ImporteColumna(valores, 4);
        m.deterioro = ImporteColumna(valores, 5);
    }
    return montos;
}
