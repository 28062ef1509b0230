#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_GlobalAC.h"

#include <QDate>

#include <stdexcept>

bool TGLobalAC::FechaFueraDePeriodo(const QString& fecha) const {
    const QDate f = TLib::FechaDeTexto(fecha);
    return f.year() != GlobalC->AnoTrabajo.toInt() || f.month() != GlobalC->PeriodoActual().toInt();
}

double TGLobalAC::CostoNetoActivo(const QString& mes, const QString& matid) const {
    db::Transaction transaccion(GlobalC->Datos().BDActual, GlobalC->Transaccion, true);
    return CostoNetoActivo(transaccion, mes, matid);
}

double TGLobalAC::CostoNetoActivo(db::Transaction& transaccion, const QString& mes, const QString& matid) const {
    const int ano = GlobalC->AnoTrabajo.toInt();
    const int m = mes.toInt();
    if (m < 1 || m > 12)
        throw std::invalid_argument(QString(QStringLiteral("Mes no válido: ") + mes).toStdString());
    // Rows before the first day of the next month, every earlier year included.
    const QDate limite = QDate(ano, m, 1).addMonths(1);
    db::Attachment& base = transaccion.attachment();
    db::Statement q(base,
                    QStringLiteral("SELECT COALESCE(M.AJUSTEXINF, 0) + COALESCE(SUM(S.AJUSTEXINF), 0), "
                                   "COALESCE(M.AUMENTO, 0) + COALESCE(SUM(S.AUMENTO), 0), "
                                   "COALESCE(M.DISMINUCION, 0) + COALESCE(SUM(S.DISMINUCION), 0), "
                                   "COALESCE(M.AJUSTEADEP, 0) + COALESCE(SUM(S.AJUSTEADEP), 0), "
                                   "COALESCE(M.DETERIORO, 0) + COALESCE(SUM(S.DETERIORO), 0), "
                                   "COALESCE(M.DEPRECIACION, 0) + COALESCE(SUM(S.DEPRECIACION), 0), "
                                   "(SELECT V.VALORCOMP FROM SALAJUSTES V WHERE V.MATID = M.MATID AND V.ANO = ? AND "
                                   "V.MES = ?), M.FEC_BAJA, COALESCE(M.BAJA_VAL, 0) "
                                   "FROM MATERIAL M LEFT JOIN SALAJUSTES S ON S.MATID = M.MATID AND S.MES <> '00' AND "
                                   "(S.ANO < ? OR (S.ANO = ? AND S.MES < ?)) WHERE M.MATID = ? "
                                   "GROUP BY M.MATID, M.AJUSTEXINF, M.AUMENTO, M.DISMINUCION, M.AJUSTEADEP, "
                                   "M.DETERIORO, M.DEPRECIACION, M.FEC_BAJA, M.BAJA_VAL"));
    q.bind(ano, GlobalC->MesTrabajo, limite.year(), limite.year(),
           QStringLiteral("%1").arg(limite.month(), 2, 10, QLatin1Char('0')), matid);
    q.execute(transaccion);
    if (!q.next())
        return 0;
    const double valor =
        TLib::Redondear(QStringLiteral("2"), (q.isNull(6) ? 0.0 : q.asDouble(6)) + q.asDouble(0) + q.asDouble(1) -
                                                 q.asDouble(2) - q.asDouble(3) - q.asDouble(4) - q.asDouble(5));
    const QDate baja = q.isNull(7) ? QDate() : q.asDateTime(7).date();
    const double bajaValor = q.asDouble(8);
    q.close();
    if (baja.isValid() && baja >= QDate(ano, m, 1) && baja <= TLib::UltimoDiaMes(m, ano))
        return valor - bajaValor;
    return valor;
}

void TGLobalAC::ActualizarCostoTotal(const QString& transaid) const {
    db::Transaction transaccion(GlobalC->Datos().BDActual, GlobalC->Transaccion);
    ActualizarCostoTotal(transaccion, transaid);
    transaccion.commit();
}

void TGLobalAC::ActualizarCostoTotal(db::Transaction& transaccion, const QString& transaid) const {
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

QString TGLobalAC::LetraColumnaExcel(int numero) {
    const auto letra = [](int lugar) { return QChar(u'A' + lugar - 1); };
    if (numero < 1)
        return {};
    if (numero <= 26)
        return QString(letra(numero));
    const int q = (numero - 1) / 26;
    return QString(letra(q)) + letra(numero - 26 * q);
}
