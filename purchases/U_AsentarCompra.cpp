/*
 * Posts a purchase or reverses its posting, as one transaction that stamps the header and then
 * creates or undoes the treasury document, the accounting voucher and the asset entries.
 * AsentarCompra and AsentarCompraEn both lead to Asentar and differ in who owns the transaction:
 * the first has one opened and committed, the second works in the caller's and leaves the commit
 * to it. Asentar makes its checks before the first stamp, and a refusal returns false. The sibling
 * database takes part only when accounting integration is on, and the transaction must then cover
 * both databases.
 */
#include "purchases/U_GlobalI.h"
#include "purchases/U_TotalesCompra.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

const QString kIntegracion = QStringLiteral("Configure correctamente la integracion contable!!!");

// Rounds to whole cents so that amounts can be compared exactly: as doubles 0.1 + 0.2 differs from
// 0.3, but both give 30 here.
qint64 Centavos(double v) {
    return std::llround(v * 100);
}

// The purchase header as the posting reads it before it starts.
struct TCompraLeida {
    // Tells a purchase that was not found from one whose texts are blank and whose net is 0.
    bool existe = false;
    QString cliente, banco, numero, prefijo, periodo, formaPago;
    double neto = 0;
};

// A read of the posting: in the caller's transaction when it runs in one, else in one of its own.
void Leer(db::Statement& q, db::Transaction* en) {
    // A read inside the caller's transaction also sees what that transaction has changed and not
    // yet committed; a read of its own would miss it.
    if (en)
        q.execute(*en);
    else
        q.execute();
}

TCompraLeida LeerCompra(db::Attachment& base, db::Transaction* en, const QVariant& kardexId, bool redondearUnidad) {
    db::Statement q(base, QStringLiteral("SELECT k.CLIENTE, k.BCOID, k.NUMERO, k.CODPREFIJO, k.PERIODO, k.FORMAPAGO, "
                                         "t.REGSIMPLIF, k.VRBASE, k.VRIVA, k.VRICONSUMO, k.AJUSTEIVA, k.AJUSTEBASE, "
                                         "k.AJUSTENETO, k.TOTAL, k.VRRFTE, k.VRRICA, k.RETFTE, k.RETIVA, k.RETICA, "
                                         "(SELECT SUM(CASE WHEN c.RETTIPO = 'I' THEN d.VALORDTO END) FROM DEKARDEXDTO "
                                         "d JOIN CONCEPTO c ON c.CONCID = d.CONCID WHERE d.KARDEXID = k.KARDEXID), "
                                         "(SELECT SUM(d.VALORDTO) FROM DEKARDEXDTO d JOIN CONCEPTO c ON c.CONCID = "
                                         "d.CONCID WHERE d.KARDEXID = k.KARDEXID) FROM KARDEX k LEFT JOIN TERCEROS t "
                                         "ON t.TERID = k.CLIENTE WHERE k.KARDEXID = ?"));
    q.bind(kardexId);
    Leer(q, en);
    TCompraLeida c;
    if (!q.next())
        return c;
    // The numbers passed to texto and monto are column positions in the SELECT above, from CLIENTE
    // at 0 to the sum of all discounts at 20, so a column added in the middle shifts all that
    // follow. Nulls become blank or 0, which also covers a purchase whose third party is not
    // found: it counts as not simplified.
    const auto texto = [&q](int i) { return q.isNull(i) ? QString() : q.asString(i).trimmed(); };
    const auto monto = [&q](int i) { return q.isNull(i) ? 0.0 : q.asDouble(i); };
    c = {.existe = true,
         .cliente = texto(0),
         .banco = texto(1),
         .numero = texto(2),
         .prefijo = texto(3),
         .periodo = texto(4),
         .formaPago = texto(5)};
    // The net the purchase documents show: the total with its adjustment, or the simplified
    // regime's base less what is withheld.
    c.neto = CalcularCamposCompra({.tieneId = true,
                                   .simplificado = texto(6) == u"S",
                                   .vrBase = monto(7),
                                   .vrIva = monto(8),
                                   .vrIco = monto(9),
                                   .ajusteIva = monto(10),
                                   .ajusteBase = monto(11),
                                   .ajusteNeto = monto(12),
                                   .total = monto(13),
                                   .vrRfte = monto(14),
                                   .vrRica = monto(15),
                                   .retFte = monto(16),
                                   .retIva = monto(17),
                                   .retIca = monto(18),
                                   .dtoI = monto(19),
                                   .dtoTodos = monto(20)},
                                  redondearUnidad)
                 .neto;
    return c;
}

// The first line whose coded assets are not as many as its quantity: its article's code.
std::optional<QString> LineaSinCodigos(db::Attachment& base, db::Transaction* en, const QVariant& kardexId) {
    db::Statement q(base, QStringLiteral("SELECT m.CODIGO, d.CANMAT, (SELECT COUNT(*) FROM DEKARDEXACT a WHERE "
                                         "a.DEKARDEXID = d.DEKARDEXID) FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID "
                                         "= d.MATID WHERE d.KARDEXID = ? ORDER BY d.DEKARDEXID"));
    q.bind(kardexId);
    Leer(q, en);
    // The quantity is rounded before the comparison: 2.4 matches two codes, 2.6 needs three. A
    // null quantity counts as 0 and so matches a line with no codes.
    while (q.next())
        if (std::llround(q.isNull(1) ? 0.0 : q.asDouble(1)) != q.asInt64(2))
            return q.asString(0).trimmed();
    return std::nullopt;
}

// A refusal: its box when interactive, else its line after "Documento No. FC" + prefix + number.
struct TAviso {
    TGlobalC& global;
    bool interactivo;
    QString documento;

    // The result is false in every case, so a caller can refuse and leave with a single return.
    // Only one of the two texts is used, caja in the dialog or lote in the warnings, and error
    // changes nothing but the kind of dialog.
    bool operator()(const QString& caja, const QString& lote, bool error = false) const {
        if (interactivo) {
            if (error)
                interaction::service().error(caja);
            else
                interaction::service().warning(caja);
        } else {
            global.EscribirAdvertencia(QStringLiteral("Documento No. ") + documento + lote);
        }
        return false;
    }
};

// Whether the purchase's voucher is in the sibling database.
bool ExisteComprobante(TGlobalC& global, const TCompraLeida& c) {
    // A voucher is identified by type FC, prefix, number and branch. Asentar uses the answer both
    // ways: posting requires that there is none, reversing requires that there is one.
    db::Attachment& zarn = global.Datos().BDZarn;
    return !zarn.scalar(QStringLiteral("SELECT FIRST 1 MOVID FROM MOVI WHERE CODCOMP = 'FC' AND CODPREFIJO = ? AND "
                                       "NUMERO = ? AND SUCID = ? ORDER BY MOVID"),
                        {c.prefijo, c.numero, global.Sucursal})
                .isNull();
}

// Whether the purchase owes a treasury document: any credit purchase, and one paid with several
// forms when one of them is of credit type; posting such a one writes the latest due date of its
// credit forms and that form's term into the header.
bool TesoreriaDebida(db::Transaction& t, const QString& formaPago, const QVariant& kardexId, bool asentar) {
    // Everything but MU counts as owing a document here, cash included, so the caller has to rule
    // out CO before asking.
    if (formaPago != u"MU")
        return true;
    db::Attachment& base = t.attachment();
    db::Statement q(base, QStringLiteral("SELECT FIRST 1 p.FECVENCE, p.PLAZO FROM DEKARDEXFP p JOIN FORMAPAGO f ON "
                                         "f.FORMAPAGOID = p.FORMAPAGOID WHERE p.KARDEXID = ? AND f.TIPO = '2' ORDER "
                                         "BY p.FECVENCE DESC, p.DEKARDEXFPID"));
    q.bind(kardexId);
    q.execute(t);
    if (!q.next())
        return false;
    // The first row is the one with the latest due date, and on a tie the lowest DEKARDEXFPID.
    // With credit forms of 30 and 60 days from the same date, the header gets the 60 day date and
    // term. A null term is written as 0.
    const QVariant vence = q.isNull(0) ? QVariant() : q.value(0);
    const QVariant plazo = q.isNull(1) ? QVariant(0) : q.value(1);
    q.close();
    // A reversal only needs the answer, so it leaves the header's due date and term as they are.
    if (asentar) {
        db::Statement u(base, QStringLiteral("UPDATE KARDEX SET FECVENCE = ?, PLAZODIAS = ? WHERE KARDEXID = ?"));
        u.bind(vence, plazo, kardexId);
        u.execute(t);
    }
    return true;
}

} // namespace

bool TMotorAsentarCompra::MarcarCompraAsentada(db::Transaction& transaccion, const QVariant& kardexId, bool asentar) {
    // Conditioned on the state read: a purchase another user posted or reversed meanwhile is
    // not stamped again.
    db::Statement q(transaccion.attachment(),
                    asentar ? QStringLiteral("UPDATE KARDEX SET FECASENTAD = ? WHERE KARDEXID = ? AND FECASENTAD IS "
                                             "NULL")
                            : QStringLiteral("UPDATE KARDEX SET FECASENTAD = NULL WHERE KARDEXID = ? AND FECASENTAD "
                                             "IS NOT NULL"));
    // Binding and execution are both inside the function, so a repeated attempt runs the whole
    // update again. One affected row means this call changed the state; none means the purchase is
    // missing or already in the state asked for, and the result is false.
    return db::retryConflicts([&] {
        if (asentar)
            q.bind(QDateTime(QDate::currentDate(), QTime(0, 0)), kardexId);
        else
            q.bind(kardexId);
        q.execute(transaccion);
        return q.affectedRows() == 1;
    });
}

bool TMotorAsentarCompra::AsentarCompra(TGlobalC& global, const QVariant& kardexId, bool asentar, bool interactivo,
                                        const std::function<bool(db::Transaction&)>& ademas) {
    // The null transaction makes Asentar open its own and commit it; ademas runs inside it just
    // before that commit.
    return Asentar(global, nullptr, kardexId, asentar, interactivo, ademas);
}

bool TMotorAsentarCompra::AsentarCompraEn(TGlobalC& global, db::Transaction& transaccion, const QVariant& kardexId,
                                          bool asentar, bool interactivo) {
    // Nothing is committed here. After a false the caller must not commit either, since the stamp
    // and some of the documents may already be written in its transaction.
    return Asentar(global, &transaccion, kardexId, asentar, interactivo, {});
}

bool TMotorAsentarCompra::Asentar(TGlobalC& global, db::Transaction* en, const QVariant& kardexId, bool asentar,
                                  bool interactivo, const std::function<bool(db::Transaction&)>& ademas) {
    interaction::Service& ui = interaction::service();
    TDatosC& datos = global.Datos();
    db::Attachment& base = datos.BDActual;
    // This check and the existence check below apply to reversals as well as postings.
    if (const std::optional<QString> articulo = LineaSinCodigos(base, en, kardexId)) {
        ui.warning(QStringLiteral("La Cantidad de Artículos ") + *articulo +
                   QStringLiteral(" a comprar, es diferente a la cantidad de Códigos a crear!!"));
        return false;
    }
    if (!LeerCompra(base, en, kardexId, RedondearRetenciones).existe)
        return false;
    if (asentar && !ActualizarValoresCompra(global, kardexId, interactivo, en))
        return false;
    // The dialog waits for the user, so it is shown only when no caller's transaction would be
    // held open meanwhile.
    if (asentar && ConfirmarBases && interactivo && !en)
        ui.showModal(QStringLiteral("TConfBaseCompra"), {{QStringLiteral("kardexid"), kardexId}});
    // The header is read again because the recalculation and the dialog above come after the first
    // read; the checks from here on must use the current net and payment form.
    const TCompraLeida c = LeerCompra(base, en, kardexId, RedondearRetenciones);
    const TAviso rechazar{.global = global, .interactivo = interactivo, .documento = u"FC" + c.prefijo + c.numero};
    ValidarPeriodoInventario(global, c.periodo, u"FC" + c.prefijo + c.numero, interactivo);
    if (c.formaPago == u"CR" && TGlobalC::PeriodoBloqueado(c.periodo, global.PeriodoBloqueoTesoreria.trimmed()))
        return rechazar(QStringLiteral("Periodo bloqueado en Tesoreria. No puede asentar el Documento!!"),
                        QStringLiteral(": Periodo ") + c.periodo + QStringLiteral(" bloqueado en Tesoreria."));
    if (asentar && !global.TerceroActivo(c.cliente))
        return false;
    // A purchase paid in several forms must have them add up to the net, to the cent: 119000.004
    // against 119000 passes, 119000.01 does not. No forms at all count as 0.
    if (asentar && c.formaPago == u"MU") {
        db::Statement suma(base, QStringLiteral("SELECT SUM(VALOR) FROM DEKARDEXFP WHERE KARDEXID = ?"));
        suma.bind(kardexId);
        Leer(suma, en);
        const double pagos = suma.next() && !suma.isNull(0) ? suma.asDouble(0) : 0.0;
        suma.close();
        if (Centavos(pagos) != Centavos(c.neto)) {
            ui.warning(QStringLiteral("El total de formas de pago no es igual al total de la factura"));
            return false;
        }
    }
    const bool integra = global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")) == u"S";
    // Client 1 together with bank 1 gets no voucher, but the treasury and asset steps still apply
    // to it.
    const bool conComprobante = integra && !(c.cliente == u"1" && c.banco == u"1");
    if (conComprobante) {
        if (!ValidarConfiguracionCompra(global, kardexId, asentar, interactivo))
            return false;
        if (!ConectarZarn(global, kIntegracion))
            throw data::Abort();
        const bool existe = ExisteComprobante(global, c);
        if (asentar && existe)
            return rechazar(QStringLiteral("El Comprobante de Contabilidad Número ") + c.prefijo + u' ' + c.numero +
                                QStringLiteral(" de la Factura de Compra ya Existe"),
                            QStringLiteral(": Comprobante de Contabilidad ya existe. "));
        if (!asentar && !existe)
            return rechazar(QStringLiteral("No existe comprobante de Contabilidad para la factura de Compra Nro. ") +
                                c.prefijo + u' ' + c.numero,
                            QStringLiteral(": Comprobante de Contabilidad no existe."));
    }
    // Needed for the purchase without a voucher, which skipped the block above and its connection
    // but may still owe a treasury document.
    if (integra && !ConectarZarn(global, kIntegracion))
        return false;

    std::optional<interaction::ProgressRun> progreso;
    // The last argument depends on the work ahead: 16 for posting a credit purchase, 10 for
    // another posting, 1 for a reversal and 0 without integration. When not interactive there is
    // no progress, and the generators receive a null pointer.
    if (interactivo)
        progreso.emplace(asentar ? QStringLiteral("Asentando Compra ...") : QStringLiteral("Reversando Compra ..."),
                         QStringLiteral("Un momento..."),
                         integra ? (asentar ? (c.formaPago == u"CR" ? 16 : 10) : 1) : 0);
    interaction::ProgressRun* avance = progreso ? &*progreso : nullptr;
    // Checked before anything is written and outside the try, so it reaches the caller as an
    // exception and not as a refusal message.
    if (en && integra && !en->covers(datos.BDZarn))
        throw std::logic_error("la transacción de la compra no cubre la base de datos hermana");
    try {
        // Declared inside the try so that each return false and each exception leaves the block
        // without reaching the commit. With en given it stays empty and t refers to the caller's
        // transaction.
        std::optional<db::Transaction> propia;
        db::Transaction& t = en        ? *en
                             : integra ? propia.emplace(base, datos.BDZarn, global.Transaccion)
                                       : propia.emplace(base, global.Transaccion);
        // The stamp comes before the documents because its condition on the state decides who does
        // the work: a second user posting the same purchase changes no row and stops here, before
        // generating anything twice.
        if (!MarcarCompraAsentada(t, kardexId, asentar)) {
            ui.warning(data::kDatosModificados.toString());
            return false;
        }
        // The order of the conditions matters: TesoreriaDebida writes the due date and term into
        // the header before the treasury document is generated.
        if (integra && c.formaPago != u"CO" && TesoreriaDebida(t, c.formaPago, kardexId, asentar) &&
            !GenerarDocumentoTesoreria(global, t, asentar, interactivo, kardexId, avance))
            return false;
        if (conComprobante && !GenerarComprobanteCompra(global, t, asentar, interactivo, kardexId, avance))
            return false;
        // Independent of the integration: a purchase whose prefix equals GPREFIJOAD skips the
        // asset entries, with or without accounting.
        if (c.prefijo != global.LeeVariable(QStringLiteral("GPREFIJOAD")).trimmed() &&
            !GenerarEntradaActivos(global, t, kardexId, asentar))
            return false;
        const QString auditoria = asentar
                                      ? QString(QStringLiteral("Asentar Compra No. ") + c.prefijo + c.numero)
                                      : QString(QStringLiteral("Reversar Compra No. ") + c.prefijo + u' ' + c.numero);
        const QString codigo = asentar ? QStringLiteral("567") : QStringLiteral("568");
        // The log entry waits for the commit, so work that is undone leaves none. In a caller's
        // transaction that happens after this method has returned, which is why the texts are
        // captured by value; global is held by reference and must still exist then.
        t.afterCommit([&global, codigo, auditoria] { global.GrabarLog(codigo, auditoria); });
        // The extra step comes last and can still refuse everything done so far by returning
        // false.
        if (ademas && !ademas(t))
            return false;
        if (propia)
            propia->commit();
    } catch (const db::Error& e) {
        // A violation of this constraint is recognised by its name in the engine's text,
        // upper-cased first so that case does not matter, and becomes a message the user can act
        // on. Other database errors show their own text, and exceptions of other types pass
        // through.
        if (e.engineText().toUpper().contains(QStringLiteral("REL_DEDOC_DRECI")))
            return rechazar(
                QStringLiteral("No puede reversar la Compra porque el documento de Tesorería tiene abonos."),
                QStringLiteral(": No se puede reversar la factura porque el Documento de Tesorería tiene abonos."),
                true);
        return rechazar(QStringLiteral("Aborta Transaccion: \n\r") + e.message(),
                        QStringLiteral(": Aborta Transacción: ") + e.message(), true);
    }
    // In a caller's transaction true means the work is done but still awaits that caller's commit.
    return true;
}
