#pragma once

#include <QString>

namespace interaction {
class View;
}

// The refusal of a save: its warning, the focus in the box at fault (when a form is open), the post
// stopped.
[[noreturn]] void RechazarEn(interaction::View* vista, const QString& mensaje, const QString& caja);
