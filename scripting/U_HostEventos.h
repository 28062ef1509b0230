#pragma once

#include "scripting/U_DialogosScript.h"
#include "scripting/U_EditorTablaScript.h"
#include "scripting/U_EventosScript.h"
#include "scripting/U_FuncionesDatos.h"
#include "scripting/U_FuncionesExcel.h"
#include "scripting/U_FuncionesGenerales.h"
#include "scripting/U_FuncionesImpresion.h"
#include "scripting/U_FuncionesScript.h"

#include <memory>

class TGlobalC;

// The script host of the program: the function library with the bodies built so far, the
// dialogs over the interaction service and the event runner, given to the state module so that
// TGlobalC.EjecutarEvento runs the company's events.
class THostEventos {
public:
    explicit THostEventos(TGlobalC& global);
    ~THostEventos();
    THostEventos(const THostEventos&) = delete;
    THostEventos& operator=(const THostEventos&) = delete;

    TFuncionesScript& Funciones() noexcept { return m_funciones; }
    // The record rules of the table editor that the editor functions open.
    TEditorTablaScript& EditorTabla() noexcept { return m_editorTabla; }
    script::Host& Dialogos() noexcept { return m_dialogos; }
    // The unit every script reads after its own, where windows register the objects they give
    // scripts.
    const std::shared_ptr<script::Unit>& UnidadGlobal() const noexcept { return m_unidadGlobal; }

private:
    TGlobalC& m_global;
    std::shared_ptr<script::Unit> m_unidadGlobal;
    TFuncionesScript m_funciones;
    TFuncionesDatos m_funcionesDatos;
    TFuncionesGenerales m_funcionesGenerales;
    TFuncionesExcel m_funcionesExcel;
    TFuncionesImpresion m_funcionesImpresion;
    TDialogosScript m_dialogos;
    TEditorTablaScript m_editorTabla;
    TEventosScript m_eventos;
};
