/*
 * Owns the asset card's entry list and the rule objects, and registers the asset dialogs and the
 * card with the program. The constructor creates them all, so Registrar can hand them out by
 * reference; they stay owned here.
 */
#include "register/U_RegistroActivos.h"

#include "app/U_DatosAc.h"
#include "app/U_RegistroAplicacion.h"
#include "register/U_DialogosBien.h"
#include "register/U_EntradasBien.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_HojaVidaPC.h"
#include "register/U_Imagenes.h"
#include "register/U_Material.h"
#include "register/U_OperacionesMaterial.h"
#include "register/U_RegistroFichas.h"
#include "register/U_ReglasFicha.h"
#include "register/U_ReglasHojaVida.h"
#include "register/U_ReglasImagen.h"
#include "register/U_ReglasMaterial.h"

TRegistroActivos::TRegistroActivos(TGlobalC& global, TDatosAc& datosAc)
    : m_entradas(std::make_unique<TEntradasMaterial>()),
      m_reglasMaterial(std::make_unique<TReglasMaterial>(datosAc, global)),
      m_reglasImagen(std::make_unique<TReglasImagen>(datosAc, global)),
      m_reglasHojaVida(std::make_unique<TReglasHojaVidaPC>(global, datosAc)) {}

// Defined in this file because unique_ptr needs the complete types to delete them, and the header
// only declares them.
TRegistroActivos::~TRegistroActivos() = default;

// The entry list is filled step by step between the window registrations, so moving a call can
// change the order of the card's entries.
void TRegistroActivos::Registrar(const TPrograma& programa, const TGLobalAC& motor) {
    interaction::ModalWindows& ventanas = programa.ventanas;
    TGlobalC& global = programa.global;
    TDatosAc& datosAc = programa.datosAc;
    const TBienTarjeta tarjeta{datosAc.TMaterial, datosAc.QSalajustes};
    RegistrarDialogosBien(ventanas, global, tarjeta);
    RegistrarEntradasBien(*m_entradas, tarjeta);
    RegistrarFichasMaterial(ventanas, global, datosAc);
    UFicha::RegistrarEntradas(*m_entradas);
    RegistrarImagenes(ventanas, global, datosAc, *m_reglasImagen);
    RegistrarEntradaImagenes(*m_entradas);
    RegistrarHojaVidaPC(ventanas, global, datosAc, *m_reglasHojaVida);
    RegistrarOperacionesMaterial(*m_entradas, motor);
    // Comes last, once the four calls above that take m_entradas have had their turn.
    RegistrarMaterial(ventanas, global, datosAc, *m_entradas, *m_reglasMaterial);
}
