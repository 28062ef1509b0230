#pragma once

#include "posting/U_AsentarComprobante.h"
#include "posting/U_ReglasComprobante.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cmath>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TEstadoAsiento;

namespace db {
class Statement;
class Transaction;
} // namespace db

// What a voucher builder fixes of its voucher: its code, the text its description starts with,
// which rules give the voucher's third party, whether its lines are consolidated, and whether
// GVERIFICARCOMPROB nets them.
struct TDefComprobante {
    TPorNombre porNombre{};
    QString codComp = {};
    QString textoFijo = {};
    TReglasTercero reglasTercero = {};
    bool consolidar = false;
    // Handed over to the posting service of the company type when GASENTARDOCAF is "S".
    bool entregar = true;
    // Refused with " Documento Desbalanceado " when its debit and credit sums differ at two decimals.
    bool verificarBalance = false;
    // The netting check of GVERIFICARCOMPROB applies.
    bool netear = true;
    // The voucher's NUMERO is this text followed by the document number (the reclassification's
    // "RE"); empty: the number alone.
    QString prefijoNumero = {};
    // The description is the fixed text alone, without the document number after it.
    bool obsSinNumero = false;
    // The lines' document reference when the builder fixes one; empty: prefix and number.
    QString nroDocumento = {};
    // The text reported when the header cannot be written; empty: the common one.
    QString falloCabecera = {};
};

// --- Vouchers described as tables ---
//
// A kind's voucher is a table of blocks, each a few lines written together for every document
// line (a row of the kind's own type TFila). A line names its account as a column of the row's
// accounting group (or the lookup that chooses the column for the row), its side, the amount
// expression, its book and the refusal texts of a missing account. TComprobante::Escribir writes
// any such table: the accounts of every block that applies are found first, in the table's
// order, and the first one missing refuses the whole row; then the lines are written.
//
// TFila gives `QVariant Cuenta(const char* columna) const` (the company chart id in that column)
// and `QString Grupo() const` (the group's code, for the refusal texts).

// The side of a voucher line; by sign: a debit for an amount of zero or more, written as its
// absolute value; against the sign: the other side of that.
enum class TLado { Debito, Credito, PorSigno, ContraSigno };
// The book a line's amount goes to: the local books (VALORTRA) or the NIIF books (VALORTRANIIF).
enum class TLibro { Local, Niif };
// When a refusal text ends with two line breaks: never, always, only in the dialog, only in batch.
enum class TSaltos { Nunca, Siempre, Dialogo, Lote };

template <class TFila> struct TLineaTabla {
    TPorNombre porNombre{};
    // The group's account column, or the lookup that chooses it for the row.
    const char* columna = nullptr;
    const char* (*elegir)(const TFila&) = nullptr;
    // The line's account given as its accounting id (a use share's): written as it stands, with no
    // lookup and no refusal.
    QVariant (*idContable)(const TFila&) = nullptr;
    TLado lado = TLado::Debito;
    double (*importe)(const TFila&) = nullptr;
    TLibro libro = TLibro::Local;
    // The refusal of a group without that account, followed by the group's code; empty: the
    // account is refused by `noExiste`.
    QString falta = {};
    // The refusal of an account missing from the accounting chart: "{g}" stands for the group's
    // code and "{c}" for the account's, the code following the text when it names neither.
    QString noExiste = {};
    // The batch texts where they differ from the dialog's.
    QString faltaLote = {};
    QString noExisteLote = {};
    TSaltos saltosFalta = TSaltos::Nunca;
    TSaltos saltos = TSaltos::Nunca;
    // The line is written only when this holds; its account is required all the same.
    bool (*escribir)(const TFila&) = nullptr;
};

template <class TFila> struct TBloqueTabla {
    TPorNombre porNombre{};
    // The block applies only when this holds.
    bool (*cuando)(const TFila&) = nullptr;
    // Every account of the block must be set in the group before any is looked up in the
    // accounting chart.
    bool faltasPrimero = false;
    // The block only checks that its accounts are set in the group, in its order; a later block
    // looks them up.
    bool soloFaltas = false;
    // The lines' destination is asked after a later block: the blocks up to the first one without
    // this mark lead the table.
    bool antesDelDestino = false;
    std::vector<TLineaTabla<TFila>> lineas;
};

template <class TFila> using TTablaComprobante = std::vector<TBloqueTabla<TFila>>;

// A row that gives its accounts as codes of the company chart rather than as chart ids of a group
// (the grouped selections of the month's depreciation): `Codigo(columna)` is the code the row read
// from that column, and the row itself reports a code missing from the accounting chart
// (`Rechazar(linea, codigo)`, whose answer Escribir gives back). Its blocks check no blank accounts.
template <class TFila>
concept TFilaPorCodigo = requires(const TFila& f, const TLineaTabla<TFila>& l, const QString& c) {
    { f.Codigo("") } -> std::convertible_to<QString>;
    { f.Rechazar(l, c) } -> std::convertible_to<bool>;
};

// The columns of a line that distributes an asset's depreciation over a share of its use.
struct TColumnasUso {
    TPorNombre porNombre{};
    QVariant usoId, codigoDirecto, codRecurso, porcentaje;
};

// What the lines of one document line share; the use columns only on a use share's lines.
struct TDestinoLinea {
    TPorNombre porNombre{};
    QString terId, obs, cenId;
    std::optional<TColumnasUso> uso = {};
};

// The account columns of one accounting group (its GCMAT row), by column name.
using TColumnasGrupo = std::map<QString, QVariant>;
// The company chart id in a column of the group; null when blank or not a column of it.
inline QVariant CuentaDeGrupo(const TColumnasGrupo& cuentas, const char* columna) {
    const auto c = cuentas.find(QLatin1String(columna));
    return c == cuentas.end() ? QVariant() : c->second;
}

// The common writer of the accounting vouchers of the movement documents, header MOVI and lines
// DEMOVI in the accounting database. It works in the posting's one transaction over the company
// and the accounting databases, which the caller commits or rolls back, so the voucher and the
// document's ELIMINAR mark stand or fall with the document.
//
// A builder opens the voucher of a document, adds its lines (accounts found by their code in both
// charts), and closes it: consolidation where asked, netting (GVERIFICARCOMPROB), totals and the
// hand-over to the posting service of the company type when GASENTARDOCAF is "S". Every refusal is
// reported by the interactive flag (error box, or a line of the warnings file) and answers false;
// the caller then rolls back.
class TComprobante {
public:
    TComprobante(TEstadoAsiento& global, db::Transaction& transaccion, TDefComprobante definicion, bool interactivo);
    ~TComprobante();
    TComprobante(const TComprobante&) = delete;
    TComprobante& operator=(const TComprobante&) = delete;

    // Reads the document and writes the header with its third party. False after its message.
    bool Abrir(const QString& transaId);

    // A voucher of no document (the month's depreciation vouchers): the header as given, with
    // IMPORTADO "N" (unless told), SUCID and AREADID 1 and the third party given for its lines. A
    // refused insert is a db::Error. Filled by field name only.
    struct TCabecera {
        TPorNombre porNombre{};
        QString prefijo = {}, numero = {}, mes = {}, obs = {}, periodo = {}, tercero = {}, moduloOrigen = {};
        QDateTime fecha = {};
        QString importado = QStringLiteral("N");
        // The login that wrote it; empty leaves USUARIO empty.
        QString usuario = {};
    };
    void AbrirSinDocumento(const TCabecera& cabecera);
    // The header's totals from its lines: TOTDB and TOTCR, TOTDBNIIF and TOTCRNIIF.
    void Totalizar();
    // The same totals as the builder summed them while it wrote the lines.
    void EscribirTotales(double totDb, double totCr, double totDbNiif, double totCrNiif);
    // The number of lines the voucher holds.
    int NumeroLineas();

    // The document, as read by Abrir.
    const QString& Prefijo() const noexcept { return m_prefijo; }
    const QString& Numero() const noexcept { return m_numero; }
    const QString& Mes() const noexcept { return m_mes; }
    const QDateTime& Fecha() const noexcept { return m_fecha; }
    const QString& Registro() const noexcept { return m_registro; }
    // The voucher: its id and its third party.
    const QString& MovId() const noexcept { return m_movId; }
    const QString& Tercero() const noexcept { return m_tercero; }

    // The third party of a line whose asset's responsible has the tax number given: with
    // GINCTERMOVCONTA "S" its accounting id by tax number, nothing after the message "Tercero nit = "
    // … ", No existe en contabilidad" when the accounting database lacks it; otherwise the voucher's.
    std::optional<QString> TerceroLinea(const QString& nitResponsable);
    // The code of a group account given as a company chart id; empty when the group has none.
    QString CodigoEmpresa(const QVariant& pucIdEmpresa);
    // The accounting id of an account code, empty when the accounting chart lacks it.
    QString PucIdContable(const QString& codigo);
    // The accounting id of a group account given as a company chart id; empty when either chart
    // lacks it. Each id is looked up once per voucher.
    QString PucIdDeEmpresa(const QVariant& pucIdEmpresa);
    // The accounting id of a group account's code; empty after the failure `noExiste` + the code and
    // two line breaks when the accounting chart lacks it.
    QString CuentaContable(const QString& codigo, const QString& noExiste);
    // What keeps a group's account off a voucher line.
    enum class TFaltaCuenta {
        SinParametrizar, // the group has no account in that column
        NoExiste,        // its code is not in the accounting chart
    };
    using TRechazoCuenta = std::function<void(TFaltaCuenta falta, const QString& codigo)>;
    // The one lookup of a group's account for a voucher line: the company chart's id turned into
    // its code, the code into its id in the accounting chart. Nothing, after `rechazo` was told
    // what is missing (with the code, empty when the group has none), when either is.
    std::optional<QString> CuentaGrupo(const QVariant& pucIdEmpresa, const TRechazoCuenta& rechazo);
    // The accounts of an accounting group, each group read once per voucher; empty for none.
    const TColumnasGrupo& CuentasGrupo(const QVariant& gcmatId);
    // The accounting id of a table line's account: a blank one refused by `falta` and the group's
    // code (`noExiste` when `falta` is empty), one missing from the accounting chart by
    // `noExiste` (see TLineaTabla). Nothing after the refusal.
    std::optional<QString> CuentaTabla(const QVariant& pucIdEmpresa, const QString& grupo, const QString& falta,
                                       const QString& noExiste, const QString& finFalta, const QString& fin);
    // Writes the table's lines for one row. False after the refusal of a missing account.
    template <class TFila>
    bool Escribir(const TTablaComprobante<TFila>& tabla, const TFila& fila, const TDestinoLinea& destino) {
        return Escribir(tabla, fila, [&] { return std::optional<TDestinoLinea>(destino); });
    }
    // The same with the lines' destination asked once the accounts of the table's lead block were
    // found; false when it answers nothing (after its own message).
    template <class TFila, class TDestino>
    bool Escribir(const TTablaComprobante<TFila>& tabla, const TFila& fila, const TDestino& destinoLineas);
    // One voucher line. A use share's line carries its use columns and no second-book amount; its
    // account and centre may be blank (written as null).
    void Linea(const QString& pucId, double valor, bool debito, const QString& terId, const QString& obsTra,
               const QString& cenId, double valorNiif = 0, const TColumnasUso* uso = nullptr);
    // A line that names its own document and area, for the vouchers whose lines each refer to a
    // document of their own (the expense provisions' accruals) rather than to the voucher's.
    struct TLineaDocumento {
        TPorNombre porNombre{};
        QString pucId;
        double valor = 0;     // local books, VALORTRA
        double valorNiif = 0; // NIIF books, VALORTRANIIF
        bool debito = true;
        QString terId, obsTra, cenId, tipDocum, nroDocum, areadId;
    };
    void LineaDocumento(const TLineaDocumento& linea);
    // The voucher's area, when the builder's rules give one.
    void CambiarArea(const QString& areadId);

    // Consolidation, ELIMINAR "N", netting, totals, the balance check where the builder asks for
    // it, and the hand-over where it allows it. False when the balance check refused (after its
    // message) or the posting service refused (it told the user why).
    bool Cerrar();
    // Whether the netting check removed the whole voucher.
    bool Eliminado() const noexcept { return m_eliminado; }

    // How the refusals of a table's missing accounts are told from here on. By default like every
    // failure (Fallo), the row stopping at the first. A voucher may have each told by `informe`
    // instead, in both modes, and with `cadaCuenta` every account of the row looked up and each
    // missing one told before the row is refused, none of its lines written (a block whose accounts
    // must all be set first still stops the row at the first one unset). Filled by field name.
    struct TRechazosTabla {
        TPorNombre porNombre{};
        std::function<void(const QString& texto)> informe = {};
        bool cadaCuenta = false;
    };
    void RechazosTabla(TRechazosTabla rechazos) { m_rechazos = std::move(rechazos); }

    // Reports a failure by the interactive flag and answers false.
    bool Fallo(const QString& texto);
    bool Interactivo() const noexcept { return m_interactivo; }

private:
    db::Statement& Empresa(const QString& sql);
    db::Statement& Contable(const QString& sql);
    QString TerceroContable(const QString& nit, bool tambienNitTri);
    void Netear();
    QString Saltos(TSaltos saltos) const;
    // A table's refusal, told as RechazosTabla says; false.
    bool RechazoTabla(const QString& texto);

    TEstadoAsiento& m_global;
    db::Transaction& m_transaccion;
    TDefComprobante m_def;
    bool m_interactivo;
    QString m_transaId, m_prefijo, m_numero, m_mes, m_nroDocumento, m_registro;
    QDateTime m_fecha;
    QString m_movId, m_tercero;
    bool m_eliminado = false;
    bool m_terceroResponsable = false;
    std::map<QString, std::unique_ptr<db::Statement>> m_empresa, m_contable;
    TValorPorLlave m_codigos, m_pucIds;
    std::unique_ptr<db::Statement> m_grupo;
    // The insert of a line, prepared with the voucher's first line; that of a use share's line.
    std::unique_ptr<db::Statement> m_linea, m_lineaUso;
    std::map<QString, QString> m_cuentasTabla; // accounting id by company chart id
    std::map<QString, TColumnasGrupo> m_grupos;
    std::map<QString, QString> m_terceros[2]; // by NIT; [1] also matches NITTRI
    TRechazosTabla m_rechazos;
};

template <class TFila, class TDestino>
bool TComprobante::Escribir(const TTablaComprobante<TFila>& tabla, const TFila& fila, const TDestino& destinoLineas) {
    const auto columna = [&](const TLineaTabla<TFila>& l) { return l.elegir ? l.elegir(fila) : l.columna; };
    const auto texto = [&](const QString& dialogo, const QString& lote) {
        return m_interactivo || lote.isEmpty() ? dialogo : lote;
    };
    std::vector<std::pair<const TLineaTabla<TFila>*, QString>> cuentas;
    cuentas.reserve(8);
    std::optional<TDestinoLinea> destino;
    bool falta = false;
    for (const TBloqueTabla<TFila>& bloque : tabla) {
        if (!bloque.cuando || bloque.cuando(fila)) {
            if constexpr (!TFilaPorCodigo<TFila>)
                if (bloque.faltasPrimero || bloque.soloFaltas)
                    for (const TLineaTabla<TFila>& l : bloque.lineas)
                        if (CodigoEmpresa(fila.Cuenta(columna(l))).isEmpty())
                            return RechazoTabla(texto(l.falta, l.faltaLote) + fila.Grupo() + Saltos(l.saltosFalta));
            if (!bloque.soloFaltas)
                for (const TLineaTabla<TFila>& l : bloque.lineas) {
                    if (l.idContable) {
                        cuentas.emplace_back(&l, l.idContable(fila).toString());
                        continue;
                    }
                    if constexpr (TFilaPorCodigo<TFila>) {
                        const QString codigo = fila.Codigo(columna(l));
                        QString pucId = PucIdContable(codigo);
                        if (pucId.isEmpty())
                            return fila.Rechazar(l, codigo);
                        cuentas.emplace_back(&l, std::move(pucId));
                    } else {
                        // The texts of a refusal are put together only when an account is missing.
                        const QVariant pucIdEmpresa = fila.Cuenta(columna(l));
                        QString pucId = PucIdDeEmpresa(pucIdEmpresa);
                        if (pucId.isEmpty()) {
                            CuentaTabla(pucIdEmpresa, fila.Grupo(), texto(l.falta, l.faltaLote),
                                        texto(l.noExiste, l.noExisteLote), Saltos(l.saltosFalta), Saltos(l.saltos));
                            if (!m_rechazos.cadaCuenta)
                                return false;
                            falta = true;
                            continue;
                        }
                        cuentas.emplace_back(&l, std::move(pucId));
                    }
                }
        }
        if (falta)
            continue;
        // The destination is asked once the accounts of the lead blocks were found.
        if (!destino && !bloque.antesDelDestino) {
            destino = destinoLineas();
            if (!destino)
                return false;
        }
    }
    if (falta)
        return false;
    const TColumnasUso* uso = destino->uso ? &*destino->uso : nullptr;
    for (const auto& [l, pucId] : cuentas) {
        if (l->escribir && !l->escribir(fila))
            continue;
        const double importe = l->importe(fila);
        const bool porSigno = l->lado == TLado::PorSigno || l->lado == TLado::ContraSigno;
        const bool debito = porSigno ? (importe >= 0) == (l->lado == TLado::PorSigno) : l->lado == TLado::Debito;
        const double valor = porSigno ? std::fabs(importe) : importe;
        if (l->libro == TLibro::Local)
            Linea(pucId, valor, debito, destino->terId, destino->obs, destino->cenId, 0, uso);
        else
            Linea(pucId, 0, debito, destino->terId, destino->obs, destino->cenId, valor, uso);
    }
    return true;
}

// A voucher builder's failure, reported by the interactive flag: an error box, or a line of the
// warnings file with the state module's warnings flag set. Answers false.
bool FalloComprobante(TEstadoAsiento& global, bool interactivo, const QString& texto);

// Line consolidation of a voucher (exit builders with GAGRUPARMOVSAL "S"): the lines of each
// ordinary account, centre, source and third party become one line of their net, inside the
// caller's transaction.
void ConsolidarDetalle(const TEstadoAsiento& global, db::Transaction& transaccion, const QString& movId,
                       const QString& prefijo, const QString& numero);

// Removes the voucher of a document on its reversal, inside the posting's transaction: a document
// that never had one (ELIMINAR empty) or whose voucher netted away ("S") has nothing to remove;
// otherwise the voucher found by code, prefix and number is un-posted first where the company type
// and GASENTARDOCAF say so, then deleted with its lines. ELIMINAR is cleared when done. False after
// its message (the missing voucher and the failed delete in a box in both modes).
bool RemoverComprobante(TEstadoAsiento& global, db::Transaction& transaccion, const QString& codComp,
                        const QString& transaId);
// The same removal for the vouchers whose posting the accounting program may have done: without
// GASENTARDOCAF "S" a voucher already posted there is refused ("Comprobante en Contabilidad se
// encuentra asentado, favor reversarlo: ") unless the entity type is "P"; with it, a posted voucher
// is un-posted first by the posting service of the entity type ("O", "E" or "P"). Its messages go
// by the interactive flag.
bool RemoverComprobanteAsentado(TEstadoAsiento& global, db::Transaction& transaccion, const QString& codComp,
                                const QString& transaId, bool interactivo);
// The removal of a voucher whose NUMERO is `prefijoNumero` followed by the document number (the
// reclassification's "CC" "RE…"): as RemoverComprobante, its two refusals ("No existe Comprobante
// en Contabilidad: Tipo Comprobante Prefijo Numero " + code, prefix and number apart, and "Imposible
// Borrar Comprobante de Contabilidad: Tipo Comprobante Prefijo Numero " + code + " 00 " + number)
// reported by the interactive flag.
bool RemoverComprobanteNumerado(TEstadoAsiento& global, db::Transaction& transaccion, const QString& codComp,
                                const QString& prefijoNumero, const QString& transaId, bool interactivo);

// Hands a voucher to the state module's posting service of the company type: "O" and "E" post in
// the accounting database, "P" under budget control; any other type posts nothing and answers true.
bool AsentarPorTipoEmpresa(TEstadoAsiento& global, db::Transaction& transaccion, const QString& movId, bool asentar);
