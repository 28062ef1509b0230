#include "platform/db/Client.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    // The window checks run on the X server whose display the file named here holds.
    if (const QString pantalla = qEnvironmentVariable("BIENOR_PANTALLA"); !pantalla.isEmpty()) {
        QFile archivo(pantalla);
        if (!archivo.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no X server: %s is missing\n", qPrintable(pantalla));
            return 1;
        }
        qputenv("DISPLAY", archivo.readAll().trimmed());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps its run-time files in the user's run-time folder; a machine without a desktop
    // session has none, and Qt would say so on every start, the build's listing of the tests
    // included.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString carpeta = QDir::tempPath() + QStringLiteral("/bienor-xdg-") + qEnvironmentVariable("USER");
        QDir().mkpath(carpeta);
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", carpeta.toLocal8Bit());
    }
    QApplication app(argc, argv);
    db::Client::setRoot(QStringLiteral(BIENOR_TEST_FIREBIRD_ROOT));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
