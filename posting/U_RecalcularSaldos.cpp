// The balance rows rebuilt from their sources: the month's increases, decreases and impairment
// from the posted valuation and impairment documents, the accumulated columns from the earlier
// months and the asset's openings; and the main window's command "Recalcular Saldos".

#include "posting/U_RecalcularSaldos.h"
#include "posting/U_PasosValor.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/SideReads.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

#include <QHash>
#include <QTime>

#include <algorithm>
#include <optional>

namespace {

// The working month as a calendar month of the year given.
struct TMes {
    int ano = 0;
    QString mes;
    QDate primerDia;
    QDate siguiente; // first day of the next month
    // Government entities keep no increases, decreases or accumulated values in the second book.
    bool segundoLibro = true;
};

TMes mesDeTrabajo(const TGlobalC& global, const QString& ano) {
    TMes m;
    m.ano = ano.toInt();
    m.mes = global.PeriodoActual();
    m.segundoLibro = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) != u"O";
    m.primerDia = TLib::PrimerDiaMes(m.mes.toInt(), m.ano);
    m.siguiente = m.primerDia.addMonths(1);
    return m;
}

// A balance row's update that the database refuses ends the operation with the asset's code and
// the database's text.
void ejecutar(db::Statement& q, db::Transaction& transaccion, const QString& codigo) {
    try {
        q.execute(transaccion);
    } catch (const db::Error& e) {
        throw db::Error(QStringLiteral("Material codigo: ") + codigo + u'\n' + e.message(), e.codes(), e.sqlCode(),
                        e.sqlState());
    }
}

// Sets the columns of the asset's period row of the month in the book's table.
// The number of rows written.
qint64 actualizar(db::Transaction& transaccion, const QString& tabla, const QStringList& columnas,
                  const QList<double>& valores, int matId, const TMes& mes, const QString& codigo) {
    Q_ASSERT(columnas.size() == valores.size());
    if (columnas.isEmpty())
        return 0;
    db::Statement q(transaccion.attachment(), QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") +
                                                  columnas.join(QStringLiteral(" = ?, ")) +
                                                  QStringLiteral(" = ? WHERE MATID = ? AND ANO = ? AND MES = ?"));
    int i = 0;
    for (double valor : valores)
        q.set(i++, RedondearDosDecimales(valor));
    q.set(i++, matId);
    q.set(i++, mes.ano);
    q.set(i, mes.mes);
    ejecutar(q, transaccion, codigo);
    return q.affectedRows();
}

// The month's posted valuation and impairment lines of an asset, added up.
struct TMovimientosMes {
    QString codigo;
    double aumento = 0;
    double disminucion = 0;
    double aumentoNiif = 0;
    double disminucionNiif = 0;
    double deterioro = 0;
    int lineasDeterioro = 0;
    bool hayMovimiento() const { return aumento > 0 || disminucion > 0 || deterioro > 0; }
};

// Per asset, of the one given or of every asset whose local period row is not held for sale,
// ordered by code. A value line counts in the second book with its second-book value, or with
// its value when it has none.
std::vector<std::pair<int, TMovimientosMes>> movimientosMes(db::Transaction& transaccion, const TMes& mes,
                                                            std::optional<int> matId) {
    const QString niif = QStringLiteral("COALESCE(D.COSTOUNIIF, D.COSTOU)");
    db::Statement q(
        transaccion.attachment(),
        QStringLiteral("SELECT D.MATID, M.CODIGO, "
                       "SUM(CASE WHEN T.TIPOMOV = 'VD' AND D.COSTOU > 0 THEN D.COSTOU ELSE 0 END), "
                       "SUM(CASE WHEN T.TIPOMOV = 'VD' AND D.COSTOU < 0 THEN -D.COSTOU ELSE 0 END), "
                       "SUM(CASE WHEN T.TIPOMOV = 'VD' AND ") +
            niif + QStringLiteral(" > 0 THEN ") + niif +
            QStringLiteral(" ELSE 0 END), SUM(CASE WHEN T.TIPOMOV = 'VD' AND ") + niif + QStringLiteral(" < 0 THEN -") +
            niif +
            QStringLiteral(" ELSE 0 END), SUM(CASE WHEN T.TIPOMOV = 'DE' AND D.VALDETE > 0 THEN D.VALDETE ELSE 0 END), "
                           "SUM(CASE WHEN T.TIPOMOV = 'DE' AND D.VALDETE > 0 THEN 1 ELSE 0 END) "
                           "FROM TRANSA T JOIN DETRANSA D ON D.TRANSAID = T.TRANSAID "
                           "JOIN MATERIAL M ON M.MATID = D.MATID ") +
            (matId ? QStringLiteral("WHERE D.MATID = ? AND")
                   : QStringLiteral("JOIN SALAJUSTES P ON P.MATID = D.MATID AND P.ANO = ? AND P.MES = ? AND "
                                    "COALESCE(P.BIEN_VTA, '') <> 'S' WHERE")) +
            QStringLiteral(" T.TIPOMOV IN ('VD', 'DE') AND T.FECHASENTAD IS NOT NULL AND T.FECHA >= ? AND "
                           "T.FECHA < ? GROUP BY D.MATID, M.CODIGO ORDER BY M.CODIGO, D.MATID"));
    int i = 0;
    if (matId) {
        q.set(i++, *matId);
    } else {
        q.set(i++, mes.ano);
        q.set(i++, mes.mes);
    }
    q.set(i++, mes.primerDia);
    q.set(i, mes.siguiente);
    q.execute(transaccion);
    std::vector<std::pair<int, TMovimientosMes>> activos;
    while (q.next()) {
        TMovimientosMes m;
        m.codigo = q.asString(1);
        m.aumento = ImporteColumna(q, 2);
        m.disminucion = ImporteColumna(q, 3);
        m.aumentoNiif = ImporteColumna(q, 4);
        m.disminucionNiif = ImporteColumna(q, 5);
        m.deterioro = ImporteColumna(q, 6);
        m.lineasDeterioro = q.asInt(7);
        activos.emplace_back(q.asInt(0), m);
    }
    return activos;
}

// The asset's code and whether its local period row of the month is held for sale.
struct TFilaLocal {
    QString codigo;
    bool enVenta = false;
};

TFilaLocal filaLocal(db::Transaction& transaccion, int matId, const TMes& mes) {
    db::Statement q(transaccion.attachment(),
                    QStringLiteral("SELECT M.CODIGO, (SELECT P.BIEN_VTA FROM SALAJUSTES P WHERE P.MATID = M.MATID "
                                   "AND P.ANO = ? AND P.MES = ?) FROM MATERIAL M WHERE M.MATID = ?"));
    q.bind(mes.ano, mes.mes, matId).execute(transaccion);
    TFilaLocal fila;
    if (q.next()) {
        fila.codigo = q.asString(0);
        fila.enVenta = !q.isNull(1) && q.asString(1).trimmed() == u"S";
    }
    q.close();
    return fila;
}

TMovimientosMes movimientosActivo(db::Transaction& transaccion, int matId, const TMes& mes) {
    const auto activos = movimientosMes(transaccion, mes, matId);
    return activos.empty() ? TMovimientosMes() : activos.front().second;
}

// Writes the month's movements of the asset in both books; the number of second-book rows
// written. The asset's own rebuild (`deUnActivo`) keeps the impairment of a month without
// impairment lines and writes the second book's impairment for every company type; the
// period's rebuild writes the three columns together, in the second book only where the
// company keeps one.
qint64 escribirMovimientos(db::Transaction& transaccion, int matId, const TMes& mes, const TMovimientosMes& m,
                           const QString& codigo, bool deUnActivo) {
    const bool deterioro = !deUnActivo || m.lineasDeterioro > 0;
    const QStringList local{QStringLiteral("AUMENTO"), QStringLiteral("DISMINUCION"), QStringLiteral("DETERIORO")};
    const QList<double> valoresLocal{m.aumento, m.disminucion, m.deterioro};
    const int columnasLocal = deterioro ? 3 : 2;
    actualizar(transaccion, QStringLiteral("SALAJUSTES"), local.mid(0, columnasLocal),
               valoresLocal.mid(0, columnasLocal), matId, mes, codigo);
    QStringList columnas;
    QList<double> valores;
    if (mes.segundoLibro) {
        columnas << QStringLiteral("AUMENTO") << QStringLiteral("DISMINUCION");
        valores << m.aumentoNiif << m.disminucionNiif;
    }
    if (deterioro && (deUnActivo || !columnas.isEmpty())) {
        columnas << QStringLiteral("DETERIORO");
        valores << m.deterioro;
    }
    return actualizar(transaccion, QStringLiteral("SALAJUSTESNIIF"), columnas, valores, matId, mes, codigo);
}

// The accumulated columns of the month's period rows in one book: per asset, the movements of
// the earlier months (neither the opening rows nor the closing rows "13") and the openings.
class TAcumulados {
public:
    TAcumulados(db::Transaction& transaccion, bool niif, const TMes& mes)
        : m_tr(transaccion), m_niif(niif), m_mes(mes),
          m_tabla(niif ? QStringLiteral("SALAJUSTESNIIF") : QStringLiteral("SALAJUSTES")) {}

    // The totals of the one asset or of every asset, rounded, in the order of TMovimientosLibro. In the
    // local book only the rows classified for sale on the period row's date take part, and with
    // `sinFilasEnVenta` none held for sale.
    struct TTotal {
        int matId;
        QString codigo;
        double valores[6];
    };
    std::vector<TTotal> totales(std::optional<int> matId, bool sinFilasEnVenta) {
        const QString aperturas = m_niif ? QStringLiteral("M.AJUSTEXINF, M.AUMENTONIIF, M.DISMINUCIONNIIF, "
                                                          "M.AJUSTEADEP, M.DETERIORO, M.DEPRECIACIONNIIF")
                                         : QStringLiteral("M.AJUSTEXINF, M.AUMENTO, M.DISMINUCION, M.AJUSTEADEP, "
                                                          "M.DETERIORO, M.DEPRECIACION");
        const bool local = !m_niif;
        const QString anteriores =
            QStringLiteral("E.MES NOT IN ('00', '13') AND (E.ANO < ? OR (E.ANO = ? AND E.MES < ?))") +
            (local && sinFilasEnVenta ? QStringLiteral(" AND (E.BIEN_VTA IS NULL OR E.BIEN_VTA <> 'S')") : QString()) +
            (matId ? QStringLiteral(" AND E.MATID = ?") : QString());
        QVariantList valores{m_mes.ano, m_mes.ano, m_mes.mes};
        if (matId)
            valores << *matId;
        // Every asset: the earlier months' sums are read apart, grouped in the order of the rows'
        // key, by ranges of assets side by side, and met with the period rows in memory. No caller
        // of every asset's totals has changed an earlier month's row in its transaction: they write
        // the month's rows and clear the later ones. One asset: they come in the same read, from
        // a grouped table of their own read by key. In the local book grouped by the sale
        // classification too.
        std::optional<TSumasLibro> sumas;
        if (!matId)
            sumas = TSumasLibro::PorRangos(m_tr, m_tabla, anteriores, valores, local);
        const QString fechaVenta = TSumasLibro::fechaVenta(QStringLiteral("P."));
        db::Statement q(
            m_tr.attachment(),
            QStringLiteral("SELECT P.MATID, M.CODIGO, ") + aperturas +
                (matId ? QStringLiteral(", S.AJUSTEXINF, S.AUMENTO, S.DISMINUCION, S.AJUSTEADEP, S.DETERIORO, "
                                        "S.DEPRECIACION")
                       : QString()) +
                (local && !matId ? QStringLiteral(", ") + fechaVenta : QString()) + QStringLiteral(" FROM ") + m_tabla +
                QStringLiteral(" P JOIN MATERIAL M ON M.MATID = P.MATID") +
                (matId
                     ? QStringLiteral(" LEFT JOIN (") + TSumasLibro::consulta(m_tabla, anteriores, local) +
                           QStringLiteral(") S ON S.MATID = P.MATID") +
                           (local ? QStringLiteral(" AND S.FECHAVENTA IS NOT DISTINCT FROM ") + fechaVenta : QString())
                     : QString()) +
                QStringLiteral(" WHERE P.ANO = ? AND P.MES = ?") +
                (matId ? QStringLiteral(" AND P.MATID = ?") : QString()));
        int i = 0;
        if (matId)
            for (const QVariant& v : valores)
                q.set(i++, v);
        q.set(i++, m_mes.ano);
        q.set(i++, m_mes.mes);
        if (matId)
            q.set(i, *matId);
        q.execute(m_tr);
        std::vector<TTotal> totales;
        while (q.next()) {
            TTotal t{q.asInt(0), q.asString(1), {}};
            const TMovimientosLibro s =
                sumas ? sumas->de(t.matId, local ? TSumasLibro::leerFechaVenta(q, 8) : QDateTime())
                      : TMovimientosLibro{ImporteColumna(q, 8),  ImporteColumna(q, 9),  ImporteColumna(q, 10),
                                          ImporteColumna(q, 11), ImporteColumna(q, 12), ImporteColumna(q, 13)};
            const double anteriores[6] = {s.ajustexInf, s.aumento,   s.disminucion,
                                          s.ajusteaDep, s.deterioro, s.depreciacion};
            for (int c = 0; c < 6; ++c)
                t.valores[c] = RedondearDosDecimales(ImporteColumna(q, 2 + c) + anteriores[c]);
            totales.push_back(t);
        }
        return totales;
    }

    void recalcular(std::optional<int> matId, bool sinFilasEnVenta) {
        const std::vector<TTotal> totales = this->totales(matId, sinFilasEnVenta);
        db::Statement escribir(m_tr.attachment(),
                               QStringLiteral("UPDATE ") + m_tabla +
                                   QStringLiteral(" SET SAAJUSTEXINF = ?, SAAUMENTO = ?, SADISMINUCION = ?, "
                                                  "SAAJUSTEADEP = ?, SADETERIORO = ?, SADEPRECIACION = ? "
                                                  "WHERE MATID = ? AND ANO = ? AND MES = ?"));
        for (const TTotal& t : totales) {
            escribir.bind(t.valores[0], t.valores[1], t.valores[2], t.valores[3], t.valores[4], t.valores[5], t.matId,
                          m_mes.ano, m_mes.mes);
            ejecutar(escribir, m_tr, t.codigo);
        }
    }

private:
    db::Transaction& m_tr;
    bool m_niif;
    TMes m_mes;
    QString m_tabla;
};

} // namespace

QString TSumasLibro::consulta(const QString& tabla, const QString& condicion, bool porFechaVenta) {
    return agrupada(tabla, condicion, porFechaVenta ? fechaVenta(QStringLiteral("E.")) : QString());
}

QString TSumasLibro::agrupada(const QString& tabla, const QString& condicion, const QString& clasificacion) {
    return QStringLiteral("SELECT E.MATID, ") +
           (clasificacion.isEmpty() ? QString() : clasificacion + QStringLiteral(" FECHAVENTA, ")) +
           QStringLiteral(
               "SUM(E.AJUSTEXINF) AJUSTEXINF, SUM(E.AUMENTO) AUMENTO, SUM(E.DISMINUCION) DISMINUCION, "
               "SUM(E.AJUSTEADEP) AJUSTEADEP, SUM(E.DETERIORO) DETERIORO, SUM(E.DEPRECIACION) DEPRECIACION FROM ") +
           tabla + QStringLiteral(" E WHERE ") + condicion +
           (clasificacion.isEmpty() ? QStringLiteral(" GROUP BY 1") : QStringLiteral(" GROUP BY 1, 2"));
}

namespace {

// A stored sale classification as the sums key it: the sentinel first day of the year 1000 is
// "no date", as fechaVenta() reads it.
QDateTime claveVenta(const db::Statement& q, int i) {
    if (q.isNull(i))
        return {};
    QDateTime fecha = q.asDateTime(i);
    if (fecha.date() == QDate(1000, 1, 1) && fecha.time() == QTime(0, 0))
        return {};
    return fecha;
}

TMovimientosLibro sumasDesde(const db::Statement& q, int c) {
    return {ImporteColumna(q, c),     ImporteColumna(q, c + 1), ImporteColumna(q, c + 2),
            ImporteColumna(q, c + 3), ImporteColumna(q, c + 4), ImporteColumna(q, c + 5)};
}

} // namespace

TSumasLibro::TSumasLibro(db::Transaction& transaccion, const QString& tabla, const QString& condicion,
                         const QVariantList& valores, bool porFechaVenta) {
    const auto ligar = [&](db::Statement& q) {
        for (int i = 0; i < valores.size(); ++i)
            q.set(i, valores[i]);
    };
    if (!porFechaVenta) {
        db::Statement q(transaccion.attachment(), agrupada(tabla, condicion, QString()));
        ligar(q);
        q.execute(transaccion);
        while (q.next())
            m_grupos[q.asInt(0)].push_back({QDateTime(), sumasDesde(q, 1)});
        return;
    }
    // By sale classification: grouped by asset alone, which the engine does in the order of the
    // asset's key without sorting the rows, with the count and range of the stored dates. An asset
    // whose rows share one classification has its group at once; only the assets whose rows differ
    // are grouped again, each by itself, by the stored date (compared far faster than the
    // expression of fechaVenta()), a row dated on the sentinel day joining those without a date.
    db::Statement q(transaccion.attachment(),
                    QStringLiteral("SELECT E.MATID, SUM(E.AJUSTEXINF), SUM(E.AUMENTO), SUM(E.DISMINUCION), "
                                   "SUM(E.AJUSTEADEP), SUM(E.DETERIORO), SUM(E.DEPRECIACION), COUNT(*), "
                                   "COUNT(E.FECHABIEN_VTA), MIN(E.FECHABIEN_VTA), MAX(E.FECHABIEN_VTA) FROM ") +
                        tabla + QStringLiteral(" E WHERE ") + condicion + QStringLiteral(" GROUP BY 1"));
    ligar(q);
    q.execute(transaccion);
    std::vector<int> mezclados;
    while (q.next()) {
        const int filas = q.asInt(7), fechadas = q.asInt(8);
        const QDateTime menor = claveVenta(q, 9), mayor = claveVenta(q, 10);
        // One classification: no row dated, or every row on one day, or dates on the sentinel day
        // alone beside rows without a date.
        const bool una =
            fechadas == 0 || (q.asDateTime(9) == q.asDateTime(10) && (fechadas == filas || !menor.isValid()));
        if (una)
            m_grupos[q.asInt(0)].push_back({mayor, sumasDesde(q, 1)});
        else
            mezclados.push_back(q.asInt(0));
    }
    q.close();
    if (mezclados.empty())
        return;
    db::Statement porActivo(
        transaccion.attachment(),
        agrupada(tabla, u'(' + condicion + QStringLiteral(") AND E.MATID = ?"), QStringLiteral("E.FECHABIEN_VTA")));
    for (int matId : mezclados) {
        ligar(porActivo);
        porActivo.set(static_cast<int>(valores.size()), matId);
        porActivo.execute(transaccion);
        std::vector<TGrupo>& grupos = m_grupos[matId];
        while (porActivo.next()) {
            const QDateTime fecha = claveVenta(porActivo, 1);
            const TMovimientosLibro sumas = sumasDesde(porActivo, 2);
            const auto mismo =
                std::find_if(grupos.begin(), grupos.end(), [&](const TGrupo& g) { return g.fechaVenta == fecha; });
            if (mismo == grupos.end())
                grupos.push_back({fecha, sumas});
            else
                mismo->sumas = Sumados(mismo->sumas, sumas);
        }
    }
}

TSumasLibro TSumasLibro::PorRangos(db::Transaction& transaccion, const QString& tabla, const QString& condicion,
                                   const QVariantList& valores, bool porFechaVenta) {
    return TSumasPorRangos(transaccion, tabla, condicion, valores, porFechaVenta).sumas(transaccion);
}

TSumasPorRangos::TSumasPorRangos(db::Transaction& transaccion, const QString& tabla, const QString& condicion,
                                 const QVariantList& valores, bool porFechaVenta)
    : m_lectura(transaccion,
                [tabla, enRango = QString(u'(' + condicion + QStringLiteral(") AND E.MATID BETWEEN ? AND ?")), valores,
                 porFechaVenta](db::Transaction& t, const db::KeyRange& ids) {
                    QVariantList conRango = valores;
                    conRango << ids.first << ids.last;
                    return TSumasLibro(t, tabla, enRango, conRango, porFechaVenta);
                }) {}

TSumasLibro TSumasPorRangos::sumas(db::Transaction& transaccion) {
    TSumasLibro r;
    for (const TSumasLibro& parte : m_lectura.resultados(transaccion))
        r.m_grupos.insert(parte.m_grupos);
    return r;
}

std::optional<std::pair<int, int>> ExtremosActivos(db::Transaction& transaccion) {
    db::Statement q(transaccion.attachment(), QStringLiteral("SELECT MIN(MATID), MAX(MATID) FROM MATERIAL"));
    q.execute(transaccion);
    if (!q.next() || q.isNull(0))
        return std::nullopt;
    return std::pair{q.asInt(0), q.asInt(1)};
}

TMovimientosLibro TSumasLibro::de(int matId, const QDateTime& fechaVenta) const {
    const auto grupos = m_grupos.constFind(matId);
    if (grupos == m_grupos.cend())
        return {};
    for (const TGrupo& g : *grupos)
        if (g.fechaVenta == fechaVenta)
            return g.sumas;
    return {};
}

TMovimientosLibro TSumasLibro::total(int matId) const {
    TMovimientosLibro total;
    const auto grupos = m_grupos.constFind(matId);
    if (grupos != m_grupos.cend())
        for (const TGrupo& g : *grupos)
            total = Sumados(total, g.sumas);
    return total;
}

QString TSumasLibro::fechaVenta(const QString& alias) {
    return QStringLiteral("NULLIF(COALESCE(") + alias +
           QStringLiteral("FECHABIEN_VTA, CAST('1000-01-01' AS DATE)), CAST('1000-01-01' AS DATE))");
}

QDateTime TSumasLibro::leerFechaVenta(const db::Statement& q, int i) {
    return q.isNull(i) ? QDateTime() : q.asDateTime(i);
}

void TMotorRecalculoSaldos::RecalcularMovimientosActivo(db::Transaction& transaccion, const QString& matId,
                                                        const QString& ano) const {
    const TMes mes = mesDeTrabajo(Estado(), ano);
    const int activo = matId.toInt();
    const TFilaLocal fila = filaLocal(transaccion, activo, mes);
    if (fila.enVenta)
        return;
    escribirMovimientos(transaccion, activo, mes, movimientosActivo(transaccion, activo, mes), fila.codigo, true);
    RecalcularAcumuladosActivo(transaccion, matId, ano);
}

void TMotorRecalculoSaldos::RecalcularMovimientosPeriodo(db::Transaction& transaccion, const QString& matId,
                                                         const QString& ano) const {
    const TMes mes = mesDeTrabajo(Estado(), ano);
    const int activo = matId.toInt();
    const QString codigo = filaLocal(transaccion, activo, mes).codigo;
    const qint64 segundoLibro =
        escribirMovimientos(transaccion, activo, mes, movimientosActivo(transaccion, activo, mes), codigo, false);
    // A second book without the month's row cannot take its movements; the warnings file says so.
    if (mes.segundoLibro && segundoLibro == 0)
        Estado().EscribirAdvertencia(QStringLiteral("Material codigo: ") + codigo + QStringLiteral(" no tiene saldo ") +
                                     NombreNIIF + QStringLiteral(" en el periodo"));
}

void TMotorRecalculoSaldos::RecalcularAcumuladosActivo(db::Transaction& transaccion, const QString& matId,
                                                       const QString& ano) const {
    const TMes mes = mesDeTrabajo(Estado(), ano);
    const int activo = matId.toInt();
    if (filaLocal(transaccion, activo, mes).enVenta)
        return;
    TAcumulados(transaccion, false, mes).recalcular(activo, false);
    if (mes.segundoLibro)
        TAcumulados(transaccion, true, mes).recalcular(activo, false);
}

QHash<int, TMovimientosLibro> TMotorRecalculoSaldos::AcumuladosMes(db::Transaction& transaccion, bool niif, int ano,
                                                                   int mes, const QSet<int>& activos) const {
    if (activos.isEmpty())
        return {};
    TMes m;
    m.ano = ano;
    m.mes = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    m.primerDia = TLib::PrimerDiaMes(mes, ano);
    m.siguiente = m.primerDia.addMonths(1);
    // Held for sale in the local book: neither book is refreshed.
    QSet<int> enVenta;
    db::Statement q(transaccion.attachment(),
                    QStringLiteral("SELECT MATID FROM SALAJUSTES WHERE ANO = ? AND MES = ? AND BIEN_VTA = 'S'"));
    q.bind(m.ano, m.mes);
    q.execute(transaccion);
    while (q.next())
        enVenta.insert(q.asInt(0));
    QHash<int, TMovimientosLibro> acumulados;
    for (const auto& t : TAcumulados(transaccion, niif, m).totales(std::nullopt, false))
        if (activos.contains(t.matId) && !enVenta.contains(t.matId))
            acumulados.insert(t.matId,
                              {t.valores[0], t.valores[1], t.valores[2], t.valores[3], t.valores[4], t.valores[5]});
    return acumulados;
}

void TMotorRecalculoSaldos::RecalcularAcumuladosTodos(db::Transaction& transaccion, const QString& matId) const {
    const TMes mes = mesDeTrabajo(Estado(), Estado().AnoTrabajo);
    std::optional<int> activo;
    if (matId.trimmed() != u"0")
        activo = matId.toInt();
    TAcumulados(transaccion, false, mes).recalcular(activo, true);
    if (mes.segundoLibro)
        TAcumulados(transaccion, true, mes).recalcular(activo, false);
}

void RecalcularSaldos(TGlobalC& global, const TGLobalAC& motor) {
    if (!motor.ConfiguracionCompleta() || global.PeriodoCerrado())
        return;
    interaction::Service& ui = interaction::service();
    ui.confirm(QStringLiteral("Por Favor Antes de Ejecutar este Proceso Realizar Copia de Seguridad"),
               interaction::Button::No);
    if (!ui.confirm(QStringLiteral("Recalcular Saldos Acumulados ?"), interaction::Button::No))
        return;
    // Everything is checked before the first write, so that a refusal leaves the month as it was.
    if (global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).isEmpty()) {
        ui.warning(QStringLiteral(
            "Debe Parametrizar Un Servicio/Bodega En Configuración-Generales El Proceso Sera Interrumpido"));
        return;
    }
    if (!global.AbrirAdvertencias())
        return;
    global.HayAdvertencias = false;
    try {
        db::Transaction transaccion(global.Datos().BDActual, global.Transaccion2);
        const TMes mes = mesDeTrabajo(global, global.AnoTrabajo);
        std::vector<std::pair<int, TMovimientosMes>> activos = movimientosMes(transaccion, mes, std::nullopt);
        std::erase_if(activos, [](const auto& a) { return !a.second.hayMovimiento(); });
        {
            interaction::ProgressRun progreso(QStringLiteral("Recalculando saldos de los movimientos en el periodo..."),
                                              QString(), static_cast<int>(activos.size()));
            for (const auto& [matId, movimientos] : activos) {
                progreso.step(movimientos.codigo);
                motor.RecalcularMovimientosPeriodo(transaccion, QString::number(matId), global.AnoTrabajo);
            }
        }
        {
            interaction::ProgressRun progreso(QStringLiteral("Recalculando saldos ..."), QString(), 2);
            progreso.step();
            motor.RecalcularAcumuladosTodos(transaccion, QStringLiteral("0"));
            progreso.step();
        }
        transaccion.commit();
    } catch (const db::Error& e) {
        global.CerrarAdvertencias();
        ui.error(e.message());
        return;
    }
    global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al recalcular Saldos."));
    if (!global.HayAdvertencias)
        ui.information(QStringLiteral("Operación Exitosa!!"));
    global.GrabarLog(QString(), QStringLiteral("Recalcular Saldos Acumulados"));
}
