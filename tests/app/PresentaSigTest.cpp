#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_PresentaSig.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "tests/app/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

TEST(PresentaSigTest, ShowsTheProgramDateAndReleaseAndAnyKeyClosesIt) {
    TDatosC datos;
    TGlobalC global(datos);
    interaction::ModalWindows ventanas;
    RegistrarPresentaSig(ventanas, global);
    const struct {
        const char* version;
        const char* lanzamiento;
    } casos[] = {{"2023", "A23"}, {"2019", "A19"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.version);
        global.VersionPrograma = QString::fromLatin1(c.version);
        bool visto = false;
        AlMostrarModal([&](QWidget& v) {
            visto = true;
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Bienvenidos"));
            EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("lblLanzamiento"))->text(),
                      QString::fromLatin1(c.lanzamiento));
            EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("lblFecha"))->text(),
                      TLib::FechaLetras(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date()));
            QTest::keyClick(&v, Qt::Key_X);
        });
        EXPECT_TRUE(ventanas.show(QStringLiteral("TPresentaSig"), {}).accepted);
        EXPECT_TRUE(visto);
    }
}

} // namespace
