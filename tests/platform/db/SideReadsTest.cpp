/*
 * Checks reading a table in parallel beside a caller's transaction: a key range is cut into
 * pieces, the pieces are read on other attachments, and the results come back in the order the
 * reads were started. The database tests work by visibility: the caller leaves rows uncommitted,
 * and the sums then tell which transaction a read ran in. Reads are started first and gathered
 * through results, which takes the caller's transaction because a read that gets no attachment
 * runs there.
 */
#include "platform/db/SideReads.h"
#include "platform/db/Statement.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <climits>

using namespace testsupport;

namespace {

// Keys left over by the division go to the last range: 1..10 in 3 gives 3, 3 and 4 keys. With
// fewer keys than parts there is one range per key, and an inverted range or zero parts gives
// none. The full int range holds 2^32 keys, a count that does not fit in an int.
TEST(SplitKeysTest, TheRangesFollowEachOtherAndHoldEveryKeyOnce) {
    const struct {
        int low, high, parts;
        std::vector<std::pair<int, int>> ranges;
    } cases[] = {
        {1, 10, 3, {{1, 3}, {4, 6}, {7, 10}}},
        {5, 5, 3, {{5, 5}}},
        {1, 2, 6, {{1, 1}, {2, 2}}},
        {-3, 2, 2, {{-3, -1}, {0, 2}}},
        {INT_MIN, INT_MAX, 2, {{INT_MIN, -1}, {0, INT_MAX}}},
        {10, 1, 3, {}},
        {1, 10, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " in " << c.parts);
        std::vector<std::pair<int, int>> got;
        for (const db::KeyRange& r : db::splitKeys(c.low, c.high, c.parts))
            got.emplace_back(r.first, r.last);
        EXPECT_EQ(got, c.ranges);
    }
}

// A run pinned to a few cores of a larger machine gets as many side reads as those cores allow,
// not as many as the machine has: more would only wait for a core.
TEST(SideReadCountTest, FollowsTheCoresTheThreadMayRunOn) {
    cpu_set_t original;
    CPU_ZERO(&original);
    ASSERT_EQ(sched_getaffinity(0, sizeof(original), &original), 0);
    std::vector<int> allowed;
    // The run may already be confined to some cores, so the pinning below picks from the permitted
    // ones instead of counting from core 0.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &original))
            allowed.push_back(cpu);
    for (int cores : {1, 2, 3, 4, 8}) {
        if (cores > static_cast<int>(allowed.size()))
            break;
        SCOPED_TRACE(testing::Message() << cores << " cores");
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        for (int k = 0; k < cores; ++k)
            CPU_SET(allowed[k], &pinned);
        ASSERT_EQ(sched_setaffinity(0, sizeof(pinned), &pinned), 0);
        // One core is left to the caller, within 1 to 6 reads: 1 and 2 cores give 1, 4 give 3, and
        // 8 give 6 instead of 7.
        EXPECT_EQ(db::sideReadCount(), std::clamp(cores - 1, 1, 6));
    }
    // Affinity stays with the thread, so without this the tests that follow would run on the last
    // pinned set.
    ASSERT_EQ(sched_setaffinity(0, sizeof(original), &original), 0);
}

class SideReadsTest : public ::testing::TestWithParam<Engine> {
protected:
    // Key k holds k * 10, so the whole table sums to 50500. The rows must be committed, or reads
    // on other attachments would not see them.
    void SetUp() override {
        m_db = createDatabase(GetParam(), m_folder.file(QStringLiteral("lecturas.fdb")));
        m_db->execute(QStringLiteral("CREATE TABLE FILAS (CLAVE INTEGER NOT NULL PRIMARY KEY, VALOR INTEGER)"));
        db::Transaction tr(*m_db);
        db::Statement ins(*m_db, QStringLiteral("INSERT INTO FILAS (CLAVE, VALOR) VALUES (?, ?)"));
        for (int k = 1; k <= 100; ++k)
            ins.bind(k, k * 10).execute(tr);
        tr.commit();
    }
    // The sum of the values of the keys of a range.
    static qint64 suma(db::Transaction& tr, const db::KeyRange& r) {
        db::Statement q(tr.attachment(), QStringLiteral("SELECT SUM(VALOR) FROM FILAS WHERE CLAVE BETWEEN ? AND ?"));
        q.bind(r.first, r.last).execute(tr);
        // SUM over no rows still returns one row, holding null; that counts as 0.
        return q.next() && !q.isNull(0) ? q.asInt64(0) : 0;
    }

    // Declared before the attachment so that it is destroyed after it: the database is closed
    // before its folder goes.
    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db;
};

TEST_P(SideReadsTest, EachReadGivesItsRangeInTheOrderStartedAndSeesWhatWasCommittedButNotTheCallersOwnRows) {
    // The snapshot has to be taken before the update below, so that this transaction keeps the old
    // values.
    db::Transaction own(*m_db, db::Isolation::RepeatableRead);
    db::Statement nueva(*m_db, QStringLiteral("INSERT INTO FILAS (CLAVE, VALOR) VALUES (104, 5)"));
    nueva.execute(own); // the caller's own row, not committed
    // Committed by another transaction once the caller's had started.
    m_db->execute(QStringLiteral("UPDATE FILAS SET VALOR = CLAVE"));
    db::SideReads<qint64> lecturas(*m_db);
    for (const db::KeyRange& r : db::splitKeys(1, 104, 4)) // 1-26, 27-52, 53-78, 79-104
        lecturas.start([r](db::Transaction& t) { return suma(t, r); });
    // VALOR now equals CLAVE, so keys 1-26 sum to 26 * 27 / 2 = 351. The last range finds keys
    // 79-100, 1969; the uncommitted row 104 would make it 1974.
    EXPECT_EQ(lecturas.results(own), (std::vector<qint64>{351, 1027, 1703, 1969}));
    EXPECT_EQ(suma(own, {1, 26}), 3510) << "the caller's snapshot is older than the reads'";
}

TEST_P(SideReadsTest, AFailedReadIsThrownOnceEveryReadHasEnded) {
    db::Transaction own(*m_db);
    db::SideReads<qint64> lecturas(*m_db);
    lecturas.start([](db::Transaction& t) { return suma(t, {1, 50}); });
    // The failing read stands between two good ones, and its error must come out of results:
    // thrown from start, it would fail the test.
    lecturas.start([](db::Transaction& t) {
        db::Statement q(t.attachment(), QStringLiteral("SELECT SUM(VALOR) FROM NO_EXISTE"));
        q.execute(t);
        return qint64(0);
    });
    lecturas.start([](db::Transaction& t) { return suma(t, {51, 100}); });
    EXPECT_THROW(lecturas.results(own), db::Error);
}

TEST_P(SideReadsTest, AReadGivenNoAttachmentOfItsOwnRunsInTheCallersTransaction) {
    // Not opened, and its file is not created here, so the reads have no database to attach to.
    db::Attachment cerrada(locationFor(GetParam(), m_folder.file(QStringLiteral("no_existe.fdb"))),
                           credentialsFor(GetParam()));
    db::Transaction own(*m_db);
    db::Statement nueva(*m_db, QStringLiteral("INSERT INTO FILAS (CLAVE, VALOR) VALUES (1000, 5)"));
    nueva.execute(own);
    db::SideReads<qint64> lecturas(cerrada);
    lecturas.start([](db::Transaction& t) { return suma(t, {1, 1000}); });
    // The extra 5 is the caller's uncommitted row, which a read in another transaction would miss.
    EXPECT_EQ(lecturas.results(own), std::vector<qint64>{100 * 101 / 2 * 10 + 5});
}

TEST_P(SideReadsTest, EveryRangeIsReadOnceAndTheirResultsComeInTheOrderOfTheKeys) {
    db::Transaction own(*m_db);
    struct Leido {
        db::KeyRange ids;
        qint64 suma = 0;
    };
    const std::vector<Leido> leidos = db::RangeReads<Leido>(own, 1, 100, [](db::Transaction& t, const db::KeyRange& r) {
                                          return Leido{r, suma(t, r)};
                                      }).results(own);
    // How many ranges there are is left open; what counts is that each begins right after the last
    // one ended, from 1 up to 100.
    ASSERT_GE(leidos.size(), 1u);
    int siguiente = 1;
    qint64 total = 0;
    for (const Leido& l : leidos) {
        EXPECT_EQ(l.ids.first, siguiente);
        siguiente = l.ids.last + 1;
        total += l.suma;
    }
    EXPECT_EQ(siguiente, 101);
    EXPECT_EQ(total, 100 * 101 / 2 * 10);
}

TEST_P(SideReadsTest, TheCallerReadsAndWritesOnItsOwnConnectionWhileTheRangesAreRead) {
    db::Transaction own(*m_db);
    db::Statement cambiar(*m_db, QStringLiteral("UPDATE FILAS SET VALOR = VALOR + 1 WHERE CLAVE = ?"));
    cambiar.bind(1).execute(own); // before the reads start: theirs is the committed row
    db::RangeReads<qint64> lecturas(own, 1, 100, [](db::Transaction& t, const db::KeyRange& r) { return suma(t, r); });
    qint64 propia = 0;
    for (int k = 2; k <= 100; ++k) {
        cambiar.bind(k).execute(own);
        // Summing after each update keeps the caller's connection busy with reads and writes while
        // the ranges are read.
        propia = suma(own, {1, 100});
    }
    EXPECT_EQ(propia, 100 * 101 / 2 * 10 + 100);
    qint64 total = 0;
    for (qint64 s : lecturas.results(own))
        total += s;
    // None of the 100 increments shows, as they are still uncommitted. Committing before the
    // results are in could let a late read pick them up.
    EXPECT_EQ(total, 100 * 101 / 2 * 10);
    own.commit();
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT SUM(VALOR) FROM FILAS")).toLongLong(), 100 * 101 / 2 * 10 + 100);
}

INSTANTIATE_TEST_SUITE_P(Engines, SideReadsTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& info) { return engineName(info.param); });

} // namespace
