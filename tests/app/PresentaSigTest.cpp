/*
 * Checks the welcome window and the about window: the texts they build from a version and a date,
 * and that a key press closes them, or for the welcome window a click as well. The date is passed
 * in, so the results do not depend on the day the tests run.
 */
#include "app/U_AcercaDeSig.h"
#include "app/U_PresentaSig.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

TEST(PresentaSigTest, ShowsTheDateVersionAndReleaseAndAnyKeyClosesIt) {
    TPresentaSig ventana(QStringLiteral("2023"), QDate(2024, 2, 9));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Bienvenidos"));
    EXPECT_EQ(ventana.lblFecha->text(), QStringLiteral("Febrero 9 de 2024"));
    EXPECT_EQ(ventana.lblVersion->text(), QStringLiteral("2023"));
    EXPECT_EQ(ventana.lblLiberacion->text(), QStringLiteral("A23"));
    // The release is "A" followed by the last two digits of the year, so 2019 gives A19.
    EXPECT_EQ(TPresentaSig::Liberacion(QStringLiteral("2019")), QStringLiteral("A19"));
    // exec() blocks, so the key is queued beforehand and is delivered once the dialog's own event
    // loop runs.
    QTimer::singleShot(0, &ventana, [&ventana] { QTest::keyClick(&ventana, Qt::Key_X); });
    EXPECT_EQ(ventana.exec(), QDialog::Accepted);
}

TEST(PresentaSigTest, AClickOnAnyOfItsTextsClosesIt) {
    TPresentaSig ventana(QStringLiteral("2023"), QDate(2024, 2, 9));
    // The click lands on a label inside the window, so it must still reach the code that closes
    // it.
    QTimer::singleShot(0, &ventana, [&ventana] { QTest::mouseClick(ventana.lblVersion, Qt::LeftButton); });
    EXPECT_EQ(ventana.exec(), QDialog::Accepted);
}

TEST(AcercaDeSigTest, ShowsTheVersionsAndReleaseAndAnyKeyClosesIt) {
    TAcercaDeSig ventana(QStringLiteral("2023"), QStringLiteral("20240115"), QDate(2024, 2, 9));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Acerca de..."));
    EXPECT_EQ(ventana.lblVersion->text(), QStringLiteral("2023"));
    EXPECT_EQ(ventana.lblVersionBase->text(), QStringLiteral("20240115"));
    EXPECT_EQ(ventana.lblLiberacion->text(), QStringLiteral("A19"));
    EXPECT_EQ(TAcercaDeSig::Liberacion(QStringLiteral("2020")), QStringLiteral("A20"));
    QTimer::singleShot(0, &ventana, [&ventana] { QTest::keyClick(&ventana, Qt::Key_Space); });
    EXPECT_EQ(ventana.exec(), QDialog::Accepted);
}

} // namespace
