/*
 * Checks the monthly summary per account through three operations on a database: posting a
 * document, reversing it and rebuilding the working month. Tests store assets, their monthly rows
 * and documents with the helpers inherited from ImputacionPrueba, run the operations and compare
 * resumen, a map from account to four figures, and often movimientos, the asset's own movement
 * columns. The four figures read as opening, increases, decreases and closing, so {500, 50, 20,
 * 530} is 500 + 50 - 20. A rebuild takes its month from m_global, so that has to be set first.
 */
#include "platform/db/Error.h"
#include "posting/U_Imputacion.h"
#include "tests/posting/ImputacionPrueba.h"

#include <chrono>
#include <thread>

namespace {

using Saldos = std::map<int, ImputacionPrueba::Saldo>;

class ImputacionTest : public ImputacionPrueba {
protected:
    // A row of February keeps the opening rows out of the tests that are not about them.
    void sinSaldoInicial() { saldo(99, 2024, "02", {0, 0, 0, 0}); }
    void SetUp() override {
        ImputacionPrueba::SetUp();
        sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (99, '99')"));
    }
};

TEST_F(ImputacionTest, PostingThenReversingADocumentLeavesTheSummaryAndColumnsAsTheyWere) {
    sinSaldoInicial();
    for (int m = 1; m <= 4; ++m)
        activo({m, 1000, QDate(2023, 6, 10), m == 4 ? QStringLiteral("S") : QString()});
    fila({1});
    fila({2});
    fila({3});
    // Asset 4 is in group 3. For want of an account of returned assets its 400 falls to 211, the
    // warehouse account of that group.
    fila({4, 2024, "03", 3});
    saldo(10, 2024, "03", {500, 50, 20, 530});
    saldo(11, 2024, "03", {1000, 0, 0, 1000});
    // A figure that does not come from this document: posting may only add DEP_E beside it, and
    // the reversal must leave the 7 in place.
    sql(QStringLiteral("UPDATE SALAJUSTES SET SER_E = 7 WHERE MATID = 101"));
    // A write-off from the warehouse: the document's origin for a line without its own, the
    // line's group and warehouse-type origin, an unposted line, a returned asset whose group has
    // no account of returned assets.
    const int baja = documento({"SA", QDate(2024, 3, 12), "BJ", BOD});
    linea(baja, {1, 100});
    // The group on the line wins over the group in the asset's row, so the 200 goes to 111 and not
    // to 11.
    linea(baja, {2, 200, B02, nullptr, 2});
    linea(baja, {3, 300, {}, nullptr, {}, nullptr, false});
    linea(baja, {4, 400});
    // Posting handles the one document it is given, so this 999 of the same day must not appear in
    // the figures below.
    const int otra = documento({"EN", QDate(2024, 3, 12), nullptr, {}, BOD});
    linea(otra, {1, 999});
    const Saldos antes = resumen(2024, "03");

    asentar(baja);
    EXPECT_EQ(
        resumen(2024, "03"),
        (Saldos{
            {10, {500, 50, 20, 530}}, {11, {1000, 0, 100, 900}}, {111, {0, 0, 200, -200}}, {211, {0, 0, 400, -400}}}));
    EXPECT_EQ(movimientos(1), QStringLiteral("DEP_E=100 SER_E=7"));
    EXPECT_EQ(movimientos(2), QStringLiteral("DEP_E=200"));
    EXPECT_EQ(movimientos(3), QString());
    EXPECT_EQ(movimientos(4), QStringLiteral("DEP_E=400"));

    reversar(baja);
    // A reversal takes the amount back out of the column it was added to, decreases 200 to 0 for
    // account 111, and books no increase against it. That is why four zeros are expected.
    Saldos despues = antes;
    despues[111] = {0, 0, 0, 0};
    despues[211] = {0, 0, 0, 0};
    EXPECT_EQ(resumen(2024, "03"), despues) << "the rows the posting created stay, with zero movements";
    for (int m = 1; m <= 4; ++m)
        EXPECT_EQ(movimientos(m), m == 1 ? QStringLiteral("SER_E=7") : QString()) << m;
    EXPECT_EQ(resumen(2024, "02"), (Saldos{{99, {0, 0, 0, 0}}}));
}

// Two users post into an account that has no row yet: the second waits for the first and then
// adds to the row the first created.
TEST_F(ImputacionTest, TwoConnectionsPostingIntoOneAccountLeaveOneRowWithBothAmounts) {
    sinSaldoInicial();
    activo({1});
    activo({2});
    fila({1});
    fila({2});
    const int a = documento({"VD"});
    linea(a, {1, 100});
    const int b = documento({"VD"});
    linea(b, {2, 50.25});

    // The second user needs a connection of its own, since two transactions can only wait for each
    // other on separate connections. The working period is copied so that both stand in the same
    // month.
    TDatosC otros;
    otros.BDActual.setCredentials(m_datos.Credenciales());
    otros.BDActual.setLocation(m_datos.BDActual.location());
    otros.BDActual.open();
    TGlobalC otro(otros);
    otro.AnoTrabajo = m_global.AnoTrabajo;
    otro.MesTrabajo = m_global.MesTrabajo;

    auto ta = std::make_unique<db::Transaction>(m_datos.BDActual);
    m_ac.RecalcularMovimientosImputacion(*ta, QString::number(a), QStringLiteral("asentar"));
    std::string fallo;
    // An exception leaving a thread's function would end the whole test program, so a database
    // error is kept as text. It is read after join, when the thread can no longer write it.
    std::thread segundo([&] {
        try {
            db::Transaction tb(otros.BDActual);
            TImputacion(tb, otro).Recalcular(QString::number(b), QStringLiteral("asentar"));
            tb.commit();
        } catch (const db::Error& e) {
            fallo = e.message().toStdString();
        }
    });
    // Leaves the second thread time to reach the account while the first transaction is still
    // open. The expected sums do not depend on this pause, but the waiting is only exercised if
    // the thread gets there before the commit.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ta->commit();
    segundo.join();
    EXPECT_EQ(fallo, "");
    EXPECT_EQ(resumen(2024, "03")[17], (Saldo{0, 150.25, 0, 150.25}));

    // Both hold the row: the second to change it waits and then adds its amount.
    auto tc = std::make_unique<db::Transaction>(m_datos.BDActual);
    m_ac.RecalcularMovimientosImputacion(*tc, QString::number(a), QStringLiteral("reversar"));
    std::thread tercero([&] {
        try {
            db::Transaction td(otros.BDActual);
            TImputacion(td, otro).Recalcular(QString::number(b), QStringLiteral("reversar"));
            td.commit();
        } catch (const db::Error& e) {
            fallo = e.message().toStdString();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    tc->commit();
    tercero.join();
    EXPECT_EQ(fallo, "");
    // 150.25 - 100 - 50.25 = 0. If the second reversal worked from the figure it saw before the
    // first commit, one subtraction would be lost.
    EXPECT_EQ(resumen(2024, "03")[17], (Saldo{0, 0, 0, 0}));
}

TEST_F(ImputacionTest, RebuildingAMonthTwiceGivesWhatRebuildingItOnceGives) {
    saldo(10, 2024, "02", {0, 0, 0, 5000});
    saldo(11, 2024, "02", {0, 0, 0, 800});
    // Wrong figures on purpose, as 1 + 2 - 3 is not 4. The rebuild has to replace them and drop
    // the row of account 17, which no posted March document supports.
    saldo(10, 2024, "03", {1, 2, 3, 4});
    saldo(17, 2024, "03", {9, 9, 9, 9});
    activo({1});
    activo({2});
    fila({1});
    fila({2});
    // Leftover columns that the rebuild must clear: the only document that counts for asset 2 in
    // March is an improvement, and that goes to the summary without touching a column.
    sql(QStringLiteral("UPDATE SALAJUSTES SET DEP_I = 55, COM_E = 3 WHERE MATID = 102"));
    const int entrada = documento({"EN", QDate(2024, 3, 5), nullptr, {}, BOD});
    linea(entrada, {1, 700});
    Documento ultimoDia{"VD", QDate(2024, 3, 31)};
    const int mejora = documento(ultimoDia);
    // The time of day puts the document past midnight of the last day, where an upper bound of
    // plain 31 March would miss its 120.
    sql(QStringLiteral("UPDATE TRANSA SET FECHA = ? WHERE TRANSAID = ?"),
        {QDateTime(QDate(2024, 3, 31), QTime(15, 30)), mejora});
    linea(mejora, {2, 120, {}, nullptr, {}, "S"});
    Documento pendiente{"EN", QDate(2024, 3, 6), nullptr, {}, BOD};
    pendiente.asentado = false;
    linea(documento(pendiente), {2, 5000});
    linea(documento({"EN", QDate(2024, 4, 1), nullptr, {}, BOD}), {2, 3000});

    reconstruir();
    const Saldos una = resumen(2024, "03");
    // The February closings are the March openings, so account 11 ends at 800 + 700 = 1500. The
    // pending 5000 and the 3000 of 1 April stay out.
    EXPECT_EQ(una, (Saldos{{10, {5000, 0, 0, 5000}}, {11, {800, 700, 0, 1500}}, {16, {0, 120, 0, 120}}}));
    EXPECT_EQ(movimientos(1), QStringLiteral("DEP_I=700"));
    EXPECT_EQ(movimientos(2), QString());

    // Adding to the rows of the first run instead of starting over would show 1400 here, both in
    // account 11 and in DEP_I.
    reconstruir();
    EXPECT_EQ(resumen(2024, "03"), una);
    EXPECT_EQ(movimientos(1), QStringLiteral("DEP_I=700"));
    EXPECT_EQ(resumen(2024, "02"), (Saldos{{10, {0, 0, 0, 5000}}, {11, {0, 0, 0, 800}}}));
}

TEST_F(ImputacionTest, TheWorkingMonthAsACalendarMonthAndThePreviousMonthOfJanuary) {
    // The working month may lie outside 01 to 12: 00 stands for January and 13 for December. The
    // opening comes from the calendar month before, which for January is December of the previous
    // year.
    const struct {
        const char* trabajo;
        int anoAnterior;
        const char* anterior;
        int ano;
        const char* mes;
    } casos[] = {
        {"01", 2023, "12", 2024, "01"},
        {"00", 2024, "12", 2025, "01"},
        {"13", 2024, "11", 2024, "12"},
        {"07", 2024, "06", 2024, "07"},
    };
    activo({1});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trabajo);
        // Documents of earlier cases stay in the database. They do not count because each case has
        // a month of its own.
        sql(QStringLiteral("DELETE FROM IMPUTACI"));
        sql(QStringLiteral("DELETE FROM SALAJUSTES"));
        fila({1, c.ano, c.mes});
        saldo(10, c.anoAnterior, c.anterior, {0, 0, 0, 321});
        linea(documento({"EN", QDate(c.ano, QString::fromLatin1(c.mes).toInt(), 20), nullptr, {}, BOD}), {1, 40});
        m_global.MesTrabajo = QString::fromLatin1(c.trabajo);
        m_global.AnoTrabajo = QString::number(c.ano);
        reconstruir();
        EXPECT_EQ(resumen(c.ano, c.mes), (Saldos{{10, {321, 0, 0, 321}}, {11, {0, 40, 0, 40}}}));
        EXPECT_EQ(movimientos(1, c.ano, c.mes), QStringLiteral("DEP_I=40"));
        EXPECT_EQ(resumen(c.anoAnterior, c.anterior), (Saldos{{10, {0, 0, 0, 321}}}));
    }
}

TEST_F(ImputacionTest, OpeningRowsAreWrittenOnceAndAnAccountOfBothHalvesHoldsBothSums) {
    // Group 2 keeps its warehouse stock in group 1's in-service account.
    sql(QStringLiteral("UPDATE GCMAT SET CTA_INV_BO = 10 WHERE GCMATID = 22"));
    const struct {
        Activo activo;
        Fila fila;
    } filas[] = {
        {{1}, {1, 2024, "02", 1, 1000, "S"}},                                 // 10 in service
        {{2}, {2, 2024, "02", 1, 400, "N"}},                                  // 11 warehouse
        {{3}, {3, 2024, "02", 1, 600, nullptr}},                              // 11 warehouse
        {{4}, {4, 2024, "02", 2, 250, "N"}},                                  // 10 warehouse of group 2
        {{5}, {5, 2024, "02", 1, 900, "S", "L"}},                             // tenure set
        {{6}, {6, 2024, "02", 1, 300, "S", nullptr, 0, 0, 0, 300}},           // nothing left net of decreases
        {{7, 1000, QDate(2024, 3, 2)}, {7, 2024, "02", 1, 700, "S"}},         // bought after February
        {{8, 1000, QDate(2023, 6, 10), {}, 0}, {8, 2024, "02", 1, 700, "S"}}, // not registered
        {{9, 1000, QDate(2023, 6, 10), {}, 1, QDate(2024, 2, 10)}, {9, 2024, "02", 1, 700, "S"}},      // written off
        {{10, 1000, QDate(2023, 6, 10), {}, 1, QDate(2024, 3, 1)}, {10, 2024, "02", 1, 700, "N"}},     // written off
        {{11, 1000, QDate(2023, 6, 10), {}, 1, QDate(2024, 3, 2)}, {11, 2024, "02", 1, 50, "N"}},      // 11 still there
        {{12, 1000, QDate(2023, 6, 10), {}, 1, {}, QDate(2024, 2, 29)}, {12, 2024, "02", 1, 10, "S"}}, // 10
    };
    for (const auto& f : filas) {
        activo(f.activo);
        fila(f.fila);
    }
    reconstruir();
    // Account 10 is 1000 + 250 + 10 from assets 1, 4 and 12, and account 11 is 400 + 600 + 50 from
    // assets 2, 3 and 11. A null service mark counts as warehouse. An asset written off on 1 March
    // is already out, one written off on 2 March is still in.
    const Saldos apertura{{10, {0, 0, 0, 1260}}, {11, {0, 0, 0, 1050}}};
    EXPECT_EQ(resumen(2024, "02"), apertura);
    EXPECT_EQ(resumen(2024, "03"), (Saldos{{10, {1260, 0, 0, 1260}}, {11, {1050, 0, 0, 1050}}}));

    // February has rows by now, so its opening is not computed again; adding it a second time
    // would give 2520 and 2100.
    reconstruir();
    EXPECT_EQ(resumen(2024, "02"), apertura) << "written once";
    EXPECT_EQ(resumen(2024, "03"), (Saldos{{10, {1260, 0, 0, 1260}}, {11, {1050, 0, 0, 1050}}}));
}

TEST_F(ImputacionTest, TheRebuildSeedsOnceAndAPostingOfTheSeedingMonthDoesNot) {
    sinSaldoInicial();
    // Both variables start cleared. The first rebuild stores the first day of its month in them,
    // and from then on they name the month that receives the seed.
    m_global.GrabaVariable(QStringLiteral("GAF_REPMESUSOAUMENT"), QString());
    m_global.GrabaVariable(QStringLiteral("GAF_REPMESUSOLEASING"), QString());
    for (int m = 1; m <= 6; ++m)
        activo({m, 1000, QDate(2023, 6, 10), {}, m == 2 ? 0 : 1});
    fila({1, 2024, "03", 1, 1000, "S", nullptr, 30, 10, 200, 50});
    fila({2, 2024, "03", 1, 1000, "S", nullptr, 5, 0, 1000, 0}); // not registered: counted in the month only
    fila({3, 2024, "02", 1, 800, "S", "L"});
    fila({4, 2024, "02", 1, 300, "S", "C"});
    fila({5, 2024, "02", 1, 999, "N", "L"}); // not in service
    fila({6, 2024, "03", 2, 1000, "S", nullptr, 40, 0, 60, 0});
    const int vd = documento({"VD"});
    linea(vd, {1, 20, {}, nullptr, {}, "S"});

    asentar(vd);
    EXPECT_EQ(resumen(2024, "03"), (Saldos{{16, {0, 20, 0, 20}}}));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_REPMESUSOAUMENT")), QString());
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_REPMESUSOLEASING")), QString());

    // Account 16 adds the document's 20, the month's increases 30 + 5 and the accumulated 200 - 50
    // of asset 1: 205, less the decrease of 10 gives 195. Account 116 instead shows its
    // accumulated 60 as opening and the month's 40 as increase. Accounts 13 and 14 take the
    // February costs of the L and C assets in service, and their counterparts in the other groups
    // get rows of zeros.
    const Saldos sembrado{{99, {0, 0, 0, 0}},     {16, {0, 205, 10, 195}}, {116, {60, 40, 0, 100}},
                          {13, {0, 800, 0, 800}}, {113, {0, 0, 0, 0}},     {213, {0, 0, 0, 0}},
                          {14, {0, 300, 0, 300}}, {114, {0, 0, 0, 0}},     {214, {0, 0, 0, 0}}};
    reconstruir();
    EXPECT_EQ(resumen(2024, "03"), sembrado);
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_REPMESUSOAUMENT")), QStringLiteral("01/03/2024"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_REPMESUSOLEASING")), QStringLiteral("01/03/2024"));

    // The stored month is still the working month, so the seed is applied again, but to rows built
    // anew; the figures therefore do not double.
    reconstruir();
    EXPECT_EQ(resumen(2024, "03"), sembrado) << "seeded once";
    reversar(vd);
    asentar(vd);
    EXPECT_EQ(resumen(2024, "03"), sembrado) << "a posting of the seeding month adds no seed";

    // Outside the seeding month nothing is seeded.
    m_global.GrabaVariable(QStringLiteral("GAF_REPMESUSOAUMENT"), QStringLiteral("01/02/2024"));
    m_global.GrabaVariable(QStringLiteral("GAF_REPMESUSOLEASING"), QStringLiteral("01/02/2024"));
    reconstruir();
    EXPECT_EQ(resumen(2024, "03"), (Saldos{{99, {0, 0, 0, 0}}, {16, {0, 20, 0, 20}}}));
}

TEST_F(ImputacionTest, AReclassificationMovesCostAndImprovementsBetweenTheTwoGroups) {
    sinSaldoInicial();
    activo({1});
    activo({2});
    // The improvements that move with the asset are net of decreases: 100 - 20 = 80, from account
    // 16 to 116.
    fila({1, 2024, "03", 1, 1000, "S", nullptr, 0, 0, 100, 20});
    fila({2, 2024, "03", 1, 500});
    const int cg = documento({"CG", QDate(2024, 3, 12), "R", {}, {}, true, 1, 2});
    // The amounts on the lines are 0 because the cost comes from the asset's row. The place on the
    // line picks the accounts: BOD moves 11 to 111 even though this asset's row is marked in
    // service, and S01 moves 10 to 110.
    linea(cg, {1, 0, BOD});
    linea(cg, {2, 0, S01});
    Saldos movido{{11, {0, 0, 1000, -1000}}, {111, {0, 1000, 0, 1000}}, {10, {0, 0, 500, -500}},
                  {110, {0, 500, 0, 500}},   {16, {0, 0, 80, -80}},     {116, {0, 80, 0, 80}}};

    asentar(cg);
    EXPECT_EQ(resumen(2024, "03"), movido);
    EXPECT_EQ(movimientos(1), QString()) << "a reclassification moves no column";

    reversar(cg);
    for (const auto& [cuenta, s] : resumen(2024, "03"))
        EXPECT_EQ(s, (Saldo{0, 0, 0, 0})) << cuenta;

    // The reversal changed the summary but not the document, which still counts as posted, so the
    // rebuild brings its movements back. Row 99 is carried over from February.
    reconstruir();
    movido[99] = {0, 0, 0, 0};
    EXPECT_EQ(resumen(2024, "03"), movido);
}

} // namespace
