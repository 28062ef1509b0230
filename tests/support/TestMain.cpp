#include "platform/db/Client.h"
#include "platform/db/Error.h"
#include "platform/interaction/RuntimeFolder.h"
#include "platform/interaction/ScriptedService.h"
#include "tests/support/EscritorioPrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Each line of a failure's engine text that its message does not hold is refused in every message
// shown by the double: the engine's own words never reach the user, whatever phrase they use.
void refuseEngineWords(const QString& engineText, const QString& message) {
    for (QString line : engineText.split(u'\n', Qt::SkipEmptyParts)) {
        while (line.startsWith(u'-'))
            line.remove(0, 1);
        line = line.trimmed();
        if (!message.contains(line))
            interaction::refuseInMessages(line);
    }
}

// Fails the test whose code showed a refused message, even where that code caught the refusal.
class RefusedMessages : public ::testing::Environment {
public:
    void TearDown() override {
        for (const QString& refusal : interaction::takeRefusedMessages())
            ADD_FAILURE() << refusal.toStdString();
    }
};

} // namespace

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
    interaction::provideRuntimeFolder();
    // Every test meets one desktop of its own, which opens text files with an editor and knows no
    // program for any other type, whatever the machine has installed: asking the machine's desktop
    // would tie the answers to what it holds and, on a loaded machine, to how long it takes.
    const testsupport::EscritorioPrueba escritorio(QStringLiteral("text/plain"));
    QApplication app(argc, argv);
    db::Client::setRoot(QStringLiteral(BIENOR_TEST_FIREBIRD_ROOT));
    db::setEngineFailureWatcher(refuseEngineWords);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RefusedMessages);
    return RUN_ALL_TESTS();
}
