/*
 * Checks purchase documents and writes the accounting vouchers of expense provisions held in
 * GASTOS. AsentarGastos posts or reverses one provision inside the caller's transaction, while
 * GenerarCausacionGastos opens and commits its own to accrue a month's DEGASTOS lines into one
 * voucher. The accrual selects only provisions whose FECASENTAD is set, so a provision has to be
 * posted before its schedule counts. Both paths resolve third parties and accounts by code through
 * TCuentasGastos, because the company and accounting databases keep separate ids, then write
 * through LineasGasto and TTotalesGasto. A refusal shows a message and returns false, with nothing
 * committed here.
 */
#include "purchases/U_GlobalI.h"
#include "posting/U_PasosValor.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_AsentarComprobante.h"
#include "posting/U_Comprobante.h"
#include "posting/U_ReglasComprobante.h"

#include <QDateTime>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// True means that inactive articles were found on the kardex and reported to the user. False
// covers both a kardex without them and the case where AbrirAdvertencias returns false. DISTINCT
// lists an article once even when several DEKARDEX lines carry it.
bool TMotorComprasComun::ValidarArticulosInactivos(TGlobalC& global, const QVariant& kardexId) {
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT DISTINCT m.CODIGO, m.DESCRIP, m.INACTIVO FROM DEKARDEX d JOIN MATERIALCOM m "
                                   "ON m.MATID = d.MATID WHERE d.KARDEXID = ? AND m.INACTIVO = 'S' ORDER BY m.CODIGO"));
    q.bind(kardexId);
    q.execute();
    QStringList codigos;
    while (q.next())
        codigos << q.asString(0);
    // The codes are already copied into the list, so the cursor is closed before the warnings and
    // the dialog, which may stay open for as long as the user likes.
    q.close();
    if (codigos.isEmpty() || !global.AbrirAdvertencias())
        return false;
    global.EscribirAdvertencia(QStringLiteral("INCONSISTENCIA AL ASENTAR"));
    for (const QString& codigo : codigos)
        global.EscribirAdvertencia(QStringLiteral("Articulo ") + codigo + QStringLiteral(" Inactivo"));
    global.CerrarAdvertencias();
    interaction::service().information(QStringLiteral("Articulos Inactivos"));
    global.MostrarArchivoAdvertencias();
    return true;
}

// Returns normally only when the period is open; a locked one ends in data::Abort in both modes,
// so code after the call can rely on an open period. The flag decides just how the reason is told:
// a dialog at once, or a line in the warnings plus HayAdvertencias, so that a batch can go on to
// other documents and show the reasons together.
void TMotorComprasComun::ValidarPeriodoInventario(TGlobalC& global, const QString& periodo, const QString& documento,
                                                  bool interactivo) {
    if (!TGlobalC::PeriodoBloqueado(periodo, global.PeriodoBloqueoInventario.trimmed()))
        return;
    if (interactivo) {
        interaction::service().warning(QStringLiteral("Operación no Válida. Periodo bloqueado en Inventario."));
    } else {
        global.EscribirAdvertencia(QStringLiteral("Documento No.") + documento + QStringLiteral(": El Periodo ") +
                                   periodo + QStringLiteral(" está bloqueado en Inventario."));
        global.HayAdvertencias = true;
    }
    throw data::Abort();
}

// Resolves what was typed or scanned to an article's CODIGO, or to an empty string when nothing
// matches. The attempts run in order and the first hit wins, so an article code takes precedence
// over an equal bar code. ORDER BY MATID makes the lowest id win among duplicates.
QString TMotorComprasComun::BuscarArticuloCompra(db::Attachment& base, const QString& codigo) {
    if (codigo.isEmpty())
        return {};
    const QString por[] = {QStringLiteral("CODIGO"), QStringLiteral("CODBARRA"), QStringLiteral("CODBARRA")};
    // The last attempt pads the text with zeros on the left up to 13 characters: "770123" is
    // sought as "0000000770123". Text that already has 13 characters or more stays as it is, and
    // the third query then repeats the second.
    const QString valores[] = {codigo, codigo, codigo.rightJustified(13, u'0')};
    for (int i = 0; i < 3; ++i) {
        // The column name is concatenated because it cannot be a parameter; it comes only from the
        // fixed array above. The user's text goes in as a bound value.
        const QString encontrado = base.scalar(QStringLiteral("SELECT FIRST 1 CODIGO FROM MATERIALCOM WHERE ") +
                                                   por[i] + QStringLiteral(" = ? ORDER BY MATID"),
                                               {valores[i]})
                                       .toString();
        if (!encontrado.isEmpty())
            return encontrado;
    }
    return {};
}

// A closed or empty dataset, or a purchase still without KARDEXID, counts as not posted. Otherwise
// FECASENTAD is queried from KARDEX at the moment of the call instead of being taken from
// m_compras, whose row may have been loaded earlier.
bool TMotorComprasComun::CompraAsentada() const {
    if (!m_compras || !m_compras->isActive() || m_compras->isEmpty())
        return false;
    const QVariant id = m_compras->value(u"KARDEXID");
    if (id.isNull())
        return false;
    return !m_compras->attachment()
                .scalar(QStringLiteral("SELECT FECASENTAD FROM KARDEX WHERE KARDEXID = ?"), {id.toInt()})
                .isNull();
}

// Unlike CompraAsentada, this reads FECASENTAD from the row loaded in m_pedidos, so the answer is
// as recent as the dataset's last refresh.
bool TMotorComprasComun::PedidoAsentado() const {
    return m_pedidos && m_pedidos->isActive() && !m_pedidos->isEmpty() && !m_pedidos->value(u"FECASENTAD").isNull();
}

namespace {

const QString kNoExisteContable = QStringLiteral(" NO existe en La Base de Datos de Contabilidad.");

// The accounting database's ids of the provisions' third parties and accounts, each looked up
// once per voucher through statements prepared once, inside the voucher's transaction. A missing
// one is refused with its warning.
class TCuentasGastos {
public:
    TCuentasGastos(db::Attachment& conta, db::Transaction& t)
        : m_t(t), m_tercero(conta, QStringLiteral("SELECT FIRST 1 TERID FROM TERCEROS WHERE NIT = ? OR NITTRI = ? "
                                                  "ORDER BY TERID")),
          m_cuenta(conta, QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?")) {}

    // The third party whose NIT is the provision's third party's NIT or whose NITTRI is its NITTRI.
    std::optional<QString> Tercero(const QString& nit, const QString& nitTri, const QString& nombre) {
        // The separator keeps different pairs apart: without it, "12" with "3" and "1" with "23"
        // would share the key "123" and the second would receive the first one's id.
        const QString llave = nit + u'\x1f' + nitTri;
        auto hallado = m_terceros.find(llave);
        if (hallado == m_terceros.end()) {
            // An empty NITTRI is bound as NULL, and in SQL a comparison with NULL is not true, so
            // only the NIT can match. Bound as an empty string, it could match any third party
            // whose NITTRI is blank.
            m_tercero.bind(nit, nitTri.isEmpty() ? QVariant() : QVariant(nitTri));
            m_tercero.execute(m_t);
            // A miss is stored too, as an empty string, so asking again for the same third party
            // repeats the warning but not the query. The statement is closed after each lookup
            // because the next key executes it again.
            hallado = m_terceros.emplace(llave, m_tercero.next() ? TextoColumna(m_tercero, 0) : QString()).first;
            m_tercero.close();
        }
        if (!hallado->second.isEmpty())
            return hallado->second;
        interaction::service().warning(QStringLiteral("El Tercero:") + nit + u' ' + nombre + kNoExisteContable);
        return std::nullopt;
    }

    // The account of that code of the company's chart.
    std::optional<QString> Cuenta(const QString& codigo, const QString& nombre) {
        // Same scheme as Tercero, keyed by the account code alone. The company's PUCID cannot be
        // used in the voucher; the code is what links both charts of accounts.
        auto hallada = m_cuentas.find(codigo);
        if (hallada == m_cuentas.end()) {
            m_cuenta.bind(codigo);
            m_cuenta.execute(m_t);
            hallada = m_cuentas.emplace(codigo, m_cuenta.next() ? TextoColumna(m_cuenta, 0) : QString()).first;
            m_cuenta.close();
        }
        if (!hallada->second.isEmpty())
            return hallada->second;
        interaction::service().warning(QStringLiteral("La Cuenta:") + codigo + u' ' + nombre + kNoExisteContable);
        return std::nullopt;
    }

private:
    db::Transaction& m_t;
    db::Statement m_tercero, m_cuenta;
    std::map<QString, QString> m_terceros, m_cuentas;
};

// A voucher line of a provision: its book, its side, and whether it names the provision's debit
// account (else its credit account).
struct TLineaGasto {
    // The side and the account are independent, which is what allows a reversed line: debito false
    // with cuentaDebito true credits the provision's debit account. In each table, every book that
    // appears has one debit and one credit, so equal amounts keep that book balanced.
    TLibro libro;
    bool debito;
    bool cuentaDebito;
};
// The provision's own voucher: with GLOCALNIIF "S" the local lines and the NIIF lines reversed;
// otherwise the NIIF lines alone.
const TLineaGasto kProvisionLocal[] = {
    {.libro = TLibro::Local, .debito = true, .cuentaDebito = true},
    {.libro = TLibro::Local, .debito = false, .cuentaDebito = false},
    {.libro = TLibro::Niif, .debito = false, .cuentaDebito = true},
    {.libro = TLibro::Niif, .debito = true, .cuentaDebito = false},
};
// For a provision of 100 this gives a NIIF debit of 100 to pucD and a NIIF credit of 100 to pucC.
// The four-line table above adds the same pair in the local book and swaps the NIIF sides: pucD is
// credited and pucC debited.
const TLineaGasto kProvisionNiif[] = {
    {.libro = TLibro::Niif, .debito = true, .cuentaDebito = true},
    {.libro = TLibro::Niif, .debito = false, .cuentaDebito = false},
};
// The accrual: the NIIF lines run as the local ones.
const TLineaGasto kCausacionLocal[] = {
    {.libro = TLibro::Local, .debito = true, .cuentaDebito = true},
    {.libro = TLibro::Local, .debito = false, .cuentaDebito = false},
    {.libro = TLibro::Niif, .debito = false, .cuentaDebito = false},
    {.libro = TLibro::Niif, .debito = true, .cuentaDebito = true},
};
const TLineaGasto kCausacionNiif[] = {
    {.libro = TLibro::Niif, .debito = false, .cuentaDebito = false},
    {.libro = TLibro::Niif, .debito = true, .cuentaDebito = true},
};

// What a provision's voucher lines take of it.
struct TGastoComprobante {
    QString tipoMov, prefijo, numero;
    QString terId, pucD, pucC, codD, codC;
    double valor = 0;
};

// The sums of a voucher's lines by book and side, kept while they are written.
struct TTotalesGasto {
    // One instance serves a whole voucher, and LineasGasto adds to it on every call. Escribir
    // belongs after the last line, since lines written later would be absent from the totals. The
    // sums are rounded once more there because adding doubles leaves residue: 0.1 + 0.2 gives
    // 0.30000000000000004.
    double db = 0, cr = 0, dbNiif = 0, crNiif = 0;
    void Escribir(TComprobante& comprobante) const {
        const QString dos = QStringLiteral("2");
        comprobante.EscribirTotales(TLib::Redondear(dos, db), TLib::Redondear(dos, cr), TLib::Redondear(dos, dbNiif),
                                    TLib::Redondear(dos, crNiif));
    }
};

// Writes one voucher line per table entry and adds its amount to the matching total in the same
// pass, so lines and totals cannot drift apart. N is deduced from the array, which lets the
// two-line and four-line tables share this code. The caller passes g.valor already rounded, so
// both receive the same figure.
template <std::size_t N>
void LineasGasto(TComprobante& comprobante, const TLineaGasto (&lineas)[N], const TGastoComprobante& g,
                 const QString& obsDebito, const QString& obsCredito, TTotalesGasto& totales) {
    for (const TLineaGasto& l : lineas) {
        const bool local = l.libro == TLibro::Local;
        (local ? (l.debito ? totales.db : totales.cr) : (l.debito ? totales.dbNiif : totales.crNiif)) += g.valor;
        // Each line belongs to a single book: valor or valorNiif holds the amount and the other is
        // zero. The observation follows the line's side, not its account, so on a reversed line
        // the debit text goes with the credit account.
        comprobante.LineaDocumento({.pucId = l.cuentaDebito ? g.pucD : g.pucC,
                                    .valor = local ? g.valor : 0,
                                    .valorNiif = local ? 0 : g.valor,
                                    .debito = l.debito,
                                    .terId = g.terId,
                                    .obsTra = l.debito ? obsDebito : obsCredito,
                                    .cenId = QStringLiteral("1"),
                                    .tipDocum = g.tipoMov,
                                    .nroDocum = NroDocumentoComprobante(g.prefijo, g.numero),
                                    .areadId = QStringLiteral("1")});
    }
}

// The provision as its posting and reversal read it, with its third party and its accounts.
struct TGastoLeido {
    bool existe = false;
    QString tipoMov, prefijo, numero, obs, periodo, movId;
    QDateTime fecha;
    double valCausar = 0;
    QString nit, nitTri, nombre, codD, nomD, codC, nomC;
};

// The left joins return the provision even when its third party or an account is missing from the
// company's tables. The caller can then refuse it with a message that names the document.
TGastoLeido LeerGasto(db::Attachment& empresa, db::Transaction& t, const QString& gastoId) {
    db::Statement q(empresa, QStringLiteral("SELECT G.TIPOMOV, G.CODPREFIJO, G.NUMERO, G.FECHA, G.OBSERV, G.PERIODO, "
                                            "G.VALCAUSAR, G.MOVID, T.TERID, T.NIT, T.NITTRI, T.NOMBRE, PD.CODIGO, "
                                            "PD.NOMBRE, PC.CODIGO, PC.NOMBRE FROM GASTOS G LEFT JOIN TERCEROS T ON "
                                            "T.TERID = G.TERID LEFT JOIN PLANCUENTAS PD ON PD.PUCID = G.CTAD LEFT "
                                            "JOIN PLANCUENTAS PC ON PC.PUCID = G.CTAC WHERE G.GASTOID = ?"));
    q.bind(gastoId);
    q.execute(t);
    TGastoLeido g;
    if (q.next()) {
        // existe tests T.TERID, so it is false for a missing provision and also for one whose
        // third party does not exist; in the second case the other fields are still filled. The
        // column numbers jump because designated initializers must follow the order in which the
        // struct declares its members.
        g = {.existe = !q.isNull(8),
             .tipoMov = TextoColumna(q, 0),
             .prefijo = TextoColumna(q, 1),
             .numero = TextoColumna(q, 2),
             .obs = q.isNull(4) ? QString() : q.asString(4),
             .periodo = TextoColumna(q, 5),
             .movId = TextoColumna(q, 7),
             .fecha = q.asDateTime(3),
             .valCausar = q.isNull(6) ? 0.0 : q.asDouble(6),
             .nit = TextoColumna(q, 9),
             .nitTri = TextoColumna(q, 10),
             .nombre = TextoColumna(q, 11),
             .codD = TextoColumna(q, 12),
             .nomD = TextoColumna(q, 13),
             .codC = TextoColumna(q, 14),
             .nomC = TextoColumna(q, 15)};
    }
    q.close();
    return g;
}

bool Avisar(const QString& texto) {
    interaction::service().warning(texto);
    return false;
}

// Third party, accounts and duplicate voucher are checked before anything is written. A false can
// still come later, from AsentarPorTipoEmpresa, when the voucher's lines are already in the
// transaction, so the caller must not commit after a false.
bool PostearGasto(TGlobalC& global, db::Transaction& t, const QString& gastoId) {
    db::Attachment& empresa = global.Datos().BDActual;
    db::Attachment& conta = global.Datos().BDContable;
    const TGastoLeido g = LeerGasto(empresa, t, gastoId);
    if (!g.existe)
        return Avisar(data::kDatosModificados.toString());
    TCuentasGastos cuentas(conta, t);
    const std::optional<QString> terId = cuentas.Tercero(g.nit, g.nitTri, g.nombre);
    if (!terId)
        return false;
    const std::optional<QString> pucC = cuentas.Cuenta(g.codC, g.nomC);
    if (!pucC)
        return false;
    const std::optional<QString> pucD = cuentas.Cuenta(g.codD, g.nomD);
    if (!pucD)
        return false;
    // Every provision's voucher carries the prefix "00": one of that code and number is refused.
    db::Statement existente(conta, QStringLiteral("SELECT FIRST 1 MOVID FROM MOVI WHERE CODCOMP = ? AND CODPREFIJO = "
                                                  "'00' AND NUMERO = ? AND SUCID = 1"));
    // The provision's own prefix takes no part in this check. Provisions A 15 and B 15 of the same
    // TIPOMOV would both become voucher 00 15, and the second one posted would be refused.
    existente.bind(g.tipoMov, g.numero);
    existente.execute(t);
    const bool existe = existente.next();
    existente.close();
    if (existe)
        return Avisar(QStringLiteral("Comprobante De Contabilidad Ya Existe."));
    TComprobante comprobante(global, t, TDefComprobante{.codComp = g.tipoMov, .netear = false}, true);
    comprobante.AbrirSinDocumento({.prefijo = QStringLiteral("00"),
                                   .numero = g.numero,
                                   .mes = g.periodo,
                                   .obs = g.obs,
                                   .periodo = g.periodo,
                                   .tercero = *terId,
                                   .fecha = g.fecha,
                                   .importado = QStringLiteral("S"),
                                   .usuario = global.UsuarioNombre});
    // The voucher's header uses prefix "00", but its lines keep the provision's own prefix and
    // number, so they still point to the source document. The amount is rounded here, before the
    // lines and the totals take it.
    const TGastoComprobante datos{.tipoMov = g.tipoMov,
                                  .prefijo = g.prefijo,
                                  .numero = g.numero,
                                  .terId = *terId,
                                  .pucD = *pucD,
                                  .pucC = *pucC,
                                  .codD = g.codD,
                                  .codC = g.codC,
                                  .valor = TLib::Redondear(QStringLiteral("2"), g.valCausar)};
    const QString obs = QStringLiteral("Proyección de Gastos # ");
    TTotalesGasto totales;
    if (global.LeeVariableContable(QStringLiteral("GLOCALNIIF")) == u"S")
        LineasGasto(comprobante, kProvisionLocal, datos, obs, obs, totales);
    else
        LineasGasto(comprobante, kProvisionNiif, datos, obs, obs, totales);
    totales.Escribir(comprobante);
    // The posting service's refusal keeps the warnings it wrote.
    if (global.LeeVariable(QStringLiteral("GASENTARDOCAF")) == u"S" &&
        !AsentarPorTipoEmpresa(global, t, comprobante.MovId(), true))
        return false;
    db::Statement sello(empresa, QStringLiteral("UPDATE GASTOS SET FECASENTAD = ?, MOVID = ? WHERE GASTOID = ? AND "
                                                "FECASENTAD IS NULL"));
    // The date is stored as midnight of the current day. MOVID is the link ReversarGasto later
    // follows to find the voucher, and FECASENTAD is what makes the provision's schedule eligible
    // for CuotasDelMes.
    sello.bind(QDateTime(QDate::currentDate(), QTime(0, 0)), comprobante.MovId(), gastoId);
    sello.execute(t);
    const QString auditoria = QStringLiteral("Asentar Documento No. ") + g.tipoMov + u' ' + g.prefijo + u' ' + g.numero;
    // The log entry waits for the commit, so a rolled back posting leaves no record of having
    // happened. The text is captured by value because this function has returned by then; global
    // is captured by reference and has to outlive the transaction.
    t.afterCommit([&global, auditoria] { global.GrabarLog({}, auditoria); });
    return true;
}

// Undoes PostearGasto in the opposite order: the voucher is unposted if it was posted and
// GASENTARDOCAF is "S", then deleted, and finally the provision's FECASENTAD and MOVID are
// cleared. A provision without MOVID goes straight to the clearing.
bool ReversarGasto(TGlobalC& global, db::Transaction& t, const QString& gastoId) {
    db::Attachment& empresa = global.Datos().BDActual;
    db::Attachment& conta = global.Datos().BDContable;
    const TGastoLeido g = LeerGasto(empresa, t, gastoId);
    const QString documento = g.prefijo + u' ' + g.numero + QStringLiteral("!!");
    if (!g.existe)
        return Avisar(QStringLiteral("No existe comprobante de Contabilidad para el Documento ") + documento);
    if (!g.movId.isEmpty()) {
        db::Statement voucher(conta, QStringLiteral("SELECT FECASENT FROM MOVI WHERE MOVID = ?"));
        voucher.bind(g.movId);
        voucher.execute(t);
        // A voucher that no longer exists counts as not posted. The delete then affects no rows
        // and the provision is still released.
        const bool asentado = voucher.next() && !voucher.isNull(0);
        voucher.close();
        if (asentado && global.LeeVariable(QStringLiteral("GASENTARDOCAF")) == u"S" &&
            !AsentarPorTipoEmpresa(global, t, g.movId, false))
            return false;
        // Only the delete is caught here, so that a voucher the database refuses to remove gives a
        // warning naming the document. Other database errors of the reversal go up to the caller
        // through AsentarGastos.
        try {
            // Its lines go with it.
            db::Statement borrar(conta, QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"));
            borrar.bind(g.movId);
            borrar.execute(t);
        } catch (const db::Error&) {
            return Avisar(QStringLiteral(" No puede reversar el Documento ") + documento);
        }
    }
    db::Statement limpiar(empresa,
                          QStringLiteral("UPDATE GASTOS SET FECASENTAD = NULL, MOVID = NULL WHERE GASTOID = ?"));
    limpiar.bind(gastoId);
    limpiar.execute(t);
    const QString auditoria =
        QStringLiteral("Reversar Documento No. ") + g.tipoMov + u' ' + g.prefijo + u' ' + g.numero;
    t.afterCommit([&global, auditoria] { global.GrabarLog({}, auditoria); });
    return true;
}

// One schedule line of a posted provision to accrue.
struct TCuotaCausar {
    QString tipoMov, prefijo, numero, nit, nitTri, nombre, codD, nomD, codC, nomC;
    QDateTime fecha;
    double valor = 0;
};

// The range includes primero and excludes siguiente: for March it runs from 1 March to before 1
// April, so a line dated 31 March at 15:30 is still included. Left joins keep lines whose third
// party or account is missing, so the accrual refuses them instead of silently leaving them out.
// The final DEGASTOID gives the voucher's lines a fixed order.
std::vector<TCuotaCausar> CuotasDelMes(db::Attachment& empresa, db::Transaction& t, const QDate& primero,
                                       const QDate& siguiente) {
    db::Statement q(empresa,
                    QStringLiteral("SELECT G.TIPOMOV, G.CODPREFIJO, G.NUMERO, T.NIT, T.NITTRI, T.NOMBRE, PD.CODIGO, "
                                   "PD.NOMBRE, PC.CODIGO, PC.NOMBRE, D.FECHA, D.VALORCAUSAR FROM GASTOS G INNER JOIN "
                                   "DEGASTOS D ON D.GASTOID = G.GASTOID LEFT JOIN TERCEROS T ON T.TERID = G.TERID LEFT "
                                   "JOIN PLANCUENTAS PD ON PD.PUCID = G.CTAD LEFT JOIN PLANCUENTAS PC ON PC.PUCID = "
                                   "G.CTAC WHERE G.FECASENTAD IS NOT NULL AND D.FECHA >= ? AND D.FECHA < ? ORDER BY "
                                   "D.FECHA, G.GASTOID, D.DEGASTOID"));
    q.bind(QDateTime(primero, QTime(0, 0)), QDateTime(siguiente, QTime(0, 0)));
    q.execute(t);
    std::vector<TCuotaCausar> cuotas;
    while (q.next())
        cuotas.push_back({.tipoMov = TextoColumna(q, 0),
                          .prefijo = TextoColumna(q, 1),
                          .numero = TextoColumna(q, 2),
                          .nit = TextoColumna(q, 3),
                          .nitTri = TextoColumna(q, 4),
                          .nombre = TextoColumna(q, 5),
                          .codD = TextoColumna(q, 6),
                          .nomD = TextoColumna(q, 7),
                          .codC = TextoColumna(q, 8),
                          .nomC = TextoColumna(q, 9),
                          .fecha = q.asDateTime(10),
                          .valor = q.isNull(11) ? 0.0 : q.asDouble(11)});
    q.close();
    return cuotas;
}

} // namespace

// An empty location is refused with its own message before a connection is tried. AsentarGastos
// does not call this and uses BDContable directly, so the accounting database must already be
// connected when it runs.
bool TMotorComprasComun::ContableDelAno(TGlobalC& global) {
    if (UbicacionContable(global).isEmpty())
        return Avisar(QStringLiteral("Debe configurar la Ruta de Contabilidad!!"));
    return global.ConectarContable();
}

// The caller owns the transaction and commits it only on true. A database error while posting is
// shown here and becomes false; while reversing it is rethrown, so callers must handle both a
// false and a db::Error.
bool TMotorComprasComun::AsentarGastos(TGlobalC& global, db::Transaction& transaccion, const QString& gastoId,
                                       bool asentar) {
    try {
        return asentar ? PostearGasto(global, transaccion, gastoId) : ReversarGasto(global, transaccion, gastoId);
    } catch (const db::Error& e) {
        if (!asentar)
            throw;
        interaction::service().error(QStringLiteral("mensaje: ") + e.message());
        return false;
    }
}

// Regenerates the month's whole voucher instead of adding to it: unposted vouchers with the same
// number are deleted and the lines written anew. All of it happens in one transaction over both
// databases, so any return before the commit leaves the replacement uncommitted.
bool TMotorComprasComun::GenerarCausacionGastos(TGlobalC& global, int mes) {
    interaction::Service& ui = interaction::service();
    const QString mm = TLib::CerosIzq(mes, 2);
    const QString numero = QStringLiteral("PROY") + mm;
    if (!ContableDelAno(global))
        return false;
    TDatosC& datos = global.Datos();
    db::Attachment& conta = datos.BDContable;
    const QDate primero = TLib::PrimerDiaMes(mes, global.AnoFiscal);
    try {
        db::Transaction t(datos.BDActual, conta, global.Transaccion);
        // The prefix's row locked: two runs of a month wait for each other, and the second one
        // finds the voucher the first one wrote.
        db::Statement prefijo(conta,
                              QStringLiteral("SELECT CODPREFIJO FROM PREFIJO WHERE CODPREFIJO = 'AC' WITH LOCK"));
        // The lock has to be taken before the existing vouchers are read, and it lasts until the
        // transaction ends. The lambda executes and closes the statement itself, so it can be run
        // again after a conflict. Without an AC row there is nothing to lock, and the run is
        // refused.
        const bool hayPrefijo = db::retryConflicts([&] {
            prefijo.execute(t);
            const bool hay = prefijo.next();
            prefijo.close();
            return hay;
        });
        if (!hayPrefijo)
            return Avisar(QStringLiteral("El prefijo : AC NO existe en la Base de Datos Contable"));
        db::Statement existente(conta, QStringLiteral("SELECT MOVID, FECASENT FROM MOVI WHERE CODCOMP = 'CC' AND "
                                                      "CODPREFIJO = 'AC' AND NUMERO = ? AND SUCID = 1 ORDER BY MOVID"));
        existente.bind(numero);
        existente.execute(t);
        // More than one voucher may carry the number, so all ids are gathered, and a single posted
        // one is enough to block the run. The ids are copied out so the cursor is closed before
        // the question and the deletes.
        std::vector<QVariant> anteriores;
        bool asentado = false;
        while (existente.next()) {
            anteriores.push_back(existente.value(0));
            asentado = asentado || !existente.isNull(1);
        }
        existente.close();
        if (asentado)
            return Avisar(QStringLiteral("No se puede crear el comprobante de Causación de Gastos porque existe un "
                                         "comprobante AC PROY") +
                          mm + QStringLiteral(" asentado."));
        if (!anteriores.empty() &&
            !ui.confirm(QStringLiteral("Existe un comprobante AC PROY") + mm + QStringLiteral(". Desea reemplazarlo?"),
                        interaction::Button::Yes))
            return false;
        // The lines are read before the old vouchers are deleted, so a month with nothing to
        // accrue ends with those vouchers still in place.
        const std::vector<TCuotaCausar> cuotas = CuotasDelMes(datos.BDActual, t, primero, primero.addMonths(1));
        if (cuotas.empty())
            return Avisar(QStringLiteral("No hay cuotas de gastos asentados para el periodo ") + mm);
        interaction::ProgressRun progreso(QStringLiteral("Generando Comprobante de Causación de Gastos..."),
                                          QStringLiteral("Un momento por favor..."), static_cast<int>(cuotas.size()));
        db::Statement borrar(conta, QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"));
        for (const QVariant& movId : anteriores) {
            borrar.bind(movId);
            borrar.execute(t);
        }
        TComprobante comprobante(global, t, TDefComprobante{.codComp = QStringLiteral("CC"), .netear = false}, true);
        // Dated on the last day of the month, whatever the dates of its lines. The header names no
        // third party because the lines may belong to several; each line carries its own.
        comprobante.AbrirSinDocumento(
            {.prefijo = QStringLiteral("AC"),
             .numero = numero,
             .mes = mm,
             .obs = QStringLiteral("Comprobante de Causación de Gastos ") + TLib::NombreMes(mes),
             .periodo = mm,
             .fecha = QDateTime(TLib::UltimoDiaMes(mes, global.AnoFiscal), QTime(0, 0)),
             .importado = QStringLiteral("S"),
             .usuario = global.UsuarioNombre});
        const bool local = global.LeeVariableContable(QStringLiteral("GLOCALNIIF")) == u"S";
        // Shared by the whole loop so that repeated codes cost nothing: 30 lines with one third
        // party and the same two accounts need three queries, not 90.
        TCuentasGastos cuentas(conta, t);
        TTotalesGasto totales;
        for (const TCuotaCausar& c : cuotas) {
            progreso.step(c.fecha.date().toString(QStringLiteral("dd/MM/yyyy")));
            const std::optional<QString> terId = cuentas.Tercero(c.nit, c.nitTri, c.nombre);
            if (!terId)
                return false;
            const std::optional<QString> pucC = cuentas.Cuenta(c.codC, c.nomC);
            if (!pucC)
                return false;
            const std::optional<QString> pucD = cuentas.Cuenta(c.codD, c.nomD);
            if (!pucD)
                return false;
            // tipoMov, prefijo and numero are those of the source provision, so each line of the
            // AC voucher can be traced back to its own document.
            const TGastoComprobante g{.tipoMov = c.tipoMov,
                                      .prefijo = c.prefijo,
                                      .numero = c.numero,
                                      .terId = *terId,
                                      .pucD = *pucD,
                                      .pucC = *pucC,
                                      .codD = c.codD,
                                      .codC = c.codC,
                                      .valor = TLib::Redondear(QStringLiteral("2"), c.valor)};
            // In both accrual tables the debit side goes with the debit account and the credit
            // side with the credit account, so each text names the account its line really uses.
            // The provision's reversed NIIF lines would not allow this, and there both sides share
            // one text.
            const QString debito = QStringLiteral("Causacion de Gastos Cuenta ") + c.codD;
            const QString credito = QStringLiteral("Causación de Gastos Cuenta ") + c.codC;
            if (local)
                LineasGasto(comprobante, kCausacionLocal, g, debito, credito, totales);
            else
                LineasGasto(comprobante, kCausacionNiif, g, debito, credito, totales);
        }
        totales.Escribir(comprobante);
        t.afterCommit([&global, mm] {
            global.GrabarLog({}, QStringLiteral("Se Crea Comprobante de Causación de Gastos AC No. PROY") + mm);
        });
        t.commit();
    } catch (const db::Error& e) {
        // The transaction was declared inside the try block, so it has been destroyed by the time
        // this message waits for the user.
        ui.error(QStringLiteral("Aborta Transacción al Generar Causación de Gastos.\n\r") + e.message());
        return false;
    }
    ui.information(QStringLiteral("Se genero Comprobante AC PROY") + mm);
    return true;
}
