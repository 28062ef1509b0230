#include "platform/db/Client.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::Client::setRoot(QStringLiteral(BIENOR_TEST_FIREBIRD_ROOT));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
