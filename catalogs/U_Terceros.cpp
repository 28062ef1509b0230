/*
 * Builds the third-party window from a table of fields and keeps its code boxes, document type
 * list and check boxes in step with the current row. TFormulario turns tercero::kCampos into
 * widgets, which the constructor then picks up by name, so a name changed in the table must change
 * there too. Act_TerLookup refills the boxes after a search, a return from the list or a finished
 * navigator action, and locks the check boxes that DBNavigatorBeforeAction unlocks for an insert
 * or edit. While editing, Return follows the chain in Siguiente and saves at its end. The rules
 * object holds callbacks into the window until the destructor clears them.
 */
#include "catalogs/U_Terceros.h"

#include "app/U_Catalogo.h"
#include "app/U_DatosC.h"
#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Serves twice: as the window's title and as the banner AplicarFiltro falls back to when no search
// description has been stored.
const QString kTitulo = QStringLiteral("Tercero");
// MostrarTipo finds an entry by its text, so these spellings have to match what the dataset gives
// in TipoDoc. The first entry is the one shown for a new record, which makes the order matter.
const QStringList kTipos{QStringLiteral("CEDULA"), QStringLiteral("NIT"), QStringLiteral("TARJETA"),
                         QStringLiteral("EXTRANJERIA")};
// The catalogues whose pickers offer their rows as they stand, whatever the box holds.
const QStringList kSinCodigo{QStringLiteral("TSeccionTer"), QStringLiteral("TGrupoInt")};

// Climbs the parent chain from w, counting w itself, until it meets contenedor or runs out of
// parents. A null w gives false.
bool Dentro(const QWidget* w, const QWidget* contenedor) {
    for (; w; w = w->parentWidget())
        if (w == contenedor)
            return true;
    return false;
}

// The record panel: its header, and the pages with their fields.
namespace tercero {

using TTipo = TFormulario::TTipo;

// A code box of a page: its catalogue, table, id, code and name columns, and the record's column.
TFormulario::TCampo Codigo(const char* caja, const char* boton, const char* etiqueta, const QString& titulo,
                           const char* dentro, int largo, TCajaCodigo::Tabla tabla) {
    TFormulario::TCampo c = TFormulario::CajaCodigo(caja, boton, etiqueta, titulo, dentro, std::move(tabla));
    c.largo = largo;
    return c;
}

// Sets neither a length nor upper casing; a text field that needs largo or mayusculas is written
// out in full in kCampos instead, as DBNombre is.
TFormulario::TCampo Texto(const char* nombre, const QString& titulo, const char* dentro, const char* columna) {
    return {.tipo = TTipo::Texto, .nombre = nombre, .titulo = titulo, .dentro = dentro, .columna = columna};
}

TFormulario::TCampo Casilla(const char* nombre, const QString& titulo, const char* dentro, const char* columna) {
    return {.tipo = TTipo::Casilla, .nombre = nombre, .titulo = titulo, .dentro = dentro, .columna = columna};
}

// id is the key in the catalogue's own table and columna the record's field that refers to it.
// They differ when a record points at one catalogue twice: edciudad uses CIUDANEID for both, while
// EdCiudadLab pairs the key CIUDANEID with the record's CIUDADLAB. The defaults suit tables with
// CODIGO and NOMBRE; sections, internal groups and positions pass their own column names.
TCajaCodigo::Tabla Catalogo(const char* catalogo, const char* tabla, const char* id, const char* columna,
                            const char* codigo = "CODIGO", const char* nombre = "NOMBRE") {
    return {QString::fromLatin1(catalogo), QString::fromLatin1(tabla),  QString::fromLatin1(id),
            QString::fromLatin1(codigo),   QString::fromLatin1(nombre), QString::fromLatin1(columna)};
}

// Containers come before the entries that name them in dentro: PaginaDatos, then a page, then a
// group, then its fields. CBoxTipo has no columna, so its value travels by code: MostrarTipo shows
// it and the constructor's handler writes it. FECHCREAC appears in two boxes, DBFechaCreacion for
// inserting and the read-only DBFecha for the rest of the time. EdGrupoInt has no name label,
// hence its null label and blank name column.
const TFormulario::TCampo kCampos[] = {
    // The header of the record panel.
    {.tipo = TTipo::Texto,
     .nombre = "DBFechaCreacion",
     .titulo = QStringLiteral("Fecha Creación"),
     .columna = "FECHCREAC"},
    {.tipo = TTipo::Texto, .nombre = "DBFecha", .columna = "FECHCREAC", .soloLectura = true, .alLado = true},
    {.tipo = TTipo::Casilla,
     .nombre = "dbchkINACTIVO",
     .titulo = QStringLiteral("inactivo"),
     .columna = "INACTIVO",
     .alLado = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBFechaAct",
     .titulo = QStringLiteral("Fecha Actualización"),
     .columna = "FECHACT",
     .nombreTitulo = "lblFechaAct",
     .alLado = true},
    {.tipo = TTipo::Lista, .nombre = "CBoxTipo", .titulo = QStringLiteral("Tipo Documento"), .opciones = kTipos},
    {.tipo = TTipo::Texto,
     .nombre = "DBNitTri",
     .titulo = QStringLiteral("No. Identificación"),
     .columna = "NITTRI",
     .largo = 13},
    {.tipo = TTipo::Texto,
     .nombre = "DBciudadexp",
     .titulo = QStringLiteral("Expedida en"),
     .columna = "CIUDADREXP",
     .largo = 20,
     .mayusculas = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBNombre",
     .titulo = QStringLiteral("Nombre"),
     .columna = "NOMBRE",
     .largo = 100,
     .mayusculas = true},
    {.tipo = TTipo::Paginas, .nombre = "PaginaDatos"},
    {.tipo = TTipo::Pagina, .nombre = "Pagina1", .titulo = QStringLiteral("Datos Generales"), .dentro = "PaginaDatos"},
    Texto("DBRepresentante", QStringLiteral("Rep.  Legal"), "Pagina1", "REPLEG"),
    Texto("DBDireccion1", QStringLiteral("Dirección "), "Pagina1", "DIRECC1"),
    Codigo("edciudad", "Bciudad", "lbnomciudad", QStringLiteral("Ciudad"), "Pagina1", 8,
           Catalogo("TCiudane", "CIUDANE", "CIUDANEID", "CIUDANEID")),
    Codigo("EdZona", "BtnZona", "LbNomZona", QStringLiteral("Zona "), "Pagina1", 6,
           Catalogo("TZonas", "ZONAS", "ZONAID", "ZONAID")),
    Codigo("EdClasificacion", "BtnClasificacion", "LbNomClasificacion", QStringLiteral("Clasificación "), "Pagina1", 6,
           Catalogo("TClasificacion", "CLASIFICA", "CLASIFICAID", "CLASIFICAID")),
    Codigo("EdSeccionTer", "BtnSeccionTer", "LbSeccionTer", QStringLiteral("Sección"), "Pagina1", 8,
           Catalogo("TSeccionTer", "SECCIONTER", "SECCIONTERID", "SECCIONTERID", "CODSECCIONTER", "NOMSECCIONTER")),
    Codigo("EdGrupoInt", "btnGrupoInt", nullptr, QStringLiteral("Grupo Interno"), "Pagina1", 10,
           Catalogo("TGrupoInt", "GRUPOINT", "GRUPOINTID", "GRUPOINTID", "CODGRUPOINT", "")),
    Codigo("EdCiudadLab", "BtnCiudadLab", "LbCiudadLab", QStringLiteral("Ciudad que Labora"), "Pagina1", 8,
           Catalogo("TCiudane", "CIUDANE", "CIUDANEID", "CIUDADLAB")),
    Texto("DBTelefono1", QStringLiteral("Teléfonos "), "Pagina1", "TELEF1"),
    {.tipo = TTipo::Memo,
     .nombre = "DBObservaciones",
     .titulo = QStringLiteral("Observaciones"),
     .dentro = "Pagina1",
     .columna = "OBSERV"},
    {.tipo = TTipo::Grupo,
     .nombre = "GrupoTipoTercero",
     .titulo = QStringLiteral("Tipo de Tercero"),
     .dentro = "Pagina1",
     .porFila = 3},
    Casilla("chkCliente", QStringLiteral("Cliente"), "GrupoTipoTercero", "CLIENTE"),
    Casilla("chkProveedor", QStringLiteral("Proveedor"), "GrupoTipoTercero", "PROVEED"),
    Casilla("chkEmpleado", QStringLiteral("Empleado"), "GrupoTipoTercero", "EMPLEADO"),
    {.tipo = TTipo::Pagina,
     .nombre = "Pagina2",
     .titulo = QStringLiteral("Datos Adicionales"),
     .dentro = "PaginaDatos"},
    Texto("DBDireccion2", QStringLiteral("Dirección 2"), "Pagina2", "DIRECC2"),
    Texto("DBTelefono2", QStringLiteral("Teléfono 2"), "Pagina2", "TELEF2"),
    Texto("DBEmail", QStringLiteral("E-Mail"), "Pagina2", "EMAIL"),
    Texto("DBBeeper", QStringLiteral("Beeper"), "Pagina2", "BEEPER"),
    Texto("DBCelular", QStringLiteral("Celular"), "Pagina2", "CELULAR"),
    Casilla("chkRegSimplif", QStringLiteral("Régimen Simplificado"), "Pagina2", "REGSIMPLIF"),
    Casilla("chkAutorreten", QStringLiteral("Agente Autorretenedor"), "Pagina2", "AUTORRETEN"),
    Casilla("chkGranContri", QStringLiteral("Gran Contribuyente"), "Pagina2", "GRANCONTRI"),
    Texto("DBCarne", QStringLiteral("No. Carné"), "Pagina2", "CARNE"),
    Codigo("EdCargo", "BtnCargo", "LblCargo", QStringLiteral("Cargo"), "Pagina2", 6,
           Catalogo("TCargos", "CARGO", "CARGOID", "CARGOID", "CODCARGO", "NOMCARGO")),
    {.tipo = TTipo::Pagina, .nombre = "pagina3", .titulo = QStringLiteral("Compras"), .dentro = "PaginaDatos"},
    {.tipo = TTipo::Grupo, .nombre = "GrupoProveedor", .titulo = QStringLiteral("Proveedor"), .dentro = "pagina3"},
    Codigo("Edctapro", "Btnctapro", "LbNomctapro", QStringLiteral("Auxiliar Proveedores"), "GrupoProveedor", 16,
           Catalogo("TCodcontable", "PLANCUENTAS", "PUCID", "CTAPRO")),
    Codigo("Edctaretpro", "Btnctaretpro", "LbNomctaretpro", QStringLiteral("Auxiliar Ret. Fuente Compras"),
           "GrupoProveedor", 16, Catalogo("TCodcontable", "PLANCUENTAS", "PUCID", "CTARETPRO")),
};

} // namespace tercero

} // namespace

// The order of the steps matters: the fields are created before their pointers are collected, the
// signals are connected once the boxes exist, and the first rows are opened before Act_TerLookup
// reads the current one.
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

    // forma lives only for this constructor; what is needed later is kept in members, and
    // Siguiente looks up a few other fields by object name.
    const TFormulario forma(pnCampos, tercero::kCampos, fuente);
    forma.EnFilas(pnCampos);
    DBFechaCreacion = forma.Campo<ui::DBEdit>("DBFechaCreacion");
    DBFecha = forma.Campo<ui::DBEdit>("DBFecha");
    DBFecha->setFocusPolicy(Qt::NoFocus);
    dbchkINACTIVO = forma.Campo<ui::DBCheckBox>("dbchkINACTIVO");
    lblFechaAct = forma.Etiqueta("DBFechaAct");
    DBFechaAct = forma.Campo<ui::DBEdit>("DBFechaAct");
    CBoxTipo = forma.Campo<QComboBox>("CBoxTipo");
    DBNitTri = forma.Campo<ui::DBEdit>("DBNitTri");
    DBciudadexp = forma.Campo<ui::DBEdit>("DBciudadexp");
    DBNombre = forma.Campo<ui::DBEdit>("DBNombre");
    PaginaDatos = forma.Campo<QTabWidget>("PaginaDatos");
    PaginaDatos->setFocusPolicy(Qt::NoFocus);
    Pagina1 = forma.Campo("Pagina1");
    Pagina2 = forma.Campo("Pagina2");
    pagina3 = forma.Campo("pagina3");
    // From here on m_cajas must keep its size: the click handlers below hold references to its
    // elements, and a reallocation would leave them dangling.
    m_cajas.assign(forma.Codigos().cbegin(), forma.Codigos().cend());
    for (const char* chequeo : {"dbchkINACTIVO", "chkCliente", "chkProveedor", "chkEmpleado", "chkRegSimplif",
                                "chkAutorreten", "chkGranContri"})
        m_chequeos.push_back(forma.Campo<ui::DBCheckBox>(chequeo));
    // The Return order, which is not the table's order: it leaves out the creation and update
    // dates, the inactive box and the three boxes of GrupoTipoTercero. Siguiente treats most of
    // those by hand. The code box goes in front because it is not among the fields of kCampos.
    const QList<QWidget*> orden = forma.Campos(
        {"CBoxTipo",    "DBNitTri",        "DBciudadexp",     "DBNombre",      "DBRepresentante", "DBDireccion1",
         "edciudad",    "EdZona",          "EdClasificacion", "EdSeccionTer",  "EdGrupoInt",      "EdCiudadLab",
         "DBTelefono1", "DBObservaciones", "DBDireccion2",    "DBTelefono2",   "DBEmail",         "DBBeeper",
         "DBCelular",   "DBCarne",         "EdCargo",         "chkRegSimplif", "chkAutorreten",   "chkGranContri",
         "Edctapro",    "Edctaretpro"});
    m_orden = {EdCampo1};
    m_orden.insert(m_orden.end(), orden.cbegin(), orden.cend());

    for (const TCajaCodigo& c : m_cajas)
        connect(c.Boton, &QToolButton::clicked, this, [this, &c] { Elegir(c); });
    // currentIndexChanged also fires when code moves the list, so m_mostrandoTipo tells a display
    // from a choice. Without it, showing a row's type during an edit would write it back to the
    // record. An index of -1, meaning no entry, is ignored, and Editando has already ruled out a
    // null dataset before ds is used.
    connect(CBoxTipo, &QComboBox::currentIndexChanged, this, [this](int indice) {
        data::ClientDataSet* ds = DataSet();
        if (m_mostrandoTipo || indice < 0 || !Editando())
            return;
        ds->setValue(u"TIPODOCIDEN", TReglasTerceros::TipoDocumentoDe(CBoxTipo->itemText(indice)));
    });

    // Gives the rules object a way to refresh and raise this window. Both callbacks capture this,
    // so they must not outlive it; the destructor resets them.
    m_reglas.VentanaTerceros = {static_cast<interaction::View*>(this), [this] { Act_TerLookup(); },
                                [this] {
                                    activateWindow();
                                    setFocus();
                                }};

    // The list starts with the third party whose id is 1, until the user searches.
    m_compras = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P";
    // Hides the purchases tab without removing the page, so its fields still exist and stay in
    // m_orden. Siguiente therefore has to end the chain before them when m_compras is false.
    PaginaDatos->setTabVisible(PaginaDatos->indexOf(pagina3), m_compras);
    m_reglas.AbrirTercerosInicial();
    ColumnasBusqueda({{QStringLiteral("NIT"), QStringLiteral("Código")},
                      {QStringLiteral("NITTRI"), QStringLiteral("NIT")},
                      {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}});
    // Column 2, counting from 0 in the list just given, is NOMBRE, so searches start by name.
    elegirColumna(2);
    // The editable creation date is for inserting only; DBNavigatorClick swaps it with DBFecha.
    DBFechaCreacion->hide();
    Act_TerLookup();
}

// The rules object is held by reference and can outlive the window; callbacks left in place would
// then run on a destroyed object.
TTerceros::~TTerceros() {
    m_reglas.VentanaTerceros = {};
}

// A missing dataset counts as not editing, so callers may use DataSet() without a null check once
// this returns true.
bool TTerceros::Editando() const {
    const data::ClientDataSet* ds = DataSet();
    return ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
}

void TTerceros::Limpiarcampos() {
    for (const TCajaCodigo& c : m_cajas)
        c.Limpiar();
}

// Clears first, so an inactive dataset, a record being inserted or a row with a null TERID leaves
// the code boxes empty instead of showing the previous row's codes. It ends by locking the check
// boxes whatever the state, which is why the insert and edit paths of DBNavigatorClick do not call
// it.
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

// Selects by text with the change handler muted, so nothing is written to TIPODOCIDEN. A name
// outside the list makes findText return -1, which leaves the list with no selection.
void TTerceros::MostrarTipo(const QString& nombre) {
    m_mostrandoTipo = true;
    CBoxTipo->setCurrentIndex(CBoxTipo->findText(nombre));
    m_mostrandoTipo = false;
}

// Shared by the picker buttons and the Space key, so the state check here covers both. Sections
// and internal groups, listed in kSinCodigo, open without arguments and so are not narrowed by the
// typed code.
void TTerceros::Elegir(const TCajaCodigo& c) {
    if (!Editando())
        return;
    // A code already typed narrows the catalogue to its rows; an empty box leaves it as it was.
    c.AbrirSelector(m_global, kSinCodigo.contains(c.Datos().catalogo) ? QVariantMap() : c.ArgumentosCodigo());
}

// Searches only while browsing and with a valid search column; otherwise it returns false without
// a warning. A search that finds nothing warns and leaves m_descripcion as it was.
bool TTerceros::AplicarFiltro(const QString& texto) {
    data::ClientDataSet* ds = DataSet();
    if (!ds || ds->state() != data::State::Browse || ColumnaBusqueda() >= Columnas().size())
        return false;
    const QString columna = Columnas()[ColumnaBusqueda()].campo;
    const bool hay = m_reglas.BuscarTerceros(columna, texto);
    // The user knows NIT as the code, so the banner says so: searching NIT for 800 stores
    // "CODIGO=800" and list mode shows "Modo Filtrado: CODIGO=800". Other columns appear under
    // their field name.
    if (hay)
        m_descripcion = (columna == u"NIT" ? QStringLiteral("CODIGO") : columna) + u'=' + texto;
    else
        interaction::service().warning(MensajeNoEncontrado);
    if (ModoLista())
        lbltitulo->setText(m_descripcion.trimmed().isEmpty() ? kTitulo
                                                             : QStringLiteral("Modo Filtrado: ") + m_descripcion);
    return hay;
}

// The refill is skipped during an insert or edit because it would overwrite the codes being
// entered and lock the check boxes.
void TTerceros::bbtnBuscarClick() {
    TfrmMaestra::bbtnBuscarClick();
    if (!Editando())
        Act_TerLookup();
}

void TTerceros::btnListaClick() {
    TfrmMaestra::btnListaClick();
    // Read after the base call, so this is the mode just entered. Coming back to the record starts
    // on the first page, with boxes refilled for the row chosen in the list.
    if (!ModoLista()) {
        PaginaDatos->setCurrentWidget(Pagina1);
        Act_TerLookup();
    }
}

void TTerceros::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    // The rules run before the check boxes are unlocked, and the base class before both.
    m_reglas.TTercerosAntesDeAccion(AccionCatalogo(boton));
    if (boton == B::Insert || boton == B::Edit)
        HabilitarChequeos(true);
}

// Runs the base action first and then dresses the panel for the resulting state. Inserting shows
// the editable creation date and hides the read-only copy and the update date; other buttons do
// the reverse.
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
        // Display only: MostrarTipo mutes the handler, so this line does not itself store a type
        // in the record.
        MostrarTipo(kTipos.first());
        // Has to precede the default city, which it would otherwise wipe out.
        Limpiarcampos();
        setText(QStringLiteral("edciudad"), QStringLiteral("00"));
    } else if (boton == B::Edit) {
        MostrarTipo(ds->value(u"TipoDoc").toString());
        // Stamps the update date as today at 00:00 as soon as the edit begins. Double-clicking
        // DBFechaAct later sets the same kind of value.
        ds->setValue(u"FECHACT", QDateTime(QDate::currentDate(), QTime(0, 0)));
        // For a system third party the code is locked and the focus goes to the name instead. The
        // lock is lifted in the last branch, by a button other than Insert or Edit.
        if (m_reglas.TerceroSistema()) {
            EdCampo1->setReadOnly(true);
            DBNombre->setFocus();
        }
    } else {
        // In list mode the refill can wait: btnListaClick does it on the way back to the record.
        if (!ModoLista())
            Act_TerLookup();
        EdCampo1->setReadOnly(false);
    }
}

// Three outcomes: another widget to move to, the same widget to stay put, or nullptr to save. The
// special cases are tested before the general chain because they either depend on the visible page
// or are absent from m_orden.
QWidget* TTerceros::Siguiente(QWidget* campo) const {
    // Return on the name enters whichever page is in front, so a user on Pagina2 goes to
    // DBDireccion2 and skips Pagina1. On the purchases page the focus stays on the name.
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
    // These three are outside m_orden; they lead to one another and join the chain at
    // DBDireccion2, the first field of Pagina2.
    if (nombre == u"chkCliente")
        return findChild<QWidget*>(QStringLiteral("chkProveedor"));
    if (nombre == u"chkProveedor")
        return findChild<QWidget*>(QStringLiteral("chkEmpleado"));
    if (nombre == u"chkEmpleado")
        return findChild<QWidget*>(QStringLiteral("DBDireccion2"));
    // The next link would be Edctapro on the hidden purchases page, so the chain ends here and
    // Return saves. With purchases enabled it goes on and ends at Edctaretpro.
    if (nombre == u"chkGranContri" && !m_compras)
        return nullptr;
    const auto donde = std::find(m_orden.begin(), m_orden.end(), campo);
    if (donde == m_orden.end())
        return campo;
    return donde + 1 == m_orden.end() ? nullptr : *(donde + 1);
}

// Brings the field's page forward before focusing, since a widget on a hidden page does not take
// the keyboard until it is shown. Leaving DBObservaciones for DBDireccion2, for example, turns
// from Pagina1 to Pagina2. Header fields belong to no page and leave the current one in front.
void TTerceros::Enfocar(QWidget* campo) {
    for (QWidget* p : {Pagina1, Pagina2, pagina3})
        if (Dentro(campo, p))
            PaginaDatos->setCurrentWidget(p);
    campo->setFocus();
}

// Return and Space get their special meaning only during an insert or edit; otherwise the base
// class decides. True means the key has been used up.
bool TTerceros::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // In the notes box Return moves on only with the cursor at position 0, as in an empty box;
        // further in, it breaks the line.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(campo); memo && memo->textCursor().position() != 0)
            return false; // a new line
        QWidget* siguiente = Siguiente(campo);
        if (!siguiente)
            DBNavigator->btnClick(ui::NavigateButton::Post);
        else if (siguiente != campo)
            Enfocar(siguiente);
        return true;
    }
    // Opens the picker when pressed in a code box; elsewhere it is left alone, so it still types a
    // blank or toggles a check box.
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

// Leaving a code box refreshes its name label. These focus events still go on to the base class,
// whereas a handled double-click stops here.
bool TTerceros::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this && isVisible()) {
        if (event->type() == QEvent::FocusOut) {
            for (const TCajaCodigo& c : m_cajas)
                if (c.Caja == w)
                    c.ActualizarEtiqueta(m_global);
            // A blank tax number takes the code just typed: leaving the code box with 900123 fills
            // NITTRI with 900123. One already entered is kept.
            if (w == EdCampo1 && Editando() && DataSet()->value(u"NITTRI").toString().trimmed().isEmpty())
                DataSet()->setValue(u"NITTRI", EdCampo1->text());
        } else if (event->type() == QEvent::MouseButtonDblClick && (w == DBFechaCreacion || w == DBFechaAct) &&
                   Editando()) {
            // Double-clicking a date box puts today's date in its field, with the time at 00:00.
            DataSet()->setValue(w == DBFechaAct ? u"FECHACT" : u"FECHCREAC",
                                QDateTime(QDate::currentDate(), QTime(0, 0)));
            return true;
        }
    }
    return TfrmMaestra::eventFilter(watched, event);
}

// The callbacks keep references to global and catalogos, so both must outlive the registration.
void RegistrarTerceros(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos) {
    using O = TReglasTerceros::TTercerosOfrecidos;
    static const QMap<QString, O> kOfrecidos{{QStringLiteral("empleados"), O::Empleados},
                                             {QStringLiteral("otros"), O::Otros},
                                             {QStringLiteral("todos"), O::Todos}};
    ventanas.addDialog<TTerceros>(
        QStringLiteral("TTerceros"), [&global, &catalogos] { return std::make_unique<TTerceros>(global, catalogos); },
        [&global, &catalogos](TTerceros&, const QVariantMap& argumentos) {
            // Forgets an earlier pick, so a code chosen in another window cannot come back as this
            // one's answer.
            global.CodigoSeleccionado.clear();
            // A missing or unknown "terceros" value finds no entry, and the rows are not reopened.
            const auto ofrecidos = kOfrecidos.constFind(argumentos.value(QStringLiteral("terceros")).toString());
            if (ofrecidos != kOfrecidos.cend())
                catalogos.ReglasTerceros().AbrirTerceros(*ofrecidos);
        },
        [&global](TTerceros& ventana) {
            return QVariantMap{{QStringLiteral("codigo"),
                                ventana.result() == QDialog::Accepted ? global.CodigoSeleccionado : QString()}};
        });
}
