/*
 * Asks for a backup's name in a dialog and hands the accepted text to UCopias::HacerCopia, whose
 * result is the answer of Aceptar.
 */
#include "console/U_HacerCopia.h"

#include "app/U_GlobalC.h"
#include "console/U_Copias.h"

#include <QLineEdit>

THacerCopia::THacerCopia(TGlobalC& global, QWidget* parent)
    : TDialogoCopia(global, QStringLiteral("Realizar Copia de Seguridad"), QStringLiteral("Nombre de la Copia "),
                    {.mode = interaction::FileMode::Save,
                     .title = QStringLiteral("Hacer Copia de Seguridad"),
                     .folder = global.Rutas.Datos(),
                     .fileName = QString(),
                     .filters = {QStringLiteral("ZIP Archivos (*.zip)")},
                     .defaultExtension = QStringLiteral("gdb")},
                    parent) {
    setObjectName(QStringLiteral("HacerCopia"));
    // The proposed name carries the moment the dialog was built, not the moment it is accepted;
    // Aceptar uses the field's text as it then stands.
    EdNombre->setText(UCopias::NombreCopia(m_global, QDateTime::currentDateTime()));
}

bool THacerCopia::Aceptar() {
    return UCopias::HacerCopia(m_global, EdNombre->text());
}
