#pragma once

class TGlobalC;
class THostEventos;

namespace interaction {
class ModalWindows;
}

// The custom events' windows the main program shows: the table editor that the editor functions
// open and the run-event dialog of the main menu.
void RegistrarScripting(interaction::ModalWindows& ventanas, TGlobalC& global, THostEventos& host);

// The event editor "TFastScript" and its dialogs ("TAbrirEvento", "TGuardarEvento", "TEvaluar",
// "TEliminarEvento"), for the console's audit menu; the editor runs with the host's library,
// dialogs and global unit.
void RegistrarEditorEventos(interaction::ModalWindows& ventanas, TGlobalC& global, THostEventos& host);
