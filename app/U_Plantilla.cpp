/*
 * Sets up the mail template catalogue on the generic TfrmCatalogo, adding a memo for the body
 * text. Picking a template passes the body through the shared field global.NombreSeleccionado:
 * btnExportaClick writes it, and the result function of the registration reads it back together
 * with the code from Resultado.
 */
#include "app/U_Plantilla.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "platform/ui/DBControls.h"

#include <QKeyEvent>
#include <QTextCursor>

TPlantilla::TPlantilla(TGlobalC& global, TDatosAc& datosAc, TReglasCatalogo& reglas, QWidget* parent)
    : TfrmCatalogo(global, reglas, datosAc.DPlantilla,
                   {.clase = QStringLiteral("TPlantilla"),
                    .titulo = QStringLiteral("Plantillas"),
                    .banner = QStringLiteral("Plantillas"),
                    .noEncontrado = QStringLiteral("Plantilla no Encontrada!!!"),
                    .columnas = {{QStringLiteral("CODPLANTILLA"), QStringLiteral("Código"), 80},
                                 {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción"), 400}},
                    .busqueda = {{QStringLiteral("CODPLANTILLA"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripcion")}},
                    .etiquetaNombre = QStringLiteral("Descripcion")},
                   parent),
      m_global(global), m_datosAc(datosAc) {
    EdCampo1->setMaxLength(6);
    Nombre()->setMaxLength(40);
    DBcontenido = new ui::DBMemo(pnCampos);
    DBcontenido->setObjectName(QStringLiteral("DBcontenido"));
    DBcontenido->setField(&datosAc.DPlantilla, QStringLiteral("CONTENIDO"));
    DBcontenido->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AgregarCampo(QStringLiteral("Contenido"), DBcontenido);
    // Lists the boxes in the order Return follows: code, description, text.
    OrdenRetorno({EdCampo1, Nombre(), DBcontenido});
}

// Returning false keeps the base from treating Return as a move or a save. With the caret at
// position 0 the key goes to the base; at position 5 it does not.
bool TPlantilla::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // In the text, Return saves only with the caret at its very start; elsewhere it starts a line.
    if (campo == DBcontenido && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
        DBcontenido->textCursor().position() != 0)
        return false;
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}

void TPlantilla::btnExportaClick() {
    const data::ClientDataSet& ds = m_datosAc.TPlantilla;
    // Set before the base handler, so the text is ready when that handler acts on the pick. A
    // closed or empty dataset stores an empty text, which also wipes the one from an earlier pick.
    m_global.NombreSeleccionado =
        ds.isActive() && !ds.isEmpty() ? ds.value(QStringLiteral("CONTENIDO")).toString() : QString();
    TfrmCatalogo::btnExportaClick();
}

void RegistrarPlantilla(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc) {
    // The rules sit behind a shared pointer so the factory lambda can be copied, which capturing a
    // unique_ptr would prevent. They are built at the first opening and reused after that; the
    // window only holds a reference, so the factory's copy keeps them alive.
    auto reglas = std::make_shared<std::unique_ptr<TReglasCatalogo>>();
    ventanas.addDialog<TPlantilla>(
        QStringLiteral("TPlantilla"),
        [&global, &datosAc, reglas] {
            if (!*reglas)
                *reglas = std::make_unique<TReglasCatalogo>(ConfigPlantilla(), datosAc.TPlantilla, global);
            return std::make_unique<TPlantilla>(global, datosAc, **reglas);
        },
        [](TPlantilla& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); },
        [&global](TPlantilla& ventana) {
            QVariantMap r = ventana.Resultado();
            const bool elegida = !r.value(QStringLiteral("codigo")).toString().isEmpty();
            // NombreSeleccionado is shared and may hold text from an earlier use, so it is handed
            // over only when a code was picked.
            r.insert(QStringLiteral("nombre"), elegida ? global.NombreSeleccionado : QString());
            return r;
        });
}
