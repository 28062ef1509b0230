/*
 * Computes, for the assets on a document, the amounts that the voucher of an exit or of its
 * reversal works with. One statement sums the balance rows and adds the openings, a second sums
 * the posted valuation and impairment lines, and both fill the same map entry by MATID. The
 * helpers of the first statement append to one marker list while they build its text, so they must
 * be called in the order their markers take in the SQL.
 */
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

// The SQL compares months as text, so 3 must become "03" to sort between "00" and "12".
QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// The assets of the document's lines, as a derived table L joined first (its marker bound first).
const char* const ActivosDocumento = "(SELECT DISTINCT MATID FROM DETRANSA WHERE TRANSAID = ?) L";

} // namespace

// The valuations win as soon as either of their sums is set: with aumento 500, mejoras 300 and
// aumentosSinMejora 0 the result is 0, not 500.
double TMontosActivo::otrosAumentos() const {
    return (aumentosSinMejora == 0 && mejoras == 0) ? aumento : aumentosSinMejora;
}

// The valuation sums come from negative costs, so the result can be negative; a caller that needs
// its size takes the absolute value.
double TMontosActivo::otrasDisminuciones() const {
    return (disminucionSinMejora == 0 && disminucionMejoras == 0) ? disminucion : disminucionSinMejora;
}

// Signs are dropped before subtracting: a cost of -1000 with depreciation 250.5 gives 749.5. The
// result is negative when the depreciation exceeds the cost.
double TMontosActivo::valorNeto(double costo) const {
    return TLib::Redondear(QStringLiteral("2"), std::fabs(costo) - std::fabs(depreciacion));
}

std::map<int, TMontosActivo> MontosSalida(const TEstadoAsiento& estado, db::Transaction& transaccion,
                                          const QString& transaId, const TDepreciacionAnulada& anulada) {
    std::map<int, TMontosActivo> montos;
    db::Attachment& base = estado.Datos().BDActual;
    const int ano = estado.AnoDeTrabajo();
    const int mes = estado.PeriodoActual().toInt();
    // Going through the next month's first day handles the year's end: month 12 of 2023 gives 2024
    // and "01", which takes in all of 2023.
    const QDate siguiente = QDate(ano, mes, 1).addMonths(1);
    const int anoSig = siguiente.year();
    const QString mesSig = dosDigitos(siguiente.month());
    // The DISTINCT in this table keeps an asset entered on two lines from joining its rows twice
    // and doubling the sums.
    const QString activos = QString::fromLatin1(ActivosDocumento);

    // The openings of the asset and its balance rows: accumulated to the next month, the
    // depreciation before the working month, the largest adjustments of the opening rows. Only the
    // opening rows and those before the next month are read: no sum takes a later one.
    QVariantList marcadores;
    // The rows before month `mesLimite` of year `anoLimite`, the openings aside.
    const auto antes = [&](int anoLimite, const QString& mesLimite) -> QString {
        marcadores << anoLimite << anoLimite << mesLimite;
        return QStringLiteral("S.MES <> '00' AND (S.ANO < ? OR (S.ANO = ? AND S.MES < ?))");
    };
    // A balance column as the sums take it: the depreciation of the rows `anulada` names is zero.
    const auto valor = [&](const char* columna) -> QString {
        if (anulada.ano == 0 || qstrcmp(columna, "DEPRECIACION") != 0)
            return QStringLiteral("S.") + QLatin1String(columna);
        marcadores << anulada.ano << anulada.desde << anulada.hasta;
        return QStringLiteral("IIF(S.ANO = ? AND S.MES >= ? AND S.MES <= ?, 0, S.DEPRECIACION)");
    };
    const auto suma = [&](int anoLimite, const QString& mesLimite, const char* columna) -> QString {
        // A separate statement puts these three markers in the list before those of valor();
        // within one concatenation the language does not fix which call runs first.
        const QString condicion = antes(anoLimite, mesLimite);
        return QStringLiteral("COALESCE(SUM(IIF(") + condicion + QStringLiteral(", ") + valor(columna) +
               QStringLiteral(", 0)), 0)");
    };
    QStringList columnas{QStringLiteral("M.MATID")};
    for (const char* columna : {"AJUSTEXINF", "AUMENTO", "DISMINUCION", "AJUSTEADEP", "DEPRECIACION"})
        columnas << QStringLiteral("COALESCE(M.") + QLatin1String(columna) + QStringLiteral(", 0) + ") +
                        suma(anoSig, mesSig, columna);
    // In the two MAX columns, NULL keeps the other rows out, so an opening of -50 stays -50
    // instead of losing to a 0.
    columnas << suma(ano, dosDigitos(mes), "DEPRECIACION")
             << QStringLiteral("COALESCE(MAX(IIF(S.MES = '00', S.AJUSTEXINF, NULL)), 0)")
             << QStringLiteral("COALESCE(MAX(IIF(S.MES = '00', S.AJUSTEADEP, NULL)), 0)");
    // The derived table and the join come after the column list, so their markers go last: 18 for
    // the six sums, then these 4, with 6 more among the sums when anulada names a year.
    marcadores << transaId << anoSig << anoSig << mesSig;
    db::Statement saldos(
        base, QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + activos +
                  QStringLiteral(" JOIN MATERIAL M ON M.MATID = L.MATID LEFT JOIN SALAJUSTES S ON S.MATID = M.MATID "
                                 "AND (S.MES = '00' OR S.ANO < ? OR (S.ANO = ? AND S.MES < ?)) GROUP BY M.MATID, "
                                 "M.AJUSTEXINF, M.AUMENTO, M.DISMINUCION, M.AJUSTEADEP, M.DEPRECIACION"));
    for (int i = 0; i < marcadores.size(); ++i)
        saldos.set(i, marcadores.at(i));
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
        // An asset without such lines gives no row and keeps its zeros. These documents count
        // whatever their date, while the balance rows stop at the working month.
        TMontosActivo& m = montos[valores.asInt(0)];
        m.mejoras = ImporteColumna(valores, 1);
        m.aumentosSinMejora = ImporteColumna(valores, 2);
        m.disminucionMejoras = ImporteColumna(valores, 3);
        m.disminucionSinMejora = ImporteColumna(valores, 4);
        m.deterioro = ImporteColumna(valores, 5);
    }
    return montos;
}
