/*
 * Builds the administrative areas window on top of TfrmCatalogo, which gets the rules, the shared
 * dataset and the texts, and adds a row with the document prefix. The prefix can be typed into the
 * bound editor or picked: the button and the Space key both end in btnPrefijoClick, which opens
 * the TPrefijo window and writes the chosen code into the dataset. Picking does nothing unless
 * Editando() holds.
 */
#include "catalogs/U_Aread.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ReglasTablas.h"
#include "platform/interaction/Service.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

TAread::TAread(TGlobalC& global, QWidget* parent)
    : TfrmCatalogo(global, ReglasAread(global), global.Datos().DAread,
                   {.clase = QStringLiteral("TAread"),
                    .titulo = QStringLiteral("Areas Administrativas"),
                    .banner = QStringLiteral("Areas Administrativas"),
                    .noEncontrado = QStringLiteral("Area no Encontrada!!!"),
                    .columnas = {{QStringLiteral("CODAREAD"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMAREAD"), QStringLiteral("Descripción")}},
                    .busqueda = {{QStringLiteral("CODAREAD"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMAREAD"), QStringLiteral("Descripción")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .codigoSistemaFijo = true},
                   parent),
      m_global(global) {
    auto* fila = new QWidget(pnCampos);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    EdCodPrefijo = new ui::DBEdit(fila);
    EdCodPrefijo->setObjectName(QStringLiteral("EdCodPrefijo"));
    EdCodPrefijo->setField(&Fuente(), QStringLiteral("CODPREFIJO"));
    EdCodPrefijo->setUpperCase(true);
    btnPrefijo = new QToolButton(fila);
    btnPrefijo->setObjectName(QStringLiteral("btnPrefijo"));
    btnPrefijo->setText(QStringLiteral("..."));
    // Without a focus policy the button takes no focus when clicked, so the cursor is not pulled
    // out of the editor beside it.
    btnPrefijo->setFocusPolicy(Qt::NoFocus);
    capa->addWidget(EdCodPrefijo, 1);
    capa->addWidget(btnPrefijo);
    AgregarCampo(QStringLiteral("Número"), fila);
    OrdenRetorno({EdCampo1, Nombre(), EdCodPrefijo});
    connect(btnPrefijo, &QToolButton::clicked, this, [this] { btnPrefijoClick(); });
}

void TAread::btnPrefijoClick() {
    if (!Editando())
        return;
    m_global.CodigoSeleccionado.clear();
    const interaction::ModalResult r =
        interaction::service().showModal(QStringLiteral("TPrefijo"), {{QStringLiteral("seleccion"), true}});
    EdCodPrefijo->setFocus();
    const QString codigo = r.values.value(QStringLiteral("codigo")).toString();
    // An empty code, as when the answer holds no "codigo", leaves the prefix as it was. Editando()
    // is asked again because the state may have changed while the modal window was open.
    if (!codigo.isEmpty() && Editando())
        DataSet()->setValue(u"CODPREFIJO", codigo);
}

bool TAread::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Space is consumed only in the prefix editor and while editing; otherwise the key goes on to
    // the base class.
    if (campo == EdCodPrefijo && tecla->key() == Qt::Key_Space && Editando()) {
        btnPrefijoClick();
        return true;
    }
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}
