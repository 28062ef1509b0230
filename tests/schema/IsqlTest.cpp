/*
 * Runs the four schema scripts through the isql-fb program, each against a new empty database, so
 * that they are proved with Firebird's own tool. Each round makes a database in a temporary
 * folder, starts isql as a child process, then judges its exit code and every line it printed. For
 * the company script it also opens the result and reads back two values.
 */
#include "schema/Structure.h"

#include "platform/db/Attachment.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

using namespace testsupport;

namespace {

// Each script, as shipped, runs in Firebird's own isql on an empty dialect-1 database.
TEST(IsqlRunsScripts, OnAnEmptyDatabaseWithoutAnError) {
    for (auto d :
         {schema::Database::Company, schema::Database::Log, schema::Database::Admin, schema::Database::Accounting}) {
        const QString script = QDir(sourceDir()).filePath(QStringLiteral("schema/") + schema::scriptFileName(d));
        SCOPED_TRACE(script.toStdString());
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("vacia.fdb"));
        // Closed at once, so that this process holds no connection while isql works on the file.
        createDatabase(Engine::Embedded, path)->close();

        QProcess isql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), firebirdRoot());
        isql.setProcessEnvironment(env);
        // With -b isql stops at the first failing statement instead of going on to the next, and
        // -ch UTF8 makes it read the script's accented letters as UTF-8.
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                    QStringLiteral("-u"), QStringLiteral("vrcvhx"), QStringLiteral("-i"), script, path});
        ASSERT_TRUE(isql.waitForStarted());
        ASSERT_TRUE(isql.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(isql.readAllStandardOutput() + isql.readAllStandardError());
        EXPECT_EQ(isql.exitCode(), 0) << out.toStdString();
        // Dialect 1 reports each DATE column with a warning; anything else is a fault.
        for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
            const QString l = line.trimmed();
            EXPECT_TRUE(l.endsWith(QStringLiteral("SQL warning code = 301")) ||
                        l.endsWith(QStringLiteral("DATE data type is now called TIMESTAMP")))
                << l.toStdString();
        }
        // The accented description shows that the script's text kept its encoding on the way
        // through isql.
        if (d == schema::Database::Company) {
            db::Attachment a(path, credentialsFor(Engine::Embedded));
            a.open();
            EXPECT_EQ(a.scalar(QStringLiteral("SELECT DESCRIPCION FROM OPERACION WHERE CODIGO = 'A08'")).toString(),
                      QStringLiteral("Códigos Contables"));
            EXPECT_EQ(a.scalar(QStringLiteral("SELECT CONTENIDO FROM VARIOS WHERE VARIAB = 'VERSION'")).toString(),
                      schema::structureVersion());
        }
    }
}

} // namespace
