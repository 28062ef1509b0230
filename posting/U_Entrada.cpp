/*
 * Posts and reverses the entry of assets into the warehouse, together with the automatic documents
 * that hang from it. Asentar does the checks, the voucher, the asset updates and the exclusion of
 * cheap movables in one transaction; once that is committed, GenerarSalidasAutomaticas makes and
 * posts one exit for each destination and responsible. The exits depend on the ORIGEN that
 * PrepararLineas leaves in the lines, and TRANSASELF links each exit to its entry. A reversal
 * follows that link to undo and delete the exits before it returns the assets to service 00.
 */
#include "posting/U_Entrada.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Componentes.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_PasosAsiento.h"

#include <optional>
#include <vector>

namespace {

// Null, empty and all-blank values come out alike, so two codes or ids can be compared without
// testing for null first; a padded "S " reads as "S".
QString blanco(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}
// Only null becomes 0.0; a value that is present passes through with its own type.
QVariant cero(const QVariant& v) {
    return v.isNull() ? QVariant(0.0) : v;
}

// The word the guard's messages give a document kind.
QString PalabraTipo(const QString& tipomov) {
    // A kind outside this table falls through to the last return and reads as Reintegro. The kind
    // is trimmed first, so "TR " still gives Traslado.
    static const char* const palabras[][2] = {{"EN", "Entrada"},   {"SA", "Salida"},
                                              {"EX", "Exclusion"}, {"VD", "Valorizacion/Desvalorizacion"},
                                              {"TR", "Traslado"},  {"CG", "Reclasificacion"}};
    for (const auto& p : palabras)
        if (tipomov.trimmed() == QLatin1String(p[0]))
            return QString::fromLatin1(p[1]);
    return QStringLiteral("Reintegro");
}

// The first posted document other than the entry with a line for one of its assets, under the
// condition given over O (the other document): the asset's code, its kind word and its number.
struct TOtroDocumento {
    QString codigo, tipo, numero;
    QString Mensaje(const QString& accion) const {
        return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") + codigo +
               QStringLiteral(" Tiene Movimiento de ") + PalabraTipo(tipo) + QStringLiteral(" Numero ") + numero;
    }
};
std::optional<TOtroDocumento> OtroDocumento(const TContextoAsiento& c, const QString& transaid,
                                            const QString& condicion, const QVariantList& valores = {}) {
    // The entry's lines are joined to every line with the same asset, and from there to the
    // documents that own them. The order by line and document makes the one row kept by FIRST 1
    // the same on each run. The condition is appended as SQL text, so it must begin with " AND"
    // and come from the code, with its values passed apart.
    db::Statement q(c.estado.Datos().BDActual,
                    QStringLiteral("SELECT FIRST 1 M.CODIGO, O.TIPOMOV, O.NUMERO FROM DETRANSA D "
                                   "JOIN MATERIAL M ON M.MATID = D.MATID JOIN DETRANSA OD ON OD.MATID = D.MATID "
                                   "JOIN TRANSA O ON O.TRANSAID = OD.TRANSAID WHERE D.TRANSAID = ? AND O.TRANSAID <> ? "
                                   "AND O.FECHASENTAD IS NOT NULL") +
                        condicion + QStringLiteral(" ORDER BY D.DETRANSAID, O.TRANSAID"));
    q.bind(transaid, transaid);
    // Positions count from 0 and the entry's id fills 0 and 1, so the condition's first value goes
    // to 2.
    for (int i = 0; i < valores.size(); ++i)
        q.set(2 + i, valores.at(i));
    q.execute(c.transaccion);
    std::optional<TOtroDocumento> otro;
    if (q.next())
        otro = TOtroDocumento{q.asString(0).trimmed(), q.asString(1).trimmed(), q.asString(2).trimmed()};
    q.close();
    return otro;
}

// One line of the entry as the posting reads it.
struct TLineaEntrada {
    // Kept as QVariant so that null survives until the update: a null purchase date is replaced by
    // the header's date and null adjustments by 0, while a null cost is written as null.
    QVariant detransaId, matId, costoU, costoUNiif, fecCompra, nroCompra, provee, respons, ajustexInf, aumento,
        disminucion, ajusteaDep, depreciacion, depreciacionNiif, areadId, matIdPrincipal, leasing;
    QString codigo;
    bool componente = false;
};

// The fields are filled by position, so the order of the columns in the SELECT and of the members
// in TLineaEntrada must change together. The lines are returned complete and in document order,
// which EntrarEnBodega relies on when a component follows its principal.
std::vector<TLineaEntrada> LeerLineas(TAsiento& a) {
    db::Statement q(
        a.Empresa(),
        QStringLiteral("SELECT D.DETRANSAID, D.MATID, D.COSTOU, D.COSTOUNIIF, D.FECCOMPRA, D.NROCOMPRA, "
                       "D.PROVEE, D.RESPONS, D.AJUSTEXINF, D.AUMENTO, D.DISMINUCION, D.AJUSTEADEP, "
                       "D.DEPRECIACION, D.DEPRECIACIONNIIF, D.AREADID, D.MATIDPRINCIPAL, D.LEASING, M.CODIGO, "
                       "D.COMPONENTE FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                       "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
    q.bind(a.Transaid());
    q.execute(a.Transaccion());
    std::vector<TLineaEntrada> lineas;
    while (q.next())
        lineas.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6),
                          q.value(7), q.value(8), q.value(9), q.value(10), q.value(11), q.value(12), q.value(13),
                          q.value(14), q.value(15), q.value(16), q.asString(17).trimmed(),
                          !q.isNull(18) && q.asString(18).trimmed() == u"S"});
    return lineas;
}

// Returns the first column of the first row. No row and a null column both come back as a null
// QVariant, so callers cannot tell them apart and need only one test.
QVariant UnValor(db::Attachment& base, db::Transaction& tr, const QString& sql, const QVariantList& valores) {
    db::Statement q(base, sql);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute(tr);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.close();
    return v;
}

// An empty code returns null without a search, and an empty answer is turned into null as well, so
// callers test isNull() alone for a service that is not set or not found.
QVariant IdServicio(const TGlobalC& global, const QString& codigo) {
    if (codigo.trimmed().isEmpty())
        return {};
    return NuloSiVacio(global.BuscarCampo(codigo, QStringLiteral("SERVICIO"), QStringLiteral("SERVICIOID"),
                                          QStringLiteral("CODSERVI")));
}

// The next number of an automatic document, stored in the numbering inside the transaction that
// writes the document.
QString NumeroAutomatico(TGlobalC& global, db::Transaction& tr, const QString& documento, const QString& prefijo) {
    // The number to use is the one GrabaConsecutivo hands back, not the one proposed to it. As it
    // is stored with the caller's transaction, a rollback gives it up together with the document.
    return global.GrabaConsecutivo(tr, documento, prefijo,
                                   TGlobalC::SiguienteCodigo(global.LeeConsecutivo(documento, prefijo)));
}

// The voucher applies: the posting spans the accounting database, the entry was not made by a
// purchase and is not an opening entry.
bool ConComprobante(const TAsiento& a) {
    // Gives the same answer when posting and when reversing as long as the header is unchanged, so
    // a reversal looks for a voucher only where the posting made one. A number such as INI001 gets
    // none.
    return a.ConContable() && blanco(a.Encabezado(QStringLiteral("IMPORTADO"))) != u"S" &&
           !blanco(a.Encabezado(QStringLiteral("NUMERO"))).startsWith(QStringLiteral("INI"));
}

// What names an exit that could not be created: its service's code and the codes of the assets
// that stay in the warehouse, read outside the failed transaction.
struct TSalidaSinCrear {
    QString servicio;
    QStringList activos;
};
TSalidaSinCrear SalidaSinCrear(db::Attachment& empresa, const QString& transaid, const QVariant& servicio,
                               const QVariant& responsable) {
    // Starts from the service's id, so the message still has something to name when the reads
    // below fail.
    TSalidaSinCrear r{servicio.toString(), {}};
    try {
        db::Transaction tr(empresa, db::Isolation::ReadCommitted, true);
        // The code replaces the id only if the query succeeds; an exception leaves the id in
        // place.
        r.servicio = blanco(
            UnValor(empresa, tr, QStringLiteral("SELECT CODSERVI FROM SERVICIO WHERE SERVICIOID = ?"), {servicio}));
        // The filter on lines is the one CrearSalidaAutomatica uses to fill the exit, so the list
        // names the assets that exit would have carried. Change the two together. IS NOT DISTINCT
        // FROM lets a null responsible match null.
        db::Statement q(empresa, QStringLiteral("SELECT M.CODIGO FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                                "LEFT JOIN MATERIALSELF S ON S.MATID = D.MATID WHERE D.TRANSAID = ? "
                                                "AND D.ORIGEN = ? AND D.RESPONS IS NOT DISTINCT FROM ? AND "
                                                "S.MATIDCOMP IS NULL ORDER BY D.DETRANSAID"));
        q.bind(transaid, servicio, responsable);
        q.execute(tr);
        while (q.next())
            r.activos << q.asString(0).trimmed();
    } catch (const db::Error&) {
        // The message keeps the service's id and the database's own text.
    }
    return r;
}

// A refusal of the entry in its way: a box when interactive, a warnings-file line otherwise.
TResultadoAsiento RechazarLinea(TAsiento& a, const QString& texto) {
    // The progress window is closed first so that it does not stay up behind the box. Returning
    // the result lets a caller refuse in one statement. In a run that is not interactive the text
    // goes to the warnings file, which Asentar opens before its first check.
    a.CerrarProgreso();
    if (a.Interactivo())
        interaction::service().error(texto);
    else
        a.Global().EscribirAdvertencia(texto);
    return TResultadoAsiento::Rechazado;
}

} // namespace

// Changes nothing, whatever its name: it only decides whether the entry may go on, and true means
// stop. When posting, another posted document with one of the assets is enough to stop. When
// reversing, a document without a link in TRANSASELF stops it, and a posted exit linked to this
// entry leads to a question.
bool TAsentarEntrada::ReversarSalidasAutomaticas(const TContextoAsiento& c, const QString& transaid, bool asentar) {
    interaction::Service& ui = interaction::service();
    if (asentar) {
        const auto otro = OtroDocumento(c, transaid, {});
        if (otro)
            ui.warning(otro->Mensaje(QStringLiteral("Asentar")) + u' ');
        return otro.has_value();
    }
    // A document not made by another one holds an asset of the entry: it must be reversed first.
    if (const auto otro = OtroDocumento(c, transaid,
                                        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TRANSASELF F WHERE F.TRANSAID = "
                                                       "O.TRANSAID)"))) {
        ui.warning(otro->Mensaje(QStringLiteral("Reversar")) + u' ');
        return true;
    }
    // Its placeholder is the third of the whole statement, filled from the list passed as valores.
    const QString hija = QStringLiteral(" AND EXISTS (SELECT 1 FROM TRANSASELF F WHERE F.TRANSAID = O.TRANSAID AND "
                                        "F.TRANSAPADREID = ?)");
    // Only the first posted exit is named, though accepting removes all of them. Pending exits
    // raise no question, because OtroDocumento looks at posted documents alone, yet they are
    // deleted too. The answer is negated: No, the default button, returns true and stops the
    // reversal.
    if (const auto salida = OtroDocumento(c, transaid, hija, {transaid}))
        return !ui.confirm(salida->Mensaje(QStringLiteral("Reversar")) +
                               QStringLiteral(", se Eliminaran Todas las Salidas Automaticas Relacionadas."),
                           interaction::Button::No);
    return false;
}

// Works in two passes over the linked exits: the first checks each date and reverses the posted
// ones, the second gives back the numbers and deletes the documents. True means the reversal must
// stop, and the caller then refuses the whole posting, so what the first pass had already done is
// dropped with the transaction.
bool TAsentarEntrada::EliminarSalidasAutomaticas(const TAsiento& asiento, const QString& transaid,
                                                 const TAsientosUnidos::TRutina& reversarSalida) const {
    TGlobalC& global = m_global;
    db::Transaction& transaccion = asiento.Transaccion();
    db::Attachment& empresa = global.Datos().BDActual;
    struct Hija {
        QVariant id;
        QString numero, prefijo;
        QDate fecha;
        bool asentada;
    };
    std::vector<Hija> hijas;
    QString entrada;
    {
        // Highest number first, because the counter can step back only from its top. No filter on
        // FECHASENTAD: pending exits are wanted as well.
        db::Statement q(empresa, QStringLiteral("SELECT T.TRANSAID, T.NUMERO, T.CODPREFIJO, T.FECHA, T.FECHASENTAD, "
                                                "E.NUMERO FROM TRANSASELF F JOIN TRANSA T ON T.TRANSAID = F.TRANSAID "
                                                "JOIN TRANSA E ON E.TRANSAID = F.TRANSAPADREID "
                                                "WHERE F.TRANSAPADREID = ? ORDER BY T.NUMERO DESC"));
        q.bind(transaid);
        q.execute(transaccion);
        while (q.next()) {
            // A null prefix is held as an empty string and turned back into null when it is bound
            // further down.
            hijas.push_back({q.value(0), q.asString(1).trimmed(), q.isNull(2) ? QString() : q.asString(2).trimmed(),
                             q.asDateTime(3).date(), !q.isNull(4)});
            entrada = q.asString(5).trimmed();
        }
    }
    for (const Hija& h : hijas) {
        // The exit's own date must lie in the working period, since its reversal is posted there.
        // The progress window is hidden so that the warning is not covered by it.
        if (m_motor.FechaFueraDePeriodo(h.fecha.toString(QStringLiteral("dd/MM/yyyy")))) {
            interaction::service().hideProgress();
            interaction::service().warning(QStringLiteral("La Fecha de la Salida Automática No. ") + h.numero +
                                           QStringLiteral(" no Corresponde al Periodo y Año Seleccionados"));
            return true;
        }
        // Joined to the caller's posting: a refusal or failure there undoes the whole reversal.
        if (h.asentada && !reversarSalida(asiento, h.id.toString(), false, true))
            return true;
    }
    // Compares the prefix with IS NOT DISTINCT FROM, so exits without a prefix form a series of
    // their own.
    db::Statement posteriores(empresa, QStringLiteral("SELECT FIRST 1 1 FROM TRANSA WHERE TIPOMOV = 'SA' AND "
                                                      "CODPREFIJO IS NOT DISTINCT FROM ? AND NUMERO >= ?"));
    db::Statement borrarEnlace(empresa, QStringLiteral("DELETE FROM TRANSASELF WHERE TRANSAID = ?"));
    db::Statement borrar(empresa, QStringLiteral("DELETE FROM TRANSA WHERE TRANSAID = ?"));
    // Once false it stays false: if a later exit holds a higher number, the lower numbers of this
    // entry cannot go back either.
    bool retrocede = true;
    QStringList auditoria;
    for (const Hija& h : hijas) {
        const QString de = QStringLiteral(" de Entrada No. ") + entrada;
        auditoria << QStringLiteral("Reversar Salida Automática No. ") + h.numero + de;
        // The exit's number goes back to the series while no later exit took one. The counter is
        // locked first, so that an exit another user numbered meanwhile is seen.
        if (retrocede)
            global.EscribeConsecutivo(transaccion, QStringLiteral("SA"), h.prefijo,
                                      [&](const std::optional<QString>& guardado) {
                                          // No stored counter means there is nothing to step back,
                                          // and the remaining exits do not try again.
                                          if (!guardado) {
                                              retrocede = false;
                                              return QString();
                                          }
                                          // The search starts at the number after this exit's, so
                                          // the exit itself, not yet deleted, does not count as a
                                          // later one.
                                          posteriores.bind(h.prefijo.isEmpty() ? QVariant() : QVariant(h.prefijo),
                                                           global.SiguienteCodigo(h.numero));
                                          posteriores.execute(transaccion);
                                          // Example with exits 0011 and 0012 and the counter at
                                          // 0012: nothing from 0013 on, so the counter becomes
                                          // 0011 and 0012 is deleted; then nothing from 0012 on,
                                          // so it becomes 0010. Had another exit taken 0013, the
                                          // first search would find it and both numbers would stay
                                          // used.
                                          retrocede = !posteriores.next();
                                          posteriores.close();
                                          return retrocede ? global.RestarCodigo(h.numero) : QString();
                                      });
        // The link goes before the document it refers to. Both deletions must happen inside this
        // loop, because the next round's search would otherwise find this exit as a later one.
        borrarEnlace.bind(h.id);
        borrarEnlace.execute(transaccion);
        borrar.bind(h.id);
        borrar.execute(transaccion);
        auditoria << QStringLiteral("Borrar Salida Automática No. ") + h.numero + de;
    }
    // Logged only after the commit, so a reversal that is undone leaves no trace of deletions that
    // did not happen. The list is copied into the function because this call will have returned by
    // then; global is held by reference and must still exist.
    if (!auditoria.isEmpty())
        transaccion.afterCommit([&global, auditoria] { global.GrabarLogs(auditoria); });
    return false;
}

// Has three quiet endings with fallo untouched: no cheap lines, an exclusion its checks leave
// pending, and one posted in full. Only a database error or a posting that does not complete sets
// fallo, which Asentar turns into a failed entry.
void TAsentarEntrada::GenerarExclusionAutomatica(const TAsiento& asiento, const QString& transaid, bool asentar,
                                                 bool& fallo, bool interactivo,
                                                 const TAsientosUnidos::TRutina& asentarExclusion) const {
    if (!asentar)
        return;
    db::Transaction& transaccion = asiento.Transaccion();
    TGlobalC& global = m_global;
    db::Attachment& empresa = global.Datos().BDActual;
    // Text that is not a number, or an empty setting, reads as 0; then only lines with a cost of 0
    // or less, null included, are taken.
    const double umbral = global.LeeVariable(QStringLiteral("GAF_VREXCLUSION")).trimmed().toDouble();
    // The cheap movable lines.
    struct Linea {
        QVariant matId, costo;
    };
    std::vector<Linea> lineas;
    double total = 0;
    {
        // The limit itself is included: with 500 set, a line of 500 is excluded and one of 500.01
        // stays. A null cost counts as 0. The total is added up from these same rows, so the
        // header's COSTOT agrees with the lines written later.
        db::Statement q(empresa, QStringLiteral("SELECT D.MATID, COALESCE(D.COSTOU, 0) FROM DETRANSA D JOIN MATERIAL M "
                                                "ON M.MATID = D.MATID WHERE D.TRANSAID = ? AND COALESCE(D.COSTOU, 0) "
                                                "<= ? AND M.TIPOBIEN = 'M' ORDER BY D.DETRANSAID"));
        q.bind(transaid, umbral);
        q.execute(transaccion);
        while (q.next()) {
            lineas.push_back({q.value(0), q.value(1)});
            total += q.asDouble(1);
        }
    }
    if (lineas.empty())
        return;
    std::optional<interaction::ProgressRun> progreso;
    // The two extra steps are the captions for inserting the details and for posting.
    if (interactivo)
        progreso.emplace(QStringLiteral("Generando Exclusión"), QStringLiteral("Generando Exclusión"),
                         static_cast<int>(lineas.size()) + 2);
    QVariant prefijo, numeroEntrada, fecha, mes, destino, recibe;
    {
        // Read inside the transaction, so DESTINO is already the warehouse if PrepararLineas has
        // just put it there.
        db::Statement q(empresa, QStringLiteral("SELECT CODPREFIJO, NUMERO, FECHA, MES, DESTINO, RECIBE FROM TRANSA "
                                                "WHERE TRANSAID = ?"));
        q.bind(transaid);
        q.execute(transaccion);
        if (!q.next())
            return;
        prefijo = q.value(0);
        numeroEntrada = q.value(1);
        fecha = q.value(2);
        mes = q.value(3);
        destino = q.value(4);
        recibe = q.value(5);
    }
    const QString codPrefijo = blanco(prefijo);
    // Keeps the three signs of a failure together: the line in the file, the flag that there are
    // warnings, and fallo for the caller. It does not leave the function, so each use is followed
    // by a return.
    const auto fallar = [&](const QString& linea) {
        global.EscribirAdvertencia(linea);
        global.HayAdvertencias = true;
        fallo = true;
    };
    QString numero;
    QVariant exclusion;
    try {
        // Taken inside the try, so a failure to store the number is reported like a failure to
        // insert the header.
        numero = NumeroAutomatico(global, transaccion, QStringLiteral("EX"), codPrefijo);
        db::Statement q(empresa,
                        QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO, ANO, DETALLE, COSTOT, "
                                       "MES, ORIGEN, ENTREGA) VALUES (?, 'EX', ?, ?, ?, ?, ?, ?, ?, ?) "
                                       "RETURNING TRANSAID"));
        // The roles turn round: the entry's DESTINO becomes the exclusion's ORIGEN, and who
        // received the entry becomes who hands the assets over in ENTREGA.
        q.bind(fecha, prefijo, numero, global.AnoDeTrabajo(), QStringLiteral("entrada número:") + blanco(numeroEntrada),
               total, mes, destino, recibe);
        q.execute(transaccion);
        // RETURNING gives its row with the execution, so the id is read without next().
        exclusion = q.value(0);
    } catch (const db::Error& e) {
        fallar(QStringLiteral(" Advertencia al insertar maestro de exclusión : ") + e.message());
        return;
    }
    if (progreso)
        progreso->step(QStringLiteral("Insertando Detalles de Exclusión"));
    try {
        db::Statement q(empresa, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) VALUES (?, ?, ?)"));
        for (const Linea& l : lineas) {
            q.bind(exclusion, l.matId, l.costo);
            q.execute(transaccion);
            if (progreso)
                progreso->step();
        }
    } catch (const db::Error& e) {
        fallar(QStringLiteral(" Advertencia al insertar detalle de exclusión : ") + e.message());
        return;
    }
    if (progreso)
        progreso->step(QStringLiteral("Asentando Exclusión En Contabilidad"));
    // The progress ends here, before the checks and the posting, which receive interactivo and
    // talk to the user on their own.
    progreso.reset();
    // Refused by its own checks it stays pending; not completed otherwise it fails the entry.
    const QString id = exclusion.toString();
    if (m_motor.ValidarExclusion(TContextoAsiento{global, transaccion}, id, true, interactivo))
        return;
    // True here means not completed, the opposite of the routine that reverses exits.
    if (asentarExclusion(asiento, id, true, interactivo)) {
        fallar(QStringLiteral("Imposible generar Comprobante de Exclusión a Contabilidad: Tipo Comprobante Prefijo "
                              "Numero EX") +
               numero + QStringLiteral("\n\n"));
        return;
    }
    // Held back until the entry commits, since an entry that fails later takes this exclusion with
    // it.
    const QString auditoria = QStringLiteral("Asentar Exclusión No. ") + numero;
    transaccion.afterCommit([&global, auditoria] { global.GrabarLog(QString(), auditoria); });
}

namespace {

// An entry's header and the groups of its lines by real destination and responsible, each group
// getting one automatic exit.
struct TEntradaConSalidas {
    QVariant prefijo, numeroEntrada, fecha, areadId, bodega;
    struct TGrupo {
        QVariant servicio, responsable;
    };
    // One exit comes out of each pair. Lines for service 5 with responsible 1, 5 with 1, 5 without
    // responsible and 7 with 1 give three groups, because GROUP BY keeps null apart from 1.
    std::vector<TGrupo> grupos;
};

// Reads in a transaction of its own, which ends on return, before the exits open theirs. An entry
// that does not exist gives nullopt; one whose lines all stay in the warehouse gives a header with
// no groups.
std::optional<TEntradaConSalidas> LeerEntradaConSalidas(TGlobalC& global, const QString& transaid) {
    db::Attachment& empresa = global.Datos().BDActual;
    TEntradaConSalidas r;
    r.bodega = IdServicio(global, global.LeeVariable(QStringLiteral("GAF_SERBODEGA")));
    db::Transaction tr(empresa);
    db::Statement e(empresa,
                    QStringLiteral("SELECT CODPREFIJO, NUMERO, FECHA, AREADID FROM TRANSA WHERE TRANSAID = ?"));
    e.bind(transaid);
    e.execute(tr);
    if (!e.next())
        return std::nullopt;
    r.prefijo = e.value(0);
    r.numeroEntrada = e.value(1);
    r.fecha = e.value(2);
    r.areadId = global.ManejaAreas ? NuloSiVacio(e.value(3)) : QVariant();
    e.close();
    // The real destinations of the lines, but the components', which follow their principal.
    db::Statement q(empresa, QStringLiteral("SELECT D.ORIGEN, D.RESPONS FROM DETRANSA D LEFT JOIN MATERIALSELF S ON "
                                            "S.MATID = D.MATID WHERE D.TRANSAID = ? AND D.ORIGEN IS NOT NULL AND "
                                            "D.ORIGEN IS DISTINCT FROM ? AND S.MATIDCOMP IS NULL "
                                            "GROUP BY D.ORIGEN, D.RESPONS ORDER BY D.ORIGEN, D.RESPONS"));
    // If no warehouse is configured the value is null, and IS DISTINCT FROM then accepts each line
    // that has an ORIGEN; a plain <> would accept none.
    q.bind(transaid, r.bodega);
    q.execute(tr);
    while (q.next())
        r.grupos.push_back({q.value(0), q.value(1)});
    return r;
}

struct TSalidaCreada {
    QString numero;
    QVariant salida;
};

// Writes, in its own transaction, the automatic exit of one group of the entry; none when the entry
// is no longer posted. A database failure is thrown.
std::optional<TSalidaCreada> CrearSalidaAutomatica(TGlobalC& global, const TGLobalAC& motor,
                                                   const TEntradaConSalidas& e, const TEntradaConSalidas::TGrupo& g,
                                                   const QString& transaid, const QString& registro) {
    // Steps in order: lock the entry, take the number, write the header, the link and the lines,
    // total them, commit. Posting the exit is left to the caller, which does it in another
    // transaction.
    db::Attachment& empresa = global.Datos().BDActual;
    db::Transaction tr(empresa, global.Transaccion);
    // The entry locked while its exit is made: another user's reversal of it, which takes
    // the same lock, either sees the exit made or has left the entry pending, and then the
    // entry gets no more exits.
    db::Statement vigente(empresa, QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ? WITH LOCK"));
    vigente.bind(transaid);
    // The lock can collide with another user's, so the check runs under retryConflicts and has to
    // be repeatable as a whole: it executes, reads and closes on each try. A missing entry and a
    // null FECHASENTAD both give false. Closing the statement does not release the lock, which
    // lasts until the transaction ends.
    const bool asentada = db::retryConflicts([&] {
        vigente.execute(tr);
        const bool si = vigente.next() && !vigente.isNull(0);
        vigente.close();
        return si;
    });
    if (!asentada)
        return std::nullopt;
    // Taken only after the entry is known to be posted, so an exit that will not be made uses up
    // no number.
    const QString numero = NumeroAutomatico(global, tr, QStringLiteral("SA"), blanco(e.prefijo));
    // The receiver is sought in three places: the responsible in the lines, then the third party
    // of the destination service, then the one with NIT 00. If that one is missing too, RECIBE
    // stays null.
    QVariant recibe = NuloSiVacio(g.responsable);
    if (recibe.isNull())
        recibe = NuloSiVacio(
            UnValor(empresa, tr, QStringLiteral("SELECT TERID FROM SERVICIO WHERE SERVICIOID = ?"), {g.servicio}));
    if (recibe.isNull())
        recibe = UnValor(empresa, tr, QStringLiteral("SELECT FIRST 1 TERID FROM TERCEROS WHERE NIT = '00'"), {});
    // FECHASENTAD is written as null, so the exit is born pending. Its date and prefix are the
    // entry's, while year and month are the working ones.
    db::Statement cabecera(
        empresa, QStringLiteral("INSERT INTO TRANSA (NUMERO, FECHA, TIPOMOV, CODPREFIJO, ANO, DESTINO, RECIBE, "
                                "MES, TIPOSAL, DELSISTEMA, FECHASENTAD, DETALLE, REGISTRO, AREADID) VALUES "
                                "(?, ?, 'SA', ?, ?, ?, ?, ?, 'ES', NULL, NULL, 'Salida automatica de bienes', "
                                "?, ?) RETURNING TRANSAID"));
    cabecera.bind(numero, e.fecha, e.prefijo, global.AnoDeTrabajo(), g.servicio, recibe, global.MesTrabajo, registro,
                  e.areadId);
    cabecera.execute(tr);
    const QVariant salida = cabecera.value(0);
    // This row is what later marks the exit as made by the entry. Without it a reversal would take
    // the exit for an independent document and refuse to go on.
    db::Statement enlace(empresa, QStringLiteral("INSERT INTO TRANSASELF (TRANSAID, TRANSAPADREID) VALUES (?, ?)"));
    enlace.bind(salida, transaid);
    enlace.execute(tr);
    // ORIGEN changes meaning between the two documents: in the entry's line it holds the
    // destination and selects the group, in the exit's line it is the warehouse the asset leaves.
    // Components are left out, as they were when the groups were formed.
    db::Statement lineas(
        empresa,
        QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU, ORIGEN) SELECT ?, D.MATID, "
                       "COALESCE(D.COSTOU, 0), ? FROM DETRANSA D LEFT JOIN MATERIALSELF S ON S.MATID = D.MATID "
                       "WHERE D.TRANSAID = ? AND D.ORIGEN = ? AND D.RESPONS IS NOT DISTINCT FROM ? AND "
                       "S.MATIDCOMP IS NULL ORDER BY D.DETRANSAID"));
    lineas.bind(salida, e.bodega, transaid, g.servicio, g.responsable);
    lineas.execute(tr);
    // Needs the exit's lines in place, so it comes after the insert.
    motor.ActualizarCostoTotal(tr, salida.toString());
    // Number, header, link and lines appear to others at once, and the entry's lock is released.
    tr.commit();
    return TSalidaCreada{numero, salida};
}

// An exit that could not be created: the service it went to and the warnings-file line that says so.
struct TSalidaFallida {
    QString servicio, linea;
};

// Tells of the exits left pending and of those not created, in the warnings file (or a box without
// it); the summary of both.
QStringList AvisarSalidasPendientes(TGlobalC& global, bool enLote, const QStringList& pendientes,
                                    const std::vector<TSalidaFallida>& fallidas, const QString& numeroEntrada) {
    // With exit 0012 pending and one to service 05 not created, the summary reads "0012, sin crear
    // al Servicio 05".
    QStringList resumen = pendientes;
    for (const TSalidaFallida& f : fallidas)
        resumen << QStringLiteral("sin crear al Servicio ") + f.servicio;
    if (resumen.isEmpty())
        return resumen;
    const QString aviso =
        QStringLiteral("Salidas Automaticas pendientes por asentar: ") + resumen.join(QStringLiteral(", "));
    // In a batch the file is already open, so the first test keeps it from being opened again.
    if (!enLote && !global.AbrirAdvertencias()) {
        // Without the warnings file the user is still told which exits are missing.
        interaction::service().warning(aviso);
        return resumen;
    }
    if (!enLote)
        global.HayAdvertencias = false;
    // Pending and failed exits are written in full here; the summary serves the closing message
    // and the caller.
    for (const QString& n : pendientes)
        global.EscribirAdvertencia(QStringLiteral("La Salida Automática No. ") + n +
                                   QStringLiteral(" de la Entrada No. ") + numeroEntrada +
                                   QStringLiteral(" quedó pendiente por asentar"));
    for (const TSalidaFallida& f : fallidas)
        global.EscribirAdvertencia(f.linea);
    global.HayAdvertencias = true;
    // The batch's file stays open for the documents after this one; the batch tells of it at its end.
    if (!enLote)
        global.TerminarAdvertencias(aviso);
    return resumen;
}

// Each asset of the entry enters the warehouse (a component, its principal's place).
TResultadoAsiento EntrarEnBodega(TAsiento& a, const std::vector<TLineaEntrada>& lineas, const QVariant& bodega,
                                 const QString& titulo, TComponentes& componentes) {
    // The order for each asset is place, purchase data, both books, link to the principal,
    // components. A refusal or failure stops at that asset, with the earlier ones already changed,
    // so the caller must not commit after a result other than Completado.
    TGlobalC& global = a.Global();
    db::Transaction& tr = a.Transaccion();
    const QVariant recibe = NuloSiVacio(a.Encabezado(QStringLiteral("RECIBE")));
    // Only an entry of type CO marks its assets with RC in LEASING; for the others the column is
    // set to null.
    const QVariant tenencia =
        blanco(a.Encabezado(QStringLiteral("TIPOSAL"))) == u"CO" ? QVariant(QStringLiteral("RC")) : QVariant();
    const QVariant fecha = a.Encabezado(QStringLiteral("FECHA"));
    const QVariant contrato = a.Encabezado(QStringLiteral("CONTRATO"));
    // Used for all lines unless AreasMultinivel is on, when each line brings its own area.
    const QVariant areaEncabezado =
        global.ManejaAreas ? NuloSiVacio(a.Encabezado(QStringLiteral("AREADID"))) : QVariant();
    const TRangoAsiento& rango = a.Rango();
    db::Statement material(
        a.Empresa(),
        QStringLiteral("UPDATE MATERIAL SET FECCOMPRA = ?, NROCOMPRA = ?, PROVEEDOR = ?, VALORCOMP = ?, "
                       "EXISTENCIA = 1, AJUSTEXINF = ?, AUMENTO = ?, DISMINUCION = ?, AJUSTEADEP = ?, "
                       "DEPRECIACION = ?, DEPRECIACIONNIIF = ?, VALORCOMPNIIF = ?, CONTRATO = ? WHERE MATID = ?"));
    // Matches on MATID, so an asset keeps a single row here however often it is entered; the row
    // left by an earlier reversal is used again.
    db::Statement companero(a.Empresa(), QStringLiteral("UPDATE OR INSERT INTO MATERIALSELF (MATID, MATIDCOMP) "
                                                        "VALUES (?, ?) MATCHING (MATID)"));
    db::Statement lugarPrincipal(a.Empresa(), QStringLiteral("SELECT SERVICIOID, RESPONSABLE FROM SALAJUSTES "
                                                             "WHERE MATID = ? AND ANO = ? AND MES = ?"));
    for (const TLineaEntrada& l : lineas) { // each asset enters the warehouse
        a.Avanzar(titulo);
        QVariant servicio = bodega, responsable = recibe;
        // A component goes where its principal is this month, as the row reads at this moment. If
        // both come in the same entry, the principal must have the earlier line, or the component
        // gets the place the principal had before.
        if (l.componente) {
            lugarPrincipal.bind(l.matIdPrincipal, rango.ano, rango.mes);
            lugarPrincipal.execute(tr);
            const bool hay = lugarPrincipal.next();
            servicio = hay ? NuloSiVacio(lugarPrincipal.value(0)) : QVariant();
            responsable = hay ? NuloSiVacio(lugarPrincipal.value(1)) : QVariant();
            lugarPrincipal.close();
        }
        // Null here means that no warehouse is configured, or that a component's principal has no
        // row or no service this month.
        if (servicio.isNull())
            return RechazarLinea(a, QStringLiteral("Advertencia al Asentar, el Material ") + l.codigo +
                                        QStringLiteral(" no tiene Servicio de destino"));
        const QVariant area = global.AreasMultinivel ? NuloSiVacio(l.areadId) : areaEncabezado;
        try {
            // The order follows the placeholders of the update, not that of the line's fields:
            // VALORCOMP is fourth and VALORCOMPNIIF comes after the depreciations. The costs are
            // not passed through cero, so a null cost stays null.
            material.bind(l.fecCompra.isNull() ? fecha : l.fecCompra, l.nroCompra, l.provee, l.costoU,
                          cero(l.ajustexInf), cero(l.aumento), cero(l.disminucion), cero(l.ajusteaDep),
                          cero(l.depreciacion), cero(l.depreciacionNiif), l.costoUNiif, contrato, l.matId);
            material.execute(tr);
            // Shared by both books, so an asset cannot end up in different places in the two. Its
            // four placeholders come first in the value list and the cost follows as the fifth.
            const QString lugar = QStringLiteral("SERVICIOID = ?, ENSERVICIO = 'N', LEASING = ?, "
                                                 "RESPONSABLE = ?, AREADID = ?, ");
            a.ActualizarRango(QStringLiteral("SALAJUSTES"), lugar + QStringLiteral("VALORCOMP = ?"),
                              {servicio, tenencia, responsable, area, l.costoU}, l.matId);
            a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), lugar + QStringLiteral("VALORCOMPNIIF = ?"),
                              {servicio, tenencia, responsable, area, l.costoUNiif}, l.matId);
            // Depends on the principal being filled, not on the component mark. A filled MATIDCOMP
            // also keeps the asset out of the automatic exits, whose queries ask for it to be
            // null.
            if (!l.matIdPrincipal.isNull()) {
                companero.bind(l.matId, l.matIdPrincipal);
                companero.execute(tr);
            }
        } catch (const db::Error& e) {
            return a.FallarMaterial(l.codigo, e);
        }
        // Runs after the asset's own rows are up to date; false ends the posting as failed.
        if (!componentes.Crear(l.detransaId))
            return TResultadoAsiento::Fallido;
    }
    return TResultadoAsiento::Completado;
}

// Each asset of the entry back to the system's service, on reversal.
TResultadoAsiento VolverAlSistema(TAsiento& a, const std::vector<TLineaEntrada>& lineas, const QString& titulo,
                                  TComponentes& componentes) {
    TGlobalC& global = a.Global();
    db::Transaction& tr = a.Transaccion();
    // Looked up once for all the lines; the reversal does not return assets to the place they held
    // before the entry.
    const QVariant sistema = IdServicio(global, QStringLiteral("00"));
    db::Statement material(
        a.Empresa(),
        QStringLiteral("UPDATE MATERIAL SET FECCOMPRA = NULL, NROCOMPRA = NULL, PROVEEDOR = NULL, CONTRATO = "
                       "NULL, VALORCOMP = 0, EXISTENCIA = 0, VALORCOMPNIIF = 0, AJUSTEXINF = 0, AUMENTO = 0, "
                       "DISMINUCION = 0, AJUSTEADEP = 0, DEPRECIACION = 0, DEPRECIACIONNIIF = 0 WHERE MATID = ?"));
    // Empties the link but keeps the row, which the queries for exits read the same as no row.
    db::Statement companero(a.Empresa(), QStringLiteral("UPDATE MATERIALSELF SET MATIDCOMP = NULL WHERE MATID = ?"));
    for (const TLineaEntrada& l : lineas) { // each asset back to the system's service
        a.Avanzar(titulo);
        // Tested inside the loop so that the message can name an asset; an entry without lines
        // therefore passes.
        if (sistema.isNull())
            return RechazarLinea(a, QStringLiteral("Advertencia al Reversar, el Material ") + l.codigo +
                                        QStringLiteral(" no tiene el Servicio del Sistema 00"));
        try {
            material.bind(l.matId);
            material.execute(tr);
            // Responsible and area are cleared in the text itself, so only the service and LEASING
            // are bound, against five values when posting.
            const QString lugar = QStringLiteral("SERVICIOID = ?, ENSERVICIO = 'N', LEASING = ?, "
                                                 "RESPONSABLE = NULL, AREADID = NULL, ");
            // Comes from the line, not from the header, so each asset gets back the LEASING its
            // line holds.
            const QVariant tenencia = NuloSiVacio(l.leasing);
            a.ActualizarRango(QStringLiteral("SALAJUSTES"), lugar + QStringLiteral("VALORCOMP = 0"),
                              {sistema, tenencia}, l.matId);
            a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), lugar + QStringLiteral("VALORCOMPNIIF = 0"),
                              {sistema, tenencia}, l.matId);
            if (!l.matIdPrincipal.isNull()) {
                companero.bind(l.matId);
                companero.execute(tr);
            }
        } catch (const db::Error& e) {
            return a.FallarMaterial(l.codigo, e);
        }
        if (!componentes.Eliminar(l.detransaId))
            return TResultadoAsiento::Fallido;
    }
    return TResultadoAsiento::Completado;
}

// The lines' origin values and reinstated mark, and the entry sent to the warehouse, on posting.
void PrepararLineas(TAsiento& a, const QString& id, const QVariant& bodega, const QVariant& destino) {
    // Runs before LeerLineas, so the lines are read with whatever is stored here.
    a.ValoresOrigen({{"ORIGENGC", "GCMATID"}, {"LEASING", "LEASING"}});
    // A failure here fails the posting: the lines would keep a mark their assets do not have.
    a.EjecutarSentencia(QStringLiteral("UPDATE DETRANSA DE SET DE.REINTEGRADO = (SELECT IIF(M.REINTEGRADO = 'S', "
                                       "'S', 'N') FROM MATERIAL M WHERE M.MATID = DE.MATID) WHERE DE.TRANSAID = ?"),
                        {id});
    // An entry addressed to service 7 with warehouse 1 ends with DESTINO 1 and ORIGEN 7 in its
    // lines, and that 7 later yields the automatic exit. If it was already addressed to the
    // warehouse, or had no destination, the lines keep the ORIGEN they came with.
    if (!bodega.isNull() && blanco(destino) != blanco(bodega)) { // the entry goes to the warehouse
        a.EjecutarSentencia(QStringLiteral("UPDATE TRANSA SET DESTINO = ? WHERE TRANSAID = ?"), {bodega, id});
        if (!destino.isNull())
            a.EjecutarSentencia(QStringLiteral("UPDATE DETRANSA SET ORIGEN = ? WHERE TRANSAID = ?"), {destino, id});
    }
}

} // namespace

// Each group stands alone: one that cannot be created or posted does not stop the next. Returns
// the summary of what was left undone, empty when there was nothing to do or all exits were
// posted.
QStringList TAsentarEntrada::GenerarSalidasAutomaticas(const QString& transaid, bool interactivo) const {
    TGlobalC& global = m_global;
    db::Attachment& empresa = global.Datos().BDActual;
    // The same rule as a posting's warnings file: a batch run holding it open keeps its lines.
    const bool enLote = !interactivo && global.AdvertenciasAbiertas();
    const std::optional<TEntradaConSalidas> entrada = LeerEntradaConSalidas(global, transaid);
    if (!entrada || entrada->grupos.empty())
        return {};
    const QString registro = QStringLiteral("Salida Automatica de la entrada ") + blanco(entrada->numeroEntrada);
    QStringList pendientes;
    std::vector<TSalidaFallida> fallidas;
    const QString generando = QStringLiteral("Generando Salidas Automaticas...");
    int hechas = 0;
    for (const TEntradaConSalidas::TGrupo& g : entrada->grupos) {
        // Each exit's posting shows its own progress: the run's is shown again for the next group.
        std::optional<interaction::ProgressRun> progreso;
        progreso.emplace(generando, generando, static_cast<int>(entrada->grupos.size()));
        // Brings the new window up to where the last one stood: for the third of five groups it is
        // stepped twice.
        for (int i = 0; i < hechas; ++i)
            progreso->step();
        // Counted before the attempt, so a group that fails still moves the progress on.
        ++hechas;
        std::optional<TSalidaCreada> creada;
        try {
            // No exit means that the entry was reversed meanwhile; the remaining groups would meet
            // the same, so the loop ends.
            creada = CrearSalidaAutomatica(global, m_motor, *entrada, g, transaid, registro);
            if (!creada)
                break;
        } catch (const db::Error& e) {
            // The group is left without its exit, its assets in the warehouse: told with the
            // pending ones, and the next group follows.
            const TSalidaSinCrear sinCrear = SalidaSinCrear(empresa, transaid, g.servicio, g.responsable);
            // The line is composed now, while the database's own text is at hand, and written
            // later by AvisarSalidasPendientes.
            fallidas.push_back({sinCrear.servicio,
                                QStringLiteral("No se pudo crear la Salida Automática al Servicio ") +
                                    sinCrear.servicio + QStringLiteral(" de la Entrada No. ") +
                                    blanco(entrada->numeroEntrada) +
                                    QStringLiteral("; sus activos siguen en la bodega: ") +
                                    sinCrear.activos.join(QStringLiteral(", ")) + QStringLiteral(". ") + e.message()});
            continue;
        }
        // Taken down before the exit is posted, so the two progress windows do not overlap.
        progreso.reset();
        // Each exit is posted on its own; one its checks refuse stays pending and linked.
        // Inside a batch run the exits post as its documents do, into the file the batch holds.
        if (!m_motor.AsentarSalida(creada->salida.toString(), true, !enLote))
            pendientes << creada->numero;
    }
    return AvisarSalidasPendientes(global, enLote, pendientes, fallidas, blanco(entrada->numeroEntrada));
}

// The posting body returns a result at each way out, and Ejecutar receives it; the exits are made
// outside that body. The order inside is fixed: checks, preparation of the lines or removal of the
// exits, voucher, assets, and the marks last.
bool TAsentarEntrada::Asentar(const QString& transaid, bool asentar, bool interactivo,
                              const TAsientosUnidos& unidos) const {
    TGlobalC& global = m_global;
    TAsiento asiento(global, QStringLiteral("EN"), transaid, asentar, interactivo, true);
    const TResultadoAsiento resultado = asiento.Ejecutar([&](TAsiento& a) {
        // Opened before the first check, because a refusal may have to be written to it.
        if (!a.AbrirAdvertencias())
            return TResultadoAsiento::Rechazado;
        const QString id = a.Transaid();
        db::Transaction& tr = a.Transaccion();
        const QVariant bodega = IdServicio(global, global.LeeVariable(QStringLiteral("GAF_SERBODEGA")));
        // Read before PrepararLineas redirects the entry, which needs the original destination for
        // the lines.
        const QVariant destino = a.Encabezado(QStringLiteral("DESTINO"));
        // Every check before anything is changed.
        if (ReversarSalidasAutomaticas(a.Contexto(), id, asentar)) // other documents holding its assets
            return TResultadoAsiento::Rechazado;
        // On reversal the chain's one check, the posted automatic exits, is the question just
        // answered: they are reversed inside this transaction.
        if (asentar && m_motor.ValidarEntrada(a.Contexto(), id, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        if (!a.TerceroActivo(a.Encabezado(QStringLiteral("RECIBE"))))
            return TResultadoAsiento::Rechazado;
        if (!asentar) {
            // Asked only when the entry's destination is not the warehouse; No is the default and
            // refuses the reversal before anything is changed.
            if (blanco(destino) != blanco(bodega) &&
                !interaction::service().confirm(QStringLiteral("Al reversar la entrada el sistema creara la "
                                                               "correspondiente salida a servicio, esta seguro de "
                                                               "reversarla?"),
                                                interaction::Button::No))
                return TResultadoAsiento::Rechazado;
            // One written-off asset is enough to refuse, and the first in line order is named. It
            // is looked for before the exits are touched.
            db::Statement baja(a.Empresa(), QStringLiteral("SELECT FIRST 1 M.CODIGO FROM DETRANSA D JOIN MATERIAL M ON "
                                                           "M.MATID = D.MATID WHERE D.TRANSAID = ? AND M.FEC_BAJA IS "
                                                           "NOT NULL ORDER BY D.DETRANSAID"));
            baja.bind(id);
            baja.execute(tr);
            if (baja.next()) // an asset written off since
                return RechazarLinea(a, QStringLiteral("Advertencia al actualizar el Material esta dado de baja : ") +
                                            baja.asString(0).trimmed());
            baja.close();
            if (EliminarSalidasAutomaticas(a, id, unidos.salida)) // its automatic exits, inside the reversal
                return TResultadoAsiento::Rechazado;
        } else {
            // Only when posting: a reversal must find the lines as the posting left them.
            PrepararLineas(a, id, bodega, destino);
        }
        // Read after the preparation or the removal of the exits, so the values are the current
        // ones of this transaction.
        const std::vector<TLineaEntrada> lineas = LeerLineas(a);
        const QString titulo = QStringLiteral("Asentando Entrada");
        a.Progreso(titulo, titulo, static_cast<int>(lineas.size()) + 1);
        // Comes before the assets are changed, in both directions, so a refused voucher ends the
        // run with the books still untouched.
        if (ConComprobante(a)) {
            a.Avanzar(QStringLiteral("Generando Comprobante"));
            if (!m_motor.GenerarComprobanteEntrada(tr, id, asentar, interactivo)) {
                a.CerrarProgreso();
                return TResultadoAsiento::Rechazado;
            }
        }
        // One object serves all the lines of the run and works in the posting's transaction.
        TComponentes componentes(global, tr);
        if (asentar) {
            const TResultadoAsiento r = EntrarEnBodega(a, lineas, bodega, titulo, componentes);
            if (r != TResultadoAsiento::Completado)
                return r;
            // The entry is marked as posted once its assets are in, and before the exclusion that
            // takes some of them out again.
            a.MarcarAsentado();
            a.EjecutarSentencia(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = 'S' WHERE TRANSAID = ?"), {id});
            const QString tipoSal = blanco(a.Encabezado(QStringLiteral("TIPOSAL")));
            // Entries of type CO or TF skip the exclusion; a blank type does not.
            if (tipoSal != u"CO" && tipoSal != u"TF") { // the automatic exclusion of cheap movables
                bool fallo = false;
                GenerarExclusionAutomatica(a, id, true, fallo, interactivo, unidos.exclusion);
                // A failed exclusion fails the entry too, since both share the transaction.
                if (fallo)
                    return TResultadoAsiento::Fallido;
            }
            a.MovimientosImputacion(m_motor);
        } else {
            const TResultadoAsiento r = VolverAlSistema(a, lineas, titulo, componentes);
            if (r != TResultadoAsiento::Completado)
                return r;
            a.MarcarConMovimientos(m_motor); // the summary while the entry still reads as posted
        }
        a.Avanzar();
        a.CerrarProgreso();
        return TResultadoAsiento::Completado;
    });
    // The exits lock the entry and look for its FECHASENTAD from other transactions, so they can
    // start only once the posting is committed. Exits left pending do not change the result
    // returned.
    if (asentar && Completado(resultado))
        GenerarSalidasAutomaticas(transaid, interactivo); // after the commit
    return NoCompletado(resultado);
}

bool TMotorEntrada::AsentarEntrada(const QString& transaid, bool asentar, bool interactivo) const {
    // The two routines answer in opposite ways: the one for exits returns true when it completed,
    // the one for exclusions true when it did not, as this method itself does. Both receive the
    // entry's posting as caller, so their work joins its transaction.
    return TAsentarEntrada(Estado(), Frente())
        .Asentar(
            transaid, asentar, interactivo,
            {.salida =
                 [this](const TAsiento& llamador, const QString& id, bool asentarSalida, bool interactivoSalida) {
                     return Frente().AsentarSalidaEn(&llamador, id, asentarSalida, interactivoSalida);
                 },
             .exclusion =
                 [this](const TAsiento& llamador, const QString& id, bool asentarExclusion, bool interactivoExclusion) {
                     return Frente().AsentarExclusionEn(&llamador, id, asentarExclusion, interactivoExclusion);
                 }});
}

// Runs the same step that follows a posting, for an entry that is already posted; for a pending
// one no exit is created.
QStringList TMotorEntrada::GenerarSalidasAutomaticas(const QString& transaid, bool interactivo) const {
    return TAsentarEntrada(Estado(), Frente()).GenerarSalidasAutomaticas(transaid, interactivo);
}
