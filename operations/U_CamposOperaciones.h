#pragma once

#include "app/U_TeclasDialogo.h"

#include <optional>
#include <vector>

// What the operations windows share: the Return key (through the dialogs' keys) and the line
// search's steps.

// The lines a line search found, in their order, and the one shown; the previous and next buttons
// step through them.
class TCoincidencias {
public:
    // The ids found; the first becomes the one shown. False when there is none.
    bool Poner(std::vector<int> ids);
    // The id `paso` places from the one shown, which it becomes; none past either end or before a
    // search found any.
    std::optional<int> Paso(int paso);

private:
    std::vector<int> m_ids;
    int m_actual = -1;
};
