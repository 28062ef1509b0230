/*
 * Keeps one working month's movement summary by account (IMPUTACI) and the movement columns of
 * that month's SALAJUSTES rows. Recalcular drives the work: posted lines are read with their
 * groups, turned into effects by EfectoLineaImputacion, added up in memory, then written as
 * updates per asset and merges per account. A rebuild first clears the month and carries the
 * previous balances forward, and afterwards seeds some accounts; a posting applies one document
 * with a sign. The methods share the month dates derived in the constructor and the caller's
 * transaction, which is neither committed nor rolled back here. Applying a document twice with the
 * same sign counts it twice.
 */
#include "posting/U_Imputacion.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QElapsedTimer>
#include <stdexcept>
#include <vector>

namespace {

// The id that stands for the whole month. Recalcular compares it after trimming, while
// Reclasificacion compares the id exactly as it is given.
const QString Reconstruir = QStringLiteral("0");

// The group accounts the summary reads, in the order of TCuentasGrupo.
const char* const ColumnasGrupo[] = {"CTA_INV",  "CTA_INV_BO",   "CTA_INV_BONE", "CTA_INV_LE",  "CTA_INV_CO",
                                     "CTA_EXCR", "CTA_MEJORADB", "CTA_VALDB",    "CTA_DISMICR", "CTA_DISCR"};
// Must equal the number of names in ColumnasGrupo: it sizes the array in grupo() and gives the
// offset of the second group in the Reclasificacion query.
constexpr int kColumnasGrupo = 10;

// "G.CTA_INV, G.CTA_INV_BO, ..." for the alias of a joined GCMAT.
QString columnasGrupo(const char* alias) {
    // The order of the names is the order of the result columns, and grupo() relies on it to read
    // them back by position.
    QStringList r;
    for (const char* c : ColumnasGrupo)
        r << QString::fromLatin1(alias) + u'.' + QString::fromLatin1(c);
    return r.join(QStringLiteral(", "));
}

// A null account becomes unset rather than 0, so that no movement is booked to an account numbered
// 0 because a group lacks one.
TCuenta cuenta(const db::Statement& q, int i) {
    if (q.isNull(i))
        return std::nullopt;
    return q.asInt(i);
}

// Reads ten consecutive columns starting at index desde. A group that a LEFT JOIN did not find
// gives ten nulls, hence ten unset accounts.
TCuentasGrupo grupo(const db::Statement& q, int desde) {
    TCuenta c[kColumnasGrupo];
    for (int i = 0; i < kColumnasGrupo; ++i)
        c[i] = cuenta(q, desde + i);
    // Filled by position, so a new account column has to be added at the same place in
    // ColumnasGrupo, in TCuentasGrupo and here, and kColumnasGrupo raised with it.
    return {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
}

std::optional<int> entero(const db::Statement& q, int i) {
    if (q.isNull(i))
        return std::nullopt;
    return q.asInt(i);
}

// Gives the month in the two-character form that is bound against MES: 3 becomes "03" and 12 stays
// "12".
QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// The documents a run reads: one by its id, or those dated in month m.
QString filtroDocumentos(const QString& transaid) {
    // The month is a half-open range, so a FECHA with a time of day on the last day still falls
    // inside: for March 2024, from 1 March up to but not including 1 April. The two forms take two
    // parameters and one, which is why the callers set them after the fixed ones, from index 2.
    return transaid == Reconstruir ? QStringLiteral("T.FECHA >= ? AND T.FECHA < ?") : QStringLiteral("T.TRANSAID = ?");
}

// The conditions an asset (alias M) meets to be seeded: in the books at the start of month m,
// not excluded before the end of the previous month, registered and bought by then. Parameters:
// the first day of m, the last day of the previous month, the first day of m.
const char* const CondicionesSiembra =
    "(M.FEC_BAJA IS NULL OR M.FEC_BAJA > ?) AND (M.FECEXCLUSION IS NULL OR M.FECEXCLUSION >= ?) "
    "AND M.EXISTENCIA > 0 AND M.FECCOMPRA <= ?";

// A month as a number that orders months: year × 100 + month.
int numeroMes(int ano, const QString& mes) {
    // For example, 2024 and "03" give 202403, and December 2023 (202312) sorts before January 2024
    // (202401). The queries build the same number from their year and month columns.
    return ano * 100 + mes.toInt();
}

} // namespace

// Derives every period value once, so an object serves only the working month that was current
// when it was built; a later change of period needs a new object.
TImputacion::TImputacion(db::Transaction& transaccion, const TGlobalC& global)
    : m_transaccion(transaccion), m_global(global) {
    m_mes = global.PeriodoActual();
    m_ano = global.AnoDeTrabajo();
    const int mes = m_mes.toInt();
    // A text that is not a number converts to 0 and is refused here too, before any date is built
    // from it.
    if (mes < 1 || mes > 12)
        throw std::invalid_argument("working month outside 01..12");
    // January steps back over the year: for "01" of 2024 the previous month is "12" of 2023, the
    // first day is 1 January 2024, the next month starts on 1 February and the previous one ended
    // on 31 December 2023.
    m_mesAnterior = dosDigitos(mes == 1 ? 12 : mes - 1);
    m_anoAnterior = mes == 1 ? m_ano - 1 : m_ano;
    m_primerDia = QDate(m_ano, mes, 1);
    m_primerDiaSiguiente = m_primerDia.addMonths(1);
    m_ultimoDiaAnterior = m_primerDia.addDays(-1);
}

// Defined here, where db::Statement is a complete type; the header only declares it, and
// destroying the unique_ptr in m_suma needs the full definition.
TImputacion::~TImputacion() = default;

void TImputacion::Recalcular(const QString& transaid, const QString& accion) {
    const QString documento = transaid.trimmed();
    const bool reconstruye = documento == Reconstruir;
    // The comparison is exact, so any action text other than "asentar", a different casing
    // included, subtracts the document. The rebuild adds whatever the action says.
    const int signo = reconstruye || accion == u"asentar" ? 1 : -1;
    // The opening rows come before the carry-forward, so that the first rebuild of the first
    // month already carries them.
    if (reconstruye) {
        // Has to run before anything is written: the later steps add to the values they find, so
        // amounts left from an earlier run would be counted again.
        PrepararReconstruccion();
        SaldoInicial();
        // Copies each closing balance of the previous month as both opening and current balance,
        // with no movement. An account that closed at 500 starts at 500, and 30 in and 10 out
        // later bring it to 520.
        db::Statement arrastre(m_transaccion.attachment(),
                               QStringLiteral("INSERT INTO IMPUTACI (PUCID, MES, ANO, SALANTERIOR, INGRESOS, EGRESOS, "
                                              "SALACTUAL) SELECT PUCID, ?, ?, SALACTUAL, 0, 0, SALACTUAL FROM IMPUTACI "
                                              "WHERE ANO = ? AND MES = ?"));
        arrastre.bind(m_mes, m_ano, m_anoAnterior, m_mesAnterior).execute(m_transaccion);
    } else {
        SaldoInicial();
    }
    // Runs after the carry-forward so that SumarCuenta finds the carried rows and adds to them. In
    // the other order it would create rows with opening balance 0, and the carry-forward would
    // then insert the same accounts again.
    AplicarLineas(documento, signo);
    // Only the rebuild seeds: it recreates the month once, where each posting of the seeding month
    // would add the seed again.
    if (reconstruye)
        AumentosLeasingComodato();
    // Handles the 'CG' documents, which LeerLineas leaves out. Both read the same document id, and
    // each one's type filter keeps a line from being applied by the two.
    Reclasificacion(documento, reconstruye ? QStringLiteral("asentar") : accion);
}

void TImputacion::PrepararReconstruccion() {
    // Only the rows that hold a movement are written: a null counts as 0, and most of a month's
    // rows have none.
    QStringList ceros, alguno;
    // A comparison with null is not true, so a row holding only nulls and zeros is not selected. A
    // row selected through one column gets all of them set to 0, its nulls included.
    for (const char* c : NombresColumnasMovimiento) {
        ceros << QString::fromLatin1(c) + QStringLiteral(" = 0");
        alguno << QString::fromLatin1(c) + QStringLiteral(" <> 0");
    }
    db::Statement cero(m_transaccion.attachment(), QStringLiteral("UPDATE SALAJUSTES SET ") +
                                                       ceros.join(QStringLiteral(", ")) +
                                                       QStringLiteral(" WHERE ANO = ? AND MES = ? AND (") +
                                                       alguno.join(QStringLiteral(" OR ")) + u')');
    cero.bind(m_ano, m_mes).execute(m_transaccion);
    db::Statement borrar(m_transaccion.attachment(), QStringLiteral("DELETE FROM IMPUTACI WHERE ANO = ? AND MES = ?"));
    // The summary rows are deleted rather than zeroed because the carry-forward inserts them
    // afresh.
    borrar.bind(m_ano, m_mes).execute(m_transaccion);
}

// Acts only while no row is older than month m. It writes the rows under the previous month with
// SALACTUAL as the one amount, so the rebuild's carry-forward picks them up like any other closing
// balance.
void TImputacion::SaldoInicial() {
    db::Attachment& base = m_transaccion.attachment();
    db::Statement anterior(base, QStringLiteral("SELECT FIRST 1 PUCID FROM IMPUTACI WHERE ANO * 100 + "
                                                "CAST(MES AS INTEGER) < ?"));
    anterior.bind(numeroMes(m_ano, m_mes)).execute(m_transaccion);
    const bool hay = anterior.next();
    anterior.close();
    if (hay)
        return;
    // Both halves count own assets (no tenure) registered, bought by the end of the previous
    // month and started by then, whose cost net of decreases is above zero. An account both
    // halves name gets one row with both sums.
    const QString comunes = QStringLiteral(
        "S.ANO = ? AND S.MES = ? AND M.EXISTENCIA > 0 AND S.LEASING IS NULL AND COALESCE(S.VALORCOMP, 0) - "
        "COALESCE(S.SADISMINUCION, 0) > 0 AND M.FECCOMPRA <= ? AND M.ANOINI * 100 + CAST(M.MESINI AS INTEGER) <= ?");
    // Each row read once: in service it counts for the inventory account, out of service for the
    // warehouse's, the write-off and exclusion dates compared as each half needs.
    db::Statement sumas(
        base,
        QStringLiteral("SELECT CUENTA, SUM(VALOR) FROM (SELECT CASE WHEN S.ENSERVICIO = 'S' AND (M.FEC_BAJA IS NULL OR "
                       "M.FEC_BAJA >= ?) AND (M.FECEXCLUSION IS NULL OR M.FECEXCLUSION >= ?) THEN G.CTA_INV WHEN "
                       "(S.ENSERVICIO IS NULL OR S.ENSERVICIO = 'N') AND (M.FEC_BAJA IS NULL OR M.FEC_BAJA > ?) AND "
                       "(M.FECEXCLUSION IS NULL OR M.FECEXCLUSION >= ?) THEN G.CTA_INV_BO END AS CUENTA, S.VALORCOMP "
                       "AS VALOR FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID JOIN GCMAT G ON G.GCMATID = "
                       "S.GCMATID WHERE ") +
            comunes + QStringLiteral(") X WHERE CUENTA IS NOT NULL GROUP BY CUENTA"));
    // The latest start month allowed for an asset: for January 2024 it is 202312, so one that
    // starts in 202401 is left out of the opening balance.
    const int mesAnterior = numeroMes(m_anoAnterior, m_mesAnterior);
    // The parameters follow their place in the SQL text: the four dates of the CASE come first,
    // then the year, month, purchase date and start month of the common conditions.
    sumas
        .bind(m_ultimoDiaAnterior, m_ultimoDiaAnterior, m_primerDia, m_primerDia, m_anoAnterior, m_mesAnterior,
              m_ultimoDiaAnterior, mesAnterior)
        .execute(m_transaccion);
    // The sums are collected before the first insert, so the reading of the query is over when the
    // writing begins.
    std::vector<std::pair<int, double>> saldos;
    while (sumas.next())
        saldos.emplace_back(sumas.asInt(0), RedondearDosDecimales(sumas.asDouble(1)));
    db::Statement insertar(base, QStringLiteral("INSERT INTO IMPUTACI (PUCID, MES, ANO, SALANTERIOR, INGRESOS, "
                                                "EGRESOS, SALACTUAL) VALUES (?, ?, ?, 0, 0, 0, ?)"));
    for (const auto& [pucid, saldo] : saldos) {
        try {
            insertar.bind(pucid, m_mesAnterior, m_anoAnterior, saldo).execute(m_transaccion);
        } catch (const db::Error&) {
            // An opening row that cannot be written is passed over; the others still are.
        }
    }
}

// The id of the service whose code the setting GAF_SERBODEGA holds. It is unset both when the
// setting is blank and when no service has that code, so callers can't tell the two apart.
std::optional<int> TImputacion::Bodega() {
    const QString codigo = m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA"));
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    db::Statement q(m_transaccion.attachment(), QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = ?"));
    q.bind(codigo).execute(m_transaccion);
    std::optional<int> id;
    if (q.next())
        id = q.asInt(0);
    q.close();
    return id;
}

// Works in two passes: the main query is read to its end and closed, and only then are the groups
// and services looked up. The result pairs each line with its asset id and keeps the query's date
// order.
std::vector<std::pair<int, TLineaImputacion>> TImputacion::LeerLineas(const QString& transaid, int signo) {
    db::Attachment& base = m_transaccion.attachment();
    const std::optional<int> bodega = Bodega();
    // The groups and services the lines name, each read once.
    db::Statement leerGrupo(base, QStringLiteral("SELECT ") + columnasGrupo("G") +
                                      QStringLiteral(" FROM GCMAT G WHERE G.GCMATID = ?"));
    std::map<int, TCuentasGrupo> grupos;
    const auto grupoDe = [&](const std::optional<int>& id) -> TCuentasGrupo {
        if (!id)
            return {};
        // try_emplace reports whether the id is new, so a repeated group costs no second query. An
        // id that is not found stays in the map with all accounts unset and is not asked for
        // again.
        auto [g, nuevo] = grupos.try_emplace(*id);
        if (nuevo) {
            leerGrupo.bind(*id).execute(m_transaccion);
            if (leerGrupo.next())
                g->second = grupo(leerGrupo, 0);
            leerGrupo.close();
        }
        return g->second;
    };
    db::Statement leerBodega(base, QStringLiteral("SELECT BODEGA FROM SERVICIO WHERE SERVICIOID = ?"));
    std::map<int, bool> bodegas;
    const auto origen = [&](const std::optional<int>& id) -> TOrigenLinea {
        if (!id)
            return {id, false};
        // Starts as false, so a service that does not exist, or whose BODEGA is anything but "S"
        // after trimming, counts as not being a warehouse.
        auto [b, nuevo] = bodegas.try_emplace(*id, false);
        if (nuevo) {
            leerBodega.bind(*id).execute(m_transaccion);
            b->second = leerBodega.next() && leerBodega.asString(0).trimmed() == u"S";
            leerBodega.close();
        }
        return {id, b->second};
    };
    // The inner join to SALAJUSTES ties each line to the asset's row of month m: a line whose
    // asset has no such row yields nothing. Only documents with a posting date and lines marked as
    // accounted take part.
    db::Statement q(base,
                    QStringLiteral("SELECT D.MATID, T.TIPOMOV, T.TIPOSAL, D.LEASING, T.DESTINO, D.ORIGEN, T.ORIGEN, "
                                   "M.REINTEGRADO, D.MEJORA, D.COSTOU, D.ORIGENGC, S.GCMATID "
                                   "FROM TRANSA T JOIN DETRANSA D ON D.TRANSAID = T.TRANSAID "
                                   "JOIN MATERIAL M ON M.MATID = D.MATID "
                                   "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                                   "WHERE T.FECHASENTAD IS NOT NULL AND D.CONTABILIZADO = 'S' AND T.TIPOMOV <> 'CG' "
                                   "AND ") +
                        filtroDocumentos(transaid) + QStringLiteral(" ORDER BY T.FECHA"));
    // Indexes count from 0: the year and month of the join take 0 and 1, and the document filter
    // starts at 2.
    q.bind(m_ano, m_mes);
    if (transaid == Reconstruir) {
        q.set(2, m_primerDia);
        q.set(3, m_primerDiaSiguiente);
    } else {
        q.set(2, transaid);
    }
    q.execute(m_transaccion);
    // Holds the ids as read until the second pass turns them into accounts and warehouse flags.
    struct TLeida {
        int matid;
        TLineaImputacion linea;
        std::optional<int> origenLinea, origenDocumento, grupoLinea, grupoMes;
    };
    std::vector<TLeida> leidas;
    while (q.next()) {
        TLeida r{.matid = q.asInt(0),
                 .linea = {},
                 .origenLinea = entero(q, 5),
                 .origenDocumento = entero(q, 6),
                 .grupoLinea = entero(q, 10),
                 .grupoMes = entero(q, 11)};
        TLineaImputacion& l = r.linea;
        l.TipoMov = q.asString(1);
        l.TipoSal = q.asString(2);
        l.Leasing = q.asString(3);
        l.Bodega = bodega;
        l.Destino = entero(q, 4);
        l.Reintegrado = q.asString(7).trimmed() == u"S";
        l.Mejora = q.asString(8).trimmed() == u"S";
        // A line without a cost counts as 0, so it stays in the list and adds nothing.
        l.Monto = q.isNull(9) ? 0 : q.asDouble(9);
        l.Signo = signo;
        leidas.push_back(std::move(r));
    }
    q.close();
    std::vector<std::pair<int, TLineaImputacion>> lineas;
    lineas.reserve(leidas.size());
    for (TLeida& r : leidas) {
        r.linea.OrigenLinea = origen(r.origenLinea);
        r.linea.OrigenDocumento = origen(r.origenDocumento);
        // A line that names a group takes its accounts, all unset when the group is not found.
        if (r.grupoLinea)
            r.linea.GrupoLinea = grupoDe(r.grupoLinea);
        // Set for every line, with all accounts unset when the balance row has no group.
        // GrupoLinea, by contrast, is assigned only when the line itself names a group.
        r.linea.GrupoMes = grupoDe(r.grupoMes);
        lineas.emplace_back(r.matid, std::move(r.linea));
    }
    return lineas;
}

void TImputacion::EscribirFilas(const TFilas& filas) {
    db::Attachment& base = m_transaccion.attachment();
    // Each named column becomes its old value (0 when null) plus the row's movement; a column no
    // line named is left as it is.
    QStringList asignaciones;
    // In SQL a sum with null is null, so an unset amount makes the inner expression null and the
    // outer COALESCE returns the column itself. With an old null and 5 the result is 5; with an
    // old null and no amount it stays null.
    for (const char* c : NombresColumnasMovimiento) {
        const QString columna = QString::fromLatin1(c);
        asignaciones << columna + QStringLiteral(" = COALESCE(COALESCE(") + columna + QStringLiteral(", 0) + ?, ") +
                            columna + u')';
    }
    db::Statement fila(base, QStringLiteral("UPDATE SALAJUSTES SET ") + asignaciones.join(QStringLiteral(", ")) +
                                 QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?"));
    for (const auto& [matid, columnas] : filas) {
        // The parameter index is the position in NombresColumnasMovimiento, so the array index and
        // that list must keep the same order. The asset, year and month follow the last column.
        for (int i = 0; i < kColumnasMovimiento; ++i) {
            const auto& v = columnas[static_cast<size_t>(i)];
            if (v)
                fila.set(i, RedondearDosDecimales(*v));
            else
                fila.setNull(i);
        }
        fila.set(kColumnasMovimiento, matid);
        fila.set(kColumnasMovimiento + 1, m_ano);
        fila.set(kColumnasMovimiento + 2, m_mes);
        fila.execute(m_transaccion);
    }
}

// Nothing is written until the last line has been worked out, so a failure while reading or
// computing leaves no partial amounts from these lines in the tables.
void TImputacion::AplicarLineas(const QString& transaid, int signo) {
    const std::vector<std::pair<int, TLineaImputacion>> lineas = LeerLineas(transaid, signo);
    // Added up in memory: per balance row of the month and per account.
    TFilas filas;
    TSumas sumas;
    {
        const QString texto = QStringLiteral("Recalculando Movimientos");
        interaction::ProgressRun progreso(texto, texto, static_cast<int>(lineas.size()));
        for (const auto& [matid, linea] : lineas) {
            // The rule for one line is a plain function of that line; it returns the amounts by
            // column index and the movements by account.
            const TEfectoLinea efecto = EfectoLineaImputacion(linea);
            bool cambia = false;
            auto& fila = filas[matid];
            for (size_t i = 0; i < efecto.Columnas.size(); ++i) {
                if (!efecto.Columnas[i])
                    continue;
                fila[i] = fila[i].value_or(0) + *efecto.Columnas[i];
                cambia = true;
            }
            if (!cambia)
                filas.erase(matid);
            for (const TMovimientoCuenta& m : efecto.Movimientos) {
                // A new account starts with both sums at 0. The first holds what comes in and the
                // second what goes out, kept apart because the summary stores them in separate
                // columns.
                auto& suma = sumas[m.Cuenta];
                (m.Ingreso ? suma.first : suma.second) += m.Valor;
            }
            progreso.step();
        }
    }

    EscribirFilas(filas);
    EscribirCuentas(sumas);
}

void TImputacion::EscribirCuentas(const TSumas& sumas) {
    // The map yields the accounts in ascending order. An error here is not caught and ends the
    // run, unlike in the seeding, where the account is passed over.
    for (const auto& [cuenta, valores] : sumas)
        SumarCuenta(cuenta, valores.first, valores.second);
}

void TImputacion::SumarCuenta(int cuenta, double entra, double sale) {
    // Prepared on the first call and kept for the object's life, since lines, seeding and
    // reclassifications all come through here. The casts give the parameters a type, which they
    // lack in a select list, and RDB$DATABASE supplies the single source row. With 30 in and 10
    // out, a row at 500 goes to 520, and a missing one is created with opening balance 0 and
    // current balance 20.
    if (!m_suma) {
        m_suma = std::make_unique<db::Statement>(
            m_transaccion.attachment(),
            QStringLiteral(
                "MERGE INTO IMPUTACI I USING (SELECT CAST(? AS INTEGER) AS PUCID, CAST(? AS VARCHAR(2)) AS MES, "
                "CAST(? AS INTEGER) AS ANO, CAST(? AS DOUBLE PRECISION) AS ENTRA, CAST(? AS DOUBLE PRECISION) "
                "AS SALE FROM RDB$DATABASE) N ON I.PUCID = N.PUCID AND I.ANO = N.ANO AND I.MES = N.MES "
                "WHEN MATCHED THEN UPDATE SET INGRESOS = COALESCE(I.INGRESOS, 0) + N.ENTRA, EGRESOS = "
                "COALESCE(I.EGRESOS, 0) + N.SALE, SALACTUAL = COALESCE(I.SALACTUAL, 0) + N.ENTRA - N.SALE "
                "WHEN NOT MATCHED THEN INSERT (PUCID, MES, ANO, SALANTERIOR, INGRESOS, EGRESOS, SALACTUAL) "
                "VALUES (N.PUCID, N.MES, N.ANO, 0, N.ENTRA, N.SALE, N.ENTRA - N.SALE)"));
    }
    m_suma->bind(cuenta, m_mes, m_ano, RedondearDosDecimales(entra), RedondearDosDecimales(sale));
    // Another posting may have created or changed the row meanwhile: once it has ended, the
    // statement runs again on what it left, so both amounts stay in one row.
    constexpr int kIntentos = 5;
    QElapsedTimer espera;
    espera.start();
    // The parameters stay bound between attempts. Only a unique violation or an update conflict is
    // tried again, up to five runs in total and while the time since the first has not passed the
    // lock wait; any other error leaves at once.
    for (int intento = 1;; ++intento) {
        try {
            m_suma->execute(m_transaccion);
            return;
        } catch (const db::Error& e) {
            if (intento == kIntentos || db::pastLockWait(espera.elapsed()) ||
                !(e.isUniqueViolation() || e.isUpdateConflict()))
                throw;
        }
    }
}

// The setting must read as exactly the first day of month m: for March 2024, 1 March matches and
// 15 March does not. A text that is not a date means no seeding. An empty setting is filled in and
// makes m the seeding month.
bool TImputacion::MesSiembra(const QString& clave) {
    const QString valor = m_global.LeeVariable(clave).trimmed();
    if (valor.isEmpty()) {
        // Stored in the settings' own date form, whatever the workstation's.
        m_global.GrabaVariable(m_transaccion, clave, TLib::TextoFecha(m_primerDia));
        return true;
    }
    try {
        return TLib::FechaDeTexto(valor) == m_primerDia;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

void TImputacion::AumentosLeasingComodato() {
    if (MesSiembra(QStringLiteral("GAF_REPMESUSOAUMENT")))
        SembrarMejoras();
    // One setting governs both leasing and comodato, so they are seeded in the same month. It is
    // checked apart from the improvements, which may have a different month.
    if (MesSiembra(QStringLiteral("GAF_REPMESUSOLEASING"))) {
        SembrarLeasingComodato(true);
        SembrarLeasingComodato(false);
    }
}

void TImputacion::SembrarMejoras() {
    db::Attachment& base = m_transaccion.attachment();
    // The seeding conditions sit inside the CASE, not in the WHERE, so an asset that fails them,
    // or has no MATERIAL row, still adds its increases and decreases of the month; only its
    // earlier improvements count as 0.
    db::Statement q(base, QStringLiteral("SELECT G.CTA_MEJORADB, SUM(COALESCE(S.AUMENTO, 0)), "
                                         "SUM(COALESCE(S.DISMINUCION, 0)), SUM(CASE WHEN ") +
                              QString::fromLatin1(CondicionesSiembra) +
                              QStringLiteral(" THEN COALESCE(S.SAAUMENTO, 0) - COALESCE(S.SADISMINUCION, 0) ELSE 0 "
                                             "END) FROM SALAJUSTES S JOIN GCMAT G ON G.GCMATID = S.GCMATID "
                                             "LEFT JOIN MATERIAL M ON M.MATID = S.MATID WHERE S.ANO = ? AND "
                                             "S.MES = ? AND G.CTA_MEJORADB IS NOT NULL GROUP BY G.CTA_MEJORADB"));
    // The three dates come first because the CASE stands in the select list, ahead of the year and
    // month of the WHERE.
    q.bind(m_primerDia, m_ultimoDiaAnterior, m_primerDia, m_ano, m_mes).execute(m_transaccion);
    struct Siembra {
        int cuenta;
        double aumentos, disminuciones, base;
    };
    std::vector<Siembra> siembras;
    while (q.next())
        siembras.push_back({q.asInt(0), RedondearDosDecimales(q.asDouble(1)), RedondearDosDecimales(q.asDouble(2)),
                            RedondearDosDecimales(q.asDouble(3))});

    db::Statement fila(base, QStringLiteral("SELECT SALACTUAL FROM IMPUTACI WHERE PUCID = ? AND ANO = ? AND MES = ?"));
    // Unset means there is no row, while a row with a null balance gives 0. The caller needs the
    // difference to choose between adding and inserting.
    const auto saldo = [&](int cuenta, int ano, const QString& mes) -> std::optional<double> {
        fila.bind(cuenta, ano, mes).execute(m_transaccion);
        std::optional<double> r;
        if (fila.next())
            r = fila.isNull(0) ? 0.0 : fila.asDouble(0);
        fila.close();
        return r;
    };
    db::Statement insertar(base, QStringLiteral("INSERT INTO IMPUTACI (PUCID, MES, ANO, SALANTERIOR, INGRESOS, "
                                                "EGRESOS, SALACTUAL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const Siembra& s : siembras) {
        try {
            // Tests that the row exists, not its amount, so a row at 0 is added to as well. With
            // increases 100, decreases 30 and earlier improvements 500, it receives 600 in and 30
            // out.
            if (saldo(s.cuenta, m_ano, m_mes)) {
                SumarCuenta(s.cuenta, s.aumentos + s.base, s.disminuciones);
                continue;
            }
            // A new row opens on the previous month's closing balance, or on the assets' own
            // improvements when the previous month has none.
            const double anterior = saldo(s.cuenta, m_anoAnterior, m_mesAnterior).value_or(0);
            // With the same figures, a previous balance of 480 opens the row at 480 and closes it
            // at 550; with none, or with 0, it opens at 500 and closes at 570.
            const double inicial = anterior != 0 ? anterior : s.base;
            insertar
                .bind(s.cuenta, m_mes, m_ano, inicial, s.aumentos, s.disminuciones,
                      RedondearDosDecimales(inicial + s.aumentos - s.disminuciones))
                .execute(m_transaccion);
        } catch (const db::Error&) {
            // The account is passed over; the next one follows.
        }
    }
}

void TImputacion::SembrarLeasingComodato(bool leasing) {
    // The cost of the assets in service given in leasing (tenure with "L") or in comodato ("C")
    // at the end of the previous month, per pair of in-service and leasing or comodato accounts.
    const QString columna = leasing ? QStringLiteral("CTA_INV_LE") : QStringLiteral("CTA_INV_CO");
    // The assets come from the previous month's balance rows, though the amounts are added to
    // month m. The LEFT JOIN keeps groups that have the account but no such asset; their sum is
    // null and counts as 0. CONTAINING looks for the letter anywhere in the text, ignoring case.
    db::Statement q(m_transaccion.attachment(),
                    QStringLiteral("SELECT G.CTA_INV, G.") + columna +
                        QStringLiteral(", SUM(X.VALORCOMP) FROM GCMAT G LEFT JOIN (SELECT S.GCMATID, S.VALORCOMP "
                                       "FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID WHERE S.ANO = ? AND "
                                       "S.MES = ? AND S.ENSERVICIO = 'S' AND S.LEASING CONTAINING ? AND ") +
                        QString::fromLatin1(CondicionesSiembra) +
                        QStringLiteral(") X ON X.GCMATID = G.GCMATID WHERE G.") + columna +
                        QStringLiteral(" IS NOT NULL GROUP BY G.CTA_INV, G.") + columna);
    q.bind(m_anoAnterior, m_mesAnterior, leasing ? QStringLiteral("L") : QStringLiteral("C"), m_primerDia,
           m_ultimoDiaAnterior, m_primerDia)
        .execute(m_transaccion);
    std::vector<std::pair<int, double>> siembras;
    // Only the leasing or comodato account is used, not the in-service one. An account paired with
    // several in-service accounts comes back in several rows, and SumarCuenta adds them one after
    // the other.
    while (q.next())
        siembras.emplace_back(q.asInt(1), q.isNull(2) ? 0.0 : RedondearDosDecimales(q.asDouble(2)));
    for (const auto& [cuenta, valor] : siembras) {
        try {
            SumarCuenta(cuenta, valor, 0);
        } catch (const db::Error&) {
            // The account is passed over; the next one follows.
        }
    }
}

// Can be called on its own, so it works out the sign again from its arguments. Each line of a 'CG'
// document is valued by the asset's balance row of month m, not by the cost on the line.
void TImputacion::Reclasificacion(const QString& transaid, const QString& accion) {
    const int signo = transaid == Reconstruir || accion == u"asentar" ? 1 : -1;
    const std::optional<int> bodega = Bodega();
    db::Statement q(m_transaccion.attachment(),
                    QStringLiteral("SELECT D.ORIGEN, S.VALORCOMP, COALESCE(S.SAAUMENTO, 0) - "
                                   "COALESCE(S.SADISMINUCION, 0), ") +
                        columnasGrupo("GO") + QStringLiteral(", ") + columnasGrupo("GD") +
                        QStringLiteral(" FROM TRANSA T JOIN DETRANSA D ON D.TRANSAID = T.TRANSAID "
                                       "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                                       "LEFT JOIN GCMAT GO ON GO.GCMATID = T.ORIGENGC "
                                       "LEFT JOIN GCMAT GD ON GD.GCMATID = T.DESTINOGC "
                                       "WHERE T.TIPOMOV = 'CG' AND T.FECHASENTAD IS NOT NULL AND "
                                       "D.CONTABILIZADO = 'S' AND ") +
                        filtroDocumentos(transaid));
    q.bind(m_ano, m_mes);
    if (transaid == Reconstruir) {
        q.set(2, m_primerDia);
        q.set(3, m_primerDiaSiguiente);
    } else {
        q.set(2, transaid);
    }
    q.execute(m_transaccion);
    TSumas sumas;
    while (q.next()) {
        TLineaReclasificacion l;
        // The first test is needed because two unset values compare equal: without it, a line with
        // no origin would count as coming from the warehouse whenever no warehouse is configured.
        l.OrigenBodega = bodega && entero(q, 0) == bodega;
        l.Valor = q.isNull(1) ? 0 : q.asDouble(1);
        l.Mejoras = q.asDouble(2);
        l.Signo = signo;
        // Three plain columns come first, so the origin group fills columns 3 to 12 and the
        // destination group starts at 13.
        l.GrupoOrigen = grupo(q, 3);
        l.GrupoDestino = grupo(q, 3 + kColumnasGrupo);
        for (const TMovimientoCuenta& m : MovimientosReclasificacion(l)) {
            auto& suma = sumas[m.Cuenta];
            (m.Ingreso ? suma.first : suma.second) += m.Valor;
        }
    }
    EscribirCuentas(sumas);
}
