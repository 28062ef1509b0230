#include "platform/interaction/qt/Application.h"
#include "platform/interaction/qt/ProgressWindow.h"

#include <QDialog>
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

// A dialog made without a parent is kept in front of the window the user works in, never of the
// progress window; a dialog that has a parent, or a widget that is no dialog, is left alone.
TEST(ApplicationTest, ADialogWithoutParentIsKeptInFrontOfTheWindowInUse) {
    interaction::ProgressWindow progreso;
    progreso.start(QStringLiteral("Importando"), QStringLiteral("Un momento..."), 3);
    QDialog huerfano;
    EXPECT_EQ(interaction::ownerOfDialog(&huerfano), nullptr) << "only the progress window shows";
    QWidget principal;
    principal.show();
    QDialog hijo(&principal);
    QWidget suelto;
    const struct {
        const char* caso;
        const QWidget* ventana;
        const QWidget* duena;
    } casos[] = {{"a dialog without parent", &huerfano, &principal},
                 {"a dialog with a parent", &hijo, nullptr},
                 {"a widget that is no dialog", &suelto, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(interaction::ownerOfDialog(c.ventana), c.duena);
    }
    progreso.finish();
}

} // namespace
