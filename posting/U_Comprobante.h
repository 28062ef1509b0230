#pragma once

#include "posting/U_AsentarComprobante.h"
#include "posting/U_ReglasComprobante.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TGlobalC;

namespace db {
class Statement;
class Transaction;
} // namespace db

// What a voucher builder fixes of its voucher: its code, the text its description starts with,
// which rules give the voucher's third party, whether its lines are consolidated, and whether
// GVERIFICARCOMPROB nets them.
struct TDefComprobante {
    TPorNombre porNombre{};
    QString codComp;
    QString textoFijo;
    TReglasTercero reglasTercero;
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
    TComprobante(TGlobalC& global, db::Transaction& transaccion, TDefComprobante definicion, bool interactivo);
    ~TComprobante();
    TComprobante(const TComprobante&) = delete;
    TComprobante& operator=(const TComprobante&) = delete;

    // Reads the document and writes the header with its third party. False after its message.
    bool Abrir(const QString& transaId);

    // A voucher of no document (the month's depreciation vouchers): the header as given, with
    // IMPORTADO "N" (unless told), SUCID and AREADID 1 and the third party given for its lines. A
    // refused insert is a db::Error.
    struct TCabecera {
        QString prefijo, numero, mes, obs, periodo, tercero, moduloOrigen;
        QDateTime fecha;
        QString importado = QStringLiteral("N");
    };
    void AbrirSinDocumento(const TCabecera& cabecera);
    // The header's totals from its lines: TOTDB and TOTCR, TOTDBNIIF and TOTCRNIIF.
    void Totalizar();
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
    // One voucher line.
    void Linea(const QString& pucId, double valor, bool debito, const QString& terId, const QString& obsTra,
               const QString& cenId, double valorNiif = 0);
    // The voucher's area, when the builder's rules give one.
    void CambiarArea(const QString& areadId);

    // Consolidation, ELIMINAR "N", netting, totals, the balance check where the builder asks for
    // it, and the hand-over where it allows it. False when the balance check refused (after its
    // message) or the posting service refused (it told the user why).
    bool Cerrar();
    // Whether the netting check removed the whole voucher.
    bool Eliminado() const noexcept { return m_eliminado; }

    // Reports a failure by the interactive flag and answers false.
    bool Fallo(const QString& texto);
    bool Interactivo() const noexcept { return m_interactivo; }

private:
    db::Statement& Empresa(const QString& sql);
    db::Statement& Contable(const QString& sql);
    QString TerceroContable(const QString& nit, bool tambienNitTri);
    void Netear();

    TGlobalC& m_global;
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
    std::map<QString, QString> m_terceros[2]; // by NIT; [1] also matches NITTRI
};

// A voucher builder's failure, reported by the interactive flag: an error box, or a line of the
// warnings file with the state module's warnings flag set. Answers false.
bool FalloComprobante(TGlobalC& global, bool interactivo, const QString& texto);

// Line consolidation of a voucher (exit builders with GAGRUPARMOVSAL "S"): the lines of each
// ordinary account, centre, source and third party become one line of their net, inside the
// caller's transaction.
void ConsolidarDetalle(const TGlobalC& global, db::Transaction& transaccion, const QString& movId,
                       const QString& prefijo, const QString& numero);

// Removes the voucher of a document on its reversal, inside the posting's transaction: a document
// that never had one (ELIMINAR empty) or whose voucher netted away ("S") has nothing to remove;
// otherwise the voucher found by code, prefix and number is un-posted first where the company type
// and GASENTARDOCAF say so, then deleted with its lines. ELIMINAR is cleared when done. False after
// its message (the missing voucher and the failed delete in a box in both modes).
bool RemoverComprobante(TGlobalC& global, db::Transaction& transaccion, const QString& codComp,
                        const QString& transaId);
// The same removal for the vouchers whose posting the accounting program may have done: without
// GASENTARDOCAF "S" a voucher already posted there is refused ("Comprobante en Contabilidad se
// encuentra asentado, favor reversarlo: ") unless the entity type is "P"; with it, a posted voucher
// is un-posted first by the posting service of the entity type ("O", "E" or "P"). Its messages go
// by the interactive flag.
bool RemoverComprobanteAsentado(TGlobalC& global, db::Transaction& transaccion, const QString& codComp,
                                const QString& transaId, bool interactivo);
// The removal of a voucher whose NUMERO is `prefijoNumero` followed by the document number (the
// reclassification's "CC" "RE…"): as RemoverComprobante, its two refusals ("No existe Comprobante
// en Contabilidad: Tipo Comprobante Prefijo Numero " + code, prefix and number apart, and "Imposible
// Borrar Comprobante de Contabilidad: Tipo Comprobante Prefijo Numero " + code + " 00 " + number)
// reported by the interactive flag.
bool RemoverComprobanteNumerado(TGlobalC& global, db::Transaction& transaccion, const QString& codComp,
                                const QString& prefijoNumero, const QString& transaId, bool interactivo);

// Hands a voucher to the state module's posting service of the company type: "O" and "E" post in
// the accounting database, "P" under budget control; any other type posts nothing and answers true.
bool AsentarPorTipoEmpresa(TGlobalC& global, db::Transaction& transaccion, const QString& movId, bool asentar);
