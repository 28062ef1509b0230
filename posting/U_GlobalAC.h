#pragma once

#include "app/U_Motores.h"
#include "posting/U_CalculoDepreciacion.h"
#include "posting/U_EncabezadoImpresion.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace db {
class Transaction;
}
class TAsiento;
struct TContextoAsiento;
class TDatosAc;
struct TDepreciacionAnulada;
enum class TResultadoAsiento;

// An asset of a month's depreciation and its exclusion flag.
struct TActivoDepreciable {
    int matId = 0;
    bool excluido = false;
};

// What a caller of the many-asset calculation may add. With `acumulados` (of the calculator's
// book, see TGLobalAC::AcumuladosMes), each of those assets' period rows also takes its
// accumulated columns, in the same update as its depreciation where it gets one. `avance` is told
// the place in the list of each asset as its turn comes. `mesLimpio`: the caller has already
// cleared the month and the later months of the assets, which the calculation then does not
// look for again.
struct TOpcionesCalculo {
    const QHash<int, TMovimientosLibro>* acumulados = nullptr;
    std::function<void(std::size_t)> avance;
    bool mesLimpio = false;
};

// An asset's balances for its sale classification: the purchase value of its balance row of the
// working month and, over its rows of that purchase value (opening and closing rows left out) plus
// its card's opening values, the accumulated increases, decreases, depreciation and impairment, and
// the net value they leave; each rounded to two decimals.
struct TSaldosVenta {
    double compra = 0, aumentos = 0, disminuciones = 0, depreciacion = 0, deterioro = 0, neto = 0;
};

// The posting engine of the movement documents, TGLobalAC, is made of parts: one class per unit
// holding the members that unit defines, the unit named above the class. The parts share their
// context through a virtual base; a part that needs another's work reaches it through the whole
// engine, Frente().
class TGLobalAC;

// The context of the parts: the session settings and the state module (TMotorContable), the
// run's switches below, and the whole engine, which the parts hand to their units' routines.
class TContextoAC : public TMotorContable {
public:
    // The print-header state of the run (posting/U_EncabezadoImpresion).
    TEncabezadoImpresion Encabezado;
    // The last answer of the period filter dialog "TOpcFiltro", shared by the windows that open it:
    // 0 cancelled, 1 the working month, 2 the working year, 3 every month.
    int OpcionFiltro = 0;
    // The export switch and the export file's name (the voucher number), set by the period-lock
    // dialog before it calls a voucher: the voucher then goes to the fixed-width file
    // "C:/TEMPO/" + name + ".txt" (through the path mapping) and nothing is written to the
    // accounting database.
    bool ExportarPlano = false;
    QString ArchivoPlano;

protected:
    explicit TContextoAC(TGlobalC& estado) noexcept : TMotorContable(estado) {}
    // The engine these parts belong to; only the front answers it, which keeps the parts abstract.
    virtual const TGLobalAC& Frente() const = 0;
};

// Defined in posting/U_Depreciacion.cpp: the depreciation of assets and months.
class TMotorDepreciacion : public virtual TContextoAC {
public:
    // Depreciation of one asset in one month (year, month "01".."12", exclusion flag "SI" or
    // "NO", method "L" straight line or "P" production), in the local book or the second book, for
    // public entities and state-owned companies or for private companies ("P"). The month and the
    // later months of the asset start from nothing; the month's amount is written in its period
    // row and the book's fully-depreciated mark set when its value is used up. They work in the
    // caller's transaction on the company database and never commit; the audit rows of the assets
    // processed are added to `auditoria`, for the caller to write once it has committed
    // (GrabarAuditoria). False, after its warning and with nothing written, when the warehouse
    // service is not configured; true otherwise, also when the asset has no period row.
    bool CalcularDepreciacionActivo(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                    const QString& mes, const QString& excluido, const QString& metodo,
                                    QStringList& auditoria) const;
    bool CalcularDepreciacionActivoNIIF(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                        const QString& mes, const QString& excluido, const QString& metodo,
                                        QStringList& auditoria) const;
    bool CalcularDepreciacionActivoP(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                     const QString& mes, const QString& excluido, const QString& metodo,
                                     QStringList& auditoria) const;
    bool CalcularDepreciacionActivoNIIFP(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                         const QString& mes, const QString& excluido, const QString& metodo,
                                         QStringList& auditoria) const;
    // The same computation for many assets of one month at once, in the order given: the period
    // rows, the totals and the openings read by a few grouped statements, every result written by
    // key. `produccion` is the method "P"; see TOpcionesCalculo for the rest.
    bool CalcularDepreciacionActivos(db::Transaction& transaccion, TCalculador calculador, int ano, int mes,
                                     const std::vector<TActivoDepreciable>& activos, bool produccion,
                                     QStringList& auditoria, const TOpcionesCalculo& opciones = {}) const;
    // Writes them into the period rows by key.
    void EscribirAcumulados(db::Transaction& transaccion, bool niif, int ano, int mes,
                            const QHash<int, TMovimientosLibro>& acumulados) const;
    // Whether the warehouse service is configured; when not, its warning, and the progress window
    // is hidden.
    bool BodegaConfigurada() const;
    // Straight-line depreciation of the working month (the calendar month of the state module's
    // working month) in the local book, of the asset given or of every asset for "0": the month
    // and the later months start from nothing, the assets that qualify are depreciated from their
    // earlier months' movements and openings, their reactivations caught up, and the audit rows
    // added to `auditoria` in the order of the assets' codes. Works in the caller's transaction
    // and never commits; false, after its warning and with nothing written, when the warehouse
    // service is not configured. The second form works in a transaction of its own, committed
    // before it writes the audit rows; a database error rolls it back and reaches the caller.
    bool CalcularDepreciacionLineal(db::Transaction& transaccion, const QString& matId, QStringList& auditoria) const;
    bool CalcularDepreciacionLineal(const QString& matId) const;
    // The remaining useful life of the asset at the month (book "N" the second book, any other the
    // local one); sets the state module's CambioVidaUtil. The first form reads inside the caller's
    // transaction.
    double VidaUtilRemanente(db::Transaction& transaccion, const QString& matId, const QString& mes, const QString& ano,
                             const QString& libro) const;
    double VidaUtilRemanente(const QString& matId, const QString& mes, const QString& ano, const QString& libro) const;
    // Writes the calculators' audit rows, with an empty operation code.
    void GrabarAuditoria(const QStringList& textos) const;

private:
    bool CalcularDepreciacionUno(db::Transaction& transaccion, TCalculador calculador, const QString& matId,
                                 const QString& ano, const QString& mes, const QString& excluido, const QString& metodo,
                                 QStringList& auditoria) const;
};

// Defined in posting/U_RecalcularSaldos.cpp: the balance rows rebuilt from their sources.
class TMotorRecalculoSaldos : public virtual TContextoAC {
public:
    // The accumulated columns of the month's period rows of the assets in one book (the second book
    // when `niif`): the totals of the rows before the month, opening rows and closing rows "13"
    // left out, plus the asset's opening values, each rounded. The local book counts only the rows
    // of the period row's sale classification. An asset whose local period row is held for sale
    // is left out in both books.
    QHash<int, TMovimientosLibro> AcumuladosMes(db::Transaction& transaccion, bool niif, int ano, int mes,
                                                const QSet<int>& activos) const;
    // The balance rows of the working month (the calendar month of the state module's working
    // month) in the year given, rebuilt from their sources in the caller's transaction, both books
    // (the second one's increases, decreases and accumulated values not for government entities,
    // "O"). The asset's movements: increases and decreases from its posted valuation lines of the
    // month, impairment from its impairment lines (kept when the month has none), then its
    // accumulated columns; nothing for a period row held for sale. The period's movements: the
    // three columns together, 0 where the month has no line, whatever the sale state. The
    // accumulated columns: the earlier months (the closing rows "13" left out) and the openings,
    // of one asset (not when held for sale), or of the asset given or every asset for "0" by one
    // grouped read per book. A row the database refuses ends the operation with a db::Error
    // whose text starts with the asset's code; the caller rolls back.
    void RecalcularMovimientosActivo(db::Transaction& transaccion, const QString& matId, const QString& ano) const;
    void RecalcularMovimientosPeriodo(db::Transaction& transaccion, const QString& matId, const QString& ano) const;
    void RecalcularAcumuladosActivo(db::Transaction& transaccion, const QString& matId, const QString& ano) const;
    void RecalcularAcumuladosTodos(db::Transaction& transaccion, const QString& matId) const;
};

// Defined in posting/U_VerificarDepreciacion.cpp: the depreciation check before a month is locked.
class TMotorVerificacionDepreciacion : public virtual TContextoAC {
public:
    // The check before the month is locked: the depreciable assets whose depreciation of the
    // working month is still 0 are listed in the warnings file, which is then shown. True when the
    // month must not be locked (assets listed, or the warehouse or the warnings file failed). Reads
    // only.
    bool VerificarDepreciacionCalculada() const;
};

// Defined in posting/U_Exclusion.cpp: the exclusions.
class TMotorExclusion : public virtual TContextoAC {
public:
    // Posting (asentar) or reversal of an exclusion, on the posting contract (true: not completed):
    // the exclusion chain, the lines' origin group and returned mark, the voucher when the posting
    // spans the accounting database, each asset's exclusion date and its depreciation from the
    // posting month on set to 0, the lines' accounted mark, origin service and tenure, the posting
    // date and the movement summary, all committed together or not at all.
    bool AsentarExclusion(const QString& transaid, bool asentar, bool interactivo) const;
    // The accounting voucher "EX" of an exclusion, written (asentar) or removed inside the posting's
    // transaction over both databases. False after its message (the caller rolls back).
    bool GenerarComprobanteExclusion(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                     bool interactivo) const;

private:
    // The entry posts its automatic exits and exclusions joined to its own posting.
    friend class TMotorEntrada;
    // AsentarExclusion, joined to the posting `llamador` when given.
    bool AsentarExclusionEn(const TAsiento* llamador, const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_ComprobanteSalida.cpp: the vouchers of the exits.
class TMotorComprobanteSalida : public virtual TContextoAC {
public:
    // The accounting vouchers "SC" of an exit (posting/U_ComprobanteSalida), written (asentar) or
    // removed inside the posting's transaction over both databases; false after its message (the
    // caller rolls back). GenerarComprobanteSalida serves the kinds "BJ", "HU", "PE", "DO", "TR",
    // "TF", "SB", "LS", "CO" and "AJ"; the responsibility ("RE") and comodato ("CO" under
    // GENTREGACOMOCTAORD) vouchers are refused when unbalanced, never handed over for posting, and
    // their removal refuses a voucher already posted in the accounting database unless the company
    // is private ("P").
    bool GenerarComprobanteSalida(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                  bool interactivo) const;
    bool GenerarComprobanteSalidaResponsabilidad(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                 bool interactivo) const;
    bool GenerarComprobanteSalidaComodato(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                          bool interactivo) const;
    // The same three as their exit's posting writes them, before it zeroes the depreciation of the
    // rows `anulada` names, which they count at zero.
    bool GenerarComprobanteSalida(db::Transaction& transaccion, const QString& transaId, bool asentar, bool interactivo,
                                  const TDepreciacionAnulada& anulada) const;
    bool GenerarComprobanteSalidaResponsabilidad(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                 bool interactivo, const TDepreciacionAnulada& anulada) const;
    bool GenerarComprobanteSalidaComodato(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                          bool interactivo, const TDepreciacionAnulada& anulada) const;
};

// Defined in posting/U_Salida.cpp: the exits.
class TMotorSalida : public virtual TContextoAC {
public:
    // The vouchers "SC" of an exit for sale ("PV": the line's debit account against the group's
    // account of assets for sale) and into service ("ES": the warehouse inventory, of returned assets
    // where the group keeps it, against the inventory in service), on the common writer inside the
    // posting's transaction; false after their message.
    bool GenerarComprobanteSalidaVenta(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                       bool interactivo) const;
    bool GenerarComprobanteSalidaServicio(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                          bool interactivo) const;
    // Posting (asentar) or reversal of an exit of any kind on the posting contract; true when it was
    // completed and committed. The exit chain and the receiver first; the lines' accounted mark,
    // returned mark, origin responsible, service, group, location (and tenure for leasing and
    // comodato), the document's origin the warehouse service and the assets' depreciation from the
    // working month on set to 0; the document total; the voucher of the kind when the posting spans
    // the accounting database; the effects of the kind's family on the balance rows of both books
    // and on the assets; the posting date and the movement summary. Everything commits together or
    // not at all, joined to a caller's posting when called inside one. With the integration on and
    // no accounting connection it answers false with nothing written.
    bool AsentarSalida(const QString& transaid, bool asentar, bool interactivo) const;

private:
    // The entry posts its automatic exits and exclusions joined to its own posting.
    friend class TMotorEntrada;
    // AsentarSalida, joined to the posting `llamador` when given.
    bool AsentarSalidaEn(const TAsiento* llamador, const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_ConfirmacionSalida.cpp: the exit confirmations.
class TMotorConfirmacionSalida : public virtual TContextoAC {
public:
    // Posting (asentar) or reversal of an exit confirmation ("CS"); true when it was completed and
    // committed. The confirmation chain, the write-off and exit checks, the document total and its
    // origin the main warehouse; the voucher "CC" closing the memorandum accounts of the exit when
    // the posting spans the accounting database; each asset's CONFIRMABAJA "S" (posting) or "N";
    // the posting date. Everything commits together or not at all.
    bool AsentarConfirmacionSalida(const QString& transaid, bool asentar, bool interactivo) const;
    // The voucher "CC" of a confirmation, written (asentar) or removed inside the posting's
    // transaction; nothing for a transfer ("TR"), and not written when it would have no line.
    bool GenerarComprobanteConfirmacionSalida(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                              bool interactivo) const;
};

// Defined in posting/U_ReactivacionSalida.cpp: the exit reactivations.
class TMotorReactivacionSalida : public virtual TContextoAC {
public:
    // Posting (asentar) or reversal of an exit reactivation ("RB"); true when it was completed and
    // committed. The reactivation chain, the write-off, exit and confirmation checks, the kinds the
    // register can undo; the lines' values before the reactivation (responsible, service, group,
    // write-off date and value, returned mark); the voucher "CC" putting the assets back in the
    // books; the balance rows of both books from the working month on given the document's service
    // and responsible (reversal: the line's) with their depreciation 0; the asset's write-off cleared
    // (reversal: restored from the line); the posting date. All in one transaction.
    bool AsentarReactivacionSalida(const QString& transaid, bool asentar, bool interactivo) const;
    bool GenerarComprobanteReactivacionSalida(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                              bool interactivo) const;
};

// Defined in posting/U_AumentoDisminucion.cpp: the valuations.
class TMotorAumentoDisminucion : public virtual TContextoAC {
public:
    // Posting (asentar) or reversal of a valuation (VD), on the posting contract (true: not
    // completed): the valuation chain, the lines' accounted mark, origin group and returned mark,
    // each line's local and NIIF change added to the increases or decreases of its asset's row of
    // the posting month (a decrease above the book's net cost refused when posting, the lines
    // read one after the other so that a second decrease meets what the first left), the
    // depreciation of the posting range set to 0 in the book changed, the voucher "AU" when the
    // posting spans the accounting database, the posting date and the movement summary, all
    // committed together or not at all.
    bool AsentarAumentoDisminucion(const QString& transaid, bool asentar, bool interactivo) const;
    // The voucher "AU" of a valuation, written (asentar) or removed inside the posting's
    // transaction. Each book's lines take the accounts of that book's own change: increase or
    // decrease, valuation or improvement. False after its message (the caller rolls back).
    bool GenerarComprobanteAumentoDisminucion(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                              bool interactivo) const;
};

// Defined in posting/U_Deterioro.cpp: the impairments.
class TMotorDeterioro : public virtual TContextoAC {
public:
    // Posting (asentar) or reversal of an impairment (DE), on the posting contract (true: not
    // completed): the impairment chain, the lines' accounted mark and origin group, the
    // depreciation of the posting range set to 0 in both books (posting only), each line's value
    // added to the impairment of its asset's row of the posting month in the local books and,
    // except for type "O", the NIIF books (above the row's net cost refused when posting), the
    // voucher "DE", the posting date and the movement summary, committed together or not at all.
    bool AsentarDeterioro(const QString& transaid, bool asentar, bool interactivo) const;
    // The voucher "DE" of an impairment (credit CTA_DETECR, debit CTA_DETEDB of each asset's
    // group), written or removed inside the posting's transaction; false after its message.
    bool GenerarComprobanteDeterioro(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                     bool interactivo) const;
};

// Defined in posting/U_Entrada.cpp: the entries and their automatic exits.
class TMotorEntrada : public virtual TContextoAC {
public:
    // Posting (asentar) or reversal of an entry ("EN"); true when it was not completed (refused or
    // failed). Posting: no asset of the entry may carry another posted document; the entry chain and
    // the receiver; the lines' origin group, tenure and returned mark; the entry routed through the
    // main warehouse (the lines keep their real destination in ORIGEN); the voucher "EN"; each line's
    // asset with its purchase data and opening values and its balance rows of both books from the
    // working month on in the warehouse (a component line at its principal's place), tenure "RC" for
    // a loan for use ("CO"), the area; the components; the posting date; the automatic exclusion of
    // the cheap movable assets; the movement summary. All of it in one transaction over both
    // databases. After the commit, the automatic exits move the assets on to their services.
    // Reversal: every check first (other documents, the automatic exits and the question on them,
    // the chain, the receiver, the question on the destination, written-off assets), then in one
    // transaction the automatic exits reversed and deleted, the voucher removed, the assets and their
    // balance rows given back to the system service, the components deleted, the posting date
    // cleared; a refusal or a failure leaves everything as it was.
    bool AsentarEntrada(const QString& transaid, bool asentar, bool interactivo) const;
    // Creates and posts, each in a posting of its own, the automatic exits of a posted entry: one per
    // destination service and responsible of its lines, linked to the entry. The exits that could
    // not be posted stay pending and linked; their numbers are returned, after being written to the
    // warnings file and shown; inside a batch run (not interactive, the file held open) the exits post
    // as the batch's documents and the lines join the batch's file, which stays open.
    QStringList GenerarSalidasAutomaticas(const QString& transaid, bool interactivo = true) const;
};

// Defined in posting/U_ComprobanteEntrada.cpp: the vouchers of the entries.
class TMotorComprobanteEntrada : public virtual TContextoAC {
public:
    // The voucher "EN" of an entry (donation, loan for use, replacement, indemnity, securitisation),
    // written (asentar) or removed on the common writer inside the posting's transaction; true also
    // when the entry's kind has none. False after its message.
    bool GenerarComprobanteEntrada(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                   bool interactivo) const;
};

// Defined in posting/U_AsentarInvFisico.cpp: the physical counts.
class TMotorInvFisico : public virtual TContextoAC {
public:
    // Physical counts (posting/U_AsentarInvFisico): posting stamps the workstation's date as the
    // count's posting date (`asentar`), reversal clears it; nothing else is written, a count with
    // no lines included, and the audit row ("Asentar Inv. Físico No. " with "507", "Reversar Inv.
    // Físico No. " with "518") follows the commit. The stamp is taken only from a count still in
    // the other state: one posted or reversed meanwhile by another user is reported ("Inv. Físico
    // Asentado por otro Usuario", "Inv. Físico Reversado por otro Usuario") and left alone (false).
    // `interactivo` changes nothing.
    bool AsentarInvFisico(const QString& fisicoId, bool asentar, bool interactivo) const;
    // Whether the current count of TDatosAc.TInvFisico has a posting date.
    bool InvFisicoAsentado(const TDatosAc& datos) const;
};

// Defined in posting/U_AsentarMantenimiento.cpp: the maintenance documents.
class TMotorMantenimiento : public virtual TContextoAC {
public:
    // Maintenance documents (posting/U_AsentarMantenimiento), by MANTENIMIENTOID. Each posting or
    // reversal runs in one transaction of the company database that first reads the header again
    // with a lock: a document posted or reversed meanwhile by another user is reported and left
    // alone. An inactive responsible is refused with TGlobalC::TerceroActivo's message. True when
    // the posting or reversal was completed; false, with nothing written, after its message. The
    // callers write the audit row.
    // A programme: posting stamps the workstation's date, reversal clears it, refused while a
    // posted execution carries out one of its lines.
    bool AsentarProgramacionMantenimiento(const QString& mantenimientoId, bool asentar) const;
    // An execution: posting creates one posted novelty per line (numbers of the "NV" counter of the
    // execution's prefix, IMPORTADO "S"), links each line to its novelty and stamps the date;
    // reversal unlinks and deletes them and clears the stamp. The counter is never stepped back.
    bool AsentarEjecucionMantenimiento(const QString& mantenimientoId, bool asentar) const;
    // True when the execution must not be posted (only posting is checked).
    bool ValidarEjecucionMantenimiento(const QString& mantenimientoId, bool asentar) const;
    // True, after its error message, when the asset of a line starts after the working period.
    bool VerificarFechaCreacionMantenimiento(const QString& mantenimientoId, const QString& accion) const;
};

// Defined in posting/U_RutinasAsiento.cpp: the shared routines of the postings.
class TMotorRutinasAsiento : public virtual TContextoAC {
public:
    // Shared routines of the postings (posting/U_RutinasAsiento).
    // Whether a date "dd/mm/yyyy" lies outside the working period: its year is not the working
    // year or its month not the posting month (the working month with "00" read as "01" and "13"
    // as "12"). std::invalid_argument when the text is not such a date.
    bool FechaFueraDePeriodo(const QString& fecha) const;
    // The asset's net book value at the end of month `mes` ("01".."12") of the working year, from
    // the first books: the purchase value of its row of the working month plus the inflation
    // adjustment and increases, less the decreases, adjustment of depreciation, impairment and
    // depreciation of its rows before the next month and of its opening values, rounded to two
    // decimals; less its write-off value when it was written off within the month. The second
    // form reads inside the caller's transaction.
    double CostoNetoActivo(const QString& mes, const QString& matid) const;
    double CostoNetoActivo(db::Transaction& transaccion, const QString& mes, const QString& matid) const;
    // The same value of every asset of the document's lines by MATID, read at once.
    std::map<int, double> CostoNetoActivosDocumento(db::Transaction& transaccion, const QString& mes,
                                                    const QString& transaid) const;
    // The same value of every asset with a balance row of month `mes` of the working year, read at
    // once from those rows alone: each carries the opening values and the earlier months'
    // movements in its SA columns as the balance recalculation keeps them.
    std::map<int, double> CostoNetoActivosMes(db::Transaction& transaccion, const QString& mes) const;
    // The document's COSTOT becomes the sum of its lines' COSTOU (null without lines); a
    // failure leaves it as it was. The second form writes inside the caller's transaction.
    void ActualizarCostoTotal(const QString& transaid) const;
    void ActualizarCostoTotal(db::Transaction& transaccion, const QString& transaid) const;
    // The spreadsheet letters of column 1 to 702: 1 "A", 26 "Z", 27 "AA", 702 "ZZ".
    static QString LetraColumnaExcel(int numero);
};

// Defined in posting/U_Validaciones.cpp: the checks and validation chains of the postings.
class TMotorValidaciones : public virtual TContextoAC {
public:
    // The checks of the posting chains (posting/U_Validaciones): each one looks at every line of
    // the document and, at the first asset that breaks it, shows "Advertencia al " + accion
    // ("Asentar" or "Reversar") and its message naming the asset, in an error box when `mostrar`
    // is true and as a line of the warnings file otherwise, after closing the progress window;
    // true then (refused), false when every asset passes. They read the document, its assets
    // and their balance rows of the posting month and working year, and write nothing; these
    // members run on their own, in a read transaction of their own.
    bool VerificarFechaCreacion(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarEnAlmacen(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarConfirmacionSalida(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarMovimientoPosterior(const QString& transaid, const QString& accion, bool mostrar) const;
    // Skipped (false) when GASENMOVMISMAFECHA is "S".
    bool VerificarMovimientoMismaFecha(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarCambioGrupoPeriodo(const QString& transaid, const QString& accion, bool mostrar) const;
    // An earlier posted exit that disposed of the asset, unless a posted reactivation came after
    // the asset's last such exit.
    bool VerificarSalidaAnterior(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarMovimientoHijos(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarEntradaAnterior(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarBienVenta(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarOrigenBodega(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarEnBodega(const QString& transaid, const QString& accion, bool mostrar) const;
    // The three comparisons with a header value refuse a header without it with their own
    // message instead of comparing with nothing.
    bool VerificarServicioOrigen(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarResponsable(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarGrupoOrigen(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarFechaExclusion(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarRecibidoComodato(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarEntregadoComodato(const QString& transaid, const QString& accion, bool mostrar) const;
    bool VerificarLeasingComodatoSalida(const QString& transaid, const QString& accion, bool mostrar) const;
    // The validation chains of the document kinds: their checks in fixed order with the action
    // word of `asentar`, stopping at the first that refuses; true when the document is refused.
    // The messages are boxes whatever `interactivo` says. The first form reads in the context
    // given (a posting's, so that the chain sees what it has written so far), the second on its
    // own, in a read transaction of its own.
    bool ValidarEntrada(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                        bool interactivo) const;
    bool ValidarSalida(const TContextoAsiento& contexto, const QString& transaid, bool asentar, bool interactivo) const;
    // The posting chain of ValidarSalida without the checks whose condition the exit's kind
    // `tipoSal` (its header's TIPOSAL) already rules out: the warehouse origin of an exit into
    // service, the tenure of an exit into service, in leasing or in comodato. A reversal runs the
    // whole chain.
    bool ValidarSalidaDelTipo(const TContextoAsiento& contexto, const QString& transaid, const QString& tipoSal,
                              bool asentar, bool interactivo) const;
    bool ValidarAvaluo(const TContextoAsiento& contexto, const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarConfirmacionSalida(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                                   bool interactivo) const;
    bool ValidarReactivacionSalida(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                                   bool interactivo) const;
    bool ValidarExclusion(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                          bool interactivo) const;
    bool ValidarTraslado(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                         bool interactivo) const;
    bool ValidarTrasladoBodegas(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                                bool interactivo) const;
    bool ValidarCambioResponsable(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                                  bool interactivo) const;
    bool ValidarReclasificacion(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                                bool interactivo) const;
    bool ValidarAumentoDisminucion(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                                   bool interactivo) const;
    bool ValidarDeterioro(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                          bool interactivo) const;
    bool ValidarCambioUbicacion(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                                bool interactivo) const;
    bool ValidarReintegro(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                          bool interactivo) const;
    bool ValidarCambioEstimacion(const TContextoAsiento& contexto, const QString& transaid, bool asentar,
                                 bool interactivo) const;
    bool ValidarEntrada(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarSalida(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarAvaluo(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarConfirmacionSalida(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarReactivacionSalida(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarExclusion(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarTraslado(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarTrasladoBodegas(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarCambioResponsable(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarReclasificacion(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarAumentoDisminucion(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarDeterioro(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarCambioUbicacion(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarReintegro(const QString& transaid, bool asentar, bool interactivo) const;
    bool ValidarCambioEstimacion(const QString& transaid, bool asentar, bool interactivo) const;
};

// The postings of the documents without a voucher, each (transaid, asentar: true posts and
// false reverses, interactivo: a form calls, else the batch posting), in one transaction on
// the company database over the posting range of each asset. The transfers, the change of
// location and the NIIF opening balances answer true when the posting was not completed; the
// change of responsible, the appraisal and the change of useful life true when it was.
// Those postings are the parts from here to TMotorCambioEstimacion.

// Defined in posting/U_AsentarTraslado.cpp: the transfers between services and warehouses.
class TMotorTraslado : public virtual TContextoAC {
public:
    // Transfers between services (TR) and warehouses (TB): service, responsible and location;
    // each line's former location recorded with the posting.
    bool AsentarTraslado(const QString& transaid, bool asentar, bool interactivo) const;
    bool AsentarTrasladoBodegas(const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_AsentarTrasladoComponentes.cpp: the transfers of components.
class TMotorTrasladoComponentes : public virtual TContextoAC {
public:
    // Transfer of components (TC): the principal's service, responsible and location.
    bool AsentarTrasladoComponentes(const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_AsentarCambioResponsable.cpp: the changes of responsible.
class TMotorCambioResponsable : public virtual TContextoAC {
public:
    // Change of responsible (CR), and of location with the header's when it has one.
    bool AsentarCambioResponsable(const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_AsentarCambioUbicacion.cpp: the changes of location.
class TMotorCambioUbicacion : public virtual TContextoAC {
public:
    // Change of location (UB), in both books; a failing asset moves none, its warning in a box
    // when interactive, else in the open warnings file.
    bool AsentarCambioUbicacion(const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_AsentarAvaluo.cpp: the appraisals.
class TMotorAvaluo : public virtual TContextoAC {
public:
    // Appraisal (AV): the appraised value, the one before given back over the same range.
    bool AsentarAvaluo(const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_AsentarSaldosNIIF.cpp: the NIIF opening balances.
class TMotorSaldosNIIF : public virtual TContextoAC {
public:
    // NIIF opening balances (SN): the asset's NIIF columns and every NIIF balance row of it; an
    // asset whose NIIF rows carry movements or depreciation is refused.
    bool AsentarSaldosInicialesNIIF(const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_AsentarCambioEstimacion.cpp: the changes of useful life.
class TMotorCambioEstimacion : public virtual TContextoAC {
public:
    // Change of useful life (CE): the lives, depreciation cleared in both books.
    bool AsentarCambioEstimacion(const QString& transaid, bool asentar, bool interactivo) const;
};

// Defined in posting/U_Reintegro.cpp: the returns.
class TMotorReintegro : public virtual TContextoAC {
public:
    // Posting (asentar) or reversal of a return ("RE"), on the posting contract (true: not
    // completed): the return chain, the receiver active; the lines' values before the return
    // (accounted mark, responsible, tenure, group, returned mark, value, life, service, location);
    // the voucher "CC" when the posting spans the accounting database and some line enters it;
    // each asset's balance rows over its posting range in the document's warehouse, out of service,
    // under the receiver, at the line's location, its leasing or loan for use ended with its
    // depreciation reclassified ("EC": the line's value, life and depreciation), reversal giving
    // back what the lines saved; the asset's returned mark; the posting date and the movement
    // summary. A line without a balance row of the posting month or without a service refuses the
    // document naming its asset; a reversal with a written-off asset is refused before anything is
    // removed. Everything commits together or not at all.
    bool AsentarReintegro(const QString& transaid, bool asentar, bool interactivo) const;
    // The voucher "CC" of a return, written (asentar) or removed inside the posting's transaction
    // over both databases; nothing for a company of type "P" (its warnings flag set). False after
    // its message (the caller rolls back).
    bool GenerarComprobanteReintegro(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                     bool interactivo) const;
};

// Defined in posting/U_Reclasificacion.cpp: the reclassifications.
class TMotorReclasificacion : public virtual TContextoAC {
public:
    // Posting (asentar) or reversal of a reclassification ("CG") of kind "R" (group only), "B" (held
    // for sale) or "S" (back to service), on the posting contract (true: not completed). The chain;
    // the lines' origin group, service, accounted mark, accumulated values and purchase value (and
    // sale mark and date for "B" and "S"); for "B" the rows it rewrites kept in DETRANSASALDOS, the
    // month's depreciation up to the document date and the refusal of an asset in leasing or
    // comodato ("Advertencia el Activo : " … " Esta como leasing o Comodato"); the voucher when
    // the posting spans the accounting database; the group (and sale mark, date and values) from
    // the working month on; the posting date and the movement summary. All in one transaction over
    // both databases. The reversal puts back the origin group, the saved sale mark and date ("S")
    // or every kept value with the accumulated columns rebuilt ("B").
    bool AsentarReclasificacion(const QString& transaid, bool asentar, bool interactivo) const;
    // The vouchers "CC" "RE" + number of the three kinds, written (asentar) or removed inside the
    // posting's transaction; false after their messages (the caller rolls back). "R" moves every
    // balance account by account between the groups (posting/U_ReglasReclasificacion); "B" takes
    // the asset out of its accounts into the destination's account for sale at its net value, with
    // the month's depreciation; "S" moves the purchase value from the origin's account for sale to
    // the destination's inventory, never handed over for posting. "B" and "S" are refused when
    // their debits and credits differ.
    bool GenerarComprobanteReclasificacionGrupos(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                 bool interactivo) const;
    bool GenerarComprobanteReclasificacionVenta(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                bool interactivo) const;
    bool GenerarComprobanteReclasificacionServicio(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                   bool interactivo) const;
};

// Defined in posting/U_ComprobanteDepreciacion.cpp: the month's depreciation vouchers.
class TMotorComprobanteDepreciacion : public virtual TContextoAC {
public:
    // The gates of the month's vouchers, run before the caller opens the transaction over both
    // databases: integration on, its path set, the accounting database connected, the warnings
    // file open. Abandonada after the gate's box (the dialog stays open, nothing is locked);
    // Fallida when the warnings file could not be made.
    enum class TCondicionComprobante { Lista, Abandonada, Fallida };
    TCondicionComprobante CondicionesComprobanteDepreciacion() const;
    // The month's depreciation voucher "CC" (prefix, number, working month) of government entities,
    // of private companies (NIIF) and of state-owned companies (by use), written inside the
    // caller's transaction over both databases, which they never commit: true when the voucher is
    // written (the caller then locks the month and commits); false after the run's messages, the
    // transaction rolled back. In export mode they write the file and answer false.
    bool GenerarComprobanteDepreciacion(db::Transaction& transaccion, const QString& prefijo, const QString& numero,
                                        const QString& mes) const;
    bool GenerarComprobanteDepreciacionNIIF(db::Transaction& transaccion, const QString& prefijo, const QString& numero,
                                            const QString& mes) const;
    bool GenerarComprobanteDepreciacionUso(db::Transaction& transaccion, const QString& prefijo, const QString& numero,
                                           const QString& mes) const;
    // The memorandum voucher of the assets fully depreciated in the month, in an accounting
    // transaction of its own: true when written or when there was nothing to write, false after
    // its messages; nothing when abandoned at its gates.
    std::optional<bool> GenerarComprobanteDepreciacionTotal(const QString& prefijo, const QString& numero,
                                                            const QString& mes) const;
};

// Posting engine of the movement documents. The program creates it first and hands it to the
// main window, which loads its session settings when a company is opened. Its members are those
// of its parts above and, defined in posting/U_GlobalAC.cpp, its own below.
class TGLobalAC final : public TMotorDepreciacion,
                        public TMotorRecalculoSaldos,
                        public TMotorVerificacionDepreciacion,
                        public TMotorExclusion,
                        public TMotorComprobanteSalida,
                        public TMotorSalida,
                        public TMotorConfirmacionSalida,
                        public TMotorReactivacionSalida,
                        public TMotorAumentoDisminucion,
                        public TMotorDeterioro,
                        public TMotorEntrada,
                        public TMotorComprobanteEntrada,
                        public TMotorInvFisico,
                        public TMotorMantenimiento,
                        public TMotorRutinasAsiento,
                        public TMotorValidaciones,
                        public TMotorTraslado,
                        public TMotorTrasladoComponentes,
                        public TMotorCambioResponsable,
                        public TMotorCambioUbicacion,
                        public TMotorAvaluo,
                        public TMotorSaldosNIIF,
                        public TMotorCambioEstimacion,
                        public TMotorReintegro,
                        public TMotorReclasificacion,
                        public TMotorComprobanteDepreciacion {
public:
    explicit TGLobalAC(TGlobalC& estado) noexcept : TContextoAC(estado) {}

    // Reads the state module's settings; see TMotorContable.
    bool ConfiguracionCompleta() const override;
    // The movement summary by account and the balance rows' movement columns of the working
    // month, inside the caller's transaction on the company database (posting/U_Imputacion):
    // transaid "0" rebuilds the month, any other id applies that document's posted lines, with
    // sign + for "asentar" and - for any other action. Answers true; a database error reaches
    // the caller.
    bool RecalcularMovimientosImputacion(db::Transaction& transaccion, const QString& transaid,
                                         const QString& accion) const;
    // Its steps on their own: the opening rows, the seeding of the improvement, leasing and
    // comodato accounts, and the reclassifications between groups.
    void SaldoInicialImputacion(db::Transaction& transaccion) const;
    void ImputarAumentosLeasingComodato(db::Transaction& transaccion) const;
    void ImputarReclasificacion(db::Transaction& transaccion, const QString& transaid, const QString& accion) const;

private:
    const TGLobalAC& Frente() const override { return *this; }
};
