/*
 * Builds the purchase order window and carries what is typed or picked in it into the header and
 * line datasets of TDatosPedidos. Boxes with a column are bound to it; the unbound ones are copied
 * across by the Salida and Click methods, which eventFilter runs when the focus leaves a box and
 * the key handlers run before a post. In the other direction, ActualizaLookup and
 * ActualizaLookupDe fill the unbound boxes from the current record. The data module reaches the
 * window through the hooks in m_datos.Ventana, set at the end of the constructor and cleared by
 * the destructor.
 */
#include "purchases/U_PedidosCompras.h"

#include "purchases/U_CamposCompra.h"
#include "purchases/U_DatosPedidos.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_VentanaDocCompra.h"

#include "app/U_DatosC.h"
#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Reporte.h"
#include "app/U_Ventanas.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <vector>

namespace {

const QString kReportePedido = QStringLiteral("RepAF_PedCompras.fr3");
const QString kMontoPedido = QString::fromLatin1(kFormatoMontoCompra);

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both have to be tested.
bool RetornoPedido(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

// The width is that of the given number of zeros in the box's own font plus 14 pixels. The box is
// returned so that a caller can go on setting it up.
ui::DBEdit* CortaPedido(ui::DBEdit* e, int caracteres) {
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(caracteres, u'0')) + 14);
    return e;
}

namespace pedido {

using TTipo = TFormulario::TTipo;
using TCampo = TFormulario::TCampo;

// A box bound to its column, beside the field before it in its panel.
TCampo Caja(const char* nombre, const QString& titulo, const char* dentro, const char* columna) {
    return {
        .tipo = TTipo::Texto, .nombre = nombre, .titulo = titulo, .dentro = dentro, .columna = columna, .alLado = true};
}

using F = TFormulario;

// Takes and returns the field by value, so it can wrap a Caja(...) directly inside the lists
// below; Mayusculas works the same way.
TCampo SoloLectura(TCampo c) {
    c.soloLectura = true;
    return c;
}

TCampo Mayusculas(TCampo c) {
    c.mayusculas = true;
    return c;
}

// The header: prefix, date and posting, supplier, seller, payment (credit's term or cash's bank and
// document), the order's reference and exchange rate, observations, withholdings, cost centre and
// totals.
std::vector<TCampo> CamposCabecera(TPedidosCompras& v, bool centros) {
    // The names given here are the keys CrearCabecera and kAnchosCabecera use to find the controls
    // again, so a renamed field must be renamed there too. The code boxes' widgets already exist;
    // F::Propio places them in their rows.
    std::vector<TCampo> campos = CamposPrefijo(
        "EdCodPrefijo", {
                            F::Fila("pnFecha", QStringLiteral("Fecha")),
                            Caja("EdFecha", {}, "pnFecha", "FECHA"),
                            SoloLectura(Caja("DBText1", QStringLiteral("Asentada "), "pnFecha", "FECASENTAD")),
                            F::Leyenda("ANULADO", "pnFecha", "pnanulado"),
                            F::Propio("pnProveedor", QStringLiteral("Proveedor"), v.Proveedor.Fila(v.pnCampos)),
                            F::Propio("pnVendedor", QStringLiteral("Vendedor"), v.Vendedor.Fila(v.pnCampos)),
                            F::Fila("pnFormaPago", QStringLiteral("Forma de Pago")),
                            {.tipo = TTipo::Lista,
                             .nombre = "cmbFormapago",
                             .dentro = "pnFormaPago",
                             .opciones = {QStringLiteral("Contado"), QStringLiteral("Crédito")}},
                            F::Fila("PCredito", {}, "pnFormaPago"),
                            Caja("DBPlazo", QStringLiteral("Plazo"), "PCredito", "PLAZODIAS"),
                            F::Leyenda("Días", "PCredito"),
                            Caja("DBFecVen", QStringLiteral("Fecha Vcto."), "PCredito", "FECVENCE"),
                            F::Fila("PContado", {}),
                            F::Propio("EdBanco", QStringLiteral("Banco"), v.Banco.Caja, "PContado"),
                            F::Propio("BtnBanco", {}, v.Banco.Boton, "PContado"),
                            F::Propio("lblnombanco", {}, v.Banco.Etiqueta, "PContado"),
                            Mayusculas(Caja("DBTipDocum", QStringLiteral("Documento"), "PContado", "TIPODOC")),
                            Caja("DBDocumento", {}, "PContado", "DOCUMENTO"),
                            F::Fila("pnPedido", QStringLiteral("Pedido Nº")),
                            {.tipo = TTipo::Texto,
                             .nombre = "Edpedido",
                             .dentro = "pnPedido",
                             .largo = 10,
                             .mayusculas = true,
                             .alLado = true},
                            F::Fila("PnTasa", {}, "pnPedido"),
                            Caja("DBfactorConv", QStringLiteral("Tasa Moneda"), "PnTasa", "FACTORCONV"),
                            {.tipo = TTipo::Memo,
                             .nombre = "DBObservaciones",
                             .titulo = QStringLiteral("Observaciones"),
                             .columna = "OBSERV"},
                            F::Fila("pnRetenciones", QStringLiteral("R. Fte")),
                            Caja("DBRFte", {}, "pnRetenciones", "RETFTE"),
                            F::Leyenda("%", "pnRetenciones"),
                            F::Propio("DBCODICA", QStringLiteral("R. Ica"), v.TipoIca.Caja, "pnRetenciones"),
                            F::Propio("BtnTipoica", {}, v.TipoIca.Boton, "pnRetenciones"),
                            SoloLectura(Caja("lbretica", {}, "pnRetenciones", "RETICA")),
                            F::Leyenda("xM", "pnRetenciones"),
                            Caja("DBRIva", QStringLiteral("R. Iva"), "pnRetenciones", "RETIVA"),
                            F::Leyenda("%", "pnRetenciones"),
                        });
    // The cost centre only where cost centres are in use.
    if (centros)
        campos.push_back(F::Propio("pnCentro", QStringLiteral("C.Costo"), v.Centro.Fila(v.pnCampos)));
    // pnTotales must exist by now, which is why CrearCabecera calls CrearTotales before it asks
    // for this list.
    campos.push_back(F::Propio("pnTotales", QStringLiteral("Totales"), v.pnTotales));
    return campos;
}

// The line: article, unit, quantity, discount, price (or the foreign one), VAT rate and its values.
std::vector<TCampo> CamposLinea(QWidget* articulo) {
    // EdTasaConvDet and edPorcIva have no column: their text reaches the record through
    // TasaDetSalida and Calcular. EdTasaConvDet shares its row with DBVrUnidad, and FormActivate
    // shows one of the two.
    std::vector<TCampo> campos = {
        F::Propio("pnArticulo", QStringLiteral("Artículo"), articulo),
        F::Fila("pnUnidad", QStringLiteral("Tipo Unidad")),
        {.tipo = TTipo::Lista,
         .nombre = "cmbTipund",
         .dentro = "pnUnidad",
         .opciones = {QStringLiteral("Detal"), QStringLiteral("Mayor")}},
        {.tipo = TTipo::Rotulo, .nombre = "lbUnd", .dentro = "pnUnidad", .alLado = true},
        {.tipo = TTipo::Texto, .nombre = "DBCantidad", .titulo = QStringLiteral("Cantidad"), .columna = "CANLISTA"},
        F::Fila("pnDescuento", QStringLiteral("Descuento")),
        Caja("DBDcto", {}, "pnDescuento", "DESCUENTO"),
        F::Leyenda("%", "pnDescuento"),
        F::Fila("pnPrecioDe", QStringLiteral("Costo Und.")),
        Caja("DBVrUnidad", {}, "pnPrecioDe", "PRECIOLISTA"),
        {.tipo = TTipo::Texto, .nombre = "EdTasaConvDet", .dentro = "pnPrecioDe", .alLado = true},
        F::Fila("pnPorcIva", QStringLiteral("Porc. IVA")),
        {.tipo = TTipo::Texto, .nombre = "edPorcIva", .dentro = "pnPorcIva", .alLado = true},
        F::Leyenda("%", "pnPorcIva"),
        {.tipo = TTipo::Panel,
         .nombre = "pnValoresDe",
         .titulo = QStringLiteral("Valores"),
         .porFila = 2,
         .relleno = true},
        SoloLectura(Caja("DBPrecioBase", QStringLiteral("Vr.  Base"), "pnValoresDe", "PRECIOBASE")),
        SoloLectura(Caja("DBPrecioIva", QStringLiteral("Vr. Iva "), "pnValoresDe", "PRECIOIVA")),
        SoloLectura(Caja("DBPrecioNeto", QStringLiteral("Vr. Neto"), "pnValoresDe", "PRECIONETO")),
        SoloLectura(Caja("DBParcVta", QStringLiteral("Vr. Parcial"), "pnValoresDe", "PARCVTA")),
    };
    // The values two to a row.
    for (TCampo& c : campos)
        if (c.dentro && QLatin1String(c.dentro) == u"pnValoresDe")
            c.alLado = false;
    return campos;
}

// The boxes as wide as their characters; the ones shown only take no focus.
struct TAncho {
    const char* nombre;
    int caracteres;
    bool sinFoco = false;
};

// Each name must be that of a ui::DBEdit built by CamposCabecera, as Anchos fetches it by name and
// type.
const TAncho kAnchosCabecera[] = {
    {"EdCodPrefijo", 3}, {"EdFecha", 11},       {"DBText1", 11, true}, {"DBPlazo", 5},
    {"DBFecVen", 11},    {"DBTipDocum", 3},     {"DBDocumento", 9},    {"DBfactorConv", 14},
    {"DBRFte", 6},       {"lbretica", 6, true}, {"DBRIva", 6},
};

const TAncho kAnchosLinea[] = {
    {"DBCantidad", 16},        {"DBDcto", 7},
    {"DBVrUnidad", 16},        {"DBPrecioBase", 16, true},
    {"DBPrecioIva", 16, true}, {"DBPrecioNeto", 16, true},
    {"DBParcVta", 16, true},
};

// A box marked sinFoco can be reached neither with Tab nor with a click.
void Anchos(const TFormulario& forma, std::span<const TAncho> anchos) {
    for (const TAncho& a : anchos) {
        ui::DBEdit* e = CortaPedido(forma.Campo<ui::DBEdit>(a.nombre), a.caracteres);
        if (a.sinFoco)
            e->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace pedido

} // namespace

// The base is constructed first and supplies pnCampos and pnCamposDe, the panels given to the code
// boxes. The body then opens the data, binds it, builds the controls and connects them. The hooks
// come last, so the data module calls back into a finished window.
TPedidosCompras::TPedidosCompras(TGlobalC& global, TDatosPedidos& datos, QWidget* parent)
    : TfrmMaestraMD(global, parent),
      Proveedor(pnCampos, "EdNitTer", "BtnCliente", "lblNomTer", 13, CajaTercero("CLIENTE")),
      Vendedor(pnCampos, "EdNitTer2", "BtnVendedor", "lblNomTer2", 13, CajaTercero("VENDEDOR")),
      Banco(pnCampos, "EdBanco", "BtnBanco", "lblnombanco", 6,
            TablaCompra("TBancos", "BANCO", "BCOID", "CODIGO", "NOMBRE", "BCOID")),
      TipoIca(pnCampos, "DBCODICA", "BtnTipoica", nullptr, 4,
              TablaCompra("TTipoICA", "TIPOICA2", "TIPOICA2ID", "CODICA", "CODICA", "TIPOICA2ID")),
      Centro(pnCampos, "edCentro", "btnCentro", "lblNomCentro", 10,
             TablaCompra("TCentros", "CENTROS", "CENID", "CODCEN", "DESCEN", "CENID")),
      Articulo(pnCamposDe, "EdArticulo", "BtnArticulo", "LbNomArticulo", 15,
               TablaCompra("TArticulos", "MATERIALCOM", "MATID", "CODIGO", "DESCRIP", "MATID")),
      m_global(global), m_datos(datos),
      m_observLista([this] { DBObservLista->setPlainText(m_observLista.value().toString()); }) {
    setObjectName(QStringLiteral("TPedidosCompras"));
    const QString titulo = QStringLiteral("Pedidos de Compras");
    setWindowTitle(titulo);
    setTitulo(titulo);
    // The lines follow their order by KARDEXID and DEKARDEXID; the list takes the focus at its
    // first scroll.
    m_global.GrillaEnfocada = false;
    m_datos.AbrirPedidos();
    Enlazar(&datos.DPedCompras, QStringLiteral("NUMERO"));
    EnlazarDe(&datos.DDPedCompras, QStringLiteral("DEKARDEXID"));
    MensajeNoEncontradoDe = QStringLiteral("Artículo no Encontrado!!!");
    paginas->setTabText(0, QStringLiteral("Detalle del Pedido"));
    // The order matters: CrearLista measures EdFecha, which CrearCabecera makes, and ConectarCajas
    // needs the prefix button, the payment list and the unit list made by CrearCabecera and
    // CrearLinea.
    CrearCabecera();
    CrearLista();
    CrearLinea();
    CrearComandos();
    ConectarCajas();
    // These hooks capture this window, and the destructor has to take them back.
    m_datos.Ventana.Vista = this;
    m_datos.Ventana.ListaVisible = [this] { return ModoLista(); };
    m_datos.Ventana.ActualizaLookup = [this] { ActualizaLookup(); };
    m_datos.Ventana.ActualizaLookupDe = [this] { ActualizaLookupDe(); };
    m_datos.Ventana.NuevoPedido = [this] { NuevoPedido(); };
    m_datos.Ventana.Enfocar = [this] { Enfocar(); };
}

void TPedidosCompras::CrearCabecera() {
    EdCampo1->setMaxLength(8);
    ui::makeUpperCase(EdCampo1);
    CrearTotales();
    // forma is a local helper, while the controls it hands out are kept in members and used as
    // long as the window lives.
    const TFormulario forma(pnCampos, pedido::CamposCabecera(*this, m_global.ManejaCentros), &m_datos.DPedCompras);
    forma.EnFilas(pnCampos);
    EdCodPrefijo = forma.Campo<ui::DBEdit>("EdCodPrefijo");
    btnPrefijo = forma.Campo<QToolButton>("btnPrefijo");
    EdFecha = forma.Campo<ui::DBEdit>("EdFecha");
    DBText1 = forma.Campo<ui::DBEdit>("DBText1");
    pnanulado = forma.Campo<QLabel>("pnanulado");
    pnanulado->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    cmbFormapago = forma.Campo<QComboBox>("cmbFormapago");
    cmbFormapago->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PCredito = forma.Campo("PCredito");
    DBPlazo = forma.Campo<ui::DBEdit>("DBPlazo");
    DBFecVen = forma.Campo<ui::DBEdit>("DBFecVen");
    PContado = forma.Campo("PContado");
    DBTipDocum = forma.Campo<ui::DBEdit>("DBTipDocum");
    DBDocumento = forma.Campo<ui::DBEdit>("DBDocumento");
    pnPedido = forma.Campo("pnPedido");
    Edpedido = forma.Campo<QLineEdit>("Edpedido");
    // Edpedido is a plain line edit without a column, so it is not in kAnchosCabecera and gets its
    // width here.
    Edpedido->setFixedWidth(Edpedido->fontMetrics().horizontalAdvance(QString(11, u'W')));
    PnTasa = forma.Campo("PnTasa");
    DBfactorConv = forma.Campo<ui::DBEdit>("DBfactorConv");
    DBObservaciones = forma.Campo<ui::DBMemo>("DBObservaciones");
    DBObservaciones->setFixedHeight(EdFecha->sizeHint().height() * 2);
    DBRFte = forma.Campo<ui::DBEdit>("DBRFte");
    lbretica = forma.Campo<ui::DBEdit>("lbretica");
    DBRIva = forma.Campo<ui::DBEdit>("DBRIva");
    pedido::Anchos(forma, pedido::kAnchosCabecera);
    // The cost centre only where cost centres are in use.
    if (!m_global.ManejaCentros)
        for (QWidget* w : std::initializer_list<QWidget*>{Centro.Caja, Centro.Boton, Centro.Etiqueta})
            w->hide();
    // The code boxes take their codes' widths from the structure and are as wide as their codes.
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro, &Articulo}) {
        // TomarLargo comes first because the width below is worked out from maxLength().
        c->TomarLargo(m_global);
        // Room for one character more than the code, at three quarters of the width of a W, plus
        // 16 pixels. With a length of 13 and a W of 12 pixels: 14 * 12 = 168, 168 / 4 * 3 = 126,
        // and 126 + 16 = 142.
        c->Caja->setFixedWidth(
            c->Caja->fontMetrics().horizontalAdvance(QString(c->Caja->maxLength() + 1, u'W')) / 4 * 3 + 16);
    }
    // The order in which the header is filled in, handed by address to TeclasCabecera below.
    // EdCampo1 comes from the base and is not in CamposCabecera. A box added to the header needs
    // its place here as well.
    m_ordenCabecera = {EdCodPrefijo,    EdCampo1,     EdFecha,    Proveedor.Caja, Vendedor.Caja, cmbFormapago,
                       DBPlazo,         DBFecVen,     Banco.Caja, DBTipDocum,     DBDocumento,   Edpedido,
                       DBObservaciones, DBfactorConv, DBRFte,     TipoIca.Caja,   DBRIva,        Centro.Caja};
    TeclasCabecera({DBObservaciones,
                    DBNavigator,
                    [this](QWidget* w) -> TCajaCodigo* {
                        // CajaDe also finds the article box, which belongs to the lines. The
                        // header's key handling gets null for it, so it cannot open that picker
                        // from here.
                        TCajaCodigo* c = CajaDe(w);
                        return c == &Articulo ? nullptr : c;
                    },
                    [this](TCajaCodigo& c) { AbrirSelector(c); },
                    {{EdCodPrefijo, [this] { btnPrefijo->click(); }}},
                    &m_ordenCabecera,
                    this});
    // When the data module works with a fixed prefix, the box and its picker are locked.
    // DBNavigatorClick sets both again on each insert and edit.
    if (!m_datos.Prefijo().isEmpty()) {
        EdCodPrefijo->setEnabled(false);
        btnPrefijo->setEnabled(false);
    }
}

// The totals, shown, with the simplified regime's mark beside them.
void TPedidosCompras::CrearTotales() {
    lblRegSimp = new QLabel(QStringLiteral("REGIMEN SIMPLIFICADO"), pnCampos);
    lblRegSimp->setObjectName(QStringLiteral("lblRegSimp"));
    lblRegSimp->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // A member rather than a local, because CamposCabecera puts this panel in the header's last
    // row.
    pnTotales = new QWidget(pnCampos);
    pnTotales->setObjectName(QStringLiteral("pnTotales"));
    auto* totales = new QGridLayout(pnTotales);
    totales->setContentsMargins(0, 0, 0, 0);
    for (ui::DBEdit* e : MontosDocCompra(totales, pnTotales, &m_datos.DPedCompras,
                                         {{"DBVrBase", "VRBASE", "Vr. Base"},
                                          {"DBVrIva", "NETOIVA", "Vr. Iva"},
                                          {"DBVrTotal", "VRTOTAL", "Vr. Total"},
                                          {"DBDescuentos", "VRDCTOS", "Descuentos"},
                                          {"DBNeto", "NETO", "Vr. Neto"},
                                          {"DBVrRFte", "VRRFTE", "Vr. R. Fte"},
                                          {"DBVrRIva", "VRRIVA", "Vr. R. Iva"},
                                          {"DBVrRIca", "VRRICA", "Vr. R. Ica"}}))
        CortaPedido(e, 16);
    totales->setColumnStretch(4, 1);
    // Adding the label to this layout also makes pnTotales its parent, although it was created on
    // pnCampos. It sits in the stretching column, to the right of the amounts.
    totales->addWidget(lblRegSimp, 0, 4);
}

// The list: its columns and, below it, the current order's observations.
void TPedidosCompras::CrearLista() {
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Pr")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("Nombre"), QStringLiteral("Proveedor")},
                           {QStringLiteral("NETO"), QStringLiteral("Total")},
                           {QStringLiteral("FECASENTAD"), QStringLiteral("Asentada")}});
    // AplicarFiltro turns the chosen column's number into a TBusquedaPedido, so a column added or
    // moved here must keep in step with that enumeration and with the limit of 4 used there.
    ColumnasBusqueda(ColumnasBusquedaCompra() << TColumnaBusqueda{QStringLiteral("pedido"), QStringLiteral("Pedido")});
    pnObservLista = new QWidget(this);
    pnObservLista->setObjectName(QStringLiteral("pnObservLista"));
    pnObservLista->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Shown only: the list's observations are changed in the record or by "Observaciones...".
    DBObservLista = new QPlainTextEdit(pnObservLista);
    DBObservLista->setObjectName(QStringLiteral("DBObservLista"));
    DBObservLista->setReadOnly(true);
    DBObservLista->setFocusPolicy(Qt::NoFocus);
    DBObservLista->setFixedHeight(EdFecha->sizeHint().height() * 2);
    auto* observLista = new QHBoxLayout(pnObservLista);
    observLista->setContentsMargins(4, 2, 4, 2);
    observLista->addWidget(new QLabel(QStringLiteral("Observaciones"), pnObservLista), 0, Qt::AlignTop);
    observLista->addWidget(DBObservLista, 1);
    AgregarPieLista(pnObservLista);
    // Bound after the memo is made, since the link's callback, given in the constructor, writes
    // the value of OBSERV into DBObservLista.
    m_observLista.bind(&m_datos.DPedCompras, QStringLiteral("OBSERV"));
}

void TPedidosCompras::CrearLinea() {
    // This box is not for typing; Return in it moves on to the article box, in eventFilter.
    EdCampo1De->setReadOnly(true);
    ui::makeUpperCase(Articulo.Caja);
    const TFormulario forma(pnCamposDe, pedido::CamposLinea(Articulo.Fila(pnCamposDe)), &m_datos.DDPedCompras);
    forma.EnFilas(pnCamposDe);
    cmbTipund = forma.Campo<QComboBox>("cmbTipund");
    cmbTipund->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lbUnd = forma.Campo<QLabel>("lbUnd");
    DBCantidad = forma.Campo<ui::DBEdit>("DBCantidad");
    DBDcto = forma.Campo<ui::DBEdit>("DBDcto");
    DBVrUnidad = forma.Campo<ui::DBEdit>("DBVrUnidad");
    EdTasaConvDet = forma.Campo<QLineEdit>("EdTasaConvDet");
    edPorcIva = forma.Campo<QLineEdit>("edPorcIva");
    edPorcIva->setFixedWidth(edPorcIva->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 14);
    pedido::Anchos(forma, pedido::kAnchosLinea);
    // Both boxes take the same place in the row, so they get the same width. Anchos must have run
    // before, as it sets the width copied here.
    EdTasaConvDet->setFixedWidth(DBVrUnidad->width());
    EdTasaConvDet->setVisible(false);
    for (const char* valor : {"DBPrecioBase", "DBPrecioIva", "DBPrecioNeto", "DBParcVta"})
        forma.Campo<ui::DBEdit>(valor)->setAlignment(Qt::AlignRight);
    // The path Return follows in CampoDeKeyDown, where leaving the last box saves the line. The
    // two price boxes stand next to each other because FormActivate leaves one of them visible.
    m_ordenLinea = {Articulo.Caja, cmbTipund, DBCantidad, DBDcto, EdTasaConvDet, DBVrUnidad, edPorcIva};
    DBGdDatosDe->setColumns(ColumnasLineasCompra());
    ColumnasBusquedaDe({{QStringLiteral("codarticulo"), QStringLiteral("Cód. Artículo")}});
}

// The commands: the option buttons, the list's menus and their shortcuts.
void TPedidosCompras::CrearComandos() {
    btnAsentar = BotonComando(pnOpciones, "btnAsentar", QStringLiteral("Asentar (F2)"));
    btnReversar = BotonComando(pnOpciones, "btnReversar", QStringLiteral("Reversar (F3)"));
    btnImprimir = BotonComando(pnOpciones, "btnImprimir", QStringLiteral("Imprimir"));
    TeclasVentana().Asiento(btnAsentar, btnReversar);
    TeclasVentana().Agregar(Qt::ControlModifier | Qt::Key_I, [this] { Imprimir(); });
    BtnScript = BotonComando(pnOpciones, "BtnScript", QStringLiteral("Datos Adicionales"));
    btnCopiar = BotonComando(pnOpciones, "btnCopiar", QStringLiteral("Copiar Pedido de Compra Como ..."));
    btnObsmat = BotonComando(pnOpciones, "btnObsmat", QStringLiteral("Observaciones del Articulo"));
    Asentar1 = Popmenu->addAction(QStringLiteral("Asentar (F2)"));
    Reversar1 = Popmenu->addAction(QStringLiteral("Reversar (F3)"));
    Copiar1 = Popmenu->addAction(QStringLiteral("Copiar Pedido Como ..."));
    ResumenFacturado1 = Popmenu->addAction(QStringLiteral("Resumen Facturado"));
    Observaciones1 = Popmenu->addAction(QStringLiteral("Observaciones..."));
    CerrarPedido1 = Popmenu->addAction(QStringLiteral("Cerrar Pedido"));
    // Runs before the list's menu opens. Without permission 366 it answers false; with it, the
    // last item, which both closes and reopens an order, takes the caption that fits the order's
    // present state.
    DBGdDatos->beforePopup = [this] {
        if (!m_global.TienePermiso(QStringLiteral("366")))
            return false;
        CerrarPedido1->setText(m_datos.Cerrado() ? QStringLiteral("Abrir Pedido") : QStringLiteral("Cerrar Pedido"));
        return true;
    };
    auto* menuDe = new QMenu(this);
    menuDe->setObjectName(QStringLiteral("PopmenuDe"));
    ObservacionesArticulo1 = menuDe->addAction(QStringLiteral("Observaciones del Articulo"));
    DBGdDatosDe->setPopupMenu(menuDe);
    connect(btnAsentar, &QPushButton::clicked, this, [this] { m_datos.Asentar(); });
    connect(btnReversar, &QPushButton::clicked, this, [this] { m_datos.Reversar(); });
    // The menu items click the buttons instead of calling the data module. Qt ignores click() on a
    // disabled button, so an item does nothing while its button is disabled.
    connect(Asentar1, &QAction::triggered, btnAsentar, &QPushButton::click);
    connect(Reversar1, &QAction::triggered, btnReversar, &QPushButton::click);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(BtnScript, &QPushButton::clicked, this, [this] { DatosAdicionales(); });
    connect(btnCopiar, &QPushButton::clicked, this, [this] { Copiar(); });
    connect(btnObsmat, &QPushButton::clicked, this, [this] { ObservacionArticulo(); });
    connect(Copiar1, &QAction::triggered, btnCopiar, &QPushButton::click);
    connect(ObservacionesArticulo1, &QAction::triggered, btnObsmat, &QPushButton::click);
    connect(ResumenFacturado1, &QAction::triggered, this, [this] { ResumenFacturado(); });
    connect(Observaciones1, &QAction::triggered, this, [this] { m_datos.ReemplazarObservaciones(); });
    connect(CerrarPedido1, &QAction::triggered, this, [this] {
        m_datos.CerrarAbrir();
        // The focus goes back to the list after the change, ready for the next order.
        DBGdDatos->setFocus();
    });
}

// The pickers of the prefix and the code boxes, and the lists of payment and unit.
void TPedidosCompras::ConectarCajas() {
    // PrefijoSalida is passed along so that a prefix chosen in the picker can get its next number
    // just as a typed one does.
    ConectarPrefijoCompra(this, m_global, btnPrefijo, EdCodPrefijo, Cabecera(), [this] { PrefijoSalida(); });
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro, &Articulo})
        connect(c->Boton, &QToolButton::clicked, this, [this, c] { AbrirSelector(*c); });
    // activated is sent for a choice of the user, not for setCurrentIndex. MostrarPago and
    // ActualizaLookupDe can therefore set these lists to show a record without writing to it.
    connect(cmbFormapago, &QComboBox::activated, this, [this] { FormaPagoClick(); });
    connect(cmbTipund, &QComboBox::activated, this, [this] { UnidadClick(); });
}

TPedidosCompras::~TPedidosCompras() {
    // The data module is held by reference and can outlive the window. An empty TVentanaPedidos
    // removes the hooks, which would otherwise call into a destroyed object.
    m_datos.Ventana = TVentanaPedidos{};
}

data::ClientDataSet& TPedidosCompras::Cabecera() const {
    return m_datos.TPedCompras;
}

data::ClientDataSet& TPedidosCompras::Lineas() const {
    return m_datos.TDPedCompras;
}

bool TPedidosCompras::Editando() const {
    const data::State s = Cabecera().state();
    return s == data::State::Insert || s == data::State::Edit;
}

bool TPedidosCompras::EditandoDe() const {
    const data::State s = Lineas().state();
    return s == data::State::Insert || s == data::State::Edit;
}

// A row that has no KARDEXID yet does not count as an order, so the commands that hand the key to
// other windows are not run on it.
bool TPedidosCompras::HayPedido() const {
    const data::ClientDataSet& ds = Cabecera();
    return ds.isActive() && !ds.isEmpty() && !ds.value(u"KARDEXID").isNull();
}

// --- Captions ---

void TPedidosCompras::ActualizaLookup() {
    // Everything is cleared first, so that the early return below leaves nothing of the previous
    // order on screen.
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro})
        c->Limpiar();
    Edpedido->clear();
    const data::ClientDataSet& ds = Cabecera();
    const bool hay = ds.isActive() && !ds.isEmpty();
    pnanulado->setVisible(hay && !ds.value(u"FECANULADO").isNull());
    // FORMAPAGO holds "CO" for cash and "CR" for credit. With no order the cash panel is shown, as
    // for a new one.
    MostrarPago(!hay || ds.value(u"FORMAPAGO").toString().trimmed() == u"CO");
    lblRegSimp->setVisible(hay && ds.value(u"REGSIMPLIF").toString().trimmed() == u"S");
    // Mark, payment panel and regime label are already set at this point; a record without its key
    // just has no codes to look up.
    if (!hay || ds.value(u"KARDEXID").isNull())
        return;
    Proveedor.MostrarId(m_global, ds.value(u"CLIENTE").toString());
    Vendedor.MostrarId(m_global, ds.value(u"VENDEDOR").toString());
    Banco.MostrarId(m_global, ds.value(u"BCOID").toString());
    Centro.MostrarId(m_global, ds.value(u"CENID").toString());
    TipoIca.MostrarId(m_global, ds.value(u"TIPOICA2ID").toString());
    Edpedido->setText(ds.value(u"pedido").toString().trimmed());
}

void TPedidosCompras::ActualizaLookupDe() {
    // The same pattern as for the header: the boxes are blanked, and a line being inserted stays
    // blank because its state ends the method early.
    Articulo.Limpiar();
    EdTasaConvDet->clear();
    edPorcIva->clear();
    lbUnd->clear();
    const data::ClientDataSet& ds = Lineas();
    if (!ds.isActive() || ds.isEmpty() || ds.state() == data::State::Insert || ds.value(u"DEKARDEXID").isNull())
        return;
    // isVisible() is false while the window itself is not shown, so before the first showing the
    // foreign price stays empty.
    if (m_datos.Ventana.Vista && PnTasa->isVisible()) {
        // The stored price is in local currency and is divided by the order's rate: 8,000,000 at a
        // rate of 4,000 shows 2,000. A rate of 0 or none counts as 1, which avoids a division by
        // zero. TasaDetSalida does the opposite.
        const double tasa = Cabecera().value(u"FACTORCONV").toDouble();
        EdTasaConvDet->setText(
            TLib::FormatoNumero(kMontoPedido, ds.value(u"PRECIOLISTA").toDouble() / (tasa != 0 ? tasa : 1)));
    }
    Articulo.MostrarId(m_global, ds.value(u"MATID").toString());
    // A line without a rate shows an empty box, not 0, so a missing rate can be told from a rate
    // of zero. A stored 19.0 shows as "19".
    edPorcIva->setText(ds.value(u"PORCIVA").isNull() ? QString() : QString::number(ds.value(u"PORCIVA").toDouble()));
    // Any value other than "D" is shown as wholesale, with the unit from UNIMAY.
    const bool detal = ds.value(u"TIPUND").toString().trimmed() == u"D";
    cmbTipund->setCurrentIndex(detal ? 0 : 1);
    lbUnd->setText((detal ? ds.value(u"UNIDAD") : ds.value(u"UNIMAY")).toString().trimmed());
}

void TPedidosCompras::NuevoPedido() {
    // The data module calls this through Ventana.NuevoPedido. It blanks the names beside the codes
    // and goes back to cash; a box can be built without a label, hence the test.
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco})
        if (c->Etiqueta)
            c->Etiqueta->clear();
    cmbFormapago->setCurrentIndex(0);
    MostrarPago(true);
}

void TPedidosCompras::MostrarPago(bool contado) {
    // Changes the view and leaves the record alone; FormaPagoClick is what stores the choice. One
    // of the two panels is visible at a time.
    cmbFormapago->setCurrentIndex(contado ? 0 : 1);
    PContado->setVisible(contado);
    PCredito->setVisible(!contado);
}

// --- Showing ---

void TPedidosCompras::FormShow() {
    TfrmMaestraMD::FormShow();
    cboxBuscar->setCurrentIndex(0);
    // The handler is called by hand because setCurrentIndex sends no change signal when the index
    // is already 0. The same holds for the lines' search below.
    cboxBuscarClick();
    CboxBuscarDe->setCurrentIndex(0);
    CboxBuscarDeClick();
    DBVrUnidad->setOwnEditMask({});
    FormActivate();
    EdBuscar->setFocus();
    DBGdDatos->setFocus();
}

void TPedidosCompras::showEvent(QShowEvent* event) {
    TfrmMaestraMD::showEvent(event);
    FormActivate();
}

void TPedidosCompras::FormActivate() {
    // Both settings are read again at each showing and each activation of the window. With
    // GTASACONVMON at "S" the price is typed in foreign currency and the local price box is
    // hidden; with GIIVAFIJO at "S" the VAT rate cannot be typed.
    const bool tasa = m_global.LeeVariable(QStringLiteral("GTASACONVMON")).trimmed() == u"S";
    PnTasa->setVisible(tasa);
    EdTasaConvDet->setVisible(tasa);
    DBVrUnidad->setVisible(!tasa);
    edPorcIva->setEnabled(m_global.LeeVariable(QStringLiteral("GIIVAFIJO")).trimmed() != u"S");
    EdCampo1->setReadOnly(false);
}

void TPedidosCompras::FormClose() {
    // Done before the base closes, while the data module's hooks still point to this window.
    m_datos.CancelarPendientes();
    TfrmMaestraMD::FormClose();
}

void TPedidosCompras::resizeEvent(QResizeEvent* event) {
    TfrmMaestraMD::resizeEvent(event);
    // Cleared as in the constructor, so the list can take the focus again at its next scroll.
    m_global.GrillaEnfocada = false;
}

void TPedidosCompras::Enfocar() {
    EnfocarBuscando();
}

void TPedidosCompras::btnListaClick() {
    // Read before the base call, which switches the mode; afterwards ModoLista() would give the
    // new one.
    const bool aDocumento = ModoLista();
    TfrmMaestraMD::btnListaClick();
    // The refresh is limited to browsing, so a record that is being inserted or edited is left as
    // it is.
    if (Cabecera().state() == data::State::Browse && Cabecera().isActive())
        Cabecera().refresh();
    if (aDocumento) {
        // On entering the record, the unbound boxes are filled again and the lines start at the
        // first one. The navigator does not update them while the list is showing.
        ActualizaLookup();
        if (Lineas().isActive())
            Lineas().first();
        ActualizaLookupDe();
    }
}

void TPedidosCompras::btnListaDeClick() {
    TfrmMaestraMD::btnListaDeClick();
    if (!ModoLista())
        ActualizaLookupDe();
}

bool TPedidosCompras::AplicarFiltro(const QString& texto) {
    // The clamp gives the cast a number from 0 to 4: a column of -1 becomes 0 and one of 7 becomes
    // 4.
    return m_datos.Buscar(static_cast<TBusquedaPedido>(std::clamp(ColumnaBusqueda(), 0, 4)), texto);
}

bool TPedidosCompras::AplicarFiltroDe(const QString& texto) {
    const QString codigo = texto.trimmed();
    // The lines hold the article's key, not its code, so the code is first translated through
    // MATERIALCOM. This moves the cursor to a matching line and does not hide the others.
    const QVariant matId =
        m_global.BuscarCampo(codigo, QStringLiteral("MATERIALCOM"), QStringLiteral("MATID"), QStringLiteral("CODIGO"));
    // An empty key means the code is unknown. It is tested first, so toInt() does not turn it into
    // 0 and search for that.
    if (matId.toString().isEmpty() || !Lineas().locate(QStringLiteral("MATID"), {matId.toInt()})) {
        interaction::service().warning(MensajeNoEncontradoDe);
        return false;
    }
    ActualizaLookupDe();
    return true;
}

// --- Navigators ---

void TPedidosCompras::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorBeforeAction(boton);
    // The exception is what stops the navigator here: returning normally would let the button
    // carry out its action. The lines' navigator does the same with PermiteLinea.
    if (!m_datos.PermiteCabecera(AccionDeBoton(boton)))
        throw data::Abort();
}

void TPedidosCompras::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    // With a fixed prefix the prefix box is disabled and cannot take the focus, so entry starts at
    // the number instead.
    const bool fijo = !m_datos.Prefijo().isEmpty();
    if (boton == B::Insert || boton == B::Edit) {
        EdCodPrefijo->setEnabled(!fijo);
        btnPrefijo->setEnabled(!fijo);
        (fijo ? static_cast<QWidget*>(EdCampo1) : EdCodPrefijo)->setFocus();
        // The button alone is not enough: the defaults are written when the dataset really is
        // inserting.
        if (boton == B::Insert && Cabecera().state() == data::State::Insert) {
            // The order date is stored with a time of midnight.
            Cabecera().setValue(u"FECHA", QDateTime(QDate::currentDate(), QTime(0, 0)));
            pnanulado->setVisible(false);
            Edpedido->clear();
            Centro.Caja->setText(QStringLiteral("00"));
            TipoIca.Limpiar();
        }
        return;
    }
    // After the other buttons the current record may have changed, so the unbound boxes are filled
    // again. In the list this waits until btnListaClick opens the record.
    if (!ModoLista())
        ActualizaLookup();
}

void TPedidosCompras::DBNavigatorDeBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeBeforeAction(boton);
    if (!m_datos.PermiteLinea(AccionDeBoton(boton)))
        throw data::Abort();
}

void TPedidosCompras::DBNavigatorDeClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeClick(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert) {
        // In the insert state this just blanks the boxes. The unit list is not among them: it
        // keeps its last choice, which UnidadClick writes to the new line.
        ActualizaLookupDe();
        EdTasaConvDet->clear();
        Articulo.Caja->setFocus();
    } else if (boton == B::Edit) {
        Articulo.Caja->setFocus();
    } else if (!ModoLista()) {
        ActualizaLookupDe();
    }
}

// --- Boxes ---

void TPedidosCompras::PrefijoSalida() {
    data::ClientDataSet& ds = Cabecera();
    // Limited to an insert, so an existing order keeps its number when its prefix box is left.
    // During an insert, each time the box is left the number is asked for again.
    if (ds.state() == data::State::Insert && !EdCodPrefijo->text().trimmed().isEmpty())
        ds.setValue(u"NUMERO", m_datos.NumeroSiguiente(EdCodPrefijo->text()));
}

void TPedidosCompras::FormaPagoClick() {
    if (!Editando()) {
        // Outside editing the user's choice is undone by showing the stored payment form again.
        MostrarPago(Cabecera().value(u"FORMAPAGO").toString().trimmed() == u"CO");
        return;
    }
    data::ClientDataSet& ds = Cabecera();
    const bool contado = cmbFormapago->currentIndex() == 0;
    // Each form of payment empties what belongs to the other: cash drops the due date; credit
    // drops the bank and the document, along with the bank's code box, which is not cleared by the
    // dataset.
    if (contado) {
        ds.setValue(u"FORMAPAGO", QStringLiteral("CO"));
        ds.setValue(u"FECVENCE", QVariant());
    } else {
        ds.setValue(u"FORMAPAGO", QStringLiteral("CR"));
        for (QStringView campo : {u"BCOID", u"TIPODOC", u"DOCUMENTO"})
            ds.setValue(campo, QVariant());
        Banco.Limpiar();
    }
    MostrarPago(contado);
}

void TPedidosCompras::PlazoSalida() {
    data::ClientDataSet& ds = Cabecera();
    if (!Editando())
        return;
    // An empty term is stored as 0, the value that means no term.
    if (ds.value(u"PLAZODIAS").isNull())
        ds.setValue(u"PLAZODIAS", 0);
    const int plazo = ds.value(u"PLAZODIAS").toInt();
    // With a term, the due date is worked out and cannot be typed: the 10th of January plus 30
    // days gives the 9th of February. With a term of 0 the box is open, and the date already there
    // stays.
    DBFecVen->setReadOnly(plazo != 0);
    if (plazo != 0 && !ds.value(u"FECHA").isNull())
        ds.setValue(u"FECVENCE", QDateTime(ds.value(u"FECHA").toDateTime().date().addDays(plazo), QTime(0, 0)));
}

void TPedidosCompras::ProveedorSalida() {
    Proveedor.ActualizarEtiqueta(m_global);
    const QString nit = Proveedor.Caja->text().trimmed();
    // The regime is looked up by the NIT in the box, so the label follows the typed supplier
    // before the order is saved.
    lblRegSimp->setVisible(
        m_global.BuscarCampo(nit, QStringLiteral("TERCEROS"), QStringLiteral("REGSIMPLIF"), QStringLiteral("NIT"))
            .trimmed() == u"S");
    if (Editando() &&
        m_global.BuscarCampo(nit, QStringLiteral("TERCEROS"), QStringLiteral("INACTIVO"), QStringLiteral("NIT"))
                .trimmed() == u"S") {
        interaction::service().information(QStringLiteral("Proveedor Inactivo!!!"));
        // The warning does not clear the code; it brings the user back to the box to change it.
        Proveedor.Caja->setFocus();
    }
    // Set back to 0 when the supplier box is left, so a rate has to be entered afterwards, as the
    // order of the header boxes has it.
    if (Editando())
        Cabecera().setValue(u"RETFTE", 0.0);
}

void TPedidosCompras::VendedorSalida() {
    Vendedor.ActualizarEtiqueta(m_global);
    // The seller is checked like the supplier, through the same table and by NIT, and the check is
    // skipped outside editing.
    if (Editando() && m_global.BuscarCampo(Vendedor.Caja->text().trimmed(), QStringLiteral("TERCEROS"),
                                           QStringLiteral("INACTIVO"), QStringLiteral("NIT"))
                              .trimmed() == u"S") {
        interaction::service().information(QStringLiteral("Vendedor Inactivo!!!"));
        Vendedor.Caja->setFocus();
    }
}

void TPedidosCompras::IcaSalida() {
    if (!Editando())
        return;
    const QString porc = m_global.BuscarCampo(TipoIca.Caja->text().trimmed(), QStringLiteral("TIPOICA2"),
                                              QStringLiteral("PORCICA"), QStringLiteral("CODICA"));
    // An unknown or empty code gives no percentage and is stored as 0, so a rate from an earlier
    // code does not remain in the totals calculated next.
    Cabecera().setValue(u"RETICA", porc.isEmpty() ? 0.0 : porc.toDouble());
    m_datos.CalcularTotales();
}

void TPedidosCompras::RetencionSalida(ui::DBEdit* caja) {
    if (!Editando())
        return;
    // A box other than DBRFte is taken to be DBRIva; eventFilter and CampoKeyDown pass no others.
    const QString campo = caja == DBRFte ? QStringLiteral("RETFTE") : QStringLiteral("RETIVA");
    // An emptied box leaves the column null, and it is made 0 before the totals are calculated.
    if (Cabecera().value(campo).isNull())
        Cabecera().setValue(campo, 0.0);
    m_datos.CalcularTotales();
}

void TPedidosCompras::ArticuloSalida() {
    if (!EditandoDe())
        return;
    // The typed text is first resolved to an article code, which replaces it in the box. When
    // nothing is found the text stays as typed.
    const QString codigo = TGlobalI::BuscarArticuloCompra(m_global.Datos().BDActual, Articulo.Caja->text().trimmed());
    if (!codigo.isEmpty())
        Articulo.Caja->setText(codigo);
    Articulo.ActualizarEtiqueta(m_global);
    data::ClientDataSet& ds = Lineas();
    if (ds.value(u"PORCIVA").isNull() && !codigo.isEmpty()) {
        const QString tipo = m_global.BuscarCampo(codigo, QStringLiteral("MATERIALCOM"), QStringLiteral("TIPOIVAID"),
                                                  QStringLiteral("CODIGO"));
        bool ok = false;
        const double porc =
            m_global
                .BuscarCampo(tipo, QStringLiteral("TIPOIVA"), QStringLiteral("PORCIVA"), QStringLiteral("TIPOIVAID"))
                .toDouble(&ok);
        if (ok)
            ds.setValue(u"PORCIVA", porc);
    }
    if (!ds.value(u"PORCIVA").isNull())
        edPorcIva->setText(QString::number(ds.value(u"PORCIVA").toDouble()));
    // The unit's name depends on the article, so it is looked up again here, and TIPUND is written
    // with it.
    UnidadClick();
}

void TPedidosCompras::UnidadClick() {
    if (!EditandoDe())
        return;
    const bool detal = cmbTipund->currentIndex() == 0;
    Lineas().setValue(u"TIPUND", detal ? QStringLiteral("D") : QStringLiteral("M"));
    // Looked up by the code in the article box: index 0 stores "D" and shows UNIDAD, index 1
    // stores "M" and shows UNIMAY.
    lbUnd->setText(m_global
                       .BuscarCampo(Articulo.Caja->text().trimmed(), QStringLiteral("MATERIALCOM"),
                                    detal ? QStringLiteral("UNIDAD") : QStringLiteral("UNIMAY"),
                                    QStringLiteral("CODIGO"))
                       .trimmed());
}

void TPedidosCompras::TasaDetSalida() {
    if (!EditandoDe() || EdTasaConvDet->text().trimmed().isEmpty())
        return;
    bool ok = false;
    const double valor = EdTasaConvDet->text().remove(u',').trimmed().toDouble(&ok);
    if (!ok)
        return;
    Lineas().setValue(u"PRECIOLISTA", valor * Cabecera().value(u"FACTORCONV").toDouble());
    // The line is calculated once the converted price is in the record, and the box is then
    // rewritten in the money format.
    Calcular();
    EdTasaConvDet->setText(TLib::FormatoNumero(kMontoPedido, valor));
}

void TPedidosCompras::Calcular() {
    if (!EditandoDe())
        return;
    // The VAT box is not bound, so its number is copied into the record before the line is
    // calculated. An empty or unreadable text leaves the stored rate as it was.
    if (!edPorcIva->text().trimmed().isEmpty()) {
        bool ok = false;
        const double porc = edPorcIva->text().trimmed().toDouble(&ok);
        if (ok)
            Lineas().setValue(u"PORCIVA", porc);
    }
    m_datos.CalcularLinea();
}

TCajaCodigo* TPedidosCompras::CajaDe(const QObject* w) {
    // A box missing from this list would not be recognised by the key handling, and eventFilter
    // relies on finding the bank and the cost centre here without testing for null.
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro, &Articulo})
        if (w == c->Caja)
            return c;
    return nullptr;
}

void TPedidosCompras::AbrirSelector(TCajaCodigo& caja) {
    // The article's picker needs a line being edited, the others a header being edited; otherwise
    // the button does nothing.
    if (&caja == &Articulo ? !EditandoDe() : !Editando())
        return;
    const bool terceros = &caja == &Proveedor || &caja == &Vendedor || &caja == &Banco || &caja == &Articulo;
    // The ICA type and the cost centre open their pickers with no arguments; the other four pass
    // ArgumentosCodigo().
    caja.AbrirSelector(m_global, terceros ? caja.ArgumentosCodigo() : QVariantMap());
    // A code that was picked goes through the same checks and calculations as one typed and left.
    // The bank and the cost centre have no further step here.
    if (&caja == &Proveedor)
        ProveedorSalida();
    else if (&caja == &Vendedor)
        VendedorSalida();
    else if (&caja == &TipoIca)
        IcaSalida();
    else if (&caja == &Articulo)
        ArticuloSalida();
}

// --- Keys ---

bool TPedidosCompras::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestraMD::CampoKeyDown(campo, tecla);
    // Where cost centres are in use, theirs is the last header box, and Return or F11 in it saves
    // the order. The label is refreshed first because the focus has not left the box yet.
    if (campo == Centro.Caja && (RetornoPedido(tecla) || tecla->key() == Qt::Key_F11)) {
        Centro.ActualizarEtiqueta(m_global);
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    // Without cost centres the VAT withholding is the last box and Return in it saves.
    // RetencionSalida is called by hand so the totals are up to date before the post.
    if (campo == DBRIva && RetornoPedido(tecla) && !m_global.ManejaCentros) {
        RetencionSalida(DBRIva);
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    // Index 1 is credit: the term starts at 0 instead of empty when Return moves on from the list.
    if (campo == cmbFormapago && RetornoPedido(tecla) && cmbFormapago->currentIndex() == 1 &&
        Cabecera().value(u"PLAZODIAS").isNull())
        Cabecera().setValue(u"PLAZODIAS", 0);
    return TfrmMaestraMD::CampoKeyDown(campo, tecla);
}

bool TPedidosCompras::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!EditandoDe())
        return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
    // The space bar opens the picker and is not typed into the code.
    if (campo == Articulo.Caja && tecla->key() == Qt::Key_Space) {
        AbrirSelector(Articulo);
        return true;
    }
    const bool guarda = tecla->key() == Qt::Key_F11 || (RetornoPedido(tecla) && campo == edPorcIva);
    // EnfocarSiguiente both moves the focus and reports whether it could, so the order of these
    // tests matters: it runs for Return alone, and not when guarda already holds. When there is no
    // next box, the line is saved.
    if (guarda ||
        (RetornoPedido(tecla) && !EnfocarSiguiente(m_ordenLinea, campo, this) && m_ordenLinea.contains(campo))) {
        // The focus is still in the box, so its exit work is done here before the post; otherwise
        // the line could be saved without the article's data or with old values.
        if (campo == Articulo.Caja)
            ArticuloSalida();
        else
            Calcular();
        DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        return true;
    }
    // EnfocarSiguiente has already moved the focus, so the key is used up and must not reach the
    // base as well.
    if (RetornoPedido(tecla) && m_ordenLinea.contains(campo))
        return true;
    return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
}

bool TPedidosCompras::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::WindowActivate)
        FormActivate();
    // While the window is hidden, as when it is being built, focus changes must not write to the
    // datasets.
    if (isVisible()) {
        // These handlers do not consume the event: it still goes to the base at the end, so the
        // box gets its own focus handling.
        if (event->type() == QEvent::FocusOut) {
            if (watched == EdCodPrefijo)
                PrefijoSalida();
            else if (watched == Proveedor.Caja)
                ProveedorSalida();
            else if (watched == Vendedor.Caja)
                VendedorSalida();
            else if (watched == Banco.Caja || watched == Centro.Caja)
                CajaDe(watched)->ActualizarEtiqueta(m_global);
            else if (watched == TipoIca.Caja)
                IcaSalida();
            else if (watched == DBRFte || watched == DBRIva)
                RetencionSalida(static_cast<ui::DBEdit*>(watched));
            else if (watched == DBPlazo)
                PlazoSalida();
            else if (watched == Articulo.Caja)
                ArticuloSalida();
            else if (watched == EdTasaConvDet)
                TasaDetSalida();
            else if (watched == DBCantidad || watched == DBVrUnidad || watched == DBDcto || watched == edPorcIva)
                Calcular();
        } else if (event->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(event);
            auto* w = qobject_cast<QWidget*>(watched);
            // EdCampo1De is read-only and not part of m_ordenLinea, so Return in it is handled
            // here.
            if (w == EdCampo1De && RetornoPedido(tecla)) {
                Articulo.Caja->setFocus();
                return true;
            }
            if (w == DBGdDatosDe && tecla->key() == Qt::Key_Space && DBGdDatosDe->popupMenu()) {
                const QPoint centro = paginas->mapToGlobal(paginas->rect().center());
                // Placed from the screen's width when there is one: on a screen of 1920 pixels x
                // is 960 - 85 = 875. The height is 100 pixels below the middle of the pages.
                DBGdDatosDe->popupMenu()->popup(
                    QPoint(screen() ? screen()->geometry().width() / 2 - 85 : centro.x(), centro.y() + 100));
                return true;
            }
        }
    }
    return TfrmMaestraMD::eventFilter(watched, event);
}

// --- Commands ---

void TPedidosCompras::Imprimir() {
    const data::ClientDataSet& ds = Cabecera();
    // An order that is still pending is refused before any print data is opened.
    if (!HayPedido() || ds.value(u"FECASENTAD").isNull()) {
        interaction::service().warning(QStringLiteral("Debe asentar el Pedido"));
        Enfocar();
        return;
    }
    data::ClientDataSet& filas = m_datos.AbrirImpresion();
    TDatasetReporte datos(filas);
    TDatasetReporte observaciones(filas);
    // The report asks for its variables by name, and the answer depends on the row that datos is
    // on. Both are captured by reference, so this handler must not be kept after the method ends.
    const report::VariableHandler variables = [this, &datos](const QString& v) {
        return m_datos.VariableImpresion(v, datos.row());
    };
    ImprimirArchivoReporte(m_global,
                           {.archivo = kReportePedido,
                            .faltante = QStringLiteral("No se encuentra el archivo "),
                            .caja = TCajaFaltante::Advertencia},
                           {{QStringLiteral("Datos"), &datos}, {QStringLiteral("Observaciones"), &observaciones}},
                           variables);
    // The rows are closed after the report call has returned, since both report datasets read from
    // them.
    filas.close();
    Enfocar();
}

void TPedidosCompras::DatosAdicionales() {
    if (m_global.PeriodoCerrado()) {
        EdBuscar->setFocus();
        return;
    }
    if (!HayPedido())
        return;
    const data::ClientDataSet& ds = Cabecera();
    // The event takes its data from these shared globals, so they have to be filled before
    // EjecutarEvento. Parametro2 is empty while the order is pending.
    m_global.Parametro1 = ds.value(u"KARDEXID").toString();
    m_global.Parametro2 = ds.value(u"FECASENTAD").isNull() ? QString() : ds.value(u"FECASENTAD").toString();
    m_global.Parametro3 = QStringLiteral("S");
    m_global.EjecutarEvento(QStringLiteral("EDIT_PEDC"));
}

void TPedidosCompras::Copiar() {
    if (HayPedido()) {
        const data::ClientDataSet& ds = Cabecera();
        interaction::service().showModal(QStringLiteral("TCopiarKdxComo"),
                                         {{QStringLiteral("kardexid"), ds.value(u"KARDEXID")},
                                          {QStringLiteral("tipo"), ds.value(u"CODCOMP")},
                                          {QStringLiteral("prefijo"), ds.value(u"CODPREFIJO")},
                                          {QStringLiteral("numero"), ds.value(u"NUMERO")}});
        // The list is read again once the dialog closes, so that a copy made there can appear.
        Cabecera().refresh();
    }
    Enfocar();
}

void TPedidosCompras::ObservacionArticulo() {
    const data::ClientDataSet& l = Lineas();
    // The line must already have its DEKARDEXID, because the observation is stored under that key.
    if (!l.isActive() || l.isEmpty() || l.value(u"DEKARDEXID").isNull()) {
        interaction::service().warning(QStringLiteral("Debe insertar un Artículo."));
        return;
    }
    if (!m_global.TienePermiso(QStringLiteral("362")))
        return;
    // Passed twice, with different effects: solo_lectura locks the memo of a posted order, and a
    // non-empty fecasentad makes the dialog refuse to store.
    const QVariant asentado = Cabecera().value(u"FECASENTAD");
    interaction::service().showModal(
        QStringLiteral("TObsDetPedComp"),
        {{QStringLiteral("dekardexid"), l.value(u"DEKARDEXID")},
         {QStringLiteral("fecasentad"), asentado.isNull() ? QString() : asentado.toString()},
         {QStringLiteral("documento"), QStringLiteral("Compra")},
         {QStringLiteral("titulo"), l.value(u"Nomarticulo").toString().trimmed()},
         {QStringLiteral("solo_lectura"), !asentado.isNull()}});
    // The focus returns to the grid the user came from, the list of orders or the lines of the
    // record.
    if (ModoLista()) {
        EdBuscar->setFocus();
        DBGdDatos->setFocus();
    } else {
        paginas->setCurrentIndex(0);
        EdBuscarDe->setFocus();
        if (DBGdDatosDe->isVisible())
            DBGdDatosDe->setFocus();
    }
}

void TPedidosCompras::ResumenFacturado() {
    if (HayPedido())
        interaction::service().showModal(QStringLiteral("TEstaRemisionEntra"),
                                         {{QStringLiteral("kardexid"), Cabecera().value(u"KARDEXID")},
                                          {QStringLiteral("titulo"), QStringLiteral("Pedido")}});
    setFocus();
}

void RegistrarPedidosCompras(TVentanas& ventanas, TGlobalC& global, TDatosPedidos& datos) {
    // The factory keeps references to global and datos, so both must live as long as the
    // registration can be used. The window is created with padre as its parent.
    ventanas.Registrar(QStringLiteral("TPedidosCompras"),
                       [&global, &datos](QWidget* padre) { return new TPedidosCompras(global, datos, padre); });
}
