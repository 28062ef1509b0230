/*
 * Posts a reclassification document through AsentarReclasificacion and compares the asset balance
 * rows, the accounting voucher and the document's posting date with amounts worked out from the
 * fixture's data. A test first adds its assets and sets the document kind ("R" unless tipo()
 * changes it), then posts, and in several cases reverses with asentar(false). Results are spread
 * over two databases, BDActual for assets and BDContable for the voucher, while refusals show up
 * in the m_ui messages or the warnings file. Copies of the balance rows must be taken before
 * posting, since they are what a reversal or a refusal is measured against.
 */
#include "tests/posting/ReclasificacionPrueba.h"

namespace {

// Googletest builds a new object for each test, so assets, settings and the m_valuaciones counter
// do not carry over from one test to the next.
class ReclasificacionTest : public ReclasificacionPrueba {
protected:
    // The routine's answer: true when the posting was not completed.
    bool asentar(bool asentar = true, bool interactivo = true) {
        // The document id goes in as text. The result is passed on unchanged, so success is false
        // and the tests read ASSERT_FALSE for a completed posting or reversal.
        return m_ac.AsentarReclasificacion(QString::number(Documento), asentar, interactivo);
    }
    // Constructed from the inherited m_global before SetUp runs, so the settings that SetUp and
    // the tests make come after this object exists.
    TGLobalAC m_ac{m_global};
};

// With GAF_INTEGRACONTA at "N" the assets side must work alone: group changed, document dated, no
// voucher written.
TEST_F(ReclasificacionTest, KindRWithTheIntegrationOffChangesOnlyTheGroupFromTheMonthOnAndReversesIt) {
    variable("GAF_INTEGRACONTA", "N");
    activo({1});
    // filas() reads every column, so the later comparison also catches a reversal that disturbs a
    // column this test does not name.
    const QStringList antes = filas();
    ASSERT_FALSE(asentar());
    // The five values are months 00 to 04. The document is of March, so 03 and 04 take group 22
    // and the earlier months keep 21.
    EXPECT_EQ(columnaSaldo("GCMATID"), QStringLiteral("21 21 21 22 22"));
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_FALSE(fechaAsentado().isNull());
    // The detail line keeps the asset's former group 21 and service 32. Its 200 is the accumulated
    // depreciation of the March row, 100 * (3 - 1), without March's own 100.
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT ORIGENGC || ' ' || ORIGEN || ' ' || CONTABILIZADO "
                                                        "|| ' ' || CAST(DEPRECIACION AS INTEGER) FROM DETRANSA "
                                                        "WHERE TRANSAID = 1")),
        QStringList{QStringLiteral("21 32 S 200")});
    // Turned on before the reversal: the document never had a voucher, and the reversal completes.
    variable("GAF_INTEGRACONTA", "S");
    ASSERT_FALSE(asentar(false));
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_EQ(filas(), antes);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

// Asset 1 is in service and asset 2 in the warehouse, so the first moves through CTA_INV and the
// second through CTA_INV_BO. The unmarked valuation of 50 goes to the valuation account, while the
// marked 30 and the AUMENTO of 20 go to the improvement accounts as separate pairs.
TEST_F(ReclasificacionTest, KindRVoucherMovesEachBalanceBetweenTheGroupsAccountsByTenureAndPlace) {
    activo({1});
    activo({2, BOD});
    valuacion(1, 50);
    valuacion(1, 30, "S");
    sql(QStringLiteral("UPDATE MATERIAL SET AUMENTO = 20 WHERE MATID = 101"));
    // Both groups share their valuation credit account: no pair for it.
    sql(QStringLiteral("UPDATE GCMAT SET CTA_VALCR = 100 + ? WHERE GCMATID = ?"), {columna("CTA_VALCR"), G2});
    // Both valuations and the shared account must be in place before this call, because the
    // voucher is built from them here.
    ASSERT_FALSE(asentar());
    const auto l = [](int grupo, const char* cuenta, const char* lado, const char* valor) -> QString {
        return codigo(grupo, cuenta) + u' ' + QLatin1String(lado) + u' ' + QLatin1String(valor) + QStringLiteral(" 1");
    };
    // Started before the working year: no pair of the month's depreciation debit account.
    const QStringList esperadas{
        l(G1, "CTA_INV", "C", "1200.00"),    l(G2, "CTA_INV", "D", "1200.00"),    l(G1, "CTA_DEPECR", "D", "300.00"),
        l(G2, "CTA_DEPECR", "C", "300.00"),  l(G1, "CTA_VALDB", "C", "50.00"),    l(G2, "CTA_VALDB", "D", "50.00"),
        l(G1, "CTA_MEJORADB", "C", "30.00"), l(G2, "CTA_MEJORADB", "D", "30.00"), l(G1, "CTA_MEJORADB", "C", "20.00"),
        l(G2, "CTA_MEJORADB", "D", "20.00"), l(G1, "CTA_MEJORACR", "D", "30.00"), l(G2, "CTA_MEJORACR", "C", "30.00"),
        l(G1, "CTA_MEJORACR", "D", "20.00"), l(G2, "CTA_MEJORACR", "C", "20.00"), l(G1, "CTA_INV_BO", "C", "1200.00"),
        l(G2, "CTA_INV_BO", "D", "1200.00"), l(G1, "CTA_DEPECR", "D", "300.00"),  l(G2, "CTA_DEPECR", "C", "300.00")};
    // The order matters as well: asset 1's lines come before asset 2's, and each G1 line is
    // followed by its G2 counterpart. The 300 is 200 accumulated plus March's 100.
    EXPECT_EQ(lineas(), esperadas);
    // Each side adds up to 1200 + 300 + 50 + 30 + 20 + 30 + 20 for asset 1 and 1200 + 300 for
    // asset 2, which is 3150. Leaving out the shared account keeps the balance, since a pair is
    // dropped whole.
    EXPECT_EQ(PrimeraColumna(m_datos.BDContable,
                             QStringLiteral("SELECT CODCOMP || ' ' || NUMERO || ' ' || OBS || ' ' || CAST(TOTDB AS "
                                            "INTEGER) || ' ' || CAST(TOTCR AS INTEGER) FROM MOVI")),
              QStringList{QStringLiteral("CC RE0009 Comprobante Reclasificacion 3150 3150")});
    // DISTINCT has to give a single row, so all the voucher's lines carry the same document
    // reference.
    EXPECT_EQ(PrimeraColumna(m_datos.BDContable, QStringLiteral("SELECT DISTINCT TIPDOCUM || NRODOCUM FROM DEMOVI")),
              QStringList{QStringLiteral("CC00032024")});
    EXPECT_EQ(eliminar(), QVariant(QStringLiteral("N")));

    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(columnaSaldo("GCMATID", 2), QStringLiteral("21 21 21 21 21"));
}

// Asset 2 was excluded on 2 March, before the document's date of the 15th, so it adds no voucher
// line although it is on the document. Asset 1 is marked "EL" and uses three leasing pairs in
// place of CTA_INV and CTA_DEPECR.
TEST_F(ReclasificacionTest, KindRLeavesOutExcludedAssetsAndMovesOnlyTheLeasingAccountsOfALeasedOne) {
    activo({1, S01, "EL"});
    activo({2});
    sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = '2024-03-02' WHERE MATID = 102"));
    ASSERT_FALSE(asentar());
    EXPECT_EQ(lineas(), (QStringList{codigo(G1, "CTA_INV_LE") + QStringLiteral(" C 1200.00 1"),
                                     codigo(G2, "CTA_INV_LE") + QStringLiteral(" D 1200.00 1"),
                                     codigo(G1, "CTA_DEPLDB") + QStringLiteral(" C 300.00 1"),
                                     codigo(G2, "CTA_DEPLDB") + QStringLiteral(" D 300.00 1"),
                                     codigo(G1, "CTA_DEPLCR") + QStringLiteral(" D 300.00 1"),
                                     codigo(G2, "CTA_DEPLCR") + QStringLiteral(" C 300.00 1")}));
}

// Only the destination group lacks the account, which is enough to stop the posting.
TEST_F(ReclasificacionTest, InBatchAMissingAccountIsAWarningsLineAndNothingChanges) {
    activo({1});
    sql(QStringLiteral("UPDATE GCMAT SET CTA_DEPECR = NULL WHERE GCMATID = ?"), {G2});
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    EXPECT_TRUE(asentar(true, false));
    // The file is closed before advertencias() reads it back.
    m_global.CerrarAdvertencias();
    EXPECT_EQ(advertencias(),
              QStringList{QStringLiteral("Debe Configurar la cuenta Depreciación del mes en el grupo contable G2 ")});
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(columnaSaldo("GCMATID"), QStringLiteral("21 21 21 21 21"));
    EXPECT_TRUE(fechaAsentado().isNull());
}

// The February impairment of 30 enters both the month's depreciation, (1200 - 30) / 12 = 97.50,
// and the net value that moves to the new group.
TEST_F(ReclasificacionTest, KindBPostsTheNetValueWithABalancedVoucherAndItsReversalPutsBackEveryValue) {
    tipo("B");
    activo({1, S01, nullptr, nullptr, {}, 30});
    const QStringList antes = filas();
    ASSERT_FALSE(asentar());
    // March depreciated up to the 15th: half of its 97.50.
    EXPECT_EQ(columnaSaldo("DEPREPARCIAL"), QStringLiteral("- - - 48.75 -"));
    EXPECT_EQ(columnaSaldo("BIEN_VTA"), QStringLiteral("- - - S S"));
    // 1,200 less 248.75 of depreciation and 30 of impairment.
    EXPECT_EQ(columnaSaldo("VALORCOMP"), QStringLiteral("1200 1200 1200 921.25 921.25"));
    // March and April held 200 and 300 here. From the document's month on the accumulated
    // depreciation restarts at zero, because VALORCOMP already has it deducted.
    EXPECT_EQ(columnaSaldo("SADEPRECIACION"), QStringLiteral("0 0 100 0 0"));
    EXPECT_EQ(columnaSaldo("DEPRECIACION"), QStringLiteral("0 100 100 0 0"));
    EXPECT_EQ(columnaSaldo("GCMATID"), QStringLiteral("21 21 21 22 22"));
    EXPECT_TRUE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT FEC_DEPREPAR FROM MATERIAL WHERE MATID = 101")).isNull());
    const auto l = [](int grupo, const char* cuenta, const char* lado, const char* valor) -> QString {
        return codigo(grupo, cuenta) + u' ' + QLatin1String(lado) + u' ' + QLatin1String(valor) + QStringLiteral(" 1");
    };
    // Debits are 248.75 + 30 + 921.25 + 48.75 and credits 1200 + 48.75, both 1248.75. The last two
    // lines record the partial March depreciation, which is also inside the 248.75 taken off (200
    // + 48.75).
    EXPECT_EQ(lineas(), (QStringList{l(G1, "CTA_INV", "C", "1200.00"), l(G1, "CTA_DEPECR", "D", "248.75"),
                                     l(G1, "CTA_DETECR", "D", "30.00"), l(G2, "CTA_INGRESOVTA", "D", "921.25"),
                                     l(G1, "CTA_DEPEDB", "D", "48.75"), l(G1, "CTA_DEPECR", "C", "48.75")}));

    ASSERT_FALSE(asentar(false));
    // The columns that were null before posting, such as DEPREPARCIAL and BIEN_VTA, must be null
    // again and not zero or "N".
    EXPECT_EQ(filas(), antes);
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM DETRANSASALDOS")).toInt(), 0);
}

// Asset 1 alone would be acceptable, so comparing the rows of both assets shows that one refused
// asset stops the whole document.
TEST_F(ReclasificacionTest, KindBRefusesAnAssetInLeasingWithNothingChangedInABoxOrInTheWarningsFile) {
    tipo("B");
    activo({1});
    activo({2, S01, "EL"});
    const QStringList antes = filas() + filas(2);
    const QString aviso = QStringLiteral("Advertencia el Activo : A2 Esta como leasing o Comodato");
    // The second pass posts the same document again, which works only because the first one left
    // it unposted and unchanged.
    for (const bool interactivo : {true, false}) {
        SCOPED_TRACE(interactivo);
        m_ui.clearCalls();
        if (!interactivo) {
            ASSERT_TRUE(m_global.AbrirAdvertencias());
        }
        EXPECT_TRUE(asentar(true, interactivo));
        if (interactivo) {
            // The box text ends in two line breaks that the warnings file does not have. value(0)
            // gives an empty string when there is no message, so the check fails without reading
            // out of range.
            EXPECT_EQ(m_ui.messageTexts().value(0), aviso + QStringLiteral("\n\n"));
        } else {
            m_global.CerrarAdvertencias();
            EXPECT_TRUE(m_ui.messageTexts().isEmpty());
            EXPECT_EQ(advertencias(), QStringList{aviso});
        }
        EXPECT_EQ(filas() + filas(2), antes);
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_TRUE(fechaAsentado().isNull());
    }
}

// Asset 1 starts with the mark and a date in all its rows and asset 2 with nulls, so a reversal
// that wrote one fixed value to both would fail.
TEST_F(ReclasificacionTest, KindSReturnsTheAssetToServiceAndItsReversalRestoresTheSavedMarkAndDate) {
    tipo("S");
    // With this at "S", the null date checked on the voucher further down does not come from the
    // variable being "N".
    variable("GASENTARDOCAF", "S");
    activo({1, S01, nullptr, "S", QDate(2024, 1, 20)});
    activo({2});
    ASSERT_FALSE(asentar());
    EXPECT_EQ(columnaSaldo("BIEN_VTA"), QStringLiteral("S S S N N"));
    EXPECT_EQ(columnaSaldo("BIEN_VTA", 2), QStringLiteral("- - - N N"));
    // Each asset moves at its full 1200, with no depreciation lines despite the amounts
    // accumulated in its rows.
    EXPECT_EQ(lineas(), (QStringList{codigo(G2, "CTA_INV") + QStringLiteral(" D 1200.00 1"),
                                     codigo(G1, "CTA_INGRESOVTA") + QStringLiteral(" C 1200.00 1"),
                                     codigo(G2, "CTA_INV") + QStringLiteral(" D 1200.00 1"),
                                     codigo(G1, "CTA_INGRESOVTA") + QStringLiteral(" C 1200.00 1")}));
    // Never handed over for posting.
    EXPECT_TRUE(fecAsent(m_datos.BDContable.scalar(QStringLiteral("SELECT MOVID FROM MOVI")).toInt()).isNull());

    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(columnaSaldo("BIEN_VTA"), QStringLiteral("S S S S S"));
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT FECHABIEN_VTA FROM SALAJUSTES WHERE MATID = 101 AND MES = "
                                         "'04'"))
                  .toDateTime()
                  .date(),
              QDate(2024, 1, 20));
    EXPECT_EQ(columnaSaldo("BIEN_VTA", 2), QStringLiteral("- - - - -"));
    EXPECT_EQ(columnaSaldo("FECHABIEN_VTA", 2), QStringLiteral("- - - - -"));
    EXPECT_EQ(columnaSaldo("GCMATID", 2), QStringLiteral("21 21 21 21 21"));
}

// Unlike a document posted with the integration off, this one did have a voucher, so its absence
// stops the reversal.
TEST_F(ReclasificacionTest, AVoucherRemovedByHandLeavesTheDocumentPostedWithItsMessage) {
    activo({1});
    ASSERT_FALSE(asentar());
    conta(QStringLiteral("DELETE FROM MOVI"));
    m_ui.clearCalls();
    EXPECT_TRUE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No existe Comprobante en Contabilidad: Tipo Comprobante "
                                                              "Prefijo Numero CC 01 0009\n\n")});
    // The refusal must come with no partial undo: the posting date stays, and March and April
    // remain in group 22.
    EXPECT_FALSE(fechaAsentado().isNull());
    EXPECT_EQ(columnaSaldo("GCMATID"), QStringLiteral("21 21 21 22 22"));
}

} // namespace
