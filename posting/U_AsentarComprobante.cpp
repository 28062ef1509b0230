/*
 * Posts an accounting voucher into the monthly account balances of SALCUENTAS, or takes it out
 * again. AsentarComprobante reads the header, sums the voucher's lines into groups and, when
 * posting, checks them; it then passes each group through ActualizarSalCuentas twice: first for
 * the line's own account, then, merged over third parties, for its parent accounts. A setting can
 * hand the whole job to a stored procedure instead. The work runs in the transaction given at
 * construction and nothing here commits, so a caller that gets false or an exception must roll
 * back: balances may already be written by then.
 */
#include "posting/U_AsentarComprobante.h"

#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_CabeceraComprobante.h"
#include "posting/U_ReglasComprobante.h"

#include <QDate>
#include <QRegularExpression>

#include <stdexcept>
#include <tuple>

namespace {

// Month columns of a balance row: "TOTDB00".."TOTDB13", "TOTCR00".."TOTCR13".
QString columnasMeses(const char* prefijo) {
    // The order of the names matters: ActualizarSalCuentas selects the debit list followed by the
    // credit list and reads both by position, month m at m and at m + 14.
    QStringList c;
    for (int m = 0; m < 14; ++m)
        c << QString::fromLatin1(prefijo) + TLib::CerosIzq(m, 2);
    return c.join(QStringLiteral(", "));
}

// Five markers, to be bound as branch, area, centre, third party and account; the read and the
// write of a balance row both rely on this order.
const QString LlaveSaldo = QStringLiteral("SUCID = ? AND AREADID = ? AND CENID = ? AND TERID = ? AND PUCID = ?");

// The lines of a voucher grouped by account, side, third party, centre, branch, area and month.
// Columns: PUCID, TIPOCD, CENID, SUCID, AREADID, PERIODO, CODIGO, MANEJATERC, TERID, amount.
// The lines are summed by their own columns first, the voucher's header and the accounts joined to
// the sums: the header is the same for every line and an account's columns follow its PUCID.
const char* const SqlLineasAgrupadas =
    "SELECT D.PUCID, D.TIPOCD, D.CENID, M.SUCID, M.AREADID, M.PERIODO, P.CODIGO, P.MANEJATERC, D.TERID, D.VALOR "
    "FROM (SELECT MOVID, PUCID, TIPOCD, CENID, TERID, SUM(VALORTRA*100)/100 AS VALOR FROM DEMOVI WHERE MOVID = ? "
    "GROUP BY MOVID, PUCID, TIPOCD, CENID, TERID) D JOIN MOVI M ON M.MOVID = D.MOVID JOIN PLANCUENTAS P ON "
    "P.PUCID = D.PUCID ORDER BY D.PUCID, D.TIPOCD, D.CENID, M.SUCID, M.AREADID, M.PERIODO, P.CODIGO, "
    "P.MANEJATERC, D.TERID";

// One row of SqlLineasAgrupadas. The amount carries no posting direction: the side is in tipoCD,
// and reversal changes the sign later. The period is the two-digit month that ends the balance
// column's name.
struct TFilaAgrupada {
    QString pucId, tipoCD, cenId, sucId, areadId, periodo, codigo, manejaTerc, terId;
    double valor = 0;
};

// Side, period and code are trimmed because they are compared or joined into column names; the ids
// stay as read because they are bound again as keys.
std::vector<TFilaAgrupada> leerAgrupadas(db::Statement& q, const QString& movId, db::Transaction& tr) {
    std::vector<TFilaAgrupada> filas;
    q.bind(movId);
    q.execute(tr);
    while (q.next()) {
        TFilaAgrupada f;
        f.pucId = q.asString(0);
        f.tipoCD = q.asString(1).trimmed();
        f.cenId = q.asString(2);
        f.sucId = q.asString(3);
        f.areadId = q.asString(4);
        f.periodo = q.asString(5).trimmed();
        f.codigo = q.asString(6).trimmed();
        f.manejaTerc = q.asString(7);
        f.terId = q.asString(8);
        f.valor = q.isNull(9) ? 0.0 : q.asDouble(9);
        filas.push_back(f);
    }
    return filas;
}

// The same rows without the third party: one per account, side, centre, branch, area and month,
// for the parent accounts, in the order first met.
std::vector<TFilaAgrupada> sinTercero(const std::vector<TFilaAgrupada>& filas) {
    // Three lines of one account and side for third parties A, B and C with 100, 50 and 25 become
    // one row of 175 with no third party. Code and MANEJATERC stay out of the key because they
    // follow from the account.
    std::vector<TFilaAgrupada> mayores;
    std::map<QString, std::size_t> posicion;
    for (const TFilaAgrupada& f : filas) {
        // The separator keeps neighbouring ids apart: without it "1" and "23" would give the same
        // key as "12" and "3".
        const QString llave = QStringList{f.pucId, f.tipoCD, f.cenId, f.sucId, f.areadId, f.periodo}.join(QChar(0x1f));
        const auto hallada = posicion.find(llave);
        if (hallada == posicion.end()) {
            // An index is kept rather than a pointer, since the vector may move its rows as it
            // grows.
            posicion[llave] = mayores.size();
            mayores.push_back(f);
            mayores.back().terId.clear();
        } else {
            mayores[hallada->second].valor += f.valor;
        }
    }
    return mayores;
}

// Whether debits equal credits, at cents, within class 0, within the memorandum classes 8 and 9
// and within classes 1 to 7, given the amounts of each account code and side; codes without a
// point belong to no class.
bool clasesCuadradas(const std::vector<std::tuple<QString, bool, double>>& montos) {
    // Each pair holds debits at 0 and credits at 1. The groups are compared apart: a debit of 100
    // in class 8 against a credit of 100 in class 1 balances in total, yet fails here because each
    // group has one side at 100 and the other at 0.
    double cero[2] = {0, 0}, orden[2] = {0, 0}, balance[2] = {0, 0};
    for (const auto& [codigo, debito, valor] : montos) {
        // A posting refuses codes without a point afterwards, with a message of its own. Past this
        // test the code has at least one character, so reading the first one is valid.
        if (!codigo.contains(u'.'))
            continue;
        const QChar clase = codigo.at(0);
        const int lado = debito ? 0 : 1;
        if (clase == u'0')
            cero[lado] += valor;
        else if (clase == u'8' || clase == u'9')
            orden[lado] += valor;
        else if (clase >= u'1' && clase <= u'7')
            balance[lado] += valor;
    }
    // Sums of doubles that are equal in cents may differ in their last bits, as 0.1 + 0.2 and 0.3
    // do, so both sides are rounded to two decimals before the comparison.
    const auto iguales = [](const double* par) {
        return TLib::Redondear(QStringLiteral("2"), par[0]) == TLib::Redondear(QStringLiteral("2"), par[1]);
    };
    return iguales(cero) && iguales(orden) && iguales(balance);
}

// Side "D" and period "03" give TOTDB03; a side other than "D" counts as credit.
QString columnaMes(const TFilaAgrupada& f) {
    return (f.tipoCD == u"D" ? QStringLiteral("TOTDB") : QStringLiteral("TOTCR")) + f.periodo;
}

// ActualizarSalCuentas takes the amount as text. Fifteen significant digits drop the binary
// residue of a sum: 0.30000000000000004 becomes "0.3".
QString texto(double valor) {
    return QString::number(valor, 'g', 15);
}

} // namespace

// The query must take the key as its one marker and give the wanted value in its first column.
TValorPorLlave::TValorPorLlave(db::Attachment& base, db::Transaction& transaccion, const QString& sql)
    : m_transaccion(transaccion), m_sentencia(std::make_unique<db::Statement>(base, sql)) {}

// Defined here, where db::Statement is a complete type, as destroying the owned statement
// requires.
TValorPorLlave::~TValorPorLlave() = default;

// Each key is queried once and then answered from memory, so later changes to its row are not seen
// by this object. A key with no row, or with a null value, gives an empty text, and that answer is
// remembered too.
QString TValorPorLlave::Valor(const QString& llave) {
    const auto hallado = m_valores.find(llave);
    if (hallado != m_valores.end())
        return hallado->second;
    m_sentencia->bind(llave);
    m_sentencia->execute(m_transaccion);
    const QString valor =
        m_sentencia->next() && !m_sentencia->isNull(0) ? m_sentencia->asString(0).trimmed() : QString();
    // The cursor is closed before the statement is bound to another key.
    m_sentencia->close();
    m_valores[llave] = valor;
    return valor;
}

// Account ids are looked up by code through a cache because many lines of a voucher lead to the
// same parent accounts.
TAsentarComprobante::TAsentarComprobante(TEstadoAsiento& global, db::Transaction& transaccion)
    : m_global(global), m_transaccion(transaccion),
      m_pucIds(TDatosC::BaseComprobantes(transaccion), transaccion,
               QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?")) {}

TAsentarComprobante::~TAsentarComprobante() = default;

// Prepares a statement the first time its text is asked for and returns the same one afterwards.
// Callers using the same text share its cursor and markers, so a result must be read to its end or
// closed before the text is used again.
db::Statement& TAsentarComprobante::Sentencia(const QString& sql) {
    auto& s = m_sentencias[sql];
    if (!s)
        s = std::make_unique<db::Statement>(TDatosC::BaseComprobantes(m_transaccion), sql);
    return *s;
}

// Answers true when the voucher was posted or reversed, false after a refusal; database errors
// pass through to the caller.
bool TAsentarComprobante::AsentarComprobante(const QString& movId, bool asentar) {
    interaction::Service& ui = interaction::service();
    const TCabeceraComprobante cabecera = LeerCabeceraComprobante(m_global, m_transaccion, movId);
    if (!EstadoPermiteAsiento(cabecera, movId, asentar))
        return false;
    const QString areaComprobante = cabecera.areadId.toString();
    // The procedure replaces everything below: on this path the checks, the FECASENT stamp and the
    // audit call of this method do not run.
    if (m_global.LeeVariableContable(m_transaccion, QStringLiteral("GASENPROCCONTA")) == u"S")
        return AsentarPorProcedimiento(movId, asentar);

    const bool balancePorCentro = m_global.LeeVariableContable(m_transaccion, QStringLiteral("GMANBALXCC")) == u"S";
    // Runs before the lines are summed, so the groups read below reflect whatever it changes in
    // them. It runs for reversals as well.
    GirarLineasNegativas(m_global, m_transaccion, movId);
    const bool cuadrado = m_global.Datos().ActualizarDBCRCont(m_transaccion, movId);
    // An imbalance stops a posting only; a reversal goes on, so that a voucher can still be taken
    // out.
    if (asentar && !cuadrado) {
        ui.warning(QStringLiteral("Documento DESBALANCEADO!!!"));
        return false;
    }
    const std::vector<TFilaAgrupada> cuentas =
        leerAgrupadas(Sentencia(QString::fromLatin1(SqlLineasAgrupadas)), movId, m_transaccion);
    // The class check works on the groups already read, so it judges the same amounts that go to
    // the balances.
    if (asentar) {
        std::vector<std::tuple<QString, bool, double>> montos;
        for (const TFilaAgrupada& f : cuentas)
            montos.emplace_back(f.codigo, f.tipoCD == u"D", f.valor);
        if (!clasesCuadradas(montos)) {
            ui.warning(QStringLiteral("Movimiento DB y CR desbalanceado para cuentas cero,de Balance(1-7) ó cuentas de "
                                      "Orden(8-9)!!!"));
            return false;
        }
    }
    // These checks come before the first balance is written, and apply to posting alone.
    if (asentar) {
        const bool porArea = m_global.LeeVariableContable(m_transaccion, QStringLiteral("GMANAREA")) == u"S";
        const bool homologo = m_global.LeeVariableContable(m_transaccion, QStringLiteral("GEXIGCDHOMASENTDOC")) == u"S";
        db::Statement& areaCuenta = Sentencia(QStringLiteral("SELECT AREADID FROM PLANCUENTASSELF WHERE PUCID = ?"));
        db::Statement& codigoArea = Sentencia(QStringLiteral("SELECT CODAREAD FROM AREAD WHERE AREADID = ?"));
        db::Statement& codigoHomologo = Sentencia(QStringLiteral("SELECT CODIGO2649 FROM PLANCUENTAS WHERE PUCID = ?"));
        for (const TFilaAgrupada& f : cuentas) {
            if (!f.codigo.contains(u'.')) {
                ui.warning(QStringLiteral(" La Cuenta ") + f.codigo + QStringLiteral(" No es Auxiliar"));
                return false;
            }
            if (porArea) {
                areaCuenta.bind(f.pucId);
                areaCuenta.execute(m_transaccion);
                // An account with no area row, or with a null area, accepts vouchers of whichever
                // area.
                const QString area = areaCuenta.next() && !areaCuenta.isNull(0) ? areaCuenta.asString(0) : QString();
                areaCuenta.close();
                if (!area.isEmpty() && area != areaComprobante) {
                    codigoArea.bind(areaComprobante);
                    codigoArea.execute(m_transaccion);
                    const QString codigo = codigoArea.next() ? codigoArea.asString(0).trimmed() : QString();
                    codigoArea.close();
                    ui.warning(QStringLiteral("El Area Administrativa ") + codigo +
                               QStringLiteral(" no se permite para la Cuenta ") + f.codigo);
                    return false;
                }
            }
        }
        // A second pass, so that a line on a non-auxiliary account or in a wrong area is reported
        // before a missing equivalent code.
        if (homologo) {
            for (const TFilaAgrupada& f : cuentas) {
                codigoHomologo.bind(f.pucId);
                codigoHomologo.execute(m_transaccion);
                const bool falta = !codigoHomologo.next() || codigoHomologo.asString(0).trimmed().isEmpty();
                codigoHomologo.close();
                if (falta) {
                    ui.warning(QStringLiteral("La Cuenta ") + f.codigo + QStringLiteral(" no tiene Código Homólogo"));
                    return false;
                }
            }
        }
    }

    // Stands in as the third party of the parent balances, and is offered to TerceroSaldo for the
    // lines' own accounts.
    const QString terceroDefecto = m_global.TerceroDelSistema();
    {
        interaction::ProgressRun progreso(asentar ? QStringLiteral("Asentando Comprobante ...")
                                                  : QStringLiteral("Reversando Comprobante ..."),
                                          QString(), static_cast<int>(cuentas.size()));
        // First phase: one balance update per group, on the line's own account and with the third
        // party that TerceroSaldo picks.
        for (const TFilaAgrupada& f : cuentas) {
            ActualizarSalCuentas(f.sucId, f.areadId, CentroSaldo(f.codigo, f.cenId, balancePorCentro),
                                 TerceroSaldo(f.manejaTerc, f.terId, terceroDefecto), f.pucId, f.periodo, columnaMes(f),
                                 texto(f.valor), asentar);
            progreso.step();
        }
    }
    // Parent balances are not split by third party, so merging first saves updates: three third
    // parties on an account with four parents need four updates instead of twelve.
    const std::vector<TFilaAgrupada> mayores = sinTercero(cuentas);
    {
        interaction::ProgressRun progreso(asentar ? QStringLiteral("Asentando Comprobante Fase 2 de 2...")
                                                  : QStringLiteral("Reversando Comprobante Fase 2 de 2..."),
                                          QString(), static_cast<int>(mayores.size()));
        for (const TFilaAgrupada& f : mayores) {
            const QStringList padres = CuentasPadre(f.codigo);
            for (qsizetype i = 0; i < padres.size(); ++i) {
                const QString pucId = m_pucIds.Valor(padres.at(i));
                if (pucId.isEmpty()) {
                    // Only the first code of the list must exist in the chart of accounts; a later
                    // one that is not found is passed over.
                    if (i > 0)
                        continue;
                    ui.error(QStringLiteral("No Existe la cuenta ") + padres.at(i) +
                             QStringLiteral(". No se  Puede Asentar el  Comprobante"));
                    // The first phase has already changed balances at this point, so this refusal
                    // depends on the caller's rollback.
                    return false;
                }
                // The centre is chosen by the code of the line's account, not the parent's, while
                // the row updated is the parent's.
                ActualizarSalCuentas(f.sucId, f.areadId, CentroSaldo(f.codigo, f.cenId, balancePorCentro),
                                     terceroDefecto, pucId, f.periodo, columnaMes(f), texto(f.valor), asentar);
            }
            progreso.step();
        }
    }
    // Posting stamps today's date and reversal writes null. This comes after both phases, so a
    // refusal in them leaves the stamp untouched.
    db::Statement& fechaAsiento = Sentencia(QStringLiteral("UPDATE MOVI SET FECASENT = ? WHERE MOVID = ?"));
    fechaAsiento.bind(asentar ? QVariant(QDate::currentDate()) : QVariant(), movId);
    fechaAsiento.execute(m_transaccion);
    AuditarAsientoComprobante(m_global, m_transaccion, cabecera, asentar);
    return true;
}

// The procedure returns its verdict as a row: "OK" is success, and another text is shown to the
// user as the reason for refusal.
bool TAsentarComprobante::AsentarPorProcedimiento(const QString& movId, bool asentar) {
    db::Statement& q = Sentencia(QStringLiteral("SELECT * FROM ZARN_SP_ASENTAR_MOVI(?, ?, ?, ?, ?, ?)"));
    q.bind(movId, QString(), QString(), QString(), asentar ? "A" : "R", m_global.AnoFiscalDeTrabajo());
    q.execute(m_transaccion);
    // The column is found by name, so its position does not matter. Without that column, or
    // without a row, the result is empty and counts as a refusal.
    const int columna = q.indexOf(u"VRESULTADO");
    const QString resultado = q.next() && columna >= 0 ? q.asString(columna).trimmed() : QString();
    q.close();
    if (resultado == u"OK")
        return true;
    interaction::service().warning(resultado);
    return false;
}

// The class check of a posting on its own, over the lines as they stand. It changes nothing and
// shows no message; the caller acts on the answer.
bool TAsentarComprobante::VerificarBalanceClases(const QString& movId) {
    db::Statement& q = Sentencia(QStringLiteral(
        "SELECT P.CODIGO, D.TIPOCD, SUM(D.VALORTRA*100)/100 FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = D.PUCID "
        "WHERE D.MOVID = ? GROUP BY P.CODIGO, D.TIPOCD"));
    std::vector<std::tuple<QString, bool, double>> montos;
    q.bind(movId);
    q.execute(m_transaccion);
    while (q.next())
        montos.emplace_back(q.asString(0).trimmed(), q.asString(1).trimmed() == u"D",
                            q.isNull(2) ? 0.0 : q.asDouble(2));
    return clasesCuadradas(montos);
}

// Adds the amount to one month column of a balance row, creating the row if needed, and rewrites
// the row's thirteen SALAN columns from the new totals. The row is read under a lock held until
// the transaction ends, so no other posting can change the totals between the calculation and the
// write.
void TAsentarComprobante::ActualizarSalCuentas(const QString& sucId, const QString& areadId, const QString& cenId,
                                               const QString& terId, const QString& pucId, const QString& mes,
                                               const QString& columna, const QString& valor, bool asentar) {
    // The column name is joined into the SQL text, where a marker cannot stand, so only the 28
    // known names pass. Its month must also match `mes`: TOTDB03 with "04" throws, because the
    // total changed in memory would otherwise be of another month than the one written.
    static const QRegularExpression columnaValida(QStringLiteral("^TOT(DB|CR)(0[0-9]|1[0-3])$"));
    if (!columnaValida.match(columna).hasMatch() || columna.right(2) != mes)
        throw std::invalid_argument("SALCUENTAS: columna de mes no valida");
    // Posting 150 adds 150 to the column; reversing it adds -150 to the same column.
    const double cambio = (asentar ? 1.0 : -1.0) * valor.toDouble();
    const int m = mes.toInt();

    db::Statement& leer =
        Sentencia(QStringLiteral("SELECT ") + columnasMeses("TOTDB") + QStringLiteral(", ") + columnasMeses("TOTCR") +
                  QStringLiteral(" FROM SALCUENTAS WHERE ") + LlaveSaldo + QStringLiteral(" FOR UPDATE WITH LOCK"));
    // Answers false when the row does not exist, leaving both arrays at zero, which are then the
    // starting totals of a new row.
    const auto leerFila = [&](TMesesSaldo& db, TMesesSaldo& cr) {
        leer.bind(sucId, areadId, cenId, terId, pucId);
        // Another posting holds the row: wait for it and read what it committed.
        db::retryConflicts([&] { leer.execute(m_transaccion); });
        const bool hay = leer.next();
        if (hay) {
            // The first fourteen columns are debits and the next fourteen credits, as the SELECT
            // lists them; null reads as 0.
            for (std::size_t i = 0; i < 14; ++i) {
                db[i] = leer.isNull(static_cast<int>(i)) ? 0.0 : leer.asDouble(static_cast<int>(i));
                cr[i] = leer.isNull(static_cast<int>(i + 14)) ? 0.0 : leer.asDouble(static_cast<int>(i + 14));
            }
        }
        leer.close();
        return hay;
    };
    TMesesSaldo debitos{}, creditos{};
    // The account's first row: two postings may create it at once. The one whose insert meets
    // the other's row waits for it and, once it is committed, reads it under the lock again.
    for (int intento = 0; !leerFila(debitos, creditos); ++intento) {
        // Only key columns are written, so if the row turns out to exist its totals are kept.
        db::Statement& crear = Sentencia(QStringLiteral("UPDATE OR INSERT INTO SALCUENTAS(SUCID,AREADID,CENID,TERID,"
                                                        "PUCID) VALUES(?, ?, ?, ?, ?) MATCHING (SUCID,AREADID,CENID,"
                                                        "TERID,PUCID)"));
        crear.bind(sucId, areadId, cenId, terId, pucId);
        try {
            db::retryConflicts([&] { crear.execute(m_transaccion); });
        } catch (const db::Error& e) {
            // A duplicate key means another posting created the row first. It is ignored in the
            // first three attempts, since the next read picks that row up, and passed on in the
            // fourth.
            if (!e.isUniqueViolation() || intento >= 3)
                throw;
        }
        // Ends the loop when the fourth read has still found no row.
        if (intento >= 3)
            throw db::Error(QStringLiteral("No se pudo crear el saldo de la cuenta ") + pucId);
    }
    (columna.startsWith(u"TOTDB") ? debitos : creditos)[static_cast<std::size_t>(m)] += cambio;
    // The change is already in the arrays here, so these balances include it, although the table's
    // month column does not yet.
    const std::array<double, 13> saldos = SaldosIniciales(debitos, creditos);

    QStringList saldosSql;
    for (int i = 1; i <= 13; ++i)
        saldosSql << QStringLiteral("SALAN") + TLib::CerosIzq(i, 2) + QStringLiteral(" = ?");
    // The month column grows by the change while the SALAN columns receive computed values; the
    // two agree because the row is still locked. The text varies with the month column alone, so
    // at most 28 versions are prepared.
    db::Statement& escribir = Sentencia(QStringLiteral("UPDATE SALCUENTAS SET ") + columna + QStringLiteral(" = ") +
                                        columna + QStringLiteral(" + ?, ") + saldosSql.join(QStringLiteral(", ")) +
                                        QStringLiteral(" WHERE ") + LlaveSaldo);
    // Markers are filled in the order of the text: the change at 0, the thirteen balances at 1 to
    // 13 and the key at 14 to 18.
    int p = 0;
    escribir.set(p++, cambio);
    for (double s : saldos)
        escribir.set(p++, s);
    for (const QString& llave : {sucId, areadId, cenId, terId, pucId})
        escribir.set(p++, llave);
    escribir.execute(m_transaccion);
}
