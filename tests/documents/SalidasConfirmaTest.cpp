/*
 * Drives the exit confirmation and exit reactivation windows with simulated keys and clicks, then
 * checks the messages, the dataset state, the stored rows, the audit trail and the printed text.
 * The movement kind of the test parameter chooses the window: "RB" opens TSalidasReactiva,
 * anything else TSalidasConfirma. A case first stores its document and assets by SQL, then opens
 * the window on them; a row changed by SQL afterwards stays unseen by the window until its dataset
 * is refreshed, and several cases depend on that gap. Messages and modal requests are recorded
 * rather than shown, so a modal answer is queued before the key or click that asks for it. Windows
 * hold references to the fixture's data and are destroyed before the base fixture is torn down.
 */
#include "documents/U_ReglasImpArtxEnt.h"
#include "documents/U_SalidasConfirma.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "tests/posting/ReactivacionPrueba.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// Which window a case drives, and what it writes and says.
struct CasoVentana {
    // Selects the window, is stored as the document's movement kind and also names the test, so it
    // must be unique within a suite and made of characters GoogleTest accepts in a name.
    const char* tipoMov;
    const char* asentada;  // audit text of a completed posting (then the number)
    const char* reversada; // of a completed reversal
    // Said when the stored row has gained a posting date since the window read it, while the
    // window's own copy still looks pending.
    const char* otroUsuario;
    // Said when the window's own row already carries the posting date.
    const char* yaAsentada;
    const char* periodo;  // insert refused in "00" and "13"
    const char* importar; // import or removal on a posted document
};

std::string NombreCaso(const ::testing::TestParamInfo<CasoVentana>& info) {
    return info.param.tipoMov;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoVentana& c, std::ostream* os) {
    *os << c.tipoMov;
}

// The exit world of the posting fixtures (a write-off "BJ" of 12 March and the document "01 0009"
// of 20 March confirming or reactivating it, received by ANA, NIT "800", into "S01" SISTEMAS,
// whose responsible she is), the document datasets, the user ANA holding every right of the
// family 13, and the case's window open on the real posting routines, the accounting database
// connected and integration on.
class SalidasConfirmaTest : public ReactivacionPrueba, public ::testing::WithParamInterface<CasoVentana> {
protected:
    // The base fixture goes first because the statements below update rows it has already stored.
    void SetUp() override {
        ReactivacionPrueba::SetUp();
        m_documentos = std::make_unique<TDatosDocumentos>(m_global, &m_ac);
        // Gives user 7 the codes 131, 132, 134, 136, 137 and 138, each made of 130 plus the
        // action. A case that switches to another user has to grant that user its own codes.
        for (int accion : {1, 2, 4, 6, 7, 8})
            sql(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                {QString::number(130 + accion)});
        // The person set here is the one a new confirmation proposes as receiver once the service
        // S01 is typed.
        sql(QStringLiteral("UPDATE SERVICIO SET NOMSERVI = 'SISTEMAS', TERID = ? WHERE SERVICIOID = ?"),
            {Receptor, Servicio});
        sql(QStringLiteral("UPDATE SERVICIO SET NOMSERVI = 'BODEGA PRINCIPAL' WHERE SERVICIOID = ?"), {Bodega});
        sql(QStringLiteral("UPDATE SERVICIO SET NOMSERVI = 'BODEGA NORTE' WHERE SERVICIOID = ?"), {OtraBodega});
        // A second service that is not the document's destination, so the import case can place an
        // asset outside SISTEMAS.
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI) VALUES (?, 'S02', 'CONTABILIDAD')"),
            {OtroServicio});
        // Documents and lines stored by the window take ids after the fixture's own.
        sql(QStringLiteral("SET GENERATOR TRANSAID_GEN TO 100"));
        sql(QStringLiteral("SET GENERATOR DETRANSAID_GEN TO 1000"));
    }
    static constexpr int OtroServicio = 34;
    // GoogleTest runs TearDown before the members are destroyed, so without this reset the window
    // would still be alive while the base fixture takes down what it works on.
    void TearDown() override {
        m_ventana.reset();
        ReactivacionPrueba::TearDown();
    }
    // Compares the characters, not the pointers, so the literal used in the parameter list does
    // not matter.
    bool reactivacion() const { return QLatin1String(GetParam().tipoMov) == u"RB"; }
    // Opens the window on the first call and returns the same one afterwards. Rows a case wants
    // listed from the start must be stored before that first call; later changes need a refresh of
    // the dataset.
    TSalidasConfirma& ventana() {
        if (!m_ventana) {
            if (reactivacion())
                m_ventana = std::make_unique<TSalidasReactiva>(m_global, m_ac, *m_documentos);
            else
                m_ventana = std::make_unique<TSalidasConfirma>(m_global, m_ac, *m_documentos);
            MostrarActiva(*m_ventana);
        }
        return *m_ventana;
    }
    // The case's document of kind BJ with the asset A1 written off on it.
    void documentoConActivo(const char* tipoSal = "BJ") {
        documento(GetParam().tipoMov, tipoSal);
        activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
    }
    QString texto(const char* t) const { return QString::fromUtf8(t); }
    // Reads straight from the database, past the window's datasets, so a check sees what was
    // really stored. The statement is converted as Latin-1, so keep it to ASCII.
    QVariant columna(const char* sqlTexto) { return m_datos.BDActual.scalar(QString::fromLatin1(sqlTexto)); }

    // The order of these three members matters: the datasets take the address of m_ac and the
    // window refers to both, and members are destroyed in reverse order.
    TGLobalAC m_ac{m_global};
    std::unique_ptr<TDatosDocumentos> m_documentos;
    std::unique_ptr<TSalidasConfirma> m_ventana;
};

// Follows one document through posting, a refused second posting, reversal and a posting refused
// by the routine. The vouchers go 1, 0, 0 and the audit rows 1, 2, 2, so a refusal that left
// either behind would show in the counts.
TEST_P(SalidasConfirmaTest, PostingAndReversalGoThroughTheRoutineWithOneAuditRowEachAndARefusalWritesNone) {
    const CasoVentana& c = GetParam();
    documentoConActivo();
    TSalidasConfirma& v = ventana();
    // Stops the case here if the window does not list the document, since the keys that follow act
    // on the current row.
    ASSERT_EQ(Columna(*v.DataSet(), "NUMERO"), QStringList{"0009"});
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(fechaAsentado().isNull());
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << "the header refreshed";
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(columna("SELECT ORIGEN FROM TRANSA WHERE TRANSAID = 2").toInt(), Bodega);
    // The two kinds leave different marks on the asset: a reactivation clears its write-off date,
    // a confirmation sets CONFIRMABAJA to S.
    if (reactivacion())
        EXPECT_TRUE(material("FEC_BAJA").isNull());
    else
        EXPECT_EQ(material("CONFIRMABAJA"), QVariant(QStringLiteral("S")));
    EXPECT_EQ(auditoria(), QStringList{texto(c.asentada) + QStringLiteral("0009")});

    // Posted again: the window refuses it before the routine.
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{texto(c.yaAsentada)});

    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_EQ(comprobantes(), 0);
    // Reversing a reactivation has to bring back the date of the original write-off, 12 March, and
    // not the document's own date of 20 March.
    if (reactivacion())
        EXPECT_EQ(material("FEC_BAJA").toDateTime().date(), QDate(2024, 3, 12));
    else
        EXPECT_EQ(material("CONFIRMABAJA"), QVariant(QStringLiteral("N")));
    EXPECT_EQ(auditoria(),
              (QStringList{texto(c.asentada) + QStringLiteral("0009"), texto(c.reversada) + QStringLiteral("0009")}));

    // The routine refuses an asset without a write-off: no audit row, the origin as it was.
    sql(QStringLiteral("UPDATE TRANSA SET ORIGEN = NULL WHERE TRANSAID = 2"));
    // Without FEC_BAJA the asset no longer counts as written off, which is what the routine
    // refuses. The origin was emptied just above because the first posting had filled it; a null
    // after the click then shows that the refused posting left nothing behind.
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = NULL"));
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Advertencia, Activo A1, no se ha realizado baja")});
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_TRUE(columna("SELECT ORIGEN FROM TRANSA WHERE TRANSAID = 2").isNull());
    EXPECT_EQ(comprobantes(), 0);
    // Still the rows of the first posting and its reversal.
    EXPECT_EQ(auditoria().size(), 2);
}

// The posting date is written behind the open window's back. The first click finds it in the
// stored row, names another user and refreshes the list; the second click is then refused from the
// refreshed row with the other text. No audit row and no voucher may come from either click.
TEST_P(SalidasConfirmaTest, ADocumentPostedByAnotherUserIsNotPostedAgain) {
    const CasoVentana& c = GetParam();
    documentoConActivo();
    TSalidasConfirma& v = ventana();
    sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = 2"), {QDate(2024, 3, 21)});
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{texto(c.otroUsuario)});
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << "the list refreshed";
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{texto(c.yaAsentada)});
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(comprobantes(), 0);
}

TEST_P(SalidasConfirmaTest, AnInsertInTheOpeningOrClosingMonthIsRefusedWithAnInformationBox) {
    for (const char* mes : {"00", "13"}) {
        SCOPED_TRACE(mes);
        m_global.MesTrabajo = QString::fromLatin1(mes);
        // The window is opened on the first pass, under month 00, and reused on the second, so
        // month 13 is set while it is already open.
        TSalidasConfirma& v = ventana();
        m_ui.clearCalls();
        v.DBNavigator->btnClick(B::Insert);
        // Compares the whole request and not just its text, so a message with the right words but
        // another kind of box fails.
        EXPECT_EQ(m_ui.messages(), std::vector{[&] {
                      interaction::MessageRequest m;
                      m.kind = MessageKind::Information;
                      m.text = texto(GetParam().periodo);
                      return m;
                  }()});
        // The refusal must come before the dataset enters insert state, or an unfinished row would
        // be left open.
        EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    }
}

// The click on import is answered by the test, which then runs the candidate search itself with
// the arguments the window passed to the dialog. That checks the window's choice of filter without
// opening the dialog.
TEST_P(SalidasConfirmaTest, TheImportOffersTheKindsCandidatesAndAPostedDocumentRefusesImportAndRemoval) {
    documento(GetParam().tipoMov, "BJ");
    // A1 is a candidate of both kinds; A2 is confirmed; A3 not written off; A4 stands in another
    // service.
    for (int n : {1, 2, 4}) {
        // Costs are 100, 200 and 400. Asset 4 goes to the other service, which rules it out for a
        // confirmation but not for a reactivation.
        activoDado({.n = n, .costo = 100.0 * n, .servicio = n == 4 ? OtroServicio : Servicio});
        // Takes the asset off the document again while leaving it written off, since the search is
        // meant to offer assets that are not yet lines. Asset ids are 100 plus the number, so A2
        // is 102.
        sql(QStringLiteral("DELETE FROM DETRANSA WHERE TRANSAID = ? AND MATID = ?"), {Confirmacion, 100 + n});
    }
    // Stored without a write-off, so it must be missing from both lists.
    activo({.n = 3});
    sql(QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = 'S' WHERE MATID = 102"));
    TSalidasConfirma& v = ventana();
    // Queued before the click, because the window asks for the dialog during the click itself.
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    v.BtnImportar->click();
    ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'\n').toStdString();
    // Refers into the recorded call, so the values are copied out before clearCalls empties the
    // record.
    const QVariantMap& a = m_ui.calls().front().arguments;
    TImportarBienes bienes(m_global);
    bienes.Accion = a.value(QStringLiteral("accion")).toString();
    bienes.IdDocumento = a.value(QStringLiteral("idDocumento")).toString();
    bienes.TipoBusqueda = a.value(QStringLiteral("tipoBusqueda")).toString();
    QStringList codigos;
    for (const TCandidato& cand : bienes.Buscar(TCriterioBienes::Codigo, QStringLiteral("*")))
        codigos << cand.Codigo;
    // A2 is missing for both kinds because its write-off is confirmed. A4 appears for the
    // reactivation alone, whose search is not limited to the document's service.
    EXPECT_EQ(codigos, reactivacion() ? (QStringList{"A1", "A4"}) : QStringList{"A1"});

    sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = 2"), {QDate(2024, 3, 21)});
    // Puts the posting date into the window's own row, so both buttons are refused from what the
    // window already knows.
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.BtnImportar->click();
    v.BtnEliminar->click();
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{texto(GetParam().importar), texto(GetParam().importar)}));
}

// The imported mark blocks changes to the header and to the lines but not posting. It is set
// before the window opens, so no refresh is needed for the window to see it.
TEST_P(SalidasConfirmaTest, AnImportedDocumentIsNeitherEditedNorGivenLinesButIsPosted) {
    documentoConActivo();
    sql(QStringLiteral("UPDATE TRANSA SET IMPORTADO = 'S' WHERE TRANSAID = 2"));
    TSalidasConfirma& v = ventana();
    const QString importada = reactivacion()
                                  ? QStringLiteral("Reactivacion de Salida Importada. No se puede Modificar")
                                  : QStringLiteral("Confirmacion de Salida Importada. No se puede Modificar");
    v.DBNavigator->btnClick(B::Edit);
    v.DBNavigatorDe->btnClick(B::Insert);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{importada, importada}));
    // Both datasets stay in browse, so the refusals came before any edit or insert began.
    EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    EXPECT_EQ(v.DataSetDe()->state(), data::State::Browse);
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(fechaAsentado().isNull());
    // Posted, it still answers as imported, before its posted state.
    v.DBNavigator->btnClick(B::Edit);
    v.DBNavigatorDe->btnClick(B::Delete);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{importada, importada}));
}

TEST_P(SalidasConfirmaTest, TheSearchesByReceiverAndServiceFindTheirDocuments) {
    documentoConActivo();
    TSalidasConfirma& v = ventana();
    // Setting the index from code does not emit activated, which Qt keeps for the user's own
    // choice, so the signal is sent by hand to make the window switch its search field.
    const auto buscar = [&](int campo, const char* t) {
        v.cboxBuscar->setCurrentIndex(campo);
        Q_EMIT v.cboxBuscar->activated(campo);
        v.EdBuscar->setText(QString::fromLatin1(t));
        v.bbtnBuscar->click();
        return Columna(*v.DataSet(), "NUMERO");
    };
    // Each search text is just the beginning of the stored value: 80 for the NIT 800, AN for ANA
    // and SIST for SISTEMAS.
    EXPECT_EQ(buscar(3, "80"), QStringList{"0009"});
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: NIT='80'.  MES ACTUAL"));
    EXPECT_EQ(buscar(4, "AN"), QStringList{"0009"});
    EXPECT_EQ(buscar(5, "SIST"), QStringList{"0009"});
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: SERVICIO='SIST'.  MES ACTUAL"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    // Two services have names beginning with BODEGA, but the document goes to SISTEMAS, so nothing
    // matches. The window has to say so and keep listing the document instead of showing an empty
    // list.
    buscar(5, "BODEGA");
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{reactivacion() ? QStringLiteral("Reactivacion de Salida no Encontrada!!!")
                                         : QStringLiteral("Confirmacion de Salida no Encontrada!!!")});
    EXPECT_EQ(Columna(*v.DataSet(), "NUMERO"), QStringList{"0009"});
}

// Enters two lines, one by barcode and one through the picker, and checks that each takes the
// asset's cost and origin and leaves one audit row.
TEST_P(SalidasConfirmaTest, ALineTakesItsAssetByBarcodeOrPickerWithItsPurchaseValueOfTheWorkingMonth) {
    documento(GetParam().tipoMov, "BJ");
    for (int n : {1, 2}) {
        activoDado({.n = n, .costo = 100.0 * n});
        // The write-off stays but the line goes, so the rows read at the end are those the window
        // stored.
        sql(QStringLiteral("DELETE FROM DETRANSA WHERE TRANSAID = ? AND MATID = ?"), {Confirmacion, 100 + n});
    }
    // The stored code has thirteen digits while the case types 123, so the window must match a
    // barcode entered without its leading zeros.
    sql(QStringLiteral("UPDATE MATERIAL SET CODBARRAS = '0000000000123' WHERE MATID = 101"));
    TSalidasConfirma& v = ventana();
    v.btnLista->click();
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(QApplication::focusWidget(), v.EdArticulo);
    QTest::keyClicks(v.EdArticulo, QStringLiteral("123"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    v.DBNavigatorDe->btnClick(B::Insert);
    // Space in the article box opens the picker, which takes this queued answer. Choosing A2 fills
    // the box and its label; the line is stored by the Return that follows.
    m_ui.answerModal(QStringLiteral("TMaterial"), {true, {{QStringLiteral("codigo"), QStringLiteral("A2")}}});
    QTest::keyClick(v.EdArticulo, Qt::Key_Space);
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A2"));
    EXPECT_EQ(v.lblArticulo->text(), QStringLiteral("Silla 2"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    // Each row is joined into one text of asset id, unit cost and origin: A2 gives 102, then 100.0
    // * 2 = 200, then 32. Ordering by line id returns the rows in the order they were entered.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT MATID || ' ' || CAST(COSTOU AS INTEGER) || ' ' || ORIGEN FROM "
                                            "DETRANSA WHERE TRANSAID = 2 ORDER BY DETRANSAID")),
              (QStringList{"101 100 32", "102 200 32"}));
    const QString palabra = reactivacion() ? QStringLiteral("Reactivacion") : QStringLiteral("Confirmacion");
    EXPECT_EQ(auditoria(),
              (QStringList{QStringLiteral("Inserta ") + palabra + QStringLiteral(" de Salida del Artículo A1"),
                           QStringLiteral("Inserta ") + palabra + QStringLiteral(" de Salida del Artículo A2")}));
}

// Every text is compared whole, including case, punctuation and the blank after "No.", to which
// the document number is appended. A change of wording in a window has to be repeated here.
INSTANTIATE_TEST_SUITE_P(
    Ventanas, SalidasConfirmaTest,
    ::testing::Values(CasoVentana{"CS", "Asentar Confirmacion de Salida No. ", "Reversar Confirmacion de Salida No. ",
                                  "Confirmacion de Salida Asentada por otro Usuario",
                                  "Confirmacion de Salida YA ASENTADA!!!",
                                  "No puede Insertar Confirmacion de Salidas en este periodo.",
                                  "Confirmacion de Salida Asentada. No puede importar Bienes."},
                      CasoVentana{"RB", "Asentar Reactivacion de Salida No. ", "Reversar Rwactivacion de Salida No. ",
                                  "Reactivacion de Salida Asentada por otro Usuario",
                                  "Reactivacion de Salida YA ASENTADA!!!",
                                  "No puede Insertar Reactivacion de Salida en este periodo.",
                                  "Reactivacion de Salida Asentada. No puede importar Bienes."}),
    NombreCaso);

// Types into the focused box and presses Return.
void TeclearSalida(const QString& t) {
    // The focused widget is looked up again for the Return, so the key follows the focus if typing
    // has moved it. Some widget must hold the focus when this is called.
    QTest::keyClicks(QApplication::focusWidget(), t);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// A separate suite over the same fixture, so that its cases run once instead of once for each kind
// of document.
class SalidasConfirmaVentanaTest : public SalidasConfirmaTest {};

TEST_P(SalidasConfirmaVentanaTest, ANewConfirmationTakesTheServicesResponsibleAndTheKindChosen) {
    TSalidasConfirma& v = ventana();
    v.DBNavigator->btnClick(B::Insert);
    ASSERT_EQ(QApplication::focusWidget(), v.DBPrefijo);
    // Selects what the box already holds, so that the typed prefix replaces it instead of being
    // added to it.
    v.DBPrefijo->selectAll();
    TeclearSalida(QStringLiteral("01"));
    EXPECT_FALSE(v.EdCampo1->text().isEmpty()) << "numbered on leaving the prefix";
    // Two Returns step over the two fields between the number and the service; the assertion after
    // them catches a change in the tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), v.Servicio->Caja);
    // Typed in lower case on purpose: the window must still find S01, and then fill in the
    // receiver from the responsible that SetUp gave that service.
    TeclearSalida(QStringLiteral("s01"));
    EXPECT_EQ(v.Servicio->Etiqueta->text(), QStringLiteral("SISTEMAS"));
    EXPECT_EQ(v.Recibido->Caja->text(), QStringLiteral("800"));
    EXPECT_EQ(v.Recibido->Etiqueta->text(), QStringLiteral("ANA"));
    ASSERT_EQ(QApplication::focusWidget(), v.Recibido->Caja);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), v.cmbtiposal);
    EXPECT_TRUE(v.cmbtiposal->isEnabled());
    v.cmbtiposal->setCurrentText(QStringLiteral("Ajuste"));
    // F11 stores the document, and the chosen "Ajuste" must reach the table as the code AJ.
    QTest::keyClick(v.cmbtiposal, Qt::Key_F11);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TIPOMOV = 'CS' AND DESTINO = ? AND "
                                         "RECIBE = ? AND TIPOSAL = 'AJ'"),
                          {Servicio, Receptor})
                  .toInt(),
              1);
    // Listed as an adjustment; the list of kinds is closed while browsing.
    EXPECT_EQ(v.DataSet()->value(u"nomtiposal").toString(), QStringLiteral("Ajuste"));
    v.DBNavigator->btnClick(B::Refresh);
    EXPECT_FALSE(v.cmbtiposal->isEnabled());
    EXPECT_EQ(v.cmbtiposal->currentText(), QStringLiteral("Ajuste"));
}

TEST_P(SalidasConfirmaVentanaTest, OnlyAdminChangesTheDestinationWhichANewReactivationProposes) {
    // The name of the variable is BODEGA followed by the user's name, ANA, and its value is the
    // code of the warehouse to propose.
    m_global.GrabaVariable(QStringLiteral("BODEGAANA"), QStringLiteral("B02"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (9, 'ADMIN')"));
    // The code 131 is all that ADMIN needs here, since this case does nothing but insert and
    // cancel.
    sql(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (9, '131')"));
    // Built by hand because the suite's parameter is CS, for which ventana() would open the
    // confirmation window.
    auto v = std::make_unique<TSalidasReactiva>(m_global, m_ac, *m_documentos);
    MostrarActiva(*v);
    // The list of kinds ends in an empty entry, as a reactivation may be stored without a kind.
    EXPECT_EQ(v->cmbtiposal->itemText(v->cmbtiposal->count() - 1), QString());
    v->DBNavigator->btnClick(B::Insert);
    EXPECT_EQ(v->Servicio->Caja->text(), QStringLiteral("B02"));
    EXPECT_EQ(v->Servicio->Etiqueta->text(), QStringLiteral("BODEGA NORTE"));
    EXPECT_TRUE(v->Recibido->Caja->text().isEmpty());
    EXPECT_TRUE(v->Servicio->Caja->isReadOnly());
    EXPECT_FALSE(v->Servicio->Boton->isEnabled());
    // Space would open the picker and the letters would replace the code if the box were editable;
    // both must be ignored for ANA.
    QTest::keyClick(v->Servicio->Caja, Qt::Key_Space);
    QTest::keyClicks(v->Servicio->Caja, QStringLiteral("S01"));
    EXPECT_EQ(v->Servicio->Caja->text(), QStringLiteral("B02"));
    EXPECT_TRUE(m_ui.calls().empty()) << "no picker opened";
    // Ends the insert before the user and the variable change, so the next insert starts from the
    // new values.
    v->DBNavigator->btnClick(B::Cancel);

    // The main warehouse without a warehouse of the user's own; ADMIN may change it.
    m_global.GrabaVariable(QStringLiteral("BODEGAANA"), QString());
    // Name and id change together to match the row stored above for user 9. The window stays open,
    // so it has to pick up the new user at the next insert.
    m_global.UsuarioNombre = QStringLiteral("ADMIN");
    m_global.UsuarioId = QStringLiteral("9");
    v->DBNavigator->btnClick(B::Insert);
    // An empty variable counts as no warehouse of one's own, so the main one is proposed.
    EXPECT_EQ(v->Servicio->Caja->text(), QStringLiteral("BOD"));
    EXPECT_FALSE(v->Servicio->Caja->isReadOnly());
    EXPECT_TRUE(v->Servicio->Boton->isEnabled());
    v->DBNavigator->btnClick(B::Cancel);
}

TEST_P(SalidasConfirmaVentanaTest, BothWindowsAreRegisteredForTheirMenuItems) {
    TVentanas ventanas;
    RegistrarSalidasConfirma(ventanas, m_global, m_ac, *m_documentos);
    for (const char* clase : {"TSalidasConfirma", "TSalidasReactiva"}) {
        SCOPED_TRACE(clase);
        // Created without a parent, so the pointer is the sole owner and the window closes at the
        // end of each pass.
        std::unique_ptr<QWidget> v(ventanas.Ventana(QString::fromLatin1(clase), nullptr));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->objectName(), QString::fromLatin1(clase));
        EXPECT_NE(qobject_cast<TSalidasConfirma*>(v.get()), nullptr);
    }
    // Both windows are gone by now; a view still registered in the datasets would be a pointer to
    // a destroyed window.
    EXPECT_EQ(m_documentos->Documento(TTipoMov::CS).Ventana.Vista, nullptr) << "a closed window is no view";
}

// The messages are left empty because none of these cases reads them.
INSTANTIATE_TEST_SUITE_P(Ventanas, SalidasConfirmaVentanaTest,
                         ::testing::Values(CasoVentana{"CS", "", "", "", "", "", ""}), NombreCaso);

// A posted document of two assets, one in service (account INV) and one not (INV_BO), with the
// layouts in the installation folder; the previews are written to a PDF and read back.
struct CasoImpresion {
    const char* tipoMov;
    // May be empty for a document without a kind, which is printed as "Ninguno".
    const char* tipoSal;
    const char* titulo;
    const char* tipoImpreso; // the kind's line, or null when it is not printed
    // The refusal to print before posting, compared whole, so its final blank counts.
    const char* pendiente;
};
void PrintTo(const CasoImpresion& c, std::ostream* os) {
    *os << c.tipoMov << ' ' << c.tipoSal;
}

class ImpresionSalidaTest : public ReactivacionPrueba, public ::testing::WithParamInterface<CasoImpresion> {
protected:
    void SetUp() override {
        ReactivacionPrueba::SetUp();
        m_documentos = std::make_unique<TDatosDocumentos>(m_global, &m_ac);
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaCiudad = QStringLiteral("TUNJA");
        m_global.GrabaVariable(QStringLiteral("GENTREGA1_SA"), QStringLiteral("PEDRO ALMACEN"));
        for (const char* f : {"RepAF_SalidaConfirma.fr3", "RepAF_SalidaReactiva.fr3"})
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(f),
                        m_folder.file(QString::fromLatin1(f)));
        sql(QStringLiteral("UPDATE SERVICIO SET NOMSERVI = 'SISTEMAS' WHERE SERVICIOID = ?"), {Servicio});
        // Names every account after its code, so INV becomes "CUENTA INV" and the printed heading
        // reads "CUENTA: INV CUENTA INV".
        sql(QStringLiteral("UPDATE PLANCUENTAS SET NOMBRE = 'CUENTA ' || CODIGO"));
        const CasoImpresion& c = GetParam();
        documento(c.tipoMov, c.tipoSal);
        activoDado({.n = 1, .costo = 1000});
        activoDado({.n = 2, .costo = 500});
        // Puts the first asset in service, which sends it to account INV; the second stays under
        // INV_BO, and the report gets two groups.
        sql(QStringLiteral("UPDATE SALAJUSTES SET ENSERVICIO = 'S' WHERE MATID = 101"));
        // The lines were stored by SQL and not through the window, so the total is set to match
        // them: 1000 + 500 = 1500, printed as 1,500.00 and as MIL QUINIENTOS. TRASENT adds the
        // text about a transfer between entities.
        sql(QStringLiteral("UPDATE TRANSA SET COSTOT = 1500, TRASENT = 'S' WHERE TRANSAID = 2"));
    }
    void TearDown() override {
        m_ventana.reset();
        ReactivacionPrueba::TearDown();
    }
    // Unlike the other fixture's method, this one builds a new window on each call and destroys
    // the previous one, so call it once per case and keep the reference.
    TSalidasConfirma& ventana() {
        if (QLatin1String(GetParam().tipoMov) == u"RB")
            m_ventana = std::make_unique<TSalidasReactiva>(m_global, m_ac, *m_documentos);
        else
            m_ventana = std::make_unique<TSalidasConfirma>(m_global, m_ac, *m_documentos);
        MostrarActiva(*m_ventana);
        return *m_ventana;
    }

    TGLobalAC m_ac{m_global};
    std::unique_ptr<TDatosDocumentos> m_documentos;
    std::unique_ptr<TSalidasConfirma> m_ventana;
    // Declared before the scope below, which makes it the receiver of messages and previews, so
    // that the scope ends before the object it refers to is destroyed.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
};

// Prints twice: the pending document gives a message and no preview, and once it carries a posting
// date the same button gives exactly one.
TEST_P(ImpresionSalidaTest, APendingDocumentIsNotPrintedAndAPostedOneGroupsItsAssetsByAccount) {
    const CasoImpresion& c = GetParam();
    TSalidasConfirma& v = ventana();
    v.btnImprimir->click();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(c.pendiente)});
    EXPECT_TRUE(m_vista.m_textos.isEmpty());

    // The date alone is written, without the posting routine, because it is what the window looks
    // at before printing. The refresh brings it into the window's row.
    sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = 2"), {QDate(2024, 3, 21)});
    v.DataSet()->refresh();
    v.btnImprimir->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    const QString& t = m_vista.m_textos.front();
    for (const char* esperado : {c.titulo, "0009", "MUNICIPIO DE PRUEBA", "TUNJA", "MAR-20/2024", "SISTEMAS", "ANA",
                                 "800", "CUENTA: INV CUENTA INV", "CUENTA: INV_BO CUENTA INV_BO", "Silla 1", "Silla 2",
                                 "SUBTOTAL", "1,500.00", "MIL QUINIENTOS", "PEDRO ALMACEN", "TRASLADO ENTRE ENTIDADES"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    // The account in service comes before the one in the warehouse.
    EXPECT_LT(t.indexOf(QStringLiteral("Silla 1")), t.indexOf(QStringLiteral("Silla 2")));
    // The line break belongs to the search: "CUENTA INV" on its own is also the beginning of
    // "CUENTA INV_BO" and could match the wrong heading.
    EXPECT_LT(t.indexOf(QStringLiteral("CUENTA INV\n")), t.indexOf(QStringLiteral("CUENTA INV_BO")));
    // With a null text the whole line must be absent, so its label is searched for rather than any
    // particular kind.
    if (c.tipoImpreso)
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.tipoImpreso))) << t.toStdString();
    else
        EXPECT_FALSE(t.contains(QStringLiteral("TIPO DE SALIDA"))) << t.toStdString();
}

// Covers a confirmation whose kind is printed and one whose kind is not, then a reactivation
// without a kind and one with a kind.
INSTANTIATE_TEST_SUITE_P(Impresiones, ImpresionSalidaTest,
                         ::testing::Values(CasoImpresion{"CS", "BJ", "CONFIRMACION DE SALIDA", "TIPO DE SALIDA : BAJA",
                                                         "Debe Asentar la Confirmacion de Salida "},
                                           CasoImpresion{"CS", "AJ", "CONFIRMACION DE SALIDA", nullptr,
                                                         "Debe Asentar la Confirmacion de Salida "},
                                           CasoImpresion{"RB", "", "REACTIVACION DE SALIDA", "TIPO DE SALIDA : Ninguno",
                                                         "Debe Asentar la Reactivacion de Salida "},
                                           CasoImpresion{"RB", "CO", "REACTIVACION DE SALIDA",
                                                         "TIPO DE SALIDA : COMODATO",
                                                         "Debe Asentar la Reactivacion de Salida "}),
                         [](const ::testing::TestParamInfo<CasoImpresion>& info) {
                             // Joins both codes, giving CSBJ, CSAJ, RBNinguno and RBCO. The
                             // movement kind alone would repeat, and GoogleTest requires unique
                             // names.
                             return std::string(info.param.tipoMov) +
                                    (*info.param.tipoSal ? info.param.tipoSal : "Ninguno");
                         });

} // namespace
