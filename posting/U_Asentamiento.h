#pragma once
// The posting contract: what every posting routine of the movement documents shares.
//
// A routine of TGLobalAC posts (asentar true) or reverses (false) one document, given its
// TRANSAID, reports its refusals and failures in boxes when interactivo is true and as lines of
// the warnings file otherwise, and answers in the fixed sense of its kind: true means completed
// for CR, AV and CE (Completado), not completed for every other kind (NoCompletado). Its caller
// writes the audit row only for a completed posting, after the commit. Written on this contract
// a routine reads:
//
//   bool TGLobalAC::AsentarTraslado(const QString& transaid, bool asentar, bool interactivo) const {
//       TAsiento asiento(Estado(), QStringLiteral("TR"), transaid, asentar, interactivo);
//       return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
//           if (ValidarTraslado(a.Contexto(), transaid, asentar, interactivo)) // the kind's checks
//               return TResultadoAsiento::Rechazado;
//           const QVariant servicio = a.Encabezado(asentar ? "DESTINO" : "ORIGEN");
//           for (const QVariant& matid : activos)
//               a.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("SERVICIOID = ?"),
//                                 {servicio}, matid);               // the balance rows
//           a.MarcarAsentado();                                     // the document's stamp
//           return TResultadoAsiento::Completado;                   // commit
//       }));
//   }
//
// Ejecutar opens the posting transaction first: over the company's and the accounting
// attachment when the accounting integration is on, the company's alone otherwise; a posting
// run inside another one (UnirA) joins the caller's, and one started by a caller outside the
// engine that holds a posting transaction open on the session joins that one. It then reads the header with a row lock:
// a document another user posted (when posting) or reversed (when reversing) meanwhile is
// refused with the kind's "... por otro Usuario" text and nothing is written. The body runs the
// kind's steps with the transaction; Ejecutar commits it when the body answers Completado and
// rolls it back otherwise, so that the document, its lines, the assets, the balance rows,
// the movement summary, the voucher and TRANSA.ELIMINAR change together or not at all. A
// database error the body does not catch is reported with the kind's failure prefix and the
// error in capitals, and ends the posting as failed. Every routine the body calls (checks,
// movement summary, calculators, voucher builders) takes Contexto() or Transaccion() as its
// argument and never commits; none of them looks for an open posting on the session.
//
// The shared steps are the members below; the kind's own statements use Transaccion() and
// Empresa() / Contable() directly, prepared once and bound.

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Attachment;
class Error;
class Statement;
class Transaction;
} // namespace db
namespace interaction {
class ProgressRun;
}
class TEstadoAsiento;
class TGLobalAC;
class TGlobalC;

// What a check, a voucher builder or a posting step works with: what it uses of the session and
// the transaction it reads and writes in (the posting's; a check run on its own reads in one of
// its own).
struct TContextoAsiento {
    TEstadoAsiento& estado;
    db::Transaction& transaccion;
};

// A column of a document's lines (alias DE) set from an expression over the line, its markers
// bound from `valores`; a failure of the mark on its own is ignored with `ignorarFalla`. A mark
// whose expression reads one row of the line's asset may say so, so that the marks of a document
// read each such row once: `columnaSaldo` of its balance row of the posting month and working
// year in `tablaSaldo`, or `delActivo`, an expression over its asset (alias M); the value is null
// when the line's asset has no such row, as the expression gives.
struct TMarcaLinea {
    QString columna;
    QString expresion;
    QVariantList valores = {};
    bool ignorarFalla = true;
    QString tablaSaldo = {};
    QString columnaSaldo = {};
    QString delActivo = {};
};

// How a posting ended.
enum class TResultadoAsiento {
    Completado, // committed
    Rechazado,  // a check, a third party or a condition of the kind refused it; nothing changed
    Fallido,    // a statement failed; rolled back
};

// The routines' answers in their two fixed senses.
inline bool Completado(TResultadoAsiento r) {
    return r == TResultadoAsiento::Completado;
}
inline bool NoCompletado(TResultadoAsiento r) {
    return r != TResultadoAsiento::Completado;
}

// What a posting says in its kind's words: the refusals when another user got there first, and
// the prefix of a failed statement (the error follows after two line breaks, in capitals).
struct TTextosAsiento {
    QString asentadoOtro;
    QString reversadoOtro;
    QString falla;
    // The texts of a document kind (TIPOMOV "TR", "EN", "SA" …); empty texts for an unknown kind.
    static TTextosAsiento DelTipo(const QString& tipomov);
};

// The posting range of an asset: its balance rows whose MES is not "00" and whose month falls
// on or after the posting month of the working year (the working month with "00" read as "01"
// and "13" as "12"). Opening rows are never part of it.
struct TRangoAsiento {
    int ano = 0;
    QString mes; // "01" … "12"
    static TRangoAsiento DelPeriodo(const TEstadoAsiento& estado);
    // The condition on a balance table's MES and ANO, with three markers; `alias` prefixes the
    // columns ("S" gives "S.MES"). Without `conElMes` only the months after the posting month.
    QString Condicion(const QString& alias = {}, bool conElMes = true) const;
    // The condition's three values, in the order of its markers.
    QVariantList Valores() const;
    // Binds the condition's three values from marker `desde` on; the next free marker.
    int Enlazar(db::Statement& sentencia, int desde) const;
};

// The transaction of one posting, or of a posting and the postings it calls.
class TTransaccionAsiento {
public:
    // Opens the posting transaction over the company's attachment and, when `conContable`, the
    // accounting one; while a caller outside the engine holds a posting transaction open on the
    // session it joins that one instead (a savepoint marks where the joined posting began).
    TTransaccionAsiento(TGlobalC& global, bool conContable);
    // Joins the caller's posting transaction, a savepoint marking where the joined posting began.
    explicit TTransaccionAsiento(TTransaccionAsiento& llamador);
    // Not confirmed: rolled back (joined: back to where it began).
    ~TTransaccionAsiento();
    TTransaccionAsiento(const TTransaccionAsiento&) = delete;
    TTransaccionAsiento& operator=(const TTransaccionAsiento&) = delete;

    db::Transaction& Transaccion() const noexcept { return *m_transaccion; }
    bool Unida() const noexcept { return m_unida; }
    bool ConContable() const noexcept;
    // Commits (joined: keeps what the joined posting did for its caller to commit).
    void Confirmar();
    void Deshacer() noexcept;

private:
    // Joins `transaccion`, opened by a posting that runs at depth `profundidadLlamador`.
    void Unirse(db::Transaction& transaccion, int profundidadLlamador);
    void Savepoint(const QString& orden) const;

    TGlobalC& m_global;
    std::unique_ptr<db::Transaction> m_propia;
    db::Transaction* m_transaccion = nullptr;
    // The session's open posting before this one began.
    db::Transaction* m_transaccionAnterior = nullptr;
    int m_profundidadAnterior = 0;
    // How many postings run in the transaction, this one included.
    int m_profundidad = 1;
    QString m_savepoint;
    bool m_unida = false;
    bool m_terminada = false;
};

// One run of a posting routine.
class TAsiento {
public:
    using TCuerpo = std::function<TResultadoAsiento(TAsiento&)>;

    // `tipomov` chooses the texts; `conComprobante` marks kinds that write a voucher.
    TAsiento(TGlobalC& global, const QString& tipomov, QString transaid, bool asentar, bool interactivo,
             bool conComprobante = false);
    TAsiento(TGlobalC& global, TTextosAsiento textos, QString transaid, bool asentar, bool interactivo,
             bool conComprobante = false);
    ~TAsiento();
    TAsiento(const TAsiento&) = delete;
    TAsiento& operator=(const TAsiento&) = delete;

    // The accounting connection, the transaction, the locked header, the body, the commit or
    // rollback, and the end of an interactive run that wrote warnings.
    TResultadoAsiento Ejecutar(const TCuerpo& cuerpo);
    // The run joins the posting transaction of `llamador`, whose body is running: what it writes
    // is kept or undone with the caller's posting. Called before Ejecutar.
    void UnirA(const TAsiento& llamador) noexcept { m_llamador = &llamador; }

    const QString& Transaid() const noexcept { return m_transaid; }
    bool Asentar() const noexcept { return m_asentar; }
    bool Interactivo() const noexcept { return m_interactivo; }
    // "Asentar" or "Reversar", as the checks show it.
    QString Accion() const;
    TGlobalC& Global() const noexcept { return m_global; }
    // The context the run's checks and builders take: the state module and the open transaction.
    TContextoAsiento Contexto() const;
    db::Transaction& Transaccion() const;
    db::Attachment& Empresa() const;
    // The accounting attachment; db::Error when the posting does not span it.
    db::Attachment& Contable() const;
    bool ConContable() const;
    const TRangoAsiento& Rango() const noexcept { return m_rango; }

    // The warnings file created anew and its flag cleared; false, after "No se puede generar
    // el Archivo de temporal", when it cannot be (the body then answers Rechazado). A run that is
    // not interactive keeps a file a batch already holds open, with its lines.
    bool AbrirAdvertencias();
    // A refusal in the run's way: a warning box when interactive, a warnings-file line otherwise.
    TResultadoAsiento Rechazar(const QString& texto);
    // A refusal or failure shown as an error: an error box when interactive, a warnings-file line
    // otherwise; the progress window closed. Answers `resultado`.
    TResultadoAsiento Error(const QString& texto, TResultadoAsiento resultado);
    // The third party is active; false after "El Tercero … se Encuentra Inactivo".
    bool TerceroActivo(const QVariant& terid) const;
    // A column of the header read at the start (null for an unknown column).
    QVariant Encabezado(const QString& columna) const;
    // Each line column set from the balance column of its asset's row of the posting month
    // and working year (of SALAJUSTES, or of the balance table given), all pairs (line column,
    // balance column) in one statement; a failure is ignored.
    void ValoresOrigen(std::initializer_list<std::pair<const char*, const char*>> pares,
                       const QString& tabla = QStringLiteral("SALAJUSTES"));
    // The lines' REINTEGRADO: "S" when their asset's is "S", else "N"; a failure is ignored.
    void ReintegradoDelActivo();
    // The marks those two write, for MarcarLineas.
    std::vector<TMarcaLinea> MarcasOrigen(std::initializer_list<std::pair<const char*, const char*>> pares,
                                          const QString& tabla = QStringLiteral("SALAJUSTES")) const;
    static TMarcaLinea MarcaReintegrado();
    // The marks written on the document's lines in one statement, each line once, each row the
    // marks read of a line's asset read once. When that statement fails, each mark runs on its own,
    // in order, as if written one after the other.
    void MarcarLineas(const std::vector<TMarcaLinea>& marcas);
    // Whether the balance table `tabla` has rows after the working year, asked once per run.
    bool AnosPosteriores(const QString& tabla);
    // The condition on the MES and ANO of a balance table `tabla` (alias `alias` when given) that
    // picks an asset's posting range, its values added to `valores`: while the table has no row after
    // the working year, the rows of that year from the posting month on (read by the table's key),
    // else TRangoAsiento's condition.
    QString CondicionRango(const QString& tabla, QVariantList& valores, const QString& alias = {});
    // "UPDATE tabla SET asignaciones WHERE MATID = ?" over the asset's posting range, the
    // values bound in order before the asset; each text prepared once per run.
    void ActualizarRango(const QString& tabla, const QString& asignaciones, const QVariantList& valores,
                         const QVariant& matid);
    // The later depreciation of the asset set to 0 over its posting range, in SALAJUSTES and,
    // with `niif`, in SALAJUSTESNIIF.
    void AnularDepreciacionPosterior(const QVariant& matid, bool niif = false);
    // The same in SALAJUSTES over the part of the range up to month `hasta` of the working year
    // (the closing row included when `hasta` is "12"), or over the rest of it: a posting that
    // writes the later rows again with their depreciation at 0 zeroes first only the rows it reads
    // before.
    void AnularDepreciacionHasta(const QVariant& matid, const QString& hasta);
    void AnularDepreciacionDespues(const QVariant& matid, const QString& hasta);
    // Posting stamps today's date, reversal clears it; only while the header is still in the
    // state it was read in.
    void MarcarAsentado();
    // The document added to (posting) or taken out of (reversal) the movement summary.
    void MovimientosImputacion(const TGLobalAC& motor);
    // The stamp and the movement summary in the order each direction needs: posting stamps the
    // document, then adds it to the summary; reversal takes it out of the summary while it still
    // reads as posted, clears its lines' CONTABILIZADO, then clears the stamp.
    void MarcarConMovimientos(const TGLobalAC& motor);
    // The two shapes of a failed statement. The first: prefix, two line breaks and the error in capitals, in
    // a box or as a line. The second, for the kinds that update asset by asset: "Advertencia al
    // actualizar el Material : " and the code, two line breaks and the error in capitals in a box;
    // the same without the error as a warnings-file line. Both close the progress window and
    // answer Fallido.
    // A conflict with another connection (a row it changed first, or held past the bounded wait)
    // gives, in either shape, the text that another connection holds the document; nothing is
    // written.
    TResultadoAsiento Fallar(const QString& prefijo, const db::Error& error);
    // The part of both shared by a body that words its other failures itself: a conflict with
    // another connection, or a row left in limbo, told in Spanish (the database's text kept in the
    // warnings file; a first row in limbo silently recovered and the body run again); nothing for
    // any other failure.
    std::optional<TResultadoAsiento> FallarPorOtro(const db::Error& error);
    TResultadoAsiento FallarMaterial(const QString& codigo, const db::Error& error);

    // The progress window of an interactive run (nothing otherwise): shown, advanced, closed.
    void Progreso(const QString& mensaje, const QString& item, int maximo);
    void Avanzar(const QString& item = {});
    void CerrarProgreso();

    // The statement of that text on the company's attachment, prepared once per run.
    db::Statement& Sentencia(const QString& sql);
    // That statement run in the posting's transaction, its markers bound in order from `valores`.
    void EjecutarSentencia(const QString& sql, const QVariantList& valores = {});
    // `cuerpo`, PSQL statements over the asset :ACTIVO and the block's inputs, run once for each
    // asset of the document's lines, all in one statement; `entradas` declares the inputs after the
    // document's :DOCUMENTO ("NOMBRE TYPE OF COLUMN TABLA.COLUMNA = ?, …"), bound from `valores`.
    void PorCadaActivo(const QString& entradas, const QVariantList& valores, const QString& cuerpo);

private:
    TResultadoAsiento LeerEncabezado();
    // The recovery of transactions in limbo in both databases, its leftovers to the warnings file.
    void RecuperarLimbo() noexcept;
    QString NumeroDelDocumento() const;

    TGlobalC& m_global;
    const TAsiento* m_llamador = nullptr;
    TTextosAsiento m_textos;
    QString m_transaid;
    bool m_asentar;
    bool m_interactivo;
    bool m_conComprobante;
    bool m_advertencias = false;
    // Which run of the body this is, and whether it met a row in limbo.
    int m_intentoLimbo = 0;
    bool m_limbo = false;
    TRangoAsiento m_rango;
    std::unique_ptr<TTransaccionAsiento> m_transaccion;
    QVariantMap m_encabezado;
    std::map<QString, std::unique_ptr<db::Statement>> m_sentencias;
    // Whether each balance table has rows after the working year, as first asked in the run.
    std::map<QString, bool> m_anosPosteriores;
    std::unique_ptr<interaction::ProgressRun> m_progreso;
};
