/*
 * Builds and drives the expense provision window: a header form, a computed schedule and a page of
 * assets, each bound to its own data source. The constructor links the data, builds the controls,
 * connects them and then hands the rules object a set of refill hooks. From there, buttons, keys
 * and focus changes become dataset writes or questions to the rules, and a refusal stops the
 * action. The asset page has its own edit state, and while a line there is open the rest of the
 * window is locked.
 */
#include "purchases/U_ProvisionGastos.h"

#include "purchases/U_ReglasProvisionGastos.h"
#include "purchases/U_VentanaDocCompra.h"

#include "app/U_DatosAc.h"
#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_ListaBusqueda.h"
#include "app/U_Reporte.h"
#include "app/U_Ventanas.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString kArchivoReporte = QStringLiteral("RepAF_ProvisionGastos.fr3");

// Both account boxes describe the same PLANCUENTAS lookup and differ only in the header column
// given last, CTAD or CTAC.
TCajaCodigo::Tabla CajaCuenta(const char* columna) {
    return {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
            QStringLiteral("CODIGO"),       QStringLiteral("NOMBRE"),      QString::fromLatin1(columna)};
}

// Qt reports the main Return key and the keypad Enter as two different codes, so both are tested.
bool Retorno(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

namespace provision {

using TTipo = TFormulario::TTipo;
using TCampo = TFormulario::TCampo;
using F = TFormulario;

// Passing dentro puts the box inside that row and beside its neighbours: DBTasa names pnTasa and
// gets alLado true, while DBFecha names nothing and gets false.
TCampo Caja(const char* nombre, const char* titulo, const char* columna, const char* dentro = nullptr) {
    return {.tipo = TTipo::Texto,
            .nombre = nombre,
            .titulo = QString::fromUtf8(titulo),
            .dentro = dentro,
            .columna = columna,
            .alLado = dentro != nullptr};
}

// A box shown, never typed.
ui::DBEdit* Mostrada(ui::DBEdit* e) {
    e->setEnabled(false);
    // NoFocus keeps the box out of the tab order even if something enables it later. The pointer
    // is returned so the call can wrap a lookup, as CrearCalendario does.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The header: prefix, date, third party, observations, value, rate, instalments, the two accounts and
// what the calculation and the posting set.
std::vector<TCampo> CamposCabecera(TFrmProvisionGastos& v) {
    // The three code boxes already exist as members of the window, so they enter the list as
    // ready-made rows, while the other boxes are only described here. DBTasa and its percent sign
    // name pnTasa as their container, and the row stands ahead of them.
    return CamposPrefijo(
        "EdCodPrefijo",
        {
            Caja("DBFecha", "Fecha", "FECHA"),
            F::Propio("pnTercero", QStringLiteral("Tercero"), v.Tercero.Fila(v.pnCampos)),
            {.tipo = TTipo::Memo, .nombre = "DBObserv", .titulo = QStringLiteral("Observaciones"), .columna = "OBSERV"},
            Caja("DBValor", "Valor", "VALOR"),
            F::Fila("pnTasa", QStringLiteral("Tasa")),
            Caja("DBTasa", "", "TASA", "pnTasa"),
            F::Leyenda("%", "pnTasa"),
            Caja("DBCuotas", "Cuotas", "CUOTAS"),
            F::Propio("pnCuentaD", QStringLiteral("Cuenta D"), v.CuentaD.Fila(v.pnCampos)),
            F::Propio("pnCuentaC", QStringLiteral("Cuenta C"), v.CuentaC.Fila(v.pnCampos)),
            Caja("DBFecPago", "Fecha de Pago", "FECPAGO"),
            Caja("DBValCausar", "Valor a Causar", "VALCAUSAR"),
            Caja("DBFecAsentad", "Asentado", "FECASENTAD"),
        });
}

const TCampo kCamposCalendario[] = {
    Caja("DBFechaDe", "Fecha", "FECHA"),
    Caja("DBValorDe", "Valor", "VALOR"),
    Caja("DBValorCausarDe", "Valor a Causar", "VALORCAUSAR"),
};

// The asset of a line of the asset page: shown, chosen by its button.
const TCampo kCamposMaterial[] = {
    F::Fila("pnArticuloMat", QStringLiteral("Artículo")),
    {.tipo = TTipo::Texto,
     .nombre = "EdArticulo",
     .dentro = "pnArticuloMat",
     .largo = 25,
     .mayusculas = true,
     .soloLectura = true,
     .alLado = true},
    F::Puntos("BtnArticulo", "pnArticuloMat"),
    {.tipo = TTipo::Rotulo, .nombre = "LbNomArticulo", .dentro = "pnArticuloMat", .alLado = true},
};

} // namespace provision

} // namespace

// The code boxes can take pnCampos here because the base class is constructed before any member.
// They must be members built at this point, since CrearCabecera asks them for their rows.
TFrmProvisionGastos::TFrmProvisionGastos(TGlobalC& global, TDatosAc& datos, TReglasProvisionGastos& reglas,
                                         QWidget* parent)
    : TfrmMaestraMD(global, parent), Tercero(pnCampos, "EdNitTer", "BtnTercero", "LbNomTer", 13, CajaTercero("TERID")),
      CuentaD(pnCampos, "EdcodctaD", "BtnCtaD", "LbNomCtaD", 20, CajaCuenta("CTAD")),
      CuentaC(pnCampos, "EdcodctaC", "BtnCtaC", "LbNomCtaC", 20, CajaCuenta("CTAC")), m_global(global), m_datos(datos),
      m_reglas(reglas) {
    setObjectName(QStringLiteral("TFrmProvisionGastos"));
    const QString titulo = QStringLiteral("Provisión de Gastos");
    setWindowTitle(titulo);
    setTitulo(titulo);
    m_reglas.Abrir();
    Enlazar(&datos.DGastos, QStringLiteral("NUMERO"));
    EnlazarDe(&datos.DDeGastos, QStringLiteral("DEGASTOID"));
    MensajeNoEncontrado = QStringLiteral("Gasto no Encontrado!!!");
    MensajeNoEncontradoDe = QStringLiteral("Fecha no Encontrada!!!");
    paginas->setTabText(0, QStringLiteral("Detalle de Gastos"));
    // The order matters: the control pointers have no value until their step sets them.
    // ConectarCajas comes after the others because it connects btnPrefijo, made with the header,
    // and BtnArticulo, made with the asset page.
    CrearCabecera();
    CrearCalendario();
    CrearMateriales();
    CrearComandos();
    ConectarCajas();
    // The hooks are set last because the refills write to the code boxes and to EdArticulo, which
    // must exist before the rules can call back. Each lambda captures this window, so the
    // destructor has to take them away again.
    m_reglas.Ventana.Vista = this;
    m_reglas.Ventana.ActualizaLookup = [this] { ActualizaLookup(); };
    m_reglas.Ventana.ActualizaLookupDe = [this] { ActualizaLookupDe(); };
    m_reglas.Ventana.ActualizaLookupDeMat = [this] { ActualizaLookupDeMat(); };
}

void TFrmProvisionGastos::CrearCabecera() {
    EdCampo1->setMaxLength(8);
    // The form object is local: it creates the controls, and the members then pick them up by
    // name. A name asked for below must match the string in CamposCabecera exactly, and a renamed
    // box must be changed in both places.
    const TFormulario forma(pnCampos, provision::CamposCabecera(*this), &m_datos.DGastos);
    forma.EnFilas(pnCampos);
    EdCodPrefijo = forma.Campo<ui::DBEdit>("EdCodPrefijo");
    btnPrefijo = forma.Campo<QToolButton>("btnPrefijo");
    DBFecha = forma.Campo<ui::DBEdit>("DBFecha");
    DBObserv = forma.Campo<ui::DBMemo>("DBObserv");
    // The height follows the date box, so the memo stays three boxes tall whatever the font: a
    // hint of 22 pixels gives 66.
    DBObserv->setFixedHeight(DBFecha->sizeHint().height() * 3);
    DBValor = forma.Campo<ui::DBEdit>("DBValor");
    DBTasa = forma.Campo<ui::DBEdit>("DBTasa");
    DBCuotas = forma.Campo<ui::DBEdit>("DBCuotas");
    DBFecPago = forma.Campo<ui::DBEdit>("DBFecPago");
    DBValCausar = forma.Campo<ui::DBEdit>("DBValCausar");
    DBFecAsentad = forma.Campo<ui::DBEdit>("DBFecAsentad");
    // Derived or set by the posting: shown, never typed.
    for (ui::DBEdit* e : {DBFecPago, DBValCausar, DBFecAsentad})
        provision::Mostrada(e);
    for (ui::DBEdit* e : {DBFecha, DBValor, DBTasa, DBCuotas, DBFecPago, DBValCausar, DBFecAsentad})
        e->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The order in which the keys walk the header. The three derived boxes are left out because
    // they cannot be typed in. The list is a member, not a local, since TeclasCabecera is given
    // its address and uses it after this method has returned.
    m_ordenCabecera = {EdCodPrefijo, EdCampo1, DBFecha,  Tercero.Caja, DBObserv,
                       DBValor,      DBTasa,   DBCuotas, CuentaD.Caja, CuentaC.Caja};
    TeclasCabecera(
        {DBObserv,
         DBNavigator,
         [this](QWidget* w) -> TCajaCodigo* {
             // Maps the widget to the code box that owns it, and gives null for a plain box such
             // as DBValor. The third party's selector opens with no arguments, while the accounts
             // pass on the code being typed.
             for (TCajaCodigo* c : {&Tercero, &CuentaD, &CuentaC})
                 if (w == c->Caja)
                     return c;
             return nullptr;
         },
         [this](TCajaCodigo& c) { c.AbrirSelector(m_global, &c == &Tercero ? QVariantMap() : c.ArgumentosCodigo()); },
         {{EdCodPrefijo, [this] { btnPrefijo->click(); }}},
         &m_ordenCabecera,
         this});
    // A prefix fixed by the rules is not the user's to choose, so the box and its button are
    // locked. DBNavigatorClick repeats this test on each insert, and the two must agree.
    if (!m_reglas.Prefijo().isEmpty()) {
        EdCodPrefijo->setEnabled(false);
        btnPrefijo->setEnabled(false);
    }
}

// The schedule, computed: its lines are shown, never typed.
void TFrmProvisionGastos::CrearCalendario() {
    EdCampo1De->setReadOnly(true);
    const TFormulario forma(pnCamposDe, provision::kCamposCalendario, &m_datos.DDeGastos);
    forma.EnFilas(pnCamposDe);
    for (const char* nombre : {"DBFechaDe", "DBValorDe", "DBValorCausarDe"}) {
        ui::DBEdit* e = provision::Mostrada(forma.Campo<ui::DBEdit>(nombre));
        e->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("OBSERV"), QStringLiteral("Observaciones")},
                           {QStringLiteral("FECASENTAD"), QStringLiteral("Asentado")},
                           {QStringLiteral("nombre"), QStringLiteral("Tercero")}});
    DBGdDatosDe->setColumns(
        {{QStringLiteral("FECHA"), QStringLiteral("Fecha")}, {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    // These are the header's search choices. The chosen one travels through AplicarFiltro to the
    // rules, which run the search, so a change here has to be matched there.
    ColumnasBusqueda({{QStringLiteral("TIPOMOV"), QStringLiteral("Prefijo+Número")},
                      {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                      {QStringLiteral("FECHA"), QStringLiteral("Fecha")}});
    ColumnasBusquedaDe({{QStringLiteral("FECHA"), QStringLiteral("Fecha")}});
}

// The assets, on their own page.
void TFrmProvisionGastos::CrearMateriales() {
    // The page is made without a parent because addTab takes ownership of it.
    pagina2 = new QWidget;
    pagina2->setObjectName(QStringLiteral("pagina2"));
    paginas->addTab(pagina2, QStringLiteral("Detalle de Material"));
    auto* detalle = new QVBoxLayout(pagina2);
    pnBarraMat = new QWidget(pagina2);
    pnBarraMat->setObjectName(QStringLiteral("pnBarraMat"));
    ScBoxDatosMat = new QWidget(pagina2);
    ScBoxDatosMat->setObjectName(QStringLiteral("ScBoxDatosMat"));
    m_mat = std::make_unique<TListaBusqueda>(pnBarraMat, ScBoxDatosMat, QStringLiteral("Mat"),
                                             QStringLiteral("CboxBuscarMat"), QStringLiteral("Id"), [] {});
    m_mat->Navegador->setHint(ui::NavigateButton::Refresh, QStringLiteral("Refrescar"));
    auto* barra = new QHBoxLayout(pnBarraMat);
    barra->setContentsMargins(2, 2, 2, 2);
    // The controls are added from left to right, and only the search text gets a stretch of 1, so
    // it takes the spare width when the window grows.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_mat->Navegador, m_mat->BotonLista, new QLabel(QStringLiteral("Buscar"), pnBarraMat), m_mat->Busca,
             new QLabel(QStringLiteral("Por"), pnBarraMat), m_mat->Columna, m_mat->Buscar})
        barra->addWidget(w, w == m_mat->Busca ? 1 : 0);
    detalle->addWidget(pnBarraMat);
    detalle->addWidget(ScBoxDatosMat, 1);
    m_mat->Enlazar(&m_datos.DDeGastosMat, QStringLiteral("DEGASTOMATID"));
    m_mat->Clave->setReadOnly(true);
    m_mat->Grid->setColumns(
        {{QStringLiteral("codigo"), QStringLiteral("Codigo")}, {QStringLiteral("desmat"), QStringLiteral("ARTICULO")}});
    // Position matters: the search button below reads index 1 as a search by name and gives any
    // other index the message about the code. Moving desmat would show the wrong message.
    m_mat->ColumnasBusqueda({{QStringLiteral("codigo"), QStringLiteral("Codigo")},
                             {QStringLiteral("desmat"), QStringLiteral("Nombre")},
                             {QStringLiteral("codigo"), QStringLiteral("*")}});
    const TFormulario forma(m_mat->Campos, provision::kCamposMaterial);
    forma.EnFilas(m_mat->Campos);
    EdArticulo = forma.Campo<QLineEdit>("EdArticulo");
    BtnArticulo = forma.Campo<QToolButton>("BtnArticulo");
    LbNomArticulo = forma.Campo<QLabel>("LbNomArticulo");
    // The guard runs before the navigator acts and can still stop it. The clicked signal comes
    // afterwards and only adjusts the window to the new state.
    m_mat->Navegador->beforeAction = [this](ui::NavigateButton b) { MatAntesDeAccion(b); };
    connect(m_mat->Navegador, &ui::DBNavigator::clicked, this, [this](ui::NavigateButton b) { MatDespuesDeAccion(b); });
    // A line stored by its rule, or cancelled, gives the header and the commands back.
    connect(&m_datos.DDeGastosMat, &data::DataSource::stateChanged, this, [this] {
        // The state changes for many reasons, and only the end of an edit matters here. Refresh is
        // passed merely as a button that is not Insert, because MatDespuesDeAccion decides by the
        // state of the list.
        if (!m_mat->Editando())
            MatDespuesDeAccion(ui::NavigateButton::Refresh);
    });
    connect(m_mat->BotonLista, &QToolButton::clicked, this, [this] {
        m_mat->PonerModo(!m_mat->EnLista());
        ActualizaLookupDeMat();
    });
    connect(m_mat->Buscar, &QPushButton::clicked, this, [this] {
        const QString texto = m_mat->Busca->text().trimmed();
        // Blank text, spaces included, runs no search, but the code and description are still
        // refilled from the current line.
        if (!texto.isEmpty())
            m_mat->AplicarFiltro(texto, m_mat->ColumnaBusqueda() == 1
                                            ? QStringLiteral("Nombre del articulo no Encontrado!!!")
                                            : QStringLiteral("Codigo del articulo no Encontrado!!!"));
        ActualizaLookupDeMat();
    });
}

void TFrmProvisionGastos::CrearComandos() {
    btnAsentar = BotonComando(pnOpciones, "btnAsentar", QStringLiteral("Asentar (F2)"));
    btnReversar = BotonComando(pnOpciones, "btnReversar", QStringLiteral("Reversar (F3)"));
    btnImprimir = BotonComando(pnOpciones, "btnImprimir", QStringLiteral("Imprimir"));
    // Asiento takes the two buttons themselves, so they must be created before their keys are
    // bound.
    TeclasVentana().Asiento(btnAsentar, btnReversar);
    TeclasVentana().Agregar(Qt::ControlModifier | Qt::Key_I, [this] { Imprimir(); });
    BtnCalcular = BotonComando(pnOpciones, "BtnCalcular", QStringLiteral("Calcular"));
    // The rules are asked each time the list's menu is about to open, so the answer follows the
    // state at that moment.
    DBGdDatos->beforePopup = [this] { return m_reglas.PermiteMenu(); };
    connect(btnAsentar, &QPushButton::clicked, this, [this] { Asentar(true); });
    connect(btnReversar, &QPushButton::clicked, this, [this] { Asentar(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(BtnCalcular, &QPushButton::clicked, this, [this] { Calcular(); });
}

// The pickers of the prefix, the code boxes and the asset.
void TFrmProvisionGastos::ConectarCajas() {
    connect(btnPrefijo, &QToolButton::clicked, this, [this] {
        // The header keys reach this picker by clicking the button, so the one test covers both
        // mouse and keyboard. It needs an open edit and a prefix that is not fixed.
        if (!Editando() || !EdCodPrefijo->isEnabled())
            return;
        if (const std::optional<QString> codigo = ElegirPrefijo(m_global, EdCodPrefijo)) {
            // The choice is written to the dataset first because PrefijoSalida reads CODPREFIJO
            // from there to work out the number.
            Cabecera().setValue(u"CODPREFIJO", *codigo);
            PrefijoSalida();
        }
    });
    for (TCajaCodigo* c : {&Tercero, &CuentaD, &CuentaC})
        c->TomarLargo(m_global);
    // The pointer is captured by value, since the loop variable is gone by the time of a click,
    // while the box it points to lives as long as the window.
    for (TCajaCodigo* c : {&Tercero, &CuentaD, &CuentaC})
        connect(c->Boton, &QToolButton::clicked, this, [this, c] {
            if (Editando())
                c->AbrirSelector(m_global, c == &Tercero ? QVariantMap() : c->ArgumentosCodigo());
        });
    connect(BtnArticulo, &QToolButton::clicked, this, [this] {
        if (m_mat->Editando())
            SelectorArticulo();
    });
}

TFrmProvisionGastos::~TFrmProvisionGastos() {
    // The rules object is held by reference and outlives the window. Resetting the hooks drops its
    // view pointer and the lambdas that capture this window, which would otherwise be called after
    // it is gone.
    m_reglas.Ventana = TVentanaProvision{};
}

// The dataset comes from the link made in the constructor, so this cannot be called before Enlazar
// has run.
data::ClientDataSet& TFrmProvisionGastos::Cabecera() const {
    return *DataSet();
}

bool TFrmProvisionGastos::Editando() const {
    const data::ClientDataSet& ds = Cabecera();
    return ds.state() == data::State::Insert || ds.state() == data::State::Edit;
}

void TFrmProvisionGastos::ActualizaLookup() {
    // The boxes are emptied before the checks, so an early return on a closed or empty dataset, or
    // on a record without GASTOID, leaves no code from the previous record on screen.
    for (TCajaCodigo* c : {&Tercero, &CuentaD, &CuentaC})
        c->Limpiar();
    const data::ClientDataSet& ds = Cabecera();
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"GASTOID").isNull())
        return;
    // The header stores ids, while the boxes show codes and are not bound to it, so each id has to
    // be looked up on every move to another record.
    Tercero.MostrarId(m_global, ds.value(u"TERID").toString());
    CuentaD.MostrarId(m_global, ds.value(u"CTAD").toString());
    CuentaC.MostrarId(m_global, ds.value(u"CTAC").toString());
}

void TFrmProvisionGastos::ActualizaLookupDe() {
    DBNavigatorDe->update();
    DBGdDatosDe->update();
}

void TFrmProvisionGastos::ActualizaLookupDeMat() {
    const data::ClientDataSet& ds = m_datos.TDeGastosMat;
    // A line being inserted counts as having no article yet, so the box starts blank and does not
    // show the code of the line that was current before.
    const bool hay = ds.isActive() && !ds.isEmpty() && ds.state() != data::State::Insert;
    EdArticulo->setText(hay ? ds.value(u"codigo").toString().trimmed() : QString());
    // The description is looked up from the box, so the code must be set first: a stored "A10  "
    // is shown as "A10", and "A10" is what gets looked up.
    LbNomArticulo->setText(hay ? m_reglas.DescripcionArticulo(EdArticulo->text()) : QString());
}

void TFrmProvisionGastos::FormShow() {
    TfrmMaestraMD::FormShow();
    cboxBuscar->setCurrentIndex(0);
    // The click handlers are called by hand because setting index 0 signals no change when the
    // index is already 0.
    cboxBuscarClick();
    CboxBuscarDe->setCurrentIndex(0);
    CboxBuscarDeClick();
    MostrarPagina(pagina1);
    m_mat->PonerModo(true);
    m_mat->ElegirColumna(0);
    EdArticulo->setReadOnly(true);
    // A refresh needs an open dataset, so a closed one is left alone.
    if (m_datos.TDeGastosMat.isActive())
        m_datos.TDeGastosMat.refresh();
    EdBuscar->setFocus();
    // The last call wins, so the window opens with the list holding the focus.
    DBGdDatos->setFocus();
}

void TFrmProvisionGastos::MostrarPagina(QWidget* pagina) {
    paginas->setCurrentWidget(pagina);
}

void TFrmProvisionGastos::btnListaClick() {
    // The mode must be read before the base method switches it. True means the window is leaving
    // the list for the record, when the labels have to be refilled.
    const bool aDocumento = ModoLista();
    TfrmMaestraMD::btnListaClick();
    if (aDocumento) {
        MostrarPagina(pagina1);
        ActualizaLookup();
        ActualizaLookupDeMat();
    }
}

bool TFrmProvisionGastos::AplicarFiltro(const QString& texto) {
    return m_reglas.Buscar(ColumnaBusqueda(), texto);
}

void TFrmProvisionGastos::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorBeforeAction(boton);
    // The base form's own checks come first, then the rules have their say. The exception is what
    // stops the navigator from carrying out the action.
    if (!m_reglas.PermiteCabecera(AccionDeBoton(boton)))
        throw data::Abort();
}

void TFrmProvisionGastos::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorClick(boton);
    if (boton != ui::NavigateButton::Insert) {
        ActualizaLookup();
        return;
    }
    // A new document starts at the first box the user may fill: the number when the prefix is
    // fixed, otherwise the prefix.
    const bool fijo = !m_reglas.Prefijo().isEmpty();
    EdCodPrefijo->setEnabled(!fijo);
    btnPrefijo->setEnabled(!fijo);
    (fijo ? static_cast<QWidget*>(EdCampo1) : EdCodPrefijo)->setFocus();
}

void TFrmProvisionGastos::paginasEnter() {
    // Handing this to the base form during an asset edit would take the focus away from the
    // article being typed.
    if (m_mat->Editando())
        return;
    TfrmMaestraMD::paginasEnter();
    // In list mode the grid takes the focus, and in record mode the search text does.
    if (paginas->currentWidget() == pagina2)
        (m_mat->EnLista() ? static_cast<QWidget*>(m_mat->Grid) : m_mat->Busca)->setFocus();
}

void TFrmProvisionGastos::PrefijoSalida() {
    data::ClientDataSet& ds = Cabecera();
    // Only a new document gets a number from its prefix. Editing a stored one keeps the number it
    // has.
    if (ds.state() == data::State::Insert)
        ds.setValue(u"NUMERO", m_reglas.NumeroNuevo(ds.value(u"CODPREFIJO").toString()));
}

void TFrmProvisionGastos::CalcularPago() {
    data::ClientDataSet& ds = Cabecera();
    // Called whenever the value, rate or instalments box loses the focus, which also happens while
    // browsing. Writing to the dataset needs an open edit, so anything else returns here.
    if (!Editando())
        return;
    bool completos = true;
    for (ui::DBEdit* e : {DBCuotas, DBValor, DBTasa})
        completos = completos && !e->text().trimmed().isEmpty();
    // The rules are told in both cases, complete or not, so this call has to stay ahead of the
    // return.
    m_reglas.FormatoValor(completos);
    if (!completos)
        return;
    // The payment date is counted from the document's date, so without one there is nothing to
    // derive.
    const QVariant fecha = ds.value(u"FECHA");
    if (fecha.isNull())
        return;
    const TPagoGasto pago = PagoGasto(ds.value(u"VALOR").toDouble(), ds.value(u"TASA").toDouble(),
                                      ds.value(u"CUOTAS").toInt(), fecha.toDateTime().date());
    // The column takes a date with a time, so the computed day is stored at midnight.
    ds.setValue(u"FECPAGO", QDateTime(pago.fecPago, QTime(0, 0)));
    ds.setValue(u"VALCAUSAR", pago.valCausar);
}

void TFrmProvisionGastos::Calcular() {
    m_reglas.CalcularGastos();
}

void TFrmProvisionGastos::Asentar(bool asentar) {
    // One method serves both buttons: true posts and false reverses. Success refreshes the
    // schedule page and leaves the focus where it was.
    if (asentar ? m_reglas.Asentar() : m_reglas.Reversar()) {
        ActualizaLookupDe();
        return;
    }
    // After a refusal the focus goes back to the list, or to the search in record mode.
    if (ModoLista()) {
        DBGdDatos->setFocus();
    } else {
        bbtnBuscar->setFocus();
        EdBuscar->setFocus();
    }
}

void TFrmProvisionGastos::Imprimir() {
    // The check comes before the print dataset is opened, so a refusal opens nothing.
    if (!m_reglas.PuedeImprimir())
        return;
    data::ClientDataSet& filas = m_reglas.AbrirImpresion();
    // The report asks for values by name. Only the company's name and tax number are answered
    // here, and an empty optional says the name is not known to this window.
    const report::VariableHandler variables = [this](const QString& v) -> std::optional<QVariant> {
        if (v == u"vnomemp")
            return m_global.EmpresaNombre;
        if (v == u"vnitemp")
            return m_global.EmpresaNit;
        return std::nullopt;
    };
    // The title joins the caption and the file name, giving "Provisión de Gastos -
    // RepAF_ProvisionGastos.fr3". The rows are passed by pointer and still belong to the rules.
    MostrarReporteDocumento(m_global, kArchivoReporte, QStringLiteral("Provisión de Gastos - ") + kArchivoReporte,
                            {{QStringLiteral("DatosProvision"), &filas}}, variables);
}

void TFrmProvisionGastos::ArticuloSalida() {
    if (EdArticulo->text().trimmed().isEmpty())
        return;
    // The rules may answer with a different code from the one typed, and they are told whether a
    // line is being edited. The box takes their answer, and the description is then looked up from
    // it.
    EdArticulo->setText(m_reglas.CodigoArticulo(EdArticulo->text(), m_mat->Editando()));
    LbNomArticulo->setText(m_reglas.DescripcionArticulo(EdArticulo->text()));
}

void TFrmProvisionGastos::SelectorArticulo() {
    // A picked article goes through the same step as a typed one, so both end with the same code
    // and description. Cancelling the picker changes nothing.
    if (ElegirArticulo(m_global, EdArticulo))
        ArticuloSalida();
}

void TFrmProvisionGastos::MatAntesDeAccion(ui::NavigateButton boton) {
    if (!m_reglas.PermiteLinea(AccionDeBoton(boton)))
        throw data::Abort();
}

void TFrmProvisionGastos::MatDespuesDeAccion(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    // The state of the list decides what is locked, not the button pressed. This runs both after a
    // click and after a state change, and either way gives the same result for the same state.
    const bool editando = m_mat->Editando();
    for (QWidget* w : {PnBarra, ScBoxDatos, pnOpciones, pnBarraDet})
        w->setEnabled(!editando);
    m_mat->HabilitarBusqueda(!editando);
    EdArticulo->setReadOnly(!editando);
    if (editando) {
        // An edit is done in record mode, so the list gives way first. Only an insert empties the
        // box, while an edit keeps the code already there.
        m_mat->PonerModo(false);
        if (boton == B::Insert) {
            EdArticulo->clear();
            LbNomArticulo->clear();
        }
        EdArticulo->setFocus();
        return;
    }
    ActualizaLookupDeMat();
}

bool TFrmProvisionGastos::TeclaMat(QWidget* campo, QKeyEvent* tecla) {
    // True means the key is used up, and eventFilter then lets it go no further. Keys for other
    // boxes, or with no line open, are left to the base form.
    if (campo != EdArticulo || !m_mat->Editando())
        return false;
    if (tecla->key() == Qt::Key_Space) {
        SelectorArticulo();
        return true;
    }
    if (Retorno(tecla) || tecla->key() == Qt::Key_F11) {
        // The focus is still in the box when Return is pressed, so its leaving step has not run.
        // It is done here first, so that the line is posted with the code the rules returned.
        ArticuloSalida();
        m_mat->Navegador->btnClick(ui::NavigateButton::Post);
        return true;
    }
    if (tecla->key() == Qt::Key_Escape) {
        m_mat->Navegador->btnClick(ui::NavigateButton::Cancel);
        return true;
    }
    return false;
}

bool TFrmProvisionGastos::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestraMD::CampoKeyDown(campo, tecla);
    // Cuenta C is the last box in the header's key order, so Return has no next box to go to and
    // stores the document.
    if (campo == CuentaC.Caja && Retorno(tecla)) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    if ((campo == DBTasa || campo == DBCuotas) && tecla->key() == Qt::Key_Space) {
        CuentaD.AbrirSelector(m_global, CuentaD.ArgumentosCodigo());
        return true;
    }
    return TfrmMaestraMD::CampoKeyDown(campo, tecla);
}

bool TFrmProvisionGastos::eventFilter(QObject* watched, QEvent* event) {
    // Every widget's events come through the base form's filter of the application.
    if (isVisible()) {
        FocoAlOcultarPagina(*paginas, watched, event);
        // Focus changes are only observed: the leaving step runs and the event carries on to the
        // base form. Hidden windows are skipped because this filter sees events from the whole
        // application.
        if (event->type() == QEvent::FocusOut) {
            if (watched == EdCodPrefijo)
                PrefijoSalida();
            else if (watched == DBCuotas || watched == DBValor || watched == DBTasa)
                CalcularPago();
            else if (watched == EdArticulo)
                ArticuloSalida();
            else
                for (TCajaCodigo* c : {&Tercero, &CuentaD, &CuentaC})
                    if (watched == c->Caja)
                        c->ActualizarEtiqueta(m_global);
        } else if (event->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(event);
            // An application filter also sees key presses sent to objects that are not widgets,
            // such as the native window. The cast gives null for those, and they are passed over.
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && TeclaMat(w, tecla))
                return true;
        }
    }
    return TfrmMaestraMD::eventFilter(watched, event);
}

void RegistrarProvisionGastos(TVentanas& ventanas, TGlobalC& global, TDatosAc& datos, TReglasProvisionGastos& reglas) {
    // The factory keeps references and runs when the window is first opened, long after this call
    // returns. The three objects must therefore live as long as the registration does.
    ventanas.Registrar(QStringLiteral("TFrmProvisionGastos"), [&global, &datos, &reglas](QWidget* padre) {
        return new TFrmProvisionGastos(global, datos, reglas, padre);
    });
}
