#pragma once

class TConsola;
class TDatos;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The console's windows that its code asks for by name, the shared ones it uses (selection list,
// company selection and list, preview, copies log, the login dialog) and its own, and the record
// rules of its data module. The program calls it once, before its start-up.
void RegistrarConsola(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos, TConsola& consola);
