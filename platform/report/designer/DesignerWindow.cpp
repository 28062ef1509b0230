/*
 * Runs the main window of a report layout editor. Edits from the canvas, the property panel and
 * the toolbars pass through apply(), which compares the document's content before and after a
 * change and pushes an undo command when they differ. Undo and redo put a whole content back
 * through restore(), and refreshView() then redraws the canvas, the panel and the title. Selection
 * and current band live in the canvas, so methods read them from there and hand back a Focus
 * telling what to select next. New and opened layouts enter through setDocument(), which also
 * empties the undo history.
 */
#include "platform/report/designer/DesignerWindow.h"

#include "platform/interaction/Service.h"
#include "platform/report/Error.h"
#include "platform/report/Report.h"
#include "platform/report/designer/BandNames.h"
#include "platform/report/designer/DesignCanvas.h"
#include "platform/report/designer/PropertyPanel.h"
#include "platform/report/designer/Ruler.h"
#include "platform/report/designer/SampleData.h"
#include "platform/report/ui/PreviewDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <memory>

namespace report::designer {

namespace {

// A change of the document: its content before and after, and what was selected each time.
class ContentCommand : public QUndoCommand {
public:
    using Restore = std::function<void(const QByteArray&, bool after)>;

    // Holds two full contents rather than a list of differences, so undoing needs no knowledge of
    // what the change did. QUndoStack::push() calls redo() at once, so the restore callback
    // already runs while the command is being pushed.
    ContentCommand(const QString& text, QByteArray before, QByteArray after, Restore restore)
        : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)), m_restore(std::move(restore)) {}

    // The flag tells the callback which selection goes with the content: false picks the one from
    // before the change, true the one from after it.
    void undo() override { m_restore(m_before, false); }
    void redo() override { m_restore(m_after, true); }

private:
    QByteArray m_before;
    QByteArray m_after;
    Restore m_restore;
};

// The name becomes the action's object name, and the toolbars and the connections find the action
// again by that string, so a renamed row must be renamed there too.
struct ActionRow {
    const char* name;
    QString text;
    QKeySequence keys;
};

const QStringList layoutFilters{QStringLiteral("Diseños de reporte (*.fr3)"), QStringLiteral("Todos los archivos (*)")};

// Sizes are in millimetres: a text is 30 x 5, a barcode 40 x 10, a picture 20 x 20, a line or
// rectangle 30 x 10. The position keeps the default of LayoutObject.
LayoutObject newObject(ObjectKind kind, const FontSpec& font) {
    LayoutObject o;
    o.kind = kind;
    o.font = font;
    o.width = kind == ObjectKind::Barcode ? 40 : kind == ObjectKind::Picture ? 20 : 30;
    o.height = kind == ObjectKind::Text ? 5 : kind == ObjectKind::Picture ? 20 : 10;
    if (kind == ObjectKind::Text)
        o.text = QStringLiteral("Texto");
    // A line is drawn to an end point, not by its width, so it gets one here; resizeSelection()
    // later moves the same x2 and y2.
    if (kind == ObjectKind::Line)
        o.x2 = 30;
    // The single quotes are part of the value itself, not only of the C++ literal.
    if (kind == ObjectKind::Barcode)
        o.value = QStringLiteral("'12345'");
    return o;
}

// Moves the end point together with the corner, so a line keeps its length and slope. Moving x and
// y alone would stretch it.
void shift(LayoutObject& o, QPointF by) {
    o.x += by.x();
    o.y += by.y();
    o.x2 += by.x();
    o.y2 += by.y();
}

} // namespace

// The order of the build calls matters: buildEditBar() reads the grid step from the canvas, and
// the bars look up actions that buildActions() has created. newLayout() comes last because it
// refreshes both canvas and panel. Members are initialised in the order the class declares them,
// so m_setup has to be declared ahead of m_document, which reads blankPage from it.
DesignerWindow::DesignerWindow(DesignerSetup setup, QWidget* parent)
    : QMainWindow(parent), m_setup(std::move(setup)),
      m_document(LayoutDocument::blank(m_setup.blankPage, QStringLiteral("Nuevo.fr3"))), m_undo(new QUndoStack(this)) {
    setObjectName(QStringLiteral("disenadorInformes"));
    resize(1100, 760);
    buildCentre();
    buildPanel();
    buildActions();
    buildFileBar();
    buildEditBar();
    buildInsertBar();
    // The stack also turns clean or modified through undo and redo, for instance when undoing back
    // to the saved state, so the title follows the signal.
    connect(m_undo, &QUndoStack::cleanChanged, this, &DesignerWindow::updateTitle);
    newLayout();
}

DesignerWindow::~DesignerWindow() {
    // The canvas and the panel outlive the document while the window's children are deleted.
    m_canvas->disconnect(this);
    m_panel->disconnect(this);
}

void DesignerWindow::buildActions() {
    const ActionRow rows[] = {
        {"accionNuevo", QStringLiteral("Nuevo"), QKeySequence::New},
        {"accionAbrir", QStringLiteral("Abrir…"), QKeySequence::Open},
        {"accionGuardar", QStringLiteral("Guardar"), QKeySequence::Save},
        {"accionGuardarComo", QStringLiteral("Guardar como…"), QKeySequence::SaveAs},
        {"accionVistaPrevia", QStringLiteral("Vista previa"), QKeySequence(Qt::Key_F5)},
        {"accionCopiar", QStringLiteral("Copiar"), QKeySequence::Copy},
        {"accionPegar", QStringLiteral("Pegar"), QKeySequence::Paste},
        {"accionEliminar", QStringLiteral("Eliminar"), {}},
        {"accionAlinearIzquierda", QStringLiteral("Alinear a la izquierda"), {}},
        {"accionAlinearArriba", QStringLiteral("Alinear arriba"), {}},
        {"accionIgualarAncho", QStringLiteral("Igualar ancho"), {}},
        {"accionIgualarAlto", QStringLiteral("Igualar alto"), {}},
        {"accionQuitarBanda", QStringLiteral("Quitar banda"), {}},
    };
    for (const ActionRow& row : rows) {
        // The window is the parent, which is what lets findChild() reach the action later.
        auto* action = new QAction(row.text, this);
        action->setObjectName(QLatin1String(row.name));
        action->setShortcut(row.keys);
        // Adding the action to the window itself makes its shortcut work without depending on a
        // toolbar being visible.
        addAction(action);
    }
    // The name must match a row above: for an unknown one findChild() gives null, connect() only
    // prints a warning and the command stays without effect.
    const auto on = [this](const char* name, auto slot) {
        connect(findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    on("accionNuevo", [this] {
        if (keepChanges())
            newLayout();
    });
    // The question about unsaved changes comes before the file dialog. If the user answers No and
    // then cancels the dialog, the document and its undo history are still there, since they are
    // replaced only once a file has been read.
    on("accionAbrir", [this] {
        if (!keepChanges())
            return;
        const interaction::FileRequest request{.title = QStringLiteral("Abrir diseño de reporte"),
                                               .folder = m_setup.folder,
                                               .filters = layoutFilters,
                                               .defaultExtension = QStringLiteral("fr3")};
        if (const std::optional<QString> chosen = interaction::service().chooseFile(request))
            openLayout(*chosen);
    });
    on("accionGuardar", [this] { save(); });
    on("accionGuardarComo", [this] { saveAs(); });
    on("accionVistaPrevia", [this] { preview(); });
    on("accionCopiar", [this] { copySelection(); });
    on("accionPegar", [this] { paste(); });
    on("accionEliminar", [this] { deleteSelection(); });
    on("accionQuitarBanda", [this] { removeCurrentBand(); });
    // The first selected object is the reference and itself shifts by 0. With the reference at x =
    // 10, an object at x = 25 moves by -15, and its end point moves by the same amount.
    on("accionAlinearIzquierda", [this] {
        editSelected(QStringLiteral("Alinear"), [](LayoutObject& o, const LayoutObject& f) {
            shift(o, {f.x - o.x, 0});
        });
    });
    on("accionAlinearArriba", [this] {
        editSelected(QStringLiteral("Alinear"), [](LayoutObject& o, const LayoutObject& f) {
            shift(o, {0, f.y - o.y});
        });
    });
    on("accionIgualarAncho", [this] {
        editSelected(QStringLiteral("Igualar tamaño"),
                     [](LayoutObject& o, const LayoutObject& f) { o.width = f.width; });
    });
    on("accionIgualarAlto", [this] {
        editSelected(QStringLiteral("Igualar tamaño"),
                     [](LayoutObject& o, const LayoutObject& f) { o.height = f.height; });
    });
}

void DesignerWindow::buildFileBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Archivo"));
    bar->setObjectName(QStringLiteral("barraArchivo"));
    for (const char* name : {"accionNuevo", "accionAbrir", "accionGuardar", "accionGuardarComo", "accionVistaPrevia"})
        bar->addAction(findChild<QAction*>(QLatin1String(name)));
}

void DesignerWindow::buildEditBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Edición"));
    bar->setObjectName(QStringLiteral("barraEdicion"));
    // Actions made by the stack enable and disable themselves as commands come and go, and add the
    // text of the command to the given prefix, so the texts passed to apply() are seen by the
    // user.
    QAction* undo = m_undo->createUndoAction(this, QStringLiteral("Deshacer"));
    undo->setObjectName(QStringLiteral("accionDeshacer"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_undo->createRedoAction(this, QStringLiteral("Rehacer"));
    redo->setObjectName(QStringLiteral("accionRehacer"));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    for (const char* name : {"accionCopiar", "accionPegar", "accionEliminar", "accionAlinearIzquierda",
                             "accionAlinearArriba", "accionIgualarAncho", "accionIgualarAlto"})
        bar->addAction(findChild<QAction*>(QLatin1String(name)));
    bar->addSeparator();
    auto* grid = new QDoubleSpinBox(bar);
    grid->setObjectName(QStringLiteral("cuadricula"));
    grid->setRange(0.5, 20);
    grid->setSingleStep(0.5);
    grid->setDecimals(1);
    grid->setSuffix(QStringLiteral(" mm"));
    // The value is set before the signal is connected, so building the bar does not call
    // setGrid().
    grid->setValue(m_canvas->grid());
    grid->setToolTip(QStringLiteral("Paso de la cuadrícula"));
    connect(grid, &QDoubleSpinBox::valueChanged, m_canvas, &DesignCanvas::setGrid);
    auto* zoom = new QComboBox(bar);
    zoom->setObjectName(QStringLiteral("zoomDiseno"));
    // Each entry carries its factor as data: 75 is shown as "75%" and stored as 0.75, the form
    // setZoom() takes.
    for (const int percent : {50, 75, 100, 150, 200, 300})
        zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100 %, equal to the canvas's initial zoom of 1; a new entry placed before it
    // would shift the index.
    zoom->setCurrentIndex(2);
    // The activated signal comes only from a choice by the user, so setting the index in code does
    // not zoom.
    connect(zoom, &QComboBox::activated, this, [this, zoom] { m_canvas->setZoom(zoom->currentData().toDouble()); });
    bar->addWidget(new QLabel(QStringLiteral("Cuadrícula:"), bar));
    bar->addWidget(grid);
    bar->addWidget(zoom);
}

void DesignerWindow::buildInsertBar() {
    addToolBarBreak();
    QToolBar* bar = addToolBar(QStringLiteral("Insertar"));
    bar->setObjectName(QStringLiteral("barraInsertar"));
    const std::pair<const char*, ObjectKind> objects[] = {{"accionTexto", ObjectKind::Text},
                                                          {"accionLinea", ObjectKind::Line},
                                                          {"accionRectangulo", ObjectKind::Rect},
                                                          {"accionImagen", ObjectKind::Picture},
                                                          {"accionCodigoBarras", ObjectKind::Barcode}};
    // Captions are matched to the array above by index, so both need the same order and length; a
    // missing caption would be read past the end.
    const QString names[] = {QStringLiteral("Texto"), QStringLiteral("Línea"), QStringLiteral("Rectángulo"),
                             QStringLiteral("Imagen"), QStringLiteral("Código de barras")};
    for (std::size_t i = 0; i < std::size(objects); ++i) {
        QAction* action = bar->addAction(names[i]);
        action->setObjectName(QLatin1String(objects[i].first));
        // The kind is copied into the lambda because the array is gone when this method returns.
        connect(action, &QAction::triggered, this, [this, kind = objects[i].second] { addObject(kind); });
    }
    bar->addSeparator();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuBandas"));
    for (const BandKind kind :
         {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::Master, BandKind::GroupHeader,
          BandKind::GroupFooter, BandKind::Detail, BandKind::Summary, BandKind::PageFooter}) {
        QAction* action = menu->addAction(bandKindName(kind));
        // The object name ends in the numeric value of the kind, so reordering the BandKind
        // enumeration changes these names.
        action->setObjectName(QStringLiteral("accionBanda%1").arg(int(kind)));
        connect(action, &QAction::triggered, this, [this, kind] { addBand(kind); });
    }
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("botonAgregarBanda"));
    button->setText(QStringLiteral("Agregar banda"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    bar->addAction(findChild<QAction*>(QStringLiteral("accionQuitarBanda")));
}

// The canvas is created first because both rulers are given a pointer to it. The horizontal ruler
// sits above it and the vertical one to its left, with the corner cell left empty.
void DesignerWindow::buildCentre() {
    m_canvas = new DesignCanvas(this);
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("areaDiseno"));
    auto* grid = new QGridLayout(centre);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(new Ruler(Qt::Horizontal, m_canvas, centre), 0, 1);
    grid->addWidget(new Ruler(Qt::Vertical, m_canvas, centre), 1, 0);
    grid->addWidget(m_canvas, 1, 1);
    setCentralWidget(centre);
    connect(m_canvas, &DesignCanvas::moveAsked, this, &DesignerWindow::moveSelection);
    connect(m_canvas, &DesignCanvas::resizeAsked, this, &DesignerWindow::resizeSelection);
    connect(m_canvas, &DesignCanvas::deleteAsked, this, &DesignerWindow::deleteSelection);
    // Selecting changes no content, so it refreshes only the panel and makes no undo step.
    connect(m_canvas, &DesignCanvas::selectionEdited, this, &DesignerWindow::updatePanel);
}

void DesignerWindow::buildPanel() {
    // Created without a parent: the scroll area takes ownership of the panel, and the dock takes
    // ownership of the scroll area.
    m_panel = new PropertyPanel;
    m_panel->setInsertable(m_setup.insertable);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("desplazaPropiedades"));
    scroll->setWidget(m_panel);
    scroll->setWidgetResizable(true);
    auto* dock = new QDockWidget(QStringLiteral("Propiedades"), this);
    dock->setObjectName(QStringLiteral("dockPropiedades"));
    // The closable feature is left out, so the dock has no close button and the user can move or
    // float the panel but not dismiss it.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(scroll);
    dock->setMinimumWidth(330);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // The panel shows an object only when exactly one is selected, and an edit is accepted under
    // the same condition. The references are copied first because the new Focus is built from
    // them.
    connect(m_panel, &PropertyPanel::objectEdited, this, [this](const LayoutObject& o) {
        const std::vector<ObjectRef> selected = m_canvas->selection();
        if (selected.size() == 1)
            apply(QStringLiteral("Cambiar propiedades"), [&] {
                m_document.setObject(selected[0], o);
                return Focus{selected, selected[0].band};
            });
    });
    // Band edits go to the canvas's current band whatever objects are selected, and the selection
    // is kept.
    connect(m_panel, &PropertyPanel::bandEdited, this, [this](const Band& b) {
        if (const std::optional<BandRef> band = m_canvas->currentBand())
            apply(QStringLiteral("Cambiar banda"), [&] {
                m_document.setBand(*band, b);
                return Focus{m_canvas->selection(), band};
            });
    });
    connect(m_panel, &PropertyPanel::groupEdited, this, [this](const Group& g) {
        if (const std::optional<BandRef> band = m_canvas->currentBand())
            apply(QStringLiteral("Cambiar grupo"), [&] {
                m_document.setGroup(*band, g);
                return Focus{m_canvas->selection(), band};
            });
    });
}

// Runs a change and records it as one undo step. The change edits m_document directly and returns
// the selection and band to show afterwards. If it throws an Error, the message is shown, the view
// is redrawn with the earlier focus and nothing is pushed.
void DesignerWindow::apply(const QString& what, const std::function<Focus()>& change) {
    const QByteArray before = m_document.content();
    // Must be read before the change runs, since undo returns to this selection.
    const Focus was{m_canvas->selection(), m_canvas->currentBand()};
    Focus now;
    try {
        now = change();
    } catch (const Error& e) {
        interaction::service().error(e.message());
        refreshView(was);
        return;
    }
    QByteArray after = m_document.content();
    // An edit that leaves the same bytes makes no undo step and does not mark the layout as
    // modified. The view is still refreshed, so the panel shows the document's values again.
    if (after == before) {
        refreshView(now);
        return;
    }
    // Pushing runs redo() immediately, and that call is what refreshes the view after an edit.
    // Both focuses are captured by value because the command outlives this call.
    m_undo->push(
        new ContentCommand(what, before, std::move(after), [this, was, now](const QByteArray& content, bool redo) {
            restore(content, redo ? now : was);
        }));
}

void DesignerWindow::restore(const QByteArray& content, const Focus& focus) {
    // On the first redo, straight after the edit, the document already holds this content, so
    // loading it again is skipped. Real undo and redo steps do load it.
    if (content != m_document.content())
        m_document.setContent(content);
    refreshView(focus);
}

// The canvas goes first, because updatePanel() reads selection and band back from it.
void DesignerWindow::refreshView(const Focus& focus) {
    m_canvas->showDocument(m_document, focus.selection, focus.band);
    updatePanel();
    updateTitle();
}

// Passes null for what cannot be shown: the object when none or several are selected, the band
// when there is no current one, the group unless the band is a group header or footer.
void DesignerWindow::updatePanel() {
    const std::vector<ObjectRef> selected = m_canvas->selection();
    m_panel->showObject(selected.size() == 1 ? &m_document.object(selected[0]) : nullptr);
    const std::optional<BandRef> band = m_canvas->currentBand();
    const bool grouped = band && (band->kind == BandKind::GroupHeader || band->kind == BandKind::GroupFooter);
    m_panel->showBand(band ? &m_document.band(*band) : nullptr, grouped ? &m_document.group(*band) : nullptr);
}

void DesignerWindow::updateTitle() {
    // Qt replaces the [*] mark with an asterisk while the window is flagged as modified and hides
    // it otherwise.
    setWindowTitle(QStringLiteral("Diseñador de Informes - %1[*]").arg(m_document.fileName()));
    setWindowModified(!m_undo->isClean());
}

// Returns true when the caller may go on and drop the current document. Answering Yes passes on
// the result of save(), so a failed save or a cancelled "save as" dialog stops the caller just as
// Cancel does.
bool DesignerWindow::keepChanges() {
    if (m_undo->isClean())
        return true;
    switch (interaction::service().ask(
        interaction::MessageKind::Confirmation,
        QStringLiteral("¿Desea guardar los cambios del diseño \"%1\"?").arg(m_document.fileName()),
        interaction::Button::Yes | interaction::Button::No | interaction::Button::Cancel, interaction::Button::Yes)) {
    case interaction::Result::Yes:
        return save();
    case interaction::Result::No:
        return true;
    default:
        return false;
    }
}

// Old undo commands hold content of the previous document, so they must go with it. The document
// and path are replaced before the stack is cleared, because clearing can signal a clean state and
// the title then reads the new file name. The empty focus drops references into the old document.
void DesignerWindow::setDocument(LayoutDocument document, const QString& path) {
    m_document = std::move(document);
    m_path = path;
    m_undo->clear();
    refreshView({});
}

void DesignerWindow::newLayout() {
    setDocument(LayoutDocument::blank(m_setup.blankPage, QStringLiteral("Nuevo.fr3")), {});
}

// The file is read before setDocument() is entered, so when reading throws, the current document,
// path and history stay as they were.
bool DesignerWindow::openLayout(const QString& path) {
    try {
        setDocument(LayoutDocument::open(path), path);
        return true;
    } catch (const Error& e) {
        interaction::service().error(e.message());
        return false;
    }
}

// Returns true only after the file was written; keepChanges() and saveAs() rely on that. A layout
// without a path is sent to saveAs(), which sets the path and calls back here.
bool DesignerWindow::save() {
    if (m_path.isEmpty())
        return saveAs();
    try {
        m_document.save(m_path);
    } catch (const Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    m_undo->setClean();
    // When the stack was already clean, setClean() emits nothing, so the title is refreshed
    // explicitly.
    updateTitle();
    return true;
}

bool DesignerWindow::saveAs() {
    const QString folder = m_path.isEmpty() ? m_setup.folder : QFileInfo(m_path).absolutePath();
    const interaction::FileRequest request{.mode = interaction::FileMode::Save,
                                           .title = QStringLiteral("Guardar diseño de reporte como"),
                                           .folder = folder,
                                           .fileName = m_document.fileName(),
                                           .filters = layoutFilters,
                                           .defaultExtension = QStringLiteral("fr3"),
                                           .askOverwrite = true};
    const std::optional<QString> chosen = interaction::service().chooseFile(request);
    if (!chosen)
        return false;
    // save() writes to m_path, so the new path must be in place before the call. If writing fails
    // the old one returns, and a later save does not go to the rejected file.
    const QString previous = m_path;
    m_path = *chosen;
    if (save())
        return true;
    m_path = previous;
    return false;
}

PreparedReport DesignerWindow::prepare() {
    Report report(m_document.layout(), m_path.isEmpty() ? m_setup.folder : QFileInfo(m_path).absolutePath());
    // Without a name in the layout, the report takes the file name minus its last suffix:
    // "ventas.fr3" gives "ventas", "a.b.fr3" gives "a.b".
    report.setName(m_document.layout().name.isEmpty() ? QFileInfo(m_document.fileName()).completeBaseName()
                                                      : m_document.layout().name);
    // Declared outside the branch so that it is still alive while report.prepare() runs. Data
    // supplied through the setup takes precedence over the sample.
    SampleData sample(m_document.layout());
    if (m_setup.bindData)
        m_setup.bindData(report);
    else
        sample.bind(report);
    return report.prepare();
}

// Preparation finishes before the dialog is created, so an Error leads to a message and no preview
// opens.
void DesignerWindow::preview() {
    std::shared_ptr<PreparedReport> prepared;
    try {
        prepared = std::make_shared<PreparedReport>(prepare());
    } catch (const Error& e) {
        interaction::service().error(e.message());
        return;
    }
    auto* dialog = new PreviewDialog(
        *prepared, [](const QString& message) { interaction::service().error(message); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The prepared report lives as long as the preview that shows it.
    connect(dialog, &QObject::destroyed, this, [prepared] {});
    // Unlike exec(), open() returns at once, so the dialog outlives this function and deletes
    // itself when closed.
    dialog->open();
}

// The current band wins, whatever its kind. Otherwise dataBand asks for the first Master band:
// with a page header followed by a master, true gives the master and false the page header.
// Without a master the first band is used, and a layout with no bands gives nullopt.
std::optional<BandRef> DesignerWindow::targetBand(bool dataBand) const {
    if (const std::optional<BandRef> current = m_canvas->currentBand())
        return current;
    const std::vector<BandRef> bands = m_document.bands();
    for (const BandRef& b : bands)
        if (b.kind == BandKind::Master || !dataBand)
            return b;
    return bands.empty() ? std::nullopt : std::optional(bands.front());
}

// Bands that belong to no master carry a negative index and fall back to 0. That index exists only
// if the layout has a master, which callers must check before using it.
int DesignerWindow::targetMaster() const {
    const std::optional<BandRef> current = m_canvas->currentBand();
    return current && current->master >= 0 ? current->master : 0;
}

void DesignerWindow::addObject(ObjectKind kind) {
    const std::optional<BandRef> band = targetBand(true);
    if (!band) {
        interaction::service().warning(QStringLiteral("Agregue primero una banda al diseño."));
        return;
    }
    apply(QStringLiteral("Agregar objeto"), [&] {
        const ObjectRef added = m_document.addObject(*band, newObject(kind, m_document.layout().font));
        return Focus{{added}, band};
    });
}

void DesignerWindow::addBand(BandKind kind) {
    // These kinds hang below a master, so they are refused while the layout has none; the check
    // also makes the index into masters below valid.
    const bool ofMaster = kind == BandKind::GroupHeader || kind == BandKind::GroupFooter || kind == BandKind::Detail;
    if (ofMaster && m_document.layout().masters.empty()) {
        interaction::service().warning(QStringLiteral("Agregue primero una banda de datos."));
        return;
    }
    const int master = targetMaster();
    QString key;
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter) {
        const std::vector<Group>& groups = m_document.layout().masters[std::size_t(master)].groups;
        // A key is asked for only when a new group is needed. If the master's one group has a
        // header but no footer, adding a footer finds it free and asks nothing, while adding a
        // header opens the question. In the free case the key stays empty.
        const bool free = std::ranges::any_of(
            groups, [&](const Group& g) { return kind == BandKind::GroupHeader ? !g.header : !g.footer; });
        if (!free) {
            // The answer starts as the master's dataset name and a dot, ready for a field name;
            // cancelling adds nothing.
            const std::optional<QString> asked = interaction::service().inputText(
                QStringLiteral("Nuevo grupo"), QStringLiteral("Expresión de la clave del grupo:"),
                m_document.layout().masters[std::size_t(master)].band.dataset + QLatin1Char('.'));
            if (!asked)
                return;
            key = *asked;
        }
    }
    apply(QStringLiteral("Agregar banda"), [&] {
        const BandRef added = m_document.addBand(kind, master, key);
        return Focus{{}, added};
    });
}

void DesignerWindow::removeCurrentBand() {
    const std::optional<BandRef> band = m_canvas->currentBand();
    // The band is tested first, so it is not dereferenced when empty. No is the default button, so
    // pressing Enter keeps the band.
    if (!band || !interaction::service().confirm(
                     QStringLiteral("¿Quitar la banda \"%1\" con sus objetos?").arg(bandCaption(m_document, *band)),
                     interaction::Button::No))
        return;
    apply(QStringLiteral("Quitar banda"), [&] {
        m_document.removeBand(*band);
        // The empty focus avoids selecting through references to the band or objects just removed.
        return Focus{};
    });
}

// Applies one function to all selected objects within a single apply(), so undo takes the whole
// edit back in one step.
void DesignerWindow::editSelected(const QString& what,
                                  const std::function<void(LayoutObject&, const LayoutObject&)>& change) {
    const std::vector<ObjectRef> selected = m_canvas->selection();
    if (selected.empty())
        return;
    apply(what, [&] {
        // Taken as a copy, so that each object is compared with the reference as it was before the
        // loop started writing.
        const LayoutObject first = m_document.object(selected.front());
        for (const ObjectRef& ref : selected) {
            LayoutObject o = m_document.object(ref);
            change(o, first);
            m_document.setObject(ref, o);
        }
        return Focus{selected, selected.front().band};
    });
}

void DesignerWindow::moveSelection(QPointF millimetres) {
    editSelected(QStringLiteral("Mover"), [&](LayoutObject& o, const LayoutObject&) { shift(o, millimetres); });
}

void DesignerWindow::resizeSelection(QPointF millimetres) {
    editSelected(QStringLiteral("Cambiar tamaño"), [&](LayoutObject& o, const LayoutObject&) {
        // A line has its end point moved instead, without a lower limit, since it may run left or
        // up from its start.
        if (o.kind == ObjectKind::Line) {
            o.x2 += millimetres.x();
            o.y2 += millimetres.y();
            return;
        }
        // Width and height stop at 0.5 mm: a width of 3 dragged by -4 would be -1 and becomes 0.5.
        o.width = std::max(0.5, o.width + millimetres.x());
        o.height = std::max(0.5, o.height + millimetres.y());
    });
}

void DesignerWindow::deleteSelection() {
    const std::vector<ObjectRef> selected = m_canvas->selection();
    if (selected.empty())
        return;
    apply(QStringLiteral("Eliminar"), [&] {
        m_document.removeObjects(selected);
        // The objects are gone, so the selection is empty, but their band stays current for the
        // next insertion or paste.
        return Focus{{}, selected.front().band};
    });
}

// Stores copies of the objects, so later edits or deletions do not alter them. With nothing
// selected the earlier clipboard is kept, and setDocument() does not clear it, so objects can be
// carried into another layout opened in this window.
void DesignerWindow::copySelection() {
    const std::vector<ObjectRef> selected = m_canvas->selection();
    if (selected.empty())
        return;
    m_clipboard.clear();
    for (const ObjectRef& ref : selected)
        m_clipboard.push_back(m_document.object(ref));
    // A selection may span several bands; the band of its first object stands for all of them.
    m_clipboardBand = selected.front().band;
}

void DesignerWindow::paste() {
    const std::optional<BandRef> band = targetBand(false);
    if (m_clipboard.empty() || !band)
        return;
    // Pasted into the band it was copied from, a copy stands one grid step off the original.
    const double offset = band == m_clipboardBand ? m_canvas->grid() : 0;
    apply(QStringLiteral("Pegar"), [&] {
        Focus focus{{}, band};
        // Each object is shifted as a local copy, so the clipboard keeps its positions. With a 1
        // mm grid an object copied at (10, 5) lands at (11, 6), and pasting again into the same
        // band lands there too.
        for (LayoutObject o : m_clipboard) {
            shift(o, {offset, offset});
            // The new references become the selection, so the pasted objects can be moved right
            // away.
            focus.selection.push_back(m_document.addObject(*band, o));
        }
        return focus;
    });
}

// Ignoring the event keeps the window open. The closed signal is sent only once the close has been
// accepted.
void DesignerWindow::closeEvent(QCloseEvent* event) {
    if (!keepChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT closed();
}

} // namespace report::designer
