/*
 * Checks the kept template databases that createFromTemplate copies for the tests. The
 * parameterised fixture makes company databases in a temporary folder for the embedded engine and
 * for the server, and its test follows two copies and an overwrite to show that none carries over
 * changes from another. A separate test deletes the kept log database and expects the next copy to
 * rebuild it.
 */
#include "platform/db/Attachment.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testsupport;

namespace {

// The databases the tests copy instead of running the scripts.
class KeptDatabasesTest : public ::testing::TestWithParam<Engine> {
protected:
    std::unique_ptr<db::Attachment> company(const QString& name) {
        auto a =
            std::make_unique<db::Attachment>(locationFor(GetParam(), m_folder.file(name)), credentialsFor(GetParam()));
        createFromTemplate(*a, schema::Database::Company);
        return a;
    }
    // The connections made by company() are local to the test, so they are destroyed before this
    // folder, which goes with the fixture.
    TempFolder m_folder;
};

TEST_P(KeptDatabasesTest, EachCopyIsAFreshCompanyOfTheConnectionsUser) {
    auto first = company(QStringLiteral("UNO.GDB"));
    ASSERT_TRUE(first->isOpen());
    EXPECT_EQ(first->scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE NIT = '00'")).toInt(), 1)
        << "the script's system rows are there";
    EXPECT_EQ(first
                  ->scalar(QStringLiteral("SELECT RDB$OWNER_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                          "'TERCEROS'"))
                  .toString()
                  .trimmed(),
              credentialsFor(GetParam()).user.toUpper());
    EXPECT_EQ(first->scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 0);
    first->execute(QStringLiteral("INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('01', 'NORTE')"));
    first->close();

    auto second = company(QStringLiteral("DOS.GDB"));
    // The first copy held two rows here after its insert. Seeing 2 again would mean that the
    // change had reached the kept database.
    EXPECT_EQ(second->scalar(QStringLiteral("SELECT COUNT(*) FROM ZONAS")).toInt(), 1) << "only the system row";
    second->close();

    // A copy put where a database already is replaces it.
    auto again = company(QStringLiteral("UNO.GDB"));
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT COUNT(*) FROM ZONAS WHERE CODIGO = '01'")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, KeptDatabasesTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// A run of the suite started meanwhile may clear the kept databases: the next copy makes them again.
TEST(KeptDatabases, AMissingKeptDatabaseIsMadeAgain) {
    // Asking for the path first makes sure that the file exists, so the removal below has
    // something to remove.
    const QString kept = templateDatabase(schema::Database::Log, credentialsFor(Engine::Embedded));
    ASSERT_TRUE(QFile::remove(kept));
    TempFolder folder;
    db::Attachment log(folder.file(QStringLiteral("EMPRESA.LOG")), credentialsFor(Engine::Embedded));
    createFromTemplate(log, schema::Database::Log);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI")).toInt(), 0);
}

} // namespace
