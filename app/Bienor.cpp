// The main program.
#include "platform/db/Client.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bienor"));
    db::Client::setDefaultRoot();
    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("Bienor"));
    principal.show();
    return QApplication::exec();
}
