// The administration console.
#include "platform/db/Client.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesmar"));
    db::Client::setDefaultRoot();
    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("Tesmar"));
    principal.show();
    return QApplication::exec();
}
