#pragma once

#include "documents/U_DatosDocumentos.h"

class TGLobalAC;
class TGlobalC;
struct TPrograma;

// The movement documents in the program: their datasets with the rules they share, created before
// any document window and kept until the windows are gone.
class TRegistroDocumentos {
public:
    TRegistroDocumentos(TGlobalC& global, TGLobalAC& motor);

    // Registers the document windows among the main window's free windows, the novelties, the
    // header and filter dialogs and the imports and minutes of exits; a completed reclassification
    // refreshes the asset card's rows.
    void Registrar(const TPrograma& programa);

private:
    TGLobalAC& m_motor;
    TDatosDocumentos m_datos;
};
