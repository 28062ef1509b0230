/*
 * Builds and drives the novelty window: it lays out the record's editors, decides when linked
 * fields are refilled, and hands the decisions on numbering, permission, filtering and posting to
 * m_reglas. Data lives in the novelties' dataset, while the four code boxes hold plain text that
 * ActualizaLookup has to reload when the current record changes. Searches run through
 * bbtnBuscarClick, and leaving an editor reaches eventFilter, which completes numbers, dates and
 * names. The constructor publishes the form to the shared TNovedades object and the destructor
 * withdraws it, so callbacks reach the form only while it exists.
 */
#include "documents/U_Novedad.h"

#include "documents/U_ImpresionDocumento.h"
#include "documents/U_VentanaDocumento.h"

#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// These two texts serve as caption of the toggle button and its menu entry, and as the button's
// tooltip; VerClick changes them together.
const QString kVerTodos = QStringLiteral("Ver Todos los Periodos");
const QString kVerActual = QStringLiteral("Ver el Periodo Actual");
const QString kTituloNovedad = QStringLiteral("Novedades");

// Builds a small button to stand beside an editor. Without a focus policy, clicking it does not
// itself take focus from the editor, so the click alone triggers no leave handling in eventFilter;
// the button's own handler has to refresh whatever depends on the chosen value.
QToolButton* BotonCampo(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The base form is constructed first because the four boxes are built on its pnCampos panel. The
// boxes are declared before m_global and m_reglas, so their initialisers must not use those
// members.
TNovedad::TNovedad(TGlobalC& global, TNovedades& novedades, QWidget* parent)
    : TfrmMaestra(global, parent),
      Tipo(pnCampos, "edtiponovedad", "btnTipoNovedad", "lblTipoNovedad", 4,
           {QStringLiteral("TTipoNovedades"), QStringLiteral("TIPONOVEDAD"), QStringLiteral("TIPONOVEDADID"),
            QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("TIPONOVEDADID")}),
      Tercero(pnCampos, "Edtercero", "btnTercero", "lblTercero", 20, CajaTercero("TERID")),
      Revisa(pnCampos, "Edrevisa", "btnRevisa", "lblRevisa", 20, CajaTercero("REVISADO")),
      Articulo(pnCampos, "EdArticulo", "btnArticulo", "lblArticulo", 25,
               {QStringLiteral("TMaterial"), QStringLiteral("MATERIAL"), QStringLiteral("MATID"),
                QStringLiteral("CODIGO"), QStringLiteral("DESMAT"), QStringLiteral("MATID")}),
      m_global(global), m_novedades(novedades), m_reglas(global, novedades) {
    setObjectName(QStringLiteral("TNovedad"));
    setWindowTitle(kTituloNovedad);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(1024, 700);
    m_reglas.Abrir();
    data::DataSource* fuente = &novedades.DNovedad;
    Enlazar(fuente, QStringLiteral("NUMERO"));
    setTitulo(kTituloNovedad);
    MensajeNoEncontrado = QStringLiteral("Novedad no Encontrado!!!");
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("descrip"), QStringLiteral("Novedad")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}});
    ColumnasBusqueda({{QStringLiteral("CODPREFIJO;NUMERO"), QStringLiteral("Numero")},
                      {QStringLiteral("FECHA"), QStringLiteral("Novedad")},
                      {QStringLiteral("NUMERO"), QStringLiteral("Cod. Articulo")}});
    btnExporta->hide();

    // The record, in the order Return walks it.
    if (auto* formulario = qobject_cast<QFormLayout*>(pnCampos->layout()))
        if (auto* etiqueta = qobject_cast<QLabel*>(formulario->labelForField(EdCampo1)))
            etiqueta->setText(QStringLiteral("Novedad Nro."));
    // EdCampo1 comes from the base form, bound above to NUMERO; here it only gets its own label
    // text and a limit of 8 characters.
    EdCampo1->setMaxLength(8);
    EdCodPrefijo = EditorCampo(pnCampos, "EdCodPrefijo", fuente, "CODPREFIJO");
    EdCodPrefijo->setUpperCase(true);
    btnPrefijo = BotonCampo(pnCampos, "btnPrefijo", QStringLiteral("..."));
    Fila(QStringLiteral("Prefijo"), {EdCodPrefijo, btnPrefijo});
    DBFecha = EditorCampo(pnCampos, "DBFecha", fuente, "FECHA");
    AgregarCampo(QStringLiteral("Fecha"), DBFecha);
    Tipo.Caja->setToolTip(QStringLiteral("Tipo de Novedad"));
    Tercero.Caja->setToolTip(QStringLiteral("Código de Tercero"));
    // Pointers to member boxes, not copies: the click handlers connected below keep them, and they
    // remain valid as long as the form does.
    const std::pair<const char*, TCajaCodigo*> cajas[] = {
        {"Tipo Novedad", &Tipo}, {"Tercero", &Tercero}, {"Revisa", &Revisa}, {"Artículo", &Articulo}};
    for (const auto& [etiqueta, caja] : cajas) {
        ui::makeUpperCase(caja->Caja);
        AgregarCampo(QString::fromUtf8(etiqueta), caja->Fila(pnCampos));
        // The init capture copies the pointer under a new name because a structured binding cannot
        // be captured directly before C++20.
        connect(caja->Boton, &QToolButton::clicked, this, [this, c = caja] { AbrirSelector(*c); });
    }
    DBFechanov = EditorCampo(pnCampos, "DBFechanov", fuente, "FECHANOV");
    AgregarCampo(QStringLiteral("Fecha Novedad"), DBFechanov);
    DBValor = EditorCampo(pnCampos, "DBValor", fuente, "VALOR");
    DBValor->setMaxLength(11);
    AgregarCampo(QStringLiteral("Valor"), DBValor);
    DBArchivo = EditorCampo(pnCampos, "DBArchivo", fuente, "IMAGEN");
    DBArchivo->setUpperCase(true);
    DBArchivo->setMaxLength(30);
    btnArchivo = BotonCampo(pnCampos, "btnArchivo", QStringLiteral("..."));
    btnArchivo->setToolTip(QStringLiteral("Busqueda"));
    btnVerImagen = BotonCampo(pnCampos, "btnVerImagen", QStringLiteral("Ver"));
    Fila(QStringLiteral("Archivo"), {DBArchivo, btnArchivo, btnVerImagen});
    DBNovedad = new ui::DBMemo(pnCampos);
    DBNovedad->setObjectName(QStringLiteral("DBNovedad"));
    DBNovedad->setField(fuente, QStringLiteral("NOVEDAD"));
    AgregarCampo(QStringLiteral("Descripción"), DBNovedad);
    DBFechasentad = EditorCampo(pnCampos, "DBFechasentad", fuente, "FECHASENTAD");
    // The posting date is display only: it changes through btnAsentar and btnReversar, so it takes
    // no typing or focus and stays out of m_orden.
    DBFechasentad->setReadOnly(true);
    DBFechasentad->setFocusPolicy(Qt::NoFocus);
    AgregarCampo(QStringLiteral("Asentada "), DBFechasentad);
    // The sequence matters, since it is the walk order handed to TeclasCabecera. That call
    // receives the address of the list, which is why it is a member and not a local.
    m_orden = {EdCodPrefijo,  EdCampo1,   DBFecha, Tipo.Caja, Tercero.Caja, Revisa.Caja,
               Articulo.Caja, DBFechanov, DBValor, DBArchivo, DBNovedad};
    // The filter is what makes eventFilter see these editors lose focus. An editor with leave
    // handling has to be in m_orden, or its numbers, dates or names will not be completed.
    for (QWidget* w : m_orden)
        w->installEventFilter(this);
    TeclasCabecera({DBNovedad,
                    DBNavigator,
                    [this](QWidget* w) { return CajaDe(w); },
                    [this](TCajaCodigo& c) { AbrirSelector(c); },
                    {{EdCodPrefijo, [this] { btnPrefijo->click(); }}, {DBArchivo, [this] { ElegirImagen(); }}},
                    &m_orden,
                    this});

    // The commands.
    btnAsentar = BotonComando(PnBarra, "btnAsentar", QStringLiteral("Asentar (F2)"));
    btnReversar = BotonComando(PnBarra, "btnReversar", QStringLiteral("Reversar (F3)"));
    TeclasVentana().Asiento(btnAsentar, btnReversar);
    btnVer = BotonComando(PnBarra, "btnVer", kVerTodos);
    btnImprimir = BotonComando(PnBarra, "btnImprimir", QStringLiteral("Imprimir"));
    Asentar1 = popMenu->addAction(QStringLiteral("Asentar (F2)"));
    Asentar1->setObjectName(QStringLiteral("Asentar1"));
    Reversar1 = popMenu->addAction(QStringLiteral("Reversar (F3)"));
    Reversar1->setObjectName(QStringLiteral("Reversar1"));
    // It carries the toggle's caption and presses it.
    VerTodos1 = popMenu->addAction(kVerTodos);
    VerTodos1->setObjectName(QStringLiteral("VerTodos1"));
    // Evaluated at each popup, not once here, so the answer follows the user's permission at that
    // moment.
    DBGdDatos->beforePopup = [this] { return m_global.TienePermiso(QStringLiteral("176")); };
    connect(btnAsentar, &QPushButton::clicked, this, [this] { AsentarClick(true); });
    connect(btnReversar, &QPushButton::clicked, this, [this] { AsentarClick(false); });
    connect(btnVer, &QPushButton::clicked, this, [this] { VerClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    // Menu entries press the buttons instead of calling the handlers, so both routes behave alike;
    // QPushButton::click does nothing while the button is disabled, which therefore blocks the
    // menu entry too.
    connect(Asentar1, &QAction::triggered, btnAsentar, &QPushButton::click);
    connect(Reversar1, &QAction::triggered, btnReversar, &QPushButton::click);
    connect(VerTodos1, &QAction::triggered, btnVer, &QPushButton::click);
    connect(btnArchivo, &QToolButton::clicked, this, [this] { ElegirImagen(); });
    connect(btnVerImagen, &QToolButton::clicked, this,
            [this] { m_reglas.VerImagen(DBArchivo->text(), m_novedades.ImagenElegida, Editando()); });
    // PrefijoSalida is passed along so that a prefix picked from the button can lead to a number
    // just as a typed one does on leaving the editor.
    connect(btnPrefijo, &QToolButton::clicked, this,
            [this] { BotonPrefijo(m_global, DataSet(), EdCodPrefijo, Editando(), [this] { PrefijoSalida(); }); });

    // Done once the widgets exist, because ActualizaLookup touches the boxes, the prefix editor
    // and its button. From here the rules can call back into this form.
    m_novedades.Vista = this;
    m_novedades.ActualizaLookup = [this] { ActualizaLookup(); };
    m_novedades.Enfocar = [this] { EnfocarLista(); };
    EdBuscar->clear();
    ActualizaLookup();
}

// The novelties object is held by reference and outlives the form, so callbacks capturing this
// must be emptied here; otherwise a later call would run on a destroyed window. The chosen image
// path is dropped with them.
TNovedad::~TNovedad() {
    m_novedades.Vista = nullptr;
    m_novedades.ActualizaLookup = {};
    m_novedades.Enfocar = {};
    m_novedades.ImagenElegida.clear();
}

// Puts several widgets under one form label. The layout gives them the row widget as parent, and
// the trailing stretch keeps them packed to the left.
void TNovedad::Fila(const QString& etiqueta, std::initializer_list<QWidget*> widgets) {
    auto* fila = new QWidget(pnCampos);
    auto* caja = new QHBoxLayout(fila);
    caja->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        caja->addWidget(w);
    caja->addStretch();
    AgregarCampo(etiqueta, fila);
}

// Matches the text box only, not its button or label, and returns null for other widgets, which
// callers take as "not a code box".
TCajaCodigo* TNovedad::CajaDe(const QObject* w) {
    for (TCajaCodigo* c : {&Tipo, &Tercero, &Revisa, &Articulo})
        if (c->Caja == w)
            return c;
    return nullptr;
}

// Clears before filling, so a record without id, such as an empty list, shows blank boxes instead
// of the previous record's names.
void TNovedad::ActualizaLookup() {
    for (TCajaCodigo* c : {&Tipo, &Tercero, &Revisa, &Articulo})
        c->Limpiar();
    const data::ClientDataSet& ds = m_novedades.TNovedad;
    // A record being edited is filled even when the rules give no id. Each box looks up the id
    // stored in its own dataset column, for example TERID for Tercero and REVISADO for Revisa.
    if (!m_reglas.Id().isEmpty() || (ds.isActive() && ds.state() == data::State::Edit)) {
        for (TCajaCodigo* c : {&Tipo, &Tercero, &Revisa, &Articulo})
            c->MostrarId(m_global, ds.value(c->Datos().columna).toString());
    }
    // A prefix set by the rules locks both ways of changing it, the editor and its button; with an
    // empty one both are open.
    const bool fijo = !m_reglas.Prefijo().isEmpty();
    EdCodPrefijo->setEnabled(!fijo);
    btnPrefijo->setEnabled(!fijo);
    // The path belongs to the record it was picked for, so it must not survive a move to another
    // one.
    m_novedades.ImagenElegida.clear();
}

void TNovedad::FormShow() {
    TfrmMaestra::FormShow();
    elegirColumna(0);
    DBGdDatos->setFocus();
}

void TNovedad::btnListaClick() {
    // Read before the base handler runs, so it tells which mode is being left: true means the list
    // gives way to the record, whose boxes then need loading.
    const bool aRegistro = ModoLista();
    TfrmMaestra::btnListaClick();
    if (aRegistro)
        ActualizaLookup();
    else if (!m_reglas.Filtro().isEmpty())
        lbltitulo->setText(QStringLiteral("Modo Filtrado: ") + m_reglas.Filtro());
    // Refreshing is skipped during insertion or editing, when the current row holds unsaved
    // values.
    if (DataSet() && DataSet()->isActive() && !Editando())
        DataSet()->refresh();
}

void TNovedad::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    using B = ui::NavigateButton;
    // Only insert, edit and delete ask the rules; other buttons, such as Post or the moves between
    // records, pass this check.
    const bool permitido = boton == B::Insert   ? m_reglas.PermiteInsertar()
                           : boton == B::Edit   ? m_reglas.PermiteEditar()
                           : boton == B::Delete ? m_reglas.PermiteBorrar()
                                                : true;
    if (!permitido)
        RehusarRegistro();
}

void TNovedad::DBNavigatorClick(ui::NavigateButton boton) {
    // The base handler goes first: the defaults below are written to the new record, which must
    // already be in insertion.
    TfrmMaestra::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert) {
        data::ClientDataSet& ds = *DataSet();
        // The rules turn today's date into the one proposed, at midnight, and both the document
        // date and the novelty date start from it.
        const QDateTime fecha(m_reglas.FechaNueva(QDate::currentDate()), QTime(0, 0));
        ds.setValue(u"FECHA", fecha);
        ds.setValue(u"FECHANOV", fecha);
        for (TCajaCodigo* c : {&Tipo, &Tercero, &Revisa, &Articulo})
            c->Limpiar();
        m_novedades.ImagenElegida.clear();
        // Receives the rules' prefix and PrefijoSalida as a callback, so numbering a new novelty
        // uses the same method as leaving the prefix editor.
        PrefijoDocumentoNuevo(
            ds, m_reglas.Prefijo(), EdCodPrefijo, btnPrefijo, [this] { PrefijoSalida(); }, EdCampo1);
    } else if (boton == B::Edit) {
        ActualizaLookup();
        EdCampo1->setFocus();
    } else if (boton != B::Post) {
        // Cancel, delete and moves change what the record shows, so the boxes are reloaded; after
        // Post they keep the codes already on screen.
        ActualizaLookup();
    }
}

// Proposes the next number for the prefix in the dataset. Only an insertion is numbered, so
// passing through the prefix of an existing novelty keeps its number; an empty answer leaves
// NUMERO as it was.
void TNovedad::PrefijoSalida() {
    if (!DataSet() || DataSet()->state() != data::State::Insert)
        return;
    const QString numero = m_reglas.NumeroSiguiente(DataSet()->value(u"CODPREFIJO").toString());
    if (!numero.isEmpty())
        DataSet()->setValue(u"NUMERO", numero);
}

void TNovedad::ArticuloSalida() {
    if (Articulo.Caja->text().trimmed().isEmpty()) {
        Articulo.Etiqueta->clear();
        return;
    }
    // An unknown code empties the name but leaves the typed text for correction. A found article
    // whose code differs from the text, for instance in case, has the box rewritten with its own
    // code.
    const std::optional<TArticuloLinea> a = m_reglas.BuscarArticulo(Articulo.Caja->text(), Editando());
    Articulo.Etiqueta->setText(a ? a->Nombre : QString());
    if (a && Articulo.Caja->text().trimmed() != a->Codigo)
        Articulo.Caja->setText(a->Codigo);
}

void TNovedad::AbrirSelector(TCajaCodigo& caja) {
    if (!Editando())
        return;
    const QString& catalogo = caja.Datos().catalogo;
    caja.AbrirSelector(m_global, catalogo == u"TTipoNovedades" ? caja.ArgumentosCodigo()
                                 : catalogo == u"TTerceros"
                                     ? QVariantMap{{QStringLiteral("terceros"), QStringLiteral("todos")}}
                                     : QVariantMap{});
    // The article's name comes from the rules' search and not from the box's own lookup, so it is
    // resolved again after the choice.
    if (&caja == &Articulo)
        ArticuloSalida();
}

void TNovedad::ElegirImagen() {
    if (!Editando())
        return;
    interaction::FileRequest pedido;
    pedido.title = QStringLiteral("Abrir Archivos Imagenes de Novedades");
    pedido.folder = QStringLiteral("C:\\");
    pedido.filters = interaction::pictureFilters();
    const std::optional<QString> ruta = interaction::service().chooseFile(pedido);
    // Focus returns to the file editor even when the dialog is cancelled, hence before the check.
    DBArchivo->setFocus();
    if (!ruta || ruta->isEmpty())
        return;
    // The full path is kept apart because IMAGEN stores just the name, in capitals; btnVerImagen
    // passes both to the rules. Without a name from the rules, IMAGEN is unchanged.
    m_novedades.ImagenElegida = *ruta;
    if (const std::optional<QString> nombre = m_reglas.NombreImagen(*ruta))
        DataSet()->setValue(u"IMAGEN", nombre->toUpper());
}

void TNovedad::bbtnBuscarClick() {
    TfrmMaestra::bbtnBuscarClick();
    ActualizaLookup();
}

// Searches only while browsing, so a filter cannot move the dataset away from a record under edit;
// in that case it reports nothing found. In list mode the title shows the filter in force, or the
// plain title without one.
bool TNovedad::AplicarFiltro(const QString& texto) {
    const data::ClientDataSet* ds = DataSet();
    if (!ds || ds->state() != data::State::Browse)
        return false;
    const bool hallado = m_reglas.Buscar(ColumnaBusqueda(), texto);
    if (ModoLista())
        lbltitulo->setText(m_reglas.Filtro().isEmpty() ? kTituloNovedad
                                                       : QStringLiteral("Modo Filtrado: ") + m_reglas.Filtro());
    return hallado;
}

void TNovedad::ReactivarPeriodo(const TPeriodo& periodo) {
    // With no period in force the list stays unrestricted. The toggle and its caption are not
    // touched.
    if (m_reglas.PeriodoEnFuerza())
        m_reglas.PonerPeriodo(periodo);
    EdBuscar->setText(QStringLiteral("*"));
    bbtnBuscarClick();
}

void TNovedad::VerClick() {
    m_verTodos = !m_verTodos;
    const QString texto = m_verTodos ? kVerTodos : kVerActual;
    btnVer->setText(texto);
    btnVer->setToolTip(texto);
    VerTodos1->setText(texto);
    m_reglas.PonerPeriodo(m_verTodos ? std::optional<TPeriodo>(m_reglas.PeriodoTrabajo()) : std::nullopt);
    EdBuscar->setText(QStringLiteral("*"));
    bbtnBuscarClick();
    EnfocarLista();
}

// Serves both posting (true) and reversal (false). The boxes are reloaded only when the rules
// report success; focus goes back to the grid or the search button in either case.
void TNovedad::AsentarClick(bool asentar) {
    if (m_reglas.Asentar(asentar))
        ActualizaLookup();
    if (ModoLista())
        DBGdDatos->setFocus();
    else
        bbtnBuscar->setFocus();
}

void TNovedad::Imprimir() {
    if (m_reglas.PuedeImprimir()) {
        // The dataset belongs to the rules and is lent to the report by address under the name
        // Data1, the name the report template has to use.
        data::ClientDataSet& datos = m_reglas.AbrirImpresion();
        MostrarReporteDocumento(m_global, QStringLiteral("RepAF_Novedad.fr3"), {}, {{QStringLiteral("Data1"), &datos}},
                                UImpresion::VariablesEmpresa(m_global));
    }
    EnfocarLista();
}

void TNovedad::btnExportaClick() {
    // Only a picker returns the chosen number and closes.
    if (isModal())
        TfrmMaestra::btnExportaClick();
}

bool TNovedad::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes while the window is hidden are ignored, so opening or closing it does not
    // number or look up anything.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        if (watched == EdCodPrefijo) {
            PrefijoSalida();
        } else if (watched == DBFecha) {
            // Leaving Fecha while editing overwrites FECHANOV each time, so a different novelty
            // date has to be entered afterwards, as the walk order does.
            if (Editando())
                DataSet()->setValue(u"FECHANOV", DataSet()->value(u"FECHA"));
        } else if (watched == Articulo.Caja) {
            // Tested before CajaDe, which would also match this box and send it to the generic
            // label lookup.
            ArticuloSalida();
        } else if (TCajaCodigo* c = CajaDe(watched)) {
            c->ActualizarEtiqueta(m_global);
        }
    }
    return TfrmMaestra::eventFilter(watched, event);
}

// The factory keeps references to both objects, so they must outlive the registration; the window
// is built only when the factory runs.
void RegistrarNovedad(TVentanas& ventanas, TGlobalC& global, TNovedades& novedades) {
    ventanas.Registrar(QStringLiteral("TNovedad"),
                       [&global, &novedades](QWidget* padre) { return new TNovedad(global, novedades, padre); });
}
