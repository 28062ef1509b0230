// The migration tool.
#include "app/U_DatosC.h"
#include "app/U_Rutas.h"
#include "app/U_VerTexto.h"
#include "migration/U_DataMigraAct.h"
#include "migration/U_PrincipalMigra.h"
#include "migration/UnitLib.h"
#include "platform/db/Client.h"
#include "platform/db/Error.h"
#include "platform/interaction/qt/Application.h"
#include "platform/interaction/qt/Translations.h"
#include "platform/interaction/qt/WidgetService.h"

#include <QApplication>
#include <QDir>
#include <QtDebug>

int main(int argc, char* argv[]) {
    interaction::Application app(argc, argv);
    interaction::installSpanishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Pontel"));
    db::Client::setDefaultRoot();
    const TRutas rutas(QDir::currentPath());
    // The engine's own words of a failure shown or logged in other words, for support.
    const db::ScopedEngineTextKeeper soporte([](const QString& texto) { qWarning().noquote() << texto; });

    // The objects that live for the whole run, in this order: the window, the data module, the
    // service that holds the progress and pause windows, the routine library; then each is handed
    // what it works with.
    TPrincipalMigra principal(rutas);
    TDataMigraAct datos;
    interaction::WidgetService ui;
    RegistrarVerTexto(ui.windows());
    migracion::TLib lib;
    datos.AsignarLib(lib);
    datos.BDActivos.setCredentials(TDatosC::CredencialesInstalacion(rutas.Instalacion()));
    interaction::setService(&ui);
    principal.AsignarDatos(datos);
    principal.show();
    return QApplication::exec();
}
