/*
 * Checks how paths written for a Windows installation are turned into paths of this machine, using
 * strings alone and no files. One TRutas built on a fixed folder answers for its own folders, for
 * whole paths, for the user's work folder and for the log that goes with a database. Folders are
 * expected to end in a slash, so a file name can be appended to them directly. Joining and log
 * naming are static and need no installation.
 */
#include "app/U_Rutas.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class RutasTest : public testing::Test {
protected:
    // Built without the final slash, while inst carries one, so each comparison also shows that
    // the slash is added.
    TRutas rutas{QStringLiteral("/srv/Bienor Inst")};
    const QString inst = QStringLiteral("/srv/Bienor Inst/");
    const QString home = QDir::homePath() + QLatin1Char('/');
};

TEST_F(RutasTest, FoldersOfTheInstallation) {
    EXPECT_EQ(rutas.Instalacion(), inst);
    EXPECT_EQ(TRutas(QStringLiteral("/srv/Bienor Inst/")).Instalacion(), inst);
    // With no folder given, the installation is the current directory of the process.
    EXPECT_EQ(TRutas().Instalacion(), QDir::currentPath() + QLatin1Char('/'));
    EXPECT_EQ(rutas.Datos(), inst + QStringLiteral("datos/"));
    EXPECT_EQ(rutas.Copias(QString()), inst + QStringLiteral("datos/Copias/"));
    EXPECT_EQ(rutas.Copias(QStringLiteral("/mnt/Respaldos")), QStringLiteral("/mnt/Respaldos/"));
    // The backup folder in its Windows form gives the same result as an empty setting: the Copias
    // folder under datos.
    EXPECT_EQ(rutas.Copias(QStringLiteral("\\Corvana\\Dozaviv Izuvi\\Copias")), inst + QStringLiteral("datos/Copias/"));
}

TEST_F(RutasTest, WindowsPathsBecomeOursKeepingCase) {
    struct Caso {
        const char* ruta;
        QString esperado;
    };
    // The drive or server is dropped and known folders are matched whatever their case, while the
    // rest keeps its own. So "c:\datos zarn\Sub\Mixto.Gdb" loses "c:", its "datos zarn" becomes
    // datos/ and "Sub/Mixto.Gdb" follows unchanged. "Datos Zarnito" shows that a folder must match
    // by its whole name, and "C:\tempo" that other drive paths land under the home folder.
    const Caso casos[] = {
        {"ADMINBD.inf", inst + QStringLiteral("ADMINBD.inf")},
        {"Especificos\\MENU.txt", inst + QStringLiteral("Especificos/MENU.txt")},
        {"\\Datos Zarn\\ACTIVOS.gdb", inst + QStringLiteral("datos/ACTIVOS.gdb")},
        {"C:\\DATOS ZARN\\Empresa1.GDB", inst + QStringLiteral("datos/Empresa1.GDB")},
        {"c:\\datos zarn\\Sub\\Mixto.Gdb", inst + QStringLiteral("datos/Sub/Mixto.Gdb")},
        {"\\Datos Zarn", inst + QStringLiteral("datos/")},
        {"\\Datos Zarnito\\x.gdb", QStringLiteral("/Datos Zarnito/x.gdb")},
        {"\\\\SERVIDOR\\Corvana\\Dozaviv Izuvi\\Copias\\Copia Aut. X.ZIP",
         inst + QStringLiteral("datos/Copias/Copia Aut. X.ZIP")},
        {"\\\\SERVIDOR\\Corvana\\Dozaviv Izuvi\\Especificos", inst + QStringLiteral("Especificos")},
        {"C:\\tempo\\Errores.log", home + QStringLiteral("tempo/Errores.log")},
        {"/home/ana/Trabajo/Datos.GDB", QStringLiteral("/home/ana/Trabajo/Datos.GDB")},
        {"", QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ruta);
        EXPECT_EQ(rutas.Ruta(QString::fromLatin1(caso.ruta)), caso.esperado);
    }
}

TEST_F(RutasTest, WorkFolderDefaultsToHomeAndEndsInSlash) {
    EXPECT_EQ(rutas.Usuario(QString()), home);
    // The root of a drive leaves nothing once the drive is dropped, so it means the home folder,
    // just as an empty setting does.
    EXPECT_EQ(rutas.Usuario(QStringLiteral("C:\\")), home);
    EXPECT_EQ(rutas.Usuario(QStringLiteral("/tmp/Ana")), QStringLiteral("/tmp/Ana/"));
    EXPECT_EQ(rutas.Usuario(QStringLiteral("/tmp/Ana/")), QStringLiteral("/tmp/Ana/"));
    EXPECT_EQ(rutas.Usuario(QStringLiteral("D:\\Trabajo\\Ana")), home + QStringLiteral("Trabajo/Ana/"));
    EXPECT_EQ(rutas.Usuario(QStringLiteral("/tmp/Ana")) + QStringLiteral("advertencias.log"),
              QStringLiteral("/tmp/Ana/advertencias.log"));
}

TEST_F(RutasTest, JoinsWithOneSlash) {
    EXPECT_EQ(TRutas::Unir(QStringLiteral("/a/b"), QStringLiteral("c.txt")), QStringLiteral("/a/b/c.txt"));
    // A slash at the end of the first part and a backslash at the start of the second still give a
    // single slash.
    EXPECT_EQ(TRutas::Unir(QStringLiteral("/a/b/"), QStringLiteral("\\Sub\\C.txt")), QStringLiteral("/a/b/Sub/C.txt"));
    EXPECT_EQ(TRutas::ConBarraFinal(QStringLiteral("/a")), QStringLiteral("/a/"));
}

TEST_F(RutasTest, LogLocationComparesGdbExactly) {
    // Only an ending in capital ".GDB" is replaced by ".LOG"; the server name in front stays.
    EXPECT_EQ(TRutas::RutaLog(QStringLiteral("localhost:/datos/ACTIVOS.GDB")),
              QStringLiteral("localhost:/datos/ACTIVOS.LOG"));
    EXPECT_EQ(TRutas::RutaLog(QStringLiteral(" /datos/Empresa.GDB ")), QStringLiteral("/datos/Empresa.LOG"));
    // A lower case ".gdb" does not count as the ending, so ".LOG" is added after it.
    EXPECT_EQ(TRutas::RutaLog(QStringLiteral("/datos/Empresa.gdb")), QStringLiteral("/datos/Empresa.gdb.LOG"));
    EXPECT_EQ(TRutas::RutaLog(QStringLiteral("/datos/Empresa.FDB")), QStringLiteral("/datos/Empresa.FDB.LOG"));
}

} // namespace
