#include "platform/db/Services.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>

using namespace testsupport;

namespace {

class ServicesTest : public ::testing::TestWithParam<Engine> {
protected:
    db::Services services() const {
        const QString server = GetParam() == Engine::Server ? serverPrefix() : QString();
        return db::Services(server, credentialsFor(GetParam()));
    }
    TempFolder m_folder;
};

TEST_P(ServicesTest, BackupThenRestoreIntoANewFile) {
    const QString source = m_folder.file(QStringLiteral("EMPRESA.GDB"));
    {
        auto a = createDatabase(GetParam(), source);
        a->execute(QStringLiteral("CREATE TABLE PIENSA (PIENSAID INTEGER, AUTOR VARCHAR(40))"));
        a->execute(QStringLiteral("INSERT INTO PIENSA VALUES (1, ?)"),
                   {QStringLiteral("Cervantes Saavedra, Miguel de")});
    }
    // A file whose writes were left to the system's cache.
    services().setForcedWrites(source, false);
    const QString backup = m_folder.file(QStringLiteral("EMPRESA.GBK"));
    QStringList lines;
    services().backup(source, backup, 0, true, [&](const QString& l) { lines << l; });
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_GT(lines.size(), 5) << "verbose output comes line by line";
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("PIENSA")));

    const QString restored = m_folder.file(QStringLiteral("EMPRESAREC-20231105-1430.GDB"));
    lines.clear();
    services().restore(backup, restored, 8192, 0, true, [&](const QString& l) { lines << l; });
    EXPECT_FALSE(lines.isEmpty());
    db::Attachment r(locationFor(GetParam(), restored), credentialsFor(GetParam()));
    r.open();
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT AUTOR FROM PIENSA")).toString(),
              QStringLiteral("Cervantes Saavedra, Miguel de"));
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1)
        << "a restored database waits for its writes";

    EXPECT_THROW(services().restore(backup, restored, 8192, 0, false, {}), db::Error)
        << "a restore never writes over an existing database";
}

TEST_P(ServicesTest, BackupOfAMissingDatabaseFails) {
    EXPECT_THROW(services().backup(m_folder.file(QStringLiteral("NOEXISTE.GDB")),
                                   m_folder.file(QStringLiteral("x.gbk")), 0, true, {}),
                 db::Error);
}

TEST_P(ServicesTest, ForcedWritesTurnOffAndOnAgain) {
    const QString path = m_folder.file(QStringLiteral("EMPRESA.GDB"));
    createDatabase(GetParam(), path);
    const auto forced = [&] {
        db::Attachment a(locationFor(GetParam(), path), credentialsFor(GetParam()));
        a.open();
        return a.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt();
    };
    ASSERT_EQ(forced(), 1) << "a new database waits for its writes";
    services().setForcedWrites(path, false);
    EXPECT_EQ(forced(), 0);
    services().setForcedWrites(path, true);
    EXPECT_EQ(forced(), 1);
    EXPECT_THROW(services().setForcedWrites(m_folder.file(QStringLiteral("NOEXISTE.GDB")), false), db::Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServicesTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

} // namespace

namespace {

TEST(ServicesValidation, AHealthyDatabaseValidates) {
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("SANA.GDB"));
    {
        auto a = testsupport::createDatabase(testsupport::Engine::Embedded, path);
        a->execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        a->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    }
    QStringList lines;
    db::Services(QString(), testsupport::credentialsFor(testsupport::Engine::Embedded))
        .validate(path, [&](const QString& l) { lines << l; });
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("error"), Qt::CaseInsensitive))
        << lines.join(u'\n').toStdString();
}

} // namespace
