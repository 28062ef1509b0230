/*
 * Runs a dialog over a data set that is either in list mode, working from the grid, or in record
 * mode, working from the search box and the fields. A single TListaBusqueda holds the widgets and
 * the search, while this class decides the mode, the focus and m_keyPreview, which says whether
 * keys are tried as window shortcuts before the focused widget gets them. Keys and focus changes
 * arrive through an event filter on the application, which passes them to the handlers in a fixed
 * order. Each showing begins in list mode, and closing cancels an open edit first.
 */
#include "app/U_Maestra.h"

#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

TfrmMaestra::TfrmMaestra(TGlobalC& global, QWidget* parent)
    : QDialog(parent), interaction::WidgetView(static_cast<QWidget&>(*this)), m_global(global) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);

    // These two containers must exist before m_lista, which receives them in its constructor.
    PnBarra = new QWidget(this);
    PnBarra->setObjectName(QStringLiteral("PnBarra"));
    ScBoxDatos = new QWidget(this);
    ScBoxDatos->setObjectName(QStringLiteral("ScBoxDatos"));
    m_lista = std::make_unique<TListaBusqueda>(PnBarra, ScBoxDatos, QString(), QStringLiteral("cboxBuscar"),
                                               QStringLiteral("Código"), [this] { cboxBuscarClick(); });
    // These members only point at widgets that m_lista provides, so the code below can lay them
    // out and connect them directly.
    DBNavigator = m_lista->Navegador;
    btnLista = m_lista->BotonLista;
    EdBuscar = m_lista->Busca;
    cboxBuscar = m_lista->Columna;
    bbtnBuscar = m_lista->Buscar;
    DBGdDatos = m_lista->Grid;
    pnCampos = m_lista->Campos;
    EdCampo1 = m_lista->Clave;
    btnExporta = BotonDeBarra(PnBarra, QStringLiteral("btnExporta"), QStringLiteral("Exportar (TAB)"),
                              QStyle::SP_DialogOkButton);
    GridExcel = BotonDeBarra(PnBarra, QStringLiteral("GridExcel"), QString(), QStyle::SP_DriveFDIcon);
    lblBuscar = new QLabel(QStringLiteral("Filtrar"), PnBarra);
    lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
    Label2 = new QLabel(QStringLiteral("Por"), PnBarra);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* barra = new QHBoxLayout(PnBarra);
    barra->setContentsMargins(2, 2, 2, 2);
    // Only the search box has a stretch factor, so it takes the spare width of the bar.
    for (QWidget* w : std::initializer_list<QWidget*>{DBNavigator, btnLista, btnExporta, GridExcel, lblBuscar, EdBuscar,
                                                      Label2, cboxBuscar, bbtnBuscar})
        barra->addWidget(w, w == EdBuscar ? 1 : 0);
    raiz->addWidget(PnBarra);

    lbltitulo = new QLabel(QStringLiteral("Modo Filtrado"), this);
    lbltitulo->setObjectName(QStringLiteral("lbltitulo"));
    raiz->addWidget(lbltitulo);

    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    DBGdDatos->setPopupMenu(popMenu);
    raiz->addWidget(ScBoxDatos, 1);

    connect(btnLista, &QToolButton::clicked, this, [this] { btnListaClick(); });
    connect(btnExporta, &QToolButton::clicked, this, [this] { btnExportaClick(); });
    connect(GridExcel, &QToolButton::clicked, this, [this] { GridExcelClick(); });
    connect(bbtnBuscar, &QPushButton::clicked, this, [this] { bbtnBuscarClick(); });
    connect(cboxBuscar, &QComboBox::activated, this, [this] { cboxBuscarClick(); });
    connect(DBGdDatos, &QAbstractItemView::doubleClicked, this, [this] { DBGdDatosDblClick(); });
    // The navigator is hooked twice: this function is its beforeAction, and the clicked signal
    // below leads to DBNavigatorClick, which adapts mode and focus.
    DBNavigator->beforeAction = [this](ui::NavigateButton b) { DBNavigatorBeforeAction(b); };
    connect(DBNavigator, &ui::DBNavigator::clicked, this, [this](ui::NavigateButton b) { DBNavigatorClick(b); });
    // Installed on the application, so events of other windows come through too; eventFilter must
    // drop them.
    qApp->installEventFilter(this);

    // The size is fixed first because Centrar computes from width() and height().
    setFixedSize(720, 480);
    Centrar();
}

void TfrmMaestra::Centrar() {
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->geometry();
        // On a 1920 by 1080 screen the 720 by 480 window goes to 600, 300: 960 minus 360 and 540
        // minus 240.
        move(qRound(area.width() / 2.0 - width() / 2.0), qRound(area.height() / 2.0 - height() / 2.0));
    }
}

TfrmMaestra::~TfrmMaestra() {
    // Done first, so that no event is filtered through this object while its members are being
    // destroyed.
    qApp->removeEventFilter(this);
}

void TfrmMaestra::Enlazar(data::DataSource* fuente, const QString& campoCodigo) {
    m_lista->Enlazar(fuente, campoCodigo);
}

void TfrmMaestra::ColumnasBusqueda(const QList<TColumnaBusqueda>& columnas) {
    m_lista->ColumnasBusqueda(columnas);
}

void TfrmMaestra::AgregarCampo(const QString& etiqueta, QWidget* campo) {
    m_lista->AgregarCampo(etiqueta, campo);
}

data::ClientDataSet* TfrmMaestra::DataSet() const {
    return m_lista->DataSet();
}

bool TfrmMaestra::Editando() const {
    return m_lista->Editando();
}

bool TfrmMaestra::ModoLista() const {
    return m_lista->EnLista();
}

void TfrmMaestra::setTitulo(const QString& titulo) {
    // The plain title is kept apart from the label, which AplicarFiltro may overwrite and
    // QuitarFiltro restores from here.
    m_titulo = titulo;
    lbltitulo->setText(titulo);
}

void TfrmMaestra::volverAlGrid() {
    m_keyPreview = true;
    m_lista->VolverAlGrid();
}

void TfrmMaestra::EnfocarLista() {
    if (ModoLista())
        DBGdDatos->setFocus();
    else
        EdBuscar->setFocus();
}

// Does not return: after placing the focus it throws data::Abort, so nothing after the call runs
// in the caller.
void TfrmMaestra::RehusarRegistro() {
    EnfocarLista();
    throw data::Abort();
}

void TfrmMaestra::enfocarBusqueda() {
    EdBuscar->setFocus();
    // Called directly because setFocus sends no FocusIn when the box already has the focus. The
    // key preview and default button are thus set in that case too.
    EdBuscarEnter();
}

void TfrmMaestra::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a showing made by the program resets the mode and the search; one that comes from the
    // window system keeps them.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMaestra::FormShow() {
    m_lista->PonerModo(true);
    m_lista->PonerEstado(1);
    EdBuscar->clear();
    m_keyPreview = true;
    DBGdDatos->setFocus();
}

void TfrmMaestra::done(int result) {
    FormClose();
    QDialog::done(result);
}

// The cancel comes before the change of mode, so that the return to the list is not attempted with
// an edit still open.
void TfrmMaestra::FormClose() {
    if (Editando())
        DBNavigator->btnClick(ui::NavigateButton::Cancel);
    if (!ModoLista())
        btnListaClick();
}

// Switches between the modes. Leaving the list empties the search box and puts the focus there,
// which turns the key preview off; returning goes through volverAlGrid, which turns it on again.
void TfrmMaestra::btnListaClick() {
    if (ModoLista()) {
        m_lista->PonerModo(false);
        m_lista->PonerEstado(0);
        EdBuscar->clear();
        enfocarBusqueda();
    } else {
        m_lista->PonerModo(true);
        m_lista->PonerEstado(1);
        volverAlGrid();
    }
}

void TfrmMaestra::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    m_lista->ExigirClave(boton, true);
    m_lista->EnfocarClaveAntes(boton);
}

void TfrmMaestra::DBNavigatorClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    // Inserting or editing moves to record mode and gives the keyboard to the fields: the preview
    // goes off, Enter no longer triggers the search button and the search is disabled. Another
    // action in list mode only restores the preview; in record mode it makes the search available
    // again.
    if (boton == B::Insert || boton == B::Edit) {
        if (ModoLista())
            m_lista->PonerModo(false);
        m_lista->PonerEstado(1);
        m_keyPreview = false;
        bbtnBuscar->setDefault(false);
        m_lista->HabilitarBusqueda(false);
        EdCampo1->setFocus();
    } else if (ModoLista()) {
        m_keyPreview = true;
    } else {
        m_lista->PonerEstado(0);
        m_lista->HabilitarBusqueda(true);
        m_keyPreview = true;
    }
    // After an insert or edit the disabled search box fails this test, so the focus stays on
    // EdCampo1. After other actions in record mode the box gets the focus, and enfocarBusqueda
    // turns the preview just set back off.
    if (!ModoLista() && EdBuscar->isEnabled())
        enfocarBusqueda();
}

// The list keys, with their two actions of switching mode and closing, count only in list mode and
// go first; a key they take is not offered to Teclas_Comunes.
bool TfrmMaestra::FormKeyDown(QKeyEvent* tecla) {
    return (ModoLista() && TeclaDeLista(
                               tecla, [this] { btnListaClick(); }, [this] { reject(); })) ||
           Teclas_Comunes(tecla);
}

bool TfrmMaestra::FormKeyPress(QKeyEvent* tecla) {
    return ModoLista() && m_lista->EmpezarBusqueda(tecla, u"*%", [this] { enfocarBusqueda(); });
}

// While the search box has the focus its keys belong to the text, and Enter presses the search
// button.
void TfrmMaestra::EdBuscarEnter() {
    m_keyPreview = false;
    bbtnBuscar->setDefault(true);
}

void TfrmMaestra::EdBuscarExit() {
    // In record mode the preview stays off, so keys typed in a field go on to CampoKeyDown.
    if (ModoLista())
        m_keyPreview = true;
}

// The search gets the key first, with two ways out: back to the grid or a change of mode. What it
// leaves goes to Teclas_Comunes, which refuses it while the box holds text.
bool TfrmMaestra::EdBuscarKeyDown(QKeyEvent* tecla) {
    return m_lista->TeclaDeBusqueda(
               tecla, [this] { volverAlGrid(); }, [this] { btnListaClick(); }) ||
           Teclas_Comunes(tecla);
}

void TfrmMaestra::bbtnBuscarClick() {
    // AplicarFiltro is passed as a callback, so EditarOFiltrar decides whether it runs. A true
    // result ends the click here, with the focus left alone.
    if (m_lista->EditarOFiltrar([this](const QString& texto) { return AplicarFiltro(texto); }))
        return;
    if (ModoLista()) {
        volverAlGrid();
    } else {
        EdBuscar->clear();
        enfocarBusqueda();
    }
}

bool TfrmMaestra::AplicarFiltro(const QString& texto) {
    // When the filter is not applied the title stays as it was. When it is, the title describes
    // the search in list mode only.
    if (!m_lista->AplicarFiltro(texto, MensajeNoEncontrado))
        return false;
    if (ModoLista())
        lbltitulo->setText(m_lista->Busqueda().Titulo(m_titulo));
    return true;
}

void TfrmMaestra::QuitarFiltro() {
    m_lista->QuitarFiltro();
    lbltitulo->setText(m_titulo);
}

void TfrmMaestra::cboxBuscarClick() {
    m_lista->Ordenar();
    if (ModoLista())
        DBGdDatos->setFocus();
    else
        enfocarBusqueda();
}

void TfrmMaestra::elegirColumna(int indice) {
    m_lista->ElegirColumna(indice);
}

bool TfrmMaestra::Teclas_Comunes(QKeyEvent* tecla) {
    // With text in the search box no shortcut applies here, so F12 and Tab, for example, are left
    // to their usual handling.
    if (!EdBuscar->text().trimmed().isEmpty())
        return false;
    switch (tecla->key()) {
    case Qt::Key_F12:
        DBNavigator->btnClick(ui::NavigateButton::Refresh);
        break;
    case Qt::Key_Tab:
        btnExporta->click();
        break;
    default:
        // A movement key returns at once, without touching the focus. An action only leaves the
        // inner switch and, like F12 and Tab, goes on to the step that returns the focus to the
        // grid in list mode.
        switch (m_lista->TeclaComun(tecla)) {
        case TListaBusqueda::Tecla::Ninguna:
            return false;
        case TListaBusqueda::Tecla::Movimiento:
            return true;
        case TListaBusqueda::Tecla::Accion:
            break;
        }
    }
    if (ModoLista())
        volverAlGrid();
    return true;
}

// In record mode with state 0 the fields are not for typing, so focus entering them is sent back
// to the search box. DBNavigatorClick sets state 1 for an insert or edit, which lets the focus
// stay.
void TfrmMaestra::ScBoxDatosEnter() {
    if (!ModoLista() && m_lista->Estado() == 0 && EdBuscar->isEnabled())
        enfocarBusqueda();
}

bool TfrmMaestra::DBGdDatosKeyDown(QKeyEvent* tecla) {
    if (tecla->key() != Qt::Key_Space)
        return false;
    // Half the grid's size is added to the window's position: a window at 600, 300 with a 700 by
    // 400 grid gives 950, 500.
    DBGdDatos->showPopupMenu(QPoint(x() + DBGdDatos->width() / 2, y() + DBGdDatos->height() / 2));
    return true;
}

QString TfrmMaestra::NombreExportacion() const {
    const QString titulo = windowTitle().trimmed();
    // metaObject() is virtual, so an untitled window derived from this one exports under its own
    // class name if it declares Q_OBJECT.
    return titulo.isEmpty() ? QString::fromLatin1(metaObject()->className()) : titulo;
}

void TfrmMaestra::GridExcelClick() {
    data::ClientDataSet* ds = DataSet();
    if (!ds)
        return;
    TExcel::DesdeVentana([&] { TExcel::ExportarGrid(m_global, *ds, m_lista->ColumnasExcel(), NombreExportacion()); });
}

void TfrmMaestra::btnExportaClick() {
    // The code is stored only when the data set is active and has records and EdCampo1 is bound to
    // a field. Otherwise CodigoSeleccionado keeps its earlier value, and the dialog is accepted
    // all the same.
    if (const data::ClientDataSet* ds = DataSet(); ds && ds->isActive() && !ds->isEmpty()) {
        const int campo = EdCampo1->link().fieldIndex();
        if (campo >= 0)
            m_global.CodigoSeleccionado = ds->value(campo).toString().trimmed();
    }
    accept();
}

// In selection mode a double click chooses the record and closes; otherwise it opens the record
// view.
void TfrmMaestra::DBGdDatosDblClick() {
    if (m_seleccion)
        btnExportaClick();
    else
        btnListaClick();
}

bool TfrmMaestra::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // An empty optional means the heading left the key undecided, and it goes on to m_lista. A
    // contained false is a decision too and is returned as it is.
    if (m_cabecera && Editando())
        if (const std::optional<bool> tomada = TeclaDeCabecera(campo, tecla, *m_cabecera))
            return *tomada;
    return m_lista->TeclaDeCampo(campo, tecla);
}

bool TfrmMaestra::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Passes over objects that are not widgets, widgets of other windows and events that come
    // while this window is hidden.
    if (!w || w->window() != this || !isVisible())
        return QDialog::eventFilter(watched, event);
    // Focus changes are only observed: after the handler they continue to the base class and the
    // widget.
    if (event->type() == QEvent::FocusIn) {
        if (w == EdBuscar)
            EdBuscarEnter();
        else if (DentroDe(w, pnCampos))
            ScBoxDatosEnter();
    } else if (event->type() == QEvent::FocusOut && w == EdBuscar) {
        EdBuscarExit();
    } else if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // The order matters: m_teclas first, then the search box, whose keys skip the window
        // shortcuts, then the shortcuts if the preview is on, and last the grid or the fields.
        // Returning true consumes the key; false lets the widget have it.
        if (m_teclas.Tecla(tecla, Editando()))
            return true;
        if (w == EdBuscar)
            return EdBuscarKeyDown(tecla);
        if (m_keyPreview && (FormKeyDown(tecla) || FormKeyPress(tecla)))
            return true;
        if (w == DBGdDatos)
            return DBGdDatosKeyDown(tecla);
        if (DentroDe(w, pnCampos))
            return CampoKeyDown(w, tecla);
    }
    return QDialog::eventFilter(watched, event);
}
