/*
 * Drives a catalogue window from a description of its looks and a set of record rules shared with
 * other code. Before a showing, Preparar resets the answer and chooses the rows; during it,
 * navigator actions and the pop-up menu pass the rules' checks, and Return walks the boxes held in
 * m_orden. Choosing a row fills m_resultado, which the window registration reads back through
 * Resultado. The rules, the data source and the state module are held by reference and must
 * outlive the window.
 */
#include "app/U_Catalogo.h"

#include "app/U_GlobalC.h"
#include "app/U_ReglasCatalogo.h"
#include "platform/data/Errors.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

TfrmCatalogo::TfrmCatalogo(TGlobalC& global, TReglasCatalogo& reglas, data::DataSource& fuente, TFormaCatalogo forma,
                           QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_reglas(reglas), m_fuente(fuente), m_forma(std::move(forma)) {
    setObjectName(m_forma.clase);
    setWindowTitle(m_forma.titulo);
    m_reglas.AsignarVista(this);
    m_reglas.Abrir();
    Enlazar(&m_fuente, m_reglas.Config().campoCodigo);
    EdCampo1->setUpperCase(m_forma.codigoMayusculas);
    const TConfigCatalogo& config = m_reglas.Config();
    // A catalogue that shows all its columns shows its code and its name under their captions: the
    // row's internal id means nothing to the user.
    DBGdDatos->setColumns(m_forma.columnas.isEmpty()
                              ? QList<ui::GridColumn>{{.field = config.campoCodigo, .title = QStringLiteral("Código")},
                                                      {.field = config.campoNombre, .title = m_forma.etiquetaNombre}}
                              : m_forma.columnas);
    MensajeNoEncontrado = m_forma.noEncontrado;
    setTitulo(m_forma.banner);
    ColumnasBusqueda(m_forma.busqueda);
    m_nombre = AgregarEditor(config.cajaNombre.toLatin1().constData(), m_forma.etiquetaNombre, config.campoNombre,
                             m_forma.nombreMayusculas);
    // The default walk of Return: code, then name. Other methods take position 1 as the box to
    // jump to when the code may not be edited, so a window that sets its own order should keep a
    // suitable box there.
    m_orden = {EdCampo1, m_nombre};
    Limitar(EdCampo1, m_forma.largoCodigo);
    Limitar(m_nombre, m_forma.largoNombre);
    // The pop-up menu asked for with the mouse passes the same check as with Space.
    connect(DBGdDatos, &QWidget::customContextMenuRequested, this, [this] { m_reglas.PuedeAbrirMenu(); });
}

// With a limit of 10 the pattern is ".{0,10}" and an eleventh typed character is refused; 0 sets
// no validator. A validator checks what the user enters, not text set by the program. It is a
// child of the box and goes with it.
void TfrmCatalogo::Limitar(QLineEdit* caja, int largo) {
    if (largo > 0)
        caja->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,%1}").arg(largo)), caja));
}

// When the rules refuse the menu, the key is reported as handled and does not reach the base form.
bool TfrmCatalogo::DBGdDatosKeyDown(QKeyEvent* tecla) {
    if (tecla->key() == Qt::Key_Space && !m_reglas.PuedeAbrirMenu())
        return true;
    return TfrmMaestra::DBGdDatosKeyDown(tecla);
}

// The rules are not owned by the window and can live on after it, so they must not keep a pointer
// to it.
TfrmCatalogo::~TfrmCatalogo() {
    m_reglas.AsignarVista(nullptr);
}

// The box does not join the Return walk by itself: a window that adds one must also name it
// through OrdenRetorno, or Return in it is left to the base form.
ui::DBEdit* TfrmCatalogo::AgregarEditor(const char* nombre, const QString& etiqueta, const QString& campo,
                                        bool mayusculas) {
    auto* caja = new ui::DBEdit(pnCampos);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setField(&m_fuente, campo);
    caja->setUpperCase(mayusculas);
    AgregarCampo(etiqueta, caja);
    return caja;
}

// "todas" is looked at first and wins over a code. For a window with todasAlCrear, a first call
// with code "05" leaves the rows unfiltered, and a second call with "05" reopens on that code,
// because m_mostrada is then true.
void TfrmCatalogo::Preparar(const QVariantMap& argumentos) {
    m_resultado = {{QStringLiteral("codigo"), QString()}};
    ModoSeleccion(argumentos.value(QStringLiteral("seleccion")).toBool());
    const QString codigo = argumentos.value(QStringLiteral("codigo")).toString();
    const bool creada = !m_mostrada;
    // Set before any of the returns below, so whichever way the first call ends, the next one no
    // longer counts as the creating one.
    m_mostrada = true;
    if (argumentos.value(QStringLiteral("todas")).toBool()) {
        QuitarFiltro();
        m_reglas.Abrir();
        return;
    }
    if (codigo.isEmpty() || (creada && m_forma.todasAlCrear))
        return;
    QuitarFiltro();
    m_reglas.AbrirCodigo(codigo);
}

void TfrmCatalogo::FormShow() {
    TfrmMaestra::FormShow();
    if (m_forma.reiniciarBusqueda)
        elegirColumna(0);
}

// The base form switches the mode first, so ModoLista tells the state after the click; a switch
// back to the record ends here.
void TfrmCatalogo::btnListaClick() {
    TfrmMaestra::btnListaClick();
    if (!ModoLista())
        return;
    // Brings in the rows not yet fetched, so the list is complete and not just the part loaded so
    // far.
    if (data::ClientDataSet* ds = DataSet(); ds && ds->isActive())
        ds->fetchAll();
    if (m_forma.bannerAlListar && !DescripcionFiltro().trimmed().isEmpty())
        lbltitulo->setText(m_forma.bannerFiltro + DescripcionFiltro());
}

// Buttons other than these three, Post among them, reach the rules as Otra.
TReglasCatalogo::Accion AccionCatalogo(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    using A = TReglasCatalogo::Accion;
    return boton == B::Insert ? A::Insertar : boton == B::Edit ? A::Editar : boton == B::Delete ? A::Borrar : A::Otra;
}

void TfrmCatalogo::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    m_reglas.AntesDeAccion(AccionCatalogo(boton));
}

// The read-only state is worked out anew at each click: Edit on the system row sets it, and
// whatever button comes next, such as Post or Cancel, lifts it. Without that the code box would
// stay locked for the following records.
void TfrmCatalogo::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    if (!m_forma.codigoSistemaFijo)
        return;
    const bool fijo = boton == ui::NavigateButton::Edit && m_reglas.EsSistema();
    EdCampo1->setReadOnly(fijo);
    if (fijo && m_orden.size() > 1)
        m_orden[1]->setFocus();
}

// Example with code, a hidden box and name: Return in the code skips the hidden one and goes to
// the name; Return in the name finds nothing further and saves. Outside editing, or in a box that
// is not in the order (index -1), the key goes to the base form.
bool TfrmCatalogo::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    const qsizetype i = m_orden.indexOf(campo);
    if (!Editando() || i < 0 || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter))
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    // The next box that is shown and enabled; saved where the walk ends.
    for (qsizetype j = i + 1; j < m_orden.size(); ++j)
        if (m_orden[j]->isVisible() && m_orden[j]->isEnabled()) {
            m_orden[j]->setFocus();
            return true;
        }
    // Saves through the navigator's own button instead of posting to the dataset directly.
    DBNavigator->btnClick(ui::NavigateButton::Post);
    return true;
}

// The shared code is emptied before the base form acts, so an earlier picker's choice cannot be
// returned as this one's. With campoRetorno set and a current row, that field's value replaces
// whatever the base left; otherwise the base's value is the answer.
void TfrmCatalogo::btnExportaClick() {
    m_global.CodigoSeleccionado.clear();
    TfrmMaestra::btnExportaClick();
    if (const data::ClientDataSet* ds = DataSet();
        !m_forma.campoRetorno.isEmpty() && ds && ds->isActive() && !ds->isEmpty())
        m_global.CodigoSeleccionado = ds->value(m_forma.campoRetorno).toString();
    m_resultado = {{QStringLiteral("codigo"), m_global.CodigoSeleccionado}};
}

// Covers focus arriving by mouse or Tab, which DBNavigatorClick does not see. Returning false lets
// the code box still receive its focus event after the move.
bool TfrmCatalogo::eventFilter(QObject* watched, QEvent* event) {
    // Entering the code of the system row while it is edited moves on to the next box.
    if (watched == EdCampo1 && event->type() == QEvent::FocusIn && m_forma.codigoSistemaFijo && m_orden.size() > 1 &&
        m_reglas.EsSistema() && DataSet()->state() == data::State::Edit) {
        m_orden[1]->setFocus();
        return false;
    }
    return TfrmMaestra::eventFilter(watched, event);
}

// Ties the window to the modal service: Preparar receives the arguments of a showing and Resultado
// supplies its answer, so callers deal in the class name and value maps alone.
void RegistrarCatalogo(interaction::ModalWindows& ventanas, const QString& clase,
                       std::function<std::unique_ptr<TfrmCatalogo>()> crear) {
    ventanas.addDialog<TfrmCatalogo>(
        clase, std::move(crear),
        [](TfrmCatalogo& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); },
        [](TfrmCatalogo& ventana) { return ventana.Resultado(); });
}
