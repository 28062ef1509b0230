/*
 * Posts and reverses accounting vouchers in an accounting database and reads back what they leave:
 * balance rows, posting date, audit lines and messages. A test builds its accounts and voucher
 * with the fixture's helpers, runs the service in one transaction and then queries the tables. The
 * service answers true when the work is done, and the commit hangs on that answer, so a refusal
 * shows as unchanged tables. The parents of an account must exist before posting, because amounts
 * are also carried to them. One test calls the balance step directly, from two connections at
 * once.
 */
#include "platform/db/Error.h"
#include "posting/U_AsentarComprobante.h"
#include "tests/posting/ComprobantePrueba.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

class AsentarComprobanteTest : public ComprobantePrueba {
protected:
    void SetUp() override {
        ComprobantePrueba::SetUp();
        // Posting 1105.05 also writes rows for 1105, 11 and 1. Without 1105 the posting would be
        // refused, as the test of the missing parent shows for 1635. The 8305 chain serves the
        // memorandum case.
        for (const char* padre : {"1105", "11", "1", "5105", "51", "5", "8305", "83", "8"})
            cuenta(QString::fromLatin1(padre));
        caja = cuenta(QStringLiteral("1105.05"));
        gasto = cuenta(QStringLiteral("5105.01"));
    }
    // Posts or reverses in a transaction of the accounting database, committed when the service
    // answers true and rolled back otherwise, as the writers do.
    bool asentar(int movId, bool asentar = true) {
        db::Transaction tr(m_datos.BDContable, db::Isolation::RepeatableRead);
        const bool hecho = TAsentarComprobante(m_global, tr).AsentarComprobante(QString::number(movId), asentar);
        if (hecho)
            tr.commit();
        return hecho;
    }
    int caja = 0, gasto = 0;
};

// Both lines are -100, so the totals agree and the voucher balances. The debit of -100 to caja is
// stored as C 100 and the credit of -100 to gasto as D 100, and the balances follow the rewritten
// sides.
TEST_F(AsentarComprobanteTest, ANegativeDebitIsPostedAndRewrittenAsACreditOfItsAmount) {
    const int movId = comprobante("03", {{caja, "D", -100}, {gasto, "C", -100}});
    ASSERT_TRUE(asentar(movId));
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDContable,
                       QStringLiteral("SELECT TIPOCD || ' ' || CAST(VALORTRA AS INTEGER) FROM DEMOVI ORDER BY PUCID")),
        (QStringList{QStringLiteral("C 100"), QStringLiteral("D 100")}));
    auto fila = saldo(caja, 5);
    EXPECT_DOUBLE_EQ(fila[QStringLiteral("TOTCR03")], 100);
    EXPECT_DOUBLE_EQ(fila[QStringLiteral("TOTDB03")], 0);
    // Opening balances are debits less credits: the 100 credited in month 03 opens month 04 at 0 -
    // 100 = -100.
    EXPECT_DOUBLE_EQ(fila[QStringLiteral("SALAN04")], -100);
    EXPECT_EQ(fecAsent(movId).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(auditoriaContable(), QStringList{QStringLiteral("Asentar Comprobante No. EX 01 0001")});
}

TEST_F(AsentarComprobanteTest, RefusalsTouchNoBalanceAndLeaveTheVoucherPending) {
    const struct {
        const char* caso;
        // Called inside the loop, not while the table is built, because some cases change settings
        // and accounts that the cases before them must not see.
        std::function<int()> preparar;
        bool asentar;
        const char* mensaje;
    } casos[] = {
        {"unbalanced",
         [this]() {
             return comprobante("03", {{caja, "D", 100}, {gasto, "C", 90}});
         },
         true, "Documento DESBALANCEADO!!!"},
        {"memorandum against balance",
         [this]() {
             // Debits and credits agree at 10 in total, but the debit falls in class 8 and the
             // credit in class 1. Each group has to balance by itself, so 10 against 0 is refused.
             return comprobante("03", {{cuenta(QStringLiteral("8305.01")), "D", 10}, {caja, "C", 10}});
         },
         true, "Movimiento DB y CR desbalanceado para cuentas cero,de Balance(1-7) ó cuentas de Orden(8-9)!!!"},
        {"not auxiliary",
         [this]() {
             const int mayor =
                 m_datos.BDContable.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '1105'"))
                     .toInt();
             return comprobante("03", {{mayor, "D", 10}, {mayor, "C", 10}});
         },
         true, " La Cuenta 1105 No es Auxiliar"},
        {"area of the account",
         [this]() {
             variableContable("GMANAREA", "S");
             conta(QStringLiteral("UPDATE AREAD SET CODAREAD = 'A1' WHERE AREADID = 1"));
             conta(QStringLiteral("INSERT INTO AREAD (AREADID, CODAREAD) VALUES (4, 'A4')"));
             conta(QStringLiteral("INSERT INTO PLANCUENTASSELF (PUCID, AREADID) VALUES (?, 4)"), {gasto});
             return comprobante("03", {{caja, "D", 10}, {gasto, "C", 10}});
         },
         true, "El Area Administrativa A1 no se permite para la Cuenta 5105.01"},
        {"homologous code",
         [this]() {
             variableContable("GEXIGCDHOMASENTDOC", "S");
             conta(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO2649 = '110505' WHERE PUCID = ?"), {caja});
             return comprobante("03", {{caja, "D", 10}, {gasto, "C", 10}});
         },
         true, "La Cuenta 5105.01 no tiene Código Homólogo"},
        {"already posted",
         [this]() {
             const int movId = comprobante("03", {{caja, "D", 10}, {gasto, "C", 10}});
             conta(QStringLiteral("UPDATE MOVI SET FECASENT = '03/10/2024' WHERE MOVID = ?"), {movId});
             return movId;
         },
         true, "El Comprobante EX010001 ya se encuentra Asentado. No se puede Asentar"},
        {"reversing a pending one",
         [this]() {
             return comprobante("03", {{caja, "D", 10}, {gasto, "C", 10}});
         },
         false, "El Comprobante EX010001 no se encuentra Asentado. No se puede Reversar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The settings outlive a case. Left at S, GMANAREA would make the homologous-code case
        // fail on gasto's area restriction, which stays in the table, so both go back to N before
        // preparar may raise them.
        variableContable("GMANAREA", "N");
        variableContable("GEXIGCDHOMASENTDOC", "N");
        m_ui.clearCalls();
        const int movId = c.preparar();
        // Read after preparar, since the already-posted case has a date at this point and a
        // refusal must keep it.
        const QVariant antes = fecAsent(movId);
        EXPECT_FALSE(asentar(movId, c.asentar));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(saldos().isEmpty());
        EXPECT_EQ(fecAsent(movId), antes);
        EXPECT_TRUE(auditoriaContable().isEmpty());
    }
}

// Two workstations post to an account that has no balance row yet, at the same moment: the one
// whose new row meets the other's waits for it, then adds its amount to that row; neither fails
// on the row's key and both amounts count.
TEST_F(AsentarComprobanteTest, TwoConnectionsCreatingTheFirstBalanceRowOfAnAccountBothCount) {
    TDatosC datos2;
    TGlobalC global2{datos2};
    datos2.BDContable.setCredentials(m_datos.BDContable.credentials());
    datos2.BDContable.setLocation(m_datos.BDContable.location());
    datos2.BDContable.open();
    const QString pucId = QString::number(caja);
    // Runs just the balance step, without a voucher, in the caller's transaction. It does not
    // commit, so the caller decides how long the new row stays uncommitted for the other
    // connection to meet.
    const auto llevar = [&](TGlobalC& global, db::Transaction& tr, const char* valor) {
        TAsentarComprobante(global, tr)
            .ActualizarSalCuentas(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("5"),
                                  pucId, QStringLiteral("03"), QStringLiteral("TOTDB03"), QString::fromLatin1(valor),
                                  true);
    };
    db::Transaction primera(datos2.BDContable);
    llevar(global2, primera, "100");
    std::optional<QString> falla;
    std::thread segunda([&] {
        try {
            db::Transaction tr(m_datos.BDContable);
            llevar(m_global, tr, "50");
            tr.commit();
        } catch (const db::Error& e) {
            // An exception leaving the thread's function would end the process, so its text is
            // kept here and read after the join.
            falla = e.message();
        }
    });
    // Gives the second connection time to reach the uncommitted row and wait on it. Without the
    // pause the first commit could come earlier and the collision would not be exercised.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Must come before the join: the second thread waits for this commit, so joining first would
    // leave each waiting for the other.
    primera.commit();
    segunda.join();
    EXPECT_FALSE(falla) << falla.value_or(QString()).toStdString();
    const auto fila = saldo(caja, 5);
    EXPECT_DOUBLE_EQ(fila.at(QStringLiteral("TOTDB03")), 150);
    EXPECT_DOUBLE_EQ(fila.at(QStringLiteral("SALAN04")), 150);
}

TEST_F(AsentarComprobanteTest, ADebitRaisesTheOpeningBalancesOfTheLaterMonthsOnlyAndMonthThirteenRaisesNone) {
    asentar(comprobante("03", {{caja, "D", 250}, {gasto, "C", 250}}));
    auto fila = saldo(caja, 5);
    EXPECT_DOUBLE_EQ(fila[QStringLiteral("TOTDB03")], 250);
    for (int mes = 1; mes <= 13; ++mes) {
        SCOPED_TRACE(mes);
        // The posting month's own opening is not raised: SALAN01 to SALAN03 are 0 and SALAN04 to
        // SALAN13 are 250. The padding to two digits forms those column names.
        EXPECT_DOUBLE_EQ(fila[QStringLiteral("SALAN%1").arg(mes, 2, 10, QLatin1Char('0'))], mes >= 4 ? 250.0 : 0.0);
    }
    const int cierre = comprobante("13", {{gasto, "D", 40}, {caja, "C", 40}}, "0002");
    ASSERT_TRUE(asentar(cierre));
    fila = saldo(caja, 5);
    EXPECT_DOUBLE_EQ(fila[QStringLiteral("TOTCR13")], 40);
    EXPECT_DOUBLE_EQ(fila[QStringLiteral("SALAN13")], 250);
    const auto gastos = saldo(gasto, 5);
    EXPECT_DOUBLE_EQ(gastos.at(QStringLiteral("TOTDB13")), 40);
    EXPECT_DOUBLE_EQ(gastos.at(QStringLiteral("SALAN13")), -250);
}

TEST_F(AsentarComprobanteTest, CentreAndThirdPartyRulesGiveTheBalanceRowsAndParentsTakeTheDefaultThirdParty) {
    const int sinTercero = cuenta(QStringLiteral("5105.02"), QStringLiteral("N"));
    // All three lines name third party 5 and centre 7, yet the rows differ: caja, in class 1, goes
    // to centre 1, the class 5 accounts keep centre 7, and sinTercero, created with N, takes the
    // default third party as the parents do.
    const int movId = comprobante("03", {{caja, "D", 30, 5, 7}, {gasto, "C", 20, 5, 7}, {sinTercero, "C", 10, 5, 7}});
    ASSERT_TRUE(asentar(movId));
    const QStringList filas = PrimeraColumna(
        m_datos.BDContable,
        QStringLiteral("SELECT P.CODIGO || ' ' || S.TERID || ' ' || S.CENID FROM SALCUENTAS S JOIN PLANCUENTAS P ON "
                       "P.PUCID = S.PUCID ORDER BY P.CODIGO, S.TERID, S.CENID"));
    const QString s = QString::number(sistema);
    EXPECT_EQ(
        filas,
        (QStringList{QStringLiteral("1 ") + s + QStringLiteral(" 1"), QStringLiteral("11 ") + s + QStringLiteral(" 1"),
                     QStringLiteral("1105 ") + s + QStringLiteral(" 1"), QStringLiteral("1105.05 5 1"),
                     QStringLiteral("5 ") + s + QStringLiteral(" 7"), QStringLiteral("51 ") + s + QStringLiteral(" 7"),
                     QStringLiteral("5105 ") + s + QStringLiteral(" 7"), QStringLiteral("5105.01 5 7"),
                     QStringLiteral("5105.02 ") + s + QStringLiteral(" 7")}));
    // 5105.01 and 5105.02 have different third parties, but their parent has one row for centre 7,
    // which collects 20 + 10 = 30.
    EXPECT_DOUBLE_EQ(
        saldo(m_datos.BDContable.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '5105'")).toInt(),
              sistema, 7)[QStringLiteral("TOTCR03")],
        30);
}

TEST_F(AsentarComprobanteTest, BalanceSheetAccountsKeptByCentreKeepTheLinesCentre) {
    variableContable("GMANBALXCC", "S");
    ASSERT_TRUE(asentar(comprobante("03", {{caja, "D", 30, 5, 7}, {gasto, "C", 30, 5, 7}})));
    EXPECT_DOUBLE_EQ(saldo(caja, 5, 7)[QStringLiteral("TOTDB03")], 30);
}

TEST_F(AsentarComprobanteTest, ParentsAreWrittenOnlyWhereTheyExistAndTheOneBeforeThePointMustExist) {
    for (const char* c : {"1635", "16"})
        cuenta(QString::fromLatin1(c));
    const int equipo = cuenta(QStringLiteral("1635.01"));
    const int equipo2 = cuenta(QStringLiteral("1635.01.02"));
    cuenta(QStringLiteral("1635.01.99"));
    // 1635.01.02 passes its 5 to 1635 and 16 and not to 1635.01, which keeps its own 10, so both
    // parents reach 10 + 5 = 15. 1635.01.99 has no line and gets no row.
    ASSERT_TRUE(asentar(comprobante("03", {{equipo, "D", 10}, {equipo2, "D", 5}, {gasto, "C", 15}})));
    EXPECT_EQ(PrimeraColumna(m_datos.BDContable,
                             QStringLiteral("SELECT P.CODIGO || ' ' || CAST(S.TOTDB03 AS INTEGER) FROM SALCUENTAS S "
                                            "JOIN PLANCUENTAS P ON P.PUCID = S.PUCID WHERE P.CODIGO STARTING WITH '16' "
                                            "ORDER BY P.CODIGO")),
              (QStringList{QStringLiteral("16 15"), QStringLiteral("1635 15"), QStringLiteral("1635.01 10"),
                           QStringLiteral("1635.01.02 5")}));
}

TEST_F(AsentarComprobanteTest, AMissingParentBeforeThePointRefusesAndTheCallersRollbackUndoesTheBalances) {
    cuenta(QStringLiteral("16"));
    // 1635 is left out while 16 and 1 exist, so the refusal comes from the code before the point
    // alone.
    const int huerfana = cuenta(QStringLiteral("1635.01"));
    const int movId = comprobante("03", {{huerfana, "D", 10}, {gasto, "C", 10}});
    EXPECT_FALSE(asentar(movId));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No Existe la cuenta 1635. No se  Puede Asentar el  Comprobante")});
    EXPECT_TRUE(saldos().isEmpty());
    EXPECT_TRUE(fecAsent(movId).isNull());
}

TEST_F(AsentarComprobanteTest, ReversalRestoresEveryAmountAndClearsThePostingDate) {
    ASSERT_TRUE(asentar(comprobante("02", {{caja, "D", 70}, {gasto, "C", 70}})));
    const QStringList antes = saldos();
    // The negative lines change sides on posting, so this voucher gives gasto credits of 33.33 + 5
    // = 38.33 and caja debits of the same. The reversal must take off the full 38.33, not 33.33.
    const int movId =
        comprobante("03", {{caja, "D", 33.33}, {gasto, "C", 33.33}, {gasto, "D", -5}, {caja, "C", -5}}, "0002");
    ASSERT_TRUE(asentar(movId));
    EXPECT_NE(saldos(), antes);
    ASSERT_TRUE(asentar(movId, false));
    EXPECT_EQ(saldos(), antes);
    EXPECT_TRUE(fecAsent(movId).isNull());
    EXPECT_EQ(auditoriaContable().size(), 3);
    EXPECT_EQ(auditoriaContable().last(), QStringLiteral("Reversar Comprobante No. EX 01 0002"));
}

TEST_F(AsentarComprobanteTest, TheAccountingProceduresAnswerDecidesWhenItPostsAndNothingElseIsDone) {
    variableContable("GASENPROCCONTA", "S");
    // The procedure answers OK just for action A, year 2024 and three empty parameters, so a call
    // with other arguments would fail the first half of the test. Its other answer repeats the
    // action and the voucher id, which lets the message show what was passed.
    conta(QStringLiteral(
        "CREATE PROCEDURE ZARN_SP_ASENTAR_MOVI (MOVID VARCHAR(20), P1 VARCHAR(20), P2 VARCHAR(20), P3 VARCHAR(20), "
        "ACCION VARCHAR(1), ANO INTEGER) RETURNS (VRESULTADO VARCHAR(200)) AS BEGIN "
        "IF (ACCION = 'A' AND ANO = 2024 AND P1 = '' AND P2 = '' AND P3 = '') THEN VRESULTADO = 'OK'; "
        "ELSE VRESULTADO = 'Periodo contable cerrado para ' || ACCION || ' ' || MOVID; SUSPEND; END"));
    // Debits of -10 and credits of 20 do not balance. Getting true with no message shows that the
    // procedure's answer replaces the built-in checks.
    const int movId = comprobante("03", {{caja, "D", -10}, {gasto, "C", 20}});
    EXPECT_TRUE(asentar(movId));
    EXPECT_TRUE(saldos().isEmpty());
    EXPECT_TRUE(fecAsent(movId).isNull());
    EXPECT_TRUE(auditoriaContable().isEmpty());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());

    // The posting left no date, so one is set by hand to have a voucher that can be reversed.
    conta(QStringLiteral("UPDATE MOVI SET FECASENT = '03/10/2024' WHERE MOVID = ?"), {movId});
    EXPECT_FALSE(asentar(movId, false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Periodo contable cerrado para R %1").arg(movId)});
}

} // namespace
