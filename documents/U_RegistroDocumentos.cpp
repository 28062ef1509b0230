/*
 * Connects the document windows to the program by handing each registration function what its
 * window needs. Dialogs go to the modal window registry, the document windows to the main window's
 * own. Most document windows share the same posting engine and the one m_datos object, so they
 * work on the same datasets; this object must therefore outlive them.
 */
#include "documents/U_RegistroDocumentos.h"

#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "documents/U_Avaluo.h"
#include "documents/U_CambioEstimacion.h"
#include "documents/U_CambioUbica.h"
#include "documents/U_DeEntradaActComp.h"
#include "documents/U_Deterioro.h"
#include "documents/U_Encabezado.h"
#include "documents/U_Entradas.h"
#include "documents/U_Exclusiones.h"
#include "documents/U_ImpActasSalidas.h"
#include "documents/U_ImpArtxEnt.h"
#include "documents/U_ImportarArtEnt.h"
#include "documents/U_Novedad.h"
#include "documents/U_OpcFiltro.h"
#include "documents/U_Reintegros.h"
#include "documents/U_SaldosIniNIIF.h"
#include "documents/U_Salidas.h"
#include "documents/U_SalidasConfirma.h"
#include "documents/U_TipoNovedades.h"
#include "documents/U_TraslaBodegas.h"
#include "documents/U_TraslaComponentes.h"
#include "documents/U_Traslados.h"
#include "documents/U_cambiogrupocont.h"
#include "posting/U_GlobalAC.h"

// The engine is kept by reference and its address is also given to m_datos, so it must outlive
// this object.
TRegistroDocumentos::TRegistroDocumentos(TGlobalC& global, TGLobalAC& motor)
    : m_motor(motor), m_datos(global, &motor) {}

void TRegistroDocumentos::Registrar(const TPrograma& programa) {
    // The two registries are not interchangeable: `ventanas` takes the dialogs and `libres` the
    // free windows.
    interaction::ModalWindows& ventanas = programa.ventanas;
    TVentanas& libres = programa.principal.Ventanas();
    TGlobalC& global = programa.global;
    RegistrarEncabezado(ventanas, global, m_motor);
    RegistrarImpArtxEnt(ventanas, global);
    RegistrarTraslados(libres, global, m_motor, m_datos);
    RegistrarSalidasConfirma(libres, global, m_motor, m_datos);
    RegistrarEntradas(libres, global, m_motor, m_datos);
    RegistrarDeEntradaActComp(ventanas, global, m_datos);
    RegistrarExclusiones(libres, global, m_motor, m_datos);
    // Return to the warehouse.
    RegistrarReintegros(libres, global, m_motor, m_datos);
    // The asset card's rows follow a completed posting or reversal of a reclassification, a
    // transfer of components and NIIF opening balances.
    const auto refrescarMaterial = [programa] { programa.RefrescarMaterial(); };
    // The callback holds its own copy of `programa`, so the argument of Registrar need not live
    // on, but the objects that copy refers to must still exist when a posting calls it.
    RegistrarCambioGrupoCont(libres, global, m_motor, m_datos, refrescarMaterial);
    RegistrarTraslaComponentes(libres, global, m_motor, m_datos, refrescarMaterial);
    RegistrarSaldosIniNIIF(libres, global, m_motor, m_datos, refrescarMaterial);
    RegistrarTraslaBodegas(libres, global, m_motor, m_datos);
    RegistrarCambioUbica(libres, global, m_motor, m_datos);
    RegistrarDeterioro(libres, global, m_motor, m_datos);
    RegistrarCambioEstimacion(libres, global, m_motor, m_datos);
    RegistrarAvaluo(libres, global, m_motor, m_datos);
    // The novelty types and the novelties to an asset.
    RegistrarTipoNovedades(ventanas, global, m_datos.Novedades());
    // Works on the same Novedades() object as the novelty types above, and takes neither the
    // engine nor the whole of m_datos.
    RegistrarNovedad(libres, global, m_datos.Novedades());
    RegistrarSalidas(libres, global, m_motor, m_datos);
    RegistrarOpcFiltro(ventanas);
    RegistrarImportarArtEnt(ventanas, global);
    RegistrarImpActasSalidas(ventanas, global);
}
