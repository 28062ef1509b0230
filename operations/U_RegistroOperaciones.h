#pragma once

#include <memory>

class TDatosAc;
class TGLobalAC;
class TGlobalC;
class TReglasInvFisico;
class TReglasMantenimiento;
struct TPrograma;

// The physical inventory in the program: the record rules of the physical counts and of the
// maintenance documents over the asset data module, created before their windows and kept until
// the windows are gone.
class TRegistroOperaciones {
public:
    TRegistroOperaciones(TGlobalC& global, TDatosAc& datosAc, TGLobalAC& motor);
    ~TRegistroOperaciones();
    TRegistroOperaciones(const TRegistroOperaciones&) = delete;
    TRegistroOperaciones& operator=(const TRegistroOperaciones&) = delete;

    // Registers the count window and the maintenance programme and execution windows among the main window's free
    // windows, the count and maintenance reports' dialogs and the pending-maintenance reminder among its processes.
    void Registrar(const TPrograma& programa);

private:
    TGLobalAC& m_motor;
    std::unique_ptr<TReglasInvFisico> m_reglasInvFisico;
    std::unique_ptr<TReglasMantenimiento> m_reglasMantenimiento;
};
