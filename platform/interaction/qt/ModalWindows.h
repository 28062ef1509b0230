#pragma once

#include "platform/interaction/Service.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

namespace interaction {

// The modal windows that non-window code opens by name: the selection list, the pickers, the
// start-up windows. The program registers each one at start-up.
class ModalWindows {
public:
    using Handler = std::function<ModalResult(const QVariantMap& arguments)>;

    void add(const QString& name, Handler handler);
    // A dialog created on first use and kept until the registry ends: prepared with the arguments
    // before each showing, its values collected when it closes.
    template <class Dialog>
    void addDialog(const QString& name, std::function<std::unique_ptr<Dialog>()> create,
                   std::function<void(Dialog&, const QVariantMap&)> prepare,
                   std::function<QVariantMap(Dialog&)> collect) {
        auto kept = std::make_shared<std::unique_ptr<Dialog>>();
        m_dialogs.insert(name, [kept, create]() -> QDialog* {
            if (!*kept)
                *kept = create();
            return kept->get();
        });
        add(name, [kept, create, prepare, collect](const QVariantMap& arguments) {
            if (!*kept)
                *kept = create();
            Dialog& dialog = **kept;
            if (prepare)
                prepare(dialog, arguments);
            ModalResult result;
            result.accepted = dialog.exec() == QDialog::Accepted;
            if (collect)
                result.values = collect(dialog);
            return result;
        });
    }

    bool contains(const QString& name) const { return m_handlers.contains(name); }
    // The names registered, in alphabetical order.
    QStringList names() const;
    // The dialog registered through addDialog under the name, created on first use and not shown;
    // nullptr for a name registered through add (a handler that builds its window as it shows it).
    QDialog* dialog(const QString& name) const;
    // std::invalid_argument for a name nothing was registered under.
    ModalResult show(const QString& name, const QVariantMap& arguments) const;

private:
    QHash<QString, Handler> m_handlers;
    QHash<QString, std::function<QDialog*()>> m_dialogs;
};

} // namespace interaction
