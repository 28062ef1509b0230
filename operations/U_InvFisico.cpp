/*
 * Shows and edits physical counts, with the header records above and the asset lines below.
 * Actions pass from the navigators and buttons to m_ventana, which permits or refuses them,
 * searches, numbers and posts. The service, responsible and asset boxes are not bound to a column,
 * so the two ActualizaLookup methods refill them whenever the current record may have changed. The
 * Salida methods go the other way, turning typed codes into names when a box is left. The window
 * also lends callbacks to the count rules while it lives.
 */
#include "operations/U_InvFisico.h"

#include "operations/U_CamposOperaciones.h"
#include "operations/U_ReglasInvFisico.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "app/U_Ventanas.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {} // namespace

// The base form is built first because both code boxes are placed in its pnCampos panel. The body
// then opens the data, binds it, builds the header, the line, the lists and the commands, and only
// at the end hands callbacks to the rules, when each widget those callbacks touch exists.
TfrmInvFisico::TfrmInvFisico(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor, TReglasInvFisico& reglas,
                             QWidget* parent)
    : TfrmMaestraMD(global, parent),
      Servicio(pnCampos, "EdServicio", "Btnservicio", "lblServicio", 20, CajaServicio("SERVICIOID")),
      Responsable(pnCampos, "EdResponsable", "Btnresponsable", "lblresponsable", 13, CajaTercero("RESPONS")),
      m_global(global), m_datos(datos), m_reglasDatos(reglas), m_ventana(global, datos, motor) {
    setObjectName(QStringLiteral("TfrmInvFisico"));
    setWindowTitle(QStringLiteral("Inventario Físico"));
    setTitulo(QStringLiteral("Inventario Físico"));
    m_global.GrillaEnfocada = false;
    m_ventana.Abrir();
    Enlazar(&m_datos.DInvFisico, QStringLiteral("NUMERO"));
    EnlazarDe(&m_datos.DDInvFisico, QStringLiteral("DEFISICOID"));
    // The line's key is the database's own number for the line, which no clerk reads: it stays bound
    // (a line is known to be shown by it) and out of sight.
    if (auto* campos = qobject_cast<QFormLayout*>(pnCamposDe->layout()))
        campos->setRowVisible(EdCampo1De, false);
    MensajeNoEncontrado = QStringLiteral("Inv. Físico no Encontrado!!!");
    paginas->setTabText(0, QStringLiteral("  Detalle de Artículos"));

    // The header.
    EdCampo1->setMaxLength(10);
    EdCampo1->setUpperCase(true);
    EdFecha = EditorCampo(pnCampos, "EdFecha", &m_datos.DInvFisico, "FECHA");
    EdFecha->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AgregarCampo(QStringLiteral("Fecha"), EdFecha);
    DBObservaciones = EditorCampo(pnCampos, "DBObservaciones", &m_datos.DInvFisico, "OBSERV");
    DBObservaciones->setMaxLength(120);
    AgregarCampo(QStringLiteral("Observaciones"), DBObservaciones);
    // The lambda copies the pointer c, not the box; it stays valid because both boxes are members
    // and live as long as the form.
    for (TCajaCodigo* c : {&Servicio, &Responsable}) {
        ui::makeUpperCase(c->Caja);
        connect(c->Boton, &QToolButton::clicked, this, [this, c] { AbrirSelector(*c); });
    }
    AgregarCampo(QStringLiteral("Servicio"), Servicio.Fila(pnCampos));
    AgregarCampo(QStringLiteral("Responsable"), Responsable.Fila(pnCampos));
    DBFecasentad = EditorCampo(pnCampos, "DBFecasentad", &m_datos.DInvFisico, "FECASENTAD");
    // Read-only and without focus, since this date is changed by posting and reversal and is not
    // typed; Tab passes over it.
    DBFecasentad->setReadOnly(true);
    DBFecasentad->setFocusPolicy(Qt::NoFocus);
    DBFecasentad->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AgregarCampo(QStringLiteral("Asentada "), DBFecasentad);
    // The path of the Enter key through the header, used by CampoKeyDown. The posting date is left
    // out because it cannot take focus.
    m_ordenCabecera = {EdCampo1, EdFecha, DBObservaciones, Servicio.Caja, Responsable.Caja};

    // The line.
    EdCampo1De->setReadOnly(true);
    EdArticulo = new QLineEdit(pnCamposDe);
    EdArticulo->setObjectName(QStringLiteral("EdArticulo"));
    EdArticulo->setMaxLength(15);
    ui::makeUpperCase(EdArticulo);
    BtnArticulo = BotonCaja(pnCamposDe, "BtnArticulo");
    LbNomArticulo = new QLabel(pnCamposDe);
    LbNomArticulo->setObjectName(QStringLiteral("LbNomArticulo"));
    CajaArticuloDe(EdArticulo, {LbNomArticulo});
    AgregarCampoDe(QStringLiteral("Artículo"), FilaCampos(pnCamposDe, {EdArticulo, BtnArticulo, LbNomArticulo}));
    // Created before TeclasArticuloDe is called, because that call copies the pointer as the box
    // that follows the asset; created later, it would pass an unset pointer.
    cmbEstado = new QComboBox(pnCamposDe);
    TeclasArticuloDe({.Elegir = [this] { SelectorArticulo(); },
                      .Salida =
                          [this] {
                              // ArticuloSalida gives no verdict here, so the hook reports true
                              // even for a code that matches no asset.
                              ArticuloSalida();
                              return true;
                          },
                      .Siguiente = cmbEstado});
    cmbEstado->setObjectName(QStringLiteral("cmbEstado"));
    cmbEstado->addItems({QStringLiteral("Bueno"), QStringLiteral("Regular"), QStringLiteral("Malo")});
    cmbEstado->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AgregarCampoDe(QStringLiteral("Estado"), cmbEstado);

    // The lists.
    DBGdDatos->setColumns({{QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("Codservi"), QStringLiteral("Bodega")},
                           {QStringLiteral("OBSERV"), QStringLiteral("Observaciones")},
                           {QStringLiteral("Nomrespon"), QStringLiteral("Responsable")},
                           {QStringLiteral("FECASENTAD"), QStringLiteral("Asentado")}});
    DBGdDatosDe->setColumns({{QStringLiteral("codarticulo"), QStringLiteral("Cód. Artículo")},
                             {QStringLiteral("nomarticulo"), QStringLiteral("Artículo")},
                             {QStringLiteral("nomestado"), QStringLiteral("Estado")}});
    // The order matters: the position chosen in the search box is passed as a number to
    // m_ventana.Ordenar and m_ventana.Buscar, so moving a column here means changing those as
    // well.
    ColumnasBusqueda({{QStringLiteral("NUMERO"), QStringLiteral("Número")},
                      {QStringLiteral("Codservi"), QStringLiteral("Bodega")},
                      {QStringLiteral("FECHA"), QStringLiteral("Fecha")}});
    // Position 1 must stay the name, because AplicarFiltroDe tests for 1 to search by name and
    // takes anything else as a search by code.
    ColumnasBusquedaDe({{QStringLiteral("codarticulo"), QStringLiteral("Código")},
                        {QStringLiteral("nomarticulo"), QStringLiteral("Nombre")}});

    // The commands.
    btnAsentar = BotonComando(pnOpciones, "btnAsentar", QStringLiteral("Asentar (F2)"));
    btnReversar = BotonComando(pnOpciones, "btnReversar", QStringLiteral("Reversar (F3)"));
    btnImprimir = BotonComando(pnOpciones, "btnImprimir", QStringLiteral("Imprimir"));
    TeclasVentana().Asiento(btnAsentar, btnReversar);
    // The shortcut clicks the button instead of calling Imprimir, so it does nothing while the
    // button is disabled.
    TeclasVentana().Agregar(Qt::ControlModifier | Qt::Key_I, [this] { btnImprimir->click(); });
    Asentar1 = Popmenu->addAction(QStringLiteral("Asentar (F2)"));
    Asentar1->setObjectName(QStringLiteral("Asentar1"));
    Reversar1 = Popmenu->addAction(QStringLiteral("Reversar (F3)"));
    Reversar1->setObjectName(QStringLiteral("Reversar1"));
    // Asked each time the list's menu is about to open, so the answer follows the state at that
    // moment.
    DBGdDatos->beforePopup = [this] { return m_ventana.PermiteMenu(); };
    connect(btnAsentar, &QPushButton::clicked, this, [this] { AsentarClick(true); });
    connect(btnReversar, &QPushButton::clicked, this, [this] { AsentarClick(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    // The menu entries click the buttons too, which leaves one path for posting and one for
    // reversal, and a disabled button also blocks its menu entry.
    connect(Asentar1, &QAction::triggered, btnAsentar, &QPushButton::click);
    connect(Reversar1, &QAction::triggered, btnReversar, &QPushButton::click);
    connect(BtnArticulo, &QToolButton::clicked, this, [this] {
        if (EditandoDe())
            SelectorArticulo();
    });
    // The activated signal comes from a choice by the user, not from setCurrentText, so showing a
    // line in ActualizaLookupDe does not write to it.
    connect(cmbEstado, &QComboBox::activated, this, [this] {
        if (EditandoDe())
            m_datos.TDInvFisico.setValue(u"ESTADO", CodigoEstado(cmbEstado->currentText()));
    });
    connect(btnAntBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(-1); });
    connect(btnSigBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(1); });

    // These callbacks capture this form, so the destructor must take them back. ListaVisible and
    // EnDocumento are opposites only while the form is visible; when it is hidden both answer
    // false.
    TVentanaInvFisico& v = m_reglasDatos.Ventana;
    v.Vista = this;
    v.ListaVisible = [this] { return isVisible() && ModoLista(); };
    v.EnDocumento = [this] { return isVisible() && !ModoLista(); };
    v.ActualizaLookup = [this] { ActualizaLookup(); };
    v.ActualizaLookupDe = [this] { ActualizaLookupDe(); };
    v.RefrescarCabecera = [this] { DBNavigator->btnClick(ui::NavigateButton::Refresh); };
    v.EnfocarLista = [this] { DBGdDatos->setFocus(); };
}

TfrmInvFisico::~TfrmInvFisico() {
    // Replaces the callbacks with an empty set, as the rules object is owned elsewhere and would
    // otherwise keep calling into a destroyed form.
    m_reglasDatos.Ventana = TVentanaInvFisico{};
}

// Turns the stored ids of the service and the responsible into code and name. The boxes are
// cleared before the checks, so a closed or empty data set, or a record with no key yet, leaves
// them blank instead of showing the previous count's values.
void TfrmInvFisico::ActualizaLookup() {
    Servicio.Limpiar();
    Responsable.Limpiar();
    const data::ClientDataSet& ds = m_datos.TInvFisico;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"FISICOID").isNull())
        return;
    const TCodigoNombre s = m_ventana.ServicioDeId(ds.value(u"SERVICIOID"));
    Servicio.Caja->setText(s.codigo);
    Servicio.Etiqueta->setText(s.nombre);
    const TCodigoNombre t = m_ventana.TerceroDeId(ds.value(u"RESPONS"));
    Responsable.Caja->setText(t.codigo);
    Responsable.Etiqueta->setText(t.nombre);
}

// Same pattern for the line: clear, check, then look up the asset by MATID. The combo is set from
// the stored condition code through NombreEstado, the counterpart of the CodigoEstado used when
// writing.
void TfrmInvFisico::ActualizaLookupDe() {
    EdArticulo->clear();
    LbNomArticulo->clear();
    const data::ClientDataSet& ds = m_datos.TDInvFisico;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MATID").isNull())
        return;
    const TCodigoNombre a = m_ventana.ArticuloDeId(ds.value(u"MATID"));
    EdArticulo->setText(a.codigo);
    LbNomArticulo->setText(a.nombre);
    const QString estado = ds.value(u"ESTADO").toString().trimmed();
    if (!estado.isEmpty())
        cmbEstado->setCurrentText(NombreEstado(estado));
}

// Both search handlers are called by hand because setting index 0 on a box already at 0 signals no
// change, and the order of the lists would then not be set. Focus is given last, so it stays on
// the list.
void TfrmInvFisico::FormShow() {
    TfrmMaestraMD::FormShow();
    cboxBuscar->setCurrentIndex(0);
    cboxBuscarClick();
    CboxBuscarDe->setCurrentIndex(0);
    CboxBuscarDeClick();
    DBGdDatos->setFocus();
}

void TfrmInvFisico::btnListaClick() {
    // Read before the base handler runs, so it tells which view the click came from.
    const bool aDocumento = ModoLista();
    TfrmMaestraMD::btnListaClick();
    // A header being edited is not refreshed, which keeps the pending changes out of the reload.
    if (!Editando())
        m_datos.TInvFisico.refresh();
    // Coming from the list, the unbound boxes may still show another count. The header boxes are
    // refilled, the lines go to the first one, and only then is the asset box read, since it shows
    // whichever line is current.
    if (aDocumento) {
        ActualizaLookup();
        if (m_datos.TDInvFisico.isActive())
            m_datos.TDInvFisico.first();
        ActualizaLookupDe();
    }
}

void TfrmInvFisico::btnListaDeClick() {
    TfrmMaestraMD::btnListaDeClick();
    ActualizaLookupDe();
}

void TfrmInvFisico::cboxBuscarClick() {
    // The records are put in the order of the chosen column before the base handler goes on with
    // the search box.
    m_ventana.Ordenar(cboxBuscar->currentIndex());
    TfrmMaestraMD::cboxBuscarClick();
}

// The index is set after the base handler so that it has the last word: choosing the name column
// changes what is searched, while the lines stay sorted by count and then by line key.
void TfrmInvFisico::CboxBuscarDeClick() {
    TfrmMaestraMD::CboxBuscarDeClick();
    // The line search goes through its own statement; the lines stay in the order of entry.
    m_datos.TDInvFisico.setIndexFieldNames(QStringLiteral("FISICOID;DEFISICOID"));
}

// The search can land on another count, and the code boxes do not follow the record by themselves.
void TfrmInvFisico::bbtnBuscarClick() {
    TfrmMaestraMD::bbtnBuscarClick();
    ActualizaLookup();
}

bool TfrmInvFisico::AplicarFiltro(const QString& texto) {
    return m_ventana.Buscar(ColumnaBusqueda(), texto);
}

// BuscarLineas returns the keys of the matching lines and m_coincidencias keeps them for the
// previous and next buttons. If Poner refuses the result, the current line does not move and the
// caller gets false.
bool TfrmInvFisico::AplicarFiltroDe(const QString& texto) {
    if (!m_coincidencias.Poner(m_ventana.BuscarLineas(ColumnaBusquedaDe() == 1, texto)))
        return false;
    Coincidencia(0);
    return true;
}

// Receives -1 from the previous button, 1 from the next and 0 right after a search. The line is
// found by its key and not by its row, and when Paso yields nothing the current line and its boxes
// stay as they are.
void TfrmInvFisico::Coincidencia(int paso) {
    if (const std::optional<int> id = m_coincidencias.Paso(paso)) {
        m_datos.TDInvFisico.locate(QStringLiteral("DEFISICOID"), {*id});
        ActualizaLookupDe();
    }
}

// Runs before the navigator acts. The base form has its say first, then the rules are asked about
// the action that the button stands for.
void TfrmInvFisico::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorBeforeAction(boton);
    if (!m_ventana.PermiteCabecera(AccionDeBoton(boton)))
        RehusarCabecera();
    // The user's own edit is never the one the one-shot flag drops.
    if (boton == ui::NavigateButton::Edit)
        m_global.OmitirEdicion = false;
}

// Runs after the navigator has acted. Insert fills in the defaults, Edit refills the code boxes
// and goes to the number, and the other buttons refill them only in the document view, since
// btnListaClick does so on the way in from the list.
void TfrmInvFisico::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert) {
        // The service starts as 00 with no name beside it; the name is looked up by ServicioSalida
        // when the box is left.
        Servicio.Caja->setText(QStringLiteral("00"));
        Servicio.Etiqueta->clear();
        Responsable.Limpiar();
        // Only the day counts, so the time is set to midnight: a count inserted at 16:40 is dated
        // that day at 00:00.
        m_datos.TInvFisico.setValue(u"FECHA", QDateTime(QDate::currentDate(), QTime(0, 0)));
        m_datos.TInvFisico.setValue(u"NUMERO", m_ventana.NumeroNuevo());
        EdCampo1->setFocus();
    } else if (boton == B::Edit) {
        ActualizaLookup();
        EdCampo1->setFocus();
    } else if (!ModoLista()) {
        ActualizaLookup();
    }
}

void TfrmInvFisico::DBNavigatorDeBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeBeforeAction(boton);
    if (!m_ventana.PermiteLinea(AccionDeBoton(boton)))
        RehusarLinea();
}

void TfrmInvFisico::DBNavigatorDeClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeClick(boton);
    // Insert and Edit are left out so that the asset box is not refilled as typing starts. In the
    // list of lines the refill waits for btnListaDeClick.
    if (boton != ui::NavigateButton::Insert && boton != ui::NavigateButton::Edit && !ModoListaDe())
        ActualizaLookupDe();
}

// Shows the service's name and proposes its responsible, but only into an empty box: if the
// service has 123 as responsible, an empty box becomes 123 while a typed 456 stays. An empty or
// unknown code clears the name and leaves the typed code alone.
void TfrmInvFisico::ServicioSalida() {
    const QString codigo = Servicio.Caja->text().trimmed();
    const auto s = codigo.isEmpty() ? std::nullopt : m_ventana.Servicio(codigo);
    Servicio.Etiqueta->setText(s ? s->nombre : QString());
    if (s && Responsable.Caja->text().trimmed().isEmpty() && !s->responsable.codigo.isEmpty()) {
        Responsable.Caja->setText(s->responsable.codigo);
        Responsable.Etiqueta->setText(s->responsable.nombre);
    }
}

void TfrmInvFisico::ResponsableSalida() {
    Responsable.Etiqueta->setText(m_ventana.NombreTercero(Responsable.Caja->text()));
}

// The box accepts more than the asset's own code, so after a match the text is replaced by that
// code: a scanned barcode turns into the code it belongs to. Text that already matches is not set
// again, and with no match the name is cleared and the text kept.
void TfrmInvFisico::ArticuloSalida() {
    const std::optional<TCodigoNombre> a = m_ventana.Articulo(EdArticulo->text(), EditandoDe());
    LbNomArticulo->setText(a ? a->nombre : QString());
    if (a && EdArticulo->text().trimmed() != a->codigo)
        EdArticulo->setText(a->codigo);
}

void TfrmInvFisico::SelectorArticulo() {
    if (ElegirArticulo(m_global, EdArticulo))
        ArticuloSalida();
}

// Reached from the buttons and from the space bar, so the check for editing sits here. The box is
// told apart by its address; each has its own picker arguments and its own exit method, called
// afterwards to bring the name into line with the code.
void TfrmInvFisico::AbrirSelector(TCajaCodigo& caja) {
    if (!Editando())
        return;
    if (&caja == &Servicio) {
        caja.AbrirSelector(m_global, caja.ArgumentosCodigo());
        ServicioSalida();
    } else {
        caja.AbrirSelector(m_global, {{QStringLiteral("terceros"), QStringLiteral("empleados")}});
        ResponsableSalida();
    }
}

// True posts and false reverses. In the document view the code boxes are then refilled, because
// the current record may have been read again.
void TfrmInvFisico::AsentarClick(bool asentar) {
    m_ventana.Asentar(asentar);
    if (!ModoLista())
        ActualizaLookup();
    EnfocarLista();
}

void TfrmInvFisico::Imprimir() {
    interaction::service().showModal(QStringLiteral("TRepInvFisico2"));
    EnfocarLista();
}

// Returning true reports the key as handled. With no edit under way the base form decides
// everything; otherwise space opens a picker, and Enter walks through m_ordenCabecera.
bool TfrmInvFisico::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestraMD::CampoKeyDown(campo, tecla);
    if (tecla->key() == Qt::Key_Space && (campo == Servicio.Caja || campo == Responsable.Caja)) {
        AbrirSelector(campo == Servicio.Caja ? Servicio : Responsable);
        return true;
    }
    if (EsRetorno(tecla)) {
        // The observations move on only from the text's very start; the responsible saves.
        if (campo == DBObservaciones && DBObservaciones->cursorPosition() != 0)
            return true;
        if (campo == Responsable.Caja) {
            // The focus has not left the box yet, so the name is looked up by hand before saving.
            ResponsableSalida();
            DBNavigator->btnClick(ui::NavigateButton::Post);
            return true;
        }
        // When there is no next box in the order, the key goes on to the base form.
        if (EnfocarSiguiente(m_ordenCabecera, campo, this))
            return true;
    }
    return TfrmMaestraMD::CampoKeyDown(campo, tecla);
}

bool TfrmInvFisico::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!EditandoDe())
        return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
    if (campo == cmbEstado && (EsRetorno(tecla) || tecla->key() == Qt::Key_F11)) {
        // Written here even though choosing an entry already writes it: a user who accepts the
        // condition on display and presses Enter triggers no choice, and the line would be saved
        // without it.
        m_datos.TDInvFisico.setValue(u"ESTADO", CodigoEstado(cmbEstado->currentText()));
        DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
}

bool TfrmInvFisico::eventFilter(QObject* watched, QEvent* event) {
    // Every widget's events come through the base form's filter of the application.
    if (isVisible()) {
        // Leaving a code box, by keyboard or mouse, runs its lookup. The event is not consumed and
        // still goes to the base filter.
        if (event->type() == QEvent::FocusOut) {
            if (watched == EdArticulo)
                ArticuloSalida();
            else if (watched == Servicio.Caja)
                ServicioSalida();
            else if (watched == Responsable.Caja)
                ResponsableSalida();
        } else if (event->type() == QEvent::FocusIn && watched == EdCampo1De && EdArticulo->isEnabled()) {
            // Focus landing on the line's key is sent on to the asset box. It waits for the next
            // turn of the event loop because the current focus change is still in progress, and
            // the timer is dropped if EdArticulo is destroyed first.
            QTimer::singleShot(0, EdArticulo, [this] { EdArticulo->setFocus(); });
        }
    }
    return TfrmMaestraMD::eventFilter(watched, event);
}

void TfrmInvFisico::resizeEvent(QResizeEvent* event) {
    m_global.GrillaEnfocada = false;
    TfrmMaestraMD::resizeEvent(event);
}

// The four objects are captured by reference and used when the window is created, so they must
// outlive the registration.
void RegistrarInvFisico(TVentanas& ventanas, TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                        TReglasInvFisico& reglas) {
    ventanas.Registrar(QStringLiteral("TfrmInvFisico"), [&global, &datos, &motor, &reglas](QWidget* padre) {
        return new TfrmInvFisico(global, datos, motor, reglas, padre);
    });
}
