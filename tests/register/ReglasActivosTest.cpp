// The asset tables' shared rules: the months of a new asset, the rows a change from the working
// period on rewrites, month totals and net values, the inventory account and the companion-row
// writer; first on plain values, then on a company database.
#include "register/U_ReglasActivos.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/support/EmpresaPrueba.h"

#include <thread>

namespace {

// Takes the month first, as periods are written in the cases; TPeriodo itself takes the year
// first.
TPeriodo P(int mes, int ano) {
    return TPeriodo{ano, mes};
}

// Puts the periods in one line of text so that a failure is easy to read. Each period is followed
// by a space, the last one too, which is why the expected texts end in one.
std::string Texto(const std::vector<TPeriodo>& meses) {
    std::string t;
    for (const TPeriodo& p : meses)
        t += QString(p.MesTexto() + u'/' + p.AnoTexto() + u' ').toStdString();
    return t;
}

TEST(ReglasActivos, ANewAssetTakesTheMonthsItsBookHoldsFromTheWorkingPeriodToTheLastCreated) {
    // The book has gaps on purpose: 04, 07 and 09 to 11 of 2024 are missing, so a range cannot be
    // filled just by counting months.
    const std::vector<TPeriodo> existentes{P(0, 2024), P(3, 2024),  P(5, 2024), P(6, 2024),
                                           P(8, 2024), P(12, 2024), P(1, 2025), P(2, 2025)};
    // Stands for the book: the rule asks it about a period and takes the month only when it
    // answers yes.
    const auto existe = [&](const TPeriodo& p) {
        return std::find(existentes.begin(), existentes.end(), p) != existentes.end();
    };
    const struct {
        TPeriodo trabajo;
        // Empty when no period has been created yet; the working month is then taken alone.
        std::optional<TPeriodo> ultimo;
        const char* meses;
    } casos[] = {
        {P(5, 2024), P(1, 2025), "05/2024 06/2024 08/2024 12/2024 01/2025 "},
        {P(4, 2024), P(8, 2024), "05/2024 06/2024 08/2024 "},
        {P(0, 2024), P(3, 2024), "03/2024 "},                  // "00" read as "01", its own row never taken
        {P(13, 2024), P(2, 2025), "12/2024 01/2025 02/2025 "}, // "13" read as "12"
        {P(9, 2024), P(11, 2024), "09/2024 "},                 // none in the range: the working month alone
        {P(13, 2023), P(11, 2023), "12/2023 "},                // the last created before the working month
        {P(7, 2024), std::nullopt, "07/2024 "},                // no period created
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.meses);
        EXPECT_EQ(Texto(MesesNuevoActivo(c.trabajo, c.ultimo, existe)), c.meses);
    }
}

TEST(ReglasActivos, AChangeFromTheWorkingPeriodOnRewritesThatMonthAndTheLaterOnesButNeverMonth00) {
    // The year decides before the month: 01/2025 changes from 05/2024 although 1 is less than 5,
    // and 12/2023 does not. A working month 13 counts as 12, so 12/2024 changes and 11/2024 stays,
    // and 0 counts as 1.
    const struct {
        TPeriodo fila, trabajo;
        bool cambia;
    } casos[] = {
        {P(5, 2024), P(5, 2024), true},   {P(4, 2024), P(5, 2024), false},  {P(1, 2025), P(5, 2024), true},
        {P(12, 2023), P(5, 2024), false}, {P(12, 2024), P(13, 2024), true}, {P(11, 2024), P(13, 2024), false},
        {P(1, 2024), P(0, 2024), true},   {P(0, 2024), P(0, 2024), false},  {P(0, 2025), P(5, 2024), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(
            QString(c.fila.MesTexto() + u'/' + c.fila.AnoTexto() + u" from " + c.trabajo.MesTexto()).toStdString());
        EXPECT_EQ(CambiaDesde(c.fila, c.trabajo), c.cambia);
    }
}

TEST(ReglasActivos, TheNetValueAddsTheMonthTotalsAndRoundsInCascade) {
    TSaldoMes s;
    s.costo = 1000;
    // The values follow the order ajustexinf, aumento, disminucion, ajusteadep, depreciacion,
    // deterioro. Each total is the month plus the accumulated amount, as in 1 + 10 = 11, and
    // different numbers reveal any two fields swapped.
    s.mes = {1, 2, 3, 4, 5, 6};
    s.acumulado = {10, 20, 30, 40, 50, 60};
    const TMovimientos t = TotalesMes(s);
    EXPECT_EQ(std::vector<double>({t.ajustexinf, t.aumento, t.disminucion, t.ajusteadep, t.depreciacion, t.deterioro}),
              std::vector<double>({11, 22, 33, 44, 55, 66}));
    // The first two totals add to the cost and the other four subtract, as does the separate 100:
    // 1033 - 198 - 100 = 735.
    EXPECT_DOUBLE_EQ(ValorNeto(s, 100, false), 1000 + 11 + 22 - 33 - 44 - 55 - 66 - 100);
    EXPECT_DOUBLE_EQ(ValorNeto(s, 100, true), 0) << "written off";

    // 10.0049 rounds to 10.00 in one step; to three decimals first it is 10.005, then 10.01.
    TSaldoMes cascada;
    cascada.costo = 10.0049;
    EXPECT_DOUBLE_EQ(ValorNeto(cascada, 0, false), 10.01);
    cascada.costo = -10.0049;
    EXPECT_DOUBLE_EQ(ValorNeto(cascada, 0, false), -10.01) << "half away from zero";
}

TEST(ReglasActivos, TheInventoryAccountFollowsTheFlagsInOrder) {
    // Each account is numbered by its position, so the expected number tells directly which one
    // was chosen.
    const TCuentasInventario cuentas{1, 2, 3, 4, 5, 6};
    // The fifth account is missing here; the last case then falls back to the fourth.
    const TCuentasInventario sinBone{1, 2, 3, 4, QVariant(), 6};
    // After the sale flag comes the service flag. With "S" there, a blank leasing gives 1, L or EL
    // gives 2, and C or RC gives 3. Without it leasing no longer counts, and the last flag chooses
    // 5 when it is "S" and 4 otherwise. Null and empty flags are treated alike.
    const struct {
        TBanderasMes banderas;
        bool bone;
        int cuenta;
    } casos[] = {
        {{"S", "S", "L", "S"}, true, 6}, // held for sale before anything else
        {{"N", "S", "", ""}, true, 1},   {{QString(), "S", " ", ""}, true, 1}, {{"", "S", "L", ""}, true, 2},
        {{"", "S", "EL", ""}, true, 2},  {{"", "S", "C", ""}, true, 3},        {{"", "S", "RC", ""}, true, 3},
        {{"", "N", "L", ""}, true, 4},   {{"", QString(), "", "N"}, true, 4},  {{"", "N", "", "S"}, true, 5},
        {{"", "N", "", "S"}, false, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString(c.banderas.BIEN_VTA + u'|' + c.banderas.ENSERVICIO + u'|' + c.banderas.LEASING + u'|' +
                             c.banderas.REINTEGRADO)
                         .toStdString());
        EXPECT_EQ(CuentaInventario(c.bone ? cuentas : sinBone, c.banderas).toInt(), c.cuenta);
    }
}

// Two assets: the one the rules work on, with rows from "00" of 2024 to January 2025 in both books,
// and another asset whose rows give the months that exist.
class ReglasActivosBase : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_activo = activo("A1");
        m_otro = activo("A2");
        // Both assets get the same rows in both books, all with a useful life of 60, so a write to
        // the wrong asset or book stands out.
        for (int id : {m_activo, m_otro})
            for (const TPeriodo& p : {P(0, 2024), P(4, 2024), P(5, 2024), P(6, 2024), P(1, 2025)})
                for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
                    base().execute(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                                       QStringLiteral(" (MATID, ANO, MES, VUTIL) VALUES (?, ?, ?, 60)"),
                                   {id, p.Ano, p.MesTexto()});
    }
    db::Attachment& base() { return m_datos.BDActual; }
    int activo(const char* codigo) {
        // The insert leaves the id to the database, so it is read back by the code, which must be
        // different for each asset.
        base().execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES (?)"), {QString::fromLatin1(codigo)});
        return base()
            .scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {QString::fromLatin1(codigo)})
            .toInt();
    }
    // Lists an asset's rows in one book as month/year=life, in order of period; "00" sorts before
    // the other months of its year.
    QStringList vidas(const char* tabla, int matId) {
        db::Statement q(base(), QStringLiteral("SELECT MES, ANO, VUTIL FROM ") + QString::fromLatin1(tabla) +
                                    QStringLiteral(" WHERE MATID = ? ORDER BY ANO, MES"));
        q.bind(matId).execute();
        QStringList out;
        while (q.next())
            out << q.asString(0) + u'/' + q.asString(1) + u'=' + QString::number(q.asDouble(2));
        return out;
    }
    int m_activo = 0, m_otro = 0;
};

TEST_F(ReglasActivosBase, TheMonthsOfANewAssetAreThoseEachBookHolds) {
    // Removes the month for both assets, since a month still held by either one would count as
    // existing in that book.
    base().execute(QStringLiteral("DELETE FROM SALAJUSTESNIIF WHERE ANO = 2024 AND MES = '05'"));
    db::Transaction tr(base());
    EXPECT_EQ(Texto(MesesNuevoActivo(tr, QStringLiteral("SALAJUSTES"), P(5, 2024), P(1, 2025))),
              "05/2024 06/2024 01/2025 ");
    EXPECT_EQ(Texto(MesesNuevoActivo(tr, QStringLiteral("SALAJUSTESNIIF"), P(5, 2024), P(1, 2025))),
              "06/2024 01/2025 ");
    // Month 13 is read as 12, and as the book has no row for 12/2025 the working month is given
    // alone.
    EXPECT_EQ(Texto(MesesNuevoActivo(tr, QStringLiteral("SALAJUSTES"), P(13, 2025), P(12, 2025))), "12/2025 ");
    // MATERIAL is not one of the books, and naming it is an error rather than an empty list.
    EXPECT_THROW(MesesNuevoActivo(tr, QStringLiteral("MATERIAL"), P(5, 2024), P(1, 2025)), db::Error);
}

TEST_F(ReglasActivosBase, AChangeFromTheWorkingPeriodOnWritesOnlyThatAssetsLaterRows) {
    db::Transaction tr(base());
    // The result is the number of rows written: 05/2024, 06/2024 and 01/2025.
    EXPECT_EQ(CambiarDesde(tr, QStringLiteral("SALAJUSTES"), m_activo, P(5, 2024),
                           {{QStringLiteral("VUTIL"), 72}, {QStringLiteral("DEPRECIACION"), 0}}),
              3);
    // Committed before checking, because vidas reads through the attachment and not through this
    // transaction.
    tr.commit();
    EXPECT_EQ(vidas("SALAJUSTES", m_activo),
              QStringList({"00/2024=60", "04/2024=60", "05/2024=72", "06/2024=72", "01/2025=72"}));
    EXPECT_EQ(vidas("SALAJUSTES", m_otro).filter(QStringLiteral("=72")), QStringList());
    EXPECT_EQ(vidas("SALAJUSTESNIIF", m_activo).filter(QStringLiteral("=72")), QStringList()) << "the other book";

    db::Transaction otra(base());
    // A working month 0 starts at January, so 04, 05 and 06 of 2024 and 01/2025 make four rows,
    // and "00" is not among them.
    EXPECT_EQ(
        CambiarDesde(otra, QStringLiteral("SALAJUSTESNIIF"), m_activo, P(0, 2024), {{QStringLiteral("VUTIL"), 12}}), 4);
    otra.commit();
    EXPECT_EQ(vidas("SALAJUSTESNIIF", m_activo).first(), QStringLiteral("00/2024=60")) << "month 00 untouched";
    db::Transaction nombre(base());
    // The key holds more than a column name, and it is refused with an error instead of becoming
    // part of the statement.
    EXPECT_THROW(CambiarDesde(nombre, QStringLiteral("SALAJUSTES"), m_activo, P(5, 2024),
                              {{QStringLiteral("VUTIL = 1, MATID"), 1}}),
                 db::Error);
}

TEST_F(ReglasActivosBase, TheCompanionRowIsMadeOnceAndEachGroupKeepsTheOthersColumns) {
    // Returns one entry per row found, so a second companion row for the same asset would make the
    // comparisons fail. A NULL column reads as empty text.
    const auto fila = [&] {
        db::Statement q(base(),
                        QStringLiteral("SELECT CODIDENTIF, CEDULA, NUMPOLIZA FROM MATERIALSELF WHERE MATID = ?"));
        q.bind(m_activo).execute();
        QStringList v;
        while (q.next())
            v << q.asString(0) + u'|' + q.asString(1) + u'|' + q.asString(2);
        return v;
    };
    // There is no row yet, so this call creates it; the apostrophe in the value must be stored as
    // it is.
    GrabarMaterialSelf(
        base(), m_activo,
        {{QStringLiteral("CODIDENTIF"), QStringLiteral("1")}, {QStringLiteral("CEDULA"), QStringLiteral("O'NEIL")}});
    EXPECT_EQ(fila(), QStringList{QStringLiteral("1|O'NEIL|")});
    GrabarMaterialSelf(base(), m_activo, {{QStringLiteral("NUMPOLIZA"), QStringLiteral("P-9")}});
    EXPECT_EQ(fila(), QStringList{QStringLiteral("1|O'NEIL|P-9")}) << "one row, the first group kept";
    GrabarMaterialSelf(base(), m_activo, {{QStringLiteral("CEDULA"), QVariant()}});
    EXPECT_EQ(fila(), QStringList{QStringLiteral("1||P-9")}) << "an empty value clears its column";
    EXPECT_THROW(GrabarMaterialSelf(base(), m_activo, {{QStringLiteral("CEDULA) VALUES (1) --"), 1}}), db::Error);
}

TEST_F(ReglasActivosBase, AFirstCompanionRowCommittedMeanwhileByAnotherUserIsUpdated) {
    db::Attachment otro(base().location(), m_datos.Credenciales());
    otro.open();
    // This first row stays uncommitted while the other write starts, so that write cannot see it
    // but runs into its key.
    db::Transaction suya(otro);
    GrabarMaterialSelf(suya, m_activo, {{QStringLiteral("NUMPOLIZA"), QStringLiteral("SUYA")}});
    QString fallo;
    // The second write has its own attachment, opened and used inside the thread. The error is
    // caught there too, because an exception leaving a thread's function ends the program.
    std::thread mia([&] {
        try {
            db::Attachment propia(base().location(), m_datos.Credenciales());
            propia.open();
            GrabarMaterialSelf(propia, m_activo, {{QStringLiteral("CODIDENTIF"), QStringLiteral("MIA")}});
        } catch (const db::Error& e) {
            fallo = e.message();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the other write waits on the key
    // Must come before the join: the thread is waiting for this transaction, and joining first
    // would leave both waiting. If the thread is slow to start, it finds the committed row and the
    // result is the same.
    suya.commit();
    mia.join();
    // Read after the join, so the thread has finished writing to it.
    EXPECT_EQ(fallo, QString());
    // Joining with a NULL gives NULL in SQL, so this text appears only if both columns kept their
    // values in the same row.
    EXPECT_EQ(base()
                  .scalar(QStringLiteral("SELECT CODIDENTIF || '|' || NUMPOLIZA FROM MATERIALSELF WHERE MATID = ?"),
                          {m_activo})
                  .toString(),
              QStringLiteral("MIA|SUYA"));
}

} // namespace
