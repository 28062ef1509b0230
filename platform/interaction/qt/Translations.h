#pragma once

class QCoreApplication;

namespace interaction {

// Loads Qt's own Spanish texts (standard buttons, file dialogs, context menus of the boxes) into
// the program, from Qt's translations folder. Returns false when they are not installed; the
// program then shows Qt's texts in English and goes on.
bool installSpanishTranslations(QCoreApplication& app);

} // namespace interaction
