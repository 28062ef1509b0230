/*
 * Writes the installation templates into a temporary folder and reads them back: the settings and
 * tables files as text, the databases through embedded-engine attachments. The version read from
 * the tables file is what the company databases are then compared with, so it has to be read
 * first. The second test writes no templates and compares the settings text alone, once without a
 * server and once with one.
 */
#include "schema/Structure.h"

#include "platform/db/Attachment.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testsupport;

namespace {

// A file that does not open fails the test but not the function, which then returns an empty text.
QString text(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

TEST(InstallationTemplates, AreWrittenIntoTheFolder) {
    TempFolder folder;
    // A file left from an earlier installation is replaced.
    QFile old(folder.file(QStringLiteral("ZARNLOG.LOG")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These bytes are no database, so ZARNLOG.LOG would not open below if the old file were still
    // there.
    old.write("viejo");
    old.close();

    const schema::TemplateOptions options{QString(), QString(), credentialsFor(Engine::Embedded)};
    schema::writeInstallationTemplates(folder.path(), options);

    // The settings name the folder's administration database and no server: the embedded engine.
    EXPECT_EQ(text(folder.file(QStringLiteral("ADMINBD.cop"))),
              QStringLiteral("RUTABD=") + folder.file(QStringLiteral("QUIBEL.gdb")) +
                  QStringLiteral("\nPREDETERMINADO=S\nADMINTER=N\nBLOQENTRADA=N\n"));
    // The tables file carries the structure version the company templates hold, so that a company
    // made from them opens without the question of a different version.
    QString version;
    // The value starts after the 8 characters of VERSION=, and trimming drops a carriage return
    // the split leaves.
    for (const QString& line : text(folder.file(QStringLiteral("TABLASBIENOR.inf"))).split(u'\n'))
        if (line.startsWith(QStringLiteral("VERSION=")))
            version = line.mid(8).trimmed();
    // An empty version would also match an empty value in the databases.
    EXPECT_FALSE(version.isEmpty()) << "no VERSION= line";
    for (const char* company : {"ACTIVOS.cop", "BIENORACT.GDB"}) {
        SCOPED_TRACE(company);
        db::Attachment a(folder.file(QString::fromLatin1(company)), credentialsFor(Engine::Embedded));
        a.open();
        EXPECT_EQ(a.scalar(QStringLiteral("SELECT CONTENIDO FROM VARIOS WHERE VARIAB = 'VERSION'")).toString(),
                  version);
    }

    // Each database file opens and holds its own tables.
    const std::pair<const char*, const char*> databases[] = {
        {"QUIBEL.cop", "SELECT COUNT(*) FROM PIENSA"},
        {"ACTIVOS.cop", "SELECT COUNT(*) FROM VARIOS WHERE VARIAB = 'VERSION'"},
        {"BIENORACT.GDB", "SELECT COUNT(*) FROM TERCEROS WHERE NIT = '00'"},
        {"ACTIVOS.LOG", "SELECT COUNT(*) + 1 FROM LogAudi"},
        {"ZARNLOG.LOG", "SELECT COUNT(*) + 1 FROM LogAudi"},
        {"ZARNLOG.gdb", "SELECT COUNT(*) + 1 FROM LogAudi"},
    };
    for (const auto& [file, probe] : databases) {
        SCOPED_TRACE(file);
        db::Attachment a(folder.file(QString::fromLatin1(file)), credentialsFor(Engine::Embedded));
        ASSERT_NO_THROW(a.open());
        // A log has to be empty: 0 rows plus 1 gives 1, while a result that converts to no number
        // would give 0. Comparing with a string_view compares the characters, not the pointers.
        EXPECT_EQ(a.scalar(QString::fromLatin1(probe)).toInt(), file == std::string_view("QUIBEL.cop") ? 0 : 1);
    }
}

TEST(InstallationTemplates, SettingsNameTheServerOnlyWhenThereIsOne) {
    EXPECT_EQ(schema::installationSettings(QStringLiteral("/opt/bienor"), {}),
              QStringLiteral("RUTABD=/opt/bienor/QUIBEL.gdb\nPREDETERMINADO=S\nADMINTER=N\nBLOQENTRADA=N\n"));
    EXPECT_EQ(
        schema::installationSettings(QStringLiteral("/opt/bienor"),
                                     {QStringLiteral("servidor"), QStringLiteral("/datos/QUIBEL.gdb"), {}}),
        QStringLiteral("SERVIDOR=servidor\nRUTABD=/datos/QUIBEL.gdb\nPREDETERMINADO=S\nADMINTER=N\nBLOQENTRADA=N\n"));
}

} // namespace
