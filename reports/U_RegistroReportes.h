#pragma once

class TGlobalC;
struct TPrograma;

namespace interaction {
class ModalWindows;
}

// Every report dialog of the depreciation and cost reports, under its class name.
void RegistrarReportes(interaction::ModalWindows& ventanas, TGlobalC& global);

// The depreciation and cost reports in the program. Their dialogs hold what they show while they
// are open, so the folder keeps no object of its own beyond the registrations.
class TRegistroReportes {
public:
    void Registrar(const TPrograma& programa);
};
