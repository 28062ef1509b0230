/*
 * Registers a function that builds a new preview dialog for each showing and runs it until it
 * closes, instead of keeping one window.
 */
#include "app/U_VistaPrevia.h"

#include "app/U_Reporte.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ui/PreviewDialog.h"

#include <QApplication>

void RegistrarVistaPrevia(interaction::ModalWindows& ventanas) {
    ventanas.add(kVistaPrevia, [](const QVariantMap& argumentos) {
        // The report travels as a bare const void* inside the variant, so the caller keeps
        // ownership and must keep it alive until exec returns. A missing argument yields null, and
        // then no preview is opened.
        const auto* preparado = static_cast<const report::PreparedReport*>(
            argumentos.value(QStringLiteral("reporte")).value<const void*>());
        interaction::ModalResult resultado;
        if (!preparado)
            return resultado;
        report::PreviewDialog vista(
            *preparado, [](const QString& mensaje) { interaction::service().error(mensaje); },
            QApplication::activeWindow());
        resultado.accepted = vista.exec() == QDialog::Accepted;
        return resultado;
    });
}
