/*
 * Holds the shared rules for balance rows and the companion row: which months are created, which
 * rows a change reaches, what a row is worth, which account applies, and the writes themselves.
 * PeriodoDeSaldos normalizes the working period for both MesesNuevoActivo and CambiaDesde, so
 * creating and changing rows start from the same month. Table and column names are checked before
 * they are joined into SQL, and values are bound. Functions that receive a transaction leave the
 * commit to their caller.
 */
#include "register/U_ReglasActivos.h"

#include "app/U_Lib.h"
#include "platform/data/Metadata.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QStringList>

#include <algorithm>

namespace {

// The balance tables are the only ones these rules rewrite.
QString TablaSaldos(db::Attachment& base, const QString& tabla) {
    // A table name cannot be bound as a parameter, so only the checked name is returned for use in
    // SQL text; any table but the two throws.
    const QString t = data::checkedTableName(base, tabla);
    if (t != u"SALAJUSTES" && t != u"SALAJUSTESNIIF")
        throw db::Error(QStringLiteral("No es una tabla de saldos: ") + tabla);
    return t;
}

// 2023/12 is followed by 2024/1, so a walk that starts in months 1 to 12 never produces a month 0
// or 13.
TPeriodo Siguiente(const TPeriodo& p) {
    return p.Mes >= 12 ? TPeriodo{p.Ano + 1, 1} : TPeriodo{p.Ano, p.Mes + 1};
}

} // namespace

TPeriodo PeriodoDeSaldos(const TPeriodo& trabajo) {
    return {trabajo.Ano, std::clamp(trabajo.Mes, 1, 12)};
}

// With a working period of 2023/11, a last created one of 2024/2 and only 2023/12 missing from the
// book, the result is 2023/11, 2024/1 and 2024/2: gaps are skipped, not filled.
std::vector<TPeriodo> MesesNuevoActivo(const TPeriodo& trabajo, const std::optional<TPeriodo>& ultimoCreado,
                                       const std::function<bool(const TPeriodo&)>& existe) {
    const TPeriodo desde = PeriodoDeSaldos(trabajo);
    std::vector<TPeriodo> meses;
    if (ultimoCreado)
        for (TPeriodo p = desde; p <= *ultimoCreado; p = Siguiente(p))
            if (existe(p))
                meses.push_back(p);
    // Also covers a last created period earlier than the start, where the loop never runs. The
    // result therefore always has at least one month.
    if (meses.empty())
        meses.push_back(desde);
    return meses;
}

std::vector<TPeriodo> MesesNuevoActivo(db::Transaction& transaccion, const QString& tabla, const TPeriodo& trabajo,
                                       const std::optional<TPeriodo>& ultimoCreado) {
    db::Attachment& base = transaccion.attachment();
    // Walked in the months' index order, the lookup stops at the month's first row instead of
    // gathering the rows of every asset of the month first.
    db::Statement hay(base, QStringLiteral("SELECT FIRST 1 1 FROM ") + TablaSaldos(base, tabla) +
                                QStringLiteral(" WHERE ANO = ? AND MES = ? ORDER BY ANO, MES"));
    // One statement serves the whole walk, run once per month by the overload above.
    return MesesNuevoActivo(trabajo, ultimoCreado, [&](const TPeriodo& p) {
        hay.bind(p.Ano, p.MesTexto());
        hay.execute(transaccion);
        const bool existe = hay.next();
        // Ends this month's cursor before the statement is bound and executed again for the next
        // one.
        hay.close();
        return existe;
    });
}

// A working period of 2023/13 reads as 2023/12, so the rows of months 12 and 13 are both
// rewritten.
bool CambiaDesde(const TPeriodo& fila, const TPeriodo& trabajo) {
    return fila.Mes != 0 && fila >= PeriodoDeSaldos(trabajo);
}

// Reads the periods of all the asset's rows, keeps those CambiaDesde accepts and updates them one
// by one by key. Rows whose period TPeriodo::Leer cannot read are left alone.
int CambiarDesde(db::Transaction& transaccion, const QString& tabla, const QVariant& matId, const TPeriodo& trabajo,
                 const QList<QPair<QString, QVariant>>& columnas) {
    // An empty SET list would not be valid SQL.
    if (columnas.isEmpty())
        return 0;
    db::Attachment& base = transaccion.attachment();
    const QString t = TablaSaldos(base, tabla);
    std::vector<TPeriodo> filas;
    db::Statement leer(base, QStringLiteral("SELECT ANO, MES FROM ") + t + QStringLiteral(" WHERE MATID = ?"));
    leer.bind(matId);
    leer.execute(transaccion);
    while (leer.next())
        if (const std::optional<TPeriodo> p = TPeriodo::Leer(leer.asString(1).trimmed(), leer.asString(0)))
            if (CambiaDesde(*p, trabajo))
                filas.push_back(*p);
    QStringList asignaciones;
    for (const auto& [columna, valor] : columnas)
        asignaciones << data::checkedColumnName(base, t, columna) + QStringLiteral(" = ?");
    db::Statement escribir(base, QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + asignaciones.join(u',') +
                                     QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?"));
    // Positions follow the SQL: with two columns, 0 and 1 are their values and 2, 3 and 4 are
    // MATID, ANO and MES.
    for (const TPeriodo& p : filas) {
        int i = 0;
        for (const auto& [columna, valor] : columnas)
            escribir.set(i++, valor);
        escribir.set(i++, matId);
        escribir.set(i++, p.Ano);
        escribir.set(i, p.MesTexto());
        escribir.execute(transaccion);
    }
    return static_cast<int>(filas.size());
}

TMovimientos TotalesMes(const TSaldoMes& s) {
    return {s.acumulado.ajustexinf + s.mes.ajustexinf,     s.acumulado.aumento + s.mes.aumento,
            s.acumulado.disminucion + s.mes.disminucion,   s.acumulado.ajusteadep + s.mes.ajusteadep,
            s.acumulado.depreciacion + s.mes.depreciacion, s.acumulado.deterioro + s.mes.deterioro};
}

// A cost of 1000 with an increase total of 200, a depreciation total of 300 and a write-off value
// of 100 gives 800.
double ValorNeto(const TSaldoMes& saldo, double valorBaja, bool dadoDeBaja) {
    if (dadoDeBaja)
        return 0;
    const TMovimientos t = TotalesMes(saldo);
    return TLib::Redondear(QStringLiteral("2"), saldo.costo + t.ajustexinf + t.aumento - t.disminucion - t.ajusteadep -
                                                    t.depreciacion - t.deterioro - valorBaja);
}

// The order of the tests decides: BIEN_VTA wins over ENSERVICIO, and LEASING counts only for an
// asset in service. Flags are trimmed, so a padded "S " still counts.
QVariant CuentaInventario(const TCuentasInventario& c, const TBanderasMes& b) {
    const auto si = [](const QString& bandera) { return bandera.trimmed() == u"S"; };
    if (si(b.BIEN_VTA))
        return c.CTA_INGRESOVTA;
    if (si(b.ENSERVICIO)) {
        const QString tenencia = b.LEASING.trimmed();
        if (tenencia.isEmpty())
            return c.CTA_INV;
        return tenencia == u"L" || tenencia == u"EL" ? c.CTA_INV_LE : c.CTA_INV_CO;
    }
    const bool tieneBone = !c.CTA_INV_BONE.isNull() && c.CTA_INV_BONE.toLongLong() != 0;
    return si(b.REINTEGRADO) && tieneBone ? c.CTA_INV_BONE : c.CTA_INV_BO;
}

void GrabarMaterialSelf(db::Transaction& transaccion, const QVariant& matId,
                        const QList<QPair<QString, QVariant>>& columnas) {
    db::Attachment& base = transaccion.attachment();
    const QString t = data::checkedTableName(base, QStringLiteral("MATERIALSELF"));
    // Names and marks grow together from MATID on, so each value bound later falls on its own
    // column.
    QStringList nombres{QStringLiteral("MATID")}, marcas{QStringLiteral("?")};
    for (const auto& [columna, valor] : columnas) {
        nombres << data::checkedColumnName(base, t, columna);
        marcas << QStringLiteral("?");
    }
    db::Statement q(base, QStringLiteral("UPDATE OR INSERT INTO ") + t + u'(' + nombres.join(u',') +
                              QStringLiteral(") VALUES (") + marcas.join(u',') + QStringLiteral(") MATCHING (MATID)"));
    // Binds every value again on each call, so the second try does not depend on what the first
    // left behind.
    const auto grabar = [&] {
        int i = 0;
        q.set(i++, matId);
        for (const auto& [columna, valor] : columnas)
            q.set(i++, valor);
        q.execute(transaccion);
    };
    try {
        grabar();
    } catch (const db::Error& e) {
        // Another user's first row of the asset was committed after this statement looked: the
        // second try finds it and updates it.
        if (!e.isUniqueViolation())
            throw;
        // Runs in the same transaction and outside the try's protection, so a second failure goes
        // to the caller.
        grabar();
    }
}

// An error leaves before the commit, so the caller gets the exception and nothing has been
// committed.
void GrabarMaterialSelf(db::Attachment& base, const QVariant& matId, const QList<QPair<QString, QVariant>>& columnas) {
    db::Transaction tr(base);
    GrabarMaterialSelf(tr, matId, columnas);
    tr.commit();
}
