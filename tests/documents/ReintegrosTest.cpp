/*
 * Operates the return window with real key presses and clicks, then checks its boxes, focus,
 * messages, database rows and printed text. The fixtures prepare the documents straight in the
 * database, and the window shows such changes after a refresh. Most tests go through the window's
 * own handlers, so the order of keystrokes matters: each one lands on whatever widget has the
 * focus at that moment. Modal dialogs are answered by scripted replies queued beforehand, and a
 * second fixture adds the layouts and the print preview.
 */
#include "documents/U_ReglasImpArtxEnt.h"
#include "documents/U_Reintegros.h"
#include "tests/documents/VentanaDocumentoPrueba.h"
#include "tests/support/VistaPdf.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBNavigator.h"

#include <QDir>
#include <QFile>
#include <QToolButton>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// The return window of VentanaDocumentoPrueba; the main warehouse BOD's third party is 100 "ANA
// PEREZ".
class ReintegrosTest : public VentanaDocumentoPrueba {
protected:
    // The base set-up runs first because the update needs its database and its services. The third
    // party given to BOD is what a new return later proposes as receiver.
    void SetUp() override {
        VentanaDocumentoPrueba::SetUp();
        sql(QStringLiteral("UPDATE SERVICIO SET TERID = ? WHERE CODSERVI = 'BOD'"), {tercero("100")});
    }
    void sql(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(texto, valores);
    }
    TReintegros& ventana() { return reintegros(); }
    // A return 0001 of 10 March into BOD, received by 100 and handed over by 200, shown as a record.
    int reintegro() {
        // The row is written before the window is asked to show it; the click then leaves the list
        // for the single record. Later calls to ventana() must reach this same window, or the
        // change of view would be lost.
        const int id = documento(TTipoMov::RE, QStringLiteral("0001"));
        ventana().btnLista->click();
        return id;
    }
};

// Types into the focused widget and presses Return, which moves on or, in the last box, saves. The
// focus is read again for the second key in case typing moved it. Nothing is erased first: callers
// clear or select a filled box beforehand.
void TeclearReintegro(const QString& texto) {
    QTest::keyClicks(QApplication::focusWidget(), texto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

TEST_F(ReintegrosTest, ANewReturnProposesTheMainWarehouseAndItsThirdPartyAndIsSavedWithItsBoxes) {
    TReintegros& v = ventana();
    v.DBNavigator->btnClick(B::Insert);
    EXPECT_EQ(v.Servicio->Caja->text(), QStringLiteral("BOD"));
    EXPECT_EQ(v.Servicio->Etiqueta->text(), QStringLiteral("BODEGA PRINCIPAL"));
    EXPECT_EQ(v.Recibido->Caja->text(), QStringLiteral("100"));
    EXPECT_EQ(v.Recibido->Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    // Three Returns walk from the prefix to the destination box. The focus checks along the way
    // are ASSERTs because a wrong stop would send the following text into another box.
    QTest::keyClick(v.DBPrefijo, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), v.Servicio->Caja);
    // Another warehouse with the receiver named keeps the receiver.
    v.Servicio->Caja->clear();
    TeclearReintegro(QStringLiteral("B1"));
    EXPECT_EQ(v.Servicio->Etiqueta->text(), QStringLiteral("BODEGA NORTE"));
    EXPECT_EQ(v.Recibido->Caja->text(), QStringLiteral("100"));
    ASSERT_EQ(QApplication::focusWidget(), v.Entregado->Caja);
    TeclearReintegro(QStringLiteral("200"));
    EXPECT_EQ(v.Entregado->Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    ASSERT_EQ(QApplication::focusWidget(), v.Recibido->Caja);
    // Saves from the receiver box without walking any further. The count below looks for all three
    // ids in one row, so a value stored in the wrong column gives 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TIPOMOV = 'RE' AND DESTINO = ? AND ENTREGA = ? "
                                    "AND RECIBE = ?"),
                     {servicio("B1"), tercero("200"), tercero("100")}),
              1);
}

TEST_F(ReintegrosTest, LeavingTheDestinationWithNoReceiverProposesTheServicesThirdParty) {
    sql(QStringLiteral("UPDATE SERVICIO SET TERID = ? WHERE CODSERVI = 'B2'"), {tercero("200")});
    TReintegros& v = ventana();
    v.DBNavigator->btnClick(B::Insert);
    // The receiver is emptied before the destination is left, since a named receiver is kept. On
    // leaving B2 its third party, 200, fills the gap, in place of the 100 proposed by BOD.
    v.Recibido->Caja->clear();
    v.Servicio->Caja->setFocus();
    v.Servicio->Caja->setText(QStringLiteral("B2"));
    QTest::keyClick(v.Servicio->Caja, Qt::Key_Return);
    EXPECT_EQ(v.Recibido->Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Recibido->Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    v.DBNavigator->btnClick(B::Cancel);
}

TEST_F(ReintegrosTest, AUserHeldToHisWarehousesPicksTheDestinationAmongThem) {
    m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("S"));
    // The list leaves out BOD, the warehouse a new return proposes, so the box is cleared and
    // filled by the search instead.
    for (const char* b : {"B1", "B2"})
        sql(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) VALUES (7, ?)"), {servicio(b)});
    TReintegros& v = ventana();
    v.DBNavigator->btnClick(B::Insert);
    v.Servicio->Caja->clear();
    // The reply is queued before the key that opens the dialog. Clearing the calls afterwards
    // drops the record of earlier ones and keeps the queued reply.
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {true, {{QStringLiteral("codigo"), QStringLiteral("B2")}}});
    m_ui.clearCalls();
    v.Servicio->Caja->setFocus();
    QTest::keyClick(v.Servicio->Caja, Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'\n').toStdString();
    // The rows offered by the search are read from the rules' dataset: the two permitted
    // warehouses, with BOD left out.
    EXPECT_EQ(Columna(v.Reglas().General(), "CODSERVI"), (QStringList{"B1", "B2"}));
    EXPECT_EQ(v.Servicio->Caja->text(), QStringLiteral("B2"));
    EXPECT_EQ(v.Servicio->Etiqueta->text(), QStringLiteral("BODEGA SUR"));
    v.DBNavigator->btnClick(B::Cancel);
}

TEST_F(ReintegrosTest, ABarcodeIsReplacedByTheCodeAndAnOwnedAssetStoresItsValueTwiceWithLifeZero) {
    // The stored barcode has leading zeros and the test types just 77; the asset is found all the
    // same, and the box changes to its code A001.
    sql(QStringLiteral("UPDATE MATERIAL SET CODBARRAS = '0000000000077' WHERE MATID = ?"), {m_silla});
    const int id = reintegro();
    TReintegros& v = ventana();
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(QApplication::focusWidget(), v.EdArticulo);
    TeclearReintegro(QStringLiteral("77"));
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A001"));
    // isVisibleTo asks whether the panel would show with the window, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(v.pnComodato->isVisibleTo(&v));
    ASSERT_EQ(QApplication::focusWidget(), v.Ubicacion->Caja);
    TeclearReintegro(QStringLiteral("U2")); // the hidden appraisal is skipped: the line is saved
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    // One string carries five columns. Joining with || gives NULL if any part is NULL, so a column
    // left unset fails the comparison too. The expected text reads cost 100, previous cost 100,
    // life 0, then the service the chair came from and its new location.
    EXPECT_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT CAST(COSTOU AS INTEGER) || ' ' || CAST(COSTOUANT AS INTEGER) || ' ' || "
                                   "CAST(VUTIL AS INTEGER) || ' ' || ORIGEN || ' ' || UBICACIONID FROM DETRANSA "
                                   "WHERE TRANSAID = ?"),
                    {id})
            .toString(),
        QStringLiteral("100 100 0 %1 %2").arg(servicio("S1")).arg(ubicacion("U2")));
}

TEST_F(ReintegrosTest, AnAssetHeldByAnotherThanTheDelivererIsNotEntered) {
    const int id = reintegro();
    // The chair is held by another third party, so naming 100 as deliverer creates the mismatch.
    // The change is made behind the window, hence the refresh of the record and then of the boxes
    // derived from it.
    sql(QStringLiteral("UPDATE TRANSA SET ENTREGA = ? WHERE TRANSAID = ?"), {tercero("100"), id});
    TReintegros& v = ventana();
    v.DataSet()->refresh();
    v.ActualizaLookup();
    ASSERT_EQ(v.Entregado->Caja->text(), QStringLiteral("100"));
    v.DBNavigatorDe->btnClick(B::Insert);
    QTest::keyClicks(v.EdArticulo, QStringLiteral("A001"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Tab);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Responsable no es el mismo que entrega, no se puede continuar")});
    // Lets pending events run before the focus is checked, so a focus change queued while the box
    // was being left is counted.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), v.EdArticulo);
    v.DBNavigatorDe->btnClick(B::Cancel);
}

TEST_F(ReintegrosTest, AnAssetInLoanForUseShowsItsAppraisalAndLifePrefilled) {
    // The loan code in LEASING makes the appraisal panel appear; the value 100 and the life 36 of
    // the asset's row are then proposed in the line.
    sql(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'EC', VUTIL = 36 WHERE MATID = ?"), {m_silla});
    const int id = reintegro();
    TReintegros& v = ventana();
    v.DBNavigatorDe->btnClick(B::Insert);
    TeclearReintegro(QStringLiteral("A001"));
    EXPECT_TRUE(v.pnComodato->isVisibleTo(&v));
    EXPECT_FALSE(v.DBEdDepre->isVisibleTo(&v));
    EXPECT_DOUBLE_EQ(v.DataSetDe()->value(u"COSTOU").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(v.DataSetDe()->value(u"VUTIL").toDouble(), 36.0);
    TeclearReintegro(QStringLiteral("U2"));
    ASSERT_EQ(QApplication::focusWidget(), v.DBEdAvaluo);
    // The box already holds the proposed value, so it is selected for the typed 80 to replace it.
    // The same is done for the life, where 24 replaces 36.
    v.DBEdAvaluo->selectAll();
    TeclearReintegro(QStringLiteral("80"));
    ASSERT_EQ(QApplication::focusWidget(), v.DBEdVutil);
    v.DBEdVutil->selectAll();
    TeclearReintegro(QStringLiteral("24"));
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT CAST(COSTOU AS INTEGER) || ' ' || CAST(VUTIL AS INTEGER) FROM DETRANSA "
                                   "WHERE TRANSAID = ?"),
                    {id})
            .toString(),
        QStringLiteral("80 24"));
    // The table's asset has no loan: its line hides the boxes.
    linea(id, m_mesa, 100);
    // The second line is written directly to the database: the refresh brings it in, last() moves
    // to it, and ActualizaLookupDe works out the panel again for that asset.
    v.DataSetDe()->refresh();
    v.DataSetDe()->last();
    v.ActualizaLookupDe();
    EXPECT_FALSE(v.pnComodato->isVisibleTo(&v));
}

// Each step removes the previous obstacle and sets up the next, so one document meets the refusals
// in turn: no lines, destination S2 that is not a warehouse, then B1 with no permitted rows for
// the user. m_asientos stays empty throughout, as no attempt gets as far as posting.
TEST_F(ReintegrosTest, PostingIsRefusedWithoutLinesIntoANonWarehouseOutsideThePermittedOnesAndTwice) {
    const int id = reintegro();
    TReintegros& v = ventana();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El reintegro no tiene detalles. No se puede asentar")});
    linea(id, m_silla, 100);
    v.DataSetDe()->refresh();
    // A destination that is not a warehouse.
    sql(QStringLiteral("UPDATE TRANSA SET DESTINO = ? WHERE TRANSAID = ?"), {servicio("S2"), id});
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Servicio no es bodega. No se puede asentar")});
    // A warehouse the user is not permitted.
    sql(QStringLiteral("UPDATE TRANSA SET DESTINO = ? WHERE TRANSAID = ?"), {servicio("B1"), id});
    v.DataSet()->refresh();
    m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("S"));
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No Tiene Permiso Para Realizar El Movimiento En La Bodega Seleccionada")});
    EXPECT_TRUE(m_asientos.isEmpty());
    // Posted meanwhile at another station.
    m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("N"));
    // The window is deliberately not refreshed, so it still shows the return as pending. The first
    // click finds the posting in the database and reports another user; the second already sees
    // the record as posted and gives a different message.
    posted(id);
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Reintegro Asentada por otro Usuario")});
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Entrada YA ASENTADA!!!")});
    EXPECT_TRUE(m_asientos.isEmpty());
}

TEST_F(ReintegrosTest, TheWindowIsRegisteredAndPostsThroughTheEngineWithItsAuditRow) {
    TVentanas ventanas;
    RegistrarReintegros(ventanas, m_global, m_globalAC, *m_documentos);
    ASSERT_TRUE(ventanas.Contiene(QStringLiteral("TReintegros")));
    // The chair first needs a posted entry, dated 1 March, before the return of the same month can
    // be posted by the real engine.
    const int entrada = documento(TTipoMov::EN, QStringLiteral("0001"), QStringLiteral("00"), QDate(2024, 3, 1));
    linea(entrada, m_silla, 100);
    posted(entrada);
    const int id = documento(TTipoMov::RE, QStringLiteral("0001"));
    linea(id, m_silla, 100);
    m_global.RutaUsuario = m_folder.path() + u'/';
    // Created without a parent, so the unique_ptr owns it. The cast that follows yields null if
    // the registered name produced another class.
    std::unique_ptr<QWidget> w(ventanas.Ventana(QStringLiteral("TReintegros"), nullptr));
    auto* v = qobject_cast<TReintegros*>(w.get());
    ASSERT_NE(v, nullptr);
    MostrarActiva(*v);
    v->btnAsentar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    // Posting moves the chair's March row to BOD, marks it as not in service and makes the
    // receiver, 100, its responsible.
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT SERVICIOID || ' ' || ENSERVICIO || ' ' || RESPONSABLE FROM SALAJUSTES "
                                         "WHERE MATID = ? AND MES = '03'"),
                          {m_silla})
                  .toString(),
              QStringLiteral("%1 N %2").arg(servicio("BOD")).arg(tercero("100")));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Reintegro No. 0001")});
    // F3 on the grid undoes the posting: a second audit row is added and the posting date becomes
    // empty again.
    QTest::keyClick(v->DBGdDatos, Qt::Key_F3);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Reversar Reintegro No. 0001"));
    EXPECT_TRUE(v->DataSet()->value(u"FECHASENTAD").isNull());
}

TEST_F(ReintegrosTest, ImportOnAPostedReturnOnlyRecomputesTheTotalAndOnAPendingOneLeavesOutTheWarehouse) {
    const int id = reintegro();
    linea(id, m_silla, 100);
    posted(id);
    TReintegros& v = ventana();
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.BtnImportar->click();
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'\n').toStdString();
    // cuenta is used here to read a number, not to count rows: one line of 100 makes the total
    // 100, recomputed without opening a dialog.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT CAST(COSTOT AS INTEGER) FROM TRANSA WHERE TRANSAID = ?"), {id}), 100);
    sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL WHERE TRANSAID = ?"), {id});
    v.DataSet()->refresh();
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    m_ui.clearCalls();
    v.BtnImportar->click();
    ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'\n').toStdString();
    // The dialog receives the id of the warehouse to leave out, which is the return's own
    // destination.
    EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("fueraDe")).toInt(), servicio("BOD"));
    // The checklist's candidates: neither the return's warehouse nor the service "00".
    sql(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('00', 'SIN SERVICIO', 'N')"));
    // No candidate is left: A001 is already on the document, A002 now stands in service "00" and
    // A003 in BOD. Moving A003 to S2 further down makes it the one asset offered.
    sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ? WHERE MATID = ?"), {servicio("00"), m_mesa});
    const int tercera = articulo("A003", "LAMPARA");
    saldo(tercera, servicio("BOD"));
    TImportarBienes bienes(m_global);
    bienes.Accion = QStringLiteral("INSERTAR");
    bienes.IdDocumento = QString::number(id);
    bienes.Restriccion = {TRestriccionBienes::Columna::FueraDe, servicio("BOD")};
    QStringList codigos;
    for (const TCandidato& c : bienes.Buscar(TCriterioBienes::Codigo, QStringLiteral("*")))
        codigos << c.Codigo;
    EXPECT_TRUE(codigos.isEmpty()) << codigos.join(u' ').toStdString() << " (A001 is on the document)";
    sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ? WHERE MATID = ?"), {servicio("S2"), tercera});
    codigos.clear();
    for (const TCandidato& c : bienes.Buscar(TCriterioBienes::Codigo, QStringLiteral("*")))
        codigos << c.Codigo;
    EXPECT_EQ(codigos, QStringList{QStringLiteral("A003")});
}

// The print: a pending return is not printed; a posted one prints from the Especificos folder
// first, with the receiver, the deliverer and the responsible the line returned from.
class ImpresionReintegroTest : public ReintegrosTest {
protected:
    void SetUp() override {
        ReintegrosTest::SetUp();
        // The layouts are looked for under the test's temporary folder, so the one copied below is
        // used and the test can add another beside it.
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_Reintegro.fr3"),
                    m_folder.file(QStringLiteral("RepAF_Reintegro.fr3")));
        // The account is given to every asset group, which is what lets the print show "1635
        // BIENES MUEBLES" above the chair.
        sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (900, '1635', 'BIENES MUEBLES')"));
        sql(QStringLiteral("UPDATE GCMAT SET CTA_INV = 900"));
        m_id = reintegro();
        const int l = linea(m_id, m_silla, 100);
        // A third person is set as previous responsible, so 300, the deliverer 200 and the
        // receiver 100 appear on the print under three different names.
        sql(QStringLiteral("UPDATE DETRANSA SET RESPONS = ? WHERE DETRANSAID = ?"), {tercero("300"), l});
    }
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    // While this object lives, messages go to the preview double, which is why the print test
    // reads them from m_vista and not from m_ui. It refers to m_vista, so it has to be declared
    // after it and is destroyed before it.
    interaction::ScopedService m_alcance{m_vista};
    int m_id = 0;
};

TEST_F(ImpresionReintegroTest, APendingReturnIsNotPrintedAndAPostedOnePrefersTheSpecificLayout) {
    TReintegros& v = ventana();
    v.btnImprimir->click();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Debe Asentar la Entrada ")});
    // The refusal must stop before anything is rendered, not just show a message.
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
    posted(m_id);
    v.DataSet()->refresh();
    v.btnImprimir->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    for (const char* esperado : {"REINTEGRO DE ACTIVOS A BODEGA", "0001", "BODEGA PRINCIPAL", "1635 BIENES MUEBLES",
                                 "A001", "SILLA", "PEDRO RUIZ", "LUIS GOMEZ", "ANA PEREZ", "100.00"})
        EXPECT_TRUE(m_vista.m_textos.front().contains(QString::fromUtf8(esperado)))
            << esperado << "\n"
            << m_vista.m_textos.front().toStdString();
    // A layout of the installation's Especificos folder goes first.
    QDir(m_folder.path()).mkpath(QStringLiteral("Especificos"));
    QFile original(m_folder.file(QStringLiteral("RepAF_Reintegro.fr3")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray propio = original.readAll();
    // The title is the one thing changed, so it identifies which of the two layouts was printed.
    // The general layout stays in place, and the new title can therefore come only from the
    // Especificos copy being preferred.
    propio.replace("REINTEGRO DE ACTIVOS A BODEGA", "DEVOLUCION PROPIA");
    QFile especifico(m_folder.file(QStringLiteral("Especificos/RepAF_Reintegro.fr3")));
    ASSERT_TRUE(especifico.open(QIODevice::WriteOnly));
    especifico.write(propio);
    // Closing writes the buffered bytes to disk before the next print reads the file. The same
    // open window picks it up, so the layout is looked for at each print.
    especifico.close();
    v.btnImprimir->click();
    ASSERT_EQ(m_vista.m_textos.size(), 2);
    EXPECT_TRUE(m_vista.m_textos.back().contains(QStringLiteral("DEVOLUCION PROPIA")));
}

} // namespace
