/*
 * Checks the treasury document and the instalments that posting a purchase writes in the sibling
 * accounting database, and what a refusal or a reversal leaves there. The cases are tables of
 * purchases: each is stored through the fixture, optionally altered by a callback, posted, and
 * compared with rows rendered as text. Refusals run twice, interactively and in batch, because the
 * reason reaches the user by a different route in each mode. The later tests open their own
 * transactions over both databases, since the writer and the engine work inside the caller's
 * transaction and commit nothing themselves.
 */
#include "tests/purchases/TesoreriaPrueba.h"

#include "purchases/U_FormatoTesoreria.h"

#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QFile>

#include <functional>

namespace {

using TCompraT = ComprobanteCompraPrueba::TCompra;
using TLineaT = ComprobanteCompraPrueba::TLinea;

// Base and iva are amounts per unit, not percentages: one unit comes to 119.00, and two units of
// the same article come to 2 x (100 + 19) = 238.00.
const TLineaT kSillaT{.articulo = "A1", .cantidad = 1, .base = 100, .iva = 19};

// --- The document and its instalments ---

struct TCasoTesoreria {
    const char* caso;
    TCompraT compra;
    // Runs once the purchase is stored and before it is posted, to set up what the purchase
    // description cannot express; null when nothing needs changing.
    std::function<void(TesoreriaPrueba&, TGlobalI&, db::Attachment&, const QVariant&)> preparar;
    // The expected document rows as the fixture renders them, a dash standing for a null. In the
    // first case 238.00 + 59.50 gives the 297.50 owed, over a base of 2 x 100 + 50 = 250.00. An
    // empty list means that no document may exist.
    std::vector<const char*> documentos;
    // The expected instalments, in order. With 2.5 percent withheld on a base of 110, the amount
    // owed is 130.90 - 2.75 = 128.15, and the first instalment absorbs the difference: 119.00 -
    // 2.75 = 116.25. When the difference exceeds the first instalment, as with 16.00 against
    // 11.90, that row disappears and the other takes the remaining 4.10: 119.00 - 4.10 = 114.90.
    std::vector<const char*> cuotas;
};

class DocumentoTesoreriaTest : public TesoreriaPrueba, public ::testing::WithParamInterface<TCasoTesoreria> {};

// For supplier 903 the amount is 100 - 2.50 - 0.97 - 10 - 3 = 83.53: the 9.66 is a rate per
// thousand, and the 19 under RI is not deducted. With several payment forms only the credit ones
// are owed, so 40 + 29 gives 69.00 although the purchase is worth 119.00. Each instalment's base
// is then its value without VAT, 40 / 1.19 = 33.61, and the document falls due with its last
// instalment.
const TCasoTesoreria kCasosTesoreria[] = {
    {"credit over two groups sharing a concept: two instalments",
     {.formaPago = "CR",
      .lineas = {{.articulo = "A1", .cantidad = 2, .base = 100, .iva = 19},
                 {.articulo = "A2", .cantidad = 1, .base = 50, .iva = 9.5}}},
     nullptr,
     {"30 00 FACTURA No. 000001 297.50 297.50 297.50 297.50 - 2024-03-05 - - - - 20 10 1 250.00 1.00 2024-04-05"},
     {"001 40 238.00 238.00 238.00 200.00 2024-04-05 10", "002 40 59.50 59.50 59.50 50.00 2024-04-05 10"}},
    {"a value owed below the instalments reduces the first one",
     {.formaPago = "CR",
      .retFte = 2.5,
      .lineas = {{.articulo = "A1", .cantidad = 1, .base = 100, .iva = 19},
                 {.articulo = "A2", .cantidad = 1, .base = 10, .iva = 1.9}}},
     nullptr,
     {"30 00 FACTURA No. 000001 128.15 128.15 128.15 128.15 - 2024-03-05 - - - - 20 10 1 110.00 1.00 2024-04-05"},
     {"001 40 116.25 116.25 116.25 100.00 2024-04-05 10", "002 40 11.90 11.90 11.90 10.00 2024-04-05 10"}},
    {"an instalment emptied by the adjustment is deleted and the last one takes the rest",
     {.formaPago = "CR",
      .retFte = 10,
      .lineas = {{.articulo = "A1", .cantidad = 1, .base = 10, .iva = 1.9},
                 {.articulo = "A2", .cantidad = 1, .base = 100, .iva = 19}},
      .conceptos = {{"RF", 5}}},
     nullptr,
     {"30 00 FACTURA No. 000001 114.90 114.90 114.90 114.90 - 2024-03-05 - - - - 20 10 1 110.00 1.00 2024-04-05"},
     {"002 40 114.90 114.90 114.90 100.00 2024-04-05 10"}},
    {"a supplier of the simplified regime is owed the base net of its withholdings",
     {.formaPago = "CR",
      .proveedor = "903",
      .retFte = 2.5,
      .retIca = 9.66,
      .lineas = {{.articulo = "A1", .cantidad = 1, .base = 100, .iva = 0}},
      .conceptos = {{"RF", 10}, {"RC", 3}, {"RI", 19}}},
     nullptr,
     {"33 00 FACTURA No. 000001 83.53 83.53 83.53 83.53 - 2024-03-05 - - - - 20 10 1 100.00 1.00 2024-04-05"},
     {"001 40 83.53 83.53 83.53 100.00 2024-04-05 10"}},
    {"document class A writes the receiver; the purchase concept, seller and factor are translated",
     {.formaPago = "CR", .concepto = "CX", .lineas = {kSillaT}},
     [](TesoreriaPrueba&, TGlobalI& m, db::Attachment& b, const QVariant& id) {
         // The class is set on the fixture's own engine, so it lasts for this test alone. The
         // expected row holds the sibling database's ids: receiver 903 appears as 33, the same id
         // that 903 has as a supplier above. The factor 2.5 replaces the usual 1.00.
         m.ClaseDocumento = QStringLiteral("A");
         b.execute(QStringLiteral("UPDATE KARDEX SET DESPACHAR_A = (SELECT TERID FROM TERCEROS WHERE NIT = '903'), "
                                  "VENDEDOR = (SELECT TERID FROM TERCEROS WHERE NIT = '901'), FACTORCONV = 2.5 WHERE "
                                  "KARDEXID = ?"),
                   {id});
     },
     {"30 00 FACTURA No. 000001 119.00 119.00 119.00 119.00 - 2024-03-05 41 33 - - 20 10 31 100.00 2.50 2024-04-05"},
     {"001 40 119.00 119.00 119.00 100.00 2024-04-05 10"}},
    {"a centre and an area without code are written as 1",
     {.formaPago = "CR", .lineas = {kSillaT}},
     [](TesoreriaPrueba&, TGlobalI&, db::Attachment& b, const QVariant& id) {
         // The rows are picked by their null code, so there is nothing to look up in the sibling
         // database. The expected row therefore shows 1 and 1 where the other cases show 20 and
         // 10, and the instalment ends in 1 as well.
         b.execute(QStringLiteral("UPDATE KARDEX SET CENID = (SELECT CENID FROM CENTROS WHERE CODCEN IS NULL), "
                                  "AREADID = (SELECT AREADID FROM AREAD WHERE CODAREAD IS NULL) WHERE KARDEXID = ?"),
                   {id});
     },
     {"30 00 FACTURA No. 000001 119.00 119.00 119.00 119.00 - 2024-03-05 - - - - 1 1 1 100.00 1.00 2024-04-05"},
     {"001 40 119.00 119.00 119.00 100.00 2024-04-05 1"}},
    {"several forms whose credit forms have one third party owe it",
     {.formaPago = "MU", .lineas = {kSillaT}, .pagos = {{"EF", 50}, {"CR1", 40}, {"CR2", 29}}},
     nullptr,
     {"31 00 FACTURA DE VENTA No. 000001 69.00 69.00 69.00 69.00 NO - - - 2 0.00 20 10 1 100.00 1.00 2024-06-10"},
     {"001 42 40.00 40.00 40.00 33.61 2024-05-10 10", "002 42 29.00 29.00 29.00 24.37 2024-06-10 10"}},
    {"several forms of two third parties owe the supplier; CNC is owed nothing",
     {.formaPago = "MU", .lineas = {kSillaT}, .pagos = {{"CR1", 40}, {"CR3", 29}, {"CNC", 50}}},
     nullptr,
     {"30 00 FACTURA DE VENTA No. 000001 69.00 69.00 69.00 69.00 NO - - - 2 0.00 20 10 1 100.00 1.00 2024-05-10"},
     {"001 42 40.00 40.00 40.00 33.61 2024-04-10 10", "002 42 29.00 29.00 29.00 24.37 2024-05-10 10"}},
    {"an export purchase takes the forms' export concepts",
     {.formaPago = "MU", .lineas = {kSillaT}, .pagos = {{"EF", 79}, {"CR1", 40}}},
     [](TesoreriaPrueba&, TGlobalI&, db::Attachment& b, const QVariant& id) {
         // Marking the purchase as an export changes the concept taken from the same payment form:
         // CR1's instalment carries 41 here and 42 in the domestic cases.
         b.execute(QStringLiteral("UPDATE KARDEX SET EXPORTACION = 'S' WHERE KARDEXID = ?"), {id});
     },
     {"31 00 FACTURA DE VENTA No. 000001 40.00 40.00 40.00 40.00 NO - - - 1 0.00 20 10 1 100.00 1.00 2024-05-10"},
     {"001 41 40.00 40.00 40.00 33.61 2024-05-10 10"}},
    {"several forms whose only credit is CNC write nothing",
     {.formaPago = "MU", .lineas = {kSillaT}, .pagos = {{"EF", 50}, {"CNC", 69}}},
     nullptr,
     {},
     {}},
};

TEST_P(DocumentoTesoreriaTest, WritesTheDocumentAndItsInstalments) {
    const TCasoTesoreria& c = GetParam();
    const QVariant id = compraTesoreria(c.compra);
    // Calling an empty std::function throws, so cases without a callback are skipped here.
    if (c.preparar)
        c.preparar(*this, m_motor, m_datos.BDActual, id);
    EXPECT_TRUE(tesoreria(id));
    // A successful posting is silent. This also holds for the case that writes nothing: having no
    // credit to record counts as success and not as a refusal.
    EXPECT_TRUE(m_ui.transcript().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    QStringList documentosEsperados, cuotasEsperadas;
    for (const char* d : c.documentos)
        documentosEsperados << QString::fromUtf8(d);
    for (const char* q : c.cuotas)
        cuotasEsperadas << QString::fromUtf8(q);
    // Whole lists are compared, so an extra row, a missing one or a different order fails the case
    // as much as a wrong amount.
    EXPECT_EQ(documentos(), documentosEsperados);
    EXPECT_EQ(cuotas(), cuotasEsperadas);
}

// Names come from the index because gtest accepts only letters, digits and underscores in them,
// and the case descriptions are sentences.
INSTANTIATE_TEST_SUITE_P(Purchases, DocumentoTesoreriaTest, ::testing::ValuesIn(kCasosTesoreria),
                         [](const auto& info) { return "Purchase" + std::to_string(info.index + 1); });

TEST_F(TesoreriaPrueba, TheDocumentCarriesThePurchasesKeyAndTodayAndZeroInstalmentColumns) {
    const QVariant id = compraTesoreria({.formaPago = "CR", .lineas = {kSillaT}, .nroFacProv = "F-77"});
    ASSERT_TRUE(tesoreria(id));
    // Two dates are kept apart: FECHA is the purchase's own, 2024-03-05, while FECASENT is the day
    // of the posting. The number is stored as 0001; the 000001 in the document's description is
    // prefix 00 followed by that number.
    EXPECT_EQ(Filas(m_datos.BDZarn, QStringLiteral("SELECT TIPOIE, CODCOMP, NUMERO, SUCID, PERIODO, FECHA, NROFACPROV, "
                                                   "IMPORTADO, FIADOR1, FIADOR2, FECASENT FROM DOCUMENTO")),
              QStringList({QStringLiteral("E FC 0001 1 03 2024-03-05 F-77 S - - ") +
                           QDate::currentDate().toString(Qt::ISODate)}));
    // The amounts that do not apply are written as zero and not left null, while the three dates
    // stay null.
    EXPECT_EQ(Filas(m_datos.BDZarn, QStringLiteral("SELECT INTERES, SALINT, RETEN, VRPRONPAG, VRPRONPAG2, VRPRONPAG3, "
                                                   "FECPRONPAG, FECPRONPAG2, FECPRONPAG3 FROM DEDOCUM")),
              QStringList({QStringLiteral("0.00 0.00 0.00 0.00 0.00 0.00 - - -")}));
}

TEST_F(TesoreriaPrueba, TheWriterLinksADocumentToThePurchaseWhoseAdditionalCostsItPays) {
    const TClaveTesoreria clave{.sucId = 1,
                                .codComp = QStringLiteral("FC"),
                                .codPrefijo = QStringLiteral("00"),
                                .numero = QStringLiteral("0009")};
    {
        // The writer is used directly inside one transaction, so Existe already sees the inserted
        // row before the commit. The commit has to come before the block ends, or the query below
        // would find nothing.
        db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
        TFormatoTesoreria formato(m_datos.BDZarn, tr);
        EXPECT_FALSE(formato.Existe(clave));
        // The amounts are chosen to show rounding to two decimals in both directions: 10.005 is
        // stored as 10.01 and 8.004 as 8.00.
        const QVariant docuId = formato.InsertarDocumento(
            {.clave = clave, .terId = 30, .detalle = QStringLiteral("COSTOS"), .valor = 10.005, .vrBase = 8.004});
        formato.VincularCostosAdicionales(docuId, 77);
        EXPECT_TRUE(formato.Existe(clave));
        tr.commit();
    }
    // The inner join returns a row only if the link points to the document just written; 77 is the
    // purchase id passed above.
    EXPECT_EQ(Filas(m_datos.BDZarn, QStringLiteral("SELECT s.KDXCOSTADACTIVOS, d.VALOR, d.VRBASE, d.CLASDOC FROM "
                                                   "DOCUMENTOSELF s JOIN DOCUMENTO d ON d.DOCUID = s.DOCUID")),
              QStringList({QStringLiteral("77 10.01 8.00 NO")}));
    {
        db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
        // Deletion goes by the purchase's key and needs no document id, so a new writer in a new
        // transaction can do it.
        TFormatoTesoreria(m_datos.BDZarn, tr).Borrar(clave);
        tr.commit();
    }
    EXPECT_TRUE(documentos().isEmpty());
}

// --- Refusals ---

struct TCasoRechazoTesoreria {
    const char* caso;
    TCompraT compra;
    // Receives the engine, the purchases database, the sibling database and the purchase's id, in
    // that order. The two attachments have the same type, so swapping them would still compile.
    std::function<void(TGlobalI&, db::Attachment&, db::Attachment&, const QVariant&)> preparar;
    // The whole transcript entry, including the kind of dialogue before the colon: a case also
    // fails if a warning turns into a plain message.
    const char* mensaje;
    const char* lote; // the batch line after the document; null: the message is shown in both modes
};

class RechazoTesoreriaTest : public TesoreriaPrueba, public ::testing::WithParamInterface<TCasoRechazoTesoreria> {};

void EjecutarEnCompra(db::Attachment& b, const char* sql, const QVariant& id) {
    b.execute(QString::fromLatin1(sql), {id});
}

// The cases fall into two groups. A missing setting in the purchases database is a warning, and in
// batch it goes to the warnings file. A code that the accounting database lacks, or a lookup that
// fails there, is a message shown in both modes, so its lote is null.
const TCasoRechazoTesoreria kCasosRechazoTesoreria[] = {
    {"a group without purchase concept",
     {.formaPago = "CR", .lineas = {kSillaT}},
     [](auto&, db::Attachment& b, auto&, const QVariant&) {
         // Moves the article to group G3, which has no purchase concept; the refusal must name
         // that group.
         b.execute(QStringLiteral("UPDATE MATERIALCOM SET GCMATID = (SELECT GCMATID FROM GCMAT WHERE CODIGO = 'G3') "
                                  "WHERE CODIGO = 'A1'"));
     },
     "warning: Debe configurar el Concepto de Compras del Grupo Contable No. G3",
     ": Debe configurar el Concepto de Compras del Grupo Contable No. G3"},
    {"a credit form without concept",
     {.formaPago = "MU", .lineas = {kSillaT}, .pagos = {{"EF", 79}, {"CR0", 40}}},
     nullptr,
     "warning: Debe asignar un concepto a la forma de pago CR0",
     ": Debe asignar un concepto a la forma de pago CR0"},
    {"an export credit form without export concept",
     {.formaPago = "MU", .lineas = {kSillaT}, .pagos = {{"EF", 79}, {"CR3", 40}}},
     [](auto&, db::Attachment& b, auto&, const QVariant& id) {
         // CR3 does have a domestic concept, as the document table above shows, so the export mark
         // alone causes the refusal.
         EjecutarEnCompra(b, "UPDATE KARDEX SET EXPORTACION = 'S' WHERE KARDEXID = ?", id);
     },
     "warning: Debe asignar un concepto de Exportaciones a la forma de pago CR3",
     ": Debe asignar un concepto de Exportaciones a la forma de pago CR3"},
    {"CNC without concept under accrual by concept",
     {.formaPago = "MU", .lineas = {kSillaT}, .pagos = {{"EF", 50}, {"CNC", 69}}},
     [](TGlobalI& m, auto&, auto&, const QVariant&) { m.CausacionConcepto = QStringLiteral("S"); },
     "warning: Debe asignar un concepto a la forma de pago CNC",
     ": Debe asignar un concepto a la forma de pago CNC"},
    {"a prefix the sibling database lacks",
     {.formaPago = "CR", .lineas = {kSillaT}},
     [](auto&, db::Attachment& b, auto&, const QVariant& id) {
         // The prefix is changed after the purchase is stored, so storing it is not affected and
         // the posting is the first to look for 01 in accounting.
         EjecutarEnCompra(b, "UPDATE KARDEX SET CODPREFIJO = '01' WHERE KARDEXID = ?", id);
     },
     "message: Prefijo de la compra no existe en contabilidad",
     nullptr},
    {"a supplier it lacks",
     {.formaPago = "CR", .proveedor = "905", .lineas = {kSillaT}},
     nullptr,
     "message: Proveedor de la compra no existe en contabilidad",
     nullptr},
    {"a seller it lacks",
     {.formaPago = "CR", .lineas = {kSillaT}},
     [](auto&, db::Attachment& b, auto&, const QVariant& id) {
         // Third party 905 exists in the purchases database, where this subquery finds it, but not
         // in accounting, where the posting looks it up.
         EjecutarEnCompra(
             b, "UPDATE KARDEX SET VENDEDOR = (SELECT TERID FROM TERCEROS WHERE NIT = '905') WHERE KARDEXID = ?", id);
     },
     "message: Proveedor de la compra no existe en contabilidad",
     nullptr},
    {"a receiver it lacks under document class A",
     {.formaPago = "CR", .lineas = {kSillaT}},
     [](TGlobalI& m, db::Attachment& b, auto&, const QVariant& id) {
         // The class is set together with the receiver because class A is the one under which the
         // document carries a receiver.
         m.ClaseDocumento = QStringLiteral("A");
         EjecutarEnCompra(
             b, "UPDATE KARDEX SET DESPACHAR_A = (SELECT TERID FROM TERCEROS WHERE NIT = '905') WHERE KARDEXID = ?",
             id);
     },
     "message: Recibe de la compra no existe en contabilidad",
     nullptr},
    {"a cost centre it lacks",
     {.formaPago = "CR", .lineas = {kSillaT}, .centro = "C1"},
     nullptr,
     "message: Centro de Costo de la compra no existe en contabilidad",
     nullptr},
    {"an area it lacks",
     {.formaPago = "CR", .lineas = {kSillaT}, .area = "A2"},
     nullptr,
     "message: Area administrativa de la compra no existe en contabilidad",
     nullptr},
    {"a purchase concept it lacks",
     {.formaPago = "CR", .concepto = "CQ", .lineas = {kSillaT}},
     nullptr,
     "message: Concepto de la compra no existe en contabilidad",
     nullptr},
    {"a group's purchase concept it lacks",
     {.formaPago = "CR", .lineas = {kSillaT, {.articulo = "A2", .cantidad = 1, .base = 10, .iva = 1.9}}},
     [](auto&, db::Attachment& b, auto&, const QVariant&) {
         // CQ exists as a concept in the purchases database only. The first line's group still
         // resolves, so the refusal must come from the second group, and it must leave nothing of
         // the first behind.
         b.execute(QStringLiteral("UPDATE GCMAT SET CONCOMPRAS = (SELECT CONCID FROM CONCEPTO WHERE CODIGO = 'CQ') "
                                  "WHERE CODIGO = 'G2'"));
     },
     "message: Concepto del grupo contable G2 no existe en contabilidad",
     nullptr},
    {"a credit form's concept it lacks",
     {.formaPago = "MU", .lineas = {kSillaT}, .pagos = {{"EF", 79}, {"CR4", 40}}},
     nullptr,
     "message: Concepto de la forma de pago no existe en contabilidad",
     nullptr},
    {"a concept lookup that fails",
     {.formaPago = "CR", .concepto = "CX", .lineas = {kSillaT}},
     [](auto&, auto&, db::Attachment& z, const QVariant&) {
         // Dropping the column makes the lookup statement itself fail, which is different from
         // finding no row: the text then speaks of an Advertencia and not of a concept that does
         // not exist.
         z.execute(QStringLiteral("ALTER TABLE CONCEPTO DROP CODIGO"));
     },
     "message: Advertencia en Concepto de la compra",
     nullptr},
};

TEST_P(RechazoTesoreriaTest, RefusesWritingNothing) {
    const TCasoRechazoTesoreria& c = GetParam();
    const QVariant id = compraTesoreria(c.compra);
    if (c.preparar)
        c.preparar(m_motor, m_datos.BDActual, m_datos.BDZarn, id);
    // The first attempt is interactive. Since it must write nothing, the same purchase can be
    // posted again below in batch mode under equal conditions.
    EXPECT_FALSE(tesoreria(id));
    EXPECT_EQ(m_ui.transcript(), QStringList({QString::fromUtf8(c.mensaje)}));
    EXPECT_TRUE(documentos().isEmpty());

    // Clears the first attempt's dialogue, so that the transcript checked below belongs to the
    // batch run alone.
    m_ui.clearCalls();
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    // The flag is lowered so that finding it raised afterwards can only be the work of this
    // posting.
    m_global.HayAdvertencias = false;
    EXPECT_FALSE(tesoreria(id, true, false));
    m_global.CerrarAdvertencias();
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    if (c.lote) {
        EXPECT_TRUE(m_ui.transcript().isEmpty());
        EXPECT_TRUE(m_global.HayAdvertencias);
        // The line is built from the kind of document, its prefix and its number, FC + 00 + 0001,
        // followed by the reason and a CRLF.
        EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
                  QStringLiteral("Documento No. FC000001") + QString::fromUtf8(c.lote) + QStringLiteral("\r\n"));
    } else {
        EXPECT_EQ(m_ui.transcript(), QStringList({QString::fromUtf8(c.mensaje)})) << "shown in batch too";
        EXPECT_TRUE(archivo.readAll().isEmpty());
    }
    EXPECT_TRUE(documentos().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RechazoTesoreriaTest, ::testing::ValuesIn(kCasosRechazoTesoreria),
                         [](const auto& info) { return "Refusal" + std::to_string(info.index + 1); });

TEST_F(TesoreriaPrueba, ARefusalShownInBatchLeavesTheWarningsFlagSet) {
    const QVariant id = compraTesoreria({.formaPago = "CR", .centro = "C1"});
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    // In a batch run an earlier document may already have raised the flag. A refusal that goes to
    // the screen and not to the file must not lower it, or that earlier warning would be missed.
    m_global.HayAdvertencias = true;
    EXPECT_FALSE(tesoreria(id, true, false));
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_global.HayAdvertencias);
}

TEST_F(TesoreriaPrueba, ASecondDocumentOfTheSameBranchAndNumberIsRefused) {
    const QVariant primera = compraTesoreria({.formaPago = "CR", .lineas = {kSillaT}});
    ASSERT_TRUE(tesoreria(primera));
    // The number is repeated on purpose: the branch is part of the document's key, so branch 2 may
    // have its own 0001.
    const QVariant otraSucursal = compraTesoreria({.formaPago = "CR", .lineas = {kSillaT}, .sucursal = 2});
    EXPECT_TRUE(tesoreria(otraSucursal)) << "another branch";
    EXPECT_EQ(documentos().size(), 2);

    // Posting the first purchase again meets its own document. The existing one is kept, as the
    // counts at the end show: still two documents with one instalment each.
    EXPECT_FALSE(tesoreria(primera));
    EXPECT_EQ(m_ui.transcript(), QStringList({QStringLiteral("warning: El Documento de Tesoreria Número 0001 ya "
                                                             "Existe")}));
    m_ui.clearCalls();
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    // In batch the same refusal has a different wording and goes to the file, with nothing on the
    // screen.
    EXPECT_FALSE(tesoreria(primera, true, false));
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_ui.transcript().isEmpty());
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
              QStringLiteral("Documento No. FC000001: ya existe en Tesoreria\r\n"));
    EXPECT_EQ(documentos().size(), 2);
    EXPECT_EQ(cuotas().size(), 2);
}

TEST_F(TesoreriaPrueba, AFailedInsertIsReportedWithTheDatabasesText) {
    // The constraint lets the purchase pass the engine's own checks and fail in the database,
    // because its value of 119.00 is not below 100.
    m_datos.BDZarn.execute(QStringLiteral("ALTER TABLE DOCUMENTO ADD CONSTRAINT CHK_VALOR CHECK (VALOR < 100)"));
    const QVariant id = compraTesoreria({.formaPago = "CR", .lineas = {kSillaT}});
    // Batch mode is requested, yet the failure is still shown on the screen: a database error does
    // not go the way of the warnings.
    EXPECT_FALSE(tesoreria(id, true, false));
    const QStringList t = m_ui.transcript();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t.at(0).startsWith(QStringLiteral("error: Insert en documento: "))) << t.at(0).toStdString();
    EXPECT_TRUE(t.at(0).contains(QStringLiteral("CHK_VALOR"))) << t.at(0).toStdString();
}

// --- Reversal ---

TEST_F(TesoreriaPrueba, ReversalDeletesThePurchasesDocumentWithItsInstalments) {
    // A neighbour under another number, which the reversal must leave untouched.
    const QVariant otra = compraTesoreria({.numero = "0002", .formaPago = "CR", .lineas = {kSillaT}});
    ASSERT_TRUE(tesoreria(otra));
    const QVariant id = compraTesoreria({.formaPago = "CR",
                                         .lineas = {{.articulo = "A1", .cantidad = 2, .base = 100, .iva = 19},
                                                    {.articulo = "A2", .cantidad = 1, .base = 50, .iva = 9.5}}});
    {
        // Posting and reversal each get their own committed transaction, as two separate
        // operations would. The progress run is optional, and is passed here so that its messages
        // can be checked.
        db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
        interaction::ProgressRun progreso(QStringLiteral("Asentando Compra ..."), QStringLiteral("Un momento..."), 16);
        ASSERT_TRUE(m_motor.GenerarDocumentoTesoreria(m_global, tr, true, true, id, &progreso));
        tr.commit();
    }
    // One instalment of the neighbour plus two of this purchase, whose two lines belong to
    // different groups.
    ASSERT_EQ(cuotas().size(), 3);
    {
        db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
        interaction::ProgressRun progreso(QStringLiteral("Reversando Compra ..."), QStringLiteral("Un momento..."), 1);
        // The first flag chooses the direction: true writes the document, false deletes it.
        EXPECT_TRUE(m_motor.GenerarDocumentoTesoreria(m_global, tr, false, true, id, &progreso));
        tr.commit();
    }
    EXPECT_EQ(documentos(), QStringList({QStringLiteral("30 00 FACTURA No. 000002 119.00 119.00 119.00 119.00 - "
                                                        "2024-03-05 - - - - 20 10 1 100.00 1.00 2024-04-05")}));
    EXPECT_EQ(cuotas().size(), 1);
    const QStringList progreso = m_ui.progress();
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress message \"Generando Documento de Tesorería ...\"")))
        << progreso.join(u'\n').toStdString();
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress message \"Eliminando Documento de Tesorería ...\"")));
    EXPECT_TRUE(m_ui.messages().empty());
}

TEST_F(TesoreriaPrueba, AReceiptAgainstAnInstalmentMakesTheReversalFailLeavingBothDatabases) {
    const QVariant id = compraTesoreria({.formaPago = "CR", .lineas = {kSillaT}});
    ASSERT_TRUE(tesoreria(id));
    // A receipt pointing to the instalment makes the foreign key forbid its deletion. MIN picks
    // the single instalment that the posting wrote.
    m_datos.BDZarn.execute(
        QStringLiteral("INSERT INTO DERECIBO (DERECIBOID, DEDOCUMID, VALOR) SELECT 1, MIN(DEDOCUMID), "
                       "50 FROM DEDOCUM"));
    const QStringList antes = documentos();
    try {
        db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
        // A change in the purchases database within the same transaction. It must vanish together
        // with the failed deletion, which shows that both databases are rolled back as one.
        db::Statement marca(
            m_datos.BDActual,
            QStringLiteral("UPDATE KARDEX SET FECASENTAD = NULL, OBSERV = 'REVERSADA' WHERE KARDEXID = ?"));
        marca.bind(id);
        marca.execute(tr);
        m_motor.GenerarDocumentoTesoreria(m_global, tr, false, true, id);
        // Reached only when the reversal did not throw, in which case the foreign key has not
        // protected the receipt.
        ADD_FAILURE() << "the deletion went through";
    } catch (const db::Error& e) {
        // The exception leaves the try block before a commit, so the transaction is destroyed
        // uncommitted and its changes are undone. The constraint's name confirms that the receipt
        // was the cause.
        EXPECT_EQ(e.constraint(), QStringLiteral("REL_DEDOC_DRECI")) << e.engineText().toStdString();
    }
    EXPECT_EQ(documentos(), antes);
    EXPECT_EQ(cuotas().size(), 1);
    EXPECT_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COALESCE(OBSERV, '') FROM KARDEX WHERE KARDEXID = ?"), {id})
            .toString(),
        QString());
    // The engine shows nothing by itself here; the database error is passed on to the caller.
    EXPECT_TRUE(m_ui.transcript().isEmpty());
}

} // namespace
