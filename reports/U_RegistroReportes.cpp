/*
 * Gathers the registration of the report windows in one place. TRegistroReportes::Registrar takes
 * the window registry and the global object out of the program structure and hands them to
 * RegistrarReportes, which passes them on to one registration function for each report header
 * included here. Nothing is stored and no result comes back. Dialogs such as TRepArtxRespons go on
 * using the global object at each click, so it must outlive the registered windows.
 */
#include "reports/U_RegistroReportes.h"

#include "app/U_RegistroAplicacion.h"
#include "reports/U_ImpInvxResponsable.h"
#include "reports/U_Informe05AAGR.h"
#include "reports/U_OpcFiltroInvResp.h"
#include "reports/U_RepACIngresosEgresosMov.h"
#include "reports/U_RepACMovMensual.h"
#include "reports/U_RepActAseg.h"
#include "reports/U_RepArtxRespons.h"
#include "reports/U_RepArtxServic.h"
#include "reports/U_RepBasArticulos.h"
#include "reports/U_RepComodato.h"
#include "reports/U_RepConfirmBajas.h"
#include "reports/U_RepContraloria.h"
#include "reports/U_RepCostoAcumXCC.h"
#include "reports/U_RepDepreciaciones.h"
#include "reports/U_RepDepreciadosTotalmente.h"
#include "reports/U_RepDeterioroXcc.h"
#include "reports/U_RepDevUbicacion.h"
#include "reports/U_RepEntraSalidaxCodContable.h"
#include "reports/U_RepEntradas.h"
#include "reports/U_RepExclusiones.h"
#include "reports/U_RepGarantiaAct.h"
#include "reports/U_RepHistBien.h"
#include "reports/U_RepHojaVida.h"
#include "reports/U_RepHojaVidaClase.h"
#include "reports/U_RepHojaVidaRecTec2.h"
#include "reports/U_RepInvSoftware.h"
#include "reports/U_RepListadoPersonalizado.h"
#include "reports/U_RepNovedades.h"
#include "reports/U_RepPazSalvo.h"
#include "reports/U_RepReclaBienes.h"
#include "reports/U_RepRelBajas.h"
#include "reports/U_RepRelBajasFechas.h"
#include "reports/U_RepResumenDepre.h"
#include "reports/U_RepResumenDepreGasto.h"
#include "reports/U_RepResumenDepreRango.h"
#include "reports/U_RepSIGA.h"
#include "reports/U_RepSalidas.h"
#include "reports/U_RepSeguros.h"
#include "reports/U_RepTraslados.h"
#include "reports/U_RepValorizacionDete.h"
#include "reports/U_RepVencimArmamento.h"
#include "reports/U_RepVencimSOATRTM.h"

// No call reads the result of another. A new report needs both its include above and its call
// here: with the include alone the program still builds, but this function leaves the window
// unregistered.
void RegistrarReportes(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarRepResumenDepre(ventanas, global);
    RegistrarRepResumenDepreRango(ventanas, global);
    RegistrarRepResumenDepreGasto(ventanas, global);
    RegistrarRepDeterioroXcc(ventanas, global);
    RegistrarRepDepreciadosTotalmente(ventanas, global);
    RegistrarRepDepreciaciones(ventanas, global);
    RegistrarRepCostoAcumXCC(ventanas, global);
    RegistrarRepContraloria(ventanas, global);
    RegistrarInforme05AAGR(ventanas, global);
    RegistrarRepSIGA(ventanas, global);
    RegistrarRepHistBien(ventanas, global);
    RegistrarRepSalidas(ventanas, global);
    RegistrarRepExclusiones(ventanas, global);
    RegistrarRepTraslados(ventanas, global);
    RegistrarRepValorizacionDete(ventanas, global);
    RegistrarRepEntradas(ventanas, global);
    RegistrarRepNovedades(ventanas, global);
    RegistrarRepACMovMensual(ventanas, global);
    RegistrarRepACIngresosEgresosMov(ventanas, global);
    RegistrarRepEntraSalidaxCodContable(ventanas, global);
    RegistrarRepBasArticulos(ventanas, global);
    RegistrarRepArtxServic(ventanas, global);
    // The function is spelled RepDevxUbica, while the header nearest to it in name is
    // U_RepDevUbicacion.h, so a search for one spelling misses the other.
    RegistrarRepDevxUbica(ventanas, global);
    RegistrarRepArtxRespons(ventanas, global);
    RegistrarRepPazSalvo(ventanas, global);
    // These two registrations take only the window registry. The filter window, for one, is built
    // from a parent alone and keeps just the option chosen, so it has no use for the global
    // object.
    RegistrarImpInvxResponsable(ventanas);
    RegistrarOpcFiltroInvResp(ventanas);
    RegistrarRepActAseg(ventanas, global);
    RegistrarRepGarantiaAct(ventanas, global);
    RegistrarRepConfirmBajas(ventanas, global);
    RegistrarRepVencimArmamento(ventanas, global);
    RegistrarRepVencimSOATRTM(ventanas, global);
    RegistrarRepRelBajas(ventanas, global);
    RegistrarRepComodato(ventanas, global);
    RegistrarRepRelBajasFechas(ventanas, global);
    RegistrarRepHojaVida(ventanas, global);
    RegistrarRepHojaVidaClase(ventanas, global);
    RegistrarRepHojaVidaRecTec2(ventanas, global);
    RegistrarRepInvSoftware(ventanas, global);
    RegistrarRepSeguros(ventanas, global);
    RegistrarRepReclaBienes(ventanas, global);
    RegistrarRepListadoPersonalizado(ventanas, global);
}

// Only unpacks the structure, so code that has a registry and a global object but no TPrograma can
// call RegistrarReportes directly.
void TRegistroReportes::Registrar(const TPrograma& programa) {
    RegistrarReportes(programa.ventanas, programa.global);
}
