#pragma once

class TGlobalC;
class THostEventos;

namespace interaction {
class ModalWindows;
}

// The custom events' windows the main program shows: the table editor that the editor functions
// open and the run-event dialog of the main menu.
void RegistrarScripting(interaction::ModalWindows& ventanas, TGlobalC& global, THostEventos& host);
