#include "catalogs/U_RegistroCatalogos.h"

#include "catalogs/U_Cargos.h"
#include "catalogs/U_Ciudane.h"
#include "catalogs/U_Clasificacion.h"
#include "catalogs/U_GrupoInt.h"
#include "catalogs/U_SeccionTer.h"
#include "catalogs/U_Zonas.h"

void RegistrarCatalogosTerceros(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarCatalogo<TCargos>(ventanas, QStringLiteral("TCargos"), global);
    RegistrarCatalogo<TCiudane>(ventanas, QStringLiteral("TCiudane"), global);
    RegistrarCatalogo<TZonas>(ventanas, QStringLiteral("TZonas"), global);
    RegistrarCatalogo<TSeccionTer>(ventanas, QStringLiteral("TSeccionTer"), global);
    RegistrarCatalogo<TGrupoInt>(ventanas, QStringLiteral("TGrupoInt"), global);
    RegistrarCatalogo<TClasificacion>(ventanas, QStringLiteral("TClasificacion"), global);
}
