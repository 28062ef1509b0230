#pragma once

#include <QString>

#include <span>
#include <vector>

class TDatos;

// The main program's menu as the menu window of the console shows it, and the storing of the
// menu access codes a user is given there (rows of DEUSUARIOS next to the operation codes).
namespace UMenusUsuario {

// An item of the tree, in menu order: its depth (0 for a top menu), caption and access code
// (empty for a top menu, a submenu header or an item that is never hidden).
struct TItem {
    int nivel;
    const char* titulo;
    const char* codigo;
};
std::span<const TItem> Arbol();

// A code of the tree and whether the user is to hold it.
struct TMarca {
    QString codigo;
    bool marcada;
};

// In the order given: a marked code the user lacks is granted, an unmarked code held is
// withdrawn, one bound statement each; then the user's codes are read again. A refused statement
// shows the database's text and stops the walk; the writes before it stay.
void Guardar(TDatos& datos, int usuid, const std::vector<TMarca>& marcas);

} // namespace UMenusUsuario
