#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class TEstadoAsiento;
class TGLobalAC;
class TGlobalC;

namespace db {
class Transaction;
}

// A voucher builder called again for a posted document: (transaction over both databases,
// TRANSAID) with post and batch; true when it wrote the voucher. It never commits.
using TGeneradorRegeneracion = std::function<bool(db::Transaction&, const QString& transaid)>;

// One document kind whose vouchers can be regenerated: the code its vouchers carry, the text its
// voucher's number starts with before the document's number, the progress message, whether other
// document kinds write vouchers under the same key (then the old voucher is the one whose date and
// description are those the builder writes for this document), and the builder for a document of
// a sub-kind (TIPOSAL, trimmed) in a company of a type; an empty builder: none for it.
struct TTipoRegeneracion {
    QString tipomov;
    QString codComp;
    QString prefijoNumero;
    QString mensaje;
    bool llaveCompartida = false;
    std::function<TGeneradorRegeneracion(const QString& tiposal, const QString& tipoEmpresa)> generador;
};

// The five kinds of the dialog, in its order, on the posting engine's builders.
// The comodato exit reads GENTREGACOMOCTAORD in `estado` when its voucher is chosen.
std::vector<TTipoRegeneracion> TiposRegeneracion(const TGLobalAC& motor, const TEstadoAsiento& estado);

// "Regenerar Comprobantes a Contabilidad": the accounting vouchers of the posted documents of the
// kinds chosen and a range of dates written again. For each document its old voucher is looked
// for; one found is left alone without "Reemplazar Existentes", listed in the warnings file and
// kept when it is posted in the accounting database, and otherwise removed (header with its lines)
// in the same transaction over both databases in which the builder writes the new one, so that a
// failing builder leaves the old voucher. The builders read the rows of the document's own month.
class TRegeneracion {
public:
    TRegeneracion(TGlobalC& global, const TGLobalAC& motor);
    TRegeneracion(TGlobalC& global, std::vector<TTipoRegeneracion> tipos);

    // "&Aceptar": `tipos` the codes ticked (TIPOMOV), the dates as typed ("dd/mm/yyyy"). Every
    // refusal is a warning box and leaves everything as it was.
    void Aceptar(const QSet<QString>& tipos, const QString& fechaInicial, const QString& fechaFinal, bool reemplazar);

private:
    struct TDocumento;
    void Regenerar(const TTipoRegeneracion& tipo, const TDocumento& documento, bool reemplazar);

    TGlobalC& m_global;
    std::vector<TTipoRegeneracion> m_tipos;
    bool m_advertencias = false;
};
