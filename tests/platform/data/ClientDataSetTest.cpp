/*
 * Exercises the client dataset against real databases, from single edits to conflicts, caller
 * transactions, header and line pairs, calculated and lookup fields, events, searches and paged
 * reading. A test typically configures a dataset, opens it, changes the current record with edit
 * or append, setValue and post, and then queries the attachment directly to see what was really
 * stored. Two fixtures build the same schema in a new database: one repeats its tests on the
 * embedded and the server engine, the other uses the embedded engine alone. Competing users are
 * simulated with a second connection to the same database.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRefused.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Statements run one by one in this order, so a table or generator must come before the trigger or
// reference that uses it. Adjacent literals are joined by the compiler, so a missing comma would
// merge two statements. CUENTA and DETRANSA take their key from a generator when none is given;
// TRANSA has no trigger, so tests must supply TRANSAID.
const char* kSchema[] = {
    "CREATE TABLE CUENTA (CUENTAID INTEGER NOT NULL PRIMARY KEY, CODIGO VARCHAR(10), NOMBRE VARCHAR(40), "
    "VALOR DOUBLE PRECISION, FECHA DATE, FIJO CHAR(2), NOTA BLOB SUB_TYPE 1)",
    "CREATE GENERATOR CUENTAID_GEN",
    "CREATE TRIGGER CUENTA_BI FOR CUENTA BEFORE INSERT AS BEGIN "
    "IF (NEW.CUENTAID IS NULL) THEN NEW.CUENTAID = GEN_ID(CUENTAID_GEN, 1); END",
    "CREATE TABLE TRANSA (TRANSAID INTEGER NOT NULL PRIMARY KEY, NUMERO VARCHAR(8))",
    "CREATE TABLE DETRANSA (DETRANSAID INTEGER NOT NULL PRIMARY KEY, TRANSAID INTEGER NOT NULL REFERENCES TRANSA, "
    "VALOR DOUBLE PRECISION)",
    "CREATE GENERATOR DETRANSAID_GEN",
    "CREATE TRIGGER DETRANSA_BI FOR DETRANSA BEFORE INSERT AS BEGIN "
    "IF (NEW.DETRANSAID IS NULL) THEN NEW.DETRANSAID = GEN_ID(DETRANSAID_GEN, 1); END",
};

// Each test gets a database of its own on the engine given as parameter, so rows and generator
// values do not carry over from one test to the next.
class DataSetTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        m_path = m_folder.file(QStringLiteral("datos.fdb"));
        m_db = createDatabase(GetParam(), m_path);
        for (const char* sql : kSchema)
            m_db->execute(QString::fromLatin1(sql));
    }
    // Writes through the attachment and not through a dataset, so a dataset already open does not
    // see the row until it is refreshed. The key is left to the trigger.
    void addCuenta(const char* codigo, const char* nombre, double valor) {
        m_db->execute(QStringLiteral("INSERT INTO CUENTA (CODIGO, NOMBRE, VALOR) VALUES (?, ?, ?)"),
                      {QString::fromUtf8(codigo), QString::fromUtf8(nombre), valor});
    }
    QVariant scalar(const char* sql, std::initializer_list<QVariant> params = {}) {
        return m_db->scalar(QString::fromLatin1(sql), params);
    }
    // Opens another attachment to the same database. What it writes reaches datasets on m_db as
    // the work of another user. The caller owns it.
    std::unique_ptr<db::Attachment> secondConnection() {
        auto a = std::make_unique<db::Attachment>(locationFor(GetParam(), m_path), credentialsFor(GetParam()));
        a->open();
        return a;
    }

    // One row of CUENTA open in two datasets, each on a connection of its own.
    void openTwoUsers() {
        addCuenta("1105", "Caja", 1);
        m_other = secondConnection();
        m_mine = std::make_unique<data::ClientDataSet>(*m_db);
        m_theirs = std::make_unique<data::ClientDataSet>(*m_other);
        // Both datasets read the row before either one changes it, so each starts with the same
        // original values; the conflict tests depend on that.
        for (data::ClientDataSet* ds : {m_mine.get(), m_theirs.get()}) {
            ds->setTableName(QStringLiteral("CUENTA"));
            ds->open();
        }
    }

    // Members are destroyed in reverse order: first the datasets, then the attachments they were
    // built on, and last the folder holding the database file. Keep this order when adding
    // members.
    TempFolder m_folder;
    QString m_path;
    std::unique_ptr<db::Attachment> m_db;
    std::unique_ptr<db::Attachment> m_other;
    std::unique_ptr<data::ClientDataSet> m_mine, m_theirs;
};

TEST_P(DataSetTest, InsertEditAndDeleteAreAppliedAtOnce) {
    data::ClientDataSet ds(*m_db);
    // The table name here and the first field name below are in lower case on purpose: names are
    // matched without regard to case.
    ds.setTableName(QStringLiteral("cuenta"));
    ds.open();
    ds.append();
    ds.setValue(u"codigo", QStringLiteral("1105"));
    ds.setValue(u"NOMBRE", QStringLiteral("Caja Año"));
    // A date typed as day/month/year text is converted to the column's type; it is read back below
    // as 15 March 2024 at midnight.
    ds.setValue(u"FECHA", QStringLiteral("15/03/2024"));
    ds.setValue(u"NOTA", QStringLiteral("nota larga"));
    ds.post();
    const QVariant id = ds.value(u"CUENTAID");
    ASSERT_FALSE(id.isNull()) << "the id the trigger gave comes back into the row";
    EXPECT_EQ(scalar("SELECT NOMBRE FROM CUENTA WHERE CUENTAID = ?", {id}).toString(), QStringLiteral("Caja Año"));
    EXPECT_EQ(scalar("SELECT FECHA FROM CUENTA WHERE CUENTAID = ?", {id}).toDateTime(),
              QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    // Rereading proves that the blob and the generated key come from the database and not from
    // what was typed into the record.
    ds.refresh();
    EXPECT_EQ(ds.value(u"NOTA").toString(), QStringLiteral("nota larga")) << "blobs are read as the rows are fetched";
    EXPECT_EQ(ds.value(u"CUENTAID"), id);

    ds.edit();
    ds.field(u"VALOR").setValue(12.5);
    ds.post();
    EXPECT_DOUBLE_EQ(scalar("SELECT VALOR FROM CUENTA WHERE CUENTAID = ?", {id}).toDouble(), 12.5);

    // A deletion needs no post: the row is gone from the table when remove returns. With no rows
    // left the cursor is at both ends at once.
    ds.remove();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CUENTA").toInt(), 0);
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof() && ds.bof());
}

// A text the database cannot hold as typed is refused at the post, naming the column, and the
// record stays in insert or edit with what was typed; nothing is stored.
TEST_P(DataSetTest, TextTheDatabaseCannotHoldIsRefusedAndTheRecordKeepsWhatWasTyped) {
    addCuenta("1105", "Caja", 1);
    data::ClientDataSet ds(*m_db);
    ds.setTableName(QStringLiteral("CUENTA"));
    ds.open();
    // nuevo chooses between append and edit, because a refusal has to leave the record in
    // whichever state it was in. The message lists the unsupported characters one at a time, and
    // the emoji counts as one character although QString holds it as two code units. CODIGO takes
    // 10 characters, so 11 and 13 are refused with their actual length and nothing is cut off.
    const struct {
        const char* nombre;
        bool nuevo;
        const char* campo;
        QString valor;
        QString mensaje;
    } casos[] = {
        {"caracteres al insertar", true, "NOMBRE", QString::fromUtf8("Caja \u4e2d\u6587"),
         QString::fromUtf8("No se puede guardar el campo NOMBRE: la base de datos no admite los caracteres \"\u4e2d\", "
                           "\"\u6587\".")},
        {"caracteres al editar", false, "NOMBRE", QString::fromUtf8("Caja \U0001F4B0"),
         QString::fromUtf8("No se puede guardar el campo NOMBRE: la base de datos no admite los caracteres "
                           "\"\U0001F4B0\".")},
        {"largo al insertar", true, "CODIGO", QStringLiteral("12345678901"),
         QStringLiteral("No se puede guardar el campo CODIGO: admite a lo sumo 10 caracteres y el valor tiene 11.")},
        {"largo al editar", false, "CODIGO", QStringLiteral("1234567890123"),
         QStringLiteral("No se puede guardar el campo CODIGO: admite a lo sumo 10 caracteres y el valor tiene 13.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ds.first();
        if (c.nuevo)
            ds.append();
        else
            ds.edit();
        ds.setValue(QString::fromLatin1(c.campo), c.valor);
        try {
            ds.post();
            ADD_FAILURE() << "the record was posted";
        } catch (const db::TextRefused& e) {
            EXPECT_EQ(e.message(), c.mensaje);
        }
        EXPECT_EQ(ds.state(), c.nuevo ? data::State::Insert : data::State::Edit);
        EXPECT_EQ(ds.value(QString::fromLatin1(c.campo)).toString(), c.valor);
        // Cancelling drops the refused text and returns to browsing, so the next case can start
        // its own insert or edit.
        ds.cancel();
    }
    // One row with its original name and code: neither the two inserts nor the two edits reached
    // the table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CUENTA").toInt(), 1);
    EXPECT_EQ(scalar("SELECT NOMBRE || CODIGO FROM CUENTA").toString(), QStringLiteral("Caja1105"));
}

TEST_P(DataSetTest, TwoUsersEditingTheSameRowTheSecondIsRefusedAndRefreshed) {
    openTwoUsers();
    data::ClientDataSet& mine = *m_mine;
    data::ClientDataSet& theirs = *m_theirs;
    // The other user saves first, which makes the copy held by mine out of date without its
    // knowing.
    theirs.edit();
    theirs.setValue(u"NOMBRE", QStringLiteral("Caja general"));
    theirs.post();

    std::vector<data::Refusal> seen;
    // The handler runs while the record is still in edit, so it can look at what the user typed;
    // only afterwards is the change cancelled and the row read again.
    mine.on.onUpdateError = [&](data::ClientDataSet& ds, data::UpdateError& e) {
        EXPECT_EQ(ds.state(), data::State::Edit) << "the event comes before the change is cancelled";
        seen.push_back(e.refusal);
    };
    mine.edit();
    mine.setValue(u"NOMBRE", QStringLiteral("Caja menor"));
    // A try block is used because the exception's content matters: it must say that this is a
    // conflict and that the refused change was an update.
    try {
        mine.post();
        FAIL() << "a change over another user's change was applied";
    } catch (const data::ApplyRefused& e) {
        EXPECT_TRUE(e.isConflict());
        EXPECT_EQ(e.change(), data::Change::Update);
    }
    EXPECT_EQ(seen, std::vector<data::Refusal>{data::Refusal::Conflict});
    // After the refusal the typed name is gone, the dataset is browsing, and the row shows the
    // other user's value, ready for a new attempt.
    EXPECT_EQ(mine.state(), data::State::Browse);
    EXPECT_EQ(mine.value(u"NOMBRE").toString(), QStringLiteral("Caja general")) << "refreshed";
    EXPECT_EQ(scalar("SELECT NOMBRE FROM CUENTA").toString(), QStringLiteral("Caja general"));

    // The refreshed row is the current one: the user's next try is applied.
    mine.edit();
    mine.setValue(u"NOMBRE", QStringLiteral("Caja menor"));
    ASSERT_NO_THROW(mine.post());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(scalar("SELECT NOMBRE FROM CUENTA").toString(), QStringLiteral("Caja menor"));

    // A rule may keep the rows as they were read.
    theirs.setRefreshOnRefusal(false);
    theirs.edit();
    theirs.setValue(u"NOMBRE", QStringLiteral("Suya"));
    EXPECT_THROW(theirs.post(), data::ApplyRefused);
    EXPECT_EQ(theirs.value(u"NOMBRE").toString(), QStringLiteral("Caja general")) << "not refreshed";
    EXPECT_EQ(scalar("SELECT NOMBRE FROM CUENTA").toString(), QStringLiteral("Caja menor"));
}

TEST_P(DataSetTest, OnlyTheChangedColumnsDecideAConflict) {
    openTwoUsers();
    data::ClientDataSet& mine = *m_mine;
    data::ClientDataSet& theirs = *m_theirs;
    // One user changes VALOR and the other NOMBRE, starting from the same row. The second post
    // succeeds because the column it writes still holds the value it read; its outdated VALOR of 1
    // is neither compared nor written back, so the stored 2 survives.
    theirs.edit();
    theirs.setValue(u"VALOR", 2.0);
    theirs.post();
    mine.edit();
    mine.setValue(u"NOMBRE", QStringLiteral("Caja menor"));
    mine.post();
    EXPECT_EQ(scalar("SELECT NOMBRE FROM CUENTA").toString(), QStringLiteral("Caja menor"));
    EXPECT_DOUBLE_EQ(scalar("SELECT VALOR FROM CUENTA").toDouble(), 2.0);

    // A row deleted by the other user is a conflict too.
    theirs.remove();
    mine.edit();
    mine.setValue(u"NOMBRE", QStringLiteral("Caja"));
    EXPECT_THROW(mine.post(), data::ApplyRefused);
    // The refresh after the refusal finds the row gone, so the dataset ends up empty and does not
    // keep a record that no longer exists.
    EXPECT_TRUE(mine.isEmpty());
}

TEST_P(DataSetTest, AChangeAppliedInTheCallersTransactionIsKeptOrUndoneWithIt) {
    openTwoUsers();
    data::ClientDataSet& mine = *m_mine;
    int refusals = 0;
    mine.on.onUpdateError = [&](data::ClientDataSet&, data::UpdateError&) { ++refusals; };

    // Rolled back: the record is still in edit as typed and nothing was stored.
    mine.edit();
    mine.setValue(u"NOMBRE", QStringLiteral("Caja menor"));
    {
        // applyPending writes the record inside the caller's transaction without ending the edit.
        // The block ends with no commit, so the transaction undoes the write as it is destroyed,
        // and the edit can be applied again later.
        db::Transaction tr(*m_db);
        mine.applyPending(tr);
        m_db->execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, NUMERO) VALUES (1, '0001')")); // another write
    }
    EXPECT_EQ(mine.state(), data::State::Edit);
    EXPECT_EQ(mine.value(u"NOMBRE").toString(), QStringLiteral("Caja menor"));
    EXPECT_EQ(scalar("SELECT NOMBRE FROM CUENTA").toString(), QStringLiteral("Caja"));

    // Committed: the post stores the record in the rows without writing it a second time.
    {
        db::Transaction tr(*m_db);
        // The rollback above means the change counts as unwritten, so this call must send it to
        // the database again.
        mine.applyPending(tr);
        tr.commit();
    }
    // Changing the row from outside between the commit and the post reveals whether post writes:
    // had it done so, Otro would have been overwritten or a conflict raised.
    m_db->execute(QStringLiteral("UPDATE CUENTA SET NOMBRE = 'Otro'"));
    mine.post();
    EXPECT_EQ(mine.state(), data::State::Browse);
    EXPECT_EQ(mine.value(u"NOMBRE").toString(), QStringLiteral("Caja menor"));
    EXPECT_EQ(scalar("SELECT NOMBRE FROM CUENTA").toString(), QStringLiteral("Otro")) << "not written again";

    // An insert gets its key back from the database inside the transaction.
    mine.append();
    mine.setValue(u"CODIGO", QStringLiteral("1110"));
    {
        db::Transaction tr(*m_db);
        mine.applyPending(tr);
        // The key is available before the commit, so the caller can use it for dependent rows in
        // the same transaction.
        EXPECT_FALSE(mine.value(u"CUENTAID").isNull());
        tr.commit();
    }
    mine.post();
    // A count of one shows that post only finished the record in the dataset and did not insert it
    // a second time.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CUENTA WHERE CODIGO = '1110'").toInt(), 1);
    EXPECT_EQ(refusals, 0);
}

TEST_P(DataSetTest, AConflictInTheCallersTransactionIsThrownAndLeavesTheRecordAsTyped) {
    openTwoUsers();
    data::ClientDataSet& mine = *m_mine;
    m_theirs->edit();
    m_theirs->setValue(u"NOMBRE", QStringLiteral("Caja general")); // the other user's change first
    m_theirs->post();
    int refusals = 0;
    mine.on.onUpdateError = [&](data::ClientDataSet&, data::UpdateError&) { ++refusals; };
    mine.edit();
    mine.setValue(u"NOMBRE", QStringLiteral("Caja menor"));
    db::Transaction tr(*m_db);
    try {
        // Unlike a refused post, this failure raises no onUpdateError and neither cancels nor
        // refreshes the record. The transaction belongs to the caller, who must roll it back and
        // decide what happens to the typed values.
        mine.applyPending(tr);
        FAIL() << "a change over another user's change was applied";
    } catch (const data::ApplyRefused& e) {
        EXPECT_TRUE(e.isConflict());
    }
    EXPECT_EQ(refusals, 0) << "the caller decides";
    EXPECT_EQ(mine.state(), data::State::Edit);
    EXPECT_EQ(mine.value(u"NOMBRE").toString(), QStringLiteral("Caja menor"));
    tr.rollback();
    // Cancel restores the row as it was first read, Caja, and not the other user's Caja general,
    // because nothing has refreshed it.
    mine.cancel();
    EXPECT_EQ(mine.value(u"NOMBRE").toString(), QStringLiteral("Caja"));
}

TEST_P(DataSetTest, DeletingAReferencedRowIsRefusedAndRecognised) {
    // The header has to exist before its line, as DETRANSA references TRANSA; that same reference
    // is what makes the database refuse the deletion below.
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, NUMERO) VALUES (1, '0001')"));
    m_db->execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, VALOR) VALUES (1, 10)"));
    data::ClientDataSet ds(*m_db);
    ds.setTableName(QStringLiteral("TRANSA"));
    ds.open();
    try {
        ds.remove();
        FAIL() << "a referenced header was deleted";
    } catch (const data::ApplyRefused& e) {
        // The exception tells a foreign key refusal apart from a conflict, so a caller can explain
        // why the row cannot be deleted.
        EXPECT_TRUE(e.isStillReferenced());
        EXPECT_FALSE(e.message().isEmpty());
    }
    // The refused row is still in the dataset as well as in the table.
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"NUMERO").toString(), QStringLiteral("0001"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TRANSA").toInt(), 1);
}

// The last argument names each run after its engine. GoogleTest requires these names to be unique
// and made of letters, digits and underscores, so engineName has to return such text.
INSTANTIATE_TEST_SUITE_P(Engines, DataSetTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// The remaining behaviour does not depend on the engine.
class LocalDataSet : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = createDatabase(Engine::Embedded, m_folder.file(QStringLiteral("local.fdb")));
        for (const char* sql : kSchema)
            m_db->execute(QString::fromLatin1(sql));
    }
    void addCuenta(const char* codigo, const char* nombre, double valor) {
        m_db->execute(QStringLiteral("INSERT INTO CUENTA (CODIGO, NOMBRE, VALOR) VALUES (?, ?, ?)"),
                      {QString::fromUtf8(codigo), QString::fromUtf8(nombre), valor});
    }
    // The folder is declared before the attachment so that the connection is closed before the
    // folder goes away.
    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db;
};

TEST_F(LocalDataSet, BeforePostRefusalLeavesTheRecordInEditWithWhatWasTyped) {
    addCuenta("1105", "Caja", 1);
    data::ClientDataSet ds(*m_db);
    ds.setTableName(QStringLiteral("CUENTA"));
    // The handler stops a name made only of blanks by throwing Abort. It runs before anything is
    // written, so the post leaves the record, its state and the table untouched.
    ds.on.beforePost = [](data::ClientDataSet& d) {
        if (d.field(u"NOMBRE").asString().trimmed().isEmpty())
            throw data::Abort();
    };
    ds.open();
    ds.edit();
    ds.setValue(u"CODIGO", QStringLiteral("1110"));
    ds.setValue(u"NOMBRE", QStringLiteral("  "));
    EXPECT_THROW(ds.post(), data::Abort);
    EXPECT_EQ(ds.state(), data::State::Edit);
    EXPECT_EQ(ds.value(u"CODIGO").toString(), QStringLiteral("1110"));
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT CODIGO FROM CUENTA")).toString(), QStringLiteral("1105"));
    // CODIGO is not typed again: the second post also stores the 1110 entered before the refusal.
    ds.setValue(u"NOMBRE", QStringLiteral("Caja menor"));
    ds.post();
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT CODIGO FROM CUENTA")).toString(), QStringLiteral("1110"));
}

TEST_F(LocalDataSet, HeaderScrollingAndItsLinesFollowing) {
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, NUMERO) VALUES (1, '0001')"));
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, NUMERO) VALUES (2, '0002')"));
    // Header 1 gets two lines of 10 and header 2 one line of 20, so both the count and the value
    // show which header the lines belong to.
    for (int t : {1, 1, 2})
        m_db->execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, VALOR) VALUES (?, ?)"), {t, t * 10.0});
    data::ClientDataSet header(*m_db), lines(*m_db);
    header.setTableName(QStringLiteral("TRANSA"));
    lines.setTableName(QStringLiteral("DETRANSA"));
    // From here on the lines shown are those whose TRANSAID equals that of the header's current
    // record, and they are read again as the header moves.
    lines.setMaster(&header, QStringLiteral("TRANSAID"));
    int lineScrolls = 0;
    lines.on.afterScroll = [&](data::ClientDataSet&) { ++lineScrolls; };
    header.open();
    lines.open();
    EXPECT_EQ(lines.recordCount(), 2);
    header.next();
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.value(u"TRANSAID").toInt(), 2);
    // One scroll comes from opening the lines and one from the header's move: following the header
    // counts as a scroll of the lines.
    EXPECT_EQ(lineScrolls, 2);

    lines.append();
    EXPECT_EQ(lines.value(u"TRANSAID").toInt(), 2) << "a new line takes its header's id";
    lines.setValue(u"VALOR", 5.0);
    lines.post();
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = 2")).toInt(), 2);

    // While the header is being inserted there is no stored header to match, so the lines are
    // empty; cancelling returns to header 2 and its two lines.
    header.append();
    EXPECT_TRUE(lines.isEmpty()) << "a header being inserted has no lines";
    header.cancel();
    EXPECT_EQ(lines.recordCount(), 2);
    header.first();
    EXPECT_EQ(lines.recordCount(), 2);
    // Both headers now have two lines, so the count alone proves nothing; a value of 10 shows that
    // these belong to header 1.
    EXPECT_DOUBLE_EQ(lines.value(u"VALOR").toDouble(), 10.0);
}

TEST_F(LocalDataSet, CalculatedFieldIsRecomputedOnScroll) {
    addCuenta("1", "uno", 10);
    addCuenta("2", "dos", 20);
    // The handler captures factor by reference, so changing it later shows exactly when a
    // calculated value is computed again.
    double factor = 2;
    data::ClientDataSet ds(*m_db);
    ds.setCommandText(QStringLiteral("SELECT * FROM CUENTA ORDER BY CODIGO"));
    ds.addField({.name = QStringLiteral("CUENTAID")});
    ds.addField({.name = QStringLiteral("VALOR"), .displayFormat = QStringLiteral("###,###,###,##0.00")});
    ds.addField({.name = QStringLiteral("Total"), .kind = data::FieldKind::Float, .role = data::FieldRole::Calculated});
    ds.on.onCalcFields = [&](data::ClientDataSet& d) { d.setValue(u"TOTAL", d.value(u"VALOR").toDouble() * factor); };
    ds.open();
    // The query returns seven columns, but once stored columns are declared, those and the
    // calculated one make up the whole field list.
    EXPECT_EQ(ds.fieldCount(), 3) << "declared fields only";
    // Row 1, column 2 is Total of the second record, read without moving there: 20 * 2 = 40,
    // computed when the rows were read.
    EXPECT_DOUBLE_EQ(ds.valueAt(1, 2).toDouble(), 40.0);
    factor = 3;
    // Moving onto a record computes it again with the new factor: 20 * 3 = 60, and 10 * 3 = 30 on
    // the way back.
    ds.next();
    EXPECT_DOUBLE_EQ(ds.value(u"TOTAL").toDouble(), 60.0);
    ds.prior();
    EXPECT_DOUBLE_EQ(ds.value(u"Total").toDouble(), 30.0);
    ds.edit();
    ds.setValue(u"VALOR", 1000);
    EXPECT_DOUBLE_EQ(ds.value(u"TOTAL").toDouble(), 3000.0) << "recomputed as the record is edited";
    EXPECT_EQ(ds.field(u"VALOR").displayText(), QStringLiteral("1,000.00"));
    ds.post();
    EXPECT_DOUBLE_EQ(m_db->scalar(QStringLiteral("SELECT VALOR FROM CUENTA WHERE CODIGO = '1'")).toDouble(), 1000.0);
}

// Calculated fields are computed once for each row read, whether the rows are held decoded (a blob
// among the columns) or as their row buffers; an order over them and a refresh read them right.
TEST_F(LocalDataSet, CalculatedFieldsAreComputedOncePerRowReadAndFollowARefresh) {
    // Rows are inserted out of code order, and two share the value 10, so that a sort with equal
    // keys can be checked.
    addCuenta("3", "tres", 30);
    addCuenta("1", "uno", 10);
    addCuenta("2", "dos", 10);
    const struct {
        const char* caso;
        const char* sql;
    } casos[] = {
        {"rows held decoded", "SELECT * FROM CUENTA ORDER BY CODIGO"},
        {"row buffers", "SELECT CUENTAID, CODIGO, NOMBRE, VALOR FROM CUENTA ORDER BY CODIGO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The previous case ends with this value at 100, so it is put back before the dataset
        // reads the rows.
        m_db->execute(QStringLiteral("UPDATE CUENTA SET VALOR = 10 WHERE CODIGO = '1'"));
        data::ClientDataSet ds(*m_db);
        ds.setCommandText(QString::fromLatin1(c.sql));
        // Only calculated fields are declared here, and the columns of the query are still
        // available beside them, as the handler and fieldIndex below rely on.
        ds.addField(
            {.name = QStringLiteral("DOBLE"), .kind = data::FieldKind::Float, .role = data::FieldRole::Calculated});
        ds.addField({.name = QStringLiteral("ETIQUETA"),
                     .kind = data::FieldKind::Text,
                     .size = 20,
                     .role = data::FieldRole::Calculated});
        int calculos = 0;
        ds.on.onCalcFields = [&calculos](data::ClientDataSet& d) {
            ++calculos;
            d.setValue(u"DOBLE", d.value(u"VALOR").toDouble() * 2);
            // The explicit QString turns the concatenation into a plain string before it is passed
            // on as a value.
            d.setValue(u"ETIQUETA", QString(d.value(u"NOMBRE").toString() + d.value(u"CODIGO").toString()));
        };
        ds.open();
        EXPECT_EQ(calculos, 3);
        const int doble = ds.fieldIndex(u"DOBLE"), codigo = ds.fieldIndex(u"CODIGO");
        // Lists code and doubled value for each row in the current order, reading by row number so
        // that the cursor does not move and no scroll recomputes anything.
        const auto filas = [&] {
            QStringList out;
            for (int r = 0; r < ds.recordCount(); ++r)
                out << ds.stringAt(r, codigo).trimmed() + u'=' + ds.stringAt(r, doble);
            return out;
        };
        EXPECT_EQ(filas(), (QStringList{"1=20", "2=20", "3=60"}));
        ds.setIndexFieldNames(QStringLiteral("VALOR"));
        EXPECT_EQ(filas(), (QStringList{"1=20", "2=20", "3=60"})) << "equal keys keep the order read";
        // The labels are dos2, tres3 and uno1, so sorting by this calculated text gives codes 2,
        // 3, 1.
        ds.setIndexFieldNames(QStringLiteral("ETIQUETA"));
        EXPECT_EQ(filas(), (QStringList{"2=20", "3=60", "1=20"}));
        EXPECT_EQ(calculos, 3) << "an order computes nothing again";

        // Row 2 counting from zero is uno1. The counter is saved after the move, so a computation
        // caused by the scroll is not charged to the refresh.
        ds.moveTo(2);
        const int antes = calculos;
        m_db->execute(QStringLiteral("UPDATE CUENTA SET VALOR = 100 WHERE CODIGO = '1'"));
        ds.refresh();
        // The refresh computes each of the three rows once, keeps the order by label, and finds
        // the same record again, now with 100 * 2 = 200.
        EXPECT_EQ(calculos, antes + 3);
        EXPECT_EQ(filas(), (QStringList{"2=20", "3=60", "1=200"}));
        EXPECT_EQ(ds.value(u"ETIQUETA").toString(), QStringLiteral("uno1")) << "still on the same record";
        EXPECT_DOUBLE_EQ(ds.value(u"DOBLE").toDouble(), 200.0);
    }
}

// The statement a dataset keeps prepared goes with its connection: read again after the connection
// was closed and opened, the rows come from a statement prepared anew.
TEST_F(LocalDataSet, ARefreshAfterItsConnectionReopenedReadsTheRowsAgain) {
    addCuenta("1", "uno", 10);
    data::ClientDataSet cuentas(*m_db);
    cuentas.setTableName(QStringLiteral("CUENTA"));
    cuentas.open();
    // The connection is closed while the dataset stays open, so the statement prepared at its
    // opening no longer exists when refresh is called.
    m_db->close();
    m_db->open();
    addCuenta("2", "dos", 20);
    cuentas.refresh();
    EXPECT_EQ(cuentas.recordCount(), 2);
    cuentas.last();
    EXPECT_EQ(cuentas.value(u"NOMBRE").toString(), QStringLiteral("dos"));
}

// A dataset whose rows are all read holds no statement on its table: the table's structure can be
// changed while the dataset stays open, here and from another connection.
TEST_F(LocalDataSet, AllRowsReadTheTablesStructureCanChangeWhileItStaysOpen) {
    addCuenta("1", "uno", 10);
    addCuenta("2", "dos", 20);
    data::ClientDataSet cuentas(*m_db);
    cuentas.setTableName(QStringLiteral("CUENTA"));
    cuentas.open();
    // Going to the last row reads the result to its end, and that is what releases the statement.
    // With rows still pending, the open cursor could keep the table in use and the index could not
    // be created.
    cuentas.last();
    ASSERT_EQ(cuentas.recordCount(), 2);
    m_db->execute(QStringLiteral("CREATE INDEX IX_CUENTA_NOMBRE ON CUENTA (NOMBRE)"));
    db::Attachment otra(m_db->location(), m_db->credentials());
    otra.open();
    otra.execute(QStringLiteral("CREATE INDEX IX_CUENTA_VALOR ON CUENTA (VALOR)"));
    // The refresh also has to work after the structure changed, which means reading through a
    // statement that is valid for the altered table.
    cuentas.refresh();
    EXPECT_EQ(cuentas.recordCount(), 2);
}

TEST_F(LocalDataSet, LookupFieldShowsTheValueOfAnotherDataSet) {
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, NUMERO) VALUES (1, '0001')"));
    m_db->execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, NUMERO) VALUES (2, '0002')"));
    for (int t : {2, 1})
        m_db->execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, VALOR) VALUES (?, 1)"), {t});
    // The lookup field keeps a pointer to headers. Declared first, headers is destroyed after
    // lines, so the pointer stays valid as long as it is needed.
    data::ClientDataSet headers(*m_db), lines(*m_db);
    headers.setTableName(QStringLiteral("TRANSA"));
    lines.setTableName(QStringLiteral("DETRANSA"));
    // The lookup takes TRANSAID from the line, finds the header with that TRANSAID and shows its
    // NUMERO. The lines were stored for headers 2 and 1 in that order, so the first shows 0002 and
    // the second 0001.
    lines.addField({.name = QStringLiteral("numero"),
                    .kind = data::FieldKind::Text,
                    .size = 8,
                    .role = data::FieldRole::Lookup,
                    .keyFields = QStringLiteral("TRANSAID"),
                    .lookupDataSet = &headers,
                    .lookupKeyFields = QStringLiteral("TRANSAID"),
                    .lookupResultField = QStringLiteral("NUMERO")});
    headers.open();
    lines.open();
    EXPECT_EQ(lines.value(u"numero").toString(), QStringLiteral("0002"));
    EXPECT_EQ(lines.displayTextAt(1, lines.fieldIndex(u"NUMERO")), QStringLiteral("0001"));
    lines.edit();
    EXPECT_THROW(lines.setValue(u"numero", QStringLiteral("9")), db::Error) << "a lookup field is read only";
    // The way to change what a lookup shows is to change its key; the displayed number follows at
    // once, before the post.
    lines.setValue(u"TRANSAID", 1);
    EXPECT_EQ(lines.value(u"numero").toString(), QStringLiteral("0001")) << "follows the key being edited";
    lines.post();
}

TEST_F(LocalDataSet, EventsComeInTheirOrder) {
    addCuenta("1", "uno", 10);
    addCuenta("2", "dos", 20);
    data::ClientDataSet ds(*m_db);
    ds.setTableName(QStringLiteral("CUENTA"));
    ds.addField(
        {.name = QStringLiteral("CALC"), .kind = data::FieldKind::Integer, .role = data::FieldRole::Calculated});
    std::vector<std::string> log;
    // Builds a handler that appends its event's name to the log. The name is kept as a pointer, so
    // it must be a string literal or something else that outlives the dataset.
    auto record = [&](const char* name) { return [&log, name](data::ClientDataSet&) { log.push_back(name); }; };
    ds.on.beforeOpen = record("BeforeOpen");
    ds.on.afterOpen = record("AfterOpen");
    ds.on.beforeClose = record("BeforeClose");
    ds.on.afterClose = record("AfterClose");
    ds.on.beforeInsert = record("BeforeInsert");
    ds.on.afterInsert = record("AfterInsert");
    ds.on.onNewRecord = record("NewRecord");
    ds.on.beforeEdit = record("BeforeEdit");
    ds.on.afterEdit = record("AfterEdit");
    ds.on.beforePost = record("BeforePost");
    ds.on.afterPost = record("AfterPost");
    ds.on.beforeCancel = record("BeforeCancel");
    ds.on.afterCancel = record("AfterCancel");
    ds.on.beforeDelete = record("BeforeDelete");
    ds.on.afterDelete = record("AfterDelete");
    ds.on.beforeScroll = record("BeforeScroll");
    ds.on.afterScroll = record("AfterScroll");
    ds.on.onCalcFields = record("CalcFields");

    // The steps form one session on the same dataset, each starting from the state the previous
    // one left, so they cannot be reordered. Opening computes each of the two rows once; setting a
    // field computes again but post does not; insert counts as a scroll, while cancelling it does
    // not.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> events;
    } steps[] = {
        {"open", [&] { ds.open(); }, {"BeforeOpen", "CalcFields", "CalcFields", "AfterOpen", "AfterScroll"}},
        {"scroll", [&] { ds.next(); }, {"BeforeScroll", "CalcFields", "AfterScroll"}},
        {"edit", [&] { ds.edit(); }, {"BeforeEdit", "AfterEdit"}},
        {"field", [&] { ds.setValue(u"NOMBRE", QStringLiteral("x")); }, {"CalcFields"}},
        {"post", [&] { ds.post(); }, {"BeforePost", "AfterPost"}},
        {"insert", [&] { ds.insert(); }, {"BeforeInsert", "BeforeScroll", "NewRecord", "AfterInsert", "AfterScroll"}},
        {"cancel", [&] { ds.cancel(); }, {"BeforeCancel", "AfterCancel"}},
        {"delete", [&] { ds.remove(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"close", [&] { ds.close(); }, {"BeforeClose", "AfterClose"}},
    };
    for (Step& s : steps) {
        SCOPED_TRACE(s.what);
        log.clear();
        s.act();
        EXPECT_EQ(log, s.events);
    }
    // The insert was cancelled and the deletion was applied, so one of the two original rows
    // remains.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM CUENTA")).toInt(), 1);
}

TEST_F(LocalDataSet, AbortedOperationsLeaveTheDataSetAsItWas) {
    addCuenta("1", "uno", 10);
    data::ClientDataSet ds(*m_db);
    ds.setTableName(QStringLiteral("CUENTA"));
    ds.open();
    auto refuse = [](data::ClientDataSet&) { throw data::Abort(); };
    ds.on.beforeDelete = refuse;
    EXPECT_THROW(ds.remove(), data::Abort);
    // onNewRecord runs when the insertion is already under way, after beforeInsert and
    // beforeScroll, so append has to take back the started record and return to browsing.
    ds.on.onNewRecord = refuse;
    EXPECT_THROW(ds.append(), data::Abort);
    EXPECT_EQ(ds.state(), data::State::Browse);
    EXPECT_EQ(ds.recordCount(), 1);
    ds.on.beforeEdit = refuse;
    EXPECT_THROW(ds.edit(), data::Abort);
    EXPECT_EQ(ds.state(), data::State::Browse);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM CUENTA")).toInt(), 1);
}

TEST_F(LocalDataSet, LocalIndexAndPartialKeyLocate) {
    addCuenta("B2", "Bancos", 3);
    addCuenta("A1", "Caja general", 1);
    addCuenta("A1", "Caja menor", 2);
    addCuenta("A2", "Anticipos", 4);
    data::ClientDataSet ds(*m_db);
    ds.setTableName(QStringLiteral("CUENTA"));
    ds.open();
    // Sorting is done on the rows held by the dataset: first by code, then by name where codes are
    // equal, which puts the two A1 rows in the order general, menor.
    ds.setIndexFieldNames(QStringLiteral("CODIGO;NOMBRE"));
    std::vector<QString> order;
    for (ds.first(); !ds.eof(); ds.next())
        order.push_back(ds.value(u"NOMBRE").toString());
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("Caja general"), QStringLiteral("Caja menor"),
                                           QStringLiteral("Anticipos"), QStringLiteral("Bancos")}));

    // With PartialKey a text key may match just the beginning, so B finds B2. Without
    // CaseInsensitive, caja m does not match Caja menor, and without PartialKey, A does not match
    // A1. The text 4 finds the numeric value 4, so keys are converted to the column's type.
    struct Case {
        const char* fields;
        QVariantList values;
        int options;
        const char* found; // NOMBRE of the row found, nullptr when none
    } cases[] = {
        {"CODIGO", {QStringLiteral("B")}, data::PartialKey, "Bancos"},
        {"codigo;nombre",
         {QStringLiteral("A1"), QStringLiteral("caja m")},
         data::PartialKey | data::CaseInsensitive,
         "Caja menor"},
        {"CODIGO;NOMBRE", {QStringLiteral("A1"), QStringLiteral("caja m")}, data::PartialKey, nullptr},
        {"CODIGO", {QStringLiteral("A")}, 0, nullptr},
        {"VALOR", {QStringLiteral("4")}, 0, "Anticipos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each search starts from the second row, Caja menor. A failed locate must leave the
        // cursor there, which is why that name is expected when nothing is found.
        ds.first();
        ds.next();
        const bool found = ds.locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.found != nullptr);
        EXPECT_EQ(ds.value(u"NOMBRE").toString(), QString::fromUtf8(c.found ? c.found : "Caja menor"));
    }

    ASSERT_TRUE(ds.locate(QStringLiteral("NOMBRE"), {QStringLiteral("Caja menor")}));
    const data::Bookmark mark = ds.bookmark();
    // Values above 1.5 are 3, 2 and 4, so three rows remain. The current record passes the filter
    // and stays current although its position changes.
    ds.setFilter([](const data::RecordView& r) { return r.value(u"VALOR").toDouble() > 1.5; });
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.value(u"NOMBRE").toString(), QStringLiteral("Caja menor")) << "still on the same record";
    ds.setFilter({});
    ds.first();
    // The bookmark was taken before the filter was set and removed, and it still leads to the same
    // record.
    ds.gotoBookmark(mark);
    EXPECT_EQ(ds.value(u"NOMBRE").toString(), QStringLiteral("Caja menor"));
    EXPECT_EQ(ds.lookup(QStringLiteral("CODIGO"), {QStringLiteral("B2")}, QStringLiteral("VALOR")).toDouble(), 3.0);
}

TEST_F(LocalDataSet, RowsFetchedOnePageAtATime) {
    // Values run from 0 to 4 and the query asks for 1 or more, so four rows are expected, or two
    // pages of two.
    for (int i = 0; i < 5; ++i)
        addCuenta(std::to_string(i).c_str(), "x", i);
    data::ClientDataSet ds(*m_db);
    ds.setCommandText(QStringLiteral("SELECT CODIGO, VALOR FROM CUENTA WHERE VALOR >= ? ORDER BY VALOR"), {1});
    ds.setPacketRecords(2);
    ds.open();
    // recordCount gives the rows read so far and not the size of the result, so it grows as the
    // cursor moves forward.
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_FALSE(ds.isAllFetched());
    ds.next();
    ds.next();
    EXPECT_EQ(ds.recordCount(), 4) << "moving past the rows read fetches the next page";
    EXPECT_EQ(ds.value(u"VALOR").toInt(), 3);
    ds.last();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_TRUE(ds.isAllFetched());
    EXPECT_EQ(ds.value(u"codigo").toString(), QStringLiteral("4"));
}

// Rows of 2 KB, enough to fill the growing blocks the rows are copied into and two large pages
// after them: every row reads back as it was written, the first, those at the edges of the blocks
// and the last alike.
TEST_F(LocalDataSet, RowsFillingSeveralBlocksReadBackAsWritten) {
    constexpr int kRows = 3500;
    {
        // The inserts share one prepared statement and one transaction. The enclosing block ends
        // both before the dataset reads the rows.
        db::Transaction tr(*m_db);
        db::Statement ins(*m_db, QStringLiteral("INSERT INTO CUENTA (CODIGO, NOMBRE, VALOR) VALUES (?, ?, ?)"));
        for (int i = 0; i < kRows; ++i) {
            ins.bind(QString::number(i), QStringLiteral("cuenta %1").arg(i), i * 0.5);
            ins.execute(tr);
        }
        tr.commit();
    }
    data::ClientDataSet ds(*m_db);
    // The cast widens each name to 2000 characters with trailing blanks, which makes the rows
    // large without storing large data. The comparison below expects the text without that
    // padding. Keys are generated in insertion order, so sorting by them makes row i the one
    // written with i.
    ds.setCommandText(QStringLiteral("SELECT CODIGO, CAST(NOMBRE AS CHAR(2000)) AS ANCHO, VALOR FROM CUENTA "
                                     "ORDER BY CUENTAID"));
    ds.open();
    // All rows must be read before counting, since recordCount does not include those still to be
    // fetched.
    ds.fetchAll();
    ASSERT_EQ(ds.recordCount(), kRows);
    int i = 0;
    for (ds.first(); !ds.eof(); ds.next(), ++i) {
        if (ds.value(u"CODIGO").toString() != QString::number(i) ||
            ds.value(u"ANCHO").toString() != QStringLiteral("cuenta %1").arg(i) ||
            ds.value(u"VALOR").toDouble() != i * 0.5) {
            ADD_FAILURE() << "row " << i << " reads " << ds.value(u"CODIGO").toString().toStdString() << ", "
                          << ds.value(u"ANCHO").toString().toStdString();
            // Stopping at the first wrong row avoids thousands of similar failures; the final
            // count then fails too, because i has not reached kRows.
            break;
        }
    }
    EXPECT_EQ(i, kRows);
}

TEST_F(LocalDataSet, TableNamesAreCheckedAndValuesBound) {
    data::ClientDataSet ds(*m_db);
    // The names are an extra statement after a valid table, a table that does not exist, and an
    // identifier beginning with a digit. setTableName accepts them, the error comes at open, and
    // the dataset stays closed.
    for (const char* bad : {"CUENTA; DROP TABLE CUENTA", "NOEXISTE", "1CUENTA"}) {
        SCOPED_TRACE(bad);
        ds.setTableName(QString::fromLatin1(bad));
        EXPECT_THROW(ds.open(), db::Error);
        EXPECT_FALSE(ds.isActive());
    }
    const QString hostile = QStringLiteral("O'Brien' OR '1'='1");
    addCuenta("1", "O'Brien' OR '1'='1", 1);
    addCuenta("2", "otro", 2);
    // Setting a command replaces the table name left by the loop. The text is bound as a
    // parameter, so its quotes and OR are compared as plain characters and one of the two rows
    // matches.
    ds.setCommandText(QStringLiteral("SELECT * FROM CUENTA WHERE NOMBRE = ?"), {hostile});
    ds.open();
    EXPECT_EQ(ds.recordCount(), 1);
    ds.edit();
    // The new value also goes to the database as a parameter, so its quote needs no doubling; the
    // doubled quote in the check below belongs to that literal SQL text.
    ds.setValue(u"NOMBRE", QStringLiteral("D'Artagnan"));
    ds.post();
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM CUENTA WHERE NOMBRE = 'D''Artagnan'")).toInt(), 1);
}

} // namespace
