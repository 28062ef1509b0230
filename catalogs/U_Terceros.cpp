#include "catalogs/U_Terceros.h"

#include "app/U_Catalogo.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kTitulo = QStringLiteral("Tercero");
const QStringList kTipos{QStringLiteral("CEDULA"), QStringLiteral("NIT"), QStringLiteral("TARJETA"),
                         QStringLiteral("EXTRANJERIA")};
// The catalogues whose pickers offer their rows as they stand, whatever the box holds.
const QStringList kSinCodigo{QStringLiteral("TSeccionTer"), QStringLiteral("TGrupoInt")};

ui::DBEdit* Editor(QWidget* padre, const char* nombre, data::DataSource* fuente, const char* campo, int largo = 0,
                   bool mayusculas = false) {
    auto* e = new ui::DBEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setField(fuente, QString::fromLatin1(campo));
    if (largo > 0)
        e->setMaxLength(largo);
    e->setUpperCase(mayusculas);
    return e;
}

QWidget* Fila(QWidget* padre, std::initializer_list<QWidget*> widgets) {
    auto* fila = new QWidget(padre);
    auto* caja = new QHBoxLayout(fila);
    caja->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        caja->addWidget(w);
    caja->addStretch();
    return fila;
}

bool Dentro(const QWidget* w, const QWidget* contenedor) {
    for (; w; w = w->parentWidget())
        if (w == contenedor)
            return true;
    return false;
}

} // namespace

TTerceros::TTerceros(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_reglas(catalogos.ReglasTerceros()) {
    TDatosC& datos = global.Datos();
    data::DataSource* fuente = &datos.DTerceros;
    setObjectName(QStringLiteral("TTerceros"));
    setWindowTitle(QStringLiteral("Terceros"));
    setFixedSize(820, 640);
    Centrar();
    Enlazar(fuente, QStringLiteral("NIT"));
    EdCampo1->setMaxLength(13);
    EdCampo1->setUpperCase(true);
    DBGdDatos->setColumns({{QStringLiteral("NIT"), QStringLiteral("Código")},
                           {QStringLiteral("NITTRI"), QStringLiteral("NIT")},
                           {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")},
                           {QStringLiteral("TELEF1"), QStringLiteral("Teléfono ")}});
    MensajeNoEncontrado = QStringLiteral("Tercero no Encontrado!!!");
    setTitulo(kTitulo);

    // Header of the record panel.
    auto* lblFechaCreacion = new QLabel(QStringLiteral("Fecha Creación"), pnCampos);
    DBFechaCreacion = Editor(pnCampos, "DBFechaCreacion", fuente, "FECHCREAC");
    DBFecha = Editor(pnCampos, "DBFecha", fuente, "FECHCREAC");
    DBFecha->setReadOnly(true);
    DBFecha->setFocusPolicy(Qt::NoFocus);
    dbchkINACTIVO = new ui::DBCheckBox(QStringLiteral("inactivo"), pnCampos);
    dbchkINACTIVO->setObjectName(QStringLiteral("dbchkINACTIVO"));
    dbchkINACTIVO->setField(fuente, QStringLiteral("INACTIVO"));
    lblFechaAct = new QLabel(QStringLiteral("Fecha Actualización"), pnCampos);
    lblFechaAct->setObjectName(QStringLiteral("lblFechaAct"));
    DBFechaAct = Editor(pnCampos, "DBFechaAct", fuente, "FECHACT");
    AgregarCampo(QString(),
                 Fila(pnCampos, {lblFechaCreacion, DBFechaCreacion, DBFecha, dbchkINACTIVO, lblFechaAct, DBFechaAct}));
    CBoxTipo = new QComboBox(pnCampos);
    CBoxTipo->setObjectName(QStringLiteral("CBoxTipo"));
    CBoxTipo->addItems(kTipos);
    AgregarCampo(QStringLiteral("Tipo Documento"), CBoxTipo);
    DBNitTri = Editor(pnCampos, "DBNitTri", fuente, "NITTRI", 13);
    AgregarCampo(QStringLiteral("No. Identificación"), DBNitTri);
    DBciudadexp = Editor(pnCampos, "DBciudadexp", fuente, "CIUDADREXP", 20, true);
    AgregarCampo(QStringLiteral("Expedida en"), DBciudadexp);
    DBNombre = Editor(pnCampos, "DBNombre", fuente, "NOMBRE", 100, true);
    AgregarCampo(QStringLiteral("Nombre"), DBNombre);

    PaginaDatos = new QTabWidget(pnCampos);
    PaginaDatos->setObjectName(QStringLiteral("PaginaDatos"));
    PaginaDatos->setFocusPolicy(Qt::NoFocus);
    auto pagina = [this](const char* nombre, const QString& titulo) {
        auto* p = new QWidget(PaginaDatos);
        p->setObjectName(QString::fromLatin1(nombre));
        new QFormLayout(p);
        PaginaDatos->addTab(p, titulo);
        return p;
    };
    Pagina1 = pagina("Pagina1", QStringLiteral("Datos Generales"));
    Pagina2 = pagina("Pagina2", QStringLiteral("Datos Adicionales"));
    pagina3 = pagina("pagina3", QStringLiteral("Compras"));
    AgregarCampo(QString(), PaginaDatos);
    auto fila = [](QWidget* p, const QString& etiqueta, QWidget* w) {
        static_cast<QFormLayout*>(p->layout())->addRow(etiqueta, w);
        return w;
    };
    auto chequeo = [this, fuente](QWidget* p, const char* nombre, const QString& texto, const char* campo) {
        auto* c = new ui::DBCheckBox(texto, p);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setField(fuente, QString::fromLatin1(campo));
        m_chequeos.push_back(c);
        return c;
    };
    m_chequeos.push_back(dbchkINACTIVO);

    // Datos Generales
    auto* DBRepresentante =
        fila(Pagina1, QStringLiteral("Rep.  Legal"), Editor(Pagina1, "DBRepresentante", fuente, "REPLEG"));
    auto* DBDireccion1 =
        fila(Pagina1, QStringLiteral("Dirección "), Editor(Pagina1, "DBDireccion1", fuente, "DIRECC1"));
    const QString codigo = QStringLiteral("CODIGO"), nombre = QStringLiteral("NOMBRE");
    m_cajas.reserve(9);
    auto nuevaCaja = [this](QWidget* pagina, const char* caja, const char* boton, const char* etiqueta, int largo,
                            TCajaCodigo::Tabla tabla) {
        return m_cajas.emplace_back(pagina, caja, boton, etiqueta, largo, std::move(tabla)).Fila(pagina);
    };
    fila(Pagina1, QStringLiteral("Ciudad"),
         nuevaCaja(Pagina1, "edciudad", "Bciudad", "lbnomciudad", 8,
                   {QStringLiteral("TCiudane"), QStringLiteral("CIUDANE"), QStringLiteral("CIUDANEID"), codigo, nombre,
                    QStringLiteral("CIUDANEID")}));
    fila(Pagina1, QStringLiteral("Zona "),
         nuevaCaja(Pagina1, "EdZona", "BtnZona", "LbNomZona", 6,
                   {QStringLiteral("TZonas"), QStringLiteral("ZONAS"), QStringLiteral("ZONAID"), codigo, nombre,
                    QStringLiteral("ZONAID")}));
    fila(Pagina1, QStringLiteral("Clasificación "),
         nuevaCaja(Pagina1, "EdClasificacion", "BtnClasificacion", "LbNomClasificacion", 6,
                   {QStringLiteral("TClasificacion"), QStringLiteral("CLASIFICA"), QStringLiteral("CLASIFICAID"),
                    codigo, nombre, QStringLiteral("CLASIFICAID")}));
    fila(Pagina1, QStringLiteral("Sección"),
         nuevaCaja(Pagina1, "EdSeccionTer", "BtnSeccionTer", "LbSeccionTer", 8,
                   {QStringLiteral("TSeccionTer"), QStringLiteral("SECCIONTER"), QStringLiteral("SECCIONTERID"),
                    QStringLiteral("CODSECCIONTER"), QStringLiteral("NOMSECCIONTER"), QStringLiteral("SECCIONTERID")}));
    fila(Pagina1, QStringLiteral("Grupo Interno"),
         nuevaCaja(Pagina1, "EdGrupoInt", "btnGrupoInt", nullptr, 10,
                   {QStringLiteral("TGrupoInt"), QStringLiteral("GRUPOINT"), QStringLiteral("GRUPOINTID"),
                    QStringLiteral("CODGRUPOINT"), QString(), QStringLiteral("GRUPOINTID")}));
    fila(Pagina1, QStringLiteral("Ciudad que Labora"),
         nuevaCaja(Pagina1, "EdCiudadLab", "BtnCiudadLab", "LbCiudadLab", 8,
                   {QStringLiteral("TCiudane"), QStringLiteral("CIUDANE"), QStringLiteral("CIUDANEID"), codigo, nombre,
                    QStringLiteral("CIUDADLAB")}));
    auto* DBTelefono1 = fila(Pagina1, QStringLiteral("Teléfonos "), Editor(Pagina1, "DBTelefono1", fuente, "TELEF1"));
    auto* DBObservaciones = new ui::DBMemo(Pagina1);
    DBObservaciones->setObjectName(QStringLiteral("DBObservaciones"));
    DBObservaciones->setField(fuente, QStringLiteral("OBSERV"));
    fila(Pagina1, QStringLiteral("Observaciones"), DBObservaciones);
    auto* grupo = new QGroupBox(QStringLiteral("Tipo de Tercero"), Pagina1);
    grupo->setObjectName(QStringLiteral("GrupoTipoTercero"));
    auto* tipos = new QHBoxLayout(grupo);
    auto* chkCliente = chequeo(grupo, "chkCliente", QStringLiteral("Cliente"), "CLIENTE");
    auto* chkProveedor = chequeo(grupo, "chkProveedor", QStringLiteral("Proveedor"), "PROVEED");
    auto* chkEmpleado = chequeo(grupo, "chkEmpleado", QStringLiteral("Empleado"), "EMPLEADO");
    for (QWidget* w : {chkCliente, chkProveedor, chkEmpleado})
        tipos->addWidget(w);
    fila(Pagina1, QString(), grupo);

    // Datos Adicionales
    auto* DBDireccion2 =
        fila(Pagina2, QStringLiteral("Dirección 2"), Editor(Pagina2, "DBDireccion2", fuente, "DIRECC2"));
    auto* DBTelefono2 = fila(Pagina2, QStringLiteral("Teléfono 2"), Editor(Pagina2, "DBTelefono2", fuente, "TELEF2"));
    auto* DBEmail = fila(Pagina2, QStringLiteral("E-Mail"), Editor(Pagina2, "DBEmail", fuente, "EMAIL"));
    auto* DBBeeper = fila(Pagina2, QStringLiteral("Beeper"), Editor(Pagina2, "DBBeeper", fuente, "BEEPER"));
    auto* DBCelular = fila(Pagina2, QStringLiteral("Celular"), Editor(Pagina2, "DBCelular", fuente, "CELULAR"));
    auto* chkRegSimplif = fila(Pagina2, QString(),
                               chequeo(Pagina2, "chkRegSimplif", QStringLiteral("Régimen Simplificado"), "REGSIMPLIF"));
    auto* chkAutorreten = fila(
        Pagina2, QString(), chequeo(Pagina2, "chkAutorreten", QStringLiteral("Agente Autorretenedor"), "AUTORRETEN"));
    auto* chkGranContri =
        fila(Pagina2, QString(), chequeo(Pagina2, "chkGranContri", QStringLiteral("Gran Contribuyente"), "GRANCONTRI"));
    auto* DBCarne = fila(Pagina2, QStringLiteral("No. Carné"), Editor(Pagina2, "DBCarne", fuente, "CARNE"));
    fila(Pagina2, QStringLiteral("Cargo"),
         nuevaCaja(Pagina2, "EdCargo", "BtnCargo", "LblCargo", 6,
                   {QStringLiteral("TCargos"), QStringLiteral("CARGO"), QStringLiteral("CARGOID"),
                    QStringLiteral("CODCARGO"), QStringLiteral("NOMCARGO"), QStringLiteral("CARGOID")}));

    // Compras
    auto* proveedor = new QGroupBox(QStringLiteral("Proveedor"), pagina3);
    proveedor->setObjectName(QStringLiteral("GrupoProveedor"));
    auto* cuentas = new QFormLayout(proveedor);
    cuentas->addRow(QStringLiteral("Auxiliar Proveedores"),
                    nuevaCaja(proveedor, "Edctapro", "Btnctapro", "LbNomctapro", 16,
                              {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                               codigo, nombre, QStringLiteral("CTAPRO")}));
    cuentas->addRow(QStringLiteral("Auxiliar Ret. Fuente Compras"),
                    nuevaCaja(proveedor, "Edctaretpro", "Btnctaretpro", "LbNomctaretpro", 16,
                              {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                               codigo, nombre, QStringLiteral("CTARETPRO")}));
    fila(pagina3, QString(), proveedor);

    auto caja = [this](const char* nombre) { return findChild<QLineEdit*>(QString::fromLatin1(nombre)); };
    m_orden = {EdCampo1,
               CBoxTipo,
               DBNitTri,
               DBciudadexp,
               DBNombre,
               DBRepresentante,
               DBDireccion1,
               caja("edciudad"),
               caja("EdZona"),
               caja("EdClasificacion"),
               caja("EdSeccionTer"),
               caja("EdGrupoInt"),
               caja("EdCiudadLab"),
               DBTelefono1,
               DBObservaciones,
               DBDireccion2,
               DBTelefono2,
               DBEmail,
               DBBeeper,
               DBCelular,
               DBCarne,
               caja("EdCargo"),
               chkRegSimplif,
               chkAutorreten,
               chkGranContri,
               caja("Edctapro"),
               caja("Edctaretpro")};
    (void)chkCliente;
    (void)chkProveedor;
    (void)chkEmpleado;

    for (const TCajaCodigo& c : m_cajas)
        connect(c.Boton, &QToolButton::clicked, this, [this, &c] { Elegir(c); });
    connect(CBoxTipo, &QComboBox::currentIndexChanged, this, [this](int indice) {
        data::ClientDataSet* ds = DataSet();
        if (m_mostrandoTipo || indice < 0 || !Editando())
            return;
        ds->setValue(u"TIPODOCIDEN", TReglasTerceros::TipoDocumentoDe(CBoxTipo->itemText(indice)));
    });

    m_reglas.VentanaTerceros = {static_cast<interaction::View*>(this), [this] { Act_TerLookup(); },
                                [this] {
                                    activateWindow();
                                    setFocus();
                                }};

    // The list starts with the third party whose id is 1, until the user searches.
    m_compras = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P";
    PaginaDatos->setTabVisible(PaginaDatos->indexOf(pagina3), m_compras);
    m_reglas.AbrirTercerosInicial();
    ColumnasBusqueda({{QStringLiteral("NIT"), QStringLiteral("Código")},
                      {QStringLiteral("NITTRI"), QStringLiteral("NIT")},
                      {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}});
    elegirColumna(2);
    DBFechaCreacion->hide();
    Act_TerLookup();
}

TTerceros::~TTerceros() {
    m_reglas.VentanaTerceros = {};
}

bool TTerceros::Editando() const {
    const data::ClientDataSet* ds = DataSet();
    return ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
}

void TTerceros::Limpiarcampos() {
    for (const TCajaCodigo& c : m_cajas)
        c.Limpiar();
}

void TTerceros::Act_TerLookup() {
    Limpiarcampos();
    data::ClientDataSet* ds = DataSet();
    if (ds && ds->isActive() && ds->state() != data::State::Insert && !ds->value(u"TERID").isNull()) {
        for (const TCajaCodigo& c : m_cajas)
            c.MostrarId(m_global, ds->value(c.Datos().columna).toString());
        MostrarTipo(ds->value(u"TipoDoc").toString());
    }
    HabilitarChequeos(false);
}

void TTerceros::HabilitarChequeos(bool habilitar) {
    for (ui::DBCheckBox* c : m_chequeos)
        c->setEnabled(habilitar);
}

void TTerceros::MostrarTipo(const QString& nombre) {
    m_mostrandoTipo = true;
    CBoxTipo->setCurrentIndex(CBoxTipo->findText(nombre));
    m_mostrandoTipo = false;
}

void TTerceros::Elegir(const TCajaCodigo& c) {
    if (!Editando())
        return;
    // A code already typed narrows the catalogue to its rows; an empty box leaves it as it was.
    c.AbrirSelector(m_global, kSinCodigo.contains(c.Datos().catalogo) ? QVariantMap() : c.ArgumentosCodigo());
}

bool TTerceros::AplicarFiltro(const QString& texto) {
    data::ClientDataSet* ds = DataSet();
    if (!ds || ds->state() != data::State::Browse || ColumnaBusqueda() >= Columnas().size())
        return false;
    const QString columna = Columnas()[ColumnaBusqueda()].campo;
    const bool hay = m_reglas.BuscarTerceros(columna, texto);
    if (hay)
        m_descripcion = (columna == u"NIT" ? QStringLiteral("CODIGO") : columna) + u'=' + texto;
    else
        interaction::service().warning(MensajeNoEncontrado);
    if (ModoLista())
        lbltitulo->setText(m_descripcion.trimmed().isEmpty() ? kTitulo
                                                             : QStringLiteral("Modo Filtrado: ") + m_descripcion);
    return hay;
}

void TTerceros::bbtnBuscarClick() {
    TfrmMaestra::bbtnBuscarClick();
    if (!Editando())
        Act_TerLookup();
}

void TTerceros::btnListaClick() {
    TfrmMaestra::btnListaClick();
    if (!ModoLista()) {
        PaginaDatos->setCurrentWidget(Pagina1);
        Act_TerLookup();
    }
}

void TTerceros::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    m_reglas.TTercerosAntesDeAccion(AccionCatalogo(boton));
    if (boton == B::Insert || boton == B::Edit)
        HabilitarChequeos(true);
}

void TTerceros::DBNavigatorClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    TfrmMaestra::DBNavigatorClick(boton);
    data::ClientDataSet* ds = DataSet();
    const bool insertando = boton == B::Insert;
    DBFechaCreacion->setVisible(insertando);
    DBFecha->setVisible(!insertando);
    DBFechaAct->setVisible(!insertando);
    lblFechaAct->setVisible(!insertando);
    if (insertando) {
        MostrarTipo(kTipos.first());
        Limpiarcampos();
        setText(QStringLiteral("edciudad"), QStringLiteral("00"));
    } else if (boton == B::Edit) {
        MostrarTipo(ds->value(u"TipoDoc").toString());
        ds->setValue(u"FECHACT", QDateTime(QDate::currentDate(), QTime(0, 0)));
        if (m_reglas.TerceroSistema()) {
            EdCampo1->setReadOnly(true);
            DBNombre->setFocus();
        }
    } else {
        if (!ModoLista())
            Act_TerLookup();
        EdCampo1->setReadOnly(false);
    }
}

QWidget* TTerceros::Siguiente(QWidget* campo) const {
    if (campo == DBNombre) {
        if (PaginaDatos->currentWidget() == Pagina1)
            return findChild<QWidget*>(QStringLiteral("DBRepresentante"));
        if (PaginaDatos->currentWidget() == Pagina2)
            return findChild<QWidget*>(QStringLiteral("DBDireccion2"));
        return campo;
    }
    if (campo == DBFechaCreacion)
        return DBFechaAct->isVisible() ? static_cast<QWidget*>(DBFechaAct) : EdCampo1;
    if (campo == DBFechaAct)
        return EdCampo1;
    const QString nombre = campo->objectName();
    if (nombre == u"chkCliente")
        return findChild<QWidget*>(QStringLiteral("chkProveedor"));
    if (nombre == u"chkProveedor")
        return findChild<QWidget*>(QStringLiteral("chkEmpleado"));
    if (nombre == u"chkEmpleado")
        return findChild<QWidget*>(QStringLiteral("DBDireccion2"));
    if (nombre == u"chkGranContri" && !m_compras)
        return nullptr;
    const auto donde = std::find(m_orden.begin(), m_orden.end(), campo);
    if (donde == m_orden.end())
        return campo;
    return donde + 1 == m_orden.end() ? nullptr : *(donde + 1);
}

void TTerceros::Enfocar(QWidget* campo) {
    for (QWidget* p : {Pagina1, Pagina2, pagina3})
        if (Dentro(campo, p))
            PaginaDatos->setCurrentWidget(p);
    campo->setFocus();
}

bool TTerceros::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(campo); memo && memo->textCursor().position() != 0)
            return false; // a new line
        QWidget* siguiente = Siguiente(campo);
        if (!siguiente)
            DBNavigator->btnClick(ui::NavigateButton::Post);
        else if (siguiente != campo)
            Enfocar(siguiente);
        return true;
    }
    case Qt::Key_Space:
        for (const TCajaCodigo& c : m_cajas)
            if (c.Caja == campo) {
                Elegir(c);
                return true;
            }
        return false;
    default:
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    }
}

bool TTerceros::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this && isVisible()) {
        if (event->type() == QEvent::FocusOut) {
            for (const TCajaCodigo& c : m_cajas)
                if (c.Caja == w)
                    c.ActualizarEtiqueta(m_global);
            if (w == EdCampo1 && Editando() && DataSet()->value(u"NITTRI").toString().trimmed().isEmpty())
                DataSet()->setValue(u"NITTRI", EdCampo1->text());
        } else if (event->type() == QEvent::MouseButtonDblClick && (w == DBFechaCreacion || w == DBFechaAct) &&
                   Editando()) {
            DataSet()->setValue(w == DBFechaAct ? u"FECHACT" : u"FECHCREAC",
                                QDateTime(QDate::currentDate(), QTime(0, 0)));
            return true;
        }
    }
    return TfrmMaestra::eventFilter(watched, event);
}

void RegistrarTerceros(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos) {
    using O = TReglasTerceros::TTercerosOfrecidos;
    static const QMap<QString, O> kOfrecidos{{QStringLiteral("empleados"), O::Empleados},
                                             {QStringLiteral("otros"), O::Otros},
                                             {QStringLiteral("todos"), O::Todos}};
    ventanas.addDialog<TTerceros>(
        QStringLiteral("TTerceros"), [&global, &catalogos] { return std::make_unique<TTerceros>(global, catalogos); },
        [&global, &catalogos](TTerceros&, const QVariantMap& argumentos) {
            global.CodigoSeleccionado.clear();
            const auto ofrecidos = kOfrecidos.constFind(argumentos.value(QStringLiteral("terceros")).toString());
            if (ofrecidos != kOfrecidos.cend())
                catalogos.ReglasTerceros().AbrirTerceros(*ofrecidos);
        },
        [&global](TTerceros& ventana) {
            return QVariantMap{{QStringLiteral("codigo"),
                                ventana.result() == QDialog::Accepted ? global.CodigoSeleccionado : QString()}};
        });
}
