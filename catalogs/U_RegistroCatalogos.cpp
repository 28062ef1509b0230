#include "catalogs/U_RegistroCatalogos.h"

#include "catalogs/U_Cargos.h"
#include "catalogs/U_Catalogos.h"
#include "catalogs/U_Ciudane.h"
#include "catalogs/U_Clasificacion.h"
#include "catalogs/U_GrupoInt.h"
#include "catalogs/U_SeccionTer.h"
#include "catalogs/U_Servicio.h"
#include "catalogs/U_Terceros.h"
#include "catalogs/U_Zonas.h"
#include "catalogs/U_codcontable.h"

void RegistrarCatalogosTerceros(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos) {
    RegistrarCatalogo<TCargos>(ventanas, QStringLiteral("TCargos"), global, catalogos);
    RegistrarCatalogo<TCiudane>(ventanas, QStringLiteral("TCiudane"), global, catalogos);
    RegistrarCatalogo<TZonas>(ventanas, QStringLiteral("TZonas"), global, catalogos);
    RegistrarCatalogo<TSeccionTer>(ventanas, QStringLiteral("TSeccionTer"), global, catalogos);
    RegistrarCatalogo<TGrupoInt>(ventanas, QStringLiteral("TGrupoInt"), global, catalogos);
    RegistrarCatalogo<TClasificacion>(ventanas, QStringLiteral("TClasificacion"), global, catalogos);
}

void RegistrarCatalogos(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos,
                        TDatosAc& datosAc) {
    RegistrarCodcontable(ventanas, global, catalogos);
    RegistrarCatalogosTerceros(ventanas, global, catalogos);
    RegistrarTerceros(ventanas, global, catalogos);
    RegistrarCatalogosTablas(ventanas, global, datosAc);
    RegistrarServicios(ventanas, global, datosAc);
}
