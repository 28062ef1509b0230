/*
 * Reads a voucher's header from MOVI, decides from it whether posting or reversing may go on,
 * flips negative lines in DEMOVI and queues the audit entry. The header struct is read once and
 * passed on, so the state check and the audit work from that same snapshot. Both statements run in
 * the caller's transaction, and nothing here commits it or changes FECASENT.
 */
#include "posting/U_CabeceraComprobante.h"

#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

TCabeceraComprobante LeerCabeceraComprobante(TEstadoAsiento&, db::Transaction& transaccion, const QString& movId) {
    db::Statement q(TDatosC::BaseComprobantes(transaccion),
                    QStringLiteral("SELECT CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, AREADID, SUCID, FECASENT "
                                   "FROM MOVI WHERE MOVID = ? WITH LOCK"));
    q.bind(movId);
    q.execute(transaccion);
    TCabeceraComprobante c;
    // With no row the struct keeps its defaults, so existe stays false and EstadoPermiteAsiento
    // turns that into a warning.
    if (q.next()) {
        c.existe = true;
        c.codComp = q.asString(0).trimmed();
        c.prefijo = q.asString(1).trimmed();
        c.numero = q.asString(2).trimmed();
        // A null FECHA becomes an invalid QDate; otherwise the time of day is dropped.
        c.fecha = q.isNull(3) ? QDate() : q.value(3).toDateTime().date();
        c.periodo = q.asString(4).trimmed();
        c.areadId = q.value(5);
        c.sucId = q.value(6);
        c.asentado = !q.isNull(7);
    }
    q.close();
    return c;
}

bool EstadoPermiteAsiento(const TCabeceraComprobante& cabecera, const QString& movId, bool asentar) {
    interaction::Service& ui = interaction::service();
    if (!cabecera.existe) {
        ui.warning(QStringLiteral("No existe el Comprobante ") + movId + QStringLiteral(" en Contabilidad"));
        return false;
    }
    if (asentar && cabecera.asentado) {
        ui.warning(QStringLiteral("El Comprobante ") + cabecera.Nombre() +
                   QStringLiteral(" ya se encuentra Asentado. No se puede Asentar"));
        return false;
    }
    if (!asentar && !cabecera.asentado) {
        ui.warning(QStringLiteral("El Comprobante ") + cabecera.Nombre() +
                   QStringLiteral(" no se encuentra Asentado. No se puede Reversar"));
        return false;
    }
    return true;
}

void AuditarAsientoComprobante(TEstadoAsiento& global, db::Transaction& transaccion,
                               const TCabeceraComprobante& cabecera, bool asentar) {
    // The header reader trims these fields, so a column holding only blanks also counts as empty.
    if (cabecera.codComp.isEmpty() || cabecera.prefijo.isEmpty() || cabecera.numero.isEmpty())
        return;
    // The text is built now because UltimaOperacion needs the transaction, which has already
    // committed when the callback runs.
    const QString texto =
        (asentar ? QStringLiteral("Asentar Comprobante No. ") : QStringLiteral("Reversar Comprobante No. ")) +
        cabecera.codComp + u' ' + cabecera.prefijo + u' ' + cabecera.numero +
        global.UltimaOperacion(transaccion, QStringLiteral("C"), cabecera.fecha);
    const QString operacion = asentar ? QStringLiteral("527") : QStringLiteral("528");
    // The code and text are captured by copy, but global by reference, so it must outlive the
    // commit.
    transaccion.afterCommit([&global, operacion, texto] { global.GrabarLogContable(operacion, texto); });
}

void GirarLineasNegativas(TEstadoAsiento&, db::Transaction& transaccion, const QString& movId) {
    // A line of -150 on 'D' becomes 150 on 'C'; any TIPOCD other than 'D', null included, becomes
    // 'D'. Flipped lines no longer match VALORTRA < 0, so a second run leaves them alone.
    db::Statement q(TDatosC::BaseComprobantes(transaccion),
                    QStringLiteral("UPDATE DEMOVI SET VALORTRA = -VALORTRA, TIPOCD = CASE WHEN TIPOCD = 'D' THEN 'C' "
                                   "ELSE 'D' END WHERE MOVID = ? AND VALORTRA < 0"));
    q.bind(movId);
    q.execute(transaccion);
}
