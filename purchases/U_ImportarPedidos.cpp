// The import of pending purchase order lines into a purchase invoice.
#include "purchases/U_ImportarPedidos.h"

#include "purchases/U_TotalesCompra.h"
#include "purchases/U_ValoresCompra.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Motores.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDateTime>
#include <QSet>
#include <QTime>

// Used for the warning in PuedeImportarArticulos and again as the refusal of ImportarPendientes,
// which also returns it when the invoice isn't found.
const QString kFacturaAsentadaImportar = QStringLiteral("Factura de Compra Asentada. No puede importar Artículos.");

namespace {

const QString kFechaPosterior = QStringLiteral("Fecha de Documento Posterior a la Compra.");
const QString kNoExisteAsentado = QStringLiteral("Documento no Existe o no está Asentado.");
// The check list's last field, the order line id.
constexpr int kAnchoIdImportacion = 15;

// A null amount counts as 0, so an order without a rate or an invoice without a retention needs no
// test of its own.
double ImpMonto(const db::Statement& q, int i) {
    return q.isNull(i) ? 0.0 : q.asDouble(i);
}

// Midnight at the start of the day. The queries use it as a closed lower limit and, moved one day
// on, as an open upper limit.
QDateTime ImpDia(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

// With a transaction the invoice is read inside it, in the same unit of work as the import's
// writes; with a null pointer the statement runs without one from the caller. When the id is null
// or blank, or no row is found, the result keeps a null kardexId, and the import functions test
// that before going on.
TFacturaImportacion LeerFacturaImportacion(db::Attachment& base, db::Transaction* t, const QVariant& kardexId) {
    TFacturaImportacion f;
    if (kardexId.isNull() || kardexId.toString().trimmed().isEmpty())
        return f;
    db::Statement q(base, QStringLiteral("SELECT KARDEXID, CODPREFIJO, NUMERO, CLIENTE, FECHA, FECASENTAD, FACTORCONV, "
                                         "RETICA, RETIVA, RETFTE FROM KARDEX WHERE KARDEXID = ?"));
    // The id may come as text from the dialog, hence the conversion to a number.
    q.bind(kardexId.toInt());
    if (t)
        q.execute(*t);
    else
        q.execute();
    if (!q.next())
        return f;
    f.kardexId = q.value(0);
    f.prefijo = q.asString(1).trimmed();
    f.numero = q.asString(2).trimmed();
    f.cliente = q.value(3);
    f.fecha = q.isNull(4) ? QDate() : q.asDateTime(4).date();
    // An invoice counts as posted as soon as FECASENTAD holds a value; the date itself isn't used.
    f.asentada = !q.isNull(5);
    f.factorConv = ImpMonto(q, 6);
    f.retIca = ImpMonto(q, 7);
    f.retIva = ImpMonto(q, 8);
    f.retFte = ImpMonto(q, 9);
    return f;
}

// An order line as the import reads it, with its article's factor and its order's rate and cost
// centre.
struct TLineaImportable {
    QVariant dekardexId, matId;
    QString tipUnd;
    // What is left to invoice, CANMAT less REMTOTFAC: 10 ordered and 4 invoiced leave 6, and a
    // null REMTOTFAC leaves the whole 10.
    double pendiente = 0;
    double precioLista = 0, descuento = 0, porcIva = 0, porcIco = 0;
    // Unset when the article's factor is null or zero, so that whoever divides by it only has to
    // test that it is there.
    std::optional<double> factor;
    QVariant obsmat;
    QString descripcion;
    // This and cenIdPedido belong to the order's header. ImportarPendientes fills them in from the
    // order; the import of ticked lines leaves them at their defaults.
    double factorConvPedido = 0;
    QVariant cenIdPedido;
};

// The order lines as TLineaImportable reads them (without their order's rate and cost centre), read
// from the line on, the conditions to follow.
const char* const kLineasImportables =
    "SELECT d.DEKARDEXID, d.MATID, d.TIPUND, d.CANMAT - COALESCE(d.REMTOTFAC, 0), d.PRECIOLISTA, d.DESCUENTO, "
    "d.PORCIVA, d.PORCICO, m.FACTOR, s.OBSMAT, m.DESCRIP FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID LEFT "
    "JOIN DEKARDEXSELF s ON s.DEKARDEXID = d.DEKARDEXID ";

// Reads by position, so the indexes must follow the column list of kLineasImportables: a column
// added in the middle shifts those after it.
TLineaImportable LeerLineaImportable(const db::Statement& q) {
    TLineaImportable l;
    l.dekardexId = q.value(0);
    l.matId = q.value(1);
    l.tipUnd = q.isNull(2) ? QString() : q.asString(2).trimmed();
    l.pendiente = ImpMonto(q, 3);
    l.precioLista = ImpMonto(q, 4);
    l.descuento = ImpMonto(q, 5);
    l.porcIva = ImpMonto(q, 6);
    l.porcIco = ImpMonto(q, 7);
    if (!q.isNull(8) && q.asDouble(8) != 0)
        l.factor = q.asDouble(8);
    l.obsmat = q.isNull(9) ? QVariant() : q.value(9);
    l.descripcion = q.isNull(10) ? QString() : q.asString(10);
    return l;
}

// The order lines already linked to a line of the invoice, read from the invoice's lines on.
QSet<int> LineasVinculadas(db::Transaction& t, const QVariant& kardexId) {
    // A line typed by hand may have no DEKARDEXSELF row or no PEDIDOID. The left join gives a null
    // for it, which is passed over, so the set holds only real order lines.
    QSet<int> vinculadas;
    db::Statement q(t.attachment(), QStringLiteral("SELECT s.PEDIDOID FROM DEKARDEX d LEFT JOIN DEKARDEXSELF s ON "
                                                   "s.DEKARDEXID = d.DEKARDEXID WHERE d.KARDEXID = ?"));
    q.bind(kardexId);
    q.execute(t);
    while (q.next())
        if (!q.isNull(0))
            vinculadas.insert(q.asInt(0));
    return vinculadas;
}

// The invoice lines written from order lines, through two statements prepared once.
class TEscritorImportacion {
public:
    // The 18 placeholders of the first statement are filled by position in Escribir, so columns
    // and bind must change together. RETURNING gives back the id of the new line, which the
    // companion row needs. A new line starts with REMTOTFAC at 0 and its three further discounts
    // at 0. The caller's transaction must outlive this object, which keeps a reference to it.
    TEscritorImportacion(db::Transaction& t, const QVariant& kardexId, double factorConv)
        : m_t(t), m_kardexId(kardexId), m_factorConv(factorConv),
          m_linea(t.attachment(),
                  QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, PRIORIDAD, TIPUND, CANLISTA, CANMAT, PORCIVA, "
                                 "PORCICO, PRECIOTASA, PARCTASA, DESCUENTO, DCTOADIC, DESCUENTO3, DESCUENTO4, "
                                 "PRECIOLISTA, PRECIOVTA, PRECIOBASE, PRECIOIVA, PRECIOICO, PRECIONETO, PARCOSTO, "
                                 "PARCVTA, DAJUSTEBASE, REMTOTFAC) VALUES (?, ?, '2', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, "
                                 "?, ?, ?, ?, ?, ?, ?, ?, 0, 0) RETURNING DEKARDEXID")),
          m_companera(t.attachment(),
                      QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID, OBSMAT) VALUES (?, ?, ?)")) {}

    // Writes one invoice line for the whole pending quantity, then its companion row. With unit
    // "M" and a factor, CANLISTA is the pending quantity divided by the factor: 30 pending with
    // factor 12 give 2.5, while CANMAT stays 30. With another unit, or no factor, both quantities
    // are equal. The observation is a separate parameter because the two imports choose different
    // texts for it.
    void Escribir(const TLineaImportable& l, const QVariant& obsmat) {
        const double cantidad =
            l.tipUnd == u"M" && l.factor ? TLib::Redondear(QStringLiteral("3"), l.pendiente / *l.factor) : l.pendiente;
        const TValoresLinea v = CalcularValoresLinea({.precioLista = l.precioLista,
                                                      .descuento = l.descuento,
                                                      .canLista = cantidad,
                                                      .porcIva = l.porcIva,
                                                      .porcIco = l.porcIco,
                                                      .canMat = l.pendiente,
                                                      .tipUnd = l.tipUnd,
                                                      .factor = l.factor});
        // The list price expressed at the invoice's rate: 8000 with a rate of 4000 gives 2, and
        // with a quantity of 2.5 PARCTASA becomes 5. A rate of 0 means none, and the price is kept
        // instead of being divided.
        const double precioTasa =
            RedondearDosDecimales(m_factorConv != 0 ? l.precioLista / m_factorConv : l.precioLista);
        m_linea.bind(m_kardexId, l.matId, l.tipUnd, TLib::Redondear(QStringLiteral("3"), cantidad),
                     TLib::Redondear(QStringLiteral("3"), l.pendiente), l.porcIva, l.porcIco, precioTasa,
                     RedondearDosDecimales(precioTasa * cantidad), l.descuento, l.precioLista, v.precioVta,
                     v.precioBase, v.precioIva, v.precioIco, v.precioNeto, v.parCosto, v.parCvta);
        m_linea.execute(m_t);
        // The line must be inserted first, because value(0) is the id its RETURNING clause has
        // just produced. PEDIDOID holds the order line's id, and that is what LineasVinculadas
        // reads to keep the same line from being imported twice.
        m_companera.bind(m_linea.value(0), l.dekardexId, obsmat);
        m_companera.execute(m_t);
        ++m_escritas;
    }
    int Escritas() const noexcept { return m_escritas; }

private:
    // A reference only: the class neither commits nor rolls back, and its rows become permanent
    // with the commit in TerminarImportacion.
    db::Transaction& m_t;
    QVariant m_kardexId;
    double m_factorConv;
    db::Statement m_linea;
    db::Statement m_companera;
    int m_escritas = 0;
};

// The invoice's totals recomputed in the import's transaction, the transaction committed and the
// audit row written.
void TerminarImportacion(TGlobalC& global, const TMotorCompras& motor, db::Transaction& t,
                         const TFacturaImportacion& f) {
    // Runs after the last line is inserted, so that the totals include it, and before the commit,
    // so that lines and totals are saved together. The retentions are those read with the invoice
    // at the start of the import.
    RecalcularTotalesCompra(t, f.kardexId, QStringLiteral("FC"),
                            {.retIca = f.retIca, .retIva = f.retIva, .retFte = f.retFte}, motor.RedondearRetenciones);
    t.commit();
    // Written after the commit, so an import that fails earlier leaves no audit entry.
    global.GrabarLog({}, QStringLiteral("Importar Artículos de Pedidos en Compra No. ") + f.prefijo + f.numero);
}

// The field must be the object name of a widget in TImportarArt, whose Rechazar searches for it to
// set the focus.
TRechazoImportacion ImpRechazo(const QString& mensaje, const char* campo) {
    return {mensaje, QString::fromLatin1(campo)};
}

} // namespace

TFacturaImportacion LeerFacturaImportacion(db::Attachment& base, const QVariant& kardexId) {
    return LeerFacturaImportacion(base, nullptr, kardexId);
}

// A null id answers false without a message. The posted state is tested before the permission, so
// a posted invoice gives its warning whatever the user's rights.
bool PuedeImportarArticulos(TGlobalC& global, const QVariant& kardexId) {
    if (kardexId.isNull())
        return false;
    if (LeerFacturaImportacion(global.Datos().BDActual, kardexId).asentada) {
        interaction::service().warning(kFacturaAsentadaImportar);
        return false;
    }
    return global.TienePermiso(QStringLiteral("341"));
}

// Works in stages within one transaction: check the filter, find the orders, gather their pending
// lines, and only then write. Each refusal returns before the first UPDATE or INSERT, so a refused
// import has changed nothing. The writing stage ends in TerminarImportacion, which commits.
TResultadoImportacion ImportarPendientes(TGlobalC& global, const TMotorCompras& motor, const QVariant& kardexId,
                                         const TFiltroImportacion& filtro) {
    db::Attachment& base = global.Datos().BDActual;
    db::Transaction t(base, global.Transaccion);
    const TFacturaImportacion f = LeerFacturaImportacion(base, &t, kardexId);
    // PuedeImportarArticulos looked at this before the dialog opened, but the invoice may have
    // been posted since, so it is tested again inside the transaction.
    if (f.kardexId.isNull() || f.asentada)
        return {ImpRechazo(kFacturaAsentadaImportar, "Edprefijo")};
    const QString prefijo = filtro.prefijo.trimmed(), numero = filtro.numero.trimmed();
    // An invalid date means that the limit was not given. One date, a prefix or a number is enough
    // to go on; only when all four are missing is the user asked for the document.
    const bool conInicial = filtro.inicial.isValid(), conFinal = filtro.final.isValid();

    // The date range and the order.
    if (!conInicial && !conFinal && prefijo.isEmpty() && numero.isEmpty())
        return {
            ImpRechazo(QStringLiteral("Debe Ingresar el numero del documento y el numero del prefijo"), "Edprefijo")};
    // Equal dates are accepted and select a single day.
    if (conInicial && conFinal && filtro.inicial > filtro.final)
        return {ImpRechazo(QStringLiteral("Fecha Inicial mayor a la Fecha final."), "Edfechaini")};
    if (conFinal && filtro.final > f.fecha)
        return {ImpRechazo(kFechaPosterior, "EdFechafin")};
    QString documento;
    // The values must stay in the order of the placeholders: branch, supplier, prefix if any,
    // number if any, and later the date limits. The same list serves both queries on KARDEX, so
    // each added condition appends its value at the same moment.
    QVariantList valores{QVariant(global.Sucursal), f.cliente};
    if (!prefijo.isEmpty()) {
        documento += QStringLiteral(" AND k.CODPREFIJO = ?");
        valores << prefijo;
    }
    if (!numero.isEmpty()) {
        documento += QStringLiteral(" AND k.NUMERO = ?");
        valores << numero;
    }
    const QString pedidos = QStringLiteral("k.CODCOMP = 'PC' AND k.FECASENTAD IS NOT NULL AND k.SUCID = ? AND "
                                           "k.CLIENTE = ?") +
                            documento;

    // The order named belongs to the supplier and is not dated after the invoice.
    if (!documento.isEmpty()) {
        // A number without a prefix, or a prefix alone, can match several orders, so the query
        // returns how many there are and the latest of their dates.
        db::Statement q(base, QStringLiteral("SELECT COUNT(*), MAX(k.FECHA) FROM KARDEX k WHERE ") + pedidos);
        for (int i = 0; i < valores.size(); ++i)
            q.set(i, valores.at(i));
        q.execute(t);
        q.next();
        const bool hallado = q.asInt(0) > 0;
        const QDate ultima = q.isNull(1) ? QDate() : q.asDateTime(1).date();
        q.close();
        // For customer 1 this refusal is passed over. If no order matches, the next query, which
        // repeats the same conditions, comes back empty and the import ends there with
        // kNoExisteAsentado.
        if (!hallado && f.cliente.toInt() != 1)
            return {ImpRechazo(QStringLiteral("Documento no Pertenece al Tercero de la Factura."), "EdNumero")};
        // The date is held against the order only when a number was typed. With a prefix alone,
        // later orders are simply left out by the date range below.
        if (hallado && !numero.isEmpty() && ultima > f.fecha)
            return {ImpRechazo(kFechaPosterior, "EdNumero")};
    }

    // The orders in the date range, up to the invoice's date.
    QString rango = QStringLiteral(" AND k.FECHA < ?");
    // The upper limit is the start of the next day: for 15/03 the condition is FECHA < 16/03
    // 00:00, so an order of 15/03 at 17:30 still enters. Without a final date the invoice's own
    // date takes its place, so a later order is never reached.
    valores << ImpDia((conFinal ? filtro.final : f.fecha).addDays(1));
    if (conInicial) {
        rango += QStringLiteral(" AND k.FECHA >= ?");
        valores << ImpDia(filtro.inicial);
    }
    struct TPedidoImportacion {
        QVariant kardexId;
        double factorConv = 0;
        QVariant cenId;
    };
    std::vector<TPedidoImportacion> ordenes;
    {
        // The order by KARDEXID also decides which order comes first, and the invoice's rate and
        // cost centre are taken from that one.
        db::Statement q(base, QStringLiteral("SELECT k.KARDEXID, k.FACTORCONV, k.CENID FROM KARDEX k WHERE ") +
                                  pedidos + rango + QStringLiteral(" ORDER BY k.KARDEXID"));
        for (int i = 0; i < valores.size(); ++i)
            q.set(i, valores.at(i));
        q.execute(t);
        while (q.next())
            ordenes.push_back({q.value(0), ImpMonto(q, 1), q.isNull(2) ? QVariant() : q.value(2)});
    }
    if (ordenes.empty())
        return {ImpRechazo(kNoExisteAsentado, "EdNumero")};

    // Their pending lines not yet in the invoice, read once.
    const QSet<int> vinculadas = LineasVinculadas(t, f.kardexId);
    // The lines are gathered in full before any is written, since an empty list must refuse the
    // import and the first line settles the rate used for the rest.
    std::vector<TLineaImportable> lineas;
    db::Statement leer(base, QString::fromLatin1(kLineasImportables) +
                                 QStringLiteral("WHERE d.KARDEXID = ? AND d.CANMAT - COALESCE(d.REMTOTFAC, 0) > 0 "
                                                "ORDER BY d.DEKARDEXID"));
    for (const TPedidoImportacion& o : ordenes) {
        leer.bind(o.kardexId);
        leer.execute(t);
        while (leer.next()) {
            // Already linked to a line of this invoice by an earlier import, so it is not brought
            // in again.
            if (vinculadas.contains(leer.asInt(0)))
                continue;
            TLineaImportable l = LeerLineaImportable(leer);
            l.factorConvPedido = o.factorConv;
            l.cenIdPedido = o.cenId;
            lineas.push_back(std::move(l));
        }
    }
    if (lineas.empty())
        return {ImpRechazo(QStringLiteral("Documento no tiene artículos pendientes por facturar."), "EdNumero")};

    // The order's rate and cost centre taken over by the invoice.
    const TLineaImportable& primera = lineas.front();
    // The rate comes from the order of the first gathered line and applies to all the lines
    // written. A rate of 4000 replaces the invoice's; one of 1 or less, which includes a null read
    // as 0, leaves the invoice's as it was.
    double factorConv = f.factorConv;
    if (primera.factorConvPedido > 1) {
        factorConv = TLib::Redondear(QStringLiteral("3"), primera.factorConvPedido);
        db::Statement(base, QStringLiteral("UPDATE KARDEX SET FACTORCONV = ? WHERE KARDEXID = ?"))
            .bind(factorConv, f.kardexId)
            .execute(t);
    }
    // Needs the tick, the use of cost centres and a centre in the first line's order; lacking one
    // of them, the invoice keeps its own.
    if (filtro.reemplazarCentro && global.ManejaCentros && !primera.cenIdPedido.isNull())
        db::Statement(base, QStringLiteral("UPDATE KARDEX SET CENID = ? WHERE KARDEXID = ?"))
            .bind(primera.cenIdPedido, f.kardexId)
            .execute(t);

    // Takes the local factorConv and not the one in f, which still holds the rate read before the
    // UPDATE above.
    TEscritorImportacion escritor(t, f.kardexId, factorConv);
    // The order line's own observation goes along with it, unlike the import of ticked lines,
    // which stores the article's description there.
    for (const TLineaImportable& l : lineas)
        escritor.Escribir(l, l.obsmat);
    TerminarImportacion(global, motor, t, f);
    return {std::nullopt, escritor.Escritas()};
}

// Lists the supplier's posted orders up to the invoice's date that have at least one line with a
// pending quantity and no link to this invoice, the same test ImportarPendientes applies to the
// lines. An order whose pending lines are all in the invoice therefore drops out of the list. The
// data set is closed before its command changes, and the four values follow the order of the
// placeholders.
void AbrirPedidosImportables(data::ClientDataSet& ds, int sucursal, const TFacturaImportacion& f) {
    ds.close();
    ds.setCommandText(
        QStringLiteral("SELECT k.CODPREFIJO || k.NUMERO AS DOCUMENTO, k.OBSERV, t.NOMBRE AS PROVEEDOR, k.FECHA FROM "
                       "KARDEX k LEFT JOIN TERCEROS t ON t.TERID = k.CLIENTE WHERE k.CODCOMP = 'PC' AND k.FECASENTAD "
                       "IS NOT NULL AND k.SUCID = ? AND k.CLIENTE = ? AND k.FECHA < ? AND EXISTS (SELECT 1 FROM "
                       "DEKARDEX d WHERE d.KARDEXID = k.KARDEXID AND d.CANMAT - COALESCE(d.REMTOTFAC, 0) > 0 AND NOT "
                       "EXISTS (SELECT 1 FROM DEKARDEXSELF s JOIN DEKARDEX y ON y.DEKARDEXID = s.DEKARDEXID WHERE "
                       "y.KARDEXID = ? AND s.PEDIDOID = d.DEKARDEXID)) ORDER BY k.FECHA, k.CODPREFIJO, k.NUMERO"),
        {sucursal, f.cliente, ImpDia(f.fecha.addDays(1)), f.kardexId});
    ds.open();
}

// Undoes the joining of CODPREFIJO and NUMERO in the list above and relies on the prefix taking
// exactly two positions: "001234" gives "00" and "1234". Up to 10 characters of number are taken,
// the length EdNumero accepts.
std::pair<QString, QString> PrefijoNumeroPedido(const QString& documento) {
    return {documento.left(2).trimmed(), documento.mid(2, 10).trimmed()};
}

// Prefix and number must both match exactly, so a blank one is compared as it is and not left out
// as in ImportarPendientes. It runs in a transaction of its own and only reads.
TPedidoElegido BuscarPedidoElegido(db::Attachment& base, int sucursal, const TFacturaImportacion& f,
                                   const QString& prefijo, const QString& numero) {
    db::Transaction t(base);
    db::Statement q(base, QStringLiteral("SELECT KARDEXID, FECHA FROM KARDEX WHERE CODCOMP = 'PC' AND FECASENTAD IS "
                                         "NOT NULL AND SUCID = ? AND CODPREFIJO = ? AND NUMERO = ?"));
    q.bind(sucursal, prefijo.trimmed(), numero.trimmed());
    q.execute(t);
    if (!q.next())
        return {ImpRechazo(kNoExisteAsentado, "EdNumero"), {}};
    // An order of the same day as the invoice is accepted, as is one without a date.
    if (!q.isNull(1) && q.asDateTime(1).date() > f.fecha)
        return {ImpRechazo(kFechaPosterior, "EdNumero"), {}};
    return {std::nullopt, q.value(0)};
}

// All the order's lines are returned, even those with nothing pending; ImportarLineasElegidas
// drops these when it writes.
std::vector<TLineaPedidoLista> LineasPedidoElegido(db::Attachment& base, const QVariant& pedidoId) {
    std::vector<TLineaPedidoLista> lineas;
    db::Transaction t(base);
    db::Statement q(base, QStringLiteral("SELECT d.DEKARDEXID, m.CODIGO, m.REFERENCIA, m.DESCRIP, d.CANLISTA FROM "
                                         "DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID WHERE d.KARDEXID = ? "
                                         "ORDER BY d.DEKARDEXID"));
    q.bind(pedidoId);
    q.execute(t);
    while (q.next())
        lineas.push_back({.dekardexId = q.value(0),
                          .codigo = q.asString(1).trimmed(),
                          .referencia = q.isNull(2) ? QString() : q.asString(2).trimmed(),
                          .descripcion = q.isNull(3) ? QString() : q.asString(3).trimmed(),
                          .canLista = ImpMonto(q, 4)});
    return lineas;
}

// The text is both what the user sees and what carries the line's id, which goes last, padded on
// the left to kAnchoIdImportacion: 4512 is preceded by 11 spaces. IdItemLineaPedido reads it back
// from the right, so nothing may be added after it. Longer descriptions are cut to 42 characters
// to keep the columns aligned.
QString ItemLineaPedido(const TLineaPedidoLista& l) {
    const QString cantidad = TLib::PadL(TLib::FormatoNumero(QStringLiteral("#####0.00"), l.canLista), u' ', 10);
    return TLib::PadR(l.codigo, u' ', 16) + TLib::PadR(l.referencia, u' ', 30) +
           TLib::PadR(l.descripcion.left(42), u' ', 42) + cantidad + cantidad +
           TLib::PadL(l.dekardexId.toString(), u' ', kAnchoIdImportacion);
}

// Takes the last 15 characters, trims them and converts them, so the columns before the id can
// change freely. A text that doesn't end in a number gives a null, which the import skips.
QVariant IdItemLineaPedido(const QString& item) {
    bool ok = false;
    const int id = item.right(kAnchoIdImportacion).trimmed().toInt(&ok);
    return ok ? QVariant(id) : QVariant();
}

// Writes the ticked lines of the check list and returns how many went in. Unlike
// ImportarPendientes, it leaves the invoice's rate and cost centre alone and gives no reasons: a
// missing or posted invoice simply gives 0.
int ImportarLineasElegidas(TGlobalC& global, const TMotorCompras& motor, const QVariant& kardexId,
                           const std::vector<TItemLineaPedido>& items) {
    db::Attachment& base = global.Datos().BDActual;
    db::Transaction t(base, global.Transaccion);
    const TFacturaImportacion f = LeerFacturaImportacion(base, &t, kardexId);
    if (f.kardexId.isNull() || f.asentada)
        return 0;
    const QSet<int> vinculadas = LineasVinculadas(t, f.kardexId);
    db::Statement leer(base, QString::fromLatin1(kLineasImportables) + QStringLiteral("WHERE d.DEKARDEXID = ?"));
    // The prices are converted with the invoice's own rate, whatever the order's was.
    TEscritorImportacion escritor(t, f.kardexId, f.factorConv);
    interaction::ProgressRun progreso(QStringLiteral("Insertado Pedido"), QStringLiteral(" Un momento por favor"),
                                      static_cast<int>(items.size()));
    for (const TItemLineaPedido& item : items) {
        // Advances before the item is examined, so that unticked and skipped items count too and
        // the steps add up to the total given above.
        progreso.step();
        if (!item.marcado)
            continue;
        const QVariant id = IdItemLineaPedido(item.texto);
        // Passes over an item without a readable id and a line that the invoice already holds.
        if (id.isNull() || vinculadas.contains(id.toInt()))
            continue;
        leer.bind(id);
        leer.execute(t);
        const std::optional<TLineaImportable> l =
            leer.next() ? std::optional<TLineaImportable>(LeerLineaImportable(leer)) : std::nullopt;
        // The statement is prepared once for the whole loop, so its cursor is closed before the
        // next item binds it again.
        leer.close();
        // The pending quantity is read now and not taken from the list: a line of 10 with 10
        // already invoiced leaves 0 and isn't written, though it could be ticked.
        if (l && l->pendiente > 0)
            escritor.Escribir(*l, l->descripcion);
    }
    // With nothing written it leaves without recomputing totals, committing or adding an audit
    // entry.
    if (escritor.Escritas() == 0)
        return 0;
    TerminarImportacion(global, motor, t, f);
    return escritor.Escritas();
}
