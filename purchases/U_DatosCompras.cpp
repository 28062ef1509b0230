// The record rules of the purchase invoice: its header, lines and payment forms.
#include "purchases/U_DatosCompras.h"

#include "purchases/U_CamposCompra.h"
#include "purchases/U_GlobalI.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QDate>

#include <cmath>

namespace {

using K = data::FieldKind;

// Holds the field tables and event rules by which the invoice's header, lines and payment forms
// are checked, stored, logged and totalled. The constructor declares the fields, links the details
// to the header by KARDEXID and has Instalar connect the handlers. A new row is checked and
// inserted by its before-post handler, which then throws data::Abort so that the dataset does not
// insert it again; an edit returns from that handler and is logged after the post. m_guardados and
// m_borrado carry data from a before handler to its after handler. The kept condition, values and
// order let ReabrirCompras rebuild the list.
constexpr auto kCalc = data::FieldRole::Calculated;
constexpr const char* kMonto = kFormatoMontoCompra;

// KARDEX as the invoice carries it after the fields of every purchase header.
const TCampoCompra kCamposCompras[] = {
    {.nombre = "TOTAL", .formato = kMonto},
    {.nombre = "RETFTE"},
    {.nombre = "RETIVA"},
    {.nombre = "RETICA"},
    {.nombre = "VRBASE", .formato = kMonto},
    {.nombre = "VRIVA", .formato = kMonto},
    {.nombre = "VRICONSUMO", .formato = kMonto},
    {.nombre = "VRRFTE", .formato = kMonto},
    {.nombre = "VRRIVA", .formato = kMonto},
    {.nombre = "VRRICA", .formato = kMonto},
    {.nombre = "AJUSTEBASE"},
    {.nombre = "AJUSTEIVA"},
    {.nombre = "AJUSTENETO"},
    {.nombre = "FACTORCONV", .formato = kFormatoTasaCompra},
    {.nombre = "NROFACPROV"},
    {.nombre = "TIPOICA2ID"},
    {.nombre = "NROCONTROL"},
    {.nombre = "CONCEPTO"},
    {.nombre = "FECEMI"},
    {.nombre = "USUARIO"},
    {.nombre = "EXPORTACION"},
    {.nombre = "NROCOMVEN"},
    {.nombre = "NROENTACT"},
};
// The concept sums by withholding kind, from the statement; never written.
const TCampoCompra kConceptosCompras[] = {
    {.nombre = "DTOR"},
    {.nombre = "DTOC"},
    {.nombre = "DTOI"},
    {.nombre = "DTOTODOS"},
};
// TComprasCalcFields fills these from the header's amounts and rates; a field added here needs its
// setValue there.
const TCampoCompra kCalculadosCompras[] = {
    {.nombre = "NETOBASE", .formato = kMonto, .papel = kCalc, .tipo = K::Float},
    {.nombre = "CALVRIVA", .formato = kMonto, .papel = kCalc, .tipo = K::Float},
    {.nombre = "CALVRICA", .formato = kMonto, .papel = kCalc, .tipo = K::Float},
    {.nombre = "CALVRRFTE", .formato = kMonto, .papel = kCalc, .tipo = K::Float},
};

// PRECIOBASE, PRECIOIVA and PRECIOICO are amounts per unit: TDComprasCalcFields multiplies them by
// CANLISTA to get the line's amounts.
const TCampoCompra kCamposLineas[] = {
    {.nombre = "DEKARDEXID"},
    {.nombre = "KARDEXID"},
    {.nombre = "MATID"},
    {.nombre = "TIPUND"},
    {.nombre = "PRIORIDAD"},
    {.nombre = "CANLISTA", .formato = kFormatoCantidadCompra},
    {.nombre = "CANMAT", .formato = kFormatoCantidadCompra},
    {.nombre = "PRECIOLISTA", .formato = kMonto},
    {.nombre = "DESCUENTO"},
    {.nombre = "DCTOADIC"},
    {.nombre = "DESCUENTO3", .formato = "###.00"},
    {.nombre = "DESCUENTO4", .formato = "###.00"},
    {.nombre = "PRECIOVTA"},
    {.nombre = "PRECIOBASE", .formato = kMonto},
    {.nombre = "PORCIVA", .formato = kFormatoPorcentajeCompra},
    {.nombre = "PRECIOIVA", .formato = kMonto},
    {.nombre = "PORCICO"},
    {.nombre = "PRECIOICO", .formato = kMonto},
    {.nombre = "PRECIONETO", .formato = kMonto},
    {.nombre = "PARCOSTO"},
    {.nombre = "PARCVTA", .formato = kMonto},
    {.nombre = "DAJUSTEBASE"},
    {.nombre = "PRECIOTASA"},
    {.nombre = "PARCTASA"},
};
// After the article's fields, the line's amounts.
const TCampoCompra kValoresLineas[] = {
    {.nombre = "VrBase", .formato = kMonto, .papel = kCalc, .tipo = K::Float},
    {.nombre = "VrIva", .formato = kMonto, .papel = kCalc, .tipo = K::Float},
    {.nombre = "VrIco", .formato = kMonto, .papel = kCalc, .tipo = K::Float},
};

// For a payment form in foreign currency, VALOR holds the typed amount already multiplied by
// FACTORCONV, and valorconv divides it back for display.
const TCampoCompra kCamposPagos[] = {
    {.nombre = "DEKARDEXFPID"},
    {.nombre = "KARDEXID"},
    {.nombre = "FORMAPAGOID"},
    {.nombre = "PLAZO"},
    {.nombre = "FECVENCE"},
    {.nombre = "VALOR", .formato = kMonto},
    {.nombre = "FACTORCONV", .formato = kFormatoTasaCompra},
    {.nombre = "VRPRONPAG"},
    {.nombre = "VRIVA"},
    {.nombre = "TIPODOC"},
    {.nombre = "DOCUMENTO"},
    {.nombre = "TERID"},
    // The payment form's, from the statement.
    {.nombre = "codigo"},
    {.nombre = "descrip"},
    {.nombre = "valorconv", .formato = kMonto, .papel = kCalc, .tipo = K::Float},
};

// The last field, concepto, is the description joined from CONCEPTO, while CONCID is the reference
// the row itself stores.
const TCampoCompra kCamposConceptos[] = {
    {.nombre = "DEKARDEXDTOID"},
    {.nombre = "KARDEXID"},
    {.nombre = "CONCID"},
    {.nombre = "VALORDTO", .formato = kMonto},
    {.nombre = "BASERETD", .formato = kMonto},
    {.nombre = "PORCRETD"},
    {.nombre = "PORIVAD"},
    {.nombre = "concepto"},
};

// The header's statement before its condition: the supplier and the concept sums joined.
const QString kSelectCompras = QStringLiteral(
    "SELECT k.*, t.NIT, t.NOMBRE, t.REGSIMPLIF, s.DTOR, s.DTOC, s.DTOI, s.DTOTODOS FROM KARDEX k "
    "JOIN TERCEROS t ON t.TERID = k.CLIENTE LEFT JOIN (SELECT d.KARDEXID, "
    "SUM(CASE WHEN c.RETTIPO = 'R' THEN d.VALORDTO END) DTOR, SUM(CASE WHEN c.RETTIPO = 'C' THEN d.VALORDTO END) "
    "DTOC, SUM(CASE WHEN c.RETTIPO = 'I' THEN d.VALORDTO END) DTOI, SUM(d.VALORDTO) DTOTODOS FROM DEKARDEXDTO d "
    "JOIN CONCEPTO c ON c.CONCID = d.CONCID GROUP BY d.KARDEXID) s ON s.KARDEXID = k.KARDEXID WHERE ");

// Boxes of the invoice window the rules read and focus.
const QString kPrefijo = QStringLiteral("EdCodPrefijo");
const QString kNumero = QStringLiteral("EdCampo1");
const QString kFecha = QStringLiteral("EdFecha");
const QString kFactorConv = QStringLiteral("DBfactorConv");
const QString kConcepto = QStringLiteral("EdConceptoc");
const QString kCentro = QStringLiteral("EdCentro");
const QString kArea = QStringLiteral("EdArea");
const QString kProveedor = QStringLiteral("EdNitTer");
const QString kRecibe = QStringLiteral("EdNitTer2");
const QString kBanco = QStringLiteral("EdBanco");
const QString kVence = QStringLiteral("DBFecVen");
const QString kRFte = QStringLiteral("DBRFte");
const QString kCodIca = QStringLiteral("DBCODICA");
const QString kLista = QStringLiteral("DBGdDatos");
const QString kBuscar = QStringLiteral("EdBuscar");
const QString kArticulo = QStringLiteral("EdArticulo");
const QString kUnidad = QStringLiteral("cmbTipund");
const QString kVrUnidad = QStringLiteral("DBVrUnidad");
const QString kCantidad = QStringLiteral("DBCantidad");
const QString kTasaDet = QStringLiteral("EdTasaConvDet");
const QString kPorcIva = QStringLiteral("edPorcIva");
const QString kPorcIco = QStringLiteral("edPorcICO");
const QString kFormaPago = QStringLiteral("EdFormaPago");
const QString kValor = QStringLiteral("EdValor");
const QString kTerceroFP = QStringLiteral("EdTerFP");

// The shared helpers under the names of these rules.
constexpr auto* Mes2 = &MesDeFecha;
constexpr auto* Numero = &NumeroTecleado;
constexpr auto* Texto = &TextoDe;

} // namespace

// Rounds to cents and sends an exact half to the even cent: 0.125 gives 12.5 cents and becomes
// 0.12, while 0.375 gives 37.5 and becomes 0.38. Other values go to the nearest cent.
double RedondearCentavos(double valor) {
    const double centavos = valor * 100;
    const double piso = std::floor(centavos);
    const double resto = centavos - piso;
    double r = std::round(centavos);
    // The tolerance catches halves that binary arithmetic misses by a hair. 0.575 * 100 comes out
    // just under 57.5; it is still taken as a half, and since 57 is odd the result is 0.58, where
    // plain rounding would give 0.57.
    if (std::abs(resto - 0.5) < 1e-7)
        r = std::fmod(piso, 2.0) == 0 ? piso : piso + 1;
    return r / 100;
}

// Several field tables are declared on the same dataset one after another, the common ones mixed
// with those of the invoice. The statements, the master links and the handlers are all in place
// before the engine receives the header dataset.
TDatosCompras::TDatosCompras(TGlobalC& global, TGlobalI& motor)
    : TCompras(global.Datos().BDActual), TDCompras(global.Datos().BDActual), TDComprasFP(global.Datos().BDActual),
      TDComprasDto(global.Datos().BDActual), m_global(global), m_motor(motor) {
    Declarar(TCompras, kCamposCabeceraCompra);
    Declarar(TCompras, kCamposCompras);
    Declarar(TCompras, kCamposProveedorCompra);
    Declarar(TCompras, kConceptosCompras);
    Declarar(TCompras, kCamposTotalesCompra);
    Declarar(TCompras, kCalculadosCompras);
    Declarar(TDCompras, kCamposLineas);
    Declarar(TDCompras, kCamposArticuloCompra);
    Declarar(TDCompras, kValoresLineas);
    Declarar(TDComprasFP, kCamposPagos);
    Declarar(TDComprasDto, kCamposConceptos);
    // The one parameter is the header's KARDEXID, supplied through the master link set below. The
    // left join keeps a line whose article is not found in MATERIALCOM.
    TDCompras.setCommandText(QStringLiteral("SELECT d.*, m.CODIGO AS CODARTICULO, m.DESCRIP AS NOMARTICULO, m.UNIDAD, "
                                            "m.UNIMAY FROM DEKARDEX d LEFT JOIN MATERIALCOM m ON m.MATID = d.MATID "
                                            "WHERE d.KARDEXID = ? ORDER BY d.DEKARDEXID"));
    TDComprasFP.setCommandText(QStringLiteral("SELECT p.*, f.CODIGO, f.DESCRIP FROM DEKARDEXFP p LEFT JOIN FORMAPAGO f "
                                              "ON f.FORMAPAGOID = p.FORMAPAGOID WHERE p.KARDEXID = ? ORDER BY "
                                              "p.DEKARDEXFPID"));
    TDComprasDto.setCommandText(QStringLiteral("SELECT d.*, c.DESCRIP AS CONCEPTO FROM DEKARDEXDTO d LEFT JOIN "
                                               "CONCEPTO c ON c.CONCID = d.CONCID WHERE d.KARDEXID = ? ORDER BY "
                                               "d.DEKARDEXDTOID"));
    for (data::ClientDataSet* detalle : {&TDCompras, &TDComprasFP, &TDComprasDto})
        detalle->setMaster(&TCompras, QStringLiteral("KARDEXID"));
    Instalar();
    // The engine gets the address of this object's own dataset, so this object must outlive the
    // engine's use of it.
    motor.AsignarCompras(&TCompras);
}

// The handlers capture this, so the object must not move while its datasets can raise events. The
// header has no after-delete handler because TComprasBeforeDelete ends in an abort and the dataset
// never gets that far.
void TDatosCompras::Instalar() {
    auto& c = TCompras.on;
    c.onNewRecord = [this](data::ClientDataSet& ds) { TComprasNewRecord(ds); };
    c.beforeEdit = [this](data::ClientDataSet& ds) { TComprasBeforeEdit(ds); };
    c.beforePost = [this](data::ClientDataSet& ds) { TComprasBeforePost(ds); };
    c.afterPost = [this](data::ClientDataSet& ds) { TComprasAfterPost(ds); };
    c.beforeDelete = [this](data::ClientDataSet& ds) { TComprasBeforeDelete(ds); };
    c.afterScroll = [this](data::ClientDataSet& ds) { TComprasAfterScroll(ds); };
    c.onCalcFields = [this](data::ClientDataSet& ds) { TComprasCalcFields(ds); };
    auto& l = TDCompras.on;
    l.onNewRecord = [this](data::ClientDataSet& ds) { TDComprasNewRecord(ds); };
    l.beforePost = [this](data::ClientDataSet& ds) { TDComprasBeforePost(ds); };
    l.afterPost = [this](data::ClientDataSet& ds) { TDComprasAfterPost(ds); };
    l.beforeDelete = [this](data::ClientDataSet& ds) { TDComprasBeforeDelete(ds); };
    l.afterDelete = [this](data::ClientDataSet& ds) { TDComprasAfterDelete(ds); };
    l.onCalcFields = [this](data::ClientDataSet& ds) { TDComprasCalcFields(ds); };
    auto& p = TDComprasFP.on;
    p.beforePost = [this](data::ClientDataSet& ds) { TDComprasFPBeforePost(ds); };
    p.afterPost = [this](data::ClientDataSet& ds) { TDComprasFPAfterPost(ds); };
    p.beforeDelete = [this](data::ClientDataSet& ds) { TDComprasFPBeforeDelete(ds); };
    p.afterDelete = [this](data::ClientDataSet& ds) { TDComprasFPAfterDelete(ds); };
    p.onCalcFields = [this](data::ClientDataSet& ds) { TDComprasFPCalcFields(ds); };
    // A detail row changed or deleted first by another user: the change discarded (the dataset's
    // own) and the other-user message.
    InstalarConceptos();
    InstalarErroresCompra(TCompras, {&TDCompras, &TDComprasFP, &TDComprasDto});
}

// Starts a new list of FC purchases, narrowed to a month and a prefix when given. The condition
// and its values are kept in members, so later reopenings show the same list.
void TDatosCompras::AbrirCompras(const std::optional<TPeriodo>& periodo, const QString& prefijo) {
    m_condicion = QStringLiteral("k.CODCOMP = 'FC'");
    m_valores.clear();
    if (periodo) {
        // The range is closed at the start and open at the end: for February 2024 it is from 1
        // February up to but not including 1 March, so a time of day on the last date still falls
        // inside.
        const QDate desde(periodo->Ano, periodo->Mes, 1);
        m_condicion += QStringLiteral(" AND k.FECHA >= ? AND k.FECHA < ?");
        m_valores << QDateTime(desde, QTime(0, 0)) << QDateTime(desde.addMonths(1), QTime(0, 0));
    }
    // Each condition adds its question mark and its value together, which keeps both in the same
    // order for binding.
    if (!prefijo.trimmed().isEmpty()) {
        m_condicion += QStringLiteral(" AND k.CODPREFIJO = ?");
        m_valores << prefijo.trimmed();
    }
    m_orden.clear();
    ReabrirCompras({}, {});
}

// The condition is placed as text right after WHERE, so it must not be empty, may use the aliases
// k, t and s of the header's statement, and needs one value for each question mark. An empty order
// falls back to prefix and number.
void TDatosCompras::AbrirListaCompras(const TListaCompras& lista) {
    m_condicion = lista.condicion;
    m_valores = lista.valores;
    m_orden = lista.orden;
    ReabrirCompras({}, {});
}

// The keys narrow the kept condition for this opening only: KARDEXID adds AND k.KARDEXID = ?, with
// its value after the kept ones. m_condicion is not changed, so a call without keys brings the
// whole list back.
void TDatosCompras::ReabrirCompras(const QStringList& llaves, const QVariantList& valores) {
    QString consulta = kSelectCompras + m_condicion;
    for (const QString& llave : llaves)
        consulta += QStringLiteral(" AND k.") + llave + QStringLiteral(" = ?");
    // The details depend on the header's current row, so they are closed before it and opened
    // again only once it is open.
    for (data::ClientDataSet* detalle : {&TDCompras, &TDComprasFP, &TDComprasDto})
        detalle->close();
    TCompras.close();
    TCompras.setCommandText(consulta + QStringLiteral(" ORDER BY ") +
                                (m_orden.isEmpty() ? QStringLiteral("k.CODPREFIJO, k.NUMERO") : m_orden),
                            m_valores + valores);
    TCompras.open();
    for (data::ClientDataSet* detalle : {&TDCompras, &TDComprasFP, &TDComprasDto})
        detalle->open();
}

QString TDatosCompras::Caja(const QString& caja) const {
    return Ventana.Caja(caja);
}

// Callers carry on without a return after this call, some of them reading an optional they have
// just found empty, so it has to leave by throwing.
void TDatosCompras::Rechazar(const QString& mensaje, const QString& caja) const {
    Ventana.Rechazar(mensaje, caja);
}

void TDatosCompras::Llamar(const std::function<void()>& llamada) const {
    Ventana.Llamar(llamada);
}

// Prefix and number are joined without a space, so 00 and 123 read as 00123 in the log.
QString TDatosCompras::NumeroCompra() const {
    return TCompras.value(u"CODPREFIJO").toString() + TCompras.value(u"NUMERO").toString();
}

bool TDatosCompras::RecalcularTotalesCompra(const QVariant& kardexId, const QString& codComp, double retIca,
                                            double retIva, double retFte) {
    return RecalcularDocCompra(m_global, kardexId, codComp, {.retIca = retIca, .retIva = retIva, .retFte = retFte},
                               m_motor.RedondearRetenciones);
}

// Recalculates the stored document with the withholding rates of the header's current row, then
// reads the header again to show the new totals. The refresh is skipped while the header is being
// edited or inserted, since its values are still pending.
void TDatosCompras::RecalcularCompra() {
    const data::ClientDataSet& c = TCompras;
    RecalcularTotalesCompra(c.value(u"KARDEXID"), c.value(u"CODCOMP").toString(), c.value(u"RETICA").toDouble(),
                            c.value(u"RETIVA").toDouble(), c.value(u"RETFTE").toDouble());
    if (TCompras.state() == data::State::Browse)
        TCompras.refresh();
}

void TDatosCompras::CalcularLinea() {
    CalcularLineaDocCompra(m_global, Ventana, TDCompras, TCompras.value(u"CODCOMP").toString(), kArticulo);
}

// For a code that EsPedidoCompra accepts, the concept sum is taken as 0 and ConceptosCompra is not
// called.
void TDatosCompras::CalcularTotales() {
    const bool pedido = EsPedidoCompra(TCompras.value(u"CODCOMP").toString());
    CalcularRetencionesCompra(TCompras,
                              pedido ? 0 : ConceptosCompra(m_global.Datos().BDActual, TCompras.value(u"KARDEXID")),
                              m_motor.RedondearRetenciones);
}

// Stores the new detail row in a transaction of its own and returns what MostrarInsertado needs to
// find it. A database error is shown here and turned into data::Abort, so callers go on only after
// a successful commit.
TInsertado TDatosCompras::InsertarDetalle(data::ClientDataSet& ds) {
    try {
        db::Transaction t(m_global.Datos().BDActual);
        TInsertado insertado = InsertarDesdeDatasetEn(t, ds, 0);
        t.commit();
        return insertado;
    } catch (const db::Error& e) {
        MostrarFalloInsertar(e);
        throw data::Abort();
    }
}

// Never returns normally: it warns, drops the pending change, refreshes the header and throws. The
// before-post handlers count on this and do not return after calling it.
void TDatosCompras::RechazarAsentada(data::ClientDataSet& ds) {
    interaction::service().warning(kCompraAsentada);
    ds.cancel();
    if (&ds == &TCompras) {
        TCompras.refresh();
        Ventana.EnfocarLista(kBuscar);
    } else if (TCompras.state() == data::State::Browse) {
        // When a detail row was rejected, the header may have an edit of its own under way, so it
        // is refreshed only while browsing.
        TCompras.refresh();
    }
    throw data::Abort();
}

// --- Header ---

void TDatosCompras::AsignarCodigo(data::ClientDataSet& ds, const TCodigoCaja& c) const {
    // The code comes from the box on the window, not from the dataset; the field receives the id
    // found for it.
    const QString codigo = Caja(c.caja).trimmed();
    // Without a vacia text the code is optional, and an empty box clears the field. With one, an
    // empty box is rejected with that text.
    if (codigo.isEmpty() && !c.vacia) {
        ds.setValue(c.campo, QVariant());
        return;
    }
    if (codigo.isEmpty())
        Rechazar(QString::fromUtf8(c.vacia), c.caja);
    const QString id = m_global.BuscarCampo(codigo, QString::fromLatin1(c.tabla), QString::fromLatin1(c.id),
                                            QString::fromLatin1(c.llave));
    // The code is put into the message only when despues has text, as in "Concepto No. 15 No
    // Existe"; otherwise antes stands alone. despues is dereferenced, so it must point to a text,
    // even an empty one.
    if (id.isEmpty())
        Rechazar(QString::fromUtf8(c.antes) + (*c.despues ? codigo + QString::fromUtf8(c.despues) : QString()), c.caja);
    ds.setValue(c.campo, id.toInt());
}

// Gives a new invoice its code FC, its default references, zero rates and adjustments, a
// conversion factor of 1 and the working month, then lets the window prepare itself through
// NuevaCompra.
void TDatosCompras::TComprasNewRecord(data::ClientDataSet& ds) {
    ds.setValue(u"CODCOMP", QStringLiteral("FC"));
    ds.setValue(u"CODPREFIJO", QStringLiteral("00"));
    ds.setValue(u"SUCID", m_global.Sucursal);
    ds.setValue(u"AREADID", 1);
    ds.setValue(u"CENID", 1);
    for (QStringView campo : {u"TOTAL", u"RETFTE", u"RETIVA", u"RETICA", u"AJUSTEIVA", u"AJUSTENETO"})
        ds.setValue(campo, 0.0);
    ds.setValue(u"FORMAPAGO", QStringLiteral("CO"));
    ds.setValue(u"FACTORCONV", 1.0);
    ds.setValue(u"PERIODO", m_global.MesTrabajo);
    ds.setValue(u"USUARIO", m_global.UsuarioNombre.left(10));
    // The boxes get codes as well because the before-post rules resolve boxes, not the ids set
    // above: an empty area box would be rejected when areas are in use.
    if (Ventana.Vista)
        for (const QString& caja : {kArea, kProveedor, kRecibe, kBanco})
            Ventana.Vista->setText(caja, QStringLiteral("00"));
    Llamar(Ventana.NuevaCompra);
}

// The copy taken here is what TComprasBeforePost compares the date with and what TComprasAfterPost
// compares the whole header with.
void TDatosCompras::TComprasBeforeEdit(data::ClientDataSet& ds) {
    m_guardados = GuardarCabeceraCompra(ds);
}

// Checks run from the plain header fields to the codes that need lookups, and the first failure
// stops the post. An edit that passes is left to the dataset, while an insert is stored by
// InsertarCompra.
void TDatosCompras::TComprasBeforePost(data::ClientDataSet& ds) {
    const bool insertando = ds.state() == data::State::Insert;
    if (!insertando && m_motor.CompraAsentada())
        RechazarAsentada(ds);
    if (Texto(ds.value(u"CODPREFIJO")).isEmpty())
        Rechazar(QStringLiteral("Debe asignar un prefijo a la Factura de Compra"), kPrefijo);
    // With a window the typed prefix is looked up; without one the field's own value is.
    const QString prefijo = Ventana.Vista ? Caja(kPrefijo).trimmed() : Texto(ds.value(u"CODPREFIJO"));
    if (!m_global.ExisteRegistro(prefijo, QStringLiteral("PREFIJO"), QStringLiteral("CODPREFIJO")))
        Rechazar(QStringLiteral("Prefijo de Compra NO ES VALIDO!!!"), kPrefijo);
    if (Texto(ds.value(u"NUMERO")).isEmpty())
        Rechazar(QStringLiteral("Debe asignar un Número a la Compra"), kNumero);
    if (ds.value(u"FECHA").isNull())
        Rechazar(QStringLiteral("Debe asignar una Fecha a la Compra"), kFecha);
    // The issue date defaults to the invoice date, which the check above has just shown to be
    // present.
    if (ds.value(u"FECEMI").isNull())
        ds.setValue(u"FECEMI", ds.value(u"FECHA"));
    if (m_motor.ConversionMoneda && ds.value(u"FACTORCONV").isNull())
        Rechazar(QStringLiteral("Debe Asignar Factor de Conversión"), kFactorConv);
    // The working period: for an insert, and for an edit that moves the date.
    const QDate fecha = ds.value(u"FECHA").toDateTime().date();
    // With March as the working month, a February invoice can be edited as long as its date stays,
    // but moving it from 5 to 10 February is rejected. m_guardados is read only for an edit, as an
    // insert has no saved copy of its own.
    if (insertando || fecha != m_guardados.fecha.toDateTime().date()) {
        if (Mes2(fecha) != m_global.MesTrabajo || fecha.year() != m_global.AnoDeTrabajo())
            Rechazar(QStringLiteral("Fecha no Corresponde al Periodo y Año Actual"), kFecha);
    }
    // The period follows the date on every post, which replaces the working month put in by
    // TComprasNewRecord.
    ds.setValue(u"PERIODO", Mes2(fecha));
    AsignarCodigo(ds, {.caja = kConcepto,
                       .tabla = "CONCEPTO",
                       .id = "CONCID",
                       .llave = "CODIGO",
                       .campo = u"CONCEPTO",
                       .antes = "Concepto No. ",
                       .despues = " No Existe"});
    // When cost centers are not in use the box is ignored, and a new purchase keeps the CENID of 1
    // it started with. Areas work the same way below.
    if (m_global.ManejaCentros)
        AsignarCodigo(ds, {.caja = kCentro,
                           .tabla = "CENTROS",
                           .id = "CENID",
                           .llave = "CODCEN",
                           .campo = u"CENID",
                           .antes = "Centro de Costo No. ",
                           .despues = " no existe",
                           .vacia = "Debe asignar el Centro de Costo a la Compra"});
    if (m_global.ManejaAreas)
        AsignarCodigo(ds, {.caja = kArea,
                           .tabla = "AREAD",
                           .id = "AREADID",
                           .llave = "CODAREAD",
                           .campo = u"AREADID",
                           .antes = "Area Administrativa  No. ",
                           .despues = " no existe",
                           .vacia = "Debe asignar el Area Administrativa a la Compra"});
    AsignarTercerosCompra(m_global, Ventana, ds, kProveedor, kRecibe);
    AsignarPagoCompra(m_global, Ventana, ds, kBanco, kVence);
    // This reads CLIENTE, so it comes after the third parties have been assigned. The lookup is
    // made only when a withholding rate is set.
    if (ds.value(u"RETFTE").toDouble() != 0 &&
        m_global.BuscarCampo(ds.value(u"CLIENTE").toString(), QStringLiteral("TERCEROS"), QStringLiteral("AUTORRETEN"),
                             QStringLiteral("TERID"))
                .trimmed() == u"S")
        Rechazar(QStringLiteral("Tercero Autorretenedor, No se le Aplica Retención en la Fuente!!!"), kRFte);
    AsignarCodigo(ds, {.caja = kCodIca,
                       .tabla = "TIPOICA2",
                       .id = "TIPOICA2ID",
                       .llave = "CODICA",
                       .campo = u"TIPOICA2ID",
                       .antes = "Tipo de Ica NO EXISTE!!!"});
    // This must stay the last step, because InsertarCompra throws even on success and a check
    // placed after it would not run for new purchases.
    if (insertando)
        InsertarCompra(ds);
}

// Stores the new header, logs it, shows it and always ends in an exception. Prefix and number are
// copied first, so the log text does not depend on what the insert does to the dataset.
void TDatosCompras::InsertarCompra(data::ClientDataSet& ds) {
    const QString codComp = Texto(ds.value(u"CODCOMP"));
    const QString prefijo = ds.value(u"CODPREFIJO").toString();
    const QString numero = ds.value(u"NUMERO").toString();
    const TInsertado insertado =
        InsertarCabeceraCompra(m_global, ds, codComp, QStringLiteral("Número de Compra YA EXISTE !!!"));
    m_global.GrabarLog({}, QStringLiteral("Insertar Compra No. ") + prefijo + numero);
    // The callback reopens the list with the new row's key added to the kept condition, so the row
    // shows up only if it also meets that condition.
    MostrarInsertado(ds, insertado, [this](const TInsertado& i) { ReabrirCompras(i.nombres, i.valores); });
    Llamar(Ventana.ActualizaLookup);
    // The row is already stored; going back to the dataset would have it inserted a second time.
    throw data::Abort();
}

// Reached only by edits, since inserts abort before the post. The log gets one entry for the edit
// itself and then those for the changes found against m_guardados.
void TDatosCompras::TComprasAfterPost(data::ClientDataSet& ds) {
    const QString numero = NumeroCompra();
    const TCabeceraGuardada& g = m_guardados;
    QStringList textos =
        QStringList{QStringLiteral("Editar Compra No. ") + numero} +
        CambiosCabeceraCompra(m_global, g, ds,
                              {.prefijo = "Cambia Prefijo de la Compra No {numero} de {antes} a {despues}",
                               .numero = "Cambia Número de la Compra de {antes} a {despues}",
                               .proveedor = "Cambia Proveedor de la Compra No {numero} de nit {antes} a nit {despues}",
                               .vendedor = "Cambia Vendedor de la Compra No {numero}  de nit {antes} a nit {despues}",
                               .formaPago = "Cambia Forma de Pago de la Compra de {antes} a {despues}"});
    const QVariant tasa = ds.value(u"FACTORCONV");
    // A changed rate does not recalculate the lines here; the user is told to go over them. The
    // log tells a first rate from a change, as in "Cambia Tasa 3900 por 4000 en FC00123".
    if (m_motor.ConversionMoneda && tasa != g.factorConv) {
        interaction::service().warning(
            QStringLiteral("Se modificó el valor de la tasa. debe repasar cada uno de los articulos"));
        textos
            << (g.factorConv.isNull()
                    ? QStringLiteral("Inserta Tasa por Valor %1 en FC%2").arg(QString::number(tasa.toDouble()), numero)
                    : QStringLiteral("Cambia Tasa %1 por %2 en FC%3")
                          .arg(QString::number(g.factorConv.toDouble()), QString::number(tasa.toDouble()), numero));
    }
    for (const QString& texto : textos)
        m_global.GrabarLog({}, texto);
}

// The dataset's own delete never runs: the abort follows even when BorrarCabeceraCompra returns
// normally, after the focus has gone back to the window.
void TDatosCompras::TComprasBeforeDelete(data::ClientDataSet& ds) {
    BorrarCabeceraCompra(m_global, ds, QStringLiteral("Eliminar Compra"),
                         QStringLiteral("Borrar Compras No. ") + NumeroCompra());
    Llamar(Ventana.Enfocar);
    throw data::Abort();
}

void TDatosCompras::TComprasAfterScroll(data::ClientDataSet&) {
    EnfocarListaDocCompra(m_global, Ventana);
}

// Gathers the row's values for the shared calculation and copies the results into the calculated
// fields. NULL columns count as 0, which covers a purchase with no concepts, whose joined sums are
// all NULL.
void TDatosCompras::TComprasCalcFields(data::ClientDataSet& ds) const {
    const auto v = [&ds](QStringView campo) { return ds.value(campo).toDouble(); };
    // tieneId tells the calculation whether the row has a KARDEXID yet, and REGSIMPLIF comes from
    // the supplier joined in the header's statement.
    const TCamposCompra c = CalcularCamposCompra({.tieneId = !ds.value(u"KARDEXID").isNull(),
                                                  .simplificado = Texto(ds.value(u"REGSIMPLIF")) == u"S",
                                                  .vrBase = v(u"VRBASE"),
                                                  .vrIva = v(u"VRIVA"),
                                                  .vrIco = v(u"VRICONSUMO"),
                                                  .ajusteIva = v(u"AJUSTEIVA"),
                                                  .ajusteBase = v(u"AJUSTEBASE"),
                                                  .ajusteNeto = v(u"AJUSTENETO"),
                                                  .total = v(u"TOTAL"),
                                                  .vrRfte = v(u"VRRFTE"),
                                                  .vrRica = v(u"VRRICA"),
                                                  .retFte = v(u"RETFTE"),
                                                  .retIva = v(u"RETIVA"),
                                                  .retIca = v(u"RETICA"),
                                                  .dtoR = v(u"DTOR"),
                                                  .dtoC = v(u"DTOC"),
                                                  .dtoI = v(u"DTOI"),
                                                  .dtoTodos = v(u"DTOTODOS")},
                                                 m_motor.RedondearRetenciones);
    ds.setValue(u"VRTOTAL", c.vrTotal);
    ds.setValue(u"VRDCTOS", c.vrDctos);
    ds.setValue(u"NETOIVA", c.netoIva);
    ds.setValue(u"NETO", c.neto);
    ds.setValue(u"NETOBASE", c.netoBase);
    ds.setValue(u"CALVRIVA", c.calRiva);
    ds.setValue(u"CALVRICA", c.calRica);
    ds.setValue(u"CALVRRFTE", c.calRfte);
}

// --- Lines ---

void TDatosCompras::TDComprasNewRecord(data::ClientDataSet& ds) {
    // CANLISTA is not given a default; the before-post check accepts a null quantity, and the
    // calculated amounts treat it as 0.
    ds.setValue(u"PRIORIDAD", QStringLiteral("2"));
    ds.setValue(u"TIPUND", QStringLiteral("D"));
    for (QStringView campo :
         {u"PRECIOLISTA", u"PRECIOBASE", u"PRECIOIVA", u"PRECIOICO", u"DESCUENTO", u"DAJUSTEBASE", u"PORCICO"})
        ds.setValue(campo, 0.0);
}

// Checks the line, works out its values in the foreign currency and, for a new line, stores it and
// recalculates the invoice. Edited lines are logged and recalculated in TDComprasAfterPost.
void TDatosCompras::TDComprasBeforePost(data::ClientDataSet& ds) {
    if (m_motor.CompraAsentada())
        RechazarAsentada(ds);
    const QString codigo = ArticuloLineaCompra(m_global, Ventana, ds, kArticulo, kUnidad, true);
    // Null and 0 both pass here and in the quantity check below; only a negative number is
    // rejected.
    if (!ds.value(u"PRECIOLISTA").isNull() && ds.value(u"PRECIOLISTA").toDouble() < 0)
        Rechazar(QStringLiteral("El Valor Unitario del Artículo no debe ser menor a 0"), kVrUnidad);
    if (!ds.value(u"CANLISTA").isNull() && ds.value(u"CANLISTA").toDouble() < 0)
        Rechazar(QStringLiteral("La cantidad del Artículo no debe ser menor a 0"), kCantidad);
    // The price in the foreign currency and the line's value in it, kept to the decimals typed.
    const QString tasaTexto = Caja(kTasaDet).trimmed();
    // Without currency conversion the list price itself serves as PRECIOTASA. With it the typed
    // price is used, and a text that is no number counts as 0.
    const double precioTasa =
        m_motor.ConversionMoneda ? Numero(tasaTexto).value_or(0) : ds.value(u"PRECIOLISTA").toDouble();
    ds.setValue(u"PRECIOTASA", precioTasa);
    const qsizetype punto = tasaTexto.indexOf(u'.');
    // A typed 12.345 gives 6 - 2 - 1 = 3 decimals. An empty box, or a text that ends in the point,
    // gives 2.
    const qsizetype decimales = tasaTexto.isEmpty() || tasaTexto.endsWith(u'.') ? 2
                                : punto < 0                                     ? tasaTexto.size()
                                                                                : tasaTexto.size() - punto - 1;
    const QString formato = QStringLiteral("###########0.") + QString(decimales, u'#');
    // Passing the product through the mask and back cuts it to those decimals before it is stored.
    // With 0.5 units at 12.345 the product 6.1725 has four, and only three are kept.
    ds.setValue(u"PARCTASA",
                Numero(TLib::FormatoNumero(formato, ds.value(u"CANLISTA").toDouble() * precioTasa)).value_or(0));
    // The format is set on the field's definition, so it applies to the whole column and not just
    // to this row.
    ds.fieldDef(ds.fieldIndex(u"PARCTASA")).editFormat = formato;
    RechazarTasaCompra(m_global, Ventana, kPorcIva, "TIPOIVA", "PORCIVA",
                       QStringLiteral("No existe un tipo de iva con porcentaje "));
    RechazarTasaCompra(m_global, Ventana, kPorcIco, "TIPOICO", "PORCICO",
                       QStringLiteral("No existe un tipo de impuesto al consumo con porcentaje "));
    // An edit goes back to the dataset, which writes it; the rest of the method is for new lines.
    if (ds.state() != data::State::Insert)
        return;
    const TInsertado insertado = InsertarDetalle(ds);
    m_global.GrabarLog({}, QStringLiteral("Insertar Artículo ") + codigo + QStringLiteral(" en Compra No. ") +
                               NumeroCompra());
    MostrarInsertado(ds, insertado, [](const TInsertado&) {});
    // The recalculation gets only the purchase's id and rates, not the line, so it has to come
    // after the line has been committed.
    RecalcularCompra();
    Llamar(Ventana.ActualizaLookupDe);
    throw data::Abort();
}

// Runs for edits only, because a new line has been logged and recalculated before its abort.
void TDatosCompras::TDComprasAfterPost(data::ClientDataSet& ds) {
    m_global.GrabarLog({}, QStringLiteral("Editar Artículo ") + Texto(ds.value(u"codarticulo")) +
                               QStringLiteral(" en Compra No.") + NumeroCompra());
    RecalcularCompra();
}

void TDatosCompras::TDComprasBeforeDelete(data::ClientDataSet& ds) {
    ConfirmarBorradoLineaCompra(Ventana, QStringLiteral("Eliminar Artículo de la Compra"));
    // The text is put together now because the article's code can no longer be read from the row
    // once it is deleted.
    m_borrado = QStringLiteral("Borrar Artículo ") + Texto(ds.value(u"codarticulo")) +
                QStringLiteral(" en Compra No. ") + NumeroCompra();
}

// By now the current row is another one or none, so the log uses the text kept by
// TDComprasBeforeDelete. The totals are recalculated without the deleted line.
void TDatosCompras::TDComprasAfterDelete(data::ClientDataSet&) {
    m_global.GrabarLog({}, m_borrado);
    RecalcularCompra();
}

// Multiplies the unit amounts by the quantity: with PRECIOBASE 1,000, PRECIOIVA 190 and CANLISTA
// 3, VrBase is 3,000 and VrIva is 570.
void TDatosCompras::TDComprasCalcFields(data::ClientDataSet& ds) const {
    const double cantidad = ds.value(u"CANLISTA").toDouble();
    ds.setValue(u"VrBase", ds.value(u"PRECIOBASE").toDouble() * cantidad);
    ds.setValue(u"VrIva", ds.value(u"PRECIOIVA").toDouble() * cantidad);
    ds.setValue(u"VrIco", ds.value(u"PRECIOICO").toDouble() * cantidad);
    UnidadLineaCompra(ds);
}

// --- Payment forms ---

double TDatosCompras::TasaFormaPago(data::ClientDataSet&, const QVariant& formaPagoId) {
    interaction::Service& ui = interaction::service();
    db::Attachment& base = m_global.Datos().BDActual;
    // The time of day is dropped because rates are kept by day: the search compares with this
    // exact value, and the insert below stores the same one.
    const QDateTime fecha(TCompras.value(u"FECHA").toDateTime().date(), QTime(0, 0));
    // If several rates exist for the same form and day, the one with the lowest DEFPTASAID is
    // used.
    const QVariant guardada = base.scalar(
        QStringLiteral(
            "SELECT FIRST 1 FACTORCONV FROM DEFPTASA WHERE FORMAPAGOID = ? AND FECHA = ? ORDER BY DEFPTASAID"),
        {formaPagoId, fecha});
    // A missing row and a row without a rate both arrive here as null, and both lead to asking the
    // user.
    if (!guardada.isNull())
        return guardada.toDouble();
    const QString falta = QStringLiteral("Debe Ingresar la Tasa de Cambio a la Forma de Pago");
    // Yes is the default button. Refusing, or leaving the next prompt empty, rejects the payment
    // form, since its value cannot be converted without a rate.
    if (!ui.confirm(QStringLiteral("No existe tasa de cambio para la fecha de la factura. Desea agregarla?"),
                    interaction::Button::Yes))
        Rechazar(falta, kFormaPago);
    const std::optional<QString> respuesta =
        ui.inputText(QStringLiteral("Agregar Tasa de Cambio"), QStringLiteral("Digite la Tasa de Cambio"));
    if (!respuesta || respuesta->trimmed().isEmpty())
        Rechazar(falta, kFormaPago);
    const std::optional<double> tasa = Numero(*respuesta);
    if (!tasa)
        Rechazar(QStringLiteral("Factor de Conversión inválido"), kFormaPago);
    // The rate is stored before the payment form itself, so the next payment with the same form
    // and date finds it and does not ask.
    base.execute(QStringLiteral("INSERT INTO DEFPTASA (FORMAPAGOID, FECHA, FACTORCONV) VALUES (?, ?, ?)"),
                 {formaPagoId, fecha, *tasa});
    return *tasa;
}

// Code, amount and third party are read from the boxes, for an edit as well as for an insert, and
// the fields are set from them. A new row is then stored here, while an edited one is left to the
// dataset.
void TDatosCompras::TDComprasFPBeforePost(data::ClientDataSet& ds) {
    if (m_motor.CompraAsentada())
        RechazarAsentada(ds);
    const QString codigo = Caja(kFormaPago).trimmed();
    if (codigo.isEmpty())
        Rechazar(QStringLiteral("Debe Ingresar la Forma de Pago"), kFormaPago);
    // The first test goes by prefix and the others by the whole code: CIA2 is rejected, while CT1
    // gets past this line.
    if (codigo.left(3) == u"CIA" || codigo == u"CNC" || codigo == u"CC" || codigo == u"CT")
        Rechazar(QStringLiteral("Forma de Pago no Valida para Facturas de Compra"), kFormaPago);
    const QString valorTexto = Caja(kValor).trimmed();
    if (valorTexto.isEmpty())
        Rechazar(QStringLiteral("Debe Ingresar el valor de la Forma de Pago"), kValor);
    const std::optional<double> valor = Numero(valorTexto);
    if (!valor)
        Rechazar(QStringLiteral("Valor inválido"), kValor);
    const QString tercero = Caja(kTerceroFP).trimmed();
    if (tercero.isEmpty())
        Rechazar(QStringLiteral("Debe ingresar el tercero de la forma de pago"), kTerceroFP);
    db::Attachment& base = m_global.Datos().BDActual;
    db::Statement q(base, QStringLiteral("SELECT FORMAPAGOID, MONEDAEXT FROM FORMAPAGO WHERE CODIGO = ?"));
    q.bind(codigo);
    q.execute();
    if (!q.next())
        Rechazar(QStringLiteral("Forma de Pago NO Existe!"), kFormaPago);
    const int formaId = q.asInt(0);
    const bool extranjera = q.asString(1).trimmed() == u"S";
    // The query is closed before TasaFormaPago, which may wait for the user's answer and runs
    // statements of its own.
    q.close();
    ds.setValue(u"FORMAPAGOID", formaId);
    // A foreign amount is converted before it is stored: 100 at a rate of 4,000.50 becomes a VALOR
    // of 400,050, and the rate is kept in FACTORCONV so that it can be divided back.
    if (extranjera) {
        const double tasa = TasaFormaPago(ds, formaId);
        ds.setValue(u"FACTORCONV", tasa);
        ds.setValue(u"VALOR", RedondearCentavos(tasa * *valor));
    } else {
        ds.setValue(u"VALOR", *valor);
    }
    const QString terId =
        m_global.BuscarCampo(tercero, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
    if (terId.isEmpty())
        Rechazar(QStringLiteral("Tercero No Existe!"), kTerceroFP);
    ds.setValue(u"TERID", terId.toInt());
    // All fields are set by now, so an edit returns to the dataset, and TDComprasFPAfterPost does
    // the logging and the total.
    if (ds.state() != data::State::Insert)
        return;
    const TInsertado insertado = InsertarDetalle(ds);
    m_global.GrabarLog({}, QStringLiteral("Insertar Forma de Pago ") + codigo + QStringLiteral(" en Copmra No. ") +
                               TCompras.value(u"CODPREFIJO").toString() + u' ' + TCompras.value(u"NUMERO").toString());
    MostrarInsertado(ds, insertado, [](const TInsertado&) {});
    Llamar(Ventana.Act_DCompraLookup2);
    Llamar(Ventana.MostrarTotalFP);
    // The callback given to MostrarInsertado does nothing, so the row with the new payment form is
    // looked up here, before the abort ends the post.
    ds.locate(QStringLiteral("FORMAPAGOID"), {formaId});
    throw data::Abort();
}

// Unlike a line, a payment form does not lead to RecalcularCompra; only the total of payment forms
// shown in the window is brought up to date.
void TDatosCompras::TDComprasFPAfterPost(data::ClientDataSet& ds) {
    m_global.GrabarLog({}, QStringLiteral("Editar Forma de Pago ") + Texto(ds.value(u"codigo")) +
                               QStringLiteral(" en Compra No. ") + NumeroCompra());
    Llamar(Ventana.MostrarTotalFP);
}

// No is the default button. On refusal the focus goes back to the window, and the abort keeps the
// row from being deleted.
void TDatosCompras::TDComprasFPBeforeDelete(data::ClientDataSet& ds) {
    if (!interaction::service().confirm(QStringLiteral("Eliminar Forma de Pago de la Compra"),
                                        interaction::Button::No)) {
        Llamar(Ventana.Enfocar);
        throw data::Abort();
    }
    // As with the lines, the log text is built while the row can still be read, and
    // TDComprasFPAfterDelete writes it.
    m_borrado = QStringLiteral("Borrar Forma de Pago ") + Texto(ds.value(u"codigo")) +
                QStringLiteral(" en Compra No. ") + NumeroCompra();
    Llamar(Ventana.Enfocar);
}

void TDatosCompras::TDComprasFPAfterDelete(data::ClientDataSet&) {
    m_global.GrabarLog({}, m_borrado);
    Llamar(Ventana.MostrarTotalFP);
}

void TDatosCompras::TDComprasFPCalcFields(data::ClientDataSet& ds) const {
    const double valor = ds.value(u"VALOR").toDouble();
    const double factor = ds.value(u"FACTORCONV").toDouble();
    // Undoes the conversion made when posting: a VALOR of 400,050 with a factor of 4,000.50 shows
    // 100. A null or zero factor shows VALOR as it is, which also avoids dividing by zero.
    ds.setValue(u"valorconv", factor != 0 ? RedondearCentavos(valor / factor) : valor);
}
