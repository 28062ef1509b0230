/*
 * Drives the transfer, change-of-responsible and return windows through clicks and keystrokes, and
 * checks what the user sees against what the database holds. A typical test inserts its rows, then
 * calls traslados(), cambio() or reintegros(), which build and show the window on the first call
 * and return that same window afterwards. Results are read from the messages gathered in m_ui, the
 * window's datasets and direct queries. Messages pile up, so clearCalls() stands before a step
 * whose messages are compared alone. MesTrabajo, m_completa and m_asientos are shared with the
 * fixture: they set the working month, decide whether a posting completes and record the calls to
 * the posting routine.
 */
#include "tests/documents/VentanaDocumentoPrueba.h"
#include "tests/support/GrillaVisible.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// Adds short forms for creating documents on a known day. Each TEST_F gets a fresh fixture object,
// so the windows, the recorded postings and m_completa start anew in each test.
class VentanaDocumentoTest : public VentanaDocumentoPrueba {
protected:
    QDateTime dia(int mes, int d) { return QDateTime(QDate(2024, mes, d), QTime(0, 0)); }
    // The date is fixed at the 10th of the given month of 2024, so the month alone decides whether
    // a document falls in the working period. The return value is the TRANSAID that linea() and
    // posted() take.
    int documentoDel(TTipoMov tipo, const char* numero, int mes, const char* prefijo = "00") {
        return documento(tipo, QString::fromLatin1(numero), QString::fromLatin1(prefijo), QDate(2024, mes, 10));
    }
    QString titulo(TfrmDocumento& v) { return v.lbltitulo->text(); }
};

// Five documents separate the conditions of the list: 0003 is of another month, 0009 of another
// kind, and 0004 has another prefix but still belongs. 0002 is inserted before 0001, so the
// expected order shows that the list is sorted and not in order of insertion.
TEST_F(VentanaDocumentoTest, StarListsThePeriodAndANotFoundSearchKeepsTheListAndTheTitle) {
    documentoDel(TTipoMov::TR, "0002", 3);
    documentoDel(TTipoMov::TR, "0001", 3);
    documentoDel(TTipoMov::TR, "0003", 2);
    documentoDel(TTipoMov::TR, "0004", 3, "05");
    documentoDel(TTipoMov::CR, "0009", 3);
    TTraslados& v = traslados();
    EXPECT_EQ(numeros(v), (QStringList{"0001", "0002", "0004"}));
    buscar(v, 1, QStringLiteral("0002"));
    EXPECT_EQ(numeros(v), QStringList{"0002"});
    EXPECT_EQ(titulo(v), QStringLiteral("Modo Filtrado: NUMERO='0002'.  MES ACTUAL"));
    // A search without a match must warn and leave both the rows and the filter title of the
    // previous search, here those of 0002.
    buscar(v, 1, QStringLiteral("99"));
    EXPECT_EQ(m_ui.messages(),
              std::vector{Mensaje(MessageKind::Warning, QStringLiteral("Traslado entre servicios no Encontrado!!!"))});
    EXPECT_EQ(numeros(v), QStringList{"0002"});
    EXPECT_EQ(titulo(v), QStringLiteral("Modo Filtrado: NUMERO='0002'.  MES ACTUAL"));
    // Without this the warning for "99" would still be in the list and the check for no messages
    // after the star would fail.
    m_ui.clearCalls();
    buscar(v, 0, QStringLiteral("*"));
    EXPECT_EQ(numeros(v), (QStringList{"0001", "0002", "0004"}));
    EXPECT_TRUE(m_ui.messages().empty());
    // A typed quote or wildcard is the user's text, never statement text.
    buscar(v, 0, QStringLiteral("05%4"));
    // 0004 is stored under prefix "05", so field 0 reaches it by prefix and number together: "05",
    // anything, then "4".
    EXPECT_EQ(numeros(v), QStringList{"0004"});
    // Joined into the statement, this text would hold for each row and bring the whole list back.
    // Passed as a value it matches no number, so the earlier result, 0004, stays.
    buscar(v, 1, QStringLiteral("0' OR '1'='1"));
    EXPECT_EQ(numeros(v), QStringList{"0004"}) << "found nothing, kept the list";
    // The joined fields: the receiver's identification begins with the text; the deliverer's name
    // contains it.
    buscar(v, 3, QStringLiteral("10"));
    EXPECT_EQ(numeros(v), (QStringList{"0001", "0002", "0004"}));
    EXPECT_EQ(titulo(v), QStringLiteral("Modo Filtrado: ENTREGA;RECIBE=\"10\".  MES ACTUAL"));
    buscar(v, 4, QStringLiteral("GOM"));
    EXPECT_EQ(numeros(v).size(), 3);
    buscar(v, 5, QStringLiteral("SISTE"));
    EXPECT_EQ(numeros(v).size(), 3);
    m_ui.clearCalls();
    // The pair of searches tells fields 5 and 6 apart: "SISTE" finds the three documents in field
    // 5 and nothing in field 6, where "CONTA" finds them.
    buscar(v, 6, QStringLiteral("SISTE"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Traslado entre servicios no Encontrado!!!")});
    buscar(v, 6, QStringLiteral("CONTA"));
    EXPECT_EQ(numeros(v).size(), 3);
    // The day is the one documentoDel() gives to March documents. The numbers are sorted before
    // comparing because this check is about which rows come back, not their order.
    buscar(v, 2, QStringLiteral("10/03/2024"));
    QStringList delDia = numeros(v);
    delDia.sort();
    EXPECT_EQ(delDia, (QStringList{"0001", "0002", "0004"}));
}

// The variable's name ends in the user's name, and its value confines that user to prefix "05". It
// is stored before the window is built, so the first list is already confined.
TEST_F(VentanaDocumentoTest, AUserWithAFixedPrefixSeesItsDocumentsAndGetsItsNumberLocked) {
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_ANA"), QStringLiteral("05"));
    contador(TTipoMov::TR, QStringLiteral("0007"), QStringLiteral("05"));
    documentoDel(TTipoMov::TR, "0001", 3);
    documentoDel(TTipoMov::TR, "0004", 3, "05");
    TTraslados& v = traslados();
    EXPECT_EQ(numeros(v), QStringList{"0004"});
    // The star lifts a search but not the user's prefix: 0001, of prefix "00", must stay out of
    // the list.
    buscar(v, 0, QStringLiteral("*"));
    EXPECT_EQ(numeros(v), QStringList{"0004"});
    v.DBNavigator->btnClick(B::Insert);
    EXPECT_FALSE(v.DBPrefijo->isEnabled());
    EXPECT_EQ(v.DBPrefijo->text(), QStringLiteral("05"));
    // The prefix is settled at once, so the number is proposed without leaving a box: the counter
    // of "05" holds 0007, which gives 0008. Focus starts on the number because the prefix box is
    // disabled.
    EXPECT_EQ(v.EdCampo1->text(), QStringLiteral("0008"));
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    // Only month and year are compared, since the proposed day follows the day on which the test
    // runs.
    const QDate fecha = v.DataSet()->value(u"FECHA").toDateTime().date();
    EXPECT_EQ(fecha.month(), 3);
    EXPECT_EQ(fecha.year(), 2024);
    v.DBNavigator->btnClick(B::Cancel);
}

// Each prefix has its own counter, so a new prefix must bring a new number: "02" stands at 0041
// and the document becomes 0042.
TEST_F(VentanaDocumentoTest, ChangingThePrefixOfANewDocumentRenumbersIt) {
    contador(TTipoMov::TR, QStringLiteral("0041"), QStringLiteral("02"));
    TTraslados& v = traslados();
    v.DBNavigator->btnClick(B::Insert);
    EXPECT_TRUE(v.DBPrefijo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v.DBPrefijo);
    // The box may already hold a proposed prefix; selecting it makes the typed "02" replace it
    // instead of being added to it.
    v.DBPrefijo->selectAll();
    QTest::keyClicks(v.DBPrefijo, QStringLiteral("02"));
    // Return leaves the prefix box, and that is the moment at which the number is worked out and
    // focus moves on to it.
    QTest::keyClick(v.DBPrefijo, Qt::Key_Return);
    EXPECT_EQ(v.EdCampo1->text(), QStringLiteral("0042"));
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    v.DBNavigator->btnClick(B::Cancel);
}

// The proposal takes the day from today and the year and month from the working period, lowered to
// the month's last day when needed. 31 May with month "04" gives 30 April, and 31 January with
// "02" gives 29 February because 2024 is a leap year. Month "13" counts as December.
TEST_F(VentanaDocumentoTest, ANewHeadersDayIsCappedToTheWorkingMonth) {
    TTraslados& v = traslados();
    const struct {
        const char* mes;
        QDate hoy, propuesta;
    } casos[] = {{"04", QDate(2026, 5, 31), QDate(2024, 4, 30)},
                 {"02", QDate(2026, 1, 31), QDate(2024, 2, 29)},
                 {"03", QDate(2026, 12, 7), QDate(2024, 3, 7)},
                 {"13", QDate(2026, 7, 31), QDate(2024, 12, 31)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        // FechaNueva() takes today as an argument, so the cases do not depend on the clock, and
        // MesTrabajo is read again at each call on the same window.
        EXPECT_EQ(v.Reglas().FechaNueva(c.hoy), c.propuesta);
    }
}

TEST_F(VentanaDocumentoTest, AnInsertInTheOpeningOrClosingMonthIsRefusedAfterTheRight) {
    insertarFueraDePeriodo(traslados(), "No puede Insertar Traslados en este periodo.");
    insertarFueraDePeriodo(reintegros(), "No puede Insertar Reintegros en este periodo.");
    // The helper left MesTrabajo at "13", so an insert would be refused for its period as well.
    // With the right 141 gone, the single message must be the one about the right, which shows
    // that the right is checked first.
    TTraslados& v = traslados();
    quitarDerecho("141");
    m_ui.clearCalls();
    v.DBNavigator->btnClick(B::Insert);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QStringLiteral("Operación de ")));
    EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
}

// The header and line navigators have separate refusals, each with its own text. After each one
// both datasets must still be in Browse, so no half-begun change is left open.
TEST_F(VentanaDocumentoTest, APostedDocumentRefusesEditDeleteAndLineChanges) {
    const int id = documentoDel(TTipoMov::TR, "0001", 3);
    linea(id, m_silla, 10);
    // The posting date is stamped before the window is built, so the window loads the document as
    // already posted.
    posted(id);
    TTraslados& v = traslados();
    v.btnLista->click();
    const struct {
        ui::DBNavigator* navegador;
        B boton;
        const char* mensaje;
    } casos[] = {
        {v.DBNavigator, B::Edit, "Traslado Asentado. No se puede Modificar"},
        {v.DBNavigator, B::Delete, "Traslado entre servicios No se puede Borrar"},
        {v.DBNavigatorDe, B::Insert, "Traslado asentado. No se pueden insertar artículos"},
        {v.DBNavigatorDe, B::Edit, "Traslado asentado. No puede modificar el artículo."},
        {v.DBNavigatorDe, B::Delete, "Traslado asentado. No puede eliminar el artículo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        c.navegador->btnClick(c.boton);
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, texto(c.mensaje))});
        EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
        EXPECT_EQ(v.DataSetDe()->state(), data::State::Browse);
    }
    // The line inserted above is the only one in the table, so a count of 1 shows that neither the
    // refused insert nor the refused delete reached the database.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 1);
}

TEST_F(VentanaDocumentoTest, PostingWithoutLinesIsRefusedBeforeTheDate) {
    const int id = documentoDel(TTipoMov::TR, "0001", 3);
    TTraslados& v = traslados();
    // The document is of March, so with April as working month and no lines both refusals apply.
    // The message about the lines must come first; the one about the date appears once a line
    // exists.
    m_global.MesTrabajo = QStringLiteral("04");
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El traslado no tiene detalles. No se puede Asentar")});
    linea(id, m_silla, 10);
    // linea() writes straight to the database. Without this refresh the window would still see a
    // document with no lines and repeat the first refusal.
    v.DataSetDe()->refresh();
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{texto("La Fecha no Corresponde al Periodo y Año Seleccionados")});
    // Both refusals come before the posting routine, which must not have been called even once.
    EXPECT_TRUE(m_asientos.isEmpty());
}

TEST_F(VentanaDocumentoTest, PostingAndReversalWriteTheirAuditRowOnlyWhenTheRoutineCompletes) {
    const int id = documentoDel(TTipoMov::TR, "0001", 3);
    linea(id, m_silla, 10);
    TTraslados& v = traslados();
    // The routine now notes its call and returns false without touching the posting date. The
    // window must take that as not posted and write no audit row.
    m_completa = false;
    v.btnAsentar->click();
    EXPECT_EQ(m_asientos, QStringList{QString::number(id) + QStringLiteral(" asentar interactivo")});
    EXPECT_TRUE(auditoria().isEmpty());
    m_completa = true;
    // F2 on the grid does the same as the button. This time the routine stamps the date, so the
    // audit row follows.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Traslado No. 0001")});
    // The routine changes the table behind the dataset's back, so a date seen here means that the
    // window read the header again after posting.
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << "the header refreshed";
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Traslado YA ASENTADO!!!")});
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_EQ(auditoria(),
              (QStringList{QStringLiteral("Asentar Traslado No. 0001"), QStringLiteral("Reversar Traslado No. 0001")}));
    m_ui.clearCalls();
    v.btnReversar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Traslado YA REVERSADO!!!")});
    // Three calls: the posting that did not complete, the one that did and the reversal. The
    // second posting and the second reversal were refused before reaching the routine.
    EXPECT_EQ(m_asientos.size(), 3);
}

// F2 and F3 are the window's keys: they post and reverse the document shown from its lines too.
TEST_F(VentanaDocumentoTest, F2AndF3PostAndReverseFromTheDocumentsLines) {
    const int id = documentoDel(TTipoMov::TR, "0001", 3);
    linea(id, m_silla, 10);
    TTraslados& v = traslados();
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    ASSERT_FALSE(v.ModoLista());
    // The two starting points are the grid of lines and its search box. Each turn ends with the
    // document reversed, so the next one starts from the same unposted state.
    for (QWidget* w : {static_cast<QWidget*>(v.DBGdDatosDe), static_cast<QWidget*>(v.EdBuscarDe)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull());
        // Focus is set again so that F3 starts from the same widget, wherever posting may have
        // left the focus.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F3);
        EXPECT_TRUE(v.DataSet()->value(u"FECHASENTAD").isNull());
    }
    // Two widgets, each with one posting and one reversal, make four calls. On failure the
    // window's messages are printed to show what refused.
    EXPECT_EQ(m_asientos.size(), 4) << m_ui.messageTexts().join(u'\n').toStdString();
}

TEST_F(VentanaDocumentoTest, ADocumentPostedOrReversedByAnotherUserIsNotPostedTwice) {
    const int id = documentoDel(TTipoMov::TR, "0001", 3);
    linea(id, m_silla, 10);
    TTraslados& v = traslados();
    // The window was loaded before this update, so its dataset still holds a null date while the
    // table holds a stamped one. The window must compare with the table before it posts.
    posted(id); // from another connection
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Traslado Asentado por otro Usuario")});
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << "refreshed";
    m_ui.clearCalls();
    // The first click refreshed the header, so the window now knows the date itself and answers
    // with the plain message, not the one about another user.
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Traslado YA ASENTADO!!!")});
    // The same the other way round: the table is cleared while the window still shows a posted
    // document, so the reversal must notice it and not call the routine.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL WHERE TRANSAID = ?"), {id});
    m_ui.clearCalls();
    v.btnReversar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Traslado Reversado por otro Usuario")});
    EXPECT_TRUE(m_asientos.isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

// A code stored with 13 digits is found when its leading zero is missing: typing 123456789012
// reaches 0123456789012. Return then replaces the barcode with the asset's code and fills in the
// name and the cost.
TEST_F(VentanaDocumentoTest, ABarcodeOfTwelveDigitsFindsTheAssetWithALeadingZero) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET CODBARRAS = '0123456789012' WHERE MATID = ?"),
                             {m_silla});
    // The chair's rows are updated whatever their month, and the distinct value 150 shows that the
    // line's cost is taken from VALORCOMP.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 150 WHERE MATID = ?"), {m_silla});
    documentoDel(TTipoMov::TR, "0001", 3);
    TTraslados& v = traslados();
    v.btnLista->click();
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(QApplication::focusWidget(), v.EdArticulo);
    QTest::keyClicks(v.EdArticulo, QStringLiteral("123456789012"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A001"));
    EXPECT_EQ(v.lblArticulo->text(), QStringLiteral("SILLA"));
    EXPECT_DOUBLE_EQ(v.DataSetDe()->value(u"COSTOU").toDouble(), 150.0);
    EXPECT_EQ(QApplication::focusWidget(), v.Ubicacion->Caja);
    v.DBNavigatorDe->btnClick(B::Cancel);
}

// "A00" matches both lines, A001 and A002. The search stops at the first; the buttons move between
// matches and neither wrap round nor fail at the ends.
TEST_F(VentanaDocumentoTest, TheMatchButtonsAtEitherEndLeaveTheLine) {
    const int id = documentoDel(TTipoMov::TR, "0001", 3);
    const int primera = linea(id, m_silla, 10);
    const int segunda = linea(id, m_mesa, 20);
    TTraslados& v = traslados();
    v.btnLista->click();
    v.EdBuscarDe->setText(QStringLiteral("A00"));
    v.bbtnBuscarDe->click();
    const auto actual = [&] { return v.DataSetDe()->value(u"DETRANSAID").toInt(); };
    EXPECT_EQ(actual(), primera);
    v.btnAntBusqueda->click();
    EXPECT_EQ(actual(), primera);
    v.btnSigBusqueda->click();
    EXPECT_EQ(actual(), segunda);
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A002"));
    v.btnSigBusqueda->click();
    EXPECT_EQ(actual(), segunda);
}

TEST_F(VentanaDocumentoTest, ThePopUpMenuOpensOnlyWithItsRight) {
    documentoDel(TTipoMov::TR, "0001", 3);
    TTraslados& v = traslados();
    quitarDerecho("146");
    // The menu is asked for directly at a point inside the grid. The refusal must both keep the
    // menu hidden and give one message.
    v.DBGdDatos->showPopupMenu(v.DBGdDatos->mapToGlobal(QPoint(5, 5)));
    EXPECT_FALSE(v.Popmenu->isVisible());
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QStringLiteral("Operación de ")));
}

// The two windows are open together on the same working month but follow it differently: the
// transfer is handed the new period, while the change of responsible keeps its list until its own
// button is used.
TEST_F(VentanaDocumentoTest, AfterAChangeOfMonthTheTransferFollowsWhileTheChangeOfResponsibleWaitsForItsToggle) {
    documentoDel(TTipoMov::TR, "0003", 3);
    documentoDel(TTipoMov::TR, "0004", 4);
    documentoDel(TTipoMov::TR, "0012", 12);
    documentoDel(TTipoMov::CR, "0003", 3);
    documentoDel(TTipoMov::CR, "0004", 4);
    TTraslados& t = traslados();
    Tcambioresp& c = cambio();
    EXPECT_EQ(numeros(t), QStringList{"0003"});
    EXPECT_EQ(numeros(c), QStringList{"0003"});
    const struct {
        const char* mes;
        const char* numero;
    } meses[] = {{"04", "0004"}, {"13", "0012"}, {"00", ""}};
    // Month "13" lists the document of December, 0012, and month "00" lists none. An empty number
    // in the table stands for an empty list.
    for (const auto& m : meses) {
        SCOPED_TRACE(m.mes);
        m_global.MesTrabajo = QString::fromLatin1(m.mes);
        // What the main window hands the open windows it re-filters.
        t.ReactivarPeriodo(*TPeriodo::Leer(m_global.PeriodoActual(), m_global.AnoTrabajo));
        EXPECT_EQ(numeros(t), *m.numero ? QStringList{QString::fromLatin1(m.numero)} : QStringList{});
    }
    m_global.MesTrabajo = QStringLiteral("04");
    EXPECT_EQ(numeros(c), QStringList{"0003"}) << "not re-filtered";
    // The first click lifts the period and shows both months; the second applies the period as it
    // stands now, April, and not the March with which the window opened. The hint and the menu
    // text name what the next click will do.
    c.btnVer->click();
    EXPECT_EQ(numeros(c), (QStringList{"0003", "0004"}));
    EXPECT_EQ(c.btnVer->toolTip(), QStringLiteral("Ver el Periodo Actual"));
    EXPECT_EQ(c.VerTodos1->text(), QStringLiteral("Ver el Periodo Actual"));
    c.btnVer->click();
    EXPECT_EQ(numeros(c), QStringList{"0004"});
    EXPECT_EQ(c.btnVer->toolTip(), QStringLiteral("Ver Todos los Periodos"));
}

} // namespace

namespace {

// The window is made by the registry here, so it posts with its kind's own routine and not with
// rutina(). The data must therefore satisfy a real posting, hence the posted entry of 1 March at
// the same value of 10 as the transfer's line.
TEST_F(VentanaDocumentoTest, TheWindowsPostThroughTheirKindsRoutineAndAreRegisteredForTheirMenuItems) {
    TVentanas ventanas;
    RegistrarTraslados(ventanas, m_global, m_globalAC, *m_documentos);
    ASSERT_TRUE(ventanas.Contiene(QStringLiteral("TTraslados")));
    ASSERT_TRUE(ventanas.Contiene(QStringLiteral("Tcambioresp")));
    // The asset came in by a posted entry before the transfer.
    entradaAsentada(10);
    const int id = documentoDel(TTipoMov::TR, "0001", 3);
    linea(id, m_silla, 10);
    // The window is created without a parent, so the unique_ptr is its sole owner; v is a plain
    // view of it and must not be used after the reset below.
    std::unique_ptr<QWidget> ventana(ventanas.Ventana(QStringLiteral("TTraslados"), nullptr));
    auto* v = qobject_cast<TTraslados*>(ventana.get());
    ASSERT_NE(v, nullptr);
    MostrarActiva(*v);
    v->btnAsentar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(v->DataSet()->value(u"FECHASENTAD").isNull());
    // The effect of the real posting: the chair's row for March now stands in the destination
    // service, S2.
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT SERVICIOID FROM SALAJUSTES WHERE MATID = ? AND MES = '03'"), {m_silla})
                  .toInt(),
              servicio("S2"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Traslado No. 0001")});
    ventana.reset();
    EXPECT_EQ(m_documentos->Documento(TTipoMov::TR).Ventana.Vista, nullptr) << "a closed window is no view";
}

} // namespace

namespace {

// Types into the focused box and presses Return.
void Teclear(const QString& texto) {
    // Focus must already be on the intended box. It is asked for again before Return, so the key
    // goes to whichever widget holds the focus once the text is typed.
    QTest::keyClicks(QApplication::focusWidget(), texto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

TEST_F(VentanaDocumentoTest, ANewTransferTakesEachServicesResponsibleAndKeepsOriginAndDelivererOnceSaved) {
    // The two services get different responsibles, 200 for S1 and 100 for S2, so a box filled from
    // the wrong service would show.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SERVICIO SET TERID = ? WHERE CODSERVI = 'S1'"), {tercero("200")});
    m_datos.BDActual.execute(QStringLiteral("UPDATE SERVICIO SET TERID = ? WHERE CODSERVI = 'S2'"), {tercero("100")});
    TTraslados& v = traslados();
    v.DBNavigator->btnClick(B::Insert);
    ASSERT_EQ(QApplication::focusWidget(), v.DBPrefijo);
    QTest::keyClick(v.DBPrefijo, Qt::Key_Return);
    EXPECT_EQ(v.EdCampo1->text(), QStringLiteral("001")) << "numbered on leaving the prefix";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), v.Origen->Caja) << "the hidden retention box is skipped";
    // The code is typed in lower case and still finds S1. Its responsible fills the deliverer, and
    // focus goes straight on to the destination.
    Teclear(QStringLiteral("s1"));
    EXPECT_EQ(v.Origen->Etiqueta->text(), QStringLiteral("SISTEMAS"));
    EXPECT_EQ(v.Entrega->Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Entrega->Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    ASSERT_EQ(QApplication::focusWidget(), v.Destino->Caja);
    // A receiver typed before the destination is replaced by its responsible.
    v.Recibe->Caja->setText(QStringLiteral("300"));
    Teclear(QStringLiteral("S2"));
    EXPECT_EQ(v.Recibe->Caja->text(), QStringLiteral("100"));
    EXPECT_EQ(v.Recibe->Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), v.DBDetalle);
    QTest::keyClick(v.DBDetalle, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), v.DBRegistro);
    // In the memo Return breaks the line unless the caret stands at its very start.
    QTest::keyClicks(v.DBRegistro, QStringLiteral("NOTA"));
    QTest::keyClick(v.DBRegistro, Qt::Key_Return);
    // Still in Insert: the Return after the typed text went into the memo and did not save.
    EXPECT_EQ(v.DataSet()->state(), data::State::Insert);
    // Ctrl+Home puts the caret at the very start of the memo, where the next Return saves the
    // document.
    QTest::keyClick(v.DBRegistro, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(v.DBRegistro, Qt::Key_Return);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    // The stored row is looked up by ids, so the codes typed or filled in must have been turned
    // into the keys of the services and people.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TIPOMOV = 'TR' AND ORIGEN = ? AND DESTINO = ? "
                                    "AND ENTREGA = ? AND RECIBE = ?"),
                     {servicio("S1"), servicio("S2"), tercero("200"), tercero("100")}),
              1);
    EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    EXPECT_TRUE(v.paginas->isEnabled()) << "the lines follow the saved header at once";
    EXPECT_TRUE(v.pnOpciones->isEnabled()) << "and so do the commands";
    // Editing: origin and deliverer stay as saved; from the date Return goes to the destination.
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_FALSE(v.Origen->Caja->isEnabled());
    EXPECT_FALSE(v.Entrega->Caja->isEnabled());
    EXPECT_FALSE(v.DBPrefijo->isEnabled());
    v.DBFecha->setFocus();
    QTest::keyClick(v.DBFecha, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Destino->Caja);
    v.DBNavigator->btnClick(B::Cancel);
}

// Opening the document leaves the sum of its lines in the header, 40 + 2.5 = 42.5, even though the
// document is posted. The boxes are filled from the stored row at the same time.
TEST_F(VentanaDocumentoTest, AChangeOfResponsibleRewritesItsTotalAtEachRefreshOfItsHeader) {
    const int id = documentoDel(TTipoMov::CR, "0001", 3);
    linea(id, m_silla, 40);
    linea(id, m_mesa, 2.5);
    posted(id);
    Tcambioresp& c = cambio();
    c.btnLista->click();
    EXPECT_DOUBLE_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {id}).toDouble(), 42.5);
    EXPECT_EQ(c.Entrega->Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(c.Ubicacion->Caja->text(), QStringLiteral("U1"));
    EXPECT_EQ(c.Ubicacion->Etiqueta->text(), QStringLiteral("OFICINA U1"));
}

} // namespace

namespace {

TEST_F(VentanaDocumentoTest, ADocumentDatedOutsideTheWorkingMonthIsNeitherEditedNorDeleted) {
    documentoDel(TTipoMov::TR, "0001", 3);
    TTraslados& v = traslados();
    // The month changes after the window has listed March, so the document is still shown and
    // selected while its date lies outside the working period.
    m_global.MesTrabajo = QStringLiteral("04");
    for (B boton : {B::Edit, B::Delete}) {
        m_ui.clearCalls();
        v.DBNavigator->btnClick(boton);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{texto("La Fecha no Corresponde al Periodo y Año Seleccionados")});
        EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 1);
}

TEST_F(VentanaDocumentoTest, TheRetentionGroupShowsByItsSettingAndALinesUnknownLocationIsNamedSo) {
    documentoDel(TTipoMov::TR, "0001", 3);
    TTraslados& v = traslados();
    v.btnLista->click();
    EXPECT_FALSE(v.gtrd->isVisible());
    m_global.GrabaVariable(QStringLiteral("GSOLICRETENDOC"), QStringLiteral("S"));
    // The setting is stored while the window is open; the refresh makes the window show the
    // retention group.
    v.DBNavigator->btnClick(B::Refresh);
    EXPECT_TRUE(v.gtrd->isVisible());
    v.DBNavigatorDe->btnClick(B::Insert);
    v.Ubicacion->Caja->setFocus();
    Teclear(QStringLiteral("u9"));
    EXPECT_EQ(v.Ubicacion->Etiqueta->text(), QStringLiteral("¡Ubicación no existe!"));
    v.Ubicacion->Caja->setFocus();
    // Emptied first, so that the wrong code left in the box cannot become part of the one typed
    // next.
    v.Ubicacion->Caja->clear();
    Teclear(QStringLiteral("u2"));
    EXPECT_EQ(v.Ubicacion->Etiqueta->text(), QStringLiteral("OFICINA U2"));
    v.DBNavigatorDe->btnClick(B::Cancel);
}

} // namespace

namespace {

// F11 saves from whichever box has the focus. Unlike a transfer, whose deliverer is locked once
// saved, the deliverer of this kind stays enabled when the document is edited.
TEST_F(VentanaDocumentoTest, ANewChangeOfResponsibleIsStoredWithItsBoxesAndStaysEditable) {
    Tcambioresp& c = cambio();
    c.DBNavigator->btnClick(B::Insert);
    // Each box is focused explicitly, so the test does not depend on the order in which Return
    // visits them.
    for (auto [caja, texto] : {std::pair{c.Entrega, "200"}, std::pair{c.Recibe, "100"}, std::pair{c.Ubicacion, "u2"}}) {
        caja->Caja->setFocus();
        Teclear(QString::fromLatin1(texto));
    }
    EXPECT_EQ(c.Ubicacion->Etiqueta->text(), QStringLiteral("OFICINA U2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TIPOMOV = 'CR' AND ENTREGA = ? AND RECIBE = ? "
                                    "AND UBICACIONID = ?"),
                     {tercero("200"), tercero("100"), ubicacion("U2")}),
              1);
    EXPECT_EQ(c.DataSet()->state(), data::State::Browse);
    c.DBNavigator->btnClick(B::Edit);
    EXPECT_TRUE(c.Entrega->Caja->isEnabled());
    EXPECT_EQ(c.Entrega->Caja->text(), QStringLiteral("200"));
    c.DBNavigator->btnClick(B::Cancel);
}

} // namespace

namespace {

TEST_F(VentanaDocumentoTest, ThePickersOfTheHeaderOpenOnlyWhileItIsChanged) {
    documentoDel(TTipoMov::TR, "0001", 3);
    TTraslados& v = traslados();
    // Both pickers are on offer before the first click, so an empty list of calls means that the
    // idle window did not ask for one.
    m_ui.offerModal(QStringLiteral("TTerceros"));
    m_ui.offerModal(QStringLiteral("TServicio"));
    v.Recibe->Boton->click();
    EXPECT_TRUE(m_ui.calls().empty()) << "idle: no picker";
    v.DBNavigator->btnClick(B::Edit);
    m_ui.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("200")}}});
    v.Recibe->Caja->setFocus();
    // Space in the box opens the picker just as its button does. The people are narrowed to
    // employees by the "terceros" argument, and the code returned fills both the box and the name.
    QTest::keyClick(v.Recibe->Caja, Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("terceros")).toString(), QStringLiteral("empleados"));
    EXPECT_EQ(v.Recibe->Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Recibe->Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    m_ui.answerModal(QStringLiteral("TServicio"), {true, {{QStringLiteral("codigo"), QStringLiteral("S1")}}});
    v.Destino->Boton->click();
    ASSERT_EQ(m_ui.calls().size(), 2u);
    EXPECT_EQ(m_ui.calls().back().arguments.value(QStringLiteral("codigo")).toString(), QStringLiteral("S2"))
        << "reopened on the code the box holds";
    EXPECT_EQ(v.Destino->Caja->text(), QStringLiteral("S1"));
    v.DBNavigator->btnClick(B::Cancel);
}

// The lines show the asset's code under "Código" and its name; the line's own key, a number of
// the database, shows nowhere.
TEST_F(VentanaDocumentoTest, TheLinesShowTheAssetsCodeAndNeverTheLinesKey) {
    const int id = documentoDel(TTipoMov::TR, "0001", 3);
    linea(id, m_silla, 10);
    linea(id, m_mesa, 20);
    TTraslados& v = traslados();
    v.btnLista->click();
    ASSERT_TRUE(v.ModoListaDe());
    // The exact list of captions is compared, so an extra column, such as one for the line's key,
    // would fail here.
    EXPECT_EQ(grilla::Titulos(*v.DBGdDatosDe),
              (QStringList{QStringLiteral("Código"), QStringLiteral("Artículo"), QStringLiteral("Valor")}));
    const QStringList filas = grilla::Filas(*v.DBGdDatosDe);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("A001|SILLA|"))) << filas[0].toStdString();
    EXPECT_TRUE(filas[1].startsWith(QStringLiteral("A002|MESA|"))) << filas[1].toStdString();
    // Leaves the list of lines for the single line's boxes, where the key has a box and a caption
    // of its own that must both stay hidden.
    v.btnListaDe->click();
    ASSERT_FALSE(v.ModoListaDe());
    EXPECT_FALSE(v.EdCampo1De->isVisible());
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A001"));
    for (const QLabel* etiqueta : v.pnCamposDe->findChildren<QLabel*>())
        EXPECT_FALSE(etiqueta->isVisible() && etiqueta->text() == u"Código") << "the key's caption is hidden too";
}

} // namespace
