/*
 * Runs the maintenance documents: a header with prefix, number, date and responsible, and lines
 * that give each asset a maintenance date. The kind of document, its data sets and its title come
 * in a TFormaMantenimiento, so the window itself works through Cabecera and Lineas and leaves
 * permissions, numbering, periods and posting to m_ventana. The responsible and asset boxes are
 * unbound and must be refilled after the current record changes. Callbacks lent to the rules in
 * the constructor are withdrawn in the destructor.
 */
#include "operations/U_ProgMantenimiento.h"

#include "operations/U_CamposOperaciones.h"
#include "operations/U_ReglasMantenimiento.h"

#include "app/U_DatosAc.h"
#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "app/U_Ventanas.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <vector>

namespace {

// A focus lost to a message box or a menu, not to another box.
bool DeVentana(const QFocusEvent& e) {
    // Lets eventFilter skip the asset lookup when the user has not really moved on: switching to
    // another window or opening a popup menu takes the focus, yet the code may still be half
    // typed.
    return e.reason() == Qt::ActiveWindowFocusReason || e.reason() == Qt::PopupFocusReason;
}

using TTipo = TFormulario::TTipo;

// The header: the prefix with its picker, the date, the responsible (the window's own code box), the
// remarks and the date it was posted.
std::vector<TFormulario::TCampo> CamposCabecera(QWidget* responsable) {
    // The names given here are the keys by which the constructor fetches the widgets with Campo,
    // so a renamed entry must be renamed there too. The responsible row is built by the caller and
    // passed in, since its code box is a member of the window.
    return {{.tipo = TTipo::Texto,
             .nombre = "EdCodPrefijo",
             .titulo = QStringLiteral("Prefijo"),
             .columna = "CODPREFIJO",
             .mayusculas = true},
            {.tipo = TTipo::Boton,
             .nombre = "btnPrefijo",
             .titulo = QStringLiteral("..."),
             .herramienta = true,
             .alLado = true},
            {.tipo = TTipo::Texto, .nombre = "DBFecha", .titulo = QStringLiteral("Fecha"), .columna = "FECHA"},
            {.tipo = TTipo::Propio,
             .nombre = "PnlResponsable",
             .titulo = QStringLiteral("Responsable"),
             .propio = responsable},
            {.tipo = TTipo::Memo,
             .nombre = "DBObservacion",
             .titulo = QStringLiteral("Observaciones"),
             .columna = "OBSERVACION"},
            {.tipo = TTipo::Texto,
             .nombre = "DBFechasentad",
             .titulo = QStringLiteral("Asentada "),
             .columna = "FECHASENTAD",
             .soloLectura = true}};
}

// The line: the asset with its picker and name, and the date of its maintenance.
const TFormulario::TCampo kCamposLinea[] = {
    {.tipo = TTipo::Codigo,
     .nombre = "EdArticulo",
     .titulo = QStringLiteral("Artículo"),
     .largo = 25,
     .mayusculas = true,
     .boton = "BtnArticulo",
     .etiqueta = "LbNomArticulo"},
    {.tipo = TTipo::Texto, .nombre = "DBFechaMnto", .titulo = QStringLiteral("Fecha"), .columna = "FECHAMNTO"},
};

} // namespace

// Supplies the data sources, callbacks and title of the maintenance schedule. The braces build a
// temporary that lasts only while the other constructor runs, so code that runs later must not
// keep a reference to forma itself.
TProgMantenimiento::TProgMantenimiento(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                                       TReglasMantenimiento& reglas, QWidget* parent)
    : TProgMantenimiento(global, datos, motor,
                         {kVentanaProgramacion, reglas.VentanaProg, datos.DProgMnto, datos.DDProgMnto,
                          QStringLiteral("Programación de Mantenimiento")},
                         parent) {}

// Does the real construction for whatever kind forma describes. Base panels come first, as
// Responsable is placed in pnCampos, and the callbacks for the rules come last, once the widgets
// they use exist.
TProgMantenimiento::TProgMantenimiento(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                                       const TFormaMantenimiento& forma, QWidget* parent)
    : TfrmMaestraMD(global, parent),
      Responsable(pnCampos, "Edresponsable", "Btnresponsable", "lblresponsable", 13, CajaTercero("RESPONSABLE")),
      m_global(global), m_vista(forma.vista), m_ventana(global, datos, motor, forma.tipo) {
    setObjectName(QStringLiteral("TProgMantenimiento"));
    setWindowTitle(forma.titulo);
    setTitulo(forma.titulo);
    m_ventana.Abrir();
    Enlazar(&forma.cabecera, QStringLiteral("NUMERO"));
    EnlazarDe(&forma.lineas, QStringLiteral("DEMANTENIMIENTOID"));
    MensajeNoEncontrado = QStringLiteral("Programación de Mantenimiento no Encontrada!!!");
    paginas->setTabText(0, QStringLiteral("  Detalle de Artículos"));

    // The header.
    const TFormulario cabecera(pnCampos, CamposCabecera(Responsable.Fila(pnCampos)), &forma.cabecera);
    cabecera.EnFilas(pnCampos);
    // The TFormulario is a local helper, so the pointers needed later are copied into members
    // here.
    EdCodPrefijo = cabecera.Campo<ui::DBEdit>("EdCodPrefijo");
    btnPrefijo = cabecera.Campo<QToolButton>("btnPrefijo");
    EdCampo1->setMaxLength(8);
    EdCampo1->setUpperCase(true);
    DBFecha = cabecera.Campo<ui::DBEdit>("DBFecha");
    DBFecha->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::makeUpperCase(Responsable.Caja);
    Responsable.Caja->setToolTip(QStringLiteral("Código de Tercero"));
    DBObservacion = cabecera.Campo<ui::DBMemo>("DBObservacion");
    // Three times the height of the date box: with a hint of 24 pixels the remarks get 72.
    DBObservacion->setFixedHeight(DBFecha->sizeHint().height() * 3);
    DBFechasentad = cabecera.Campo<ui::DBEdit>("DBFechasentad");
    DBFechasentad->setFocusPolicy(Qt::NoFocus);
    DBFechasentad->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The prefix comes before the number because leaving the prefix on a new document fills in the
    // number. The posting date is absent, as it takes no focus.
    m_ordenCabecera = {EdCodPrefijo, EdCampo1, DBFecha, Responsable.Caja, DBObservacion};
    // Joins the header's keys in one place: the last box and its navigator, how to recognise a
    // code box and open its picker, the prefix's own picker, and the order to follow. That order
    // is passed by address, so it has to be a member and not a local.
    TeclasCabecera({DBObservacion,
                    DBNavigator,
                    [this](QWidget* w) { return CajaCabecera(w); },
                    [this](TCajaCodigo& c) { AbrirSelectorCabecera(c); },
                    {{EdCodPrefijo, [this] { btnPrefijo->click(); }}},
                    &m_ordenCabecera,
                    this});
    // A prefix set in the rules is imposed on the window, so neither the box nor its picker can
    // change it. ActualizaLookup applies the same condition again for each record.
    if (!m_ventana.Prefijo().isEmpty()) {
        EdCodPrefijo->setEnabled(false);
        btnPrefijo->setEnabled(false);
    }

    // The line.
    EdCampo1De->setReadOnly(true);
    const TFormulario linea(pnCamposDe, kCamposLinea, &forma.lineas);
    linea.EnFilas(pnCamposDe);
    EdArticulo = linea.Campo<QLineEdit>("EdArticulo");
    BtnArticulo = linea.Campo<QToolButton>("BtnArticulo");
    LbNomArticulo = linea.Campo<QLabel>("LbNomArticulo");
    CajaArticuloDe(EdArticulo, {LbNomArticulo});
    DBFechaMnto = linea.Campo<ui::DBEdit>("DBFechaMnto");
    // The date is both the next box after the asset and the last of the line. The result of
    // ArticuloSalida is passed on, so a rejected asset can be reported to the key handling.
    TeclasArticuloDe({.Elegir = [this] { SelectorArticulo(); },
                      .Salida = [this] { return ArticuloSalida(); },
                      .Siguiente = DBFechaMnto,
                      .Ultima = DBFechaMnto});
    DBFechaMnto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The lists.
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}});
    DBGdDatosDe->setColumns({{QStringLiteral("codmat"), QStringLiteral("Codigo")},
                             {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                             {QStringLiteral("FECHAMNTO"), QStringLiteral("Fecha")}});
    // ColumnaBusqueda gives the rules a position in this list, not a name, so the order here must
    // agree with what m_ventana.Buscar expects.
    ColumnasBusqueda({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo+Número")},
                      {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                      {QStringLiteral("FECHA"), QStringLiteral("Fecha")}});
    // The name has to stay in position 1, the value AplicarFiltroDe compares with.
    ColumnasBusquedaDe(
        {{QStringLiteral("codmat"), QStringLiteral("Código")}, {QStringLiteral("desmat"), QStringLiteral("Nombre")}});

    CrearComandos(forma.generarAno);
    // Editing is evaluated at each click, not when the button is connected. PrefijoSalida goes
    // along as a callback so that a picked prefix can bring its number just as a typed one does.
    connect(btnPrefijo, &QToolButton::clicked, this,
            [this] { BotonPrefijo(m_global, DataSet(), EdCodPrefijo, Editando(), [this] { PrefijoSalida(); }); });
    // AbrirSelectorCabecera does not check for editing, so the button does it here.
    connect(Responsable.Boton, &QToolButton::clicked, this, [this] {
        if (Editando())
            AbrirSelectorCabecera(Responsable);
    });
    connect(BtnArticulo, &QToolButton::clicked, this, [this] {
        if (EditandoDe())
            SelectorArticulo();
    });
    connect(btnAntBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(-1); });
    connect(btnSigBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(1); });

    // From here on the rules can reach this window, through lambdas that hold its address.
    m_vista.Vista = this;
    m_vista.ListaVisible = [this] { return isVisible() && ModoLista(); };
    // Only the grid of lines has a real condition: it counts as visible while the lines are shown
    // as a list. Any other box asked about gets true.
    m_vista.Visible = [this](const QString& caja) {
        return caja != TVentanaMantenimiento::GrillaLineas || ModoListaDe();
    };
    m_vista.ActualizaLookup = [this] { ActualizaLookup(); };
    m_vista.ActualizaLookupDe = [this] { ActualizaLookupDe(); };
}

// Builds the buttons, their shortcuts and the menus. The lines' menu exists only when generarAno
// is true; otherwise PopMenuDe and MenuItem1 stay null, so code using them must allow for that.
void TProgMantenimiento::CrearComandos(bool generarAno) {
    btnAsentar = BotonComando(pnOpciones, "btnAsentar", QStringLiteral("Asentar (F2)"));
    btnReversar = BotonComando(pnOpciones, "btnReversar", QStringLiteral("Reversar (F3)"));
    TeclasVentana().Asiento(btnAsentar, btnReversar);
    btnImprimir = BotonComando(pnOpciones, "btnImprimir", QStringLiteral("Imprimir"));
    btnVer = BotonComando(pnOpciones, "btnVer", QStringLiteral("Ver Todos los Periodos"));
    btnVer->setToolTip(btnVer->text());
    btnVer->setProperty("tag", 1);
    btnUno = BotonComando(pnOpciones, "btnUno", QStringLiteral("Ver el Periodo Actual"));
    btnUno->setToolTip(btnUno->text());
    btnUno->setProperty("tag", 0);
    // Kept hidden, this button serves as a store for the caption, hint and tag that VerClick swaps
    // with those of btnVer.
    btnUno->hide();
    Asentar1 = Popmenu->addAction(QStringLiteral("Asentar (F2)"));
    Asentar1->setObjectName(QStringLiteral("Asentar1"));
    Reversar1 = Popmenu->addAction(QStringLiteral("Reversar (F3)"));
    Reversar1->setObjectName(QStringLiteral("Reversar1"));
    PopMenuDe = nullptr;
    MenuItem1 = nullptr;
    if (generarAno) {
        PopMenuDe = new QMenu(this);
        PopMenuDe->setObjectName(QStringLiteral("PopMenuDe"));
        MenuItem1 = PopMenuDe->addAction(QStringLiteral("Insertar Programación del Año"));
        MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
        DBGdDatosDe->setPopupMenu(PopMenuDe);
        // Generating the year's lines passes through the same permission as the menu of the header
        // list.
        DBGdDatosDe->beforePopup = [this] { return m_ventana.PermiteMenu(); };
        connect(MenuItem1, &QAction::triggered, this, [this] { GenerarAno(); });
    }
    DBGdDatos->beforePopup = [this] { return m_ventana.PermiteMenu(); };
    connect(btnAsentar, &QPushButton::clicked, this, [this] { AsentarClick(true); });
    connect(btnReversar, &QPushButton::clicked, this, [this] { AsentarClick(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnVer, &QPushButton::clicked, this, [this] { VerClick(); });
    // Menu entries act by clicking the buttons, so a button that is disabled silences its entry as
    // well.
    connect(Asentar1, &QAction::triggered, btnAsentar, &QPushButton::click);
    connect(Reversar1, &QAction::triggered, btnReversar, &QPushButton::click);
}

TProgMantenimiento::~TProgMantenimiento() {
    // The rules outlive the window; emptying the callbacks keeps them from calling a form that is
    // gone.
    m_vista = TVentanaMantenimiento{};
}

// Looked up on each call through the base form's binding, which works for any kind of document. It
// dereferences the pointer, so Enlazar must have run before; Lineas depends on EnlazarDe in the
// same way.
data::ClientDataSet& TProgMantenimiento::Cabecera() const {
    return *DataSet();
}

data::ClientDataSet& TProgMantenimiento::Lineas() const {
    return *DataSetDe();
}

void TProgMantenimiento::Limpiarcampos() {
    Responsable.Limpiar();
}

// Refills what is not bound and sets the prefix boxes to match the rules. It clears first, so a
// closed or empty data set, or a record without a key, ends with a blank responsible and the
// prefix boxes untouched.
void TProgMantenimiento::ActualizaLookup() {
    Limpiarcampos();
    const data::ClientDataSet& ds = Cabecera();
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MANTENIMIENTOID").isNull())
        return;
    const bool fijo = !m_ventana.Prefijo().isEmpty();
    EdCodPrefijo->setEnabled(!fijo);
    btnPrefijo->setEnabled(!fijo);
    // While editing, the focus goes to the first box that can be changed: the number when the
    // prefix is fixed, otherwise the prefix. The boxes are enabled or disabled above because a
    // disabled box cannot take focus. The cast gives both branches a common pointer type.
    if (Editando())
        (fijo ? static_cast<QWidget*>(EdCampo1) : EdCodPrefijo)->setFocus();
    Responsable.MostrarId(m_global, ds.value(u"RESPONSABLE").toString());
}

// Clears the asset's code and name, then looks both up by MATID, so a line with no asset yet shows
// neither.
void TProgMantenimiento::ActualizaLookupDe() {
    EdArticulo->clear();
    LbNomArticulo->clear();
    const data::ClientDataSet& ds = Lineas();
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MATID").isNull())
        return;
    EdArticulo->setText(m_ventana.CodigoArticulo(ds.value(u"MATID")));
    LbNomArticulo->setText(m_ventana.NombreArticuloMes(ds.value(u"MATID")));
}

void TProgMantenimiento::FormShow() {
    TfrmMaestraMD::FormShow();
    // Index 0 may already be selected, in which case no change would be signalled; the handlers
    // are called directly so that both searches start from their first column.
    cboxBuscar->setCurrentIndex(0);
    cboxBuscarClick();
    CboxBuscarDe->setCurrentIndex(0);
    CboxBuscarDeClick();
    EdBuscar->setFocus();
    DBGdDatos->setFocus();
}

// The view is noted before the base handler can switch it. The header is reloaded only outside an
// edit, and on entering the document the lines go to the first one before the asset box is read
// from it.
void TProgMantenimiento::btnListaClick() {
    const bool aDocumento = ModoLista();
    TfrmMaestraMD::btnListaClick();
    if (!Editando())
        Cabecera().refresh();
    if (aDocumento) {
        ActualizaLookup();
        if (Lineas().isActive())
            Lineas().first();
        ActualizaLookupDe();
    }
}

void TProgMantenimiento::btnListaDeClick() {
    TfrmMaestraMD::btnListaDeClick();
    // Called after the base handler, so the boxes show the line that is current once the view has
    // switched.
    ActualizaLookupDe();
}

void TProgMantenimiento::bbtnBuscarClick() {
    TfrmMaestraMD::bbtnBuscarClick();
    // The responsible is not bound, so it must be looked up again for the document found.
    ActualizaLookup();
}

// A failed search returns at once and leaves the title alone. After a good one the title is
// renewed only in the list view, from the text the rules now give.
bool TProgMantenimiento::AplicarFiltro(const QString& texto) {
    if (!m_ventana.Buscar(ColumnaBusqueda(), texto))
        return false;
    if (ModoLista())
        lbltitulo->setText(m_ventana.Titulo());
    return true;
}

// The matching keys are stored for the previous and next buttons, and step 0 then goes to a match
// at once. When Poner refuses the result, neither the line nor its boxes change.
bool TProgMantenimiento::AplicarFiltroDe(const QString& texto) {
    if (!m_coincidencias.Poner(m_ventana.BuscarLineas(ColumnaBusquedaDe() == 1, texto)))
        return false;
    Coincidencia(0);
    return true;
}

// Moves by the line's key, so the match is found whatever row it is on. Without a key from Paso
// nothing moves; after a move the asset boxes are refilled because they are unbound.
void TProgMantenimiento::Coincidencia(int paso) {
    if (const std::optional<int> id = m_coincidencias.Paso(paso)) {
        Lineas().locate(QStringLiteral("DEMANTENIMIENTOID"), {*id});
        ActualizaLookupDe();
    }
}

void TProgMantenimiento::VerClick() {
    // The button takes its alternate's text, hint and tag, and the alternate the button's.
    const QString texto = btnVer->text();
    // Saved before btnVer is overwritten, or the swap would lose them. One saved text is enough
    // for caption and hint, because CrearComandos gives each button its caption as hint.
    const QVariant tag = btnVer->property("tag");
    btnVer->setText(btnUno->text());
    btnVer->setToolTip(btnUno->text());
    btnVer->setProperty("tag", btnUno->property("tag"));
    btnUno->setText(texto);
    btnUno->setToolTip(texto);
    btnUno->setProperty("tag", tag);
    m_ventana.AlternarPeriodo();
    EdBuscar->setText(QStringLiteral("*"));
    bbtnBuscarClick();
    EnfocarBuscando();
}

void TProgMantenimiento::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorBeforeAction(boton);
    if (!m_ventana.PermiteCabecera(AccionDeBoton(boton))) {
        // The focus is moved before the throw, since nothing after it runs. The exception leaves
        // the handler before the navigator has carried out the action, so a refused action changes
        // no data.
        EnfocarBuscando();
        throw data::Abort();
    }
}

// Follows up an action already carried out. Insert prepares a new document, Post only repaints the
// date because the boxes already show what was saved, and the rest, Edit included, refill the
// lookups.
void TProgMantenimiento::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert) {
        data::ClientDataSet& ds = Cabecera();
        // The rules derive the new document's date from today's, and the time is fixed at
        // midnight.
        ds.setValue(u"FECHA", QDateTime(m_ventana.FechaNueva(QDate::currentDate()), QTime(0, 0)));
        Limpiarcampos();
        // Opened first because the previous record may have left the boxes disabled;
        // PrefijoDocumentoNuevo then receives both, together with any fixed prefix and the
        // callback that fetches the number.
        EdCodPrefijo->setEnabled(true);
        btnPrefijo->setEnabled(true);
        PrefijoDocumentoNuevo(
            ds, m_ventana.Prefijo(), EdCodPrefijo, btnPrefijo, [this] { PrefijoSalida(); }, EdCampo1);
    } else if (boton == B::Post) {
        DBFecha->update();
    } else {
        ActualizaLookup();
    }
}

// Gives a new document its number once the prefix is known. Outside an insert it does nothing, so
// passing through the prefix of a saved document does not renumber it, and a blank prefix leaves
// the number as it is.
void TProgMantenimiento::PrefijoSalida() {
    data::ClientDataSet& ds = Cabecera();
    if (ds.state() != data::State::Insert)
        return;
    const QString prefijo = ds.value(u"CODPREFIJO").toString().trimmed();
    if (!prefijo.isEmpty())
        ds.setValue(u"NUMERO", m_ventana.NumeroNuevo(prefijo));
}

// The base form's checks come first, then the rules judge the action that matches the button.
void TProgMantenimiento::DBNavigatorDeBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeBeforeAction(boton);
    if (!m_ventana.PermiteLinea(AccionDeBoton(boton)))
        RehusarLinea();
}

void TProgMantenimiento::DBNavigatorDeClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeClick(boton);
    using B = ui::NavigateButton;
    // After saving, the asset shown is the one just stored, so a repaint is enough. Insert and
    // Edit leave the boxes alone for typing, and the list view refills them later, in
    // btnListaDeClick.
    if (boton == B::Post)
        LbNomArticulo->update();
    else if (boton != B::Insert && boton != B::Edit && !ModoListaDe())
        ActualizaLookupDe();
}

// Resolves the typed text to an asset, shows the asset's own code and name, and tells whether the
// line may go on. An empty box passes without a lookup. Text that matches nothing clears the name
// but also passes, so false can come only from ArticuloAceptado.
bool TProgMantenimiento::ArticuloSalida() {
    if (EdArticulo->text().trimmed().isEmpty())
        return true;
    const std::optional<TArticuloLinea> a = ArticuloDeTexto(m_global, EdArticulo->text(), EditandoDe());
    if (a && EdArticulo->text().trimmed() != a->Codigo)
        EdArticulo->setText(a->Codigo);
    LbNomArticulo->setText(a ? m_ventana.NombreArticuloMes(a->MatId) : QString());
    return !a || ArticuloAceptado(*a);
}

// The check on a found asset, kept apart from the lookup. Here it accepts each one.
bool TProgMantenimiento::ArticuloAceptado(const TArticuloLinea&) {
    return true;
}

// Maps a widget to its code box for the key handling; null means that the widget has no picker of
// this sort.
TCajaCodigo* TProgMantenimiento::CajaCabecera(QWidget* campo) {
    return campo == Responsable.Caja ? &Responsable : nullptr;
}

void TProgMantenimiento::AbrirSelectorCabecera(TCajaCodigo& caja) {
    caja.AbrirSelector(m_global, {});
}

void TProgMantenimiento::SelectorArticulo() {
    // A cancelled choice leaves box and name untouched. After a choice the lookup runs for its
    // effect on the name, and its verdict is not used.
    if (ElegirArticulo(m_global, EdArticulo))
        ArticuloSalida();
}

void TProgMantenimiento::GenerarAno() {
    m_ventana.GenerarAno();
    DBNavigatorDe->update();
    EnfocarLineas();
}

// One handler for both commands, true to post and false to reverse. The lookups are refilled only
// in the document view, as the list does not show them.
void TProgMantenimiento::AsentarClick(bool asentar) {
    m_ventana.Asentar(asentar);
    if (!ModoLista())
        ActualizaLookup();
    EnfocarBuscando();
}

// Prints only if the rules allow it, but the focus is restored in either case. The report file,
// the document name and the data set name come from the window's kind, so other kinds print
// through the same code.
void TProgMantenimiento::Imprimir() {
    if (m_ventana.PuedeImprimir()) {
        const TTipoVentanaMantenimiento& tipo = m_ventana.Tipo();
        const QString archivo = QString::fromLatin1(tipo.archivoImpresion);
        data::ClientDataSet& datos = m_ventana.AbrirImpresion();
        // Answers the report's questions about the company's name and tax number. An empty
        // optional means the variable is not known here, which differs from a known variable with
        // an empty value.
        const report::VariableHandler variables = [this](const QString& v) -> std::optional<QVariant> {
            if (v == u"vnomemp")
                return m_global.EmpresaNombre;
            if (v == u"vnitemp")
                return m_global.EmpresaNit;
            return std::nullopt;
        };
        MostrarReporteDocumento(m_global, archivo, QString::fromUtf8(tipo.nombreImpresion) + archivo,
                                {{QString::fromLatin1(tipo.conjuntoImpresion), &datos}}, variables);
    }
    EnfocarBuscando();
}

// Runs the lookups that belong to leaving a box, however the user leaves it. The asset is the
// exception: a loss of focus to another window or a popup is ignored.
bool TProgMantenimiento::eventFilter(QObject* watched, QEvent* event) {
    // Every widget's events come through the base form's filter of the application.
    if (isVisible()) {
        if (event->type() == QEvent::FocusOut) {
            if (watched == EdCodPrefijo)
                PrefijoSalida();
            else if (watched == Responsable.Caja)
                Responsable.ActualizarEtiqueta(m_global);
            else if (watched == EdArticulo && !DeVentana(*static_cast<QFocusEvent*>(event)))
                ArticuloSalida();
        } else if (event->type() == QEvent::FocusIn && watched == DBFechaMnto) {
            // Set each time the box gains focus, before the base filter sees the event. The mask
            // leaves room for two, two and four digits between slashes, as in 05/03/2024.
            DBFechaMnto->setOwnEditMask(QStringLiteral("!99/99/9999;1; "));
        }
    }
    // Nothing is consumed above, so the base filter still receives each event and its answer is
    // the one returned.
    return TfrmMaestraMD::eventFilter(watched, event);
}

void TProgMantenimiento::resizeEvent(QResizeEvent* event) {
    // The flag is shared through the global object, so it is cleared before the base form reacts
    // to the new size.
    m_global.GrillaEnfocada = false;
    TfrmMaestraMD::resizeEvent(event);
}

// The window is built when the registered function is called, with references captured now; those
// objects must still exist then. The new window gets the parent that is passed in.
void RegistrarProgMantenimiento(TVentanas& ventanas, TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                                TReglasMantenimiento& reglas) {
    ventanas.Registrar(QStringLiteral("TProgMantenimiento"), [&global, &datos, &motor, &reglas](QWidget* padre) {
        return new TProgMantenimiento(global, datos, motor, reglas, padre);
    });
}
