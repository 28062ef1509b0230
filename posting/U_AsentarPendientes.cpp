/*
 * Posts pending documents one at a time in a single unattended run. Ejecutar reads the selection
 * into memory, finds each document's kind by its code and hands both to Asentar, which checks,
 * posts through the routine stored in the kind, and logs. The kinds table evens out the engine's
 * routines, which disagree on whether true means success. The warnings file and the
 * HayAdvertencias flag of TGlobalC are shared with the code called, so Ejecutar clears the flag
 * first and sets it to the whole run's outcome before TerminarAdvertencias.
 */
#include "posting/U_AsentarPendientes.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

#include <QDate>

#include <utility>

namespace {

using TRutina = bool (TGLobalAC::*)(const QString&, bool, bool) const;

// A routine that answers true when it completed the posting.
std::function<bool(const QString&)> Completa(const TGLobalAC& motor, TRutina rutina) {
    // The engine is captured by reference and must outlive every kind built on it. The two
    // constants are the routine's asentar (post, not reverse) and interactivo (off).
    return [&motor, rutina](const QString& transaid) { return (motor.*rutina)(transaid, true, false); };
}
// A routine that answers true when it did not.
std::function<bool(const QString&)> NoCompleta(const TGLobalAC& motor, TRutina rutina) {
    // The negation matters: AsentarTraslado, for one, returns true when the posting was not
    // completed. Wrapped by Completa instead, a refused transfer would be logged as posted and a
    // completed one would get a warning line.
    return [&motor, rutina](const QString& transaid) { return !(motor.*rutina)(transaid, true, false); };
}

} // namespace

std::vector<TTipoPendiente> TiposPendientes(const TGLobalAC& motor) {
    // The texts are read as UTF-8 because some carry accents, as "Asentar Exclusión No. " does.
    auto tipo = [](const char* tipomov, const char* etiqueta, const char* derecho,
                   std::function<bool(const QString&)> r, const char* auditoria, const char* advertencia) {
        TTipoPendiente t;
        t.tipomov = QString::fromLatin1(tipomov);
        t.etiqueta = QString::fromUtf8(etiqueta);
        t.derecho = QString::fromLatin1(derecho);
        t.asentar = std::move(r);
        t.auditoria = QString::fromUtf8(auditoria);
        t.advertencia = QString::fromUtf8(advertencia);
        return t;
    };
    std::vector<TTipoPendiente> tipos{
        tipo("EN", "Entrada No ", "197", NoCompleta(motor, &TGLobalAC::AsentarEntrada), "Asentar Entrada No. ",
             " Entrada Numero "),
        tipo("SA", "Salida No ", "137", Completa(motor, &TGLobalAC::AsentarSalida), "Asentar Salida No. ",
             " Salida Numero "),
        tipo("EX", "Exclusion No ", "167", NoCompleta(motor, &TGLobalAC::AsentarExclusion), "Asentar Exclusión No. ",
             " Exclusion Numero "),
        tipo("TR", "Traslado No ", "147", NoCompleta(motor, &TGLobalAC::AsentarTraslado), "Asentar Traslado No. ",
             " Traslado Numero "),
        tipo("VD", "Aumento/Disminucion No ", "207", NoCompleta(motor, &TGLobalAC::AsentarAumentoDisminucion),
             "Asentar Aumento/Disminucion No. ", " Aumento/Disminucion "),
        tipo("CG", "Cambio Grupo Contable No. ", "217", NoCompleta(motor, &TGLobalAC::AsentarReclasificacion),
             "Asentar Cambio Grupo Contable No. ", " Cambio Grupo Contable No. "),
        tipo("RE", "Reintegro No. ", "227", NoCompleta(motor, &TGLobalAC::AsentarReintegro), "Asentar Reintegro No. ",
             " Reintegro No. "),
    };
    // These flags go by position: 0 is EN and 1 is SA. A kind inserted ahead of them would take
    // over their flags.
    tipos[0].totalizar = true;
    tipos[0].refrescaFicha = true;
    tipos[1].refrescaFicha = true;
    return tipos;
}

// The engine is used twice: the kinds' routines are bound to it, and m_motor keeps it for the
// period check and the total.
TAsentarPendientes::TAsentarPendientes(TGlobalC& global, const TGLobalAC& motor, TRefrescoPendientes refresco)
    : TAsentarPendientes(global, motor, TiposPendientes(motor), std::move(refresco)) {}

// Both references are kept, not copied, so global and motor must outlive this object.
TAsentarPendientes::TAsentarPendientes(TGlobalC& global, const TGLobalAC& motor, std::vector<TTipoPendiente> tipos,
                                       TRefrescoPendientes refresco)
    : m_global(global), m_motor(motor), m_tipos(std::move(tipos)), m_refresco(std::move(refresco)) {}

QStringList TAsentarPendientes::Tipos() const {
    QStringList codigos;
    for (const TTipoPendiente& t : m_tipos)
        codigos << t.tipomov;
    return codigos;
}

bool TAsentarPendientes::ActualizarTot(const QString& transaid) const {
    m_motor.ActualizarCostoTotal(transaid);
    return true;
}

// The pointer goes into m_tipos, which does not change after construction. The comparison is
// exact, which is why Seleccion trims TIPOMOV; an unknown code gives null.
const TTipoPendiente* TAsentarPendientes::Tipo(const QString& tipomov) const {
    for (const TTipoPendiente& t : m_tipos)
        if (t.tipomov == tipomov)
            return &t;
    return nullptr;
}

std::vector<TAsentarPendientes::TPendiente> TAsentarPendientes::Seleccion(const QStringList& tipos,
                                                                          bool periodoActual) const {
    // Left empty only for the working month with nothing ticked, and then no TIPOMOV condition is
    // added.
    const QStringList elegidos = tipos.isEmpty() && !periodoActual ? Tipos() : tipos;
    QString sql = QStringLiteral("SELECT TRANSAID, TIPOMOV, NUMERO, FECHA FROM TRANSA WHERE FECHASENTAD IS NULL");
    // The upper bound is exclusive, so a document of the month's last day counts whatever its
    // time. For month 12 of 2023 the bounds are 1 December 2023 and 1 January 2024.
    if (periodoActual)
        sql += QStringLiteral(" AND FECHA >= ? AND FECHA < ?");
    if (!elegidos.isEmpty()) {
        QStringList marcas;
        for (qsizetype i = 0; i < elegidos.size(); ++i)
            marcas << QStringLiteral("?");
        sql += QStringLiteral(" AND TIPOMOV IN (") + marcas.join(QStringLiteral(", ")) + u')';
    }
    sql += QStringLiteral(" ORDER BY FECHA, NUMERO");
    db::Statement q(m_global.Datos().BDActual, sql);
    // Markers are filled in the order the text adds them: EN and SA in the working month give
    // four, the two dates at 0 and 1 and the codes at 2 and 3.
    int marca = 0;
    if (periodoActual) {
        const QDate primero(m_global.AnoTrabajo.toInt(), m_global.PeriodoActual().toInt(), 1);
        q.set(marca++, QDateTime(primero, QTime(0, 0)));
        q.set(marca++, QDateTime(primero.addMonths(1), QTime(0, 0)));
    }
    for (const QString& t : elegidos)
        q.set(marca++, t);
    q.execute();
    // All rows are copied out before the first posting, so no cursor over TRANSA is open here
    // while the routines change it.
    std::vector<TPendiente> documentos;
    while (q.next())
        documentos.push_back({q.asString(0), q.asString(1).trimmed(), q.isNull(2) ? QString() : q.asString(2).trimmed(),
                              q.asDateTime(3).date().toString(QStringLiteral("dd/MM/yyyy"))});
    return documentos;
}

bool TAsentarPendientes::Asentar(const TTipoPendiente& tipo, const TPendiente& documento) {
    // A refusal here comes before anything is written for the document.
    if (!m_global.ConsultaPermiso(tipo.derecho) || m_motor.FechaFueraDePeriodo(documento.fecha))
        return false;
    // The total is rewritten before the routine runs, so the routine finds the new one.
    if (tipo.totalizar)
        ActualizarTot(documento.transaid);
    if (!tipo.asentar(documento.transaid))
        return false;
    // Reached only after a completed posting; salida 45 is logged as "Asentar Salida No. 45".
    m_global.GrabarLog(tipo.derecho, tipo.auditoria + documento.numero);
    if (tipo.refrescaFicha && m_refresco.ficha)
        m_refresco.ficha();
    return true;
}

void TAsentarPendientes::Ejecutar(const QStringList& tipos, bool periodoActual) {
    m_global.HayAdvertencias = false;
    // Without a warnings file nothing is read or posted.
    if (!m_global.AbrirAdvertencias())
        return;
    std::vector<TPendiente> documentos;
    try {
        documentos = Seleccion(tipos, periodoActual);
    } catch (const db::Error& e) {
        // Nothing has been posted yet, but the file is already open and has to be closed on this
        // way out too.
        m_global.CerrarAdvertencias();
        interaction::service().error(e.message());
        return;
    }
    // Gathered apart from the shared flag, which a later posting could change.
    bool advertencias = false;
    {
        // The inner block ends the progress display before the closing message appears.
        interaction::ProgressRun progreso(QStringLiteral("Asentando Pendientes"), QString(),
                                          static_cast<int>(documentos.size()));
        for (const TPendiente& documento : documentos) {
            // A document of an unknown kind is passed over yet still counts as a step, since the
            // total is the number of documents read.
            if (const TTipoPendiente* tipo = Tipo(documento.tipomov)) {
                progreso.setItem(tipo->etiqueta + documento.numero);
                // A document that is not posted does not stop the run; the next one is still
                // tried.
                if (!Asentar(*tipo, documento)) {
                    m_global.EscribirAdvertencia(tipo->advertencia + documento.numero);
                    advertencias = true;
                }
                // A completed posting may have left lines too (an entry's pending automatic exits).
                advertencias = advertencias || m_global.HayAdvertencias;
            }
            progreso.step();
        }
    }
    m_global.CerrarAdvertencias();
    if (m_refresco.documentos)
        m_refresco.documentos();
    interaction::service().information(QStringLiteral("Proceso de Asentar pendientes ha finalizado."));
    // The shared flag now speaks for the whole run, not just for its last document.
    m_global.HayAdvertencias = advertencias;
    m_global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Asentar Pendientes."));
}
