#include "scripting/U_RegistroScripting.h"

#include "scripting/U_HostEventos.h"
#include "scripting/Zarn_FSMaestra.h"

void RegistrarScripting(interaction::ModalWindows& ventanas, TGlobalC& global, THostEventos& host) {
    RegistrarFSMaestra(ventanas, global, host.EditorTabla());
}
