/*
 * Turns a table of field rows into named widgets laid out in one grid per container. The
 * constructor walks the table once: Crear, CrearCodigo or CrearContenedor makes the widget, and
 * Colocar notes its row and column without touching the grid. After the last row, Disponer fills
 * the grids from those notes, because a field's span depends on what follows it. A container's row
 * must come before the rows that name it, since the lookup sees just the containers made so far.
 * EnFilas is a later, optional step that fits the finished root into a window's own form layout.
 */
#include "app/U_Formulario.h"

#include "platform/ui/DBControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {

using TTipo = TFormulario::TTipo;

// A null name gives a null QString, the same key the constructor registers the root grid under, so
// a row without `dentro` lands in the form itself.
QString Nombre(const char* nombre) {
    return nombre ? QString::fromLatin1(nombre) : QString();
}

// A box of text, a date or a number bound to its column: the column gives its width, and the
// builder's width holds where the window keeps it narrower.
QWidget* Enlazado(const TFormulario::TCampo& c, QWidget* padre, data::DataSource* fuente) {
    auto* e = new ui::DBEdit(padre);
    e->setField(fuente, QString::fromLatin1(c.columna));
    // Set after the binding, so that a positive `largo` is applied over the width the column gave.
    if (c.largo > 0)
        e->setMaxLength(c.largo);
    e->setUpperCase(c.mayusculas);
    e->setReadOnly(c.soloLectura);
    return e;
}

QWidget* Texto(const TFormulario::TCampo& c, QWidget* padre) {
    auto* e = new QLineEdit(padre);
    if (c.tipo == TTipo::Fecha) {
        // The mask fixes the length, so `largo` plays no part in a date. With the mask on, an
        // empty box still reads as its separators ("//"), not as an empty text.
        e->setInputMask(QStringLiteral("00/00/9999;_"));
        e->clear();
    } else if (c.largo > 0) {
        e->setMaxLength(c.largo);
    }
    if (c.mayusculas)
        ui::makeUpperCase(e);
    e->setReadOnly(c.soloLectura);
    return e;
}

QWidget* Casilla(const TFormulario::TCampo& c, QWidget* padre, data::DataSource* fuente) {
    // Without a column `marcada` gives the starting state; a bound box ignores it. The stored
    // values are passed on when there are exactly two, ticked first; with another number of them
    // the control keeps its own.
    if (!c.columna) {
        auto* casilla = new QCheckBox(c.titulo, padre);
        casilla->setChecked(c.marcada);
        return casilla;
    }
    auto* casilla = new ui::DBCheckBox(c.titulo, padre);
    casilla->setField(fuente, QString::fromLatin1(c.columna));
    if (c.valores.size() == 2)
        casilla->setValues(c.valores[0], c.valores[1]);
    return casilla;
}

QWidget* Lista(const TFormulario::TCampo& c, QWidget* padre, data::DataSource* fuente) {
    // `valores` counts for a bound list alone; an unbound one shows `opciones` and stores nothing.
    if (!c.columna) {
        auto* lista = new QComboBox(padre);
        lista->addItems(c.opciones);
        return lista;
    }
    auto* lista = new ui::DBComboBox(padre);
    lista->setItems(c.opciones, c.valores);
    lista->setField(fuente, QString::fromLatin1(c.columna));
    return lista;
}

QWidget* Memo(const TFormulario::TCampo& c, QWidget* padre, data::DataSource* fuente) {
    if (!c.columna)
        return new QPlainTextEdit(padre);
    auto* memo = new ui::DBMemo(padre);
    memo->setField(fuente, QString::fromLatin1(c.columna));
    return memo;
}

QWidget* Numero(const TFormulario::TCampo& c, QWidget* padre) {
    auto* numero = new QSpinBox(padre);
    // Both bounds default to 0, which leaves a box that can hold nothing but 0, so the row has to
    // give its range. A number bound to a column is a DBEdit made by Enlazado, and the bounds are
    // not applied there.
    numero->setRange(c.minimo, c.maximo);
    return numero;
}

QWidget* Boton(const TFormulario::TCampo& c, QWidget* padre) {
    if (c.herramienta) {
        auto* boton = new QToolButton(padre);
        boton->setText(c.titulo);
        boton->setFocusPolicy(Qt::NoFocus);
        return boton;
    }
    auto* boton = new QPushButton(c.titulo, padre);
    // Inside a dialog a push button is auto-default unless told otherwise, and Return in a field
    // could then press it.
    boton->setAutoDefault(false);
    return boton;
}

// What a row says of a box whatever its kind: its width, its focus and where its text stands.
void Ajustar(const TFormulario::TCampo& c, QWidget* w) {
    // A label may still grow with its text, so it gets a minimum; other widgets are held at the
    // width. With 0 the layout decides.
    if (c.ancho > 0) {
        if (qobject_cast<QLabel*>(w))
            w->setMinimumWidth(c.ancho);
        else
            w->setFixedWidth(c.ancho);
    }
    if (c.sinFoco)
        w->setFocusPolicy(Qt::NoFocus);
    if (auto* e = qobject_cast<QLineEdit*>(w); e && c.alineacion != Qt::Alignment())
        e->setAlignment(c.alineacion);
}

// The controls of one cell in a row of their own, each at its own width, a caption beside its box:
// the labels the window fills share what the row leaves with the row's end, so that the controls
// stand where they are whichever of them are shown.
QWidget* Juntar(QWidget* caja, const std::vector<QWidget*>& junto) {
    auto* fila = new QWidget(caja->parentWidget());
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    const auto agregar = [capa](QWidget* w) {
        auto* etiqueta = qobject_cast<QLabel*>(w);
        // A caption is told from a value label by its buddy, which Titulo sets before Disponer
        // comes here. A code box, its "..." button and a label without buddy get 0, 0 and 1, and
        // the label shares the spare width with the final stretch.
        capa->addWidget(w, etiqueta && !etiqueta->buddy() ? 1 : 0);
    };
    agregar(caja);
    for (QWidget* w : junto)
        agregar(w);
    capa->addStretch(1);
    // Fixed in height, so that spare vertical room in the container does not stretch the row.
    fila->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return fila;
}

bool EsContenedor(TTipo tipo) {
    return tipo == TTipo::Grupo || tipo == TTipo::Panel || tipo == TTipo::Paginas || tipo == TTipo::Pagina;
}

// The kinds whose own text says what they are, with no caption beside them; a titled plain panel
// has its title as its caption.
bool SinEtiqueta(const TFormulario::TCampo& c) {
    if (c.tipo == TTipo::Panel)
        return c.titulo.isEmpty();
    return c.tipo == TTipo::Casilla || c.tipo == TTipo::Boton || c.tipo == TTipo::Leyenda || EsContenedor(c.tipo);
}

// Keeps the captions of a window's own form of fields and those of the builder's grids in it one
// width, the widest of them, whenever the fields are laid out again (a caption's text changed, a
// row shown): the boxes of both then start at one column.
class TAlineador : public QObject {
public:
    // The captions are held through QPointer because the window may delete some of them while this
    // object lives; Alinear skips those that are gone.
    TAlineador(QFormLayout* forma, QList<QPointer<QLabel>> etiquetas, QObject* padre)
        : QObject(padre), m_forma(forma), m_etiquetas(std::move(etiquetas)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Watches without consuming: the event goes on to the base class, so the layout still
        // handles its own request.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            Alinear();
        return QObject::eventFilter(watched, event);
    }

    // Takes the largest size hint or minimum width and gives it to all as minimum: hints of 60 and
    // 85 make both 85. As the minimum set earlier counts too, the common width can grow but does
    // not shrink when a caption gets shorter.
    void Alinear() {
        QList<QLabel*> todas;
        for (QLabel* l : std::as_const(m_etiquetas))
            if (l)
                todas << l;
        for (int fila = 0; fila < m_forma->rowCount(); ++fila)
            if (QLayoutItem* i = m_forma->itemAt(fila, QFormLayout::LabelRole))
                if (auto* l = qobject_cast<QLabel*>(i->widget()))
                    todas << l;
        int ancho = 0;
        for (const QLabel* l : std::as_const(todas))
            ancho = std::max({ancho, l->sizeHint().width(), l->minimumWidth()});
        // Labels already at that width are left alone: changing a minimum asks for a new layout,
        // which comes back to eventFilter, and this test is what ends the round.
        for (QLabel* l : std::as_const(todas))
            if (l->minimumWidth() != ancho)
                l->setMinimumWidth(ancho);
    }

private:
    QPointer<QFormLayout> m_forma;
    QList<QPointer<QLabel>> m_etiquetas;
};

} // namespace

TFormulario::TFormulario(QWidget* padre, std::span<const TCampo> campos, data::DataSource* fuente, TGlobalC* global,
                         std::function<void(QWidget*)> alCrear)
    : m_fuente(fuente), m_global(global), m_alCrear(std::move(alCrear)), m_raiz(new QWidget(padre)) {
    auto* raiz = new QGridLayout(m_raiz);
    raiz->setContentsMargins(0, 0, 0, 0);
    // The form itself is a container like the others, with one field per row by default.
    m_contenedores.insert(QString(), {.rejilla = raiz, .raiz = true});
    for (const TCampo& c : campos) {
        // A page sits in its set of pages, not in a grid.
        if (c.tipo == TTipo::Pagina) {
            // No parent is passed, since a page finds its tab set through `dentro`, and no place
            // is noted for it.
            CrearContenedor(c, nullptr);
            continue;
        }
        TContenedor& dentro = ContenedorDe(c);
        // The parent is the widget that owns the container's grid, so a field is created directly
        // inside its group box, page or panel.
        QWidget* padreCampo = dentro.rejilla->parentWidget();
        if (EsContenedor(c.tipo)) {
            // Its container looked up again: making one adds to the table of containers.
            QWidget* contenedor = CrearContenedor(c, padreCampo);
            Colocar(c, contenedor, ContenedorDe(c));
            continue;
        }
        QWidget* caja = c.tipo == TTipo::Codigo ? CrearCodigo(c, padreCampo) : Crear(c, padreCampo);
        Colocar(c, caja, dentro);
    }
    // Each grid is filled from its own list alone, so the hash's arbitrary order does no harm.
    for (const TContenedor& c : std::as_const(m_contenedores))
        Disponer(c);
}

bool TFormulario::UltimoDeFila(const TContenedor& c, std::size_t i) {
    // Looking at the next place is enough because Colocar adds them in row order. Fields joined to
    // a cell with `junto` have no place of their own and do not count.
    return i + 1 == c.lugares.size() || c.lugares[i + 1].fila != c.lugares[i].fila;
}

// Each field owns a pair of columns, 2n and 2n+1. With two fields per row, three captioned fields
// put their boxes at row 0 column 1, row 0 column 3 and row 1 column 1; the second and third close
// their rows and span -1, which reaches the grid's right edge.
void TFormulario::Disponer(const TContenedor& c) {
    for (std::size_t i = 0; i < c.lugares.size(); ++i) {
        const TLugar& l = c.lugares[i];
        const bool ultimo = UltimoDeFila(c, i);
        QWidget* caja = l.junto.empty() ? l.caja : Juntar(l.caja, l.junto);
        if (l.etiqueta) {
            c.rejilla->addWidget(l.etiqueta, l.fila, l.columna);
            c.rejilla->addWidget(caja, l.fila, l.columna + 1, 1, ultimo ? -1 : 1);
        } else {
            // Without a caption the box covers both columns of its pair. A lone button is aligned
            // left to keep its natural width instead of filling the cell.
            c.rejilla->addWidget(caja, l.fila, l.columna, 1, ultimo ? -1 : 2,
                                 l.boton && l.junto.empty() ? Qt::AlignLeft : Qt::Alignment());
        }
    }
    // The fields of a page stand at its top.
    if (c.pagina)
        c.rejilla->setRowStretch(c.fila + 1, 1);
    // The stretch goes to the first column past every pair: with fields at columns 0 and 2, the
    // result is column 4.
    if (c.relleno) {
        int columnas = 0;
        for (const TLugar& l : c.lugares)
            columnas = std::max(columnas, l.columna + 2);
        c.rejilla->setColumnStretch(columnas, 1);
    }
}

TFormulario::TCampo TFormulario::CajaCodigo(const char* caja, const char* boton, const char* etiqueta,
                                            const QString& titulo, const char* dentro, TCajaCodigo::Tabla tabla) {
    // `conSelector` stays false here, so the picker button does nothing until the row sets it or
    // the window connects the button.
    return {.tipo = TTipo::Codigo,
            .nombre = caja,
            .titulo = titulo,
            .dentro = dentro,
            .boton = boton,
            .etiqueta = etiqueta,
            .tabla = std::move(tabla)};
}

TFormulario::TCampo TFormulario::Propio(const char* nombre, const QString& titulo, QWidget* propio,
                                        const char* dentro) {
    // Outside a container `alLado` is false and the control starts a row of its own in the form.
    return {.tipo = TTipo::Propio,
            .nombre = nombre,
            .titulo = titulo,
            .dentro = dentro,
            .propio = propio,
            .alLado = dentro != nullptr};
}

TFormulario::TCampo TFormulario::Puntos(const char* nombre, const char* dentro) {
    return {.tipo = TTipo::Boton,
            .nombre = nombre,
            .titulo = QStringLiteral("..."),
            .dentro = dentro,
            .herramienta = true,
            .alLado = true};
}

TFormulario::TCampo TFormulario::Leyenda(const char* texto, const char* dentro, const char* nombre) {
    // The text is read as UTF-8, unlike the object names, which are Latin-1. A caption without a
    // name cannot be looked up reliably, because all unnamed widgets share one key.
    return {
        .tipo = TTipo::Leyenda, .nombre = nombre, .titulo = QString::fromUtf8(texto), .dentro = dentro, .alLado = true};
}

TFormulario::TCampo TFormulario::Fila(const char* nombre, const QString& titulo, const char* dentro) {
    // `porFila` keeps its default of 1, so the fields after the first inside this panel need
    // `alLado` (as Puntos and Leyenda have) to stay on the same line.
    return {.tipo = TTipo::Panel,
            .nombre = nombre,
            .titulo = titulo,
            .dentro = dentro,
            .alLado = dentro != nullptr,
            .relleno = true};
}

// Throws when the name is unknown, when its container comes later in the table, or when it names a
// set of pages, which has no grid. The reference holds only until the next container is inserted,
// as the hash may move its entries.
TFormulario::TContenedor& TFormulario::ContenedorDe(const TCampo& c) {
    const auto i = m_contenedores.find(Nombre(c.dentro));
    if (i == m_contenedores.end())
        throw std::invalid_argument("campo fuera de un contenedor conocido: " + std::string(c.nombre ? c.nombre : ""));
    return i.value();
}

QWidget* TFormulario::Crear(const TCampo& c, QWidget* padre) {
    QWidget* w = nullptr;
    switch (c.tipo) {
    case TTipo::Texto:
    case TTipo::Fecha:
        // `columna` decides the kind of widget: with it, a data-aware control on the form's
        // source; without it, a plain Qt one.
        w = c.columna ? Enlazado(c, padre, m_fuente) : Texto(c, padre);
        break;
    case TTipo::Numero:
        w = c.columna ? Enlazado(c, padre, m_fuente) : Numero(c, padre);
        break;
    case TTipo::Casilla:
        w = Casilla(c, padre, m_fuente);
        break;
    case TTipo::Lista:
        w = Lista(c, padre, m_fuente);
        break;
    case TTipo::Memo:
        w = Memo(c, padre, m_fuente);
        break;
    case TTipo::Rotulo:
        w = new QLabel(c.texto, padre);
        break;
    case TTipo::Leyenda:
        w = new QLabel(c.titulo, padre);
        break;
    case TTipo::Propio:
        if (!c.propio)
            throw std::invalid_argument("control propio sin dar: " + std::string(c.nombre ? c.nombre : ""));
        w = c.propio;
        // Reparenting hands ownership to the container, which deletes the control along with
        // itself.
        w->setParent(padre);
        break;
    default:
        // Just the buttons get here: the constructor sends code boxes and containers elsewhere.
        w = Boton(c, padre);
        break;
    }
    Ajustar(c, w);
    w->setObjectName(Nombre(c.nombre));
    // A repeated name replaces the earlier entry, so names must be unique for Campo to find each
    // widget.
    m_widgets.insert(w->objectName(), w);
    const bool rotulo = c.tipo == TTipo::Rotulo || c.tipo == TTipo::Leyenda;
    // The Return order leaves out buttons, labels and the window's own controls.
    if (c.tipo != TTipo::Boton && !rotulo && c.tipo != TTipo::Propio)
        m_orden << w;
    // Called once the widget has its object name, so the callback can tell which one it got.
    // Buttons are reported although they are not in the Return order.
    if (m_alCrear && !rotulo && c.tipo != TTipo::Propio)
        m_alCrear(w);
    return w;
}

QWidget* TFormulario::CrearContenedor(const TCampo& c, QWidget* padre) {
    QWidget* w = nullptr;
    if (c.tipo == TTipo::Paginas) {
        w = new QTabWidget(padre);
    } else if (c.tipo == TTipo::Grupo) {
        w = new QGroupBox(c.titulo, padre);
    } else if (c.tipo == TTipo::Panel) {
        w = new QWidget(padre);
    } else {
        // The tab set has to be built already, so its row goes before those of its pages.
        auto* paginas = c.dentro ? Campo<QTabWidget>(c.dentro) : nullptr;
        if (!paginas)
            throw std::invalid_argument("página fuera de un juego de páginas: " + std::string(c.nombre));
        w = new QWidget(paginas);
        paginas->addTab(w, c.titulo);
    }
    w->setObjectName(Nombre(c.nombre));
    m_widgets.insert(w->objectName(), w);
    // A set of pages gets no grid and no entry among the containers: fields go in its pages.
    if (c.tipo == TTipo::Paginas)
        return w;
    auto* rejilla = new QGridLayout(w);
    if (c.tipo == TTipo::Panel)
        rejilla->setContentsMargins(0, 0, 0, 0);
    m_contenedores.insert(w->objectName(), {.rejilla = rejilla,
                                            .porFila = c.porFila,
                                            .pagina = c.tipo == TTipo::Pagina || c.arriba,
                                            .raiz = c.tipo == TTipo::Panel && !c.dentro && c.titulo.isEmpty(),
                                            .relleno = c.relleno});
    return w;
}

QWidget* TFormulario::CrearCodigo(const TCampo& c, QWidget* padre) {
    // A deque, because adding at its end leaves references to earlier elements valid, including
    // the ones Codigo hands out.
    TCajaCodigo& codigo =
        m_codigos.emplace_back(padre, c.nombre, c.boton, c.etiqueta, c.largo > 0 ? c.largo : 32767, c.tabla);
    // The column's width is asked for only when the session is given and the row names both table
    // and code column; otherwise the limit passed above stays.
    if (m_global && !c.tabla.tabla.isEmpty() && !c.tabla.codigo.isEmpty())
        codigo.TomarLargo(*m_global);
    if (c.mayusculas)
        ui::makeUpperCase(codigo.Caja);
    codigo.Caja->setReadOnly(c.soloLectura);
    Ajustar(c, codigo.Caja);
    m_widgets.insert(codigo.Caja->objectName(), codigo.Caja);
    m_widgets.insert(codigo.Boton->objectName(), codigo.Boton);
    if (codigo.Etiqueta)
        m_widgets.insert(codigo.Etiqueta->objectName(), codigo.Etiqueta);
    m_orden << codigo.Caja;
    if (m_alCrear) {
        m_alCrear(codigo.Caja);
        m_alCrear(codigo.Boton);
    }
    // The lambda keeps its own copies of the code box and the arguments, so it does not depend on
    // this object's life, but `m_global` must outlive the button. With the button as context, the
    // connection ends with it.
    if (c.conSelector && m_global)
        QObject::connect(
            codigo.Boton, &QToolButton::clicked, codigo.Boton,
            [global = m_global, codigo, argumentos = c.argumentos] { codigo.AbrirSelector(*global, argumentos); });
    // What gets placed is the whole row widget, while `m_widgets` and `m_orden` hold the box
    // inside it.
    return codigo.Fila(padre);
}

void TFormulario::Colocar(const TCampo& c, QWidget* caja, TContenedor& dentro) {
    const bool etiquetada = !SinEtiqueta(c) && !c.titulo.isEmpty();
    // The first field of a container has nothing to join, so there `junto` is ignored and it takes
    // a normal place.
    if (c.junto && !dentro.lugares.empty()) {
        TLugar& anterior = dentro.lugares.back();
        if (etiquetada)
            anterior.junto.push_back(Titulo(c, caja));
        anterior.junto.push_back(caja);
        return;
    }
    // With `porFila` 2, fields A, B and C get row 0 column 0, row 0 column 2 and row 1 column 0;
    // with `alLado`, C would stay on row 0 at column 4. `filaNueva` wins over `alLado`, and the
    // initial row of -1 makes the first field open row 0.
    if (dentro.fila < 0 || c.filaNueva || (!c.alLado && dentro.celdas >= dentro.porFila)) {
        ++dentro.fila;
        dentro.celdas = 0;
    }
    TLugar lugar{.caja = caja,
                 .fila = dentro.fila,
                 .columna = 2 * dentro.celdas++,
                 .boton = c.tipo == TTipo::Boton,
                 .entero = c.tipo == TTipo::Panel || c.tipo == TTipo::Paginas};
    if (etiquetada)
        lugar.etiqueta = Titulo(c, caja);
    dentro.lugares.push_back(lugar);
}

QLabel* TFormulario::Titulo(const TCampo& c, QWidget* caja) {
    auto* etiqueta = new QLabel(c.titulo, caja->parentWidget());
    etiqueta->setObjectName(c.nombreTitulo ? Nombre(c.nombreTitulo) : QStringLiteral("Etiqueta") + Nombre(c.nombre));
    // The buddy is looked up by name because `caja` may be the row around a code box. The field
    // must therefore be in `m_widgets` before its caption is made.
    etiqueta->setBuddy(m_widgets.value(Nombre(c.nombre)));
    m_etiquetas.insert(Nombre(c.nombre), etiqueta);
    return etiqueta;
}

QList<QWidget*> TFormulario::Campos(std::initializer_list<const char*> nombres) const {
    QList<QWidget*> campos;
    for (const char* nombre : nombres) {
        // Unlike Campo, an unknown name throws, so a misspelt one shows up when the window is
        // built instead of leaving a null in the list.
        QWidget* w = m_widgets.value(QString::fromLatin1(nombre));
        if (!w)
            throw std::invalid_argument("campo que el formulario no tiene: " + std::string(nombre));
        campos << w;
    }
    return campos;
}

const TCajaCodigo& TFormulario::Codigo(const char* nombre) const {
    for (const TCajaCodigo& c : m_codigos)
        if (c.Caja->objectName() == QLatin1String(nombre))
            return c;
    throw std::invalid_argument("código sin caja en el formulario: " + std::string(nombre));
}

void TFormulario::EnFilas(QWidget* campos) const {
    // Checked before anything is changed: a window whose layout is not a QFormLayout gets an
    // exception and stays as it was.
    auto* forma = qobject_cast<QFormLayout*>(campos->layout());
    if (!forma)
        throw std::invalid_argument("la ventana no tiene un formulario de campos: " +
                                    campos->objectName().toStdString());
    // One spacing between captions and boxes, the form's and the grids'.
    int espacio = forma->horizontalSpacing();
    // A negative spacing means the style gives no single value; its pixel metric may be negative
    // too, hence the floor of 6 pixels.
    if (espacio < 0) {
        espacio = std::max(campos->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing), 6);
        forma->setHorizontalSpacing(espacio);
    }
    QList<QPointer<QLabel>> etiquetas;
    for (const TContenedor& c : std::as_const(m_contenedores)) {
        if (!c.raiz)
            continue;
        c.rejilla->setHorizontalSpacing(espacio);
        CajasEnColumna(c);
        // Only captions that open a row are aligned; those further right have no counterpart in
        // the window's form.
        for (const TLugar& l : c.lugares)
            if (l.etiqueta && l.columna == 0)
                etiquetas << l.etiqueta;
    }
    forma->addRow(m_raiz);
    // Owned by the root widget, so the filter disappears together with the captions it aligns.
    auto* alineador = new TAlineador(forma, std::move(etiquetas), m_raiz);
    campos->installEventFilter(alineador);
    // Run once now, so the widths agree before the first layout event arrives.
    alineador->Alinear();
}

// The fields without a caption that open a row (a check box, a button, a box left untitled, a group
// box) moved from the caption column to the box column.
void TFormulario::CajasEnColumna(const TContenedor& c) {
    for (std::size_t i = 0; i < c.lugares.size(); ++i) {
        const TLugar& l = c.lugares[i];
        // Panels and sets of pages stay at column 0: an untitled panel has captions in its own
        // first column, and moving it would push them out of line.
        if (l.etiqueta || l.columna != 0 || l.entero)
            continue;
        c.rejilla->removeWidget(l.caja);
        // When another field follows, the box takes column 1 alone, because the next pair starts
        // at column 2; the last of a row runs to the right edge.
        c.rejilla->addWidget(l.caja, l.fila, 1, 1, UltimoDeFila(c, i) ? -1 : 1,
                             l.boton ? Qt::AlignLeft : Qt::Alignment());
    }
}
