/*
 * Tests the windows of four document types on the shared MovimientosIIPrueba fixture: the
 * appraisal (AV), the impairment (DE), the change of useful life (CE) and the NIIF opening
 * balances (SN). Each test seeds a document, opens its window with ventana() or with como<T>()
 * when it needs the concrete class, works the controls, and then reads messages, data set state
 * and stored rows. The fixture keeps the window in m_ventana, so a test that changes user or
 * company type resets it before opening the next. VidaResidual is tested as a plain function, and
 * a parameterised suite at the end covers the printing of SN, DE and CE.
 */
#include "documents/U_ReglasEstimaciones.h"
#include "tests/documents/MovimientosIIPrueba.h"

#include "app/U_Ventanas.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QComboBox>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// Collects the titles of the shown columns only, so a column that the window hides counts as
// absent in the tests that look for a title.
QStringList Titulos(const ui::DBGrid& grilla) {
    QStringList t;
    for (const ui::GridColumn& c : grilla.shownColumns())
        t << c.title;
    return t;
}

// The appraisal.
TEST_F(MovimientosIIPrueba, AppraisalRightsHoldForAdminLikeForAnyUser) {
    documento(TTipoMov::AV, QStringLiteral("0001"));
    // ADMIN without granted rights: every action refused by its right.
    m_global.UsuarioId = QStringLiteral("8");
    m_global.UsuarioNombre = QStringLiteral("ADMIN");
    TfrmDocumento& v = ventana(TTipoMov::AV);
    v.DBNavigator->btnClick(B::Insert);
    v.DBNavigator->btnClick(B::Edit);
    v.btnAsentar->click();
    // Three refused actions give three messages, one each; the browsing state and the empty
    // m_asientos confirm that none of them went on.
    EXPECT_EQ(m_ui.messageTexts().size(), 3) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    EXPECT_TRUE(m_asientos.isEmpty());
    // ANA with the family 46.
    m_ventana.reset();
    m_global.UsuarioId = QStringLiteral("7");
    m_global.UsuarioNombre = QStringLiteral("ANA");
    m_ui.clearCalls();
    TfrmDocumento& w = ventana(TTipoMov::AV);
    w.btnAsentar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(m_asientos.size(), 1);
}

TEST_F(MovimientosIIPrueba, TheAppraisalsTotalFollowsItsLinesUnroundedAndBeforePosting) {
    const int id = documento(TTipoMov::AV, QStringLiteral("0001"));
    auto& v = como<TAvaluo>(TTipoMov::AV);
    v.VerDocumento();
    // Adds one line as a user would: insert, asset code, value, and Return to save. An ASSERT that
    // fails in here leaves only the lambda, not the test, so later checks would still run.
    const auto nueva = [&](const char* codigo, const char* avaluo) {
        v.DBNavigatorDe->btnClick(B::Insert);
        ASSERT_EQ(v.DataSetDe()->state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
        v.EdArticulo->setText(QString::fromLatin1(codigo));
        v.DBAvaluo->setFocus();
        // Selecting the text first makes the typed value replace what the box proposes instead of
        // being added to it.
        v.DBAvaluo->selectAll();
        QTest::keyClicks(v.DBAvaluo, QString::fromLatin1(avaluo));
        QTest::keyClick(v.DBAvaluo, Qt::Key_Return);
        EXPECT_EQ(v.DataSetDe()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    };
    nueva("A001", "1000.505");
    // Three decimals are used on purpose: a total rounded to cents could not equal 1000.505.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {id}).toDouble(), 1000.505);
    nueva("A002", "2000");
    // The second line brings the total to 1000.505 + 2000 = 3000.505, so the total follows each
    // saved line without a further step.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {id}).toDouble(), 3000.505);
    // A line changed behind the window: the posting recomputes the total first.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA WHERE TRANSAID = ? AND MATID = ?"), {id, m_mesa});
    // The lines refreshed, as after any other button of their navigator.
    v.DBNavigatorDe->btnClick(B::Refresh);
    m_ui.clearCalls();
    EXPECT_TRUE(v.btnAsentar->isEnabled());
    EXPECT_FALSE(v.Reglas().Id().isEmpty());
    v.btnAsentar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // With only the first line left, the posted document must carry 1000.505 and no longer
    // 3000.505.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {id}).toDouble(), 1000.505);
    EXPECT_EQ(m_asientos.size(), 1);
}

// The document is seeded without lines, which the appraisal accepts; the impairment refuses to
// post in that state.
TEST_F(MovimientosIIPrueba, AnAppraisalPostsWhateverItsDateAndWithoutLines) {
    const int id = documento(TTipoMov::AV, QStringLiteral("0001"));
    TfrmDocumento& v = ventana(TTipoMov::AV);
    // The working period moves on; the pending appraisal of March still posts and reverses.
    m_global.MesTrabajo = QStringLiteral("04");
    v.btnAsentar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // A filled FECHASENTAD is the mark of a posted document; it is read from the table and not
    // from the window.
    EXPECT_FALSE(valor(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {id}).isNull());
    v.btnReversar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(auditoria(), (QStringList{"Asentar Avaluo No. 0001", "Reversar Avaluo No. 0001"}));
}

TEST_F(MovimientosIIPrueba, TheAppraisalImportsWithoutRestrictionAndNeitherPrintsNorRemoves) {
    documento(TTipoMov::AV, QStringLiteral("0001"));
    auto& v = como<TAvaluo>(TTipoMov::AV);
    // The import dialog is answered as accepted with no values, since only the arguments it
    // receives matter here.
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    v.BtnImportar->click();
    ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'\n').toStdString();
    const QVariantMap& a = m_ui.calls().front().arguments;
    EXPECT_EQ(a.value(QStringLiteral("accion")).toString(), QStringLiteral("INSERTAR"));
    // The keys must be missing altogether, not just empty: a `servicio` or `tipoBusqueda` would
    // narrow the assets on offer.
    EXPECT_FALSE(a.contains(QStringLiteral("servicio")));
    EXPECT_FALSE(a.contains(QStringLiteral("tipoBusqueda")));
    // The two buttons are absent in different ways: the print button exists but is hidden, while
    // the removal button was not created, so findChild() returns null.
    EXPECT_TRUE(v.btnImprimir->isHidden());
    EXPECT_EQ(v.findChild<QPushButton*>(QStringLiteral("BtnEliminar")), nullptr);
}

// The impairment.
class DeterioroTest : public MovimientosIIPrueba {
protected:
    // Leaves an impairment in Insert state with its number already set, so that a later Post
    // depends on the percentage under test. The state is checked with EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    TDeterioro& nuevo() {
        auto& v = como<TDeterioro>(TTipoMov::DE);
        v.DBNavigator->btnClick(B::Insert);
        EXPECT_EQ(v.DataSet()->state(), data::State::Insert);
        v.DataSet()->setValue(u"NUMERO", QStringLiteral("0001"));
        return v;
    }
    // Sends real key events instead of calling setText(), so the box handles the text as it does
    // for a user. Backspace on the selection empties it first, so nothing of the previous case
    // remains.
    void teclear(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }
};

TEST_F(DeterioroTest, APercentageOutsideOneToHundredIsRefusedOnLeavingAndAtSaveWithItsOwnMessages) {
    TDeterioro& v = nuevo();
    // The limits themselves are valid, 1 and 100, while 0.5 and 101 fall just outside them. The
    // text abc stands for input that is no number. The valid cases come last so that the form ends
    // with 100.
    const struct {
        const char* tecleado;
        bool valido;
    } casos[] = {{"0.5", false}, {"101", false}, {"abc", false}, {"1", true}, {"100", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        teclear(v.DBPorcentaje, QString::fromLatin1(c.tecleado));
        m_ui.clearCalls();
        // Moving the focus away triggers the box's check, and processEvents() lets pending events
        // run before the messages and the focus are read.
        v.DBDetalle->setFocus();
        QApplication::processEvents();
        if (c.valido) {
            EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Custom);
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("El porcentaje a deteriorar debe ser un valor numerico entre 1 y 100.")});
        EXPECT_EQ(foco(), QStringLiteral("DBPorcentaje"));
        // Saved as it stands, the header rule refuses it with its own text.
        m_ui.clearCalls();
        // Post may bring up the box's message as well as the header's, so the last text must be
        // the header's and the loop below accepts either one. Staying in Insert shows that nothing
        // was saved.
        v.DBNavigator->btnClick(B::Post);
        ASSERT_FALSE(m_ui.messageTexts().isEmpty());
        EXPECT_TRUE(m_ui.messageTexts().last().startsWith(QStringLiteral("Debe asignar un porcentaje")))
            << m_ui.messageTexts().join(u'|').toStdString();
        for (const QString& t : m_ui.messageTexts())
            EXPECT_TRUE(t.startsWith(QStringLiteral("Debe asignar un porcentaje")) ||
                        t.startsWith(QStringLiteral("El porcentaje a deteriorar")))
                << t.toStdString();
        EXPECT_EQ(v.DataSet()->state(), data::State::Insert);
        // Pending events are worked off here so that a late focus change does not disturb the
        // typing of the next case.
        QApplication::processEvents();
    }
    m_ui.clearCalls();
    // The box still holds 100 from the last case, which is the value expected in PORCDETE.
    v.DBNavigator->btnClick(B::Post);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT PORCDETE FROM TRANSA WHERE TIPOMOV = 'DE'")).toDouble(), 100.0);
}

TEST_F(DeterioroTest, ANewLineProposesTheShareOfTheNetValueAndAnEditedOneKeepsItsValue) {
    // These figures give the net value: 1000 of cost, plus 150 + 50 - 50 = 150 of net increase,
    // minus 250 + 50 = 300 of depreciation, makes 850.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 1000, SAAUMENTO = 150, AUMENTO = 50, "
                                            "DISMINUCION = 50, SADEPRECIACION = 250, DEPRECIACION = 50, "
                                            "AJUSTEXINF = 0, AJUSTEADEP = 0 WHERE MATID = ?"),
                             {m_silla});
    const int id = documento(TTipoMov::DE, QStringLiteral("0001"));
    auto& v = como<TDeterioro>(TTipoMov::DE);
    v.VerDocumento();
    v.DBNavigatorDe->btnClick(B::Insert);
    v.EdArticulo->setText(QStringLiteral("A001"));
    // Leaving the asset box runs the calculation. The proposal of 85 is 10 % of the net value of
    // 850.
    salir(v.EdArticulo, v.DBvalordete);
    EXPECT_DOUBLE_EQ(v.DataSetDe()->value(u"VALDETE").toDouble(), 85.0);
    // The labels show the parts of the calculation: cost, increases less decreases, accumulated
    // depreciation and earlier impairment, which is 0 here.
    EXPECT_EQ(
        (QStringList{v.lblValCompra->text(), v.lblAumenDismin->text(), v.lblDeprecia->text(), v.lblDeterioro->text()}),
        (QStringList{"1,000.00", "150.00", "300.00", "0.00"}));
    QTest::keyClick(v.DBvalordete, Qt::Key_Return);
    EXPECT_EQ(v.DataSetDe()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VALDETE FROM DETRANSA WHERE TRANSAID = ?"), {id}).toDouble(), 85.0);

    // 40 is not what the calculation would give, so it tells a kept value from a proposed one.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DETRANSA SET VALDETE = 40 WHERE TRANSAID = ?"), {id});
    v.DataSetDe()->refresh();
    v.DBNavigatorDe->btnClick(B::Edit);
    // The labels are emptied so that their text after the next step must have been written again
    // and is not left over from the insert.
    for (QLabel* l : {v.lblValCompra, v.lblDeprecia})
        l->clear();
    // The same exit that proposed 85 on a new line now refreshes the labels only and leaves the 40
    // alone.
    salir(v.EdArticulo, v.DBvalordete);
    EXPECT_DOUBLE_EQ(v.DataSetDe()->value(u"VALDETE").toDouble(), 40.0);
    EXPECT_EQ(v.lblValCompra->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(v.lblDeprecia->text(), QStringLiteral("300.00"));
    v.DBNavigatorDe->btnClick(B::Cancel);
}

TEST_F(DeterioroTest, AnImpairmentWhoseLinesWereDeletedIsNotPosted) {
    const int id = documento(TTipoMov::DE, QStringLiteral("0001"));
    linea(id, m_silla, 10);
    // The line is deleted before the window opens, so the refusal rests on the rows in the table.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
    TfrmDocumento& v = ventana(TTipoMov::DE);
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Deterioro no tiene detalles. No se puede asentar")});
    EXPECT_TRUE(m_asientos.isEmpty());
}

// The change of useful life.
TEST(VidaResidual, FollowsTheCascadingRoundingAndIsTheFullLifeBeforeAnyDepreciation) {
    // The residual life is what is left to depreciate divided by the monthly share. In the second
    // case 1000 / 10 = 100 a month and 234.49 left give 2.3449; rounding straight to two decimals
    // would give 2.34, so 2.35 appears only when it passes through 2.345. The cases without life
    // or base expect 0, where the plain formula would divide by zero.
    const struct {
        double vida, base, acumulada, residual;
    } casos[] = {
        {60, 1200, 600, 30},      // 1200 / 60 = 20 a month, 600 left
        {10, 1000, 765.51, 2.35}, // 2.3449 rounds to 2.345, then to 2.35
        {60, 1200, 0, 60},        // nothing depreciated yet: the full life
        {0, 1200, 600, 0},        // no life
        {60, 0, 600, 0},          // no base
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acumulada);
        EXPECT_DOUBLE_EQ(VidaResidual(c.vida, c.base, c.acumulada), c.residual);
    }
}

TEST_F(MovimientosIIPrueba, AChangeOfLifeProposesTheCurrentLifeAndShowsTheResidualOne) {
    // Cost 1200 over 60 months is 20 a month. The depreciation set below, 500 + 100 = 600, leaves
    // 600, so 30 months remain.
    saldo(m_silla, servicio("S1"), {.valorCompra = 1200, .vida = 60.0});
    m_datos.BDActual.execute(
        QStringLiteral("UPDATE SALAJUSTES SET SADEPRECIACION = 500, DEPRECIACION = 100 WHERE MATID = ?"), {m_silla});
    documento(TTipoMov::CE, QStringLiteral("0001"));
    auto& v = como<TCambioEstimacion>(TTipoMov::CE);
    v.VerDocumento();
    v.DBNavigatorDe->btnClick(B::Insert);
    v.EdArticulo->setText(QStringLiteral("A001"));
    // Leaving the asset box fills the life box with the asset's current 60 and shows the residual
    // life beside it.
    salir(v.EdArticulo, v.EdVUtil);
    EXPECT_EQ(v.EdVUtil->text(), QStringLiteral("60"));
    EXPECT_EQ(v.LblVrVURes->text(), QStringLiteral("30.00"));
    EXPECT_TRUE(v.LblVrVURes->isVisible());
    EXPECT_EQ(v.lblperiodo->text(), QStringLiteral("03"));
    // Digits and one point.
    v.EdVUtil->clear();
    // The first point is accepted and the second one dropped, so 12.5.3 arrives as 12.53. The
    // characters are sent as keys because the filter works on typing.
    QTest::keyClicks(v.EdVUtil, QStringLiteral("12.5.3"));
    EXPECT_EQ(v.EdVUtil->text(), QStringLiteral("12.53"));
    QTest::keyClick(v.EdVUtil, Qt::Key_Return);
    EXPECT_EQ(v.DataSetDe()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    // The life is stored with its decimals and not cut to whole months.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VUTIL FROM DETRANSA")).toDouble(), 12.53);
    // Nothing depreciated yet: the full life.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET SADEPRECIACION = 0, DEPRECIACION = 0"));
    v.DBNavigatorDe->btnClick(B::Insert);
    v.EdArticulo->setText(QStringLiteral("A001"));
    salir(v.EdArticulo, v.EdVUtil);
    EXPECT_EQ(v.LblVrVURes->text(), QStringLiteral("60.00"));
    // The line served only to show the label, so it is dropped before the next insert.
    v.DBNavigatorDe->btnClick(B::Cancel);
    // A written-off asset is refused.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-01' WHERE MATID = ?"), {m_mesa});
    v.DBNavigatorDe->btnClick(B::Insert);
    v.EdArticulo->setText(QStringLiteral("A002"));
    salir(v.EdArticulo, v.EdVUtil);
    v.EdVUtil->setText(QStringLiteral("24"));
    // Clearing the record just before Post ties the refusal to the saving of the line and not to
    // the entry of its code.
    m_ui.clearCalls();
    v.DBNavigatorDe->btnClick(B::Post);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Artículoha sido dado de Baja.")});
}

TEST_F(MovimientosIIPrueba, OnlyACompanyOfTypeEShowsTheSecondBooksLife) {
    for (const char* tipo : {"E", "P", "O"}) {
        SCOPED_TRACE(tipo);
        // The company type is stored before the window is built, and the reset at the end of each
        // pass makes the next type take effect.
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(tipo));
        auto& v = como<TCambioEstimacion>(TTipoMov::CE);
        v.VerDocumento();
        const bool nicsp = QLatin1String(tipo) == u"E";
        // The box, its caption and the grid column must agree: shown together for E, missing
        // together for P and O.
        EXPECT_EQ(v.EdVUtilNicsp->isVisibleTo(v.pnCamposDe), nicsp);
        // The pointer is tested first, so a window without this caption counts as not showing it.
        EXPECT_EQ(v.Lb1 && v.Lb1->isVisibleTo(v.pnCamposDe), nicsp);
        EXPECT_EQ(Titulos(*v.DBGdDatosDe).contains(QStringLiteral("Vida Util NICSP")), nicsp);
        m_ventana.reset();
    }
}

// The NIIF opening balances.
TEST_F(MovimientosIIPrueba, OpeningBalancesAreFoundByPerformerAndServiceAndASystemDocumentIsNotReversed) {
    const int ana = documento(TTipoMov::SN, QStringLiteral("0001"));
    const int luis = documento(TTipoMov::SN, QStringLiteral("0002"));
    // Document 0002 gets another performer, in RECIBE, and another service, in ORIGEN, so the name
    // and service searches can find it alone.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET RECIBE = ?, ORIGEN = ? WHERE TRANSAID = ?"),
                             {tercero("200"), servicio("S2"), luis});
    TfrmDocumento& v = ventana(TTipoMov::SN);
    // Positions 3 to 5 used below are the last of the six search fields, so the count is checked
    // before they are relied on.
    ASSERT_EQ(v.cboxBuscar->count(), 6);
    const struct {
        int campo;
        const char* texto;
        const char* numero;
        const char* titulo;
    } casos[] = {{3, "10", "0001", "Modo Filtrado: NIT='10'.  MES ACTUAL"},
                 {4, "LUIS", "0002", "Modo Filtrado: NOMBRE='LUIS'.  MES ACTUAL"},
                 {5, "CONTA", "0002", "Modo Filtrado: SERVICIO='CONTA'.  MES ACTUAL"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Each search must leave a single number in the list and name its field and text in the
        // title. Parts of values are enough, such as 10 for the NIT.
        buscar(v, c.campo, QString::fromLatin1(c.texto));
        EXPECT_EQ(Columna(*v.DataSet(), "NUMERO"), QStringList{QString::fromLatin1(c.numero)});
        EXPECT_EQ(v.lbltitulo->text(), QString::fromLatin1(c.titulo));
    }
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // The last search left only 0002 in the list; the asterisk widens it again so that 0001 can be
    // tried next.
    buscar(v, 0, QStringLiteral("*"));
    posted(ana);
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET DELSISTEMA = 'S' WHERE TRANSAID = ?"), {ana});
    v.DataSet()->refresh();
    // F3 on the grid is the keyboard way to reverse, and it has to meet the same check of the
    // system mark as the button.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Entrada del sistema, no se puede modificar")});
    EXPECT_TRUE(m_asientos.isEmpty());
}

TEST_F(MovimientosIIPrueba, AnOpeningBalanceLineSavesAnEmptyIncreaseAsZero) {
    const int id = documento(TTipoMov::SN, QStringLiteral("0001"));
    auto& v = como<TSaldosIniNIIF>(TTipoMov::SN);
    v.VerDocumento();
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(v.DataSetDe()->state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
    v.EdArticulo->setText(QStringLiteral("A001"));
    v.DBvalorcompNIIF->setFocus();
    v.DBvalorcompNIIF->selectAll();
    QTest::keyClicks(v.DBvalorcompNIIF, QStringLiteral("500"));
    // The value is already in the data set while the focus is still in the box, so it does not
    // wait for the exit.
    EXPECT_EQ(v.DataSetDe()->value(u"COSTOUNIIF").toDouble(), 500.0) << v.DBvalorcompNIIF->text().toStdString();
    QTest::keyClick(v.DBvalorcompNIIF, Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("DBAumento"));
    // Text that is no number keeps the box.
    QTest::keyClicks(v.DBAumento, QStringLiteral("x"));
    QTest::keyClick(v.DBAumento, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Valor Aumento Inválido.")});
    EXPECT_EQ(foco(), QStringLiteral("DBAumento"));
    v.DBAumento->clear();
    // Return passes through the three boxes in order, and on the last one it saves the line. The
    // increase was emptied just before, so it is confirmed without text.
    for (ui::DBEdit* e : {v.DBAumento, v.DBDisminucion, v.DBDepreciacion})
        QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(v.DataSetDe()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    const QVariant aumento = valor(QStringLiteral("SELECT AUMENTO FROM DETRANSA WHERE TRANSAID = ?"), {id});
    // A null would also convert to 0.0, so this check is the one that tells a stored zero from an
    // empty column.
    EXPECT_FALSE(aumento.isNull());
    EXPECT_EQ(aumento.toDouble(), 0.0);
    // The document's second-books total equals the 500 of its only line.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT COSTOTNIIF FROM TRANSA WHERE TRANSAID = ?"), {id}).toDouble(), 500.0);
}

TEST_F(MovimientosIIPrueba, ACompanyOfTypeENamesTheSecondBooksNicspButKeepsTheIncrease) {
    for (const char* tipo : {"E", "P"}) {
        SCOPED_TRACE(tipo);
        // As the titles are set up with the window, the type is stored first and the window is
        // rebuilt for the second pass.
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(tipo));
        auto& v = como<TSaldosIniNIIF>(TTipoMov::SN);
        const bool nicsp = QLatin1String(tipo) == u"E";
        const QStringList lineas = Titulos(*v.DBGdDatosDe);
        EXPECT_TRUE(lineas.contains(nicsp ? QStringLiteral("Valor NICSP") : QStringLiteral("Valor NIIF")));
        EXPECT_TRUE(lineas.contains(QStringLiteral("Aumento")));
        // For E the list has no column titled Total NIIF, while the increase column stays for both
        // types.
        EXPECT_EQ(Titulos(*v.DBGdDatos).contains(QStringLiteral("Total NIIF")), !nicsp);
        // The total's caption is searched by its text among the labels of the panel, so the test
        // does not depend on its object name.
        bool total = false;
        for (QLabel* l : v.pnCampos->findChildren<QLabel*>())
            total =
                total || l->text() == (nicsp ? QStringLiteral("Vr. Total NICSP") : QStringLiteral("Vr. Total NIIF"));
        EXPECT_TRUE(total);
        m_ventana.reset();
    }
}

TEST_F(MovimientosIIPrueba, TheRegisteredOpeningBalancesRefreshTheAssetCardAfterACompletedPosting) {
    TVentanas ventanas;
    int refrescos = 0;
    // The callback stands for the refresh of the asset card and only counts its calls. It holds
    // the counter by reference, so the counter has to outlive the window's use.
    RegistrarSaldosIniNIIF(ventanas, m_global, m_globalAC, *m_documentos, [&refrescos] { ++refrescos; });
    const int id = documento(TTipoMov::SN, QStringLiteral("0001"));
    linea(id, m_silla, 700);
    // The window is asked for by its registered name, as the program does. It has no parent, so
    // the unique_ptr owns it.
    std::unique_ptr<QWidget> w(ventanas.Ventana(QStringLiteral("TSaldosIniNIIF"), nullptr));
    auto* v = qobject_cast<TSaldosIniNIIF*>(w.get());
    ASSERT_NE(v, nullptr);
    MostrarActiva(*v);
    v->btnAsentar->click();
    EXPECT_FALSE(valor(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {id}).isNull())
        << m_ui.transcript().join(u'\n').toStdString();
    // The value of 700 has reached the asset itself, so the posting ran to its end and was not
    // just recorded as in the tests with the fixture's routine.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VALORCOMPNIIF FROM MATERIAL WHERE MATID = ?"), {m_silla}).toDouble(),
                     700.0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Saldo NIIF No. 0001")});
    // One completed posting gives exactly one refresh.
    EXPECT_EQ(refrescos, 1);
}

// The three prints: a pending document refused with its text, a posted one to PDF.
struct CasoImpresionEstimacion {
    TTipoMov tipo;
    const char* layout;
    const char* pendiente;
    const char* nombre; // the report's name; empty when the window gives none
    const char* titulo;
};

class ImpresionEstimacionesTest : public ImpresionMovimientosIIPrueba,
                                  public ::testing::WithParamInterface<CasoImpresionEstimacion> {
protected:
    // Each case starts with the report layout it needs and a pending document 0007 with one line
    // for the chair, whose name must later appear in the print.
    void SetUp() override {
        ImpresionMovimientosIIPrueba::SetUp();
        layouts({GetParam().layout});
        saldo(m_silla, servicio("S1"), {.vida = 60.0});
        m_id = documento(GetParam().tipo, QStringLiteral("0007"));
        linea(m_id, m_silla, 250);
    }
    int m_id = 0;
};

TEST_P(ImpresionEstimacionesTest, APendingDocumentIsRefusedAndAPostedOnePrints) {
    const CasoImpresionEstimacion& c = GetParam();
    TfrmDocumento& v = ventana(c.tipo);
    // The first click meets the pending document: its own message appears and no report text is
    // produced.
    v.btnImprimir->click();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(c.pendiente)});
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
    posted(m_id);
    // The window still holds the pending row, so it must read the posted state before the second
    // click.
    v.DataSet()->refresh();
    v.btnImprimir->click();
    // This has to be an ASSERT, because front() is read below and needs at least one report.
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    // An empty `nombre` skips the comparison, as in the SN case, whose window passes no report
    // name.
    if (*c.nombre) {
        EXPECT_EQ(m_vista.m_nombres, QStringList{QString::fromUtf8(c.nombre)});
    }
    // The report must contain its title, the document number, the company and the asset, which
    // together show that header and lines were both filled in.
    for (const char* esperado : {c.titulo, "0007", "MUNICIPIO DE PRUEBA", "SILLA"})
        EXPECT_TRUE(m_vista.m_textos.front().contains(QString::fromUtf8(esperado)))
            << esperado << "\n"
            << m_vista.m_textos.front().toStdString();
}

// The appraisal is not among the cases because its print button is hidden. Each case gives the
// type, the layout file, the refusal text, the report name and the title printed.
INSTANTIATE_TEST_SUITE_P(
    Impresiones, ImpresionEstimacionesTest,
    ::testing::Values(CasoImpresionEstimacion{TTipoMov::SN, "RepAF_SaldosNIIF.fr3", "Debe Asentar la Entrada ", "",
                                              "SALDOS INICIALES NIIF"},
                      CasoImpresionEstimacion{TTipoMov::DE, "RepAF_Deterioro.fr3", "Debe Asentar el Deterioro ",
                                              "Deterioro de bienes - RepAF_Deterioro.fr3", "DETERIORO DE BIENES"},
                      CasoImpresionEstimacion{TTipoMov::CE, "RepAF_CambioEstima.fr3",
                                              "Debe Asentar el Cambio de Estimación",
                                              "Cambio de Estimacion - RepAF_CambioEstima.fr3", "CAMBIO DE VIDA UTIL"}),
    [](const ::testing::TestParamInfo<CasoImpresionEstimacion>& info) {
        // The type's code becomes the end of the test's name; GoogleTest needs these names to be
        // unique, and each type appears once.
        return TipoDocumento(info.param.tipo).codigo;
    });

} // namespace
