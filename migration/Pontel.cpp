// The migration tool.
#include "app/U_DatosC.h"
#include "app/U_Rutas.h"
#include "migration/U_DataMigraAct.h"
#include "migration/U_PrincipalMigra.h"
#include "migration/UnitLib.h"
#include "platform/db/Client.h"
#include "platform/interaction/qt/WidgetService.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pontel"));
    db::Client::setDefaultRoot();
    const TRutas rutas(QDir::currentPath());

    // The objects that live for the whole run: the routine library first, since the data module
    // writes its log through it; then the window, the data module and the service that holds the
    // progress and pause windows.
    migracion::TLib lib;
    TDataMigraAct datos(lib);
    datos.BDActivos.setCredentials(TDatosC::CredencialesInstalacion(rutas.Instalacion()));
    interaction::WidgetService ui;
    interaction::setService(&ui);
    TPrincipalMigra principal(datos, rutas);
    principal.show();
    return QApplication::exec();
}
