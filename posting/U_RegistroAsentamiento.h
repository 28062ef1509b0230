#pragma once

#include "posting/U_GlobalAC.h"

#include <memory>

class TArticulosNegativos;
class TAsentarPendientes;
class TComprobanteDepreciacion;
class TDepreciacionProduccion;
class TGlobalC;
class TRegeneracion;
struct TPrograma;

// The posting engine, the depreciation and the month end in the program. Created before the main
// window, which is handed the engine: it gives the state module its voucher postings and creates
// the production dialog's list. Its month-end rules, which refresh the main window, are created
// when it registers; all are kept until it ends, after the windows that show them.
class TRegistroAsentamiento {
public:
    explicit TRegistroAsentamiento(TGlobalC& global);
    ~TRegistroAsentamiento();
    TRegistroAsentamiento(const TRegistroAsentamiento&) = delete;
    TRegistroAsentamiento& operator=(const TRegistroAsentamiento&) = delete;

    TGLobalAC& Motor() noexcept { return m_motor; }

    // Registers the depreciation dialogs and processes, the recalculations, the month end (creation,
    // reopening, the lock with its voucher dialog), the batch posting, the voucher regeneration and
    // the month-end processes of inflation, automatic entries and negative net values.
    void Registrar(const TPrograma& programa);

private:
    TGlobalC& m_global;
    TGLobalAC m_motor;
    std::unique_ptr<TDepreciacionProduccion> m_produccion;
    std::unique_ptr<TComprobanteDepreciacion> m_comprobante;
    std::unique_ptr<TAsentarPendientes> m_pendientes;
    std::unique_ptr<TRegeneracion> m_regeneracion;
    std::unique_ptr<TArticulosNegativos> m_negativos;
};
