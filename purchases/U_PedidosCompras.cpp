#include "purchases/U_PedidosCompras.h"

#include "purchases/U_CamposCompra.h"
#include "purchases/U_DatosPedidos.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_VentanaDocCompra.h"

#include "app/U_DatosC.h"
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

namespace {

const QString kReportePedido = QStringLiteral("RepAF_PedCompras.fr3");
const QString kMontoPedido = QString::fromLatin1(kFormatoMontoCompra);

bool RetornoPedido(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

QLabel* EtiquetaPedido(QWidget* padre, const QString& texto) {
    return new QLabel(texto, padre);
}

ui::DBEdit* SoloLecturaPedido(ui::DBEdit* e) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

ui::DBEdit* CortaPedido(ui::DBEdit* e, int caracteres) {
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(caracteres, u'0')) + 14);
    return e;
}

} // namespace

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
    data::DataSource* d = &datos.DPedCompras;

    // The header.
    EdCodPrefijo = EditorCampo(pnCampos, "EdCodPrefijo", d, "CODPREFIJO");
    ui::makeUpperCase(EdCodPrefijo);
    CortaPedido(EdCodPrefijo, 3);
    btnPrefijo = BotonCaja(pnCampos, "btnPrefijo");
    EdCampo1->setMaxLength(8);
    ui::makeUpperCase(EdCampo1);
    AgregarCampo(QStringLiteral("Prefijo"),
                 FilaCampos(pnCampos, {EdCodPrefijo, btnPrefijo, EtiquetaPedido(pnCampos, {})}));
    EdFecha = CortaPedido(EditorCampo(pnCampos, "EdFecha", d, "FECHA"), 11);
    DBText1 = CortaPedido(SoloLecturaPedido(EditorCampo(pnCampos, "DBText1", d, "FECASENTAD")), 11);
    pnanulado = EtiquetaPedido(pnCampos, QStringLiteral("ANULADO"));
    pnanulado->setObjectName(QStringLiteral("pnanulado"));
    pnanulado->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto* fecha = new QWidget(pnCampos);
    fecha->setObjectName(QStringLiteral("pnFecha"));
    auto* filaFecha = new QHBoxLayout(fecha);
    filaFecha->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{EdFecha, EtiquetaPedido(fecha, QStringLiteral("Asentada ")),
                                                      DBText1, pnanulado})
        filaFecha->addWidget(w);
    filaFecha->addStretch(1);
    AgregarCampo(QStringLiteral("Fecha"), fecha);
    AgregarCampo(QStringLiteral("Proveedor"), Proveedor.Fila(pnCampos));
    AgregarCampo(QStringLiteral("Vendedor"), Vendedor.Fila(pnCampos));

    cmbFormapago = new QComboBox(pnCampos);
    cmbFormapago->setObjectName(QStringLiteral("cmbFormapago"));
    cmbFormapago->addItems({QStringLiteral("Contado"), QStringLiteral("Crédito")});
    cmbFormapago->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PCredito = new QWidget(pnCampos);
    PCredito->setObjectName(QStringLiteral("PCredito"));
    DBPlazo = CortaPedido(EditorCampo(PCredito, "DBPlazo", d, "PLAZODIAS"), 5);
    DBFecVen = CortaPedido(EditorCampo(PCredito, "DBFecVen", d, "FECVENCE"), 11);
    auto* credito = new QHBoxLayout(PCredito);
    credito->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{EtiquetaPedido(PCredito, QStringLiteral("Plazo")), DBPlazo,
                                         EtiquetaPedido(PCredito, QStringLiteral("Días")),
                                         EtiquetaPedido(PCredito, QStringLiteral("Fecha Vcto.")), DBFecVen})
        credito->addWidget(w);
    credito->addStretch(1);
    PContado = new QWidget(pnCampos);
    PContado->setObjectName(QStringLiteral("PContado"));
    DBTipDocum = CortaPedido(EditorCampo(PContado, "DBTipDocum", d, "TIPODOC"), 3);
    ui::makeUpperCase(DBTipDocum);
    DBDocumento = CortaPedido(EditorCampo(PContado, "DBDocumento", d, "DOCUMENTO"), 9);
    auto* contado = new QHBoxLayout(PContado);
    contado->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{
             EtiquetaPedido(PContado, QStringLiteral("Banco")), Banco.Caja, Banco.Boton, Banco.Etiqueta,
             EtiquetaPedido(PContado, QStringLiteral("Documento")), DBTipDocum, DBDocumento})
        contado->addWidget(w);
    contado->addStretch(1);
    auto* pago = new QWidget(pnCampos);
    pago->setObjectName(QStringLiteral("pnFormaPago"));
    auto* filaPago = new QHBoxLayout(pago);
    filaPago->setContentsMargins(0, 0, 0, 0);
    filaPago->addWidget(cmbFormapago);
    filaPago->addWidget(PCredito);
    filaPago->addStretch(1);
    AgregarCampo(QStringLiteral("Forma de Pago"), pago);
    AgregarCampo(QString(), PContado);
    pnPedido = new QWidget(pnCampos);
    pnPedido->setObjectName(QStringLiteral("pnPedido"));
    Edpedido = new QLineEdit(pnPedido);
    Edpedido->setObjectName(QStringLiteral("Edpedido"));
    Edpedido->setMaxLength(10);
    Edpedido->setFixedWidth(Edpedido->fontMetrics().horizontalAdvance(QString(11, u'W')));
    ui::makeUpperCase(Edpedido);
    PnTasa = new QWidget(pnPedido);
    PnTasa->setObjectName(QStringLiteral("PnTasa"));
    DBfactorConv = CortaPedido(EditorCampo(PnTasa, "DBfactorConv", d, "FACTORCONV"), 14);
    auto* tasa = new QHBoxLayout(PnTasa);
    tasa->setContentsMargins(0, 0, 0, 0);
    tasa->addWidget(EtiquetaPedido(PnTasa, QStringLiteral("Tasa Moneda")));
    tasa->addWidget(DBfactorConv);
    auto* pedido = new QHBoxLayout(pnPedido);
    pedido->setContentsMargins(0, 0, 0, 0);
    pedido->addWidget(Edpedido);
    pedido->addWidget(PnTasa);
    pedido->addStretch(1);
    AgregarCampo(QStringLiteral("Pedido Nº"), pnPedido);
    DBObservaciones = new ui::DBMemo(pnCampos);
    DBObservaciones->setObjectName(QStringLiteral("DBObservaciones"));
    DBObservaciones->setField(d, QStringLiteral("OBSERV"));
    DBObservaciones->setFixedHeight(EdFecha->sizeHint().height() * 2);
    AgregarCampo(QStringLiteral("Observaciones"), DBObservaciones);
    DBRFte = CortaPedido(EditorCampo(pnCampos, "DBRFte", d, "RETFTE"), 6);
    lbretica = CortaPedido(SoloLecturaPedido(EditorCampo(pnCampos, "lbretica", d, "RETICA")), 6);
    DBRIva = CortaPedido(EditorCampo(pnCampos, "DBRIva", d, "RETIVA"), 6);
    AgregarCampo(QStringLiteral("R. Fte"),
                 FilaCampos(pnCampos, {DBRFte, EtiquetaPedido(pnCampos, QStringLiteral("%")),
                                       EtiquetaPedido(pnCampos, QStringLiteral("R. Ica")), TipoIca.Caja, TipoIca.Boton,
                                       lbretica, EtiquetaPedido(pnCampos, QStringLiteral("xM")),
                                       EtiquetaPedido(pnCampos, QStringLiteral("R. Iva")), DBRIva,
                                       EtiquetaPedido(pnCampos, QStringLiteral("%")), EtiquetaPedido(pnCampos, {})}));
    // The cost centre only where cost centres are in use.
    if (m_global.ManejaCentros)
        AgregarCampo(QStringLiteral("C.Costo"), Centro.Fila(pnCampos));
    else
        for (QWidget* w : std::initializer_list<QWidget*>{Centro.Caja, Centro.Boton, Centro.Etiqueta})
            w->hide();
    lblRegSimp = EtiquetaPedido(pnCampos, QStringLiteral("REGIMEN SIMPLIFICADO"));
    lblRegSimp->setObjectName(QStringLiteral("lblRegSimp"));
    lblRegSimp->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    // The totals, shown.
    pnTotales = new QWidget(pnCampos);
    pnTotales->setObjectName(QStringLiteral("pnTotales"));
    auto* totales = new QGridLayout(pnTotales);
    totales->setContentsMargins(0, 0, 0, 0);
    for (ui::DBEdit* e : MontosDocCompra(totales, pnTotales, d,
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
    totales->addWidget(lblRegSimp, 0, 4);
    AgregarCampo(QStringLiteral("Totales"), pnTotales);

    // The code boxes take their codes' widths from the structure and are as wide as their codes.
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro, &Articulo})
        c->TomarLargo(global);
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro, &Articulo})
        c->Caja->setFixedWidth(
            c->Caja->fontMetrics().horizontalAdvance(QString(c->Caja->maxLength() + 1, u'W')) / 4 * 3 + 16);
    m_ordenCabecera = {EdCodPrefijo,    EdCampo1,     EdFecha,    Proveedor.Caja, Vendedor.Caja, cmbFormapago,
                       DBPlazo,         DBFecVen,     Banco.Caja, DBTipDocum,     DBDocumento,   Edpedido,
                       DBObservaciones, DBfactorConv, DBRFte,     TipoIca.Caja,   DBRIva,        Centro.Caja};
    TeclasCabecera({DBObservaciones,
                    DBNavigator,
                    [this](QWidget* w) -> TCajaCodigo* {
                        TCajaCodigo* c = CajaDe(w);
                        return c == &Articulo ? nullptr : c;
                    },
                    [this](TCajaCodigo& c) { AbrirSelector(c); },
                    {{EdCodPrefijo, [this] { btnPrefijo->click(); }}},
                    &m_ordenCabecera,
                    this});
    if (!m_datos.Prefijo().isEmpty()) {
        EdCodPrefijo->setEnabled(false);
        btnPrefijo->setEnabled(false);
    }

    // The list: its columns and, below it, the current order's observations.
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Pr")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("Nombre"), QStringLiteral("Proveedor")},
                           {QStringLiteral("NETO"), QStringLiteral("Total")},
                           {QStringLiteral("FECASENTAD"), QStringLiteral("Asentada")}});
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
    observLista->addWidget(EtiquetaPedido(pnObservLista, QStringLiteral("Observaciones")), 0, Qt::AlignTop);
    observLista->addWidget(DBObservLista, 1);
    AgregarPieLista(pnObservLista);
    m_observLista.bind(d, QStringLiteral("OBSERV"));

    // The line.
    EdCampo1De->setReadOnly(true);
    ui::makeUpperCase(Articulo.Caja);
    AgregarCampoDe(QStringLiteral("Artículo"), Articulo.Fila(pnCamposDe));
    cmbTipund = new QComboBox(pnCamposDe);
    cmbTipund->setObjectName(QStringLiteral("cmbTipund"));
    cmbTipund->addItems({QStringLiteral("Detal"), QStringLiteral("Mayor")});
    cmbTipund->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lbUnd = EtiquetaPedido(pnCamposDe, {});
    lbUnd->setObjectName(QStringLiteral("lbUnd"));
    AgregarCampoDe(QStringLiteral("Tipo Unidad"), FilaCampos(pnCamposDe, {cmbTipund, lbUnd}));
    data::DataSource* l = &datos.DDPedCompras;
    DBCantidad = CortaPedido(EditorCampo(pnCamposDe, "DBCantidad", l, "CANLISTA"), 16);
    AgregarCampoDe(QStringLiteral("Cantidad"), DBCantidad);
    DBDcto = CortaPedido(EditorCampo(pnCamposDe, "DBDcto", l, "DESCUENTO"), 7);
    AgregarCampoDe(QStringLiteral("Descuento"),
                   FilaCampos(pnCamposDe, {DBDcto, EtiquetaPedido(pnCamposDe, QStringLiteral("%"))}));
    DBVrUnidad = CortaPedido(EditorCampo(pnCamposDe, "DBVrUnidad", l, "PRECIOLISTA"), 16);
    EdTasaConvDet = new QLineEdit(pnCamposDe);
    EdTasaConvDet->setObjectName(QStringLiteral("EdTasaConvDet"));
    EdTasaConvDet->setFixedWidth(DBVrUnidad->width());
    EdTasaConvDet->setVisible(false);
    auto* precio = new QWidget(pnCamposDe);
    precio->setObjectName(QStringLiteral("pnPrecioDe"));
    auto* filaPrecio = new QHBoxLayout(precio);
    filaPrecio->setContentsMargins(0, 0, 0, 0);
    filaPrecio->addWidget(DBVrUnidad);
    filaPrecio->addWidget(EdTasaConvDet);
    filaPrecio->addStretch(1);
    AgregarCampoDe(QStringLiteral("Costo Und."), precio);
    edPorcIva = new QLineEdit(pnCamposDe);
    edPorcIva->setObjectName(QStringLiteral("edPorcIva"));
    edPorcIva->setFixedWidth(edPorcIva->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 14);
    AgregarCampoDe(QStringLiteral("Porc. IVA"),
                   FilaCampos(pnCamposDe, {edPorcIva, EtiquetaPedido(pnCamposDe, QStringLiteral("%"))}));
    const struct {
        const char *nombre, *campo, *titulo;
    } precios[] = {{"DBPrecioBase", "PRECIOBASE", "Vr.  Base"},
                   {"DBPrecioIva", "PRECIOIVA", "Vr. Iva "},
                   {"DBPrecioNeto", "PRECIONETO", "Vr. Neto"},
                   {"DBParcVta", "PARCVTA", "Vr. Parcial"}};
    for (int p = 0; p < 4; p += 2) {
        auto* valores = new QWidget(pnCamposDe);
        valores->setObjectName(QStringLiteral("pnValoresDe%1").arg(p / 2 + 1));
        auto* filaValores = new QHBoxLayout(valores);
        filaValores->setContentsMargins(0, 0, 0, 0);
        for (int q = p; q < p + 2; ++q) {
            filaValores->addWidget(EtiquetaPedido(valores, QString::fromUtf8(precios[q].titulo)));
            ui::DBEdit* e =
                CortaPedido(SoloLecturaPedido(EditorCampo(valores, precios[q].nombre, l, precios[q].campo)), 16);
            e->setAlignment(Qt::AlignRight);
            filaValores->addWidget(e);
        }
        filaValores->addStretch(1);
        AgregarCampoDe(p == 0 ? QStringLiteral("Valores") : QString(), valores);
    }
    m_ordenLinea = {Articulo.Caja, cmbTipund, DBCantidad, DBDcto, EdTasaConvDet, DBVrUnidad, edPorcIva};
    DBGdDatosDe->setColumns(ColumnasLineasCompra());
    ColumnasBusquedaDe({{QStringLiteral("codarticulo"), QStringLiteral("Cód. Artículo")}});

    // The commands.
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
        DBGdDatos->setFocus();
    });
    ConectarPrefijoCompra(this, m_global, btnPrefijo, EdCodPrefijo, Cabecera(), [this] { PrefijoSalida(); });
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro, &Articulo})
        connect(c->Boton, &QToolButton::clicked, this, [this, c] { AbrirSelector(*c); });
    connect(cmbFormapago, &QComboBox::activated, this, [this] { FormaPagoClick(); });
    connect(cmbTipund, &QComboBox::activated, this, [this] { UnidadClick(); });

    m_datos.Ventana.Vista = this;
    m_datos.Ventana.ListaVisible = [this] { return ModoLista(); };
    m_datos.Ventana.ActualizaLookup = [this] { ActualizaLookup(); };
    m_datos.Ventana.ActualizaLookupDe = [this] { ActualizaLookupDe(); };
    m_datos.Ventana.NuevoPedido = [this] { NuevoPedido(); };
    m_datos.Ventana.Enfocar = [this] { Enfocar(); };
}

TPedidosCompras::~TPedidosCompras() {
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

bool TPedidosCompras::HayPedido() const {
    const data::ClientDataSet& ds = Cabecera();
    return ds.isActive() && !ds.isEmpty() && !ds.value(u"KARDEXID").isNull();
}

// --- Captions ---

void TPedidosCompras::ActualizaLookup() {
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro})
        c->Limpiar();
    Edpedido->clear();
    const data::ClientDataSet& ds = Cabecera();
    const bool hay = ds.isActive() && !ds.isEmpty();
    pnanulado->setVisible(hay && !ds.value(u"FECANULADO").isNull());
    MostrarPago(!hay || ds.value(u"FORMAPAGO").toString().trimmed() == u"CO");
    lblRegSimp->setVisible(hay && ds.value(u"REGSIMPLIF").toString().trimmed() == u"S");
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
    Articulo.Limpiar();
    EdTasaConvDet->clear();
    edPorcIva->clear();
    lbUnd->clear();
    const data::ClientDataSet& ds = Lineas();
    if (!ds.isActive() || ds.isEmpty() || ds.state() == data::State::Insert || ds.value(u"DEKARDEXID").isNull())
        return;
    if (m_datos.Ventana.Vista && PnTasa->isVisible()) {
        const double tasa = Cabecera().value(u"FACTORCONV").toDouble();
        EdTasaConvDet->setText(
            TLib::FormatoNumero(kMontoPedido, ds.value(u"PRECIOLISTA").toDouble() / (tasa != 0 ? tasa : 1)));
    }
    Articulo.MostrarId(m_global, ds.value(u"MATID").toString());
    edPorcIva->setText(ds.value(u"PORCIVA").isNull() ? QString() : QString::number(ds.value(u"PORCIVA").toDouble()));
    const bool detal = ds.value(u"TIPUND").toString().trimmed() == u"D";
    cmbTipund->setCurrentIndex(detal ? 0 : 1);
    lbUnd->setText((detal ? ds.value(u"UNIDAD") : ds.value(u"UNIMAY")).toString().trimmed());
}

void TPedidosCompras::NuevoPedido() {
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco})
        if (c->Etiqueta)
            c->Etiqueta->clear();
    cmbFormapago->setCurrentIndex(0);
    MostrarPago(true);
}

void TPedidosCompras::MostrarPago(bool contado) {
    cmbFormapago->setCurrentIndex(contado ? 0 : 1);
    PContado->setVisible(contado);
    PCredito->setVisible(!contado);
}

// --- Showing ---

void TPedidosCompras::FormShow() {
    TfrmMaestraMD::FormShow();
    cboxBuscar->setCurrentIndex(0);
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
    const bool tasa = m_global.LeeVariable(QStringLiteral("GTASACONVMON")).trimmed() == u"S";
    PnTasa->setVisible(tasa);
    EdTasaConvDet->setVisible(tasa);
    DBVrUnidad->setVisible(!tasa);
    edPorcIva->setEnabled(m_global.LeeVariable(QStringLiteral("GIIVAFIJO")).trimmed() != u"S");
    EdCampo1->setReadOnly(false);
}

void TPedidosCompras::FormClose() {
    m_datos.CancelarPendientes();
    TfrmMaestraMD::FormClose();
}

void TPedidosCompras::resizeEvent(QResizeEvent* event) {
    TfrmMaestraMD::resizeEvent(event);
    m_global.GrillaEnfocada = false;
}

void TPedidosCompras::Enfocar() {
    EnfocarBuscando();
}

void TPedidosCompras::btnListaClick() {
    const bool aDocumento = ModoLista();
    TfrmMaestraMD::btnListaClick();
    if (Cabecera().state() == data::State::Browse && Cabecera().isActive())
        Cabecera().refresh();
    if (aDocumento) {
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
    return m_datos.Buscar(static_cast<TBusquedaPedido>(std::clamp(ColumnaBusqueda(), 0, 4)), texto);
}

bool TPedidosCompras::AplicarFiltroDe(const QString& texto) {
    const QString codigo = texto.trimmed();
    const QVariant matId =
        m_global.BuscarCampo(codigo, QStringLiteral("MATERIALCOM"), QStringLiteral("MATID"), QStringLiteral("CODIGO"));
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
    if (!m_datos.PermiteCabecera(AccionDeBoton(boton)))
        throw data::Abort();
}

void TPedidosCompras::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    const bool fijo = !m_datos.Prefijo().isEmpty();
    if (boton == B::Insert || boton == B::Edit) {
        EdCodPrefijo->setEnabled(!fijo);
        btnPrefijo->setEnabled(!fijo);
        (fijo ? static_cast<QWidget*>(EdCampo1) : EdCodPrefijo)->setFocus();
        if (boton == B::Insert && Cabecera().state() == data::State::Insert) {
            Cabecera().setValue(u"FECHA", QDateTime(QDate::currentDate(), QTime(0, 0)));
            pnanulado->setVisible(false);
            Edpedido->clear();
            Centro.Caja->setText(QStringLiteral("00"));
            TipoIca.Limpiar();
        }
        return;
    }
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
    if (ds.state() == data::State::Insert && !EdCodPrefijo->text().trimmed().isEmpty())
        ds.setValue(u"NUMERO", m_datos.NumeroSiguiente(EdCodPrefijo->text()));
}

void TPedidosCompras::FormaPagoClick() {
    if (!Editando()) {
        MostrarPago(Cabecera().value(u"FORMAPAGO").toString().trimmed() == u"CO");
        return;
    }
    data::ClientDataSet& ds = Cabecera();
    const bool contado = cmbFormapago->currentIndex() == 0;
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
    if (ds.value(u"PLAZODIAS").isNull())
        ds.setValue(u"PLAZODIAS", 0);
    const int plazo = ds.value(u"PLAZODIAS").toInt();
    DBFecVen->setReadOnly(plazo != 0);
    if (plazo != 0 && !ds.value(u"FECHA").isNull())
        ds.setValue(u"FECVENCE", QDateTime(ds.value(u"FECHA").toDateTime().date().addDays(plazo), QTime(0, 0)));
}

void TPedidosCompras::ProveedorSalida() {
    Proveedor.ActualizarEtiqueta(m_global);
    const QString nit = Proveedor.Caja->text().trimmed();
    lblRegSimp->setVisible(
        m_global.BuscarCampo(nit, QStringLiteral("TERCEROS"), QStringLiteral("REGSIMPLIF"), QStringLiteral("NIT"))
            .trimmed() == u"S");
    if (Editando() &&
        m_global.BuscarCampo(nit, QStringLiteral("TERCEROS"), QStringLiteral("INACTIVO"), QStringLiteral("NIT"))
                .trimmed() == u"S") {
        interaction::service().information(QStringLiteral("Proveedor Inactivo!!!"));
        Proveedor.Caja->setFocus();
    }
    if (Editando())
        Cabecera().setValue(u"RETFTE", 0.0);
}

void TPedidosCompras::VendedorSalida() {
    Vendedor.ActualizarEtiqueta(m_global);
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
    Cabecera().setValue(u"RETICA", porc.isEmpty() ? 0.0 : porc.toDouble());
    m_datos.CalcularTotales();
}

void TPedidosCompras::RetencionSalida(ui::DBEdit* caja) {
    if (!Editando())
        return;
    const QString campo = caja == DBRFte ? QStringLiteral("RETFTE") : QStringLiteral("RETIVA");
    if (Cabecera().value(campo).isNull())
        Cabecera().setValue(campo, 0.0);
    m_datos.CalcularTotales();
}

void TPedidosCompras::ArticuloSalida() {
    if (!EditandoDe())
        return;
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
    UnidadClick();
}

void TPedidosCompras::UnidadClick() {
    if (!EditandoDe())
        return;
    const bool detal = cmbTipund->currentIndex() == 0;
    Lineas().setValue(u"TIPUND", detal ? QStringLiteral("D") : QStringLiteral("M"));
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
    Calcular();
    EdTasaConvDet->setText(TLib::FormatoNumero(kMontoPedido, valor));
}

void TPedidosCompras::Calcular() {
    if (!EditandoDe())
        return;
    if (!edPorcIva->text().trimmed().isEmpty()) {
        bool ok = false;
        const double porc = edPorcIva->text().trimmed().toDouble(&ok);
        if (ok)
            Lineas().setValue(u"PORCIVA", porc);
    }
    m_datos.CalcularLinea();
}

TCajaCodigo* TPedidosCompras::CajaDe(const QObject* w) {
    for (TCajaCodigo* c : {&Proveedor, &Vendedor, &Banco, &TipoIca, &Centro, &Articulo})
        if (w == c->Caja)
            return c;
    return nullptr;
}

void TPedidosCompras::AbrirSelector(TCajaCodigo& caja) {
    if (&caja == &Articulo ? !EditandoDe() : !Editando())
        return;
    const bool terceros = &caja == &Proveedor || &caja == &Vendedor || &caja == &Banco || &caja == &Articulo;
    caja.AbrirSelector(m_global, terceros ? caja.ArgumentosCodigo() : QVariantMap());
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
    if (campo == Centro.Caja && (RetornoPedido(tecla) || tecla->key() == Qt::Key_F11)) {
        Centro.ActualizarEtiqueta(m_global);
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    if (campo == DBRIva && RetornoPedido(tecla) && !m_global.ManejaCentros) {
        RetencionSalida(DBRIva);
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    if (campo == cmbFormapago && RetornoPedido(tecla) && cmbFormapago->currentIndex() == 1 &&
        Cabecera().value(u"PLAZODIAS").isNull())
        Cabecera().setValue(u"PLAZODIAS", 0);
    return TfrmMaestraMD::CampoKeyDown(campo, tecla);
}

bool TPedidosCompras::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!EditandoDe())
        return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
    if (campo == Articulo.Caja && tecla->key() == Qt::Key_Space) {
        AbrirSelector(Articulo);
        return true;
    }
    const bool guarda = tecla->key() == Qt::Key_F11 || (RetornoPedido(tecla) && campo == edPorcIva);
    if (guarda ||
        (RetornoPedido(tecla) && !EnfocarSiguiente(m_ordenLinea, campo, this) && m_ordenLinea.contains(campo))) {
        if (campo == Articulo.Caja)
            ArticuloSalida();
        else
            Calcular();
        DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        return true;
    }
    if (RetornoPedido(tecla) && m_ordenLinea.contains(campo))
        return true;
    return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
}

bool TPedidosCompras::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::WindowActivate)
        FormActivate();
    if (isVisible()) {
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
            if (w == EdCampo1De && RetornoPedido(tecla)) {
                Articulo.Caja->setFocus();
                return true;
            }
            if (w == DBGdDatosDe && tecla->key() == Qt::Key_Space && DBGdDatosDe->popupMenu()) {
                const QPoint centro = paginas->mapToGlobal(paginas->rect().center());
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
    if (!HayPedido() || ds.value(u"FECASENTAD").isNull()) {
        interaction::service().warning(QStringLiteral("Debe asentar el Pedido"));
        Enfocar();
        return;
    }
    data::ClientDataSet& filas = m_datos.AbrirImpresion();
    TDatasetReporte datos(filas);
    TDatasetReporte observaciones(filas);
    const report::VariableHandler variables = [this, &datos](const QString& v) {
        return m_datos.VariableImpresion(v, datos.row());
    };
    ImprimirArchivoReporte(m_global,
                           {.archivo = kReportePedido,
                            .faltante = QStringLiteral("No se encuentra el archivo "),
                            .caja = TCajaFaltante::Advertencia},
                           {{QStringLiteral("Datos"), &datos}, {QStringLiteral("Observaciones"), &observaciones}},
                           variables);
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
        Cabecera().refresh();
    }
    Enfocar();
}

void TPedidosCompras::ObservacionArticulo() {
    const data::ClientDataSet& l = Lineas();
    if (!l.isActive() || l.isEmpty() || l.value(u"DEKARDEXID").isNull()) {
        interaction::service().warning(QStringLiteral("Debe insertar un Artículo."));
        return;
    }
    if (!m_global.TienePermiso(QStringLiteral("362")))
        return;
    const QVariant asentado = Cabecera().value(u"FECASENTAD");
    interaction::service().showModal(
        QStringLiteral("TObsDetPedComp"),
        {{QStringLiteral("dekardexid"), l.value(u"DEKARDEXID")},
         {QStringLiteral("fecasentad"), asentado.isNull() ? QString() : asentado.toString()},
         {QStringLiteral("documento"), QStringLiteral("Compra")},
         {QStringLiteral("titulo"), l.value(u"Nomarticulo").toString().trimmed()},
         {QStringLiteral("solo_lectura"), !asentado.isNull()}});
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
    ventanas.Registrar(QStringLiteral("TPedidosCompras"),
                       [&global, &datos](QWidget* padre) { return new TPedidosCompras(global, datos, padre); });
}
