#pragma once

#include <QString>

// The user menu of the installation: the entries listed in Especificos/MENU.txt of the installation
// folder, each running a custom event, built into the main menu by TGlobalC.CargarMenuUsuario. A
// line is an entry when it holds exactly four ":", giving the program, the path of captions
// separated by ",", the kind ("SUB" for a submenu entry), the caption and the event.
namespace UMenuUsuario {

// The menu file's name inside the installation folder.
inline constexpr char16_t kArchivo[] = u"Especificos/MENU.txt";

// A caption as the entries compare it: every "&" and the surrounding blanks removed, in capitals.
QString Titulo(const QString& caption);

} // namespace UMenuUsuario
