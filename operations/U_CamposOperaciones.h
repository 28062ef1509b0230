#pragma once

#include "app/U_TeclasDialogo.h"

#include <initializer_list>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

// What the operations windows share of their fields' rows and keys.
// A box with its button and label side by side, the row as high as the box; a label takes the
// row's free width.
QWidget* FilaCampos(QWidget* padre, std::initializer_list<QWidget*> widgets);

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
