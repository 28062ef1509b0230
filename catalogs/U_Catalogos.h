#pragma once

class TDatosAc;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The catalogues of functional units, locations, asset groups, cost centres, administrative
// areas, document prefixes, equipment types, policy types and the life sheets' code lists and the constructions in
// progress with their report, each registered under its class name: the menu opens them and other windows use them as
// pickers.
void RegistrarCatalogosTablas(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc);
