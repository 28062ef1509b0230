/*
 * Posts and reverses document 2, which reactivates assets written off by an exit, and compares the
 * database before and after. A test prepares the document first, then its assets through
 * activoDado, then changes single columns by SQL, and last calls asentar. The outcome is read back
 * as short texts: the voucher's lines, the asset's write-off columns, its monthly rows in both
 * books and the number of vouchers. Refusals and injected faults are checked by taking estado
 * before the call and expecting the same list after it.
 */
#include "tests/posting/ReactivacionPrueba.h"

namespace {

class ReactivacionSalidaTest : public ReactivacionPrueba {
protected:
    void SetUp() override {
        ReactivacionPrueba::SetUp();
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (41, '900', '900', 'LUIS')"));
    }
    bool asentar(bool asentar = true) {
        return m_ac.AsentarReactivacionSalida(QString::number(Confirmacion), asentar, true);
    }
    // Service, responsible and depreciation of the asset's rows "00".."04" of one book.
    QString filas(const char* tabla, int n = 1) {
        // An empty column reads as 0 and the depreciation is cut to an integer, so both books give
        // comparable text. The rows come out in month order, such as 33/40/100 for service 33,
        // responsible 40 and depreciation 100; a book without rows gives an empty text.
        return PrimeraColumna(
                   m_datos.BDActual,
                   QStringLiteral("SELECT COALESCE(SERVICIOID, 0) || '/' || COALESCE(RESPONSABLE, 0) || '/' || "
                                  "CAST(COALESCE(DEPRECIACION, 0) AS INTEGER) FROM ") +
                       QString::fromLatin1(tabla) + QStringLiteral(" WHERE MATID = %1 ORDER BY MES").arg(100 + n))
            .join(u' ');
    }
    // The asset's rows in the second book, as the local book's.
    void segundoLibro() {
        // Copies the local rows as they are at this moment, so it must come after the updates a
        // test makes to SALAJUSTES.
        sql(QStringLiteral(
            "INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, DEPRECIACION) "
            "SELECT MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, DEPRECIACION FROM SALAJUSTES"));
    }
    QStringList estado() {
        QStringList r = lineas();
        r << fechaAsentado().toString() << material("FEC_BAJA").toString() << material("BAJA_VAL").toString()
          << material("REINTEGRADO").toString() << filas("SALAJUSTES") << filas("SALAJUSTESNIIF")
          << QString::number(comprobantes());
        return r;
    }
    TGLobalAC m_ac{m_global};
};

TEST_F(ReactivacionSalidaTest, PostingReactivatesInBothBooksAndReversalWritesTheAssetOffAgainAsItWas) {
    documento("RB", "BJ");
    activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
    // The document now gives 41 while the rows hold 40, and the next line puts the rows in service
    // 33 while the document gives 32. Both changes are needed for the posting's move to be
    // visible.
    sql(QStringLiteral("UPDATE TRANSA SET RECIBE = 41 WHERE TRANSAID = 2"));
    sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ?"), {OtraBodega});
    segundoLibro();
    const QStringList antes = estado();
    ASSERT_TRUE(asentar());
    EXPECT_TRUE(material("FEC_BAJA").isNull());
    EXPECT_EQ(material("BAJA_VAL").toDouble(), 0.0);
    EXPECT_EQ(material("REINTEGRADO"), QVariant(QStringLiteral("S")));
    // From the working month on: the document's service and responsible, no depreciation.
    const QString esperado = QStringLiteral("33/40/100 33/40/10 33/40/10 32/41/0 32/41/0");
    EXPECT_EQ(filas("SALAJUSTES"), esperado);
    EXPECT_EQ(filas("SALAJUSTESNIIF"), esperado);
    // Three months of 10 make the depreciation 30, and 1000 - 30 = 970 is the net value that goes
    // back against the loss and into the memorandum pair.
    EXPECT_EQ(lineas(), Textos({"INV_BONE D 1000", "DEPECR C 30", "BAJDB C 970", "BNINSCR D 970", "BNINSDB C 970"}));
    EXPECT_EQ(obs(), QStringLiteral("Reactivacion de salida desde Dozaviv Izuvi Numero 0009"));

    ASSERT_TRUE(asentar(false));
    // Posting emptied the date in MATERIAL, so the reversal can't find the 12 March there; it has
    // to have been kept when the asset was reactivated.
    EXPECT_EQ(material("FEC_BAJA").toDateTime().date(), QDate(2024, 3, 12));
    EXPECT_EQ(material("BAJA_VAL").toDouble(), 970.0);
    EXPECT_EQ(material("REINTEGRADO"), QVariant(QStringLiteral("N")));
    const QString deNuevo = QStringLiteral("33/40/100 33/40/10 33/40/10 33/40/0 33/40/0");
    EXPECT_EQ(filas("SALAJUSTES"), deNuevo);
    EXPECT_EQ(filas("SALAJUSTESNIIF"), deNuevo);
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_NE(estado(), antes); // the depreciation from the working month on stays 0
}

TEST_F(ReactivacionSalidaTest, AnEmptyReceiverKeepsTheResponsible) {
    documento("RB", "HU");
    tipo("HU");
    activoDado({.n = 1, .costo = 1000});
    // Without a receiver the document still gives the service, so March and April become 32 while
    // responsible 40 stays.
    sql(QStringLiteral("UPDATE TRANSA SET RECIBE = NULL WHERE TRANSAID = 2"));
    sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ?"), {OtraBodega});
    ASSERT_TRUE(asentar());
    EXPECT_EQ(filas("SALAJUSTES"), QStringLiteral("33/40/100 33/40/0 33/40/0 32/40/0 32/40/0"));
}

// One voucher case. The depreciation is that of a month and counts three times in the voucher; the
// lines are account, D or C, and amount, in the order expected.
struct CasoVoucher {
    const char* caso;
    double costo, depreciacion, aumento, disminucion;
    QStringList lineas;
};

class ReactivacionVoucherTest : public ReactivacionSalidaTest, public ::testing::WithParamInterface<CasoVoucher> {};

TEST_P(ReactivacionVoucherTest, TheVoucherPutsCostDepreciationLossValuationsAndMemorandumBack) {
    const CasoVoucher& c = GetParam();
    documento("RB", "BJ");
    activoDado(
        {.n = 1, .costo = c.costo, .depreciacion = c.depreciacion, .aumento = c.aumento, .disminucion = c.disminucion});
    const QString caso = QString::fromLatin1(c.caso);
    // The increase of 150 is split by its value lines: the 100 marked "S" is expected on the
    // MEJORA accounts and the unmarked 50 on the VAL accounts.
    if (caso == u"mejoras") {
        movimiento("VD", 1, 100, "S");
        movimiento("VD", 1, 50);
    }
    if (caso == u"excluido")
        sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = ?"), {QDate(2024, 2, 1)});
    ASSERT_TRUE(asentar());
    EXPECT_EQ(lineas(), c.lineas);
    EXPECT_TRUE(material("FEC_BAJA").isNull());
}

// The net value is the cost less three months' depreciation, and its sign picks the side of the
// BAJDB line: 1000 - 30 = 970 is a credit, 200 - 300 = -100 a debit of 100, and 300 - 300 = 0
// gives no line. The memorandum pair carries the amount without its sign and stays even at 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReactivacionVoucherTest,
    ::testing::Values(
        // Net 0: no loss line.
        CasoVoucher{"neto cero", 300, 100, 0, 0,
                    Textos({"INV_BONE D 300", "DEPECR C 300", "BNINSCR D 0", "BNINSDB C 0"})},
        // Net below 0: the loss as a debit.
        CasoVoucher{"neto negativo", 200, 100, 0, 0,
                    Textos({"INV_BONE D 200", "DEPECR C 300", "BAJDB D 100", "BNINSCR D 100", "BNINSDB C 100"})},
        CasoVoucher{"mejoras", 1000, 10, 150, 0,
                    Textos({"INV_BONE D 1000", "DEPECR C 30", "BAJDB C 970", "MEJORADB D 100", "MEJORACR C 100",
                            "VALDB D 50", "VALCR C 50", "BNINSCR D 970", "BNINSDB C 970"})},
        // Decreases without decrease lines: the accumulated decreases.
        CasoVoucher{"disminuciones", 1000, 10, 0, 40,
                    Textos({"INV_BONE D 1000", "DEPECR C 30", "BAJDB C 970", "DISDB D 40", "DISCR C 40",
                            "BNINSCR D 970", "BNINSDB C 970"})},
        // An excluded asset: reactivated, with no voucher at all.
        CasoVoucher{"excluido", 1000, 10, 0, 0, {}}));

TEST_F(ReactivacionSalidaTest, KindsTheRegisterCannotUndoAndConfirmedAssetsAreRefused) {
    documento("RB", "CO");
    tipo("CO");
    activoDado({.n = 1, .costo = 1000});
    const QStringList antes = estado();
    EXPECT_FALSE(asentar());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral(
                                       "El tipo de salida CO no se puede reactivar, Verifique el Tipo del Documento")});
    EXPECT_EQ(estado(), antes);

    // A confirmed asset: refused by the confirmation check, posting and reversal alike.
    tipo("BJ");
    sql(QStringLiteral("UPDATE TRANSA SET TIPOSAL = 'BJ' WHERE TRANSAID = 2"));
    ASSERT_TRUE(asentar());
    sql(QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = 'X'"));
    // Drops the first refusal's box, or the list compared below would hold it too.
    m_ui.clearCalls();
    EXPECT_FALSE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Activo A1, ya tiene confirmacion de salida")});
    EXPECT_FALSE(fechaAsentado().isNull());
}

// A2 is on no exit, A3 has no write-off and A4 neither: the write-off check comes first and names the
// first of its lines; with A3 and A4 written off, the exit check names A2.
TEST_F(ReactivacionSalidaTest, TheChecksBeforePostingNameTheFirstOffendingLineOfTheFirstFailingCheck) {
    documento("RB", "BJ");
    tipo("BJ");
    for (int n : {1, 2, 3, 4})
        activoDado({.n = n, .costo = 1000});
    // Asset n has MATID 100 + n. A2 loses its line on the exit but keeps the one on the document,
    // so the document still asks for it.
    sql(QStringLiteral("DELETE FROM DETRANSA WHERE TRANSAID = ? AND MATID = 102"), {Documento});
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = NULL WHERE MATID IN (103, 104)"));
    // A2 stands before A3 in the document and also fails, yet A3 is named: one check goes through
    // the lines before the next check starts.
    EXPECT_FALSE(asentar());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Advertencia, Activo A3, no se ha realizado baja")});
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-12' WHERE MATID IN (103, 104)"));
    m_ui.clearCalls();
    EXPECT_FALSE(asentar());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Advertencia, Activo A2, no se ha realizado salida de este tipo")});
    EXPECT_TRUE(fechaAsentado().isNull());
}

struct CasoCuenta {
    const char* columna;
    const char* mensaje;
};

class CuentaReactivacionTest : public ReactivacionSalidaTest, public ::testing::WithParamInterface<CasoCuenta> {};

TEST_P(CuentaReactivacionTest, AMissingRequiredAccountFailsWithItsMessageAndLeavesNothing) {
    const CasoCuenta& c = GetParam();
    documento("RB", "BJ");
    activoDado({.n = 1, .costo = 1000, .depreciacion = 10, .aumento = 150});
    conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = ?"), {codigo(c.columna)});
    const QStringList antes = estado();
    EXPECT_FALSE(asentar());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
    EXPECT_EQ(estado(), antes);
}

// BAJCR is required although none of the voucher cases above has a line on it. The texts are
// compared whole, with their leading blank and final line breaks.
INSTANTIATE_TEST_SUITE_P(
    Cuentas, CuentaReactivacionTest,
    ::testing::Values(
        CasoCuenta{"CTA_BAJDB", "No Existe la Cuenta de Pérdida por Baja (Inservible) En el Grupo Contable G1 o en la "
                                "Base de Datos Contable BAJDB\n\n"},
        CasoCuenta{"CTA_INV_BONE", "No Existe la Cuenta de Inventario Bodega En el Grupo Contable G1 o en la Base de "
                                   "Datos Contable INV_BONE\n\n"},
        CasoCuenta{"CTA_DEPECR", "No Existe la Cuenta de Depreciación del mes (CR) En el Grupo Contable G1 o en la "
                                 "Base de Datos Contable DEPECR\n\n"},
        CasoCuenta{"CTA_BAJCR", "No Existe la Cuenta de Otros Ingresos por Baja En el Grupo Contable G1 o en la Base "
                                "de Datos Contable BAJCR\n\n"},
        CasoCuenta{"CTA_VALCR", "No Existe la Cuenta de Valorización CR en la Base de Datos Contable VALCR\n\n"},
        CasoCuenta{"CTA_BNINSCR", "No Existe la Cuenta de Bien Inservible o destruido CR En el Grupo Contable G1 o en "
                                  "la Base de Datos Contable BNINSCR\n\n"},
        CasoCuenta{"CTA_BNINSDB", " No Existe la Cuenta de Bien Inservible o destruido DB En el Grupo Contable o en la "
                                  "Base de Datos Contable BNINSDB\n\n"}));

TEST_F(ReactivacionSalidaTest, AFaultInEitherDatabaseLeavesTheDocumentPendingTheLinesAndNoVoucher) {
    documento("RB", "BJ");
    activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
    // With the lines' recorded values.
    const auto estadoCompleto = [&] {
        return estado() + PrimeraColumna(m_datos.BDActual,
                                         QStringLiteral("SELECT COALESCE(CONTABILIZADO, '-') || COALESCE(FEC_BAJAANT, "
                                                        "'-') || COALESCE(BAJA_VALANT, 0) FROM DETRANSA WHERE "
                                                        "TRANSAID = 2"));
    };
    // BNINSDB is the last line of the voucher, so the first fault strikes when the lines before it
    // are already written. The second strikes in the company database after the voucher, so the
    // accounting database has to be undone as well.
    fallasEnAmbasBases(
        "BNINSDB", [&] { return asentar(); }, QStringLiteral("No Se Pudo Asentar La Reactivacion de Salida Por "),
        estadoCompleto);
}

} // namespace
