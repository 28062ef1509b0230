/*
 * Wires the purchasing windows into the program by installing catalogue rules, creating the shared
 * data and rules objects, and registering the windows that refer to them. Registrar must run
 * before RegistrarVentanas, because it creates m_datos, which the second step dereferences. The
 * objects are kept as members since registered windows go on using them after the calls return.
 * Independent windows go to the main window's registry and modal ones to programa.ventanas.
 */
#include "purchases/U_RegistroCompras.h"

#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_Articulos.h"
#include "purchases/U_Bancos.h"
#include "purchases/U_Compras.h"
#include "purchases/U_Conceptos.h"
#include "purchases/U_ConfBaseCompra.h"
#include "purchases/U_CopiarArtComo.h"
#include "purchases/U_CopiarKdxComo.h"
#include "purchases/U_DekardexAct.h"
#include "purchases/U_DekardexActComp.h"
#include "purchases/U_DistriCostosAd.h"
#include "purchases/U_EstaRemisionEntra.h"
#include "purchases/U_FormaPago.h"
#include "purchases/U_GenCausaGastos.h"
#include "purchases/U_GrupoCon.h"
#include "purchases/U_ImpArtxPed.h"
#include "purchases/U_ImpRangoCom.h"
#include "purchases/U_ImportarArt.h"
#include "purchases/U_LineaMat.h"
#include "purchases/U_ObsDetPedComp.h"
#include "purchases/U_PedidosCompras.h"
#include "purchases/U_ProvisionGastos.h"
#include "purchases/U_ReglasArticulosCompras.h"
#include "purchases/U_ReglasCatalogosCompras.h"
#include "purchases/U_TasaCambio.h"
#include "purchases/U_TipoICA.h"
#include "purchases/U_TipoIco.h"
#include "purchases/U_TipoIva.h"

// A catalogue here has two halves, rules installed on the data module and a window registered
// under its class name, so a new one needs a line in both groups. The exchange rate window is the
// exception: it registers itself, and no rules are installed for it here.
void RegistrarCatalogosCompras(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc) {
    InstalarReglasGrupoCon(datosAc, global);
    InstalarReglasConcepto(datosAc, global);
    InstalarReglasBanco(datosAc, global);
    InstalarReglasFormaPago(datosAc, global);
    InstalarReglasLineaMat(datosAc, global);
    InstalarReglasTipoIva(datosAc, global);
    InstalarReglasTipoIco(datosAc, global);
    InstalarReglasTipoICA(datosAc, global);
    InstalarReglasArticulo(datosAc, global);
    RegistrarCatalogo<TGrupoCon>(ventanas, QStringLiteral("TGrupoCon"), global, datosAc);
    RegistrarCatalogo<TConceptos>(ventanas, QStringLiteral("TConceptos"), global, datosAc);
    RegistrarCatalogo<TBancos>(ventanas, QStringLiteral("TBancos"), global, datosAc);
    RegistrarCatalogo<TFormaPago>(ventanas, QStringLiteral("TFormaPago"), global, datosAc);
    RegistrarCatalogo<TLineaMat>(ventanas, QStringLiteral("TLineaMat"), global, datosAc);
    RegistrarCatalogo<TTipoIva>(ventanas, QStringLiteral("TTipoIva"), global, datosAc);
    RegistrarCatalogo<TTipoIco>(ventanas, QStringLiteral("TTipoIco"), global, datosAc);
    RegistrarCatalogo<TTipoICA>(ventanas, QStringLiteral("TTipoICA"), global, datosAc);
    RegistrarCatalogo<TArticulos>(ventanas, QStringLiteral("TArticulos"), global, datosAc);
    RegistrarTasaCambio(ventanas, global, datosAc);
}

std::unique_ptr<TDatosPedidos> RegistrarPedidosCompras(const TPrograma& programa, TGlobalI& motor) {
    // The windows receive a reference to the object, not to the pointer. Returning the pointer
    // moves only the ownership, so the reference stays good as long as the caller keeps the
    // result.
    auto datos = std::make_unique<TDatosPedidos>(programa.global, motor);
    RegistrarPedidosCompras(programa.principal.Ventanas(), programa.global, *datos);
    RegistrarCopiarKdxComo(programa.ventanas, programa.global, motor);
    RegistrarObsDetPedComp(programa.ventanas, programa.global);
    RegistrarEstaRemisionEntra(programa.ventanas, programa.global);
    return datos;
}

void TRegistroCompras::Registrar(const TPrograma& programa) {
    RegistrarCatalogosCompras(programa.ventanas, programa.global, programa.datosAc);
    m_datos = std::make_unique<TDatosCompras>(programa.global, m_motor);
    RegistrarConfBaseCompra(programa.ventanas, programa.global, m_motor);
    // The rules must exist before the next line, whose window factory keeps a reference to them.
    // Holding them in a member lets them outlast each window opened from it.
    m_provisiones = std::make_unique<TReglasProvisionGastos>(programa.datosAc, programa.global);
    RegistrarProvisionGastos(programa.principal.Ventanas(), programa.global, programa.datosAc, *m_provisiones);
    RegistrarGenCausaGastos(programa.ventanas, programa.global);
    // Dropping this result would destroy the order data that the windows just registered refer to.
    m_pedidos = RegistrarPedidosCompras(programa, m_motor);
}

void TRegistroCompras::RegistrarVentanas(const TPrograma& programa, TGLobalAC& globalAC) {
    RegistrarCompras(programa.principal.Ventanas(), programa.global, globalAC, m_motor, *m_datos);
    RegistrarImpRangoCom(programa.ventanas, programa.global);
    // The coding rules are a part of m_datos and live exactly as long as it does.
    RegistrarCodificacionCompras(programa.ventanas, programa.global, m_datos->Codificacion);
    // The import of order lines the invoice window opens.
    RegistrarImportarArt(programa.ventanas, programa.global, m_motor, *m_datos);
    RegistrarImpArtxPed(programa.ventanas, programa.global, m_motor);
}

// The four windows work on the same rules object, so what one of them changes in it is there for
// the others.
void RegistrarCodificacionCompras(interaction::ModalWindows& ventanas, TGlobalC& global, TCodificacionCompras& reglas) {
    RegistrarDekardexAct(ventanas, global, reglas);
    RegistrarDekardexActComp(ventanas, global, reglas);
    RegistrarCopiarArtComo(ventanas, reglas);
    RegistrarDistriCostosAd(ventanas, global, reglas);
}
