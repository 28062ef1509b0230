#pragma once

#include "catalogs/U_ModuloCatalogos.h"

class TDatosAc;
class TGlobalC;
class TMotorContable;
class TVentanas;
struct TPrograma;

namespace interaction {
class ModalWindows;
}

// The positions and the five classification catalogues of third parties.
void RegistrarCatalogosTerceros(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos);
// Every window of the catalogues, under its class name: over the rules of `catalogos` the chart of
// accounts, the third parties and the catalogues of RegistrarCatalogosTerceros; over the datasets of
// `datosAc` those of RegistrarCatalogosTablas and the services with their groups.
void RegistrarCatalogos(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos,
                        TDatosAc& datosAc);
// Registers "TfrmUnifTer" and "TfrmUnifServicio" in the main window's free windows.
void RegistrarUnificaciones(TVentanas& ventanas, TGlobalC& global, TDatosAc& datosAc);

// The catalogues in the program: created before any catalogue window, it installs the rules of the
// shared catalogue datasets and keeps them until it ends, after the windows.
class TRegistroCatalogos {
public:
    TRegistroCatalogos(TDatosC& datos, TGlobalC& global);

    // Registers the catalogue windows, the merge windows and the accounting groups with their
    // copy and cost-centre dialogs, whose checks read the posting engine's settings.
    void Registrar(const TPrograma& programa, const TMotorContable& motor);

private:
    TModuloCatalogos m_catalogos;
};
