#include "platform/interaction/qt/Application.h"

#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QtDebug>

#include <exception>
#include <stdexcept>

namespace interaction {
namespace {
const QString kUnexpected = QStringLiteral("Ocurrió un error inesperado y la operación no se completó. La ventana "
                                           "queda como estaba; puede seguir trabajando.");

void tell(const QString& text) {
    try {
        service().error(text);
    } catch (const std::exception& e) {
        // No service to tell through, or the telling failed: the log keeps it.
        qCritical().noquote() << text << '\n' << e.what();
    }
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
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
