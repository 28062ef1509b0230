#include "register/U_EntradasBien.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "register/U_ReglasComodato.h"

namespace UEntradasBien {

void CopiarArticulo(const TBienTarjeta& tarjeta) {
    if (const std::optional<TBienActual> bien = BienActual(tarjeta.Material))
        interaction::service().showModal(QStringLiteral("TCopiarBien"), {{QStringLiteral("codigo"), bien->Codigo}});
}

bool PuedeModificar(const TGlobalC& global, const QString& permiso) {
    return !global.PeriodoCerrado() && global.TienePermiso(permiso);
}

void Modificar(const TBienTarjeta& tarjeta, const QString& dialogo) {
    if (const std::optional<TBienActual> bien = BienActual(tarjeta.Material))
        interaction::service().showModal(
            dialogo, {{QStringLiteral("titulo"), QString(QStringLiteral("Material:") + bien->Codigo)}});
}

void InfComodato(const TGlobalC& global, const TBienTarjeta& tarjeta, const std::function<void()>& actualizalockup) {
    actualizalockup();
    const data::ClientDataSet& mes = tarjeta.Salajustes;
    const QString tenencia = mes.isActive() && !mes.isEmpty() ? mes.value(u"LEASING").toString().trimmed() : QString();
    if (tenencia != QLatin1String("C") && tenencia != QLatin1String("EC")) {
        interaction::service().warning(QStringLiteral("El activo NO fue entregado en COMODATO!!!"));
        return;
    }
    const std::optional<TBienActual> bien = BienActual(tarjeta.Material);
    if (!bien)
        return;
    const UComodato::TDatos datos = UComodato::DatosAlAbrir(global, bien->MatId);
    interaction::service().showModal(QStringLiteral("TInformacionComodato"),
                                     {{QStringLiteral("documento"), datos.Documento},
                                      {QStringLiteral("fechaini"), datos.FechaIni},
                                      {QStringLiteral("fechafin"), datos.FechaFin}});
}

} // namespace UEntradasBien
