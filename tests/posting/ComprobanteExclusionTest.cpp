/*
 * Runs the posting and the removal of exclusion vouchers against a company and an accounting
 * database, and checks what they leave there. A test prepares settings, accounts and assets, calls
 * generar(), then reads the header with cabecera(), the lines with lineas() and the mark with
 * eliminar(). That mark links the two directions, since a removal decides by it whether there is a
 * voucher to look for. Refusals are judged by the recorded messages and by the voucher that did
 * not appear. Databases and messages persist within a test, so loops clear what an earlier pass
 * left.
 */
#include "posting/U_Comprobante.h"
#include "tests/posting/ExclusionPrueba.h"

#include <functional>

namespace {

class ComprobanteExclusionTest : public ExclusionPrueba {
protected:
    // Writes or removes the voucher in transactions of both databases, committed when the builder
    // answers true and rolled back otherwise, as the posting does.
    bool generar(bool asentar = true, bool interactivo = true) {
        // One transaction spans both attachments, so a refusal undoes the company's mark and the
        // accounting rows together when tr goes out of scope uncommitted.
        db::Transaction tr(m_datos.BDActual, m_datos.BDContable, db::Isolation::RepeatableRead);
        const bool hecho = m_ac.GenerarComprobanteExclusion(tr, QString::number(Documento), asentar, interactivo);
        if (hecho)
            tr.commit();
        return hecho;
    }
    // Reads the first header found, in the order of the SELECT, and returns an empty list when
    // there is no voucher. Tests index the result by position (4 is OBS, 5 PERIODO, 7 AREADID), so
    // a new column belongs at the end.
    QVariantList cabecera() {
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, SUCID, AREADID, "
                                       "IMPORTADO, TOTDB, TOTCR FROM MOVI"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        QVariantList r;
        // Fixed-width CHAR columns come back padded with blanks to their declared length, and the
        // trim lets them compare equal to plain literals. Other kinds keep their own type, which
        // is why the expected lists mix texts, numbers and a date.
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                r << (q.layout().column(i).kind == db::Kind::Char ? QVariant(q.asString(i).trimmed()) : q.value(i));
        return r;
    }
    // The base fixture is constructed before this member, so m_global already exists when it is
    // handed over.
    TGLobalAC m_ac{m_global};
};

TEST_F(ComprobanteExclusionTest, AnAssetInServiceWithDepreciationGivesTheSixLinesOfTheTable) {
    // The depreciation argument 10 comes out as 30 in the posted depreciation pair, while the cost
    // of 1000 is posted unchanged.
    activo({1, 1000, 10});
    ASSERT_TRUE(generar());
    // Each total adds three lines of its side: 1000 for the inventory or exclusion account, 30 of
    // depreciation and 1000 of memorandum accounts, which makes 2030.
    EXPECT_EQ(cabecera(), (QVariantList{QStringLiteral("EX"), QStringLiteral("01"), QStringLiteral("0007"),
                                        QDateTime(QDate(2024, 3, 12), QTime(0, 0)),
                                        QStringLiteral("Exclusion de Articulo desde Dozaviv Izuvi Numero 0007"),
                                        QStringLiteral("03"), 1, 1, QStringLiteral("S"), 2030.0, 2030.0}));
    // A line reads as account, side, amount, third party id and cost centre id. Later tests change
    // the last two through settings and see 5 and 9 there.
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("1635.01 C 1000 1 1"), QStringLiteral("5805.01 D 1000 1 1"),
                                     QStringLiteral("1685.01 D 30 1 1"), QStringLiteral("5360.01 C 30 1 1"),
                                     QStringLiteral("8315.01 D 1000 1 1"), QStringLiteral("8915.01 C 1000 1 1")}));
    // DISTINCT folds the six lines into one row only if they all agree, so a single result proves
    // that description, type, number, source and IFRS amount are the same on each. The document
    // number is the prefix 01 joined to 0007.
    EXPECT_EQ(PrimeraColumna(m_datos.BDContable,
                             QStringLiteral("SELECT DISTINCT OBSTRA || '|' || TIPDOCUM || '|' || NRODOCUM || '|' || "
                                            "FUENTERECID || '|' || CAST(VALORTRANIIF AS INTEGER) FROM DEMOVI")),
              QStringList{QStringLiteral("Codigo del material A1 descripcion Silla 1|EX|010007|1|0")});
    // The mark has three states in these tests: N after a voucher was written, S when it was left
    // empty and deleted, and null when there is none or it has been reversed.
    EXPECT_EQ(eliminar(), QVariant(QStringLiteral("N")));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(ComprobanteExclusionTest, TheInventoryAccountFollowsTheAssetsPlaceAndOptionalPairsAreLeftOut) {
    // With both memorandum accounts null the pair is skipped without a message, whereas one null
    // alone refuses the voucher. The assets here have no depreciation either, so each gives two
    // lines.
    sql(QStringLiteral("UPDATE GCMAT SET CTA_EXORDDB = NULL, CTA_EXORDCR = NULL"));
    activo({1, 100, 0, "N", "EC"}); // loan for use, whatever its in-service mark
    activo({2, 200, 0, "S", "EC"});
    activo({3, 300, 0, "N", nullptr, "S"}); // returned to the warehouse
    activo({4, 400, 0, "N"});               // warehouse
    activo({5, -50, 0, "S"});               // a negative cost goes out as its absolute value
    ASSERT_TRUE(generar());
    // Ten lines for five assets, in asset order. The loan mark decides before the in-service mark:
    // assets 1 and 2 differ in the latter and both go to 1635.04.
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("1635.04 C 100 1 1"), QStringLiteral("5805.01 D 100 1 1"),
                                     QStringLiteral("1635.04 C 200 1 1"), QStringLiteral("5805.01 D 200 1 1"),
                                     QStringLiteral("1635.03 C 300 1 1"), QStringLiteral("5805.01 D 300 1 1"),
                                     QStringLiteral("1635.02 C 400 1 1"), QStringLiteral("5805.01 D 400 1 1"),
                                     QStringLiteral("1635.01 C 50 1 1"), QStringLiteral("5805.01 D 50 1 1")}));
}

TEST_F(ComprobanteExclusionTest, TheServicesMemorandumAccountsWinAndKeepTheCostsSign) {
    // The group keeps its own memorandum accounts, 8315.01 and 8915.01, so seeing the .02 accounts
    // in the result proves that the service's come first.
    sql(QStringLiteral("UPDATE SERVICIO SET CTA_EXORDDB = ?, CTA_EXORDCR = ?"), {ORDDB_S, ORDCR_S});
    activo({1, -80});
    ASSERT_TRUE(generar());
    // The cost of -80 is posted as 80 on the inventory and exclusion accounts but stays -80 on
    // both memorandum lines. Netting depends on that difference, because lines of opposite cost
    // can cancel on the memorandum accounts alone.
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("1635.01 C 80 1 1"), QStringLiteral("5805.01 D 80 1 1"),
                                     QStringLiteral("8315.02 D -80 1 1"), QStringLiteral("8915.02 C -80 1 1")}));
}

TEST_F(ComprobanteExclusionTest, EachMissingAccountRefusesWithItsMessageAndLeavesNoVoucher) {
    // Each case breaks one thing with cambio and names the exact message expected. Accounts are
    // checked in two ways: set in the group, then present in the accounting chart. Cases on the
    // depreciation accounts carry a depreciation of 5, because those accounts are not required
    // when it is 0. The trailing line breaks are part of the compared text, and the message for
    // the memorandum debit account missing from the chart has none.
    const struct {
        const char* caso;
        const char* cambio;
        double depreciacion;
        const char* mensaje;
    } casos[] = {
        {"no inventory account", "UPDATE GCMAT SET CTA_INV = NULL", 0,
         "Debe parametrizar la Cuenta de Inventario en Servicio del grupo G1"},
        {"no exclusion account", "UPDATE GCMAT SET CTA_EXCR = NULL", 0,
         "Debe parametrizar la Cuenta de Exclusion del grupo G1"},
        {"inventory not in the accounting chart", "UPDATE PLANCUENTAS SET CODIGO = '1635.77' WHERE PUCID = 10", 0,
         "No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable 1635.77\n\n"},
        {"exclusion not in the accounting chart", "UPDATE PLANCUENTAS SET CODIGO = '5805.77' WHERE PUCID = 14", 0,
         "No Existe la Cuenta de exclusion en la Base de Datos Contable 5805.77\n\n"},
        {"no depreciation credit account with depreciation", "UPDATE GCMAT SET CTA_DEPECR = NULL", 5,
         "Debe parametrizar la Cuenta de Depreciacion Credito del grupo G1"},
        {"no depreciation debit account with depreciation", "UPDATE GCMAT SET CTA_DEPEDB = NULL", 5,
         "Debe parametrizar la Cuenta de Depreciacion debito del grupo G1"},
        {"depreciation credit not in the accounting chart",
         "UPDATE PLANCUENTAS SET CODIGO = '1685.77' WHERE PUCID = 15", 5,
         "No Existe la Cuenta de Depreciación crédito en la Base de Datos Contable 1685.77\n\n"},
        {"depreciation debit not in the accounting chart", "UPDATE PLANCUENTAS SET CODIGO = '5360.77' WHERE PUCID = 16",
         5, "No Existe la Cuenta de Depreciación débito en la Base de Datos Contable 5360.77\n\n"},
        {"memorandum debit side alone", "UPDATE GCMAT SET CTA_EXORDCR = NULL", 0,
         "Debe parametrizar la Cuenta de Exclusión CR-Cta Orden del grupo G1"},
        {"memorandum credit side alone", "UPDATE GCMAT SET CTA_EXORDDB = NULL", 0,
         "Debe parametrizar la Cuenta de Exclusión DB-Cta Orden del grupo G1"},
        {"memorandum debit not in the accounting chart", "UPDATE PLANCUENTAS SET CODIGO = '8315.77' WHERE PUCID = 17",
         0, "No Existe la Cuenta de Exclusión DB-Cta Orden en la Base de Datos Contable 8315.77"},
        {"memorandum credit not in the accounting chart", "UPDATE PLANCUENTAS SET CODIGO = '8915.77' WHERE PUCID = 18",
         0, "No Existe la Cuenta de Exclusión CR-Cta Orden en la Base de Datos Contable 8915.77\n\n"},
    };
    // Deleting the DETRANSA rows does not remove the assets themselves, so every case registers
    // its asset under a new number.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The group as the fixture made it, one asset of the case's depreciation.
        sql(QStringLiteral("DELETE FROM DETRANSA WHERE TRANSAID = ?"), {Documento});
        // Puts back all six accounts at once, whichever the previous case set to null. Otherwise
        // two faults would be present and the first one checked would decide the message.
        sql(QStringLiteral(
                "UPDATE GCMAT SET CTA_INV = ?, CTA_EXCR = ?, CTA_DEPECR = ?, CTA_DEPEDB = ?, CTA_EXORDDB = ?, "
                "CTA_EXORDCR = ?"),
            {INV, EXCR, DEPECR, DEPEDB, ORDDB, ORDCR});
        sql(QStringLiteral(
            "UPDATE PLANCUENTAS SET CODIGO = (SELECT CODIGO FROM PLANCUENTAS P WHERE P.PUCID = PLANCUENTAS.PUCID)"));
        // Gives the chart accounts their codes again after a case has moved one to a .77 code. The
        // moved account keeps its PUCID, so the row can still be found by id.
        for (const auto& [pucId, codigo] : {std::pair{10, "1635.01"},
                                            {14, "5805.01"},
                                            {15, "1685.01"},
                                            {16, "5360.01"},
                                            {17, "8315.01"},
                                            {18, "8915.01"}})
            sql(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = ? WHERE PUCID = ?"),
                {QString::fromLatin1(codigo), pucId});
        activo({++n, 1000, c.depreciacion});
        // Has to come after the restoring statements above, which would otherwise undo the case's
        // change.
        sql(QString::fromLatin1(c.cambio));
        m_ui.clearCalls();
        EXPECT_FALSE(generar());
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        // The refusal came back as false, so generar() did not commit; both the header count and
        // the mark must look as if nothing had run.
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_TRUE(eliminar().isNull());
    }
}

TEST_F(ComprobanteExclusionTest, AGroupWithoutItsDepreciationCreditAccountPostsAnAssetWithoutDepreciation) {
    sql(QStringLiteral("UPDATE GCMAT SET CTA_DEPECR = NULL"));
    // The missing credit account is looked at only when there is depreciation to post. With 0 the
    // voucher goes out with the inventory and exclusion pair and the memorandum pair, four lines.
    activo({1, 1000, 0});
    EXPECT_TRUE(generar());
    EXPECT_EQ(lineas().size(), 4);
}

TEST_F(ComprobanteExclusionTest, InBatchTheRefusalIsALineOfTheWarningsFile) {
    // The folder is set before the warnings file is opened, so that the file is created inside the
    // test's temporary directory.
    m_global.RutaUsuario = m_folder.file(QString());
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    sql(QStringLiteral("UPDATE GCMAT SET CTA_EXCR = NULL"));
    activo({1});
    EXPECT_FALSE(generar(true, false));
    // The file is closed before advertencias() reads it back.
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_TRUE(m_global.HayAdvertencias);
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("Debe parametrizar la Cuenta de Exclusion del grupo G1")});
}

TEST_F(ComprobanteExclusionTest, TheResponsiblesThirdPartyIsEachLinesAndAMissingOneRefusesInBothModes) {
    // With this setting the lines carry third party 5, the responsible's, instead of the 1 seen in
    // the other tests.
    variable("GINCTERMOVCONTA", "S");
    activo({1, 100});
    ASSERT_TRUE(generar());
    EXPECT_EQ(lineas().first(), QStringLiteral("1635.01 C 100 5 1"));
    // Removes the voucher just posted, so that the zero count asserted in the loop speaks of the
    // refusals alone.
    generar(false);

    // The number changes on the company's side only. The third party is matched in accounting by
    // NIT, and 999 has no counterpart there.
    sql(QStringLiteral("UPDATE TERCEROS SET NIT = '999' WHERE TERID = ?"), {Responsable});
    // Unlike a missing account, which goes to the warnings file in batch, this refusal is shown as
    // a message in both modes.
    for (bool interactivo : {true, false}) {
        SCOPED_TRACE(interactivo);
        m_ui.clearCalls();
        EXPECT_FALSE(generar(true, interactivo));
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Tercero nit = 999, No existe en contabilidad"));
        EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Custom);
        EXPECT_EQ(comprobantes(), 0);
    }
}

TEST_F(ComprobanteExclusionTest, TheVoucherSettingsGiveTheThirdPartyCentreAreaAndDescription) {
    variable("GAF_TERCOMPROBANTE", "T800");
    variable("GMOSTRARDETACOMPRO", "S");
    variableContable("GMANCEN", "S");
    conta(QStringLiteral("INSERT INTO CENTROS (CENID, NRO) VALUES (9, 'UF3')"));
    conta(QStringLiteral("INSERT INTO AREAD (AREADID, CODAREAD) VALUES (6, 'A6')"));
    // Ties account 1635.01 to area 6. The header then takes that area instead of the 1 it has by
    // default.
    conta(QStringLiteral("INSERT INTO PLANCUENTASSELF (PUCID, AREADID) SELECT PUCID, 6 FROM PLANCUENTAS WHERE CODIGO = "
                         "'1635.01'"));
    // Month 00 has no period of its own in the voucher: the header is expected to carry 01.
    sql(QStringLiteral("UPDATE TRANSA SET MES = '00'"));
    activo({1, 100});
    ASSERT_TRUE(generar());
    // Third party 5 comes from the T800 setting and centre 9 from the row inserted above, used
    // once GMANCEN is on.
    EXPECT_EQ(lineas().first(), QStringLiteral("1635.01 C 100 5 9"));
    const QVariantList c = cabecera();
    EXPECT_EQ(c.at(4), QVariant(QStringLiteral("Sillas rotas")));
    EXPECT_EQ(c.at(5), QVariant(QStringLiteral("01")));
    EXPECT_EQ(c.at(7), QVariant(6));
}

TEST_F(ComprobanteExclusionTest, NettingRemovesTheGroupsThatCancelAndAVoucherLeftEmptyIsDeleted) {
    // Turns on the netting of lines, which removes a group when its amounts add up to zero.
    variable("GVERIFICARCOMPROB", "S");
    activo({1, 1000});
    linea(1, -1000);
    ASSERT_TRUE(generar());
    // Two lines of one asset: the memorandum lines keep the costs' signs and cancel; the others are
    // absolute values and stay.
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("1635.01 C 1000 1 1"), QStringLiteral("5805.01 D 1000 1 1"),
                                     QStringLiteral("1635.01 C 1000 1 1"), QStringLiteral("5805.01 D 1000 1 1")}));
    EXPECT_EQ(eliminar(), QVariant(QStringLiteral("N")));
    ASSERT_TRUE(generar(false));

    // With a cost of 0 every group adds up to zero, so no line survives and the header is deleted
    // too. That still counts as success, and the mark S records it.
    sql(QStringLiteral("UPDATE DETRANSA SET COSTOU = 0"));
    ASSERT_TRUE(generar());
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(eliminar(), QVariant(QStringLiteral("S")));
    // Its reversal has nothing to remove.
    conta(QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, IMPORTADO) VALUES ('EX', '01', '0007', 'S')"));
    // The header planted above has the very key of this document. It must survive, which shows
    // that the reversal obeys the mark S and does not search by key.
    EXPECT_TRUE(generar(false));
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_TRUE(eliminar().isNull());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(ComprobanteExclusionTest, PostedWithTheSettingTheVoucherIsPostedAndItsReversalUnpostsBeforeDeleting) {
    // Makes the same call post the voucher after writing it, so the accounting stamp, balances and
    // audit row appear along with the lines.
    variable("GASENTARDOCAF", "S");
    activo({1, 1000, 10});
    ASSERT_TRUE(generar());
    EXPECT_FALSE(fecAsent(m_datos.BDContable.scalar(QStringLiteral("SELECT MOVID FROM MOVI")).toInt()).isNull());
    EXPECT_FALSE(saldos().isEmpty());
    EXPECT_EQ(auditoriaContable(), QStringList{QStringLiteral("Asentar Comprobante No. EX 01 0007")});

    ASSERT_TRUE(generar(false));
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM DEMOVI")).toInt(), 0);
    // Un-posting leaves the balance rows in place and brings their amounts back to zero. Counting
    // 41 zeros per row catches an amount left behind in any of those columns.
    for (const QString& fila : saldos())
        EXPECT_EQ(fila.count(QStringLiteral(" 0.00")), 41) << fila.toStdString();
    EXPECT_EQ(auditoriaContable().last(), QStringLiteral("Reversar Comprobante No. EX 01 0007"));
    EXPECT_TRUE(eliminar().isNull());
}

TEST_F(ComprobanteExclusionTest, AVoucherThatCannotBeUnpostedIsKept) {
    variable("GASENTARDOCAF", "S");
    activo({1, 1000});
    ASSERT_TRUE(generar());
    // The accounting program has meanwhile changed the chart: a parent is gone.
    conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = '5805'"));
    // Set beforehand so that the later check proves the failed reversal itself clears the flag.
    m_global.HayAdvertencias = true;
    EXPECT_FALSE(generar(false));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No Existe la cuenta 5805. No se  Puede Asentar el  Comprobante")});
    EXPECT_FALSE(m_global.HayAdvertencias);
    // Un-posting comes before deleting, so its failure stops the removal with header and mark as
    // they were.
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(eliminar(), QVariant(QStringLiteral("N")));
}

TEST_F(ComprobanteExclusionTest, ReversalOfAPrivateCompanysPostedVoucherDeletesItWithoutUnposting) {
    variable("GAF_GTIPOEMPRESA", "P");
    activo({1, 1000});
    ASSERT_TRUE(generar());
    // Stamps the voucher as posted without running a posting, so no balances exist. The date is
    // month first: 12 March.
    conta(QStringLiteral("UPDATE MOVI SET FECASENT = '03/12/2024'"));
    variable("GASENTARDOCAF", "S");
    ASSERT_TRUE(generar(false));
    EXPECT_EQ(comprobantes(), 0);
    // Un-posting would have gone through the balances; finding no rows shows that the voucher was
    // simply deleted.
    EXPECT_TRUE(saldos().isEmpty());
}

TEST_F(ComprobanteExclusionTest, AVoucherDeletedByHandIsAMissingVoucherAndNeverHavingOneIsNothingToRemove) {
    activo({1});
    ASSERT_TRUE(generar());
    conta(QStringLiteral("DELETE FROM DEMOVI"));
    conta(QStringLiteral("DELETE FROM MOVI"));
    // The mark N says a voucher was written, so not finding it is a refusal, with the same message
    // in both modes. The mark stays N, and the second pass therefore meets the same situation.
    for (bool interactivo : {true, false}) {
        m_ui.clearCalls();
        EXPECT_FALSE(generar(false, interactivo));
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("No existe Comprobante en Contabilidad: Tipo Comprobante Prefijo Numero "
                                             "EX010007\n\n")});
        EXPECT_EQ(eliminar(), QVariant(QStringLiteral("N")));
    }
    // Posted while the integration was off: no voucher was ever written.
    sql(QStringLiteral("UPDATE TRANSA SET ELIMINAR = NULL"));
    m_ui.clearCalls();
    EXPECT_TRUE(generar(false));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(ComprobanteExclusionTest, AWriterKeepsItsOwnHeaderWhileAnotherUserWritesOne) {
    // A second connection to the same database plays the other user, whose commit is independent
    // of tr.
    db::Attachment conta2(m_datos.BDContable.location(), m_datos.Credenciales());
    conta2.open();
    db::Transaction tr(m_datos.BDActual, m_datos.BDContable);
    TComprobante comprobante(m_global, tr, {.codComp = QStringLiteral("EX"), .textoFijo = QStringLiteral("Exclusion ")},
                             true);
    // Abrir writes the header and the writer keeps its MOVID. Lines must use that id: taking the
    // newest header instead would attach them to 0099.
    ASSERT_TRUE(comprobante.Abrir(QString::number(Documento)));
    {
        // Another user's voucher, written and committed after this header and before its lines.
        db::Transaction otro(conta2);
        db::Statement q(conta2, QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, IMPORTADO) VALUES "
                                               "('EX', '01', '0099', 'S')"));
        q.execute(otro);
        otro.commit();
    }
    comprobante.Linea(comprobante.PucIdContable(QStringLiteral("1635.01")), 10, true, QStringLiteral("1"), {},
                      QStringLiteral("1"));
    tr.commit();
    // Follows the stored line back to its header, so the check rests on what was written and not
    // on what the writer reports.
    EXPECT_EQ(PrimeraColumna(m_datos.BDContable,
                             QStringLiteral("SELECT M.NUMERO FROM DEMOVI D JOIN MOVI M ON M.MOVID = D.MOVID")),
              QStringList{QStringLiteral("0007")});
    EXPECT_EQ(
        m_datos.BDContable.scalar(QStringLiteral("SELECT NUMERO FROM MOVI WHERE MOVID = ?"), {comprobante.MovId()}),
        QVariant(QStringLiteral("0007")));
}

} // namespace
