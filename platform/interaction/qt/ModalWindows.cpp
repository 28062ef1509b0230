/*
 * Keeps handlers and kept dialogs in two tables under the same names; showing uses the first,
 * while looking a dialog up without showing it uses the second and may create it.
 */
#include "platform/interaction/qt/ModalWindows.h"

#include <stdexcept>

namespace interaction {

void ModalWindows::add(const QString& name, Handler handler) {
    // Registering a name again replaces its earlier handler.
    m_handlers.insert(name, std::move(handler));
}

QStringList ModalWindows::names() const {
    QStringList names = m_handlers.keys();
    names.sort();
    return names;
}

QDialog* ModalWindows::dialog(const QString& name) const {
    const auto it = m_dialogs.constFind(name);
    return it == m_dialogs.cend() ? nullptr : (*it)();
}

ModalResult ModalWindows::show(const QString& name, const QVariantMap& arguments) const {
    const auto it = m_handlers.constFind(name);
    if (it == m_handlers.cend())
        throw std::invalid_argument("no modal window registered as " + name.toStdString());
    return (*it)(arguments);
}

} // namespace interaction
