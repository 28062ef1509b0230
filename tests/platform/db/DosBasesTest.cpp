#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

using namespace testsupport;

namespace {

// The company's database and the accounting one, each with a table whose key refuses a repeat,
// written through one transaction over both.
class DosBasesTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        m_empresa = createDatabase(GetParam(), m_folder.file(QStringLiteral("EMPRESA.GDB")));
        m_conta = createDatabase(GetParam(), m_folder.file(QStringLiteral("CONTA2026.GDB")));
        for (db::Attachment* a : {m_empresa.get(), m_conta.get()}) {
            a->execute(QStringLiteral("CREATE TABLE HECHO (ID INTEGER NOT NULL PRIMARY KEY, NOTA BLOB SUB_TYPE 1)"));
            a->execute(QStringLiteral("INSERT INTO HECHO (ID) VALUES (1)"));
        }
    }

    static void insertar(db::Attachment& base, db::Transaction& tr, int id) {
        db::Statement ins(base, QStringLiteral("INSERT INTO HECHO (ID) VALUES (?)"));
        ins.bind(id);
        ins.execute(tr);
    }
    static int filas(db::Attachment& base) { return base.scalar(QStringLiteral("SELECT COUNT(*) FROM HECHO")).toInt(); }

    // A program that inserts row `id` in both databases and dies between the two phases of its
    // commit; both databases closed meanwhile and opened again after.
    void interrumpida(int id) {
        const QString insertar = QStringLiteral("INSERT INTO HECHO (ID) VALUES (%1)").arg(id);
        hijoMuerto({m_conta->location(), insertar, insertar});
    }
    // The child run on the company database with `args` after it, killed once it has prepared.
    void hijoMuerto(const QStringList& args) {
        const QString empresa = m_empresa->location();
        m_empresa->close();
        m_conta->close();
        QProcess hijo;
        QStringList todos = QStringList{empresa} + args;
        if (GetParam() == Engine::Server)
            todos << QString::fromLocal8Bit(qgetenv("BIENOR_TEST_CLAVEBD"));
        hijo.start(QStringLiteral(BIENOR_DOS_FASES_HIJO), todos);
        ASSERT_TRUE(hijo.waitForFinished(60000));
        ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << hijo.readAllStandardError().toStdString();
        ASSERT_TRUE(hijo.readAllStandardOutput().contains("preparada"));
        m_empresa->open();
        m_conta->open();
    }
    // The row can be written: no transaction holds it.
    static void libre(db::Attachment& base, int id) {
        base.execute(QStringLiteral("UPDATE HECHO SET NOTA = 'libre' WHERE ID = ?"), {id});
    }

    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_empresa;
    std::unique_ptr<db::Attachment> m_conta;
};

TEST_P(DosBasesTest, ACommitKeepsTheRowsOfBoth) {
    db::Transaction tr(*m_empresa, *m_conta);
    EXPECT_TRUE(tr.covers(*m_empresa));
    EXPECT_TRUE(tr.covers(*m_conta));
    insertar(*m_empresa, tr, 2);
    insertar(*m_conta, tr, 2);
    tr.commit();
    EXPECT_EQ(filas(*m_empresa), 2);
    EXPECT_EQ(filas(*m_conta), 2);
}

// A failing write in either database after the other one was written: a rollback undoes both.
TEST_P(DosBasesTest, AFailureInEitherDatabaseLeavesNeitherChanged) {
    for (const bool contaFalla : {true, false}) {
        SCOPED_TRACE(contaFalla ? "the accounting write fails" : "the company write fails");
        db::Attachment& primero = contaFalla ? *m_empresa : *m_conta;
        db::Attachment& segundo = contaFalla ? *m_conta : *m_empresa;
        db::Transaction tr(*m_empresa, *m_conta);
        insertar(primero, tr, 5);
        EXPECT_THROW(insertar(segundo, tr, 1), db::Error) << "the key 1 is already there";
        tr.rollback();
        EXPECT_EQ(filas(*m_empresa), 1);
        EXPECT_EQ(filas(*m_conta), 1);
    }
}

TEST_P(DosBasesTest, DestroyedUncommittedBothRollBack) {
    {
        db::Transaction tr(*m_empresa, *m_conta, db::Isolation::RepeatableRead);
        insertar(*m_empresa, tr, 3);
        insertar(*m_conta, tr, 3);
    }
    EXPECT_EQ(filas(*m_empresa), 1);
    EXPECT_EQ(filas(*m_conta), 1);
}

TEST_P(DosBasesTest, ABlobOfTheSecondDatabaseIsWrittenAndReadInIt) {
    const QString nota = QStringLiteral("Comprobante de Traslado Nº 7, año 2026");
    db::Transaction tr(*m_empresa, *m_conta);
    db::Statement upd(*m_conta, QStringLiteral("UPDATE HECHO SET NOTA = ? WHERE ID = 1"));
    upd.bind(nota);
    upd.execute(tr);
    db::Statement sel(*m_conta, QStringLiteral("SELECT NOTA FROM HECHO WHERE ID = 1"));
    sel.execute(tr);
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.asString(0), nota);
    sel.close();
    tr.commit();
    EXPECT_EQ(m_conta->scalar(QStringLiteral("SELECT NOTA FROM HECHO WHERE ID = 1")).toString(), nota);
}

TEST_P(DosBasesTest, AThirdConnectionIsNotPartOfIt) {
    auto otra = createDatabase(GetParam(), m_folder.file(QStringLiteral("OTRA.GDB")));
    otra->execute(QStringLiteral("CREATE TABLE HECHO (ID INTEGER NOT NULL PRIMARY KEY, NOTA BLOB SUB_TYPE 1)"));
    db::Transaction tr(*m_empresa, *m_conta);
    EXPECT_FALSE(tr.covers(*otra));
    EXPECT_THROW(insertar(*otra, tr, 9), db::Error);
    EXPECT_THROW(db::Transaction(*m_empresa, *m_empresa), db::Error);
}

// A program killed between the two phases leaves both halves in limbo, their rows locked; the
// recovery commits both, as the program had decided.
TEST_P(DosBasesTest, KilledBetweenThePhasesTheRecoveryCommitsBoth) {
    const QString conta = m_conta->location();
    ASSERT_NO_FATAL_FAILURE(interrumpida(7));
    const auto enLimbo = db::Services::listLimbo(*m_empresa);
    ASSERT_EQ(enLimbo.size(), 1u);
    ASSERT_EQ(enLimbo.front().halves.size(), 2u);
    EXPECT_EQ(enLimbo.front().halves[1].location, conta) << "where the other half lives, as the program reached it";
    ASSERT_EQ(db::Services::listLimbo(*m_conta).size(), 1u);
    {
        db::Transaction tr(*m_conta, db::Isolation::ReadCommitted);
        db::Statement bloqueada(*m_conta, QStringLiteral("UPDATE HECHO SET NOTA = 'x' WHERE ID = 7"));
        EXPECT_THROW(bloqueada.execute(tr), db::Error) << "a half in limbo holds its rows";
    }

    // Started from either side, one recovery resolves both halves.
    db::Attachment& desde = GetParam() == Engine::Embedded ? *m_empresa : *m_conta;
    const db::Services::LimboOutcome resultado = db::Services::recoverLimbo(desde);
    EXPECT_EQ(resultado.resolved, 1);
    EXPECT_TRUE(resultado.unresolved.isEmpty()) << resultado.unresolved.join(u'\n').toStdString();
    EXPECT_TRUE(db::Services::listLimbo(*m_empresa).empty());
    EXPECT_TRUE(db::Services::listLimbo(*m_conta).empty());
    for (db::Attachment* a : {m_empresa.get(), m_conta.get()}) {
        EXPECT_EQ(a->scalar(QStringLiteral("SELECT COUNT(*) FROM HECHO WHERE ID = 7")).toInt(), 1);
        a->execute(QStringLiteral("UPDATE HECHO SET NOTA = 'libre' WHERE ID = 7"));
    }
    EXPECT_EQ(db::Services::recoverLimbo(*m_empresa).resolved, 0);
}

// A transaction prepared by a program killed before it committed, that the table of records of
// prepared transactions does not hold (as a workstation killed before that page reached the disk
// leaves it): the engine's own list finds it, and as nothing recorded a decision to commit it, the
// recovery rolls it back and frees its row.
TEST_P(DosBasesTest, APreparedTransactionWithNoRecordIsFoundAndRolledBack) {
    ASSERT_NO_FATAL_FAILURE(
        hijoMuerto({QStringLiteral("-"), QStringLiteral("UPDATE HECHO SET NOTA = 'preparada' WHERE ID = 1"),
                    QStringLiteral("-")}));
    ASSERT_EQ(m_empresa->scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRANSACTIONS")).toInt(), 0);
    const auto enLimbo = db::Services::listLimbo(*m_empresa);
    ASSERT_EQ(enLimbo.size(), 1u);
    EXPECT_THROW(libre(*m_empresa, 1), db::Error) << "its row is held";

    const db::Services::LimboOutcome resultado = db::Services::recoverLimbo(*m_empresa);
    EXPECT_EQ(resultado.resolved, 1);
    EXPECT_TRUE(resultado.unresolved.isEmpty()) << resultado.unresolved.join(u'\n').toStdString();
    EXPECT_TRUE(db::Services::listLimbo(*m_empresa).empty());
    EXPECT_TRUE(m_empresa->scalar(QStringLiteral("SELECT NOTA FROM HECHO WHERE ID = 1")).isNull());
    libre(*m_empresa, 1);
    db::Transaction tr(*m_empresa, *m_conta);
    insertar(*m_empresa, tr, 2);
    insertar(*m_conta, tr, 2);
    tr.commit();
    EXPECT_EQ(filas(*m_empresa), 2);
}

// Two workstations recover at once: the second one's list still names a transaction the first
// one has ended meanwhile. That one counts as done and the one listed after it is resolved.
TEST_P(DosBasesTest, ATransactionEndedMeanwhileIsSkippedAndTheOneAfterItResolved) {
    ASSERT_NO_FATAL_FAILURE(interrumpida(7));
    ASSERT_NO_FATAL_FAILURE(interrumpida(8));
    const auto listadas = db::Services::listLimbo(*m_empresa);
    ASSERT_EQ(listadas.size(), 2u);

    db::Attachment otra(m_empresa->location(), m_empresa->credentials());
    otra.open();
    EXPECT_EQ(db::Services::recoverLimbo(otra, {listadas.front()}).resolved, 1);

    const db::Services::LimboOutcome resultado = db::Services::recoverLimbo(*m_empresa, listadas);
    EXPECT_EQ(resultado.alreadyEnded, 1);
    EXPECT_EQ(resultado.resolved, 1);
    EXPECT_TRUE(resultado.unresolved.isEmpty()) << resultado.unresolved.join(u'\n').toStdString();
    for (db::Attachment* a : {m_empresa.get(), m_conta.get()}) {
        EXPECT_TRUE(db::Services::listLimbo(*a).empty());
        EXPECT_EQ(filas(*a), 3);
        libre(*a, 7);
        libre(*a, 8);
    }
}

// A workstation that is still running has prepared its transaction and is about to commit it:
// another one's recovery leaves it alone at once, without waiting on it, and its own commit then
// ends it.
TEST_P(DosBasesTest, APreparedTransactionOfARunningProgramIsLeftToIt) {
    db::Attachment empresa(m_empresa->location(), m_empresa->credentials());
    db::Attachment conta(m_conta->location(), m_conta->credentials());
    empresa.open();
    conta.open();
    db::Transaction viva(empresa, conta);
    insertar(empresa, viva, 9);
    insertar(conta, viva, 9);
    viva.prepare();
    QElapsedTimer reloj;
    reloj.start();
    const auto listadas = db::Services::listLimbo(*m_empresa);
    ASSERT_EQ(listadas.size(), 1u);
    EXPECT_EQ(listadas[0].halves.size(), 2u) << "both databases, from the record";

    for (db::Attachment* desde : {m_empresa.get(), m_conta.get()}) {
        const db::Services::LimboOutcome resultado = db::Services::recoverLimbo(*desde);
        EXPECT_EQ(resultado.live, 1);
        EXPECT_EQ(resultado.resolved, 0);
        EXPECT_TRUE(resultado.unresolved.isEmpty()) << resultado.unresolved.join(u'\n').toStdString();
    }
    // The engine's list would wait several seconds for the running program before giving up.
    EXPECT_LT(reloj.elapsed(), 5000);
    viva.commit();
    for (db::Attachment* a : {m_empresa.get(), m_conta.get()}) {
        EXPECT_TRUE(db::Services::listLimbo(*a).empty());
        EXPECT_EQ(filas(*a), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DosBasesTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

} // namespace
