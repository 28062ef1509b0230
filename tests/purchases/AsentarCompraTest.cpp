// Posting and reversal of purchase invoices on a real company and sibling database: what each
// leaves, each refusal in order, failures in either database, and the assets and entry made.
#include "tests/purchases/AsentarCompraPrueba.h"

#include "platform/db/Error.h"
#include "posting/U_GlobalAC.h"

#include <functional>

namespace {

using TCompra = ComprobanteCompraPrueba::TCompra;
using TLinea = ComprobanteCompraPrueba::TLinea;

// Runs the cycle of an unintegrated purchase on one fixture: post, inspect the rows made, then
// reverse the same id. The last part depends on the first, because the reversal is checked against
// what this very posting left.
TEST_F(AsentarCompraPrueba, PostingWithoutIntegrationMakesTheAssetsAndTheEntryAndReversalTakesThemAway) {
    const QVariant id = compra({.lineas = {kSillas, kMesa}});
    EXPECT_EQ(asentar(id), true);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    // Traced from the fixture: two chairs and a table make 3 assets. SALAJUSTES goes from its 9
    // seeded rows to 9 + 3 x 2 = 15, one row per asset for 03 and 04, the purchase month and the
    // last created period. SALAJUSTESNIIF starts empty and gets 6. One entry with 3 lines follows,
    // and the two zeros are the sibling database, left alone while integration is off.
    EXPECT_EQ(huella(id), QStringLiteral("asentada 3 15 6 1 3 0 0")) << "two periods of both books per asset";
    EXPECT_EQ(kardex(id, "NROENTACT").toString().trimmed(), QStringLiteral("000001"));
    // The entry's cost is the sum of its units with VAT: 2 x (100 + 19) + (50 + 9.5) = 297.5, the
    // same in both books. The closing dash is how filas shows a null, so the entry itself carries
    // no posting stamp.
    EXPECT_EQ(filas(QStringLiteral("SELECT TIPOMOV, CODPREFIJO, NUMERO, ANO, MES, IMPORTADO, TIPOSAL, SALIDAALM, "
                                   "COSTOT, COSTOTNIIF, ORIGEN, FECHASENTAD FROM TRANSA")),
              QStringList{QStringLiteral("EN 00 0001 2024 03 S FC 000001 297.5 297.5 1 -")});
    // A line of quantity 2 becomes two assets of one unit each, so costs here are per unit: 119
    // for a chair and 59.5 for the table. Sorting by code keeps the comparison independent of the
    // order of insertion.
    EXPECT_EQ(filas(QStringLiteral("SELECT M.CODIGO, M.TADQUISICION, M.TIPOBIEN, M.MESINI, M.ANOINI, D.COSTOU, "
                                   "D.COSTOUNIIF, D.NROCOMPRA, D.COMPONENTE FROM DETRANSA D JOIN MATERIAL M ON "
                                   "M.MATID = D.MATID ORDER BY M.CODIGO")),
              QStringList({QStringLiteral("ACT1 FC M 03 2024 119 119 0001 N"),
                           QStringLiteral("ACT2 FC M 03 2024 119 119 0001 N"),
                           QStringLiteral("ACT3 FC M 03 2024 59.5 59.5 0001 N")}));
    // The expected rows come from a query too, so the generated id of location '00' is looked up
    // instead of written into the test. Both sides pass through filas, which trims and joins the
    // columns alike.
    EXPECT_EQ(filas(QStringLiteral("SELECT S.ANO, S.MES, S.SERVICIOID, S.UBICACIONID FROM SALAJUSTESNIIF S JOIN "
                                   "MATERIAL M ON M.MATID = S.MATID WHERE M.CODIGO = 'ACT3' ORDER BY S.MES")),
              filas(QStringLiteral("SELECT 2024, MES, 1, (SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = '00') "
                                   "FROM (SELECT '03' MES FROM RDB$DATABASE UNION SELECT '04' FROM RDB$DATABASE) "
                                   "ORDER BY 2")));
    EXPECT_EQ(uno(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'EN' AND CODPREFIJO = "
                                 "'00'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("0001"));

    // Forgets the posting's calls, so that the check for messages below speaks of the reversal
    // alone.
    m_ui.clearCalls();
    EXPECT_EQ(asentar(id, false), true);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    // The 9 balance rows left are those seeded for asset 0001: a reversal that deleted by period
    // instead of by asset would drop below 9.
    EXPECT_EQ(huella(id), QStringLiteral("pendiente 0 9 0 0 0 0 0"));
    // The two audit texts differ in form: posting joins prefix and number as 000001, reversal
    // separates them as 00 0001.
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Asentar Compra No. 000001"),
                                        QStringLiteral("Reversar Compra No. 00 0001")}));
}

TEST_F(AsentarCompraPrueba, AnInteractivePostingShowsItsProgressAndTheConfirmationOfValues) {
    // The dialog is shown only if its answer is consumed, so the empty list of unused answers
    // below is the proof that it appeared.
    m_motor.ConfirmarBases = true;
    m_ui.answerModal(QStringLiteral("TConfBaseCompra"), {});
    const QVariant id = compra({.lineas = {kMesa}});
    ASSERT_EQ(asentar(id), true);
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty()) << "the confirmation was shown";
    const QStringList progreso = m_ui.progress();
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_EQ(progreso.first(),
              QStringLiteral("progress \"Actualizando Valores...\" \"Un momento por favor...\" 0/13"));
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress \"Asentando Compra ...\" \"Un momento...\" 0/0")))
        << progreso.join(u'\n').toStdString();

    // In batch neither the progress nor the confirmation.
    const QVariant otra = compra({.numero = "0002", .lineas = {kMesa}});
    // The first posting has already made an asset, and a code present in MATERIAL makes a posting
    // fail, so this purchase gets a code of its own. One value serves the whole update because the
    // line has a single unit; with more units the codes would repeat.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEXACT SET CODIGOACTIV = 'OTRO' WHERE DEKARDEXID IN (SELECT "
                                            "DEKARDEXID FROM DEKARDEX WHERE KARDEXID = ?)"),
                             {otra});
    m_ui.clearCalls();
    const TLote l = lote(otra);
    EXPECT_EQ(l.hecho, true);
    EXPECT_FALSE(l.advertencias);
    // ConfirmarBases is still on from the first half, so the empty transcript shows that batch
    // mode itself holds back the dialog, and the progress with it.
    EXPECT_TRUE(m_ui.transcript().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
}

// --- With integration ---

struct TCasoIntegrado {
    const char* caso;
    // Describes the purchase as it is first stored; the test then overwrites its prefix with the
    // field below.
    TCompra compra;
    const char* prefijo; // the purchase's prefix
    bool activos;        // the assets and the entry are made
    int tesoreria;       // treasury documents written
};

// Two chairs come to 2 x 119 = 238, which the payments of the third case must match: 138 + 100. A
// treasury document is expected where some part is on credit, so that case has one although most
// of it is cash. The additional-cost prefix still produces a voucher, but no assets and no entry.
const TCasoIntegrado kIntegrados[] = {
    {"cash", TCompra{.lineas = {kSillas}}, "00", true, 0},
    {"credit", TCompra{.formaPago = "CR", .lineas = {kSillas}}, "00", true, 1},
    {"several forms", TCompra{.formaPago = "MU", .lineas = {kSillas}, .pagos = {{"EF", 138.0}, {"CR1", 100.0}}}, "00",
     true, 1},
    {"the additional-cost prefix", TCompra{.lineas = {kSillas}}, "AD", false, 0},
};

class AsentarIntegradoTest : public AsentarCompraPrueba, public ::testing::WithParamInterface<TCasoIntegrado> {};

// Posts and reverses each form of payment with integration on. The fingerprint must return to the
// seeded state, which also proves that the voucher and treasury document are deleted from the
// sibling database.
TEST_P(AsentarIntegradoTest, EachArtefactIsThereAfterPostingAndGoneAfterReversal) {
    const TCasoIntegrado& c = GetParam();
    integrar();
    const QVariant id = compra(c.compra);
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET CODPREFIJO = ? WHERE KARDEXID = ?"),
                             {QString::fromLatin1(c.prefijo), id});
    // Only the credit part of the several-forms case is worth 100, so the other cases pass through
    // this untouched. Its due date and term are what the header must show after posting.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEXFP SET FECVENCE = '2024-04-30', PLAZO = 55 WHERE "
                                            "VALOR = 100"));
    ASSERT_EQ(asentar(id), true) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    // With assets: 2 made, 9 + 2 x 2 = 13 balance rows, 4 in the second book, one entry with 2
    // lines and one voucher. Without them the 9 seeded rows stand and only the voucher is added.
    // The treasury count closes the string.
    EXPECT_EQ(huella(id),
              (c.activos ? QStringLiteral("asentada 2 13 4 1 2 1 ") : QStringLiteral("asentada 0 9 0 0 0 1 ")) +
                  QString::number(c.tesoreria));
    // The fingerprint only counts vouchers; this one checks the key, which takes the purchase's
    // own prefix and number.
    EXPECT_EQ(m_datos.BDZarn
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE CODCOMP = 'FC' AND CODPREFIJO = ? AND "
                                         "NUMERO = '0001' AND SUCID = 1"),
                          {QString::fromLatin1(c.prefijo)})
                  .toInt(),
              1);
    // QByteArray compares the text; comparing the two char pointers would test addresses. Here the
    // header must have taken 30 April and 55 days from its credit payment.
    if (QByteArray(c.compra.formaPago) == "MU") {
        EXPECT_EQ(
            filas(QStringLiteral("SELECT EXTRACT(DAY FROM FECVENCE), EXTRACT(MONTH FROM FECVENCE), PLAZODIAS FROM "
                                 "KARDEX")),
            QStringList{QStringLiteral("30 4 55")});
    }
    ASSERT_EQ(asentar(id, false), true) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(huella(id), QStringLiteral("pendiente 0 9 0 0 0 0 0"));
    const QString pc = QString::fromLatin1(c.prefijo);
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Asentar Compra No. ") + pc + QStringLiteral("0001"),
                                        QStringLiteral("Reversar Compra No. ") + pc + QStringLiteral(" 0001")}));
}

// Names are built from the position because test names allow no blanks, which the case texts
// contain. Inserting a case in the middle therefore renames those after it.
INSTANTIATE_TEST_SUITE_P(Forms, AsentarIntegradoTest, ::testing::ValuesIn(kIntegrados),
                         [](const auto& info) { return "Form" + std::to_string(info.index + 1); });

// The sibling database knows the supplier by its code under another tax number: the voucher's
// lines and the treasury document name that one third party, and none is made for the purchase.
TEST_F(AsentarCompraPrueba, TheVoucherAndTheTreasuryDocumentNameTheSupplierByOneThirdParty) {
    integrar();
    db::Attachment& z = m_datos.BDZarn;
    // Changes only the tax number, leaving the code 900 to match. A lookup by tax number alone
    // would miss the supplier and could add a second third party.
    z.execute(QStringLiteral("UPDATE TERCEROS SET NITTRI = '900-9' WHERE NIT = '900'"));
    const int terceros = z.scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")).toInt();
    const QVariant id = compra({.formaPago = "CR", .lineas = {kSillas}});
    ASSERT_EQ(asentar(id), true) << m_ui.messageTexts().join(u'\n').toStdString();
    // LIST with DISTINCT folds the third parties of the voucher lines and of the treasury document
    // into one text. A second party in either would give a comma-separated list and fail the
    // comparison with a single id.
    const QString nombrados = QStringLiteral(
        "SELECT LIST(DISTINCT TERID) FROM (SELECT d.TERID FROM DEMOVI d JOIN MOVI m ON m.MOVID = d.MOVID WHERE "
        "m.CODCOMP = 'FC' UNION ALL SELECT TERID FROM DOCUMENTO WHERE CODCOMP = 'FC')");
    EXPECT_EQ(z.scalar(nombrados).toString(), QStringLiteral("30"));
    EXPECT_EQ(z.scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")).toInt(), terceros);
}

// Counterpart of the several-forms case above: with cash and card but no credit part, there is no
// payment to take a due date from, so the header's 20 March and 15 days must survive the posting.
TEST_F(AsentarCompraPrueba, SeveralFormsWithoutCreditKeepTheirDueDate) {
    integrar();
    const QVariant id = compra({.formaPago = "MU", .lineas = {kSillas}, .pagos = {{"EF", 138.0}, {"TC", 100.0}}});
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECVENCE = '2024-03-20', PLAZODIAS = 15"));
    ASSERT_EQ(asentar(id), true) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(
        filas(QStringLiteral("SELECT EXTRACT(DAY FROM FECVENCE), EXTRACT(MONTH FROM FECVENCE), PLAZODIAS FROM KARDEX")),
        QStringList{QStringLiteral("20 3 15")});
}

// --- Refusals, in the order they are met ---

struct TCasoRechazo {
    const char* caso;
    // Runs once the purchase is stored and before the state to compare is taken, so its own
    // changes do not count as writes of the refused posting. It may be null when the purchase
    // alone provokes the refusal.
    std::function<void(AsentarCompraPrueba&, TGlobalC&, db::Attachment&, const QVariant& id)> preparar;
    TCompra compra;
    bool asentar;
    const char* caja; // its box; in batch too when `lote` is empty
    // A leading '@' means that the text is the whole line and not an ending; the inventory lock
    // needs it because its line is worded differently. In FC000001, 00 is the prefix and 0001 the
    // number.
    const char* lote; // the batch line after "Documento No. FC000001"
    bool abortar;     // the silent abort, without a result
};

// Does the work of the fixture's integrar(), which is protected and so out of reach for a free
// function or the lambdas of the table.
void Integrar(AsentarCompraPrueba&, TGlobalC& g, db::Attachment&, const QVariant&) {
    g.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S"));
}

// Each case breaks one condition and leaves the rest valid, so the expected text identifies the
// check that stopped it. The locks are set at 04 while the purchase is of 03: a locked period
// closes the earlier ones too. The payment case adds up to 138 + 99.99 = 237.99 against a net of
// 238, so a single cent is enough to refuse.
const TCasoRechazo kRechazos[] = {
    {"fewer codes than units",
     [](auto&, auto&, db::Attachment& b, auto&) {
         // Leaves one code for a line of quantity 2.
         b.execute(QStringLiteral("DELETE FROM DEKARDEXACT WHERE CODIGOACTIV = 'ACT2'"));
     },
     TCompra{.lineas = {kSillas}}, true,
     "La Cantidad de Artículos A1 a comprar, es diferente a la cantidad de Códigos "
     "a crear!!",
     nullptr, false},
    {"fewer codes than units, on reversal too",
     [](auto&, auto&, db::Attachment& b, auto&) {
         b.execute(QStringLiteral("DELETE FROM DEKARDEXACT WHERE CODIGOACTIV = 'ACT2'"));
         // Stamps the purchase by hand, so that it can be reversed without a posting having run.
         b.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-06'"));
     },
     TCompra{.lineas = {kSillas}}, false,
     "La Cantidad de Artículos A1 a comprar, es diferente a la cantidad de Códigos a crear!!", nullptr, false},
    {"the inventory lock", [](auto&, TGlobalC& g, auto&, auto&) { g.PeriodoBloqueoInventario = QStringLiteral("04"); },
     TCompra{.lineas = {kSillas}}, true, "Operación no Válida. Periodo bloqueado en Inventario.",
     "@Documento No.FC000001: El Periodo 03 está bloqueado en Inventario.", true},
    {"the treasury lock of a credit purchase",
     [](auto&, TGlobalC& g, auto&, auto&) { g.PeriodoBloqueoTesoreria = QStringLiteral("04"); },
     TCompra{.formaPago = "CR", .lineas = {kSillas}}, true,
     "Periodo bloqueado en Tesoreria. No puede asentar el Documento!!", ": Periodo 03 bloqueado en Tesoreria.", false},
    {"an inactive supplier",
     [](auto&, auto&, db::Attachment& b, auto&) {
         b.execute(QStringLiteral("UPDATE TERCEROS SET INACTIVO = 'S' WHERE NIT = '900'"));
     },
     TCompra{.lineas = {kSillas}}, true, "El Tercero PROVEEDOR se Encuentra Inactivo", nullptr, false},
    {"payment forms a cent off the net", nullptr,
     TCompra{.formaPago = "MU", .lineas = {kSillas}, .pagos = {{"EF", 138.0}, {"CR1", 99.99}}}, true,
     "El total de formas de pago no es igual al total de la factura", nullptr, false},
    {"the voucher's configuration", Integrar, TCompra{.banco = "B2", .lineas = {kSillas}}, true,
     "Debe configurar la Cuenta Contable del Banco de la Factura", ": Banco no tiene configurada Cuenta Contable.",
     false},
    {"the voucher already there",
     [](AsentarCompraPrueba& p, TGlobalC& g, db::Attachment& b, const QVariant& id) {
         // Integration has to be on as well, since the voucher is only looked for then. The row
         // inserted next carries the type, prefix, number and branch that this purchase's voucher
         // would take.
         Integrar(p, g, b, id);
         g.Datos().BDZarn.execute(QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, SUCID) VALUES "
                                                 "('FC', '00', '0001', 1)"));
     },
     TCompra{.lineas = {kSillas}}, true,
     "El Comprobante de Contabilidad Número 00 0001 de la Factura de Compra ya Existe",
     ": Comprobante de Contabilidad ya existe. ", false},
    {"a reversal without its voucher",
     [](AsentarCompraPrueba& p, TGlobalC& g, db::Attachment& b, const QVariant& id) {
         Integrar(p, g, b, id);
         // The stamp says posted, yet no posting ran and MOVI holds nothing for this purchase,
         // which is the mismatch the reversal must refuse.
         b.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-06'"));
     },
     TCompra{.lineas = {kSillas}}, false,
     "No existe comprobante de Contabilidad para la factura de Compra Nro. 00 0001",
     ": Comprobante de Contabilidad no existe.", false},
};

class RechazoCompraTest : public AsentarCompraPrueba, public ::testing::WithParamInterface<TCasoRechazo> {};

// Tries the same purchase twice, first with boxes and then in batch. The second attempt is
// meaningful only because the first one left everything unchanged, and the fingerprint is compared
// after both.
TEST_P(RechazoCompraTest, EachRefusalWritesNothing) {
    const TCasoRechazo& c = GetParam();
    const QVariant id = compra(c.compra);
    // Calling an empty std::function throws, hence the test for cases without preparation.
    if (c.preparar)
        c.preparar(*this, m_global, m_datos.BDActual, id);
    const QString antes = huella(id);
    // Three outcomes are told apart: true for done, false for a refusal, and no value for the
    // silent abort that asentar catches.
    const std::optional<bool> esperado = c.abortar ? std::nullopt : std::optional<bool>(false);

    EXPECT_EQ(asentar(id, c.asentar), esperado);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.caja)});
    EXPECT_EQ(huella(id), antes);

    m_ui.clearCalls();
    const TLote l = lote(id, c.asentar);
    EXPECT_EQ(l.hecho, esperado);
    EXPECT_EQ(huella(id), antes);
    if (c.lote) {
        EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
        EXPECT_TRUE(l.advertencias);
        const QString linea = c.lote[0] == '@' ? QString::fromUtf8(c.lote + 1)
                                               : QStringLiteral("Documento No. FC000001") + QString::fromUtf8(c.lote);
        // Compares the whole file, so a second warning or a repeated one fails too.
        EXPECT_EQ(l.archivo, linea + QStringLiteral("\r\n"));
    } else {
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.caja)}) << "a box in batch too";
    }
    // Covers both attempts: a refused operation leaves no audit line.
    EXPECT_TRUE(auditoria().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RechazoCompraTest, ::testing::ValuesIn(kRechazos),
                         [](const auto& info) { return "Refusal" + std::to_string(info.index + 1); });

// Uses the same lock that refuses the credit purchase in the table, with the form of payment as
// the only difference.
TEST_F(AsentarCompraPrueba, TheTreasuryLockConcernsCreditPurchasesOnly) {
    m_global.PeriodoBloqueoTesoreria = QStringLiteral("04");
    const QVariant id = compra({.lineas = {kSillas}});
    EXPECT_EQ(asentar(id), true) << m_ui.messageTexts().join(u'\n').toStdString();
}

// --- Failures inside the transaction ---

TEST_F(AsentarCompraPrueba, AFailureInTheCompanyDatabaseLeavesBothAsTheyWere) {
    integrar();
    const QVariant id = compra({.lineas = {kSillas}});
    // Takes the code of the second chair, so the failure comes from inside the creation of assets
    // and not from the earlier checks. It is inserted before the fingerprint, which counts it as
    // one ACT asset both before and after.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES ('ACT2')"));
    const QString antes = huella(id);
    EXPECT_EQ(asentar(id), false);
    EXPECT_EQ(huella(id), antes);
    EXPECT_EQ(zarn("MOVI"), 0) << "the voucher written before went with the rollback";
    EXPECT_EQ(
        m_ui.messageTexts(),
        QStringList{QStringLiteral("Se han producido los siguientes Advertencias para la entrada a activos fijos")});
    // The box only announces the warnings; the code at fault is named in the file, which an
    // interactive posting writes as well.
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
              QStringLiteral("Advertencias al generar entrada del activo\r\nel articulo con codigo ACT2: ya existe en "
                             "activos fijos \r\n"));
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(AsentarCompraPrueba, AFailureInTheSiblingDatabaseLeavesBothAsTheyWere) {
    integrar();
    const QVariant id = compra({.lineas = {kSillas}});
    // Makes the sibling database refuse voucher lines whose amount is zero or positive, so the
    // error arises there while the posting is under way.
    m_datos.BDZarn.execute(QStringLiteral("ALTER TABLE DEMOVI ADD CONSTRAINT FALLA_PRUEBA CHECK (VALORTRA < 0)"));
    const QString antes = huella(id);
    EXPECT_EQ(asentar(id), false);
    EXPECT_EQ(huella(id), antes);
    EXPECT_EQ(m_ui.messageTexts().size(), 1) << "the database's refusal, reported once";
    // Counted apart because the fingerprint covers the voucher headers but not their lines.
    EXPECT_EQ(zarn("DEMOVI"), 0);

    m_ui.clearCalls();
    // The constraint is still in place, so the batch attempt meets the same failure and must also
    // leave both databases unchanged.
    EXPECT_EQ(lote(id).hecho, false);
    EXPECT_EQ(huella(id), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(AsentarCompraPrueba, APurchasePostedMeanwhileIsNotPostedAgain) {
    const QVariant id = compra({.lineas = {kSillas}});
    ASSERT_EQ(asentar(id), true);
    const QString despues = huella(id);
    m_ui.clearCalls();
    // A second workstation that read the purchase as pending before the first one committed.
    EXPECT_EQ(asentar(id), false);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{data::kDatosModificados.toString()});
    EXPECT_EQ(huella(id), despues);
    // One audit line for two attempts: the rejected one is not recorded.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Compra No. 000001")});
}

} // namespace

namespace {

// --- Values recomputed on the stored purchase ---

struct TCasoValores {
    const char* caso;
    TCompra compra;
    std::function<void(TGlobalI&, db::Attachment&)> preparar;
    // Nine amounts with two decimals, in the order of the query in the test, separated by single
    // blanks.
    const char* totales; // VRBASE VRIVA VRICONSUMO VRRFTE VRRIVA VRRICA TOTAL FPCONTADO FPCREDITO
};

// Withholding is 2.5% of 1234.56 = 30.864, kept as 30.86 or rounded to 31, and the total is base
// plus VAT less that: 1438.27 or 1438.13. ICA is per thousand: 1000000 x 9.66 / 1000 = 9660.
// Payments are split by kind, EF as cash and CR1 as credit.
const TCasoValores kValores[] = {
    {"withholdings to cents", TCompra{.retFte = 2.5, .lineas = {TLinea{.base = 1234.56, .iva = 234.57}}}, nullptr,
     "1234.56 234.57 0.00 30.86 0.00 0.00 1438.27 1438.27 0.00"},
    {"withholdings to units", TCompra{.retFte = 2.5, .lineas = {TLinea{.base = 1234.56, .iva = 234.57}}},
     [](TGlobalI& m, auto&) { m.RedondearRetenciones = true; },
     "1234.56 234.57 0.00 31.00 0.00 0.00 1438.13 1438.13 0.00"},
    {"ICA per thousand on credit",
     TCompra{.formaPago = "CR", .retIca = 9.66, .lineas = {TLinea{.base = 1000000, .iva = 190000}}}, nullptr,
     "1000000.00 190000.00 0.00 0.00 0.00 9660.00 1180340.00 0.00 1180340.00"},
    {"several forms split by their kind",
     TCompra{.formaPago = "MU", .lineas = {kSillas}, .pagos = {{"EF", 138.0}, {"CR1", 100.0}}}, nullptr,
     "200.00 38.00 0.00 0.00 0.00 0.00 238.00 138.00 100.00"},
    {"compound discounts and consumption tax", TCompra{.lineas = {TLinea{.cantidad = 2, .base = 100, .iva = 19}}},
     [](auto&, db::Attachment& b) {
         // The discounts apply one after the other: 100 becomes 90 and then 81, so two units give
         // 162 and not the 160 of a single 20%. VAT at 19% is 30.78 and the consumption tax at 8%
         // is 12.96, both on the discounted base, for a total of 205.74.
         b.execute(QStringLiteral("UPDATE DEKARDEX SET DESCUENTO = 10, DCTOADIC = 10, PORCICO = 8"));
     },
     "162.00 30.78 12.96 0.00 0.00 0.00 205.74 205.74 0.00"},
    {"a posted header is kept", TCompra{.lineas = {kSillas}},
     [](auto&, db::Attachment& b) {
         // The value 1 could not come from recomputing two chairs, so finding it afterwards shows
         // that the stamped header was left alone. Its payment columns stay at the zeros set by
         // the test.
         b.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-06', VRBASE = 1, TOTAL = 1"));
     },
     "1.00 38.00 0.00 0.00 0.00 0.00 1.00 0.00 0.00"},
};

class ValoresCompraDbTest : public AsentarCompraPrueba, public ::testing::WithParamInterface<TCasoValores> {};

TEST_P(ValoresCompraDbTest, TheStoredPurchaseIsRecomputed) {
    const TCasoValores& c = GetParam();
    const QVariant id = compra(c.compra);
    // Clears the stored results first, so that the expected amounts can only come from the
    // recomputation. It runs before the case's preparation, which may set header values of its
    // own.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FPCONTADO = 0, FPCREDITO = 0, VRICONSUMO = 0"));
    // Marks the lines with values that a recomputation replaces; any line skipped would keep them
    // and be counted at the end.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEX SET PRECIONETO = -1, PARCVTA = NULL"));
    if (c.preparar)
        c.preparar(m_motor, m_datos.BDActual);
    ASSERT_TRUE(m_motor.ActualizarValoresCompra(m_global, id, false));
    db::Transaction tr(m_datos.BDActual);
    db::Statement q(m_datos.BDActual, QStringLiteral("SELECT VRBASE, VRIVA, VRICONSUMO, VRRFTE, VRRIVA, VRRICA, TOTAL, "
                                                     "FPCONTADO, FPCREDITO FROM KARDEX WHERE KARDEXID = ?"));
    q.bind(id);
    q.execute(tr);
    ASSERT_TRUE(q.next());
    QStringList montos;
    // A null amount reads as 0.00, so the cases do not distinguish an empty column from a zero
    // one.
    for (int i = 0; i < 9; ++i)
        montos << QString::number(q.isNull(i) ? 0.0 : q.asDouble(i), 'f', 2);
    EXPECT_EQ(montos.join(u' '), QString::fromLatin1(c.totales));
    // NULL needs its own condition, since comparing it with a number is never true in SQL. The
    // check also holds for the posted purchase, whose header is kept while its lines are
    // rewritten.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DEKARDEX WHERE PRECIONETO < 0 OR PARCVTA IS NULL")).toInt(), 0)
        << "the lines are rewritten in every case";
}

INSTANTIATE_TEST_SUITE_P(Values, ValoresCompraDbTest, ::testing::ValuesIn(kValores),
                         [](const auto& info) { return "Values" + std::to_string(info.index + 1); });

} // namespace
