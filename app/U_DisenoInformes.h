#pragma once

#include <QString>

class TGlobalC;
class TVentanas;

namespace interaction {
class ModalWindows;
}

// The report designer, a modal window opened by name: the argument "archivo" names the layout it
// opens (a new layout on the page of an empty report when it is empty), "insertables" the
// variables and dataset fields it lists for insertion. Its file dialogs begin in the installation
// folder.
inline const QString kDisenadorInformes = QStringLiteral("DisenadorInformes");
void RegistrarDisenador(interaction::ModalWindows& ventanas, const TGlobalC& global);

// "Diseño de Informes FR3": the designer on a new layout and, once it is closed, the audit row
// "Abrir Diseñador de Informes".
void RegistrarDisenoInformes(TVentanas& ventanas, const TGlobalC& global);
