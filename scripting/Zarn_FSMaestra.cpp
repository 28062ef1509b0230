/*
 * Turns the selection list into an editor for script events. Preparar passes the arguments to the
 * base list and then the table, event and first field to the record rules. Return on an empty
 * search, or the list's own action, goes to the navigator's Edit, and three further keys are sent
 * past the selection list to its base.
 */
#include "scripting/Zarn_FSMaestra.h"

#include "scripting/U_EditorTablaScript.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QKeyEvent>
#include <QLineEdit>

TFSMaestra::TFSMaestra(TGlobalC& global, TEditorTablaScript& reglas, QWidget* parent)
    : TfrmMaestraSel(global, parent), m_reglas(reglas) {
    setObjectName(QStringLiteral("FSMaestra"));
    using B = ui::NavigateButton;
    DBNavigator->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Refresh});
}

TFSMaestra::~TFSMaestra() = default;

void TFSMaestra::Preparar(const QVariantMap& argumentos) {
    // QStringList::value(0) yields an empty text for an empty list, so missing "campos" does not
    // fail here.
    TfrmMaestraSel::Preparar(argumentos);
    m_reglas.Preparar(argumentos.value(QStringLiteral("tabla")).toString(),
                      argumentos.value(QStringLiteral("evento")).toString(),
                      argumentos.value(QStringLiteral("campos")).toStringList().value(0));
}

// A double click on the grid edits the row.
void TFSMaestra::btnListaClick() {
    // Going through the navigator makes this the same edit as pressing its button.
    DBNavigator->btnClick(ui::NavigateButton::Edit);
    volverAlGrid();
}

bool TFSMaestra::FormKeyDown(QKeyEvent* tecla) {
    // With text in the search field Return belongs to the base list; a field of blanks counts as
    // empty. True marks the key as handled.
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && EdBuscar->text().trimmed().isEmpty()) {
        btnListaClick();
        return true;
    }
    return TfrmMaestraSel::FormKeyDown(tecla);
}

bool TFSMaestra::Teclas_Comunes(QKeyEvent* tecla) {
    switch (tecla->key()) {
    case Qt::Key_F9:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        // Calls TfrmMaestra directly, skipping TfrmMaestraSel's own version for these keys.
        return TfrmMaestra::Teclas_Comunes(tecla);
    default:
        return TfrmMaestraSel::Teclas_Comunes(tecla);
    }
}

void RegistrarFSMaestra(interaction::ModalWindows& ventanas, TGlobalC& global, TEditorTablaScript& reglas) {
    // The factory captures global and reglas by reference, so both must outlive the registry.
    ventanas.addDialog<TFSMaestra>(
        QStringLiteral("TFSMaestra"), [&global, &reglas] { return std::make_unique<TFSMaestra>(global, reglas); },
        [](TFSMaestra& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); },
        [](TFSMaestra& ventana) { return ventana.Resultado(); });
}
