/*
 * Registers the scripting windows by name in two groups: those the main program shows and those of
 * the event editor. The dialogs take their state from TGlobalC and the host, so both must live as
 * long as the registered factories. The editor and the evaluation window share one script
 * execution object.
 */
#include "scripting/U_RegistroScripting.h"

#include "scripting/U_AbrirEvento.h"
#include "scripting/U_EjecucionScript.h"
#include "scripting/U_EjecutarScript.h"
#include "scripting/U_EliminarEvento.h"
#include "scripting/U_Evaluar.h"
#include "scripting/U_FastScript.h"
#include "scripting/U_GuardarEvento.h"
#include "scripting/U_HostEventos.h"
#include "scripting/Zarn_FSMaestra.h"

#include "platform/interaction/qt/ModalWindows.h"

void RegistrarScripting(interaction::ModalWindows& ventanas, TGlobalC& global, THostEventos& host) {
    RegistrarFSMaestra(ventanas, global, host.EditorTabla());
    RegistrarEjecutarScript(ventanas, global);
}

void RegistrarEditorEventos(interaction::ModalWindows& ventanas, TGlobalC& global, THostEventos& host) {
    // One script object for the editor and its evaluation, kept as long as the registry.
    auto ejecucion = std::make_shared<TEjecucionScript>(host.Funciones(), &host.Dialogos(), host.UnidadGlobal());
    ventanas.addDialog<TFastScript>(
        QStringLiteral("TFastScript"),
        [&global, &host, ejecucion] { return std::make_unique<TFastScript>(global, *ejecucion, *host.UnidadGlobal()); },
        {}, {});
    RegistrarAbrirEvento(ventanas, global);
    RegistrarGuardarEvento(ventanas, global);
    RegistrarEliminarEvento(ventanas, global);
    // Evaluar gets a plain reference; the shared pointer captured by the TFastScript factory is
    // what keeps the object alive after this function returns.
    RegistrarEvaluar(ventanas, *ejecucion);
}
