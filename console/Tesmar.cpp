// The administration console.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "console/U_Consola.h"
#include "console/U_Datos.h"
#include "console/U_Principal.h"
#include "console/U_RegistroConsola.h"
#include "platform/db/Client.h"
#include "platform/db/Error.h"
#include "platform/interaction/qt/Application.h"
#include "platform/interaction/qt/Translations.h"
#include "platform/interaction/qt/WidgetService.h"
#include "scripting/U_HostEventos.h"
#include "scripting/U_RegistroScripting.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    interaction::Application app(argc, argv);
    interaction::installSpanishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Tesmar"));
    db::Client::setDefaultRoot();

    // The objects that live for the whole run.
    TDatosC datosC;
    TGlobalC global(datosC);
    // The engine's own words of every database failure shown to the user, for support.
    const db::ScopedEngineTextKeeper soporte([&global](const QString& texto) { global.AnotarAdvertencia(texto); });
    global.Rutas = TRutas(QDir::currentPath());
    TDatos datos(datosC);
    TConsola consola(global, datos);
    TPrincipal principal(global, consola);
    // The script host of the event editor outlives the windows that run its scripts.
    THostEventos eventos(global);
    interaction::WidgetService ui;
    interaction::setService(&ui);
    RegistrarConsola(ui.windows(), global, datos, consola);
    RegistrarEditorEventos(ui.windows(), global, eventos);

    try {
        if (!consola.Arrancar())
            return 0;
    } catch (const db::Error& e) {
        ui.error(e.message());
        return 1;
    } catch (const std::exception& e) {
        ui.error(QString::fromStdString(e.what()));
        return 1;
    }
    principal.show();
    return QApplication::exec();
}
