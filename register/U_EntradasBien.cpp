/*
 * Connects entries of the asset card to the dialogs that work on one asset. Each registered action
 * reads the current asset, builds the arguments and opens the dialog by name through the
 * interaction service. Guards are stored beside the actions and run before them in
 * TEntradasMaterial::Ejecutar.
 */
#include "register/U_EntradasBien.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_ReglasComodato.h"

namespace {

// The dialog with its arguments, when an asset is current.
void Abrir(const TBienTarjeta& tarjeta, const QString& dialogo,
           const std::function<QVariantMap(const TBienActual&)>& argumentos) {
    // The arguments are built only when an asset is current, so an argument function can rely on a
    // valid asset and does no reading without one.
    if (const std::optional<TBienActual> bien = BienActual(tarjeta.Material))
        interaction::service().showModal(dialogo, argumentos(*bien));
}

// The lambdas keep the bare pointers, so permiso and dialogo must be string literals or live as
// long as the registration.
TAccionEntrada Modificar(const TBienTarjeta& tarjeta, const char* permiso, const char* dialogo) {
    return {
        .Disponible =
            [permiso](const TActivoActual& a) { return a.PeriodoAbierto() && a.Permiso(QString::fromLatin1(permiso)); },
        .Ejecutar =
            [tarjeta, dialogo](const TActivoActual&) {
                Abrir(tarjeta, QString::fromLatin1(dialogo), [](const TBienActual& b) {
                    return QVariantMap{{QStringLiteral("titulo"), QString(QStringLiteral("Material:") + b.Codigo)}};
                });
            }};
}

void InfComodato(const TActivoActual& activo, const TBienTarjeta& tarjeta) {
    // The refresh comes before the balance row is read, so the test below uses the state after it.
    activo.Actualizalockup();
    const data::ClientDataSet& mes = tarjeta.Salajustes;
    // Trimming lets a padded value such as "C " match. A closed or empty dataset gives an empty
    // string and so ends in the refusal.
    const QString tenencia = mes.isActive() && !mes.isEmpty() ? mes.value(u"LEASING").toString().trimmed() : QString();
    if (tenencia != QLatin1String("C") && tenencia != QLatin1String("EC")) {
        interaction::service().warning(QStringLiteral("El activo NO fue entregado en COMODATO!!!"));
        return;
    }
    // Capturing activo by reference is fine because Abrir calls the function before it returns.
    Abrir(tarjeta, QStringLiteral("TInformacionComodato"), [&activo](const TBienActual& b) {
        const UComodato::TDatos datos = UComodato::DatosAlAbrir(activo.Global(), b.MatId);
        return QVariantMap{{QStringLiteral("documento"), datos.Documento},
                           {QStringLiteral("fechaini"), datos.FechaIni},
                           {QStringLiteral("fechafin"), datos.FechaFin}};
    });
}

} // namespace

void RegistrarEntradasBien(TEntradasMaterial& entradas, TBienTarjeta tarjeta) {
    // Copying has no guard, so it runs in a closed period too.
    entradas.Registrar(TEntradaMaterial::CopiarArticulo, {.Ejecutar = [tarjeta](const TActivoActual&) {
                           Abrir(tarjeta, QStringLiteral("TCopiarBien"), [](const TBienActual& b) {
                               return QVariantMap{{QStringLiteral("codigo"), b.Codigo}};
                           });
                       }});
    entradas.Registrar(TEntradaMaterial::ModificarUbicacion, Modificar(tarjeta, "X02", "TModificarUbicacion"));
    entradas.Registrar(TEntradaMaterial::ModificarEstado, Modificar(tarjeta, "X03", "TModificarEstado"));
    entradas.Registrar(TEntradaMaterial::InfComodato,
                       {.Disponible = [](const TActivoActual& a) { return a.PeriodoAbierto(); },
                        .Ejecutar = [tarjeta](const TActivoActual& a) { InfComodato(a, tarjeta); }});
}
