/*
 * Connects the posting engine to the program: it registers processes by name and dialogs with
 * their rule objects, so that the main window can start them later. The constructor sets up the
 * engine and the state module's postings; Registrar then creates the remaining rule objects and
 * registers everything. The registered functions refer to members of this object, so it must
 * outlive them.
 */
#include "posting/U_RegistroAsentamiento.h"

#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "platform/interaction/Service.h"
#include "posting/U_AjusteInflacion.h"
#include "posting/U_ArticulosNegativos.h"
#include "posting/U_AsentarPendientes.h"
#include "posting/U_Asientos.h"
#include "posting/U_CierrePeriodo.h"
#include "posting/U_CompArtNeg.h"
#include "posting/U_ComprobanDepre.h"
#include "posting/U_DepreciacionLineal.h"
#include "posting/U_DepreciacionNoLineal.h"
#include "posting/U_DepreciacionProduccion.h"
#include "posting/U_EntradasAutomaticas.h"
#include "posting/U_Pendientes.h"
#include "posting/U_RecalcularMovimientos.h"
#include "posting/U_RecalcularSaldos.h"
#include "posting/U_Regeneracion.h"
#include "posting/U_RegenerarCom.h"

// m_produccion is given m_motor, so the engine has to come first among the members.
TRegistroAsentamiento::TRegistroAsentamiento(TGlobalC& global)
    : m_global(global), m_motor(global), m_produccion(std::make_unique<TDepreciacionProduccion>(global, m_motor)) {
    // The voucher postings the state module offers, whose bodies are the posting engine's.
    ConectarAsientos(global);
}

// Defined here because destroying the unique_ptr members needs their complete types, which the
// includes above supply.
TRegistroAsentamiento::~TRegistroAsentamiento() = default;

void TRegistroAsentamiento::Registrar(const TPrograma& programa) {
    // These local references let the functions below capture the objects themselves instead of
    // `this`; such captures stay valid after Registrar returns.
    TGlobalC& global = m_global;
    TGLobalAC& motor = m_motor;
    TPrincipalAc& principal = programa.principal;
    TVentanas& procesos = principal.Ventanas();
    const auto proceso = [&procesos](const char* nombre, std::function<void()> cuerpo) {
        procesos.RegistrarProceso(QString::fromLatin1(nombre), std::move(cuerpo));
    };

    RegistrarDepreciacionNoLineal(programa.ventanas, *m_produccion);
    proceso("RecalcularMovimientos", [&global, &motor] { RecalcularMovimientos(global, motor); });
    proceso("RecalcularSaldos", [&global, &motor] { RecalcularSaldos(global, motor); });
    proceso("DepreciacionLineal", [&global, &motor] { DepreciacionLineal(global, motor); });
    proceso("DepreciacionOtrosMetodos", [&global, &motor] { DepreciacionOtrosMetodos(global, motor); });

    // The month end: creation, reopening, and the lock with its voucher dialog.
    const TRefrescarPeriodo refrescar = [&principal] {
        principal.MostrarPeriodo();
        principal.ReactivarDocumentos();
    };
    // Kept in a member because the dialog and two processes below all work on this one object. A
    // second call to Registrar would replace it under the functions already registered.
    m_comprobante = std::make_unique<TComprobanteDepreciacion>(global, TGeneradoresComprobante::DelMotor(motor));
    TComprobanteDepreciacion& comprobante = *m_comprobante;
    RegistrarComprobanDepre(programa.ventanas, comprobante);
    // Passed on as a callback, so the month-end process decides when the voucher dialog opens. The
    // main window is activated again once showModal returns.
    const auto mostrarComprobante = [&principal] {
        interaction::service().showModal(QStringLiteral("Tcomprodepre"));
        principal.activateWindow();
    };
    // `refrescar` is a local variable, so it is captured by copy; a reference would dangle by the
    // time the process runs.
    proceso("CrearPeriodo", [&global, &motor, refrescar] { CrearPeriodo(global, motor, refrescar); });
    proceso("DesbloquearPeriodo", [&global, &motor, refrescar] { DesbloquearPeriodo(global, motor, refrescar); });
    proceso("BloquearPeriodo", [&global, &motor, &comprobante, mostrarComprobante, refrescar] {
        BloquearPeriodo(global, motor, comprobante, mostrarComprobante, refrescar);
    });
    proceso("ComprobanteDepreciacionTotal", [&global, &motor, &comprobante, mostrarComprobante] {
        ComprobanteDepreciacionTotal(global, motor, comprobante, mostrarComprobante);
    });

    // The batch posting and the voucher regeneration.
    m_pendientes =
        std::make_unique<TAsentarPendientes>(global, motor,
                                             TRefrescoPendientes{[programa] { programa.RefrescarMaterial(); },
                                                                 [&principal] { principal.ReactivarDocumentos(); }});
    // Each rule object must exist before its dialog is registered, since the registration
    // dereferences the pointer at once.
    RegistrarPendientes(programa.ventanas, *m_pendientes);
    // This constructor loads the standard list of document kinds, whose builders call m_motor.
    m_regeneracion = std::make_unique<TRegeneracion>(global, motor);
    RegistrarRegenerarCom(programa.ventanas, *m_regeneracion);

    // The month-end processes of inflation, automatic entries and negative net values.
    proceso("AjusteInflacion", [&global, &motor] { AjusteInflacion(global, motor); });
    proceso("GenerarEntradasAutomaticas", [&global, &motor] { GenerarEntradasAutomaticas(global, motor); });
    // Negative net values get no named process here; their rules are reached through the dialog
    // registered next.
    m_negativos = std::make_unique<TArticulosNegativos>(global, motor);
    RegistrarCompArtNeg(programa.ventanas, *m_negativos);
}
