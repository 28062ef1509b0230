/*
 * Posts or reverses one document (asentar / reversar) inside a single transaction that either
 * keeps the whole posting or none of it. Ejecutar opens or joins the transaction, locks and checks
 * the TRANSA header, runs the body given by the document's kind, then confirms; the helpers below
 * are what such a body calls to mark lines, change balances from the working month on and set the
 * posting date. Nested postings find the open transaction through the shared AsientoAbierto and
 * work under a savepoint of it, so the outermost one decides the commit. Statements are cached by
 * their SQL text for one attempt, and engine errors are turned into a result plus a message, shown
 * in a window or written to the warnings file.
 */
#include "posting/U_Asentamiento.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

#include <QDate>

#include <algorithm>

namespace {

const QString kDosLineas = QStringLiteral("\n\n");

} // namespace

// Looks the kind up by its trimmed code and builds the two refusals used when the document is
// already in the requested state, plus the prefix for an error that reaches Ejecutar.
TTextosAsiento TTextosAsiento::DelTipo(const QString& tipomov) {
    // Each kind's words before " por otro Usuario", as its forms have always said them.
    static const char* const tipos[][3] = {
        {"EN", "Entrada Asentada", "Entrada Reversada"},
        {"SA", "Salida Asentada", "Salida Reversada"},
        {"TR", "Traslado Asentado", "Traslado Reversado"},
        {"TB", "Traslado Asentado", "Traslado Reversado"},
        {"TC", "Traslado Asentado", "Traslado Reversado"},
        {"CR", "Cambio de Responsable Asentado", "Cambio de Responsable Reversado"},
        {"AV", "Avaluo Asentado", "Avaluo Reversado"},
        {"EX", "Exclusión Asentada", "Exclusion Reversada"},
        {"VD", "Aumento/Disminucion Asentada", "Aumento/Disminucion Reversada"},
        {"DE", "Deterioro Asentado", "Deterioro Reversado"},
        {"CG", "Reclasificacion Asentada", "Reclasificacion Reversada"},
        {"RE", "Reintegro Asentada", "Reintegro Reversada"},
        {"UB", "Cambio de Ubicación asentado", "Cambio de Ubicación Reversado"},
        {"SN", "Saldo NIIF Asentado", "Saldo NIIF Reversado"},
        {"CE", "Cambio de Estimación Asentado", "Cambio de Estimación Reversado"},
        {"CS", "Confirmacion de Salida Asentada", "Confirmacion de Salida Reversada"},
        {"RB", "Reactivacion de Salida Asentada", "Reactivacion de Salida Reversada"},
    };
    const QString tipo = tipomov.trimmed();
    const QString otro = QStringLiteral(" por otro Usuario");
    for (const auto& t : tipos) {
        if (tipo != QLatin1String(t[0]))
            continue;
        // The transfers name their failed statements; the other kinds give their prefixes where
        // they catch them.
        QString falla;
        // Transfers get a prefix here because Fallar puts it before the engine's message; with an
        // empty one Fallar shows the message alone.
        if (tipo == u"TR" || tipo == u"TB")
            falla = QStringLiteral("Advertencia al Asentar el Traslado ");
        else if (tipo == u"TC")
            falla = QStringLiteral("Advertencia al Asentar el Traslado de Componentes ");
        // The table holds UTF-8 bytes with accented letters, hence fromUtf8 for the words, while
        // the codes compared above are plain Latin-1.
        return {QString::fromUtf8(t[1]) + otro, QString::fromUtf8(t[2]) + otro, falla};
    }
    // A kind outside the table gets empty texts, not an error.
    return {};
}

// Takes the first year and month of the balances a posting touches from the working period.
TRangoAsiento TRangoAsiento::DelPeriodo(const TEstadoAsiento& estado) {
    return {estado.AnoDeTrabajo(), estado.PeriodoActual()};
}

// Builds the filter "from this month on, across years", without the rows of month 00. For 2024 and
// "05" it takes 2024 from 05 on plus all of 2025 and later; with conElMes false it starts after
// 05. Months are compared as two-digit text, so they must keep their leading zero. The three
// placeholders are filled in the order that Valores gives.
QString TRangoAsiento::Condicion(const QString& alias, bool conElMes) const {
    const QString p = alias.isEmpty() ? QString() : alias + u'.';
    return p + QStringLiteral("MES <> '00' AND (") + p + QStringLiteral("ANO >= ? OR (") + p +
           QStringLiteral("ANO = ? AND ") + p + (conElMes ? QStringLiteral("MES >= ?))") : QStringLiteral("MES > ?))"));
}

// Values for the placeholders of Condicion, in their order: next year, working year, month. For
// 2024 and "05" they are 2025, 2024, "05".
QVariantList TRangoAsiento::Valores() const {
    // The later years as from the next one: the engine's scan of the (ANO, MES) index reads every
    // row of a year that a "greater than" leaves out before leaving it out.
    return {ano + 1, ano, mes};
}

// Binds the three values from position `desde` and returns the next free position, so that a
// caller can go on binding: from 1 it fills 1, 2 and 3 and returns 4.
int TRangoAsiento::Enlazar(db::Statement& sentencia, int desde) const {
    for (const QVariant& v : Valores())
        sentencia.set(desde++, v);
    return desde;
}

// Joins the transaction that another posting left open in AsientoAbierto, or else opens its own.
// When it joins, conContable has no effect: whether the accounting database takes part was settled
// by whoever opened the transaction.
TTransaccionAsiento::TTransaccionAsiento(TGlobalC& global, bool conContable)
    : m_global(global), m_transaccionAnterior(global.AsientoAbierto.transaccion),
      m_profundidadAnterior(global.AsientoAbierto.profundidad) {
    TDatosC& datos = global.Datos();
    if (m_transaccionAnterior) {
        Unirse(*m_transaccionAnterior, m_profundidadAnterior);
        return;
    }
    if (conContable) {
        // One transaction over both databases, so that the voucher and the company's rows are
        // committed or rolled back together.
        m_propia = std::make_unique<db::Transaction>(datos.BDActual, datos.BDContable, global.Transaccion);
        m_transaccion = m_propia.get();
    } else {
        m_propia = std::make_unique<db::Transaction>(datos.BDActual, global.Transaccion);
        m_transaccion = m_propia.get();
    }
    m_profundidad = m_profundidadAnterior + 1;
    // Published last, once the transaction exists: postings started from here on find it and join.
    // If opening throws, AsientoAbierto is still as it was, which matters because the destructor
    // does not run for a half-built object.
    m_global.AsientoAbierto = {m_transaccion, m_profundidad};
}

// Joins the transaction of a known caller. What AsientoAbierto held is kept so that the destructor
// can put it back.
TTransaccionAsiento::TTransaccionAsiento(TTransaccionAsiento& llamador)
    : m_global(llamador.m_global), m_transaccionAnterior(llamador.m_global.AsientoAbierto.transaccion),
      m_profundidadAnterior(llamador.m_global.AsientoAbierto.profundidad) {
    Unirse(*llamador.m_transaccion, llamador.m_profundidad);
}

// Enters another posting's transaction under a savepoint, so that a failure here undoes this
// posting's work and leaves the caller's earlier changes in place.
void TTransaccionAsiento::Unirse(db::Transaction& transaccion, int profundidadLlamador) {
    m_transaccion = &transaccion;
    m_profundidad = profundidadLlamador + 1;
    // The depth makes the name unique among nested postings: under an outermost one at depth 1 the
    // savepoint is ASIENTO2, and one nested in that is ASIENTO3. A repeated name would replace the
    // outer savepoint.
    m_savepoint = QStringLiteral("ASIENTO%1").arg(m_profundidad);
    // Set before AsientoAbierto changes: if the engine refuses the savepoint, the constructor
    // throws and the shared state still describes the caller.
    Savepoint(QStringLiteral("SAVEPOINT "));
    m_unida = true;
    m_global.AsientoAbierto = {m_transaccion, m_profundidad};
}

// Rolls back whatever was not confirmed, then gives AsientoAbierto back to the enclosing posting.
// Nested objects must therefore be destroyed in the reverse order of their creation.
TTransaccionAsiento::~TTransaccionAsiento() {
    Deshacer();
    m_global.AsientoAbierto = {m_transaccionAnterior, m_profundidadAnterior};
}

bool TTransaccionAsiento::ConContable() const noexcept {
    return m_transaccion->second() != nullptr;
}

// Runs the order with this posting's savepoint name on the company database and, when it takes
// part, on the accounting one, so both stay at the same point. The orders passed in end in a space
// because the name is appended directly.
void TTransaccionAsiento::Savepoint(const QString& orden) const {
    for (db::Attachment* base : {&m_transaccion->attachment(), m_transaccion->second()}) {
        if (!base)
            continue;
        db::Statement s(*base, orden + m_savepoint);
        s.execute(*m_transaccion);
    }
}

// An own transaction is committed. A joined one just releases its savepoint: its changes stay
// pending and still depend on the outer commit.
void TTransaccionAsiento::Confirmar() {
    if (m_terminada)
        return;
    if (m_propia)
        m_propia->commit();
    else
        Savepoint(QStringLiteral("RELEASE SAVEPOINT "));
    // Reached only if the commit or release did not throw; after a failure the destructor
    // therefore still rolls back.
    m_terminada = true;
}

// Does nothing after Confirmar or an earlier call, so the destructor can call it unconditionally.
// The flag is raised before the rollback, which is thus attempted once even if it fails.
void TTransaccionAsiento::Deshacer() noexcept {
    if (m_terminada)
        return;
    m_terminada = true;
    if (m_propia) {
        m_propia->abandon();
        return;
    }
    try {
        Savepoint(QStringLiteral("ROLLBACK TO SAVEPOINT "));
    } catch (const db::Error&) {
        // The caller's transaction is lost as well; its own rollback follows.
    }
}

TAsiento::TAsiento(TGlobalC& global, const QString& tipomov, QString transaid, bool asentar, bool interactivo,
                   bool conComprobante)
    : TAsiento(global, TTextosAsiento::DelTipo(tipomov), std::move(transaid), asentar, interactivo, conComprobante) {}

// The range of months is taken here from the working period, so a later change of that period does
// not move a posting already built.
TAsiento::TAsiento(TGlobalC& global, TTextosAsiento textos, QString transaid, bool asentar, bool interactivo,
                   bool conComprobante)
    : m_global(global), m_textos(std::move(textos)), m_transaid(std::move(transaid).trimmed()), m_asentar(asentar),
      m_interactivo(interactivo), m_conComprobante(conComprobante), m_rango(TRangoAsiento::DelPeriodo(global)) {}

// Drops the cached statements and the progress window explicitly, whatever the order in which the
// members are declared.
TAsiento::~TAsiento() {
    m_sentencias.clear();
    m_progreso.reset();
}

QString TAsiento::Accion() const {
    return m_asentar ? QStringLiteral("Asentar") : QStringLiteral("Reversar");
}

TContextoAsiento TAsiento::Contexto() const {
    return {m_global, Transaccion()};
}

// Valid only while an attempt of Ejecutar is running: the transaction is created at its start and
// reset at its end, and outside that span this throws.
db::Transaction& TAsiento::Transaccion() const {
    if (!m_transaccion)
        throw db::Error(QStringLiteral("El asiento no tiene transacción abierta"));
    return m_transaccion->Transaccion();
}

db::Attachment& TAsiento::Empresa() const {
    return m_global.Datos().BDActual;
}

// Asks whether the accounting database is part of this transaction, not whether it is connected: a
// statement on it outside the common transaction would not be undone with the posting.
db::Attachment& TAsiento::Contable() const {
    if (!ConContable())
        throw db::Error(QStringLiteral("El asiento no incluye la base de datos contable"));
    return m_global.Datos().BDContable;
}

bool TAsiento::ConContable() const {
    return m_transaccion && m_transaccion->ConContable();
}

// Runs the posting from start to end: connection check, transaction, header, `cuerpo`,
// confirmation, messages. The body is called only with the header locked and in the right state,
// and its changes are kept only if it returns Completado. A db::Error that escapes it becomes a
// result through Fallar. The body must tolerate running twice, since a row in limbo restarts the
// attempt.
TResultadoAsiento TAsiento::Ejecutar(const TCuerpo& cuerpo) {
    TResultadoAsiento resultado = TResultadoAsiento::Fallido;
    TDatosC& datos = m_global.Datos();
    // With the integration on, a kind that writes a voucher does not go on
    // without the accounting database; the connection is tried once more (it shows its own
    // failure).
    const bool integracion = m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")) == u"S";
    // Nested postings skip this check, since the databases they work on were fixed when the outer
    // transaction was opened.
    if (integracion && !datos.BDContable.isOpen() && m_conComprobante && !m_llamador &&
        !m_global.AsientoAbierto.transaccion) {
        m_global.ConectarContable();
        m_global.ContaConectada = datos.BDContable.isOpen();
        if (!datos.BDContable.isOpen())
            return TResultadoAsiento::Rechazado;
    }
    // A row left in limbo by a workstation stopped in the middle of a commit: the recovery runs
    // once and the posting starts over; a second meeting refuses it.
    for (m_intentoLimbo = 0;; ++m_intentoLimbo) {
        // Everything read in the previous attempt is forgotten, since the data may have changed
        // between the two transactions.
        m_limbo = false;
        m_encabezado.clear();
        m_anosPosteriores.clear();
        try {
            // A caller with an open transaction is joined directly. Otherwise the other
            // constructor may still join the one published in AsientoAbierto.
            m_transaccion =
                m_llamador && m_llamador->m_transaccion
                    ? std::make_unique<TTransaccionAsiento>(*m_llamador->m_transaccion)
                    : std::make_unique<TTransaccionAsiento>(m_global, integracion && datos.BDContable.isOpen());
            resultado = LeerEncabezado();
            if (resultado == TResultadoAsiento::Completado)
                resultado = cuerpo(*this);
            // The cached statements are released before the transaction they ran in ends.
            m_sentencias.clear();
            // The limbo flag is checked as well as the result, so that a body which met a limbo
            // row and went on is not committed.
            if (resultado == TResultadoAsiento::Completado && !m_limbo)
                m_transaccion->Confirmar();
        } catch (const db::Error& e) {
            // The transaction is still alive here on purpose: FallarPorOtro asks it whether it was
            // joined before choosing between a silent restart and a message.
            resultado = Fallar(m_textos.falla, e);
        }
        m_sentencias.clear();
        // Read before the reset below destroys the object that knows it.
        const bool unida = m_transaccion && m_transaccion->Unida();
        m_transaccion.reset(); // rolls back what was not confirmed
        // A joined posting cannot start over by itself, because its transaction belongs to the
        // caller. An own one gets a single restart: attempt 0 may recover, attempt 1 ends in any
        // case.
        if (!m_limbo || unida || m_intentoLimbo > 0)
            break;
        RecuperarLimbo();
    }
    // An interactive run that wrote warnings tells so and opens the file.
    CerrarProgreso();
    // m_advertencias is set only by the run that opened the file, so a document inside a batch
    // does not close the batch's file.
    if (m_advertencias && m_interactivo)
        m_global.TerminarAdvertencias(
            QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el Documento. ") + u'\n' +
            QStringLiteral("Corrijalos e Intententelo de Nuevo"));
    return resultado;
}

// Locks the document's row and checks that it is in the opposite state to the one requested. The
// lock lasts until the transaction ends, so no one else can post or reverse the document
// meanwhile.
TResultadoAsiento TAsiento::LeerEncabezado() {
    db::Statement q(Empresa(), QStringLiteral("SELECT * FROM TRANSA WHERE TRANSAID = ? WITH LOCK"));
    q.bind(m_transaid);
    // Another user posting the same document holds the row: wait for him, then read what he left.
    // A holder that kept it past the bounded wait ends the posting.
    db::retryConflicts([&] { q.execute(Transaccion()); });
    const bool existe = q.next();
    if (existe)
        for (int i = 0; i < q.columnCount(); ++i)
            m_encabezado.insert(q.layout().column(i).name.toUpper(), q.value(i));
    q.close();
    const bool asentado = existe && !m_encabezado.value(QStringLiteral("FECHASENTAD")).isNull();
    // Posting refuses a document that already has FECHASENTAD, and reversing refuses one without
    // it. A row that no longer exists gets the same refusal.
    if (!existe || asentado == m_asentar)
        return Rechazar(m_asentar ? m_textos.asentadoOtro : m_textos.reversadoOtro);
    return TResultadoAsiento::Completado;
}

// Prepares the warnings file for the body and returns false, after telling the user, when it
// cannot be created. m_advertencias records that this run owns the file and has to finish it in
// Ejecutar.
bool TAsiento::AbrirAdvertencias() {
    m_global.HayAdvertencias = false;
    // Inside a batch run the file is the batch's: the lines of the documents before stay in it.
    if (!m_interactivo && m_global.AdvertenciasAbiertas())
        return true;
    if (!m_global.AbrirAdvertencias()) {
        interaction::service().warning(QStringLiteral("No se puede generar el Archivo de temporal"));
        return false;
    }
    m_advertencias = true;
    return true;
}

// Ends the posting for a rule of the document rather than a failure. The progress window is closed
// before the message. A run without a user writes the text to the warnings file instead, so a
// batch does not stop at a window.
TResultadoAsiento TAsiento::Rechazar(const QString& texto) {
    CerrarProgreso();
    if (m_interactivo)
        interaction::service().warning(texto);
    else
        m_global.EscribirAdvertencia(texto);
    return TResultadoAsiento::Rechazado;
}

// Like Rechazar but with an error message, and the caller chooses the result to return.
TResultadoAsiento TAsiento::Error(const QString& texto, TResultadoAsiento resultado) {
    CerrarProgreso();
    if (m_interactivo)
        interaction::service().error(texto);
    else
        m_global.EscribirAdvertencia(texto);
    return resultado;
}

bool TAsiento::TerceroActivo(const QVariant& terid) const {
    return m_global.TerceroActivo(terid);
}

// Header value by column name in any case; an invalid QVariant when the header has no such column
// or was not read.
QVariant TAsiento::Encabezado(const QString& columna) const {
    return m_encabezado.value(columna.toUpper());
}

// Makes one mark per pair (line column, balance column) that copies the asset's balance of the
// posting month into the line. The same source is given twice: as a subquery on alias DE that
// works in a plain UPDATE, and as table and column names from which TFuenteMarcas can build a
// join. A line without a balance row gets NULL either way.
std::vector<TMarcaLinea> TAsiento::MarcasOrigen(std::initializer_list<std::pair<const char*, const char*>> pares,
                                                const QString& tabla) const {
    std::vector<TMarcaLinea> marcas;
    for (const auto& [linea, saldo] : pares)
        marcas.push_back({.columna = QString::fromLatin1(linea),
                          .expresion = QStringLiteral("(SELECT S.") + QLatin1String(saldo) + QStringLiteral(" FROM ") +
                                       tabla +
                                       QStringLiteral(" S WHERE S.MATID = DE.MATID AND S.MES = ? AND S.ANO = ?)"),
                          .valores = {m_rango.mes, m_rango.ano},
                          .tablaSaldo = tabla,
                          .columnaSaldo = QString::fromLatin1(saldo)});
    return marcas;
}

// Copies the asset's REINTEGRADO into the line as 'S' or 'N', a NULL counting as 'N'. `expresion`
// reads MATERIAL by itself and `delActivo` is the same formula for when the asset is already
// joined as M.
TMarcaLinea TAsiento::MarcaReintegrado() {
    return {.columna = QStringLiteral("REINTEGRADO"),
            .expresion = QStringLiteral("(SELECT IIF(M.REINTEGRADO = 'S', 'S', 'N') FROM MATERIAL M WHERE M.MATID = "
                                        "DE.MATID)"),
            .delActivo = QStringLiteral("IIF(M.REINTEGRADO = 'S', 'S', 'N')")};
}

void TAsiento::ValoresOrigen(std::initializer_list<std::pair<const char*, const char*>> pares, const QString& tabla) {
    // A line column the kind does not keep fails its own mark only: the reversal then restores
    // what the line holds.
    MarcarLineas(MarcasOrigen(pares, tabla));
}

void TAsiento::ReintegradoDelActivo() {
    MarcarLineas({MarcaReintegrado()});
}

namespace {

// The marks that read a row of the line's asset take it from the document's lines joined once to
// those rows (X): each balance table once (S0, S1, …, of the posting month and working year), the
// asset (M) once. The other marks keep their own expression. Empty when the marks read fewer rows
// on their own.
struct TFuenteMarcas {
    QString sql;
    QVariantList valores;
    // Sorts the marks into balance columns, asset columns and the rest, and composes a single
    // MERGE for them. An empty `sql` tells MarcarLineas to use the plain UPDATE.
    static TFuenteMarcas De(const std::vector<TMarcaLinea>& marcas, const TRangoAsiento& rango,
                            const QString& transaid) {
        QStringList tablas, columnas, asignaciones;
        QVariantList valores;
        bool conActivo = false;
        for (const TMarcaLinea& m : marcas) {
            // Numbered by the columns gathered so far, so each joined value gets its own name (V0,
            // V1, …) even if two balance tables share a column name.
            const QString valor = QStringLiteral("V") + QString::number(columnas.size());
            if (!m.columnaSaldo.isEmpty()) {
                if (!tablas.contains(m.tablaSaldo))
                    tablas << m.tablaSaldo;
                columnas << QStringLiteral("S") + QString::number(tablas.indexOf(m.tablaSaldo)) + u'.' +
                                m.columnaSaldo + QStringLiteral(" AS ") + valor;
            } else if (!m.delActivo.isEmpty()) {
                conActivo = true;
                // With a left join a missing asset would come out as 'N'; the test on MATID makes
                // it NULL, as the subquery of the plain UPDATE does.
                columnas << QStringLiteral("IIF(M.MATID IS NULL, NULL, ") + m.delActivo + QStringLiteral(") AS ") +
                                valor;
            } else {
                // These expressions refer to DE, which is also the alias of the MERGE target, so
                // they serve unchanged in both statements.
                asignaciones << m.columna + QStringLiteral(" = ") + m.expresion;
                valores += m.valores;
                continue;
            }
            asignaciones << m.columna + QStringLiteral(" = X.") + valor;
        }
        // The join pays when it reads fewer rows than the marks' own reads: one per row read, one
        // more for the line it writes.
        if (columnas.size() <= tablas.size() + (conActivo ? 1 : 0) + 1)
            return {};
        TFuenteMarcas f;
        f.sql = QStringLiteral("MERGE INTO DETRANSA DE USING (SELECT D.DETRANSAID, ") +
                columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM DETRANSA D");
        // Left joins, so that a line whose asset has no balance row of the month is still updated,
        // with NULL. The aliases follow the positions used above in the column list.
        for (int i = 0; i < tablas.size(); ++i) {
            const QString alias = QStringLiteral("S") + QString::number(i);
            f.sql += QStringLiteral(" LEFT JOIN ") + tablas.at(i) + u' ' + alias + QStringLiteral(" ON ") + alias +
                     QStringLiteral(".MATID = D.MATID AND ") + alias + QStringLiteral(".MES = ? AND ") + alias +
                     QStringLiteral(".ANO = ?");
            f.valores << rango.mes << rango.ano;
        }
        if (conActivo)
            f.sql += QStringLiteral(" LEFT JOIN MATERIAL M ON M.MATID = D.MATID");
        f.sql += QStringLiteral(" WHERE D.TRANSAID = ?) X ON DE.DETRANSAID = X.DETRANSAID WHEN MATCHED THEN UPDATE "
                                "SET ") +
                 asignaciones.join(QStringLiteral(", "));
        // Positional values must follow the text of the statement: month and year of each joined
        // table, then the document, then those of the marks with their own expression in SET.
        f.valores << transaid;
        f.valores += valores;
        return f;
    }
};

} // namespace

// Writes all the marks in one statement when it can. If that fails, each mark is written
// separately, so a column that cannot be written costs only its own mark when ignorarFalla allows
// it; any other failure is thrown to the caller.
void TAsiento::MarcarLineas(const std::vector<TMarcaLinea>& marcas) {
    const auto escribir = [&](std::vector<TMarcaLinea>::const_iterator desde,
                              std::vector<TMarcaLinea>::const_iterator hasta) {
        QStringList asignaciones;
        QVariantList valores;
        for (auto m = desde; m != hasta; ++m) {
            asignaciones << QStringLiteral("DE.") + m->columna + QStringLiteral(" = ") + m->expresion;
            valores += m->valores;
        }
        // The document goes last among the values because its placeholder is in the WHERE, after
        // those of the assignments.
        EjecutarSentencia(QStringLiteral("UPDATE DETRANSA DE SET ") + asignaciones.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE DE.TRANSAID = ?"),
                          valores << m_transaid);
    };
    if (marcas.empty())
        return;
    try {
        if (const TFuenteMarcas fuente = TFuenteMarcas::De(marcas, m_rango, m_transaid); !fuente.sql.isEmpty())
            EjecutarSentencia(fuente.sql, fuente.valores);
        else
            escribir(marcas.begin(), marcas.end());
        return;
    } catch (const db::Error&) {
        // Repeating a lone mark that may fail would be pointless. A lone mark that may not fail
        // goes on to the loop, where the repeated error is thrown.
        if (marcas.size() == 1 && marcas.front().ignorarFalla)
            return;
        // One of the marks cannot be written: each is written on its own below.
    }
    for (auto m = marcas.begin(); m != marcas.end(); ++m) {
        try {
            escribir(m, m + 1);
        } catch (const db::Error&) {
            if (!m->ignorarFalla)
                throw;
        }
    }
}

// Returns the prepared statement for this text, creating it on first use on the company database.
// Values should therefore be bound and not written into the SQL, or each asset would prepare a new
// one. If the preparation throws, the empty entry stays and the next call tries again.
db::Statement& TAsiento::Sentencia(const QString& sql) {
    auto& s = m_sentencias[sql];
    if (!s)
        s = std::make_unique<db::Statement>(Empresa(), sql);
    return *s;
}

// Binds by position from 0, so `valores` must match the placeholders of the text in number and
// order.
void TAsiento::EjecutarSentencia(const QString& sql, const QVariantList& valores) {
    db::Statement& s = Sentencia(sql);
    for (int i = 0; i < valores.size(); ++i)
        s.set(i, valores.at(i));
    s.execute(Transaccion());
}

// Runs `cuerpo` on the server once for each distinct asset of the document, in a single round
// trip. The body is PSQL and can use :ACTIVO and :DOCUMENTO; `entradas` declares its further
// parameters, each with its "= ?", and `valores` gives theirs in the same order, after the
// document that is bound first.
void TAsiento::PorCadaActivo(const QString& entradas, const QVariantList& valores, const QString& cuerpo) {
    EjecutarSentencia(QStringLiteral("EXECUTE BLOCK (DOCUMENTO TYPE OF COLUMN DETRANSA.TRANSAID = ?") +
                          (entradas.isEmpty() ? QString() : QStringLiteral(", ") + entradas) +
                          // The assets are told apart by a sort of the document's own lines, not by
                          // walking the index of every line's asset.
                          QStringLiteral(") AS DECLARE VARIABLE ACTIVO TYPE OF COLUMN DETRANSA.MATID; BEGIN FOR SELECT "
                                         "DISTINCT MATID + 0 FROM DETRANSA WHERE TRANSAID = :DOCUMENTO INTO :ACTIVO "
                                         "DO BEGIN ") +
                          cuerpo + QStringLiteral(" END END"),
                      QVariantList{m_transaid} + valores);
}

// Tells whether the table has rows of years after the working one, asking the engine once per
// table and attempt. A body that adds rows of a later year has to do so before the first question
// about that table.
bool TAsiento::AnosPosteriores(const QString& tabla) {
    // The provisional `true` is what remains if the query throws: it leads to the longer
    // condition, which is correct with or without later years.
    auto [posteriores, nueva] = m_anosPosteriores.try_emplace(tabla, true);
    if (nueva) {
        // From the next year on, so that the year index is entered past the working year's rows
        // rather than walked through all of them.
        db::Statement& q =
            Sentencia(QStringLiteral("SELECT FIRST 1 1 FROM ") + tabla + QStringLiteral(" WHERE ANO >= ?"));
        q.bind(m_rango.ano + 1).execute(Transaccion());
        posteriores->second = q.next();
        q.close();
    }
    return posteriores->second;
}

// Gives the range condition and appends its values to `valores`. The caller must already have
// added the values of the placeholders that come earlier in its SQL. When no later years exist,
// the short form on one year replaces the OR; it needs no test for '00', as a month from '01' on
// leaves that row out by itself.
QString TAsiento::CondicionRango(const QString& tabla, QVariantList& valores, const QString& alias) {
    const QString p = alias.isEmpty() ? QString() : alias + u'.';
    if (AnosPosteriores(tabla)) {
        valores << m_rango.Valores();
        return m_rango.Condicion(alias);
    }
    valores << m_rango.ano << m_rango.mes;
    return p + QStringLiteral("ANO = ? AND ") + p + QStringLiteral("MES >= ?");
}

// Applies the assignments to an asset's balances from the working month on. The values are bound
// as the text reads: assignments, asset, range. For asset 7, month "05" of 2024, no later years
// and no assignment values, they are 7, 2024, "05".
void TAsiento::ActualizarRango(const QString& tabla, const QString& asignaciones, const QVariantList& valores,
                               const QVariant& matid) {
    QVariantList v = valores;
    v << matid;
    const QString rango = CondicionRango(tabla, v);
    EjecutarSentencia(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones +
                          QStringLiteral(" WHERE MATID = ? AND ") + rango,
                      v);
}

// Sets the depreciation to zero from the working month on, keeping the rows, and does the same in
// the NIIF balances when asked.
void TAsiento::AnularDepreciacionPosterior(const QVariant& matid, bool niif) {
    ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("DEPRECIACION = 0"), {}, matid);
    if (niif)
        ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("DEPRECIACION = 0"), {}, matid);
}

namespace {

// The month "hasta" as the upper bound of the rows of the working year a posting reads, never
// before the range's first month `desde`: the closing row "13" belongs to the year's last month.
QString LimiteMes(const QString& hasta, const QString& desde) {
    // Text that is not a number gives 0, hence "00", which the lower bound then raises to `desde`.
    // Other cases: "8" gives "08", "12" gives "13", and "03" with `desde` "05" gives "05". The
    // comparison is on text, which is why the month is padded to two digits.
    const int mes = hasta.toInt();
    return std::max(mes >= 12 ? QStringLiteral("13") : QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), desde);
}

} // namespace

// Clears the depreciation from the working month up to `hasta`, within the working year.
// AnularDepreciacionDespues covers the rest with the same limit, so the two neither overlap nor
// leave a gap: with working month "05" and "08", this one takes 05 to 08 and the other 09 onwards.
void TAsiento::AnularDepreciacionHasta(const QVariant& matid, const QString& hasta) {
    Sentencia(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 0 WHERE MATID = ? AND ANO = ? AND MES >= ? AND MES "
                             "<= ? AND MES <> '00'"))
        .bind(matid, m_rango.ano, m_rango.mes, LimiteMes(hasta, m_rango.mes))
        .execute(Transaccion());
}

void TAsiento::AnularDepreciacionDespues(const QVariant& matid, const QString& hasta) {
    // A range whose month is the limit itself, used with conElMes false so that it starts after
    // it. With "12" the limit is "13", and what remains is the following years.
    const TRangoAsiento despues{m_rango.ano, LimiteMes(hasta, m_rango.mes)};
    db::Statement& s = Sentencia(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 0 WHERE MATID = ? AND ") +
                                 despues.Condicion({}, false));
    s.set(0, matid);
    // From position 1, since the asset holds position 0.
    despues.Enlazar(s, 1);
    s.execute(Transaccion());
}

// Sets or clears the posting date. The test on FECHASENTAD in the WHERE repeats the check of
// LeerEncabezado at the moment of writing, so the document cannot change state twice.
void TAsiento::MarcarAsentado() {
    db::Statement& s =
        m_asentar ? Sentencia(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ? AND FECHASENTAD IS "
                                             "NULL"))
                  : Sentencia(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL WHERE TRANSAID = ? AND FECHASENTAD "
                                             "IS NOT NULL"));
    if (m_asentar)
        s.bind(QDate::currentDate(), m_transaid);
    else
        s.bind(m_transaid);
    s.execute(Transaccion());
    // No row changed means the document is gone or already in the requested state; the exception
    // makes Ejecutar roll everything back.
    if (s.affectedRows() != 1)
        throw db::Error(m_asentar ? m_textos.asentadoOtro : m_textos.reversadoOtro);
}

void TAsiento::MovimientosImputacion(const TGLobalAC& motor) {
    motor.RecalcularMovimientosImputacion(Transaccion(), m_transaid,
                                          m_asentar ? QStringLiteral("asentar") : QStringLiteral("reversar"));
}

// The reversal takes the steps in mirrored order: movements are recalculated while the document
// still has its posting date and its lines their CONTABILIZADO, and only then are both cleared.
// Keep these orders when adding a step.
void TAsiento::MarcarConMovimientos(const TGLobalAC& motor) {
    if (m_asentar) {
        MarcarAsentado();
        MovimientosImputacion(motor);
    } else {
        MovimientosImputacion(motor);
        EjecutarSentencia(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"), {m_transaid});
        MarcarAsentado();
    }
}

namespace {

QString NumeroDocumento(const QString& numero) {
    return numero.isEmpty() ? QString() : QStringLiteral(" No. ") + numero;
}

// Another connection held a row of the posting past the bounded wait.
QString TextoOcupado(const QString& numero) {
    return QStringLiteral("Otra conexión tiene en uso el documento") + NumeroDocumento(numero) +
           QStringLiteral(" o uno de sus activos. No se guardó ningún cambio; inténtelo de nuevo en unos momentos.");
}

// A row of the posting stays locked by a commit another workstation left half done.
QString TextoLimbo(const QString& numero) {
    return QStringLiteral("El documento") + NumeroDocumento(numero) +
           QStringLiteral(" o uno de sus activos quedó bloqueado por una operación que otra estación dejó "
                          "interrumpida, y no se pudo liberar. No se guardó ningún cambio; vuelva a abrir la "
                          "empresa o inténtelo de nuevo en unos momentos.");
}

} // namespace

// The number for the messages. When the failure came before the header was read, it is looked up
// in a separate transaction, independent of the one that failed; any error there just leaves the
// number out.
QString TAsiento::NumeroDelDocumento() const {
    QString numero = m_encabezado.value(QStringLiteral("NUMERO")).toString().trimmed();
    if (numero.isEmpty() && !m_transaid.isEmpty()) {
        try {
            db::Transaction lectura(Empresa(), db::Isolation::PastLimbo);
            db::Statement q(Empresa(), QStringLiteral("SELECT NUMERO FROM TRANSA WHERE TRANSAID = ?"));
            q.bind(m_transaid);
            q.execute(lectura);
            if (q.next())
                numero = q.asString(0).trimmed();
        } catch (const db::Error&) {
            // The message goes without the number.
        }
    }
    return numero;
}

// Handles the two failures caused by other connections, a row in limbo and an update conflict.
// Returns nothing for any other error, which the caller then reports in its own way.
std::optional<TResultadoAsiento> TAsiento::FallarPorOtro(const db::Error& error) {
    if (error.isRecordInLimbo()) {
        m_limbo = true;
        // The first meeting of an own posting runs the recovery and starts over, silently.
        if (m_intentoLimbo == 0 && m_transaccion && !m_transaccion->Unida())
            return TResultadoAsiento::Fallido;
        // The engine's own text goes to the notes for support, while the user reads a plain
        // explanation with the document number.
        m_global.AnotarAdvertencia(error.engineText());
        return Error(TextoLimbo(NumeroDelDocumento()), TResultadoAsiento::Fallido);
    }
    if (error.isUpdateConflict()) {
        m_global.AnotarAdvertencia(error.engineText());
        return Error(TextoOcupado(NumeroDelDocumento()), TResultadoAsiento::Fallido);
    }
    return std::nullopt;
}

// Tries to resolve the transactions left in limbo in both databases where connected. Failures are
// only noted: the restarted attempt will meet the row again if it is still blocked, and reports it
// then.
void TAsiento::RecuperarLimbo() noexcept {
    TDatosC& datos = m_global.Datos();
    for (db::Attachment* base : {&datos.BDActual, &datos.BDContable}) {
        if (!base->isOpen())
            continue;
        try {
            const db::Services::LimboOutcome resultado = db::Services::recoverLimbo(*base);
            for (const QString& linea : resultado.unresolved)
                m_global.AnotarAdvertencia(linea);
        } catch (const db::Error& e) {
            m_global.AnotarAdvertencia(e.engineText());
        }
    }
}

// Turns an engine error into the result Fallido and its message, the prefix separated from it by a
// blank line. Conflicts and limbo are tried first, so their own texts and the restart take
// precedence over the prefix.
TResultadoAsiento TAsiento::Fallar(const QString& prefijo, const db::Error& error) {
    if (const std::optional<TResultadoAsiento> r = FallarPorOtro(error))
        return *r;
    CerrarProgreso();
    const QString texto = prefijo.isEmpty() ? error.message() : prefijo + kDosLineas + error.message();
    if (m_interactivo)
        interaction::service().error(texto);
    else
        m_global.EscribirAdvertencia(texto);
    return TResultadoAsiento::Fallido;
}

// For bodies that catch errors asset by asset. It goes through FallarPorOtro like Fallar, so a
// limbo row caught inside such a loop still leads to the recovery; the body has to return this
// result.
TResultadoAsiento TAsiento::FallarMaterial(const QString& codigo, const db::Error& error) {
    if (const std::optional<TResultadoAsiento> r = FallarPorOtro(error))
        return *r;
    CerrarProgreso();
    const QString texto = QStringLiteral("Advertencia al actualizar el Material : ") + codigo + kDosLineas;
    if (m_interactivo)
        interaction::service().error(texto + error.message());
    else
        m_global.EscribirAdvertencia(texto);
    return TResultadoAsiento::Fallido;
}

// Opens the progress window in interactive runs only; a new call replaces the previous window.
void TAsiento::Progreso(const QString& mensaje, const QString& item, int maximo) {
    if (m_interactivo)
        m_progreso = std::make_unique<interaction::ProgressRun>(mensaje, item, maximo);
}

// Without a window it does nothing, so bodies can call it in batch runs as well.
void TAsiento::Avanzar(const QString& item) {
    if (!m_progreso)
        return;
    if (item.isEmpty())
        m_progreso->step();
    else
        m_progreso->step(item);
}

void TAsiento::CerrarProgreso() {
    m_progreso.reset();
}
