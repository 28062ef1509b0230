#include "purchases/U_RegistroCompras.h"

#include "app/U_RegistroAplicacion.h"
#include "purchases/U_Bancos.h"
#include "purchases/U_Conceptos.h"
#include "purchases/U_FormaPago.h"
#include "purchases/U_GrupoCon.h"
#include "purchases/U_ReglasCatalogosCompras.h"
#include "purchases/U_TasaCambio.h"

void RegistrarCatalogosCompras(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc) {
    InstalarReglasGrupoCon(datosAc, global);
    InstalarReglasConcepto(datosAc, global);
    InstalarReglasBanco(datosAc, global);
    InstalarReglasFormaPago(datosAc, global);
    RegistrarCatalogo<TGrupoCon>(ventanas, QStringLiteral("TGrupoCon"), global, datosAc);
    RegistrarCatalogo<TConceptos>(ventanas, QStringLiteral("TConceptos"), global, datosAc);
    RegistrarCatalogo<TBancos>(ventanas, QStringLiteral("TBancos"), global, datosAc);
    RegistrarCatalogo<TFormaPago>(ventanas, QStringLiteral("TFormaPago"), global, datosAc);
    RegistrarTasaCambio(ventanas, global, datosAc);
}

void TRegistroCompras::Registrar(const TPrograma& programa) {
    RegistrarCatalogosCompras(programa.ventanas, programa.global, programa.datosAc);
}
