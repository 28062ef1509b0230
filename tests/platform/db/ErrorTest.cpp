#include "platform/db/Error.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class ErrorCodesTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        m_path = m_folder.file(QStringLiteral("errores.fdb"));
        m_db = createDatabase(GetParam(), m_path);
        m_db->execute(QStringLiteral("CREATE TABLE TERCEROS (TERID INTEGER NOT NULL PRIMARY KEY, NIT VARCHAR(13), "
                                     "NITTRI VARCHAR(13))"));
        m_db->execute(QStringLiteral("CREATE UNIQUE INDEX IDX_TER_NITTRI ON TERCEROS (NITTRI)"));
        m_db->execute(QStringLiteral("CREATE TABLE SALAJUSTES (MATID INTEGER NOT NULL, ANO CHAR(4) NOT NULL, MES "
                                     "CHAR(2) NOT NULL, RESPONSABLE INTEGER REFERENCES TERCEROS (TERID), "
                                     "PRIMARY KEY (MATID, ANO, MES))"));
        m_db->execute(QStringLiteral("INSERT INTO TERCEROS VALUES (1, '00', '800')"));
        m_db->execute(QStringLiteral("INSERT INTO SALAJUSTES VALUES (1, '2024', '02', 1)"));
    }

    db::Error expectFailure(const QString& sql) {
        try {
            m_db->execute(sql);
        } catch (const db::Error& e) {
            return e;
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return db::Error(QString());
    }

    TempFolder m_folder;
    QString m_path;
    std::unique_ptr<db::Attachment> m_db;
};

TEST_P(ErrorCodesTest, DuplicatesAreUniqueViolations) {
    const db::Error index = expectFailure(QStringLiteral("INSERT INTO TERCEROS VALUES (2, '01', '800')"));
    EXPECT_TRUE(index.isUniqueViolation()) << index.what();
    EXPECT_FALSE(index.isForeignKeyViolation());
    EXPECT_TRUE(index.message().contains(QStringLiteral("IDX_TER_NITTRI"))) << "the server's own text is kept";
    const db::Error key = expectFailure(QStringLiteral("INSERT INTO SALAJUSTES VALUES (1, '2024', '02', 1)"));
    EXPECT_TRUE(key.isUniqueViolation()) << key.what();
}

TEST_P(ErrorCodesTest, ReferencedRowRefusesItsDelete) {
    const db::Error e = expectFailure(QStringLiteral("DELETE FROM TERCEROS WHERE TERID = 1"));
    EXPECT_TRUE(e.isForeignKeyViolation()) << e.what();
    EXPECT_FALSE(e.isUniqueViolation());
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")).toInt(), 1);
}

TEST_P(ErrorCodesTest, ConcurrentChangeIsAnUpdateConflict) {
    db::Attachment other(locationFor(GetParam(), m_path), credentialsFor(GetParam()));
    other.open();
    db::Transaction snapshot(other, db::Isolation::RepeatableRead);
    db::Statement read(other, QStringLiteral("SELECT NIT FROM TERCEROS WHERE TERID = 1"));
    read.execute(snapshot);
    ASSERT_TRUE(read.next());
    read.close();
    m_db->execute(QStringLiteral("UPDATE TERCEROS SET NIT = '02' WHERE TERID = 1"));
    db::Statement upd(other, QStringLiteral("UPDATE TERCEROS SET NIT = '03' WHERE TERID = 1"));
    try {
        upd.execute(snapshot);
        FAIL() << "the second change went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isUpdateConflict()) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ErrorCodesTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

} // namespace
