/*
 * Implements a list with a search box and a record panel, plus the key handling that forms share.
 * The free functions turn key presses into navigator clicks, focus moves or calls to the form's
 * callbacks, and report whether the key was taken. TListaBusqueda builds the controls and keeps
 * the mode, the state value, the search column and the active TBusqueda, which sorts and filters
 * the dataset. Enlazar has to run before anything that needs the dataset, and ColumnasBusqueda
 * before a search can work. Choosing a column only updates the combo box and calls the form's
 * handler; Ordenar is what makes that choice the one searches use.
 */
#include "app/U_ListaBusqueda.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/Service.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>

namespace {

const QString kHintDetalle = QStringLiteral("Detalle");
const QString kHintListado = QStringLiteral("Listado");

// The record's fields in a panel that scrolls: it asks for the room the fields need, and takes less
// when the window has less, showing scroll bars.
class PanelDesplazable : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea limits its own hint to a size based on the font, so a tall record would open
    // with scroll bars even where there is room. A 400 by 300 panel with a frame of 1 asks for 402
    // by 302.
    QSize sizeHint() const override {
        const int marco = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(marco, marco) : QScrollArea::sizeHint();
    }
};

// A LIKE pattern followed by '%' as an anchored expression: '%' any run, '_' any one character.
QRegularExpression patronComienza(const QString& texto) {
    // Only the start is anchored, so the text is a prefix: "AB%C_" becomes "^AB.*C." and matches
    // "ABXXCD9". Other characters are escaped, so a dot typed by the user matches just a dot.
    QString re = QStringLiteral("^");
    for (const QChar c : texto) {
        if (c == u'%')
            re += QStringLiteral(".*");
        else if (c == u'_')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    // Without this option '%' and '_' would stop at a line break inside a field's value.
    return QRegularExpression(re, QRegularExpression::DotMatchesEverythingOption);
}

// Returns the pointer with its own type, so a control can be created and named inside the
// constructor's initializer list.
template <class W> W* conNombre(W* w, const QString& nombre) {
    w->setObjectName(nombre);
    return w;
}

} // namespace

bool TBusqueda::Aplicar(data::ClientDataSet& ds, const TColumnaBusqueda& columna, const QString& texto,
                        const QString& mensajeNoEncontrado) {
    // Both are kept so that a search without results can put back the previous rows and their
    // description together.
    const auto anterior = m_predicado;
    const QString filtroAnterior = m_filtro;
    if (texto == QStringLiteral("*")) {
        // An empty predicate stands for no filter, and an empty m_filtro makes Titulo show the
        // plain window title.
        m_predicado = {};
        m_filtro.clear();
    } else {
        const QRegularExpression patron = patronComienza(texto.toUpper());
        // The expression and the field name are captured by value because the dataset keeps using
        // the predicate after this call. Both sides are upper-cased, which makes the match ignore
        // case.
        m_predicado = [patron, campo = columna.campo](const data::RecordView& fila) {
            return patron.match(fila.value(campo).toString().toUpper()).hasMatch();
        };
        // Searching "AB" on a column NOMBRE with no filter name gives "NOMBRE=AB"; with
        // filtroSinTexto it gives just "NOMBRE".
        m_filtro = columna.nombreFiltro.isEmpty() ? columna.campo : columna.nombreFiltro;
        if (!columna.filtroSinTexto)
            m_filtro += u'=' + texto;
    }
    ds.setIndexFieldNames(columna.campo);
    ds.setFilter(m_predicado);
    // This also catches "*" on a dataset that has no rows at all: the message appears and the
    // answer is false.
    if (ds.isEmpty()) {
        interaction::service().warning(mensajeNoEncontrado);
        // The rows and the description go back, but the sort order set above remains that of the
        // new column.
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
    // Keys that produce no text, such as the arrows and function keys, fail the length test.
    if (texto.size() != 1 || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = texto[0];
    // The range goes by character code, so it also takes the signs between digits and letters,
    // such as ':' and '_'. Characters outside it, such as '%', '*' or a space, count only when the
    // caller lists them in extras.
    return (c >= u'0' && c <= u'z') || extras.contains(c);
}

TTeclaMemo TeclaDeMemo(const QKeyEvent* tecla, const QPlainTextEdit& memo, ui::DBNavigator& navegador) {
    // The caret position tells the two uses of Return apart: at 0, as in an empty memo, it saves;
    // further on it is reported as a line break.
    if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_F11 ||
        (EsRetorno(tecla) && memo.textCursor().position() == 0)) {
        navegador.btnClick(ui::NavigateButton::Post);
        return TTeclaMemo::Guardado;
    }
    return EsRetorno(tecla) ? TTeclaMemo::Linea : TTeclaMemo::Otra;
}

bool EnfocarSiguiente(const QList<QWidget*>& orden, QWidget* campo, const QWidget* ventana) {
    const qsizetype i = orden.indexOf(campo);
    // A box outside the order has no next one, and the search does not wrap round from the end to
    // the start.
    if (i < 0)
        return false;
    for (qsizetype j = i + 1; j < orden.size(); ++j) {
        QWidget* w = orden.at(j);
        if (w->isEnabled() && w->isVisibleTo(ventana)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

// Caja is called on Space and Orden is dereferenced on Return without a check, so a window must
// fill them before passing keys here.
std::optional<bool> TeclaDeCabecera(QWidget* campo, const QKeyEvent* tecla, const TTeclasCabecera& teclas) {
    if (campo == teclas.Memo) {
        const TTeclaMemo t = TeclaDeMemo(tecla, *teclas.Memo, *teclas.Navegador);
        if (t == TTeclaMemo::Otra)
            return std::nullopt;
        // Linea becomes false, not an empty answer: the base form is kept out and the memo itself
        // receives the Return.
        return t == TTeclaMemo::Guardado;
    }
    // Code boxes are tried before the boxes with their own action. If neither fits, the space
    // falls through to the empty answer and can be typed as usual.
    if (tecla->key() == Qt::Key_Space) {
        if (TCajaCodigo* c = teclas.Caja(campo)) {
            teclas.AbrirSelector(*c);
            return true;
        }
        for (const auto& [caja, accion] : teclas.Espacio)
            if (campo == caja) {
                accion();
                return true;
            }
    }
    // At the end of the order nothing takes the focus, so Return is left to the base form.
    if (EsRetorno(tecla) && EnfocarSiguiente(*teclas.Orden, campo, teclas.Ventana))
        return true;
    return std::nullopt;
}

void TTeclasVentana::Agregar(QKeyCombination tecla, std::function<void()> accion) {
    m_teclas.append({tecla, std::move(accion)});
}

// The commands go through click(), which does nothing on a disabled button, so the keys obey the
// same enabling as the mouse. The buttons are held by pointer and must live as long as this table
// is used.
void TTeclasVentana::Asiento(QPushButton* asentar, QPushButton* reversar) {
    Agregar(QKeyCombination(Qt::Key_F2), [asentar] { asentar->click(); });
    Agregar(QKeyCombination(Qt::Key_F3), [reversar] { reversar->click(); });
}

bool TTeclasVentana::Tecla(const QKeyEvent* tecla, bool editando) const {
    // Modifiers are part of the comparison: Ctrl+F2 does not run a command registered for F2. If a
    // combination was added twice, the first one wins.
    const QKeyCombination pulsada = tecla->keyCombination();
    for (const auto& [combinacion, accion] : m_teclas)
        if (combinacion == pulsada) {
            // While a record is being edited the command is skipped, yet the key is still reported
            // as taken so that it does not go on to do something else.
            if (!editando)
                accion();
            return true;
        }
    return false;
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

bool DentroDe(const QWidget* w, const QWidget* contenedor) {
    // The walk starts at the widget itself, so a container counts as inside itself; a null widget
    // gives false.
    for (; w; w = w->parentWidget())
        if (w == contenedor)
            return true;
    return false;
}

bool EmpezarBusqueda(QKeyEvent* tecla, QStringView extras, QLineEdit& busca, const std::function<void()>& enfocar) {
    if (!InicioDeBusqueda(tecla, extras))
        return false;
    busca.setText(tecla->text().toUpper());
    enfocar();
    // The caret is placed after the focus change, because gaining the focus may select the text
    // and the next key would then replace the first character.
    busca.end(false);
    return true;
}

bool TeclaDeBusqueda(QKeyEvent* tecla, QLineEdit& busca, QPushButton& buscar, bool enLista,
                     const std::function<void()>& alGrid, const std::function<void()>& salirDelRegistro) {
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return is consumed even when the button is not pressed, so it does not reach other
        // handlers of the form.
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
    // The result of filtrar is dropped: false from this function means that no edit was started,
    // not that the search failed.
    if (!texto.isEmpty())
        filtrar(texto);
    return false;
}

bool TeclaDeCampo(ui::DBNavigator& navegador, QWidget* campo, QKeyEvent* tecla) {
    const data::ClientDataSet* ds = navegador.dataSource() ? navegador.dataSource()->dataSet() : nullptr;
    if (!ds || (ds->state() != data::State::Insert && ds->state() != data::State::Edit))
        return false;
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focus chain is circular, so coming back to the starting field ends the loop. Widgets
        // of other windows and those that Tab cannot reach, such as the bar's buttons, are passed
        // over.
        for (QWidget* w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain())
            if (w->window() == campo->window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisible()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        // The key counts as handled even if no other field could take the focus.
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

QToolButton* BotonDeBarra(QWidget* barra, const QString& nombre, const QString& hint, QStyle::StandardPixmap icono) {
    auto* b = conNombre(new QToolButton(barra), nombre);
    b->setToolTip(hint);
    b->setIcon(barra->style()->standardIcon(icono));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Members are built in the order the class declares them, so Campos has to stay declared before
// Clave and m_formulario, which take it as parent. The controls belong to barra and panel through
// Qt's parent ownership; this object only holds pointers, so it must not be used after they are
// gone.
TListaBusqueda::TListaBusqueda(QWidget* barra, QWidget* panel, const QString& sufijo, const QString& nombreColumna,
                               const QString& etiquetaClave, std::function<void()> alElegirColumna)
    : Navegador(conNombre(new ui::DBNavigator(barra), QStringLiteral("DBNavigator") + sufijo)),
      BotonLista(
          BotonDeBarra(barra, QStringLiteral("btnLista") + sufijo, kHintDetalle, QStyle::SP_FileDialogContentsView)),
      Busca(conNombre(new QLineEdit(barra), QStringLiteral("EdBuscar") + sufijo)),
      Columna(conNombre(new QComboBox(barra), nombreColumna)),
      Buscar(conNombre(new QPushButton(barra), QStringLiteral("bbtnBuscar") + sufijo)),
      Grid(conNombre(new ui::DBGrid(panel), QStringLiteral("DBGdDatos") + sufijo)),
      Campos(conNombre(new QWidget(panel), QStringLiteral("pnCampos") + sufijo)),
      Clave(conNombre(new ui::DBEdit(Campos), QStringLiteral("EdCampo1") + sufijo)), m_pila(new QStackedLayout(panel)),
      m_formulario(new QFormLayout(Campos)), m_alElegirColumna(std::move(alElegirColumna)) {
    Busca->setToolTip(QStringLiteral("Texto a Buscar (% comodin)"));
    ui::makeUpperCase(Busca);
    Columna->setToolTip(QStringLiteral("F5,F6,F7,F8 para Seleccionar"));
    Buscar->setToolTip(QStringLiteral("Busqueda"));
    Buscar->setIcon(barra->style()->standardIcon(QStyle::SP_FileDialogStart));
    // Return must not press this button just because the focus is near it; TeclaDeBusqueda clicks
    // it only once it has been made the default explicitly.
    Buscar->setAutoDefault(false);
    Buscar->setFocusPolicy(Qt::NoFocus);
    // Each label stands on its field's line, beside it, whatever the style's habit.
    m_formulario->setRowWrapPolicy(QFormLayout::DontWrapRows);
    m_formulario->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_formulario->addRow(etiquetaClave, Clave);
    // The first page added to a stacked layout is the current one, so the list starts in grid
    // mode, in line with m_estado at 1 and the button's first hint.
    m_pila->addWidget(Grid);
    auto* desplaza = new PanelDesplazable(panel);
    desplaza->setObjectName(QStringLiteral("ScDatos") + sufijo);
    desplaza->setFrameShape(QFrame::NoFrame);
    // Lets the fields stretch with the panel; otherwise they would keep their own size inside a
    // larger area.
    desplaza->setWidgetResizable(true);
    // The fields take the focus, not the panel that holds them.
    desplaza->setFocusPolicy(Qt::NoFocus);
    // The scroll area takes over Campos as its child, and the form layout is already installed on
    // it by then, as Qt asks for the contents to show properly.
    desplaza->setWidget(Campos);
    m_registro = desplaza;
    m_pila->addWidget(m_registro);
}

void TListaBusqueda::Enlazar(data::DataSource* fuente, const QString& campoCodigo) {
    Navegador->setDataSource(fuente);
    Grid->setDataSource(fuente);
    Clave->setField(fuente, campoCodigo);
}

void TListaBusqueda::ColumnasBusqueda(const QList<TColumnaBusqueda>& columnas) {
    m_columnas = columnas;
    Columna->clear();
    for (const TColumnaBusqueda& c : columnas)
        Columna->addItem(c.titulo);
    // Runs the form's handler as if the user had chosen the first column. With an empty list the
    // index is refused and the handler is not called.
    ElegirColumna(0);
}

void TListaBusqueda::AgregarCampo(const QString& etiqueta, QWidget* campo) {
    m_formulario->addRow(etiqueta, campo);
}

data::ClientDataSet* TListaBusqueda::DataSet() const {
    // Null until Enlazar has given the navigator a source, which is why the methods below test the
    // result.
    return Navegador->dataSource() ? Navegador->dataSource()->dataSet() : nullptr;
}

bool TListaBusqueda::Editando() const {
    const data::ClientDataSet* ds = DataSet();
    return ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
}

bool TListaBusqueda::EnLista() const {
    return m_pila->currentWidget() == Grid;
}

// Changes only what is shown and the hint, not m_estado; the form sets that separately through
// PonerEstado.
void TListaBusqueda::PonerModo(bool lista) {
    m_pila->setCurrentWidget(lista ? static_cast<QWidget*>(Grid) : m_registro);
    BotonLista->setToolTip(lista ? kHintDetalle : kHintListado);
}

void TListaBusqueda::HabilitarBusqueda(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{Busca, Columna, Buscar, BotonLista})
        w->setEnabled(on);
}

void TListaBusqueda::Ordenar() {
    // An empty combo box reports -1, which becomes 0. The column is recorded even when the dataset
    // cannot be sorted at this moment.
    m_columna = qMax(0, Columna->currentIndex());
    if (data::ClientDataSet* ds = DataSet();
        ds && ds->isActive() && ds->state() == data::State::Browse && m_columna < m_columnas.size())
        ds->setIndexFieldNames(m_columnas[m_columna].campo);
}

void TListaBusqueda::ElegirColumna(int indice) {
    // F8 asks for the fourth column, index 3, which a list with two columns does not have.
    if (indice < 0 || indice >= Columna->count())
        return;
    Columna->setCurrentIndex(indice);
    m_alElegirColumna();
}

bool TListaBusqueda::AplicarFiltro(const QString& texto, const QString& mensajeNoEncontrado) {
    data::ClientDataSet* ds = DataSet();
    // The state test keeps a search from moving away from a record that is being inserted or
    // edited.
    if (!ds || m_columnas.isEmpty() || ds->state() != data::State::Browse)
        return false;
    return m_busqueda.Aplicar(*ds, m_columnas[m_columna], texto, mensajeNoEncontrado);
}

void TListaBusqueda::QuitarFiltro() {
    // Forgetting the search as well as the dataset's filter matters: otherwise the next search
    // without results would bring the old rows back. The sort order is not touched.
    m_busqueda = {};
    if (data::ClientDataSet* ds = DataSet())
        ds->setFilter({});
}

void TListaBusqueda::VolverAlGrid() {
    Busca->clear();
    // From here Return in the search box no longer presses the button, since TeclaDeBusqueda
    // checks that it is the default one.
    Buscar->setDefault(false);
    Grid->setFocus();
}

TListaBusqueda::Tecla TListaBusqueda::TeclaComun(QKeyEvent* tecla) {
    // With a text under way, these keys are left to the search box, where Delete and the arrows
    // edit what was typed.
    if (!Busca->text().trimmed().isEmpty())
        return Tecla::Ninguna;
    using B = ui::NavigateButton;
    switch (tecla->key()) {
    case Qt::Key_F9:
        Navegador->btnClick(B::Edit);
        return Tecla::Accion;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
        // Qt numbers the function keys consecutively, so F7 minus F5 gives 2, the third column.
        ElegirColumna(tecla->key() - Qt::Key_F5);
        return Tecla::Accion;
    case Qt::Key_Insert:
        Navegador->btnClick(B::Insert);
        return Tecla::Accion;
    case Qt::Key_Delete:
        Navegador->btnClick(B::Delete);
        return Tecla::Accion;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // In the grid the arrows belong to the grid itself. In a record, Left and Right go to the
        // neighbouring records and Up and Down to the first and last.
        if (EnLista())
            return Tecla::Ninguna;
        Navegador->btnClick(tecla->key() == Qt::Key_Left    ? B::Prior
                            : tecla->key() == Qt::Key_Up    ? B::First
                            : tecla->key() == Qt::Key_Right ? B::Next
                                                            : B::Last);
        return Tecla::Movimiento;
    default:
        return Tecla::Ninguna;
    }
}

void TListaBusqueda::ExigirClave(ui::NavigateButton boton, bool tambienEditar) const {
    using B = ui::NavigateButton;
    // A blank key field is taken as having no current record to act on; the exception stops the
    // navigator's action.
    if ((boton == B::Delete || (tambienEditar && boton == B::Edit)) && Clave->text().trimmed().isEmpty())
        throw data::Abort();
}

void TListaBusqueda::EnfocarClaveAntes(ui::NavigateButton boton) const {
    using B = ui::NavigateButton;
    // In record mode a state of 1 means the record is being inserted or edited; an idle record has
    // 0 and its focus is not moved.
    if ((boton == B::Post || boton == B::Cancel) && !EnLista() && m_estado == 1) {
        // A key kept out of sight hands the focus to its panel: the field being typed is left all
        // the same, so that its checks run before the save.
        if (Clave->isVisibleTo(Campos))
            Clave->setFocus();
        else
            Campos->setFocus();
    }
}

QList<TColumnaExcel> TListaBusqueda::ColumnasExcel() const {
    QList<TColumnaExcel> columnas;
    for (const ui::GridColumn& c : Grid->shownColumns())
        columnas.append({c.field, c.title});
    return columnas;
}
