// The depreciation calculators of the posting engine: one month of assets in one book, read by a
// few grouped statements, computed by the month's arithmetic and written by key.

#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QHash>
#include <QSet>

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
};

TLibroDepreciacion libro(TCalculador calculador) {
    if (EsLibroNIIF(calculador))
        return {QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("VALORCOMPNIIF"), QStringLiteral("FEC_DEPRENIIF"),
                QStringLiteral("DEPRECIACIONNIIF"), false};
    return {QStringLiteral("SALAJUSTES"), QStringLiteral("VALORCOMP"), QStringLiteral("FEC_DEPRE"),
            QStringLiteral("DEPRECIACION"), calculador == TCalculador::Activo};
}

QString mesTexto(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

double numero(const db::Statement& q, int i) {
    return q.isNull(i) ? 0.0 : q.asDouble(i);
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
// asset when none is given.
QHash<int, std::vector<TFilaVida>> filasVida(db::Transaction& transaccion, const QString& tabla, int ano,
                                             const QString& mes, std::optional<int> matId) {
    db::Statement q(transaccion.attachment(), QStringLiteral("SELECT MATID, VUTIL, DEPRECIACION FROM ") + tabla +
                                                  QStringLiteral(" WHERE") + hastaElMes(QString()) +
                                                  (matId ? QStringLiteral(" AND MATID = ?") : QString()) +
                                                  QStringLiteral(" ORDER BY MATID, ANO DESC, MES DESC"));
    const int siguiente = ligarHastaElMes(q, 0, ano, mes);
    if (matId)
        q.set(siguiente, *matId);
    q.execute(transaccion);
    QHash<int, std::vector<TFilaVida>> filas;
    while (q.next())
        filas[q.asInt(0)].push_back({numero(q, 1), numero(q, 2)});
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

    void escribir(int matId, const TMovimientos& a, const std::optional<double>& depreciacion) {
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

private:
    db::Transaction& m_tr;
    QString m_tabla;
    int m_ano;
    QString m_mes;
    std::unique_ptr<db::Statement> m_conDepreciacion;
    std::unique_ptr<db::Statement> m_solo;
};

// What one asset's month reads: its code for the audit row and the arithmetic's values.
struct TPeriodoActivo {
    QString codigo;
    TDatosMes datos;
};

class TDepreciacionMes {
public:
    TDepreciacionMes(db::Transaction& transaccion, TCalculador calculador, int ano, int mes,
                     const std::vector<TActivoDepreciable>& activos)
        : m_tr(transaccion), m_libro(libro(calculador)), m_ano(ano), m_mes(mes), m_mesTexto(mesTexto(mes)) {
        if (activos.size() == 1)
            m_unActivo = activos.front().matId;
        for (const TActivoDepreciable& a : activos)
            m_seleccion.insert(a.matId);
    }

    // The month and the later months of the assets start from nothing; the opening rows are
    // never touched.
    void limpiar() {
        db::Statement q(m_tr.attachment(),
                        QStringLiteral("SELECT MATID, ANO, MES FROM ") + m_libro.tabla +
                            QStringLiteral(" WHERE MES <> '00' AND DEPRECIACION > 0 AND (ANO > ? OR (ANO = ? AND "
                                           "MES >= ?))") +
                            filtroActivo(QString()));
        q.set(0, m_ano);
        q.set(1, m_ano);
        q.set(2, m_mesTexto);
        ligarActivo(q, 3);
        q.execute(m_tr);
        struct Llave {
            int matId, ano;
            QString mes;
        };
        std::vector<Llave> llaves;
        while (q.next()) {
            if (m_seleccion.contains(q.asInt(0)))
                llaves.push_back({q.asInt(0), q.asInt(1), q.asString(2)});
        }
        for (const Llave& llave : llaves)
            escribir(llave.matId, llave.ano, llave.mes, 0.0);
    }

    QHash<int, TPeriodoActivo> periodos() {
        db::Statement q(m_tr.attachment(),
                        QStringLiteral("SELECT P.MATID, M.CODIGO, M.FECCOMPRA, P.") + m_libro.valorCompra +
                            QStringLiteral(", P.VUTIL, P.SALDODEPRECIADO, P.SALVAMENTO, P.SADEPRECIACION, "
                                           "M.AJUSTEXINF, M.AUMENTO, M.DISMINUCION, M.AJUSTEADEP, M.DETERIORO, M.") +
                            m_libro.depreciacionApertura + QStringLiteral(" FROM ") + m_libro.tabla +
                            QStringLiteral(" P JOIN MATERIAL M ON M.MATID = P.MATID WHERE P.ANO = ? AND P.MES = ?") +
                            filtroActivo(QStringLiteral("P.")));
        q.set(0, m_ano);
        q.set(1, m_mesTexto);
        ligarActivo(q, 2);
        q.execute(m_tr);
        QHash<int, TPeriodoActivo> periodos;
        while (q.next()) {
            if (!m_seleccion.contains(q.asInt(0)))
                continue;
            TPeriodoActivo p;
            p.codigo = q.asString(1);
            TDatosMes& d = p.datos;
            d.ano = m_ano;
            d.mes = m_mes;
            d.fechaCompra = q.isNull(2) ? QDate() : q.asDateTime(2).date();
            d.valorCompra = numero(q, 3);
            d.vutil = numero(q, 4);
            d.produccionMes = numero(q, 5);
            d.salvamento = numero(q, 6);
            d.saDepreciacion = numero(q, 7);
            d.apertura = {numero(q, 8), numero(q, 9), numero(q, 10), numero(q, 11), numero(q, 12), numero(q, 13)};
            periodos.insert(q.asInt(0), p);
        }
        return periodos;
    }

    // The month's movements and those of the earlier months, per asset.
    QHash<int, TMovimientos> sumas() {
        db::Statement q(m_tr.attachment(),
                        QStringLiteral("SELECT E.MATID, SUM(E.AJUSTEXINF), SUM(E.AUMENTO), SUM(E.DISMINUCION), "
                                       "SUM(E.AJUSTEADEP), SUM(E.DETERIORO), SUM(E.DEPRECIACION) FROM ") +
                            m_libro.tabla + QStringLiteral(" P JOIN ") + m_libro.tabla +
                            QStringLiteral(" E ON E.MATID = P.MATID WHERE P.ANO = ? AND P.MES = ? AND") +
                            hastaElMes(QStringLiteral("E.")) +
                            (m_libro.mismaFechaVenta ? QStringLiteral(" AND COALESCE(E.FECHABIEN_VTA, ?) = "
                                                                      "COALESCE(P.FECHABIEN_VTA, ?)")
                                                     : QString()) +
                            filtroActivo(QStringLiteral("P.")) + QStringLiteral(" GROUP BY E.MATID"));
        q.set(0, m_ano);
        q.set(1, m_mesTexto);
        int siguiente = ligarHastaElMes(q, 2, m_ano, m_mesTexto);
        if (m_libro.mismaFechaVenta) {
            // A row never classified for sale compares as classified on the first day of the year 1000.
            const QDate sinFecha(1000, 1, 1);
            q.set(siguiente++, sinFecha);
            q.set(siguiente++, sinFecha);
        }
        ligarActivo(q, siguiente);
        q.execute(m_tr);
        QHash<int, TMovimientos> sumas;
        while (q.next())
            sumas.insert(q.asInt(0),
                         {numero(q, 1), numero(q, 2), numero(q, 3), numero(q, 4), numero(q, 5), numero(q, 6)});
        return sumas;
    }

    QHash<int, std::vector<TFilaVida>> filasVida() {
        return ::filasVida(m_tr, m_libro.tabla, m_ano, m_mesTexto, m_unActivo);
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
    QString filtroActivo(const QString& alias) const {
        return m_unActivo ? QStringLiteral(" AND ") + alias + QStringLiteral("MATID = ?") : QString();
    }
    void ligarActivo(db::Statement& q, int i) const {
        if (m_unActivo)
            q.set(i, *m_unActivo);
    }
    void escribir(int matId, int ano, const QString& mes, double monto) {
        if (!m_escribir)
            m_escribir = std::make_unique<db::Statement>(
                m_tr.attachment(), QStringLiteral("UPDATE ") + m_libro.tabla +
                                       QStringLiteral(" SET DEPRECIACION = ? WHERE MATID = ? AND ANO = ? AND MES = ?"));
        m_escribir->bind(monto, matId, ano, mes);
        m_escribir->execute(m_tr);
    }

    db::Transaction& m_tr;
    TLibroDepreciacion m_libro;
    int m_ano;
    int m_mes;
    QString m_mesTexto;
    std::optional<int> m_unActivo;
    QSet<int> m_seleccion;
    std::unique_ptr<db::Statement> m_escribir;
    std::unique_ptr<db::Statement> m_marcar;
};

} // namespace

bool TGLobalAC::BodegaConfigurada() const {
    if (!GlobalC->LeeVariable(QStringLiteral("GAF_SERBODEGA")).isEmpty())
        return true;
    interaction::Service& ui = interaction::service();
    ui.warning(
        QStringLiteral("Debe Parametrizar Un Servicio/Bodega En Configuración-Generales El Proceso Sera Interrumpido"));
    ui.hideProgress();
    return false;
}

bool TGLobalAC::CalcularDepreciacionActivos(db::Transaction& transaccion, TCalculador calculador, int ano, int mes,
                                            const std::vector<TActivoDepreciable>& activos, bool produccion,
                                            QStringList& auditoria,
                                            const QHash<int, TMovimientos>* acumulados,
                                            const std::function<void(std::size_t)>& avance) const {
    if (!BodegaConfigurada())
        return false;
    if (activos.empty() && (!acumulados || acumulados->isEmpty()))
        return true;
    TGlobalC& global = *GlobalC;
    const bool costoNeto = global.LeeVariable(QStringLiteral("GDEPCOSTONETO")) == u"S";
    TDepreciacionMes calculo(transaccion, calculador, ano, mes, activos);
    calculo.limpiar();
    const QHash<int, TPeriodoActivo> periodos = calculo.periodos();
    const QHash<int, TMovimientos> sumas = calculo.sumas();
    const bool usaVida = UsaVidaRemanente(calculador, costoNeto, produccion);
    const QHash<int, std::vector<TFilaVida>> vidas =
        usaVida ? calculo.filasVida() : QHash<int, std::vector<TFilaVida>>();
    TEscrituraAcumulados escrituraAcumulados(transaccion, calculo.tabla(), ano, calculo.mesDelCalculo());
    QSet<int> conAcumulados;
    for (std::size_t i = 0; i < activos.size(); ++i) {
        const TActivoDepreciable& activo = activos[i];
        if (avance)
            avance(i);
        const auto periodo = periodos.constFind(activo.matId);
        if (periodo == periodos.cend())
            continue;
        TDatosMes datos = periodo->datos;
        datos.excluido = activo.excluido;
        datos.produccion = produccion;
        datos.costoNeto = costoNeto;
        datos.movimientos = sumas.value(activo.matId);
        if (usaVida && !activo.excluido) {
            datos.remanente = RecorrerVidaUtil(vidas.value(activo.matId));
            global.CambioVidaUtil = datos.remanente.cambio;
        }
        const TResultadoMes resultado = DepreciacionMes(calculador, datos);
        const auto acumulado = acumulados ? acumulados->constFind(activo.matId) : QHash<int, TMovimientos>::const_iterator();
        if (acumulados && acumulado != acumulados->cend()) {
            escrituraAcumulados.escribir(activo.matId, *acumulado,
                                         resultado.escribe ? std::optional<double>(resultado.monto) : std::nullopt);
            conAcumulados.insert(activo.matId);
        } else if (resultado.escribe) {
            calculo.escribir(activo.matId, resultado.monto);
        }
        if (resultado.marca)
            calculo.marcar(activo.matId);
        if (resultado.auditoria)
            auditoria << calculo.textoAuditoria(periodo->codigo);
    }
    if (acumulados)
        for (auto a = acumulados->cbegin(); a != acumulados->cend(); ++a)
            if (!conAcumulados.contains(a.key()))
                escrituraAcumulados.escribir(a.key(), a.value(), std::nullopt);
    return true;
}

QHash<int, TMovimientos> TGLobalAC::AcumuladosMes(db::Transaction& transaccion, bool niif, int ano, int mes,
                                                  const QSet<int>& activos) const {
    if (activos.isEmpty())
        return {};
    const QString tabla = tablaLibro(niif);
    const QString mesTxt = mesTexto(mes);
    db::Attachment& base = transaccion.attachment();
    // Held for sale in the local book: neither book is refreshed.
    QSet<int> enVenta;
    {
        db::Statement q(base, QStringLiteral("SELECT MATID FROM SALAJUSTES WHERE ANO = ? AND MES = ? AND BIEN_VTA = 'S'"));
        q.bind(ano, mesTxt);
        q.execute(transaccion);
        while (q.next())
            enVenta.insert(q.asInt(0));
    }
    QHash<int, TMovimientos> acumulados;
    {
        const QString apertura = niif ? QStringLiteral("M.AUMENTONIIF, M.DISMINUCIONNIIF, M.AJUSTEADEP, M.DEPRECIACIONNIIF")
                                      : QStringLiteral("M.AUMENTO, M.DISMINUCION, M.AJUSTEADEP, M.DEPRECIACION");
        db::Statement q(base, QStringLiteral("SELECT P.MATID, M.AJUSTEXINF, ") + apertura +
                                  QStringLiteral(", M.DETERIORO FROM ") + tabla +
                                  QStringLiteral(" P JOIN MATERIAL M ON M.MATID = P.MATID WHERE P.ANO = ? AND P.MES = ?"));
        q.bind(ano, mesTxt);
        q.execute(transaccion);
        while (q.next()) {
            const int matId = q.asInt(0);
            if (activos.contains(matId) && !enVenta.contains(matId))
                acumulados.insert(matId, {numero(q, 1), numero(q, 2), numero(q, 3), numero(q, 4), numero(q, 6),
                                          numero(q, 5)});
        }
    }
    {
        db::Statement q(base,
                        QStringLiteral("SELECT E.MATID, SUM(E.AJUSTEXINF), SUM(E.AUMENTO), SUM(E.DISMINUCION), "
                                       "SUM(E.AJUSTEADEP), SUM(E.DETERIORO), SUM(E.DEPRECIACION) FROM ") +
                            tabla + QStringLiteral(" P JOIN ") + tabla +
                            QStringLiteral(" E ON E.MATID = P.MATID WHERE P.ANO = ? AND P.MES = ? AND E.MES <> '00' "
                                           "AND E.MES <> '13' AND (E.ANO < ? OR (E.ANO = ? AND E.MES < ?))") +
                            (niif ? QString()
                                  : QStringLiteral(" AND COALESCE(E.FECHABIEN_VTA, ?) = COALESCE(P.FECHABIEN_VTA, ?)")) +
                            QStringLiteral(" GROUP BY E.MATID"));
        q.bind(ano, mesTxt, ano, ano, mesTxt);
        if (!niif) {
            // A row never classified for sale compares as classified on the first day of the year 1000.
            const QDate sinFecha(1000, 1, 1);
            q.set(5, sinFecha);
            q.set(6, sinFecha);
        }
        q.execute(transaccion);
        while (q.next()) {
            const auto a = acumulados.find(q.asInt(0));
            if (a == acumulados.end())
                continue;
            a->ajustexInf += numero(q, 1);
            a->aumento += numero(q, 2);
            a->disminucion += numero(q, 3);
            a->ajusteaDep += numero(q, 4);
            a->deterioro += numero(q, 5);
            a->depreciacion += numero(q, 6);
        }
    }
    const auto redondear = [](double valor) { return TLib::Redondear(QStringLiteral("2"), valor); };
    for (TMovimientos& a : acumulados)
        a = {redondear(a.ajustexInf), redondear(a.aumento),    redondear(a.disminucion),
             redondear(a.ajusteaDep), redondear(a.deterioro), redondear(a.depreciacion)};
    return acumulados;
}

void TGLobalAC::EscribirAcumulados(db::Transaction& transaccion, bool niif, int ano, int mes,
                                   const QHash<int, TMovimientos>& acumulados) const {
    TEscrituraAcumulados escritura(transaccion, tablaLibro(niif), ano, mesTexto(mes));
    for (auto a = acumulados.cbegin(); a != acumulados.cend(); ++a)
        escritura.escribir(a.key(), a.value(), std::nullopt);
}

bool TGLobalAC::CalcularDepreciacionUno(db::Transaction& transaccion, TCalculador calculador, const QString& matId,
                                        const QString& ano, const QString& mes, const QString& excluido,
                                        const QString& metodo, QStringList& auditoria) const {
    return CalcularDepreciacionActivos(transaccion, calculador, ano.toInt(), mes.toInt(),
                                       {{matId.toInt(), excluido == u"SI"}}, metodo == u"P", auditoria);
}

bool TGLobalAC::CalcularDepreciacionActivo(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                           const QString& mes, const QString& excluido, const QString& metodo,
                                           QStringList& auditoria) const {
    return CalcularDepreciacionUno(transaccion, TCalculador::Activo, matId, ano, mes, excluido, metodo, auditoria);
}

bool TGLobalAC::CalcularDepreciacionActivoNIIF(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                               const QString& mes, const QString& excluido, const QString& metodo,
                                               QStringList& auditoria) const {
    return CalcularDepreciacionUno(transaccion, TCalculador::ActivoNIIF, matId, ano, mes, excluido, metodo, auditoria);
}

bool TGLobalAC::CalcularDepreciacionActivoP(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                            const QString& mes, const QString& excluido, const QString& metodo,
                                            QStringList& auditoria) const {
    return CalcularDepreciacionUno(transaccion, TCalculador::ActivoP, matId, ano, mes, excluido, metodo, auditoria);
}

bool TGLobalAC::CalcularDepreciacionActivoNIIFP(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                                const QString& mes, const QString& excluido, const QString& metodo,
                                                QStringList& auditoria) const {
    return CalcularDepreciacionUno(transaccion, TCalculador::ActivoNIIFP, matId, ano, mes, excluido, metodo, auditoria);
}

double TGLobalAC::VidaUtilRemanente(db::Transaction& transaccion, const QString& matId, const QString& mes,
                                    const QString& ano, const QString& libro) const {
    const QString tabla = tablaLibro(libro == u"N");
    const int activo = matId.toInt();
    const TVidaRemanente remanente =
        RecorrerVidaUtil(filasVida(transaccion, tabla, ano.toInt(), mesTexto(mes.toInt()), activo).value(activo));
    GlobalC->CambioVidaUtil = remanente.cambio;
    return remanente.vida;
}

double TGLobalAC::VidaUtilRemanente(const QString& matId, const QString& mes, const QString& ano,
                                    const QString& libro) const {
    db::Transaction transaccion(GlobalC->Datos().BDActual, db::Isolation::ReadCommitted, true);
    const double vida = VidaUtilRemanente(transaccion, matId, mes, ano, libro);
    transaccion.commit();
    return vida;
}

void TGLobalAC::GrabarAuditoria(const QStringList& textos) const {
    GlobalC->GrabarLogs(textos);
}
