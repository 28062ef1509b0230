/*
 * Builds the component transfer window on top of TfrmDocumento, adding a second asset box for the
 * principal to the line fields. That box isn't bound to the dataset, so this class keeps it in
 * step by hand: ActualizaLookupDe fills it from the stored line, an insertion empties it, and
 * PrincipalSalida checks what was typed. Leaving the box, choosing from the selector and saving
 * with a key all pass through PrincipalSalida.
 */
#include "documents/U_TraslaComponentes.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TTraslaComponentes::TTraslaComponentes(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                       TRutinaAsiento rutina, QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosTraslaComponentes(), std::move(rutina), parent) {
    EtiquetaNumero(QStringLiteral("Traslado Nro."));
    // The shared asset box is the component's.
    EdArticulo->setObjectName(QStringLiteral("EdArticuloC"));
    btnArticulo->setObjectName(QStringLiteral("btnBtnArticuloC"));
    EtiquetaCampo(EdArticulo->parentWidget(), QStringLiteral("Activo Componente"));
    EdArticuloP = new QLineEdit(pnCamposDe);
    EdArticuloP->setObjectName(QStringLiteral("EdArticuloP"));
    ui::makeUpperCase(EdArticuloP);
    btnArticuloP = new QToolButton(pnCamposDe);
    btnArticuloP->setObjectName(QStringLiteral("btnArticuloP"));
    btnArticuloP->setText(QStringLiteral("..."));
    // Without focus on click, the button doesn't take the focus from the box, so pressing it
    // causes no FocusOut and no lookup of a half-typed code before the selector opens.
    btnArticuloP->setFocusPolicy(Qt::NoFocus);
    lblArticuloP = new QLabel(pnCamposDe);
    lblArticuloP->setObjectName(QStringLiteral("lblArticuloP"));
    auto* principal = new QWidget(pnCamposDe);
    auto* fila = new QHBoxLayout(principal);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(EdArticuloP);
    fila->addWidget(btnArticuloP);
    fila->addWidget(lblArticuloP, 1);
    AgregarCampoDe(QStringLiteral("Activo Principal"), principal);
    TerminarCampos();
    // Serial and costs are hidden here; the TC kind likewise carries no LlevaTotal flag, so its
    // header total isn't summed from the lines.
    MostrarCampo(lblSerial, false);
    MostrarCampo(DBCostot, false);
    MostrarCampo(DBCostou, false);
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo, EdArticuloP});
    connect(btnArticuloP, &QToolButton::clicked, this, [this] {
        if (EditandoDe())
            SelectorPrincipal();
    });
    BtnEliminar = BotonOpcion("BtnEliminar", QStringLiteral("Eliminar articulos del traslado"));
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { Quitar(); });
    btnImprimir->setEnabled(false);
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("DETALLE"), QStringLiteral("Detalle")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}});
    DBGdDatosDe->setColumns({{QStringLiteral("codmat"), QStringLiteral("Cod. Artículo Componente")},
                             {QStringLiteral("desmat"), QStringLiteral("Artículo Componente")},
                             {QStringLiteral("codmatprincipal"), QStringLiteral("Cod. Artículo Principal")},
                             {QStringLiteral("desmatprincipal"), QStringLiteral("Artículo Principal")}});
}

// The principal is cleared before the dataset is looked at, so an inactive or empty dataset, or a
// line without MATIDPRINCIPAL, leaves blank boxes and not the previous line's asset.
void TTraslaComponentes::ActualizaLookupDe() {
    TfrmDocumento::ActualizaLookupDe();
    EdArticuloP->clear();
    lblArticuloP->clear();
    const data::ClientDataSet& ds = Reglas().Documento().Lineas;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MATIDPRINCIPAL").isNull())
        return;
    // The line stores the principal's internal id, so its code is first looked up in MATERIAL by
    // MATID; the name then comes from a search by that code.
    EdArticuloP->setText(m_global
                             .BuscarCampo(ds.value(u"MATIDPRINCIPAL").toString(), QStringLiteral("MATERIAL"),
                                          QStringLiteral("CODIGO"), QStringLiteral("MATID"))
                             .trimmed());
    if (const std::optional<TArticuloLinea> a = Reglas().BuscarArticulo(EdArticuloP->text(), false))
        lblArticuloP->setText(a->Nombre);
}

// The base class handles the button first. The principal's boxes are then emptied on Insert, or
// the new line would open showing the principal of the line before.
void TTraslaComponentes::DBNavigatorDeClick(ui::NavigateButton boton) {
    TfrmDocumento::DBNavigatorDeClick(boton);
    if (boton == ui::NavigateButton::Insert) {
        EdArticuloP->clear();
        lblArticuloP->clear();
    }
}

// Replaces what was typed with the asset's own code when they differ, as after a barcode. If
// nothing is found, the name is blanked but the typed text stays for correction. Running it twice
// does no harm, as the second pass finds the code already in place.
void TTraslaComponentes::PrincipalSalida() {
    const std::optional<TArticuloLinea> a = Reglas().BuscarArticulo(EdArticuloP->text(), EditandoDe());
    lblArticuloP->setText(a ? a->Nombre : QString());
    if (a && EdArticuloP->text().trimmed() != a->Codigo)
        EdArticuloP->setText(a->Codigo);
}

// CodigoSeleccionado is shared through the global object, so it is cleared before and after the
// dialog to leave no choice behind for another window. An empty result, as when nothing was
// chosen, keeps the box as it was.
void TTraslaComponentes::SelectorPrincipal() {
    m_global.CodigoSeleccionado.clear();
    const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TMaterial"), {});
    EdArticuloP->setFocus();
    if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty()) {
        EdArticuloP->setText(codigo);
        // Setting the text raises no FocusOut, so the name has to be looked up explicitly.
        PrincipalSalida();
    }
    m_global.CodigoSeleccionado.clear();
}

bool TTraslaComponentes::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (campo == EdArticuloP && EditandoDe()) {
        if (tecla->key() == Qt::Key_Space) {
            SelectorPrincipal();
            return true;
        }
        // The principal's box is the line's last: Return, Enter and F11 save it.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_F11) {
            // The focus is still in the box when the key arrives, so the lookup on leaving hasn't
            // run yet; without this call a typed barcode would be posted unconverted.
            PrincipalSalida();
            DBNavigatorDe->btnClick(ui::NavigateButton::Post);
            return true;
        }
    }
    return TfrmDocumento::CampoDeKeyDown(campo, tecla);
}

// The visibility test skips lookups while the window is hidden or closing. The event goes on to
// the base class either way, since this handler only reacts to it.
bool TTraslaComponentes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdArticuloP && event->type() == QEvent::FocusOut && isVisible())
        PrincipalSalida();
    return TfrmDocumento::eventFilter(watched, event);
}

void RegistrarTraslaComponentes(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                std::function<void()> refrescarMaterial) {
    // The refresh callback is captured by copy, while the three objects are held by reference and
    // must outlive the registration.
    ventanas.Registrar(
        QStringLiteral("TTraslaComponentes"), [&global, &globalAC, &datos, refrescarMaterial](QWidget* padre) {
            return new TTraslaComponentes(
                global, globalAC, datos,
                RutinaRefrescando(globalAC, ParametrosTraslaComponentes().rutina, refrescarMaterial), padre);
        });
}
