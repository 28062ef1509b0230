// The purchase order window and its dialogs, driven as the user drives them, on a real company
// database.
#include "purchases/U_EstaRemisionEntra.h"
#include "purchases/U_ObsDetPedComp.h"
#include "purchases/U_ObservacionesPedido.h"
#include "purchases/U_PedidosCompras.h"

#include "app/U_Rutas.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "tests/purchases/Digitar.h"
#include "tests/purchases/PedidoPrueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// The window as the user sees it, saved as a picture in the test's folder (and where
// BIENOR_CAPTURA names a folder, there too).
void CapturaPedido(QWidget& v, const testsupport::TempFolder& carpeta, const QString& nombre) {
    // Pending layout and paint events run first, so the picture shows the window as it stands
    // after the last step and not half laid out.
    QApplication::processEvents();
    v.grab().save(carpeta.file(nombre));
    // The second copy is written only when the variable is set and not empty. The results of both
    // saves are ignored, so a picture that cannot be written does not fail the test.
    if (const QByteArray destino = qgetenv("BIENOR_CAPTURA"); !destino.isEmpty())
        v.grab().save(QString::fromLocal8Bit(destino) + u'/' + nombre);
}

// Fixture for tests that drive the order window. The window is not built in SetUp but at the first
// call of ventana(), so a test can store orders, change settings or reopen the list beforehand and
// have the window open on that state.
class PedidosVentana : public PedidoPrueba {
protected:
    // The window was built on m_global and *m_pedidos, so it goes first, before the base fixture
    // takes down its own state.
    void TearDown() override {
        m_ventana.reset();
        PedidoPrueba::TearDown();
    }
    // Builds and shows the window once; later calls in the same test return the same one. Data
    // changed by SQL after the first call needs a refresh or a new search before the window shows
    // it.
    TPedidosCompras& ventana() {
        if (!m_ventana) {
            m_ventana = std::make_unique<TPedidosCompras>(m_global, *m_pedidos);
            MostrarActiva(*m_ventana);
        }
        return *m_ventana;
    }
    // An order stored through the rules, with a line of 2 A1 at 1000 and one of 3 A2 at 500.
    QVariant conLineas(const QString& numero = QStringLiteral("00000001"), const QDate& fecha = QDate(2024, 3, 5)) {
        nuevo(numero);
        pedido().setValue(u"FECHA", QDateTime(fecha, QTime(0, 0)));
        // The header is stored before its KARDEXID is read and before any line is entered, so the
        // lines have a saved order to belong to.
        grabar(pedido());
        const QVariant id = pedido().value(u"KARDEXID");
        renglon("A1", 2, 1000);
        grabar(renglones());
        renglon("A2", 3, 500);
        grabar(renglones());
        // A notice raised by the rules while the order is being prepared fails here, not later in
        // a check that has nothing to do with it.
        EXPECT_EQ(avisos(), QStringList());
        return id;
    }

    std::unique_ptr<TPedidosCompras> m_ventana;
};

TEST_F(PedidosVentana, SeAbreMaximizadaConSuListaYSuRegistroEnteros) {
    conLineas();
    TPedidosCompras& v = ventana();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Pedidos de Compras"));
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(v.DBGdDatos->model()->rowCount(), 1);
    CapturaPedido(v, m_folder, QStringLiteral("pedidos-lista.png"));
    // The window is checked twice, here as a list and below as a record, because each mode shows
    // controls that the other hides.
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TPedidosCompras")), QStringList());
    // Return on the grid leaves list mode and opens the current order. The ASSERT that follows
    // stops the test if it did not, since the remaining checks read the boxes of the record.
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    ASSERT_FALSE(v.ModoLista());
    EXPECT_EQ(v.Proveedor.Caja->text(), QStringLiteral("900"));
    EXPECT_EQ(v.Proveedor.Etiqueta->text(), QStringLiteral("PROVEEDOR"));
    EXPECT_EQ(v.Banco.Caja->text(), QStringLiteral("B1"));
    EXPECT_EQ(v.cmbFormapago->currentText(), QStringLiteral("Contado"));
    EXPECT_FALSE(v.pnanulado->isVisible());
    CapturaPedido(v, m_folder, QStringLiteral("pedidos-registro.png"));
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TPedidosCompras")), QStringList());
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(PedidosVentana, BajoLaListaSeVenLasObservacionesDelPedidoActual) {
    const QVariant primero = conLineas(QStringLiteral("00000001"));
    const QVariant segundo = conLineas(QStringLiteral("00000002"));
    // The text goes straight into the table, past the dataset, and only the second order gets it.
    // The first stays without one, so the box under the list must change from empty to filled as
    // the row changes.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET OBSERV = 'ENTREGAR EN BODEGA' WHERE KARDEXID = ?"),
                             {segundo});
    TPedidosCompras& v = ventana();
    // The refresh brings in the text written by SQL. The cursor is then put on the first order, so
    // that one press of Down lands on the second.
    pedido().refresh();
    ASSERT_TRUE(pedido().locate(QStringLiteral("KARDEXID"), {primero}));
    EXPECT_TRUE(v.pnObservLista->isVisible());
    EXPECT_EQ(v.DBObservLista->toPlainText(), QString());
    QTest::keyClick(v.DBGdDatos, Qt::Key_Down);
    ASSERT_EQ(pedido().value(u"KARDEXID"), segundo);
    EXPECT_EQ(v.DBObservLista->toPlainText(), QStringLiteral("ENTREGAR EN BODEGA"));
    EXPECT_TRUE(v.DBObservLista->isReadOnly());
    CapturaPedido(v, m_folder, QStringLiteral("pedidos-lista-observaciones.png"));
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TPedidosCompras")), QStringList());
    // The strip belongs to the list: the document shows its own box, and the strip comes back
    // with the list.
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    ASSERT_FALSE(v.ModoLista());
    EXPECT_FALSE(v.pnObservLista->isVisible());
    EXPECT_EQ(v.DBObservaciones->toPlainText(), QStringLiteral("ENTREGAR EN BODEGA"));
    v.btnLista->click();
    ASSERT_TRUE(v.ModoLista());
    EXPECT_TRUE(v.pnObservLista->isVisible());
    EXPECT_EQ(v.DBObservLista->toPlainText(), QStringLiteral("ENTREGAR EN BODEGA"));
}

TEST_F(PedidosVentana, LaListaConservaSuMesTrasUnCambioDePeriodo) {
    conLineas(QStringLiteral("00000001"));
    // An order of April, as the April list stores it.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, "
                                            "CLIENTE, FECHA, PERIODO) SELECT 1, 'PC', '00000002', '00', 1, 1, "
                                            "MIN(TERID), '2024-04-02', '04' FROM TERCEROS"));
    TPedidosCompras& v = ventana();
    ASSERT_EQ(Columna(pedido(), "NUMERO"), QStringList{QStringLiteral("00000001")});
    // The working month changes with the window already open on March. If the search took the
    // month from here, the April order 00000002 would come up instead of 00000001.
    m_global.MesTrabajo = QStringLiteral("04");
    v.EdBuscar->setText(QStringLiteral("*"));
    v.bbtnBuscar->click();
    EXPECT_EQ(Columna(pedido(), "NUMERO"), QStringList{QStringLiteral("00000001")})
        << "the list keeps the month it was made in";
}

TEST_F(PedidosVentana, UnUsuarioAtadoAUnPrefijoSoloVeYCreaElSuyo) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
    conLineas(QStringLiteral("00000001"));
    // There is no WHERE because the table holds just one order at this point. This has to run
    // before the second conLineas, or both orders would move to prefix 01 and the filter would
    // have nothing to leave out.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET CODPREFIJO = '01', NUMERO = '00000007'"));
    conLineas(QStringLiteral("00000002"));
    // The counter for prefix 01 stands at 00000007, the number given to the moved order, so the
    // insert further down must propose 00000008.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES "
                                            "('PC', '01', '00000007')"));
    // This setting ties the user to prefix 01. The list is opened again afterwards so that it is
    // filtered by it.
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_ANA"), QStringLiteral("01"));
    m_pedidos->AbrirPedidos();
    TPedidosCompras& v = ventana();
    EXPECT_EQ(Columna(pedido(), "CODPREFIJO"), QStringList{QStringLiteral("01")});
    EXPECT_FALSE(v.EdCodPrefijo->isEnabled());
    v.DBNavigator->btnClick(ui::NavigateButton::Insert);
    ASSERT_EQ(pedido().state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(pedido().value(u"CODPREFIJO").toString(), QStringLiteral("01"));
    EXPECT_EQ(pedido().value(u"NUMERO").toString(), QStringLiteral("00000008"));
    EXPECT_FALSE(v.EdCodPrefijo->isEnabled());
    // The prefix box is filled and disabled, so typing starts at the next box, the number.
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    // The insert was only opened to look at its proposed values; it is cancelled so that no
    // half-entered order is left pending at teardown.
    pedido().cancel();
}

TEST_F(PedidosVentana, UnaFechaDeSoloUnDiaBuscaEseDiaDelMesDeTrabajo) {
    conLineas(QStringLiteral("00000001"), QDate(2024, 3, 5));
    conLineas(QStringLiteral("00000002"), QDate(2024, 3, 6));
    TPedidosCompras& v = ventana();
    v.cboxBuscar->setCurrentIndex(2);
    // In Qt, setCurrentIndex does not emit activated, which is reserved for a choice made by the
    // user. The signal is sent by hand so that whatever the window does on such a choice also runs
    // here.
    Q_EMIT v.cboxBuscar->activated(2);
    // A bare 5 is completed with the working month and year to 5 March 2024. That matches 00000001
    // and leaves out 00000002, dated the 6th.
    v.EdBuscar->setText(QStringLiteral("5"));
    v.bbtnBuscar->click();
    EXPECT_EQ(Columna(pedido(), "NUMERO"), QStringList{QStringLiteral("00000001")});
    // No order is dated the 9th, so the search must give its notice and keep the list of the
    // search before, not an empty one.
    v.EdBuscar->setText(QStringLiteral("9"));
    v.bbtnBuscar->click();
    EXPECT_EQ(m_ui.messageTexts().last(), QStringLiteral("Pedido de Compra no Encontrado!!!"));
    EXPECT_EQ(Columna(pedido(), "NUMERO"), QStringList{QStringLiteral("00000001")}) << "the previous list comes back";
}

TEST_F(PedidosVentana, UnBloqueoDeInventarioRechazaLosCambiosDeCabeceraYLineas) {
    conLineas();
    TPedidosCompras& v = ventana();
    // The lock is set at period 04 while the order is dated in March, so a lock also covers
    // periods before its own.
    m_global.PeriodoBloqueoInventario = QStringLiteral("04");
    // Earlier messages are dropped because the check at the end expects exactly two, one from the
    // refused header edit and one from the refused line insert.
    m_ui.clearCalls();
    v.DBNavigator->btnClick(ui::NavigateButton::Edit);
    EXPECT_EQ(pedido().state(), data::State::Browse);
    // The line navigator is used from the open record, so the list is left first. The header edit
    // before it was tried from the list itself.
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    v.DBNavigatorDe->btnClick(ui::NavigateButton::Insert);
    EXPECT_EQ(renglones().state(), data::State::Browse);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList(2, QStringLiteral("Operación no Válida. Periodo bloqueado en Inventario.")));
}

TEST_F(PedidosVentana, F2AsientaDesdeLaListaYF3Reversa) {
    const QVariant id = conLineas();
    TPedidosCompras& v = ventana();
    v.DBGdDatos->setFocus();
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    // FECASENTAD tells the two states apart: it holds a date once the order is posted and is null
    // again after the reversal. It is read from the stored order, not from the screen.
    EXPECT_FALSE(kardex(id, "FECASENTAD").isNull()) << m_ui.messageTexts().join(u'|').toStdString();
    v.DBGdDatos->setFocus();
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_TRUE(kardex(id, "FECASENTAD").isNull()) << m_ui.messageTexts().join(u'|').toStdString();
}

// Each code box of the order takes at most what its column holds in the structure.
TEST_F(PedidosVentana, CadaCajaDeCodigoTomaElAnchoDeSuColumna) {
    TPedidosCompras& v = ventana();
    const struct {
        const char* caja;
        int ancho; // TERCEROS.NIT, BANCO.CODIGO, TIPOICA2.CODICA, CENTROS.CODCEN, MATERIALCOM.CODIGO
    } casos[] = {{"EdNitTer", 13}, {"EdNitTer2", 13}, {"EdBanco", 5},
                 {"DBCODICA", 6},  {"edCentro", 2},   {"EdArticulo", 15}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        // findChild looks up the object name and gives null when no line edit has it, so renaming
        // one of these boxes breaks the test. The ASSERT then ends the whole test, not just this
        // case.
        auto* caja = v.findChild<QLineEdit*>(QString::fromLatin1(c.caja));
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->maxLength(), c.ancho);
        // Fifty digits are longer than any of the widths. The box must cut them to its own limit,
        // so edCentro, with a width of 2, keeps 99.
        caja->setText(QString(50, u'9'));
        EXPECT_EQ(caja->text(), QString(c.ancho, u'9')) << "a code put or pasted into the box is cut too";
    }
}

// Fixture for printing. Paths point at the test's folder, where a layout exists only if the test
// copies it, and the company and branch get names that can be looked for in the printed text.
class PedidosImpresion : public PedidosVentana {
protected:
    void SetUp() override {
        PedidosVentana::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        // UPDATE OR INSERT with MATCHING works whether or not branch 1 is already there, so this
        // does not depend on what the base fixture stored.
        m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO SUCURSAL (SUCID, NOMSUC, CIUDAD) VALUES (1, "
                                                "'PRINCIPAL', 'TUNJA') MATCHING (SUCID)"));
    }
    VistaPdf m_vistaPdf{m_folder.file(QStringLiteral("vista.pdf"))};
    // Declared after m_vistaPdf on purpose: members are destroyed in reverse order, so the scope
    // ends while the service it refers to still exists. While it lasts, messages arrive at
    // m_vistaPdf, and these tests read them there instead of in m_ui.
    interaction::ScopedService m_alcance{m_vistaPdf};
};

TEST_F(PedidosImpresion, SoloUnPedidoAsentadoSeImprimeConLasObservacionesBajoSusLineas) {
    const QVariant id = conLineas();
    // The supplier's own bank, which the print names.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROSSELF (TERID, BCOID) SELECT t.TERID, b.BCOID FROM "
                                            "TERCEROS t, BANCO b WHERE t.NIT = '900'"));
    // The highest DEKARDEXID belongs to the line stored last, the one of A2, so the observation
    // hangs from the second line of the order.
    GuardarObservacionLinea(m_datos.BDActual,
                            m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(DEKARDEXID) FROM "
                                                                   "DEKARDEX")),
                            QStringLiteral("ENTREGAR EN BODEGA NORTE"));
    TPedidosCompras& v = ventana();
    // Printing is tried three times, with one obstacle removed each time: a pending order is
    // refused, a posted one without its layout file reports the missing file, and with the file in
    // place it prints.
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("Debe asentar el Pedido")});
    marcarAsentado(id);
    m_vistaPdf.clearCalls();
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(),
              QStringList{QStringLiteral("No se encuentra el archivo RepAF_PedCompras.fr3")});
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_PedCompras.fr3"),
                            m_folder.file(QStringLiteral("RepAF_PedCompras.fr3"))));
    v.btnImprimir->click();
    // One text in total also shows that the two refused attempts printed nothing, and it makes the
    // front() below valid.
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    const QString& texto = m_vistaPdf.m_textos.front();
    for (const char* esperado : {"PEDIDO DE COMPRA", "00000001", "MUNICIPIO DE PRUEBA", "PROVEEDOR", "RECIBE", "SILLA",
                                 "MESA", "TUNJA", "PRINCIPAL", "BANCO UNO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Exactly one occurrence: the note must not be repeated under the other line.
    EXPECT_EQ(texto.count(QStringLiteral("ENTREGAR EN BODEGA NORTE")), 1);
    // Positions in the extracted text stand for the printing order. indexOf gives -1 for a missing
    // word, which would let the first comparison pass without SILLA; the search for each word
    // above rules that out.
    const qsizetype silla = texto.indexOf(QStringLiteral("SILLA")), mesa = texto.indexOf(QStringLiteral("MESA")),
                    nota = texto.indexOf(QStringLiteral("ENTREGAR"));
    EXPECT_LT(silla, mesa);
    EXPECT_LT(mesa, nota) << "the observation prints under its own line, the second";
}

// An order entered from the list's insert: the header typed box by box and saved with the check
// button, a line typed and saved, then posted, printed and reversed with the window's buttons.
TEST_F(PedidosImpresion, UnPedidoSeDigitaGrabaAsientaImprimeYReversaDesdeLaVentana) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_PedCompras.fr3"),
                            m_folder.file(QStringLiteral("RepAF_PedCompras.fr3"))));
    // Working today, so that the date the insert proposes is taken as it is.
    const QDate hoy = QDate::currentDate();
    // The month is padded to two digits, as in 03 for March, the form used for periods elsewhere
    // in these tests.
    m_global.MesTrabajo = QString::number(hoy.month()).rightJustified(2, u'0');
    m_global.AnoFiscal = hoy.year();
    m_global.AnoTrabajo = QString::number(hoy.year());
    // The list keeps the period it was opened with, so it is opened again after the change and
    // before the window is built.
    m_pedidos->AbrirPedidos();
    TPedidosCompras& v = ventana();
    QTest::mouseClick(v.DBNavigator->button(ui::NavigateButton::Insert), Qt::LeftButton);
    ASSERT_EQ(pedido().state(), data::State::Insert) << m_vistaPdf.messageTexts().join(u'|').toStdString();
    Digitar(v.EdCodPrefijo, QStringLiteral("00"));
    EXPECT_EQ(v.EdCampo1->text().trimmed(), QStringLiteral("001")) << "the prefix proposes the number";
    // Return accepts the proposed date without typing one.
    QTest::keyClick(v.EdFecha, Qt::Key_Return);
    Digitar(v.Proveedor.Caja, QStringLiteral("900"));
    EXPECT_EQ(v.Proveedor.Etiqueta->text(), QStringLiteral("PROVEEDOR"));
    Digitar(v.Vendedor.Caja, QStringLiteral("901"));
    Digitar(v.Banco.Caja, QStringLiteral("B1"));
    // These two rates, 2.5 and 15, feed the withholdings checked after the line is saved.
    Digitar(v.DBRFte, QStringLiteral("2.5"));
    Digitar(v.DBRIva, QStringLiteral("15"));
    QTest::mouseClick(v.DBNavigator->button(ui::NavigateButton::Post), Qt::LeftButton);
    ASSERT_EQ(pedido().state(), data::State::Browse) << m_vistaPdf.messageTexts().join(u'|').toStdString();
    const QVariant id = pedido().value(u"KARDEXID");
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(kardex(id, "NUMERO").toString().trimmed(), QStringLiteral("001"));

    QTest::mouseClick(v.DBNavigatorDe->button(ui::NavigateButton::Insert), Qt::LeftButton);
    ASSERT_EQ(renglones().state(), data::State::Insert) << m_vistaPdf.messageTexts().join(u'|').toStdString();
    Digitar(v.Articulo.Caja, QStringLiteral("A1"));
    Digitar(v.DBCantidad, QStringLiteral("2"));
    Digitar(v.DBDcto, QStringLiteral("0"));
    Digitar(v.DBVrUnidad, QStringLiteral("1000"));
    Digitar(v.edPorcIva, QStringLiteral("19"));
    // No Post button is pressed for the line: finishing the last box, the VAT rate, saves it, and
    // the dataset is back in Browse.
    ASSERT_EQ(renglones().state(), data::State::Browse) << m_vistaPdf.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList());
    // 2 x 1000 with 19 % VAT: base 2000, VAT 380, withholdings 50 and 57.
    const struct {
        const char* campo;
        double valor;
    } totales[] = {{"VRBASE", 2000}, {"VRIVA", 380}, {"VRRFTE", 50}, {"VRRIVA", 57}, {"TOTAL", 2273}};
    // The totals are read from the stored header, so they must have been worked out when the line
    // was saved. Income withholding is 2.5 % of 2000 = 50, VAT withholding is 15 % of 380 = 57,
    // and the total is 2000 + 380 - 50 - 57 = 2273.
    for (const auto& t : totales)
        EXPECT_DOUBLE_EQ(kardex(id, t.campo).toDouble(), t.valor) << t.campo;

    v.btnAsentar->click();
    EXPECT_FALSE(kardex(id, "FECASENTAD").isNull()) << m_vistaPdf.messageTexts().join(u'|').toStdString();
    v.btnImprimir->click();
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    for (const char* esperado : {"PEDIDO DE COMPRA", "001", "PROVEEDOR", "SILLA", "2,000.00"})
        EXPECT_TRUE(m_vistaPdf.m_textos.front().contains(QString::fromUtf8(esperado)))
            << esperado << "\n"
            << m_vistaPdf.m_textos.front().toStdString();
    // Reversing comes after printing because only a posted order prints. It must leave FECASENTAD
    // null again.
    v.btnReversar->click();
    EXPECT_TRUE(kardex(id, "FECASENTAD").isNull()) << m_vistaPdf.messageTexts().join(u'|').toStdString();
}

// Fixture for the dialog that edits the observation of one line. It stores an order with a single
// A1 line and the code AB, whose text has a space at each end so that the tests can see it
// trimmed.
class ObservacionLinea : public PedidoPrueba {
protected:
    void SetUp() override {
        PedidoPrueba::SetUp();
        guardado();
        renglon("A1", 2, 1000);
        grabar(renglones());
        m_linea = renglones().value(u"DEKARDEXID");
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO OBSART (CODIGO, OBSERV) VALUES ('AB', ' ENTREGA URGENTE ')"));
        m_dialogo = std::make_unique<TObsDetPedComp>(m_global);
    }
    // An empty date stands for a pending document that can be edited; any other makes the dialog
    // read-only. It may be called again on the same dialog, which then loads the stored text anew.
    void preparar(const QString& asentada = {}) {
        m_dialogo->Preparar({{QStringLiteral("dekardexid"), m_linea},
                             {QStringLiteral("fecasentad"), asentada},
                             {QStringLiteral("documento"), QStringLiteral("Compra")},
                             {QStringLiteral("titulo"), QStringLiteral("SILLA")},
                             {QStringLiteral("solo_lectura"), !asentada.isEmpty()}});
        MostrarActiva(*m_dialogo);
    }
    QVariant m_linea;
    std::unique_ptr<TObsDetPedComp> m_dialogo;
};

TEST_F(ObservacionLinea, EnvuelveEnTreintaYCincoOEnElAjuste) {
    const struct {
        const char* ajuste;
        int ancho;
    } casos[] = {{"", 35}, {"50", 50}, {"abc", 35}, {"0", 35}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ajuste);
        // The setting is changed before preparar(), and the dialog is the same one for all cases,
        // so the width has to be taken afresh each time it is prepared. An empty value, a word or
        // a zero falls back to 35.
        m_global.GrabaVariable(QStringLiteral("GNUMCAROBS"), QString::fromLatin1(c.ajuste));
        preparar();
        EXPECT_EQ(m_dialogo->EdObserva->lineWrapColumnOrWidth(), c.ancho);
        EXPECT_EQ(m_dialogo->EdObserva->lineWrapMode(), QTextEdit::FixedColumnWidth);
        EXPECT_EQ(m_dialogo->windowTitle(), QStringLiteral("SILLA"));
        m_dialogo->hide();
    }
}

TEST_F(ObservacionLinea, UnCodigoEnMinusculasSeExpandeEnTodasPartesSinTocarElPortapapeles) {
    preparar();
    // A known text is left in the clipboard so that an expansion done by copy and paste would show
    // up as a change.
    QApplication::clipboard()->setText(QStringLiteral("LO DEL USUARIO"));
    QTest::keyClicks(m_dialogo->EdObserva, QStringLiteral(".ab Y "));
    QTest::keyClick(m_dialogo->EdObserva, Qt::Key_Return);
    QTest::keyClicks(m_dialogo->EdObserva, QStringLiteral(".ab"));
    // This last dot triggers the expansion, and it replaces every .ab in the text, not just the
    // one at the cursor. The line break typed with Return is dropped, so both pieces end up on one
    // line.
    QTest::keyClicks(m_dialogo->EdObserva, QStringLiteral("."));
    EXPECT_EQ(m_dialogo->EdObserva->toPlainText(), QStringLiteral("ENTREGA URGENTE Y ENTREGA URGENTE"));
    EXPECT_EQ(m_dialogo->EdObserva->textCursor().position(), m_dialogo->EdObserva->toPlainText().size());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("LO DEL USUARIO"));
    // There is no code xy, so its closing dot is kept as ordinary text and nothing is replaced.
    QTest::keyClicks(m_dialogo->EdObserva, QStringLiteral(" FIN.xy."));
    EXPECT_TRUE(m_dialogo->EdObserva->toPlainText().endsWith(QStringLiteral(" FIN.xy.")))
        << "an unknown code types the dot";
}

TEST_F(ObservacionLinea, LaPrimeraVezInsertaLaSegundaActualizaYAsentadaSeRechaza) {
    preparar();
    // The quotes check that the text reaches the table unchanged and does not break the statement
    // that stores it.
    m_dialogo->EdObserva->setPlainText(QStringLiteral("PRIMERA 'CON' COMILLAS"));
    m_dialogo->BtnAceptar->click();
    EXPECT_FALSE(m_dialogo->isVisible());
    EXPECT_EQ(LeerObservacionLinea(m_datos.BDActual, m_linea), QStringLiteral("PRIMERA 'CON' COMILLAS"));
    preparar();
    EXPECT_EQ(m_dialogo->EdObserva->toPlainText(), QStringLiteral("PRIMERA 'CON' COMILLAS"));
    m_dialogo->EdObserva->setPlainText(QStringLiteral("SEGUNDA\nLINEA"));
    m_dialogo->BtnAceptar->click();
    EXPECT_EQ(LeerObservacionLinea(m_datos.BDActual, m_linea), QStringLiteral("SEGUNDA\nLINEA"));
    // Still one row after two saves: the second updated the row that the first had inserted.
    EXPECT_EQ(filas("DEKARDEXSELF"), 1);
    // A date in this argument marks the document as posted. Accepting must then give the notice
    // and stay open, and cancelling must leave the second text stored.
    preparar(QStringLiteral("10/03/2024"));
    EXPECT_TRUE(m_dialogo->EdObserva->isReadOnly());
    m_dialogo->BtnAceptar->click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Compra Asentada. No se puede modificar.")});
    EXPECT_TRUE(m_dialogo->isVisible()) << "the dialog stays open";
    m_dialogo->BtnCancelar->click();
    EXPECT_EQ(LeerObservacionLinea(m_datos.BDActual, m_linea), QStringLiteral("SEGUNDA\nLINEA"));
}

TEST(ExpandirObservacion, ElCodigoSeTomaDelFinalTrasSuPunto) {
    const auto obs = [](const QString& codigo) {
        return codigo == u"AB" || codigo == u"X" ? u"<" + codigo + u'>' : QString();
    };
    const struct {
        const char* texto;
        const char* resultado; // empty: the dot is typed
    } casos[] = {{".ab", "<AB>"},   {"uno .ab dos\r\n.ab", "uno <AB> dos<AB>"},
                 {"a.x", "a<X>"},   {".abcd", ""},
                 {"sin punto", ""}, {".zz", ""},
                 {"", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The code is what follows the last dot: a.x gives X and becomes a<X>. With no dot or an
        // unknown code there is no replacement, and value_or turns that into the empty text the
        // cases expect.
        const std::optional<QString> r = ExpandirObservacion(QString::fromLatin1(c.texto), obs);
        EXPECT_EQ(r.value_or(QString()), QString::fromLatin1(c.resultado));
    }
}

// An order posted with two lines of 10 A1, one of them invoiced through a posted invoice.
class ResumenFacturado : public PedidoPrueba {
protected:
    void SetUp() override {
        PedidoPrueba::SetUp();
        m_id = guardado();
        // Two lines of the same article and quantity, so a summary that grouped by article would
        // show one row of 20 instead of two of 10.
        for (int i = 0; i < 2; ++i) {
            renglon("A1", 10, 100);
            grabar(renglones());
        }
        // The lowest id is the order's first line. It is kept now because later invoices store
        // their own lines in the same table.
        m_lineaPedido = m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(DEKARDEXID) FROM DEKARDEX"));
        marcarAsentado(m_id);
        m_factura = factura("00000050", QDate(2024, 3, 8), "903");
    }
    // A posted invoice of a line of 4 that invoices the order's first line.
    QVariant factura(const char* numero, const QDate& fecha, const char* nit) {
        nueva(QString::fromLatin1(numero));
        cabecera().setValue(u"FECHA", QDateTime(fecha, QTime(0, 0)));
        caja("EdNitTer", nit);
        grabar(cabecera());
        const QVariant id = cabecera().value(u"KARDEXID");
        linea("A1", 4, 100);
        grabar(lineas());
        // The highest id is the invoice line just saved. It is linked to the order through
        // PEDIDOID, which holds the id of the order's line and not that of the order.
        const QVariant dk = m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(DEKARDEXID) FROM DEKARDEX"));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID) VALUES (?, ?)"),
                                 {dk, m_lineaPedido});
        // Each call adds 4 to the invoiced quantity of the same order line: 4 after SetUp, 12
        // after the two further invoices of the first test. That test reads the grid before adding
        // them.
        m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEX SET REMTOTFAC = REMTOTFAC + 4 WHERE DEKARDEXID = ?"),
                                 {m_lineaPedido});
        m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = FECHA WHERE KARDEXID = ?"), {id});
        return id;
    }
    QVariant m_id, m_lineaPedido, m_factura;
};

TEST_F(ResumenFacturado, MuestraLoPedidoFacturadoYPendienteYLaUltimaFactura) {
    TEstaRemisionEntra dialogo(m_global);
    dialogo.Preparar({{QStringLiteral("kardexid"), m_id}, {QStringLiteral("titulo"), QStringLiteral("Pedido")}});
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Datos Inventario  "));
    const QAbstractItemModel* m = dialogo.DBGdDatosRemi->model();
    ASSERT_EQ(m->rowCount(), 2);
    QStringList titulos;
    for (const ui::GridColumn& c : dialogo.DBGdDatosRemi->shownColumns())
        titulos << c.title;
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Cód. Artículo"), QStringLiteral("Artículo"),
                                    QStringLiteral("Pedido"), QStringLiteral("Factu."), QStringLiteral("Saldo")}));
    // The cells as the grid shows them, column after column.
    const QHeaderView* cabeza = dialogo.DBGdDatosRemi->horizontalHeader();
    QStringList filas;
    for (int r = 0; r < 2; ++r) {
        QStringList celdas;
        // Positions are those on screen, turned into model columns by logicalIndex. Position 1,
        // the article's name, is left out.
        for (int visual : {0, 2, 3, 4})
            celdas << m->index(r, cabeza->logicalIndex(visual)).data().toString().trimmed();
        filas << celdas.join(u'|');
    }
    // The rows are sorted so that the check does not depend on the order of the grid. One line has
    // 4 of 10 invoiced and 6 left; the other has none invoiced and 10 left.
    filas.sort();
    EXPECT_EQ(filas, (QStringList{QStringLiteral("A1|10|0|10"), QStringLiteral("A1|10|4|6")}));
    EXPECT_EQ(dialogo.FecUltCli->text(), QStringLiteral("08/03/2024"));
    EXPECT_EQ(dialogo.UltCli->text(), QStringLiteral("SIMPLIFICADO"));
    EXPECT_EQ(dialogo.UltFactu->text(), QStringLiteral("FC0000000050"));
    // A later posted invoice takes its place; a later pending one does not.
    factura("00000051", QDate(2024, 3, 12), "900");
    const QVariant pendiente = factura("00000052", QDate(2024, 3, 20), "901");
    // This invoice has the latest date of the three, so taking the last one by date alone would
    // give 00000052. Without its posting date it must be passed over in favour of 00000051.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = NULL WHERE KARDEXID = ?"), {pendiente});
    const TUltimaFactura u = UltimaFactura(m_datos.BDActual, m_id, m_global.Sucursal);
    EXPECT_EQ(u.numero, QStringLiteral("FC0000000051"));
    EXPECT_EQ(u.cliente, QStringLiteral("PROVEEDOR"));
    EXPECT_EQ(revision::Ventana(dialogo, QStringLiteral("TEstaRemisionEntra")), QStringList());
}

TEST_F(ResumenFacturado, UnPedidoPendienteODeOtraSucursalNoMuestraNada) {
    data::ClientDataSet resumen(m_datos.BDActual);
    // The order is posted and partly invoiced, but it was not made in branch 2, so asking for it
    // there must give no rows.
    AbrirResumenFacturado(resumen, m_id, 2);
    EXPECT_EQ(resumen.recordCount(), 0) << "another branch";
    EXPECT_EQ(UltimaFactura(m_datos.BDActual, m_id, 2).numero, QString());
    // Taking the posting mark away is the only change here, and the branch is now the right one,
    // so the empty result comes from the order being pending.
    marcarAsentado(m_id, false);
    AbrirResumenFacturado(resumen, m_id, m_global.Sucursal);
    EXPECT_EQ(resumen.recordCount(), 0) << "a pending order";
}

} // namespace
