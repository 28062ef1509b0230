#include "purchases/U_Compras.h"

#include "purchases/U_AsentarVentanaCompra.h"
#include "purchases/U_CamposCompra.h"
#include "purchases/U_ConceptosCompra.h"
#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_ImportarArt.h"
#include "purchases/U_ImprimirCompra.h"
#include "purchases/U_VentanaDocCompra.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_ListaBusqueda.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_GlobalAC.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using B = ui::NavigateButton;
const QString kMontoCompra = QString::fromLatin1(kFormatoMontoCompra);

bool RetornoCompra(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

bool ControlCompra(const QKeyEvent* tecla, Qt::Key key) {
    return tecla->key() == key && (tecla->modifiers() & Qt::ControlModifier);
}

// A typed amount with its thousands separators removed; nothing when it is not a number.
std::optional<double> NumeroCompra(const QString& texto) {
    bool ok = false;
    const double v = QString(texto).remove(u',').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString MontoCompra(double valor) {
    return TLib::FormatoNumero(kMontoCompra, valor);
}

QLabel* EtiquetaCompra(QWidget* padre, const char* nombre, const QString& texto = {}) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

// A panel of captioned rows in columns side by side, each column's rows from its top.
class TRejillaCompra {
public:
    explicit TRejillaCompra(QWidget* panel) : m_panel(panel), m_capa(new QHBoxLayout(panel)) {
        m_capa->setContentsMargins(0, 0, 0, 0);
    }
    void Fila(int columna, const QString& titulo, QWidget* campo) {
        QGridLayout* c = Columna(columna);
        const int fila = m_filas[columna]++;
        if (!titulo.isEmpty())
            c->addWidget(new QLabel(titulo, m_panel), fila, 0);
        c->addWidget(campo, fila, 1);
    }
    void Panel(int columna, QWidget* panel) { Columna(columna)->addWidget(panel, m_filas[columna]++, 0, 1, 2); }
    // The columns' rows kept at their tops.
    void Terminar() {
        for (int i = 0; i < 4; ++i)
            if (m_columnas[i])
                m_columnas[i]->setRowStretch(m_filas[i], 1);
    }

private:
    QGridLayout* Columna(int i) {
        if (!m_columnas[i]) {
            m_columnas[i] = new QGridLayout;
            m_columnas[i]->setColumnStretch(1, 1);
            m_capa->addLayout(m_columnas[i], 1);
        }
        return m_columnas[i];
    }
    QWidget* m_panel;
    QHBoxLayout* m_capa;
    QGridLayout* m_columnas[4] = {};
    int m_filas[4] = {};
};

// The unbound boxes of a dataset take no typing and no choice while its record is not being
// changed: what they show stays what the record holds.
void SoloEnEdicion(QObject* contexto, data::DataSource& fuente, const QList<QWidget*>& cajas) {
    const auto aplicar = [&fuente, cajas] {
        const data::ClientDataSet* ds = fuente.dataSet();
        const bool cambiando = ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
        for (QWidget* w : cajas) {
            if (auto* caja = qobject_cast<QLineEdit*>(w))
                caja->setReadOnly(!cambiando);
            else
                w->setEnabled(cambiando);
        }
    };
    QObject::connect(&fuente, &data::DataSource::stateChanged, contexto, aplicar);
    QObject::connect(&fuente, &data::DataSource::dataSetChanged, contexto, aplicar);
    aplicar();
}

} // namespace

TCompras::TCompras(TGlobalC& global, TGLobalAC& globalAC, TGlobalI& motor, TDatosCompras& datos, QWidget* parent)
    : TfrmMaestraMD(global, parent),
      Proveedor(pnCampos, "EdNitTer", "BtnCliente", "lblNomTer", 15, CajaTercero("CLIENTE")),
      Recibe(pnCampos, "EdNitTer2", "BtnVendedor", "lblNomTer2", 15, CajaTercero("VENDEDOR")),
      Banco(pnCampos, "EdBanco", "BtnBanco", "lblnombanco", 4,
            TablaCompra("TBancos", "BANCO", "BCOID", "CODIGO", "NOMBRE", "BCOID")),
      Concepto(pnCampos, "EdConceptoc", "btnConceptoc", "lbconceptoc", 8,
               TablaCompra("TConceptos", "CONCEPTO", "CONCID", "CODIGO", "DESCRIP", "CONCEPTO")),
      Ica(pnCampos, "DBCODICA", "BtnTipoica", nullptr, 4,
          TablaCompra("TTipoICA", "TIPOICA2", "TIPOICA2ID", "CODICA", "CODICA", "TIPOICA2ID")),
      Centro(pnCampos, "EdCentro", "BtnCentro", nullptr, 8,
             TablaCompra("TCentros", "CENTROS", "CENID", "CODCEN", "NOMBRE", "CENID")),
      Area(pnCampos, "EdArea", "BtnArea", nullptr, 8,
           TablaCompra("TAread", "AREAD", "AREADID", "CODAREAD", "NOMBRE", "AREADID")),
      m_global(global), m_globalAC(globalAC), m_motor(motor), m_datos(datos), m_reglas(global, motor, datos) {
    setObjectName(QStringLiteral("TCompras"));
    const QString titulo = QStringLiteral("Compras");
    setWindowTitle(titulo);
    setTitulo(titulo);
    datos.TDCompras.setIndexFieldNames(QStringLiteral("KARDEXID;DEKARDEXID"));
    m_reglas.Abrir();
    Enlazar(&datos.DCompras, QStringLiteral("NUMERO"));
    EnlazarDe(&datos.DDCompras, QStringLiteral("DEKARDEXID"));
    paginas->setTabText(0, QStringLiteral("Detalle de Documento   "));
    EdCampo1->setMaxLength(8);

    // The header, in three columns: the document, its rates and dates, its totals.
    auto* cabecera = new QWidget(pnCampos);
    cabecera->setObjectName(QStringLiteral("pnCabecera"));
    TRejillaCompra rejilla(cabecera);
    data::DataSource* c = &datos.DCompras;
    EdCodPrefijo = EditorCampo(cabecera, "EdCodPrefijo", c, "CODPREFIJO");
    EdCodPrefijo->setUpperCase(true);
    EdCodPrefijo->setMaxLength(2);
    EdCodPrefijo->setFixedWidth(50);
    btnPrefijo = BotonCaja(cabecera, "btnPrefijo");
    rejilla.Fila(0, QStringLiteral("Prefijo"), FilaCampos(cabecera, {EdCodPrefijo, btnPrefijo, new QLabel(cabecera)}));
    EdFecha = EditorCampo(cabecera, "EdFecha", c, "FECHA");
    EdFecha->setOwnEditMask(QStringLiteral("!99/99/9999;1;_"));

    EdNroFacProv = EditorCampo(cabecera, "EdNroFacProv", c, "NROFACPROV");
    EdNroFacProv->setMaxLength(12);
    for (ui::DBEdit* e : {EdFecha, EdNroFacProv})
        e->setFixedWidth(110);
    rejilla.Fila(0, QStringLiteral("Fecha"),
                 FilaCampos(cabecera, {EdFecha, new QLabel(QStringLiteral("N° Factura"), cabecera), EdNroFacProv}));
    for (TCajaCodigo* caja : {&Proveedor, &Recibe, &Banco, &Concepto, &Ica, &Centro, &Area}) {
        caja->TomarLargo(global);
        caja->Caja->setParent(cabecera), caja->Boton->setParent(cabecera);
    }
    for (TCajaCodigo* caja : {&Proveedor, &Recibe, &Banco, &Concepto}) {
        caja->Etiqueta->setParent(cabecera);
        caja->Etiqueta->setMinimumWidth(180);
        caja->Caja->setFixedWidth(caja == &Banco || caja == &Concepto ? 80 : 120);
    }
    rejilla.Fila(0, QStringLiteral("Proveedor"), Proveedor.Fila(cabecera));
    ChkImportacion = new QCheckBox(QStringLiteral("Importación"), cabecera);
    ChkImportacion->setObjectName(QStringLiteral("ChkImportacion"));
    rejilla.Fila(0, QString(), ChkImportacion);
    rejilla.Fila(0, QStringLiteral("Recibe"), Recibe.Fila(cabecera));
    cmbFormapago = new QComboBox(cabecera);
    cmbFormapago->setObjectName(QStringLiteral("cmbFormapago"));
    cmbFormapago->addItems(
        {QStringLiteral("Contado"), QStringLiteral("Crédito"), QStringLiteral("Varias Formas de Pago")});
    rejilla.Fila(0, QStringLiteral("Forma de Pago"), FilaCampos(cabecera, {cmbFormapago, new QLabel(cabecera)}));
    PContado = new QWidget(cabecera);
    PContado->setObjectName(QStringLiteral("PContado"));
    {
        auto* capa = new QGridLayout(PContado);
        capa->setContentsMargins(0, 0, 0, 0);
        Banco.Caja->setParent(PContado), Banco.Boton->setParent(PContado), Banco.Etiqueta->setParent(PContado);
        capa->addWidget(new QLabel(QStringLiteral("Banco"), PContado), 0, 0);
        capa->addWidget(Banco.Fila(PContado), 0, 1);
        DBTipDocum = EditorCampo(PContado, "DBTipDocum", c, "TIPODOC");
        DBTipDocum->setMaxLength(2);
        DBTipDocum->setFixedWidth(50);
        DBDocumento = EditorCampo(PContado, "DBDocumento", c, "DOCUMENTO");
        DBDocumento->setMaxLength(8);
        capa->addWidget(new QLabel(QStringLiteral("Documento"), PContado), 1, 0);
        capa->addWidget(FilaCampos(PContado, {DBTipDocum, DBDocumento, new QLabel(PContado)}), 1, 1);
        capa->setColumnStretch(1, 1);
    }
    rejilla.Panel(0, PContado);
    PCredito = new QWidget(cabecera);
    PCredito->setObjectName(QStringLiteral("PCredito"));
    {
        auto* capa = new QGridLayout(PCredito);
        capa->setContentsMargins(0, 0, 0, 0);
        DBPlazo = EditorCampo(PCredito, "DBPlazo", c, "PLAZODIAS");
        DBPlazo->setFixedWidth(60);
        DBFecVen = EditorCampo(PCredito, "DBFecVen", c, "FECVENCE");
        capa->addWidget(new QLabel(QStringLiteral("Plazo"), PCredito), 0, 0);
        capa->addWidget(FilaCampos(PCredito, {DBPlazo, new QLabel(QStringLiteral("Días"), PCredito),
                                              new QLabel(QStringLiteral("Fecha Vcto."), PCredito), DBFecVen}),
                        0, 1);
        Concepto.Caja->setParent(PCredito), Concepto.Boton->setParent(PCredito), Concepto.Etiqueta->setParent(PCredito);
        capa->addWidget(new QLabel(QStringLiteral("Concepto CxP"), PCredito), 1, 0);
        capa->addWidget(Concepto.Fila(PCredito), 1, 1);
        capa->setColumnStretch(1, 1);
    }
    rejilla.Panel(0, PCredito);
    DBObservaciones = new ui::DBMemo(cabecera);
    DBObservaciones->setObjectName(QStringLiteral("DBObservaciones"));
    DBObservaciones->setField(c, QStringLiteral("OBSERV"));
    DBObservaciones->setFixedHeight(EdFecha->sizeHint().height() * 2);
    rejilla.Fila(0, QStringLiteral("Observaciones"), DBObservaciones);

    PnTasa = new QWidget(cabecera);
    PnTasa->setObjectName(QStringLiteral("PnTasa"));
    {
        auto* capa = new QHBoxLayout(PnTasa);
        capa->setContentsMargins(0, 0, 0, 0);
        DBfactorConv = EditorCampo(PnTasa, "DBfactorConv", c, "FACTORCONV");
        capa->addWidget(new QLabel(QStringLiteral("Tasa Moneda"), PnTasa));
        capa->addWidget(DBfactorConv);
        capa->addStretch(1);
    }
    rejilla.Panel(1, PnTasa);
    DBRFte = EditorCampo(cabecera, "DBRFte", c, "RETFTE");
    DBRIva = EditorCampo(cabecera, "DBRIva", c, "RETIVA");
    lblRetIca = EtiquetaCompra(cabecera, "lblRetIca");
    for (ui::DBEdit* e : {DBRFte, DBRIva})
        e->setFixedWidth(70);
    Ica.Caja->setFixedWidth(60);
    rejilla.Fila(
        1, QStringLiteral("R. Fte"),
        FilaCampos(cabecera, {DBRFte, new QLabel(QStringLiteral("%"), cabecera),
                              new QLabel(QStringLiteral("R. Ica"), cabecera), Ica.Caja, Ica.Boton, lblRetIca}));
    DBfecemi = EditorCampo(cabecera, "DBfecemi", c, "FECEMI");
    DBfecemi->setFixedWidth(110);
    rejilla.Fila(1, QStringLiteral("R. Iva"),
                 FilaCampos(cabecera, {DBRIva, new QLabel(QStringLiteral("%"), cabecera),
                                       new QLabel(QStringLiteral("Fecha Factura"), cabecera), DBfecemi}));
    Pncen = new QWidget(cabecera);
    Pncen->setObjectName(QStringLiteral("Pncen"));
    {
        auto* capa = new QHBoxLayout(Pncen);
        capa->setContentsMargins(0, 0, 0, 0);
        for (TCajaCodigo* caja : {&Centro, &Area}) {
            caja->Caja->setParent(Pncen), caja->Boton->setParent(Pncen);
            caja->Caja->setFixedWidth(80);
        }
        capa->addWidget(EtiquetaCompra(Pncen, "lblCentro", QStringLiteral("C.Costo")));
        capa->addWidget(Centro.Caja);
        capa->addWidget(Centro.Boton);
        capa->addWidget(EtiquetaCompra(Pncen, "lblArea", QStringLiteral("Area")));
        capa->addWidget(Area.Caja);
        capa->addWidget(Area.Boton);
        capa->addStretch(1);
    }
    rejilla.Panel(1, Pncen);
    DBText1 = EditorCampo(cabecera, "DBText1", c, "FECASENTAD");
    DBNroEntrada = EditorCampo(cabecera, "DBNroEntrada", c, "NROENTACT");
    for (ui::DBEdit* e : {DBText1, DBNroEntrada}) {
        e->setFixedWidth(110);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    rejilla.Fila(1, QStringLiteral("Asentada "),
                 FilaCampos(cabecera, {DBText1, new QLabel(QStringLiteral("Nro. Entrada"), cabecera), DBNroEntrada}));

    Pntot = new QWidget(cabecera);
    Pntot->setObjectName(QStringLiteral("Pntot"));
    {
        auto* capa = new QGridLayout(Pntot);
        capa->setContentsMargins(0, 0, 0, 0);
        const int fila = static_cast<int>(MontosDocCompra(capa, Pntot, c,
                                                          {{"DBNetoBase", "NETOBASE", "Vr. Base"},
                                                           {"DBNetoIva", "NETOIVA", "Vr. Iva"},
                                                           {"DBVrIco", "VRICONSUMO", "Vr. ICO"},
                                                           {"DBVrTotal", "VRTOTAL", "Vr. Total"},
                                                           {"DBVrDctos", "VRDCTOS", "Descuentos"},
                                                           {"DBNeto", "NETO", "Vr. Neto"},
                                                           {"DBCalRfte", "CALVRRFTE", "Vr. R. Fte"},
                                                           {"DBCalRiva", "CALVRIVA", "Vr. R. Iva"},
                                                           {"DBCalRica", "CALVRICA", "Vr. R. Ica"}})
                                              .size());
        lblfp1 = EtiquetaCompra(Pntot, "lblfp1", QStringLiteral("Forma Pago"));
        lblTotalFP = EtiquetaCompra(Pntot, "lblTotalFP", QStringLiteral("0.00"));
        lbldif = EtiquetaCompra(Pntot, "lbldif", QStringLiteral("Diferencia"));
        lblDiferencia = EtiquetaCompra(Pntot, "lblDiferencia", QStringLiteral("0.00"));
        lblSimplificado = EtiquetaCompra(Pntot, "lblSimplificado", QStringLiteral("REGIMEN SIMPLIFICADO"));
        lblSimplificado->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
        const int ultima = (fila + 1) / 2;
        capa->addWidget(lblfp1, ultima, 0);
        capa->addWidget(lblTotalFP, ultima, 1);
        capa->addWidget(lbldif, ultima, 2);
        capa->addWidget(lblDiferencia, ultima, 3);
        capa->addWidget(lblSimplificado, ultima + 1, 0, 1, 4);
    }
    rejilla.Panel(1, Pntot);
    rejilla.Terminar();
    AgregarCampo(QString(), cabecera);

    // The line.
    auto* linea = new QWidget(pnCamposDe);
    linea->setObjectName(QStringLiteral("pnLinea"));
    TRejillaCompra filas(linea);
    data::DataSource* d = &datos.DDCompras;
    EdArticulo = new QLineEdit(linea);
    EdArticulo->setObjectName(QStringLiteral("EdArticulo"));
    EdArticulo->setMaxLength(25);
    EdArticulo->setFixedWidth(160);
    ui::makeUpperCase(EdArticulo);
    BtnArticulo = BotonCaja(linea, "BtnArticulo");
    LbNomArticulo = EtiquetaCompra(linea, "LbNomArticulo");
    LbNomArticulo->setMinimumWidth(200);
    filas.Fila(0, QStringLiteral("Artículo"), FilaCampos(linea, {EdArticulo, BtnArticulo, LbNomArticulo}));
    cmbTipund = new QComboBox(linea);
    cmbTipund->setObjectName(QStringLiteral("cmbTipund"));
    cmbTipund->addItems({QStringLiteral("Detal"), QStringLiteral("Mayor")});
    lbUnd = EtiquetaCompra(linea, "lbUnd");
    filas.Fila(0, QStringLiteral("Tipo Unidad"), FilaCampos(linea, {cmbTipund, lbUnd}));
    DBCantidad = EditorCampo(linea, "DBCantidad", d, "CANLISTA");
    filas.Fila(0, QStringLiteral("Cantidad"), FilaCampos(linea, {DBCantidad, new QLabel(linea)}));
    DBVrUnidad = EditorCampo(linea, "DBVrUnidad", d, "PRECIOLISTA");
    EdTasaConvDet = new QLineEdit(linea);
    EdTasaConvDet->setObjectName(QStringLiteral("EdTasaConvDet"));
    lbmoneda = EtiquetaCompra(linea, "lbmoneda");
    filas.Fila(0, QStringLiteral("Costo Und."),
               FilaCampos(linea, {DBVrUnidad, EdTasaConvDet, lbmoneda, new QLabel(linea)}));
    DBDcto = EditorCampo(linea, "DBDcto", d, "DESCUENTO");
    pndtoadic = new QWidget(linea);
    pndtoadic->setObjectName(QStringLiteral("pndtoadic"));
    {
        auto* capa = new QHBoxLayout(pndtoadic);
        capa->setContentsMargins(0, 0, 0, 0);
        ui::DBEdit* e = EditorCampo(pndtoadic, "DBDcto4", d, "DESCUENTO4");
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        capa->addWidget(new QLabel(QStringLiteral("Dto.A."), pndtoadic));
        capa->addWidget(e);
        capa->addWidget(new QLabel(QStringLiteral("%"), pndtoadic));
    }
    filas.Fila(0, QStringLiteral("Descuento"),
               FilaCampos(linea, {DBDcto, new QLabel(QStringLiteral("%"), linea), pndtoadic, new QLabel(linea)}));
    edPorcIva = EditorCampo(linea, "edPorcIva", d, "PORCIVA");
    edPorcICO = EditorCampo(linea, "edPorcICO", d, "PORCICO");
    filas.Fila(1, QStringLiteral("Porc. IVA"), FilaCampos(linea, {edPorcIva, new QLabel(QStringLiteral("%"), linea)}));
    filas.Fila(1, QStringLiteral("Porc. ICO"), FilaCampos(linea, {edPorcICO, new QLabel(QStringLiteral("%"), linea)}));
    DBPreciobase = EditorCampo(linea, "DBPreciobase", d, "PRECIOBASE");
    lblPreciobase = EtiquetaCompra(linea, "lblPreciobase");
    lblPreciobase->setMinimumWidth(120);
    filas.Fila(1, QStringLiteral("Vr.  Base"), FilaCampos(linea, {DBPreciobase, lblPreciobase}));
    const struct {
        const char *nombre, *campo, *titulo;
    } valores[] = {{"DBPrecioIva", "PRECIOIVA", "Vr. Iva "},
                   {"DBPrecioIco", "PRECIOICO", "Vr. Ico"},
                   {"DBPrecioNeto", "PRECIONETO", "Vr. Neto"},
                   {"DBParcVta", "PARCVTA", "Vr. Parcial"}};
    for (const auto& v : valores) {
        ui::DBEdit* e = EditorCampo(linea, v.nombre, d, v.campo);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        filas.Fila(v.campo == std::string_view("PRECIONETO") || v.campo == std::string_view("PARCVTA") ? 2 : 1,
                   QString::fromUtf8(v.titulo), e);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DBCantidad, DBVrUnidad, EdTasaConvDet, DBDcto, edPorcIva,
                                                      edPorcICO, DBPreciobase})
        w->setFixedWidth(120);
    EdCampo1De->setFixedWidth(100);
    filas.Terminar();
    AgregarCampoDe(QString(), linea);
    m_ordenLinea = {EdArticulo, cmbTipund, DBCantidad, DBDcto,      EdTasaConvDet,
                    DBVrUnidad, edPorcIva, edPorcICO,  DBPreciobase};

    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Pr")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("NROFACPROV"), QStringLiteral("Factura")},
                           {QStringLiteral("Nombre"), QStringLiteral("Proveedor")},
                           {QStringLiteral("NETO"), QStringLiteral("Vr. Neto")},
                           {QStringLiteral("FECASENTAD"), QStringLiteral("Asentada")}});
    DBGdDatosDe->setColumns(ColumnasLineasCompra()
                            << ui::GridColumn{QStringLiteral("VrBase"), QStringLiteral("Vr. Base")}
                            << ui::GridColumn{QStringLiteral("VrIva"), QStringLiteral("Vr. IVA")}
                            << ui::GridColumn{QStringLiteral("VrIco"), QStringLiteral("Vr. ICO")});
    ColumnasBusqueda(ColumnasBusquedaCompra()
                     << TColumnaBusqueda{QStringLiteral("NROFACPROV"), QStringLiteral("Factura")});
    ColumnasBusquedaDe({{QStringLiteral("codarticulo"), QStringLiteral("Código")},
                        {QStringLiteral("Nomarticulo"), QStringLiteral("Nombre")}});

    // The payment forms, shown for a purchase paid several ways.
    ScBoxDatosDe2 = new QWidget;
    ScBoxDatosDe2->setObjectName(QStringLiteral("ScBoxDatosDe2"));
    Pagos = &AgregarAreaDetalle(ScBoxDatosDe2, QStringLiteral("Forma de Pago"), QStringLiteral("De2"),
                                QStringLiteral("CBoxBuscarDe2"), QStringLiteral("Id"));
    EnlazarArea(*Pagos, &datos.DDComprasFP, QStringLiteral("DEKARDEXFPID"));
    Pagos->Clave->setReadOnly(true);
    Pagos->Clave->setFixedWidth(100);
    Pagos->Grid->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código")},
                             {QStringLiteral("descrip"), QStringLiteral("Forma de Pago")},
                             {QStringLiteral("valorconv"), QStringLiteral("Valor")}});
    Pagos->ColumnasBusqueda({{QStringLiteral("codigo"), QStringLiteral("Forma de Pago")}});
    {
        QWidget* p = Pagos->Campos;
        data::DataSource* f = &datos.DDComprasFP;
        EdFormaPago = new QLineEdit(p);
        EdFormaPago->setObjectName(QStringLiteral("EdFormaPago"));
        LimitarAlCampo(EdFormaPago, global, QStringLiteral("FORMAPAGO"), QStringLiteral("CODIGO"));
        EdFormaPago->setFixedWidth(80);
        ui::makeUpperCase(EdFormaPago);
        BtnFormaPago = BotonCaja(p, "BtnFormaPago");
        Lblnomfp = EtiquetaCompra(p, "Lblnomfp");
        Lblnomfp->setMinimumWidth(260);
        Pagos->AgregarCampo(QStringLiteral("Forma de Pago"), FilaCampos(p, {EdFormaPago, BtnFormaPago, Lblnomfp}));
        EdValor = new QLineEdit(p);
        EdValor->setObjectName(QStringLiteral("EdValor"));
        EdValor->setFixedWidth(160);
        Pagos->AgregarCampo(QStringLiteral("Valor"), FilaCampos(p, {EdValor, new QLabel(p)}));
        pnFPContado = new QWidget(p);
        pnFPContado->setObjectName(QStringLiteral("pnFPContado"));
        {
            auto* capa = new QGridLayout(pnFPContado);
            capa->setContentsMargins(0, 0, 0, 0);
            DBTipoDoc = EditorCampo(pnFPContado, "DBTipoDoc", f, "TIPODOC");
            DBTipoDoc->setUpperCase(true);
            DBTipoDoc->setMaxLength(2);
            DBTipoDoc->setFixedWidth(50);
            DBDocumento1 = EditorCampo(pnFPContado, "DBDocumento1", f, "DOCUMENTO");
            DBDocumento1->setMaxLength(8);
            capa->addWidget(new QLabel(QStringLiteral("Documento"), pnFPContado), 0, 0);
            capa->addWidget(FilaCampos(pnFPContado, {DBTipoDoc, DBDocumento1, new QLabel(pnFPContado)}), 0, 1);
            EdTerFP = new QLineEdit(pnFPContado);
            EdTerFP->setObjectName(QStringLiteral("EdTerFP"));
            LimitarAlCampo(EdTerFP, global, QStringLiteral("TERCEROS"), QStringLiteral("NIT"));
            EdTerFP->setFixedWidth(140);
            BtnTerFP = BotonCaja(pnFPContado, "BtnTerFP");
            lblNomTerFP = EtiquetaCompra(pnFPContado, "lblNomTerFP");
            capa->addWidget(new QLabel(QStringLiteral("Tercero"), pnFPContado), 1, 0);
            capa->addWidget(FilaCampos(pnFPContado, {EdTerFP, BtnTerFP, lblNomTerFP}), 1, 1);
            capa->setColumnStretch(1, 1);
        }
        Pagos->AgregarCampo(QString(), pnFPContado);
        pnFPtarcred = new QWidget(p);
        pnFPtarcred->setObjectName(QStringLiteral("pnFPtarcred"));
        {
            auto* capa = new QHBoxLayout(pnFPtarcred);
            capa->setContentsMargins(0, 0, 0, 0);
            Edvriva = EditorCampo(pnFPtarcred, "Edvriva", f, "VRIVA");
            lblsubtotal = EtiquetaCompra(pnFPtarcred, "lblsubtotal");
            capa->addWidget(new QLabel(QStringLiteral("Vr. Iva"), pnFPtarcred));
            capa->addWidget(Edvriva);
            capa->addWidget(new QLabel(QStringLiteral("Subtotal"), pnFPtarcred));
            capa->addWidget(lblsubtotal, 1);
        }
        Pagos->AgregarCampo(QString(), pnFPtarcred);
        pnFPCredito = new QWidget(p);
        pnFPCredito->setObjectName(QStringLiteral("pnFPCredito"));
        {
            auto* capa = new QHBoxLayout(pnFPCredito);
            capa->setContentsMargins(0, 0, 0, 0);
            DBPlazoFP = EditorCampo(pnFPCredito, "DBPlazoFP", f, "PLAZO");
            DBPlazoFP->setFixedWidth(60);
            DBFecVence = EditorCampo(pnFPCredito, "DBFecVence", f, "FECVENCE");
            DBVrPronPag = EditorCampo(pnFPCredito, "DBVrPronPag", f, "VRPRONPAG");
            capa->addWidget(new QLabel(QStringLiteral("Plazo"), pnFPCredito));
            capa->addWidget(DBPlazoFP);
            capa->addWidget(new QLabel(QStringLiteral("Vence"), pnFPCredito));
            capa->addWidget(DBFecVence);
            capa->addWidget(new QLabel(QStringLiteral("Vr. Pronto Pago"), pnFPCredito));
            capa->addWidget(DBVrPronPag);
            capa->addStretch(1);
        }
        Pagos->AgregarCampo(QString(), pnFPCredito);
        pnMonedaExt = new QWidget(p);
        pnMonedaExt->setObjectName(QStringLiteral("pnMonedaExt"));
        {
            auto* capa = new QHBoxLayout(pnMonedaExt);
            capa->setContentsMargins(0, 0, 0, 0);
            DBValor = EditorCampo(pnMonedaExt, "DBValor", f, "VALOR");
            DBEdit1 = EditorCampo(pnMonedaExt, "DBEdit1", f, "FACTORCONV");
            for (ui::DBEdit* e : {DBValor, DBEdit1}) {
                e->setReadOnly(true);
                e->setFocusPolicy(Qt::NoFocus);
            }
            capa->addWidget(new QLabel(QStringLiteral("Moneda Local"), pnMonedaExt));
            capa->addWidget(DBValor);
            capa->addWidget(new QLabel(QStringLiteral("Tasa Cambio"), pnMonedaExt));
            capa->addWidget(DBEdit1);
            capa->addStretch(1);
        }
        Pagos->AgregarCampo(QString(), pnMonedaExt);
    }

    // The withholding and discount concepts.
    pagina2 = new QWidget;
    pagina2->setObjectName(QStringLiteral("pagina2"));
    Conceptos = &AgregarAreaDetalle(pagina2, QStringLiteral("  Retenciones   "), QStringLiteral("De1"),
                                    QStringLiteral("CBoxBuscarDe1"), QStringLiteral("Id"));
    // The concept's code box takes the name the rules read; the row's id keeps a name of its own.
    Conceptos->Clave->setObjectName(QStringLiteral("EdIdDe1"));
    Conceptos->Clave->setReadOnly(true);
    Conceptos->Clave->setFixedWidth(100);
    EnlazarArea(*Conceptos, &datos.DDComprasDto, QStringLiteral("DEKARDEXDTOID"));
    Conceptos->Grid->setColumns({{QStringLiteral("concepto"), QStringLiteral("Concepto")},
                                 {QStringLiteral("VALORDTO"), QStringLiteral("Valor"), 150}});
    Conceptos->ColumnasBusqueda({{QStringLiteral("concepto"), QStringLiteral("Concepto")}});
    {
        QWidget* p = Conceptos->Campos;
        data::DataSource* f = &datos.DDComprasDto;
        EdCampo1De1 = new QLineEdit(p);
        EdCampo1De1->setObjectName(QStringLiteral("EdCampo1De1"));
        EdCampo1De1->setFixedWidth(100);
        ui::makeUpperCase(EdCampo1De1);
        Btnconcepto = BotonCaja(p, "Btnconcepto");
        Lblnomconcep = EtiquetaCompra(p, "Lblnomconcep");
        Lblnomconcep->setMinimumWidth(260);
        Conceptos->AgregarCampo(QStringLiteral("Concepto"), FilaCampos(p, {EdCampo1De1, Btnconcepto, Lblnomconcep}));
        DBBaseret = EditorCampo(p, "DBBaseret", f, "BASERETD");
        ui::limitTyping(DBBaseret, 9);
        Conceptos->AgregarCampo(QStringLiteral("Base"), FilaCampos(p, {DBBaseret, new QLabel(p)}));
        DBPorcRet = EditorCampo(p, "DBPorcRet", f, "PORCRETD");
        ui::limitTyping(DBPorcRet, 9);
        grpporiva = new QGroupBox(QStringLiteral("% Iva"), p);
        grpporiva->setObjectName(QStringLiteral("grpporiva"));
        grpporiva->setFlat(true);
        DBPorIva = EditorCampo(grpporiva, "DBPorIva", f, "PORIVAD");
        ui::limitTyping(DBPorIva, 8);
        DBPorIva->setFixedWidth(100);
        auto* iva = new QHBoxLayout(grpporiva);
        iva->setContentsMargins(4, 0, 0, 0);
        iva->addWidget(DBPorIva);
        QWidget* porcentaje = FilaCampos(p, {DBPorcRet, grpporiva, new QLabel(p)});
        Conceptos->AgregarCampo(QStringLiteral("% Ret."), porcentaje);
        // The row's caption names the rate as the withholding type reads it.
        Label41 = qobject_cast<QLabel*>(static_cast<QFormLayout*>(p->layout())->labelForField(porcentaje));
        Label41->setObjectName(QStringLiteral("Label41"));
        DBvalordto = EditorCampo(p, "DBvalordto", f, "VALORDTO");
        ui::limitTyping(DBvalordto, 10);
        Conceptos->AgregarCampo(QStringLiteral("Valor"), FilaCampos(p, {DBvalordto, new QLabel(p)}));
        for (ui::DBEdit* e : {DBBaseret, DBPorcRet, DBvalordto})
            e->setFixedWidth(140);
    }

    // The commands.
    BtnVer = BotonComando(pnOpciones, "BtnVer", QStringLiteral("Ver Todos los Periodos"));
    BtnVer->setProperty("tag", 1);
    BtnUno = BotonComando(pnOpciones, "BtnUno", QStringLiteral("Ver el Periodo Actual"));
    BtnUno->setProperty("tag", 0);
    BtnUno->hide();
    BtnScript = BotonComando(pnOpciones, "BtnScript", QStringLiteral("Datos Adicionales"));
    // The import of the pending lines of posted orders.
    BtnImportar = BotonComando(pnOpciones, "BtnImportar", QStringLiteral("Importar Artículos de Documentos"));
    connect(BtnImportar, &QPushButton::clicked, this,
            [this] { ImportarArticulosDocumentos(*this, m_global, m_datos); });
    PopMenuDe = new QMenu(this);
    PopMenuDe->setObjectName(QStringLiteral("PopMenuDe"));
    DBGdDatosDe->setPopupMenu(PopMenuDe);
    VerTodosLosPeriodos1 = Popmenu->addAction(QStringLiteral("Ver Todos Los Periodos"));
    VerTodosLosPeriodos1->setObjectName(QStringLiteral("VerTodosLosPeriodos1"));
    DBGdDatos->beforePopup = [this] { return m_global.TienePermiso(QStringLiteral("346")); };
    connect(VerTodosLosPeriodos1, &QAction::triggered, this, [this] { BtnVer->click(); });
    CodificarActivos1 = PopMenuDe->addAction(QStringLiteral("Codificar Activos"));
    CodificarActivos1->setObjectName(QStringLiteral("CodificarActivos1"));
    connect(CodificarActivos1, &QAction::triggered, this, [this] { m_datos.Codificacion.CodificarActivos(); });
    DistribuirCostosAdicionales1 = Popmenu->addAction(QStringLiteral("Distribuir Costos Adicionales ..."));
    DistribuirCostosAdicionales1->setObjectName(QStringLiteral("DistribuirCostosAdicionales1"));
    connect(DistribuirCostosAdicionales1, &QAction::triggered, this,
            [this] { m_datos.Codificacion.DistribuirCostosAdicionales(); });
    // The prints.
    m_impresion = std::make_unique<TImprimirCompra>(m_global);
    btnImprimir = BotonComando(pnOpciones, "btnImprimir", QStringLiteral("Imprimir"));
    BtnRango = BotonComando(pnOpciones, "BtnRango", QStringLiteral("Imprimir Rango de Facturas"));
    FacturaEquivalenteRgSimp1 = Popmenu->addAction(QStringLiteral("Factura Equivalente Rég. Simp."));
    FacturaEquivalenteRgSimp1->setObjectName(QStringLiteral("FacturaEquivalenteRgSimp1"));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(BtnRango, &QPushButton::clicked, this, [this] { BtnRangoClick(); });
    connect(FacturaEquivalenteRgSimp1, &QAction::triggered, this, [this] {
        m_impresion->FacturaEquivalenteRgSimp1Click(Cabecera().isActive() ? Cabecera().value(u"KARDEXID") : QVariant());
        Enfocar();
    });
    connect(BtnVer, &QPushButton::clicked, this, [this] { VerClick(); });
    connect(BtnScript, &QPushButton::clicked, this, [this] {
        if (m_global.PeriodoCerrado()) {
            EdBuscar->setFocus();
            return;
        }
        m_reglas.DatosAdicionales();
    });
    // Entering the concepts reads them again; a click on a tab whose row is being changed cancels
    // the change and shows its list.
    connect(paginas, &QTabWidget::currentChanged, this, [this] {
        if (paginas->currentWidget() == pagina2 && isVisible())
            Conceptos->Navegador->btnClick(B::Refresh);
    });
    connect(paginas, &QTabWidget::tabBarClicked, this,
            [this](int indice) { QTimer::singleShot(0, this, [this, indice] { PaginaPulsada(indice); }); });
    // Posting and reversal.
    m_asiento = std::make_unique<TAsentarVentanaCompra>(m_global, m_motor, m_globalAC, m_datos);
    btnAsentar = BotonComando(pnOpciones, "btnAsentar", QStringLiteral("Asentar (F2)"));
    btnReversar = BotonComando(pnOpciones, "btnReversar", QStringLiteral("Reversar (F3)"));
    TeclasVentana().Asiento(btnAsentar, btnReversar);
    Asentar1 = Popmenu->addAction(QStringLiteral("Asentar (F2)"));
    Asentar1->setObjectName(QStringLiteral("Asentar1"));
    Reversar1 = Popmenu->addAction(QStringLiteral("Reversar (F3)"));
    Reversar1->setObjectName(QStringLiteral("Reversar1"));
    connect(btnAsentar, &QPushButton::clicked, this, [this] { m_asiento->Asentar(); });
    connect(btnReversar, &QPushButton::clicked, this, [this] { m_asiento->Reversar(); });
    connect(Asentar1, &QAction::triggered, btnAsentar, &QPushButton::click);
    connect(Reversar1, &QAction::triggered, btnReversar, &QPushButton::click);
    connect(btnAntBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(-1); });
    connect(btnSigBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(1); });

    // The boxes' actions.
    connect(cmbFormapago, &QComboBox::activated, this, [this] { FormaPagoClick(); });
    connect(cmbTipund, &QComboBox::activated, this, [this] { UnidadClick(); });
    connect(ChkImportacion, &QCheckBox::clicked, this, [this](bool marcado) {
        if (Editando())
            Cabecera().setValue(u"EXPORTACION", marcado ? QStringLiteral("S") : QStringLiteral("N"));
    });
    ConectarPrefijoCompra(this, m_global, btnPrefijo, EdCodPrefijo, Cabecera(), [this] { PrefijoSalida(); });
    for (TCajaCodigo* caja : {&Proveedor, &Recibe, &Banco, &Concepto, &Ica, &Centro, &Area})
        connect(caja->Boton, &QToolButton::clicked, this, [this, caja] { AbrirSelector(*caja); });
    connect(BtnArticulo, &QToolButton::clicked, this, [this] {
        if (!EditandoDe())
            return;
        m_global.CodigoSeleccionado.clear();
        const interaction::ModalResult r = interaction::service().showModal(
            QStringLiteral("TArticulos"),
            {{QStringLiteral("codigo"), EdArticulo->text().trimmed()}, {QStringLiteral("seleccion"), true}});
        EdArticulo->setFocus();
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdArticulo->setText(codigo);
        m_global.CodigoSeleccionado.clear();
        ArticuloSalida();
    });
    connect(Btnconcepto, &QToolButton::clicked, this, [this] {
        if (!Cambiando(m_datos.TDComprasDto))
            return;
        m_global.CodigoSeleccionado.clear();
        const interaction::ModalResult r =
            interaction::service().showModal(QStringLiteral("TConceptos"), {{QStringLiteral("seleccion"), true}});
        EdCampo1De1->setFocus();
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdCampo1De1->setText(codigo);
        ConceptoSalida();
        m_global.CodigoSeleccionado.clear();
    });
    connect(BtnFormaPago, &QToolButton::clicked, this, [this] {
        if (!Cambiando(m_datos.TDComprasFP))
            return;
        m_global.CodigoSeleccionado.clear();
        const interaction::ModalResult r =
            interaction::service().showModal(QStringLiteral("TFormaPago"), {{QStringLiteral("seleccion"), true}});
        EdFormaPago->setFocus();
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdFormaPago->setText(codigo);
        FormaPagoSalida();
        m_global.CodigoSeleccionado.clear();
    });
    connect(BtnTerFP, &QToolButton::clicked, this, [this] {
        if (!Cambiando(m_datos.TDComprasFP))
            return;
        m_global.CodigoSeleccionado.clear();
        QVariantMap argumentos{{QStringLiteral("seleccion"), true}};
        if (!EdTerFP->text().trimmed().isEmpty())
            argumentos.insert(QStringLiteral("codigo"), EdTerFP->text().trimmed());
        const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TTerceros"), argumentos);
        EdTerFP->setFocus();
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdTerFP->setText(codigo);
        lblNomTerFP->setText(m_reglas.NombreTercero(EdTerFP->text()));
        m_global.CodigoSeleccionado.clear();
    });

    // The record rules' view of the window.
    TVentanaCompras& v = m_datos.Ventana;
    v.Vista = this;
    v.ListaVisible = [this] { return ModoLista(); };
    v.ActualizaLookup = [this] { ActualizaLookup(); };
    v.ActualizaLookupDe = [this] { ActualizaLookupDe(); };
    v.Act_DCompraLookup2 = [this] { Act_DCompraLookup2(); };
    v.MostrarTotalFP = [this] { MostrarTotalFP(); };
    v.ActualizaLookupDto = [this] { ActualizaLookupDto(); };
    v.NuevaCompra = [this] {
        for (TCajaCodigo* caja : {&Centro, &Area})
            caja->Caja->setText(QStringLiteral("00"));
        for (TCajaCodigo* caja : {&Proveedor, &Recibe, &Banco, &Concepto, &Ica})
            caja->Limpiar();
    };
    v.Enfocar = [this] { Enfocar(); };

    Pncen->setVisible(m_global.ManejaCentros || m_global.ManejaAreas);
    for (QWidget* w : {static_cast<QWidget*>(Centro.Caja), static_cast<QWidget*>(Centro.Boton),
                       Pncen->findChild<QWidget*>(QStringLiteral("lblCentro"))})
        w->setVisible(m_global.ManejaCentros);
    for (QWidget* w : {static_cast<QWidget*>(Area.Caja), static_cast<QWidget*>(Area.Boton),
                       Pncen->findChild<QWidget*>(QStringLiteral("lblArea"))})
        w->setVisible(m_global.ManejaAreas);
    if (!m_reglas.Prefijo().isEmpty()) {
        EdCodPrefijo->setEnabled(false);
        btnPrefijo->setEnabled(false);
    }
    // A quantity or an amount is edited without thousands separators while its box has the focus;
    // leaving the box gives its field the edit format kept afterwards.
    const struct {
        ui::DBEdit* caja;
        const char *alEntrar, *alSalir;
    } formatos[] = {{DBCantidad, "###########0", "###,###,###,##0"},
                    {DBVrUnidad, "#############.00", "###,###,###,###.00"},
                    {DBDcto, "##0.00", "##0.00"},
                    {DBPreciobase, "#############.00", "###,###,###,###.00"},
                    {DBBaseret, "############.00", "###,###,###,###.00"},
                    {DBvalordto, "############.00", "###,###,###,###.00"}};
    for (const auto& f : formatos)
        f.caja->setFocusFormats(QString::fromLatin1(f.alEntrar), QString::fromLatin1(f.alSalir));
    m_global.GrillaEnfocada = false;
    PanelesFormaPago(QStringLiteral("CO"));
    AplicarOpciones();
    CajasSoloEnEdicion();
}

void TCompras::CajasSoloEnEdicion() {
    SoloEnEdicion(this, m_datos.DCompras,
                  {Proveedor.Caja, Recibe.Caja, Banco.Caja, Concepto.Caja, Ica.Caja, Centro.Caja, Area.Caja,
                   cmbFormapago, ChkImportacion});
    SoloEnEdicion(this, m_datos.DDCompras, {EdArticulo, cmbTipund, EdTasaConvDet});
    SoloEnEdicion(this, m_datos.DDComprasDto, {EdCampo1De1});
    SoloEnEdicion(this, m_datos.DDComprasFP, {EdFormaPago, EdValor, EdTerFP});
}

TCompras::~TCompras() {
    m_datos.Ventana = TVentanaCompras{};
}

data::ClientDataSet& TCompras::Cabecera() const {
    return m_datos.TCompras;
}

bool TCompras::Cambiando(const data::ClientDataSet& ds) {
    return ds.state() == data::State::Insert || ds.state() == data::State::Edit;
}

bool TCompras::Editando() const {
    return Cambiando(m_datos.TCompras);
}

bool TCompras::EditandoDe() const {
    return Cambiando(m_datos.TDCompras);
}

void TCompras::Enfocar() {
    if (ModoLista()) {
        EdBuscar->setFocus();
        DBGdDatos->setFocus();
    } else {
        EdBuscar->setFocus();
    }
}

void TCompras::btnImprimirClick() {
    m_impresion->btnImprimirClick(Cabecera().isActive() ? Cabecera().value(u"KARDEXID") : QVariant());
    if (!ModoLista())
        bbtnBuscar->setFocus();
    Enfocar();
}

void TCompras::BtnRangoClick() {
    m_impresion->BtnRangoClick();
    if (ModoLista()) {
        Enfocar();
    } else {
        paginas->setCurrentIndex(0);
        EdBuscarDe->setFocus();
        if (DBGdDatosDe->isVisible())
            DBGdDatosDe->setFocus();
    }
}

void TCompras::AplicarOpciones() {
    edPorcIva->setEnabled(m_global.LeeVariable(QStringLiteral("GIIVAFIJO")).trimmed() != u"S");
    const bool tasa = m_motor.ConversionMoneda;
    PnTasa->setVisible(tasa);
    EdTasaConvDet->setVisible(tasa);
    lbmoneda->setVisible(tasa);
    DBVrUnidad->setVisible(!tasa);
    lbmoneda->setText(m_global.LeeVariable(QStringLiteral("GMONEDAEXT")));
    ChkImportacion->setVisible(m_motor.ManejaImportaciones);
}

void TCompras::FormShow() {
    TfrmMaestraMD::FormShow();
    cboxBuscar->setCurrentIndex(0);
    cboxBuscarClick();
    CboxBuscarDe->setCurrentIndex(0);
    CboxBuscarDeClick();
    paginas->setCurrentWidget(pagina1);
    if (data::ClientDataSet* ds = DataSetDe())
        ds->fieldDef(ds->fieldIndex(u"PRECIOLISTA")).editFormat = QStringLiteral("###,###,###,###");
    AplicarOpciones();
    EdBuscar->setFocus();
    DBGdDatos->setFocus();
}

void TCompras::resizeEvent(QResizeEvent* event) {
    TfrmMaestraMD::resizeEvent(event);
    m_global.GrillaEnfocada = false;
}

// --- Header ---

void TCompras::PanelesFormaPago(const QString& forma) {
    const bool contado = forma == u"CO", credito = forma == u"CR";
    PContado->setVisible(contado);
    PCredito->setVisible(credito);
    const int pestana = paginas->indexOf(ScBoxDatosDe2);
    paginas->setTabVisible(pestana, !contado && !credito);
    for (QWidget* w : {static_cast<QWidget*>(lblfp1), static_cast<QWidget*>(lblTotalFP), static_cast<QWidget*>(lbldif),
                       static_cast<QWidget*>(lblDiferencia)})
        w->setVisible(!contado && !credito);
}

void TCompras::FormaPagoClick() {
    if (!Editando())
        return;
    data::ClientDataSet& ds = Cabecera();
    switch (cmbFormapago->currentIndex()) {
    case 0:
        ds.setValue(u"FORMAPAGO", QStringLiteral("CO"));
        ds.setValue(u"PLAZODIAS", QVariant());
        ds.setValue(u"FECVENCE", QVariant());
        break;
    case 1:
        ds.setValue(u"FORMAPAGO", QStringLiteral("CR"));
        if (ds.value(u"PLAZODIAS").isNull()) {
            ds.setValue(u"PLAZODIAS", 0);
            ds.setValue(u"FECVENCE", ds.value(u"FECHA"));
        }
        ds.setValue(u"BCOID", QVariant());
        ds.setValue(u"TIPODOC", QVariant());
        ds.setValue(u"DOCUMENTO", QVariant());
        Banco.Limpiar();
        break;
    default:
        ds.setValue(u"FORMAPAGO", QStringLiteral("MU"));
        for (QStringView campo : {u"PLAZODIAS", u"FECVENCE", u"BCOID", u"TIPODOC", u"DOCUMENTO"})
            ds.setValue(campo, QVariant());
        Banco.Limpiar();
        break;
    }
    PanelesFormaPago(ds.value(u"FORMAPAGO").toString().trimmed());
    VencimientoFijo(ds.value(u"PLAZODIAS").toInt() != 0);
}

void TCompras::VencimientoFijo(bool fijo) {
    DBFecVen->setEnabled(!fijo);
}

void TCompras::PlazoSalida() {
    if (!Editando())
        return;
    data::ClientDataSet& ds = Cabecera();
    if (DBPlazo->text().trimmed().isEmpty())
        ds.setValue(u"PLAZODIAS", 0);
    const int plazo = ds.value(u"PLAZODIAS").toInt();
    VencimientoFijo(plazo != 0);
    if (plazo != 0 && !ds.value(u"FECHA").isNull())
        ds.setValue(u"FECVENCE", QDateTime(ds.value(u"FECHA").toDateTime().date().addDays(plazo), QTime(0, 0)));
}

void TCompras::PrefijoSalida() {
    data::ClientDataSet& ds = Cabecera();
    if (ds.state() == data::State::Insert && !ds.value(u"CODPREFIJO").toString().trimmed().isEmpty())
        ds.setValue(u"NUMERO", m_reglas.NumeroSiguiente(ds.value(u"CODPREFIJO").toString()));
}

void TCompras::ProveedorSalida(TCajaCodigo& caja, const QString& inactivo) {
    caja.Etiqueta->setText(m_reglas.NombreTercero(caja.Caja->text()));
    if (&caja == &Proveedor)
        lblSimplificado->setVisible(m_reglas.TerceroSimplificado(caja.Caja->text()));
    if (Editando() && m_reglas.TerceroInactivo(caja.Caja->text())) {
        interaction::service().information(inactivo);
        QTimer::singleShot(0, caja.Caja, [c = caja.Caja] { c->setFocus(); });
    }
}

void TCompras::IcaSalida() {
    if (!Editando())
        return;
    Cabecera().setValue(u"RETICA", m_reglas.PorcentajeIca(Ica.Caja->text()));
    Totales();
}

void TCompras::Totales() {
    if (Editando())
        m_datos.CalcularTotales();
}

void TCompras::ActualizaLookup() {
    for (TCajaCodigo* caja : {&Centro, &Area, &Proveedor, &Recibe, &Banco, &Concepto, &Ica})
        caja->Limpiar();
    const data::ClientDataSet& ds = Cabecera();
    const bool hay = ds.isActive() && !ds.isEmpty();
    const QString forma = hay ? ds.value(u"FORMAPAGO").toString().trimmed() : QStringLiteral("CO");
    cmbFormapago->setCurrentIndex(forma == u"CO" ? 0 : forma == u"CR" ? 1 : 2);
    PanelesFormaPago(forma);
    const TNombresCabeceraCompra c = m_reglas.Cabecera();
    Centro.Caja->setText(c.centro);
    Area.Caja->setText(c.area);
    Proveedor.Caja->setText(c.nitProveedor);
    Proveedor.Etiqueta->setText(c.proveedor);
    Recibe.Caja->setText(c.nitRecibe);
    Recibe.Etiqueta->setText(c.recibe);
    Banco.Caja->setText(c.banco);
    Banco.Etiqueta->setText(c.nombreBanco);
    Ica.Caja->setText(c.codIca);
    Concepto.Caja->setText(c.concepto);
    Concepto.Etiqueta->setText(c.nombreConcepto);
    lblSimplificado->setVisible(c.simplificado);
    lblRetIca->setText(hay ? QString::number(ds.value(u"RETICA").toDouble()) + QStringLiteral(" xM") : QString());
    ChkImportacion->setChecked(m_motor.ManejaImportaciones && hay &&
                               ds.value(u"EXPORTACION").toString().trimmed() == u"S");
    VencimientoFijo(hay && ds.value(u"PLAZODIAS").toInt() != 0);
    if (!m_reglas.Prefijo().isEmpty()) {
        EdCodPrefijo->setEnabled(false);
        btnPrefijo->setEnabled(false);
    }
    if (hay && forma != u"CO" && forma != u"CR")
        MostrarTotalFP();
}

void TCompras::bbtnBuscarClick() {
    TfrmMaestraMD::bbtnBuscarClick();
    ActualizaLookup();
}

bool TCompras::AplicarFiltro(const QString& texto) {
    const bool hallado = m_reglas.Buscar(ColumnaBusqueda(), texto);
    if (ModoLista() && !m_reglas.Titulo().isEmpty())
        lbltitulo->setText(m_reglas.Titulo());
    return hallado;
}

void TCompras::ReactivarPeriodo(const TPeriodo& periodo) {
    const QDate desde(periodo.Ano, periodo.Mes, 1);
    m_reglas.PonerRango(std::pair{desde, desde.addMonths(1).addDays(-1)});
    EdBuscar->setText(QStringLiteral("*"));
    bbtnBuscarClick();
    DataSet()->refresh();
}

void TCompras::VerClick() {
    // The button takes the other state's hint and tag.
    const int tag = 1 - BtnVer->property("tag").toInt();
    const QString pista = BtnUno->toolTip();
    BtnUno->setToolTip(BtnVer->toolTip());
    BtnUno->setText(BtnVer->toolTip());
    BtnUno->setProperty("tag", 1 - tag);
    BtnVer->setToolTip(pista);
    BtnVer->setText(pista);
    BtnVer->setProperty("tag", tag);
    std::optional<std::pair<QDate, QDate>> rango;
    if (tag == 1)
        rango = m_reglas.RangoMes();
    m_globalAC.OpcionFiltro = 0;
    const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TOpcFiltro"));
    m_globalAC.OpcionFiltro = r.accepted ? r.values.value(QStringLiteral("opcion")).toInt() : 0;
    if (m_globalAC.OpcionFiltro == 1)
        rango = m_reglas.RangoMes();
    else if (m_globalAC.OpcionFiltro == 2)
        rango = m_reglas.RangoAno();
    else if (m_globalAC.OpcionFiltro == 3)
        rango.reset();
    m_reglas.PonerOpcionFiltro(m_globalAC.OpcionFiltro);
    m_reglas.PonerRango(rango);
    VerTodosLosPeriodos1->setText(BtnVer->toolTip());
    EdBuscar->setText(QStringLiteral("*"));
    bbtnBuscarClick();
    Enfocar();
}

void TCompras::btnListaClick() {
    const bool aDocumento = ModoLista();
    TfrmMaestraMD::btnListaClick();
    if (aDocumento) {
        paginas->setCurrentWidget(pagina1);
        ActualizaLookup();
        for (data::ClientDataSet* ds : {&m_datos.TDCompras, &m_datos.TDComprasDto, &m_datos.TDComprasFP})
            if (ds->isActive() && !ds->isEmpty())
                ds->first();
        ActualizaLookupDe();
    }
    if (Cabecera().isActive() && Cabecera().state() == data::State::Browse)
        Cabecera().refresh();
}

void TCompras::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorBeforeAction(boton);
    const TPermisoCompra p = m_reglas.PermiteCabecera(AccionDeBoton(boton));
    if (p == TPermisoCompra::Si)
        return;
    if (p == TPermisoCompra::Enfocar)
        Enfocar();
    throw data::Abort();
}

void TCompras::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorClick(boton);
    const bool fijo = !m_reglas.Prefijo().isEmpty();
    if (boton == B::Insert && Cabecera().state() == data::State::Insert) {
        EdCodPrefijo->setEnabled(!fijo);
        btnPrefijo->setEnabled(!fijo);
        data::ClientDataSet& ds = Cabecera();
        if (fijo) {
            ds.setValue(u"CODPREFIJO", m_reglas.Prefijo());
            PrefijoSalida();
            EdCampo1->setFocus();
        } else {
            EdCodPrefijo->setFocus();
        }
        Centro.Caja->setText(QStringLiteral("00"));
        Area.Caja->setText(QStringLiteral("00"));
        lblSimplificado->hide();
        cmbFormapago->setCurrentIndex(0);
        FormaPagoClick();
        ds.setValue(u"FECHA", QDateTime(QDate::currentDate(), QTime(0, 0)));
        ds.setValue(u"USUARIO", m_global.UsuarioNombre.left(10));
        Concepto.Limpiar();
        return;
    }
    if (boton == B::Edit && Editando()) {
        EdCodPrefijo->setEnabled(!fijo);
        btnPrefijo->setEnabled(!fijo);
        (fijo ? static_cast<QWidget*>(EdCampo1) : EdCodPrefijo)->setFocus();
        return;
    }
    if (!ModoLista())
        ActualizaLookup();
}

// --- Lines ---

void TCompras::ActualizaLookupDe() {
    EdArticulo->clear();
    LbNomArticulo->clear();
    lbUnd->clear();
    DBPreciobase->hide();
    lblPreciobase->show();
    MostrarDif();
    data::ClientDataSet& ds = m_datos.TDCompras;
    const bool hay = ds.isActive() && !ds.isEmpty() && !ds.value(u"DEKARDEXID").isNull();
    lblPreciobase->setText(hay ? MontoCompra(ds.value(u"PRECIOBASE").toDouble()) : QString());
    if (!hay) {
        pndtoadic->hide();
        return;
    }
    EdTasaConvDet->setText(m_motor.ConversionMoneda ? QString::number(ds.value(u"PRECIOTASA").toDouble(), 'f', 2)
                                                    : QString());
    const std::optional<TArticuloVentanaCompra> a = m_reglas.ArticuloId(ds.value(u"MATID"));
    const bool detal = ds.value(u"TIPUND").toString().trimmed() == u"D";
    cmbTipund->setCurrentIndex(detal ? 0 : 1);
    if (a) {
        EdArticulo->setText(a->codigo);
        LbNomArticulo->setText(a->descripcion);
        lbUnd->setText(detal ? a->unidad : a->unidadMayor);
    }
    pndtoadic->setVisible(ds.value(u"DESCUENTO4").toDouble() != 0);
}

void TCompras::MostrarPrecioBase() {
    const std::optional<double> precio = NumeroCompra(DBVrUnidad->text());
    const std::optional<double> cantidad = NumeroCompra(DBCantidad->text());
    const bool directo = precio && cantidad && *precio == 0 && *cantidad == 0;
    DBPreciobase->setVisible(directo);
    lblPreciobase->setVisible(!directo);
    if (!directo)
        lblPreciobase->setText(MontoCompra(m_datos.TDCompras.value(u"PRECIOBASE").toDouble()));
}

void TCompras::ArticuloSalida() {
    if (!EditandoDe())
        return;
    data::ClientDataSet& ds = m_datos.TDCompras;
    const std::optional<TArticuloVentanaCompra> a = m_reglas.Articulo(EdArticulo->text());
    if (a) {
        EdArticulo->setText(a->codigo);
        LbNomArticulo->setText(a->descripcion);
    } else {
        LbNomArticulo->clear();
    }
    if (a && (ds.value(u"PORCIVA").isNull() || ds.state() == data::State::Insert)) {
        if (a->porcIva)
            ds.setValue(u"PORCIVA", *a->porcIva);
        // An article without a consumption-tax type buys without it.
        ds.setValue(u"PORCICO", a->porcIco.value_or(0.0));
    }
    UnidadClick();
}

void TCompras::UnidadClick() {
    if (!EditandoDe())
        return;
    const bool detal = cmbTipund->currentIndex() == 0;
    m_datos.TDCompras.setValue(u"TIPUND", detal ? QStringLiteral("D") : QStringLiteral("M"));
    const std::optional<TArticuloVentanaCompra> a = m_reglas.Articulo(EdArticulo->text());
    lbUnd->setText(a ? (detal ? a->unidad : a->unidadMayor) : QString());
}

void TCompras::TasaDetSalida() {
    const QString texto = QString(EdTasaConvDet->text()).remove(u',').trimmed();
    if (texto.isEmpty() || !EditandoDe())
        return;
    const std::optional<double> precio = NumeroCompra(texto);
    if (!precio)
        return;
    double tasa = Cabecera().value(u"FACTORCONV").toDouble();
    if (tasa == 0)
        tasa = 1;
    m_datos.TDCompras.setValue(u"PRECIOLISTA", *precio * tasa);
    Recalcular();
    MostrarPrecioBase();
    QString decimales = QStringLiteral("##");
    if (m_global.LeeVariable(QStringLiteral("GCANTVALTASAC")).trimmed() == u"S") {
        const int n = m_global.LeeVariable(QStringLiteral("GCANTDECVALTASAC")).toInt();
        if (n > 0)
            decimales = QString(n, u'#');
    }
    const QString formato = QStringLiteral("###,###,###,##0.") + decimales;
    m_datos.TDCompras.fieldDef(m_datos.TDCompras.fieldIndex(u"PRECIOTASA")).editFormat = formato;
    EdTasaConvDet->setText(TLib::FormatoNumero(formato, *precio));
}

void TCompras::Recalcular() {
    if (EditandoDe())
        m_datos.CalcularLinea();
}

void TCompras::btnListaDeClick() {
    TfrmMaestraMD::btnListaDeClick();
    ActualizaLookupDe();
}

void TCompras::DBNavigatorDeBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeBeforeAction(boton);
    const TPermisoCompra p = m_reglas.PermiteLinea(AccionDeBoton(boton));
    if (p == TPermisoCompra::Si)
        return;
    if (p == TPermisoCompra::Enfocar)
        EnfocarLineas();
    throw data::Abort();
}

void TCompras::DBNavigatorDeClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeClick(boton);
    if (boton == B::Insert && EditandoDe()) {
        ActualizaLookupDe();
        cmbTipund->setCurrentIndex(0);
        EdTasaConvDet->clear();
        EdArticulo->setFocus();
    } else if (boton == B::Edit && EditandoDe()) {
        EdArticulo->setFocus();
    } else if (!ModoLista()) {
        ActualizaLookupDe();
    }
}

bool TCompras::AplicarFiltroDe(const QString& texto) {
    m_coincidencias = m_reglas.BuscarLineas(ColumnaBusquedaDe() == 1, texto);
    m_coincidencia = -1;
    if (m_coincidencias.empty())
        return true;
    m_coincidencia = 0;
    DataSetDe()->locate(QStringLiteral("DEKARDEXID"), {m_coincidencias.front()});
    ActualizaLookupDe();
    return true;
}

void TCompras::Coincidencia(int paso) {
    const int nueva = m_coincidencia + paso;
    if (m_coincidencia < 0 || nueva < 0 || nueva >= static_cast<int>(m_coincidencias.size()))
        return;
    m_coincidencia = nueva;
    DataSetDe()->locate(QStringLiteral("DEKARDEXID"), {m_coincidencias.at(static_cast<std::size_t>(nueva))});
    ActualizaLookupDe();
}

// --- Concepts ---

void TCompras::ActualizaLookupDto() {
    EdCampo1De1->clear();
    Lblnomconcep->clear();
    const data::ClientDataSet& ds = m_datos.TDComprasDto;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"CONCID").isNull())
        return;
    EdCampo1De1->setText(m_global
                             .BuscarCampo(ds.value(u"CONCID").toString(), QStringLiteral("CONCEPTO"),
                                          QStringLiteral("CODIGO"), QStringLiteral("CONCID"))
                             .trimmed());
    Lblnomconcep->setText(m_reglas.DescripcionConcepto(EdCampo1De1->text()));
}

void TCompras::MostrarRet() {
    const QString cuenta = CuentaConcepto(m_global.Datos().BDActual, EdCampo1De1->text());
    if (cuenta.isEmpty())
        return;
    const std::optional<TRetencionCuenta> r = RetencionCuenta(m_global, cuenta);
    if (!r)
        throw data::Abort();
    if (!TipoRetencionMostrado(r->tipo))
        return;
    grpporiva->setVisible(r->tipo == u"I");
    Label41->setText(r->tipo == u"C" ? QStringLiteral("(xM) Ica ") : QStringLiteral("% Ret."));
    data::ClientDataSet& ds = m_datos.TDComprasDto;
    if (Cambiando(ds) && DBPorcRet->text().trimmed().isEmpty() && !r->porcentaje.isNull())
        ds.setValue(u"PORCRETD", r->porcentaje.toDouble());
}

void TCompras::ConceptoSalida() {
    if (!Cambiando(m_datos.TDComprasDto))
        return;
    Lblnomconcep->setText(m_reglas.DescripcionConcepto(EdCampo1De1->text()));
    try {
        MostrarRet();
    } catch (const data::Abort&) {
        // The message is shown; the concept stays as typed.
    }
}

void TCompras::ValorConceptoSalida() {
    data::ClientDataSet& ds = m_datos.TDComprasDto;
    if (!Cambiando(ds))
        return;
    const QString cuenta = CuentaConcepto(m_global.Datos().BDActual, EdCampo1De1->text());
    if (cuenta.isEmpty())
        return;
    const std::optional<TRetencionCuenta> r = RetencionCuenta(m_global, cuenta);
    if (!r)
        return;
    ds.setValue(u"VALORDTO", ValorConcepto(r->tipo, ds.value(u"PORCRETD").toDouble(), ds.value(u"BASERETD").toDouble(),
                                           m_motor.RedondearRetenciones));
}

// --- Payment forms ---

double TCompras::Neto() const {
    return Cabecera().isActive() && !Cabecera().isEmpty() ? Cabecera().value(u"NETO").toDouble() : 0;
}

void TCompras::Act_DCompraLookup2() {
    for (QLineEdit* e : {EdFormaPago, EdTerFP, EdValor})
        e->clear();
    Lblnomfp->clear();
    lblNomTerFP->clear();
    for (QWidget* w : {pnFPContado, pnFPtarcred, pnFPCredito, pnMonedaExt})
        w->hide();
    const data::ClientDataSet& ds = m_datos.TDComprasFP;
    if (!ds.isActive() || ds.isEmpty() || ds.state() == data::State::Insert)
        return;
    const std::optional<TFormaPagoCompra> f = m_reglas.FormaPagoId(ds.value(u"FORMAPAGOID"));
    if (!f)
        return;
    EdFormaPago->setText(f->codigo);
    Lblnomfp->setText(f->descripcion);
    const double valor = ds.value(u"VALOR").toDouble();
    const double tasa = ds.value(u"FACTORCONV").toDouble();
    const double enMoneda = tasa != 0 ? RedondearCentavos(valor / tasa) : valor;
    if (f->tipo == u"2") {
        pnFPCredito->show();
    } else {
        pnFPContado->show();
        if (f->tipo == u"3") {
            pnFPtarcred->show();
            lblsubtotal->setText(MontoCompra(enMoneda - Cabecera().value(u"VRIVA").toDouble()));
        }
    }
    EdValor->setText(MontoCompra(enMoneda));
    pnMonedaExt->setVisible(tasa != 0);
    const auto [nit, nombre] = m_reglas.Tercero(ds.value(u"TERID"));
    EdTerFP->setText(nit);
    lblNomTerFP->setText(nombre);
}

void TCompras::MostrarTotalFP() {
    lblTotalFP->setText(MontoCompra(m_reglas.TotalFormasPago()));
    MostrarDif();
}

void TCompras::MostrarDif() {
    const data::ClientDataSet& c = Cabecera();
    if (!c.isActive() || c.isEmpty() || c.value(u"FORMAPAGO").toString().trimmed() != u"MU") {
        lblDiferencia->setText(QStringLiteral("0.00"));
        return;
    }
    std::optional<double> total = NumeroCompra(lblTotalFP->text());
    if (!total) {
        lblTotalFP->setText(QStringLiteral("0.00"));
        total = 0;
    }
    lblDiferencia->setText(MontoCompra(RedondearCentavos(Neto() - *total)));
}

void TCompras::FormaPagoSalida() {
    data::ClientDataSet& ds = m_datos.TDComprasFP;
    if (EdFormaPago->text().trimmed().isEmpty() || !Cambiando(ds))
        return;
    const std::optional<TFormaPagoCompra> f = m_reglas.FormaPago(EdFormaPago->text());
    Lblnomfp->setText(f ? f->descripcion : QString());
    const QString tipo = f ? f->tipo : QString();
    if (tipo != u"2") {
        pnFPContado->show();
        pnFPCredito->hide();
        pnFPtarcred->setVisible(tipo == u"3");
        if (f && f->extranjera) {
            if (ds.value(u"VALOR").toDouble() == 0) {
                const double tasa = m_reglas.TasaFormaPago(f->id);
                ds.setValue(u"FACTORCONV", tasa);
                if (tasa != 0) {
                    if (const std::optional<double> local = NumeroCompra(EdValor->text())) {
                        const double extranjero = RedondearCentavos(*local / tasa);
                        EdValor->setText(MontoCompra(extranjero));
                        ds.setValue(u"VALOR", RedondearCentavos(tasa * extranjero));
                    } else {
                        interaction::service().error(QStringLiteral("'") + EdValor->text() +
                                                     QStringLiteral("' no es un valor numérico válido"));
                    }
                } else {
                    EdValor->setText(QStringLiteral("0.00"));
                    ds.setValue(u"VALOR", 0.0);
                }
            }
            pnMonedaExt->show();
        }
    } else {
        if (ds.value(u"FECVENCE").isNull()) {
            ds.setValue(u"PLAZO", 0);
            ds.setValue(u"FECVENCE", Cabecera().value(u"FECHA"));
        }
        pnFPCredito->show();
        pnFPContado->hide();
        pnFPtarcred->hide();
    }
    const QString codigo = EdFormaPago->text().trimmed();
    if (codigo.left(3) == u"CIE") {
        const double anticipo = m_reglas.Anticipo(codigo.mid(3));
        if (m_global.LeeVariable(QStringLiteral("GCHKCRUANTPED")).trimmed() != u"S")
            ds.setValue(u"VALOR", anticipo);
        EdValor->setText(QString::number(anticipo, 'f', 2));
    }
}

void TCompras::PlazoFPSalida() {
    data::ClientDataSet& ds = m_datos.TDComprasFP;
    if (!Cambiando(ds) || Cabecera().value(u"FECHA").isNull())
        return;
    ds.setValue(
        u"FECVENCE",
        QDateTime(Cabecera().value(u"FECHA").toDateTime().date().addDays(ds.value(u"PLAZO").toInt()), QTime(0, 0)));
}

// --- The further pages ---

void TCompras::AreaBeforeAction(TListaBusqueda& area, ui::NavigateButton boton) {
    const TAccionDocumento accion = AccionDeBoton(boton);
    if (accion != TAccionDocumento::Otra && m_global.PeriodoCerrado())
        throw data::Abort();
    TfrmMaestraMD::AreaBeforeAction(area, boton);
    const TPermisoCompra p = &area == Conceptos ? m_reglas.PermiteConcepto(accion) : m_reglas.PermitePago(accion);
    if (p == TPermisoCompra::Si)
        return;
    if (p == TPermisoCompra::Enfocar)
        EnfocarArea(area);
    throw data::Abort();
}

void TCompras::AreaClick(TListaBusqueda& area, ui::NavigateButton boton) {
    TfrmMaestraMD::AreaClick(area, boton);
    const bool cambiando = area.Editando();
    if (&area == Conceptos) {
        if (boton == B::Insert && cambiando) {
            EdCampo1De1->clear();
            Lblnomconcep->clear();
            EdCampo1De1->setFocus();
        } else if (boton == B::Edit && cambiando) {
            EdCampo1De1->setFocus();
        } else {
            ActualizaLookupDto();
            try {
                MostrarRet();
            } catch (const data::Abort&) {
                // The message is shown; the tab keeps its captions.
            }
        }
        return;
    }
    if (boton == B::Insert && cambiando) {
        Act_DCompraLookup2();
        const std::optional<double> diferencia = NumeroCompra(lblDiferencia->text());
        if (diferencia && *diferencia > 0)
            EdValor->setText(lblDiferencia->text());
        EdTerFP->setText(Proveedor.Caja->text());
        lblNomTerFP->setText(m_reglas.NombreTercero(EdTerFP->text()));
        EdFormaPago->setFocus();
    } else if (boton == B::Edit && cambiando) {
        EdFormaPago->setFocus();
    } else {
        Act_DCompraLookup2();
    }
}

void TCompras::AreaListaClick(TListaBusqueda& area) {
    TfrmMaestraMD::AreaListaClick(area);
    if (area.EnLista())
        return;
    if (&area == Conceptos) {
        ActualizaLookupDto();
        try {
            MostrarRet();
        } catch (const data::Abort&) {
            // The message is shown.
        }
    } else {
        Act_DCompraLookup2();
    }
}

void TCompras::AreaBuscarClick(TListaBusqueda& area) {
    const QString texto = area.Busca->text().trimmed();
    if (!texto.isEmpty()) {
        data::ClientDataSet* ds = area.DataSet();
        if (&area == Conceptos) {
            const QString id = m_global.BuscarCampo(texto, QStringLiteral("CONCEPTO"), QStringLiteral("CONCID"),
                                                    QStringLiteral("CODIGO"));
            if (!id.isEmpty())
                ds->locate(QStringLiteral("CONCID"), {id.toInt()});
            ActualizaLookupDto();
        } else if (const std::optional<TFormaPagoCompra> f = m_reglas.FormaPago(texto)) {
            ds->locate(QStringLiteral("FORMAPAGOID"), {f->id});
            Act_DCompraLookup2();
        }
        area.Busca->clear();
        EnfocarArea(area);
        return;
    }
    TfrmMaestraMD::AreaBuscarClick(area);
}

bool TCompras::AreaBuscarKeyDown(TListaBusqueda& area, QKeyEvent* tecla) {
    if (ControlCompra(tecla, Qt::Key_Left)) {
        if (!area.EnLista())
            AreaListaClick(area);
        paginas->setCurrentWidget(pagina1);
        return true;
    }
    return TfrmMaestraMD::AreaBuscarKeyDown(area, tecla);
}

bool TCompras::AreaGridKeyDown(TListaBusqueda& area, QKeyEvent* tecla) {
    if (ControlCompra(tecla, Qt::Key_Left)) {
        paginas->setCurrentWidget(pagina1);
        return true;
    }
    return TfrmMaestraMD::AreaGridKeyDown(area, tecla);
}

void TCompras::PaginaPulsada(int indice) {
    TListaBusqueda* area = AreaDePagina(paginas->widget(indice));
    if (!area || paginas->currentIndex() != indice)
        return;
    if (area->Editando()) {
        area->Navegador->btnClick(B::Cancel);
        if (area == AreaDePagina(pagina1))
            btnListaDeClick();
        else
            AreaListaClick(*area);
    }
    if (area->EnLista())
        area->Grid->setFocus();
    else
        area->Busca->setFocus();
}

void TCompras::paginasEnter() {
    if (EditandoDe() || Cambiando(m_datos.TDComprasDto) || Cambiando(m_datos.TDComprasFP))
        return;
    TfrmMaestraMD::paginasEnter();
}

// --- Keys ---

TCajaCodigo* TCompras::CajaDe(const QObject* w) {
    for (TCajaCodigo* caja : {&Proveedor, &Recibe, &Banco, &Concepto, &Ica, &Centro, &Area})
        if (w == caja->Caja)
            return caja;
    return nullptr;
}

void TCompras::AbrirSelector(TCajaCodigo& caja) {
    if (!Editando())
        return;
    const bool filtro = &caja == &Proveedor || &caja == &Recibe || &caja == &Banco || &caja == &Area;
    caja.AbrirSelector(m_global, filtro ? caja.ArgumentosCodigo() : QVariantMap());
    if (&caja == &Proveedor)
        ProveedorSalida(caja, QStringLiteral("Proveedor Inactivo!!!"));
    else if (&caja == &Recibe)
        ProveedorSalida(caja, QStringLiteral("Vendedor Inactivo!!!"));
    else if (&caja == &Ica)
        IcaSalida();
}

bool TCompras::Siguiente(const QList<QWidget*>& orden, QWidget* campo) {
    return EnfocarSiguiente(orden, campo, this);
}

bool TCompras::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestraMD::CampoKeyDown(campo, tecla);
    const QList<QWidget*> orden = {EdCodPrefijo,   EdCampo1,    EdFecha,      EdNroFacProv,  Proveedor.Caja,
                                   ChkImportacion, Recibe.Caja, cmbFormapago, Banco.Caja,    DBTipDocum,
                                   DBDocumento,    DBPlazo,     DBFecVen,     Concepto.Caja, DBObservaciones,
                                   DBfactorConv,   DBRFte,      Ica.Caja,     DBRIva,        DBfecemi,
                                   Centro.Caja,    Area.Caja};
    if (RetornoCompra(tecla) && campo == cmbFormapago && cmbFormapago->currentIndex() == 1 && DBPlazo->text().isEmpty())
        Cabecera().setValue(u"PLAZODIAS", 0);
    const TTeclasCabecera teclas{DBObservaciones,
                                 DBNavigator,
                                 [this](QWidget* w) { return CajaDe(w); },
                                 [this](TCajaCodigo& c) { AbrirSelector(c); },
                                 {{EdCodPrefijo, [this] { btnPrefijo->click(); }}},
                                 &orden,
                                 this};
    if (const std::optional<bool> tomada = TeclaDeCabecera(campo, tecla, teclas))
        return *tomada;
    if (RetornoCompra(tecla) && orden.contains(campo)) {
        DBNavigator->btnClick(B::Post);
        return true;
    }
    return TfrmMaestraMD::CampoKeyDown(campo, tecla);
}

bool TCompras::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!EditandoDe())
        return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
    if (campo == EdArticulo && tecla->key() == Qt::Key_Space) {
        BtnArticulo->click();
        return true;
    }
    if (RetornoCompra(tecla) && m_ordenLinea.contains(campo)) {
        // Leaving a value recomputes the line first, so that the base-price rule reads it.
        if (campo != EdArticulo && campo != cmbTipund) {
            Recalcular();
            MostrarPrecioBase();
        }
        if (!Siguiente(m_ordenLinea, campo))
            DBNavigatorDe->btnClick(B::Post);
        return true;
    }
    return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
}

bool TCompras::CampoAreaKeyDown(TListaBusqueda& area, QWidget* campo, QKeyEvent* tecla) {
    const bool cambiando = area.Editando();
    ui::DBNavigator* nav = area.Navegador;
    if (!cambiando)
        return TfrmMaestraMD::CampoAreaKeyDown(area, campo, tecla);
    if (tecla->key() == Qt::Key_Escape) {
        nav->btnClick(B::Cancel);
        return true;
    }
    if (tecla->key() == Qt::Key_F11) {
        nav->btnClick(B::Post);
        return true;
    }
    if (tecla->key() == Qt::Key_Space && (campo == EdCampo1De1 || campo == EdFormaPago || campo == EdTerFP)) {
        (campo == EdCampo1De1 ? Btnconcepto : campo == EdFormaPago ? BtnFormaPago : BtnTerFP)->click();
        return true;
    }
    if (!RetornoCompra(tecla))
        return TfrmMaestraMD::CampoAreaKeyDown(area, campo, tecla);
    const QList<QWidget*> orden = &area == Conceptos
                                      ? QList<QWidget*>{EdCampo1De1, DBBaseret, DBPorcRet, DBPorIva, DBvalordto}
                                      : QList<QWidget*>{EdFormaPago, EdValor,   DBTipoDoc,  DBDocumento1, EdTerFP,
                                                        Edvriva,     DBPlazoFP, DBFecVence, DBVrPronPag};
    const bool alFinal =
        campo == DBvalordto || campo == EdTerFP || campo == DBVrPronPag || campo == Edvriva || campo == DBEdit1;
    if (alFinal || !Siguiente(orden, campo))
        nav->btnClick(B::Post);
    return true;
}

bool TCompras::eventFilter(QObject* watched, QEvent* event) {
    if (isVisible()) {
        FocoAlOcultarPagina(*paginas, watched, event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn && w == EdCampo1De) {
            EdArticulo->setFocus();
        } else if (event->type() == QEvent::FocusOut) {
            if (watched == EdCodPrefijo)
                PrefijoSalida();
            else if (watched == DBPlazo)
                PlazoSalida();
            else if (watched == Proveedor.Caja)
                ProveedorSalida(Proveedor, QStringLiteral("Proveedor Inactivo!!!"));
            else if (watched == Recibe.Caja)
                ProveedorSalida(Recibe, QStringLiteral("Vendedor Inactivo!!!"));
            else if (watched == Ica.Caja)
                IcaSalida();
            else if (watched == DBRFte || watched == DBRIva) {
                if (Editando() && static_cast<QLineEdit*>(w)->text().trimmed().isEmpty())
                    Cabecera().setValue(watched == DBRFte ? u"RETFTE" : u"RETIVA", 0.0);
                Totales();
            } else if (watched == EdCampo1 && Editando() && EdNroFacProv->text().trimmed().isEmpty())
                Cabecera().setValue(u"NROFACPROV", EdCampo1->text());
            else if (watched == EdFecha && Editando() && Cabecera().value(u"FECEMI").isNull())
                Cabecera().setValue(u"FECEMI", Cabecera().value(u"FECHA"));
            else if (watched == EdArticulo)
                ArticuloSalida();
            else if (watched == EdTasaConvDet)
                TasaDetSalida();
            else if (watched == DBCantidad || watched == DBVrUnidad) {
                Recalcular();
                MostrarPrecioBase();
            } else if (watched == DBDcto || watched == edPorcIva || watched == edPorcICO || watched == DBPreciobase)
                Recalcular();
            else if (watched == EdCampo1De1)
                ConceptoSalida();
            else if (watched == DBBaseret || watched == DBPorcRet)
                ValorConceptoSalida();
            else if (watched == EdFormaPago)
                FormaPagoSalida();
            else if (watched == DBPlazoFP)
                PlazoFPSalida();
            else if (watched == EdTerFP)
                lblNomTerFP->setText(m_reglas.NombreTercero(EdTerFP->text()));
            else if (TCajaCodigo* caja = CajaDe(watched))
                caja->ActualizarEtiqueta(m_global);
        } else if (event->type() == QEvent::KeyPress && w) {
            auto* tecla = static_cast<QKeyEvent*>(event);
            if (w == DBGdDatosDe && tecla->key() == Qt::Key_Space) {
                if (!PopMenuDe->isEmpty())
                    DBGdDatosDe->showPopupMenu(QPoint(screen()->geometry().width() / 2 - 85,
                                                      paginas->mapToGlobal(paginas->rect().center()).y() + 100));
                return true;
            }
            if ((w == DBGdDatos || w == EdBuscar || w == DBGdDatosDe || w == EdBuscarDe) &&
                ControlCompra(tecla, Qt::Key_I)) {
                btnImprimirClick();
                return true;
            }
            if ((w == DBGdDatosDe || w == EdBuscarDe) && ControlCompra(tecla, Qt::Key_Right)) {
                if (w == EdBuscarDe && !ModoListaDe())
                    btnListaDeClick();
                paginas->setCurrentIndex(paginas->currentIndex() + 1);
                return true;
            }
        }
    }
    return TfrmMaestraMD::eventFilter(watched, event);
}

void RegistrarCompras(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TGlobalI& motor,
                      TDatosCompras& datos) {
    ventanas.Registrar(QStringLiteral("TCompras"), [&global, &globalAC, &motor, &datos](QWidget* padre) {
        return new TCompras(global, globalAC, motor, datos, padre);
    });
}
