/*
 * Builds the account window on the common catalogue form and keeps a label with the parent
 * account's name in step with the code box. The constructor adds the extra rows; the list and
 * navigator handlers let the base act first and then refresh the label. Keys and focus changes of
 * the code box are looked at here before the base gets them.
 */
#include "catalogs/U_codcontable.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

// m_plan is a reference to the rules in their own type, which is what makes NombreCuentaMayor
// reachable here; the rules must outlive the window.
TCodcontable::TCodcontable(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent)
    : TfrmCatalogo(global, catalogos.ReglasPlancuentas(), global.Datos().DPlancuentas,
                   {.clase = QStringLiteral("TCodcontable"),
                    .titulo = QStringLiteral("Códigos Contables"),
                    .banner = QString(),
                    .noEncontrado = QStringLiteral("Dato no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Descripcion")}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}},
                    .etiquetaNombre = QStringLiteral("Nombre"),
                    .reiniciarBusqueda = true,
                    .bannerAlListar = false,
                    .todasAlCrear = true},
                   parent),
      m_plan(catalogos.ReglasPlancuentas()) {
    EdCampo1->setToolTip(QStringLiteral("Codigo Contable"));
    Nombre()->setToolTip(QStringLiteral("Nombre de la cuenta"));
    lblCtaMayor = new QLabel(pnCampos);
    lblCtaMayor->setObjectName(QStringLiteral("lblCtaMayor"));
    AgregarCampo(QStringLiteral("Cuenta Mayor"), lblCtaMayor);
    DBNomniifM = AgregarEditor("DBNomniifM", QStringLiteral("Nombre NICSP"), QStringLiteral("NOMBRENIIF"), false);
    DBCodigo2649 =
        AgregarEditor("DBCodigo2649", QStringLiteral("Código Homólogo"), QStringLiteral("CODIGO2649"), false);
    OrdenRetorno({EdCampo1, Nombre(), DBNomniifM, DBCodigo2649});
}

// The name is looked up from the text in the box, so a code not yet saved counts too. An empty
// table in Browse blanks the label, but a first record being inserted is looked up, because its
// state is no longer Browse.
void TCodcontable::ActualizarCuentaMayor() {
    const data::ClientDataSet* ds = DataSet();
    lblCtaMayor->setText(ds && ds->isActive() && (ds->state() != data::State::Browse || !ds->isEmpty())
                             ? m_plan.NombreCuentaMayor(EdCampo1->text())
                             : QString());
}

// The dot decides: "1105.01" turns upper case off and refreshes the label, while "1105" turns it
// on and leaves the label as it was.
void TCodcontable::EdCampo1Exit() {
    const bool auxiliar = EdCampo1->text().contains(u'.');
    Nombre()->setUpperCase(!auxiliar);
    if (auxiliar)
        ActualizarCuentaMayor();
}

void TCodcontable::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    ActualizarCuentaMayor();
}

void TCodcontable::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    // A new record has no code to look up yet, so the label is only cleared.
    if (boton == ui::NavigateButton::Insert)
        lblCtaMayor->clear();
    else
        ActualizarCuentaMayor();
}

bool TCodcontable::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // The test sees the text as it was before the dot; returning true here keeps a refused dot
    // from the base handler.
    if (campo == EdCampo1 && tecla->text() == u"." && !TReglasPlancuentas::AceptaPunto(EdCampo1->text()))
        return true;
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}

bool TCodcontable::eventFilter(QObject* watched, QEvent* event) {
    // The exit work does not consume the event: the base still receives the focus loss.
    if (watched == EdCampo1 && event->type() == QEvent::FocusOut)
        EdCampo1Exit();
    return TfrmCatalogo::eventFilter(watched, event);
}

void RegistrarCodcontable(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos) {
    RegistrarCatalogo<TCodcontable>(ventanas, QStringLiteral("TCodcontable"), global, catalogos);
}
