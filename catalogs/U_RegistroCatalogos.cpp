/*
 * Connects the catalogue windows to the program's two window registries. TRegistroCatalogos first
 * builds the module of rules; Registrar then passes it by reference to the registering functions,
 * so the object must stay alive while those windows can be opened. Catalogues and accounting
 * groups go to the modal registry, the two merge windows to the main window's own.
 */
#include "catalogs/U_RegistroCatalogos.h"

#include "app/U_GlobalC.h"
#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "catalogs/U_Cargos.h"
#include "catalogs/U_Catalogos.h"
#include "catalogs/U_Ciudane.h"
#include "catalogs/U_Clasificacion.h"
#include "catalogs/U_Gcmat.h"
#include "catalogs/U_GrupoInt.h"
#include "catalogs/U_SeccionTer.h"
#include "catalogs/U_Servicio.h"
#include "catalogs/U_Terceros.h"
#include "catalogs/U_UnifServicio.h"
#include "catalogs/U_UnifTer.h"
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
    // Covers the six windows of RegistrarCatalogosTerceros, so a caller of this function need not
    // register them separately.
    RegistrarCatalogosTerceros(ventanas, global, catalogos);
    RegistrarTerceros(ventanas, global, catalogos);
    RegistrarCatalogosTablas(ventanas, global, datosAc);
    RegistrarServicios(ventanas, global, datosAc);
}

void RegistrarUnificaciones(TVentanas& ventanas, TGlobalC& global, TDatosAc& datosAc) {
    // Both factories capture by reference, so global and datosAc must outlive the registry's use
    // of them. Nothing here keeps the raw pointer returned.
    ventanas.Registrar(QStringLiteral("TfrmUnifTer"),
                       [&global](QWidget* padre) -> QWidget* { return new TfrmUnifTer(global, padre); });
    ventanas.Registrar(QStringLiteral("TfrmUnifServicio"), [&global, &datosAc](QWidget* padre) -> QWidget* {
        return new TfrmUnifServicio(global, datosAc, padre);
    });
}

// global is passed where the module expects a TContextoReglas, the context through which the rules
// write their audit rows.
TRegistroCatalogos::TRegistroCatalogos(TDatosC& datos, TGlobalC& global) : m_catalogos(datos, global) {}

void TRegistroCatalogos::Registrar(const TPrograma& programa, const TMotorContable& motor) {
    RegistrarCatalogos(programa.ventanas, programa.global, m_catalogos, programa.datosAc);
    RegistrarUnificaciones(programa.principal.Ventanas(), programa.global, programa.datosAc);
    RegistrarGcmat(programa.ventanas, programa.global, programa.datosAc, motor);
}
