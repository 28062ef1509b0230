/*
 * Drives the real exclusion and valuation windows with clicks, keys and changes of focus, and
 * checks the boxes, messages, stored rows, audit rows and printed text. The fixture opens a window
 * the first time a test asks for it, so documents and settings are usually stored beforehand; what
 * is changed later needs a refresh of the dataset. Posting runs either through the engine or
 * through a routine that merely records its calls in m_asientos. The last tests send the prints to
 * a view that keeps their text.
 */
#include "tests/documents/VentanaDocumentoPrueba.h"

#include "app/U_Ventanas.h"
#include "documents/U_AumenDismin.h"
#include "documents/U_Exclusiones.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "tests/support/VistaPdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QToolButton>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// The integration check of a company whose working year 2024 has no accounting database set.
const QString SinContableDeLasExclusiones =
    QStringLiteral("Configure correctamente la integración contable!!!\n\nNo hay base de datos contable configurada "
                   "para el año 2024 (GAF_RUTACONTA2024).");

// The exclusion and valuation windows on the company of DocumentoPrueba, the user holding every
// right of both kinds; posting goes through the engine unless a test gives the window the
// recording routine of VentanaDocumentoPrueba.
class VentanaOrigenPrueba : public VentanaDocumentoPrueba {
protected:
    void SetUp() override {
        VentanaDocumentoPrueba::SetUp();
        // A right is the family times ten plus the action: 16 and 2 give "162", 20 and 1 give
        // "201". A test that needs a right missing takes it away by that number.
        for (int familia : {16, 20})
            for (int accion : {1, 2, 4, 6, 7, 8})
                derecho(QString::number(familia * 10 + accion));
    }
    void TearDown() override {
        // The windows are built on the globals and documents of the base fixture, so they must be
        // gone before the base class tears down.
        m_exclusiones.reset();
        m_valor.reset();
        VentanaDocumentoPrueba::TearDown();
    }
    // The routine counts only on the first call in a test, the one that builds the window; later
    // calls return the same window and ignore the argument. Left empty, posting goes through the
    // engine.
    TExclusiones& exclusiones(TRutinaAsiento r = {}) {
        if (!m_exclusiones) {
            m_exclusiones = std::make_unique<TExclusiones>(m_global, m_globalAC, *m_documentos, std::move(r));
            MostrarActiva(*m_exclusiones);
        }
        return *m_exclusiones;
    }
    // Always built with the recording routine, so a posting from this window changes no balances.
    // The test that needs the engine for a valuation gets its window from the registry instead.
    TAumenDismin& valor() {
        if (!m_valor) {
            m_valor = std::make_unique<TAumenDismin>(m_global, m_globalAC, *m_documentos, rutina());
            MostrarActiva(*m_valor);
        }
        return *m_valor;
    }
    void sql(const char* texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(QString::fromLatin1(texto), valores);
    }
    // The document's lines as "code value", by line.
    QStringList lineas(int transaId) {
        // The value is written in the shortest form, so 100.0 gives "A001 100" and 99.5 would give
        // "A001 99.5". The expected lists have to be written the same way.
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT m.CODIGO, d.COSTOU FROM DETRANSA d JOIN MATERIAL m ON "
                                       "m.MATID = d.MATID WHERE d.TRANSAID = ? ORDER BY d.DETRANSAID"));
        q.bind(transaId);
        q.execute();
        QStringList r;
        while (q.next())
            r << q.asString(0).trimmed() + u' ' + QString::number(q.asDouble(1));
        return r;
    }
    // Reads the total stored in the header and does not add up the lines, so a test can see
    // whether the window brought it up to date. A null total reads as 0.
    double total(int transaId) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {transaId})
            .toDouble();
    }
    // Types into the focused box and presses Return.
    static void teclear(const QString& texto) {
        // The focused widget is asked for again before Return, so the key goes to whatever box has
        // the focus once the text is in.
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    std::unique_ptr<TExclusiones> m_exclusiones;
    std::unique_ptr<TAumenDismin> m_valor;
};

class ExclusionesVentanaTest : public VentanaOrigenPrueba {};

TEST_F(ExclusionesVentanaTest, AnAssetIsFoundByCodeOrTwelveDigitBarcodeAndCostsItsWorkingMonthsPurchaseValue) {
    // The stored barcode has thirteen digits with a leading zero, and the test types the twelve
    // that follow it. The asset must still be found and its box must then show the code A001.
    sql("UPDATE MATERIAL SET CODBARRAS = '0123456789012' WHERE MATID = ?", {m_silla});
    sql("UPDATE SALAJUSTES SET VALORCOMP = 150 WHERE MATID = ?", {m_silla});
    // A002 has no balance left, so there is no purchase value to propose. It must still be found
    // by its code, with a cost of 0.
    sql("DELETE FROM SALAJUSTES WHERE MATID = ?", {m_mesa});
    documento(TTipoMov::EX, QStringLiteral("0001"));
    const struct {
        const char* tecleado;
        const char* codigo;
        const char* nombre;
        double costo;
    } casos[] = {{"123456789012", "A001", "SILLA", 150}, {"A002", "A002", "MESA", 0}};
    TExclusiones& v = exclusiones();
    v.btnLista->click();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        v.DBNavigatorDe->btnClick(B::Insert);
        ASSERT_EQ(QApplication::focusWidget(), v.EdArticulo);
        QTest::keyClicks(v.EdArticulo, QString::fromLatin1(c.tecleado));
        // No Return is pressed: moving the focus to another box is what triggers the lookup. The
        // name and the cost are therefore checked after this step.
        v.DBCostou->setFocus(); // leaving the box
        EXPECT_EQ(v.EdArticulo->text(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(v.lblArticulo->text(), QString::fromLatin1(c.nombre));
        EXPECT_DOUBLE_EQ(v.DataSetDe()->value(u"COSTOU").toDouble(), c.costo);
        v.DBNavigatorDe->btnClick(B::Cancel);
    }
}

TEST_F(ExclusionesVentanaTest, EachWindowSpeaksItsOwnMessagesOfTheSharedGuards) {
    const struct {
        TTipoMov tipo;
        // A function and not a window, so that each window is opened inside the loop, once its
        // document is in the database.
        std::function<TfrmDocumento&()> ventana;
        const char *periodo, *sinLineas, *editarAsentado;
    } casos[] = {
        {TTipoMov::EX, [this]() -> TfrmDocumento& { return exclusiones(rutina()); },
         "No puede Insertar Exclusiones en este periodo.", "La exclusion no tiene detalles. No se puede asentar",
         "Exclusión Asentada. No se puede Modificar"},
        {TTipoMov::VD, [this]() -> TfrmDocumento& { return valor(); },
         "No puede Insertar Aumento/Disminucion en este periodo.",
         "La valorizacion no tiene detalles. No se puede asentar",
         "Aumento/Disminucion Asentada. No se puede Modificar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(TipoDocumento(c.tipo).codigo);
        const int id = documento(c.tipo, QStringLiteral("0001"));
        TfrmDocumento& v = c.ventana();
        m_ui.clearCalls();
        v.btnAsentar->click();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.sinLineas)});
        // The document is marked as posted behind the window's back, so the dataset must be
        // refreshed before the window can know it and refuse the edit.
        posted(id);
        v.DataSet()->refresh();
        m_ui.clearCalls();
        v.DBNavigator->btnClick(B::Edit);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.editarAsentado)});
        // The insert is refused because of the working month alone. It is put back at the end of
        // the round, since the second kind starts with the same steps.
        m_global.MesTrabajo = QStringLiteral("00");
        m_ui.clearCalls();
        v.DBNavigator->btnClick(B::Insert);
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Information, QString::fromUtf8(c.periodo))});
        EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
        m_global.MesTrabajo = QStringLiteral("03");
    }
    // The attempt to post without lines must be stopped before the posting routine, which would
    // have recorded its call here.
    EXPECT_TRUE(m_asientos.isEmpty());
}

TEST_F(ExclusionesVentanaTest, ANewOriginCodeReplacesTheDelivererByItsResponsible) {
    sql("UPDATE SERVICIO SET TERID = ? WHERE CODSERVI = 'S1'", {tercero("200")});
    const int id = documento(TTipoMov::EX, QStringLiteral("0001"));
    TExclusiones& v = exclusiones();
    v.btnLista->click();
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_TRUE(v.Origen->Caja->isEnabled()) << "never locked";
    EXPECT_EQ(v.Entrega->Caja->text(), QStringLiteral("200"));
    // The deliverer is first changed to 100. It already was 200, the responsible of S1, so without
    // this step the replacement could not be seen.
    v.Entrega->Caja->setText(QStringLiteral("100"));
    v.Origen->Caja->setFocus();
    v.Origen->Caja->clear();
    teclear(QStringLiteral("S1"));
    EXPECT_EQ(v.Entrega->Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Entrega->Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    // A code of no service empties the deliverer.
    v.Origen->Caja->setFocus();
    v.Origen->Caja->setText(QStringLiteral("ZZ"));
    v.Entrega->Caja->setFocus();
    EXPECT_TRUE(v.Entrega->Caja->text().isEmpty());
    // Both boxes were changed, yet after the cancel the stored header must still name 200 as
    // deliverer: the lookups fill the boxes and write nothing to the database.
    v.DBNavigator->btnClick(B::Cancel);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TRANSAID = ? AND ENTREGA = ?"), {id, tercero("200")}),
        1);
}

// The import of every eligible asset of the origin service S1 by the limit GAF_VREXCLUSION: the
// chair is worth 100 and the table 150; a third asset A003 of S1 worth 10 is already excluded and
// a fourth A004 worth 10 is in S2.
struct TCasoImportar {
    // The setting is given as text because it is stored as text, which also allows a case that is
    // no number. The expected lines have the form returned by lineas(), such as "A001 100".
    const char* limite;
    QStringList lineas;
};

// Runs the import once for each limit in the list below, on the same four assets.
class ImportarExclusionTest : public VentanaOrigenPrueba, public ::testing::WithParamInterface<TCasoImportar> {};

TEST_P(ImportarExclusionTest, TheImportTakesTheOriginsUnexcludedAssetsUpToTheLimit) {
    sql("UPDATE SALAJUSTES SET VALORCOMP = 150 WHERE MATID = ?", {m_mesa});
    // A003 and A004 are worth 10, less than the limits 100 and 99.99. If they stay out, it is
    // because of the exclusion date of one and the service of the other, not because of their
    // value.
    const int excluido = articulo("A003", "LAMPARA");
    sql("UPDATE MATERIAL SET FECEXCLUSION = '2024-02-01' WHERE MATID = ?", {excluido});
    saldo(excluido, servicio("S1"), {.valorCompra = 10});
    saldo(articulo("A004", "ARCHIVADOR"), servicio("S2"), {.valorCompra = 10});
    m_global.GrabaVariable(QStringLiteral("GAF_VREXCLUSION"), QString::fromLatin1(GetParam().limite));
    const int id = documento(TTipoMov::EX, QStringLiteral("0001"));
    TExclusiones& v = exclusiones();
    v.btnImportar->click();
    EXPECT_EQ(lineas(id), GetParam().lineas);
    double suma = 0;
    // The amount is what follows the space in each expected line. For the limit "-1" this gives
    // 100 + 150 = 250, which the import must also have written as the total of the header.
    for (const QString& l : GetParam().lineas)
        suma += l.section(u' ', 1).toDouble();
    EXPECT_DOUBLE_EQ(total(id), suma);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    // Imported again: nothing twice.
    v.btnImportar->click();
    EXPECT_EQ(lineas(id), GetParam().lineas);
}

// At "100" the chair, worth exactly 100, is taken and the table at 150 is not; at "99.99" neither
// is. "-1" lifts the limit and takes both. A text that is no number lets nothing in, as a limit of
// 0 would.
INSTANTIATE_TEST_SUITE_P(
    Limites, ImportarExclusionTest,
    ::testing::Values(TCasoImportar{"100", {QStringLiteral("A001 100")}}, TCasoImportar{"99.99", {}},
                      TCasoImportar{"-1", {QStringLiteral("A001 100"), QStringLiteral("A002 150")}},
                      TCasoImportar{"MUCHO", {}}));

TEST_F(ExclusionesVentanaTest, ThePostedDocumentsImportOnlyRecomputesItsTotalAndNoDocumentImportsNothing) {
    TExclusiones& v = exclusiones();
    // With no document in the window the import must do nothing, and above all write no lines that
    // belong to no header.
    v.btnImportar->click();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);
    const int id = documento(TTipoMov::EX, QStringLiteral("0001"));
    // The amount 40 differs from the balance of the chair, so a rewritten line would show. A002
    // must not be added either, although the next test imports it into a pending document.
    linea(id, m_silla, 40);
    posted(id);
    v.DataSet()->refresh();
    v.btnImportar->click();
    EXPECT_EQ(lineas(id), QStringList{QStringLiteral("A001 40")});
    EXPECT_DOUBLE_EQ(total(id), 40.0);
}

TEST_F(ExclusionesVentanaTest, TheImportWritesTheLinesTheDatabaseTakesAndNamesTheOthers) {
    sql("CREATE EXCEPTION E_PRUEBA 'refused'");
    // The trigger makes the database refuse the chair and nothing else. Its key is put into the
    // text because a trigger body takes no bound parameters.
    m_datos.BDActual.execute(
        QStringLiteral("CREATE TRIGGER T_PRUEBA FOR DETRANSA BEFORE INSERT AS BEGIN IF (NEW.MATID = %1) THEN "
                       "EXCEPTION E_PRUEBA; END")
            .arg(m_silla));
    const int id = documento(TTipoMov::EX, QStringLiteral("0001"));
    exclusiones().btnImportar->click();
    // One refused asset must not undo or stop the others: A002 is stored, A001 is named in a
    // single message, and the total of 100 covers only what was written.
    EXPECT_EQ(lineas(id), QStringList{QStringLiteral("A002 100")});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se pudieron importar los artículos: A001")});
    EXPECT_DOUBLE_EQ(total(id), 100.0);
}

TEST_F(ExclusionesVentanaTest, TheImportNeedsTheModifyRight) {
    // This is the family 16 with the action 2. The other rights stay, so it is this one that keeps
    // the import from writing lines.
    quitarDerecho("162");
    const int id = documento(TTipoMov::EX, QStringLiteral("0001"));
    exclusiones().btnImportar->click();
    EXPECT_TRUE(lineas(id).isEmpty());
}

TEST_F(ExclusionesVentanaTest, PostingAndReversalGoThroughTheEngineWithTheirAuditRows) {
    entradaAsentada(100);
    const int id = documento(TTipoMov::EX, QStringLiteral("0002"));
    linea(id, m_silla, 100);
    TExclusiones& v = exclusiones();
    v.btnLista->click();
    // The posted entry is a document too, so the window need not stand on the exclusion. The steps
    // are limited because moving on from the last record would never reach a missing key and the
    // loop would not end.
    for (int i = 0; i < 5 && v.DataSet()->value(u"TRANSAID").toInt() != id; ++i)
        v.DataSet()->next();
    ASSERT_EQ(v.DataSet()->value(u"TRANSAID").toInt(), id);
    v.btnAsentar->click();
    // Posting leaves two traces: the posting date in the header and the exclusion date on the
    // asset itself. The reversal below must clear the date in the header again.
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(m_datos.BDActual.scalar(QStringLiteral("SELECT FECEXCLUSION FROM MATERIAL WHERE MATID = ?"), {m_silla})
                     .isNull());
    v.btnReversar->click();
    EXPECT_TRUE(v.DataSet()->value(u"FECHASENTAD").isNull()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Asentar Exclusión No. 0002"),
                                        QStringLiteral("Reversar Exclusión No. 0002")}));
}

TEST_F(ExclusionesVentanaTest, BothWindowsAreRegisteredForTheirMenuItemsAndTheValuationPostsThroughTheEngine) {
    TVentanas ventanas;
    RegistrarExclusiones(ventanas, m_global, m_globalAC, *m_documentos);
    ASSERT_TRUE(ventanas.Contiene(QStringLiteral("TExclusiones")));
    ASSERT_TRUE(ventanas.Contiene(QStringLiteral("TAumenDismin")));
    entradaAsentada(100);
    const int id = documento(TTipoMov::VD, QStringLiteral("0002"));
    linea(id, m_silla, 30);
    // The window is created by its class name and without a parent, so the unique_ptr is its sole
    // owner. It is checked to be a TAumenDismin before its members are used.
    std::unique_ptr<QWidget> ventana(ventanas.Ventana(QStringLiteral("TAumenDismin"), nullptr));
    auto* v = qobject_cast<TAumenDismin*>(ventana.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Valorizaciones/Desvalorizaciones"));
    MostrarActiva(*v);
    v->btnLista->click();
    ASSERT_EQ(v->DataSet()->value(u"TRANSAID").toInt(), id);
    v->btnAsentar->click();
    EXPECT_FALSE(v->DataSet()->value(u"FECHASENTAD").isNull()) << m_ui.transcript().join(u'\n').toStdString();
    // The amount of the line, 30, must arrive in the balance of month 03 as an increase. This
    // shows that a registered window posts through the engine and not through a recording routine.
    EXPECT_DOUBLE_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT AUMENTO FROM SALAJUSTES WHERE MATID = ? AND MES = '03'"), {m_silla})
            .toDouble(),
        30.0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Aumento/Disminucion No. 0002")});
    // The integration check runs first and says why it fails; with the integration off the posting goes on.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{SinContableDeLasExclusiones});
}

TEST_F(ExclusionesVentanaTest, AFailedIntegrationCheckStopsAnIntegratedPostingButNotItsReversal) {
    // With the integration on, the same failed check that only gave a message in the test above
    // now ends the posting: a second message follows and the routine is never called.
    m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S"));
    const int id = documento(TTipoMov::EX, QStringLiteral("0001"));
    linea(id, m_silla, 100);
    TExclusiones& v = exclusiones(rutina());
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{SinContableDeLasExclusiones,
                           QStringLiteral("Año fiscal de la base de datos de contabilidad menor al año fiscal de "
                                          "activos fijos!!")}));
    EXPECT_TRUE(m_asientos.isEmpty());
    // The posting was stopped, so the document is marked as posted directly to give the reversal
    // something to work on. The reversal then calls the routine although the integration is still
    // on and not configured.
    posted(id);
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.btnReversar->click();
    EXPECT_EQ(m_asientos, QStringList{QString::number(id) + QStringLiteral(" reversar interactivo")});
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Reversar Exclusión No. 0001")});
}

// Prints of a posted exclusion 0007 of A001 (its group with the inventory account 1635) and A002,
// whose group G2 has none, the layouts in the installation folder.
class ImpresionExclusionTest : public VentanaOrigenPrueba {
protected:
    void SetUp() override {
        VentanaOrigenPrueba::SetUp();
        // The program looks for its layouts in the folder set here, so it points to the temporary
        // folder of the test and the layouts are copied there before a window prints.
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        for (const char* f : {"RepAF_Exclusion.fr3", "RepAF_ActadeExclusion.fr3", "RepAF_AumenDismin.fr3"})
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(f),
                        m_folder.file(QString::fromLatin1(f)));
        sql("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (900, '1635', 'BIENES MUEBLES EN BODEGA')");
        sql("UPDATE GCMAT SET CTA_INV = 900 WHERE CODIGO = 'G1'");
        // The table is moved to G2, which gets no inventory account, while G1 was just given 1635.
        // This difference is what the two prints of the exclusion treat in opposite ways.
        sql("UPDATE SALAJUSTES SET GCMATID = ? WHERE MATID = ?", {grupoContable("G2"), m_mesa});
        m_id = documento(TTipoMov::EX, QStringLiteral("0007"));
        linea(m_id, m_silla, 100);
        linea(m_id, m_mesa, 50);
        // The total is written by hand, as the lines are put straight into the tables: 100 + 50 =
        // 150. The act prints it in words, as CIENTO CINCUENTA.
        sql("UPDATE TRANSA SET COSTOT = 150 WHERE TRANSAID = ?", {m_id});
    }
    const QStringList& textos() const { return m_vista.m_textos; }

    // This view answers in place of m_ui once the member below puts it in service, so the tests of
    // this class read their messages from it. It must be declared first: members are destroyed in
    // reverse order, so the service is released while the view still exists.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
    int m_id = 0;
};

TEST_F(ImpresionExclusionTest, APendingDocumentOnlySaysItMustBePosted) {
    TExclusiones& v = exclusiones();
    v.btnImprimir->click();
    v.btnActa->click();
    // Two buttons, two equal messages: the report and the act each check for themselves that the
    // document is posted. No text may have reached the view.
    EXPECT_EQ(m_vista.messageTexts(), (QStringList{QStringLiteral("Debe Asentar la Exclusión "),
                                                   QStringLiteral("Debe Asentar la Exclusión ")}));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(ImpresionExclusionTest, TheReportLeavesOutAnAssetWithoutInventoryAccountWhileTheActListsIt) {
    posted(m_id);
    TExclusiones& v = exclusiones();
    v.btnImprimir->click();
    ASSERT_EQ(textos().size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    for (const char* esperado : {"COMPROBANTE DE EXCLUSION DE BIENES", "0007", "1635 BIENES MUEBLES EN BODEGA", "SILLA",
                                 "SUBTOTAL", "SISTEMAS", "LUIS GOMEZ"})
        EXPECT_TRUE(textos().front().contains(QString::fromLatin1(esperado))) << esperado;
    EXPECT_FALSE(textos().front().contains(QStringLiteral("MESA"))) << textos().front().toStdString();
    // The act asks for its headings in a modal dialog, so the answer has to be ready before the
    // click. The report above needed none.
    m_vista.answerModal(QStringLiteral("TEncabezados"), {false, {}});
    v.btnActa->click();
    ASSERT_EQ(textos().size(), 2) << m_vista.transcript().join(u'\n').toStdString();
    // The act leaves its kind of document in the shared heading data.
    EXPECT_EQ(m_globalAC.Encabezado.Documento, QStringLiteral("EX"));
    for (const char* esperado : {"ACTA DE EXCLUSION DE ARTICULOS", "SILLA", "MESA", "CIENTO CINCUENTA"})
        EXPECT_TRUE(textos().back().contains(QString::fromLatin1(esperado))) << esperado << "\n"
                                                                             << textos().back().toStdString();
    EXPECT_EQ(m_vista.m_nombres, (QStringList{QStringLiteral("Exclusión de Bienes - RepAF_Exclusion.fr3"),
                                              QStringLiteral("Acta de Exclusión - RepAF_ActadeExclusion.fr3")}));
}

TEST_F(ImpresionExclusionTest, TheValuationPrintsItsLinesByInventoryAccount) {
    // The prepared exclusion is turned into a valuation, which reuses its lines and accounts. This
    // must come before valor(), because the window reads its documents when it is opened.
    sql("UPDATE TRANSA SET TIPOMOV = 'VD' WHERE TRANSAID = ?", {m_id});
    posted(m_id);
    TAumenDismin& v = valor();
    v.btnImprimir->click();
    ASSERT_EQ(textos().size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    for (const char* esperado : {"0007", "1635 BIENES MUEBLES EN BODEGA", "SILLA", "100.00"})
        EXPECT_TRUE(textos().front().contains(QString::fromLatin1(esperado))) << esperado;
    // The table is left out here for the same reason as in the exclusion report: its group has no
    // inventory account to print it under.
    EXPECT_FALSE(textos().front().contains(QStringLiteral("MESA")));
}

} // namespace
