#pragma once

class TDatosAc;
class TGlobalC;
class TModuloCatalogos;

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
