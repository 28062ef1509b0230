/*
 * Posts and reverses one exclusion document through AsentarExclusion and checks what it leaves in
 * the asset database and in the accounting one. A test first sets variables and assets, then calls
 * asentar(), where false means success, and reads the tables back through small query helpers.
 * Refusal tests that compare everything take a snapshot with estado() after the setup and again
 * after the call. The document and the databases are shared by the calls within a test, so a test
 * that posts twice reverses in between.
 */
#include "tests/posting/ExclusionPrueba.h"

namespace {

class AsentarExclusionTest : public ExclusionPrueba {
protected:
    // The routine's answer in its sense: true when the posting was not completed.
    bool asentar(bool asentar = true, bool interactivo = true) {
        return m_ac.AsentarExclusion(QString::number(Documento), asentar, interactivo);
    }
    // Null while the document is pending; a reversal puts it back to null, which is how the tests
    // tell the two states apart.
    QVariant fechaAsentado() {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"),
                                       {Documento});
    }
    QVariant fecExclusion(int n = 1) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECEXCLUSION FROM MATERIAL WHERE MATID = ?"), {100 + n});
    }
    // The asset's depreciation by month "00".."04", as text.
    QString depreciaciones(int n = 1) {
        // Ordered by month alone, so the text is read as one year: "100 10 10 0 0" is 100 in the
        // opening row and 0 in March and April.
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT CAST(DEPRECIACION AS INTEGER) FROM SALAJUSTES WHERE "
                                             "MATID = %1 ORDER BY MES")
                                  .arg(100 + n))
            .join(u' ');
    }
    // One text per line of the document: posted mark, origin group, return mark and origin
    // service. COALESCE is needed because concatenating a NULL makes the whole text NULL; an unset
    // mark shows as "-" and an unset id as 0, as in "- 21 S 32".
    QStringList marcasLineas() {
        return PrimeraColumna(
            m_datos.BDActual,
            QStringLiteral("SELECT COALESCE(CONTABILIZADO, '-') || ' ' || COALESCE(ORIGENGC, 0) || ' ' || "
                           "COALESCE(REINTEGRADO, '-') || ' ' || COALESCE(ORIGEN, 0) FROM DETRANSA "
                           "WHERE TRANSAID = 1 ORDER BY DETRANSAID"));
    }
    // Everything both databases hold of the posting, to compare before and after a refusal.
    QStringList estado() {
        QStringList r = marcasLineas();
        r << fechaAsentado().toString() << fecExclusion().toString() << depreciaciones() << lineas() << saldos();
        r << QString::number(comprobantes()) << eliminar().toString();
        return r;
    }
    TGLobalAC m_ac{m_global};
};

TEST_F(AsentarExclusionTest, PostingWritesTheVoucherAndMarksAndReversalPutsEverythingBack) {
    activo({1, 1000, 10});
    sql(QStringLiteral("UPDATE MATERIAL SET REINTEGRADO = 'S'"));
    const QStringList antes = estado();
    ASSERT_FALSE(asentar());
    EXPECT_EQ(fechaAsentado().toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(fecExclusion().toDateTime().date(), QDate(2024, 3, 12));
    // The depreciation from the posting month on is 0; the opening row and earlier months keep theirs.
    EXPECT_EQ(depreciaciones(), QStringLiteral("100 10 10 0 0"));
    // CONTABILIZADO S, ORIGENGC 21, REINTEGRADO S, ORIGEN 32: the line keeps the group and the
    // service the asset came from.
    EXPECT_EQ(marcasLineas(), QStringList{QStringLiteral("S 21 S 32")});
    EXPECT_EQ(lineas().size(), 6);
    EXPECT_EQ(eliminar(), QVariant(QStringLiteral("N")));

    ASSERT_FALSE(asentar(false));
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_TRUE(fecExclusion().isNull());
    // Of the four marks just the first is cleared, from "S" to "-".
    EXPECT_EQ(marcasLineas(), QStringList{QStringLiteral("- 21 S 32")});
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(eliminar().isNull());
    EXPECT_NE(estado(), antes); // the origin columns and the zeroed depreciation stay
}

// The later depreciation is zeroed from the posting month on, into the following year's months when
// the company has them, never in an opening row.
TEST_F(AsentarExclusionTest, TheLaterDepreciationIsZeroedIntoTheFollowingYear) {
    activo({1, 1000, 10});
    activo({2, 500, 10});
    for (const bool siguiente : {false, true}) {
        SCOPED_TRACE(siguiente ? "with the following year" : "within the year");
        // The added rows start at 9 instead of 10, so an untouched opening row shows as 9 and a
        // zeroed month as 0.
        if (siguiente)
            for (const char* mes : {"00", "01"})
                sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, DEPRECIACION) SELECT MATID, "
                                   "2025, ?, GCMATID, 9 FROM SALAJUSTES WHERE ANO = 2024 AND MES = '04'"),
                    {QString::fromLatin1(mes)});
        // A reversal leaves the zeroed depreciation at 0, so March needs a value again before the
        // second pass can show that the posting zeroes it.
        sql(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 10 WHERE ANO = 2024 AND MES BETWEEN '01' AND '03'"));
        ASSERT_FALSE(asentar());
        // MES is two-digit text, so >= '02' compares in month order; February is included to show
        // that the month before the posting keeps its 10.
        EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                                 QStringLiteral("SELECT MATID || ' ' || ANO || '-' || MES || ' ' || CAST(DEPRECIACION "
                                                "AS INTEGER) FROM SALAJUSTES WHERE ANO = 2025 OR MES >= '02' ORDER BY "
                                                "MATID, ANO, MES")),
                  siguiente ? (QStringList{"101 2024-02 10", "101 2024-03 0", "101 2024-04 0", "101 2025-00 9",
                                           "101 2025-01 0", "102 2024-02 10", "102 2024-03 0", "102 2024-04 0",
                                           "102 2025-00 9", "102 2025-01 0"})
                            : (QStringList{"101 2024-02 10", "101 2024-03 0", "101 2024-04 0", "102 2024-02 10",
                                           "102 2024-03 0", "102 2024-04 0"}));
        ASSERT_FALSE(asentar(false));
    }
}

TEST_F(AsentarExclusionTest, WithTheIntegrationOffNoVoucherIsWrittenAndTheReversalLooksForNone) {
    variable("GAF_INTEGRACONTA", "N");
    activo({1, 1000, 10});
    ASSERT_FALSE(asentar());
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(eliminar().isNull());
    // Turned on before the reversal: the document never had a voucher.
    variable("GAF_INTEGRACONTA", "S");
    ASSERT_FALSE(asentar(false));
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(AsentarExclusionTest, AVoucherFailureLeavesTheDocumentPendingAndBothDatabasesUnchanged) {
    variable("GASENTARDOCAF", "S");
    activo({1, 1000, 10});
    conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = '5360'")); // the posting service refuses late
    // Taken after the account is deleted, so the comparison sees the work of the refused posting
    // alone.
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No Existe la cuenta 5360. No se  Puede Asentar el  Comprobante")});
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(auditoriaContable().isEmpty());
}

TEST_F(AsentarExclusionTest, ThePostedVouchersAuditRowsAreWrittenOnlyOnceTheirPostingHasCommitted) {
    variable("GASENTARDOCAF", "S");
    activo({1, 1000, 10});
    ASSERT_FALSE(asentar());
    EXPECT_FALSE(fecAsent(m_datos.BDContable.scalar(QStringLiteral("SELECT MOVID FROM MOVI")).toInt()).isNull());
    EXPECT_EQ(auditoriaContable(), QStringList{QStringLiteral("Asentar Comprobante No. EX 01 0007")});
    // Reversal un-posts before it deletes: every balance back to zero.
    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(auditoriaContable().last(), QStringLiteral("Reversar Comprobante No. EX 01 0007"));
    // The leading space keeps an amount such as 10.00 from counting as zero; 41 matches mean 41
    // zero amounts in the row.
    for (const QString& fila : saldos())
        EXPECT_EQ(fila.count(QStringLiteral(" 0.00")), 41) << fila.toStdString();
    EXPECT_EQ(comprobantes(), 0);
}

TEST_F(AsentarExclusionTest, AVoucherDeletedByHandLeavesTheDocumentPostedWithItsMessage) {
    activo({1});
    ASSERT_FALSE(asentar());
    // Removes the voucher behind the document's back; the reversal must then stop without clearing
    // the document's dates and marks.
    conta(QStringLiteral("DELETE FROM MOVI"));
    m_ui.clearCalls();
    EXPECT_TRUE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No existe Comprobante en Contabilidad: Tipo Comprobante "
                                                              "Prefijo Numero EX010007\n\n")});
    EXPECT_FALSE(fechaAsentado().isNull());
    EXPECT_FALSE(fecExclusion().isNull());
    EXPECT_EQ(marcasLineas().first().left(1), QStringLiteral("S"));
}

TEST_F(AsentarExclusionTest, InBatchAVoucherRefusalIsALineOfTheWarningsFileAndTheDocumentStaysPending) {
    m_global.RutaUsuario = m_folder.file(QString());
    // The path has to be set before the file is opened, and the file is closed before it is read
    // back.
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    // Without this account the voucher is refused; with interactivo false the refusal goes to the
    // file and no message is shown.
    sql(QStringLiteral("UPDATE GCMAT SET CTA_EXCR = NULL"));
    activo({1});
    EXPECT_TRUE(asentar(true, false));
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("Debe parametrizar la Cuenta de Exclusion del grupo G1")});
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_TRUE(fecExclusion().isNull());
    EXPECT_EQ(comprobantes(), 0);
}

TEST_F(AsentarExclusionTest, APrivateCompanysVoucherIsPostedUnderBudgetControlOrLeftWithTheDocumentPending) {
    variable("GAF_GTIPOEMPRESA", "P");
    variable("GASENTARDOCAF", "S");
    activo({1, 1000});
    ASSERT_FALSE(asentar());
    EXPECT_FALSE(fecAsent(m_datos.BDContable.scalar(QStringLiteral("SELECT MOVID FROM MOVI")).toInt()).isNull());
    // Unlike the posting with the default company type, this one leaves no rows in the balances
    // that saldos() reads.
    EXPECT_TRUE(saldos().isEmpty());
    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(comprobantes(), 0);

    // An inactive account refuses the posting: no voucher, the document pending.
    conta(QStringLiteral("UPDATE PLANCUENTAS SET INACTIVA = 'S' WHERE CODIGO = '5805.01'"));
    m_ui.clearCalls();
    EXPECT_TRUE(asentar());
    // The message joins kind, prefix and number, EX + 01 + 0007, and lists the code of the
    // inactive account.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Comprobante EX010007 tiene Cuentas Inactivas. \n"
                                                              "5805.01\n No se puede Asentar")});
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_TRUE(fecExclusion().isNull());
}

} // namespace
