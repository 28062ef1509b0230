/*
 * Sets up the shared copy dialog for recovering a zipped copy and, on acceptance, hands the name
 * to UCopias::RecuperarCopia, whose result becomes the dialog's own answer.
 */
#include "console/U_RecuperarCopia.h"

#include "app/U_GlobalC.h"
#include "console/U_Copias.h"

#include <QLineEdit>

TRecuperarCopia::TRecuperarCopia(TGlobalC& global, QWidget* parent)
    : TDialogoCopia(global, QStringLiteral("Recuperar Copia de Seguridad"),
                    QStringLiteral("Nombre de la Copia a Recuperar "),
                    {.mode = interaction::FileMode::Open,
                     .title = QStringLiteral("Recuperar Copia de Seguridad"),
                     .folder = global.Rutas.Ruta(QStringLiteral("Copias")),
                     .fileName = QString(),
                     .filters = {QStringLiteral("ZIP Archivos (*.zip)")},
                     .defaultExtension = QStringLiteral("gdb")},
                    parent) {
    setObjectName(QStringLiteral("RecuperarCopia"));
}

// The name is read from the edit box at this moment, so a hand-typed one counts like a browsed
// one.
bool TRecuperarCopia::Aceptar() {
    return UCopias::RecuperarCopia(m_global, EdNombre->text());
}
