#include "app/U_MaestraMD.h"

#include "platform/data/DataSource.h"

#include "app/U_Excel.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDetalle = QStringLiteral("Detalle");
const QString kListado = QStringLiteral("Listado");
const QString kSinEncabezado = QStringLiteral("Debe Insertar primero el encabezado del documento");

TfrmMaestraMD::Exportador& exportadorDocumento() {
    static TfrmMaestraMD::Exportador exportador;
    return exportador;
}

bool conControl(const QKeyEvent* tecla, Qt::Key key) {
    return tecla->key() == key && (tecla->modifiers() & Qt::ControlModifier);
}

} // namespace

// One part of the window, the header or the lines: its bar's controls, its grid and fields, and
// its mode, state and search.
struct TfrmMaestraMD::Area {
    ui::DBNavigator* nav = nullptr;
    QToolButton* lista = nullptr;
    QLineEdit* busca = nullptr;
    QComboBox* combo = nullptr;
    QPushButton* buscar = nullptr;
    ui::DBGrid* grid = nullptr;
    QWidget* campos = nullptr;
    QFormLayout* formulario = nullptr;
    ui::DBEdit* clave = nullptr;
    QStackedLayout* pila = nullptr;
    QList<TColumnaBusqueda> columnas;
    TBusqueda busqueda;
    int columna = 0;
    int estado = 1;

    bool enLista() const { return pila->currentWidget() == grid; }
};

void TfrmMaestraMD::AsignarExportador(Exportador exportador) {
    exportadorDocumento() = std::move(exportador);
}

TfrmMaestraMD::Exportador TfrmMaestraMD::ExportadorExcel() {
    return [](TfrmMaestraMD& f, bool conDetalles) {
        data::ClientDataSet* encabezados = f.DataSet();
        data::ClientDataSet* lineas = f.DataSetDe();
        if (!encabezados || !lineas)
            return;
        TExcel::DesdeVentana([&] {
            TExcel::ExportarDocumento(
                f.m_global, *encabezados, TfrmMaestra::ColumnasExcel(*f.DBGdDatos), *lineas,
                TfrmMaestra::ColumnasExcel(*f.DBGdDatosDe), f.windowTitle(), conDetalles, [&f] { f.VerDocumento(); },
                [&f] { f.VerLista(); });
        });
    };
}

TfrmMaestraMD::TfrmMaestraMD(TGlobalC& global, QWidget* parent)
    : QWidget(parent, Qt::Window), interaction::WidgetView(static_cast<QWidget&>(*this)), m_global(global),
      m_enc(std::make_unique<Area>()), m_det(std::make_unique<Area>()) {
    auto boton = [this](QWidget* barra, const QString& nombre, const QString& hint, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(barra);
        b->setObjectName(nombre);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icono));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto etiqueta = [](QWidget* barra, const char* nombre, const char* texto) {
        auto* l = new QLabel(QString::fromLatin1(texto), barra);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    // The bar's navigator, list button, search box, column and button, and the panel's grid and
    // fields; the labels are placed by the caller.
    auto armar = [&](Area& a, QWidget* barra, QWidget* panel, const QString& sufijo, const char* combo) {
        a.nav = new ui::DBNavigator(barra);
        a.nav->setObjectName(QStringLiteral("DBNavigator") + sufijo);
        a.nav->setHint(ui::NavigateButton::Refresh, QStringLiteral("Refrescar"));
        a.lista = boton(barra, QStringLiteral("btnLista") + sufijo, kDetalle, QStyle::SP_FileDialogContentsView);
        a.busca = new QLineEdit(barra);
        a.busca->setObjectName(QStringLiteral("EdBuscar") + sufijo);
        a.busca->setToolTip(QStringLiteral("Texto a Buscar (% comodin)"));
        ui::makeUpperCase(a.busca);
        a.combo = new QComboBox(barra);
        a.combo->setObjectName(QString::fromLatin1(combo));
        a.combo->setToolTip(QStringLiteral("F5,F6,F7,F8 para Seleccionar"));
        a.buscar = new QPushButton(barra);
        a.buscar->setObjectName(QStringLiteral("bbtnBuscar") + sufijo);
        a.buscar->setToolTip(QStringLiteral("Busqueda"));
        a.buscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogStart));
        a.buscar->setAutoDefault(false);
        a.buscar->setFocusPolicy(Qt::NoFocus);
        a.pila = new QStackedLayout(panel);
        a.grid = new ui::DBGrid(panel);
        a.grid->setObjectName(QStringLiteral("DBGdDatos") + sufijo);
        a.campos = new QWidget(panel);
        a.campos->setObjectName(QStringLiteral("pnCampos") + sufijo);
        a.formulario = new QFormLayout(a.campos);
        a.clave = new ui::DBEdit(a.campos);
        a.clave->setObjectName(QStringLiteral("EdCampo1") + sufijo);
        a.pila->addWidget(a.grid);
        a.pila->addWidget(a.campos);
        barra->setAutoFillBackground(true);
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
    armar(*m_enc, PnBarra, ScBoxDatos, QString(), "cboxBuscar");
    DBNavigator = m_enc->nav;
    btnLista = m_enc->lista;
    EdBuscar = m_enc->busca;
    cboxBuscar = m_enc->combo;
    bbtnBuscar = m_enc->buscar;
    DBGdDatos = m_enc->grid;
    pnCampos = m_enc->campos;
    EdCampo1 = m_enc->clave;
    m_enc->formulario->addRow(QStringLiteral("Número"), EdCampo1);
    lblBuscar = etiqueta(PnBarra, "lblBuscar", "Filtrar");
    Label2 = etiqueta(PnBarra, "Label2", "Por");
    btnGridExcel = boton(PnBarra, QStringLiteral("btnGridExcel"), QString(), QStyle::SP_DriveFDIcon);
    auto* barra = new QHBoxLayout(PnBarra);
    barra->setContentsMargins(2, 2, 2, 2);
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
    columna->addWidget(ScBoxDatos, 1);

    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    pagina1 = new QWidget;
    pagina1->setObjectName(QStringLiteral("pagina1"));
    paginas->addTab(pagina1, QStringLiteral("Detalle de Documento"));
    auto* detalle = new QVBoxLayout(pagina1);
    pnBarraDet = new QWidget(pagina1);
    pnBarraDet->setObjectName(QStringLiteral("pnBarraDet"));
    ScBoxDatosDe = new QWidget(pagina1);
    ScBoxDatosDe->setObjectName(QStringLiteral("ScBoxDatosDe"));
    armar(*m_det, pnBarraDet, ScBoxDatosDe, QStringLiteral("De"), "CboxBuscarDe");
    DBNavigatorDe = m_det->nav;
    btnListaDe = m_det->lista;
    EdBuscarDe = m_det->busca;
    CboxBuscarDe = m_det->combo;
    bbtnBuscarDe = m_det->buscar;
    DBGdDatosDe = m_det->grid;
    pnCamposDe = m_det->campos;
    EdCampo1De = m_det->clave;
    m_det->formulario->addRow(QStringLiteral("Código"), EdCampo1De);
    btnAntBusqueda = boton(pnBarraDet, QStringLiteral("btnAntBusqueda"), QStringLiteral("Buscar Anterior (Ctrl+J)"),
                           QStyle::SP_ArrowUp);
    btnSigBusqueda = boton(pnBarraDet, QStringLiteral("btnSigBusqueda"), QStringLiteral("Buscar Siguiente (Ctrl+K)"),
                           QStyle::SP_ArrowDown);
    Label3 = etiqueta(pnBarraDet, "Label3", "Buscar");
    Label4 = etiqueta(pnBarraDet, "Label4", "Por");
    auto* barraDet = new QHBoxLayout(pnBarraDet);
    barraDet->setContentsMargins(2, 2, 2, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{DBNavigatorDe, btnListaDe, btnAntBusqueda, btnSigBusqueda, Label3,
                                                      EdBuscarDe, Label4, CboxBuscarDe, bbtnBuscarDe})
        barraDet->addWidget(w, w == EdBuscarDe ? 1 : 0);
    detalle->addWidget(pnBarraDet);
    detalle->addWidget(ScBoxDatosDe, 1);
    columna->addWidget(paginas, 2);

    connect(btnLista, &QToolButton::clicked, this, [this] { btnListaClick(); });
    connect(bbtnBuscar, &QPushButton::clicked, this, [this] { bbtnBuscarClick(); });
    connect(cboxBuscar, &QComboBox::activated, this, [this] { cboxBuscarClick(); });
    connect(DBGdDatos, &QAbstractItemView::doubleClicked, this, [this] { btnListaClick(); });
    connect(btnGridExcel, &QToolButton::clicked, this, [this] { btnGridExcelClick(); });
    DBNavigator->beforeAction = [this](ui::NavigateButton b) { DBNavigatorBeforeAction(b); };
    connect(DBNavigator, &ui::DBNavigator::clicked, this, [this](ui::NavigateButton b) { DBNavigatorClick(b); });
    connect(btnListaDe, &QToolButton::clicked, this, [this] { btnListaDeClick(); });
    connect(bbtnBuscarDe, &QPushButton::clicked, this, [this] { bbtnBuscarDeClick(); });
    connect(CboxBuscarDe, &QComboBox::activated, this, [this] { CboxBuscarDeClick(); });
    connect(DBGdDatosDe, &QAbstractItemView::doubleClicked, this, [this] { btnListaDeClick(); });
    DBNavigatorDe->beforeAction = [this](ui::NavigateButton b) { DBNavigatorDeBeforeAction(b); };
    connect(DBNavigatorDe, &ui::DBNavigator::clicked, this, [this](ui::NavigateButton b) { DBNavigatorDeClick(b); });
    qApp->installEventFilter(this);
    resize(1024, 700);
}

TfrmMaestraMD::~TfrmMaestraMD() {
    qApp->removeEventFilter(this);
}

void TfrmMaestraMD::Enlazar(data::DataSource* fuente, const QString& campoCodigo) {
    DBNavigator->setDataSource(fuente);
    DBGdDatos->setDataSource(fuente);
    EdCampo1->setField(fuente, campoCodigo);
    // A header saved or cancelled otherwise than by its navigator (a key, a rule) gives the lines
    // and the commands back at once.
    connect(fuente, &data::DataSource::stateChanged, this, [this] {
        if (m_enc->estado != 1 || editando(*m_enc))
            return;
        m_enc->estado = 0;
        paginas->setEnabled(true);
        pnOpciones->setEnabled(true);
        habilitarBusqueda(*m_enc, true);
    });
}

void TfrmMaestraMD::EnlazarDe(data::DataSource* fuente, const QString& campoCodigo) {
    DBNavigatorDe->setDataSource(fuente);
    DBGdDatosDe->setDataSource(fuente);
    EdCampo1De->setField(fuente, campoCodigo);
    // Likewise a line gives the header and the commands back.
    connect(fuente, &data::DataSource::stateChanged, this, [this] {
        if (m_det->estado != 1 || editando(*m_det))
            return;
        m_det->estado = 0;
        for (QWidget* w : {PnBarra, ScBoxDatos, pnOpciones})
            w->setEnabled(true);
        habilitarBusqueda(*m_det, true);
    });
}

void TfrmMaestraMD::ColumnasBusqueda(const QList<TColumnaBusqueda>& columnas) {
    m_enc->columnas = columnas;
    cboxBuscar->clear();
    for (const TColumnaBusqueda& c : columnas)
        cboxBuscar->addItem(c.titulo);
    elegirColumna(*m_enc, 0);
}

void TfrmMaestraMD::ColumnasBusquedaDe(const QList<TColumnaBusqueda>& columnas) {
    m_det->columnas = columnas;
    CboxBuscarDe->clear();
    for (const TColumnaBusqueda& c : columnas)
        CboxBuscarDe->addItem(c.titulo);
    elegirColumna(*m_det, 0);
}

void TfrmMaestraMD::AgregarCampo(const QString& etiqueta, QWidget* campo) {
    m_enc->formulario->addRow(etiqueta, campo);
}

void TfrmMaestraMD::AgregarCampoDe(const QString& etiqueta, QWidget* campo) {
    m_det->formulario->addRow(etiqueta, campo);
}

data::ClientDataSet* TfrmMaestraMD::DataSet() const {
    return DBNavigator->dataSource() ? DBNavigator->dataSource()->dataSet() : nullptr;
}

data::ClientDataSet* TfrmMaestraMD::DataSetDe() const {
    return DBNavigatorDe->dataSource() ? DBNavigatorDe->dataSource()->dataSet() : nullptr;
}

bool TfrmMaestraMD::ModoLista() const {
    return m_enc->enLista();
}

bool TfrmMaestraMD::ModoListaDe() const {
    return m_det->enLista();
}

int TfrmMaestraMD::Estado() const noexcept {
    return m_enc->estado;
}

int TfrmMaestraMD::EstadoDe() const noexcept {
    return m_det->estado;
}

int TfrmMaestraMD::ColumnaBusqueda() const noexcept {
    return m_enc->columna;
}

int TfrmMaestraMD::ColumnaBusquedaDe() const noexcept {
    return m_det->columna;
}

const QString& TfrmMaestraMD::DescripcionFiltro() const noexcept {
    return m_enc->busqueda.Descripcion();
}

const QString& TfrmMaestraMD::DescripcionFiltroDe() const noexcept {
    return m_det->busqueda.Descripcion();
}

const QList<TColumnaBusqueda>& TfrmMaestraMD::Columnas() const noexcept {
    return m_enc->columnas;
}

const QList<TColumnaBusqueda>& TfrmMaestraMD::ColumnasDe() const noexcept {
    return m_det->columnas;
}

void TfrmMaestraMD::setTitulo(const QString& titulo) {
    m_titulo = titulo;
    lbltitulo->setText(titulo);
}

void TfrmMaestraMD::VerDocumento() {
    if (ModoLista())
        btnListaClick();
}

void TfrmMaestraMD::VerLista() {
    if (!ModoLista())
        btnListaClick();
}

void TfrmMaestraMD::ponerModo(Area& a, bool lista) {
    a.pila->setCurrentWidget(lista ? static_cast<QWidget*>(a.grid) : a.campos);
    a.lista->setToolTip(lista ? kDetalle : kListado);
    if (&a == m_enc.get())
        paginas->setVisible(!lista);
}

void TfrmMaestraMD::habilitarBusqueda(Area& a, bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{a.busca, a.combo, a.buscar, a.lista})
        w->setEnabled(on);
}

bool TfrmMaestraMD::editando(const Area& a) const {
    const data::ClientDataSet* ds = a.nav->dataSource() ? a.nav->dataSource()->dataSet() : nullptr;
    return ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
}

void TfrmMaestraMD::elegirColumna(Area& a, int indice) {
    if (indice < 0 || indice >= a.combo->count())
        return;
    a.combo->setCurrentIndex(indice);
    if (&a == m_enc.get())
        cboxBuscarClick();
    else
        CboxBuscarDeClick();
}

void TfrmMaestraMD::ordenar(Area& a) {
    a.columna = qMax(0, a.combo->currentIndex());
    data::ClientDataSet* ds = a.nav->dataSource() ? a.nav->dataSource()->dataSet() : nullptr;
    if (ds && ds->isActive() && ds->state() == data::State::Browse && a.columna < a.columnas.size())
        ds->setIndexFieldNames(a.columnas[a.columna].campo);
}

bool TfrmMaestraMD::aplicarFiltro(Area& a, const QString& texto, const QString& mensaje) {
    data::ClientDataSet* ds = a.nav->dataSource() ? a.nav->dataSource()->dataSet() : nullptr;
    if (!ds || a.columnas.isEmpty() || ds->state() != data::State::Browse)
        return false;
    return a.busqueda.Aplicar(*ds, a.columnas[a.columna], texto, mensaje);
}

bool TfrmMaestraMD::AplicarFiltro(const QString& texto) {
    if (!aplicarFiltro(*m_enc, texto, MensajeNoEncontrado))
        return false;
    if (ModoLista())
        lbltitulo->setText(m_enc->busqueda.Titulo(m_titulo));
    return true;
}

bool TfrmMaestraMD::AplicarFiltroDe(const QString& texto) {
    return aplicarFiltro(*m_det, texto, MensajeNoEncontradoDe);
}

// The keys both parts share: F9 edit, F5 to F8 the search columns, Ins insert, Del delete (after
// which the list gets the focus back with its search text cleared), and in record mode the arrows.
bool TfrmMaestraMD::teclasNavegacion(Area& a, QKeyEvent* tecla) {
    using B = ui::NavigateButton;
    switch (tecla->key()) {
    case Qt::Key_F9:
        a.nav->btnClick(B::Edit);
        break;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
        elegirColumna(a, tecla->key() - Qt::Key_F5);
        break;
    case Qt::Key_Insert:
        a.nav->btnClick(B::Insert);
        break;
    case Qt::Key_Delete:
        a.nav->btnClick(B::Delete);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (a.enLista())
            return false;
        a.nav->btnClick(tecla->key() == Qt::Key_Left    ? B::Prior
                        : tecla->key() == Qt::Key_Up    ? B::First
                        : tecla->key() == Qt::Key_Right ? B::Next
                                                        : B::Last);
        return true;
    default:
        return false;
    }
    if (a.enLista()) {
        a.busca->clear();
        a.grid->setFocus();
        if (&a == m_enc.get()) {
            m_keyPreview = true;
            bbtnBuscar->setDefault(false);
        }
    }
    return true;
}

void TfrmMaestraMD::volverAlGrid() {
    EdBuscar->clear();
    m_keyPreview = true;
    bbtnBuscar->setDefault(false);
    DBGdDatos->setFocus();
}

void TfrmMaestraMD::enfocarBusqueda() {
    EdBuscar->setFocus();
    EdBuscarEnter();
}

void TfrmMaestraMD::enfocarBusquedaDe() {
    EdBuscarDe->setFocus();
    EdBuscarDeEnter();
}

void TfrmMaestraMD::lineasAlGrid() {
    if (ModoListaDe())
        return;
    ponerModo(*m_det, true);
    m_det->estado = 1;
    bbtnBuscarDe->setDefault(false);
    EdBuscarDe->clear();
}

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
    if (!event->spontaneous())
        FormShow();
}

void TfrmMaestraMD::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TfrmMaestraMD::FormShow() {
    ponerModo(*m_det, true);
    ponerModo(*m_enc, true);
    m_enc->estado = 1;
    m_det->estado = 1;
    EdBuscar->clear();
    EdBuscarDe->clear();
    setWindowIcon(QApplication::windowIcon());
    setWindowState(windowState() | Qt::WindowMaximized);
    btnGridExcel->setEnabled(static_cast<bool>(exportadorDocumento()));
    m_keyPreview = true;
    m_enLineas = false;
    resaltar(false);
    DBGdDatos->setFocus();
}

void TfrmMaestraMD::FormClose() {
    using B = ui::NavigateButton;
    if (editando(*m_det))
        DBNavigatorDe->btnClick(B::Cancel);
    if (editando(*m_enc))
        DBNavigator->btnClick(B::Cancel);
    lineasAlGrid();
    if (!ModoLista())
        btnListaClick();
    setWindowState(Qt::WindowNoState);
}

void TfrmMaestraMD::btnListaClick() {
    if (ModoLista()) {
        ponerModo(*m_enc, false);
        m_enc->estado = 0;
        if (const data::ClientDataSet* ds = DataSet();
            ds && ds->state() != data::State::Insert && !EdCampo1De->text().trimmed().isEmpty())
            DBNavigatorDe->btnClick(ui::NavigateButton::Refresh);
        EdBuscar->clear();
        enfocarBusqueda();
    } else {
        ponerModo(*m_enc, true);
        m_enc->estado = 1;
        volverAlGrid();
    }
}

void TfrmMaestraMD::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    if ((boton == B::Delete || boton == B::Edit) && EdCampo1->text().trimmed().isEmpty())
        throw data::Abort();
    if ((boton == B::Post || boton == B::Cancel) && !ModoLista() && m_enc->estado == 1)
        EdCampo1->setFocus();
}

void TfrmMaestraMD::DBNavigatorClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    if (boton == B::Insert || boton == B::Edit) {
        paginas->setEnabled(false);
        pnOpciones->setEnabled(false);
        if (ModoLista())
            ponerModo(*m_enc, false);
        m_enc->estado = 1;
        m_keyPreview = false;
        bbtnBuscar->setDefault(false);
        EdCampo1->setFocus();
        habilitarBusqueda(*m_enc, false);
    } else if (ModoLista()) {
        m_keyPreview = true;
    } else {
        lineasAlGrid();
        paginas->setEnabled(true);
        pnOpciones->setEnabled(true);
        m_enc->estado = 0;
        habilitarBusqueda(*m_enc, true);
    }
    if (ModoLista())
        return;
    if (EdBuscar->isEnabled())
        enfocarBusqueda();
    if (boton == B::Post || boton == B::Cancel || boton == B::Refresh) {
        m_enLineas = true;
        paginasEnter();
    }
}

bool TfrmMaestraMD::FormKeyDown(QKeyEvent* tecla) {
    return (ModoLista() && TeclaDeLista(
                               tecla, [this] { btnListaClick(); }, [this] { close(); })) ||
           Teclas_Comunes(tecla);
}

bool TfrmMaestraMD::FormKeyPress(QKeyEvent* tecla) {
    return ModoLista() && EmpezarBusqueda(tecla, u"*%", *EdBuscar, [this] { enfocarBusqueda(); });
}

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
    if (ModoLista() || !editando(*m_enc))
        m_keyPreview = true;
}

bool TfrmMaestraMD::EdBuscarKeyDown(QKeyEvent* tecla) {
    return TeclaDeBusqueda(
               tecla, *EdBuscar, *bbtnBuscar, ModoLista(), [this] { volverAlGrid(); }, [this] { btnListaClick(); }) ||
           Teclas_Comunes(tecla);
}

void TfrmMaestraMD::bbtnBuscarClick() {
    if (EditarOFiltrar(*EdBuscar, *EdCampo1, *DBNavigator,
                       [this](const QString& texto) { return AplicarFiltro(texto); }))
        return;
    if (ModoLista()) {
        volverAlGrid();
    } else {
        EdBuscar->clear();
        EdBuscar->setFocus();
    }
}

void TfrmMaestraMD::cboxBuscarClick() {
    ordenar(*m_enc);
    if (ModoLista())
        DBGdDatos->setFocus();
    else
        enfocarBusqueda();
}

bool TfrmMaestraMD::Teclas_Comunes(QKeyEvent* tecla) {
    return EdBuscar->text().trimmed().isEmpty() && teclasNavegacion(*m_enc, tecla);
}

void TfrmMaestraMD::ScBoxDatosEnter() {
    if (!ModoLista() && m_enc->estado == 0 && PnBarra->isEnabled())
        enfocarBusqueda();
}

void TfrmMaestraMD::PnBarraEnter() {
    resaltar(false);
}

bool TfrmMaestraMD::DBGdDatosKeyDown(QKeyEvent* tecla) {
    if (tecla->key() != Qt::Key_Space)
        return false;
    DBGdDatos->showPopupMenu(DBGdDatos->mapToGlobal(DBGdDatos->rect().center()));
    return true;
}

void TfrmMaestraMD::btnGridExcelClick() {
    if (const Exportador& exportar = exportadorDocumento())
        exportar(*this, interaction::service().confirm(QStringLiteral("Exportar los Respectivos Detalles"),
                                                       interaction::Button::No));
}

void TfrmMaestraMD::paginasEnter() {
    resaltar(true);
    m_keyPreview = false;
    bbtnBuscar->setDefault(false);
    if (ModoListaDe())
        DBGdDatosDe->setFocus();
    else
        enfocarBusquedaDe();
}

void TfrmMaestraMD::btnListaDeClick() {
    if (ModoListaDe()) {
        ponerModo(*m_det, false);
        m_det->estado = 0;
        EdBuscarDe->clear();
        enfocarBusquedaDe();
    } else {
        lineasAlGrid();
        paginas->setEnabled(true);
        pnOpciones->setEnabled(true);
        DBGdDatosDe->setFocus();
    }
}

void TfrmMaestraMD::DBNavigatorDeBeforeAction(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    if (boton == B::Delete && EdCampo1De->text().trimmed().isEmpty())
        throw data::Abort();
    if (EdCampo1->text().trimmed().isEmpty()) {
        interaction::service().warning(kSinEncabezado);
        throw data::Abort();
    }
    if ((boton == B::Post || boton == B::Cancel) && !ModoListaDe() && m_det->estado == 1)
        EdCampo1De->setFocus();
}

void TfrmMaestraMD::DBNavigatorDeClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    const bool bloquea = (boton == B::Insert || boton == B::Edit) && DBNavigatorDe->isButtonVisible(boton);
    for (QWidget* w : {PnBarra, ScBoxDatos, pnOpciones})
        w->setEnabled(!bloquea);
    if (bloquea) {
        if (ModoListaDe())
            ponerModo(*m_det, false);
        m_det->estado = 1;
        EdCampo1De->setFocus();
        habilitarBusqueda(*m_det, false);
    } else if (!ModoListaDe()) {
        m_det->estado = 0;
        habilitarBusqueda(*m_det, true);
    }
    if (!ModoListaDe() && EdBuscarDe->isEnabled() && EdBuscarDe->isVisible())
        enfocarBusquedaDe();
}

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

bool TfrmMaestraMD::teclasBusquedaLineas(QKeyEvent* tecla) {
    if (!conControl(tecla, Qt::Key_J) && !conControl(tecla, Qt::Key_K))
        return false;
    (tecla->key() == Qt::Key_J ? btnAntBusqueda : btnSigBusqueda)->click();
    return true;
}

bool TfrmMaestraMD::DBGdDatosDeKeyPress(QKeyEvent* tecla) {
    return EmpezarBusqueda(tecla, u"%", *EdBuscarDe, [this] { enfocarBusquedaDe(); });
}

void TfrmMaestraMD::EdBuscarDeEnter() {
    bbtnBuscarDe->setDefault(true);
}

bool TfrmMaestraMD::EdBuscarDeKeyDown(QKeyEvent* tecla) {
    const auto alGrid = [this] {
        EdBuscarDe->clear();
        DBGdDatosDe->setFocus();
    };
    return TeclaDeBusqueda(tecla, *EdBuscarDe, *bbtnBuscarDe, ModoListaDe(), alGrid, [this] { btnListaDeClick(); }) ||
           teclasBusquedaLineas(tecla) || Teclas_ComunesDe(tecla);
}

void TfrmMaestraMD::bbtnBuscarDeClick() {
    if (EditarOFiltrar(*EdBuscarDe, *EdCampo1De, *DBNavigatorDe,
                       [this](const QString& texto) { return AplicarFiltroDe(texto); }))
        return;
    EdBuscarDe->clear();
    if (ModoListaDe())
        DBGdDatosDe->setFocus();
    else
        EdBuscarDe->setFocus();
}

bool TfrmMaestraMD::Teclas_ComunesDe(QKeyEvent* tecla) {
    return EdBuscarDe->text().trimmed().isEmpty() && teclasNavegacion(*m_det, tecla);
}

void TfrmMaestraMD::CboxBuscarDeClick() {
    ordenar(*m_det);
    if (!paginas->isEnabled() || !paginas->isVisible())
        return;
    if (ModoListaDe())
        DBGdDatosDe->setFocus();
    else
        enfocarBusquedaDe();
}

void TfrmMaestraMD::ScBoxDatosDeEnter() {
    if (!ModoListaDe() && m_det->estado == 0)
        enfocarBusquedaDe();
}

bool TfrmMaestraMD::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    return TeclaDeCampo(*DBNavigator, campo, tecla);
}

bool TfrmMaestraMD::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    return TeclaDeCampo(*DBNavigatorDe, campo, tecla);
}

bool TfrmMaestraMD::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !isVisible() || !isAncestorOf(w))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        const bool lineas = DentroDe(w, paginas);
        const bool entra = lineas && !m_enLineas;
        m_enLineas = lineas;
        if (DentroDe(w, PnBarra))
            PnBarraEnter();
        else if (!lineas)
            resaltar(false);
        if (w == EdBuscar)
            EdBuscarEnter();
        else if (w == EdBuscarDe)
            EdBuscarDeEnter();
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
        if (w == EdBuscar)
            return EdBuscarKeyDown(tecla);
        if (w == EdBuscarDe)
            return EdBuscarDeKeyDown(tecla);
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
