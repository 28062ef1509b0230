// The main program.
#include "app/U_Arranque.h"
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_InstalacionDemo.h"
#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "catalogs/U_RegistroCatalogos.h"
#include "documents/U_RegistroDocumentos.h"
#include "exchange/U_RegistroIntercambio.h"
#include "operations/U_RegistroOperaciones.h"
#include "platform/db/Client.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/Application.h"
#include "platform/interaction/qt/Translations.h"
#include "platform/interaction/qt/WidgetService.h"
#include "posting/U_RegistroAsentamiento.h"
#include "purchases/U_RegistroCompras.h"
#include "register/U_RegistroActivos.h"
#include "reports/U_RegistroReportes.h"
#include "scripting/U_HostEventos.h"
#include "scripting/U_RegistroScripting.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    interaction::Application app(argc, argv);
    interaction::installSpanishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Dozaviv Izuvi"));
    db::Client::setDefaultRoot();

    // The objects that live for the whole run, in their order of creation. Each folder's
    // registration object owns the folder's long-lived objects; they are all created before the
    // window registry, whose windows show them and so end first.
    TDatosC datos;
    TGlobalC global(datos);
    // The engine's own words of every database failure shown to the user, for support.
    const db::ScopedEngineTextKeeper soporte([&global](const QString& texto) { global.AnotarAdvertencia(texto); });
    // The posting engine and the purchase engine come before the main window, which is handed both.
    TRegistroAsentamiento asentamiento(global);
    TRegistroCatalogos catalogos(datos, global);
    global.Rutas = TRutas(QDir::currentPath());
    TRegistroCompras compras;
    compras.Motor().AsignarMotorContable(asentamiento.Motor());
    TPrincipalAc principal(global, asentamiento.Motor(), compras.Motor());
    PrincipalAc = &principal;
    // The asset data module outlives the windows that show its datasets and the rules over them.
    TDatosAc datosAc(datos);
    TRegistroDocumentos documentos(global, asentamiento.Motor());
    TRegistroActivos activos(global, datosAc);
    TRegistroOperaciones operaciones(global, datosAc, asentamiento.Motor());
    interaction::WidgetService ui;
    interaction::setService(&ui);
    THostEventos eventos(global);
    TRegistroReportes reportes;

    // Each folder registers its windows, processes and asset-card entries.
    const TPrograma programa{.global = global, .datosAc = datosAc, .principal = principal, .ventanas = ui.windows()};
    RegistrarAplicacion(programa, asentamiento.Motor(), compras.Motor());
    catalogos.Registrar(programa, asentamiento.Motor());
    documentos.Registrar(programa);
    asentamiento.Registrar(programa);
    activos.Registrar(programa, asentamiento.Motor());
    compras.Registrar(programa);
    compras.RegistrarVentanas(programa, asentamiento.Motor());
    reportes.Registrar(programa);
    operaciones.Registrar(programa);
    RegistrarIntercambio(programa);
    RegistrarScripting(ui.windows(), global, eventos);

    try {
        if (!TInstalacionDemo(global.Rutas, QStringLiteral(BIENOR_LAYOUTS)).Ejecutar())
            return 0;
        if (!TArranque(global).Ejecutar())
            return 0;
        principal.AbrirArchivos(true);
        principal.MostrarPeriodo();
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
