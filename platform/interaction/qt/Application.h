#pragma once

#include <QApplication>

namespace interaction {

// The application object of the three programs. Every event the loop dispatches passes through
// its barrier: an exception thrown by a slot, a rule, a look-up or a dataset event while handling
// it never ends the program. The barrier tells the user through the interaction service, in
// Spanish, and the event counts as handled; the window stays as the failed action left it. A
// dialog made without a parent opens in front of the program's windows (ownerOfDialog).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The window a dialog about to show without a parent is kept in front of: the active window, else
// the first shown plain top-level window (not a dialog, a tool or the progress window); nullptr
// for a widget that is not such a dialog, or when there is none.
QWidget* ownerOfDialog(const QWidget* dialog);

// The text the barrier shows for an exception that reached it: a database failure's message, a
// generic Spanish text for anything else (whose own words go to the program's log).
QString failureText(std::exception_ptr failure);

} // namespace interaction
