// The depreciation calculators of the posting engine: one month of assets in one book, read by a
// few grouped statements, computed by the month's arithmetic and written by key.

#include "posting/U_Asentamiento.h"
#include "posting/U_DepreciacionLineal.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_PasosValor.h"
#include "posting/U_RecalcularSaldos.h"
#include "posting/U_SeleccionDepreciacion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Where a calculator reads and writes: the balance table, its purchase-value column, the
// fully-depreciated mark of MATERIAL, the asset's opening depreciation for the book, and whether
// only the rows classified for sale on the period row's date take part in the totals.
struct TLibroDepreciacion {
    QString tabla;
    QString valorCompra;
    QString marca;
    QString depreciacionApertura;
    bool mismaFechaVenta = false;
    bool niif = false;
};

TLibroDepreciacion libro(TCalculador calculador) {
    if (EsLibroNIIF(calculador))
        return {.tabla = QStringLiteral("SALAJUSTESNIIF"),
                .valorCompra = QStringLiteral("VALORCOMPNIIF"),
                .marca = QStringLiteral("FEC_DEPRENIIF"),
                .depreciacionApertura = QStringLiteral("DEPRECIACIONNIIF"),
                .mismaFechaVenta = false,
                .niif = true};
    return {.tabla = QStringLiteral("SALAJUSTES"),
            .valorCompra = QStringLiteral("VALORCOMP"),
            .marca = QStringLiteral("FEC_DEPRE"),
            .depreciacionApertura = QStringLiteral("DEPRECIACION"),
            .mismaFechaVenta = calculador == TCalculador::Activo,
            .niif = false};
}

QString mesTexto(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

QDate fecha(const db::Statement& q, int i) {
    return q.isNull(i) ? QDate() : q.asDateTime(i).date();
}

// Six quantities from the column given on, in the order of TMovimientosLibro.
TMovimientosLibro movimientos(const db::Statement& q, int desde) {
    return {ImporteColumna(q, desde),     ImporteColumna(q, desde + 1), ImporteColumna(q, desde + 2),
            ImporteColumna(q, desde + 3), ImporteColumna(q, desde + 4), ImporteColumna(q, desde + 5)};
}

// The period row's values and the asset's openings, read from the column given on: purchase
// value, life, production of the month, salvage value, accumulated depreciation, then the six
// openings.
void leerPeriodo(const db::Statement& q, int desde, TDatosMes& d) {
    d.valorCompra = ImporteColumna(q, desde);
    d.vutil = ImporteColumna(q, desde + 1);
    d.produccionMes = ImporteColumna(q, desde + 2);
    d.salvamento = ImporteColumna(q, desde + 3);
    d.saDepreciacion = ImporteColumna(q, desde + 4);
    d.apertura = movimientos(q, desde + 5);
}

// The rows of the book up to and including the month, the opening rows "00" left out; the
// columns are named with the alias given ("E." or none). Binds the year twice and the month.
QString hastaElMes(const QString& alias) {
    return u' ' + alias + QStringLiteral("MES <> '00' AND (") + alias + QStringLiteral("ANO < ? OR (") + alias +
           QStringLiteral("ANO = ? AND ") + alias + QStringLiteral("MES <= ?))");
}

int ligarHastaElMes(db::Statement& q, int desde, int ano, const QString& mes) {
    q.set(desde, ano);
    q.set(desde + 1, ano);
    q.set(desde + 2, mes);
    return desde + 3;
}

// The rows of the walk of the remaining life, per asset newest first: of one asset, or of every
// asset when none is given. With `mesEnCero` the month's own row counts as holding no
// depreciation.
QHash<int, std::vector<TFilaVida>> filasVida(db::Transaction& transaccion, const QString& tabla, int ano,
                                             const QString& mes, std::optional<int> matId, bool mesEnCero = false) {
    db::Statement q(transaccion.attachment(), QStringLiteral("SELECT MATID, VUTIL, DEPRECIACION, ANO, MES FROM ") +
                                                  tabla + QStringLiteral(" WHERE") + hastaElMes(QString()) +
                                                  (matId ? QStringLiteral(" AND MATID = ?") : QString()) +
                                                  QStringLiteral(" ORDER BY MATID, ANO DESC, MES DESC"));
    const int siguiente = ligarHastaElMes(q, 0, ano, mes);
    if (matId)
        q.set(siguiente, *matId);
    q.execute(transaccion);
    QHash<int, std::vector<TFilaVida>> filas;
    while (q.next()) {
        const bool delMes = mesEnCero && q.asInt(3) == ano && q.asString(4) == mes;
        filas[q.asInt(0)].push_back({ImporteColumna(q, 1), delMes ? 0.0 : ImporteColumna(q, 2)});
    }
    return filas;
}

QString tablaLibro(bool niif) {
    return niif ? QStringLiteral("SALAJUSTESNIIF") : QStringLiteral("SALAJUSTES");
}

// The period rows' accumulated columns written by key, with the month's depreciation in the same
// update when there is one.
class TEscrituraAcumulados {
public:
    TEscrituraAcumulados(db::Transaction& transaccion, const QString& tabla, int ano, const QString& mes)
        : m_tr(transaccion), m_tabla(tabla), m_ano(ano), m_mes(mes) {}

    void escribir(int matId, const TMovimientosLibro& a, const std::optional<double>& depreciacion) {
        std::unique_ptr<db::Statement>& q = depreciacion ? m_conDepreciacion : m_solo;
        if (!q)
            q = std::make_unique<db::Statement>(
                m_tr.attachment(), QStringLiteral("UPDATE ") + m_tabla +
                                       QStringLiteral(" SET SAAJUSTEXINF = ?, SAAUMENTO = ?, SADISMINUCION = ?, "
                                                      "SAAJUSTEADEP = ?, SADEPRECIACION = ?, SADETERIORO = ?") +
                                       (depreciacion ? QStringLiteral(", DEPRECIACION = ?") : QString()) +
                                       QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?"));
        q->bind(a.ajustexInf, a.aumento, a.disminucion, a.ajusteaDep, a.depreciacion, a.deterioro);
        int i = 6;
        if (depreciacion)
            q->set(i++, *depreciacion);
        q->set(i, matId);
        q->set(i + 1, m_ano);
        q->set(i + 2, m_mes);
        q->execute(m_tr);
    }

    // The accumulated columns the period rows hold, per asset; an empty column is left out of the
    // answer, so that it is always written.
    QHash<int, TMovimientosLibro> actuales() {
        db::Statement q(m_tr.attachment(), QStringLiteral("SELECT MATID, SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, "
                                                          "SAAJUSTEADEP, SADETERIORO, SADEPRECIACION FROM ") +
                                               m_tabla + QStringLiteral(" WHERE ANO = ? AND MES = ?"));
        q.bind(m_ano, m_mes);
        q.execute(m_tr);
        QHash<int, TMovimientosLibro> actuales;
        while (q.next()) {
            bool completa = true;
            for (int c = 1; c <= 6; ++c)
                completa = completa && !q.isNull(c);
            if (completa)
                actuales.insert(q.asInt(0), {q.asDouble(1), q.asDouble(2), q.asDouble(3), q.asDouble(4), q.asDouble(5),
                                             q.asDouble(6)});
        }
        return actuales;
    }

private:
    db::Transaction& m_tr;
    QString m_tabla;
    int m_ano;
    QString m_mes;
    std::unique_ptr<db::Statement> m_conDepreciacion;
    std::unique_ptr<db::Statement> m_solo;
};

// The assets in the order of their key, so that the writes walk the book's rows in the order
// they are stored.
std::vector<int> enOrden(const QHash<int, TMovimientosLibro>& acumulados) {
    std::vector<int> claves(acumulados.keyBegin(), acumulados.keyEnd());
    std::sort(claves.begin(), claves.end());
    return claves;
}

// The accumulated columns of the assets not in `escritos`, in key order; a period row whose
// columns already hold them is left as it is.
bool mismosAcumulados(const TMovimientosLibro& a, const TMovimientosLibro& b) {
    return a.ajustexInf == b.ajustexInf && a.aumento == b.aumento && a.disminucion == b.disminucion &&
           a.ajusteaDep == b.ajusteaDep && a.deterioro == b.deterioro && a.depreciacion == b.depreciacion;
}

// The columns the rows hold are those given, or read when none are.
void escribirAcumuladosRestantes(TEscrituraAcumulados& escritura, const QHash<int, TMovimientosLibro>& acumulados,
                                 const QSet<int>& escritos, const QHash<int, TMovimientosLibro>* leidos = nullptr) {
    if (acumulados.size() == escritos.size())
        return;
    const QHash<int, TMovimientosLibro> actuales = leidos ? *leidos : escritura.actuales();
    for (int matId : enOrden(acumulados)) {
        if (escritos.contains(matId))
            continue;
        const TMovimientosLibro& a = acumulados.value(matId);
        const auto actual = actuales.constFind(matId);
        if (actual != actuales.cend() && mismosAcumulados(*actual, a))
            continue;
        escritura.escribir(matId, a, std::nullopt);
    }
}

// What one asset's month reads: its code for the audit row and the arithmetic's values.
struct TPeriodoActivo {
    QString codigo;
    TDatosMes datos;
    std::optional<double> depreciacion; // what the period row holds, as read
    QDateTime fechaVenta;               // the period row's sale classification, when the book's sums go by it
    TMovimientosLibro movimientosMes;   // the period row's own movements, its depreciation counted as 0
};

// The month's rows not held for sale: their openings and sale classification.
struct TApertura {
    TMovimientosLibro aperturas;
    QDateTime fechaVenta;
};
// What the accumulated columns take of a book's month rows: the openings of those not held for
// sale, and the accumulated columns each holds.
struct TFilasMes {
    QHash<int, TApertura> aperturas;
    QHash<int, TMovimientosLibro> actuales;
};

class TDepreciacionMes {
public:
    TDepreciacionMes(db::Transaction& transaccion, TCalculador calculador, int ano, int mes,
                     const std::vector<TActivoDepreciable>& activos)
        : m_tr(transaccion), m_calculador(calculador), m_libro(libro(calculador)), m_ano(ano), m_mes(mes),
          m_mesTexto(mesTexto(mes)) {
        if (activos.size() == 1)
            m_unActivo = activos.front().matId;
        for (const TActivoDepreciable& a : activos)
            m_seleccion.insert(a.matId);
    }
    // Every asset of the book's month, or the one given.
    TDepreciacionMes(db::Transaction& transaccion, TCalculador calculador, int ano, int mes,
                     std::optional<int> unActivo)
        : m_tr(transaccion), m_calculador(calculador), m_libro(libro(calculador)), m_ano(ano), m_mes(mes),
          m_mesTexto(mesTexto(mes)), m_unActivo(unActivo), m_todos(true) {}

    db::Transaction& transaccion() const { return m_tr; }
    TCalculador calculador() const { return m_calculador; }
    const std::optional<int>& unActivo() const { return m_unActivo; }
    int ano() const { return m_ano; }
    int mes() const { return m_mes; }
    const QString& textoMes() const { return m_mesTexto; }
    QString filtroActivo(const QString& alias) const {
        return m_unActivo ? QStringLiteral(" AND ") + alias + QStringLiteral("MATID = ?") : QString();
    }
    // Binds the asset at the marker given when there is one; the next marker.
    int ligarActivo(db::Statement& q, int i) const {
        if (m_unActivo)
            q.set(i++, *m_unActivo);
        return i;
    }

    // The rows of the month and the later months of the assets that are to start from nothing;
    // the opening rows are never touched. They are those whose depreciation is above 0, or with
    // `tambienNegativas` every one that is not 0. With `soloLineales` only straight-line assets:
    // what the production dialog gave the others is never recalculated by the straight line.
    // With `soloPosteriores` only the later months', for a caller that reads the month's rows
    // itself.
    struct TLlaveFila {
        int matId, ano;
        QString mes;
        double depreciacion; // what the row holds
    };
    struct TFilasPorLimpiar {
        bool tambienNegativas = false;
        bool soloLineales = false;
        bool soloPosteriores = false;
    };
    std::vector<TLlaveFila> filasALimpiar(const TFilasPorLimpiar& cuales) {
        const TRangoAsiento desde{m_ano, m_mesTexto};
        db::Statement q(m_tr.attachment(),
                        QStringLiteral("SELECT S.MATID, S.ANO, S.MES, S.DEPRECIACION FROM ") + m_libro.tabla +
                            QStringLiteral(" S WHERE S.DEPRECIACION ") +
                            (cuales.tambienNegativas ? QStringLiteral("<> 0") : QStringLiteral("> 0")) +
                            QStringLiteral(" AND ") + desde.Condicion(QStringLiteral("S"), !cuales.soloPosteriores) +
                            (cuales.soloLineales
                                 ? QStringLiteral(" AND EXISTS (SELECT 1 FROM MATERIAL M WHERE M.MATID = "
                                                  "S.MATID AND COALESCE(M.TIPODEPRE, '') IN ('', '1'))")
                                 : QString()) +
                            filtroActivo(QStringLiteral("S.")));
        ligarActivo(q, desde.Enlazar(q, 0));
        q.execute(m_tr);
        std::vector<TLlaveFila> llaves;
        while (q.next()) {
            if (m_todos || m_seleccion.contains(q.asInt(0)))
                llaves.push_back({q.asInt(0), q.asInt(1), q.asString(2), q.asDouble(3)});
        }
        return llaves;
    }
    // Clears the rows, but for the month's rows of the assets whose month is written anyway.
    void limpiar(const std::vector<TLlaveFila>& filas, const QSet<int>& escritosEnElMes = {}) {
        for (const TLlaveFila& llave : filas)
            if (!(llave.ano == m_ano && llave.mes == m_mesTexto && escritosEnElMes.contains(llave.matId)))
                escribir(llave.matId, llave.ano, llave.mes, 0.0);
    }
    void limpiar() { limpiar(filasALimpiar({})); }

    // The straight-line run's read: periodos() reads the book's rows aliased `alias` and joined
    // with MATERIAL M and the tables of `uniones`, and the assets it gives are those the
    // conditions of `seleccion` take, which seleccionados() then lists in the order of their codes.
    void seleccionarAlLeer(const QString& alias, const QString& uniones, const TSeleccionDepreciacion& seleccion) {
        m_alias = alias;
        m_uniones = uniones;
        m_condicionSeleccion = seleccion.texto();
        m_valoresSeleccion = seleccion.valores();
    }
    const std::vector<TActivoSeleccionado>& seleccionados() const { return m_seleccionados; }

    QHash<int, TPeriodoActivo> periodos() {
        const QString p = m_alias + u'.';
        const bool conSeleccion = !m_condicionSeleccion.isEmpty();
        // The columns named of the book's row.
        const auto delLibro = [&](std::initializer_list<const char*> nombres) {
            QStringList columnas;
            for (const char* n : nombres)
                columnas << p + QLatin1String(n);
            return columnas.join(QStringLiteral(", "));
        };
        db::Statement q(
            m_tr.attachment(),
            QStringLiteral("SELECT ") + delLibro({"MATID"}) + QStringLiteral(", M.CODIGO, M.FECCOMPRA, ") + p +
                m_libro.valorCompra + u", " + delLibro({"VUTIL", "SALDODEPRECIADO", "SALVAMENTO", "SADEPRECIACION"}) +
                QStringLiteral(", M.AJUSTEXINF, M.AUMENTO, M.DISMINUCION, M.AJUSTEADEP, M.DETERIORO, M.") +
                m_libro.depreciacionApertura + u", " + delLibro({"DEPRECIACION"}) +
                QStringLiteral(", CASE WHEN COALESCE(M.TIPODEPRE, '') IN ('', '1') THEN 1 ELSE 0 END, M.AUMENTONIIF, "
                               "M.DISMINUCIONNIIF, ") +
                TSumasLibro::fechaVenta(p) +
                (!m_libro.niif ? QStringLiteral(", CASE WHEN ") + p + QStringLiteral("BIEN_VTA = 'S' THEN 1 ELSE 0 END")
                               : QStringLiteral(", 0")) +
                u", " +
                delLibro({"SAAJUSTEXINF", "SAAUMENTO", "SADISMINUCION", "SAAJUSTEADEP", "SADETERIORO", "SADEPRECIACION",
                          "AJUSTEXINF", "AUMENTO", "DISMINUCION", "AJUSTEADEP", "DETERIORO"}) +
                (conSeleccion ? QStringLiteral(", CASE WHEN ") + m_condicionSeleccion +
                                    QStringLiteral(" THEN 1 ELSE 0 END, M.FECEXCLUSION")
                              : QString()) +
                (m_conFilasLocales
                     ? QStringLiteral(
                           ", S.MATID, S.SAAJUSTEXINF, S.SAAUMENTO, S.SADISMINUCION, S.SAAJUSTEADEP, "
                           "S.SADETERIORO, S.SADEPRECIACION, CASE WHEN S.BIEN_VTA = 'S' THEN 1 ELSE 0 END, ") +
                           TSumasLibro::fechaVenta(QStringLiteral("S.")) + QStringLiteral(", M.DEPRECIACION")
                     : QString()) +
                QStringLiteral(" FROM ") + m_libro.tabla + u' ' + m_alias +
                QStringLiteral(" JOIN MATERIAL M ON M.MATID = ") + p + QStringLiteral("MATID") + m_uniones +
                QStringLiteral(" WHERE ") + p + QStringLiteral("ANO = ? AND ") + p + QStringLiteral("MES = ?") +
                filtroActivo(p));
        int i = 0;
        for (const QVariant& v : m_valoresSeleccion)
            q.set(i++, v);
        q.set(i++, m_ano);
        q.set(i++, m_mesTexto);
        ligarActivo(q, i);
        q.execute(m_tr);
        // In the second book, the assets whose local row of the month is held for sale.
        QSet<int> enVentaLocal;
        if (m_libro.niif && (m_mesEnCero || m_conAperturas)) {
            db::Statement v(m_tr.attachment(), QStringLiteral("SELECT MATID FROM SALAJUSTES WHERE ANO = ? AND MES = ? "
                                                              "AND BIEN_VTA = 'S'"));
            v.bind(m_ano, m_mesTexto);
            v.execute(m_tr);
            while (v.next())
                enVentaLocal.insert(v.asInt(0));
        }
        // The accumulated columns a row holds (from the column given on), when none is empty.
        const auto actuales = [&](QHash<int, TMovimientosLibro>& en, int desde) {
            for (int c = desde; c < desde + 6; ++c)
                if (q.isNull(c))
                    return;
            en.insert(q.asInt(0), {q.asDouble(desde), q.asDouble(desde + 1), q.asDouble(desde + 2),
                                   q.asDouble(desde + 3), q.asDouble(desde + 4), q.asDouble(desde + 5)});
        };
        const int local = conSeleccion ? 33 : 31;
        QHash<int, TPeriodoActivo> periodos;
        while (q.next()) {
            if (m_mesEnCero && !q.isNull(14) && q.asDouble(14) != 0 && q.asInt(15) == 1)
                m_pendientes.insert(q.asInt(0));
            if (m_conAperturas)
                actuales(m_actuales, 20);
            if ((m_mesEnCero || m_conAperturas) && q.asInt(19) == 0 && !enVentaLocal.contains(q.asInt(0))) {
                // The openings of the accumulated columns, in the order of TMovimientosLibro.
                const bool niif = m_libro.niif;
                m_aperturas.insert(q.asInt(0), {{ImporteColumna(q, 8), ImporteColumna(q, niif ? 16 : 9),
                                                 ImporteColumna(q, niif ? 17 : 10), ImporteColumna(q, 11),
                                                 ImporteColumna(q, 12), ImporteColumna(q, 13)},
                                                TSumasLibro::leerFechaVenta(q, 18)});
            }
            // The local row joined, as the local book's own read of the month would keep it.
            if (m_conFilasLocales && !q.isNull(local)) {
                actuales(m_filasLocales.actuales, local + 1);
                if (q.asInt(local + 7) == 0)
                    m_filasLocales.aperturas.insert(
                        q.asInt(0), {{ImporteColumna(q, 8), ImporteColumna(q, 9), ImporteColumna(q, 10),
                                      ImporteColumna(q, 11), ImporteColumna(q, 12), ImporteColumna(q, local + 9)},
                                     TSumasLibro::leerFechaVenta(q, local + 8)});
            }
            if (conSeleccion ? q.asInt(31) != 1 : !m_seleccion.contains(q.asInt(0)))
                continue;
            if (conSeleccion)
                m_seleccionados.push_back({{q.asInt(0), !q.isNull(32)}, q.asString(1)});
            TPeriodoActivo p;
            p.codigo = q.asString(1);
            TDatosMes& d = p.datos;
            d.ano = m_ano;
            d.mes = m_mes;
            d.fechaCompra = fecha(q, 2);
            leerPeriodo(q, 3, d);
            if (!q.isNull(14))
                p.depreciacion = q.asDouble(14);
            if (m_libro.mismaFechaVenta)
                p.fechaVenta = TSumasLibro::leerFechaVenta(q, 18);
            p.movimientosMes = {ImporteColumna(q, 26), ImporteColumna(q, 27), ImporteColumna(q, 28),
                                ImporteColumna(q, 29), ImporteColumna(q, 30), 0.0};
            periodos.insert(q.asInt(0), p);
        }
        if (conSeleccion)
            text::sortAsStored(m_seleccionados, [](const TActivoSeleccionado& a) { return a.codigo; });
        return periodos;
    }

    // The month's depreciation counts as 0 in what is read: the month's rows of the straight-line
    // assets are still to be cleared, and each that holds some is written by the calculation.
    void contarMesEnCero() { m_mesEnCero = true; }
    // Those rows, as periodos() found them.
    const QSet<int>& pendientes() const { return m_pendientes; }
    // periodos() also keeps the openings of the month's rows and the accumulated columns they hold.
    void leerAperturas() { m_conAperturas = true; }
    const QHash<int, TMovimientosLibro>& actuales() const { return m_actuales; }
    // In the second book's read joined with the local rows of the month as S, periodos() keeps too
    // what the local book's own read of them would keep: their openings and accumulated columns.
    void leerFilasLocales() { m_conFilasLocales = true; }
    const TFilasMes& filasLocales() const { return m_filasLocales; }
    // The openings and accumulated columns of the month's rows as another read found them, in
    // place of periodos().
    void tomarFilas(const TFilasMes& filas) {
        m_aperturas = filas.aperturas;
        m_actuales = filas.actuales;
    }

    // The sums of the earlier months that the accumulated columns add to the openings, the closing
    // rows "13" left out; in the local book per sale classification.
    TSumasLibro sumasAnteriores() const {
        return TSumasLibro(m_tr, m_libro.tabla,
                           QStringLiteral("E.MES NOT IN ('00', '13') AND (E.ANO < ? OR (E.ANO = ? AND E.MES < ?))"),
                           {m_ano, m_ano, m_mesTexto}, !m_libro.niif);
    }

    // The closing rows "13" of the earlier years, per asset, each year read by its key.
    QHash<int, TMovimientosLibro> cierresAnteriores() const {
        QHash<int, TMovimientosLibro> cierres;
        db::Statement primero(m_tr.attachment(), QStringLiteral("SELECT MIN(ANO) FROM ") + m_libro.tabla);
        primero.execute(m_tr);
        if (!primero.next() || primero.isNull(0) || primero.asInt(0) >= m_ano)
            return cierres;
        db::Statement q(m_tr.attachment(),
                        QStringLiteral("SELECT MATID, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DETERIORO, "
                                       "DEPRECIACION FROM ") +
                            m_libro.tabla + QStringLiteral(" WHERE ANO = ? AND MES = '13'"));
        for (int ano = primero.asInt(0); ano < m_ano; ++ano) {
            q.bind(ano);
            q.execute(m_tr);
            while (q.next())
                cierres[q.asInt(0)] = Sumados(cierres.value(q.asInt(0)), movimientos(q, 1));
        }
        return cierres;
    }

    // The accumulated columns of the month's rows of the assets given, as
    // TGLobalAC::AcumuladosMes gives them, from the openings periodos() found (with the month
    // counted as 0) and the sums of the earlier months (see sumasAnteriores()).
    QHash<int, TMovimientosLibro> acumulados(const QSet<int>& activos) const {
        if (activos.isEmpty())
            return {};
        return acumulados(activos, sumasAnteriores());
    }
    QHash<int, TMovimientosLibro> acumulados(const QSet<int>& activos, const TSumasLibro& anteriores) const {
        const bool local = !m_libro.niif;
        QHash<int, TMovimientosLibro> acumulados;
        for (auto a = m_aperturas.cbegin(); a != m_aperturas.cend(); ++a) {
            if (!activos.contains(a.key()))
                continue;
            const TMovimientosLibro& m = a->aperturas;
            const TMovimientosLibro e = anteriores.de(a.key(), local ? a->fechaVenta : QDateTime());
            acumulados.insert(a.key(), {RedondearDosDecimales(m.ajustexInf + e.ajustexInf),
                                        RedondearDosDecimales(m.aumento + e.aumento),
                                        RedondearDosDecimales(m.disminucion + e.disminucion),
                                        RedondearDosDecimales(m.ajusteaDep + e.ajusteaDep),
                                        RedondearDosDecimales(m.deterioro + e.deterioro),
                                        RedondearDosDecimales(m.depreciacion + e.depreciacion)});
        }
        return acumulados;
    }

    // The month's movements and those of the earlier months, per asset; in the local book of the
    // asset calculator only the rows of the period row's sale classification (see periodos()).
    TSumasLibro sumas() {
        QVariantList valores{m_ano, m_ano, m_mesTexto};
        if (m_unActivo)
            valores << *m_unActivo;
        return TSumasLibro(m_tr, m_libro.tabla, hastaElMes(QStringLiteral("E.")) + filtroActivo(QStringLiteral("E.")),
                           valores, m_libro.mismaFechaVenta);
    }

    QHash<int, std::vector<TFilaVida>> filasVida() {
        return ::filasVida(m_tr, m_libro.tabla, m_ano, m_mesTexto, m_unActivo, m_mesEnCero);
    }

    void escribir(int matId, double monto) { escribir(matId, m_ano, m_mesTexto, monto); }
    const QString& tabla() const { return m_libro.tabla; }
    const QString& mesDelCalculo() const { return m_mesTexto; }

    void marcar(int matId) {
        if (!m_marcar)
            m_marcar = std::make_unique<db::Statement>(m_tr.attachment(), QStringLiteral("UPDATE MATERIAL SET ") +
                                                                              m_libro.marca +
                                                                              QStringLiteral(" = ? WHERE MATID = ?"));
        m_marcar->set(0, TLib::PrimerDiaMes(m_mes, m_ano));
        m_marcar->set(1, matId);
        m_marcar->execute(m_tr);
    }

    QString textoAuditoria(const QString& codigo) const {
        return QStringLiteral("Calcular Depreciación de Artículo: ") + codigo + u' ' + m_mesTexto + u'/' +
               QString::number(m_ano);
    }

private:
    void escribir(int matId, int ano, const QString& mes, double monto) {
        if (!m_escribir)
            m_escribir = std::make_unique<db::Statement>(
                m_tr.attachment(), QStringLiteral("UPDATE ") + m_libro.tabla +
                                       QStringLiteral(" SET DEPRECIACION = ? WHERE MATID = ? AND ANO = ? AND MES = ?"));
        m_escribir->bind(monto, matId, ano, mes);
        m_escribir->execute(m_tr);
    }

    db::Transaction& m_tr;
    TCalculador m_calculador;
    TLibroDepreciacion m_libro;
    int m_ano;
    int m_mes;
    QString m_mesTexto;
    std::optional<int> m_unActivo;
    QSet<int> m_seleccion;
    bool m_todos = false;
    bool m_mesEnCero = false;
    QSet<int> m_pendientes;
    QHash<int, TApertura> m_aperturas;
    bool m_conAperturas = false;
    QHash<int, TMovimientosLibro> m_actuales;
    bool m_conFilasLocales = false;
    TFilasMes m_filasLocales;
    std::unique_ptr<db::Statement> m_escribir;
    std::unique_ptr<db::Statement> m_marcar;
    QString m_alias = QStringLiteral("P");
    QString m_uniones;
    QString m_condicionSeleccion;
    QVariantList m_valoresSeleccion;
    std::vector<TActivoSeleccionado> m_seleccionados;
};

// The straight line of every asset of the working month: the assets that qualify, with their
// earlier months' movements and their openings, in one grouped read; their reactivations in
// another; what each month gives computed in memory and written by key.
class TDepreciacionLineal {
public:
    // From this year on, with the setting that depreciates only assets in service off, a balance
    // row counts as in service whatever it says.
    static constexpr int AnoServicioIndistinto = 2018;

    TDepreciacionLineal(TDepreciacionMes& mes, bool soloEnServicio)
        : m_mes(mes), m_soloEnServicio(soloEnServicio), m_primerDia(TLib::PrimerDiaMes(mes.mes(), mes.ano())),
          m_ultimoDia(TLib::UltimoDiaMes(mes.mes(), mes.ano())) {}

    // One qualifying asset: its code, whether it is excluded, its month's values and what its
    // reactivations ask of the month.
    struct TActivo {
        int matId = 0;
        QString codigo;
        TDatosMes datos;
        double valorCompraActivo = 0; // VALORCOMP of MATERIAL
    };

    // The qualifying assets in the order of their codes. The same read of the month's rows of
    // every straight-line asset adds to `conDepreciacion` each of them that holds a depreciation,
    // qualifying or not, so that the month's rows are visited once.
    std::vector<TActivo> seleccion(std::vector<TDepreciacionMes::TLlaveFila>& conDepreciacion) {
        // Every asset: the earlier months' sums are read apart by ranges of assets side by side,
        // grouped in the order of the rows' key, while this connection reads the month's rows, and
        // are met with them in memory; the run's transaction has changed none of the earlier
        // months' rows by then. One asset: they come in the same read, from a grouped table of
        // their own read by key. The month's depreciation is not asked to be 0 or more: the month's
        // rows are cleared before the calculation writes, so every row meets that condition by
        // then. This read comes before the clearing, and a negative amount it finds is only a row
        // to clear.
        db::Transaction& tr = m_mes.transaccion();
        const bool unoSolo = m_mes.unActivo().has_value();
        QVariantList valores{m_mes.ano(), m_mes.ano(), m_mes.textoMes()};
        if (!m_soloEnServicio)
            valores << AnoServicioIndistinto;
        if (unoSolo)
            valores << *m_mes.unActivo();
        const QString anteriores = QStringLiteral("E.MES <> '00' AND (E.ANO < ? OR (E.ANO = ? AND E.MES < ?)) AND ") +
                                   enServicio(QStringLiteral("E.")) + u' ' + depreciable(QStringLiteral("E.")) +
                                   m_mes.filtroActivo(QStringLiteral("E."));
        std::optional<TSumasPorRangos> sumas;
        if (!unoSolo)
            sumas.emplace(tr, QStringLiteral("SALAJUSTES"), anteriores, valores, false);
        // Whether the straight-line asset's month row qualifies, asked of every row read.
        const QString califica =
            QStringLiteral("M.CODIGO <> '00' AND M.EXISTENCIA = 1 AND ") + enServicio(QStringLiteral("P.")) + u' ' +
            depreciable(QStringLiteral("P.")) +
            QStringLiteral(" AND (M.FEC_BAJA IS NULL OR M.FEC_BAJA > ?) AND (M.FEC_DEPRE IS NULL OR "
                           "M.FEC_DEPRE >= ?) AND (M.FECEXCLUSION IS NULL OR M.FECEXCLUSION > ?) AND "
                           "COALESCE(P.VUTIL, 0) <> 0 AND COALESCE(M.PRINCIPAL, '') = ''");
        const QString sql =
            QStringLiteral("SELECT P.MATID, M.CODIGO, M.FECCOMPRA, M.FECEXCLUSION, M.FEC_DEPREPAR, M.VALORCOMP, "
                           "P.VALORCOMP, P.VUTIL, P.SALDODEPRECIADO, P.SALVAMENTO, P.SADEPRECIACION, M.AJUSTEXINF, "
                           "M.AUMENTO, M.DISMINUCION, M.AJUSTEADEP, M.DETERIORO, M.DEPRECIACION, P.DEPRECIACION, "
                           "CASE WHEN ") +
            califica + QStringLiteral(" THEN 1 ELSE 0 END") +
            (unoSolo ? QStringLiteral(", S.AJUSTEXINF, S.AUMENTO, S.DISMINUCION, S.AJUSTEADEP, S.DETERIORO, "
                                      "S.DEPRECIACION")
                     : QString()) +
            QStringLiteral(" FROM SALAJUSTES P JOIN MATERIAL M ON M.MATID = P.MATID") +
            (unoSolo ? QStringLiteral(" LEFT JOIN (") +
                           TSumasLibro::consulta(QStringLiteral("SALAJUSTES"), anteriores, false) +
                           QStringLiteral(") S ON S.MATID = P.MATID")
                     : QString()) +
            QStringLiteral(" WHERE P.ANO = ? AND P.MES = ? AND COALESCE(M.TIPODEPRE, '') IN ('', '1')") +
            m_mes.filtroActivo(QStringLiteral("P."));
        db::Statement q(tr.attachment(), sql);
        int i = 0;
        if (!m_soloEnServicio)
            q.set(i++, AnoServicioIndistinto);
        q.set(i++, m_ultimoDia);
        q.set(i++, m_primerDia);
        q.set(i++, m_ultimoDia);
        if (unoSolo)
            for (const QVariant& v : valores)
                q.set(i++, v);
        q.set(i++, m_mes.ano());
        q.set(i++, m_mes.textoMes());
        m_mes.ligarActivo(q, i);
        q.execute(tr);
        std::vector<TActivo> activos;
        while (q.next()) {
            if (!q.isNull(17) && q.asDouble(17) != 0)
                conDepreciacion.push_back({q.asInt(0), m_mes.ano(), m_mes.textoMes(), q.asDouble(17)});
            if (q.asInt(18) == 0)
                continue;
            TActivo a;
            a.matId = q.asInt(0);
            a.codigo = q.asString(1);
            TDatosMes& d = a.datos;
            d.ano = m_mes.ano();
            d.mes = m_mes.mes();
            d.fechaCompra = fecha(q, 2);
            d.excluido = !q.isNull(3);
            d.diasParcial = q.isNull(4) ? 0 : fecha(q, 4).day();
            a.valorCompraActivo = ImporteColumna(q, 5);
            leerPeriodo(q, 6, d);
            if (!sumas)
                d.movimientos = movimientos(q, 19);
            activos.push_back(a);
        }
        q.close();
        if (sumas) {
            const TSumasLibro previas = sumas->sumas(tr);
            for (TActivo& a : activos)
                a.datos.movimientos = previas.de(a.matId);
        }
        // In the order of their codes, then of their keys: sorted here, which costs less than the
        // engine's sort of the joined rows.
        std::sort(activos.begin(), activos.end(), [](const TActivo& x, const TActivo& y) { return x.matId < y.matId; });
        text::sortAsStored(activos, [](const TActivo& a) { return a.codigo; });
        return activos;
    }

    // The posted reactivations of the assets that bear on the month: dated after its first day,
    // or of the month itself; with the asset's monthly rows from the month of the write-off they
    // undid up to the month before the reactivation.
    struct TReactivacion {
        QDate fecha;
        QDate bajaAnterior; // the write-off undone, or the reactivation's date when it has none
        bool delMes = false;
        int mesesDeBaja = 0;
    };

    QHash<int, std::vector<TReactivacion>> reactivaciones() {
        db::Transaction& tr = m_mes.transaccion();
        db::Statement q(
            tr.attachment(),
            QStringLiteral(
                "SELECT D.MATID, T.FECHA, COALESCE(D.FEC_BAJAANT, T.FECHA), T.MES, T.ANO, (SELECT COUNT(*) "
                "FROM SALAJUSTES S WHERE S.MATID = D.MATID AND S.MES BETWEEN '01' AND '12' AND "
                "S.ANO * 100 + CAST(S.MES AS INTEGER) >= EXTRACT(YEAR FROM COALESCE(D.FEC_BAJAANT, T.FECHA)) * 100 "
                "+ EXTRACT(MONTH FROM COALESCE(D.FEC_BAJAANT, T.FECHA)) AND S.ANO * 100 + CAST(S.MES AS INTEGER) "
                "< EXTRACT(YEAR FROM T.FECHA) * 100 + EXTRACT(MONTH FROM T.FECHA)) FROM TRANSA T JOIN DETRANSA D "
                "ON D.TRANSAID = T.TRANSAID WHERE T.TIPOMOV = 'RB' AND T.FECHASENTAD IS NOT NULL AND "
                "(T.FECHA > ? OR (T.MES = ? AND T.ANO = ?))") +
                m_mes.filtroActivo(QStringLiteral("D.")) + QStringLiteral(" ORDER BY D.MATID, T.FECHA, T.TRANSAID"));
        q.set(0, m_primerDia);
        q.set(1, m_mes.textoMes());
        q.set(2, m_mes.ano());
        m_mes.ligarActivo(q, 3);
        q.execute(tr);
        QHash<int, std::vector<TReactivacion>> reactivaciones;
        while (q.next()) {
            TReactivacion r;
            r.fecha = fecha(q, 1);
            r.bajaAnterior = fecha(q, 2);
            r.delMes = q.asString(3) == m_mes.textoMes() && !q.isNull(4) && q.asInt(4) == m_mes.ano();
            r.mesesDeBaja = q.asInt(5);
            reactivaciones[q.asInt(0)].push_back(r);
        }
        return reactivaciones;
    }

    // The month's depreciation after the asset's reactivations, from the amount the straight
    // line gave (nothing when it wrote none). A reactivation after the month began that undid a
    // write-off of the month or earlier leaves the month at 0; one of the month itself takes the
    // straight line of the months written off and of the month, divided by the period row's life,
    // unless that exceeds the asset's value.
    std::optional<double> trasReactivaciones(const TActivo& activo, std::optional<double> monto,
                                             const std::vector<TReactivacion>& reactivaciones) const {
        for (const TReactivacion& r : reactivaciones)
            if (r.fecha > m_primerDia && r.bajaAnterior <= m_ultimoDia)
                monto = 0.0;
        for (const TReactivacion& r : reactivaciones) {
            if (!r.delMes || activo.datos.vutil == 0)
                continue;
            const double puesta = (r.mesesDeBaja + 1) * activo.valorCompraActivo / activo.datos.vutil;
            if (activo.valorCompraActivo >= puesta)
                monto = TLib::Redondear(QStringLiteral("2"), puesta);
        }
        return monto;
    }

private:
    // The row counts as in service; without the in-service setting, also from the year on.
    QString enServicio(const QString& alias) const {
        if (m_soloEnServicio)
            return alias + QStringLiteral("ENSERVICIO = 'S'");
        return u'(' + alias + QStringLiteral("ENSERVICIO = 'S' OR ") + alias + QStringLiteral("ANO >= ?)");
    }
    // Neither delivered in comodato nor held for sale.
    static QString depreciable(const QString& alias) {
        // Tested for null apart, which the engine evaluates faster than COALESCE over every row.
        return QStringLiteral("AND (") + alias + QStringLiteral("LEASING IS NULL OR ") + alias +
               QStringLiteral("LEASING NOT IN ('EC', 'C')) AND (") + alias + QStringLiteral("BIEN_VTA IS NULL OR ") +
               alias + QStringLiteral("BIEN_VTA <> 'S')");
    }

    TDepreciacionMes& m_mes;
    bool m_soloEnServicio;
    QDate m_primerDia;
    QDate m_ultimoDia;
};

} // namespace

bool TMotorDepreciacion::BodegaConfigurada() const {
    if (!Estado().LeeVariable(QStringLiteral("GAF_SERBODEGA")).isEmpty())
        return true;
    interaction::Service& ui = interaction::service();
    ui.warning(
        QStringLiteral("Debe Parametrizar Un Servicio/Bodega En Configuración-Generales El Proceso Sera Interrumpido"));
    ui.hideProgress();
    return false;
}

namespace {

void calcularLeidos(TGlobalC& global, TDepreciacionMes& calculo, const QHash<int, TPeriodoActivo>& periodos,
                    const std::vector<TActivoDepreciable>& activos, bool produccion, QStringList& auditoria,
                    const TOpcionesCalculo& opciones, const QSet<int>* refrescados);

// The many-asset calculation of one book's month; see TGLobalAC::CalcularDepreciacionActivos.
bool calcularActivos(TGlobalC& global, const TGLobalAC& motor, db::Transaction& transaccion, TCalculador calculador,
                     int ano, int mes, const std::vector<TActivoDepreciable>& activos, bool produccion,
                     QStringList& auditoria, const TOpcionesCalculo& opciones) {
    const QHash<int, TMovimientosLibro>* acumulados = opciones.acumulados;
    if (!motor.BodegaConfigurada())
        return false;
    if (activos.empty() && (!acumulados || acumulados->isEmpty()))
        return true;
    TDepreciacionMes calculo(transaccion, calculador, ano, mes, activos);
    if (!opciones.mesLimpio)
        calculo.limpiar();
    const QHash<int, TPeriodoActivo> periodos = calculo.periodos();
    calcularLeidos(global, calculo, periodos, activos, produccion, auditoria, opciones, nullptr);
    return true;
}

// The calculation of the assets given from their month's rows as `calculo` read them. With
// `refrescados`, the straight-line run's calculation of a book (see TLibroCorrida): the caller has
// cleared the later months of the straight-line assets and leaves their month to the
// calculation, and the accumulated columns of those assets are had from the calculation's own
// reads.
void calcularLeidos(TGlobalC& global, TDepreciacionMes& calculo, const QHash<int, TPeriodoActivo>& periodos,
                    const std::vector<TActivoDepreciable>& activos, bool produccion, QStringList& auditoria,
                    const TOpcionesCalculo& opciones, const QSet<int>* refrescados) {
    const bool mesPorLimpiar = refrescados != nullptr;
    const QHash<int, TMovimientosLibro>* acumulados = opciones.acumulados;
    const bool costoNeto = global.LeeVariable(QStringLiteral("GDEPCOSTONETO")) == u"S";
    const TCalculador calculador = calculo.calculador();
    db::Transaction& transaccion = calculo.transaccion();
    const int ano = calculo.ano();
    // The rows still to be cleared that the calculation has not written.
    QSet<int> porLimpiar = calculo.pendientes();
    // The run's calculation has its sums up to the month from the earlier months' sums that the
    // accumulated columns take, the earlier years' closing rows and the month's own row.
    std::optional<TSumasLibro> anteriores;
    std::optional<TSumasLibro> sumas;
    QHash<int, TMovimientosLibro> cierres;
    if (refrescados) {
        anteriores.emplace(calculo.sumasAnteriores());
        cierres = calculo.cierresAnteriores();
    } else {
        sumas.emplace(calculo.sumas());
    }
    const QHash<int, TMovimientosLibro> acumuladosPropios =
        refrescados ? calculo.acumulados(*refrescados, *anteriores) : QHash<int, TMovimientosLibro>();
    if (refrescados)
        acumulados = &acumuladosPropios;
    const bool usaVida = UsaVidaRemanente(calculador, costoNeto, produccion);
    const QHash<int, std::vector<TFilaVida>> vidas =
        usaVida ? calculo.filasVida() : QHash<int, std::vector<TFilaVida>>();
    TEscrituraAcumulados escrituraAcumulados(transaccion, calculo.tabla(), ano, calculo.mesDelCalculo());
    QSet<int> conAcumulados;
    for (std::size_t i = 0; i < activos.size(); ++i) {
        const TActivoDepreciable& activo = activos[i];
        if (opciones.avance)
            opciones.avance(i);
        const auto periodo = periodos.constFind(activo.matId);
        if (periodo == periodos.cend())
            continue;
        TDatosMes datos = periodo->datos;
        datos.excluido = activo.excluido;
        datos.produccion = produccion;
        datos.costoNeto = costoNeto;
        datos.movimientos = anteriores ? Sumados(Sumados(anteriores->total(activo.matId), cierres.value(activo.matId)),
                                                 periodo->movimientosMes)
                                       : sumas->de(activo.matId, periodo->fechaVenta);
        if (usaVida && !activo.excluido) {
            datos.remanente = RecorrerVidaUtil(vidas.value(activo.matId));
            global.CambioVidaUtil = datos.remanente.cambio;
        }
        const TResultadoMes resultado = DepreciacionMes(calculador, datos);
        std::optional<double> monto = resultado.escribe ? std::optional<double>(resultado.monto) : std::nullopt;
        if (!monto && porLimpiar.contains(activo.matId))
            monto = 0.0;
        // A row that already holds the month's amount is not written again for it.
        const bool yaEscrito = monto && periodo->depreciacion == *monto;
        const std::optional<double> porEscribir = yaEscrito ? std::nullopt : monto;
        const auto acumulado =
            acumulados ? acumulados->constFind(activo.matId) : QHash<int, TMovimientosLibro>::const_iterator();
        if (acumulados && acumulado != acumulados->cend()) {
            // A row that already holds its accumulated columns takes its depreciation alone.
            const auto actual = calculo.actuales().constFind(activo.matId);
            if (actual != calculo.actuales().cend() && mismosAcumulados(*actual, *acumulado)) {
                if (porEscribir)
                    calculo.escribir(activo.matId, *porEscribir);
            } else {
                escrituraAcumulados.escribir(activo.matId, *acumulado, porEscribir);
            }
            conAcumulados.insert(activo.matId);
        } else if (porEscribir) {
            calculo.escribir(activo.matId, *porEscribir);
        }
        if (monto)
            porLimpiar.remove(activo.matId);
        if (resultado.marca)
            calculo.marcar(activo.matId);
        if (resultado.auditoria)
            auditoria << calculo.textoAuditoria(periodo->codigo);
    }
    if (acumulados)
        escribirAcumuladosRestantes(escrituraAcumulados, *acumulados, conAcumulados,
                                    mesPorLimpiar ? &calculo.actuales() : nullptr);
    std::vector<int> restantes(porLimpiar.cbegin(), porLimpiar.cend());
    std::sort(restantes.begin(), restantes.end());
    for (int matId : restantes)
        calculo.escribir(matId, 0.0);
}

} // namespace

bool TMotorDepreciacion::CalcularDepreciacionActivos(db::Transaction& transaccion, TCalculador calculador, int ano,
                                                     int mes, const std::vector<TActivoDepreciable>& activos,
                                                     bool produccion, QStringList& auditoria,
                                                     const TOpcionesCalculo& opciones) const {
    return calcularActivos(Estado(), Frente(), transaccion, calculador, ano, mes, activos, produccion, auditoria,
                           opciones);
}

struct TLibroCorrida::TDatos {
    virtual ~TDatos() = default;
};

namespace {

// What a book of the run holds between its read and its calculation.
struct TLecturaCorrida final : TLibroCorrida::TDatos {
    TLecturaCorrida(db::Transaction& transaccion, TCalculador calculador, int ano, int mes)
        : calculo(transaccion, calculador, ano, mes, std::nullopt) {}
    TDepreciacionMes calculo;
    QHash<int, TPeriodoActivo> periodos;
};

TLecturaCorrida& lectura(const std::unique_ptr<TLibroCorrida::TDatos>& datos) {
    return static_cast<TLecturaCorrida&>(*datos);
}

} // namespace

TLibroCorrida::TLibroCorrida(db::Transaction& transaccion, TCalculador calculador, int ano, int mes)
    : m_datos(std::make_unique<TLecturaCorrida>(transaccion, calculador, ano, mes)) {
    lectura(m_datos).calculo.contarMesEnCero();
    lectura(m_datos).calculo.leerAperturas();
}

TLibroCorrida::~TLibroCorrida() = default;

const std::vector<TActivoSeleccionado>& TLibroCorrida::leer(const QString& alias, const QString& uniones,
                                                            const TSeleccionDepreciacion& seleccion,
                                                            bool conFilasLocales) {
    TLecturaCorrida& l = lectura(m_datos);
    l.calculo.seleccionarAlLeer(alias, uniones, seleccion);
    if (conFilasLocales)
        l.calculo.leerFilasLocales();
    l.periodos = l.calculo.periodos();
    return l.calculo.seleccionados();
}

bool TLibroCorrida::calcular(TGlobalC& global, const TGLobalAC& motor, QStringList& auditoria,
                             const TOpcionesCalculo& opciones, const QSet<int>& refrescados) {
    if (!motor.BodegaConfigurada())
        return false;
    TLecturaCorrida& l = lectura(m_datos);
    std::vector<TActivoDepreciable> activos;
    activos.reserve(l.calculo.seleccionados().size());
    for (const TActivoSeleccionado& a : l.calculo.seleccionados())
        activos.push_back(a.activo);
    calcularLeidos(global, l.calculo, l.periodos, activos, false, auditoria, opciones, &refrescados);
    return true;
}

void TMotorDepreciacion::EscribirAcumulados(db::Transaction& transaccion, bool niif, int ano, int mes,
                                            const QHash<int, TMovimientosLibro>& acumulados) const {
    TEscrituraAcumulados escritura(transaccion, tablaLibro(niif), ano, mesTexto(mes));
    escribirAcumuladosRestantes(escritura, acumulados, {});
}

void TLibroCorrida::refrescarLocales(const QSet<int>& activos) const {
    if (activos.isEmpty())
        return;
    const TDepreciacionMes& leido = lectura(m_datos).calculo;
    TDepreciacionMes calculo(leido.transaccion(), TCalculador::Activo, leido.ano(), leido.mes(), std::nullopt);
    calculo.tomarFilas(leido.filasLocales());
    TEscrituraAcumulados escritura(calculo.transaccion(), calculo.tabla(), calculo.ano(), calculo.mesDelCalculo());
    escribirAcumuladosRestantes(escritura, calculo.acumulados(activos), {}, &calculo.actuales());
}

bool TMotorDepreciacion::CalcularDepreciacionUno(db::Transaction& transaccion, TCalculador calculador,
                                                 const QString& matId, const QString& ano, const QString& mes,
                                                 const QString& excluido, const QString& metodo,
                                                 QStringList& auditoria) const {
    return CalcularDepreciacionActivos(transaccion, calculador, ano.toInt(), mes.toInt(),
                                       {{matId.toInt(), excluido == u"SI"}}, metodo == u"P", auditoria);
}

bool TMotorDepreciacion::CalcularDepreciacionActivo(db::Transaction& transaccion, const QString& matId,
                                                    const QString& ano, const QString& mes, const QString& excluido,
                                                    const QString& metodo, QStringList& auditoria) const {
    return CalcularDepreciacionUno(transaccion, TCalculador::Activo, matId, ano, mes, excluido, metodo, auditoria);
}

bool TMotorDepreciacion::CalcularDepreciacionActivoNIIF(db::Transaction& transaccion, const QString& matId,
                                                        const QString& ano, const QString& mes, const QString& excluido,
                                                        const QString& metodo, QStringList& auditoria) const {
    return CalcularDepreciacionUno(transaccion, TCalculador::ActivoNIIF, matId, ano, mes, excluido, metodo, auditoria);
}

bool TMotorDepreciacion::CalcularDepreciacionActivoP(db::Transaction& transaccion, const QString& matId,
                                                     const QString& ano, const QString& mes, const QString& excluido,
                                                     const QString& metodo, QStringList& auditoria) const {
    return CalcularDepreciacionUno(transaccion, TCalculador::ActivoP, matId, ano, mes, excluido, metodo, auditoria);
}

bool TMotorDepreciacion::CalcularDepreciacionActivoNIIFP(db::Transaction& transaccion, const QString& matId,
                                                         const QString& ano, const QString& mes,
                                                         const QString& excluido, const QString& metodo,
                                                         QStringList& auditoria) const {
    return CalcularDepreciacionUno(transaccion, TCalculador::ActivoNIIFP, matId, ano, mes, excluido, metodo, auditoria);
}

namespace {

// The straight-line month of the local book on the state module given; see
// TGLobalAC::CalcularDepreciacionLineal.
bool CalcularDepreciacionLinealEn(TGlobalC& global, const TGLobalAC& motor, db::Transaction& transaccion,
                                  const QString& matId, QStringList& auditoria) {
    const bool soloEnServicio = global.LeeVariable(QStringLiteral("GNCALCULARDEPRE")) == u"S";
    if (!motor.BodegaConfigurada())
        return false;
    const bool costoNeto = global.LeeVariable(QStringLiteral("GDEPCOSTONETO")) == u"S";
    const int ano = global.AnoTrabajo.toInt();
    const int mes = global.PeriodoActual().toInt();
    const std::optional<int> unActivo = matId.trimmed() == u"0" ? std::nullopt : std::optional<int>(matId.toInt());
    TDepreciacionMes calculo(transaccion, TCalculador::Activo, ano, mes, unActivo);
    // The month and the later months start from nothing. The month's rows of the assets
    // depreciated are written once, with their amount; with the net-cost mode the remaining life
    // reads the cleared month, so everything is cleared before it is read. The month's rows to
    // clear come with the selection's read of the month; the later months' are read apart.
    std::vector<TDepreciacionMes::TLlaveFila> porLimpiar =
        calculo.filasALimpiar({.tambienNegativas = true, .soloLineales = true, .soloPosteriores = true});
    TDepreciacionLineal lineal(calculo, soloEnServicio);
    const std::vector<TDepreciacionLineal::TActivo> activos = lineal.seleccion(porLimpiar);
    // What the month's rows hold, so that a row already holding its amount is not written again.
    QHash<int, double> guardados;
    if (costoNeto) {
        calculo.limpiar(porLimpiar);
        porLimpiar.clear();
    } else {
        for (const TDepreciacionMes::TLlaveFila& llave : porLimpiar)
            if (llave.ano == ano && llave.mes == calculo.textoMes())
                guardados.insert(llave.matId, llave.depreciacion);
    }
    const QHash<int, std::vector<TDepreciacionLineal::TReactivacion>> reactivaciones = lineal.reactivaciones();
    const QHash<int, std::vector<TFilaVida>> vidas =
        costoNeto ? calculo.filasVida() : QHash<int, std::vector<TFilaVida>>();
    std::vector<std::pair<int, double>> montos;
    std::vector<int> marcas;
    QSet<int> escritos;
    {
        interaction::ProgressRun progreso(QStringLiteral("Calculando depreciación bienes..."), QString(),
                                          static_cast<int>(activos.size()));
        for (const TDepreciacionLineal::TActivo& activo : activos) {
            progreso.step(activo.codigo);
            TDatosMes datos = activo.datos;
            datos.costoNeto = costoNeto;
            if (costoNeto && !datos.excluido) {
                datos.remanente = RecorrerVidaUtil(vidas.value(activo.matId));
                global.CambioVidaUtil = datos.remanente.cambio;
            }
            const TResultadoMes resultado = DepreciacionMes(TCalculador::Activo, datos);
            const std::optional<double> monto = lineal.trasReactivaciones(
                activo, resultado.escribe ? std::optional<double>(resultado.monto) : std::nullopt,
                reactivaciones.value(activo.matId));
            if (monto) {
                const auto guardado = guardados.constFind(activo.matId);
                if (guardado == guardados.cend() || *guardado != *monto)
                    montos.emplace_back(activo.matId, *monto);
                escritos.insert(activo.matId);
            }
            if (resultado.marca)
                marcas.push_back(activo.matId);
            auditoria << calculo.textoAuditoria(activo.codigo);
        }
        calculo.limpiar(porLimpiar, escritos);
        for (const auto& [matId, monto] : montos)
            calculo.escribir(matId, monto);
        for (int matId : marcas)
            calculo.marcar(matId);
    }
    return true;
}

} // namespace

bool TMotorDepreciacion::CalcularDepreciacionLineal(db::Transaction& transaccion, const QString& matId,
                                                    QStringList& auditoria) const {
    return CalcularDepreciacionLinealEn(Estado(), Frente(), transaccion, matId, auditoria);
}

bool TMotorDepreciacion::CalcularDepreciacionLineal(const QString& matId) const {
    db::Transaction transaccion(Estado().Datos().BDActual, Estado().Transaccion2);
    QStringList auditoria;
    if (!CalcularDepreciacionLineal(transaccion, matId, auditoria))
        return false;
    transaccion.commit();
    GrabarAuditoria(auditoria);
    return true;
}

double TMotorDepreciacion::VidaUtilRemanente(db::Transaction& transaccion, const QString& matId, const QString& mes,
                                             const QString& ano, const QString& libro) const {
    const QString tabla = tablaLibro(libro == u"N");
    const int activo = matId.toInt();
    const TVidaRemanente remanente =
        RecorrerVidaUtil(filasVida(transaccion, tabla, ano.toInt(), mesTexto(mes.toInt()), activo).value(activo));
    Estado().CambioVidaUtil = remanente.cambio;
    return remanente.vida;
}

double TMotorDepreciacion::VidaUtilRemanente(const QString& matId, const QString& mes, const QString& ano,
                                             const QString& libro) const {
    db::Transaction transaccion(Estado().Datos().BDActual, db::Isolation::ReadCommitted, true);
    const double vida = VidaUtilRemanente(transaccion, matId, mes, ano, libro);
    transaccion.commit();
    return vida;
}

void TMotorDepreciacion::GrabarAuditoria(const QStringList& textos) const {
    Estado().GrabarLogs(textos);
}
