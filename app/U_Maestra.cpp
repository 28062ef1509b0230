#include "app/U_Maestra.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDetalle = QStringLiteral("Detalle");
const QString kListado = QStringLiteral("Listado");

// A LIKE pattern followed by '%' as an anchored expression: '%' any run, '_' any one character.
QRegularExpression patronComienza(const QString& texto) {
    QString re = QStringLiteral("^");
    for (const QChar c : texto) {
        if (c == u'%')
            re += QStringLiteral(".*");
        else if (c == u'_')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(re, QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

bool TBusqueda::Aplicar(data::ClientDataSet& ds, const TColumnaBusqueda& columna, const QString& texto,
                        const QString& mensajeNoEncontrado) {
    const auto anterior = m_predicado;
    const QString filtroAnterior = m_filtro;
    if (texto == QStringLiteral("*")) {
        m_predicado = {};
        m_filtro.clear();
    } else {
        const QRegularExpression patron = patronComienza(texto.toUpper());
        m_predicado = [patron, campo = columna.campo](const data::RecordView& fila) {
            return patron.match(fila.value(campo).toString().toUpper()).hasMatch();
        };
        m_filtro = columna.nombreFiltro.isEmpty() ? columna.campo : columna.nombreFiltro;
        if (!columna.filtroSinTexto)
            m_filtro += u'=' + texto;
    }
    ds.setIndexFieldNames(columna.campo);
    ds.setFilter(m_predicado);
    if (ds.isEmpty()) {
        interaction::service().warning(mensajeNoEncontrado);
        m_predicado = anterior;
        m_filtro = filtroAnterior;
        ds.setFilter(m_predicado);
        return false;
    }
    ds.first();
    return true;
}

QString TBusqueda::Titulo(const QString& tituloVentana) const {
    return m_filtro.isEmpty() ? tituloVentana : QStringLiteral("Modo Filtrado: ") + m_filtro;
}

bool InicioDeBusqueda(const QKeyEvent* tecla, QStringView extras) {
    const QString texto = tecla->text();
    if (texto.size() != 1 || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = texto[0];
    return (c >= u'0' && c <= u'z') || extras.contains(c);
}

bool EmpezarBusqueda(QKeyEvent* tecla, QStringView extras, QLineEdit& busca, const std::function<void()>& enfocar) {
    if (!InicioDeBusqueda(tecla, extras))
        return false;
    busca.setText(tecla->text().toUpper());
    enfocar();
    busca.end(false);
    return true;
}

bool TeclaDeLista(QKeyEvent* tecla, const std::function<void()>& abrir, const std::function<void()>& cerrar) {
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        abrir();
        return true;
    case Qt::Key_Escape:
        cerrar();
        return true;
    default:
        return false;
    }
}

bool TeclaDeBusqueda(QKeyEvent* tecla, QLineEdit& busca, QPushButton& buscar, bool enLista,
                     const std::function<void()>& alGrid, const std::function<void()>& salirDelRegistro) {
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (buscar.isDefault() && buscar.isEnabled())
            buscar.click();
        return true;
    case Qt::Key_Escape:
        if (enLista)
            alGrid();
        else if (!busca.text().isEmpty())
            busca.clear();
        else
            salirDelRegistro();
        return true;
    default:
        return false;
    }
}

bool EditarOFiltrar(const QLineEdit& busca, const QLineEdit& clave, ui::DBNavigator& navegador,
                    const std::function<bool(const QString&)>& filtrar) {
    const QString texto = busca.text().trimmed();
    if (texto.isEmpty() && !clave.text().trimmed().isEmpty()) {
        navegador.btnClick(ui::NavigateButton::Edit);
        return true;
    }
    if (!texto.isEmpty())
        filtrar(texto);
    return false;
}

bool DentroDe(const QWidget* w, const QWidget* contenedor) {
    for (; w; w = w->parentWidget())
        if (w == contenedor)
            return true;
    return false;
}

bool TeclaDeCampo(ui::DBNavigator& navegador, QWidget* campo, QKeyEvent* tecla) {
    const data::ClientDataSet* ds = navegador.dataSource() ? navegador.dataSource()->dataSet() : nullptr;
    if (!ds || (ds->state() != data::State::Insert && ds->state() != data::State::Edit))
        return false;
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (QWidget* w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain())
            if (w->window() == campo->window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisible()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        return true;
    case Qt::Key_F11:
        navegador.btnClick(ui::NavigateButton::Post);
        return true;
    case Qt::Key_Escape:
        navegador.btnClick(ui::NavigateButton::Cancel);
        return true;
    default:
        return false;
    }
}

TfrmMaestra::TfrmMaestra(TGlobalC& global, QWidget* parent)
    : QDialog(parent), interaction::WidgetView(static_cast<QWidget&>(*this)), m_global(global) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);

    PnBarra = new QWidget(this);
    PnBarra->setObjectName(QStringLiteral("PnBarra"));
    auto* barra = new QHBoxLayout(PnBarra);
    barra->setContentsMargins(2, 2, 2, 2);
    DBNavigator = new ui::DBNavigator(PnBarra);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    auto boton = [this](const char* nombre, const QString& hint, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(PnBarra);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icono));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnLista = boton("btnLista", kDetalle, QStyle::SP_FileDialogContentsView);
    btnExporta = boton("btnExporta", QStringLiteral("Exportar (TAB)"), QStyle::SP_DialogOkButton);
    GridExcel = boton("GridExcel", QString(), QStyle::SP_DriveFDIcon);
    lblBuscar = new QLabel(QStringLiteral("Filtrar"), PnBarra);
    lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
    EdBuscar = new QLineEdit(PnBarra);
    EdBuscar->setObjectName(QStringLiteral("EdBuscar"));
    EdBuscar->setToolTip(QStringLiteral("Texto a Buscar (% comodin)"));
    ui::makeUpperCase(EdBuscar);
    Label2 = new QLabel(QStringLiteral("Por"), PnBarra);
    Label2->setObjectName(QStringLiteral("Label2"));
    cboxBuscar = new QComboBox(PnBarra);
    cboxBuscar->setObjectName(QStringLiteral("cboxBuscar"));
    cboxBuscar->setToolTip(QStringLiteral("F5,F6,F7,F8 para Seleccionar"));
    bbtnBuscar = new QPushButton(PnBarra);
    bbtnBuscar->setObjectName(QStringLiteral("bbtnBuscar"));
    bbtnBuscar->setToolTip(QStringLiteral("Busqueda"));
    bbtnBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogStart));
    bbtnBuscar->setAutoDefault(false);
    bbtnBuscar->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(DBNavigator);
    barra->addWidget(btnLista);
    barra->addWidget(btnExporta);
    barra->addWidget(GridExcel);
    barra->addWidget(lblBuscar);
    barra->addWidget(EdBuscar, 1);
    barra->addWidget(Label2);
    barra->addWidget(cboxBuscar);
    barra->addWidget(bbtnBuscar);
    raiz->addWidget(PnBarra);

    lbltitulo = new QLabel(QStringLiteral("Modo Filtrado"), this);
    lbltitulo->setObjectName(QStringLiteral("lbltitulo"));
    raiz->addWidget(lbltitulo);

    ScBoxDatos = new QWidget(this);
    ScBoxDatos->setObjectName(QStringLiteral("ScBoxDatos"));
    m_paginas = new QStackedLayout(ScBoxDatos);
    DBGdDatos = new ui::DBGrid(ScBoxDatos);
    DBGdDatos->setObjectName(QStringLiteral("DBGdDatos"));
    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    DBGdDatos->setPopupMenu(popMenu);
    pnCampos = new QWidget(ScBoxDatos);
    pnCampos->setObjectName(QStringLiteral("pnCampos"));
    m_campos = new QFormLayout(pnCampos);
    EdCampo1 = new ui::DBEdit(pnCampos);
    EdCampo1->setObjectName(QStringLiteral("EdCampo1"));
    m_campos->addRow(QStringLiteral("Código"), EdCampo1);
    m_paginas->addWidget(DBGdDatos);
    m_paginas->addWidget(pnCampos);
    raiz->addWidget(ScBoxDatos, 1);

    connect(btnLista, &QToolButton::clicked, this, [this] { btnListaClick(); });
    connect(btnExporta, &QToolButton::clicked, this, [this] { btnExportaClick(); });
    connect(GridExcel, &QToolButton::clicked, this, [this] { GridExcelClick(); });
    connect(bbtnBuscar, &QPushButton::clicked, this, [this] { bbtnBuscarClick(); });
    connect(cboxBuscar, &QComboBox::activated, this, [this] { cboxBuscarClick(); });
    connect(DBGdDatos, &QAbstractItemView::doubleClicked, this, [this] { btnListaClick(); });
    DBNavigator->beforeAction = [this](ui::NavigateButton b) { DBNavigatorBeforeAction(b); };
    connect(DBNavigator, &ui::DBNavigator::clicked, this, [this](ui::NavigateButton b) { DBNavigatorClick(b); });
    qApp->installEventFilter(this);

    setFixedSize(720, 480);
    Centrar();
}

void TfrmMaestra::Centrar() {
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->geometry();
        move(qRound(area.width() / 2.0 - width() / 2.0), qRound(area.height() / 2.0 - height() / 2.0));
    }
}

TfrmMaestra::~TfrmMaestra() {
    qApp->removeEventFilter(this);
}

void TfrmMaestra::Enlazar(data::DataSource* fuente, const QString& campoCodigo) {
    DBNavigator->setDataSource(fuente);
    DBGdDatos->setDataSource(fuente);
    EdCampo1->setField(fuente, campoCodigo);
}

void TfrmMaestra::ColumnasBusqueda(const QList<TColumnaBusqueda>& columnas) {
    m_columnas = columnas;
    cboxBuscar->clear();
    for (const TColumnaBusqueda& c : columnas)
        cboxBuscar->addItem(c.titulo);
    if (!columnas.isEmpty())
        elegirColumna(0);
}

void TfrmMaestra::AgregarCampo(const QString& etiqueta, QWidget* campo) {
    m_campos->addRow(etiqueta, campo);
}

data::ClientDataSet* TfrmMaestra::DataSet() const {
    return DBNavigator->dataSource() ? DBNavigator->dataSource()->dataSet() : nullptr;
}

bool TfrmMaestra::Editando() const {
    const data::ClientDataSet* ds = DataSet();
    return ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
}

bool TfrmMaestra::ModoLista() const {
    return m_paginas->currentWidget() == DBGdDatos;
}

void TfrmMaestra::setTitulo(const QString& titulo) {
    m_titulo = titulo;
    lbltitulo->setText(titulo);
}

void TfrmMaestra::ponerModo(bool lista) {
    m_paginas->setCurrentWidget(lista ? static_cast<QWidget*>(DBGdDatos) : pnCampos);
    btnLista->setToolTip(lista ? kDetalle : kListado);
}

void TfrmMaestra::habilitarBusqueda(bool on) {
    EdBuscar->setEnabled(on);
    cboxBuscar->setEnabled(on);
    bbtnBuscar->setEnabled(on);
    btnLista->setEnabled(on);
}

void TfrmMaestra::volverAlGrid() {
    EdBuscar->clear();
    ponerKeyPreview(true);
    bbtnBuscar->setDefault(false);
    DBGdDatos->setFocus();
}

void TfrmMaestra::enfocarBusqueda() {
    EdBuscar->setFocus();
    EdBuscarEnter();
}

void TfrmMaestra::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmMaestra::FormShow() {
    ponerModo(true);
    m_estado = 1;
    EdBuscar->clear();
    ponerKeyPreview(true);
    DBGdDatos->setFocus();
}

void TfrmMaestra::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TfrmMaestra::FormClose() {
    if (Editando())
        DBNavigator->btnClick(ui::NavigateButton::Cancel);
    if (!ModoLista())
        btnListaClick();
}

void TfrmMaestra::btnListaClick() {
    if (ModoLista()) {
        ponerModo(false);
        m_estado = 0;
        EdBuscar->clear();
        enfocarBusqueda();
    } else {
        ponerModo(true);
        m_estado = 1;
        volverAlGrid();
    }
}

void TfrmMaestra::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    if ((boton == B::Delete || boton == B::Edit) && EdCampo1->text().trimmed().isEmpty())
        throw data::Abort();
    if ((boton == B::Post || boton == B::Cancel) && !ModoLista() && m_estado == 1)
        EdCampo1->setFocus();
}

void TfrmMaestra::DBNavigatorClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    if (boton == B::Insert || boton == B::Edit) {
        if (ModoLista())
            ponerModo(false);
        m_estado = 1;
        ponerKeyPreview(false);
        bbtnBuscar->setDefault(false);
        habilitarBusqueda(false);
        EdCampo1->setFocus();
    } else if (ModoLista()) {
        ponerKeyPreview(true);
    } else {
        m_estado = 0;
        habilitarBusqueda(true);
        ponerKeyPreview(true);
    }
    if (!ModoLista() && EdBuscar->isEnabled())
        enfocarBusqueda();
}

bool TfrmMaestra::FormKeyDown(QKeyEvent* tecla) {
    return (ModoLista() && TeclaDeLista(
                               tecla, [this] { btnListaClick(); }, [this] { reject(); })) ||
           Teclas_Comunes(tecla);
}

bool TfrmMaestra::FormKeyPress(QKeyEvent* tecla) {
    return ModoLista() && EmpezarBusqueda(tecla, u"*%", *EdBuscar, [this] { enfocarBusqueda(); });
}

void TfrmMaestra::EdBuscarEnter() {
    ponerKeyPreview(false);
    bbtnBuscar->setDefault(true);
}

void TfrmMaestra::EdBuscarExit() {
    if (ModoLista())
        ponerKeyPreview(true);
}

bool TfrmMaestra::EdBuscarKeyDown(QKeyEvent* tecla) {
    return TeclaDeBusqueda(
               tecla, *EdBuscar, *bbtnBuscar, ModoLista(), [this] { volverAlGrid(); }, [this] { btnListaClick(); }) ||
           Teclas_Comunes(tecla);
}

void TfrmMaestra::bbtnBuscarClick() {
    if (EditarOFiltrar(*EdBuscar, *EdCampo1, *DBNavigator,
                       [this](const QString& texto) { return AplicarFiltro(texto); }))
        return;
    if (ModoLista()) {
        volverAlGrid();
    } else {
        EdBuscar->clear();
        enfocarBusqueda();
    }
}

bool TfrmMaestra::AplicarFiltro(const QString& texto) {
    data::ClientDataSet* ds = DataSet();
    if (!ds || m_columnas.isEmpty() || ds->state() != data::State::Browse)
        return false;
    if (!m_busqueda.Aplicar(*ds, m_columnas[m_columna], texto, MensajeNoEncontrado))
        return false;
    if (ModoLista())
        lbltitulo->setText(m_busqueda.Titulo(m_titulo));
    return true;
}

void TfrmMaestra::QuitarFiltro() {
    m_busqueda = {};
    if (data::ClientDataSet* ds = DataSet())
        ds->setFilter({});
    lbltitulo->setText(m_titulo);
}

void TfrmMaestra::cboxBuscarClick() {
    m_columna = qMax(0, cboxBuscar->currentIndex());
    if (data::ClientDataSet* ds = DataSet();
        ds && ds->isActive() && ds->state() == data::State::Browse && m_columna < m_columnas.size())
        ds->setIndexFieldNames(m_columnas[m_columna].campo);
    if (ModoLista())
        DBGdDatos->setFocus();
    else
        enfocarBusqueda();
}

void TfrmMaestra::elegirColumna(int indice) {
    if (indice < 0 || indice >= cboxBuscar->count())
        return;
    cboxBuscar->setCurrentIndex(indice);
    cboxBuscarClick();
}

bool TfrmMaestra::Teclas_Comunes(QKeyEvent* tecla) {
    if (!EdBuscar->text().trimmed().isEmpty())
        return false;
    using B = ui::NavigateButton;
    const bool registro = !ModoLista();
    switch (tecla->key()) {
    case Qt::Key_F9:
        DBNavigator->btnClick(B::Edit);
        break;
    case Qt::Key_F12:
        DBNavigator->btnClick(B::Refresh);
        break;
    case Qt::Key_F5:
        elegirColumna(0);
        break;
    case Qt::Key_F6:
        elegirColumna(1);
        break;
    case Qt::Key_F7:
        elegirColumna(2);
        break;
    case Qt::Key_F8:
        elegirColumna(3);
        break;
    case Qt::Key_Insert:
        DBNavigator->btnClick(B::Insert);
        break;
    case Qt::Key_Delete:
        DBNavigator->btnClick(B::Delete);
        break;
    case Qt::Key_Tab:
        btnExporta->click();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (!registro)
            return false;
        DBNavigator->btnClick(tecla->key() == Qt::Key_Left    ? B::Prior
                              : tecla->key() == Qt::Key_Up    ? B::First
                              : tecla->key() == Qt::Key_Right ? B::Next
                                                              : B::Last);
        return true;
    default:
        return false;
    }
    if (ModoLista())
        volverAlGrid();
    return true;
}

void TfrmMaestra::ScBoxDatosEnter() {
    if (!ModoLista() && m_estado == 0 && EdBuscar->isEnabled())
        enfocarBusqueda();
}

bool TfrmMaestra::DBGdDatosKeyDown(QKeyEvent* tecla) {
    if (tecla->key() != Qt::Key_Space)
        return false;
    DBGdDatos->showPopupMenu(QPoint(x() + DBGdDatos->width() / 2, y() + DBGdDatos->height() / 2));
    return true;
}

QList<TColumnaExcel> TfrmMaestra::ColumnasExcel(const ui::DBGrid& grid) {
    QList<TColumnaExcel> columnas;
    for (const ui::GridColumn& c : grid.shownColumns())
        columnas.append({c.field, c.title});
    return columnas;
}

QString TfrmMaestra::NombreExportacion() const {
    const QString titulo = windowTitle().trimmed();
    return titulo.isEmpty() ? QString::fromLatin1(metaObject()->className()) : titulo;
}

void TfrmMaestra::GridExcelClick() {
    data::ClientDataSet* ds = DataSet();
    if (!ds)
        return;
    TExcel::DesdeVentana([&] { TExcel::ExportarGrid(m_global, *ds, ColumnasExcel(*DBGdDatos), NombreExportacion()); });
}

void TfrmMaestra::btnExportaClick() {
    if (const data::ClientDataSet* ds = DataSet(); ds && ds->isActive() && !ds->isEmpty()) {
        const int campo = EdCampo1->link().fieldIndex();
        if (campo >= 0)
            m_global.CodigoSeleccionado = ds->value(campo).toString().trimmed();
    }
    accept();
}

bool TfrmMaestra::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    return TeclaDeCampo(*DBNavigator, campo, tecla);
}

bool TfrmMaestra::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || !isVisible())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        if (w == EdBuscar)
            EdBuscarEnter();
        else if (DentroDe(w, pnCampos))
            ScBoxDatosEnter();
    } else if (event->type() == QEvent::FocusOut && w == EdBuscar) {
        EdBuscarExit();
    } else if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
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
