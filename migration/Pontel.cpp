// The migration tool.
#include "platform/db/Client.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pontel"));
    db::Client::setDefaultRoot();
    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("Pontel"));
    principal.show();
    return QApplication::exec();
}
