/*
 * Shows and edits the rows of one user's permissions, with two windows that share all their
 * behaviour and differ in a Config record each. The caller hands in the user through Preparar;
 * FormShow then publishes the window in its record of TDatosC, opens the rules and fills the code
 * field from the current row. Navigator actions pass a check of rights before they run, and the
 * code field is refilled after those that neither insert nor edit. The picker's choice travels
 * through the shared string CodigoSeleccionado of TGlobalC, which btnExportaClick also uses to
 * return a code.
 */
#include "console/U_GrupmatPermitidos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "console/U_Datos.h"
#include "console/U_PermitidosUsuario.h"
#include "platform/data/DataSource.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Plain functions stand here instead of references because the TDatosC they work on is known when
// a window is built, not when the constants below are initialised. The base keeps a reference to
// its Config, so a Config must outlive each window made from it; both constants last for the whole
// program.
struct TPermitidosUsuario::Config {
    QString clase, titulo;
    data::ClientDataSet& (*dataset)(TDatosC&);
    TVentanaPermitidos& (*ventana)(TDatosC&);
    // May give null, in which case FormShow opens nothing.
    TReglasPermitidos* (*reglas)(const TDatosC&);
    QString codCampo, nomCampo, tituloCodigo, tituloNombre;
    QString caja, etiqueta, boton;
    // Codes of the rights handed to TienePermiso. An empty code would mean that the action is not
    // checked.
    QString insertar, borrar, editar;
    // An empty tituloResponsable leaves the third column, NOMBRE, out of the picker's list.
    QString tituloSeleccion, tituloResponsable;
    void (*abrirSeleccion)(data::ClientDataSet&);
    // Field names in the picker's dataset, which differ from codCampo and nomCampo, the names in
    // the edited dataset.
    QString seleccionCodigo, seleccionNombre;
};

namespace {

const TPermitidosUsuario::Config kGrupos{
    .clase = QStringLiteral("TGrupmatPermitidos"),
    .titulo = QStringLiteral("Grupos de Artículos Permitidos"),
    .dataset = [](TDatosC& d) -> data::ClientDataSet& { return d.TGrupMatPermitidos; },
    .ventana = [](TDatosC& d) -> TVentanaPermitidos& { return d.VentanaGrupMatPermitidos; },
    .reglas = [](const TDatosC& d) { return d.ReglasGrupMatPermitidos(); },
    .codCampo = QStringLiteral("CODGRUPO"),
    .nomCampo = QStringLiteral("NOMGRUPO"),
    .tituloCodigo = QStringLiteral("Codigo Grupo"),
    .tituloNombre = QStringLiteral("Nombre Grupo"),
    .caja = QStringLiteral("EdGrupoPermitido"),
    .etiqueta = QStringLiteral("Grupo de Bienes"),
    .boton = QStringLiteral("BtnGrupmat"),
    .insertar = QStringLiteral("011"),
    .borrar = QStringLiteral("014"),
    .editar = QStringLiteral("012"),
    .tituloSeleccion = QStringLiteral("Listado de Grupos de Articulos"),
    .tituloResponsable = {},
    .abrirSeleccion = UPermitidosUsuario::AbrirGrupos,
    .seleccionCodigo = QStringLiteral("CODIGO"),
    .seleccionNombre = QStringLiteral("DESCRIP"),
};

// Same layout as kGrupos. The filled tituloResponsable gives this window's picker its third
// column.
const TPermitidosUsuario::Config kBodegas{
    .clase = QStringLiteral("TServiciosPermitidos"),
    .titulo = QStringLiteral("Bodegas Permitidas"),
    .dataset = [](TDatosC& d) -> data::ClientDataSet& { return d.TServiciosPermitidos; },
    .ventana = [](TDatosC& d) -> TVentanaPermitidos& { return d.VentanaServiciosPermitidos; },
    .reglas = [](const TDatosC& d) { return d.ReglasServiciosPermitidos(); },
    .codCampo = QStringLiteral("CODSERVICIO"),
    .nomCampo = QStringLiteral("NOMSERVICIO"),
    .tituloCodigo = QStringLiteral("Codigo Bodega"),
    .tituloNombre = QStringLiteral("Nombre Servicio"),
    .caja = QStringLiteral("EdServicio"),
    .etiqueta = QStringLiteral("Bodega"),
    .boton = QStringLiteral("BtnServicio"),
    .insertar = QStringLiteral("061"),
    .borrar = QStringLiteral("064"),
    .editar = QStringLiteral("062"),
    .tituloSeleccion = QStringLiteral("Listado de Servicios Bodega"),
    .tituloResponsable = QStringLiteral("Responsable"),
    .abrirSeleccion = UPermitidosUsuario::AbrirBodegas,
    .seleccionCodigo = QStringLiteral("CODSERVI"),
    .seleccionNombre = QStringLiteral("NOMSERVI"),
};

} // namespace

// Builds what both windows share, taking names, titles and columns from the Config. The data
// source is made over the dataset in the initialiser list because Enlazar needs it in the body.
// Actualizalockup is not called here: the derived part, with its label, does not exist yet.
TPermitidosUsuario::TPermitidosUsuario(TGlobalC& global, TDatos& datos, const Config& config, QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_datos(datos), m_config(config),
      m_fuente(std::make_unique<data::DataSource>(&config.dataset(global.Datos()))) {
    setObjectName(config.clase);
    setWindowTitle(config.titulo);
    setTitulo(config.titulo);
    Enlazar(m_fuente.get(), QStringLiteral("USUID"));
    DBGdDatos->setColumns({{QStringLiteral("NOMUSUARIO"), QStringLiteral("Usuario"), 100},
                           {config.codCampo, config.tituloCodigo, 120},
                           {config.nomCampo, config.tituloNombre, 300}});
    ColumnasBusqueda({{QStringLiteral("USUID"), QStringLiteral("Codigo Usuario")},
                      {config.codCampo, QStringLiteral("Codigo Grupo")}});
    EdCampo1->setReadOnly(true);
    auto* fila = new QWidget(pnCampos);
    fila->setObjectName(QStringLiteral("pnCodigo"));
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    EdCodigo = new QLineEdit(fila);
    EdCodigo->setObjectName(config.caja);
    BtnPicker = new QToolButton(fila);
    BtnPicker->setObjectName(config.boton);
    BtnPicker->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without focus of its own, the button leaves the cursor in EdCodigo when clicked, so the
    // click itself sends that field no FocusOut.
    BtnPicker->setFocusPolicy(Qt::NoFocus);
    capa->addWidget(EdCodigo);
    capa->addWidget(BtnPicker);
    // The stretch takes the spare width and keeps the box and its button together at the left.
    capa->addStretch(1);
    AgregarCampo(config.etiqueta, fila);
    connect(BtnPicker, &QToolButton::clicked, this, [this] { PickerClick(); });
}

// Empties the window record, since its Vista and its callback both point at this object and would
// dangle after it. The destructor also has to be defined here, where data::DataSource is a
// complete type, for m_fuente to be deleted.
TPermitidosUsuario::~TPermitidosUsuario() {
    m_config.ventana(m_global.Datos()) = {};
}

// Has to run before the window is shown, as FormShow copies the user from m_usuario. A missing
// "usuid" gives an empty user.
void TPermitidosUsuario::Preparar(const QVariantMap& argumentos) {
    m_usuario = argumentos.value(QStringLiteral("usuid")).toString();
}

void TPermitidosUsuario::FormShow() {
    // The record is filled before Abrir so that the rules, when they open, can already find this
    // showing's user in it. The callback goes through the virtual Actualizalockup, so the
    // warehouse window refreshes its label too.
    m_config.ventana(m_global.Datos()) = {
        .Vista = this, .UsuarioId = m_usuario, .Actualizalockup = [this] { Actualizalockup(); }};
    try {
        if (TReglasPermitidos* reglas = m_config.reglas(m_global.Datos()))
            reglas->Abrir();
    } catch (const db::Error& e) {
        // A failed opening is told and the window still shows; Actualizalockup copes with a closed
        // dataset by emptying the field.
        interaction::service().error(e.message());
    }
    QuitarFiltro();
    TfrmMaestra::FormShow();
    Actualizalockup();
}

// Runs before the navigator acts, the base's own step first. In the groups window Insert asks for
// right "011", Delete for "014" and Edit for "012"; Post matches none of them, gets an empty code
// and passes unchecked.
void TPermitidosUsuario::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    using B = ui::NavigateButton;
    const QString derecho = boton == B::Insert   ? m_config.insertar
                            : boton == B::Delete ? m_config.borrar
                            : boton == B::Edit   ? m_config.editar
                                                 : QString();
    // The exception is what stops the action: returning normally would let it go on.
    if (!derecho.isEmpty() && !m_global.TienePermiso(derecho))
        throw data::Abort();
}

void TPermitidosUsuario::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    if (boton == ui::NavigateButton::Insert) {
        // A new row starts with an empty code, where Edit keeps the present one for correction.
        EdCodigo->clear();
        EdCodigo->setFocus();
    } else if (boton == ui::NavigateButton::Edit) {
        EdCodigo->setFocus();
    } else {
        // Other buttons may have moved to another row or dropped the edit, so the field is read
        // again from the row that is now current.
        Actualizalockup();
    }
}

void TPermitidosUsuario::Actualizalockup() {
    const data::ClientDataSet& ds = m_config.dataset(m_global.Datos());
    // The value is read when there is a row to read it from; a closed or empty dataset gives an
    // empty field. Blanks around the stored code are cut.
    EdCodigo->setText(ds.isActive() && !ds.isEmpty() ? ds.value(m_config.codCampo).toString().trimmed() : QString());
}

// Hands the current code back to whoever opened the window, through CodigoSeleccionado. Without a
// row that string stays as it was, and the dialog is accepted all the same.
void TPermitidosUsuario::btnExportaClick() {
    const data::ClientDataSet& ds = m_config.dataset(m_global.Datos());
    if (ds.isActive() && !ds.isEmpty())
        m_global.CodigoSeleccionado = ds.value(m_config.codCampo).toString().trimmed();
    accept();
}

void TPermitidosUsuario::PickerClick() {
    if (!Editando())
        return;
    // The choice comes back in this shared string. Left uncleared, an older code, such as one put
    // there by btnExportaClick, would pass for a choice when the list is closed without one.
    m_global.CodigoSeleccionado.clear();
    try {
        m_config.abrirSeleccion(m_datos.QSeleccion);
        QStringList campos{m_config.seleccionCodigo, m_config.seleccionNombre};
        QStringList titulos{QStringLiteral("Código"), QStringLiteral("Nombre")};
        // campos and titulos are matched by position, so both grow together: two columns for
        // groups, three for warehouses.
        if (!m_config.tituloResponsable.isEmpty()) {
            campos << QStringLiteral("NOMBRE");
            titulos << m_config.tituloResponsable;
        }
        m_global.MostrarSeleccionDataset(m_datos.QSeleccion, m_config.tituloSeleccion, campos, titulos);
    } catch (const db::Error& e) {
        // The error does not end the method: the lines below still run, and the field takes
        // whatever CodigoSeleccionado holds, empty unless a choice was stored.
        interaction::service().error(e.message());
    }
    EdCodigo->setText(m_global.CodigoSeleccionado);
    m_global.CodigoSeleccionado.clear();
    // Called after the text is in place, because the warehouse window looks the name up from
    // EdCodigo.
    CodigoElegido();
    EdCodigo->setFocus();
}

bool TPermitidosUsuario::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (campo == EdCodigo && Editando()) {
        switch (tecla->key()) {
        case Qt::Key_Space:
            // Space is consumed here, so it cannot be typed into a code while a row is being
            // edited.
            PickerClick();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F11:
            // Saving goes through the navigator's button, as a click would, and not straight to
            // the dataset.
            DBNavigator->btnClick(ui::NavigateButton::Post);
            return true;
        default:
            break;
        }
    }
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

TGrupmatPermitidos::TGrupmatPermitidos(TGlobalC& global, TDatos& datos, QWidget* parent)
    : TPermitidosUsuario(global, datos, kGrupos, parent) {}

TServiciosPermitidos::TServiciosPermitidos(TGlobalC& global, TDatos& datos, QWidget* parent)
    : TPermitidosUsuario(global, datos, kBodegas, parent) {
    LblServicio = new QLabel(pnCampos);
    LblServicio->setObjectName(QStringLiteral("LblServicio"));
    LblServicio->setMinimumWidth(300);
    // Position 2 is after the code box (0) and the button (1) and before the stretch, which moves
    // to 3. The cast relies on the base having laid this row out with a QHBoxLayout.
    static_cast<QHBoxLayout*>(EdCodigo->parentWidget()->layout())->insertWidget(2, LblServicio, 1);
    // Needed for eventFilter below to see the field lose the focus.
    EdCodigo->installEventFilter(this);
}

void TServiciosPermitidos::Actualizalockup() {
    TPermitidosUsuario::Actualizalockup();
    const data::ClientDataSet& ds = m_config.dataset(m_global.Datos());
    // Here the name comes from the row itself, without a query; EdServicioExit instead looks up
    // the code that is typed and may not be saved yet.
    LblServicio->setText(ds.isActive() && !ds.isEmpty() ? ds.value(m_config.nomCampo).toString().trimmed() : QString());
}

// Looks up the name for the text now in the field. If the query fails the label keeps its earlier
// text, as the exception comes before setText.
void TServiciosPermitidos::EdServicioExit() {
    try {
        LblServicio->setText(UPermitidosUsuario::NombreServicio(m_global.Datos().BDActual, EdCodigo->text()));
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

bool TServiciosPermitidos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdCodigo && event->type() == QEvent::FocusOut)
        EdServicioExit();
    // The event is passed on after the lookup, so the field still handles its own loss of focus.
    return TPermitidosUsuario::eventFilter(watched, event);
}

void RegistrarPermitidos(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos) {
    // One preparation serves both windows because both are registered under their common base
    // type.
    const auto preparar = [](TPermitidosUsuario& v, const QVariantMap& a) { v.Preparar(a); };
    // The factories hold references to global and datos, which must therefore outlive the
    // registry.
    ventanas.addDialog<TPermitidosUsuario>(QStringLiteral("TGrupmatPermitidos"),
                                           [&global, &datos]() -> std::unique_ptr<TPermitidosUsuario> {
                                               return std::make_unique<TGrupmatPermitidos>(global, datos);
                                           },
                                           preparar, {});
    ventanas.addDialog<TPermitidosUsuario>(QStringLiteral("TServiciosPermitidos"),
                                           [&global, &datos]() -> std::unique_ptr<TPermitidosUsuario> {
                                               return std::make_unique<TServiciosPermitidos>(global, datos);
                                           },
                                           preparar, {});
}
