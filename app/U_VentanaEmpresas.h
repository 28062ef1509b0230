#pragma once

#include <functional>

namespace UEmpresas {

// The field a refusal of the company rules sends the focus to.
enum class Campo { Ninguno, Codigo, Nombre, AnoFiscal, Archivo };

// What the window that edits TEmpresas gives its rules: where a refusal puts the focus (the list
// itself for Campo::Ninguno). Empty while no such window is open.
struct TVentanaEmpresas {
    std::function<void(Campo)> Enfocar;
};

} // namespace UEmpresas
