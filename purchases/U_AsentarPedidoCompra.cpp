/*
 * Posts or reverses a purchase order by moving quantities on the lines of the documents it refers
 * to. Checks come first; then one transaction marks the order, reads its lines and adds or
 * subtracts each quantity in the REMTOTFAC of the line referred to. The count of warnings decides
 * the outcome: zero commits and writes the log, more than zero ends without a commit. An
 * interactive call opens and closes its own warnings file, while a batch call writes into the one
 * already in use.
 */
#include "purchases/U_GlobalI.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// One line of the order and the line of another document it refers to, if any.
struct TLineaPedido {
    QString articulo;
    double canMat = 0;
    // Null when the line refers to no other document; such a line moves no quantity.
    QVariant pedidoId;
};

// The order's lines with the lines of other documents they refer to.
std::vector<TLineaPedido> LeerLineasPedido(db::Transaction& t, const QVariant& kardexId) {
    std::vector<TLineaPedido> lineas;
    // The LEFT JOIN keeps lines without a reference, with a null PEDIDOID, while the inner join on
    // MATERIALCOM drops a line whose material has no row there.
    db::Statement q(t.attachment(), QStringLiteral("SELECT m.CODIGO, d.CANMAT, s.PEDIDOID FROM DEKARDEX d JOIN "
                                                   "MATERIALCOM m ON m.MATID = d.MATID LEFT JOIN DEKARDEXSELF s ON "
                                                   "s.DEKARDEXID = d.DEKARDEXID WHERE d.KARDEXID = ? ORDER BY "
                                                   "d.DEKARDEXID"));
    q.bind(kardexId);
    q.execute(t);
    while (q.next())
        lineas.push_back({.articulo = q.asString(0).trimmed(),
                          .canMat = q.isNull(1) ? 0.0 : q.asDouble(1),
                          .pedidoId = q.isNull(2) ? QVariant() : q.value(2)});
    return lineas;
}

// Each line that refers to another document's line takes (or, on reversal, gives back) its quantity
// there; a line taking more than is left gets a warnings-file line. The count of those lines.
int ConsumirReferencias(TGlobalC& global, db::Transaction& t, const std::vector<TLineaPedido>& lineas, bool asentar,
                        bool interactivo, const QString& documentoPedido) {
    int advertencias = 0;
    std::optional<interaction::ProgressRun> progreso;
    if (interactivo)
        progreso.emplace(QString(), QString(), static_cast<int>(lineas.size()));
    db::Statement consumir(t.attachment(),
                           QStringLiteral("UPDATE DEKARDEX SET REMTOTFAC = COALESCE(REMTOTFAC, 0) + ? WHERE "
                                          "DEKARDEXID = ?"));
    db::Statement pendiente(t.attachment(), QStringLiteral("SELECT d.CANMAT - COALESCE(d.REMTOTFAC, 0), k.CODCOMP, "
                                                           "k.CODPREFIJO, k.NUMERO FROM DEKARDEX d JOIN KARDEX k ON "
                                                           "k.KARDEXID = d.KARDEXID WHERE d.DEKARDEXID = ?"));
    for (const TLineaPedido& l : lineas) {
        if (progreso)
            progreso->step(QStringLiteral("Material : ") + l.articulo);
        if (l.pedidoId.isNull())
            continue;
        db::retryConflicts([&] {
            // Binding inside the retried block gives each attempt its full set of values.
            consumir.bind(asentar ? l.canMat : -l.canMat, l.pedidoId);
            consumir.execute(t);
        });
        pendiente.bind(l.pedidoId);
        // Read in the same transaction after the update, so the remainder already counts this line
        // and earlier lines of the same order. Two lines of 6 against a pending 10 leave 4 and
        // then -2, and the second gets the warning.
        pendiente.execute(t);
        if (!pendiente.next())
            continue;
        const double queda = pendiente.isNull(0) ? 0.0 : pendiente.asDouble(0);
        const QString documento =
            pendiente.asString(1).trimmed() + pendiente.asString(2).trimmed() + pendiente.asString(3).trimmed();
        pendiente.close();
        // Compared in whole hundredths so that floating-point residue is not taken for a shortage:
        // -0.004 rounds to 0 and passes, -0.01 becomes -1 and is warned about.
        if (std::llround(queda * 100) >= 0)
            continue;
        // When posting, adding the line's quantity back gives what was left before it. With CANMAT
        // 10, 7 already taken and a line of 5, queda is -2 and disponible 3; with all 10 taken,
        // queda is -5, disponible is 0 and the second text is used.
        const double disponible = RedondearDosDecimales(l.canMat + queda);
        const QString mensaje =
            disponible != 0
                ? QString(QStringLiteral("La máxima cantidad del Artículo ") + l.articulo +
                          QStringLiteral(" que puede referenciar del documento ") + documento + QStringLiteral(" es ") +
                          TLib::FormatoNumero(QStringLiteral("###,###,##0.00"), disponible))
                : QString(QStringLiteral("No hay cantidad pendiente por facturar del Artículo ") + l.articulo +
                          QStringLiteral(" del documento ") + documento);
        global.EscribirAdvertencia(QStringLiteral("Documento No. ") + documentoPedido + QStringLiteral(": ") + mensaje);
        ++advertencias;
    }
    progreso.reset();
    return advertencias;
}

} // namespace

bool TMotorAsentarPedido::AsentarPedidoCompra(TGlobalC& global, const QVariant& kardexId, bool asentar,
                                              bool interactivo) {
    interaction::Service& ui = interaction::service();
    db::Attachment& base = global.Datos().BDActual;
    // Interactive: a warnings file of its own. In a batch the batch's file is kept, and the order
    // is judged by the lines it writes itself, leaving the flag of earlier documents as it is.
    if (interactivo) {
        global.HayAdvertencias = false;
        if (!global.AbrirAdvertencias())
            return false;
    }
    int advertencias = 0;
    // Closes the file only when this call opened it. Each exit after the opening must go through
    // here.
    const auto cerrar = [&] {
        if (interactivo)
            global.CerrarAdvertencias();
    };
    try {
        // Only posting takes this step; a reversal works with the values as stored.
        if (asentar && !ActualizarValoresCompra(global, kardexId, interactivo)) {
            cerrar();
            return false;
        }
        db::Statement k(base, QStringLiteral("SELECT NUMERO, CODPREFIJO, PERIODO FROM KARDEX WHERE KARDEXID = ?"));
        k.bind(kardexId);
        k.execute();
        if (!k.next()) {
            cerrar();
            return false;
        }
        const QString numero = k.asString(0).trimmed();
        const QString prefijo = k.asString(1).trimmed();
        const QString periodo = k.isNull(2) ? QString() : k.asString(2).trimmed();
        k.close();
        // No result is tested here, so only an exception stops the work at this point; the catch
        // below closes the file and passes it on.
        ValidarPeriodoInventario(global, periodo, u"PC" + prefijo + numero, interactivo);
        // A nonzero REMTOTFAC on the order's own lines means later documents have taken from it,
        // so a line of 10 with 4 taken blocks the reversal. A null counts as 0.
        if (!asentar &&
            !base.scalar(QStringLiteral("SELECT FIRST 1 1 FROM DEKARDEX WHERE KARDEXID = ? AND COALESCE(REMTOTFAC, 0) "
                                        "<> 0"),
                         {kardexId})
                 .isNull()) {
            if (interactivo)
                ui.warning(QStringLiteral("No puede reversar el Pedido de Compra porque tiene artículos que han sido "
                                          "facturados o remisionados."));
            else
                global.EscribirAdvertencia(QStringLiteral("Documento No. PC") + prefijo + numero +
                                           QStringLiteral(": Pedido de Compra tiene artículos que han sido "
                                                          "facturados o remisionados."));
            cerrar();
            return false;
        }

        db::Transaction t(base, global.Transaccion);
        // Marking comes before the quantities, so a refusal here ends the call with no referred
        // line touched.
        if (!MarcarCompraAsentada(t, kardexId, asentar)) {
            ui.warning(data::kDatosModificados.toString());
            cerrar();
            return false;
        }
        advertencias =
            ConsumirReferencias(global, t, LeerLineasPedido(t, kardexId), asentar, interactivo, prefijo + numero);
        // Any warning leaves the order and the quantities it refers to as they were.
        if (advertencias == 0) {
            const QString texto = QString(asentar ? QStringLiteral("Asentar Pedido de Compra No. ")
                                                  : QStringLiteral("Reversar Pedido de Compra No. ")) +
                                  prefijo + numero;
            const QString codigo = asentar ? QStringLiteral("637") : QStringLiteral("638");
            // The log entry waits for the commit, so a failed commit leaves none. The code and
            // text are captured by value, as they are locals of this block.
            t.afterCommit([&global, codigo, texto] { global.GrabarLog(codigo, texto); });
            t.commit();
        }
    } catch (...) {
        cerrar();
        throw;
    }
    cerrar();
    if (advertencias == 0)
        return true;
    if (interactivo) {
        ui.warning(QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el Documento. \n"
                                  "Corrijalos e Intententelo de Nuevo"));
        // Shown only after the file has been closed above.
        global.MostrarArchivoAdvertencias();
    }
    return false;
}
