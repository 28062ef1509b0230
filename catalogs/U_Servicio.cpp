/*
 * Builds the services window and keeps its six unbound code boxes in step with the current record.
 * The boxes are reached through the array m_cajas, so filling, picking, key handling and label
 * updates share the same loops. Listing and navigator actions run the base class first and then
 * refresh the boxes from the ids of the row that is now current. Pickers open only while the
 * dataset is in insert or edit state. Registration installs the dataset rules before it registers
 * the two windows that use them.
 */
#include "catalogs/U_Servicio.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_GrupoServicio.h"
#include "catalogs/U_ReglasServicio.h"
#include "platform/ui/DBControls.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QStringList kTiposBodega{QStringLiteral("Disponible"), QStringLiteral("Reservado"),
                               QStringLiteral("Traslado"),   QStringLiteral("Mantenimiento"),
                               QStringLiteral("Garantia"),   QStringLiteral("Revision")};

// Called from the initialiser list before the base class is built, so it can use nothing that
// belongs to the window.
TFormaCatalogo FormaServicio() {
    TFormaCatalogo f;
    f.clase = QStringLiteral("TServicio");
    f.titulo = QStringLiteral("Servicios");
    f.banner = f.titulo;
    f.noEncontrado = QStringLiteral("Dato no Encontrado!!!");
    f.columnas = {{QStringLiteral("CODSERVI"), QStringLiteral("Código")},
                  {QStringLiteral("NOMSERVI"), QStringLiteral("Nombre")},
                  {QStringLiteral("TIPOBODEGA"), QStringLiteral("Tipo Bodega")},
                  {QStringLiteral("Responsable"), QStringLiteral("Responsable")}};
    // "Cargo" searches the responsible's name.
    f.busqueda = {{QStringLiteral("CODSERVI"), QStringLiteral("Código")},
                  {QStringLiteral("NOMSERVI"), QStringLiteral("Nombre")},
                  {QStringLiteral("Responsable"), QStringLiteral("Cargo")}};
    f.etiquetaNombre = QStringLiteral("Nombre del Servicio");
    f.reiniciarBusqueda = true;
    f.bannerAlListar = false;
    return f;
}

// `columna` is the service's own field holding the third party's id, while the other names
// describe the table looked up. Terceros("TERIDCOM") therefore takes the id in TERIDCOM and finds
// it as TERID in TERCEROS.
TCajaCodigo::Tabla Terceros(const char* columna) {
    return {QStringLiteral("TTerceros"), QStringLiteral("TERCEROS"),   QStringLiteral("TERID"), QStringLiteral("NIT"),
            QStringLiteral("NOMBRE"),    QString::fromLatin1(columna), QStringLiteral("NITTRI")};
}

// Both exclusion accounts look up the same table and differ only in the service field that holds
// the PUCID.
TCajaCodigo::Tabla Cuentas(const char* columna) {
    return {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
            QStringLiteral("CODIGO"),       QStringLiteral("NOMBRE"),      QString::fromLatin1(columna)};
}

} // namespace

// The base class creates pnCampos, so the boxes can be placed on it here. m_cajas stores the
// addresses of the box members, which makes it valid only as long as this window. The two account
// boxes pass a null label.
TServicio::TServicio(TGlobalC& global, TReglasServicio& reglas, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, reglas, datos.DServicio, FormaServicio(), parent), m_global(global),
      m_responsable(pnCampos, "Edcedservi", "Btnrespons", "lblnomrespon", 13, Terceros("TERID")),
      m_grupo(pnCampos, "EdGrupoSer", "BtnGrupoSer", "LbGrupoSer", 15,
              {QStringLiteral("TGrupoServicio"), QStringLiteral("GRUPOSER"), QStringLiteral("GRUPOSERID"),
               QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("GRUPOSERID")}),
      m_unidad(pnCampos, "Edunidadf", "Btnunidadf", "lblunidadf", 6,
               {QStringLiteral("TUnidadF"), QStringLiteral("UNIDADF"), QStringLiteral("UNIDADFID"),
                QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("UNIDADFID")}),
      m_debito(pnCampos, "EdExOrdDB", "BtnExOrdDB", nullptr, 20, Cuentas("CTA_EXORDDB")),
      m_credito(pnCampos, "EdExOrdCR", "BtnExOrdCR", nullptr, 20, Cuentas("CTA_EXORDCR")),
      m_terComp(pnCampos, "EdTerComp", "BtnTerComp", "LbTerComp", 13, Terceros("TERIDCOM")),
      m_cajas{&m_responsable, &m_grupo, &m_unidad, &m_debito, &m_credito, &m_terComp} {
    setFixedSize(760, 520);
    Centrar();
    EdCampo1->setMaxLength(20);
    Nombre()->setMaxLength(100);
    AgregarCampo(QStringLiteral("Responsable"), m_responsable.Fila(pnCampos));
    AgregarCampo(QStringLiteral("Grupo Servicio"), m_grupo.Fila(pnCampos));
    AgregarCampo(QStringLiteral("Unidad Func.(Centro)"), m_unidad.Fila(pnCampos));
    AgregarCampo(QStringLiteral("Exclusión  DB-Cta Orden"), m_debito.Fila(pnCampos));
    AgregarCampo(QStringLiteral("Exclusión  CR-Cta Orden"), m_credito.Fila(pnCampos));
    DBChkBodegaDeposito = new ui::DBCheckBox(QStringLiteral("Bodega (Bienes en Depósito)"), pnCampos);
    DBChkBodegaDeposito->setObjectName(QStringLiteral("DBChkBodegaDeposito"));
    DBChkBodegaDeposito->setField(&datos.DServicio, QStringLiteral("BODEGA"));
    // Right under the code, the box Return goes to from it: the focus is seen to move on.
    qobject_cast<QFormLayout*>(pnCampos->layout())->insertRow(1, QString(), DBChkBodegaDeposito);
    DBCmbTipoBodega = new ui::DBComboBox(pnCampos);
    DBCmbTipoBodega->setObjectName(QStringLiteral("DBCmbTipoBodega"));
    DBCmbTipoBodega->setItems(kTiposBodega);
    DBCmbTipoBodega->setField(&datos.DServicio, QStringLiteral("TIPOBODEGA"));
    DBCmbTipoBodega->setTypedText(true);
    AgregarCampo(QStringLiteral("Tipo de Bodega"), DBCmbTipoBodega);
    AgregarCampo(QStringLiteral("Tercero Comprobante"), m_terComp.Fila(pnCampos));
    // Return follows this list, except where CampoKeyDown ends it early at the credit account.
    OrdenRetorno({EdCampo1, DBChkBodegaDeposito, Nombre(), m_responsable.Caja, m_grupo.Caja, m_unidad.Caja,
                  m_debito.Caja, m_credito.Caja, DBCmbTipoBodega, m_terComp.Caja});

    // `c` is captured by value because the loop variable changes; the pointer itself leads to a
    // member of this window.
    for (const TCajaCodigo* c : m_cajas)
        connect(c->Boton, &QToolButton::clicked, this, [this, c] { Elegir(*c); });
    // toggled fires only when the check changes. Moving between two rows with the same flag emits
    // nothing, which is why Actualizalockup also sets the enabled state itself.
    connect(DBChkBodegaDeposito, &QCheckBox::toggled, DBCmbTipoBodega, &QWidget::setEnabled);
    Actualizalockup();
}

// Without a dataset the answer is false, so callers need no null check of their own.
bool TServicio::Editando() const {
    const data::ClientDataSet* ds = DataSet();
    return ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
}

// Clearing comes first so that no code of the previous row survives when the dataset is closed or
// empty, or when the row has no id yet.
void TServicio::Actualizalockup() {
    for (const TCajaCodigo* c : m_cajas)
        c->Limpiar();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty()) {
        DBCmbTipoBodega->setEnabled(false);
        return;
    }
    // Each box reads the id from its own column, for example m_grupo from GRUPOSERID, and shows
    // the matching code.
    if (!ds->value(u"SERVICIOID").isNull())
        for (const TCajaCodigo* c : m_cajas)
            c->MostrarId(m_global, ds->value(c->Datos().columna).toString());
    // Only "S" enables the kind; "N" and null both disable it.
    DBCmbTipoBodega->setEnabled(ds->value(u"BODEGA").toString() == u"S");
}

// Both the buttons and the Space key arrive here. The box is recognised by its address, so callers
// must pass the member itself and not a copy. The responsible is picked among employees and the
// voucher third party among all; the unit and the accounts use the arguments their box builds from
// its code.
void TServicio::Elegir(const TCajaCodigo& c) {
    if (!Editando())
        return;
    QVariantMap argumentos;
    if (&c == &m_responsable)
        argumentos = {{QStringLiteral("terceros"), QStringLiteral("empleados")}};
    else if (&c == &m_terComp)
        argumentos = {{QStringLiteral("terceros"), QStringLiteral("todos")}};
    else if (&c == &m_grupo)
        argumentos = {{QStringLiteral("todas"), true}};
    else
        argumentos = c.ArgumentosCodigo();
    c.AbrirSelector(m_global, argumentos);
}

void TServicio::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    Actualizalockup();
}

// Insert must not go through Actualizalockup, which would empty all six boxes and lose the values
// a new service carries over.
void TServicio::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    if (boton != ui::NavigateButton::Insert) {
        Actualizalockup();
        return;
    }
    // A new service starts with the group and the accounts still shown.
    for (const TCajaCodigo* c : {&m_unidad, &m_responsable, &m_terComp})
        c->Limpiar();
    DBCmbTipoBodega->setEnabled(true);
}

bool TServicio::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmCatalogo::CampoKeyDown(campo, tecla);
    // The base class compares against the widgets given to OrdenRetorno, which lists the combo box
    // and not its inner editor.
    if (DentroDe(campo, DBCmbTipoBodega))
        campo = DBCmbTipoBodega; // the line edit of the list
    const bool retorno = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // With the kind disabled, Return on the credit account saves the record, and the voucher third
    // party is not visited. With it enabled, Return moves on to the kind.
    if (retorno && campo == m_credito.Caja && !DBCmbTipoBodega->isEnabled()) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    // Space opens the picker of the focused box. The voucher third party is left out: there the
    // key goes to the base class and the picker opens from its button.
    if (tecla->key() == Qt::Key_Space)
        for (const TCajaCodigo* c : m_cajas)
            if (c->Caja == campo && c != &m_terComp) {
                Elegir(*c);
                return true;
            }
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}

// Leaving a code box refreshes the name beside it from what was typed. The event still goes on to
// the base class, and a focus loss while the window is hidden triggers no lookup.
bool TServicio::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && isVisible())
        for (const TCajaCodigo* c : m_cajas)
            if (c->Caja == watched)
                c->ActualizarEtiqueta(m_global);
    return TfrmCatalogo::eventFilter(watched, event);
}

// The rules are installed once, here, and not each time a window opens. `reglas` is a local, so
// the factories copy it; `global` and `datos` are held by reference and must outlive the
// registrations.
void RegistrarServicios(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos) {
    const TReglasServicios reglas = InstalarReglasServicios(datos, global);
    RegistrarCatalogo(ventanas, QStringLiteral("TServicio"), [&global, reglas, &datos] {
        return std::make_unique<TServicio>(global, reglas.Servicio, datos);
    });
    RegistrarCatalogo(ventanas, QStringLiteral("TGrupoServicio"), [&global, reglas, &datos] {
        return std::make_unique<TGrupoServicio>(global, reglas.GrupoSer, datos);
    });
}
