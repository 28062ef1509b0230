#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Exceptions thrown from a window's slots, while a click is handled and while the event loop
// dispatches a timer, leave the program running, its window as it was, and each failure told in
// Spanish.
TEST(ApplicationTest, AnExceptionFromASlotIsToldAndTheProgramLivesOn) {
    QProcess hijo;
    hijo.start(QStringLiteral(BIENOR_BARRERA_HIJO), {});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    ASSERT_EQ(hijo.exitStatus(), QProcess::NormalExit) << hijo.readAllStandardError().toStdString();
    EXPECT_EQ(hijo.exitCode(), 0);
    const QString dicho = QString::fromUtf8(hijo.readAllStandardOutput());
    EXPECT_EQ(dicho, QStringLiteral("El texto tiene 16 caracteres y su campo admite a lo sumo 13.\n"
                                    "Ocurrió un error inesperado y la operación no se completó. La ventana queda como "
                                    "estaba; puede seguir trabajando.\n"
                                    "El texto tiene 16 caracteres y su campo admite a lo sumo 13.\n"
                                    "ventana visible, código 800\n"));
}

} // namespace
