#include "posting/U_RutinasAsiento.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_GlobalAC.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <stdexcept>

bool TRutinasAsiento::FechaFueraDePeriodo(const QString& fecha) const {
    const QDate f = TLib::FechaDeTexto(fecha);
    return f.year() != m_global.AnoTrabajo.toInt() || f.month() != m_global.PeriodoActual().toInt();
}

double TRutinasAsiento::CostoNetoActivo(const QString& mes, const QString& matid) const {
    db::Transaction transaccion(m_global.Datos().BDActual, m_global.Transaccion, true);
    return CostoNetoActivo(transaccion, mes, matid);
}

namespace {

// The month `mes` ("01".."12") of the working year; std::invalid_argument for any other.
int MesNeto(const QString& mes) {
    const int m = mes.toInt();
    if (m < 1 || m > 12)
        throw std::invalid_argument(QString(QStringLiteral("Mes no válido: ") + mes).toStdString());
    return m;
}

// The net value of the row `q` holds: its movements (column 0) and the movements before (1) added
// to the purchase value (2), rounded to two decimals; less the write-off value (4) when the
// write-off date (3) falls within the month.
double NetoDelMes(int ano, int m, const db::Statement& q) {
    const double neto = TLib::Redondear(QStringLiteral("2"), (q.isNull(2) ? 0.0 : q.asDouble(2)) + q.asDouble(0) +
                                                                 (q.isNull(1) ? 0.0 : q.asDouble(1)));
    const QDate baja = q.isNull(3) ? QDate() : q.asDateTime(3).date();
    const bool bajaDelMes = baja.isValid() && baja >= QDate(ano, m, 1) && baja <= TLib::UltimoDiaMes(m, ano);
    return bajaDelMes ? neto - q.asDouble(4) : neto;
}

// The net book value of the assets `activos` picks (a source of MATERIAL M whose markers take
// `valores`), one row each with the asset's id last; `fila` gets each id and value.
void CostosNetos(const TGlobalC& global, db::Transaction& transaccion, const QString& mes, const QString& activos,
                 const QVariantList& valores, const std::function<void(int, double)>& fila) {
    const int ano = global.AnoTrabajo.toInt();
    const int m = MesNeto(mes);
    // Rows before the first day of the next month, every earlier year included.
    const QDate limite = QDate(ano, m, 1).addMonths(1);
    db::Attachment& base = transaccion.attachment();
    // The rows of each asset are summed through its own index range, so that no pass sorts the
    // balance rows of every asset.
    db::Statement q(
        base,
        QStringLiteral("SELECT COALESCE(M.AJUSTEXINF, 0) + COALESCE(M.AUMENTO, 0) - COALESCE(M.DISMINUCION, 0) - "
                       "COALESCE(M.AJUSTEADEP, 0) - COALESCE(M.DETERIORO, 0) - COALESCE(M.DEPRECIACION, 0), "
                       "(SELECT SUM(COALESCE(S.AJUSTEXINF, 0) + COALESCE(S.AUMENTO, 0) - COALESCE(S.DISMINUCION, 0) - "
                       "COALESCE(S.AJUSTEADEP, 0) - COALESCE(S.DETERIORO, 0) - COALESCE(S.DEPRECIACION, 0)) "
                       "FROM SALAJUSTES S WHERE S.MATID = M.MATID AND S.MES <> '00' AND "
                       "(S.ANO < ? OR (S.ANO = ? AND S.MES < ?))), "
                       "(SELECT V.VALORCOMP FROM SALAJUSTES V WHERE V.MATID = M.MATID AND V.ANO = ? AND V.MES = ?), "
                       "M.FEC_BAJA, COALESCE(M.BAJA_VAL, 0), M.MATID FROM ") +
            activos);
    const QVariantList antes{limite.year(), limite.year(),
                             QStringLiteral("%1").arg(limite.month(), 2, 10, QLatin1Char('0')), ano, global.MesTrabajo};
    int i = 0;
    for (const QVariantList& lista : {antes, valores})
        for (const QVariant& v : lista)
            q.set(i++, v);
    q.execute(transaccion);
    while (q.next())
        fila(q.asInt(5), NetoDelMes(ano, m, q));
}

} // namespace

double TRutinasAsiento::CostoNetoActivo(db::Transaction& transaccion, const QString& mes, const QString& matid) const {
    double valor = 0;
    CostosNetos(m_global, transaccion, mes, QStringLiteral("MATERIAL M JOIN RDB$DATABASE ON M.MATID = ?"), {matid},
                [&](int, double neto) { valor = neto; });
    return valor;
}

std::map<int, double> TRutinasAsiento::CostoNetoActivosDocumento(db::Transaction& transaccion, const QString& mes,
                                                                 const QString& transaid) const {
    std::map<int, double> valores;
    CostosNetos(
        m_global, transaccion, mes,
        QStringLiteral(
            "(SELECT DISTINCT D.MATID FROM DETRANSA D WHERE D.TRANSAID = ?) X JOIN MATERIAL M ON M.MATID = X.MATID"),
        {transaid}, [&](int matid, double neto) { valores[matid] = neto; });
    return valores;
}

std::map<int, double> TRutinasAsiento::CostoNetoActivosMes(db::Transaction& transaccion, const QString& mes) const {
    const TGlobalC& global = m_global;
    const int ano = global.AnoTrabajo.toInt();
    const int m = MesNeto(mes);
    // The month's row carries the opening values and the movements of every earlier month (the
    // opening and closing rows aside) in its SA columns, so that its own columns complete the sum
    // without reading the earlier rows; the purchase value is that of the working month's row. The
    // write-offs are subtracted afterwards.
    const auto acumulado = [](const char* columna) {
        return QStringLiteral("COALESCE(P.SA%1, 0) + COALESCE(P.%1, 0)").arg(QLatin1String(columna));
    };
    const bool mismoMes = global.MesTrabajo == mes;
    db::Statement q(transaccion.attachment(),
                    QStringLiteral("SELECT ") + acumulado("AJUSTEXINF") + QStringLiteral(" + ") + acumulado("AUMENTO") +
                        QStringLiteral(" - (") + acumulado("DISMINUCION") + QStringLiteral(") - (") +
                        acumulado("AJUSTEADEP") + QStringLiteral(") - (") + acumulado("DETERIORO") +
                        QStringLiteral(") - (") + acumulado("DEPRECIACION") + QStringLiteral("), 0, ") +
                        (mismoMes ? QStringLiteral("P.VALORCOMP") : QStringLiteral("V.VALORCOMP")) +
                        QStringLiteral(", CAST(NULL AS DATE), 0, P.MATID FROM SALAJUSTES P") +
                        (mismoMes ? QString()
                                  : QStringLiteral(" LEFT JOIN SALAJUSTES V ON V.MATID = P.MATID AND V.ANO = P.ANO"
                                                   " AND V.MES = ?")) +
                        QStringLiteral(" WHERE P.ANO = ? AND P.MES = ?"));
    int i = 0;
    if (!mismoMes)
        q.set(i++, global.MesTrabajo);
    q.set(i++, ano);
    q.set(i, mes);
    q.execute(transaccion);
    std::map<int, double> valores;
    while (q.next())
        valores.emplace_hint(valores.end(), q.asInt(5), NetoDelMes(ano, m, q));
    q.close();
    // The assets written off within the month, read in one pass over the assets rather than once
    // per row.
    const QDate primero(ano, m, 1);
    db::Statement bajas(transaccion.attachment(),
                        QStringLiteral("SELECT MATID, COALESCE(BAJA_VAL, 0) FROM MATERIAL WHERE FEC_BAJA >= ? AND"
                                       " FEC_BAJA < ?"));
    bajas.bind(QDateTime(primero, QTime(0, 0)), QDateTime(primero.addMonths(1), QTime(0, 0))).execute(transaccion);
    while (bajas.next())
        if (const auto it = valores.find(bajas.asInt(0)); it != valores.end())
            it->second -= bajas.asDouble(1);
    return valores;
}

void TRutinasAsiento::ActualizarCostoTotal(const QString& transaid) const {
    db::Transaction transaccion(m_global.Datos().BDActual, m_global.Transaccion);
    ActualizarCostoTotal(transaccion, transaid);
    transaccion.commit();
}

void TRutinasAsiento::ActualizarCostoTotal(db::Transaction& transaccion, const QString& transaid) {
    try {
        db::Statement q(transaccion.attachment(),
                        QStringLiteral("UPDATE TRANSA SET COSTOT = (SELECT SUM(COSTOU) FROM DETRANSA WHERE TRANSAID = "
                                       "?) WHERE TRANSAID = ?"));
        q.bind(transaid, transaid);
        q.execute(transaccion);
    } catch (const db::Error&) {
        // The total stays as it was.
    }
}

QString TRutinasAsiento::LetraColumnaExcel(int numero) {
    const auto letra = [](int lugar) { return QChar(u'A' + lugar - 1); };
    if (numero < 1)
        return {};
    if (numero <= 26)
        return QString(letra(numero));
    const int q = (numero - 1) / 26;
    return QString(letra(q)) + letra(numero - 26 * q);
}

bool TMotorRutinasAsiento::FechaFueraDePeriodo(const QString& fecha) const {
    return TRutinasAsiento(Estado()).FechaFueraDePeriodo(fecha);
}

double TMotorRutinasAsiento::CostoNetoActivo(const QString& mes, const QString& matid) const {
    return TRutinasAsiento(Estado()).CostoNetoActivo(mes, matid);
}

double TMotorRutinasAsiento::CostoNetoActivo(db::Transaction& transaccion, const QString& mes,
                                             const QString& matid) const {
    return TRutinasAsiento(Estado()).CostoNetoActivo(transaccion, mes, matid);
}

std::map<int, double> TMotorRutinasAsiento::CostoNetoActivosDocumento(db::Transaction& transaccion, const QString& mes,
                                                                      const QString& transaid) const {
    return TRutinasAsiento(Estado()).CostoNetoActivosDocumento(transaccion, mes, transaid);
}

std::map<int, double> TMotorRutinasAsiento::CostoNetoActivosMes(db::Transaction& transaccion,
                                                                const QString& mes) const {
    return TRutinasAsiento(Estado()).CostoNetoActivosMes(transaccion, mes);
}

void TMotorRutinasAsiento::ActualizarCostoTotal(const QString& transaid) const {
    TRutinasAsiento(Estado()).ActualizarCostoTotal(transaid);
}

void TMotorRutinasAsiento::ActualizarCostoTotal(db::Transaction& transaccion, const QString& transaid) const {
    TRutinasAsiento::ActualizarCostoTotal(transaccion, transaid);
}

QString TMotorRutinasAsiento::LetraColumnaExcel(int numero) {
    return TRutinasAsiento::LetraColumnaExcel(numero);
}
