// The print of purchase invoices, of a range of them and of the equivalent invoice, on a real
// company database (and the sibling product's database for the supplier's balances), the previews
// written to PDF and read back.
#include "tests/purchases/CompraPrueba.h"

#include "purchases/U_Compras.h"
#include "purchases/U_ImpRangoCom.h"
#include "purchases/U_ImprimirCompra.h"

#include "app/U_Contable.h"
#include "app/U_Rutas.h"
#include "posting/U_GlobalAC.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Each layout is copied into the test's folder by SetUp, and tests delete that copy to reach the
// missing-file message, which quotes this same name.
const QString kDisenoCompras = QStringLiteral("RepAF_Compras.Fr3");
const QString kDisenoEquivalente = QStringLiteral("RepF_ComprasRS.Fr3");

// One line of a purchase stored straight in its table.
struct TLineaImpresa {
    // The defaults make `{{}}` a purchase of one line: one A1 at price 0 with 19% VAT.
    const char* articulo = "A1";
    // canLista times precioBase is stored as the line's amount. canMat is stored apart, so tests
    // about units set both quantities alike.
    double canLista = 1, canMat = 1, precioBase = 0, porcIva = 19;
    // On A1 in the tests, "D" reads back as UNIDAD and "M" as DOCENA.
    const char* tipund = "D";
    // The line's amount in the foreign currency. The lines' amounts are summed for the total in
    // words: 0.05 and 0.03 print as 8/100.
    double parcTasa = 0;
};

// A purchase invoice stored straight in its table, posted unless said.
struct TCompraImpresa {
    const char* prefijo = "00";
    const char* numero = "00000001";
    const char* formaPago = "CO";
    const char* proveedor = "900";
    // Turned into the posting date: 2024-03-06 when true, null when false.
    bool asentada = true;
    // The printed rate is its inverse: 4000 gives 0.00025. A factor of 0 prints a rate of 1.
    QVariant factorConv = 1.0;
    double vrBase = 0, vrIva = 0, vrRfte = 0, vrRica = 0, vrRiva = 0, total = 0, ajusteNeto = 0;
    int sucursal = 1;
    const char* codComp = "FC";
    // The period column is written as '03' whatever the date, so dates given here should stay in
    // March to agree with it.
    QDate fecha = QDate(2024, 3, 5);
    std::vector<TLineaImpresa> lineas = {};
};

// The company of CompraPrueba with its branch 1 "PRINCIPAL" of "TUNJA", the installation in the
// test's folder with both purchase layouts, and the previews written to PDF.
class ImpresionCompra : public CompraPrueba {
protected:
    // The base class goes first because the rest writes into the company it prepares. m_impresion
    // already exists by now, built with the fixture, so what is set here reaches it through
    // m_global.
    void SetUp() override {
        CompraPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("800100200");
        // MATCHING (SUCID) updates branch 1 if the company already has it and inserts it
        // otherwise, so the printed branch and city are known either way.
        m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO SUCURSAL (SUCID, NOMSUC, CIUDAD) VALUES (1, "
                                                "'PRINCIPAL', 'TUNJA') MATCHING (SUCID)"));
        // Copies, not the source layouts themselves, so that a test may delete one without
        // touching the source tree. A failed copy ends the set-up at once.
        for (const QString& diseno : {kDisenoCompras, kDisenoEquivalente})
            ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + diseno, m_folder.file(diseno)));
        // The pause between the prints of a range is recorded instead of waited for. The range
        // test then checks its length and how often it is asked for.
        m_impresion.Pausa = [this](int ms) { m_pausas << ms; };
    }

    // Lines and the subtotal settings refer to an article by its key, while the tests name it by
    // its code.
    QVariant matId(const char* articulo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MATID FROM MATERIALCOM WHERE CODIGO = ?"),
                                       {QString::fromLatin1(articulo)});
    }
    // The row comes from a SELECT on the supplier's NIT, so the supplier must exist: with an
    // unknown NIT no row is inserted and no key comes back for the lines. The supplier's key fills
    // both CLIENTE and VENDEDOR. The values follow the order of the question marks, with the NIT
    // last because it belongs to the WHERE.
    QVariant compraImpresa(const TCompraImpresa& c) {
        db::Attachment& b = m_datos.BDActual;
        const QVariant id = b.scalar(
            QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, CLIENTE, VENDEDOR, "
                           "FORMAPAGO, FACTORCONV, CENID, AREADID, FECASENTAD, VRBASE, VRIVA, VRRFTE, VRRICA, VRRIVA, "
                           "TOTAL, AJUSTENETO, NROFACPROV) SELECT ?, ?, ?, ?, ?, '03', TERID, TERID, ?, ?, 1, 1, ?, ?, "
                           "?, ?, ?, ?, ?, ?, 'FP-77' FROM TERCEROS WHERE NIT = ? RETURNING KARDEXID"),
            {c.sucursal, QString::fromLatin1(c.codComp), QString::fromLatin1(c.prefijo), QString::fromLatin1(c.numero),
             QDateTime(c.fecha, QTime(0, 0)), QString::fromLatin1(c.formaPago), c.factorConv,
             c.asentada ? QVariant(QDateTime(QDate(2024, 3, 6), QTime(0, 0))) : QVariant(), c.vrBase, c.vrIva, c.vrRfte,
             c.vrRica, c.vrRiva, c.total, c.ajusteNeto, QString::fromLatin1(c.proveedor)});
        // The line's amount is worked out here, so 2 units at 100 store 200. The header's totals
        // are not derived from the lines: a test that needs them to agree gives both.
        for (const TLineaImpresa& l : c.lineas)
            b.execute(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA, CANMAT, PRECIOBASE, "
                                     "PORCIVA, PARCVTA, PARCTASA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {id, matId(l.articulo), QString::fromLatin1(l.tipund), l.canLista, l.canMat, l.precioBase,
                       l.porcIva, l.canLista * l.precioBase, l.parcTasa});
        return id;
    }
    // Adds a withholding concept to a stored purchase, at a fixed rate of 2.5 that is not tied to
    // valor and base. The code must exist in CONCEPTO, otherwise the SELECT yields nothing and no
    // row is added.
    void concepto(const QVariant& kardexId, const char* codigo, double valor, double base) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXDTO (KARDEXID, CONCID, VALORDTO, BASERETD, "
                                                "PORCRETD) SELECT ?, CONCID, ?, ?, 2.5 FROM CONCEPTO WHERE CODIGO = ?"),
                                 {kardexId, valor, base, QString::fromLatin1(codigo)});
    }
    // Answers as the layout would be answered for that row. An unknown name becomes an empty value
    // here, which reads as "" or 0, so the test for unknown names calls ReportGetValue itself.
    QVariant variable(const char* nombre, int fila = 0) {
        return m_impresion.ReportGetValue(QString::fromLatin1(nombre), fila).value_or(QVariant());
    }
    double numero(const char* nombre, int fila = 0) { return variable(nombre, fila).toDouble(); }
    // The page of the last preview as a picture in the test's folder, for a look at it.
    void pagina(const QString& nombre) {
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                           QStringLiteral("-singlefile"), m_folder.file(QStringLiteral("vista.pdf")),
                           m_folder.file(nombre)});
        if (const QByteArray destino = qgetenv("BIENOR_CAPTURA"); !destino.isEmpty())
            QFile::copy(m_folder.file(nombre + QStringLiteral(".png")),
                        QString::fromLocal8Bit(destino) + u'/' + nombre + QStringLiteral(".png"));
    }

    // The order of these members matters: the view exists before it is installed as the
    // interaction service, and the service is withdrawn before the view is destroyed, because
    // members are destroyed in reverse order.
    VistaPdf m_vistaPdf{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vistaPdf};
    TImprimirCompra m_impresion{m_global};
    QList<int> m_pausas;
};

// An article named as a subtotal leaves the lines and its amount becomes a text. Here A2 adds up
// to 1 x 100 + 2 x 25 = 150.00. When the article is not in the purchase, the lines stay whole and
// the text is empty.
TEST_F(ImpresionCompra, LosArticulosDeSubtotalSalenDeLasLineasConSuTexto) {
    const QVariant id = compraImpresa({.lineas = {{.articulo = "A1", .canLista = 2, .precioBase = 10},
                                                  {.articulo = "A2", .canLista = 1, .precioBase = 100},
                                                  {.articulo = "A2", .canLista = 2, .precioBase = 25}}});
    const QString a2 = matId("A2").toString(), a3 = matId("A3").toString();
    // With purchase type "3" the setting is read under GFC2_ rather than GFC_. The last case sets
    // the GFC_ key under type "3" and expects it to have no effect.
    const struct {
        const char* tipoCompra;
        const char* clave;
        QString articulo;
        const char* variable;
        QStringList lineas;
        const char* subtotal;
    } casos[] = {
        {"", "GFC_SUBTOTALART1", a2, "vsubtotalart1", {"A1"}, "150.00"},
        {"", "GFC_SUBTOTALART2", a3, "vsubtotalart2", {"A1", "A2", "A2"}, ""},
        {"3", "GFC2_SUBTOTALART3", a2, "vsubtotalart3", {"A1"}, "150.00"},
        {"3", "GFC_SUBTOTALART1", a2, "vsubtotalart1", {"A1", "A2", "A2"}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        // Removes the previous case's key, GFC2_ ones included, so that one setting is in force at
        // a time. GTIPOCOMPRA does not start with GFC, so it survives this and is overwritten on
        // the next line.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM VARIOS WHERE VARIAB STARTING WITH 'GFC'"));
        m_global.GrabaVariable(QStringLiteral("GTIPOCOMPRA"), QString::fromLatin1(c.tipoCompra));
        m_global.GrabaVariable(QString::fromLatin1(c.clave), c.articulo);
        m_impresion.Preparar(id);
        EXPECT_EQ(Columna(m_impresion.Datos1, "CODIGO"), c.lineas);
        EXPECT_EQ(variable(c.variable).toString(), QString::fromLatin1(c.subtotal));
    }
}

// Withholdings can sit in the header and in concepts of the same purchase. This one has both for
// the withholding at source, the header alone for vretica and a concept alone for vretiva.
TEST_F(ImpresionCompra, LasBasesLasRetencionesYLaTasa) {
    const QVariant id = compraImpresa(
        {.factorConv = 4000.0,
         .vrBase = 300,
         .vrIva = 38,
         .vrRfte = 7.5,
         .vrRica = 2.9,
         .vrRiva = 0,
         .total = 327.6,
         .ajusteNeto = 0.4,
         .lineas = {{.canLista = 2, .precioBase = 100, .parcTasa = 0.05},
                    {.articulo = "A2", .canLista = 1, .precioBase = 100, .porcIva = 0, .parcTasa = 0.03}}});
    // The header already carries 7.5 of this withholding on a base of 300. The concept adds 12 to
    // the amount, but its base of 480 replaces the 300 instead of being added to it.
    concepto(id, "RR", 12, 480);
    concepto(id, "RI", 3, 20);
    m_global.GrabaVariable(QStringLiteral("GMONEDAEXT"), QStringLiteral("DOLARES"));
    m_impresion.Preparar(id);
    // Worked from the purchase: vbaseg is the 19% line, 2 x 100; vbaseex is the 0% line, 1 x 100.
    // vretfte is 7.5 + 12 = 19.5, vretiva is 0 + 3, and vtotalcom is 327.6 + 0.4 = 328. vtasa is 1
    // / 4000. vbasegravrica is the header's base, 300, as no concept speaks for it.
    const struct {
        const char* variable;
        double valor;
    } casos[] = {{"vbaseg", 200},       {"vbaseex", 100},   {"vbasegravrfte", 480}, {"vbasegravrica", 300},
                 {"vbasegravriva", 20}, {"vretfte", 19.5},  {"vretiva", 3},         {"vretica", 2.9},
                 {"vtotalcom", 328},    {"vtasa", 0.00025}, {"votrobase", 0},       {"vgastosadic", 0},
                 {"vpreciobase", 100},  {"vcanlista", 2}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(numero(c.variable), c.valor) << c.variable;
    EXPECT_EQ(variable("vtasaletras").toString(), QStringLiteral("DOLARES CON 8/100"))
        << "the lines' foreign total in words, then the foreign currency";
    EXPECT_EQ(variable("vformapago").toString(), QStringLiteral("CONTADO"));
    EXPECT_EQ(variable("vunidad", 0).toString(), QStringLiteral("UNIDAD"));
    // A name the report does not know must give no value at all, which is different from a known
    // variable whose value is 0 or empty.
    EXPECT_FALSE(m_impresion.ReportGetValue(QStringLiteral("vdesconocida"), 0).has_value());

    // A factor of 0 cannot be inverted, so the rate falls back to 1.
    const QVariant sinTasa = compraImpresa({.numero = "00000002", .factorConv = 0.0, .lineas = {{}}});
    m_impresion.Preparar(sinTasa);
    EXPECT_DOUBLE_EQ(numero("vtasa"), 1);
}

// The payment and the base of the withholding at source as printed: a purchase paid by several
// forms says what each kind paid; the header's rate and a concept on the same money print the
// base once.
TEST_F(ImpresionCompra, LaFormaDePagoYLaBaseDeRetencionSonLasDeLaCompra) {
    // The base expected is the larger of the header's and the concept's, not their sum: 3,000,000
    // and 2,000,000 give 3,000,000. The header's base counts when the header withholds something:
    // in the second case vrRfte is 0, so the concept's 1,000,000 is printed although vrBase is
    // 3,000,000.
    const struct {
        const char* formaPago;
        // Form of payment and amount, for "MU" purchases. EF is printed as CONTADO and CR1 as
        // CREDITO, and a kind that paid nothing is left out of the text.
        std::vector<std::pair<const char*, double>> pagos;
        double vrRfte, baseConcepto;
        const char* pago;
        double baseRetFte;
    } casos[] = {
        {"MU",
         {{"EF", 1000000}, {"CR1", 2379500}},
         75000,
         3000000,
         "CONTADO 1,000,000.00 - CREDITO 2,379,500.00",
         3000000},
        {"MU", {{"CR1", 500}}, 0, 1000000, "CREDITO 500.00", 1000000},
        {"CO", {}, 75000, 0, "CONTADO", 3000000},
        {"CR", {}, 75000, 2000000, "CREDITO", 3000000},
    };
    // Gives each case its own invoice number, since the purchases of earlier cases stay in the
    // table.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pago);
        // The number's text is a temporary that lives until the end of this whole statement, so
        // the pointer is still valid while compraImpresa reads it. Keeping the TCompraImpresa in a
        // variable first would leave the pointer dangling.
        const QVariant id = compraImpresa({.numero = QByteArray::number(++n).constData(),
                                           .formaPago = c.formaPago,
                                           .vrBase = 3000000,
                                           .vrRfte = c.vrRfte,
                                           .lineas = {{.precioBase = 3000000}}});
        for (const auto& [forma, valor] : c.pagos)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR) SELECT ?, "
                                                    "FORMAPAGOID, ? FROM FORMAPAGO WHERE CODIGO = ?"),
                                     {id, valor, QString::fromLatin1(forma)});
        // A base of 0 means the purchase has no concept. Otherwise the concept's amount is one
        // hundredth of its base; the amount is not what this test looks at.
        if (c.baseConcepto != 0)
            concepto(id, "RR", c.baseConcepto / 100, c.baseConcepto);
        m_impresion.Preparar(id);
        EXPECT_EQ(variable("vformapago").toString(), QString::fromLatin1(c.pago));
        EXPECT_DOUBLE_EQ(numero("vbasegravrfte"), c.baseRetFte);
    }
}

// The two counters are running totals over the rows, and a report may ask for the same row more
// than once. Each line must still be counted a single time.
TEST_F(ImpresionCompra, LasUnidadesMayoresYMenoresSeSumanUnaVezPorLinea) {
    // A1 comes in dozens: 30 units are 2 dozens and 6, 13 are 1 and 1; A2 has no factor.
    const QVariant id = compraImpresa({.lineas = {{.canLista = 30, .canMat = 30, .precioBase = 1},
                                                  {.articulo = "A2", .canLista = 5, .canMat = 5, .precioBase = 1},
                                                  {.canLista = 13, .canMat = 13, .precioBase = 1, .tipund = "M"}}});
    // Row by row: A1's 30 give 2 and 6. A2's 5 have no dozen and add to the units, 2 and 11. A1's
    // 13 add 1 and 1, 3 and 12. The 12 loose units are not turned into another dozen, because they
    // belong to different articles. Row 3 lies past the last line and repeats the final totals.
    const struct {
        int fila;
        double mayores, menores;
    } esperados[] = {{0, 2, 6}, {1, 2, 11}, {2, 3, 12}, {3, 3, 12}};
    // The second pass prepares the same purchase again: the totals must start from zero, not from
    // the 3 and 12 the first pass ended with.
    for (int pasada = 0; pasada < 2; ++pasada) {
        m_impresion.Preparar(id);
        // Going back to row 0 after the end must return row 0's own totals, 2 and 6, so an adder
        // that merely accumulates on each read would fail here.
        for (int vez = 0; vez < 2; ++vez)
            for (const auto& e : esperados) {
                SCOPED_TRACE(e.fila);
                EXPECT_DOUBLE_EQ(numero("vcanmay", e.fila), e.mayores);
                EXPECT_DOUBLE_EQ(numero("vcanmen", e.fila), e.menores);
            }
    }
    EXPECT_EQ(variable("vunidad", 2).toString(), QStringLiteral("DOCENA"));

    // An article whose wholesale unit is its retail unit: 2 units bought are 2 remaining units.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIALCOM SET FACTOR = 1 WHERE CODIGO = 'A2'"));
    const QVariant uno =
        compraImpresa({.numero = "00000002", .lineas = {{.articulo = "A2", .canLista = 2, .canMat = 2}}});
    m_impresion.Preparar(uno);
    // Dividing by the factor of 1 would give 2 wholesale units and no remainder; the print expects
    // the reverse.
    EXPECT_DOUBLE_EQ(numero("vcanmay"), 0);
    EXPECT_DOUBLE_EQ(numero("vcanmen"), 2);
}

// The supplier's balances where its credit purchases leave their payables: the sibling database.
class SaldosCompra : public ImpresionCompra {
protected:
    // The sibling database has to be created before it is opened, and opened before its rows are
    // inserted. The two settings then turn on the link between the products and the printing of
    // balances.
    void SetUp() override {
        ImpresionCompra::SetUp();
        crearZarn();
        AbrirZarn(m_global);
        m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S"));
        m_global.GrabaVariable(QStringLiteral("GIMPSALDOCOMPRA"), QStringLiteral("S"));
        db::Attachment& z = m_datos.BDZarn;
        // The NIT is the same as in the company's database, while the key, 30, belongs to this
        // one. The second supplier exists to own a payable that must not be counted.
        z.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (30, '900', '900', 'P')"));
        z.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (31, '901', '901', 'R')"));
        // The purchase's own payable, another one, and those that do not count: not posted, of
        // another branch, a receivable and another supplier's.
        const struct {
            // For invoice 00 00000001 the earlier balance is 200, from document 2, and the new one
            // 200 + 500 = 700, with the purchase's own payable. Documents 3 to 6 each miss by one
            // condition, and their amounts would push the totals away from 200 and 700 if one
            // slipped in.
            int docuId, sucId, terId;
            const char *tipo, *numero;
            bool asentado;
            double saldo;
        } documentos[] = {{1, 1, 30, "E", "00000001", true, 500},   {2, 1, 30, "E", "00000009", true, 200},
                          {3, 1, 30, "E", "00000010", false, 1000}, {4, 2, 30, "E", "00000011", true, 300},
                          {5, 1, 30, "I", "00000012", true, 400},   {6, 1, 31, "E", "00000013", true, 700}};
        for (const auto& d : documentos)
            z.execute(
                QStringLiteral("INSERT INTO DOCUMENTO (DOCUID, SUCID, TIPOIE, CODCOMP, CODPREFIJO, NUMERO, TERID, "
                               "SALDO, FECASENT) VALUES (?, ?, ?, 'FC', '00', ?, ?, ?, ?)"),
                {d.docuId, d.sucId, QString::fromLatin1(d.tipo), QString::fromLatin1(d.numero), d.terId, d.saldo,
                 d.asentado ? QVariant(QDateTime(QDate(2024, 3, 6), QTime(0, 0))) : QVariant()});
    }
};

TEST_F(SaldosCompra, UnaCompraACreditoLeeLosSaldosDelProveedorEnLaBaseHermana) {
    // The default type, prefix and number, FC 00 00000001, are those of document 1, which makes
    // that document this purchase's own payable.
    const QVariant id = compraImpresa({.formaPago = "CR", .lineas = {{}}});
    m_impresion.Preparar(id);
    EXPECT_EQ(variable("vimpsaldo").toString(), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(numero("vsalant"), 200);
    EXPECT_DOUBLE_EQ(numero("vsaldonuevo"), 700);
    EXPECT_EQ(variable("vformapago").toString(), QStringLiteral("CREDITO"));

    // Unreachable, or without integration: no balances, and nothing said.
    m_datos.BDZarn.close();
    m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), m_folder.file(QStringLiteral("NOEXISTE.GDB")));
    m_impresion.Preparar(id);
    EXPECT_DOUBLE_EQ(numero("vsalant"), 0);
    EXPECT_DOUBLE_EQ(numero("vsaldonuevo"), 0);
    m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("N"));
    m_impresion.Preparar(id);
    EXPECT_DOUBLE_EQ(numero("vsaldonuevo"), 0);
    // Covers the three preparations above: a database that cannot be opened is passed over in
    // silence, so the purchase can still be printed.
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList());
}

// Integration is on and document 1 carries this purchase's number, so the form of payment is what
// switches the balances off.
TEST_F(SaldosCompra, UnaCompraDeContadoNoTieneSaldos) {
    const QVariant id = compraImpresa({.formaPago = "CO", .lineas = {{}}});
    m_impresion.Preparar(id);
    EXPECT_EQ(variable("vimpsaldo").toString(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(numero("vsalant"), 0);
    EXPECT_DOUBLE_EQ(numero("vsaldonuevo"), 0);
}

// The same print is tried without its layout and then with it. The first attempt returns false
// with a message and leaves no audit entry, because the entry is written after the preview.
TEST_F(SaldosCompra, SeImprimeConSusSaldosYSeAuditaSoloTrasMostrarse) {
    m_global.GrabaVariable(QStringLiteral("GFC_SUBTOTALART1"), matId("A2").toString());
    const QVariant id = compraImpresa({.formaPago = "CR",
                                       .vrBase = 250,
                                       .vrIva = 47.5,
                                       .total = 297.5,
                                       .lineas = {{.canLista = 2, .canMat = 2, .precioBase = 100},
                                                  {.articulo = "A2", .canLista = 1, .precioBase = 50}}});
    // Deletes the copy in the test's folder; it is put back below for the second attempt.
    QFile::remove(m_folder.file(kDisenoCompras));
    EXPECT_FALSE(m_impresion.ImprComp(id, QStringLiteral("00")));
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("No se encuentra el archivo RepAF_Compras.Fr3")});
    EXPECT_EQ(auditoria(), QStringList());
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + kDisenoCompras, m_folder.file(kDisenoCompras)));
    EXPECT_TRUE(m_impresion.ImprComp(id, QStringLiteral("00")));
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1);
    pagina(QStringLiteral("compra"));
    const QString& texto = m_vistaPdf.m_textos.front();
    // The amounts follow from the set-up: A2's single line of 50 is SUBTOTAL 1, the balances are
    // 200 and 200 + 500, and the total is 250 + 47.50. SILLA is A1's name, still a line.
    for (const char* esperado :
         {"FACTURA DE COMPRA", "00000001", "MUNICIPIO DE PRUEBA", "800100200", "PRINCIPAL", "TUNJA", "PROVEEDOR",
          "SILLA", "CREDITO", "47.50", "SUBTOTAL 1: 50.00", "SALDO ANTERIOR: 200.00", "NUEVO SALDO : 700.00", "297.50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("MESA"))) << "the subtotal article is no line";
    EXPECT_FALSE(texto.contains(QStringLiteral("G.ADICIONALES")));
    // One entry after two attempts: the one that failed is not recorded.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Imprimir Compra 00 00000001")});
}

// The print button and Ctrl+I of the purchase window.
class VentanaImpresion : public ImpresionCompra {
protected:
    // The window is built on the base class's objects, so it is destroyed before the base class
    // tears them down.
    void TearDown() override {
        m_ventana.reset();
        ImpresionCompra::TearDown();
    }
    // Purchases are stored before this is called, since it opens March 2024 and then builds the
    // window on what was opened. The window is shown active because the tests send it keys and
    // check the focus.
    TCompras& abrir() {
        m_compras->AbrirCompras(TPeriodo{2024, 3}, {});
        m_ventana = std::make_unique<TCompras>(m_global, m_globalAC, m_motor, *m_compras);
        m_ventana->resize(1024, 700);
        MostrarActiva(*m_ventana);
        return *m_ventana;
    }
    TGLobalAC m_globalAC{m_global};
    std::unique_ptr<TCompras> m_ventana;
};

TEST_F(VentanaImpresion, ElBotonYCtrlISoloImprimenUnaCompraAsentada) {
    const QVariant id = compraImpresa({.asentada = false, .lineas = {{.precioBase = 10}}});
    TCompras& v = abrir();
    // The purchase is not posted yet: the button must answer with a message, print nothing and
    // leave the focus in the list.
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("Debe asentar la factura")});
    EXPECT_EQ(QApplication::focusWidget(), v.DBGdDatos);
    // The purchase is posted straight in the table while the window stays open, and the four
    // prints that follow must go through without opening it again.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-06' WHERE KARDEXID = ?"), {id});
    // From the list and its search box, then from the lines' search box and grid.
    for (QWidget* w : {static_cast<QWidget*>(v.DBGdDatos), static_cast<QWidget*>(v.EdBuscar)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
    }
    v.DBGdDatos->setFocus();
    // Return on the list opens the purchase's record view, where the shortcut has to work from two
    // other controls.
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    ASSERT_FALSE(v.ModoLista());
    for (QWidget* w : {static_cast<QWidget*>(v.EdBuscarDe), static_cast<QWidget*>(v.DBGdDatosDe)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
    }
    // Two prints from the list and two from the record view, each with its own audit entry. The
    // transcript is shown on failure to tell which one is missing.
    EXPECT_EQ(m_vistaPdf.m_textos.size(), 4) << m_vistaPdf.transcript().join(u'\n').toStdString();
    EXPECT_EQ(auditoria(), QStringList(4, QStringLiteral("Imprimir Compra 00 00000001")));
    EXPECT_EQ(QApplication::focusWidget(), v.EdBuscar) << "the record view returns to its search box";
    EXPECT_EQ(v.BtnRango->text(), QStringLiteral("Imprimir Rango de Facturas"));
    EXPECT_EQ(v.FacturaEquivalenteRgSimp1->text(), QStringLiteral("Factura Equivalente Rég. Simp."));
}

TEST_F(VentanaImpresion, ElRangoYLaFacturaEquivalenteSeLlamanDesdeLaVentana) {
    compraImpresa({.numero = "00000001", .lineas = {{.precioBase = 10}}});
    const QVariant id = compraImpresa({.numero = "00000002", .proveedor = "903", .lineas = {{.precioBase = 10}}});
    TCompras& v = abrir();
    // The first answer closes the dialog without accepting it, the second accepts a range. Without
    // the first case, printing on a cancelled dialog would go unnoticed.
    m_vistaPdf.answerModal(QStringLiteral("TImpRangoCom"), {false, {}});
    v.BtnRango->click();
    EXPECT_TRUE(m_vistaPdf.m_textos.isEmpty()) << "a closed dialog prints nothing";
    // Neither an initial prefix or number nor dates are given, so the range has no lower limit and
    // its upper limit, ZZ, lies after the stored ones: both purchases print.
    m_vistaPdf.answerModal(
        QStringLiteral("TImpRangoCom"),
        {true, {{QStringLiteral("prefin"), QStringLiteral("ZZ")}, {QStringLiteral("numfin"), QStringLiteral("ZZ")}}});
    v.BtnRango->click();
    EXPECT_EQ(m_vistaPdf.m_textos.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), v.DBGdDatos);

    // The menu item acts on the current purchase, so the cursor is placed on the second one, whose
    // supplier 903 is of the simplified regime.
    ASSERT_TRUE(cabecera().locate(QStringLiteral("KARDEXID"), {id}));
    // No text is given for the input box, so the proposed number stands: the first of a series not
    // yet started.
    m_vistaPdf.answerText(std::nullopt);
    v.FacturaEquivalenteRgSimp1->trigger();
    EXPECT_EQ(m_vistaPdf.m_nombres.last(), QStringLiteral("Factura Equivalente - RepF_ComprasRS.Fr3 "));
    EXPECT_EQ(kardex(id, "NROFACTEQ").toString(), QStringLiteral("000000000001")) << "the current purchase's";
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList());
}

TEST_F(ImpresionCompra, ElRangoImprimeLasCompraAsentadasDeLaSucursalEnOrdenDePrefijoYNumero) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
    // Stored out of order on purpose: neither the order of insertion nor that of the dates gives
    // the expected one.
    compraImpresa({.prefijo = "01", .numero = "00000002", .fecha = QDate(2024, 3, 2), .lineas = {{}}});
    compraImpresa({.numero = "00000003", .fecha = QDate(2024, 3, 3), .lineas = {{}}});
    compraImpresa({.numero = "00000001", .fecha = QDate(2024, 3, 9), .lineas = {{}}});
    // This purchase and the next two must stay out of each range: one is not posted, one is of
    // branch 2 and one is of another document type.
    compraImpresa({.numero = "00000004", .asentada = false});
    compraImpresa({.numero = "00000005", .sucursal = 2});
    compraImpresa({.numero = "00000006", .codComp = "PC"});
    // A blank date mask sets no limit, just like a date left out. Limits are inclusive: 2 to 3
    // March takes both purchases of those days and leaves out the one of the 9th. In that case 00
    // 00000003 comes before 01 00000002 although its date is later, so the order is by prefix and
    // number.
    const struct {
        TRangoCompras rango;
        QStringList impresas;
    } casos[] = {
        {{.fechaIni = "  /  /    ", .fechaFin = "  /  /    ", .preFin = "ZZ", .numFin = "ZZ"},
         {"00 00000001", "00 00000003", "01 00000002"}},
        {{.preIni = "01", .preFin = "01", .numFin = "ZZ"}, {"01 00000002"}},
        {{.preIni = "00", .numIni = "00000002", .preFin = "00", .numFin = "00000003"}, {"00 00000003"}},
        {{.fechaIni = "02/03/2024", .fechaFin = "03/03/2024", .preFin = "ZZ", .numFin = "ZZ"},
         {"00 00000003", "01 00000002"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impresas.join(u',').toStdString());
        m_vistaPdf.m_textos.clear();
        m_pausas.clear();
        m_impresion.ImprimirRango(c.rango);
        QStringList impresas;
        for (const QString& t : m_vistaPdf.m_textos) {
            const qsizetype i = t.indexOf(QStringLiteral("Nº: "));
            // Skips the 4 characters of the label and takes 11: a prefix of 2, a space and a
            // number of 8, as in "00 00000001".
            impresas << t.mid(i + 4, 11);
        }
        EXPECT_EQ(impresas, c.impresas);
        // One pause of 300 for each purchase printed, the last one included.
        EXPECT_EQ(m_pausas, QList<int>(c.impresas.size(), 300));
    }
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList());
    const QStringList progreso = m_vistaPdf.progress();
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_TRUE(progreso.front().contains(QStringLiteral("Imprimiendo Compras ..."))) << progreso.front().toStdString();

    // No purchase has a prefix between 05 and 06: an empty range is announced with a message.
    m_impresion.ImprimirRango({.preIni = "05", .preFin = "06"});
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("No Existen Compras en este Rango")});
    // Forgets the earlier message and texts so that the next checks see those of the last range
    // alone. That range covers three purchases, so a single message means it did not go on to the
    // second.
    m_vistaPdf.clearCalls();
    m_vistaPdf.m_textos.clear();
    QFile::remove(m_folder.file(kDisenoCompras));
    m_impresion.ImprimirRango({.preFin = "ZZ", .numFin = "ZZ"});
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("No se encuentra el archivo RepAF_Compras.Fr3")})
        << "the range stops at its first purchase";
    EXPECT_TRUE(m_vistaPdf.m_textos.isEmpty());
}

// The dialog shown modally made active, so that it takes the keys; closed when it cannot be.
bool Activa(QDialog& d) {
    d.activateWindow();
    if (QTest::qWaitForWindowActive(&d))
        return true;
    ADD_FAILURE() << "the dialog did not become active";
    d.reject();
    return false;
}

TEST_F(ImpresionCompra, ElDialogoDelRangoConservaSusValoresYRecorreSusCampos) {
    // Prepared beforehand for the prefix picker that Space opens later in the test.
    m_vistaPdf.answerModal(QStringLiteral("TPrefijo"), {true, {{QStringLiteral("codigo"), QStringLiteral("01")}}});
    interaction::ModalWindows ventanas;
    RegistrarImpRangoCom(ventanas, m_global);
    // The dialog belongs to `ventanas`, which shows this same object both times. That is why
    // values typed the first time can be found the second.
    auto& d = static_cast<TImpRangoCom&>(*ventanas.dialog(QStringLiteral("TImpRangoCom")));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Imprimir Rango de Compras"));
    const QVariantMap inicial = d.Valores();
    EXPECT_EQ(inicial.value(QStringLiteral("preini")).toString(), QString());
    EXPECT_EQ(inicial.value(QStringLiteral("prefin")).toString(), QStringLiteral("ZZ"));
    EXPECT_EQ(inicial.value(QStringLiteral("numfin")).toString(), QStringLiteral("ZZ"));
    // Typed through its keys: Return from field to field, Space in a prefix field for the picker.
    QTimer::singleShot(0, &d, [&d] {
        if (!Activa(d))
            return;
        EXPECT_EQ(QApplication::focusWidget(), d.Edfecini);
        QTest::keyClicks(d.Edfecini, QStringLiteral("01032024"));
        QTest::keyClick(d.Edfecini, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.Edfecfin);
        QTest::keyClick(d.Edfecfin, Qt::Key_Return);
        QTest::keyClick(d.EdPreIni, Qt::Key_Space);
        EXPECT_EQ(d.EdPreIni->text(), QStringLiteral("01"));
        QTest::keyClick(d.EdPreIni, Qt::Key_Return);
        // Typed in lower case and returned as "A1": the field turns it into capitals.
        QTest::keyClicks(d.EdNumIni, QStringLiteral("a1"));
        for (QWidget* w :
             {static_cast<QWidget*>(d.EdNumIni), static_cast<QWidget*>(d.EdPreFin), static_cast<QWidget*>(d.EdNumfin)})
            QTest::keyClick(w, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.Btnimprimir);
        d.grab().save(QStringLiteral("/tmp/imprimir_rango.png"));
        // Accepts the dialog, which ends the modal loop and lets show() return the values checked
        // below. The date was typed without separators and comes back as 01/03/2024.
        d.Btnimprimir->click();
    });
    const interaction::ModalResult r = ventanas.show(QStringLiteral("TImpRangoCom"), {});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("fechaini")).toString(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(r.values.value(QStringLiteral("preini")).toString(), QStringLiteral("01"));
    EXPECT_EQ(r.values.value(QStringLiteral("numini")).toString(), QStringLiteral("A1"));
    // Shown again: what was typed is there, the initial date focused; Esc closes without a range.
    QTimer::singleShot(0, &d, [&d] {
        if (!Activa(d))
            return;
        EXPECT_EQ(QApplication::focusWidget(), d.Edfecini);
        // Esc is sent to a field, not to the dialog, and must still close it.
        QTest::keyClick(d.EdNumIni, Qt::Key_Escape);
    });
    const interaction::ModalResult otra = ventanas.show(QStringLiteral("TImpRangoCom"), {});
    EXPECT_FALSE(otra.accepted);
    // A rejected dialog still reports its values, so the caller has to look at `accepted` before
    // using them as a range.
    EXPECT_EQ(otra.values.value(QStringLiteral("numini")).toString(), QStringLiteral("A1"));
}

// The equivalent invoice of the simplified-regime supplier 903's purchases.
class FacturaEquivalente : public ImpresionCompra {
protected:
    // The last number the series reached, kept as a variable of the company; empty until the first
    // equivalent invoice is numbered.
    QString serie() { return m_global.LeeVariable(QStringLiteral("GCONSFACTEQ")); }
    QString numeroEq(const QVariant& id) { return kardex(id, "NROFACTEQ").toString(); }
    // The menu item on a purchase, the input box answered with `respuesta` (nothing: closed).
    void equivalente(const QVariant& id, const std::optional<QString>& respuesta) {
        m_vistaPdf.answerText(respuesta);
        m_impresion.FacturaEquivalenteRgSimp1Click(id);
    }
    // Searches backwards because the calls pile up from one step to the next and the latest input
    // box is the one wanted. With no input box it returns an empty text.
    QString propuesta() const {
        for (auto c = m_vistaPdf.calls().rbegin(); c != m_vistaPdf.calls().rend(); ++c)
            if (c->kind == interaction::Call::Kind::Text)
                return c->text.initial;
        return {};
    }
};

// The purchase is checked first, then its supplier, then the number typed. In each case neither
// the purchase nor the series may get a number, and nothing is printed or audited.
TEST_F(FacturaEquivalente, LosRechazosVanAntesDeTocarLaCompraOLaSerie) {
    const QVariant sinAsentar = compraImpresa({.proveedor = "900", .asentada = false, .lineas = {{}}});
    const QVariant comun = compraImpresa({.numero = "00000002", .proveedor = "900", .lineas = {{}}});
    const QVariant simplificado = compraImpresa({.numero = "00000003", .proveedor = "903", .lineas = {{}}});
    // The first two are refused before a number is asked for, so they carry no answer. The third
    // gets as far as the input box, where a text of blanks counts as empty.
    const struct {
        QVariant id;
        std::optional<QString> respuesta;
        const char* mensaje;
    } casos[] = {{sinAsentar, std::nullopt, "Compra no Asentada"},
                 {comun, std::nullopt, "El Proveedor no es del Régimen Simplificado"},
                 {simplificado, QStringLiteral("   "), "Debe Digitar el Número de la Factura Equivalente"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_vistaPdf.clearCalls();
        // An answer is prepared just for the case that reaches the input box.
        if (c.respuesta)
            equivalente(c.id, c.respuesta);
        else
            m_impresion.FacturaEquivalenteRgSimp1Click(c.id);
        EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(numeroEq(c.id).isEmpty());
    }
    EXPECT_TRUE(serie().isEmpty());
    EXPECT_TRUE(m_vistaPdf.m_textos.isEmpty());
    EXPECT_EQ(auditoria(), QStringList());
}

// A purchase with a number is offered that number again; one without is offered the series plus
// one. What is accepted is kept in the purchase, and the series moves when that number is beyond
// it.
TEST_F(FacturaEquivalente, LaSerieSoloAvanzaYUnaReimpresionConservaSuNumero) {
    QList<QVariant> ids;
    for (const char* n : {"00000001", "00000002", "00000003", "00000004"})
        ids << compraImpresa({.numero = n, .proveedor = "903", .lineas = {{.precioBase = 10}}});
    // Typing 50 over the proposed 2 takes the series to 50. Reprinting the first purchase offers
    // its 1 and leaves the series at 50. Typing 7 over the proposed 51 is kept in the purchase but
    // does not pull the series back, so the last purchase is offered 51 again and takes it.
    const struct {
        int compra;
        std::optional<QString> respuesta;
        const char *propuesta, *guardado, *serie;
    } pasos[] = {
        {0, std::nullopt, "000000000001", "000000000001", "000000000001"},
        {1, QStringLiteral("000000000050"), "000000000002", "000000000050", "000000000050"},
        {0, std::nullopt, "000000000001", "000000000001", "000000000050"},
        {2, QStringLiteral("000000000007"), "000000000051", "000000000007", "000000000050"},
        {3, std::nullopt, "000000000051", "000000000051", "000000000051"},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.guardado);
        equivalente(ids.at(p.compra), p.respuesta);
        EXPECT_EQ(propuesta(), QString::fromLatin1(p.propuesta));
        EXPECT_EQ(numeroEq(ids.at(p.compra)), QString::fromLatin1(p.guardado));
        EXPECT_EQ(serie(), QString::fromLatin1(p.serie));
    }
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList());
}

TEST_F(FacturaEquivalente, SeImprimeConSuDisenoSinAuditoriaDeImpresionYConLaSuya) {
    const QVariant id = compraImpresa({.proveedor = "903", .lineas = {{.precioBase = 10}}});
    equivalente(id, QStringLiteral("000000000001"));
    const auto& texto = m_vistaPdf.m_textos;
    ASSERT_EQ(texto.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    pagina(QStringLiteral("equivalente"));
    EXPECT_EQ(m_vistaPdf.m_nombres, QStringList{QStringLiteral("Factura Equivalente - RepF_ComprasRS.Fr3 ")});
    EXPECT_TRUE(texto.front().contains(QStringLiteral("FACTURA EQUIVALENTE Nº: 000000000001")))
        << texto.front().toStdString();
    EXPECT_TRUE(texto.front().contains(QStringLiteral("SIMPLIFICADO")));
    // The entry joins the type FC, the prefix 00 and the number 00000001. It is the sole one, so
    // the "Imprimir Compra" entry of an ordinary print is absent.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Imprimir factura equivalente desde CompraFC0000000001")});
    // The flag holds while the equivalent invoice is printed and must be down afterwards, since
    // the same object also prints ordinary purchases.
    EXPECT_FALSE(m_impresion.Equivalente);

    // Without its layout the number is kept and the print stops.
    QFile::remove(m_folder.file(kDisenoEquivalente));
    const QVariant otra = compraImpresa({.numero = "00000002", .proveedor = "903", .lineas = {{}}});
    m_vistaPdf.clearCalls();
    // The number is saved before the print is attempted, so the purchase keeps 2, the next of the
    // series, although nothing comes out.
    equivalente(otra, std::nullopt);
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("No se encuentra el archivo RepF_ComprasRS.Fr3")});
    EXPECT_EQ(numeroEq(otra), QStringLiteral("000000000002"));
    // Still the entry of the first invoice: a print that stops is not audited.
    EXPECT_EQ(auditoria().size(), 1);
    // The flag must be lowered on the failed path too.
    EXPECT_FALSE(m_impresion.Equivalente);
}

} // namespace
