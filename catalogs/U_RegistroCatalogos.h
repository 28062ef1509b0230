#pragma once

class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The positions and the five classification catalogues of third parties.
void RegistrarCatalogosTerceros(interaction::ModalWindows& ventanas, TGlobalC& global);
