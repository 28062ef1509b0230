/*
 * Builds and drives a window that edits documents made of a header and its lines, with the rules
 * kept in m_reglas. The constructor opens the data, binds both panels to it, makes the common
 * fields and commands and leaves callbacks in the document's Ventana. CajaCabecera and CajaLinea
 * add code boxes, and TerminarCampos adds the closing fields after them. The code boxes are filled
 * from the current record by ActualizaLookup and ActualizaLookupDe, so a change of record has to
 * be followed by those calls. Leaving a box runs its exit rule through eventFilter, and the
 * navigator's buttons are put to m_reglas before they act.
 */
#include "documents/U_VentanaDocumento.h"

#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "app/U_TeclasDialogo.h"
#include "documents/U_ImpresionDocumento.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_GlobalAC.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// These texts serve as caption and tooltip of the two toggle buttons; VerClick swaps the tooltips
// and copies the result into the visible caption.
const QString kVerTodos = QStringLiteral("Ver Todos los Periodos");
const QString kVerActual = QStringLiteral("Ver el Periodo Actual");

namespace documento {

using TTipo = TFormulario::TTipo;
using TCampo = TFormulario::TCampo;

// The header's first fields: the prefix with its picker, the date and the retention's number (its
// box made by the window, bound where the kind keeps it).
std::vector<TCampo> CamposCabecera(QWidget* retencion) {
    return CamposPrefijo(
        "DBPrefijo",
        {
            {.tipo = TTipo::Texto, .nombre = "DBFecha", .titulo = QStringLiteral("Fecha"), .columna = "FECHA"},
            {.tipo = TTipo::Grupo, .nombre = "gtrd"},
            TFormulario::Propio("DBRetendoc", QStringLiteral("Reten. Docum"), retencion, "gtrd"),
        });
}

// The line's asset with its picker and name, and its serial.
const TCampo kCamposLinea[] = {
    TFormulario::Fila("pnArticulo", QStringLiteral("Artículo")),
    {.tipo = TTipo::Texto, .nombre = "EdArticulo", .dentro = "pnArticulo", .mayusculas = true, .alLado = true},
    TFormulario::Puntos("btnArticulo", "pnArticulo"),
    {.tipo = TTipo::Rotulo, .nombre = "lblArticulo", .dentro = "pnArticulo", .alLado = true},
    {.tipo = TTipo::Rotulo, .nombre = "lblSerial", .titulo = QStringLiteral("Serial")},
};

} // namespace documento

} // namespace

// Reduces a navigator button to the action the rules know. Post, Refresh and the moves all arrive
// as Otra, so the rules are still asked about them but cannot tell one from another.
TAccionDocumento AccionDeBoton(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    switch (boton) {
    case B::Insert:
        return TAccionDocumento::Insertar;
    case B::Delete:
        return TAccionDocumento::Borrar;
    case B::Edit:
        return TAccionDocumento::Editar;
    default:
        return TAccionDocumento::Otra;
    }
}

QToolButton* BotonCaja(QWidget* padre, const char* nombre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(QStringLiteral("..."));
    // Without focus of its own, the button leaves the focus in the box when clicked, so the click
    // alone does not set off the box's exit rule.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Lays widgets in one row that takes them over as children. Labels get stretch 1 and the rest 0,
// so spare width goes to the names and not to the boxes or buttons.
QWidget* FilaCampos(QWidget* padre, std::initializer_list<QWidget*> widgets) {
    auto* fila = new QWidget(padre);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        capa->addWidget(w, qobject_cast<QLabel*>(w) ? 1 : 0);
    fila->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return fila;
}

// Makes an editor already bound to a column of the given source; the parent widget owns it.
ui::DBEdit* EditorCampo(QWidget* padre, const char* nombre, data::DataSource* fuente, const char* campo) {
    auto* e = new ui::DBEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setField(fuente, QString::fromLatin1(campo));
    return e;
}

// Adds a command to a row that must already have a layout, since the layout is used without a
// check. The tooltip repeats the caption, and VerClick relies on that when it reads a toggle's
// text from its tooltip.
QPushButton* BotonComando(QWidget* fila, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, fila);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(texto);
    // Neither Enter in a dialog nor a click may draw the focus here: the button is no default
    // button and takes no focus, so the field being edited keeps it.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    fila->layout()->addWidget(b);
    return b;
}

// Wraps a posting routine so that despues runs only when the routine reports success; a failed
// posting returns false and refreshes nothing. The routine is copied, but globalAC is held by
// reference and must outlive the function returned.
TRutinaAsiento RutinaRefrescando(TGLobalAC& globalAC, TRutinaTabla rutina, std::function<void()> despues) {
    return [&globalAC, rutina, despues = std::move(despues)](const QString& id, bool asentar, bool interactivo) {
        const bool hecho = rutina(globalAC, id, asentar, interactivo);
        if (hecho && despues)
            despues();
        return hecho;
    };
}

// Lets the user pick an asset and writes its code in the box. The code comes from the dialog's own
// answer, while the shared CodigoSeleccionado is emptied before and after so that no code is left
// there for another picker. An answer without a code leaves the box as it was and returns false.
bool ElegirArticulo(TGlobalC& global, QLineEdit* caja) {
    global.CodigoSeleccionado.clear();
    const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TMaterial"), {});
    caja->setFocus();
    global.CodigoSeleccionado.clear();
    const QString codigo = r.values.value(QStringLiteral("codigo")).toString();
    if (codigo.isEmpty())
        return false;
    caja->setText(codigo);
    return true;
}

// Works like ElegirArticulo but only hands the code back: the caller must store it in the record.
// An empty answer becomes nullopt, so a cancelled picker never blanks the prefix.
std::optional<QString> ElegirPrefijo(TGlobalC& global, QWidget* caja) {
    global.CodigoSeleccionado.clear();
    const interaction::ModalResult r =
        interaction::service().showModal(QStringLiteral("TPrefijo"), {{QStringLiteral("seleccion"), true}});
    caja->setFocus();
    global.CodigoSeleccionado.clear();
    const QString codigo = r.values.value(QStringLiteral("codigo")).toString();
    return codigo.isEmpty() ? std::nullopt : std::optional<QString>(codigo);
}

// Does nothing without a dataset, outside an edit or with the box disabled, which is how a locked
// prefix stays locked. The prefix goes into the record before salida runs, so an exit rule that
// reads the record finds the new value.
void BotonPrefijo(TGlobalC& global, data::ClientDataSet* ds, QWidget* caja, bool editando,
                  const std::function<void()>& salida) {
    if (!editando || !ds || !caja->isEnabled())
        return;
    if (const std::optional<QString> codigo = ElegirPrefijo(global, caja)) {
        ds->setValue(u"CODPREFIJO", *codigo);
        salida();
    }
}

// Starts the prefix of a new document in one of two ways. With an empty prefix, the focus goes to
// the box and nothing is written. With "A1", the box and its button are locked, "A1" is stored,
// salida runs and the focus moves on to siguiente.
void PrefijoDocumentoNuevo(data::ClientDataSet& ds, const QString& prefijo, QWidget* caja, QWidget* boton,
                           const std::function<void()>& salida, QWidget* siguiente) {
    if (prefijo.isEmpty()) {
        caja->setFocus();
        return;
    }
    caja->setEnabled(false);
    boton->setEnabled(false);
    // The prefix must be in the record before the exit rule, because PrefijoSalida reads
    // CODPREFIJO from there to ask for the next number.
    ds.setValue(u"CODPREFIJO", prefijo);
    salida();
    siguiente->setFocus();
}

// Puts the prefix's row, box and picker button first and the caller's fields after them. Only the
// box's name varies; the names pnPrefijo and btnPrefijo are fixed, and CrearCampos finds the
// button by the latter.
std::vector<TFormulario::TCampo> CamposPrefijo(const char* caja,
                                               std::initializer_list<TFormulario::TCampo> siguientes) {
    using TTipo = TFormulario::TTipo;
    std::vector<TFormulario::TCampo> campos = {
        TFormulario::Fila("pnPrefijo", QStringLiteral("Prefijo")),
        {.tipo = TTipo::Texto,
         .nombre = caja,
         .dentro = "pnPrefijo",
         .columna = "CODPREFIJO",
         .mayusculas = true,
         .alLado = true},
        TFormulario::Puntos("btnPrefijo", "pnPrefijo"),
    };
    campos.insert(campos.end(), siguientes);
    return campos;
}

// Describes a box by its catalogue, table, key, code and name columns, and last the document's
// column that holds the key. ActualizaLookup reads that last column to fill the box, and
// AbrirSelector recognises the catalogue name "TServicio" to open on the typed code.
TCajaCodigo::Tabla CajaServicio(const char* columna) {
    return {"TServicio", "SERVICIO", "SERVICIOID", "CODSERVI", "NOMSERVI", QString::fromLatin1(columna)};
}

// The catalogue name matters beyond the lookup: AbrirSelector compares it with "TTerceros" to
// offer only the employees.
TCajaCodigo::Tabla CajaTercero(const char* columna) {
    return {"TTerceros", "TERCEROS", "TERID", "NIT", "NOMBRE", QString::fromLatin1(columna)};
}

TCajaCodigo::Tabla CajaUbicacion(const char* columna) {
    return {"TUbicacion", "UBICACION", "UBICACIONID", "CODUBICA", "NOMUBICA", QString::fromLatin1(columna)};
}

// An empty rutina falls back to the one in parametros, which is copied into a function that takes
// globalAC by reference. The code boxes and the fields of TerminarCampos are not made here, so
// pointers such as DBRegistro and DBDetalle are not usable until TerminarCampos has run.
TfrmDocumento::TfrmDocumento(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                             const TParametrosDocumento& parametros, TRutinaAsiento rutina, QWidget* parent)
    : TfrmMaestraMD(global, parent), m_global(global), m_globalAC(globalAC), m_datos(datos),
      m_reglas(global, datos, parametros,
               rutina ? std::move(rutina)
                      : TRutinaAsiento(
                            [&globalAC, r = parametros.rutina](const QString& id, bool asentar, bool interactivo) {
                                return r(globalAC, id, asentar, interactivo);
                            })) {
    setObjectName(QString::fromLatin1(parametros.clase));
    setWindowTitle(QString::fromUtf8(parametros.titulo));
    TDocumento& d = m_reglas.Documento();
    m_global.GrillaEnfocada = false;
    m_reglas.Abrir();
    Enlazar(&d.DCabecera, QStringLiteral("NUMERO"));
    EnlazarDe(&d.DLineas, QStringLiteral("DETRANSAID"));
    // The line's key is the database's own number for the line, which no clerk reads: it stays bound
    // (a line is known to be shown by it) and out of sight.
    if (auto* campos = qobject_cast<QFormLayout*>(pnCamposDe->layout()))
        campos->setRowVisible(EdCampo1De, false);
    MensajeNoEncontrado = QString::fromUtf8(parametros.mensajes.noEncontrado);
    paginas->setTabText(0, QStringLiteral("  Detalle de Artículos"));

    CrearCampos(parametros.retencion);
    CrearComandos();
    // The callbacks let the document's rules reach the window without knowing its class. Each one
    // keeps this window's address, so none may remain once the window is gone; the destructor
    // clears them together.
    d.Ventana.Vista = this;
    d.Ventana.ListaVisible = [this] { return ModoLista(); };
    d.Ventana.ActualizaLookup = [this] { ActualizaLookup(); };
    d.Ventana.ActualizaLookupDe = [this] { ActualizaLookupDe(); };
    d.Ventana.ActualizarTot = [this](const QString& id) { return ActualizarTot(id); };
    d.Ventana.Enfocar = [this] { EnfocarLista(); };
    // A name that no child bears counts as not visible, and so does a box whose panel or window is
    // hidden.
    d.Ventana.Visible = [this](const QString& caja) {
        const QWidget* w = findChild<QWidget*>(caja);
        return w && w->isVisible();
    };
}

// The header's prefix, date and retention before the kind's boxes; the line's asset and serial.
void TfrmDocumento::CrearCampos(bool retencion) {
    TDocumento& d = m_reglas.Documento();
    EdCampo1->setMaxLength(8);
    DBRetendoc = new ui::DBEdit(pnCampos);
    // The box exists for every kind and is only left unbound where the kind keeps no retention
    // number, so HabilitarNuevas can use it without a null check.
    if (retencion)
        DBRetendoc->setField(&d.DCabecera, QStringLiteral("RETENDOC"));
    DBRetendoc->setMaxLength(20);
    DBRetendoc->setToolTip(QStringLiteral("Número de Tabla de Retencion documental"));
    // The form is built from the field table, and its widgets are then fetched by name. A name
    // changed in the table must be changed in the Campo calls below as well.
    const TFormulario cabecera(pnCampos, documento::CamposCabecera(DBRetendoc), &d.DCabecera);
    cabecera.EnFilas(pnCampos);
    DBPrefijo = cabecera.Campo<ui::DBEdit>("DBPrefijo");
    btnPrefijo = cabecera.Campo<QToolButton>("btnPrefijo");
    DBFecha = cabecera.Campo<ui::DBEdit>("DBFecha");
    gtrd = cabecera.Campo<QGroupBox>("gtrd");
    gtrd->setVisible(m_reglas.RetencionVisible());

    const TFormulario linea(pnCamposDe, documento::kCamposLinea);
    linea.EnFilas(pnCamposDe);
    EdArticulo = linea.Campo<QLineEdit>("EdArticulo");
    btnArticulo = linea.Campo<QToolButton>("btnArticulo");
    lblArticulo = linea.Campo<QLabel>("lblArticulo");
    lblSerial = linea.Campo<QLabel>("lblSerial");
    // The asset's serial is a read-only field: its box shows before an asset is chosen.
    lblSerial->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    lblSerial->setMinimumWidth(EdArticulo->sizeHint().width());
    lblSerial->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    CajaArticuloDe(EdArticulo, {lblArticulo, lblSerial});
    for (QWidget* w : std::initializer_list<QWidget*>{DBPrefijo, EdArticulo})
        w->installEventFilter(this);
}

// The commands: posting, reversal, the periods shown and the prints, with the list's menu, the
// search's steps and the pickers of the prefix and the asset.
void TfrmDocumento::CrearComandos() {
    btnAsentar = BotonOpcion("btnAsentar", QStringLiteral("Asentar (F2)"));
    btnReversar = BotonOpcion("btnReversar", QStringLiteral("Reversar (F3)"));
    TeclasVentana().Asiento(btnAsentar, btnReversar);
    // The period toggle uses three buttons but shows one. btnVer carries the current caption and
    // tag 1, the hidden btnUno keeps the other state with tag 0, and the hidden btnVerTemp is the
    // spare place for VerClick's swap.
    btnVer = BotonOpcion("btnVer", kVerTodos);
    btnVer->setProperty("tag", 1);
    btnUno = BotonOpcion("btnUno", kVerActual);
    btnUno->setProperty("tag", 0);
    btnVerTemp = BotonOpcion("btnVerTemp", QString());
    btnUno->hide();
    btnVerTemp->hide();
    btnImprimir = BotonOpcion("btnImprimir", QStringLiteral("Imprimir"));
    Asentar1 = Popmenu->addAction(QStringLiteral("Asentar (F2)"));
    Asentar1->setObjectName(QStringLiteral("Asentar1"));
    Reversar1 = Popmenu->addAction(QStringLiteral("Reversar (F3)"));
    Reversar1->setObjectName(QStringLiteral("Reversar1"));
    VerTodos1 = Popmenu->addAction(QStringLiteral("Ver Todos Los Periodos"));
    VerTodos1->setObjectName(QStringLiteral("VerTodos1"));
    // The right is looked up each time the menu is about to open, not once when the window is
    // built.
    DBGdDatos->beforePopup = [this] {
        return m_global.TienePermiso(QString::fromLatin1(m_reglas.Parametros().derechos.menu));
    };

    QList<TColumnaBusqueda> columnas;
    for (const TCampoBusquedaDoc& c : m_reglas.Campos())
        columnas << TColumnaBusqueda{QString::fromLatin1(c.indice), QString::fromUtf8(c.item)};
    ColumnasBusqueda(columnas);
    // The order counts: AplicarFiltroDe takes position 1 to mean a search by name, so a column put
    // in front would turn that test to the wrong column.
    ColumnasBusquedaDe(
        {{QStringLiteral("codmat"), QStringLiteral("Código")}, {QStringLiteral("desmat"), QStringLiteral("Nombre")}});

    connect(btnAsentar, &QPushButton::clicked, this, [this] { AsentarClick(true); });
    connect(btnReversar, &QPushButton::clicked, this, [this] { AsentarClick(false); });
    connect(btnVer, &QPushButton::clicked, this, [this] { VerClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    // The menu presses the buttons instead of calling the handlers, so both ways share one path
    // and a disabled button also stops its menu entry.
    connect(Asentar1, &QAction::triggered, btnAsentar, &QPushButton::click);
    connect(Reversar1, &QAction::triggered, btnReversar, &QPushButton::click);
    connect(VerTodos1, &QAction::triggered, btnVer, &QPushButton::click);
    // The picked prefix is written to the record, not typed in the box, so the exit rule is called
    // here to propose the number at once.
    connect(btnPrefijo, &QToolButton::clicked, this, [this] {
        if (!Editando() || !DBPrefijo->isEnabled())
            return;
        if (const std::optional<QString> codigo = ElegirPrefijo(m_global, DBPrefijo)) {
            DataSet()->setValue(u"CODPREFIJO", *codigo);
            PrefijoSalida();
        }
    });
    connect(btnArticulo, &QToolButton::clicked, this, [this] {
        if (EditandoDe())
            SelectorArticulo();
    });
    connect(btnAntBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(-1); });
    connect(btnSigBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(1); });
    for (QWidget* w : std::initializer_list<QWidget*>{DBPrefijo, EdArticulo})
        w->installEventFilter(this);
}

// The document's data still holds functions that point to this window; replacing Ventana with an
// empty one keeps later calls from reaching a destroyed object.
TfrmDocumento::~TfrmDocumento() {
    m_reglas.Documento().Ventana = TVentanaDocumento{};
}

QPushButton* TfrmDocumento::BotonOpcion(const char* nombre, const QString& texto) {
    return BotonComando(pnOpciones, nombre, texto);
}

// Makes a header box, owned by m_cajas. Each box is allocated apart, so the returned reference and
// the one held by the click handler stay valid when more boxes are added. With nueva, the box can
// be changed only while the document is new: HabilitarNuevas locks it during an edit.
TCajaCodigo& TfrmDocumento::CajaCabecera(const QString& etiqueta, const char* caja, const char* boton,
                                         const char* nombre, TCajaCodigo::Tabla tabla, bool nueva) {
    auto& c = *m_cajas.emplace_back(std::make_unique<TCajaCodigo>(pnCampos, caja, boton, nombre, 20, std::move(tabla)));
    AgregarCampo(etiqueta, c.Fila(pnCampos));
    if (nueva)
        m_nuevas.push_back(&c);
    ui::makeUpperCase(c.Caja);
    c.Caja->installEventFilter(this);
    connect(c.Boton, &QToolButton::clicked, this, [this, &c] { AbrirSelector(c); });
    return c;
}

// A line box is listed twice: m_cajas owns it and lets CajaDe find it, while m_cajasLinea marks it
// as the line's. The header's loops skip whatever is in the second list, so a box left out of it
// would be filled from the header's record.
TCajaCodigo& TfrmDocumento::CajaLinea(const QString& etiqueta, const char* caja, const char* boton, const char* nombre,
                                      TCajaCodigo::Tabla tabla) {
    auto& c =
        *m_cajas.emplace_back(std::make_unique<TCajaCodigo>(pnCamposDe, caja, boton, nombre, 20, std::move(tabla)));
    AgregarCampoDe(etiqueta, c.Fila(pnCamposDe));
    m_cajasLinea.push_back(&c);
    ui::makeUpperCase(c.Caja);
    c.Caja->installEventFilter(this);
    connect(c.Boton, &QToolButton::clicked, this, [this, &c] { AbrirSelector(c); });
    return c;
}

// Adds the fields that close the header and the line. Each is appended to its panel, so this has
// to be called after the last CajaCabecera and CajaLinea for the boxes to stand above them.
void TfrmDocumento::TerminarCampos() {
    TDocumento& d = m_reglas.Documento();
    DBDetalle = EditorCampo(pnCampos, "DBDetalle", &d.DCabecera, "DETALLE");
    DBDetalle->setUpperCase(true);
    DBDetalle->setMaxLength(8);
    AgregarCampo(QStringLiteral("Detalle"), DBDetalle);
    DBRegistro = new ui::DBMemo(pnCampos);
    DBRegistro->setObjectName(QStringLiteral("DBRegistro"));
    DBRegistro->setField(&d.DCabecera, QStringLiteral("REGISTRO"));
    // Up to four lines; down to one where the header has less room, never over the next rows.
    DBRegistro->setMaximumHeight(60);
    DBRegistro->setMinimumHeight(DBRegistro->fontMetrics().lineSpacing() + 8);
    AgregarCampo(QStringLiteral("Registro"), DBRegistro);
    // The prefix is passed apart with its own action because it is not a TCajaCodigo, so CajaDe
    // does not find it.
    TeclasCabecera({DBRegistro,
                    DBNavigator,
                    [this](QWidget* w) { return CajaDe(w); },
                    [this](TCajaCodigo& c) { AbrirSelector(c); },
                    {{DBPrefijo, [this] { btnPrefijo->click(); }}},
                    &m_ordenCabecera,
                    this});
    // The total and the posting date are shown, not typed: read-only blocks changes, and without
    // focus the Tab key passes over them.
    DBCostot = EditorCampo(pnCampos, "DBCostot", &d.DCabecera, "COSTOT");
    DBCostot->setReadOnly(true);
    DBCostot->setFocusPolicy(Qt::NoFocus);
    AgregarCampo(QStringLiteral("Vr. Total"), DBCostot);
    DBFechasentad = EditorCampo(pnCampos, "DBFechasentad", &d.DCabecera, "FECHASENTAD");
    DBFechasentad->setReadOnly(true);
    DBFechasentad->setFocusPolicy(Qt::NoFocus);
    AgregarCampo(QStringLiteral("Asentada "), DBFechasentad);
    // The line's cost is bound but closed to typing; ArticuloSalida fills it when an asset is
    // accepted.
    DBCostou = EditorCampo(pnCamposDe, "DBCostou", &d.DLineas, "COSTOU");
    DBCostou->setReadOnly(true);
    DBCostou->setFocusPolicy(Qt::NoFocus);
    AgregarCampoDe(QStringLiteral("Costo"), DBCostou);
    DBRegistro->installEventFilter(this);
}

// Shows or hides a field together with its caption. In a form layout, the row takes both.
// Elsewhere the caption is the sibling label whose buddy is the field, so a label without that
// link would stay on screen.
void TfrmDocumento::MostrarCampo(QWidget* campo, bool visible) {
    if (auto* formulario = qobject_cast<QFormLayout*>(campo->parentWidget()->layout())) {
        formulario->setRowVisible(campo, visible);
        return;
    }
    campo->setVisible(visible);
    // A field of a table's grid: its caption with it.
    for (QLabel* l : campo->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == campo)
            l->setVisible(visible);
}

// Opens or locks what may be chosen only for a new document: the prefix, the retention number and
// the boxes registered as nueva. An insert opens them and AlEditar locks them.
void TfrmDocumento::HabilitarNuevas(bool habilitar) {
    DBPrefijo->setEnabled(habilitar);
    btnPrefijo->setEnabled(habilitar);
    DBRetendoc->setEnabled(habilitar);
    for (TCajaCodigo* c : m_nuevas) {
        c->Caja->setEnabled(habilitar);
        c->Boton->setEnabled(habilitar);
    }
}

// Brings the header's code boxes into line with the current record, and also settles which of them
// may be changed. It clears them first, so an empty dataset or a record without TRANSAID shows
// blanks and not the previous document's names.
void TfrmDocumento::ActualizaLookup() {
    // True only in the Edit state. An insert counts as false, so a new document's boxes are opened
    // below, while those of a stored one under edit keep their lock.
    const bool editando = DataSet() && DataSet()->state() == data::State::Edit;
    for (const auto& c : m_cajas) {
        if (std::find(m_cajasLinea.begin(), m_cajasLinea.end(), c.get()) == m_cajasLinea.end())
            c->Limpiar();
    }
    if (!editando)
        HabilitarNuevas(true);
    const data::ClientDataSet& ds = m_reglas.Documento().Cabecera;
    const bool hay = ds.isActive() && !ds.isEmpty() && !ds.value(u"TRANSAID").isNull();
    if (hay) {
        for (const auto& c : m_cajas) {
            if (std::find(m_cajasLinea.begin(), m_cajasLinea.end(), c.get()) == m_cajasLinea.end())
                c->MostrarId(m_global, ds.value(c->Datos().columna).toString());
        }
    }
    if (!editando) {
        // A user with a fixed prefix cannot change it.
        const bool fijo = !m_reglas.Prefijo().isEmpty();
        // This comes after HabilitarNuevas, which has just enabled the prefix; the other way
        // round, a user with a fixed prefix would get it unlocked.
        DBPrefijo->setEnabled(!fijo);
        btnPrefijo->setEnabled(!fijo);
        // Reached only while inserting, as the Edit state is excluded above. The focus goes to the
        // number when the prefix is fixed, and otherwise to the prefix.
        if (Editando())
            (fijo ? static_cast<QWidget*>(EdCampo1) : DBPrefijo)->setFocus();
    }
    // The total is brought up to date only for kinds that ask for it, and never in the middle of
    // an edit.
    if (m_reglas.Parametros().totalAlMostrar && hay && !Editando())
        m_reglas.ActualizarTotal();
}

// Fills the line's boxes in steps: MATID gives the asset's code, the code gives its name and
// serial, and each line box is shown from its own column. Everything is cleared first, so a line
// without an asset, such as one just inserted, appears blank.
void TfrmDocumento::ActualizaLookupDe() {
    EdArticulo->clear();
    lblArticulo->clear();
    lblSerial->clear();
    for (TCajaCodigo* c : m_cajasLinea)
        c->Limpiar();
    const data::ClientDataSet& ds = m_reglas.Documento().Lineas;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MATID").isNull())
        return;
    const QString matId = ds.value(u"MATID").toString();
    EdArticulo->setText(
        m_global.BuscarCampo(matId, QStringLiteral("MATERIAL"), QStringLiteral("CODIGO"), QStringLiteral("MATID"))
            .trimmed());
    if (const std::optional<TArticuloLinea> a = m_reglas.BuscarArticulo(EdArticulo->text(), false)) {
        lblArticulo->setText(a->Nombre);
        lblSerial->setText(a->Serial);
    }
    for (TCajaCodigo* c : m_cajasLinea)
        c->MostrarId(m_global, ds.value(c->Datos().columna).toString());
}

// Recomputes the stored total of one document for this kind and answers true in every case; the
// answer says nothing about the total.
bool TfrmDocumento::ActualizarTot(const QString& transaId) {
    m_datos.ActualizarTotal(m_reglas.Parametros().tipo, transaId);
    return true;
}

void TfrmDocumento::bbtnBuscarClick() {
    TfrmMaestraMD::bbtnBuscarClick();
    // The search can leave another record current, so the boxes are filled again.
    ActualizaLookup();
}

// Searches by the chosen column and returns whether something was found. The caption changes only
// in list mode and only if the rules give a title, so an empty one never wipes it.
bool TfrmDocumento::AplicarFiltro(const QString& texto) {
    const bool hallado = m_reglas.Buscar(ColumnaBusqueda(), texto);
    if (ModoLista() && !m_reglas.Titulo().isEmpty())
        lbltitulo->setText(m_reglas.Titulo());
    return hallado;
}

// Keeps the keys of all matching lines and goes to the first. m_coincidencia is the position in
// that list, with -1 for no match, which also makes the step buttons idle.
bool TfrmDocumento::AplicarFiltroDe(const QString& texto) {
    m_coincidencias = m_reglas.BuscarLineas(ColumnaBusquedaDe() == 1, texto);
    m_coincidencia = -1;
    if (m_coincidencias.empty())
        return false;
    m_coincidencia = 0;
    DataSetDe()->locate(QStringLiteral("DETRANSAID"), {m_coincidencias.front()});
    ActualizaLookupDe();
    return true;
}

// Moves among the matches and stops at both ends without wrapping. With three matches and the
// position at 2, a step of 1 gives 3, which is not below the size, so nothing moves; from 0, a
// step of -1 is refused likewise.
void TfrmDocumento::Coincidencia(int paso) {
    const int nueva = m_coincidencia + paso;
    if (m_coincidencia < 0 || nueva < 0 || nueva >= static_cast<int>(m_coincidencias.size()))
        return;
    m_coincidencia = nueva;
    DataSetDe()->locate(QStringLiteral("DETRANSAID"), {m_coincidencias.at(static_cast<std::size_t>(nueva))});
    ActualizaLookupDe();
}

// The period is set before the search is run again with "*", so that the list is read under the
// new period.
void TfrmDocumento::ReactivarPeriodo(const TPeriodo& periodo) {
    m_reglas.PonerPeriodo(periodo);
    EdBuscar->setText(QStringLiteral("*"));
    bbtnBuscarClick();
    DataSet()->refresh();
}

void TfrmDocumento::VerClick() {
    // The button takes the other state's hint and tag.
    const int tag = 1 - btnVer->property("tag").toInt();
    btnVerTemp->setToolTip(btnVer->toolTip());
    btnVerTemp->setProperty("tag", btnVer->property("tag"));
    btnVer->setToolTip(btnUno->toolTip());
    btnVer->setText(btnUno->toolTip());
    btnVer->setProperty("tag", tag);
    btnUno->setToolTip(btnVerTemp->toolTip());
    btnUno->setProperty("tag", btnVerTemp->property("tag"));
    m_reglas.PonerPeriodo(tag == 1 ? std::optional<TPeriodo>(m_reglas.PeriodoTrabajo()) : std::nullopt);
    if (m_reglas.Parametros().filtroOpciones) {
        // The filter dialog's answer replaces the toggle's period; cancelled, the toggle's stays.
        m_globalAC.OpcionFiltro = 0;
        const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TOpcFiltro"));
        m_globalAC.OpcionFiltro = r.accepted ? r.values.value(QStringLiteral("opcion")).toInt() : 0;
        m_reglas.PonerOpcionFiltro(m_globalAC.OpcionFiltro);
    }
    VerTodos1->setText(btnVer->toolTip());
    EdBuscar->setText(QStringLiteral("*"));
    bbtnBuscarClick();
    EnfocarLista();
}

// Posts or reverses through the rules and follows their answer. Without lines, the focus goes to
// the lines and nothing else happens. When done, the boxes are refreshed and AlAsentar gets its
// turn. After any other answer, only the focus is put back.
void TfrmDocumento::AsentarClick(bool asentar) {
    const TAsientoVentana r = m_reglas.Asentar(asentar);
    if (r == TAsientoVentana::SinLineas) {
        if (ModoListaDe())
            DBGdDatosDe->setFocus();
        else
            EdBuscarDe->setFocus();
        return;
    }
    if (r == TAsientoVentana::Hecho) {
        ActualizaLookup();
        AlAsentar(asentar);
    }
    if (ModoLista()) {
        // Passing through the search box gives the grid a fresh focus event even if it already had
        // the focus.
        EdBuscar->setFocus();
        DBGdDatos->setFocus();
    } else {
        EdBuscar->setFocus();
    }
}

// Opens the import dialog for the current document if the rules allow it. The refresh and the
// focus follow even after a refusal. With total, the document's total is recomputed; without it,
// the header is only read again.
void TfrmDocumento::Importar(const QVariantMap& restriccion, bool total) {
    const QString id = DataSet()->isEmpty() ? QString() : DataSet()->value(u"TRANSAID").toString();
    if (m_reglas.PermiteImportar()) {
        // The fixed arguments are inserted after the caller's, so a restriccion with the same keys
        // cannot replace them.
        QVariantMap argumentos = restriccion;
        argumentos.insert(QStringLiteral("accion"), QStringLiteral("INSERTAR"));
        argumentos.insert(QStringLiteral("idDocumento"), id);
        interaction::service().showModal(QStringLiteral("TImpArtxEnt"), argumentos);
    }
    if (!id.isEmpty()) {
        if (total)
            ActualizarTot(id);
        else
            DataSet()->refresh();
        DataSetDe()->refresh();
    }
    EnfocarLista();
}

// Unlike Importar, it refreshes only when the removal was allowed; a refusal just returns the
// focus to the list.
void TfrmDocumento::Quitar() {
    if (m_reglas.PermiteQuitar()) {
        interaction::service().showModal(QStringLiteral("TImpArtxEnt"),
                                         {{QStringLiteral("accion"), QStringLiteral("ELIMINAR")},
                                          {QStringLiteral("idDocumento"), DataSet()->value(u"TRANSAID").toString()}});
        DataSetDe()->refresh();
        DataSet()->refresh();
    }
    EnfocarLista();
}

// Prints the current document: asks the rules, lets abrir fill the general dataset for its id,
// shows the headings dialog if encabezado is given, and hands the rows to the report under
// conjunto. The caller supplies only what differs between prints.
void TfrmDocumento::ImprimirDocumento(const std::function<void(data::ClientDataSet&, const QString&)>& abrir,
                                      const QString& archivo, const QString& nombre, const QString& encabezado,
                                      bool todasLasVariables,
                                      const std::function<report::VariableHandler(const data::ClientDataSet&)>& propias,
                                      const QString& conjunto) {
    if (!m_reglas.PuedeImprimir(encabezado.isEmpty())) {
        EnfocarLista();
        return;
    }
    data::ClientDataSet& datos = m_reglas.General();
    abrir(datos, m_reglas.Id());
    if (!encabezado.isEmpty()) {
        m_globalAC.Encabezado.Documento = encabezado;
        interaction::service().showModal(QStringLiteral("TEncabezados"));
    }
    // Built after the headings dialog, so that what the dialog leaves in Encabezado is already
    // there for the variables.
    report::VariableHandler variables =
        UImpresion::Variables(m_global, m_globalAC.Encabezado, datos, todasLasVariables);
    if (propias) {
        // The print's own variables are asked first, and nullopt means the name is not theirs and
        // passes to the common ones; a value that is present but null still counts as an answer.
        // The common handler is moved into the new function before variables is replaced, so it
        // does not end up calling itself.
        variables = [primero = propias(datos), comunes = std::move(variables)](const QString& v) {
            std::optional<QVariant> r = primero(v);
            return r ? r : comunes(v);
        };
    }
    // "Data2" walks the same rows, for bands that follow each line.
    MostrarReporteDocumento(m_global, archivo, nombre, {{conjunto, &datos}, {QStringLiteral("Data2"), &datos}},
                            std::move(variables));
    EnfocarLista();
}

// Copies the service's responsible into the third party's box, code and name. A service without
// one empties both, so the responsible of the service chosen before does not stay. A blank service
// or a window not in edit changes nothing.
void TfrmDocumento::ProponerResponsable(const TCajaCodigo& servicio, TCajaCodigo& tercero) {
    if (servicio.Caja->text().trimmed().isEmpty() || !Editando())
        return;
    const auto responsable = m_reglas.ResponsableServicio(servicio.Caja->text());
    tercero.Caja->setText(responsable ? responsable->first : QString());
    tercero.Etiqueta->setText(responsable ? responsable->second : QString());
}

void TfrmDocumento::FormShow() {
    TfrmMaestraMD::FormShow();
    gtrd->setVisible(m_reglas.RetencionVisible());
    cboxBuscar->setCurrentIndex(0);
    // Called directly because setting index 0 signals no change when the index is already 0.
    cboxBuscarClick();
    CboxBuscarDe->setCurrentIndex(0);
    CboxBuscarDeClick();
    DBGdDatos->setFocus();
}

void TfrmDocumento::btnListaClick() {
    // Read before the base class runs, since the base call switches between list and record and
    // the answer would then be reversed.
    const bool aRegistro = ModoLista();
    TfrmMaestraMD::btnListaClick();
    if (aRegistro) {
        ActualizaLookup();
        if (DataSetDe() && DataSetDe()->isActive())
            DataSetDe()->first();
        ActualizaLookupDe();
    }
    // The header is read again only outside an edit, so that the refresh does not disturb values
    // not yet saved.
    if (DataSet() && DataSet()->isActive() && !Editando())
        DataSet()->refresh();
}

void TfrmDocumento::btnListaDeClick() {
    TfrmMaestraMD::btnListaDeClick();
    ActualizaLookupDe();
}

// Asks the rules before a header button acts, and refuses through RehusarCabecera when they say
// no. The retention group is checked again on these four buttons, so a change in that setting
// shows without reopening the window.
void TfrmDocumento::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorBeforeAction(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert || boton == B::Delete || boton == B::Edit || boton == B::Refresh)
        gtrd->setVisible(m_reglas.RetencionVisible());
    if (!m_reglas.PermiteCabecera(AccionDeBoton(boton)))
        RehusarCabecera();
}

// Completes a header button after the base class has acted. Insert prepares an empty document,
// Edit goes to AlEditar, Post needs nothing more here, and the others may have changed the record,
// so the boxes are filled again.
void TfrmDocumento::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert) {
        // The fields are opened first because PrefijoDocumentoNuevo locks the prefix again for a
        // user who has a fixed one.
        HabilitarNuevas(true);
        DataSet()->setValue(u"FECHA", QDateTime(m_reglas.FechaNueva(QDate::currentDate()), QTime(0, 0)));
        for (const auto& c : m_cajas) {
            if (std::find(m_cajasLinea.begin(), m_cajasLinea.end(), c.get()) == m_cajasLinea.end())
                c->Limpiar();
        }
        PrefijoDocumentoNuevo(
            *DataSet(), m_reglas.Prefijo(), DBPrefijo, btnPrefijo, [this] { PrefijoSalida(); }, EdCampo1);
    } else if (boton == B::Edit) {
        AlEditar();
    } else if (boton != B::Post) {
        ActualizaLookup();
    }
}

void TfrmDocumento::AlEditar() {
    // The boxes show the document edited, also when the edit starts from the list.
    ActualizaLookup();
    // The lock comes after ActualizaLookup, which opens these fields whenever the dataset is not
    // in the Edit state.
    HabilitarNuevas(false);
    EdCampo1->setFocus();
}

void TfrmDocumento::DBNavigatorDeBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeBeforeAction(boton);
    if (!m_reglas.PermiteLinea(AccionDeBoton(boton)))
        RehusarLinea();
}

// Clears the line boxes before an insert, as a new line must not show the previous one's codes.
// After the other buttons, the boxes are filled from the line, except on Edit, where they already
// show it, and in list mode.
void TfrmDocumento::DBNavigatorDeClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    if (boton == B::Insert)
        for (TCajaCodigo* c : m_cajasLinea)
            c->Limpiar();
    TfrmMaestraMD::DBNavigatorDeClick(boton);
    if (boton != B::Insert && boton != B::Edit && !ModoListaDe())
        ActualizaLookupDe();
}

// Proposes the next number for the prefix in the record. It works only during an insert, so a
// stored document keeps its number, and an empty proposal leaves NUMERO as it was.
void TfrmDocumento::PrefijoSalida() {
    if (DataSet()->state() != data::State::Insert)
        return;
    const QString numero = m_reglas.NumeroSiguiente(DataSet()->value(u"CODPREFIJO").toString());
    if (!numero.isEmpty())
        DataSet()->setValue(u"NUMERO", numero);
}

// Exit rule of the asset box: finds the asset by its code and shows its name and serial, or blanks
// both if there is none. Only while a line is being edited does it go on to the cost and to
// AlArticulo. The asset is returned so that callers can build on it.
std::optional<TArticuloLinea> TfrmDocumento::ArticuloSalida() {
    const std::optional<TArticuloLinea> a = m_reglas.BuscarArticulo(EdArticulo->text(), EditandoDe());
    lblArticulo->setText(a ? a->Nombre : QString());
    lblSerial->setText(a ? a->Serial : QString());
    if (!a)
        return a;
    // The box takes the code as the catalogue writes it, but only if it differs, since setting the
    // text moves the cursor to the end.
    if (EdArticulo->text().trimmed() != a->Codigo)
        EdArticulo->setText(a->Codigo);
    if (EditandoDe()) {
        // With costoSiCero, a line at 1500 keeps its cost and a line at 0 takes the asset's; a
        // null cost reads as 0 and is filled too. Without it, the cost is replaced every time.
        // Kinds set to Ninguno never touch it.
        if (m_reglas.Parametros().costoLinea != TCostoLinea::Ninguno &&
            (!m_reglas.Parametros().costoSiCero || DataSetDe()->value(u"COSTOU").toDouble() == 0))
            DataSetDe()->setValue(u"COSTOU", m_reglas.CostoLinea(a->MatId));
        AlArticulo(a->MatId);
    }
    return a;
}

// Sets the columns of both grids. The header list runs prefix, number, date, then propias, total
// and posting date, and finally finales, so a kind can place columns before or after the totals.
// codigo is only the title of the lines' code column.
void TfrmDocumento::ColumnasListas(const QList<ui::GridColumn>& propias, const QList<ui::GridColumn>& finales,
                                   const QString& codigo) {
    QList<ui::GridColumn> cabecera{{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                                   {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                                   {QStringLiteral("FECHA"), QStringLiteral("Fecha")}};
    cabecera += propias;
    cabecera += {{QStringLiteral("COSTOT"), QStringLiteral("Total")},
                 {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}};
    cabecera += finales;
    DBGdDatos->setColumns(cabecera);
    DBGdDatosDe->setColumns({{QStringLiteral("codmat"), codigo},
                             {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                             {QStringLiteral("COSTOU"), QStringLiteral("Valor")}});
}

// Picks a location for a line box from the general selection list, whose answer arrives in the
// shared CodigoSeleccionado and not as a return value. It is therefore read right after the call
// and then emptied. The exit rule runs even without a choice, so the name always matches the code
// in the box.
void TfrmDocumento::SelectorUbicacion(TCajaCodigo& caja) {
    if (!EditandoDe())
        return;
    m_global.MostrarSeleccion(QStringLiteral("UBICACION"), QStringLiteral("Ubicación"), QStringLiteral("CODUBICA"),
                              QStringLiteral("NOMUBICA"), QString(), QStringLiteral("Código"), QStringLiteral("Nombre"),
                              QString());
    caja.Caja->setFocus();
    if (!m_global.CodigoSeleccionado.isEmpty())
        caja.Caja->setText(m_global.CodigoSeleccionado);
    m_global.CodigoSeleccionado.clear();
    CajaSalida(caja);
}

// Shows the name for the code in the box. It is virtual and is reached both on leaving a box and
// after a picker, so a kind that overrides it covers both ways at once.
void TfrmDocumento::CajaSalida(TCajaCodigo& caja) {
    caja.ActualizarEtiqueta(m_global);
}

void TfrmDocumento::EtiquetaNumero(const QString& texto) {
    EtiquetaCampo(EdCampo1, texto);
}

// Returns the focus once the current event has ended, because a focus set during a focus change
// could be undone by that same change. The field is also the timer's context, so nothing runs if
// it has been destroyed meanwhile.
void TfrmDocumento::Reenfocar(QWidget* campo) {
    QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
}

// Looks in both panels, so the caller need not know where the field stands. A form layout that
// does not hold the field gives no label and is passed over.
void TfrmDocumento::EtiquetaCampo(QWidget* campo, const QString& texto) {
    for (QWidget* panel : {pnCampos, pnCamposDe}) {
        for (QFormLayout* f : panel->findChildren<QFormLayout*>())
            if (auto* l = qobject_cast<QLabel*>(f->labelForField(campo)))
                l->setText(texto);
        // A field of a table's grid: the caption that names it.
        for (QLabel* l : panel->findChildren<QLabel*>())
            if (l->buddy() == campo)
                l->setText(texto);
    }
}

// Opens the box's picker only if its own part, header or line, is being edited and the box is
// enabled; a box locked by HabilitarNuevas therefore cannot be changed this way either.
void TfrmDocumento::AbrirSelector(TCajaCodigo& caja) {
    const bool linea = std::find(m_cajasLinea.begin(), m_cajasLinea.end(), &caja) != m_cajasLinea.end();
    if (!(linea ? EditandoDe() : Editando()) || !caja.Caja->isEnabled())
        return;
    // Services open on the code typed; third parties offer the employees.
    const QString& catalogo = caja.Datos().catalogo;
    caja.AbrirSelector(m_global, catalogo == u"TServicio" ? caja.ArgumentosCodigo()
                                 : catalogo == u"TTerceros"
                                     ? QVariantMap{{QStringLiteral("terceros"), QStringLiteral("empleados")}}
                                     : QVariantMap{});
    CajaSalida(caja);
}

void TfrmDocumento::SelectorArticulo() {
    if (ElegirArticulo(m_global, EdArticulo))
        ArticuloSalida();
}

// Takes an asset code left in CodigoSeleccionado by another window. The box must have the focus
// first: only then does clearFocus produce the focus-out event that eventFilter turns into
// ArticuloSalida.
void TfrmDocumento::ArticuloElegido() {
    EdArticulo->setFocus();
    if (!m_global.CodigoSeleccionado.isEmpty()) {
        EdArticulo->setText(m_global.CodigoSeleccionado);
        // The box's exit rule names it and takes its value.
        EdArticulo->clearFocus();
        EdArticulo->setFocus();
    }
    m_global.CodigoSeleccionado.clear();
}

// Relies on the name having been looked up already: a code with an empty name means that the
// location was not found. A blank box gets no message, since nothing was typed.
void TfrmDocumento::UbicacionInexistente(TCajaCodigo& caja) {
    if (!caja.Caja->text().trimmed().isEmpty() && caja.Etiqueta->text().isEmpty())
        caja.Etiqueta->setText(QStringLiteral("¡Ubicación no existe!"));
}

// Finds the code box that owns an editor, in the header or the line. It gives null for other
// widgets, the prefix and the asset box among them, so those need their own branches in the
// callers.
TCajaCodigo* TfrmDocumento::CajaDe(const QObject* w) const {
    for (const auto& c : m_cajas)
        if (c->Caja == w)
            return c.get();
    return nullptr;
}

bool TfrmDocumento::Siguiente(const QList<QWidget*>& orden, QWidget* campo) {
    return EnfocarSiguiente(orden, campo, this);
}

// Adds the line's keys during an edit: the space bar opens the picker of the asset or of a code
// box and is not typed there, and Enter moves to the next field. Returning true marks the key as
// used; whatever is left goes to the base class.
bool TfrmDocumento::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!EditandoDe())
        return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
    if (tecla->key() == Qt::Key_Space) {
        if (campo == EdArticulo) {
            SelectorArticulo();
            return true;
        }
        if (TCajaCodigo* c = CajaDe(campo)) {
            AbrirSelector(*c);
            return true;
        }
    }
    if (EsRetorno(tecla)) {
        // The line's last field saves it.
        if (!Siguiente(m_ordenLinea, campo)) {
            // On the last field, the focus has not left the box yet, so its exit rule is run by
            // hand; otherwise the line would be saved before the typed asset had been looked up.
            if (campo == EdArticulo)
                ArticuloSalida();
            DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        }
        return true;
    }
    return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
}

bool TfrmDocumento::eventFilter(QObject* watched, QEvent* event) {
    // The visibility test keeps the exit rules from running while the window is being hidden. Qt
    // also sends this event when the user switches to another window, so an exit rule may run
    // several times on the same text and must bear it.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        if (watched == EdArticulo)
            ArticuloSalida();
        else if (watched == DBPrefijo)
            PrefijoSalida();
        else if (TCajaCodigo* c = CajaDe(watched))
            CajaSalida(*c);
    }
    // The event is passed on after the exit rule, so the base class still sees each one.
    return TfrmMaestraMD::eventFilter(watched, event);
}

void TfrmDocumento::resizeEvent(QResizeEvent* event) {
    m_global.GrillaEnfocada = false;
    TfrmMaestraMD::resizeEvent(event);
}
