/*
 * Posts and reverses asset value changes against test databases and compares balances, line marks,
 * vouchers and messages with exact expected text. A test sets its variables, creates assets with
 * activo(), adds transaction lines with valor() and then calls asentar(), where true means the
 * posting was refused. The fixtures share the databases, the posting object and the recorded
 * messages they inherit, so setup has to come before the posting and before any snapshot taken for
 * comparison. Parameterised suites cover the decrease limit, the voucher lines by company type,
 * and the refusals caused by accounts or input.
 */
#include "tests/posting/ValorPrueba.h"

namespace {

// The parameterised fixtures below derive from this one, so they share asentar() while the plain
// tests here run without parameters.
class AsentarAumentoDisminucionTest : public ValorPrueba {
protected:
    // Returns true when the posting is refused and false when it goes through, so success reads as
    // ASSERT_FALSE(asentar()). Passing false as the first argument reverses a posted transaction.
    // Inside the body the parameter hides the method of the same name, so the value handed on is
    // the flag.
    bool asentar(bool asentar = true, bool interactivo = true) {
        return m_ac.AsentarAumentoDisminucion(QString::number(Valorizacion), asentar, interactivo);
    }
};

TEST_F(AsentarAumentoDisminucionTest, ServerAnIncreaseRaisesBothBooksZeroesTheRangeAndItsReversalTakesItOut) {
    variable("GAF_GTIPOEMPRESA", "P");
    activo(1);
    // The two amounts differ on purpose: 100 must reach SALAJUSTES and 150 SALAJUSTESNIIF, so a
    // mix-up of the books would show.
    valor(1, 100, 150);
    ASSERT_FALSE(asentar());
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("100 0 0"));
    EXPECT_EQ(marzo("SALAJUSTESNIIF"), QStringLiteral("150 0 0"));
    // The last figure is 7 in a book the posting leaves alone, as the NIIF-only test shows for
    // SALAJUSTES; here the increase has set it to 0 while the earlier 100 and 7 stay.
    EXPECT_EQ(depreciaciones("SALAJUSTES"), QStringLiteral("100 0 7 0 0"));
    EXPECT_EQ(depreciaciones("SALAJUSTESNIIF"), QStringLiteral("100 0 7 0 0"));
    EXPECT_EQ(contabilizado(Valorizacion), QStringList{QStringLiteral("S")});
    EXPECT_EQ(fechaAsentado(Valorizacion).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(comprobantes(), 1);

    // The reversal must undo the mark, the posting date and the voucher as well as the amounts in
    // both books.
    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 0 0"));
    EXPECT_EQ(marzo("SALAJUSTESNIIF"), QStringLiteral("0 0 0"));
    EXPECT_EQ(contabilizado(Valorizacion), QStringList{QStringLiteral("-")});
    EXPECT_TRUE(fechaAsentado(Valorizacion).isNull());
    EXPECT_EQ(comprobantes(), 0);
}

// The decrease limit of each book: the net cost itself passes, a cent more is refused naming the
// asset, in an error box or, in batch, as a line of the warnings file.
struct CasoLimite {
    double costoU, costoNiif;
    bool interactivo;
    // Read as UTF-8 because the expected texts contain accented letters.
    const char* mensaje; // empty: posted
};
class LimiteDisminucionTest : public AsentarAumentoDisminucionTest, public ::testing::WithParamInterface<CasoLimite> {};

TEST_P(LimiteDisminucionTest, ServerADecreaseUpToTheNetCostPostsAndOneAboveIsRefused) {
    const CasoLimite& c = GetParam();
    variable("GAF_GTIPOEMPRESA", "P");
    variable("GAF_INTEGRACONTA", "N");
    activo(1);
    valor(1, c.costoU, c.costoNiif);
    if (!c.interactivo)
        enLote();
    // Taken after the setup and before the posting, so the comparison after a refusal sees only
    // what the posting itself changed.
    const QStringList antes = estado(Valorizacion);
    const bool refusado = asentar(true, c.interactivo);
    // The warnings are closed before advertencias() reads them back further down.
    m_global.CerrarAdvertencias();
    const QString mensaje = QString::fromUtf8(c.mensaje);
    EXPECT_EQ(refusado, !mensaje.isEmpty());
    if (mensaje.isEmpty()) {
        // Decreases are given as negative amounts but stored as positive ones in the second
        // figure: -886 becomes "0 886 0".
        EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 %1 0").arg(-c.costoU));
        return;
    }
    // Nothing stays of the refused posting, the line marks included.
    EXPECT_EQ(estado(Valorizacion), antes);
    if (c.interactivo) {
        EXPECT_EQ(m_ui.messageTexts(), QStringList{mensaje});
    } else {
        // A batch refusal must show no box at all; its text goes only to the warnings.
        EXPECT_TRUE(m_ui.messageTexts().isEmpty());
        EXPECT_EQ(advertencias(), QStringList{mensaje});
    }
}

// The limits are 886 for the local book and 1086 for the NIIF book. Each refused case exceeds just
// one of them, by 0.01, so the message proves which check stopped it. The boxed text has a blank
// line after the asset, the batch text a single line break.
INSTANTIATE_TEST_SUITE_P(
    Casos, LimiteDisminucionTest,
    ::testing::Values(CasoLimite{-886, -1086, true, ""},
                      CasoLimite{-886.01, -1086, true,
                                 "Advertencia al actualizar el Material : A1\n\nLa disminución es "
                                 "mayor al costo neto"},
                      CasoLimite{-886, -1086.01, true,
                                 "Advertencia al actualizar el Material : A1\n\nLa disminución NIIF es mayor "
                                 "al costo neto"},
                      CasoLimite{-886.01, -1086, false,
                                 "Advertencia al actualizar el Material : A1\nLa disminución es mayor al "
                                 "costo neto"},
                      CasoLimite{-886, -1086.01, false,
                                 "Advertencia al actualizar el Material : A1\nLa disminución NIIF es mayor al "
                                 "costo neto"}));

TEST_F(AsentarAumentoDisminucionTest, ServerTheSecondDecreaseOfAnAssetMeetsTheNetCostTheFirstLeft) {
    variable("GAF_INTEGRACONTA", "N");
    activo(1);
    // After the first, the net cost is 1000 - 107 (April's depreciation zeroed) - 500 = 393.
    valor(1, -500, 0);
    // One more than the 393 left, so this line is refused, and the first line's valid 500 must go
    // with it: March stays at "0 0 0".
    valor(1, -394, 0);
    EXPECT_TRUE(asentar());
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 0 0"));
    // The refused transaction is corrected in place and posted again, which works only because the
    // refusal left nothing behind. The total of 500 + 393 = 893 is above the 886 a single decrease
    // may reach, since the first line's zeroed depreciation of 7 raises the net cost for the
    // second.
    sql(QStringLiteral("UPDATE DETRANSA SET COSTOU = -393 WHERE DETRANSAID = 2"));
    EXPECT_FALSE(asentar());
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 893 0"));
}

TEST_F(AsentarAumentoDisminucionTest, ServerWithoutBalanceRowsNoLimitAppliesAndAReversalNeverChecksIt) {
    variable("GAF_INTEGRACONTA", "N");
    // The false leaves this asset without balance rows, so its decrease of 5000 has no net cost to
    // be compared with.
    activo(1, false);
    activo(2);
    valor(1, -5000, 0);
    valor(2, -800, 0);
    ASSERT_FALSE(asentar());
    // The line without balance rows does not fail the posting but keeps its "-" mark; only the
    // second line is marked as posted.
    EXPECT_EQ(contabilizado(Valorizacion), (QStringList{QStringLiteral("-"), QStringLiteral("S")}));
    // Lowered by hand below the posted decrease: the reversal still takes it out.
    sql(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 0 WHERE MATID = 102"));
    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(marzo("SALAJUSTES", 2), QStringLiteral("0 0 0"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(AsentarAumentoDisminucionTest, ServerANullColumnInEveryRowCountsAsZeroInTheNetCost) {
    variable("GAF_INTEGRACONTA", "N");
    activo(1);
    sql(QStringLiteral("UPDATE SALAJUSTES SET AJUSTEXINF = NULL, AUMENTO = NULL"));
    // Exactly the limit of the untouched asset: if the NULL columns spoiled the sum, the result
    // would no longer be 886 and the check would be seen to change.
    valor(1, -886, 0);
    EXPECT_FALSE(asentar());
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 886 0"));
}

TEST_F(AsentarAumentoDisminucionTest, ServerANiifOnlyLineChangesOnlyTheNiifBook) {
    variable("GAF_GTIPOEMPRESA", "P");
    activo(1);
    valor(1, 0, 80);
    ASSERT_FALSE(asentar());
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 0 0"));
    EXPECT_EQ(marzo("SALAJUSTESNIIF"), QStringLiteral("80 0 0"));
    EXPECT_EQ(depreciaciones("SALAJUSTES"), QStringLiteral("100 0 7 0 7"));
    // With no local amount there is nothing to move off 1999.01, so the whole 80 goes to 3115.01
    // against 1640.01.
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("3115.01 C 0 80 5"), QStringLiteral("1640.01 D 0 80 5")}));
}

TEST_F(AsentarAumentoDisminucionTest, ServerAVoucherFailureAfterEveryLineLeavesBothDatabasesAsTheyWere) {
    activo(1);
    activo(2);
    valor(1, 100, 0);
    valor(2, 50, 0);
    // Both lines are valid increases, so the missing debit account is the one reason for the
    // refusal. It is deleted before the snapshot to keep the deletion itself out of the
    // comparison.
    conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = '1999.01'"));
    const QStringList antes = estado(Valorizacion);
    const QString fila2 = marzo("SALAJUSTES", 2);
    EXPECT_TRUE(asentar());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No Existe la Cuenta de Valorizacion o Desvalorizacion "
                                                              "Debito en la Base de Datos Contable 1999.01\n\n")});
    EXPECT_EQ(estado(Valorizacion), antes);
    EXPECT_EQ(marzo("SALAJUSTES", 2), fila2);
    EXPECT_TRUE(m_datos.BDActual.scalar(QStringLiteral("SELECT ELIMINAR FROM TRANSA WHERE TRANSAID = 1")).isNull());
}

// The voucher of one line by company type and case: local lines on the accounts of the local
// change's sign, NIIF lines by the table of the company type on the accounts of the NIIF change's.
struct CasoComprobante {
    const char* tipo;
    double costoU, costoNiif;
    const char* mejora;
    double admin;
    // Expected lines in voucher order: account, D or C, local amount, NIIF amount and a last
    // figure that is 5 throughout.
    std::vector<const char*> lineas;
};
class ComprobanteValorTest : public AsentarAumentoDisminucionTest,
                             public ::testing::WithParamInterface<CasoComprobante> {};

TEST_P(ComprobanteValorTest, ServerTheVoucherCarriesTheLinesOfItsCase) {
    const CasoComprobante& c = GetParam();
    variable("GAF_GTIPOEMPRESA", c.tipo);
    activo(1);
    valor(1, c.costoU, c.costoNiif, c.mejora, c.admin);
    ASSERT_FALSE(asentar());
    QStringList esperadas;
    for (const char* l : c.lineas)
        esperadas << QString::fromLatin1(l);
    EXPECT_EQ(lineas(), esperadas);
    // Joining with || gives NULL as soon as one operand is NULL, so a text that is not empty
    // proves that the voucher exists and its four totals are filled. The amounts themselves are
    // checked through the lines.
    const QString totales =
        m_datos.BDContable
            .scalar(QStringLiteral("SELECT TOTDB || ' ' || TOTCR || ' ' || TOTDBNIIF || ' ' || TOTCRNIIF FROM MOVI"))
            .toString();
    EXPECT_FALSE(totales.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ComprobanteValorTest,
    ::testing::Values(
        CasoComprobante{"O", 100, 0, nullptr, 0, {"3115.01 C 100 0 5", "1999.01 D 100 0 5"}},
        CasoComprobante{"O",
                        100,
                        0,
                        nullptr,
                        10,
                        {"3115.01 C 100 0 5", "1999.01 D 100 0 5", "5110.01 D 10 0 5", "2335.01 C 10 0 5"}},
        CasoComprobante{"O", -50, 0, "S", 0, {"1640.04 C 50 0 5", "5345.02 D 50 0 5"}},
        CasoComprobante{"O", 40, 0, "S", 0, {"3115.02 C 40 0 5", "1640.02 D 40 0 5"}},
        CasoComprobante{"P", 100, 100, nullptr, 0, {"3115.01 C 100 0 5", "1999.01 D 100 0 5"}},
        CasoComprobante{
            "P",
            100,
            150,
            nullptr,
            0,
            {"3115.01 C 100 0 5", "1999.01 D 100 0 5", "1999.01 C 0 100 5", "3115.01 C 0 50 5", "1640.01 D 0 150 5"}},
        CasoComprobante{
            "P",
            -100,
            -150,
            nullptr,
            0,
            {"1999.02 C 100 0 5", "5345.01 D 100 0 5", "1999.02 D 0 100 5", "5345.01 D 0 50 5", "1640.03 C 0 150 5"}},
        // An improvement's decrease without its own NIIF account uses its credit account.
        CasoComprobante{"P", 0, -30, "S", 0, {"5345.02 D 0 30 5", "1640.04 C 0 30 5"}},
        CasoComprobante{"E",
                        100,
                        150,
                        nullptr,
                        0,
                        {"3115.01 C 100 0 5", "1999.01 D 100 0 5", "1999.01 D 0 50 5", "3115.01 C 0 50 5"}},
        CasoComprobante{"E",
                        -100,
                        -150,
                        nullptr,
                        0,
                        {"1999.02 C 100 0 5", "5345.01 D 100 0 5", "5345.01 D 0 50 5", "1999.02 C 0 50 5"}}));

TEST_F(AsentarAumentoDisminucionTest, ServerTheRegistryLeadsTheLineTextAndTheVoucherTakesTheDeliverer) {
    variable("GMOSTRARREGISTROAU", "S");
    activo(1);
    valor(1, 100, 0);
    ASSERT_FALSE(asentar());
    // DISTINCT must yield a single text, so the voucher's lines all carry the same description
    // with the registry in front.
    EXPECT_EQ(PrimeraColumna(m_datos.BDContable, QStringLiteral("SELECT DISTINCT OBSTRA FROM DEMOVI")),
              QStringList{QStringLiteral("R-77 - Codigo del material A1 descripcion Silla 1")});
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT OBS FROM MOVI")).toString(),
              QStringLiteral("Aumento o Disminucion de Articulo desde Dozaviv Izuvi Numero 0009"));
}

struct CasoRechazo {
    const char* tipo;
    double costoU, costoNiif, admin;
    // SQL run after the setup to break one thing; it must be an empty string, not null, when the
    // input alone causes the refusal, because the test reads its first character.
    const char* cambio;
    const char* mensaje;
};
class RechazoValorTest : public AsentarAumentoDisminucionTest, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(RechazoValorTest, ServerTheVoucherNamesWhatIsMissingAndNothingIsPosted) {
    const CasoRechazo& c = GetParam();
    variable("GAF_GTIPOEMPRESA", c.tipo);
    activo(1);
    valor(1, c.costoU, c.costoNiif, nullptr, c.admin);
    if (*c.cambio)
        sql(QString::fromLatin1(c.cambio));
    EXPECT_TRUE(asentar());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 0 0"));
    EXPECT_TRUE(fechaAsentado(Valorizacion).isNull());
}

// The amounts are chosen so that the posting needs the account being removed: administrative
// accounts are tested with a cost of 10, and the NIIF group account with type P and differing
// amounts. The last case renames the account code on the asset side, so the posting looks for
// 1640.99, which the accounting database does not have.
INSTANTIATE_TEST_SUITE_P(
    Casos, RechazoValorTest,
    ::testing::Values(
        CasoRechazo{"O", 100, 0, 10, "UPDATE GCMAT SET CTA_COSTOSADMINDB = NULL",
                    "Debe parametrizar la Cuenta de Costos Administrativos Debito del grupo G1"},
        CasoRechazo{"O", 100, 0, 10, "UPDATE GCMAT SET CTA_COSTOSADMINCR = NULL",
                    "Debe parametrizar la Cuenta de Costos Administrativos CR del grupo G1"},
        CasoRechazo{"O", -100, 0, 10, "", "El Costo Administrativo solo se registra en un Aumento: Material A1"},
        CasoRechazo{"O", -100, 0, 0, "UPDATE GCMAT SET CTA_DISDB = NULL",
                    "Debe parametrizar la Cuenta de Desvalorizacion Debito del grupo G1"},
        CasoRechazo{"O", 100, 0, 0, "UPDATE GCMAT SET CTA_VALCR = NULL",
                    "Debe parametrizar la Cuenta de Valorizacion Credito del grupo G1"},
        CasoRechazo{"P", 100, 150, 0, "UPDATE GCMAT SET CTA_VALNIIFDB = NULL",
                    "Debe parametrizar en la pestaña niif la Cuenta de valorizacion/mejora del grupo G1"},
        CasoRechazo{"O", 100, 150, 0, "UPDATE PLANCUENTAS SET CODIGO = '1640.99' WHERE CODIGO = '1640.01'",
                    "No Existe la Cuenta de Valorizacion o Desvalorizacion niif en la Base de Datos Contable "
                    "1640.99\n\n"}));

} // namespace
