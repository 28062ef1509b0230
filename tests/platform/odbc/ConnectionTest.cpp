/*
 * Reads a small table through odbc::Connection and walks the rows it returns. The fixture creates
 * the NOMINA source that a test then connects to by name. Failures are expected as odbc::Error,
 * both from a bad query and from a connection that is not open.
 */
#include "platform/odbc/Connection.h"
#include "tests/support/FuenteOdbc.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class OdbcTest : public ::testing::Test {
protected:
    // Runs before each test. The rows cover an accented text, a whole number in a REAL column and
    // a NULL name.
    void SetUp() override {
        CrearFuenteOdbc(m_folder.path(), QStringLiteral("NOMINA"), QStringLiteral(BIENOR_ODBC_SQLITE),
                        "CREATE TABLE EMPLEADOS (CODIGO TEXT, NOMBRE TEXT, SUELDO REAL);"
                        "INSERT INTO EMPLEADOS VALUES ('E1', 'MUÑOZ', 1500.5);"
                        "INSERT INTO EMPLEADOS VALUES ('E2', 'PÉREZ', 2000);"
                        "INSERT INTO EMPLEADOS VALUES ('E3', NULL, 900.25);");
    }
    TempFolder m_folder;
};

TEST_F(OdbcTest, ASelectIsReadWholeAndWalkedBothWays) {
    odbc::Connection c;
    c.connect(QStringLiteral("NOMINA"), QStringLiteral("ana"), QStringLiteral("secreta"));
    ASSERT_TRUE(c.isConnected());
    data::Rows r = c.select(QStringLiteral("SELECT CODIGO, NOMBRE, SUELDO FROM EMPLEADOS ORDER BY CODIGO"));
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.columns(), (QStringList{"CODIGO", "NOMBRE", "SUELDO"}));
    // Rows start on the first record without a call to next(), and column() finds NOMBRE whatever
    // the case of the name asked for.
    EXPECT_EQ(r.value(r.column(u"nombre")).toString(), QStringLiteral("MUÑOZ"));
    EXPECT_DOUBLE_EQ(r.value(r.column(u"SUELDO")).toDouble(), 1500.5);
    r.last();
    EXPECT_TRUE(r.value(r.column(u"NOMBRE")).isNull());
    r.prior();
    EXPECT_EQ(r.value(r.column(u"NOMBRE")).toString(), QStringLiteral("PÉREZ"));
    r.next();
    // From the second of three rows, the first next() reaches the last one and this one passes
    // beyond it, which is when eof() becomes true.
    r.next();
    EXPECT_TRUE(r.eof());
    EXPECT_THROW(c.select(QStringLiteral("SELECT * FROM NINGUNA")), odbc::Error);
    c.disconnect();
    EXPECT_FALSE(c.isConnected());
    // A closed connection must raise the error even for a query that needs no table.
    EXPECT_THROW(c.select(QStringLiteral("SELECT 1")), odbc::Error);
}

// A failed connect() must leave the object reporting itself as not connected.
TEST_F(OdbcTest, AnUnknownSourceIsRefused) {
    odbc::Connection c;
    EXPECT_THROW(c.connect(QStringLiteral("NO_EXISTE"), QString(), QString()), odbc::Error);
    EXPECT_FALSE(c.isConnected());
}

} // namespace
