#pragma once

class TDatosAc;
class TGlobalC;
class TMotorCompras;
class TMotorContable;
class TPrincipalAc;

namespace interaction {
class ModalWindows;
}

// What the program hands each folder's registration once the window registry exists: the state
// module, the asset data module, the main window (its free windows, processes and period header)
// and the registry of modal windows.
struct TPrograma {
    TGlobalC& global;
    TDatosAc& datosAc;
    TPrincipalAc& principal;
    interaction::ModalWindows& ventanas;

    // Refreshes the asset card's rows when its dataset is open.
    void RefrescarMaterial() const;
};

// Registers the windows of the application frame: selection lists and pickers, start-up and
// login windows, company and period selection, configuration, numbering, backups, templates and
// the preview; gives the document base form its spreadsheet export.
void RegistrarAplicacion(const TPrograma& programa, TMotorContable& contable, TMotorCompras& compras);
