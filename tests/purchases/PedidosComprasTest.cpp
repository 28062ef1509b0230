// The record rules of the purchase order on a real company database, through the view's boxes and
// the interaction double.
#include "tests/purchases/PedidoPrueba.h"

#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"

#include <functional>

namespace {

// Checks the purchase order from both ends: what a refused save says and leaves behind, and what
// an accepted one stores. A test fills the header or line dataset and the view's boxes, calls
// grabar, borrar or a method of TDatosPedidos, then compares the notices, the focused box, the
// dataset state and rows read straight from the tables. The two derived fixtures add a shared
// refusal routine for lines and a stored order with an event log. GoogleTest builds the fixture
// anew for each test, so the row counts and audit lists start from zero every time.
class PedidosComprasTest : public PedidoPrueba {};

// Each case takes the valid order that nuevo() builds and spoils one thing in it, so the notice
// can be tied to one rule. The whole notice list is compared, which means that a second message
// from another rule would fail the case as well.
TEST_F(PedidosComprasTest, CadaRechazoDeLaCabeceraDiceSuMensajeEnfocaSuCajaYNoGrabaNada) {
    const struct {
        const char* mensaje;
        const char* caja;
        std::function<void()> danar;
    } casos[] = {
        {"Debe asignar un prefijo al Pedido de Compra", "EdCodPrefijo",
         [this] { pedido().setValue(u"CODPREFIJO", QVariant()); }},
        {"Prefijo de Pedido de Compra NO ES VALIDO!!!", "EdCodPrefijo",
         [this] { pedido().setValue(u"CODPREFIJO", QStringLiteral("ZZ")); }},
        {"Debe asignar un Número al Pedido de Compra", "EdCampo1", [this] { pedido().setValue(u"NUMERO", QString()); }},
        {"Debe asignar una Fecha al Pedido de Compra", "EdFecha", [this] { pedido().setValue(u"FECHA", QVariant()); }},
        {"Debe asignar el Centro de Costo a la Compra", "edCentro",
         [this] {
             // The cost centre cases need this switch on. With it off, the other cases never
             // depend on edCentro, although nuevo() fills that box with "00".
             m_global.ManejaCentros = true;
             caja("edCentro", "");
         }},
        {"Centro de Costo No. ZZ no existe", "edCentro",
         [this] {
             m_global.ManejaCentros = true;
             caja("edCentro", "ZZ");
         }},
        {"Fecha no Corresponde al Periodo Actual", "EdFecha",
         [this] { pedido().setValue(u"FECHA", QDateTime(QDate(2024, 4, 1), QTime(0, 0))); }},
        {"Fecha no Corresponde al Año Fiscal de la Empresa", "EdFecha",
         [this] { pedido().setValue(u"FECHA", QDateTime(QDate(2023, 3, 1), QTime(0, 0))); }},
        {"Proveedor NO EXISTE!!!", "EdNitTer", [this] { caja("EdNitTer", "999"); }},
        {"El Tercero INACTIVO se Encuentra Inactivo", "EdNitTer", [this] { caja("EdNitTer", "902"); }},
        {"Vendedor NO EXISTE!!!", "EdNitTer2", [this] { caja("EdNitTer2", "999"); }},
        {"El Tercero INACTIVO se Encuentra Inactivo", "EdNitTer2", [this] { caja("EdNitTer2", "902"); }},
        {"Debe asignar la Fecha de Vencimiento", "DBFecVen",
         [this] { pedido().setValue(u"FORMAPAGO", QStringLiteral("CR")); }},
        {"Banco NO EXISTE!!!", "EdBanco", [this] { caja("EdBanco", "ZZ"); }},
        {"Tipo de Ica NO EXISTE!!!", "DBCODICA", [this] { caja("DBCODICA", "ZZ"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // m_global outlives the iteration, so the switch a cost centre case turned on has to go
        // off again before the next order is built.
        m_global.ManejaCentros = false;
        m_ui.clearCalls();
        nuevo();
        // The damage must come after nuevo(), which writes the same fields and boxes and would put
        // the good values back.
        c.danar();
        grabar(pedido());
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.caja));
        EXPECT_EQ(pedido().state(), data::State::Insert) << "the record stays as typed";
        EXPECT_EQ(filas("KARDEX"), 0);
        // No counter row exists before the first accepted save, so a count of 0 shows that a
        // refused order does not even create one.
        EXPECT_EQ(filas("CONSECUTIVO"), 0);
        // The refused record is still in Insert; cancelling it lets the next case begin from a new
        // one.
        pedido().cancel();
    }
    // Checked once after the loop, because an audit row written by any of the refused saves would
    // still be there.
    EXPECT_TRUE(auditoria().isEmpty());
}

// A new order proposes "00" for its supplier and receiver, and for its bank only where the
// company has a bank "00": a code that does not exist is never proposed.
TEST_F(PedidosComprasTest, UnPedidoNuevoSoloProponeUnBancoQueExiste) {
    // The order false, then true matters: the bank inserted in the second round stays in the
    // database, so the round without it has to run first.
    for (const bool existe : {false, true}) {
        SCOPED_TRACE(existe);
        if (existe)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO BANCO (CODIGO, NOMBRE) VALUES ('00', 'CAJA')"));
        // A bare insert() is used here because nuevo() would overwrite the three boxes with its
        // own codes and hide what was proposed.
        pedido().insert();
        EXPECT_EQ(m_vista.text(QStringLiteral("EdNitTer")), QStringLiteral("00"));
        EXPECT_EQ(m_vista.text(QStringLiteral("EdNitTer2")), QStringLiteral("00"));
        EXPECT_EQ(m_vista.text(QStringLiteral("EdBanco")), existe ? QStringLiteral("00") : QString());
        pedido().cancel();
    }
}

// Follows one accepted save into the tables it touches: the header in KARDEX, the reference in
// KARDEXSELF, the counter and the audit. The audit text joins prefix and number, so prefix 00 and
// number 00000001 read as 0000000001.
TEST_F(PedidosComprasTest, UnPedidoNuevoGuardaSusIdsSuReferenciaYSuAuditoria) {
    // With cost centres in use, "00" has to pass the same check that refuses an empty box and
    // "ZZ".
    m_global.ManejaCentros = true;
    nuevo();
    caja("edCentro", "00");
    caja("DBCODICA", "I1");
    caja("Edpedido", "ref-7");
    grabar(pedido());
    ASSERT_EQ(filas("KARDEX"), 1) << avisos().join(u'|').toStdString();
    const QVariant id = pedido().value(u"KARDEXID");
    EXPECT_EQ(kardex(id, "CODCOMP").toString(), QStringLiteral("PC"));
    // The period comes from the date when the working month is an ordinary one: 5 March gives
    // "03".
    EXPECT_EQ(kardex(id, "PERIODO").toString(), QStringLiteral("03"));
    EXPECT_FALSE(kardex(id, "TIPOICA2ID").isNull());
    EXPECT_FALSE(kardex(id, "BCOID").isNull());
    EXPECT_EQ(kardex(id, "USUARIO").toString().trimmed(), QStringLiteral("ANA"));
    // The reference is typed as "ref-7" and stored in capitals, in the companion table and not in
    // KARDEX itself.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT PEDIDO FROM KARDEXSELF WHERE KARDEXID = ?"), {id}),
              QVariant(QStringLiteral("REF-7")));
    EXPECT_EQ(pedido().value(u"pedido").toString(), QStringLiteral("REF-7")) << "the list reads the reference";
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Pedido de Compra No. 0000000001")});
    EXPECT_EQ(contadorPedidos(), QStringLiteral("00000001"));
}

// Working month "13" takes a December date and stores period 12, but refuses 5 March. Month "00"
// takes both dates tried, even one of 2019 with fiscal year 2024, and stores "00". Month "03"
// still accepts the last day of March.
TEST_F(PedidosComprasTest, ElMesDeTrabajoDecideElPeriodoYLasFechasExigidas) {
    const struct {
        const char* mes;
        QDate fecha;
        const char* periodo; // empty: refused
    } casos[] = {
        {"13", QDate(2024, 12, 20), "12"}, {"13", QDate(2024, 3, 5), ""},    {"00", QDate(2024, 7, 1), "00"},
        {"00", QDate(2019, 1, 1), "00"},   {"03", QDate(2024, 3, 31), "03"},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + " " + c.fecha.toString().toStdString());
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        m_ui.clearCalls();
        // Pads the running number to eight digits, so the third case gets 00000003. It advances
        // for the refused case too, which keeps each number distinct for the lookup in KARDEX
        // below.
        const QString n = QStringLiteral("%1").arg(++numero, 8, 10, QLatin1Char('0'));
        nuevo(n);
        pedido().setValue(u"FECHA", QDateTime(c.fecha, QTime(0, 0)));
        grabar(pedido());
        // An empty expected period marks a refusal: its first character is the terminating zero.
        if (*c.periodo == 0) {
            EXPECT_EQ(avisos(), QStringList{QStringLiteral("Fecha no Corresponde al Periodo Actual")});
            pedido().cancel();
            continue;
        }
        ASSERT_EQ(pedido().state(), data::State::Browse) << avisos().join(u'|').toStdString();
        // The list keeps the month it was opened on: the order is looked for in the table.
        EXPECT_EQ(
            m_datos.BDActual.scalar(QStringLiteral("SELECT PERIODO FROM KARDEX WHERE NUMERO = ?"), {n}).toString(),
            QString::fromLatin1(c.periodo));
    }
}

// The number typed on a new invoice and on a new order is kept, and the document's counter only
// moves forward to it, from one table.
TEST_F(PedidosComprasTest, ElNumeroTecleadoSeConservaYElContadorSoloAvanza) {
    // The counter stands at 10 before each case. 11 and 15 move it to themselves, while 5 leaves
    // it at 10. The unpadded "9" must leave it too, which takes a comparison by value: as text,
    // "9" would sort after "00000010".
    const struct {
        const char* numero;
        const char* contador;
    } casos[] = {{"00000011", "00000011"}, {"00000015", "00000015"}, {"00000005", "00000010"}, {"9", "00000010"}};
    for (const bool esPedido : {false, true}) {
        SCOPED_TRACE(esPedido ? "pedido" : "factura");
        for (const auto& c : casos) {
            SCOPED_TRACE(c.numero);
            // Invoices and orders share KARDEX, and the same four numbers are used for both, so
            // each case starts with the table emptied.
            m_datos.BDActual.execute(QStringLiteral("DELETE FROM KARDEX"));
            // Firebird's UPDATE OR INSERT sets the counter to 10 whether or not its row exists
            // yet, undoing the advance of the case before. Orders count under PC and invoices
            // under FC, both with prefix 00.
            m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, "
                                                    "CONSECUTIVO) VALUES (?, '00', '00000010') MATCHING (DOCUMENTO, "
                                                    "CODPREFIJO)"),
                                     {esPedido ? QStringLiteral("PC") : QStringLiteral("FC")});
            if (esPedido) {
                // Asking for the next number gives 10 + 1 without using it up: in the case of
                // number 5 the counter is still 10 after the save.
                EXPECT_EQ(m_pedidos->NumeroSiguiente(QStringLiteral("00")), QStringLiteral("00000011"));
                nuevo(QString::fromLatin1(c.numero));
            } else {
                // The rows were deleted by SQL behind the dataset, so the invoice list is opened
                // again before a new invoice is begun.
                m_compras->AbrirCompras(TPeriodo{2024, 3}, {});
                nueva(QString::fromLatin1(c.numero));
            }
            data::ClientDataSet& ds = esPedido ? pedido() : cabecera();
            grabar(ds);
            ASSERT_EQ(ds.state(), data::State::Browse) << avisos().join(u'|').toStdString();
            const QString numero = ds.value(u"NUMERO").toString();
            // The invoice's number is compared without surrounding blanks, the order's exactly as
            // the dataset holds it: "9" must come back as "9", neither padded nor filled with
            // zeros.
            EXPECT_EQ(esPedido ? numero : numero.trimmed(), QString::fromLatin1(c.numero))
                << "the typed number is kept";
            EXPECT_EQ(esPedido ? contadorPedidos() : consecutivo(), QString::fromLatin1(c.contador));
        }
    }
}

// A repeated number must fail as a whole. The state around the save is arranged so that a partial
// write to the header, the reference, the counter or the audit would be visible.
TEST_F(PedidosComprasTest, UnNumeroRepetidoNoDejaCabeceraNiContadorNiAuditoria) {
    guardado(QStringLiteral("00000004"));
    const QStringList antes = auditoria();
    // Winds the counter back below the number about to be repeated. If the refused save of 4 moved
    // it forward, it would read 4 and not 2; left at 4, it could not show the difference.
    m_datos.BDActual.execute(QStringLiteral("UPDATE CONSECUTIVO SET CONSECUTIVO = '00000002' WHERE DOCUMENTO = 'PC'"));
    m_ui.clearCalls();
    nuevo(QStringLiteral("00000004"));
    // Gives the refused save a reference to write. The first order had an empty box and left no
    // KARDEXSELF row, so the expected count stays 0.
    caja("Edpedido", "OTRO");
    grabar(pedido());
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Número de Pedido de Compra YA EXISTE !!!")});
    EXPECT_EQ(pedido().state(), data::State::Insert);
    EXPECT_EQ(filas("KARDEX"), 1);
    EXPECT_EQ(filas("KARDEXSELF"), 0) << "the reference is written with the header or not at all";
    EXPECT_EQ(contadorPedidos(), QStringLiteral("00000002"));
    EXPECT_EQ(auditoria(), antes);
}

// Both documents are stored before either is edited, so each edit below is the first one its
// dataset makes after an insert, with the other document's save or edit in between.
TEST_F(PedidosComprasTest, LaPrimeraEdicionTrasInsertarEditaElPedidoYLaFactura) {
    nueva();
    grabar(cabecera());
    ASSERT_EQ(cabecera().state(), data::State::Browse);
    guardado(QStringLiteral("00000001"));
    editar(pedido());
    EXPECT_EQ(pedido().state(), data::State::Edit) << "the first edit of the order works";
    pedido().cancel();
    editar(cabecera());
    EXPECT_EQ(cabecera().state(), data::State::Edit) << "the first edit of the invoice works";
    cabecera().cancel();
}

TEST_F(PedidosComprasTest, UnaEdicionGuardadaEscribeSusFilasDeCambio) {
    guardado();
    editar(pedido());
    ASSERT_EQ(pedido().state(), data::State::Edit);
    pedido().setValue(u"NUMERO", QStringLiteral("00000002"));
    pedido().setValue(u"FORMAPAGO", QStringLiteral("CR"));
    // Needed by the change to CR on the line above: a credit order without a due date is refused.
    pedido().setValue(u"FECVENCE", QDateTime(QDate(2024, 4, 5), QTime(0, 0)));
    caja("EdNitTer", "903");
    caja("Edpedido", "R2");
    grabar(pedido());
    ASSERT_EQ(pedido().state(), data::State::Browse) << avisos().join(u'|').toStdString();
    // One save gives a general row and one row for each change of number, supplier and payment
    // form. The general row carries the new number, the change rows the old one. The new reference
    // adds no row of its own.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Insertar Pedido de Compra No. 0000000001"),
                                        QStringLiteral("Editar Pedido de Compra No. 0000000002"),
                                        QStringLiteral("Cambia Número del Pedido de Compra de 00000001 a 00000002"),
                                        QStringLiteral("Cambia Cliente del Pedido Compras No. 00000001 de nit 900 a "
                                                       "nit 903"),
                                        QStringLiteral("Cambia Forma de Pago del Pedido de Compras No. 00000001 de "
                                                       "CO a nit CR")}));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT PEDIDO FROM KARDEXSELF")), QVariant(QStringLiteral("R2")));
    editar(pedido());
    pedido().cancel();
    EXPECT_EQ(auditoria().size(), 5) << "an edit begun and cancelled writes nothing";
}

// The refusals of a line, of an invoice and of an order, from one table: each message where the
// document refuses the line (none where it takes it), the box it focuses and nothing stored.
class RechazosLinea : public PedidoPrueba {
protected:
    // One row describes the same fault for both documents. A nullptr message makes probar return
    // at once for that document, so nothing is asserted there.
    struct TCaso {
        const char* factura; // the invoice's message; nullptr where the case is not the invoice's
        const char* pedido;  // the order's
        const char* caja;
        // Takes the line dataset as an argument so that one function can spoil an invoice line or
        // an order line.
        std::function<void(data::ClientDataSet& linea)> danar;
    };
    // A line of 2 A1 begun on the document, the case's fault made, and the save as the navigator
    // presses it.
    void probar(const TCaso& c, bool esPedido) {
        const char* mensaje = esPedido ? c.pedido : c.factura;
        if (!mensaje)
            return;
        SCOPED_TRACE(esPedido ? "pedido" : "factura");
        m_ui.clearCalls();
        if (esPedido)
            renglon("A1", 2, 1000);
        else
            linea("A1", 2, 100);
        // Invoice and order lines live in separate datasets but in the same table, DEKARDEX, so
        // the count of 0 below serves both.
        data::ClientDataSet& ds = esPedido ? renglones() : lineas();
        // Runs after the line has been filled with good values, so the case's fault is the last
        // thing written before the save.
        c.danar(ds);
        grabar(ds);
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(mensaje)});
        EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.caja));
        EXPECT_EQ(ds.state(), data::State::Insert);
        EXPECT_EQ(filas("DEKARDEX"), 0);
        // Drops the refused line, which is still in Insert, before the next case begins another
        // one.
        ds.cancel();
    }
};

TEST_F(RechazosLinea, CadaRechazoDeUnaLineaDiceSuMensajeYEnfocaSuCaja) {
    // Both headers are stored first, because a line is begun on the current document and both
    // kinds are tried in the loop.
    guardada();
    guardado();
    // Builds the damage function for a given price; the value is captured by copy, so it stays
    // valid after this call returns.
    const auto precio = [](double v) { return [v](data::ClientDataSet& l) { l.setValue(u"PRECIOLISTA", v); }; };
    const auto cantidad = [](double v) { return [v](data::ClientDataSet& l) { l.setValue(u"CANLISTA", v); }; };
    // The documents differ at zero: an order refuses a price or quantity of 0, while an invoice
    // refuses only negative ones. A price of -3 is refused by both, each with its own text.
    const TCaso casos[] = {
        {"Debe asignar el Código del Artículo", "Debe asignar el Código del Artículo", "EdArticulo",
         [this](data::ClientDataSet&) { caja("EdArticulo", ""); }},
        {"El Artículo No. ZZ no existe", "El Artículo No. ZZ no existe", "EdArticulo",
         [this](data::ClientDataSet&) { caja("EdArticulo", "ZZ"); }},
        {"Artículo Inactivo. No permite Movimientos ", nullptr, "EdArticulo",
         [this](data::ClientDataSet&) { caja("EdArticulo", "A3"); }},
        {"El articulo no tiene factor para unidad mayor", "El articulo no tiene factor para unidad mayor", "cmbTipund",
         [this](data::ClientDataSet& l) {
             // The fault needs both parts: article A2 and the unit "M". The message names the
             // missing factor for the larger unit.
             caja("EdArticulo", "A2");
             l.setValue(u"TIPUND", QStringLiteral("M"));
         }},
        {"El Valor Unitario del Artículo no debe ser menor a 0", "El Valor Unitario del Artículo debe ser mayor a 0",
         "DBVrUnidad", precio(-3)},
        {nullptr, "El Valor Unitario del Artículo debe ser mayor a 0", "DBVrUnidad", precio(0)},
        {"La cantidad del Artículo no debe ser menor a 0", nullptr, "DBCantidad", cantidad(-1)},
        {nullptr, "La cantidad del Artículo debe ser mayor a 0", "DBCantidad", cantidad(0)},
        {"No existe un tipo de iva con porcentaje 16", "No existe un tipo de iva con porcentaje 16", "edPorcIva",
         [this](data::ClientDataSet&) { caja("edPorcIva", "16"); }},
        {"No existe un tipo de impuesto al consumo con porcentaje 8", nullptr, "edPorcICO",
         [this](data::ClientDataSet&) { caja("edPorcICO", "8"); }},
        // A blank box is no tax; without a rate 0 the message names the 0 looked for.
        {"No existe un tipo de impuesto al consumo con porcentaje 0", nullptr, "edPorcICO",
         [this](data::ClientDataSet&) {
             // This change stays in the database after the case. Rows added below it would run
             // without a rate 0, and the end of the test has to restore that rate before it saves
             // an invoice line.
             m_datos.BDActual.execute(QStringLiteral("UPDATE TIPOICO SET PORCICO = 4"));
             caja("edPorcICO", "");
         }},
    };
    for (const TCaso& c : casos) {
        // Either message may be nullptr, but not both, so the trace takes whichever the row has.
        SCOPED_TRACE(c.factura ? c.factura : c.pedido);
        probar(c, false);
        probar(c, true);
    }
    // Zero price and quantity are accepted on an invoice.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TIPOICO SET PORCICO = 0"));
    // The invoice's side of the zero rule: price and quantity are both 0 and the line is stored.
    linea("A1", 0, 0);
    grabar(lineas());
    EXPECT_EQ(filas("DEKARDEX"), 1);
}

TEST_F(PedidosComprasTest, UnaLineaSinPrecioAunPasaYLosTotalesDelPedidoSeRecalculan) {
    const QVariant id = guardado();
    renglon("A1", 2, 1000);
    // The price is emptied after renglon() has run CalcularLinea, so the line already holds 2 x
    // 1000 = 2000 and its VAT of 380. Unlike a price of 0, an empty one is not refused.
    renglones().setValue(u"PRECIOLISTA", QVariant());
    grabar(renglones());
    EXPECT_EQ(avisos(), QStringList()) << "an empty price passes the price step";
    ASSERT_EQ(filas("DEKARDEX"), 1);
    renglon("A1", 3, 1000);
    grabar(renglones());
    ASSERT_EQ(filas("DEKARDEX"), 2) << avisos().join(u'|').toStdString();
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(PRIORIDAD) FROM DEKARDEX")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT SUM(REMTOTFAC) FROM DEKARDEX")).toDouble(), 0.0);
    // The first line keeps the amounts its chain gave before the price was emptied.
    EXPECT_DOUBLE_EQ(kardex(id, "VRBASE").toDouble(), 5000.0);
    // VAT is 19% of both lines: 380 on 2000 plus 570 on 3000. With the base of 5000 the total is
    // 5950.
    EXPECT_DOUBLE_EQ(kardex(id, "VRIVA").toDouble(), 950.0);
    EXPECT_DOUBLE_EQ(pedido().value(u"VRTOTAL").toDouble(), 5950.0) << "the header shows the totals";
    // mid(1) skips the audit row of the order itself and leaves one row for each line.
    EXPECT_EQ(auditoria().mid(1),
              (QStringList{QStringLiteral("Insertar Artículo en Pedido de Compra No. 0000000001"),
                           QStringLiteral("Insertar Artículo en Pedido de Compra No. 0000000001")}));
}

// Saving a line clears PEDIDOID in its companion row but keeps the row and its other data, here
// the note in OBSMAT.
TEST_F(PedidosComprasTest, GuardarUnaLineaDelPedidoQuitaElEnlaceDeSuFilaCompanera) {
    guardado();
    renglon("A1", 2, 1000);
    grabar(renglones());
    const QVariant linea = renglones().value(u"DEKARDEXID");
    // The companion row is written by SQL and the line linked to itself, just to have a PEDIDOID
    // that the save can clear.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID, OBSMAT) VALUES (?, ?, "
                                            "'NOTA')"),
                             {linea, linea});
    editar(renglones());
    renglones().setValue(u"CANLISTA", 4.0);
    // The article and VAT rate are checked from the boxes, so the edit fills them again before
    // saving.
    caja("EdArticulo", "A1");
    caja("edPorcIva", "19");
    grabar(renglones());
    EXPECT_EQ(avisos(), QStringList());
    EXPECT_TRUE(m_datos.BDActual.scalar(QStringLiteral("SELECT PEDIDOID FROM DEKARDEXSELF")).isNull());
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT OBSMAT FROM DEKARDEXSELF")).toString(),
              QStringLiteral("NOTA"));
    // The edit text has no blank after "No.", unlike the insert text, and the comparison is exact.
    EXPECT_EQ(auditoria().last(), QStringLiteral("Editar Artículo en Pedido de Compra No.0000000001"));
}

TEST_F(PedidosComprasTest, BorrarElPedidoSeLlevaSusLineas) {
    guardado();
    renglon("A1", 2, 1000);
    grabar(renglones());
    // The answer has to be in place before borrar() asks for confirmation. No leaves the header
    // alone; Yes then removes it together with its line.
    m_ui.answer(interaction::Result::No);
    borrar(pedido());
    EXPECT_EQ(filas("KARDEX"), 1);
    m_ui.answer(interaction::Result::Yes);
    borrar(pedido());
    EXPECT_EQ(filas("KARDEX"), 0);
    EXPECT_EQ(filas("DEKARDEX"), 0);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Borrar Pedido de Compra No. 0000000001"));
}

// Posting is set by SQL and the list re-read, so these refusals depend on the stored date and not
// on Asentar having run.
TEST_F(PedidosComprasTest, UnPedidoAsentadoRechazaSusCambiosYLosDeSusLineas) {
    const QVariant id = guardado();
    EXPECT_FALSE(m_motor.PedidoAsentado());
    marcarAsentado(id);
    EXPECT_TRUE(m_motor.PedidoAsentado()) << "read from the dataset";
    const struct {
        bool linea;
        TAccionDocumento accion;
        const char* mensaje;
    } casos[] = {
        {false, TAccionDocumento::Editar, "Pedido de Compra asentado. No se puede modificar."},
        {false, TAccionDocumento::Borrar, "Pedido de Compra asentado. No se puede Borrar"},
        {true, TAccionDocumento::Insertar, "Pedido de Compra asentado. No se pueden insertar artículos."},
        {true, TAccionDocumento::Editar, "Pedido de Compra asentado. No puede modificar el artículo."},
        {true, TAccionDocumento::Borrar, "Pedido de Compra asentado. No puede eliminar el artículo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        // Chooses the line or header check for the action; each must return false and give its own
        // message.
        EXPECT_FALSE(c.linea ? m_pedidos->PermiteLinea(c.accion) : m_pedidos->PermiteCabecera(c.accion));
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
    }
    m_ui.clearCalls();
    // Inserting a header starts another order, so the posted one that is current does not stand in
    // its way.
    EXPECT_TRUE(m_pedidos->PermiteCabecera(TAccionDocumento::Insertar));
}

// Tries a missing right first, then the inventory block. The order is of March: block period "04"
// refuses it, while "03" leaves it open, so the blocked periods are those before the one named.
TEST_F(PedidosComprasTest, LosDerechosYElBloqueoDeInventarioRechazanLosCambios) {
    guardado();
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '362'"));
    EXPECT_FALSE(m_pedidos->PermiteCabecera(TAccionDocumento::Editar));
    EXPECT_EQ(avisos(),
              QStringList{QStringLiteral("Operación de Modificar Pedidos de Compra No Válida para el Usuario")});
    m_ui.clearCalls();
    m_global.PeriodoBloqueoInventario = QStringLiteral("04");
    EXPECT_FALSE(m_pedidos->PermiteCabecera(TAccionDocumento::Borrar));
    EXPECT_FALSE(m_pedidos->PermiteLinea(TAccionDocumento::Insertar));
    EXPECT_FALSE(m_pedidos->PermiteCabecera(TAccionDocumento::Insertar)) << "a new order takes the working month";
    // Three copies of the same text, one for each refused call since the notices were cleared.
    EXPECT_EQ(avisos(), QStringList(3, QStringLiteral("Operación no Válida. Periodo bloqueado en Inventario.")));
    m_ui.clearCalls();
    m_global.PeriodoBloqueoInventario = QStringLiteral("03");
    EXPECT_TRUE(m_pedidos->PermiteLinea(TAccionDocumento::Insertar));
    EXPECT_EQ(avisos(), QStringList());
}

// An order with one line of 2 A1, stored and current.
class PedidoConLinea : public PedidoPrueba {
protected:
    // The event executor is installed after the order and its line are saved, so the log begins
    // with the action under test. Clearing the calls does the same for the notices.
    void SetUp() override {
        PedidoPrueba::SetUp();
        m_id = guardado();
        renglon("A1", 2, 1000);
        grabar(renglones());
        m_global.AsignarEjecutorEventos([this](const QString& nombre) {
            // Logs the event with its parameter before deciding on a refusal, so a refused event
            // still appears in m_eventos.
            m_eventos << nombre + u'=' + m_global.Parametro1;
            if (nombre == m_rechaza)
                m_global.Retorno = QStringLiteral("N");
            return true;
        });
        m_ui.clearCalls();
    }
    // The order's line is the first one stored, so it has the lowest id even after a test adds an
    // invoice line.
    QVariant lineaPedido() { return m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(DEKARDEXID) FROM DEKARDEX")); }

    QVariant m_id;
    QStringList m_eventos;
    // Name of the event to answer with "N"; a test sets it before calling Asentar or Reversar.
    QString m_rechaza;
};

// Each action runs two events with the order's id: the plain name first, then the one ending in
// DES.
TEST_F(PedidoConLinea, AsentarYReversarCorrenSusEventosYEscribenSuAuditoria) {
    const QString id = m_id.toString();
    ASSERT_TRUE(m_pedidos->Asentar()) << avisos().join(u'|').toStdString();
    EXPECT_FALSE(kardex(m_id, "FECASENTAD").isNull());
    EXPECT_FALSE(pedido().value(u"FECASENTAD").isNull()) << "the list shows it posted";
    EXPECT_EQ(m_eventos, (QStringList{u"ASEN_PEDC=" + id, u"ASEN_PEDCDES=" + id}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Asentar Pedido de Compra No. 0000000001"));
    // Empties the log so that the next comparison sees the events of the reversal alone.
    m_eventos.clear();
    ASSERT_TRUE(m_pedidos->Reversar()) << avisos().join(u'|').toStdString();
    EXPECT_TRUE(kardex(m_id, "FECASENTAD").isNull());
    EXPECT_EQ(m_eventos, (QStringList{u"REVE_PEDC=" + id, u"REVE_PEDCDES=" + id}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Reversar Pedido de Compra No. 0000000001"));
    // Both notices are still listed because nothing cleared them in between. They show prefix and
    // number apart, while the audit joins them.
    EXPECT_EQ(avisos(), (QStringList{QStringLiteral("Pedido de Compra No. 00 00000001 asentado."),
                                     QStringLiteral("Pedido de Compra No. 00 00000001 reversado.")}));
    EXPECT_EQ(m_ui.messages().back().kind, interaction::MessageKind::Information);
}

TEST_F(PedidoConLinea, UnEventoPrevioQueDiceNoDetieneLaAccion) {
    m_rechaza = QStringLiteral("ASEN_PEDC");
    EXPECT_FALSE(m_pedidos->Asentar());
    EXPECT_TRUE(kardex(m_id, "FECASENTAD").isNull());
    // Only the first event ran: its "N" stopped the posting before the date was written and before
    // the second event.
    EXPECT_EQ(m_eventos.size(), 1);
    EXPECT_EQ(avisos(), QStringList()) << "the event's refusal says nothing of the window's own";
    // Moves the refusal to the reversal. The executor never sets Retorno back, so the posting
    // below would be refused if the earlier "N" carried over.
    m_rechaza = QStringLiteral("REVE_PEDC");
    ASSERT_TRUE(m_pedidos->Asentar());
    EXPECT_FALSE(m_pedidos->Reversar());
    EXPECT_FALSE(kardex(m_id, "FECASENTAD").isNull());
}

// Covers the four ways in which the stored row and the list can agree or differ. Where both
// already show the requested state, the message says so; where only the stored row does, it names
// another user.
TEST_F(PedidoConLinea, OtroUsuarioQueAsentoOReversoAntesSeNombra) {
    const struct {
        bool reversar;
        bool enBase, enLista;
        const char* mensaje;
    } casos[] = {
        {false, true, true, "Pedido de Compra ASENTADO!!!"},
        {false, true, false, "Pedido de Compra Asentado por otro Usuario"},
        {true, false, true, "Pedido de Compra Reversado por otro Usuario"},
        {true, false, false, "Pedido de Compra YA REVERSADO!!!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The list read the row as it was; another workstation changed it afterwards.
        marcarAsentado(m_id, c.enLista);
        // Changes the row without refreshing, so the list keeps the state marcarAsentado gave it.
        // In the second case the table is posted and the list is not.
        m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = ? WHERE KARDEXID = ?"),
                                 {c.enBase ? QVariant(QDateTime(QDate(2024, 3, 10), QTime(0, 0))) : QVariant(), m_id});
        m_ui.clearCalls();
        EXPECT_FALSE(c.reversar ? m_pedidos->Reversar() : m_pedidos->Asentar());
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(pedido().value(u"FECASENTAD").isNull(), !c.enBase) << "the list reads the row again";
    }
    EXPECT_TRUE(m_eventos.isEmpty());
}

// Tries three obstacles to a reversal in turn, removing each before the next so that every refusal
// has one cause. The order stays posted throughout.
TEST_F(PedidoConLinea, NoSeReversaUnPedidoFacturadoNiUnoAnuladoNiSinDerecho) {
    ASSERT_TRUE(m_pedidos->Asentar());
    // An invoice line, of a pending invoice, that names the order's line.
    nueva(QStringLiteral("00000077"));
    grabar(cabecera());
    linea("A1", 1, 1000);
    grabar(lineas());
    // The invoice line was stored last, so it has the highest id.
    const QVariant factura = m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(DEKARDEXID) FROM DEKARDEX"));
    // This link is what makes the order count as invoiced: PEDIDOID on the invoice line's
    // companion row names the order's line. The invoice itself need not be posted.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID) VALUES (?, ?)"),
                             {factura, lineaPedido()});
    m_ui.clearCalls();
    m_eventos.clear();
    EXPECT_FALSE(m_pedidos->Reversar());
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Pedido Ya Facturado No Se puede Reversar.")});
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Information);
    // Without the link the order is no longer invoiced, so the next refusal comes from the
    // cancellation date.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEKARDEXSELF"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECANULADO = FECHA WHERE KARDEXID = ?"), {m_id});
    m_ui.clearCalls();
    EXPECT_FALSE(m_pedidos->Reversar());
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Factura ya Anulada!!!")});
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECANULADO = NULL"));
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '368'"));
    m_ui.clearCalls();
    EXPECT_FALSE(m_pedidos->Reversar());
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos().front().startsWith(QStringLiteral("Operación de "))) << avisos().front().toStdString();
    EXPECT_TRUE(m_eventos.isEmpty());
    EXPECT_FALSE(kardex(m_id, "FECASENTAD").isNull());
}

// Closing is held in FECEMI alone: today's date when closed, NULL when open. The listed columns
// are read before and after to show that closing leaves them untouched.
TEST_F(PedidoConLinea, CerrarYAbrirCambianSoloFecemiConSuAuditoria) {
    const QStringList columnas{QStringLiteral("FECASENTAD"), QStringLiteral("OBSERV"), QStringLiteral("TOTAL"),
                               QStringLiteral("FECANULADO")};
    QVariantList antes;
    for (const QString& c : columnas)
        antes << kardex(m_id, c.toLatin1().constData());
    EXPECT_FALSE(m_pedidos->Cerrado());
    m_pedidos->CerrarAbrir();
    EXPECT_EQ(kardex(m_id, "FECEMI").toDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(m_pedidos->Cerrado());
    QVariantList despues;
    for (const QString& c : columnas)
        despues << kardex(m_id, c.toLatin1().constData());
    EXPECT_EQ(despues, antes);
    // The same call switches both ways; on a closed order it empties FECEMI again.
    m_pedidos->CerrarAbrir();
    EXPECT_TRUE(kardex(m_id, "FECEMI").isNull());
    EXPECT_EQ(auditoria().mid(auditoria().size() - 2),
              (QStringList{QStringLiteral("Cerrar Pedido de Compra No. 0000000001"),
                           QStringLiteral("Abrir Pedido de Compra No. 0000000001")}));
    EXPECT_TRUE(m_pedidos->Asentar()) << "a closed order can still be posted";
}

// A pending order returns before any question is asked. On a posted one, the answer is trimmed,
// stripped of line breaks and cut to 240 characters.
TEST_F(PedidoConLinea, LasObservacionesSoloSeReemplazanEnUnPedidoAsentado) {
    const QStringList antes = auditoria();
    m_pedidos->ReemplazarObservaciones();
    EXPECT_TRUE(m_ui.calls().empty()) << "a pending order asks nothing";
    EXPECT_EQ(auditoria(), antes);
    ASSERT_TRUE(m_pedidos->Asentar());
    // The line break goes without leaving a blank, so the text begins with 9 + 9 = 18 characters
    // of words, and 222 of the 300 X fill it up to 240.
    m_ui.answerText(QString(QStringLiteral("  LINEA UNO\r\nLINEA DOS") + QString(300, u'X') + QStringLiteral("  ")));
    m_pedidos->ReemplazarObservaciones();
    const QString guardada = kardex(m_id, "OBSERV").toString();
    EXPECT_EQ(guardada.size(), 240);
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("LINEA UNOLINEA DOSX"))) << guardada.toStdString();
    EXPECT_EQ(auditoria().last(), QStringLiteral("Cambia Observaciones del Pedido de Compra No. 0000000001"));
    // Blanks alone trim down to nothing, which counts as no answer and keeps the stored text.
    m_ui.answerText(QStringLiteral("   "));
    m_pedidos->ReemplazarObservaciones();
    EXPECT_EQ(kardex(m_id, "OBSERV").toString(), guardada) << "an empty answer changes nothing";
}

} // namespace
