/*
 * Runs a document window that has a header record above its lines, each shown either as a grid or
 * as one record. One TListaBusqueda per part (m_enc, m_det and those in m_areas for extra tabs)
 * holds its mode, Estado and search, while this class coordinates them. Button, combo and
 * navigator signals go straight to the handlers; focus and key events reach them through an
 * application-wide event filter. An insert or edit in the header locks the tabs, and one in a tab
 * locks the header; the end of the edit unlocks them. m_keyPreview and m_enLineas decide who sees
 * a key first and when focus counts as entering the tabs.
 */
#include "app/U_MaestraMD.h"

#include "platform/data/DataSource.h"

#include "app/U_Excel.h"
#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "platform/interaction/Service.h"

#include <QApplication>

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The warning given when a line or an extra tab's record is acted on while the header's code box
// is blank.
const QString kSinEncabezado = QStringLiteral("Debe Insertar primero el encabezado del documento");

// One exporter shared by all the windows. The function-local static is built on first use, so it
// can be assigned before a window exists; until then it is empty and tests false.
TfrmMaestraMD::Exportador& exportadorDocumento() {
    static TfrmMaestraMD::Exportador exportador;
    return exportador;
}

// Asks only that Ctrl be among the modifiers, so Ctrl+Shift+J counts as Ctrl+J too.
bool conControl(const QKeyEvent* tecla, Qt::Key key) {
    return tecla->key() == key && (tecla->modifiers() & Qt::ControlModifier);
}

} // namespace

// Replaces the exporter for all windows. The export button's enabled state is read from it in
// FormShow, so a window already on screen keeps its button as it was until it is shown again.
void TfrmMaestraMD::AsignarExportador(Exportador exportador) {
    exportadorDocumento() = std::move(exportador);
}

// Builds an exporter that reads the datasets and Excel columns from the window it is given, so the
// same function object serves any window. It does nothing unless both header and lines have a
// dataset.
TfrmMaestraMD::Exportador TfrmMaestraMD::ExportadorExcel() {
    return [](TfrmMaestraMD& f, bool conDetalles) {
        data::ClientDataSet* encabezados = f.DataSet();
        data::ClientDataSet* lineas = f.DataSetDe();
        if (!encabezados || !lineas)
            return;
        TExcel::DesdeVentana([&] {
            // The last two arguments let the export switch the header between record and list
            // through VerDocumento and VerLista, which do nothing when the window is already in
            // that mode.
            TExcel::ExportarDocumento(
                f.m_global, *encabezados, f.m_enc->ColumnasExcel(), *lineas, f.m_det->ColumnasExcel(), f.windowTitle(),
                conDetalles, [&f] { f.VerDocumento(); }, [&f] { f.VerLista(); });
        });
    };
}

TfrmMaestraMD::TfrmMaestraMD(TGlobalC& global, QWidget* parent)
    : QWidget(parent, Qt::Window), interaction::WidgetView(static_cast<QWidget&>(*this)), m_global(global) {
    auto etiqueta = [](QWidget* barra, const char* nombre, const char* texto) {
        auto* l = new QLabel(QString::fromLatin1(texto), barra);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    // Each part's list on its bar and panel; the labels and the bar's own buttons are placed here.
    auto armar = [](QWidget* barra, QWidget* panel, const QString& sufijo, const QString& combo, const QString& clave,
                    std::function<void()> alElegir) {
        auto lista = std::make_unique<TListaBusqueda>(barra, panel, sufijo, combo, clave, std::move(alElegir));
        lista->Navegador->setHint(ui::NavigateButton::Refresh, QStringLiteral("Refrescar"));
        // Without its own filled background the bar would not paint the Window colour that
        // resaltar puts in its palette.
        barra->setAutoFillBackground(true);
        return lista;
    };

    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    pnOpciones = new QWidget(this);
    pnOpciones->setObjectName(QStringLiteral("pnOpciones"));
    // The command column is as wide as its widest caption.
    pnOpciones->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    (new QVBoxLayout(pnOpciones))->setAlignment(Qt::AlignTop);
    auto* columna = new QVBoxLayout;
    raiz->addWidget(pnOpciones);
    raiz->addLayout(columna, 1);

    PnBarra = new QWidget(this);
    PnBarra->setObjectName(QStringLiteral("PnBarra"));
    ScBoxDatos = new QWidget(this);
    ScBoxDatos->setObjectName(QStringLiteral("ScBoxDatos"));
    m_enc = armar(PnBarra, ScBoxDatos, QString(), QStringLiteral("cboxBuscar"), QStringLiteral("Número"),
                  [this] { cboxBuscarClick(); });
    // These members are aliases of the widgets m_enc works with: clearing EdBuscar here clears the
    // very box the component searches from. DBNavigatorDe and its neighbours below stand in the
    // same relation to m_det.
    DBNavigator = m_enc->Navegador;
    btnLista = m_enc->BotonLista;
    EdBuscar = m_enc->Busca;
    cboxBuscar = m_enc->Columna;
    bbtnBuscar = m_enc->Buscar;
    DBGdDatos = m_enc->Grid;
    pnCampos = m_enc->Campos;
    EdCampo1 = m_enc->Clave;
    lblBuscar = etiqueta(PnBarra, "lblBuscar", "Filtrar");
    Label2 = etiqueta(PnBarra, "Label2", "Por");
    btnGridExcel = BotonDeBarra(PnBarra, QStringLiteral("btnGridExcel"), QString(), QStyle::SP_DriveFDIcon);
    auto* barra = new QHBoxLayout(PnBarra);
    barra->setContentsMargins(2, 2, 2, 2);
    // The list order is the order on the bar from left to right; the search box alone gets stretch
    // 1 and so takes the spare width.
    for (QWidget* w : std::initializer_list<QWidget*>{DBNavigator, btnLista, lblBuscar, EdBuscar, Label2, cboxBuscar,
                                                      bbtnBuscar, btnGridExcel})
        barra->addWidget(w, w == EdBuscar ? 1 : 0);
    Popmenu = new QMenu(this);
    Popmenu->setObjectName(QStringLiteral("Popmenu"));
    DBGdDatos->setPopupMenu(Popmenu);
    lbltitulo = new QLabel(QStringLiteral("Modo Filtrado"), this);
    lbltitulo->setObjectName(QStringLiteral("lbltitulo"));
    columna->addWidget(PnBarra);
    columna->addWidget(lbltitulo);
    // The header takes the room its fields ask for, the lines page the rest.
    columna->addWidget(ScBoxDatos);

    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    // Created without a parent because addTab gives it one, after which the tab widget owns it.
    pagina1 = new QWidget;
    pagina1->setObjectName(QStringLiteral("pagina1"));
    paginas->addTab(pagina1, QStringLiteral("Detalle de Documento"));
    auto* detalle = new QVBoxLayout(pagina1);
    pnBarraDet = new QWidget(pagina1);
    pnBarraDet->setObjectName(QStringLiteral("pnBarraDet"));
    ScBoxDatosDe = new QWidget(pagina1);
    ScBoxDatosDe->setObjectName(QStringLiteral("ScBoxDatosDe"));
    m_det = armar(pnBarraDet, ScBoxDatosDe, QStringLiteral("De"), QStringLiteral("CboxBuscarDe"),
                  QStringLiteral("Código"), [this] { CboxBuscarDeClick(); });
    DBNavigatorDe = m_det->Navegador;
    btnListaDe = m_det->BotonLista;
    EdBuscarDe = m_det->Busca;
    CboxBuscarDe = m_det->Columna;
    bbtnBuscarDe = m_det->Buscar;
    DBGdDatosDe = m_det->Grid;
    pnCamposDe = m_det->Campos;
    EdCampo1De = m_det->Clave;
    btnAntBusqueda = BotonDeBarra(pnBarraDet, QStringLiteral("btnAntBusqueda"),
                                  QStringLiteral("Buscar Anterior (Ctrl+J)"), QStyle::SP_ArrowUp);
    btnSigBusqueda = BotonDeBarra(pnBarraDet, QStringLiteral("btnSigBusqueda"),
                                  QStringLiteral("Buscar Siguiente (Ctrl+K)"), QStyle::SP_ArrowDown);
    Label3 = etiqueta(pnBarraDet, "Label3", "Buscar");
    Label4 = etiqueta(pnBarraDet, "Label4", "Por");
    auto* barraDet = new QHBoxLayout(pnBarraDet);
    barraDet->setContentsMargins(2, 2, 2, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{DBNavigatorDe, btnListaDe, btnAntBusqueda, btnSigBusqueda, Label3,
                                                      EdBuscarDe, Label4, CboxBuscarDe, bbtnBuscarDe})
        barraDet->addWidget(w, w == EdBuscarDe ? 1 : 0);
    detalle->addWidget(pnBarraDet);
    detalle->addWidget(ScBoxDatosDe, 1);
    columna->addWidget(paginas, 1);

    connect(btnLista, &QToolButton::clicked, this, [this] { btnListaClick(); });
    connect(bbtnBuscar, &QPushButton::clicked, this, [this] { bbtnBuscarClick(); });
    connect(cboxBuscar, &QComboBox::activated, this, [this] { cboxBuscarClick(); });
    // A double click on a row does what the list button does, so from the grid it opens the
    // record.
    connect(DBGdDatos, &QAbstractItemView::doubleClicked, this, [this] { btnListaClick(); });
    connect(btnGridExcel, &QToolButton::clicked, this, [this] { btnGridExcelClick(); });
    // Runs before the navigator acts, so a handler can still stop the action by throwing
    // data::Abort; the clicked signal is left for what follows the action.
    DBNavigator->beforeAction = [this](ui::NavigateButton b) { DBNavigatorBeforeAction(b); };
    connect(DBNavigator, &ui::DBNavigator::clicked, this, [this](ui::NavigateButton b) { DBNavigatorClick(b); });
    connect(btnListaDe, &QToolButton::clicked, this, [this] { btnListaDeClick(); });
    connect(bbtnBuscarDe, &QPushButton::clicked, this, [this] { bbtnBuscarDeClick(); });
    connect(CboxBuscarDe, &QComboBox::activated, this, [this] { CboxBuscarDeClick(); });
    connect(DBGdDatosDe, &QAbstractItemView::doubleClicked, this, [this] { btnListaDeClick(); });
    DBNavigatorDe->beforeAction = [this](ui::NavigateButton b) { DBNavigatorDeBeforeAction(b); };
    connect(DBNavigatorDe, &ui::DBNavigator::clicked, this, [this](ui::NavigateButton b) { DBNavigatorDeClick(b); });
    // Installed on the application so that fields added later with AgregarCampo are covered
    // without a filter of their own. The price is that events of other windows arrive too, and
    // eventFilter has to turn them away.
    qApp->installEventFilter(this);
    resize(1024, 700);
}

TfrmMaestraMD::~TfrmMaestraMD() {
    // Done before the members are destroyed: an event delivered while m_enc, m_det or m_areas go
    // away would otherwise still enter this class's eventFilter.
    qApp->removeEventFilter(this);
}

void TfrmMaestraMD::Enlazar(data::DataSource* fuente, const QString& campoCodigo) {
    m_enc->Enlazar(fuente, campoCodigo);
    // A header saved or cancelled otherwise than by its navigator (a key, a rule) gives the lines
    // and the commands back at once.
    connect(fuente, &data::DataSource::stateChanged, this, [this] {
        if (m_enc->Estado() != 1 || m_enc->Editando())
            return;
        m_enc->PonerEstado(0);
        paginas->setEnabled(true);
        pnOpciones->setEnabled(true);
        m_enc->HabilitarBusqueda(true);
    });
}

void TfrmMaestraMD::EnlazarDe(data::DataSource* fuente, const QString& campoCodigo) {
    m_det->Enlazar(fuente, campoCodigo);
    // Likewise a line gives the header and the commands back.
    connect(fuente, &data::DataSource::stateChanged, this, [this] {
        if (m_det->Estado() != 1 || m_det->Editando())
            return;
        m_det->PonerEstado(0);
        for (QWidget* w : {PnBarra, ScBoxDatos, pnOpciones})
            w->setEnabled(true);
        m_det->HabilitarBusqueda(true);
    });
}

void TfrmMaestraMD::ColumnasBusqueda(const QList<TColumnaBusqueda>& columnas) {
    m_enc->ColumnasBusqueda(columnas);
}

void TfrmMaestraMD::ColumnasBusquedaDe(const QList<TColumnaBusqueda>& columnas) {
    m_det->ColumnasBusqueda(columnas);
}

void TfrmMaestraMD::AgregarCampo(const QString& etiqueta, QWidget* campo) {
    m_enc->AgregarCampo(etiqueta, campo);
}

void TfrmMaestraMD::AgregarCampoDe(const QString& etiqueta, QWidget* campo) {
    m_det->AgregarCampo(etiqueta, campo);
}

// Puts a strip under the header that shows only with the header's list. m_pieLista holds a single
// pointer, so ponerModo follows the strip added last.
void TfrmMaestraMD::AgregarPieLista(QWidget* pie) {
    // The header's column holds the list; the strip goes right under it.
    for (int i = 0; i < layout()->count(); ++i)
        if (auto* columna = qobject_cast<QBoxLayout*>(layout()->itemAt(i)->layout());
            columna && columna->indexOf(ScBoxDatos) >= 0) {
            // The column holds PnBarra at 0, lbltitulo at 1 and ScBoxDatos at 2, so the strip goes
            // in at 3 and the tabs move down to 4.
            columna->insertWidget(columna->indexOf(ScBoxDatos) + 1, pie);
            break;
        }
    m_pieLista = pie;
    pie->setVisible(ModoLista());
}

data::ClientDataSet* TfrmMaestraMD::DataSet() const {
    return m_enc->DataSet();
}

data::ClientDataSet* TfrmMaestraMD::DataSetDe() const {
    return m_det->DataSet();
}

bool TfrmMaestraMD::ModoLista() const {
    return m_enc->EnLista();
}

bool TfrmMaestraMD::ModoListaDe() const {
    return m_det->EnLista();
}

bool TfrmMaestraMD::Editando() const {
    return m_enc->Editando();
}

bool TfrmMaestraMD::EditandoDe() const {
    return m_det->Editando();
}

// False when there are no extra tabs. eventFilter joins it with the header's and the lines' own
// state to tell m_teclas whether anything is being changed.
bool TfrmMaestraMD::editandoArea() const {
    return std::any_of(m_areas.begin(), m_areas.end(), [](const auto& a) { return a.second->Editando(); });
}

int TfrmMaestraMD::Estado() const noexcept {
    return m_enc->Estado();
}

int TfrmMaestraMD::EstadoDe() const noexcept {
    return m_det->Estado();
}

int TfrmMaestraMD::ColumnaBusqueda() const noexcept {
    return m_enc->ColumnaBusqueda();
}

int TfrmMaestraMD::ColumnaBusquedaDe() const noexcept {
    return m_det->ColumnaBusqueda();
}

const QString& TfrmMaestraMD::DescripcionFiltro() const noexcept {
    return m_enc->Busqueda().Descripcion();
}

const QString& TfrmMaestraMD::DescripcionFiltroDe() const noexcept {
    return m_det->Busqueda().Descripcion();
}

const QList<TColumnaBusqueda>& TfrmMaestraMD::Columnas() const noexcept {
    return m_enc->Columnas();
}

const QList<TColumnaBusqueda>& TfrmMaestraMD::ColumnasDe() const noexcept {
    return m_det->Columnas();
}

// Keeps the plain title as well as showing it, because AplicarFiltro builds the caption of a
// filtered list from m_titulo.
void TfrmMaestraMD::setTitulo(const QString& titulo) {
    m_titulo = titulo;
    lbltitulo->setText(titulo);
}

// Goes through btnListaClick rather than ponerModo so that Estado, focus and the refresh of the
// lines follow the mode. Calling it with the record already shown changes nothing.
void TfrmMaestraMD::VerDocumento() {
    if (ModoLista())
        btnListaClick();
}

void TfrmMaestraMD::VerLista() {
    if (!ModoLista())
        btnListaClick();
}

// Switches the header and whatever depends on its mode: the tabs show only beside a record, the
// strip only under the list. It leaves Estado alone, so each caller sets that itself where it has
// to change.
void TfrmMaestraMD::ponerModo(bool lista) {
    m_enc->PonerModo(lista);
    paginas->setVisible(!lista);
    if (m_pieLista)
        m_pieLista->setVisible(lista);
}

// A search that fails returns before the caption is touched, so the caption goes on describing the
// rows that are still shown.
bool TfrmMaestraMD::AplicarFiltro(const QString& texto) {
    if (!m_enc->AplicarFiltro(texto, MensajeNoEncontrado))
        return false;
    if (ModoLista())
        lbltitulo->setText(m_enc->Busqueda().Titulo(m_titulo));
    return true;
}

bool TfrmMaestraMD::AplicarFiltroDe(const QString& texto) {
    return m_det->AplicarFiltro(texto, MensajeNoEncontradoDe);
}

// Turns the form's keys back on before the focus moves, so the first key pressed on the grid
// already goes through FormKeyDown and FormKeyPress.
void TfrmMaestraMD::volverAlGrid() {
    m_keyPreview = true;
    m_enc->VolverAlGrid();
}

// The enter handler is called by hand because setFocus sends no FocusIn to a box that already has
// the focus. When the event does come the handler runs twice, which is harmless since it only sets
// states.
void TfrmMaestraMD::enfocarBusqueda() {
    EdBuscar->setFocus();
    EdBuscarEnter();
}

void TfrmMaestraMD::enfocarBusquedaDe() {
    EdBuscarDe->setFocus();
    EdBuscarDeEnter();
}

// Brings the lines back to their grid with Estado 1 and an empty search box. It returns at once if
// they are there already, so callers need not check, and a search text typed over the grid is
// kept.
void TfrmMaestraMD::lineasAlGrid() {
    if (ModoListaDe())
        return;
    m_det->PonerModo(true);
    m_det->PonerEstado(1);
    bbtnBuscarDe->setDefault(false);
    EdBuscarDe->clear();
}

// Colours one of the two bars to show which part has the focus. Each palette starts from the
// window's own, so the bar that loses the colour is restored by the same assignment.
void TfrmMaestraMD::resaltar(bool lineas) {
    const QColor resaltado = palette().color(QPalette::Highlight).lighter(170);
    for (const auto& [barra, on] : {std::pair{PnBarra, !lineas}, std::pair{pnBarraDet, lineas}}) {
        QPalette p = palette();
        if (on)
            p.setColor(QPalette::Window, resaltado);
        barra->setPalette(p);
    }
}

void TfrmMaestraMD::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; running FormShow then would throw the user back to the list.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMaestraMD::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// Puts every part back to its list with Estado 1 and empty search boxes, whatever state the window
// was last left in. The grid gets the focus last, when the mode and flags its focus handlers read
// are already set.
void TfrmMaestraMD::FormShow() {
    m_det->PonerModo(true);
    ponerModo(true);
    m_enc->PonerEstado(1);
    m_det->PonerEstado(1);
    EdBuscar->clear();
    EdBuscarDe->clear();
    for (const auto& [pagina, area] : m_areas) {
        area->PonerModo(true);
        area->PonerEstado(1);
        area->Busca->clear();
    }
    setWindowIcon(QApplication::windowIcon());
    setWindowState(windowState() | Qt::WindowMaximized);
    btnGridExcel->setEnabled(static_cast<bool>(exportadorDocumento()));
    m_keyPreview = true;
    // Cleared so that the next focus inside the tabs counts as an entry and runs paginasEnter.
    m_enLineas = false;
    resaltar(false);
    DBGdDatos->setFocus();
}

// Drops pending changes from the inside out: extra tabs, then lines, then the header they belong
// to. Only parts being edited are cancelled. Afterwards the lines and the header return to their
// grids.
void TfrmMaestraMD::FormClose() {
    using B = ui::NavigateButton;
    for (const auto& [pagina, area] : m_areas)
        if (area->Editando())
            area->Navegador->btnClick(B::Cancel);
    if (m_det->Editando())
        DBNavigatorDe->btnClick(B::Cancel);
    if (m_enc->Editando())
        DBNavigator->btnClick(B::Cancel);
    lineasAlGrid();
    if (!ModoLista())
        btnListaClick();
    setWindowState(Qt::WindowNoState);
}

// Toggles the header between list and record. Going to the record sets Estado 0 and puts the focus
// in the search box, ready to look up another document; going back sets Estado 1 and returns to
// the grid.
void TfrmMaestraMD::btnListaClick() {
    if (ModoLista()) {
        ponerModo(false);
        m_enc->PonerEstado(0);
        // The lines are refreshed only if there is a header dataset that is not inserting and the
        // current line has a code; a new header has no stored lines to read, and a blank code box
        // means no line to refresh.
        if (const data::ClientDataSet* ds = DataSet();
            ds && ds->state() != data::State::Insert && !EdCampo1De->text().trimmed().isEmpty())
            DBNavigatorDe->btnClick(ui::NavigateButton::Refresh);
        EdBuscar->clear();
        enfocarBusqueda();
    } else {
        ponerModo(true);
        m_enc->PonerEstado(1);
        volverAlGrid();
    }
}

void TfrmMaestraMD::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    m_enc->ExigirClave(boton, true);
    m_enc->EnfocarClaveAntes(boton);
}

// Follows the navigator's action. Insert and Edit open the record if needed, lock the tabs and
// commands and give the code box the focus; any other button on a shown record unlocks them and
// sets Estado 0.
void TfrmMaestraMD::DBNavigatorClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    if (boton == B::Insert || boton == B::Edit) {
        paginas->setEnabled(false);
        pnOpciones->setEnabled(false);
        if (ModoLista())
            ponerModo(false);
        m_enc->PonerEstado(1);
        // While fields are being filled in, the form's keys must not see what is typed first.
        m_keyPreview = false;
        bbtnBuscar->setDefault(false);
        EdCampo1->setFocus();
        m_enc->HabilitarBusqueda(false);
    } else if (ModoLista()) {
        m_keyPreview = true;
    } else {
        lineasAlGrid();
        paginas->setEnabled(true);
        pnOpciones->setEnabled(true);
        m_enc->PonerEstado(0);
        m_enc->HabilitarBusqueda(true);
    }
    if (ModoLista())
        return;
    // After Insert or Edit the search has just been disabled, so this is skipped and the focus
    // stays on EdCampo1.
    if (EdBuscar->isEnabled())
        enfocarBusqueda();
    if (boton == B::Post || boton == B::Cancel || boton == B::Refresh) {
        // Set before paginasEnter moves the focus. enfocarBusqueda has just made the flag false
        // through its FocusIn; with true here, the FocusIn on the lines gives entra = false and
        // paginasEnter is not run a second time.
        m_enLineas = true;
        paginasEnter();
    }
}

bool TfrmMaestraMD::FormKeyDown(QKeyEvent* tecla) {
    return (ModoLista() && TeclaDeLista(
                               tecla, [this] { btnListaClick(); }, [this] { close(); })) ||
           Teclas_Comunes(tecla);
}

// Starts a search from a typed character in list mode only; with a record shown the character is
// left to the focused widget.
bool TfrmMaestraMD::FormKeyPress(QKeyEvent* tecla) {
    return ModoLista() && m_enc->EmpezarBusqueda(tecla, u"*%", [this] { enfocarBusqueda(); });
}

// Turns the form's keys off so that typed characters go to the box. With a record shown, the lines
// tab also comes to the front in its grid, since a search here is about to change the document.
void TfrmMaestraMD::EdBuscarEnter() {
    m_keyPreview = false;
    bbtnBuscar->setDefault(true);
    if (!ModoLista()) {
        paginas->setCurrentWidget(pagina1);
        lineasAlGrid();
    }
}

void TfrmMaestraMD::EdBuscarExit() {
    bbtnBuscar->setDefault(false);
    // The form's keys come back in list mode or on an idle record. They stay off when the box is
    // left for a record being edited, where the fields need the keys.
    if (ModoLista() || !m_enc->Editando())
        m_keyPreview = true;
}

bool TfrmMaestraMD::EdBuscarKeyDown(QKeyEvent* tecla) {
    return m_enc->TeclaDeBusqueda(
               tecla, [this] { volverAlGrid(); }, [this] { btnListaClick(); }) ||
           Teclas_Comunes(tecla);
}

// A true from EditarOFiltrar ends the click with the focus where it was put. Otherwise the search
// text is cleared, and the focus goes to the grid in list mode or back to the box with a record
// shown.
void TfrmMaestraMD::bbtnBuscarClick() {
    if (m_enc->EditarOFiltrar([this](const QString& texto) { return AplicarFiltro(texto); }))
        return;
    if (ModoLista()) {
        volverAlGrid();
    } else {
        EdBuscar->clear();
        EdBuscar->setFocus();
    }
}

void TfrmMaestraMD::cboxBuscarClick() {
    m_enc->Ordenar();
    if (ModoLista())
        DBGdDatos->setFocus();
    else
        enfocarBusqueda();
}

// Any result other than Ninguna means the key is used up. Accion in list mode also returns to the
// grid, so the user can go on moving through the rows.
bool TfrmMaestraMD::Teclas_Comunes(QKeyEvent* tecla) {
    const TListaBusqueda::Tecla hecho = m_enc->TeclaComun(tecla);
    if (hecho == TListaBusqueda::Tecla::Accion && ModoLista())
        volverAlGrid();
    return hecho != TListaBusqueda::Tecla::Ninguna;
}

// Keeps the focus out of the fields of an idle record by sending it to the search box. Estado is 1
// while inserting or editing, which lets the fields keep it; PnBarra is disabled while a line is
// being changed, and then nothing moves.
void TfrmMaestraMD::ScBoxDatosEnter() {
    if (!ModoLista() && m_enc->Estado() == 0 && PnBarra->isEnabled())
        enfocarBusqueda();
}

void TfrmMaestraMD::PnBarraEnter() {
    resaltar(false);
}

bool TfrmMaestraMD::DBGdDatosKeyDown(QKeyEvent* tecla) {
    if (tecla->key() != Qt::Key_Space)
        return false;
    // Opened from the keyboard there is no pointer position to use, so the menu appears at the
    // centre of the grid.
    DBGdDatos->showPopupMenu(DBGdDatos->mapToGlobal(DBGdDatos->rect().center()));
    return true;
}

void TfrmMaestraMD::btnGridExcelClick() {
    // The question is asked before the export starts and its answer becomes conDetalles, so a "no"
    // still runs the export, with conDetalles false.
    if (const Exportador& exportar = exportadorDocumento())
        exportar(*this, interaction::service().confirm(QStringLiteral("Exportar los Respectivos Detalles"),
                                                       interaction::Button::No));
}

// Runs when the focus comes into the tabs from elsewhere, and after the header is saved, cancelled
// or refreshed. It chooses the landing place itself: the grid in list mode, else the search box of
// the tab in front.
void TfrmMaestraMD::paginasEnter() {
    resaltar(true);
    m_keyPreview = false;
    bbtnBuscar->setDefault(false);
    // areaDe knows only the extra tabs, so for pagina1 it gives null and the lines are handled
    // below.
    if (TListaBusqueda* area = areaDe(paginas->currentWidget())) {
        EnfocarArea(*area);
        return;
    }
    if (ModoListaDe())
        DBGdDatosDe->setFocus();
    else
        enfocarBusquedaDe();
}

void TfrmMaestraMD::btnListaDeClick() {
    if (ModoListaDe()) {
        m_det->PonerModo(false);
        m_det->PonerEstado(0);
        EdBuscarDe->clear();
        enfocarBusquedaDe();
    } else {
        lineasAlGrid();
        paginas->setEnabled(true);
        pnOpciones->setEnabled(true);
        DBGdDatosDe->setFocus();
    }
}

// A line needs a header: with a blank header code the user is warned and the throw stops the
// navigator before the dataset is touched. EnfocarClaveAntes comes last so that a refused action
// never reaches it.
void TfrmMaestraMD::DBNavigatorDeBeforeAction(ui::NavigateButton boton) {
    m_det->ExigirClave(boton, false);
    if (EdCampo1->text().trimmed().isEmpty()) {
        interaction::service().warning(kSinEncabezado);
        throw data::Abort();
    }
    m_det->EnfocarClaveAntes(boton);
}

void TfrmMaestraMD::DBNavigatorDeClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    // Insert and Edit lock the header only when the navigator shows that button. For every other
    // button the loop below does the opposite and enables the header and commands again.
    const bool bloquea = (boton == B::Insert || boton == B::Edit) && DBNavigatorDe->isButtonVisible(boton);
    for (QWidget* w : {PnBarra, ScBoxDatos, pnOpciones})
        w->setEnabled(!bloquea);
    if (bloquea) {
        if (ModoListaDe())
            m_det->PonerModo(false);
        m_det->PonerEstado(1);
        EdCampo1De->setFocus();
        m_det->HabilitarBusqueda(false);
    } else if (!ModoListaDe()) {
        m_det->PonerEstado(0);
        m_det->HabilitarBusqueda(true);
    }
    // Skipped during an insert or edit, when the search is disabled, and while the lines tab is
    // not on screen.
    if (!ModoListaDe() && EdBuscarDe->isEnabled() && EdBuscarDe->isVisible())
        enfocarBusquedaDe();
    // The article box takes the focus over from EdCampo1De. On Insert the box and its labels are
    // emptied by hand, or they would still show the previous line's article; on Edit they keep
    // their text.
    if (m_articuloDe && (boton == B::Insert || boton == B::Edit)) {
        if (boton == B::Insert) {
            m_articuloDe->clear();
            for (QLabel* etiqueta : std::as_const(m_etiquetasArticuloDe))
                etiqueta->clear();
        }
        m_articuloDe->setFocus();
    }
}

// Names the box that DBNavigatorDeClick focuses on Insert and Edit, with the labels it clears on
// Insert. With a null box the focus stays on the line's code field.
void TfrmMaestraMD::CajaArticuloDe(QLineEdit* caja, const QList<QLabel*>& etiquetas) {
    m_articuloDe = caja;
    m_etiquetasArticuloDe = etiquetas;
}

void TfrmMaestraMD::EnfocarLista() {
    if (ModoLista())
        DBGdDatos->setFocus();
    else
        EdBuscar->setFocus();
}

// Moves the focus away and back on purpose: setFocus on a widget that already has it sends no
// event, while this detour makes the enter and exit handlers run again.
void TfrmMaestraMD::EnfocarBuscando() {
    if (ModoLista()) {
        EdBuscar->setFocus();
        DBGdDatos->setFocus();
    } else {
        bbtnBuscar->setFocus();
        EdBuscar->setFocus();
    }
}

void TfrmMaestraMD::EnfocarLineas() {
    if (ModoListaDe())
        DBGdDatosDe->setFocus();
    else
        EdBuscarDe->setFocus();
}

// Puts the focus in place first, because nothing after the throw runs. The data::Abort leaves
// through the caller, so code after a call to this method is never reached.
void TfrmMaestraMD::RehusarCabecera() {
    EnfocarLista();
    throw data::Abort();
}

void TfrmMaestraMD::RehusarLinea() {
    EnfocarLineas();
    throw data::Abort();
}

// Return switches between grid and record as the list button does, and Escape leaves the lines for
// the header's search box. The Ctrl+J and Ctrl+K pair is tried before the shared keys.
bool TfrmMaestraMD::DBGdDatosDeKeyDown(QKeyEvent* tecla) {
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        btnListaDeClick();
        return true;
    }
    if (tecla->key() == Qt::Key_Escape) {
        enfocarBusqueda();
        return true;
    }
    return teclasBusquedaLineas(tecla) || Teclas_ComunesDe(tecla);
}

// Presses the previous or next button instead of searching here, so a disabled button makes the
// shortcut do nothing; the key is used up all the same.
bool TfrmMaestraMD::teclasBusquedaLineas(QKeyEvent* tecla) {
    if (!conControl(tecla, Qt::Key_J) && !conControl(tecla, Qt::Key_K))
        return false;
    (tecla->key() == Qt::Key_J ? btnAntBusqueda : btnSigBusqueda)->click();
    return true;
}

bool TfrmMaestraMD::DBGdDatosDeKeyPress(QKeyEvent* tecla) {
    return m_det->EmpezarBusqueda(tecla, u"%", [this] { enfocarBusquedaDe(); });
}

void TfrmMaestraMD::EdBuscarDeEnter() {
    bbtnBuscarDe->setDefault(true);
}

bool TfrmMaestraMD::EdBuscarDeKeyDown(QKeyEvent* tecla) {
    const auto alGrid = [this] {
        EdBuscarDe->clear();
        DBGdDatosDe->setFocus();
    };
    return m_det->TeclaDeBusqueda(tecla, alGrid, [this] { btnListaDeClick(); }) || teclasBusquedaLineas(tecla) ||
           Teclas_ComunesDe(tecla);
}

void TfrmMaestraMD::bbtnBuscarDeClick() {
    if (m_det->EditarOFiltrar([this](const QString& texto) { return AplicarFiltroDe(texto); }))
        return;
    EdBuscarDe->clear();
    if (ModoListaDe())
        DBGdDatosDe->setFocus();
    else
        EdBuscarDe->setFocus();
}

bool TfrmMaestraMD::Teclas_ComunesDe(QKeyEvent* tecla) {
    const TListaBusqueda::Tecla hecho = m_det->TeclaComun(tecla);
    if (hecho == TListaBusqueda::Tecla::Accion && ModoListaDe()) {
        EdBuscarDe->clear();
        DBGdDatosDe->setFocus();
    }
    return hecho != TListaBusqueda::Tecla::Ninguna;
}

void TfrmMaestraMD::CboxBuscarDeClick() {
    m_det->Ordenar();
    // The order changes in any case, but the focus moves only if the tabs can take it: they are
    // hidden while the header shows its list and disabled while it is being edited.
    if (!paginas->isEnabled() || !paginas->isVisible())
        return;
    if (ModoListaDe())
        DBGdDatosDe->setFocus();
    else
        enfocarBusquedaDe();
}

void TfrmMaestraMD::ScBoxDatosDeEnter() {
    if (!ModoListaDe() && m_det->Estado() == 0)
        enfocarBusquedaDe();
}

// While the header is being changed its own box keys go first. An empty optional means they have
// no opinion and the usual field keys follow; a contained false ends the search here and lets the
// widget have the key.
bool TfrmMaestraMD::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (m_cabecera && Editando())
        if (const std::optional<bool> tomada = TeclaDeCabecera(campo, tecla, *m_cabecera))
            return *tomada;
    return m_enc->TeclaDeCampo(campo, tecla);
}

bool TfrmMaestraMD::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Return in the last field of a line saves it through the navigator. Being tested first, it
    // also wins if that last field is the article box itself.
    if (m_teclasArticulo && m_teclasArticulo->Ultima && campo == m_teclasArticulo->Ultima && EditandoDe() &&
        EsRetorno(tecla)) {
        DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        return true;
    }
    // In the article box Space calls Elegir instead of typing a blank. Return moves to the next
    // field only if Salida() gives true; otherwise the focus stays, and the key is used up either
    // way.
    if (m_teclasArticulo && campo == m_articuloDe && EditandoDe()) {
        if (tecla->key() == Qt::Key_Space) {
            m_teclasArticulo->Elegir();
            return true;
        }
        if (EsRetorno(tecla)) {
            if (m_teclasArticulo->Salida())
                m_teclasArticulo->Siguiente->setFocus();
            return true;
        }
    }
    return m_det->TeclaDeCampo(campo, tecla);
}

// Builds one more tab with the same bar and panel as the lines and wires it to the Area handlers.
// The suffix is added to the object names so that they differ from one tab to the next.
TListaBusqueda& TfrmMaestraMD::AgregarAreaDetalle(QWidget* pagina, const QString& titulo, const QString& sufijo,
                                                  const QString& nombreColumna, const QString& etiquetaClave) {
    paginas->addTab(pagina, titulo);
    auto* capas = new QVBoxLayout(pagina);
    auto* barra = new QWidget(pagina);
    barra->setObjectName(QStringLiteral("pnBarra") + sufijo);
    auto* panel = new QWidget(pagina);
    panel->setObjectName(QStringLiteral("ScBoxDatos") + sufijo);
    // The callback is empty because this tab's ordering and focus are handled by the connection to
    // the combo's activated signal further down.
    auto lista = std::make_unique<TListaBusqueda>(barra, panel, sufijo, nombreColumna, etiquetaClave, [] {});
    TListaBusqueda& area = *lista;
    area.Navegador->setHint(ui::NavigateButton::Refresh, QStringLiteral("Refrescar"));
    barra->setAutoFillBackground(true);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(2, 2, 2, 2);
    auto* buscar = new QLabel(QStringLiteral("Buscar"), barra);
    buscar->setObjectName(QStringLiteral("Label3") + sufijo);
    auto* por = new QLabel(QStringLiteral("Por"), barra);
    por->setObjectName(QStringLiteral("Label4") + sufijo);
    for (QWidget* w : std::initializer_list<QWidget*>{area.Navegador, area.BotonLista, buscar, area.Busca, por,
                                                      area.Columna, area.Buscar})
        fila->addWidget(w, w == area.Busca ? 1 : 0);
    capas->addWidget(barra);
    capas->addWidget(panel, 1);
    // Moving the unique_ptr does not move the component, and neither does later growth of m_areas,
    // so the area reference held by the lambdas and given to the caller stays valid.
    m_areas.emplace_back(pagina, std::move(lista));
    area.Navegador->beforeAction = [this, &area](ui::NavigateButton b) { AreaBeforeAction(area, b); };
    connect(area.Navegador, &ui::DBNavigator::clicked, this,
            [this, &area](ui::NavigateButton b) { AreaClick(area, b); });
    connect(area.BotonLista, &QToolButton::clicked, this, [this, &area] { AreaListaClick(area); });
    connect(area.Buscar, &QPushButton::clicked, this, [this, &area] { AreaBuscarClick(area); });
    connect(area.Grid, &QAbstractItemView::doubleClicked, this, [this, &area] { AreaListaClick(area); });
    connect(area.Columna, &QComboBox::activated, this, [this, &area] {
        area.Ordenar();
        if (paginas->isEnabled() && paginas->isVisible())
            EnfocarArea(area);
    });
    return area;
}

void TfrmMaestraMD::EnlazarArea(TListaBusqueda& area, data::DataSource* fuente, const QString& campoCodigo) {
    area.Enlazar(fuente, campoCodigo);
    connect(fuente, &data::DataSource::stateChanged, this, [this, &area] {
        // A disabled search box is the mark that AreaClick locked the window for this tab. Testing
        // it keeps ordinary state changes, with no edit before them, from unlocking anything.
        if (!area.Editando() && !area.Busca->isEnabled())
            LiberarArea(area);
    });
}

// Adds the lines' own tab, which is not in m_areas, to the lookup of areaDe. A widget that belongs
// to no tab gives null.
TListaBusqueda* TfrmMaestraMD::AreaDePagina(const QWidget* pagina) const {
    if (pagina == pagina1)
        return m_det.get();
    return areaDe(pagina);
}

// Accepts the page itself or a widget inside it, since paginasEnter passes the page and
// eventFilter the focused widget. A null widget gives null.
TListaBusqueda* TfrmMaestraMD::areaDe(const QWidget* w) const {
    for (const auto& [pagina, area] : m_areas)
        if (w && DentroDe(w, pagina))
            return area.get();
    return nullptr;
}

void TfrmMaestraMD::EnfocarArea(TListaBusqueda& area) {
    if (area.EnLista()) {
        area.Grid->setFocus();
    } else {
        area.Busca->setFocus();
        area.Buscar->setDefault(true);
    }
}

// Undoes the lock of AreaClick. Estado goes to 0 only when a record is shown, as a list keeps 1.
// It can run from both the state change and the navigator's click for one save, and the second run
// changes nothing.
void TfrmMaestraMD::LiberarArea(TListaBusqueda& area) {
    for (QWidget* w : {PnBarra, ScBoxDatos, pnOpciones})
        w->setEnabled(true);
    if (!area.EnLista())
        area.PonerEstado(0);
    area.HabilitarBusqueda(true);
}

void TfrmMaestraMD::AreaBeforeAction(TListaBusqueda& area, ui::NavigateButton boton) {
    area.ExigirClave(boton, false);
    if (EdCampo1->text().trimmed().isEmpty()) {
        interaction::service().warning(kSinEncabezado);
        throw data::Abort();
    }
    area.EnfocarClaveAntes(boton);
}

void TfrmMaestraMD::AreaClick(TListaBusqueda& area, ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    // Looks at the dataset as well as the button: an Insert or Edit that did not leave the record
    // in editing falls through and unlocks the window instead of locking it.
    if ((boton == B::Insert || boton == B::Edit) && area.Editando()) {
        for (QWidget* w : {PnBarra, ScBoxDatos, pnOpciones})
            w->setEnabled(false);
        if (area.EnLista())
            area.PonerModo(false);
        area.PonerEstado(1);
        area.Clave->setFocus();
        area.HabilitarBusqueda(false);
        return;
    }
    LiberarArea(area);
    if (!area.EnLista() && area.Busca->isEnabled() && area.Busca->isVisible())
        EnfocarArea(area);
}

// Toggles the tab between grid and record. The mode is changed before EnfocarArea is called, since
// that reads it to choose between the grid and the search box.
void TfrmMaestraMD::AreaListaClick(TListaBusqueda& area) {
    area.Busca->clear();
    if (area.EnLista()) {
        area.PonerModo(false);
        area.PonerEstado(0);
    } else {
        area.PonerModo(true);
        area.PonerEstado(1);
        paginas->setEnabled(true);
    }
    EnfocarArea(area);
}

bool TfrmMaestraMD::AreaFiltro(TListaBusqueda& area, const QString& texto) {
    return area.AplicarFiltro(texto, MensajeNoEncontradoDe);
}

void TfrmMaestraMD::AreaBuscarClick(TListaBusqueda& area) {
    if (area.EditarOFiltrar([this, &area](const QString& texto) { return AreaFiltro(area, texto); }))
        return;
    area.Busca->clear();
    EnfocarArea(area);
}

bool TfrmMaestraMD::Teclas_ComunesArea(TListaBusqueda& area, QKeyEvent* tecla) {
    const TListaBusqueda::Tecla hecho = area.TeclaComun(tecla);
    if (hecho == TListaBusqueda::Tecla::Accion && area.EnLista()) {
        area.Busca->clear();
        area.Grid->setFocus();
    }
    return hecho != TListaBusqueda::Tecla::Ninguna;
}

bool TfrmMaestraMD::AreaGridKeyDown(TListaBusqueda& area, QKeyEvent* tecla) {
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        AreaListaClick(area);
        return true;
    }
    if (tecla->key() == Qt::Key_Escape) {
        enfocarBusqueda();
        return true;
    }
    // Extra tabs have no separate key-press handler, so the start of a search is tried here, after
    // the shared keys have had their chance.
    return Teclas_ComunesArea(area, tecla) ||
           area.EmpezarBusqueda(tecla, u"", [this, &area] { area.Busca->setFocus(); });
}

bool TfrmMaestraMD::AreaBuscarKeyDown(TListaBusqueda& area, QKeyEvent* tecla) {
    const auto alGrid = [&area] {
        area.Busca->clear();
        area.Grid->setFocus();
    };
    return area.TeclaDeBusqueda(tecla, alGrid, [this, &area] { AreaListaClick(area); }) ||
           Teclas_ComunesArea(area, tecla);
}

bool TfrmMaestraMD::CampoAreaKeyDown(TListaBusqueda& area, QWidget* campo, QKeyEvent* tecla) {
    return area.TeclaDeCampo(campo, tecla);
}

// Gives focus changes and keys to the handler of the part they fall in. Returning true swallows a
// key; false lets the widget process it as usual. Focus events are only observed and still reach
// their widget.
bool TfrmMaestraMD::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // isAncestorOf is true only within the same window, so keys in a dialog or menu opened from
    // here are left alone.
    if (!w || !isVisible() || !isAncestorOf(w))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        const bool lineas = DentroDe(w, paginas);
        const bool entra = lineas && !m_enLineas;
        // Stored before any handler runs. paginasEnter moves the focus and so re-enters this
        // filter; by then the flag is true, entra is false and it does not call itself again.
        m_enLineas = lineas;
        if (DentroDe(w, PnBarra))
            PnBarraEnter();
        else if (!lineas)
            resaltar(false);
        if (w == EdBuscar)
            EdBuscarEnter();
        else if (w == EdBuscarDe)
            EdBuscarDeEnter();
        // Entering the tabs takes precedence over the field handlers: a first click on a line's
        // field goes through paginasEnter, and ScBoxDatosDeEnter applies only to moves made once
        // inside.
        if (entra)
            paginasEnter();
        else if (DentroDe(w, pnCampos))
            ScBoxDatosEnter();
        else if (DentroDe(w, pnCamposDe))
            ScBoxDatosDeEnter();
    } else if (event->type() == QEvent::FocusOut && w == EdBuscar) {
        EdBuscarExit();
    } else if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // The window's own keys come before everything else, wherever the focus is, and are told
        // whether a header, line or extra record is being changed.
        if (m_teclas.Tecla(tecla, Editando() || EditandoDe() || editandoArea()))
            return true;
        if (w == EdBuscar)
            return EdBuscarKeyDown(tecla);
        if (w == EdBuscarDe)
            return EdBuscarDeKeyDown(tecla);
        // Keys in an extra tab end here in every case, so they never reach the header or line
        // handlers below.
        if (TListaBusqueda* area = areaDe(w)) {
            if (w == area->Busca)
                return AreaBuscarKeyDown(*area, tecla);
            if (w == area->Grid)
                return AreaGridKeyDown(*area, tecla);
            if (DentroDe(w, area->Campos))
                return CampoAreaKeyDown(*area, w, tecla);
            return QWidget::eventFilter(watched, event);
        }
        // With m_keyPreview on, the form sees the key before the focused widget does. The tabs are
        // left out, as their grids and boxes have keys of their own.
        if (m_keyPreview && !DentroDe(w, paginas) && (FormKeyDown(tecla) || FormKeyPress(tecla)))
            return true;
        if (w == DBGdDatos)
            return DBGdDatosKeyDown(tecla);
        if (w == DBGdDatosDe)
            return DBGdDatosDeKeyDown(tecla) || DBGdDatosDeKeyPress(tecla);
        if (DentroDe(w, pnCampos))
            return CampoKeyDown(w, tecla);
        if (DentroDe(w, pnCamposDe))
            return CampoDeKeyDown(w, tecla);
    }
    return QWidget::eventFilter(watched, event);
}
