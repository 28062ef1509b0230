#pragma once

namespace interaction {
class ModalWindows;
}

// The preview of the program's reports (kVistaPrevia, U_Reporte) as a modal window: a failure of
// its print or export reaches the user with the engine's message.
void RegistrarVistaPrevia(interaction::ModalWindows& ventanas);
