/*
 * Builds the window for editing sayings on top of the TfrmMaestra base, adding the author and text
 * boxes and binding them to the DPiensa source of the shared data module. While the window exists,
 * the module's VistaPiensa points to it. The overrides steer the focus away from the code box and
 * let Return work inside the text. As a modal window it answers with the selected code.
 */
#include "app/U_Piensa.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QKeyEvent>
#include <QLineEdit>

TPiensa::TPiensa(TGlobalC& global, QWidget* parent) : TfrmMaestra(global, parent), m_global(global) {
    data::DataSource* DPiensa = &global.Datos().DPiensa;
    setObjectName(QStringLiteral("TPiensa"));
    setTitulo(QStringLiteral("Pensamientos"));
    Enlazar(DPiensa, QStringLiteral("CODPEN"));
    // Without this filter, eventFilter would not see the code box gain the focus.
    EdCampo1->installEventFilter(this);
    EdAutor = new ui::DBEdit(pnCampos);
    EdAutor->setObjectName(QStringLiteral("EdAutor"));
    EdAutor->setField(DPiensa, QStringLiteral("AUTOR"));
    EdAutor->setUpperCase(true);
    EdAutor->setMaxLength(40);
    AgregarCampo(QStringLiteral("Autor"), EdAutor);
    EdDescripcion = new ui::DBMemo(pnCampos);
    EdDescripcion->setObjectName(QStringLiteral("EdDescripcion"));
    EdDescripcion->setField(DPiensa, QStringLiteral("DESPEN"));
    AgregarCampo(QStringLiteral("Descripción"), EdDescripcion);
    DBGdDatos->setColumns({{QStringLiteral("CODPEN"), QStringLiteral("Código")},
                           {QStringLiteral("AUTOR"), QStringLiteral("Autor"), 300}});
    ColumnasBusqueda(
        {{QStringLiteral("CODPEN"), QStringLiteral("Código")}, {QStringLiteral("AUTOR"), QStringLiteral("Autor")}});

    TDatosC& datos = m_global.Datos();
    // The view is stored before the rules are installed and the dataset is opened, so that either
    // step already finds this window there.
    datos.VistaPiensa = static_cast<interaction::View*>(this);
    datos.InstalarReglasPiensa();
    datos.AbrirPiensa();
}

TPiensa::~TPiensa() {
    // Clears the pointer only if it is still this window's: a later TPiensa may have put its own
    // there, and that one must survive.
    if (m_global.Datos().VistaPiensa == static_cast<interaction::View*>(this))
        m_global.Datos().VistaPiensa = nullptr;
}

void TPiensa::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    // The author takes the focus after the base has handled the button, so this choice comes last.
    if (boton == ui::NavigateButton::Insert || boton == ui::NavigateButton::Edit)
        EdAutor->setFocus();
}

bool TPiensa::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Return starts a new line of the saying.
    if (campo == EdDescripcion && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter))
        return false;
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

bool TPiensa::eventFilter(QObject* watched, QEvent* event) {
    // The code is given, never typed: the focus moves on to the author.
    if (watched == EdCampo1 && event->type() == QEvent::FocusIn)
        EdAutor->setFocus();
    return TfrmMaestra::eventFilter(watched, event);
}

void RegistrarPiensa(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TPiensa>(
        QStringLiteral("TPiensa"), [&global] { return std::make_unique<TPiensa>(global); }, {},
        [&global](TPiensa&) {
            // The answer is whatever CodigoSeleccionado holds when the result is collected.
            return QVariantMap{{QStringLiteral("codigo"), global.CodigoSeleccionado}};
        });
}
