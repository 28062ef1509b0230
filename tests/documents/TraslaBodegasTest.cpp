/*
 * Checks the windows of seven document kinds that share one base window, TfrmDocumento. A first
 * group runs the same checks over the table kCasos; later tests cover what is particular to
 * transfers of components, transfers between warehouses and changes of location. Documents,
 * balances, rights and counters are set up in the database and in m_global, the window is then
 * driven through its navigators and buttons, and the outcome is read from recorded messages,
 * datasets and tables. Since m_global and the database outlive a window, loops that build several
 * windows restore the month or the rights and drop the window before the next pass.
 */
#include "documents/U_ReglasImpArtxEnt.h"
#include "tests/documents/MovimientosIIPrueba.h"

#include "app/U_Ventanas.h"
#include "platform/ui/DBGrid.h"

#include <QToolButton>

#include <algorithm>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// What the shared window does with each kind of subsystem 8: its family, its texts and whether
// its lines ask their own rights.
struct CasoTipo {
    TTipoMov tipo;
    // Leading part of the right numbers: a right is familia * 10 plus the action, so inserting a
    // TC with family 38 needs right 381.
    int familia;
    const char* periodo; // insert refused in "00" and "13"
    const char* borrar;  // delete of a posted document
    const char* editar;  // edit of a posted document
    // Shown when a line is added to a posted document.
    const char* insertarLinea;
    const char* auditoria; // of a completed posting, then the number
    bool lineas;           // the posting asks for lines
};

// The texts are compared whole, so differences between kinds in wording, capitals and accents
// count. A change to a window's message must be repeated here exactly.
const CasoTipo kCasos[] = {
    {TTipoMov::TC, 38, "No puede Insertar Traslados en este periodo.", "Traslado de Componentes No se puede Borrar",
     "Traslado Asentado. No se puede Modificar", "Traslado asentado. No se pueden insertar artículos",
     "Asentar Traslado de Componentes No. ", true},
    {TTipoMov::TB, 39, "No puede Insertar Traslados en este periodo.", "Traslado entre servicios No se puede Borrar",
     "Traslado Asentado. No se puede Modificar", "Traslado asentado. No se pueden insertar artículos",
     "Asentar Traslado No. ", true},
    {TTipoMov::UB, 45, "No puede Insertar Cambios de Ubicación en este periodo.",
     "Cambio de Ubicacion No se puede Borrar", "Cambio de Ubicacion Asentado. No se puede Modificar",
     "Cambio de Ubicacion Asentado. No se pueden insertar artículos", "Asentar Cambio de Ubicación No. ", true},
    {TTipoMov::SN, 40, "No puede Insertar Saldos NIIF en este periodo.", "Saldo NIIF No se puede Borrar",
     "Saldo NIIF Asentado. No se puede Modificar", "Saldo NIIF asentado. No se pueden insertar artículos",
     "Asentar Saldo NIIF No. ", true},
    {TTipoMov::DE, 43, "No puede Insertar Deterioros en este periodo.", "Deterioro de bienes No se puede Borrar",
     "Deterioro Asentado. No se puede Modificar", "Deterioro Asentado. No se pueden insertar artículos",
     "Asentar Deteriro No. ", true},
    {TTipoMov::CE, 44, "No puede Insertar Cambio de Estimación en este periodo.",
     "Cambio de Estimación entre servicios No se puede Borrar", "Cambio de Estimación Asentado. No se puede Modificar",
     "Cambio de Estimación asentado. No se pueden insertar artículos", "Asentar Cambio de Estimación No. ", false},
    {TTipoMov::AV, 46, "No puede Insertar Avaluo en este periodo.", "Avaluo No se puede Borrar",
     "Avaluo Asentado. No se puede Modificar", "Avaluo asentado. No se pueden insertar artículos",
     "Asentar Avaluo No. ", false},
};

// GoogleTest builds the test names from this, so each row needs a different code made of letters,
// digits or underscores.
std::string NombreCasoTipo(const ::testing::TestParamInfo<CasoTipo>& info) {
    return TipoDocumento(info.param.tipo).codigo;
}
// GoogleTest finds this by argument type, so it must stay in the namespace of CasoTipo. A failure
// then shows the code of the kind and not the raw bytes of the struct.
void PrintTo(const CasoTipo& c, std::ostream* os) {
    *os << TipoDocumento(c.tipo).codigo;
}

// Runs the shared checks once for each row of kCasos. WithParamInterface is added beside the
// fixture because the fixture itself takes no parameter and also serves the plain tests below.
class VentanasMovimientosIITest : public MovimientosIIPrueba, public ::testing::WithParamInterface<CasoTipo> {};

TEST_P(VentanasMovimientosIITest, AnInsertInTheOpeningOrClosingMonthIsRefusedAsInformationAfterTheRight) {
    const CasoTipo& c = GetParam();
    TfrmDocumento& v = ventana(c.tipo);
    for (const char* mes : {"00", "13"}) {
        SCOPED_TRACE(mes);
        // The month changes while the window is already open, so the refusal has to read the
        // working month at the time of the click.
        m_global.MesTrabajo = QString::fromLatin1(mes);
        m_ui.clearCalls();
        v.DBNavigator->btnClick(B::Insert);
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Information, texto(c.periodo))});
        EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    }
    // Without the insert right only the right's refusal shows.
    quitarDerecho(QString::number(c.familia * 10 + 1));
    // The month is still "13" here, so both refusals would apply. The single warning shows that
    // the right is asked first and that the month is not reported as well.
    m_ui.clearCalls();
    v.DBNavigator->btnClick(B::Insert);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Warning);
    EXPECT_NE(m_ui.messageTexts().front(), texto(c.periodo));
}

TEST_P(VentanasMovimientosIITest, APostedDocumentIsNeitherEditedNorDeletedNorGivenLines) {
    const CasoTipo& c = GetParam();
    posted(documento(c.tipo, QStringLiteral("0001")));
    TfrmDocumento& v = ventana(c.tipo);
    // Makes sure the posted document is the current row; on an empty list the clicks below would
    // not be testing its posting.
    ASSERT_EQ(Columna(*v.DataSet(), "NUMERO"), QStringList{"0001"});
    v.DBNavigator->btnClick(B::Edit);
    v.DBNavigator->btnClick(B::Delete);
    v.DBNavigatorDe->btnClick(B::Insert);
    // The record is not cleared between the clicks, so the order of the texts is the order of the
    // clicks: edit, delete, insert of a line.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{texto(c.editar), texto(c.borrar), texto(c.insertarLinea)}));
    EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 1);
}

TEST_P(VentanasMovimientosIITest, OnlyACompletedPostingWritesItsAuditRow) {
    const CasoTipo& c = GetParam();
    const int id = documento(c.tipo, QStringLiteral("0001"));
    // Kinds whose posting asks for lines get one; CE and AV go without, which shows that they can
    // be posted empty.
    if (c.lineas)
        linea(id, m_silla, 100);
    TfrmDocumento& v = ventana(c.tipo);
    // Makes the posting end without completing. The request still arrives, as m_asientos shows,
    // but the audit row must wait for a completed result.
    m_completa = false;
    v.btnAsentar->click();
    EXPECT_EQ(m_asientos, QStringList{QString::number(id) + QStringLiteral(" asentar")});
    EXPECT_TRUE(auditoria().isEmpty());
    m_completa = true;
    // F2 on the grid takes the same path as the button. Just one audit row is expected, so the
    // first, incomplete attempt has left nothing behind.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_EQ(auditoria(), QStringList{texto(c.auditoria) + QStringLiteral("0001")});
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << "the header refreshed";
}

TEST_P(VentanasMovimientosIITest, SearchingEverythingListsWithoutAMessageEvenWhenThereIsNothing) {
    TfrmDocumento& v = ventana(GetParam().tipo);
    buscar(v, 0, QStringLiteral("*"));
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(v.DataSet()->isEmpty());
    documento(GetParam().tipo, QStringLiteral("0003"));
    // The document was added after the first search, so the repeated search has to query again and
    // not reuse the empty result.
    buscar(v, 0, QStringLiteral("*"));
    EXPECT_EQ(Columna(*v.DataSet(), "NUMERO"), QStringList{"0003"});
    EXPECT_TRUE(m_ui.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Tipos, VentanasMovimientosIITest, ::testing::ValuesIn(kCasos), NombreCasoTipo);

// Which rights a line action needs: TC, TB and AV their own, the others the modify right.
TEST_F(MovimientosIIPrueba, TransfersAskEachLineActionsOwnRight) {
    const struct {
        TTipoMov tipo;
        int familia;
        // Last digits of the rights granted: 1 insert, 2 modify, 4 delete. For UB the 2 alone
        // allows the three line actions, while 1 and 4 together allow none of them.
        std::initializer_list<int> derechos;
        bool insertar, editar, borrar;
    } casos[] = {
        {TTipoMov::TC, 38, {1}, true, false, false},     {TTipoMov::TC, 38, {4}, false, false, true},
        {TTipoMov::TC, 38, {2}, false, true, false},     {TTipoMov::TB, 39, {1}, true, false, false},
        {TTipoMov::TB, 39, {4}, false, false, true},     {TTipoMov::UB, 45, {2}, true, true, true},
        {TTipoMov::UB, 45, {1, 4}, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(TipoDocumento(c.tipo).codigo + std::to_string(*c.derechos.begin()));
        documento(c.tipo, QStringLiteral("0001"));
        TfrmDocumento& v = ventana(c.tipo);
        // The rights are narrowed once the window is open, so PermiteLinea must look them up on
        // each call.
        soloDerechos(c.familia, c.derechos);
        EXPECT_EQ(v.Reglas().PermiteLinea(TAccionDocumento::Insertar), c.insertar);
        EXPECT_EQ(v.Reglas().PermiteLinea(TAccionDocumento::Editar), c.editar);
        EXPECT_EQ(v.Reglas().PermiteLinea(TAccionDocumento::Borrar), c.borrar);
        // Each pass creates a document 0001, so the window and the rows of the last one go first.
        // The full set of rights is put back because it would otherwise carry over into the next
        // kind's window.
        m_ventana.reset();
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        soloDerechos(c.familia, {1, 2, 4, 6, 7, 8});
    }
}

TEST_F(MovimientosIIPrueba, AUserBoundToAPrefixWorksOnlyInItExceptInTheTransferOfComponents) {
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_ANA"), QStringLiteral("05"));
    for (TTipoMov tipo : {TTipoMov::TB, TTipoMov::UB, TTipoMov::TC}) {
        SCOPED_TRACE(TipoDocumento(tipo).codigo);
        documento(tipo, QStringLiteral("0001"), QStringLiteral("00"));
        documento(tipo, QStringLiteral("0004"), QStringLiteral("05"));
        // The counter of prefix 05 stands at 0004, so a new document of a bound user must be
        // proposed as 0005.
        contador(tipo, QStringLiteral("0004"), QStringLiteral("05"));
        TfrmDocumento& v = ventana(tipo);
        // TC ignores the user's prefix: it lists both documents and leaves the prefix box open. TB
        // and UB list 0004 alone and lock the box on 05.
        const bool libre = tipo == TTipoMov::TC;
        EXPECT_EQ(Columna(*v.DataSet(), "NUMERO"), libre ? (QStringList{"0001", "0004"}) : QStringList{"0004"});
        v.DBNavigator->btnClick(B::Insert);
        ASSERT_EQ(v.DataSet()->state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(v.DBPrefijo->isEnabled(), libre);
        if (!libre) {
            EXPECT_EQ(v.DataSet()->value(u"CODPREFIJO").toString(), QStringLiteral("05"));
            EXPECT_EQ(v.DataSet()->value(u"NUMERO").toString(), QStringLiteral("0005"));
        }
        v.DBNavigator->btnClick(B::Cancel);
        // A later working period leaves the list on its month.
        m_global.MesTrabajo = QStringLiteral("04");
        v.DataSet()->refresh();
        // The list keeps the month it was opened with. If it followed the working month, the
        // refresh would look for April and lose the documents.
        EXPECT_EQ(Columna(*v.DataSet(), "NUMERO").size(), libre ? 2 : 1);
        // Back to March before the next kind, whose window would otherwise open on April.
        m_global.MesTrabajo = QStringLiteral("03");
        m_ventana.reset();
    }
}

// The transfer of components: the line rule's refusals go to their box.
TEST_F(MovimientosIIPrueba, AComponentLineIsRefusedWithTheFocusOnTheBoxAtFault) {
    const int id = documento(TTipoMov::TC, QStringLiteral("0001"));
    auto& v = como<TTraslaComponentes>(TTipoMov::TC);
    // Called on the spot, so that the group is created and its id can still be held as a constant
    // for the third case.
    const int otroGrupo = [&] {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('99', 'OTRO')"));
        return valor(QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = '99'")).toInt();
    }();
    const struct {
        // Run just before its own case, not when the table is built. The changes add up, so the
        // order matters: the principal P001 leaves its group in the last case, after the earlier
        // refusals have been checked.
        std::function<void()> preparar;
        const char* componente;
        const char* principal;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {[&] { saldo(m_silla, servicio("BOD")); }, "A001", "P001", "El Artículo está en Bodega!! ", "EdArticuloC"},
        {[] {}, "A002", "A001", "El Artículo no es Principal!! ", "EdArticuloP"},
        {[&] {
             m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET GRUPMATID = ? WHERE MATID = ?"),
                                      {otroGrupo, m_principal});
         },
         "A002", "P001", "El Artículo Componente no Pertenece al mismo grupo del Principal!! ", "EdArticuloC"},
    };
    v.VerDocumento();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        c.preparar();
        v.DBNavigatorDe->btnClick(B::Insert);
        ASSERT_EQ(v.DataSetDe()->state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
        v.EdArticulo->setText(QString::fromLatin1(c.componente));
        v.EdArticuloP->setText(QString::fromLatin1(c.principal));
        m_ui.clearCalls();
        v.DBNavigatorDe->btnClick(B::Post);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{texto(c.mensaje)});
        // The focus tells the user which code to correct: the component's box for the warehouse
        // and the group, the principal's box when that asset is not a principal.
        EXPECT_EQ(foco(), QString::fromLatin1(c.foco));
        // Ends the refused insert, so that the next case starts on a new line.
        v.DBNavigatorDe->btnClick(B::Cancel);
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ?"), {id}), 0);
}

TEST_F(MovimientosIIPrueba, TheRegisteredTransferOfComponentsPostsAndRefreshesTheAssetCardOnlyWhenCompleted) {
    componentes();
    TVentanas ventanas;
    int refrescos = 0;
    // The callback is counted in place of refreshing a real asset card, which shows both that it
    // runs and how often.
    RegistrarTraslaComponentes(ventanas, m_global, m_globalAC, *m_documentos, [&refrescos] { ++refrescos; });
    const int id = documento(TTipoMov::TC, QStringLiteral("0001"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, MATIDPRINCIPAL, COSTOU) VALUES "
                                            "(?, ?, ?, 0)"),
                             {id, m_silla, m_principal});
    // The window is made without a parent, so nothing else would delete it and the unique_ptr has
    // to own it.
    std::unique_ptr<QWidget> w(ventanas.Ventana(QStringLiteral("TTraslaComponentes"), nullptr));
    auto* v = qobject_cast<TTraslaComponentes*>(w.get());
    ASSERT_NE(v, nullptr);
    MostrarActiva(*v);
    // The principal no longer one: the engine refuses, nothing is written.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'N' WHERE MATID = ?"), {m_principal});
    v->btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(auditoria().isEmpty());
    // A refused posting must leave no trace: no audit row, no refresh and no posting date. The
    // second click can then start from the same pending document.
    EXPECT_EQ(refrescos, 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {id}).isNull());

    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S' WHERE MATID = ?"), {m_principal});
    m_ui.clearCalls();
    v->btnAsentar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // The completed posting moves the component: the chair's balance row of month 03 now names
    // service S2.
    EXPECT_EQ(valor(QStringLiteral("SELECT SERVICIOID FROM SALAJUSTES WHERE MATID = ? AND MES = '03'"), {m_silla}),
              QVariant(servicio("S2")));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Traslado de Componentes No. 0001")});
    // Two clicks but one refresh, since the first posting was refused.
    EXPECT_EQ(refrescos, 1);
    EXPECT_FALSE(v->btnImprimir->isEnabled());
}

// The transfer between warehouses.
TEST_F(MovimientosIIPrueba, LeavingAWarehouseProposesItsResponsibleOverTheOneTyped) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE SERVICIO SET TERID = ? WHERE CODSERVI = 'B1'"), {tercero("100")});
    auto& v = como<TTraslaBodegas>(TTipoMov::TB);
    v.DBNavigator->btnClick(B::Insert);
    v.Entrega->Caja->setText(QStringLiteral("200"));
    v.Origen->Caja->setText(QStringLiteral("B1"));
    // Leaving the origin towards the destination starts the lookup. B1 has 100 as its responsible,
    // who takes the place of the 200 typed before.
    salir(v.Origen->Caja, v.Destino->Caja);
    EXPECT_EQ(v.Entrega->Caja->text(), QStringLiteral("100"));
    EXPECT_EQ(v.Entrega->Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(v.Origen->Etiqueta->text(), QStringLiteral("BODEGA NORTE"));
    // A deliverer typed afterwards stays until the origin is left again.
    v.Entrega->Caja->setText(QStringLiteral("200"));
    salir(v.Destino->Caja, v.Recibe->Caja);
    EXPECT_EQ(v.Entrega->Caja->text(), QStringLiteral("200"));
}

TEST_F(MovimientosIIPrueba, TheWarehouseImportOffersTheOriginsAssetsAndAPostedDocumentOnlyGetsItsTotal) {
    const int id = documento(TTipoMov::TB, QStringLiteral("0001"));
    // Each asset but the chair has a reason to be left out: the table is already a line of this
    // document, A003 has a retirement date and A004 stands in service S2.
    linea(id, m_mesa, 100);
    const int baja = articulo("A003", "ARCHIVADOR");
    saldo(baja, servicio("S1"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-02-01' WHERE MATID = ?"), {baja});
    const int otra = articulo("A004", "LAMPARA");
    saldo(otra, servicio("S2"));
    auto& v = como<TTraslaBodegas>(TTipoMov::TB);
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    v.btnImportar->click();
    ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'\n').toStdString();
    const QVariantMap& a = m_ui.calls().front().arguments;
    // Rebuilds the search from the arguments the window handed to the dialog, so the check covers
    // what the checklist would list and not just that it opened.
    TImportarBienes bienes(m_global);
    bienes.Accion = a.value(QStringLiteral("accion")).toString();
    bienes.IdDocumento = a.value(QStringLiteral("idDocumento")).toString();
    bienes.Restriccion = {TRestriccionBienes::Columna::Servicio, a.value(QStringLiteral("servicio"))};
    QStringList codigos;
    for (const TCandidato& cand : bienes.Buscar(TCriterioBienes::Codigo, QStringLiteral("*")))
        codigos << cand.Codigo;
    EXPECT_EQ(codigos, QStringList{"A001"});

    posted(id);
    // The posting was written to the table directly; without the refresh the window would still
    // treat the document as pending and open the checklist.
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.btnImportar->click();
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'\n').toStdString();
    // The total equals the cost of the single line, 100, although no dialog was shown.
    EXPECT_EQ(valor(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {id}).toDouble(), 100.0);
}

TEST_F(MovimientosIIPrueba, TheChecklistIsRefusedInALockedPeriodAndWithoutTheLinesRight) {
    // The checklists shown.
    const auto listas = [this] {
        // Counts the checklists by name, so that messages in the same record do not add to the
        // number.
        return std::count_if(m_ui.calls().begin(), m_ui.calls().end(), [](const interaction::Call& c) {
            return c.kind == interaction::Call::Kind::Modal && c.name == u"TImpArtxEnt";
        });
    };
    documento(TTipoMov::TB, QStringLiteral("0001"));
    auto& v = como<TTraslaBodegas>(TTipoMov::TB);
    // Month and year together mark the last closed period. With 03 and 2024 the document falls
    // inside it, and the message spells it as "Marzo - 2024".
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
    m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
    v.btnImportar->click();
    v.btnEliminarBienes->click();
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024"),
                           QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024")}));
    EXPECT_EQ(listas(), 0);
    // With February as the last closed month the document is open again, so the refusals that
    // follow can come from the rights alone.
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("02"));
    // The import asks the insert right and the removal the delete right, not the modify right.
    soloDerechos(39, {2});
    m_ui.clearCalls();
    v.btnImportar->click();
    v.btnEliminarBienes->click();
    EXPECT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_EQ(listas(), 0);
    soloDerechos(39, {1, 4});
    m_ui.clearCalls();
    // One answer for each checklist: the import and the removal open the same dialog, so two are
    // queued.
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    v.btnImportar->click();
    v.btnEliminarBienes->click();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(listas(), 2);
}

// Adds to the printing fixture what these tests print: the layouts of the transfer and of its
// certificate, and a pending transfer 0007 with the chair as its one line.
class ImpresionTraslaBodegasTest : public ImpresionMovimientosIIPrueba {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called, and first, because
        // the helpers below work on what it prepares.
        ImpresionMovimientosIIPrueba::SetUp();
        layouts({"RepAF_TraslaBodegas.fr3", "RepAF_ActadeTraslado.fr3"});
        m_id = documento(TTipoMov::TB, QStringLiteral("0007"));
        linea(m_id, m_silla, 100);
    }
    int m_id = 0;
};

TEST_F(ImpresionTraslaBodegasTest, APendingTransferPrintsOnlyWhereTheSettingAllowsItAndItsCertificateNever) {
    auto& v = como<TTraslaBodegas>(TTipoMov::TB);
    // An empty setting counts as a refusal, just like "N"; a pending transfer is printed under
    // "S".
    for (const char* ajuste : {"", "N"}) {
        SCOPED_TRACE(ajuste);
        m_global.GrabaVariable(QStringLiteral("GIMPSINASENTTRABOD"), QString::fromLatin1(ajuste));
        m_vista.clearCalls();
        v.btnImprimir->click();
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Debe Asentar el Traslado ")});
    }
    // The refusals come before any report is produced, so no text has been rendered so far.
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
    m_global.GrabaVariable(QStringLiteral("GIMPSINASENTTRABOD"), QStringLiteral("S"));
    m_vista.clearCalls();
    v.btnImprimir->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.m_nombres, QStringList{QStringLiteral("Traslado entre Bodegas - RepAF_TraslaBodegas.fr3")});
    for (const char* esperado :
         {"TRASLADO ENTRE BODEGAS", "0007", "MUNICIPIO DE PRUEBA", "SILLA", "1635 BIENES", "BODEGA SUR", "100.00"})
        EXPECT_TRUE(m_vista.m_textos.front().contains(QString::fromUtf8(esperado)))
            << esperado << "\n"
            << m_vista.m_textos.front().toStdString();
    m_vista.clearCalls();
    v.btnActa->click();
    // The setting is still "S" here, so the certificate asks for the posting regardless of it. The
    // number of rendered texts stays at 1.
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Debe Asentar el Traslado ")});
    EXPECT_EQ(m_vista.m_textos.size(), 1);

    posted(m_id);
    v.DataSet()->refresh();
    // Set back to "N" to show that a posted transfer no longer depends on the setting.
    m_global.GrabaVariable(QStringLiteral("GIMPSINASENTTRABOD"), QStringLiteral("N"));
    v.btnImprimir->click();
    m_vista.answerModal(QStringLiteral("TEncabezados"), {true, {}});
    v.btnActa->click();
    // One text from the pending print plus the posted transfer and its certificate make 3, so the
    // certificate is at index 2.
    ASSERT_EQ(m_vista.m_textos.size(), 3) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(m_vista.m_textos.at(2).contains(QStringLiteral("SILLA"))) << m_vista.m_textos.at(2).toStdString();
}

// The change of location.
class CambioUbicaTest : public MovimientosIIPrueba {
protected:
    // Prepares one asset for each way a line can fail, beside the chair, which stands at the
    // origin U1 and is the one accepted. The base SetUp runs first, since the document and the
    // balances need it.
    void SetUp() override {
        MovimientosIIPrueba::SetUp();
        m_id = documento(TTipoMov::UB, QStringLiteral("0001"));
        // The table stands at the destination; A003 at no location; the table's barcode padded.
        saldo(m_mesa, servicio("S1"), {.ubicacion = ubicacion("U2")});
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET CODBARRAS = '0000000007701' WHERE MATID = ?"),
                                 {m_mesa});
        saldo(articulo("A003", "ARCHIVADOR"), servicio("S1"));
    }
    int m_id = 0;
};

TEST_F(CambioUbicaTest, AnAssetNotAtTheOriginOrAtTheDestinationIsRefusedOnLeavingItsBoxAndAtTheSave) {
    auto& v = como<TCambioUbica>(TTipoMov::UB);
    v.VerDocumento();
    const struct {
        const char* tecleado;
        const char* mensaje;
    } casos[] = {
        {"A003", "El articulo con codigo A003 no se encuentra en la ubicacion origen OFICINA U1"},
        {"A002", "El articulo con codigo A002 no se encuentra en la ubicacion origen OFICINA U1"},
        {"7701", "El articulo con codigo A002 no se encuentra en la ubicacion origen OFICINA U1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        v.DBNavigatorDe->btnClick(B::Insert);
        ASSERT_EQ(v.DataSetDe()->state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
        m_ui.clearCalls();
        // 7701 is found as the barcode 0000000007701, with the leading zeros left out. The message
        // then names the asset's code A002 and not what was typed.
        v.EdArticulo->setText(QString::fromLatin1(c.tecleado));
        v.EdArticulo->clearFocus();
        // Lets queued events run, so that a focus change posted to the event loop has happened
        // before the box and the focus are checked.
        QApplication::processEvents();
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Custom);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{texto(c.mensaje)});
        EXPECT_TRUE(v.EdArticulo->text().isEmpty());
        EXPECT_EQ(foco(), QStringLiteral("EdArticulo"));
        v.DBNavigatorDe->btnClick(B::Cancel);
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);
    // The chair stands at the origin.
    v.DBNavigatorDe->btnClick(B::Insert);
    v.EdArticulo->setText(QStringLiteral("A001"));
    m_ui.clearCalls();
    // Return in the box is enough to save an accepted asset: no Post is clicked, and the document
    // still ends up with one line.
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ?"), {m_id}), 1);
}

// The line rule checks the same, whatever box the asset was typed in; with origin and
// destination equal every asset at the origin stands at the destination already.
TEST_F(CambioUbicaTest, TheLineRuleRefusesAnAssetNotAtTheOriginOrAlreadyAtTheDestination) {
    TDocumento& d = abrir(TTipoMov::UB);
    const struct {
        const char* codigo;
        // Written as the document's destination before each case. A001 uses U1, the same as the
        // origin, so the asset passes the check on the origin and fails the one on the
        // destination.
        const char* destino;
        const char* mensaje;
    } casos[] = {
        {"A003", "U2", "El articulo con codigo A003 no se encuentra en la ubicacion origen OFICINA U1"},
        {"A002", "U2", "El articulo con codigo A002 no se encuentra en la ubicacion origen OFICINA U1"},
        {"A001", "U1", "El articulo con codigo A001 ya se encuentra en la ubicacion destino OFICINA U1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET UBICADESTINO = ? WHERE TRANSAID = ?"),
                                 {ubicacion(c.destino), m_id});
        // The rule reads the destination from the header, which still holds the previous case's
        // value until it is refreshed.
        d.Cabecera.refresh();
        // No window is open in this test, so a box of the name that the rule reads and focuses is
        // put into the view instead.
        m_vista.addBox(QStringLiteral("EdArticulo"), QString::fromLatin1(c.codigo));
        m_ui.clearCalls();
        d.Lineas.append();
        rechazado(d.Lineas, texto(c.mensaje), QStringLiteral("EdArticulo"));
        d.Lineas.cancel();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);
}

TEST_F(CambioUbicaTest, TheLocationsOfADocumentWithLinesStayAsTheyAre) {
    auto& v = como<TCambioUbica>(TTipoMov::UB);
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_TRUE(v.Origen->Caja->isEnabled());
    v.DBNavigator->btnClick(B::Cancel);
    linea(m_id, m_silla);
    // The line was written directly to the table. Until the lines are reloaded the document would
    // still look empty and its locations would stay open.
    v.DataSetDe()->refresh();
    v.DBNavigator->btnClick(B::Edit);
    ASSERT_EQ(v.DataSet()->state(), data::State::Edit);
    // Lines were checked against these locations when they were added, so changing one afterwards
    // would leave lines that no longer fit. The box keeps showing U1, and its picker button is
    // locked too.
    EXPECT_FALSE(v.Origen->Caja->isEnabled());
    EXPECT_FALSE(v.Destino->Caja->isEnabled());
    EXPECT_FALSE(v.Origen->Boton->isEnabled());
    EXPECT_EQ(v.Origen->Caja->text(), QStringLiteral("U1"));
    EXPECT_TRUE(v.btnImprimir->isHidden());
}

TEST_F(MovimientosIIPrueba, TheMainWindowsItemsOfTheSevenWindowsAreRegistered) {
    TVentanas ventanas;
    // Two of the registrations ask for a callback; an empty one will do, as no window is opened
    // here.
    const auto nada = [] {};
    RegistrarTraslaBodegas(ventanas, m_global, m_globalAC, *m_documentos);
    RegistrarTraslaComponentes(ventanas, m_global, m_globalAC, *m_documentos, nada);
    RegistrarCambioUbica(ventanas, m_global, m_globalAC, *m_documentos);
    RegistrarSaldosIniNIIF(ventanas, m_global, m_globalAC, *m_documentos, nada);
    RegistrarDeterioro(ventanas, m_global, m_globalAC, *m_documentos);
    RegistrarCambioEstimacion(ventanas, m_global, m_globalAC, *m_documentos);
    RegistrarAvaluo(ventanas, m_global, m_globalAC, *m_documentos);
    // The names are matched as text, so renaming a class without its registration fails here, with
    // the name in the message.
    for (const char* clase : {"TTraslaComponentes", "TTraslaBodegas", "TCambioUbica", "TSaldosIniNIIF", "TDeterioro",
                              "TCambioEstimacion", "TAvaluo"})
        EXPECT_TRUE(ventanas.Contiene(QString::fromLatin1(clase))) << clase;
}

} // namespace
