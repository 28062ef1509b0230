/*
 * Wraps event dispatch so that an exception leaving an event handler becomes an error box instead
 * of unwinding through the event loop. Before a show event is delivered, a dialog without a parent
 * is tied to an owner window, so that it does not open behind the others. A caught exception is
 * turned into text first and then told through the current service, or logged when that fails.
 */
#include "platform/interaction/qt/Application.h"

#include "platform/db/Error.h"
#include "platform/interaction/RuntimeFolder.h"
#include "platform/interaction/Service.h"

#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QtDebug>

#include <exception>
#include <stdexcept>

namespace interaction {
namespace {
const QString kUnexpected = QStringLiteral("Ocurrió un error inesperado y la operación no se completó. La ventana "
                                           "queda como estaba; puede seguir trabajando.");

// The dialog is shown above its owner and given the focus once it is up.
void keepInFront(QWidget* dialog) {
    QWidget* owner = ownerOfDialog(dialog);
    if (!owner)
        return;
    // Asking for the id creates the native window; without it windowHandle() could still be null
    // here, before the first showing.
    dialog->winId();
    if (QWindow* handle = dialog->windowHandle(); handle && owner->window()->windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
    // The zero timer runs after the show event has been handled, when there is a window to raise;
    // the dialog as context cancels it if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->raise();
        dialog->activateWindow();
    });
}

void tell(const QString& text) {
    try {
        service().error(text);
    } catch (const std::exception& e) {
        // No service to tell through, or the telling failed: the log keeps it.
        qCritical().noquote() << text << '\n' << e.what();
    }
}
} // namespace

// The comma expression runs provideRuntimeFolder() before the QApplication constructor starts.
Application::Application(int& argc, char** argv) : QApplication((provideRuntimeFolder(), argc), argv) {}

QWidget* ownerOfDialog(const QWidget* dialog) {
    if (!qobject_cast<const QDialog*>(dialog) || !dialog->isWindow() || dialog->parentWidget())
        return nullptr;
    if (const QWindow* handle = dialog->windowHandle(); handle && handle->transientParent())
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    // A plain QWidget with the Qt::Dialog type, as the progress window is, fails both tests and so
    // never becomes an owner.
    if (active && active != dialog && active->isVisible() &&
        (qobject_cast<QDialog*>(active) || active->windowType() == Qt::Window))
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != dialog && top->isVisible() && top->windowType() == Qt::Window && !qobject_cast<QDialog*>(top))
            return top;
    return nullptr;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Show && receiver->isWidgetType())
        keepInFront(static_cast<QWidget*>(receiver));
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        tell(failureText(std::current_exception()));
        return true;
    }
}

QString failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const db::Error& e) {
        // A database error keeps its own message; bad_alloc must precede std::exception, its base,
        // or its text would never be chosen.
        return e.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("No hay memoria suficiente para completar la operación. Cierre otras ventanas o "
                              "programas e intente de nuevo.");
    } catch (const std::exception& e) {
        qWarning().noquote() << "Excepción no atendida:" << e.what();
        return kUnexpected;
    } catch (...) {
        qWarning().noquote() << "Excepción no atendida de un tipo desconocido";
        return kUnexpected;
    }
}

} // namespace interaction
