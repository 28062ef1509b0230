/*
 * Registers the report designer as a modal window opened by name, and the process that opens it
 * through the interaction service and writes its audit row once that call returns.
 */
#include "app/U_DisenoInformes.h"

#include "app/U_GlobalC.h"
#include "app/U_Ventanas.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/report/designer/DesignerWindow.h"

#include <QApplication>
#include <QEventLoop>

// The handler keeps a reference to `global`, which must outlive `ventanas`.
void RegistrarDisenador(interaction::ModalWindows& ventanas, const TGlobalC& global) {
    ventanas.add(kDisenadorInformes, [&global](const QVariantMap& argumentos) {
        report::designer::DesignerSetup preparacion;
        preparacion.folder = global.Rutas.Instalacion();
        preparacion.insertable = argumentos.value(QStringLiteral("insertables")).toStringList();
        report::designer::DesignerWindow disenador(preparacion, QApplication::activeWindow());
        disenador.setWindowModality(Qt::ApplicationModal);
        const QString archivo = argumentos.value(QStringLiteral("archivo")).toString();
        if (!archivo.isEmpty())
            disenador.openLayout(archivo);
        // The designer lives on this function's stack, so a local event loop holds the function
        // until `closed` arrives; the connection precedes show() so that the signal cannot be
        // missed.
        QEventLoop espera;
        QObject::connect(&disenador, &report::designer::DesignerWindow::closed, &espera, &QEventLoop::quit);
        disenador.show();
        espera.exec();
        return interaction::ModalResult{.accepted = true};
    });
}

void RegistrarDisenoInformes(TVentanas& ventanas, const TGlobalC& global) {
    ventanas.RegistrarProceso(QStringLiteral("DisenoInformes"), [&global] {
        interaction::service().showModal(kDisenadorInformes);
        global.GrabarLog(QString(), QStringLiteral("Abrir Diseñador de Informes"));
    });
}
