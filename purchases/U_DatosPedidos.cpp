// The record rules of the purchase order: its header and lines, the checks before the window's
// actions and the order's own commands.
#include "purchases/U_DatosPedidos.h"

#include "purchases/U_CamposCompra.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_TotalesCompra.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The line columns below use kMonto, the header's sums kMontoBlanco, whose pattern itself ends in
// a space.
constexpr const char* kMonto = kFormatoMontoCompra;
constexpr const char* kMontoBlanco = "###,###,###,##0.00 ";

// KARDEX as an order carries it after the fields of every purchase header.
const TCampoCompra kCamposPedidos[] = {
    {.nombre = "TOTAL", .formato = kMontoBlanco},
    {.nombre = "RETFTE"},
    {.nombre = "RETIVA"},
    {.nombre = "RETICA"},
    {.nombre = "VRBASE", .formato = kMontoBlanco},
    {.nombre = "VRIVA", .formato = kMontoBlanco},
    {.nombre = "VRRFTE", .formato = kMontoBlanco},
    {.nombre = "VRRICA", .formato = kMontoBlanco},
    {.nombre = "VRRIVA", .formato = kMontoBlanco},
    {.nombre = "AJUSTEIVA"},
    {.nombre = "AJUSTENETO"},
    {.nombre = "AJUSTEBASE"},
    {.nombre = "FACTORCONV", .formato = kFormatoTasaCompra},
    {.nombre = "FECANULADO"},
    {.nombre = "TIPOICA2ID"},
    {.nombre = "USUARIO"},
};
// The order reference, from the statement; never written.
const TCampoCompra kReferenciaPedido[] = {{.nombre = "pedido"}};

// The DEKARDEX columns of an order line. The constructor declares kCamposArticuloCompra on the
// same dataset after these, for what the statement joins from MATERIALCOM.
const TCampoCompra kCamposLineas[] = {
    {.nombre = "DEKARDEXID"},
    {.nombre = "KARDEXID"},
    {.nombre = "MATID"},
    {.nombre = "PRIORIDAD"},
    {.nombre = "TIPUND"},
    {.nombre = "CANLISTA", .formato = kFormatoCantidadCompra},
    {.nombre = "CANMAT", .formato = kFormatoCantidadCompra},
    {.nombre = "PRECIOLISTA", .formato = kMonto},
    {.nombre = "DESCUENTO"},
    {.nombre = "PRECIOVTA", .formato = kMonto},
    {.nombre = "PRECIOBASE", .formato = kMonto},
    {.nombre = "PRECIOIVA", .formato = kMonto},
    {.nombre = "PRECIONETO", .formato = kMonto},
    {.nombre = "PORCIVA", .formato = kFormatoPorcentajeCompra},
    {.nombre = "PARCOSTO", .formato = kMonto},
    {.nombre = "PARCVTA", .formato = kMonto},
    {.nombre = "DCTOADIC"},
    {.nombre = "DAJUSTEBASE"},
    {.nombre = "REMTOTFAC"},
};

// The header's statement before its condition: the supplier and the order reference joined.
const QString kSelectPedidos =
    QStringLiteral("SELECT k.*, t.NIT, t.NOMBRE, t.REGSIMPLIF, KS.PEDIDO FROM KARDEX k JOIN TERCEROS t ON t.TERID = "
                   "k.CLIENTE LEFT JOIN KARDEXSELF KS ON KS.KARDEXID = k.KARDEXID WHERE ");

// Boxes of the order window the rules read and focus.
const QString kPrefijo = QStringLiteral("EdCodPrefijo");
// Focused when an order is saved without a number.
const QString kNumero = QStringLiteral("EdCampo1");
const QString kFecha = QStringLiteral("EdFecha");
const QString kCentro = QStringLiteral("edCentro");
const QString kProveedor = QStringLiteral("EdNitTer");
const QString kRecibe = QStringLiteral("EdNitTer2");
const QString kBanco = QStringLiteral("EdBanco");
const QString kVence = QStringLiteral("DBFecVen");
const QString kCodIca = QStringLiteral("DBCODICA");
const QString kReferencia = QStringLiteral("Edpedido");
// Where the focus goes back after a refused posting, reversal or header delete.
const QString kBuscar = QStringLiteral("EdBuscar");
// PermiteLinea focuses this list while the window reports it visible, and the box kBuscarDe
// otherwise.
const QString kListaDe = QStringLiteral("DBGdDatosDe");
const QString kBuscarDe = QStringLiteral("EdBuscarDe");
const QString kArticulo = QStringLiteral("EdArticulo");
const QString kUnidad = QStringLiteral("cmbTipund");
const QString kVrUnidad = QStringLiteral("DBVrUnidad");
const QString kCantidad = QStringLiteral("DBCantidad");
const QString kPorcIva = QStringLiteral("edPorcIva");

// Buscar compares FECHA by equality, so the value it binds needs a zero time; CerrarAbrir writes
// the closing mark in the same form.
QDateTime Medianoche(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

} // namespace

// Both datasets and the print dataset work on the company's open attachment. The fields are
// declared and the detail is tied to its master before the events are installed, and the engine
// receives the header dataset last, when it is ready for use.
TDatosPedidos::TDatosPedidos(TGlobalC& global, TGlobalI& motor)
    : TPedCompras(global.Datos().BDActual), TDPedCompras(global.Datos().BDActual), m_global(global), m_motor(motor),
      m_impresion(global.Datos().BDActual) {
    Declarar(TPedCompras, kCamposCabeceraCompra);
    Declarar(TPedCompras, kCamposPedidos);
    Declarar(TPedCompras, kCamposProveedorCompra);
    Declarar(TPedCompras, kReferenciaPedido);
    Declarar(TPedCompras, kCamposTotalesCompra);
    Declarar(TDPedCompras, kCamposLineas);
    Declarar(TDPedCompras, kCamposArticuloCompra);
    // LEFT JOIN, so that a line whose article row is not found still appears, with its article
    // columns null. The single marker is the header's KARDEXID.
    TDPedCompras.setCommandText(
        QStringLiteral("SELECT d.*, m.CODIGO AS CODARTICULO, m.DESCRIP AS NOMARTICULO, m.UNIDAD, m.UNIMAY FROM "
                       "DEKARDEX d LEFT JOIN MATERIALCOM m ON m.MATID = d.MATID WHERE d.KARDEXID = ? ORDER BY "
                       "d.KARDEXID, d.DEKARDEXID"));
    // The lines follow the current header: its KARDEXID fills the marker of the statement above.
    // This is why Reabrir must handle the two datasets in a fixed order.
    TDPedCompras.setMaster(&TPedCompras, QStringLiteral("KARDEXID"));
    Instalar();
    // PedidoAsentado() takes no id, so the engine needs this pointer before Asentado() is asked.
    motor.AsignarPedidos(&TPedCompras);
}

// The engine was given the address of a member. The body of a destructor runs before the members
// are destroyed, so the pointer is withdrawn while the dataset still exists.
TDatosPedidos::~TDatosPedidos() {
    m_motor.AsignarPedidos(nullptr);
}

// The handlers capture `this`, so the object must stay at one address while its datasets live. Two
// kinds of handler replace the dataset's own work: the beforePost of a new row and the
// beforeDelete of the header store the change themselves and end in data::Abort. For that reason
// the afterPost handlers serve edits only.
void TDatosPedidos::Instalar() {
    auto& c = TPedCompras.on;
    c.onNewRecord = [this](data::ClientDataSet& ds) { TPedComprasNewRecord(ds); };
    c.beforeEdit = [this](data::ClientDataSet& ds) { TPedComprasBeforeEdit(ds); };
    c.beforePost = [this](data::ClientDataSet& ds) { TPedComprasBeforePost(ds); };
    c.afterPost = [this](data::ClientDataSet& ds) { TPedComprasAfterPost(ds); };
    c.beforeDelete = [this](data::ClientDataSet& ds) { TPedComprasBeforeDelete(ds); };
    c.afterScroll = [this](data::ClientDataSet& ds) { TPedComprasAfterScroll(ds); };
    c.onCalcFields = [this](data::ClientDataSet& ds) { TPedComprasCalcFields(ds); };
    auto& l = TDPedCompras.on;
    l.onNewRecord = [this](data::ClientDataSet& ds) { TDPedComprasNewRecord(ds); };
    l.beforePost = [this](data::ClientDataSet& ds) { TDPedComprasBeforePost(ds); };
    l.afterPost = [this](data::ClientDataSet& ds) { TDPedComprasAfterPost(ds); };
    l.beforeDelete = [this](data::ClientDataSet& ds) { TDPedComprasBeforeDelete(ds); };
    l.afterDelete = [this](data::ClientDataSet& ds) { TDPedComprasAfterDelete(ds); };
    l.onCalcFields = [](data::ClientDataSet& ds) { UnidadLineaCompra(ds); };
    InstalarErroresCompra(TPedCompras, {&TDPedCompras});
}

// --- The list ---

void TDatosPedidos::AbrirPedidos() {
    // This base condition stays for the life of the list: Reabrir puts it before whatever a search
    // adds, so a search cannot leave the working month or the user's prefix. The month is padded
    // to two digits, "3" becoming "03", to match PERIODO.
    m_condicion = QStringLiteral("k.CODCOMP = 'PC' AND k.PERIODO = ?");
    m_valores = {m_global.MesTrabajo.trimmed().rightJustified(2, u'0')};
    // A prefix of the user's own is kept in a variable named after him. When it is empty the list
    // shows every prefix, and a new order proposes "00" without a number.
    m_prefijo = m_global.LeeVariable(QStringLiteral("GAF_PREF_") + m_global.UsuarioNombre).trimmed();
    if (!m_prefijo.isEmpty()) {
        m_condicion += QStringLiteral(" AND k.CODPREFIJO = ?");
        m_valores << m_prefijo;
    }
    // A database error while opening is shown here and goes no further, so the caller gets no sign
    // of it.
    try {
        Reabrir({}, {}, QStringLiteral("k.CODPREFIJO, k.NUMERO"));
    } catch (const db::Error& e) {
        interaction::service().error(QStringLiteral("mensaje: ") + e.message());
    }
}

// `condicion` must be empty or start with " AND ", and its markers follow those of the base
// condition, which is why the values are joined as m_valores + valores. With month "03", prefix
// "A1" and a number search for "12", the markers take "03", "A1" and "12%". `orden` may not be
// empty, as ORDER BY is always written.
void TDatosPedidos::Reabrir(const QString& condicion, const QVariantList& valores, const QString& orden) {
    // The detail closes before its master and opens after it, so that it never reads with the key
    // of a list that is being replaced.
    TDPedCompras.close();
    TPedCompras.close();
    TPedCompras.setCommandText(kSelectPedidos + m_condicion + condicion + QStringLiteral(" ORDER BY ") + orden,
                               m_valores + valores);
    TPedCompras.open();
    TDPedCompras.open();
}

// Answers false only when nothing was found, after the warning and with the previous list open
// again. An empty text leaves the list untouched and answers true.
bool TDatosPedidos::Buscar(TBusquedaPedido campo, const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return true;
    // Indexed by the enumerator's value, so the entries must keep the order of TBusquedaPedido; a
    // new enumerator needs its entry here and its case in the switch below.
    static const char* const kOrdenes[] = {"k.CODPREFIJO, k.NUMERO", "k.NUMERO", "k.FECHA", "t.NOMBRE", "KS.PEDIDO"};
    const QString orden = QString::fromLatin1(kOrdenes[static_cast<int>(campo)]);
    // Taken before Reabrir overwrites the statement. This is the full text with its order and all
    // its values, so an earlier search comes back exactly as it was and not as the plain monthly
    // list.
    const QString anterior = TPedCompras.commandText();
    const QVariantList valoresAnteriores = TPedCompras.params();
    // Puts the saved statement back directly and not through Reabrir, which would add the base
    // condition a second time.
    const auto noEncontrado = [&] {
        interaction::service().warning(QStringLiteral("Pedido de Compra no Encontrado!!!"));
        TDPedCompras.close();
        TPedCompras.close();
        TPedCompras.setCommandText(anterior, valoresAnteriores);
        TPedCompras.open();
        TDPedCompras.open();
        return false;
    };
    // An asterisk drops the search and shows the whole list of the month, sorted by the column
    // chosen.
    if (t == u"*") {
        Reabrir({}, {}, orden);
        return true;
    }
    QString condicion;
    QVariant valor;
    switch (campo) {
    case TBusquedaPedido::PrefijoNumero:
        // Prefix and number are compared as one text, so "A100" finds prefix "A1" with number
        // "0025". It matches from the start only.
        condicion = QStringLiteral(" AND k.CODPREFIJO || k.NUMERO LIKE ?");
        valor = QString(t + u'%');
        break;
    case TBusquedaPedido::Numero:
        condicion = QStringLiteral(" AND k.NUMERO LIKE ?");
        valor = QString(texto + u'%');
        break;
    case TBusquedaPedido::Fecha: {
        // A day alone takes the working month and the fiscal year.
        const QString completo =
            t.size() <= 2 ? t + u'/' + m_global.PeriodoActual() + u'/' + QString::number(m_global.AnoFiscal) : t;
        // A date that does not exist, such as 31/2/2024, gives an invalid QDate and is treated as
        // not found before any query is sent.
        const QDate dia = QDate::fromString(completo, QStringLiteral("d/M/yyyy"));
        if (!dia.isValid())
            return noEncontrado();
        condicion = QStringLiteral(" AND k.FECHA = ?");
        valor = Medianoche(dia);
        break;
    }
    case TBusquedaPedido::Proveedor:
        // A percent sign on both sides: the text may stand anywhere in the supplier's name, while
        // number and reference are matched from their start.
        condicion = QStringLiteral(" AND t.NOMBRE LIKE ?");
        valor = QString(u'%' + texto + u'%');
        break;
    case TBusquedaPedido::Pedido:
        // The reference comes through a LEFT JOIN, so an order without a KARDEXSELF row has a null
        // here and never matches.
        condicion = QStringLiteral(" AND KS.PEDIDO LIKE ?");
        valor = QString(t + u'%');
        break;
    }
    Reabrir(condicion, {valor}, orden);
    // A search that ran but gave no rows has already replaced the list, so the previous one must
    // be reopened.
    if (TPedCompras.isEmpty())
        return noEncontrado();
    Ventana.Llamar(Ventana.ActualizaLookup);
    return true;
}

// A blank prefix gives an empty number without asking for a consecutive, since the numbering is
// kept by document type and prefix.
QString TDatosPedidos::NumeroSiguiente(const QString& prefijo) const {
    return prefijo.trimmed().isEmpty() ? QString()
                                       : m_global.SiguienteConsecutivo(QStringLiteral("PC"), prefijo.trimmed());
}

// --- Checks before the window's actions ---

bool TDatosPedidos::Asentado() const {
    // The engine is asked without an id: it was handed the header dataset by the constructor.
    // Asentar and Reversar do not rely on this and read FECASENTAD from the database.
    return m_motor.PedidoAsentado();
}

// Turns the engine's refusal, which arrives as data::Abort, into a false answer, so the window's
// action stops without an exception passing through it.
bool TDatosPedidos::PeriodoInventarioLibre() {
    const data::ClientDataSet& ds = TPedCompras;
    // A header still being inserted counts as no document: its number may be empty and it is not
    // stored yet.
    const bool hay = ds.isActive() && !ds.isEmpty() && ds.state() != data::State::Insert;
    // A new order takes the working month.
    const QString periodo = hay ? TextoDe(ds.value(u"PERIODO")) : m_global.PeriodoActual();
    // The document as one text: prefix "00" and number "15" give "PC0015". Without a stored order
    // only the type "PC" is passed.
    const QString documento =
        hay ? QStringLiteral("PC") + TextoDe(ds.value(u"CODPREFIJO")) + TextoDe(ds.value(u"NUMERO"))
            : QStringLiteral("PC");
    try {
        TGlobalI::ValidarPeriodoInventario(m_global, periodo, documento, true);
    } catch (const data::Abort&) {
        return false;
    }
    return true;
}

// The checks run in a fixed order and the first that fails answers false: closed period, the
// user's right, posted order, inventory period. An insertion skips the posted check, as the
// current order has nothing to do with the new one.
bool TDatosPedidos::PermiteCabecera(TAccionDocumento accion) {
    if (accion == TAccionDocumento::Otra)
        return true;
    if (m_global.PeriodoCerrado())
        return false;
    interaction::Service& ui = interaction::service();
    const auto aLista = [this] { Ventana.EnfocarLista(kBuscarDe); };
    switch (accion) {
    case TAccionDocumento::Insertar:
        if (!m_global.TienePermiso(QStringLiteral("361")))
            return false;
        break;
    case TAccionDocumento::Borrar:
        if (!m_global.TienePermiso(QStringLiteral("364")))
            return false;
        if (Asentado()) {
            ui.warning(QStringLiteral("Pedido de Compra asentado. No se puede Borrar"));
            Ventana.EnfocarLista(kBuscar);
            return false;
        }
        break;
    case TAccionDocumento::Editar:
        if (!m_global.TienePermiso(QStringLiteral("362")))
            return false;
        if (Asentado()) {
            ui.warning(QStringLiteral("Pedido de Compra asentado. No se puede modificar."));
            aLista();
            return false;
        }
        break;
    // Already answered at the top; the case is here so that the switch covers the enumeration.
    case TAccionDocumento::Otra:
        break;
    }
    return PeriodoInventarioLibre();
}

// The same sequence as for the header, but here an insertion is refused too when the order is
// posted, because a line changes the order it belongs to.
bool TDatosPedidos::PermiteLinea(TAccionDocumento accion) {
    if (accion == TAccionDocumento::Otra)
        return true;
    if (m_global.PeriodoCerrado())
        return false;
    // One row for each action, with the right it needs and the refusal for a posted order. The
    // rights are those PermiteCabecera asks for: whoever may insert, delete or edit orders may do
    // so with their lines.
    const struct {
        TAccionDocumento accion;
        const char* derecho;
        const char* asentado;
    } reglas[] = {
        {TAccionDocumento::Insertar, "361", "Pedido de Compra asentado. No se pueden insertar artículos."},
        {TAccionDocumento::Borrar, "364", "Pedido de Compra asentado. No puede eliminar el artículo."},
        {TAccionDocumento::Editar, "362", "Pedido de Compra asentado. No puede modificar el artículo."},
    };
    for (const auto& r : reglas) {
        if (r.accion != accion)
            continue;
        if (!m_global.TienePermiso(QString::fromLatin1(r.derecho)))
            return false;
        if (Asentado()) {
            interaction::service().warning(QString::fromUtf8(r.asentado));
            // The window may be absent, and ListaVisible may be unset; in the second case the
            // focus goes to the search box.
            if (Ventana.Vista)
                Ventana.Vista->focus(Ventana.ListaVisible && Ventana.ListaVisible() ? kListaDe : kBuscarDe);
            return false;
        }
    }
    return PeriodoInventarioLibre();
}

// --- Posting ---

bool TDatosPedidos::EventoAntes(const QString& evento, const QVariant& kardexId) {
    // The answer is set to "S" before the event runs, so an event that says nothing lets the
    // action go on. Without it an "N" left by an earlier event would block this one.
    m_global.Retorno = QStringLiteral("S");
    m_global.Parametro1 = kardexId.toString();
    m_global.EjecutarEvento(evento);
    // Only an "N", in either case and with blanks ignored, stops the action; any other text lets
    // it through.
    return m_global.Retorno.trimmed().toUpper() != u"N";
}

// Runs once the change is stored, so it has no veto. The datasets are read again only when
// EjecutarEvento answers true, since the event may have changed the order or its lines.
void TDatosPedidos::EventoDespues(const QString& evento, const QVariant& kardexId) {
    m_global.Parametro1 = kardexId.toString();
    if (m_global.EjecutarEvento(evento)) {
        TPedCompras.refresh();
        TDPedCompras.refresh();
    }
}

// Posts the current order. The event ASEN_PEDC comes after every other check because it is the
// last chance to stop, and ASEN_PEDCDES only after a posting that succeeded. The answer is true
// only when the engine posted.
bool TDatosPedidos::Asentar() {
    if (m_global.PeriodoCerrado()) {
        if (Ventana.Vista)
            Ventana.Vista->focus(kBuscar);
        return false;
    }
    if (!m_global.TienePermiso(QStringLiteral("367"))) {
        Ventana.EnfocarLista(kBuscar);
        return false;
    }
    const data::ClientDataSet& ds = TPedCompras;
    // Stays false when there is no current order; the method then only returns the focus to the
    // window.
    bool hecho = false;
    if (ds.isActive() && !ds.isEmpty() && !ds.value(u"KARDEXID").isNull()) {
        const QVariant id = ds.value(u"KARDEXID");
        db::Attachment& base = m_global.Datos().BDActual;
        // Asked of the database and not of the dataset, whose row may be older than a posting made
        // from another workstation.
        if (!base.scalar(QStringLiteral("SELECT FECASENTAD FROM KARDEX WHERE KARDEXID = ?"), {id}).isNull()) {
            // If the row on screen already shows the date, the user is repeating the action. If it
            // does not, somebody else posted the order meanwhile, and the refresh brings the date
            // into view.
            if (!ds.value(u"FECASENTAD").isNull()) {
                interaction::service().warning(QStringLiteral("Pedido de Compra ASENTADO!!!"));
            } else {
                interaction::service().warning(QStringLiteral("Pedido de Compra Asentado por otro Usuario"));
                TPedCompras.refresh();
            }
            Ventana.EnfocarLista(kBuscar);
            return false;
        }
        // A true answer means the order must not be posted.
        if (TGlobalI::ValidarArticulosInactivos(m_global, id))
            return false;
        if (!EventoAntes(QStringLiteral("ASEN_PEDC"), id)) {
            Ventana.EnfocarLista(kBuscar);
            return false;
        }
        // The first flag chooses the direction: true posts, and Reversar passes false to the same
        // method.
        hecho = m_motor.AsentarPedidoCompra(m_global, id, true, true);
        if (hecho) {
            // The row is read again first, so that the new FECASENTAD is on screen while the
            // message is shown and before the later event runs.
            TPedCompras.refresh();
            InformarResultado(true);
            EventoDespues(QStringLiteral("ASEN_PEDCDES"), id);
        }
    }
    Ventana.Llamar(Ventana.Enfocar);
    return hecho;
}

// Undoes a posting. Besides the checks Asentar makes on period and right, it refuses an order with
// an invoiced line, one no longer posted and one annulled; only then may the event REVE_PEDC stop
// it.
bool TDatosPedidos::Reversar() {
    if (m_global.PeriodoCerrado()) {
        if (Ventana.Vista)
            Ventana.Vista->focus(kBuscar);
        return false;
    }
    if (!m_global.TienePermiso(QStringLiteral("368"))) {
        Ventana.EnfocarLista(kBuscar);
        return false;
    }
    const data::ClientDataSet& ds = TPedCompras;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"KARDEXID").isNull()) {
        Ventana.Llamar(Ventana.Enfocar);
        return false;
    }
    interaction::Service& ui = interaction::service();
    const QVariant id = ds.value(u"KARDEXID");
    db::Attachment& base = m_global.Datos().BDActual;
    // A line an invoice line names, whether that invoice is posted or not.
    if (!base.scalar(QStringLiteral("SELECT FIRST 1 1 FROM DEKARDEX dk JOIN DEKARDEXSELF ds ON ds.PEDIDOID = "
                                    "dk.DEKARDEXID WHERE dk.KARDEXID = ?"),
                     {id})
             .isNull()) {
        ui.information(QStringLiteral("Pedido Ya Facturado No Se puede Reversar."));
        Ventana.EnfocarLista(kBuscar);
        return false;
    }
    // Both marks are read in one query, so they belong to the same moment. An order whose row is
    // gone gives `existe` false and is handled as not posted.
    db::Statement q(base, QStringLiteral("SELECT FECASENTAD, FECANULADO FROM KARDEX WHERE KARDEXID = ?"));
    q.bind(id);
    q.execute();
    const bool existe = q.next();
    const bool asentado = existe && !q.isNull(0);
    const bool anulado = existe && !q.isNull(1);
    q.close();
    if (!asentado) {
        // The screen still shows the order as posted while the database does not: another user
        // reversed it, and the row is read again.
        if (!ds.value(u"FECASENTAD").isNull()) {
            ui.warning(QStringLiteral("Pedido de Compra Reversado por otro Usuario"));
            TPedCompras.refresh();
        } else {
            ui.warning(QStringLiteral("Pedido de Compra YA REVERSADO!!!"));
        }
        Ventana.EnfocarLista(kBuscar);
        return false;
    }
    if (anulado) {
        ui.warning(QStringLiteral("Factura ya Anulada!!!"));
        Ventana.EnfocarLista(kBuscar);
        return false;
    }
    if (!EventoAntes(QStringLiteral("REVE_PEDC"), id)) {
        Ventana.EnfocarLista(kBuscar);
        return false;
    }
    // The same engine call as in Asentar, with the first flag false for a reversal.
    const bool hecho = m_motor.AsentarPedidoCompra(m_global, id, false, true);
    if (hecho) {
        TPedCompras.refresh();
        InformarResultado(false);
        EventoDespues(QStringLiteral("REVE_PEDCDES"), id);
    }
    Ventana.Llamar(Ventana.Enfocar);
    return hecho;
}

// --- Helpers ---

void TDatosPedidos::InformarResultado(bool asentado) const {
    const data::ClientDataSet& p = TPedCompras;
    interaction::service().information(QStringLiteral("Pedido de Compra No. ") + p.value(u"CODPREFIJO").toString() +
                                       u' ' + p.value(u"NUMERO").toString() +
                                       (asentado ? QStringLiteral(" asentado.") : QStringLiteral(" reversado.")));
}

// Prefix and number joined without a separator, for the audit texts: "00" and "125" give "00125".
// It reads the current header, so it must be called while that row is still current.
QString TDatosPedidos::NumeroPedido() const {
    return TPedCompras.value(u"CODPREFIJO").toString() + TPedCompras.value(u"NUMERO").toString();
}

// Recomputes the stored totals from the lines, using the withholding rates of the current header.
// It runs after each insertion, edit or deletion of a line, which would otherwise leave the header
// with the old sums.
void TDatosPedidos::RecalcularPedido() {
    const data::ClientDataSet& c = TPedCompras;
    RecalcularDocCompra(m_global, c.value(u"KARDEXID"), QStringLiteral("PC"),
                        {.retIca = c.value(u"RETICA").toDouble(),
                         .retIva = c.value(u"RETIVA").toDouble(),
                         .retFte = c.value(u"RETFTE").toDouble()},
                        m_motor.RedondearRetenciones);
    // A refresh only while browsing: with the header in edit or insertion it would overwrite what
    // the user has typed and not yet saved.
    if (TPedCompras.state() == data::State::Browse)
        TPedCompras.refresh();
}

void TDatosPedidos::CalcularLinea() {
    CalcularLineaDocCompra(m_global, Ventana, TDPedCompras, QStringLiteral("PC"), kArticulo);
}

// Takes the same rounding setting as RecalcularPedido, so the withholdings seen while editing and
// those stored later are rounded alike.
void TDatosPedidos::CalcularTotales() {
    CalcularRetencionesCompra(TPedCompras, 0, m_motor.RedondearRetenciones);
}

// Works inside the caller's transaction and leaves the commit to it, so the reference can be
// stored together with a new header.
void TDatosPedidos::GuardarReferencia(db::Transaction& t, const QVariant& kardexId, const QString& pedido) {
    db::Attachment& base = t.attachment();
    db::Statement cambiar(base, QStringLiteral("UPDATE KARDEXSELF SET PEDIDO = ? WHERE KARDEXID = ?"));
    cambiar.bind(pedido, kardexId);
    cambiar.execute(t);
    // No row changed means the order has no companion row yet, and the insert below creates it. A
    // second save of the same order finds the row and stops here.
    if (cambiar.affectedRows() > 0)
        return;
    db::Statement nuevo(base, QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, PEDIDO) VALUES (?, ?)"));
    nuevo.bind(kardexId, pedido);
    nuevo.execute(t);
}

// The line is cancelled before the header it depends on. A dataset that is only browsing is left
// alone.
void TDatosPedidos::CancelarPendientes() {
    for (data::ClientDataSet* ds : {&TDPedCompras, &TPedCompras})
        if (ds->state() == data::State::Insert || ds->state() == data::State::Edit)
            ds->cancel();
}

// --- Header ---

void TDatosPedidos::TPedComprasNewRecord(data::ClientDataSet& ds) {
    // A proposal only: when an insertion is saved, TPedComprasBeforePost sets the period again
    // from the working month or the date.
    ds.setValue(u"PERIODO", m_global.PeriodoActual());
    ds.setValue(u"CODCOMP", QStringLiteral("PC"));
    ds.setValue(u"CODPREFIJO", m_prefijo.isEmpty() ? QStringLiteral("00") : m_prefijo);
    ds.setValue(u"SUCID", m_global.Sucursal);
    ds.setValue(u"AREADID", 1);
    ds.setValue(u"CENID", 1);
    for (QStringView campo : {u"TOTAL", u"RETFTE", u"RETIVA", u"RETICA", u"AJUSTEIVA", u"AJUSTENETO"})
        ds.setValue(campo, 0.0);
    ds.setValue(u"FORMAPAGO", QStringLiteral("CO"));
    // A neutral rate, which the printed "vtasa" turns into 1 / 1 = 1.
    ds.setValue(u"FACTORCONV", 1.0);
    ds.setValue(u"USUARIO", m_global.UsuarioNombre.left(10));
    // Only a user with a prefix of his own gets a number here. The others start with an empty one,
    // and saving is refused until it is filled.
    if (!m_prefijo.isEmpty())
        ds.setValue(u"NUMERO", NumeroSiguiente(m_prefijo));
    // The codes live in the window's boxes and not in the record; TPedComprasBeforePost turns them
    // into ids when the order is saved.
    if (Ventana.Vista) {
        for (const QString& caja : {kProveedor, kRecibe})
            Ventana.Vista->setText(caja, QStringLiteral("00"));
        // The bank "00" is proposed only where the company has it.
        const bool banco =
            m_global.ExisteRegistro(QStringLiteral("00"), QStringLiteral("BANCO"), QStringLiteral("CODIGO"));
        Ventana.Vista->setText(kBanco, banco ? QStringLiteral("00") : QString());
    }
    Ventana.Llamar(Ventana.NuevoPedido);
}

void TDatosPedidos::TPedComprasBeforeEdit(data::ClientDataSet& ds) {
    // The header as it stands before the change; TPedComprasAfterPost compares it with the saved
    // row to write one audit text for each change.
    m_guardados = GuardarCabeceraCompra(ds);
}

// Checks and completes the header. Ventana.Rechazar has to leave the method by itself: the steps
// after each refusal take the value as valid. An edit returns from here and the dataset stores it;
// an insertion is stored by InsertarPedido.
void TDatosPedidos::TPedComprasBeforePost(data::ClientDataSet& ds) {
    const bool insertando = ds.state() == data::State::Insert;
    const QString prefijo = TextoDe(ds.value(u"CODPREFIJO"));
    if (prefijo.isEmpty())
        Ventana.Rechazar(QStringLiteral("Debe asignar un prefijo al Pedido de Compra"), kPrefijo);
    if (!m_global.ExisteRegistro(prefijo, QStringLiteral("PREFIJO"), QStringLiteral("CODPREFIJO")))
        Ventana.Rechazar(QStringLiteral("Prefijo de Pedido de Compra NO ES VALIDO!!!"), kPrefijo);
    if (TextoDe(ds.value(u"NUMERO")).isEmpty())
        Ventana.Rechazar(QStringLiteral("Debe asignar un Número al Pedido de Compra"), kNumero);
    if (ds.value(u"FECHA").isNull())
        Ventana.Rechazar(QStringLiteral("Debe asignar una Fecha al Pedido de Compra"), kFecha);
    // Without cost centres the box is not read, and a new order keeps the CENID 1 it started with.
    if (m_global.ManejaCentros) {
        const QString centro = Ventana.Caja(kCentro).trimmed();
        if (centro.isEmpty())
            Ventana.Rechazar(QStringLiteral("Debe asignar el Centro de Costo a la Compra"), kCentro);
        // The box holds the centre's code while the record stores its id; an empty answer means no
        // centre has that code.
        const QString id =
            m_global.BuscarCampo(centro, QStringLiteral("CENTROS"), QStringLiteral("CENID"), QStringLiteral("CODCEN"));
        if (id.isEmpty())
            Ventana.Rechazar(QStringLiteral("Centro de Costo No. ") + centro + QStringLiteral(" no existe"), kCentro);
        ds.setValue(u"CENID", id.toInt());
    }
    // The working period: "00" keeps the opening balances' period and compares no date; "13" is
    // December's.
    const QString mes = m_global.MesTrabajo.trimmed().rightJustified(2, u'0');
    const QDate fecha = ds.value(u"FECHA").toDateTime().date();
    if (mes == u"00") {
        if (insertando)
            ds.setValue(u"PERIODO", QStringLiteral("00"));
    } else {
        // Only a new order is held to the working month: in month "03" a date of 14 March passes
        // and one of 14 April is refused. An edit keeps its PERIODO and is checked for the year
        // alone.
        if (insertando) {
            if (MesDeFecha(fecha) != (mes == u"13" ? QStringLiteral("12") : mes))
                Ventana.Rechazar(QStringLiteral("Fecha no Corresponde al Periodo Actual"), kFecha);
            ds.setValue(u"PERIODO", MesDeFecha(fecha));
        }
        if (fecha.year() != m_global.AnoFiscal)
            Ventana.Rechazar(QStringLiteral("Fecha no Corresponde al Año Fiscal de la Empresa"), kFecha);
    }
    AsignarTercerosCompra(m_global, Ventana, ds, kProveedor, kRecibe);
    AsignarPagoCompra(m_global, Ventana, ds, kBanco, kVence);
    // The code is optional: an empty box stores a null id, which also removes the one an edited
    // order had, and an unknown code refuses the save.
    const QString ica = Ventana.Caja(kCodIca).trimmed();
    if (ica.isEmpty()) {
        ds.setValue(u"TIPOICA2ID", QVariant());
    } else {
        const QString id = m_global.BuscarCampo(ica, QStringLiteral("TIPOICA2"), QStringLiteral("TIPOICA2ID"),
                                                QStringLiteral("CODICA"));
        if (id.isEmpty())
            Ventana.Rechazar(QStringLiteral("Tipo de Ica NO EXISTE!!!"), kCodIca);
        ds.setValue(u"TIPOICA2ID", id.toInt());
    }
    // Last, since it writes to the database and leaves by an exception: anything placed after it
    // would not run for a new order.
    if (insertando)
        InsertarPedido(ds);
}

void TDatosPedidos::InsertarPedido(data::ClientDataSet& ds) {
    // Stores the new header itself in place of the dataset. After the insert come the audit row,
    // the display of the stored row, the event and the window's names; the closing Abort then
    // keeps the dataset from inserting the same order again.
    const QString prefijo = ds.value(u"CODPREFIJO").toString();
    const QString numero = ds.value(u"NUMERO").toString();
    // Trimmed, in capitals and cut to ten characters; TPedComprasAfterPost prepares it the same
    // way, so both paths store equal text.
    const QString referencia = Ventana.Caja(kReferencia).trimmed().toUpper().left(10);
    // The callback receives the transaction of the insert, so header and reference are stored
    // together or not at all.
    const TInsertado insertado = InsertarCabeceraCompra(m_global, ds, QStringLiteral("PC"),
                                                        QStringLiteral("Número de Pedido de Compra YA EXISTE !!!"),
                                                        [this, &referencia](db::Transaction& t, const TInsertado& i) {
                                                            if (!referencia.isEmpty())
                                                                GuardarReferencia(t, i.id, referencia);
                                                        });
    m_global.GrabarLog({}, QStringLiteral("Insertar Pedido de Compra No. ") + prefijo + numero);
    // This callback reopens the list on the new row alone, with one " AND k.<key> = ?" for each
    // key name and the values in the same order. The base condition still applies.
    MostrarInsertado(ds, insertado, [this](const TInsertado& i) {
        QString condicion;
        for (const QString& llave : i.nombres)
            condicion += QStringLiteral(" AND k.") + llave + QStringLiteral(" = ?");
        Reabrir(condicion, i.valores, QStringLiteral("k.CODPREFIJO, k.NUMERO"));
    });
    // The event EDIT_PEDC serves insertions as well as edits. It runs after the row is stored, and
    // the header is read again if it answers true.
    m_global.Parametro1 = insertado.id.toString();
    if (m_global.EjecutarEvento(QStringLiteral("EDIT_PEDC")))
        TPedCompras.refresh();
    Ventana.Llamar(Ventana.ActualizaLookup);
    throw data::Abort();
}

// Reached by edits only, as an insertion has left through Abort. The header is already stored
// here, so a failure in what follows cannot undo it.
void TDatosPedidos::TPedComprasAfterPost(data::ClientDataSet& ds) {
    const QString numero = NumeroPedido();
    const QString referencia = Ventana.Caja(kReferencia).trimmed().toUpper().left(10);
    // An empty box writes nothing, so the reference stored before stays.
    if (!referencia.isEmpty()) {
        // A transaction of its own: if it fails the message is shown, and the audit rows and the
        // event still follow for the header that was saved.
        try {
            db::Transaction t(m_global.Datos().BDActual, m_global.Transaccion);
            GuardarReferencia(t, ds.value(u"KARDEXID"), referencia);
            t.commit();
        } catch (const db::Error& e) {
            interaction::service().error(e.message());
        }
    }
    // The first text records the edit itself; those after it come from comparing m_guardados with
    // the saved row, with the number and the old and new values put in the braces.
    const QStringList textos =
        QStringList{QStringLiteral("Editar Pedido de Compra No. ") + numero} +
        CambiosCabeceraCompra(m_global, m_guardados, ds,
                              {.prefijo = "Cambia Prefijo del Pedido de Compra No. {numero} de {antes} a {despues}",
                               .numero = "Cambia Número del Pedido de Compra de {antes} a {despues}",
                               .proveedor = "Cambia Cliente del Pedido Compras No. {numero} de nit {antes} a nit "
                                            "{despues}",
                               .vendedor = "Cambia Vendedor del Pedido de Compras No. {numero} de nit {antes} a nit "
                                           "{despues}",
                               .formaPago = "Cambia Forma de Pago del Pedido de Compras No. {numero} de {antes} a nit "
                                            "{despues}"});
    m_global.GrabarLogs(textos);
    m_global.Parametro1 = ds.value(u"KARDEXID").toString();
    if (m_global.EjecutarEvento(QStringLiteral("EDIT_PEDC")))
        TDPedCompras.refresh();
}

// BorrarCabeceraCompra carries out the deletion and its audit text; the Abort then stops the
// dataset from deleting the row on its own.
void TDatosPedidos::TPedComprasBeforeDelete(data::ClientDataSet& ds) {
    BorrarCabeceraCompra(m_global, ds, QStringLiteral("Eliminar Pedido de Compra"),
                         QStringLiteral("Borrar Pedido de Compra No. ") + NumeroPedido());
    Ventana.Llamar(Ventana.Enfocar);
    throw data::Abort();
}

void TDatosPedidos::TPedComprasAfterScroll(data::ClientDataSet&) {
    EnfocarListaDocCompra(m_global, Ventana);
}

// Computed from the stored amounts for display. With VRBASE 100000, VRIVA 19000, VRRFTE 2500,
// VRRIVA 2850 and the rest zero, VRTOTAL is 119000, VRDCTOS 5350 and NETOIVA 19000.
void TDatosPedidos::TPedComprasCalcFields(data::ClientDataSet& ds) const {
    // A null amount counts as zero, so a header without totals still gives figures.
    const auto v = [&ds](QStringView campo) { return ds.value(campo).toDouble(); };
    ds.setValue(u"VRTOTAL", v(u"VRBASE") + v(u"VRIVA") + v(u"AJUSTEIVA"));
    ds.setValue(u"VRDCTOS", v(u"VRRFTE") + v(u"VRRIVA") + v(u"VRRICA"));
    ds.setValue(u"NETOIVA", v(u"VRIVA") + v(u"AJUSTEIVA"));
    // For a supplier with REGSIMPLIF "S" the net leaves out the tax and its withholding: the
    // amounts above give 100000 - 2500 = 97500. For the others it starts from the stored TOTAL and
    // adds only AJUSTENETO.
    ds.setValue(u"NETO", TextoDe(ds.value(u"REGSIMPLIF")) == u"S"
                             ? v(u"VRBASE") - (v(u"VRRFTE") + v(u"VRRICA")) + v(u"AJUSTEBASE")
                             : v(u"TOTAL") + v(u"AJUSTENETO"));
}

// --- Lines ---

void TDatosPedidos::TDPedComprasNewRecord(data::ClientDataSet& ds) {
    // PRECIOLISTA starts at zero, which the save refuses, so a unit value has to be given before
    // the line can be stored.
    for (QStringView campo : {u"PRECIOLISTA", u"PRECIOBASE", u"PRECIOIVA", u"DESCUENTO", u"DAJUSTEBASE", u"REMTOTFAC"})
        ds.setValue(campo, 0.0);
    // When printing, "M" selects the unit UNIMAY and any other value, such as this one, UNIDAD.
    ds.setValue(u"TIPUND", QStringLiteral("D"));
    ds.setValue(u"PRIORIDAD", QStringLiteral("0"));
}

void TDatosPedidos::TDPedComprasBeforePost(data::ClientDataSet& ds) {
    ArticuloLineaCompra(m_global, Ventana, ds, kArticulo, kUnidad, false);
    db::Attachment& base = m_global.Datos().BDActual;
    // Zero and negative values are refused; a null passes this check and the one on the quantity.
    if (!ds.value(u"PRECIOLISTA").isNull() && ds.value(u"PRECIOLISTA").toDouble() <= 0)
        Ventana.Rechazar(QStringLiteral("El Valor Unitario del Artículo debe ser mayor a 0"), kVrUnidad);
    if (!ds.value(u"CANLISTA").isNull() && ds.value(u"CANLISTA").toDouble() <= 0)
        Ventana.Rechazar(QStringLiteral("La cantidad del Artículo debe ser mayor a 0"), kCantidad);
    // The percentage typed must be one that TIPOIVA has.
    RechazarTasaCompra(m_global, Ventana, kPorcIva, "TIPOIVA", "PORCIVA",
                       QStringLiteral("No existe un tipo de iva con porcentaje "));
    if (ds.value(u"REMTOTFAC").isNull())
        ds.setValue(u"REMTOTFAC", 0.0);
    // An order line links to no order line: a companion row it has loses its link.
    const auto desligar = [&base](db::Transaction& t, const QVariant& id) {
        // A line without a companion row simply matches nothing, which is no error, so the callers
        // need not look first. The statement runs in the caller's transaction.
        db::Statement q(base, QStringLiteral("UPDATE DEKARDEXSELF SET PEDIDOID = NULL WHERE DEKARDEXID = ?"));
        q.bind(id);
        q.execute(t);
    };
    // For an edited line only the link is cleared here, in a committed transaction; the return
    // then lets the dataset store the line, and TDPedComprasAfterPost recomputes the totals. If
    // the link cannot be cleared, the Abort keeps the line from being saved.
    if (ds.state() != data::State::Insert) {
        try {
            db::Transaction t(base);
            desligar(t, ds.value(u"DEKARDEXID"));
            t.commit();
        } catch (const db::Error& e) {
            interaction::service().error(e.message());
            throw data::Abort();
        }
        return;
    }
    TInsertado insertado;
    // The line and the clearing of its link share one transaction: an error in either leaves
    // neither, and the row stays in the window with its message shown.
    try {
        db::Transaction t(base);
        insertado = InsertarDesdeDatasetEn(t, ds, 0);
        desligar(t, insertado.id);
        t.commit();
    } catch (const db::Error& e) {
        MostrarFalloInsertar(e);
        throw data::Abort();
    }
    m_global.GrabarLog({}, QStringLiteral("Insertar Artículo en Pedido de Compra No. ") + NumeroPedido());
    MostrarInsertado(ds, insertado, [](const TInsertado&) {});
    // After the commit, so that the recomputation finds the new line among those stored.
    RecalcularPedido();
    // The recomputation may refresh the header and with it the lines, so the new line is looked up
    // again by its id to remain the current one.
    ds.locate(QStringLiteral("DEKARDEXID"), {insertado.id});
    Ventana.Llamar(Ventana.ActualizaLookupDe);
    // The line is already stored; without the Abort the dataset would insert it a second time.
    throw data::Abort();
}

// Edits only: TDPedComprasBeforePost writes the audit row and the totals of a new line itself.
void TDatosPedidos::TDPedComprasAfterPost(data::ClientDataSet&) {
    m_global.GrabarLog({}, QStringLiteral("Editar Artículo en Pedido de Compra No.") + NumeroPedido());
    RecalcularPedido();
}

void TDatosPedidos::TDPedComprasBeforeDelete(data::ClientDataSet&) {
    ConfirmarBorradoLineaCompra(Ventana, QStringLiteral("Eliminar Artículo del Pedido de Compra"));
    // Prepared here but written by TDPedComprasAfterDelete, so a deletion that does not go through
    // leaves no audit row.
    m_borrado = QStringLiteral("Borrar Artículo en Pedido de Compra No. ") + NumeroPedido();
}

void TDatosPedidos::TDPedComprasAfterDelete(data::ClientDataSet&) {
    m_global.GrabarLog({}, m_borrado);
    RecalcularPedido();
}

// --- The order's own commands ---

void TDatosPedidos::ReemplazarObservaciones() {
    const data::ClientDataSet& ds = TPedCompras;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"KARDEXID").isNull())
        return;
    db::Attachment& base = m_global.Datos().BDActual;
    const QVariant id = ds.value(u"KARDEXID");
    // The reverse of the usual check: this command acts only on a posted order. One not yet posted
    // can still be changed through the normal edit.
    if (base.scalar(QStringLiteral("SELECT FECASENTAD FROM KARDEX WHERE KARDEXID = ?"), {id}).isNull())
        return;
    if (!m_global.TienePermiso(QStringLiteral("362")))
        return;
    const std::optional<QString> respuesta = interaction::service().inputText(
        QStringLiteral("Observaciones Pedido de Compra"), QStringLiteral("Digite la Observación"));
    if (!respuesta || respuesta->trimmed().isEmpty())
        return;
    QString texto = respuesta->trimmed();
    // Line breaks are taken out and not replaced by a blank, so "a" and "b" on two lines become
    // "ab". The cut to 240 comes afterwards and counts only the characters stored.
    texto.remove(u'\r').remove(u'\n');
    texto = texto.left(240);
    try {
        // Written straight to KARDEX, because the normal edit of a posted order is refused by
        // PermiteCabecera.
        base.execute(QStringLiteral("UPDATE KARDEX SET OBSERV = ? WHERE KARDEXID = ?"), {texto, id});
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return;
    }
    m_global.GrabarLog({}, QStringLiteral("Cambia Observaciones del Pedido de Compra No. ") + NumeroPedido());
}

bool TDatosPedidos::Cerrado() const {
    const data::ClientDataSet& ds = TPedCompras;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"KARDEXID").isNull())
        return false;
    // An order is closed while FECEMI holds a date. It is read from the database, so a change made
    // by another user counts at once; without a current order the answer is false.
    return !m_global.Datos()
                .BDActual
                .scalar(QStringLiteral("SELECT FECEMI FROM KARDEX WHERE KARDEXID = ?"), {ds.value(u"KARDEXID")})
                .isNull();
}

// One command for both directions: it reads the present state and stores the opposite, today's
// date to close and null to open.
void TDatosPedidos::CerrarAbrir() {
    const data::ClientDataSet& ds = TPedCompras;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"KARDEXID").isNull())
        return;
    if (!m_global.TienePermiso(QStringLiteral("362")))
        return;
    // Kept in a variable because Cerrado() would give the other answer after the update, and the
    // audit text must name what was done.
    const bool cerrar = !Cerrado();
    const QVariant fecha = cerrar ? QVariant(Medianoche(QDate::currentDate())) : QVariant();
    try {
        m_global.Datos().BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECEMI = ? WHERE KARDEXID = ?"),
                                          {fecha, ds.value(u"KARDEXID")});
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return;
    }
    m_global.GrabarLog(
        {}, (cerrar ? QStringLiteral("Cerrar Pedido de Compra No. ") : QStringLiteral("Abrir Pedido de Compra No. ")) +
                NumeroPedido());
    TPedCompras.refresh();
}

// --- Print ---

data::ClientDataSet& TDatosPedidos::AbrirImpresion() {
    // Closed and cleared first, so that printing a second order starts from no rows and no fields
    // of the previous one.
    m_impresion.close();
    m_impresion.clearFields();
    // One row for each line, with the header's data repeated in all of them. An order without
    // lines gives no rows, as DEKARDEX is joined strictly, while a missing VENDEDOR or companion
    // row leaves nulls only.
    m_impresion.setCommandText(
        QStringLiteral(
            "SELECT k.KARDEXID, k.CODCOMP, k.CODPREFIJO, k.NUMERO, k.FECHA, k.FECASENTAD, k.OBSERV, k.FORMAPAGO, "
            "k.PLAZODIAS, k.FECVENCE, k.TIPODOC, k.DOCUMENTO, k.TOTAL, k.RETFTE, k.RETIVA, k.RETICA, k.VRBASE, "
            "k.VRIVA, "
            "k.VRRFTE, k.VRRICA, k.VRRIVA, k.FACTORCONV, k.CLIENTE, k.VENDEDOR, dk.DEKARDEXID, dk.TIPUND, dk.CANLISTA, "
            "dk.CANMAT, dk.PRECIOLISTA, dk.DESCUENTO, dk.PRECIOVTA, dk.PRECIOBASE, dk.PRECIOIVA, dk.PRECIONETO, "
            "dk.PORCIVA, dk.PARCOSTO, dk.PARCVTA, m.CODIGO, m.CODBARRA, m.DESCRIP, m.UNIDAD, m.UNIMAY, m.FACTOR, "
            "m.TIPSERIAL, t.NIT, t.NITTRI, t.NOMBRE, t.DIRECC1, t.TELEF1, t.CELULAR, v.NITTRI AS NITVEN, v.NOMBRE AS "
            "NOMVEND, v.NIT AS CODVEN, v.DIRECC1 AS DIRVEN, v.TELEF1 AS TELFVEN, ds.OBSMAT, ds.SERIALES FROM KARDEX k "
            "JOIN DEKARDEX dk ON dk.KARDEXID = k.KARDEXID JOIN MATERIALCOM m ON m.MATID = dk.MATID JOIN TERCEROS t ON "
            "t.TERID = k.CLIENTE LEFT JOIN TERCEROS v ON v.TERID = k.VENDEDOR LEFT JOIN DEKARDEXSELF ds ON "
            "ds.DEKARDEXID = dk.DEKARDEXID WHERE k.KARDEXID = ? ORDER BY dk.DEKARDEXID"),
        {TPedCompras.value(u"KARDEXID")});
    m_impresion.open();
    // Everything is brought in before the report starts, because VariableImpresion uses
    // recordCount() to find the last row.
    m_impresion.fetchAll();
    return m_impresion;
}

std::optional<QVariant> TDatosPedidos::VariableImpresion(const QString& nombre, int fila) {
    // Names are compared in lower case. An empty optional means that the name is not known here,
    // which differs from a known name whose value is null.
    const QString v = nombre.toLower();
    const data::ClientDataSet& ds = m_impresion;
    // After the last row (the summary) the last row answers.
    const int f = std::min(fila, ds.recordCount() - 1);
    // With three rows, a `fila` of 3 or more reads row 2. With no rows the index is -1 and the
    // answer is null, as it is for a column the statement does not have.
    const auto valor = [&](const char* campo) -> QVariant {
        const int i = ds.fieldIndex(QString::fromLatin1(campo));
        return i < 0 || f < 0 ? QVariant() : ds.valueAt(f, i);
    };
    db::Attachment& base = m_global.Datos().BDActual;
    if (v == u"vpedido")
        return base.scalar(QStringLiteral("SELECT PEDIDO FROM KARDEXSELF WHERE KARDEXID = ?"), {valor("KARDEXID")});
    if (v == u"vnomemp")
        return m_global.EmpresaNombre;
    if (v == u"vnitemp")
        return m_global.EmpresaNit;
    if (v == u"vsucursal" || v == u"vciudad")
        return base.scalar(v == u"vsucursal" ? QStringLiteral("SELECT NOMSUC FROM SUCURSAL WHERE SUCID = ?")
                                             : QStringLiteral("SELECT CIUDAD FROM SUCURSAL WHERE SUCID = ?"),
                           {m_global.Sucursal});
    if (v == u"vunidad")
        return TextoDe(valor("TIPUND")) == u"M" ? valor("UNIMAY") : valor("UNIDAD");
    if (v == u"vtitglobal")
        return m_global.LeeVariable(QStringLiteral("GUNIGLB")).toUpper();
    // The stored factor is printed inverted: 0.00025 becomes 4000. A zero or null factor prints 1,
    // which also avoids the division by zero.
    if (v == u"vtasa") {
        const double tasa = valor("FACTORCONV").toDouble();
        return tasa != 0 ? 1 / tasa : 1.0;
    }
    // Variables that are just a column of the printed row; another of that kind needs only an
    // entry here, in lower case.
    const struct {
        const char *variable, *campo;
    } directas[] = {{"vpreciobase", "PRECIOBASE"}, {"vcanlista", "CANLISTA"}, {"total", "TOTAL"},
                    {"vrbase", "VRBASE"},          {"vriva", "VRIVA"},        {"vobser", "OBSMAT"}};
    for (const auto& d : directas)
        if (v == QLatin1String(d.variable))
            return valor(d.campo);
    // Only for an article with TIPSERIAL "T" and a serial text; otherwise an empty text is
    // printed. The first two characters are the size's code and the last two the colour's: "0412"
    // looks up size "04" and colour "12".
    if (v == u"vseriales") {
        const QString seriales = TextoDe(valor("SERIALES"));
        if (TextoDe(valor("TIPSERIAL")) != u"T" || seriales.isEmpty())
            return QString();
        const QString talla = m_global.BuscarCampo(seriales.left(2), QStringLiteral("TALLA"),
                                                   QStringLiteral("DESTALLA"), QStringLiteral("CODIGO"));
        const QString color = m_global.BuscarCampo(seriales.right(2), QStringLiteral("COLOR"), QStringLiteral("NOMBRE"),
                                                   QStringLiteral("CODIGO"));
        return QString(QStringLiteral("Talla:") + talla + QStringLiteral(" Color:") + color);
    }
    // The bank is the one tied to the supplier in TERCEROSSELF, not the one chosen for the order.
    if (v == u"vcodban")
        return base.scalar(QStringLiteral("SELECT b.NOMBRE FROM TERCEROSSELF s JOIN BANCO b ON b.BCOID = s.BCOID "
                                          "WHERE s.TERID = ?"),
                           {valor("CLIENTE")});
    return std::nullopt;
}
