/*
 * Shows the users of the open company in the master form, adds the description and the inactive
 * box, and starts the dialogs for rights, copy and password. The inactive box is bound to no
 * field, so LeerInactivo fills it from the rules whenever the current row may have changed. The
 * rules reach back into the window through callbacks placed in TDatos, which must be withdrawn
 * before the window dies. The commands work on the current row of TUsuarios and finish by handing
 * the focus on through Retomar.
 */
#include "console/U_Usuario.h"

#include "app/U_Ventanas.h"
#include "console/U_Datos.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TUsuario::TUsuario(TGlobalC& global, TDatos& datos, QWidget* parent) : TfrmMaestra(global, parent), m_datos(datos) {
    setObjectName(QStringLiteral("TUsuario"));
    setWindowTitle(QStringLiteral("Listado de Usuarios"));
    setTitulo(QStringLiteral("Listado de Usuarios"));
    Enlazar(&datos.DUsuarios, QStringLiteral("NOMBRE"));
    DBGdDatos->setColumns({{QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 100},
                           {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción"), 350}});
    ColumnasBusqueda({{QStringLiteral("NOMBRE"), QStringLiteral("Nombre")},
                      {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")}});
    // The caption belongs to the base form, so it is looked up through the layout; if either cast
    // fails the base caption simply stays.
    if (auto* filas = qobject_cast<QFormLayout*>(pnCampos->layout()))
        if (auto* etiqueta = qobject_cast<QLabel*>(filas->labelForField(EdCampo1)))
            etiqueta->setText(QStringLiteral("Nombre"));
    EdCampo1->setUpperCase(true);
    EdCampo1->setMaxLength(10);
    EdDescripcion = new ui::DBEdit(pnCampos);
    EdDescripcion->setObjectName(QStringLiteral("EdDescripcion"));
    EdDescripcion->setField(&datos.DUsuarios, QStringLiteral("DESCRIPCION"));
    EdDescripcion->setUpperCase(true);
    EdDescripcion->setMaxLength(40);
    AgregarCampo(QStringLiteral("Descripción"), EdDescripcion);
    ChkInactivo = new QCheckBox(QStringLiteral("Inactivo"), pnCampos);
    ChkInactivo->setObjectName(QStringLiteral("ChkInactivo"));
    ChkInactivo->setEnabled(false);
    AgregarCampo(QString(), ChkInactivo);

    auto* botones = new QHBoxLayout;
    btnPermisos = BotonDialogo(this, botones, "btnPermisos", QStringLiteral("P&ermisos..."));
    btnCopiar = BotonDialogo(this, botones, "btnCopiar", QStringLiteral("C&opiar Usuario como..."));
    BitBtn1 = BotonDialogo(this, botones, "BitBtn1", QStringLiteral("Ca&mbiar Contraseña"));
    botones->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(botones);
    connect(btnPermisos, &QPushButton::clicked, this, [this] { btnPermisosClick(); });
    connect(btnCopiar, &QPushButton::clicked, this, [this] { btnCopiarClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    // The callbacks capture this window, so they may be used only while it lives; the destructor
    // empties them.
    datos.VentanaUsuarios = {.Vista = this,
                             .Inactivo = [this] { return ChkInactivo->isChecked(); },
                             .LeerInactivo = [this] { LeerInactivo(); }};
}

TUsuario::~TUsuario() {
    // TDatos is held by reference and is not owned here, so callbacks left behind would point into
    // a destroyed window.
    m_datos.VentanaUsuarios = {};
}

void TUsuario::FormShow() {
    // A table that cannot be opened is reported and the form is still shown; the later steps test
    // isActive before they read a row.
    try {
        TDatos::Abrir(m_datos.TUsuarios);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    QuitarFiltro();
    elegirColumna(0);
    TfrmMaestra::FormShow();
    ChkInactivo->setEnabled(false);
    LeerInactivo();
}

void TUsuario::LeerInactivo() {
    const TReglasUsuarios* reglas = m_datos.ReglasUsuarios();
    // Without rules or a current row there is no USUID to ask about, and the box keeps what it
    // showed.
    if (!reglas || !m_datos.TUsuarios.isActive() || m_datos.TUsuarios.isEmpty())
        return;
    // An empty result means the state could not be read, which is different from active, so the
    // box is not unticked on it.
    if (const std::optional<bool> inactivo = reglas->Inactivo(m_datos.TUsuarios.value(u"USUID")))
        ChkInactivo->setChecked(*inactivo);
}

void TUsuario::btnListaClick() {
    TfrmMaestra::btnListaClick();
    // The row may have changed while the list was shown, so the box is read again on the return to
    // the single record.
    if (!ModoLista())
        LeerInactivo();
}

void TUsuario::DBNavigatorClick(ui::NavigateButton boton) {
    // The base acts first, so the state read below is that of the row the action ends on, and a
    // save still finds the box as the user left it.
    TfrmMaestra::DBNavigatorClick(boton);
    const bool editar = boton == ui::NavigateButton::Insert || boton == ui::NavigateButton::Edit;
    if (boton == ui::NavigateButton::Insert)
        ChkInactivo->setChecked(false); // a new user starts active
    else
        LeerInactivo();
    // Insert and Edit open the box; other buttons, such as Post or Cancel, close it again.
    ChkInactivo->setEnabled(editar);
}

bool TUsuario::AplicarFiltro(const QString& texto) {
    // Filtering can move to another row, so the box is read after it; the base's result is passed
    // on unchanged.
    const bool hallado = TfrmMaestra::AplicarFiltro(texto);
    LeerInactivo();
    return hallado;
}

bool TUsuario::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    const int k = tecla->key();
    // Enter in the description saves through the navigator's Post button, and true keeps the key
    // from the base handler. Outside an edit the key goes to the base.
    if (campo == EdDescripcion && Editando() && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

void TUsuario::Retomar(bool alaVentana) {
    if (ModoLista())
        DBGdDatos->setFocus();
    else if (alaVentana)
        setFocus();
    else
        EdBuscar->setFocus();
}

void TUsuario::btnPermisosClick() {
    const TReglasUsuarios* reglas = m_datos.ReglasUsuarios();
    // The rights test comes last because it needs a current user and gives its own warning when it
    // refuses.
    if (reglas && m_datos.TUsuarios.isActive() && !m_datos.TUsuarios.isEmpty() && reglas->PermisosEditables())
        interaction::service().showModal(QStringLiteral("TPermisos"));
    Retomar(false);
}

void TUsuario::btnCopiarClick() {
    data::ClientDataSet& usuarios = m_datos.TUsuarios;
    TReglasUsuarios* reglas = m_datos.ReglasUsuarios();
    if (reglas && usuarios.isActive() && !usuarios.isEmpty()) {
        // The dialog receives the source name as "origen" and answers with "nombre", "descripcion"
        // and "clave"; nothing is written before it is accepted. An accepted dialog with an empty
        // name copies nothing.
        const interaction::ModalResult copia = interaction::service().showModal(
            QStringLiteral("TCopiarUsuario"),
            {{QStringLiteral("origen"), usuarios.value(u"NOMBRE").toString().trimmed()}});
        const QString nombre = copia.values.value(QStringLiteral("nombre")).toString();
        if (copia.accepted && !nombre.isEmpty()) {
            try {
                reglas->Copiar(usuarios.value(u"USUID").toInt(), nombre,
                               copia.values.value(QStringLiteral("descripcion")).toString(),
                               copia.values.value(QStringLiteral("clave")).toString());
            } catch (const db::Error& e) {
                interaction::service().error(e.message());
            }
        }
    }
    Retomar(false);
}

void TUsuario::BitBtn1Click() {
    data::ClientDataSet& usuarios = m_datos.TUsuarios;
    // The dialog needs the id and name of a row; with none it is not opened, and the focus still
    // goes to the window.
    if (usuarios.isActive() && !usuarios.isEmpty())
        interaction::service().showModal(QStringLiteral("TCambiarClaveUsu"),
                                         {{QStringLiteral("usuid"), usuarios.value(u"USUID").toInt()},
                                          {QStringLiteral("nombre"), usuarios.value(u"NOMBRE").toString().trimmed()}});
    Retomar(true);
}
