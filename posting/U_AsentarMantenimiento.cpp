// Posting and reversal of the maintenance documents: a programme's stamp; an execution's posted
// novelties, one per line, linked from the lines.
#include "posting/U_AsentarMantenimiento.h"

#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDate>
#include <QDateTime>

#include <vector>

namespace {

// The header as it stands once locked by the posting's transaction.
struct TCabeceraMnto {
    // Stays false when no row has both the id and the kind asked for; the other fields then keep
    // their defaults and mean nothing.
    bool existe = false;
    // True when FECHASENTAD holds a date: the stamp itself is the posted state, there is no
    // separate flag.
    bool asentado = false;
    // Checked with TerceroActivo before anything is written, and stored as the TERID of the
    // novelties of an execution.
    QVariant responsable;
    QString prefijo;
    QDateTime fecha;
    QVariant tipoNovedad;
    QVariant revisado;
};

// The header of that kind read again with a lock: a user posting or reversing it at the same
// time is waited for, and what he committed is read.
TCabeceraMnto LeerBloqueada(db::Transaction& t, int id, const char* tipoMov) {
    // TIPOMOV is part of the condition, so the id of a programme handed to the execution's
    // posting, or the reverse, is reported as not found instead of being stamped.
    db::Statement q(t.attachment(), QStringLiteral("SELECT FECHASENTAD, RESPONSABLE, CODPREFIJO, FECHA, TIPONOVEDADID, "
                                                   "REVISADO FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ? AND "
                                                   "TIPOMOV = ? WITH LOCK"));
    q.bind(id, QString::fromLatin1(tipoMov));
    // The result is built inside the lambda, so a repeated attempt starts from defaults and
    // carries nothing over from the one that failed.
    return db::retryConflicts([&] {
        TCabeceraMnto c;
        q.execute(t);
        if (q.next()) {
            c.existe = true;
            c.asentado = !q.isNull(0);
            c.responsable = q.value(1);
            c.prefijo = q.asString(2);
            c.fecha = q.asDateTime(3);
            c.tipoNovedad = q.value(4);
            c.revisado = q.value(5);
        }
        // Closing the cursor does not release the row: the lock lasts until the transaction ends,
        // which keeps the state just read true up to the stamp.
        q.close();
        return c;
    });
}

// Writes today's date at midnight, or NULL for a reversal. The update does not test the current
// state, so it relies on the caller having locked the header with LeerBloqueada and passed
// EnEstado in the same transaction.
void Sellar(db::Transaction& t, int id, bool asentar) {
    db::Statement q(t.attachment(),
                    QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = ? WHERE MANTENIMIENTOID = ?"));
    q.bind(asentar ? QVariant(QDateTime(QDate::currentDate(), QTime(0, 0))) : QVariant(), id);
    q.execute(t);
}

// The constant false lets a caller warn and refuse in a single return.
bool Avisar(const QString& texto) {
    interaction::service().warning(texto);
    return false;
}

// The header locked in the state it must leave: posted for a reversal, pending for a posting.
// Otherwise another user acted first and is reported.
bool EnEstado(const TCabeceraMnto& c, bool asentar, const char* asentadoOtro, const char* reversadoOtro) {
    if (!c.existe)
        return Avisar(data::kDatosModificados.toString());
    // The state already equals the one requested, so there is nothing left to do: asentar true on
    // a stamped header means somebody else posted it, asentar false on an unstamped one means
    // somebody else reversed it.
    if (c.asentado == asentar)
        return Avisar(QString::fromUtf8(asentar ? asentadoOtro : reversadoOtro));
    return true;
}

// The posting's one catch point: a database refusal is shown and everything undone.
template <class Trabajo> bool Ejecutar(const TGlobalC& global, Trabajo&& trabajo) {
    // The transaction lives inside the try block, so it is already destroyed when the handler
    // shows the message. Exceptions other than db::Error pass through to the caller.
    try {
        db::Transaction t(global.Datos().BDActual, global.Transaccion);
        // The work has told the user its reason before returning false; leaving here skips the
        // commit, so none of its writes are kept.
        if (!trabajo(t))
            return false;
        t.commit();
        return true;
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
}

// One line of an execution, as copied into its novelty. The QVariant fields carry a NULL through
// to the insert unchanged, while a NULL VALOR becomes 0.
struct TLineaMnto {
    int id = 0;
    QVariant matId;
    QVariant fecha;
    double valor = 0;
    QVariant observacion;
};

// Reads every line into memory and closes the cursor before the caller updates the same table. The
// order by id also decides which line gets which novelty number.
std::vector<TLineaMnto> LeerLineas(db::Transaction& t, int id) {
    db::Statement q(t.attachment(),
                    QStringLiteral("SELECT DEMANTENIMIENTOID, MATID, FECHAMNTO, VALOR, OBSERVACION FROM "
                                   "DEMANTENIMIENTO WHERE MANTENIMIENTOID = ? ORDER BY "
                                   "DEMANTENIMIENTOID"));
    q.bind(id);
    q.execute(t);
    std::vector<TLineaMnto> lineas;
    while (q.next())
        lineas.push_back({.id = q.asInt(0),
                          .matId = q.value(1),
                          .fecha = q.value(2),
                          .valor = q.isNull(3) ? 0.0 : q.asDouble(3),
                          .observacion = q.value(4)});
    q.close();
    return lineas;
}

void CrearNovedades(const TGlobalC& global, db::Transaction& t, int id, const TCabeceraMnto& c) {
    const std::vector<TLineaMnto> lineas = LeerLineas(t, id);
    // Without lines the counter is not touched and no number is used up; the caller still stamps
    // the header.
    if (lineas.empty())
        return;
    db::Attachment& base = t.attachment();
    const QString nv = QStringLiteral("NV");
    // The counter's row stays locked by this transaction until it ends: the numbers are taken one
    // after the other from what it holds, and the last one is stored.
    QString numero = global.GrabaConsecutivo(t, nv, c.prefijo, TGlobalC::SiguienteCodigo(QString()));
    // A novelty is created already posted: its FECHASENTAD receives the line's own date, the same
    // value as its FECHA.
    db::Statement novedad(
        base, QStringLiteral("INSERT INTO NOVEDAD (CODPREFIJO, NUMERO, FECHA, MES, NOVEDAD, TIPONOVEDADID, "
                             "MATID, REVISADO, TERID, FECHASENTAD, VALOR, IMPORTADO) VALUES (?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?, 'S') RETURNING NOVEDADID"));
    db::Statement enlace(base, QStringLiteral("UPDATE DEMANTENIMIENTO SET NOVEDADID = ? WHERE DEMANTENIMIENTOID = ?"));
    // The month comes from the header's date, not from each line's, padded to two digits: a header
    // dated in March gives "03" to all its novelties.
    const QString mes = QStringLiteral("%1").arg(c.fecha.date().month(), 2, 10, QLatin1Char('0'));
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const TLineaMnto& l = lineas[i];
        // The first line uses the number GrabaConsecutivo returned; each later one advances it in
        // memory. Three lines therefore call SiguienteCodigo twice here and write the counter once
        // more, after the loop.
        if (i > 0)
            numero = TGlobalC::SiguienteCodigo(numero);
        novedad.bind(c.prefijo, numero, l.fecha, mes, l.observacion, c.tipoNovedad, l.matId, c.revisado, c.responsable,
                     l.fecha, l.valor);
        novedad.execute(t);
        // The id the insert itself gave the novelty.
        enlace.bind(novedad.asInt(0), l.id);
        enlace.execute(t);
    }
    // With a single line, numero is still what GrabaConsecutivo returned, so there is nothing
    // further to store. The callback ignores the counter's current value because the numbers were
    // derived while its row was locked.
    if (lineas.size() > 1)
        global.EscribeConsecutivo(t, nv, c.prefijo, [&](const std::optional<QString>&) { return numero; });
}

// Undoes CrearNovedades through the links it left in the lines; lines without a novelty are
// skipped. The counter is not turned back, so the deleted numbers are not handed back to it.
void BorrarNovedades(db::Transaction& t, int id) {
    db::Attachment& base = t.attachment();
    db::Statement q(base, QStringLiteral("SELECT DEMANTENIMIENTOID, NOVEDADID FROM DEMANTENIMIENTO WHERE "
                                         "MANTENIMIENTOID = ? AND NOVEDADID IS NOT NULL ORDER BY DEMANTENIMIENTOID"));
    q.bind(id);
    q.execute(t);
    std::vector<std::pair<int, int>> enlaces;
    while (q.next())
        enlaces.emplace_back(q.asInt(0), q.asInt(1));
    q.close();
    db::Statement desenlazar(base,
                             QStringLiteral("UPDATE DEMANTENIMIENTO SET NOVEDADID = NULL WHERE DEMANTENIMIENTOID = ?"));
    db::Statement borrar(base, QStringLiteral("DELETE FROM NOVEDAD WHERE NOVEDADID = ?"));
    // The link is cleared before the novelty is deleted, so at no moment does a line refer to a
    // row that is gone.
    for (const auto& [linea, novedad] : enlaces) {
        desenlazar.bind(linea);
        desenlazar.execute(t);
        borrar.bind(novedad);
        borrar.execute(t);
    }
}

} // namespace

// The header is locked and its state checked before any other test, so the later tests and the
// stamp rest on a header nobody else can change meanwhile.
bool AsentarProgramacionMantenimientoEn(const TGlobalC& global, const QString& mantenimientoId, bool asentar) {
    const int id = mantenimientoId.trimmed().toInt();
    return Ejecutar(global, [&](db::Transaction& t) {
        const TCabeceraMnto c = LeerBloqueada(t, id, "PR");
        if (!EnEstado(c, asentar, "Programación de Mantenimiento Asentado por otro Usuario",
                      "ProgMnto Reversado por otro Usuario"))
            return false;
        // Applies in both directions: a reversal is refused too when the responsible party does
        // not pass.
        if (!global.TerceroActivo(c.responsable))
            return false;
        if (!asentar) {
            db::Statement q(t.attachment(),
                            QStringLiteral("SELECT FIRST 1 1 FROM DEMANTENIMIENTO e INNER JOIN MANTENIMIENTO m ON "
                                           "m.MANTENIMIENTOID = e.MANTENIMIENTOID WHERE m.TIPOMOV = 'EJ' AND "
                                           "m.FECHASENTAD IS NOT NULL AND e.PROGRAMACIONID IN (SELECT "
                                           "DEMANTENIMIENTOID FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID = ?)"));
            q.bind(id);
            q.execute(t);
            const bool ejecutada = q.next();
            q.close();
            if (ejecutada)
                return Avisar(QStringLiteral("Programación Tiene Ejecución de Mantenimiento. No puede Reversar!"));
        }
        Sellar(t, id, asentar);
        return true;
    });
}

// Novelties, links, counter and stamp share one transaction, so an execution is never left stamped
// with only part of its novelties.
bool AsentarEjecucionMantenimientoEn(const TGlobalC& global, const QString& mantenimientoId, bool asentar) {
    const int id = mantenimientoId.trimmed().toInt();
    return Ejecutar(global, [&](db::Transaction& t) {
        const TCabeceraMnto c = LeerBloqueada(t, id, "EJ");
        if (!EnEstado(c, asentar, "Ejecución de Mantenimiento Asentado por otro Usuario",
                      "Ejecución de Mantenimiento Reversado por otro Usuario"))
            return false;
        // Only a posting is validated.
        if (asentar && VerificarFechaCreacionMantenimientoEn(global, t, mantenimientoId, QStringLiteral("Asentar")))
            return false;
        if (!global.TerceroActivo(c.responsable))
            return false;
        // The novelties need the header data read under the lock; a failure in either branch
        // throws before the stamp is reached.
        if (asentar)
            CrearNovedades(global, t, id, c);
        else
            BorrarNovedades(t, id);
        Sellar(t, id, asentar);
        return true;
    });
}

// True means a problem was found and shown, the opposite sense of the posting functions: callers
// stop on true. Only the first offending material, by line id, is named.
bool VerificarFechaCreacionMantenimientoEn(const TGlobalC& global, db::Transaction& transaccion,
                                           const QString& mantenimientoId, const QString& accion) {
    const int ano = global.AnoTrabajo.toInt();
    // With working year 2024 and period 05, a material starting in 2025 is caught, as is one of
    // 2024 with month "06"; 2024 with "05" passes. A blank month becomes NULL, which avoids a
    // failed cast and makes the comparison not true, so such a material of the same year passes.
    db::Statement q(transaccion.attachment(),
                    QStringLiteral("SELECT FIRST 1 m.CODIGO FROM DEMANTENIMIENTO d INNER JOIN MATERIAL m ON m.MATID = "
                                   "d.MATID WHERE d.MANTENIMIENTOID = ? AND (m.ANOINI > ? OR (m.ANOINI = ? AND "
                                   "CAST(NULLIF(TRIM(m.MESINI), '') AS INTEGER) > ?)) ORDER BY d.DEMANTENIMIENTOID"));
    // The year is bound twice, for the later-year test and for the same-year test that the month
    // completes.
    q.bind(mantenimientoId.trimmed().toInt(), ano, ano, global.PeriodoActual().toInt());
    q.execute(transaccion);
    if (!q.next())
        return false;
    const QString codigo = q.asString(0).trimmed();
    q.close();
    interaction::Service& ui = interaction::service();
    ui.hideProgress();
    ui.error(QStringLiteral("Advertencia al ") + accion + QStringLiteral(", la Fecha de Creacion del Material: ") +
             codigo + QStringLiteral(", es Superior al Periodo y Año Seleccionados"));
    return true;
}

bool VerificarFechaCreacionMantenimientoEn(const TGlobalC& global, const QString& mantenimientoId,
                                           const QString& accion) {
    // Only a query runs here, so the transaction is left without a commit.
    db::Transaction t(global.Datos().BDActual, global.Transaccion);
    return VerificarFechaCreacionMantenimientoEn(global, t, mantenimientoId, accion);
}

bool ValidarEjecucionMantenimientoEn(const TGlobalC& global, const QString& mantenimientoId, bool asentar) {
    // A reversal returns false at once, without opening a transaction. As in the function it
    // calls, true means the posting must not go on.
    return asentar && VerificarFechaCreacionMantenimientoEn(global, mantenimientoId, QStringLiteral("Asentar"));
}

bool TMotorMantenimiento::AsentarProgramacionMantenimiento(const QString& mantenimientoId, bool asentar) const {
    return AsentarProgramacionMantenimientoEn(Estado(), mantenimientoId, asentar);
}

bool TMotorMantenimiento::AsentarEjecucionMantenimiento(const QString& mantenimientoId, bool asentar) const {
    // The validation runs inside the posting's transaction, once the header is locked.
    return AsentarEjecucionMantenimientoEn(Estado(), mantenimientoId, asentar);
}

bool TMotorMantenimiento::ValidarEjecucionMantenimiento(const QString& mantenimientoId, bool asentar) const {
    return ValidarEjecucionMantenimientoEn(Estado(), mantenimientoId, asentar);
}

bool TMotorMantenimiento::VerificarFechaCreacionMantenimiento(const QString& mantenimientoId,
                                                              const QString& accion) const {
    // The text in accion only completes the message shown to the user; it does not change what is
    // tested.
    return VerificarFechaCreacionMantenimientoEn(Estado(), mantenimientoId, accion);
}
