/*
 * Exercises the database layer against a real engine: values bound and read back, generated ids,
 * commit and rollback, lock waits, text refused before it is stored, and logins. The parameterised
 * tests run once on the embedded engine and once on the server, each on a new database holding a
 * single table, TRANSA. Most write through a statement or a transaction and then read with
 * scalar(), outside that transaction, so they see only what was really committed. The last two
 * tests need no fixture: one logs in with a wrong password and the other only classifies location
 * strings.
 */
#include "platform/db/Attachment.h"
#include "platform/db/Blob.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRefused.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace testsupport;

namespace {

class DatabaseTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        // The engine comes from the test parameter, so the same table, generator and trigger are
        // built on both.
        m_db = createDatabase(GetParam(), m_folder.file(QStringLiteral("prueba.fdb")));
        m_db->execute(QStringLiteral("CREATE TABLE TRANSA (TRANSAID INTEGER NOT NULL PRIMARY KEY, "
                                     "CODIGO VARCHAR(10), FIJO CHAR(4), DETALLE VARCHAR(2000), VALOR DOUBLE PRECISION, "
                                     "CANT SMALLINT, FECHA DATE, NOTA BLOB SUB_TYPE 1, FOTO BLOB SUB_TYPE 0)"));
        m_db->execute(QStringLiteral("CREATE GENERATOR TRANSAID_GEN"));
        // The trigger draws a number only when the insert gives no id. An insert with an explicit
        // TRANSAID keeps it and leaves the generator where it was.
        m_db->execute(QStringLiteral("CREATE TRIGGER TRANSA_BI FOR TRANSA BEFORE INSERT AS BEGIN "
                                     "IF (NEW.TRANSAID IS NULL) THEN NEW.TRANSAID = GEN_ID(TRANSAID_GEN, 1); END"));
    }

    // Declared before m_db so that it is destroyed after it: the attachment is closed before the
    // folder holding its file goes away.
    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db;
};

TEST_P(DatabaseTest, ValuesOfEveryKindRoundTrip) {
    const QString accented = QStringLiteral("Año Señor Ñandú ¿Qué? €");
    // 1990 plus 5 accented letters gives 1995 characters, just under the column's 2000, so a long
    // value that also needs character conversion must come back whole.
    const QString longText = QString(1990, u'x') + QStringLiteral("ÁÉÍÓÚ");
    // The DATE column is expected to keep the time of day too, down to the 250 milliseconds.
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 7, 250));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The escapes and letters make 7 bytes; the eighth is the literal's closing zero, so the
    // blob has a zero at both ends.
    const QByteArray picture("\x00\xff\x10jpeg", 8);
    {
        db::Transaction tr(*m_db);
        db::Statement ins(*m_db, QStringLiteral("INSERT INTO TRANSA (CODIGO, FIJO, DETALLE, VALOR, CANT, FECHA, NOTA, "
                                                "FOTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        ins.bind(QStringLiteral("Ñ1"), QStringLiteral("AB"), longText, 1234567.891, 7, when, accented, picture);
        ins.execute(tr);
        EXPECT_EQ(ins.affectedRows(), 1);
        // The same prepared statement is bound again, now with nulls, which must replace all eight
        // earlier values. The id is not among the columns, so the trigger still numbers this row,
        // and ORDER BY puts it second.
        ins.bind(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ins.execute(tr);
        tr.commit();
    }
    db::Transaction tr(*m_db, db::Isolation::RepeatableRead, true);
    db::Statement sel(*m_db, QStringLiteral("SELECT CODIGO, FIJO, DETALLE, VALOR, CANT, FECHA, NOTA, FOTO FROM TRANSA "
                                            "ORDER BY TRANSAID"));
    sel.execute(tr);
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.asString(0), QStringLiteral("Ñ1"));
    EXPECT_EQ(sel.asString(1), QStringLiteral("AB")) << "fixed text comes back without its padding";
    EXPECT_EQ(sel.asString(2), longText);
    EXPECT_EQ(sel.asString(2).size(), 1995);
    EXPECT_DOUBLE_EQ(sel.asDouble(3), 1234567.891);
    EXPECT_EQ(sel.asInt(4), 7);
    EXPECT_EQ(sel.asDateTime(5), when);
    // The column is looked up in lower case although the query names it NOTA, so the lookup must
    // ignore case.
    EXPECT_EQ(sel.value(QStringLiteral("nota")).toString(), accented);
    EXPECT_EQ(sel.asBytes(7), picture);
    ASSERT_TRUE(sel.next());
    // Both ways of asking must agree: isNull() on the column and a null QVariant from value(), for
    // text, numbers, dates and blobs alike.
    for (int i = 0; i < sel.columnCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sel.isNull(i));
        EXPECT_TRUE(sel.value(i).isNull());
    }
    EXPECT_FALSE(sel.next());
}

TEST_P(DatabaseTest, GeneratorFillsTheIdAndReturningGivesIt) {
    db::Statement ins(*m_db, QStringLiteral("INSERT INTO TRANSA (CODIGO) VALUES (?) RETURNING TRANSAID"));
    ins.bind(QStringLiteral("A"));
    ins.execute();
    // The RETURNING value is read straight after execute(), with no next() as a SELECT would need.
    const int first = ins.asInt(0);
    ins.bind(QStringLiteral("B"));
    ins.execute();
    EXPECT_EQ(ins.asInt(0), first + 1);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT CODIGO FROM TRANSA WHERE TRANSAID = ?"), {first + 1}).toString(),
              QStringLiteral("B"));
    // A step of 0 reads the generator without advancing it, so it must equal the last id given
    // out. RDB$DATABASE is used because it has exactly one row.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT GEN_ID(TRANSAID_GEN, 0) FROM RDB$DATABASE")).toInt(), first + 1);
}

TEST_P(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        // The block ends without a commit, so the transaction's destructor has to undo the insert
        // before the count below.
        db::Transaction tr(*m_db);
        db::Statement(*m_db, QStringLiteral("INSERT INTO TRANSA (CODIGO) VALUES ('X')")).execute(tr);
    }
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSA")).toInt(), 0);
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (CODIGO) VALUES (?)"), {QStringLiteral("Y")});
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSA")).toInt(), 1) << "a lone statement commits";
}

// A row another connection holds: the second writer waits no longer than its attachment's bound,
// fails as a lock time-out and leaves the row as the holder has it; once the holder is done the
// row is free again. The engine counts the bound in whole seconds on a clock of its own, so a bound
// of two seconds waits more than one.
TEST_P(DatabaseTest, AWriterMeetingARowHeldElsewhereWaitsOnlyItsBound) {
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, CODIGO) VALUES (1, 'A')"));
    // A second connection to the same database is needed because the conflict is between
    // transactions. Its update stays uncommitted in tenedora, and that is what holds the row.
    db::Attachment otra(m_db->location(), m_db->credentials());
    otra.open();
    db::Transaction tenedora(otra);
    db::Statement(otra, QStringLiteral("UPDATE TRANSA SET CODIGO = 'OTRA' WHERE TRANSAID = 1")).execute(tenedora);

    // Set just before the write that must wait; the default is put back before the holder lets go,
    // so the later writes do not run with this short bound.
    db::setLockTimeout(2);
    QElapsedTimer reloj;
    reloj.start();
    try {
        m_db->execute(QStringLiteral("UPDATE TRANSA SET CODIGO = 'B' WHERE TRANSAID = 1"));
        ADD_FAILURE() << "the held row was written";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isUpdateConflict()) << e.message().toStdString();
    }
    // 700 ms proves the write did not fail at once, with slack below the wait of over a second;
    // the 6000 ms limit catches a wait that ignores the bound.
    EXPECT_GE(reloj.elapsed(), 700) << "it did wait";
    EXPECT_LT(reloj.elapsed(), 6000);
    db::setLockTimeout(db::kDefaultLockTimeout);
    // The holder's change is undone, so the same update that failed above now goes through and 'B'
    // is what remains.
    tenedora.rollback();
    m_db->execute(QStringLiteral("UPDATE TRANSA SET CODIGO = 'B' WHERE TRANSAID = 1"));
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT CODIGO FROM TRANSA WHERE TRANSAID = 1")).toString(),
              QStringLiteral("B"));
}

TEST_P(DatabaseTest, WorkLeftForAfterTheCommitRunsOnlyOnceItCommitted) {
    // The work reads the table on a transaction of its own: it must see the committed row.
    QStringList vistos;
    const auto contar = [&] {
        vistos << m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE CODIGO = 'X'")).toString();
    };
    {
        db::Transaction tr(*m_db);
        db::Statement(*m_db, QStringLiteral("INSERT INTO TRANSA (CODIGO) VALUES ('X')")).execute(tr);
        tr.afterCommit(contar);
        tr.afterCommit([&] { vistos << QStringLiteral("segundo"); });
        EXPECT_TRUE(vistos.isEmpty()) << "nothing runs before the commit";
        tr.commit();
    }
    // The work runs in the order it was left: the count first, which already finds the committed
    // row and gives "1", then the second entry.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1"), QStringLiteral("segundo")}));
    vistos.clear();
    {
        db::Transaction tr(*m_db);
        tr.afterCommit(contar);
        tr.rollback();
    }
    {
        // Neither commit nor rollback is called here: the destructor ends the transaction, and the
        // work must be dropped just as after the explicit rollback above.
        db::Transaction tr(*m_db);
        tr.afterCommit(contar);
    }
    EXPECT_TRUE(vistos.isEmpty()) << "a rolled-back or abandoned transaction drops its work";
}

TEST_P(DatabaseTest, QuotesInValuesAreData) {
    // The value closes a string literal and adds a DELETE. Sent as a parameter it is never parsed
    // as SQL, so the row survives and is found again by comparing with the same text.
    const QString hostile = QStringLiteral("O'Brien'); DELETE FROM TRANSA; --");
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (CODIGO, DETALLE) VALUES ('1', ?)"), {hostile});
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT DETALLE FROM TRANSA WHERE DETALLE = ?"), {hostile}).toString(),
              hostile);
}

TEST_P(DatabaseTest, TextLongerThanItsColumnIsRefusedNotCut) {
    // CODIGO is the second column but the first and only parameter, as VALOR is a literal. The
    // error must therefore name the column through the parameter, whose index 0 is checked below.
    db::Statement ins(*m_db, QStringLiteral("INSERT INTO TRANSA (VALOR, CODIGO) VALUES (1, ?)"));
    try {
        // The refusal comes from bind() itself, 11 characters against 10, so the statement is
        // never executed and the table stays empty.
        ins.bind(QString(11, u'a'));
        FAIL() << "an 11-character code went into a 10-character column";
    } catch (const db::TextRefused& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("No se puede guardar el campo CODIGO: admite a lo sumo 10 caracteres y el "
                                 "valor tiene 11."));
        EXPECT_EQ(e.field(), QStringLiteral("CODIGO"));
        EXPECT_EQ(e.reason(), db::TextRefused::Reason::Length);
        EXPECT_EQ(e.size(), 10);
        EXPECT_EQ(e.parameter(), 0);
        // Giving the error the name it already has must leave its message the same.
        EXPECT_EQ(e.named(QStringLiteral("CODIGO")).message(),
                  QStringLiteral("No se puede guardar el campo CODIGO: admite a lo sumo 10 caracteres y el valor "
                                 "tiene 11."));
    }
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSA")).toInt(), 0);
}

// Characters outside the code page would be stored as "?": the text is refused, naming them,
// wherever it is bound (a value written, a value compared, the statement itself).
TEST_P(DatabaseTest, CharactersTheCodePageCannotHoldAreRefusedNotStoredAsQuestionMarks) {
    // One character appears twice and another lies outside the basic plane, so it takes two
    // QChars. The message must still name three: repeats once, and the pair as a single character.
    const QString nombre = QString::fromUtf8("Año \u4e2d\u6587 \U0001F600 \u4e2d");
    const QString mensaje =
        QString::fromUtf8("La base de datos no admite los caracteres \"\u4e2d\", \"\u6587\", \"\U0001F600\".");
    for (const char* sql : {"INSERT INTO TRANSA (CODIGO, DETALLE) VALUES ('1', ?)", "UPDATE TRANSA SET DETALLE = ?",
                            "SELECT COUNT(*) FROM TRANSA WHERE DETALLE = ?"}) {
        SCOPED_TRACE(sql);
        db::Statement st(*m_db, QString::fromLatin1(sql));
        try {
            st.bind(nombre);
            FAIL() << "the text was bound";
        } catch (const db::TextRefused& e) {
            EXPECT_EQ(e.message(), mensaje);
            EXPECT_EQ(e.refusedCharacters().size(), 3);
        }
    }
    try {
        // Here the text is part of the SQL, so the constructor must throw, before there is any
        // parameter to blame; parameter() is then -1.
        db::Statement st(*m_db, QStringLiteral("INSERT INTO TRANSA (CODIGO, DETALLE) VALUES ('2', '") + nombre +
                                    QStringLiteral("')"));
        FAIL() << "a statement holding the characters was prepared";
    } catch (const db::TextRefused& e) {
        EXPECT_EQ(e.message(), mensaje);
        EXPECT_EQ(e.parameter(), -1);
    }
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSA")).toInt(), 0);
}

TEST_P(DatabaseTest, DatesWrittenAsTextFollowMonthDayYear) {
    // The day and month are both valid either way round, so only the order tells them apart: 02/03
    // must be 3 February, at midnight as no time is given.
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (CODIGO, FECHA) VALUES ('1', ?)"), {QStringLiteral("02/03/2024")});
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT FECHA FROM TRANSA")).toDateTime(),
              QDateTime(QDate(2024, 2, 3), QTime(0, 0)));
}

TEST_P(DatabaseTest, StatementsSurviveTheirAttachmentClosing) {
    db::Statement s(*m_db, QStringLiteral("SELECT COUNT(*) FROM TRANSA"));
    // Closing the attachment must also release the statements prepared on it. The object itself
    // lives on, and using it throws instead of reaching a closed connection.
    m_db->close();
    EXPECT_FALSE(s.isPrepared());
    EXPECT_THROW(s.execute(), db::Error);
}

// The engine's name becomes the suffix of each test name, so a failure shows which engine it came
// from.
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

TEST(ServerLogin, WrongPasswordIsRecognised) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("clave.fdb"));
    // The returned attachment is dropped at once, since only the database has to exist for the
    // login below.
    createDatabase(Engine::Server, path);
    db::Credentials wrong = serverCredentials();
    // Adding a letter to the real password makes it wrong whatever its value, while the user stays
    // valid.
    wrong.password += QStringLiteral("x");
    db::Attachment a(locationFor(Engine::Server, path), wrong);
    try {
        a.open();
        FAIL() << "the server accepted a wrong password";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLoginFailure()) << e.what();
        EXPECT_EQ(e.message(), QStringLiteral("El usuario o la contraseña no son válidos."));
        EXPECT_TRUE(e.engineText().toUpper().contains(QStringLiteral("PASSWORD"))) << e.what();
    }
}

// A host before the colon makes a location remote, with or without a port after a slash. An empty
// host and a single drive letter, as in C:/, do not, and neither does a path with no colon.
TEST(Locations, RemoteOrEmbedded) {
    struct Case {
        const char* location;
        bool remote;
    } cases[] = {
        {"/datos/ACTIVOS.GDB", false},         {":/datos/ACTIVOS.GDB", false},
        {"servidor:/datos/ACTIVOS.GDB", true}, {"localhost/3061:/tmp/a.fdb", true},
        {"C:/DATOS ZARN/ACTIVOS.GDB", false},  {"datos/ACTIVOS.GDB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(db::Attachment::isRemoteLocation(QString::fromUtf8(c.location)), c.remote);
    }
}

} // namespace
