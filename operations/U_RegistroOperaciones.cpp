/*
 * Creates the record rules of the physical counts and of the maintenance documents, then hands
 * them to the windows that work with them. The constructor builds both rule objects, so they are
 * already in place when Registrar runs. The programme and execution windows share one maintenance
 * object. The rules cannot be copied, so the windows work on these very objects, which have to
 * outlive them.
 */
#include "operations/U_RegistroOperaciones.h"

#include "operations/U_DatosRepMantenimiento.h"
#include "operations/U_DisenoEtiquetas.h"
#include "operations/U_EjecMantenimiento.h"
#include "operations/U_InsertaInvFisicoExcel.h"
#include "operations/U_InvFisico.h"
#include "operations/U_ProgMantenimiento.h"
#include "operations/U_ReglasInvFisico.h"
#include "operations/U_ReglasMantenimiento.h"
#include "operations/U_RepBarras2.h"
#include "operations/U_RepEjecMantenimiento.h"
#include "operations/U_RepInvFaltantes.h"
#include "operations/U_RepInvFisico.h"
#include "operations/U_RepInvFisico2.h"
#include "operations/U_RepLisArtBarras.h"
#include "operations/U_RepProgMantenimiento.h"

#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "app/U_Ventanas.h"

#include <QDate>

TRegistroOperaciones::TRegistroOperaciones(TGlobalC& global, TDatosAc& datosAc, TGLobalAC& motor)
    : m_motor(motor), m_reglasInvFisico(std::make_unique<TReglasInvFisico>(datosAc, global)),
      m_reglasMantenimiento(std::make_unique<TReglasMantenimiento>(datosAc, global)) {}

// Defaulted here and not in the header, because unique_ptr needs the complete rule types to delete
// them and the header only forward-declares them.
TRegistroOperaciones::~TRegistroOperaciones() = default;

void TRegistroOperaciones::Registrar(const TPrograma& programa) {
    RegistrarInvFisico(programa.principal.Ventanas(), programa.global, programa.datosAc, m_motor, *m_reglasInvFisico);
    RegistrarProgMantenimiento(programa.principal.Ventanas(), programa.global, programa.datosAc, m_motor,
                               *m_reglasMantenimiento);
    RegistrarRepInvFisico(programa.ventanas, programa.global);
    RegistrarRepInvFisico2(programa.ventanas, programa.global, programa.datosAc);
    RegistrarRepInvFaltantes(programa.ventanas, programa.global);
    RegistrarRepBarras2(programa.ventanas, programa.global);
    RegistrarEjecMantenimiento(programa.principal.Ventanas(), programa.global, programa.datosAc, m_motor,
                               *m_reglasMantenimiento);
    RegistrarRepProgMantenimiento(programa.ventanas, programa.global);
    RegistrarRepEjecMantenimiento(programa.ventanas, programa.global);
    // The lambda captures the global object by reference and nothing else of programa, so only
    // that object has to live on. The date is asked for on each run, so a run after midnight takes
    // the new day.
    programa.principal.Ventanas().RegistrarProceso(
        QStringLiteral("RecordatorioMantenimiento"),
        [&global = programa.global] { ImprimirRecordatorio(global, QDate::currentDate()); });
    RegistrarDisenoEtiquetas(programa.ventanas, programa.global);
    RegistrarRepLisArtBarras(programa.ventanas, programa.global);
    RegistrarInsertaInvFisicoExcel(programa.ventanas, programa.global);
}
