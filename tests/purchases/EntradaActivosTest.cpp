// The assets and the entry a purchase's posting makes, from a table of purchases and settings,
// and what its reversal may take away; the order posting's consumption of the lines it refers to.
#include "tests/purchases/AsentarCompraPrueba.h"

#include "app/U_GlobalC.h"
#include "posting/U_GlobalAC.h"

#include <functional>

extern TGlobalC* GlobalC;

namespace {

using TCompra = ComprobanteCompraPrueba::TCompra;
using TLinea = ComprobanteCompraPrueba::TLinea;

// Stores a setting through the program's own call. The cases use it after the purchase is stored
// and before it is posted, so the posting already works with the new value.
void Variable(TGlobalC& g, const char* clave, const char* valor) {
    g.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
}

struct TCasoEntrada {
    const char* caso;
    // Called with the stored purchase's id before the posting; null when the fixture's settings
    // serve as they are.
    std::function<void(TGlobalC&, db::Attachment&, const QVariant& id)> preparar;
    TCompra compra;
    // Read after the posting and before the reversal. Each case chooses its own query, and filas
    // gives the expected rows as text, columns separated by spaces.
    const char* consulta;
    std::vector<const char*> filas;
};

// Lists the periods of the new assets in both sets of books, the suffix NIIF marking the second.
// Article 0001 is left out because its balance rows belong to the company and existed before the
// purchase. A union can only be sorted by its result columns, hence the positions in ORDER BY.
const char* const kConsultaPeriodos =
    "SELECT M.CODIGO, S.ANO, S.MES FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID "
    "WHERE M.CODIGO <> '0001' UNION ALL SELECT M.CODIGO || ' NIIF', S.ANO, S.MES FROM "
    "SALAJUSTESNIIF S JOIN MATERIAL M ON M.MATID = S.MATID ORDER BY 1, 2, 3";
// The unit cost that each entry line carries in the first and in the second books, side by side.
const char* const kConsultaCostos =
    "SELECT M.CODIGO, D.COSTOU, D.COSTOUNIIF FROM DETRANSA D JOIN MATERIAL M ON M.MATID = "
    "D.MATID ORDER BY M.CODIGO";

// Each unit bought becomes one asset, numbered in line order: the two chairs are ACT1 and ACT2,
// and the table after them is ACT3, or ACT1 when it is bought alone. A chair costs 100 + 19 = 119
// and a table 50 + 9.5 = 59.5.
const TCasoEntrada kEntradas[] = {
    {"the existing periods from the purchase's month to the last created one",
     nullptr,
     TCompra{.lineas = {kMesa}},
     kConsultaPeriodos,
     {"ACT1 2024 03", "ACT1 2024 04", "ACT1 NIIF 2024 03", "ACT1 NIIF 2024 04"}},
    {"a company without balance rows: the purchase's month",
     [](auto&, db::Attachment& b, auto&) { b.execute(QStringLiteral("DELETE FROM SALAJUSTES")); },
     TCompra{.lineas = {kMesa}},
     kConsultaPeriodos,
     {"ACT1 2024 03", "ACT1 NIIF 2024 03"}},
    {"a purchase after the last created period: its month",
     [](TGlobalC& g, auto&, auto&) { Variable(g, "GAF_ULTPERIODOCREA", "02"); },
     TCompra{.lineas = {kMesa}},
     kConsultaPeriodos,
     {"ACT1 2024 03", "ACT1 NIIF 2024 03"}},
    {"a closing month 13 is a period, the opening month 00 is not",
     [](TGlobalC& g, db::Attachment& b, auto&) {
         // The purchase moves to March 2023 and the last created period to February 2024, so the
         // range crosses a year end. Month 13 of 2023 is kept, month 00 of 2024 is skipped, and
         // the list stops at 2024 02 although a month 03 exists.
         Variable(g, "GAF_ULTPERIODOCREA", "02");
         b.execute(QStringLiteral("UPDATE KARDEX SET FECHA = '2023-03-05'"));
     },
     TCompra{.lineas = {kMesa}},
     kConsultaPeriodos,
     {"ACT1 2023 04", "ACT1 2023 13", "ACT1 2024 01", "ACT1 2024 02", "ACT1 NIIF 2023 04", "ACT1 NIIF 2023 13",
      "ACT1 NIIF 2024 01", "ACT1 NIIF 2024 02"}},
    {"real estate with its companion row",
     [](auto&, db::Attachment& b, auto&) {
         // The type of the article decides the asset's: Inmueble is stored as the single letter I,
         // and the asset gets a row in MATERIALSELF.
         b.execute(QStringLiteral("UPDATE MATERIALCOM SET TIPOBIEN = 'Inmueble' WHERE CODIGO = 'A2'"));
         // The description has 40 filler characters before the text. The expected OBSMAT is only
         // LOTE DEL NORTE, so it takes what follows the first 40 characters.
         b.execute(QStringLiteral("UPDATE DEKARDEXACT SET MATRICULA = 'M-77', CODNOTARIA = '012', DESCRIP = ?"),
                   {QString(QStringLiteral("a").repeated(40) + QStringLiteral("LOTE DEL NORTE"))});
     },
     TCompra{.lineas = {kMesa}},
     "SELECT M.CODIGO, M.TIPOBIEN, M.OBSMAT, S.MATRICULA, S.CODNOTARIA FROM MATERIAL M JOIN MATERIALSELF S ON "
     "S.MATID = M.MATID",
     {"ACT1 I LOTE DEL NORTE M-77 012"}},
    {"costs with VAT, the additional costs shared equally in the second books",
     [](auto&, db::Attachment& b, const QVariant& id) {
         // The 30 of additional costs are divided among three units, 10 each, and reach the second
         // books alone: 119 becomes 129 and 59.5 becomes 69.5, while the first books keep 119 and
         // 59.5.
         b.execute(QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, TOTALPES) VALUES (?, 30)"), {id});
     },
     TCompra{.lineas = {kSillas, kMesa}},
     kConsultaCostos,
     {"ACT1 119 129", "ACT2 119 129", "ACT3 59.5 69.5"}},
    {"each asset and each of its balance rows carry its purchase value, in both books",
     [](auto&, db::Attachment& b, const QVariant& id) {
         // The same 30 shared by three units, now followed into the asset itself and into its
         // balance rows: months 03 and 04 repeat the value of the purchase in each set of books.
         b.execute(QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, TOTALPES) VALUES (?, 30)"), {id});
     },
     TCompra{.lineas = {kSillas, kMesa}},
     "SELECT M.CODIGO, M.VALORCOMP, M.VALORCOMPNIIF, S.MES, S.VALORCOMP, N.VALORCOMPNIIF FROM MATERIAL M JOIN "
     "SALAJUSTES S ON S.MATID = M.MATID JOIN SALAJUSTESNIIF N ON N.MATID = M.MATID AND N.ANO = S.ANO AND N.MES = "
     "S.MES WHERE M.CODIGO STARTING WITH 'ACT' ORDER BY 1, 4",
     {"ACT1 119 129 03 119 129", "ACT1 119 129 04 119 129", "ACT2 119 129 03 119 129", "ACT2 119 129 04 119 129",
      "ACT3 59.5 69.5 03 59.5 69.5", "ACT3 59.5 69.5 04 59.5 69.5"}},
    {"the shares by value, in both books",
     [](TGlobalC& g, db::Attachment& b, const QVariant& id) {
         // With both settings on, the 30 are shared in proportion to value and reach both books. A
         // chair is 100 of the 250 of base and takes 12, giving 131; the table is 50 of 250 and
         // takes 6, giving 65.5.
         Variable(g, "GDISCOSTOSVAL", "S");
         Variable(g, "GCOSTOADIMAYVAL", "S");
         b.execute(QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, TOTALPES) VALUES (?, 30)"), {id});
     },
     TCompra{.lineas = {kSillas, kMesa}},
     kConsultaCostos,
     {"ACT1 131 131", "ACT2 131 131", "ACT3 65.5 65.5"}},
    {"costs without VAT take the base and no share",
     [](TGlobalC& g, db::Attachment& b, const QVariant& id) {
         // With this setting the cost is the bare base. The 30 are recorded all the same, to show
         // that they are left out: 100 and not 110, in both books.
         Variable(g, "GDISIVACOMPRAS", "S");
         b.execute(QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, TOTALPES) VALUES (?, 30)"), {id});
     },
     TCompra{.lineas = {kSillas, kMesa}},
     kConsultaCostos,
     {"ACT1 100 100", "ACT2 100 100", "ACT3 50 50"}},
    {"no additional-cost prefix, nothing shared",
     [](TGlobalC& g, db::Attachment& b, const QVariant& id) {
         Variable(g, "GPREFIJOAD", "");
         b.execute(QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, TOTALPES) VALUES (?, 30)"), {id});
     },
     TCompra{.lineas = {kMesa}},
     kConsultaCostos,
     {"ACT1 59.5 59.5"}},
    {"components adding up to 100 go to the entry line",
     [](auto&, db::Attachment& b, auto&) {
         // The percentages must add up to 100, and here 60 + 40 does; the same components with 39
         // are refused in a test below. One coded asset exists, so each insert adds one component.
         for (const auto& [codigo, porcentaje] : {std::pair{"C1", 60}, std::pair{"C2", 40}})
             b.execute(QStringLiteral("INSERT INTO DEKARDEXACTCOMP (DEKARDEXACTID, CODIGOCOMP, PORCENTAJEVALOR, "
                                      "DESMAT) SELECT DEKARDEXACTID, ?, ?, 'PIEZA' FROM DEKARDEXACT"),
                       {QString::fromLatin1(codigo), porcentaje});
     },
     TCompra{.lineas = {kMesa}},
     "SELECT M.CODIGO, C.CODIGOCOMP, C.PORCENTAJEVALOR, C.DESMAT FROM DEENTRADAACTCOMP C JOIN DETRANSA D ON "
     "D.DETRANSAID = C.DETRANSAID JOIN MATERIAL M ON M.MATID = D.MATID ORDER BY 2",
     {"ACT1 C1 60 PIEZA", "ACT1 C2 40 PIEZA"}},
    {"a line's area, else the purchase's, the coded responsible and origin",
     [](auto&, db::Attachment& b, auto&) {
         // The coded line loses its area, so the entry must fall back to the purchase's A1. The
         // coded third party becomes the entry's responsible and the coded service its origin,
         // while the provider is still the purchase's own supplier, 900.
         b.execute(QStringLiteral("UPDATE DEKARDEXACT SET AREADID = NULL, TERID = (SELECT TERID FROM TERCEROS WHERE "
                                  "NIT = '901'), SERVICIOID = (SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = "
                                  "'BOD')"));
     },
     TCompra{.lineas = {kMesa}, .area = "A1"},
     "SELECT A.CODAREAD, T.NIT, S.CODSERVI, P.NIT FROM DETRANSA D JOIN AREAD A ON A.AREADID = D.AREADID JOIN "
     "TERCEROS T ON T.TERID = D.RESPONS JOIN SERVICIO S ON S.SERVICIOID = D.ORIGEN JOIN TERCEROS P ON P.TERID = "
     "D.PROVEE",
     {"A1 901 BOD 900"}},
};

class EntradaActivosTest : public AsentarCompraPrueba, public ::testing::WithParamInterface<TCasoEntrada> {};

TEST_P(EntradaActivosTest, TheAssetsAndTheEntryFollowThePurchase) {
    const TCasoEntrada& c = GetParam();
    const QVariant id = compra(c.compra);
    if (c.preparar)
        c.preparar(m_global, m_datos.BDActual, id);
    // Fatal, because without a posting there are no assets or entry lines for the query to find.
    ASSERT_EQ(asentar(id), true) << m_ui.messageTexts().join(u'\n').toStdString();
    QStringList esperadas;
    for (const char* f : c.filas)
        esperadas << QString::fromUtf8(f);
    EXPECT_EQ(filas(QString::fromUtf8(c.consulta)), esperadas);
    // Each case is also reversed, so whatever its settings made the posting write has to be taken
    // away again.
    ASSERT_EQ(asentar(id, false), true) << m_ui.messageTexts().join(u'\n').toStdString();
    // A sum of zero means that each of the five counts is zero. SALAJUSTES is not among them
    // because the company has balance rows of its own there.
    EXPECT_EQ(contar("MATERIAL WHERE CODIGO STARTING WITH 'ACT'") + contar("MATERIALSELF") + contar("TRANSA") +
                  contar("DEENTRADAACTCOMP") + contar("SALAJUSTESNIIF"),
              0);
}

INSTANTIATE_TEST_SUITE_P(Purchases, EntradaActivosTest, ::testing::ValuesIn(kEntradas),
                         [](const auto& info) { return "Purchase" + std::to_string(info.index + 1); });

TEST_F(AsentarCompraPrueba, ComponentsOffAHundredRefuseThePosting) {
    const QVariant id = compra({.lineas = {kMesa}});
    // The components add up to 60 + 39 = 99, one short of what is required.
    for (const auto& [codigo, porcentaje] : {std::pair{"C1", 60}, std::pair{"C2", 39}})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXACTCOMP (DEKARDEXACTID, CODIGOCOMP, "
                                                "PORCENTAJEVALOR) SELECT DEKARDEXACTID, ?, ? FROM DEKARDEXACT"),
                                 {QString::fromLatin1(codigo), porcentaje});
    // The snapshot is taken after the components are inserted, so that a difference later can only
    // come from the refused posting.
    const QString antes = huella(id);
    EXPECT_EQ(asentar(id), false);
    EXPECT_EQ(huella(id), antes);
    // Two texts are expected in this order: the reason, naming the asset, and then the general
    // notice about the entry.
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList({QStringLiteral("La suma de los componentes no es igual al valor: ACT1"),
                           QStringLiteral("Se han producido los siguientes Advertencias para la entrada a activos "
                                          "fijos")}));
}

TEST_F(AsentarCompraPrueba, AnEntryOfTheSameNumberRefusesThePosting) {
    const QVariant id = compra({.lineas = {kMesa}});
    // Occupies the key that the purchase's entry would take: type EN, prefix 00 and the purchase's
    // own number, 0001.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO) VALUES "
                                            "('2024-03-01', 'EN', '00', '0001')"));
    const QString antes = huella(id);
    EXPECT_EQ(asentar(id), false);
    EXPECT_EQ(huella(id), antes);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList({QStringLiteral("No se puede crear la Entrada Nro. 0001"),
                           QStringLiteral("Se han producido los siguientes Advertencias para la entrada a activos "
                                          "fijos")}));
}

TEST_F(AsentarCompraPrueba, TheEntryCounterIsRaisedToThePurchaseNeverMovedBack) {
    // The counter is already at 0007, ahead of purchase 0001. Lowering it to 0001 would hand out
    // again numbers that are already used.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES "
                                            "('EN', '00', '0007')"));
    const QVariant id = compra({.lineas = {kMesa}});
    ASSERT_EQ(asentar(id), true);
    EXPECT_EQ(uno(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'EN' AND CODPREFIJO = '00'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("0007"));
}

TEST_F(AsentarCompraPrueba, AReversalAfterTheEntryWasPostedIsRefusedWithEverythingKept) {
    const QVariant id = compra({.lineas = {kMesa}});
    ASSERT_EQ(asentar(id), true);
    TGLobalAC ac{m_global};
    const QString transaId = uno(QStringLiteral("SELECT TRANSAID FROM TRANSA")).toString();
    m_ui.clearCalls();
    // The call returns false even though the entry does get posted, so its result cannot serve as
    // a sign of success; the posting date read below is what proves it.
    EXPECT_FALSE(ac.AsentarEntrada(transaId, true, false)) << m_ui.transcript().join(u'\n').toStdString();
    m_global.CerrarAdvertencias();
    ASSERT_FALSE(uno(QStringLiteral("SELECT FECHASENTAD FROM TRANSA")).isNull()) << "the entry is posted";
    // Taken with the entry already posted, because this is the state that the refused reversal has
    // to preserve.
    const QString antes = huella(id);

    m_ui.clearCalls();
    EXPECT_EQ(asentar(id, false), false);
    EXPECT_EQ(huella(id), antes);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se han producido los siguientes Advertencias para la "
                                                              "entrada a activos fijos")});
    // The screen shows only the general notice; the reason, with the code of the asset that
    // already has movement, is in the warnings file.
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(archivo.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Advertencias al generar entrada del activo\r\n El articulo codificado "
                                                "como  activo ACT1 ya tiene movimiento, no se puede reversar compra ")))
        << texto.toStdString();
    // The refused reversal leaves no audit line: the posting's is still the only one.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Compra No. 000001")});
}

// --- Orders ---

class PedidoCompraTest : public AsentarCompraPrueba {
protected:
    // An order of that number with one line of `cantidad` units of A1, referring to the line of
    // the order `referido` when given.
    QVariant pedido(const char* numero, double cantidad, const QVariant& referido = {}) {
        // An order has the same tables as a purchase, so it is stored as one and then turned into
        // an order by changing its CODCOMP to PC.
        const QVariant id = compra(
            {.numero = numero, .lineas = {TLinea{.articulo = "A1", .cantidad = cantidad, .base = 10, .iva = 1.9}}});
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("UPDATE KARDEX SET CODCOMP = 'PC' WHERE KARDEXID = ?"), {id});
        // The reference joins lines and not headers: PEDIDOID holds the id of the referred order's
        // line. It must be in place before the posting, which finds through it the line to
        // consume.
        if (!referido.isNull())
            b.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID) SELECT DEKARDEXID, ? FROM "
                                     "DEKARDEX WHERE KARDEXID = ?"),
                      {linea(referido), id});
        return id;
    }
    QVariant linea(const QVariant& kardexId) {
        // Relies on each of these orders having exactly one line.
        return uno(QStringLiteral("SELECT DEKARDEXID FROM DEKARDEX WHERE KARDEXID = ?"), {kardexId});
    }
    // The units already taken from the order's line. A line never consumed may hold null, which is
    // read as zero.
    double consumido(const QVariant& kardexId) {
        return uno(QStringLiteral("SELECT COALESCE(REMTOTFAC, 0) FROM DEKARDEX WHERE KARDEXID = ?"), {kardexId})
            .toDouble();
    }
    // Keeps three outcomes apart: true for done, false for refused with warnings, and no value
    // when the operation was ended by data::Abort.
    std::optional<bool> asentarPedido(const QVariant& id, bool asentar = true, bool interactivo = true) {
        try {
            return m_motor.AsentarPedidoCompra(m_global, id, asentar, interactivo);
        } catch (const data::Abort&) {
            return std::nullopt;
        }
    }
    // Read it only after the file is closed. A file that cannot be opened gives an empty text,
    // which the callers' comparisons then report as a mismatch.
    QString advertencias() {
        QFile archivo(m_global.ArchivoAdvertencias());
        return archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(archivo.readAll()) : QString();
    }
};

// The limit case: 5 units are consumed out of 5 pending, which is still allowed. The reversal
// subtracts them again, and the referred line returns to 0.
TEST_F(PedidoCompraTest, ConsumingExactlyWhatIsPendingPostsAndReversalGivesItBack) {
    const QVariant origen = pedido("0001", 5);
    const QVariant id = pedido("0002", 5, origen);
    EXPECT_EQ(asentarPedido(id), true);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(kardex(id, "FECASENTAD").isNull());
    EXPECT_DOUBLE_EQ(consumido(origen), 5);
    EXPECT_EQ(asentarPedido(id, false), true);
    EXPECT_TRUE(kardex(id, "FECASENTAD").isNull());
    EXPECT_DOUBLE_EQ(consumido(origen), 0);
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Asentar Pedido de Compra No. 000002"),
                                        QStringLiteral("Reversar Pedido de Compra No. 000002")}));
}

TEST_F(PedidoCompraTest, AnOverConsumingLineChangesNothing) {
    const struct {
        const char* caso;
        double yaConsumido;
        const char* mensaje;
    } casos[] = {
        {"one unit more", 0,
         "Documento No. 000002: La máxima cantidad del Artículo A1 que puede referenciar del documento PC000001 es "
         "5.00"},
        {"nothing pending", 5,
         "Documento No. 000002: No hay cantidad pendiente por facturar del Artículo A1 del documento PC000001"},
    };
    // The first order offers 5 units and the second asks for 6, so the first case exceeds the
    // limit by exactly one.
    const QVariant origen = pedido("0001", 5);
    const QVariant id = pedido("0002", 6, origen);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case sets the consumed amount directly, so it does not depend on what the previous
        // one left.
        m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEX SET REMTOTFAC = ? WHERE KARDEXID = ?"),
                                 {c.yaConsumido, origen});
        // With 5 of 5 consumed nothing is pending. The line is cut to 1 unit to show that even the
        // smallest amount is refused, and with a text different from the one for asking too much.
        if (c.yaConsumido != 0)
            m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEX SET CANLISTA = 1 WHERE KARDEXID = ?"), {id});
        m_ui.clearCalls();
        EXPECT_EQ(asentarPedido(id), false);
        EXPECT_TRUE(kardex(id, "FECASENTAD").isNull());
        EXPECT_DOUBLE_EQ(consumido(origen), c.yaConsumido);
        // In interactive mode the posting handles the file by itself, and it holds this document's
        // warning alone; the screen gets a general notice.
        EXPECT_EQ(advertencias(), QString::fromUtf8(c.mensaje) + QStringLiteral("\r\n"));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el "
                                                                  "Documento. \nCorrijalos e Intententelo de Nuevo")});

        ASSERT_TRUE(m_global.AbrirAdvertencias());
        // A line written beforehand, as an earlier document of the batch would leave it. The
        // posting must add its own after it and not start the file again.
        m_global.EscribirAdvertencia(QStringLiteral("antes"));
        m_ui.clearCalls();
        EXPECT_EQ(asentarPedido(id, true, false), false);
        m_global.CerrarAdvertencias();
        EXPECT_TRUE(m_ui.messageTexts().isEmpty());
        EXPECT_EQ(advertencias(), QStringLiteral("antes\r\n") + QString::fromUtf8(c.mensaje) + QStringLiteral("\r\n"));
        EXPECT_DOUBLE_EQ(consumido(origen), c.yaConsumido);
    }
    // Four refused postings, two per case, have left no trace in the audit.
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(PedidoCompraTest, AnOrderWhoseLinesWereInvoicedIsNotReversed) {
    const QVariant id = pedido("0001", 5);
    ASSERT_EQ(asentarPedido(id), true);
    // Simulates a later invoice that took 2 of the 5 units. There is a single order in the
    // database, so the update needs no condition.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEX SET REMTOTFAC = 2"));
    m_ui.clearCalls();
    EXPECT_EQ(asentarPedido(id, false), false);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No puede reversar el Pedido de Compra porque tiene "
                                                              "artículos que han sido facturados o remisionados.")});
    EXPECT_FALSE(kardex(id, "FECASENTAD").isNull());

    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.HayAdvertencias = false;
    // The batch refusal has its own wording, with the document's number, and raises the flag
    // lowered just before.
    EXPECT_EQ(asentarPedido(id, false, false), false);
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_global.HayAdvertencias);
    EXPECT_EQ(advertencias(), QStringLiteral("Documento No. PC000001: Pedido de Compra tiene artículos que han sido "
                                             "facturados o remisionados.\r\n"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Pedido de Compra No. 000001")});
}

TEST_F(PedidoCompraTest, TheInventoryLockEndsTheOrderPosting) {
    const QVariant id = pedido("0001", 5);
    // The lock reaches through month 04, so it covers the order's month, 03.
    m_global.PeriodoBloqueoInventario = QStringLiteral("04");
    // A locked period ends the operation with an Abort, seen here as no value, and not with the
    // false of an ordinary refusal.
    EXPECT_EQ(asentarPedido(id), std::nullopt);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Operación no Válida. Periodo bloqueado en Inventario.")});
    EXPECT_TRUE(kardex(id, "FECASENTAD").isNull());
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_ui.clearCalls();
    // Batch mode aborts as well, but the reason goes to the file. asentarPedido catches the
    // exception, so the file is still closed before it is read.
    EXPECT_EQ(asentarPedido(id, true, false), std::nullopt);
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(advertencias(), QStringLiteral("Documento No.PC000001: El Periodo 03 está bloqueado en Inventario.\r\n"));
}

} // namespace
