// The import of pending purchase order lines into a purchase invoice, its two dialogs and the invoice
// window's button, on a real company database with the interaction double.
#include "purchases/U_Compras.h"
#include "purchases/U_ImpArtxPed.h"
#include "purchases/U_ImportarArt.h"
#include "purchases/U_ImportarPedidos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBGrid.h"
#include "posting/U_GlobalAC.h"
#include "tests/purchases/PedidoPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The invoice 00/00000001 of 5 March 2024 of supplier 900, stored through its rules, and the posted
// orders its import looks at, all dated in March 2024 and of branch 1 unless told: 00/00000010 of
// 1 March with a line of 3 A2 at 1000 (VAT 19, observation "PRIMERA") and a line of 5 A2 at 200
// less 10 percent of which 2 are invoiced; 00/00000011 of 4 March with a line of 24 A1 in the
// wholesale unit (factor 12) at 120000 the dozen, discount 10. Tests add others, some under a second
// prefix the fixture also stores.
class ImportarArt : public PedidoPrueba {
protected:
    // Order matters here: the invoice is stored first, then its orders, and only afterwards are
    // the lines counted and the recorded calls cleared. A fatal assertion in SetUp makes the
    // framework skip the test body, so no test runs without an invoice.
    void SetUp() override {
        PedidoPrueba::SetUp();
        // Matching on the code makes this repeatable: a prefix P1 that is already there is updated
        // instead of being inserted twice.
        m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('P1', "
                                                "'PREFIJO') MATCHING (CODPREFIJO)"));
        // A null id means the invoice was not stored; the assertion then prints the messages the
        // user would have seen, which tell why.
        m_factura = guardada();
        ASSERT_FALSE(m_factura.isNull()) << avisos().join(u'|').toStdString();
        m_pedido10 = pedido("00", "00000010", QDate(2024, 3, 1));
        m_linea10a = renglon(m_pedido10, "A2", "D", 3, 0, 1000, 0, "PRIMERA");
        // Pending is 5 - 2 = 3, the same quantity as the line above, so tests tell the two apart
        // by order line id. Its price after discount is 200 x 0.90 = 180.
        m_linea10b = renglon(m_pedido10, "A2", "D", 5, 2, 200, 10);
        m_pedido11 = pedido("00", "00000011", QDate(2024, 3, 4));
        // 24 is in base units; renglon stores 24 / 12 = 2 as CANLISTA because the unit kind is
        // 'M', while the price is for one dozen.
        m_linea11 = renglon(m_pedido11, "A1", "M", 24, 0, 120000, 10);
        // Counts the whole table, the three order lines above included. A test that adds order
        // lines of its own must add them to this figure before comparing.
        m_lineasAntes = filas("DEKARDEX");
        // Drops whatever storing the invoice recorded, so that the messages and calls a test reads
        // are its own.
        m_ui.clearCalls();
    }

    // An order stored straight in the table: its id.
    QVariant pedido(const char* prefijo, const char* numero, const QDate& fecha, const char* nit = "900",
                    bool asentado = true, double factorConv = 1, int sucursal = 1) {
        // The row is built by a SELECT on the supplier, so a NIT that is not in TERCEROS inserts
        // nothing. The period is fixed at '03', hence dates must stay in March. A null FECASENTAD
        // is what makes an order not posted.
        return m_datos.BDActual.scalar(
            QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, FECASENTAD, "
                           "CLIENTE, VENDEDOR, FORMAPAGO, FACTORCONV, CENID, AREADID, OBSERV) SELECT ?, 'PC', ?, ?, ?, "
                           "'03', ?, TERID, TERID, 'CO', ?, 1, 1, 'PEDIDO' FROM TERCEROS WHERE NIT = ? RETURNING "
                           "KARDEXID"),
            {sucursal, QString::fromLatin1(prefijo), QString::fromLatin1(numero), QDateTime(fecha, QTime(0, 0)),
             asentado ? QVariant(QDateTime(fecha, QTime(0, 0))) : QVariant(), factorConv, QString::fromLatin1(nit)});
    }
    // A line of an order: its article, unit kind, base units ordered and already invoiced, list
    // price, discount and observation. Its stored cost and value are nonsense the import must not
    // copy.
    QVariant renglon(const QVariant& pedido, const char* articulo, const char* tipund, double canmat, double facturado,
                     double precio, double descuento = 0, const char* obs = nullptr) {
        // PRIORIDAD is stored as '0' so that the '2' found later on an invoice line can only come
        // from the import. PARCOSTO and PARCVTA get 999 for the same reason: a copied value would
        // show up at once.
        const QVariant id = m_datos.BDActual.scalar(
            QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, PRIORIDAD, TIPUND, CANLISTA, CANMAT, REMTOTFAC, "
                           "PRECIOLISTA, DESCUENTO, PORCIVA, PARCOSTO, PARCVTA) SELECT ?, MATID, '0', ?, ?, ?, ?, ?, "
                           "?, 19, 999, 999 FROM MATERIALCOM WHERE CODIGO = ? RETURNING DEKARDEXID"),
            {pedido, QString::fromLatin1(tipund), *tipund == 'M' ? canmat / 12 : canmat, canmat, facturado, precio,
             descuento, QString::fromLatin1(articulo)});
        // A DEKARDEXSELF row exists only for a line with an observation. After SetUp that is just
        // the first line of order 00000010, a count the test of the failed import relies on.
        if (obs)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, OBSMAT) VALUES (?, ?)"),
                                     {id, QString::fromLatin1(obs)});
        return id;
    }
    // Fields not named here keep the defaults of the structure, so a filter made this way has no
    // dates; tests set other fields on the returned copy.
    TFiltroImportacion filtro(const char* prefijo, const char* numero = "") {
        return {.prefijo = QString::fromLatin1(prefijo), .numero = QString::fromLatin1(numero)};
    }
    // Calls the import directly with no dialog in between, so a refusal comes back in the result
    // instead of as a message.
    TResultadoImportacion importar(const TFiltroImportacion& f) {
        return ImportarPendientes(m_global, m_motor, m_factura, f);
    }
    // The invoice's lines linked to an order line, each as "order line:CANLISTA:CANMAT".
    QStringList importadas() {
        // The inner join leaves out invoice lines without a DEKARDEXSELF row. Sorting by line id
        // gives the tests a fixed sequence to compare as a whole list.
        QStringList filas;
        db::Transaction tr(m_datos.BDActual);
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT s.PEDIDOID, d.CANLISTA, d.CANMAT FROM DEKARDEX d JOIN "
                                                         "DEKARDEXSELF s ON s.DEKARDEXID = d.DEKARDEXID WHERE "
                                                         "d.KARDEXID = ? ORDER BY d.DEKARDEXID"));
        q.bind(m_factura);
        q.execute(tr);
        while (q.next())
            filas << q.asString(0) + u':' + QString::number(q.asDouble(1)) + u':' + QString::number(q.asDouble(2));
        return filas;
    }
    // Builds the text importadas() yields for one line. The quantities are compared as text, so
    // they must be written as QString::number prints them: "3", not "3.0".
    static QString Importada(const QVariant& linea, const char* canlista, const char* canmat) {
        return linea.toString() + u':' + QString::fromLatin1(canlista) + u':' + QString::fromLatin1(canmat);
    }
    // A column of the invoice line imported from the order line.
    QVariant importada(const QVariant& lineaPedido, const char* columna) {
        // A column name cannot be a bound parameter, so it is joined into the statement and must
        // be a literal of the test; both ids are bound. The link to the order line is PEDIDOID in
        // DEKARDEXSELF.
        return m_datos.BDActual.scalar(QStringLiteral("SELECT d.") + QString::fromLatin1(columna) +
                                           QStringLiteral(" FROM DEKARDEX d JOIN DEKARDEXSELF s ON s.DEKARDEXID = "
                                                          "d.DEKARDEXID WHERE d.KARDEXID = ? AND s.PEDIDOID = ?"),
                                       {m_factura, lineaPedido});
    }
    // The number in the audit text is prefix and number run together: "00" + "00000001".
    QString auditoriaImportacion() { return QStringLiteral("Importar Artículos de Pedidos en Compra No. 0000000001"); }

    QVariant m_factura, m_pedido10, m_pedido11, m_linea10a, m_linea10b, m_linea11;
    int m_lineasAntes = 0;
};

TEST_F(ImportarArt, ElPrefijoSinNumeroNiFechasTraeTodoLoPendienteHastaLaFactura) {
    // None of these is taken: another prefix, not posted, another supplier, dated after the
    // invoice, another branch, nothing left to invoice.
    renglon(pedido("P1", "00000012", QDate(2024, 3, 2)), "A2", "D", 1, 0, 10);
    // The false leaves FECASENTAD null, the only thing that keeps this order out.
    renglon(pedido("00", "00000013", QDate(2024, 3, 2), "900", false), "A2", "D", 1, 0, 10);
    renglon(pedido("00", "00000014", QDate(2024, 3, 2), "901"), "A2", "D", 1, 0, 10);
    // One day after the invoice of 5 March, the nearest date that must be left out.
    renglon(pedido("00", "00000015", QDate(2024, 3, 6)), "A2", "D", 1, 0, 10);
    // Branch 2; the true and the 1 before it repeat the defaults, just to reach the last
    // parameter.
    renglon(pedido("00", "00000016", QDate(2024, 3, 2), "900", true, 1, 2), "A2", "D", 1, 0, 10);
    // 4 ordered and 4 invoiced leave 0 pending, so the order qualifies in all but its line.
    renglon(pedido("00", "00000017", QDate(2024, 3, 2)), "A2", "D", 4, 4, 10);
    // Taken before the import so that mid(antes.size()) below yields only the audit rows added
    // since.
    const QStringList antes = auditoria();
    const TResultadoImportacion r = importar(filtro("00"));
    ASSERT_FALSE(r.rechazo) << r.rechazo->mensaje.toStdString();
    EXPECT_EQ(r.lineas, 3);
    // Each quantity is what is pending: 3 - 0 = 3, 5 - 2 = 3, and 24 base units, which are 24 / 12
    // = 2 in the wholesale unit. The expected sequence also fixes that lines are written order by
    // order.
    EXPECT_EQ(importadas(), (QStringList{Importada(m_linea10a, "3", "3"), Importada(m_linea10b, "3", "3"),
                                         Importada(m_linea11, "2", "24")}));
    EXPECT_EQ(importada(m_linea10a, "PRIORIDAD").toString(), QStringLiteral("2"));
    // The observation ends up in the same DEKARDEXSELF row that holds the link to the order line.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT s.OBSMAT FROM DEKARDEXSELF s JOIN DEKARDEX d ON "
                                                     "d.DEKARDEXID = s.DEKARDEXID WHERE d.KARDEXID = ? AND s.PEDIDOID "
                                                     "= ?"),
                                      {m_factura, m_linea10a}),
              QVariant(QStringLiteral("PRIMERA")));
    // The invoice's totals are its new lines': 3000 + 3 x 180 + 2 x 108000.
    EXPECT_DOUBLE_EQ(kardex(m_factura, "VRBASE").toDouble(), 3000 + 540 + 216000);
    // VAT at 19 percent line by line: 3000 gives 570, 540 gives 102.6 and 216000 gives 41040, in
    // all 41712.6. The comparison has a tolerance because 102.6 has no exact binary form.
    EXPECT_NEAR(kardex(m_factura, "VRIVA").toDouble(), 570 + 102.6 + 41040, 1e-6);
    EXPECT_EQ(auditoria().mid(antes.size()), QStringList{auditoriaImportacion()});

    // The same orders again: everything is linked to the invoice already.
    const int lineas = filas("DEKARDEX");
    // REMTOTFAC plays no part in this second refusal being possible: what the orders still had
    // pending is now linked to this very invoice, and a linked line is not taken twice.
    const TResultadoImportacion otra = importar(filtro("00"));
    ASSERT_TRUE(otra.rechazo);
    EXPECT_EQ(otra.rechazo->mensaje, QStringLiteral("Documento no tiene artículos pendientes por facturar."));
    EXPECT_EQ(filas("DEKARDEX"), lineas);
    EXPECT_EQ(auditoria().mid(antes.size()), QStringList{auditoriaImportacion()}) << "no second audit row";
}

// The wholesale line of 24 base units of an article of factor 12 becomes 2 dozens, its amounts
// those of the invoice's line chain on 2: the order's stored cost and the base units do not enter.
TEST_F(ImportarArt, UnaLineaPorMayorPasaASuUnidadConLosValoresDeLaFactura) {
    ASSERT_FALSE(importar(filtro("00", "00000011")).rechazo);
    // Worked on one dozen: 120000 less 10 percent is 108000, VAT 20520, net 128520. The line
    // amounts are twice that: 216000 and 257040. PRECIOTASA and PARCTASA start from the list price
    // before the discount, 120000 and 2 x 120000 = 240000.
    const struct {
        const char* columna;
        double valor;
    } esperados[] = {{"CANLISTA", 2},        {"CANMAT", 24},         {"PRECIOVTA", 108000}, {"PRECIOBASE", 108000},
                     {"PRECIOIVA", 20520},   {"PRECIONETO", 128520}, {"PARCOSTO", 216000},  {"PARCVTA", 257040},
                     {"PRECIOTASA", 120000}, {"PARCTASA", 240000},   {"DESCUENTO", 10}};
    // The trace names the column, since all the checks share one line of code and a failure would
    // otherwise not tell which value was wrong.
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.columna);
        EXPECT_DOUBLE_EQ(importada(m_linea11, e.columna).toDouble(), e.valor);
    }
    EXPECT_EQ(importada(m_linea11, "TIPUND").toString(), QStringLiteral("M"));
    EXPECT_EQ(importadas().size(), 1) << "only the order named";
}

// First case: the order's 4000.5 replaces the invoice's 1, and 1000 / 4000.5 rounds to 0.25.
// Second case: the order's rate is 1, so the invoice keeps 3000, and 1000 / 3000 rounds to 0.33.
TEST_F(ImportarArt, LaTasaDelPedidoPasaALaFacturaSalvoQueSeaUno) {
    const struct {
        double tasaPedido, tasaFactura, queda, precioTasa;
    } casos[] = {{4000.5, 1, 4000.5, 0.25}, {1, 3000, 3000, 0.33}};
    int numero = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tasaPedido);
        // The invoice is shared by both cases and the first leaves it at 4000.5, so its rate has
        // to be set again before each import.
        m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FACTORCONV = ? WHERE KARDEXID = ?"),
                                 {c.tasaFactura, m_factura});
        // Each case gets a fresh order, 00000021 and then 00000022, padded with zeros to eight
        // digits, so that the number names one order and none of its lines is linked yet.
        const QString n = QStringLiteral("%1").arg(++numero, 8, 10, QLatin1Char('0'));
        const QVariant p = pedido("00", n.toLatin1().constData(), QDate(2024, 3, 2), "900", true, c.tasaPedido);
        const QVariant linea = renglon(p, "A2", "D", 2, 0, 1000);
        ASSERT_FALSE(importar(filtro("00", n.toLatin1().constData())).rechazo);
        EXPECT_DOUBLE_EQ(kardex(m_factura, "FACTORCONV").toDouble(), c.queda);
        EXPECT_DOUBLE_EQ(importada(linea, "PRECIOTASA").toDouble(), c.precioTasa);
        // The line amount is the rounded unit price times 2: 0.66 in the second case, where
        // rounding 2000 / 3000 only at the end would give 0.67.
        EXPECT_DOUBLE_EQ(importada(linea, "PARCTASA").toDouble(), 2 * c.precioTasa);
    }
}

TEST_F(ImportarArt, ElCentroDeCostoSeReemplazaSoloSiSePideYSeManeja) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CENTROS (CODCEN, DESCEN) VALUES ('C9', 'OTRO')"));
    const QVariant centro = m_datos.BDActual.scalar(QStringLiteral("SELECT CENID FROM CENTROS WHERE CODCEN = 'C9'"));
    // Only the order gets the new centre, so finding C9 on the invoice afterwards can have no
    // source but the import.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET CENID = ? WHERE KARDEXID = ?"), {centro, m_pedido10});
    const QVariant original = kardex(m_factura, "CENID");
    // Both conditions are needed: asking for the replacement and a company that handles cost
    // centres. Each of the first two cases lacks one of them and must keep the invoice's own
    // centre.
    const struct {
        bool pedido, manejaCentros, reemplaza;
    } casos[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pedido << c.manejaCentros);
        // Without clearing the invoice's lines, the second case would find order 00000010 already
        // linked and be refused instead of testing the centre.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEKARDEX WHERE KARDEXID = ?"), {m_factura});
        m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET CENID = ? WHERE KARDEXID = ?"),
                                 {original, m_factura});
        m_global.ManejaCentros = c.manejaCentros;
        TFiltroImportacion f = filtro("00", "00000010");
        f.reemplazarCentro = c.pedido;
        ASSERT_FALSE(importar(f).rechazo);
        EXPECT_EQ(kardex(m_factura, "CENID"), c.reemplaza ? centro : original);
    }
}

// The refusals in the order the dialog checks them, each with its field, and nothing written.
TEST_F(ImportarArt, CadaRechazoLlegaEnSuOrdenConSuFocoSinEscribir) {
    // These two orders serve the rows for 00000030 (later than the invoice) and 00000031 (nothing
    // pending). Their lines are the 2 added to m_lineasAntes in the count at the end of each case.
    renglon(pedido("00", "00000030", QDate(2024, 3, 6)), "A2", "D", 1, 0, 10);
    renglon(pedido("00", "00000031", QDate(2024, 3, 2)), "A2", "D", 4, 4, 10);
    TImportarArt dialogo(m_global, m_motor, *m_compras);
    // Row two has no prefix either, yet its reversed dates draw the date message and not the
    // missing prefix one. Row three fails by one day, 6 March against the invoice's 5 March. Row
    // six names an order that exists, but its date, 1 March, lies outside the typed range, so it
    // is reported as not existing.
    const struct {
        const char *prefijo, *numero, *inicial, *final, *nit;
        const char *mensaje, *campo;
    } casos[] = {
        {"", "", "", "", "900", "Debe Ingresar el numero del documento y el numero del prefijo", "Edprefijo"},
        {"", "", "04/03/2024", "02/03/2024", "900", "Fecha Inicial mayor a la Fecha final.", "Edfechaini"},
        {"00", "", "01/03/2024", "06/03/2024", "900", "Fecha de Documento Posterior a la Compra.", "EdFechafin"},
        {"00", "00000099", "", "", "900", "Documento no Pertenece al Tercero de la Factura.", "EdNumero"},
        {"00", "00000030", "", "", "900", "Fecha de Documento Posterior a la Compra.", "EdNumero"},
        {"00", "00000010", "02/03/2024", "05/03/2024", "900", "Documento no Existe o no está Asentado.", "EdNumero"},
        // The supplier of id 1 is not told that the order is not his.
        {"00", "00000099", "", "", "00", "Documento no Existe o no está Asentado.", "EdNumero"},
        {"00", "00000031", "", "", "900", "Documento no tiene artículos pendientes por facturar.", "EdNumero"},
    };
    const QStringList antes = auditoria();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The supplier is set for every row, not only for the odd one, so the row after the one
        // with NIT "00" is back on supplier 900. It is done before Preparar, as the dialog is
        // prepared for the invoice as it then stands.
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE KARDEX SET CLIENTE = (SELECT TERID FROM TERCEROS WHERE NIT = ?) WHERE KARDEXID = ?"),
            {QString::fromLatin1(c.nit), m_factura});
        m_ui.clearCalls();
        dialogo.Preparar(m_factura);
        dialogo.show();
        // All four fields are written in each case, empty ones too, so neither the prefilled
        // prefix nor the previous row's text can slip into the search.
        dialogo.Edprefijo->setText(QString::fromLatin1(c.prefijo));
        dialogo.EdNumero->setText(QString::fromLatin1(c.numero));
        dialogo.Edfechaini->setText(QString::fromLatin1(c.inicial));
        dialogo.EdFechafin->setText(QString::fromLatin1(c.final));
        dialogo.BtnAceptar->click();
        // Comparing the whole list also proves that the checks stop at the first refusal: one
        // message, not several.
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
        ASSERT_NE(dialogo.focusWidget(), nullptr);
        // QWidget::focusWidget gives the child that last took the focus within the dialog, so this
        // holds even when the window is not the active one.
        EXPECT_EQ(dialogo.focusWidget()->objectName(), QString::fromLatin1(c.campo));
        EXPECT_TRUE(dialogo.isVisible()) << "a refusal leaves the dialog open";
        EXPECT_EQ(filas("DEKARDEX"), m_lineasAntes + 2);
    }
    EXPECT_EQ(auditoria(), antes);
}

// The order has two lines, listed at 1000 and at 200. The constraint added below rejects only a
// row with PRIORIDAD '2' and list price 200: the order's own line, with '0', passes it, the first
// invoice line too, and the second invoice line breaks it. So the import fails after it has
// already written something.
TEST_F(ImportarArt, UnFalloAMitadNoDejaNada) {
    // The order's rate differs from the invoice's, so the import has a rate to carry over, and
    // undoing it can be checked as well as undoing the lines.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FACTORCONV = 4000.5 WHERE KARDEXID = ?"), {m_pedido10});
    // The second line of the order cannot be written into the invoice.
    m_datos.BDActual.execute(QStringLiteral("ALTER TABLE DEKARDEX ADD CONSTRAINT CHK_IMPORTAR CHECK (PRIORIDAD <> '2' "
                                            "OR PRECIOLISTA <> 200)"));
    const QStringList antes = auditoria();
    const double tasa = kardex(m_factura, "FACTORCONV").toDouble();
    TImportarArt dialogo(m_global, m_motor, *m_compras);
    dialogo.Preparar(m_factura);
    dialogo.show();
    // Nothing is typed: Preparar has filled in the prefix "00", which is enough to search by.
    dialogo.BtnAceptar->click();
    ASSERT_EQ(m_ui.messages().size(), 1u);
    // A database failure is shown as an error.
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Error);
    EXPECT_EQ(filas("DEKARDEX"), m_lineasAntes);
    // The one row left is the observation "PRIMERA" that SetUp stored; a link row from the failed
    // import would make it two.
    EXPECT_EQ(filas("DEKARDEXSELF"), 1);
    EXPECT_DOUBLE_EQ(kardex(m_factura, "FACTORCONV").toDouble(), tasa) << "the order's rate is not kept either";
    EXPECT_EQ(auditoria(), antes);
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(ImportarArt, ElSelectorOfreceLosPedidosConAlgoQueImportarYLlenaLosCampos) {
    // None of these three may be offered: the first is dated after the invoice, the second belongs
    // to supplier 901 and the third has 2 of 2 invoiced.
    renglon(pedido("00", "00000040", QDate(2024, 3, 6)), "A2", "D", 1, 0, 10);
    renglon(pedido("P1", "00000041", QDate(2024, 3, 2), "901"), "A2", "D", 1, 0, 10);
    renglon(pedido("P1", "00000042", QDate(2024, 3, 3)), "A2", "D", 2, 2, 10);
    data::ClientDataSet lista(m_datos.BDActual);
    // Read once and used for both openings of the list, so the order that disappears the second
    // time does so because of the links stored in between.
    const TFacturaImportacion factura = LeerFacturaImportacion(m_datos.BDActual, m_factura);
    AbrirPedidosImportables(lista, 1, factura);
    EXPECT_EQ(Columna(lista, "DOCUMENTO"), (QStringList{"0000000010", "0000000011"}));
    EXPECT_EQ(Columna(lista, "PROVEEDOR"), (QStringList{"PROVEEDOR", "PROVEEDOR"}));
    // Once its lines are in the invoice an order is not offered again.
    ASSERT_FALSE(importar(filtro("00", "00000010")).rechazo);
    AbrirPedidosImportables(lista, 1, factura);
    EXPECT_EQ(Columna(lista, "DOCUMENTO"), QStringList{"0000000011"});

    TImportarArt dialogo(m_global, m_motor, *m_compras);
    dialogo.Preparar(m_factura);
    dialogo.show();
    // The answer has to be in place before the key is pressed, because the key click returns only
    // after the selector has been answered.
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"),
                     {true, {{QStringLiteral("codigo"), QStringLiteral("0000000011")}}});
    QTest::keyClick(dialogo.EdNumero, Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().back().kind, interaction::Call::Kind::Modal);
    EXPECT_EQ(m_ui.calls().back().arguments.value(QStringLiteral("titulo")).toString(),
              QStringLiteral("Pedidos de Compra   "));
    // The selector answers one code, "0000000011"; the dialog splits it into the prefix "00" and
    // the number "00000011".
    EXPECT_EQ(dialogo.Edprefijo->text(), QStringLiteral("00"));
    EXPECT_EQ(dialogo.EdNumero->text(), QStringLiteral("00000011"));
}

// The check list of one order: every line listed in fixed widths; the ticked ones written, but not
// one with nothing pending nor one already in the invoice.
TEST_F(ImportarArt, LaListaDelPedidoSaltaLoFacturadoYLoYaVinculado) {
    const QVariant pedido12 = pedido("00", "00000012", QDate(2024, 3, 2));
    // The three lines cover the three outcomes: 6 - 1 = 5 pending and free to import, 4 - 4 = 0
    // pending, and 7 pending but linked to the invoice further down.
    const QVariant pendiente = renglon(pedido12, "A1", "D", 6, 1, 50);
    renglon(pedido12, "A2", "D", 4, 4, 10);
    const QVariant vinculada = renglon(pedido12, "A2", "D", 7, 0, 20);
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIALCOM SET REFERENCIA = 'REF-1' WHERE CODIGO = 'A1'"));
    // The third line is in the invoice already.
    const QVariant propia = m_datos.BDActual.scalar(
        QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, CANLISTA, CANMAT) SELECT ?, MATID, 7, 7 FROM "
                       "MATERIALCOM WHERE CODIGO = 'A2' RETURNING DEKARDEXID"),
        {m_factura});
    // This PEDIDOID is all that marks the third line as taken: its REMTOTFAC is still 0, so by
    // quantity alone it would count as pending.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID) VALUES (?, ?)"),
                             {propia, vinculada});
    const int antes = filas("DEKARDEX");

    TImpArtxPed lista(m_global, m_motor);
    lista.Preparar(m_factura, pedido12);
    ASSERT_EQ(lista.lstArticulos->count(), 3);
    const QString primero = lista.lstArticulos->item(0)->text();
    // The columns are 16, 30, 42, 10, 10 and 15 characters wide. Both quantities show the 6
    // ordered, not the 5 still pending, and the order line's id comes last.
    EXPECT_EQ(primero, QStringLiteral("A1").leftJustified(16) + QStringLiteral("REF-1").leftJustified(30) +
                           QStringLiteral("SILLA").leftJustified(42) + QStringLiteral("      6.00      6.00") +
                           pendiente.toString().rightJustified(15));
    // The id is recovered from the text of the row alone, so the row's layout and this function
    // have to change together.
    EXPECT_EQ(IdItemLineaPedido(primero), pendiente);
    // The dialog has not been shown yet, so isVisible() would be false for every label; isHidden()
    // tells whether this one was hidden on purpose.
    EXPECT_TRUE(lista.lblSerial->isHidden());
    for (int i = 0; i < 3; ++i)
        lista.lstArticulos->item(i)->setCheckState(Qt::Checked);
    lista.show();
    lista.BtnAceptar->click();
    EXPECT_FALSE(lista.isVisible());
    // All three are ticked, so the two that are missing were skipped by the dialog and not left
    // out by the user.
    EXPECT_EQ(lista.Insertadas(), 1);
    EXPECT_EQ(filas("DEKARDEX"), antes + 1);
    EXPECT_DOUBLE_EQ(importada(pendiente, "CANMAT").toDouble(), 5);
    // 50 plus 19 percent VAT is 59.5 a unit, times the 5 imported units: 297.5.
    EXPECT_DOUBLE_EQ(importada(pendiente, "PARCVTA").toDouble(), 5 * 59.5);
    // The order line was stored without an observation; the invoice line gets the article's text
    // "SILLA", the one the list shows.
    EXPECT_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT OBSMAT FROM DEKARDEXSELF WHERE PEDIDOID = ?"), {pendiente}),
        QVariant(QStringLiteral("SILLA")));
    EXPECT_EQ(lista.lstArticulos->count(), 0);
    const QStringList progreso = m_ui.progress();
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_TRUE(progreso.front().contains(QStringLiteral("Insertado Pedido"))) << progreso.front().toStdString();
    // Progress runs over the ticked lines, skipped ones included: it reaches 3 of 3 although one
    // line was inserted.
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress 3/3"))) << progreso.join(u'|').toStdString();
    EXPECT_EQ(auditoria().last(), auditoriaImportacion());
}

// The chosen lines' path: the order is looked up in the branch and must not be dated after the
// invoice; the check list's answer closes the dialog.
TEST_F(ImportarArt, ElegirLineasDeUnPedido) {
    renglon(pedido("00", "00000030", QDate(2024, 3, 6)), "A2", "D", 1, 0, 10);
    TImportarArt dialogo(m_global, m_motor, *m_compras);
    const struct {
        const char* numero;
        const char* mensaje;
    } rechazos[] = {{"00000030", "Fecha de Documento Posterior a la Compra."},
                    {"00000099", "Documento no Existe o no está Asentado."}};
    // Only the number is typed; the prefix "00" comes from Preparar, called anew for each case.
    for (const auto& c : rechazos) {
        SCOPED_TRACE(c.numero);
        m_ui.clearCalls();
        dialogo.Preparar(m_factura);
        dialogo.show();
        dialogo.EdNumero->setText(QString::fromLatin1(c.numero));
        dialogo.BtnArticulo->click();
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(dialogo.focusWidget(), dialogo.EdNumero);
        EXPECT_TRUE(dialogo.isVisible());
    }
    m_ui.clearCalls();
    dialogo.EdNumero->setText(QStringLiteral("00000011"));
    // Stands in for the check list: accepted, with one line reported as inserted. Nothing is
    // written; only what the dialog does with the answer is under test.
    m_ui.answerModal(QStringLiteral("TImpArtxPed"), {true, {{QStringLiteral("insertadas"), 1}}});
    dialogo.BtnArticulo->click();
    // One call in all means that the check list was opened and no message was shown beside it.
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls().front().name, QStringLiteral("TImpArtxPed"));
    // The dialog passes the order's id, which it must have looked up from the prefix and number
    // typed.
    EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("pedido")), m_pedido11);
    EXPECT_FALSE(dialogo.isVisible());
}

// The invoice window's button: a posted invoice and a user without the right to insert purchases
// are refused before the dialog opens.
TEST_F(ImportarArt, ElBotonDeLaVentanaRechazaLaFacturaAsentadaYSinDerecho) {
    TGLobalAC globalAC{m_global};
    TCompras ventana(m_global, globalAC, m_motor, *m_compras);
    ventana.resize(1024, 700);
    MostrarActiva(ventana);
    // The first case has the right and the second is not posted, so each refusal can come from one
    // cause only; the third removes both.
    const struct {
        bool asentada, derecho;
        const char* mensaje;
    } casos[] = {{true, true, "Factura de Compra Asentada. No puede importar Artículos."},
                 {false, false, "Operación de Insertar Compras No Válida para el Usuario"},
                 {false, true, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.asentada << c.derecho);
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE KARDEX SET FECASENTAD = ? WHERE KARDEXID = ?"),
            {c.asentada ? QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) : QVariant(), m_factura});
        // The right is taken from everyone and given back to user 7 where the case asks for it, so
        // no case inherits it from the one before.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '341'"));
        if (c.derecho)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '341')"));
        m_ui.clearCalls();
        // An answer is queued only where the dialog should open. It is a cancelled one, so the
        // line count at the end of the loop must not change in this case either.
        if (!c.mensaje)
            m_ui.answerModal(QStringLiteral("TImportarArt"), {false, {}});
        ventana.BtnImportar->click();
        if (c.mensaje) {
            EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(m_ui.calls().size(), 1u) << "no dialog";
        } else {
            ASSERT_EQ(m_ui.calls().size(), 1u);
            EXPECT_EQ(m_ui.calls().front().name, QStringLiteral("TImportarArt"));
            EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("kardexid")), m_factura);
        }
        EXPECT_EQ(filas("DEKARDEX"), m_lineasAntes);
    }
    EXPECT_EQ(ventana.BtnImportar->text(), QStringLiteral("Importar Artículos de Documentos"));
}

// The interaction double with the real import dialog registered: it is shown modally as the program
// shows it, every other call answered by the double.
class ServicioConImportacion : public interaction::ScriptedService {
public:
    // Empty until the test registers a dialog; a name not found here falls through to the scripted
    // answers.
    interaction::ModalWindows ventanas;
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments = {}) override {
        return ventanas.contains(name) ? ventanas.show(name, arguments)
                                       : interaction::ScriptedService::showModal(name, arguments);
    }
};

// A posted order imported into the invoice through the widgets: the window's button opens the
// dialog, the prefix and the order's number are typed and "&Aceptar" is clicked; the window's line
// grid then shows the order's two pending lines, and nothing was said.
TEST_F(ImportarArt, UnPedidoSeImportaEnLaFacturaPorLosControlesDeSuVentana) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '341') "
                                            "MATCHING (USUID, CODIGO)"));
    ServicioConImportacion servicio;
    // Declared after the service it refers to, so it is destroyed first and never outlives it.
    interaction::ScopedService alcance(servicio);
    RegistrarImportarArt(servicio.ventanas, m_global, m_motor, *m_compras);
    TGLobalAC globalAC{m_global};
    TCompras ventana(m_global, globalAC, m_motor, *m_compras);
    ventana.resize(1024, 700);
    MostrarActiva(ventana);
    ventana.VerDocumento();
    // The grid starts empty, so the two rows seen at the end come from this import.
    ASSERT_EQ(ventana.DBGdDatosDe->model()->rowCount(), 0);
    bool tecleado = false;
    // Clicking the button blocks inside the modal dialog's own event loop. The timer is therefore
    // set beforehand and fires within that loop, when the dialog is already open.
    QTimer::singleShot(0, &ventana, [&] {
        auto* d = qobject_cast<TImportarArt*>(servicio.ventanas.dialog(QStringLiteral("TImportarArt")));
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        d->Edprefijo->setFocus();
        // The field already holds "00"; without selecting it the typed text would be added to it
        // instead of replacing it.
        d->Edprefijo->selectAll();
        QTest::keyClicks(d->Edprefijo, QStringLiteral("00"));
        d->EdNumero->setFocus();
        QTest::keyClicks(d->EdNumero, QStringLiteral("00000010"));
        tecleado = true;
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
        // Still open means the import was refused. Closing it here ends the modal loop, so the
        // test goes on to fail in its checks instead of hanging.
        if (d->isVisible())
            d->reject();
    });
    QTest::mouseClick(ventana.BtnImportar, Qt::LeftButton);
    // An assertion that fails inside the lambda leaves only the lambda; this flag shows that the
    // typing really took place.
    ASSERT_TRUE(tecleado);
    EXPECT_EQ(servicio.messageTexts(), QStringList());
    EXPECT_EQ(importadas(), (QStringList{Importada(m_linea10a, "3", "3"), Importada(m_linea10b, "3", "3")}));
    const QAbstractItemModel* lineas = ventana.DBGdDatosDe->model();
    ASSERT_EQ(lineas->rowCount(), 2);
    // Each row as "article:quantity", as its grid shows them.
    QStringList mostradas;
    for (int fila = 0; fila < 2; ++fila) {
        QString codigo, cantidad;
        // Columns are found by their title, so reordering the grid does not break the test, while
        // renaming one of these two headings does.
        for (int c = 0; c < lineas->columnCount(); ++c) {
            const QString titulo = lineas->headerData(c, Qt::Horizontal).toString();
            const QString texto = lineas->index(fila, c).data().toString().trimmed();
            if (titulo == QStringLiteral("Cód. Artículo"))
                codigo = texto;
            else if (titulo == QStringLiteral("Cantidad"))
                cantidad = texto;
        }
        mostradas << codigo + u':' + cantidad;
    }
    // Equal rows are right here: both order lines are of A2, with 3 - 0 and 5 - 2 pending.
    EXPECT_EQ(mostradas, (QStringList{"A2:3", "A2:3"}));
    EXPECT_FALSE(ventana.ModoLista());
}

TEST_F(ImportarArt, LosDialogosSeMuestranEnterosEnSuTamanoPorOmision) {
    // Cost centres are switched on so that their check box takes its place in the walk with Return
    // below.
    m_global.ManejaCentros = true;
    TImportarArt dialogo(m_global, m_motor, *m_compras);
    dialogo.Preparar(m_factura);
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.focusWidget(), dialogo.Edprefijo);
    EXPECT_EQ(dialogo.Edprefijo->text(), QStringLiteral("00"));
    // Return walks the fields to the cost centre's box and on to "&Aceptar".
    for (QWidget* siguiente : std::initializer_list<QWidget*>{dialogo.EdNumero, dialogo.Edfechaini, dialogo.EdFechafin,
                                                              dialogo.chkReeCenCost, dialogo.BtnAceptar}) {
        // The key goes to whichever widget has the focus in the application, so each step starts
        // where the last one ended. This needs an active window, which is why the dialog is shown
        // through MostrarActiva.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), siguiente);
    }
    // The picture is for looking at by eye; the test does not check the result of saving it.
    dialogo.grab().save(QStringLiteral("/tmp/importar_art.png"));
    TImpArtxPed lista(m_global, m_motor);
    lista.Preparar(m_factura, m_pedido10);
    MostrarActiva(lista);
    lista.grab().save(QStringLiteral("/tmp/imp_artx_ped.png"));
    EXPECT_EQ(lista.lstArticulos->count(), 2);
}

} // namespace
