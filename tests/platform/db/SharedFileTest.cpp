#include "platform/db/Attachment.h"
#include "platform/db/Attachments.h"
#include "platform/db/SharedMutexes.h"
#include "platform/db/Statement.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace testsupport;

namespace {

// Starts isql on the file through the embedded engine of our root folder.
bool Isql(QProcess& isql, const QString& path) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), firebirdRoot());
    isql.setProcessEnvironment(env);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("vrcvhx"), path});
    return isql.waitForStarted();
}

// Another program (isql) writes into the file this process holds open through the embedded
// engine, as the main program and the console do with a company database.
TEST(SharedFile, TwoProcessesOpenOneEmbeddedFile) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("compartida.fdb"));
    auto mine = createDatabase(Engine::Embedded, path);
    mine->execute(QStringLiteral("CREATE TABLE PIENSA (PIENSAID INTEGER, AUTOR VARCHAR(40))"));
    mine->execute(QStringLiteral("INSERT INTO PIENSA VALUES (1, ?)"), {QStringLiteral("Núñez")});

    QProcess isql;
    ASSERT_TRUE(Isql(isql, path));
    isql.write("INSERT INTO PIENSA VALUES (2, 'otro'); COMMIT; SELECT COUNT(*) FROM PIENSA;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(isql.readAllStandardOutput() + isql.readAllStandardError());
    EXPECT_EQ(isql.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("lock"))) << out.toStdString();

    EXPECT_EQ(mine->scalar(QStringLiteral("SELECT COUNT(*) FROM PIENSA")).toInt(), 2);
    EXPECT_EQ(mine->scalar(QStringLiteral("SELECT AUTOR FROM PIENSA WHERE PIENSAID = 1")).toString(),
              QStringLiteral("Núñez"));
}

// A program killed while it holds the mutex of the lock table that every program with the file
// open shares: the next program to open the file, and this one, go on working instead of waiting
// for ever for the dead one.
TEST(SharedFile, AProgramKilledHoldingTheLockTableLeavesTheOthersWorking) {
    ASSERT_TRUE(db::sharedMutexesRecover());
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("retenida.fdb"));
    auto mine = createDatabase(Engine::Embedded, path);
    mine->execute(QStringLiteral("CREATE TABLE PIENSA (PIENSAID INTEGER, AUTOR VARCHAR(40))"));
    mine->execute(QStringLiteral("INSERT INTO PIENSA VALUES (1, 'uno')"));

    QProcess muere;
    muere.start(QStringLiteral(BIENOR_BLOQUEO_HIJO), {QStringLiteral("retener"), path});
    ASSERT_TRUE(muere.waitForFinished(60000));
    ASSERT_EQ(muere.exitStatus(), QProcess::CrashExit) << muere.readAllStandardError().toStdString();
    ASSERT_TRUE(muere.readAllStandardOutput().contains("retenido"));

    QProcess sigue;
    sigue.start(QStringLiteral(BIENOR_BLOQUEO_HIJO), {QStringLiteral("escribir"), path});
    const bool termino = sigue.waitForFinished(60000);
    if (!termino) {
        sigue.kill();
        sigue.waitForFinished();
    }
    ASSERT_TRUE(termino) << "the next program waits for the lock the dead one held";
    EXPECT_EQ(sigue.exitCode(), 0) << sigue.readAllStandardError().toStdString();
    EXPECT_EQ(sigue.readAllStandardOutput().trimmed(), QByteArray("2"));
    mine->execute(QStringLiteral("INSERT INTO PIENSA VALUES (3, 'tres')"));
    EXPECT_EQ(mine->scalar(QStringLiteral("SELECT COUNT(*) FROM PIENSA")).toInt(), 3);
}

TEST(SharedFile, TwoAttachmentsInOneProcess) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("dos.fdb"));
    auto first = createDatabase(Engine::Embedded, path);
    first->execute(QStringLiteral("CREATE TABLE VARIOS (VARIAB VARCHAR(40) NOT NULL PRIMARY KEY, CONTENIDO "
                                  "VARCHAR(255))"));
    db::Attachment second(path, credentialsFor(Engine::Embedded));
    second.open();
    second.execute(QStringLiteral("INSERT INTO VARIOS VALUES ('GAF_EMPRESA', 'Alcaldía')"));
    EXPECT_EQ(first->scalar(QStringLiteral("SELECT CONTENIDO FROM VARIOS")).toString(), QStringLiteral("Alcaldía"));
}

// The other attachments of a database, counted by the engine: another attachment of this process
// and another program holding the file open count; the engine's own workers and the asking
// attachment do not.
void contarOtras(Engine engine) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("contadas.fdb"));
    auto mine = createDatabase(engine, path);
    EXPECT_EQ(db::otherAttachments(*mine), 0);
    {
        db::Attachment second(locationFor(engine, path), credentialsFor(engine));
        second.open();
        EXPECT_EQ(db::otherAttachments(*mine), 1);
        EXPECT_EQ(db::otherAttachments(second), 1);
    }
    EXPECT_EQ(db::otherAttachments(*mine), 0);
}

TEST(SharedFile, OtherAttachmentsOfTheEmbeddedEngine) {
    contarOtras(Engine::Embedded);
}

TEST(SharedFile, OtherAttachmentsThroughTheServer) {
    contarOtras(Engine::Server);
}

TEST(SharedFile, AnotherProcessHoldingTheFileIsCounted) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("otro.fdb"));
    auto mine = createDatabase(Engine::Embedded, path);
    QProcess isql;
    // isql attaches at its start and stays attached while it waits for its input.
    ASSERT_TRUE(Isql(isql, path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return db::otherAttachments(*mine) == 1; }, 30000));
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(60000));
    EXPECT_EQ(db::otherAttachments(*mine), 0);
}

} // namespace
