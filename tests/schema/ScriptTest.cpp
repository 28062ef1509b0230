/*
 * Tests how script text is split into statements and where the scripts come from, without opening
 * a database. A table of cases drives one parameterised test that compares the text and starting
 * line of each statement with what splitScript returns. Other tests check that unfinished scripts
 * throw, that the scripts in the source folder equal the built-in ones, and that the structure
 * version is a date.
 */
#include "schema/Structure.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <cctype>

namespace {

struct SplitCase {
    const char* name;
    const char* script;
    // Statements are expected without their terminator and lines count from 1; the two lists run
    // in parallel, one line for each statement.
    std::vector<const char*> statements;
    std::vector<int> lines;
};

const SplitCase splitCases[] = {
    {"terminators",
     "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);",
     {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"},
     {1, 2}},
    {"semicolon in a literal", "INSERT INTO A VALUES ('a;b');", {"INSERT INTO A VALUES ('a;b')"}, {1}},
    {"doubled quote", "INSERT INTO A VALUES ('it''s; here');", {"INSERT INTO A VALUES ('it''s; here')"}, {1}},
    {"double-quoted literal of dialect 1", "INSERT INTO A VALUES (\"x;y\");", {"INSERT INTO A VALUES (\"x;y\")"}, {1}},
    {"comment marks inside a literal",
     "INSERT INTO A VALUES ('-- /* no');",
     {"INSERT INTO A VALUES ('-- /* no')"},
     {1}},
    {"line comment", "-- first; not a statement\nDROP TABLE A; -- trailing;\n", {"DROP TABLE A"}, {2}},
    {"block comment", "/* one;\n two; */\nDROP TABLE A;", {"DROP TABLE A"}, {3}},
    {"set term around a trigger",
     "SET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND^\nSET TERM ; ^\nCOMMIT;",
     {"CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND", "COMMIT"},
     {2, 7}},
    {"longer terminator",
     "set term !! ;\nSELECT 1 FROM RDB$DATABASE!!\nset term ; !!\n",
     {"SELECT 1 FROM RDB$DATABASE"},
     {2}},
    {"blank statements", " ;\n;\nCOMMIT;\n\n", {"COMMIT"}, {3}},
};

class SplitScript : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitScript, SplitsAsIsqlDoes) {
    const SplitCase& c = GetParam();
    const std::vector<schema::ScriptStatement> got = schema::splitScript(QString::fromUtf8(c.script));
    // The loop indexes both expected lists by the size of got, so a different count has to end the
    // test here.
    ASSERT_EQ(got.size(), c.statements.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].sql.toStdString(), c.statements[i]);
        EXPECT_EQ(got[i].line, c.lines[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitScript, ::testing::ValuesIn(splitCases), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in a test name: "set term around a
    // trigger" becomes set_term_around_a_trigger.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST(SplitScriptErrors, RefusesWhatIsqlCouldNotRun) {
    // An open literal, an open comment and a last statement without its terminator, in that order.
    const char* scripts[] = {
        "INSERT INTO A VALUES ('open);",
        "/* never closed; DROP TABLE A;",
        "CREATE TABLE A (X INTEGER);\nDROP TABLE A",
    };
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        EXPECT_THROW(schema::splitScript(QString::fromUtf8(s)), schema::ScriptError);
    }
}

TEST(StructureScripts, InstalledScriptsAreTheBuiltInOnes) {
    const QString folder = QStringLiteral(BIENOR_SOURCE_DIR) + QStringLiteral("/schema");
    for (auto d :
         {schema::Database::Company, schema::Database::Log, schema::Database::Admin, schema::Database::Accounting}) {
        SCOPED_TRACE(schema::scriptFileName(d).toStdString());
        EXPECT_EQ(schema::readScript(folder, d), schema::builtInScript(d));
    }
    // A folder without the script is an error; readScript does not fall back on the built-in text.
    EXPECT_THROW(schema::readScript(QStringLiteral("/nonexistent"), schema::Database::Log), schema::ScriptError);
}

TEST(StructureScripts, VersionIsADate) {
    const QString v = schema::structureVersion();
    EXPECT_EQ(v.size(), 8);
    EXPECT_TRUE(QDate::fromString(v, QStringLiteral("yyyyMMdd")).isValid()) << v.toStdString();
}

} // namespace
