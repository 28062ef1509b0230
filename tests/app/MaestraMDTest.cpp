/*
 * Tests the master and detail base form TfrmMaestraMD through a small document window derived from
 * it, mostly by sending keys and reading focus, enabled state and data. The fixture links a header
 * and a line dataset on an embedded database, so moving to another document changes the lines
 * shown. A test usually calls documentos to insert rows, then abrir to open the datasets and show
 * the window, then abrirDocumento to reach the line grid; rows must be there before the datasets
 * open. The form has two nested modes, list or document for the header and list or single line for
 * the detail, and an edit in one part locks the other.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_MaestraMD.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/sheet/XlsxReader.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace testsupport;

namespace {

// Kept in one place because the test compares the whole list of messages with it, so it has to
// match the form's text to the letter.
const QString kSinEncabezado = QStringLiteral("Debe Insertar primero el encabezado del documento");

// A document window on the base form, as a document window builds it: header number and date
// text, line code and description, an unbound total box among its commands.
class TDocumentoPrueba : public TfrmMaestraMD {
public:
    // The base constructor runs first and creates the panels that the body then fills. The boxes
    // get object names because the tests find each widget by its name.
    TDocumentoPrueba(TGlobalC& global, data::ClientDataSet& encabezado, data::ClientDataSet& lineas)
        : TfrmMaestraMD(global), m_enc(&encabezado), m_det(&lineas) {
        setWindowTitle(QStringLiteral("Documentos"));
        Enlazar(&m_enc, QStringLiteral("NUMERO"));
        EnlazarDe(&m_det, QStringLiteral("CODIGO"));
        auto* detalle = new ui::DBEdit(pnCampos);
        detalle->setObjectName(QStringLiteral("DBDetalle"));
        detalle->setField(&m_enc, QStringLiteral("DETALLE"));
        AgregarCampo(QStringLiteral("Detalle"), detalle);
        auto* descripcion = new ui::DBEdit(pnCamposDe);
        descripcion->setObjectName(QStringLiteral("DBDescripcion"));
        descripcion->setField(&m_det, QStringLiteral("DESCRIP"));
        AgregarCampoDe(QStringLiteral("Descripción"), descripcion);
        // This box has no data source, so its text is neither loaded from nor saved to a dataset.
        // The test of the interaction::View functions relies on that.
        auto* total = new QLineEdit(pnOpciones);
        total->setObjectName(QStringLiteral("EdTotal"));
        pnOpciones->layout()->addWidget(total);
        setTitulo(QStringLiteral("Documentos"));
        // The order sets the index that ColumnaBusqueda returns: 0 for NUMERO and 1 for DETALLE.
        ColumnasBusqueda({{QStringLiteral("NUMERO"), QStringLiteral("Número")},
                          {QStringLiteral("DETALLE"), QStringLiteral("Detalle")}});
        ColumnasBusquedaDe({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                            {QStringLiteral("DESCRIP"), QStringLiteral("Descripción")}});
    }

    // More header fields than a low window has room for.
    QList<QLineEdit*> CamposDeMas(int cuantos) {
        // The boxes are returned so that the caller can measure them. They are children of
        // pnCampos, which owns and deletes them.
        QList<QLineEdit*> cajas;
        for (int i = 0; i < cuantos; ++i) {
            auto* caja = new QLineEdit(pnCampos);
            caja->setObjectName(QStringLiteral("EdMas%1").arg(i));
            AgregarCampo(QStringLiteral("Campo %1").arg(i), caja);
            cajas << caja;
        }
        return cajas;
    }

private:
    data::DataSource m_enc;
    data::DataSource m_det;
};

class MaestraMDTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db->execute(QStringLiteral("CREATE TABLE TRANSA (TRANSAID INTEGER NOT NULL PRIMARY KEY, "
                                     "NUMERO VARCHAR(10), DETALLE VARCHAR(40))"));
        m_db->execute(QStringLiteral("CREATE TABLE DETRANSA (DETRANSAID INTEGER NOT NULL PRIMARY KEY, "
                                     "TRANSAID INTEGER NOT NULL, CODIGO VARCHAR(10), DESCRIP VARCHAR(40))"));
        m_enc.setCommandText(QStringLiteral("SELECT * FROM TRANSA ORDER BY NUMERO"));
        // The key is not among the fields on the form, so each new header gets it here. The
        // counter goes up first: the first new document in an empty table gets 1.
        m_enc.on.onNewRecord = [this](data::ClientDataSet& ds) { ds.setValue(u"TRANSAID", ++m_ultimoId); };
        m_det.setTableName(QStringLiteral("DETRANSA"));
        // This ties the lines to the header by TRANSAID, so m_det holds only the lines of the
        // current document.
        m_det.setMaster(&m_enc, QStringLiteral("TRANSAID"));
    }

    // Document 0001 gets three lines and 0002 gets one, so a count or a list of codes tells which
    // document is current.
    void documentos() {
        const char* encabezados[][3] = {{"1", "0001", "ENTRADA"}, {"2", "0002", "TRASLADO"}};
        for (const auto& e : encabezados)
            m_db->execute(QStringLiteral("INSERT INTO TRANSA VALUES (?, ?, ?)"),
                          {QString::fromLatin1(e[0]).toInt(), QString::fromLatin1(e[1]), QString::fromLatin1(e[2])});
        const char* lineas[][4] = {{"1", "1", "A01", "SILLA"},
                                   {"2", "1", "A02", "MESA"},
                                   {"3", "1", "B01", "ARCHIVADOR"},
                                   {"4", "2", "C01", "PC"}};
        for (const auto& l : lineas)
            m_db->execute(QStringLiteral("INSERT INTO DETRANSA VALUES (?, ?, ?, ?)"),
                          {QString::fromLatin1(l[0]).toInt(), QString::fromLatin1(l[1]).toInt(),
                           QString::fromLatin1(l[2]), QString::fromLatin1(l[3])});
        // The rows above use the keys 1 and 2, so the counter is moved on to give the next
        // inserted header 3. Left at 0, it would give 1 and break the primary key.
        m_ultimoId = 2;
    }

    // The header is opened before the lines because they depend on its current record, and the
    // form is created on datasets that are already open.
    void abrir() {
        m_enc.open();
        m_det.open();
        m_form = std::make_unique<TDocumentoPrueba>(m_global, m_enc, m_det);
        MostrarActiva(*m_form);
    }

    template <class W> W* find(const char* name) const { return Hijo<W>(*m_form, name); }
    QWidget* grid() const { return find<QWidget>("DBGdDatos"); }
    QWidget* gridDe() const { return find<QWidget>("DBGdDatosDe"); }
    QLineEdit* busca() const { return find<QLineEdit>("EdBuscar"); }
    QLineEdit* buscaDe() const { return find<QLineEdit>("EdBuscarDe"); }
    QWidget* widget(const char* name) const { return find<QWidget>(name); }
    QString linea() const { return m_det.value(u"CODIGO").toString(); }
    // Reads by row number instead of moving through the dataset, so the current line is still the
    // same for the checks that follow.
    QStringList lineas() const {
        QStringList c;
        for (int r = 0; r < m_det.recordCount(); ++r)
            c << m_det.valueAt(r, m_det.fieldIndex(u"CODIGO")).toString();
        return c;
    }
    // Opens the current document and puts the focus in its line grid.
    void abrirDocumento() {
        // Return in the header grid leaves the list. The assertions in this helper end only the
        // helper when they fail, not the test that called it.
        QTest::keyClick(grid(), Qt::Key_Return);
        ASSERT_FALSE(m_form->ModoLista());
        gridDe()->setFocus();
        ASSERT_TRUE(gridDe()->hasFocus());
    }

    // The order counts here: the database is created inside m_folder, and both datasets are built
    // on *m_db. The form comes last so that it is destroyed first, while the datasets it is bound
    // to still exist.
    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db =
        createDatabase(Engine::Embedded, m_folder.file(QStringLiteral("documentos.fdb")));
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
    data::ClientDataSet m_enc{*m_db};
    data::ClientDataSet m_det{*m_db};
    int m_ultimoId = 0;
    std::unique_ptr<TDocumentoPrueba> m_form;
};

TEST_F(MaestraMDTest, ALineActionWithoutAHeaderIsRefusedWithItsMessage) {
    abrir();
    abrirDocumento();
    EXPECT_TRUE(find<QLineEdit>("EdCampo1")->text().isEmpty());
    // Insert is the one key that needs a header and so brings the warning. Delete and F9 act on an
    // existing line, and with none there they do nothing and say nothing.
    const struct {
        Qt::Key tecla;
        bool mensaje;
    } casos[] = {{Qt::Key_Insert, true}, {Qt::Key_Delete, false}, {Qt::Key_F9, false}}; // no line to edit
    for (const auto& c : casos) {
        SCOPED_TRACE(QTest::toString(c.tecla));
        m_ui.clearCalls();
        QTest::keyClick(gridDe(), c.tecla);
        EXPECT_EQ(m_ui.messageTexts(), c.mensaje ? QStringList{kSinEncabezado} : QStringList{});
        for (const auto& m : m_ui.messages())
            EXPECT_EQ(m.kind, interaction::MessageKind::Warning);
        // The dataset state and both window parts are checked after every key, because a refused
        // action must not leave a half-begun insert or a locked bar.
        EXPECT_EQ(m_det.state(), data::State::Browse);
        EXPECT_TRUE(m_form->ModoListaDe()) << "nothing done";
        EXPECT_TRUE(widget("PnBarra")->isEnabled());
    }
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")).toInt(), 0);
}

TEST_F(MaestraMDTest, InsertingTheHeaderLocksTheLinesUntilItIsSaved) {
    documentos();
    abrir();
    EXPECT_TRUE(m_form->ModoLista());
    EXPECT_FALSE(widget("paginas")->isVisible()) << "the lines page shows only with a document";
    // Insert in the list opens the document view directly in insert state. The lines need a saved
    // header to belong to, so their page is visible but disabled.
    QTest::keyClick(grid(), Qt::Key_Insert);
    ASSERT_EQ(m_enc.state(), data::State::Insert);
    EXPECT_FALSE(m_form->ModoLista());
    // Estado is 1 while the header is being edited and returns to 0 once it is saved and the
    // document is merely shown.
    EXPECT_EQ(m_form->Estado(), 1);
    EXPECT_FALSE(m_form->KeyPreview());
    EXPECT_TRUE(widget("paginas")->isVisible());
    EXPECT_FALSE(widget("paginas")->isEnabled());
    EXPECT_FALSE(widget("pnOpciones")->isEnabled());
    EXPECT_FALSE(busca()->isEnabled());
    EXPECT_FALSE(widget("btnLista")->isEnabled());
    auto* numero = find<QLineEdit>("EdCampo1");
    EXPECT_TRUE(numero->hasFocus());
    QTest::keyClicks(numero, QStringLiteral("0003"));
    QTest::keyClick(numero, Qt::Key_Return);
    auto* detalle = find<QLineEdit>("DBDetalle");
    EXPECT_TRUE(detalle->hasFocus()) << "Return moves to the next field";
    QTest::keyClicks(detalle, QStringLiteral("SALIDA"));
    // F11 saves. The row is read back with a separate query, so the check sees what reached the
    // database and not just the dataset's copy.
    QTest::keyClick(detalle, Qt::Key_F11);
    EXPECT_EQ(m_enc.state(), data::State::Browse);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT DETALLE FROM TRANSA WHERE NUMERO = '0003'")).toString(),
              QStringLiteral("SALIDA"));
    EXPECT_FALSE(m_form->ModoLista()) << "the document stays shown";
    EXPECT_EQ(m_form->Estado(), 0);
    EXPECT_TRUE(widget("paginas")->isEnabled());
    EXPECT_TRUE(widget("pnOpciones")->isEnabled());
    EXPECT_TRUE(busca()->isEnabled());
    EXPECT_TRUE(gridDe()->hasFocus()) << "after saving the focus goes to the lines";
    // The colours are only compared with each other, so the test does not depend on the style or
    // palette in use.
    EXPECT_NE(widget("pnBarraDet")->palette().color(QPalette::Window),
              widget("PnBarra")->palette().color(QPalette::Window))
        << "the bar of the part with the focus is highlighted";
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(MaestraMDTest, EditingALineLocksTheHeaderAndTheCommandsUntilItIsSavedOrCancelled) {
    documentos();
    abrir();
    abrirDocumento();
    // Only the lines of document 0001 appear; C01 belongs to 0002.
    EXPECT_EQ(lineas(), (QStringList{"A01", "A02", "B01"}));
    QTest::keyClick(gridDe(), Qt::Key_Return);
    ASSERT_FALSE(m_form->ModoListaDe());
    EXPECT_EQ(m_form->EstadoDe(), 0);
    EXPECT_TRUE(buscaDe()->hasFocus());
    // The arrows move through the lines although the focus is in the search box. The keys are
    // pressed one after another: from B01 Left gives A02, Up then A01 and Right A02 again. That
    // leaves the cursor on A02, the line edited below.
    const struct {
        Qt::Key tecla;
        const char* codigo;
    } flechas[] = {{Qt::Key_Down, "B01"}, {Qt::Key_Left, "A02"}, {Qt::Key_Up, "A01"}, {Qt::Key_Right, "A02"}};
    for (const auto& f : flechas) {
        SCOPED_TRACE(QTest::toString(f.tecla));
        QTest::keyClick(buscaDe(), f.tecla);
        EXPECT_EQ(linea(), QString::fromLatin1(f.codigo));
        EXPECT_EQ(m_enc.value(u"NUMERO").toString(), QStringLiteral("0001")) << "the header stays";
    }

    // F9 starts the edit. Everything that could change the current header or line is disabled
    // meanwhile, since moving the header would swap the lines under a pending edit.
    QTest::keyClick(buscaDe(), Qt::Key_F9);
    ASSERT_EQ(m_det.state(), data::State::Edit);
    EXPECT_EQ(m_form->EstadoDe(), 1);
    for (const char* bloqueado : {"PnBarra", "ScBoxDatos", "pnOpciones"})
        EXPECT_FALSE(widget(bloqueado)->isEnabled()) << bloqueado;
    EXPECT_FALSE(buscaDe()->isEnabled());
    EXPECT_FALSE(widget("btnListaDe")->isEnabled());
    auto* descripcion = find<QLineEdit>("DBDescripcion");
    QTest::keyClick(find<QLineEdit>("EdCampo1De"), Qt::Key_Return);
    EXPECT_TRUE(descripcion->hasFocus());
    descripcion->selectAll();
    QTest::keyClicks(descripcion, QStringLiteral("ESCRITORIO"));
    // While an edit is pending Esc cancels it and keeps the line on screen. The old text MESA
    // comes back and the locked parts are released.
    QTest::keyClick(descripcion, Qt::Key_Escape);
    EXPECT_EQ(m_det.state(), data::State::Browse);
    EXPECT_EQ(m_det.value(u"DESCRIP").toString(), QStringLiteral("MESA"));
    for (const char* libre : {"PnBarra", "ScBoxDatos", "pnOpciones"})
        EXPECT_TRUE(widget(libre)->isEnabled()) << libre;
    EXPECT_EQ(m_form->EstadoDe(), 0);
    EXPECT_TRUE(buscaDe()->hasFocus());

    // The same edit is made a second time and saved with F11, so both ways out of the edit state
    // are seen to unlock the form. DETRANSAID 2 is the line A02.
    QTest::keyClick(buscaDe(), Qt::Key_F9);
    descripcion->selectAll();
    QTest::keyClicks(descripcion, QStringLiteral("ESCRITORIO"));
    QTest::keyClick(descripcion, Qt::Key_F11);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT DESCRIP FROM DETRANSA WHERE DETRANSAID = 2")).toString(),
              QStringLiteral("ESCRITORIO"));
    EXPECT_TRUE(widget("PnBarra")->isEnabled());

    QTest::keyClick(buscaDe(), Qt::Key_Escape);
    EXPECT_TRUE(m_form->ModoListaDe()) << "Esc in an empty line search box returns to the line grid";
    // EstadoDe is 1 in the line list as well as during an edit, so it does not tell the two apart
    // by itself; ModoListaDe has to be read with it.
    EXPECT_EQ(m_form->EstadoDe(), 1);
    EXPECT_TRUE(gridDe()->hasFocus());
}

TEST_F(MaestraMDTest, CtrlJAndCtrlKPressTheLineSearchButtonsAndEscGoesToTheHeaderSearch) {
    documentos();
    abrir();
    abrirDocumento();
    // The spies count the clicked signal, so this shows that the shortcuts go through the buttons
    // and not along a separate path.
    QSignalSpy anterior(find<QToolButton>("btnAntBusqueda"), &QToolButton::clicked);
    QSignalSpy siguiente(find<QToolButton>("btnSigBusqueda"), &QToolButton::clicked);
    // Two presses of K give the two clicks on next. One J from the grid and one from the search
    // box give the two on previous, so the shortcut is covered with either focus.
    QTest::keyClick(gridDe(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(gridDe(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(gridDe(), Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(buscaDe(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(siguiente.count(), 2);
    EXPECT_EQ(anterior.count(), 2);
    EXPECT_TRUE(buscaDe()->text().isEmpty()) << "Ctrl+J is no search text";
    EXPECT_EQ(find<QToolButton>("btnAntBusqueda")->toolTip(), QStringLiteral("Buscar Anterior (Ctrl+J)"));
    EXPECT_EQ(find<QToolButton>("btnSigBusqueda")->toolTip(), QStringLiteral("Buscar Siguiente (Ctrl+K)"));

    // The last shortcut was sent to the search box, so the focus is put back in the grid before
    // Esc is tried from there.
    gridDe()->setFocus();
    QTest::keyClick(gridDe(), Qt::Key_Escape);
    EXPECT_TRUE(busca()->hasFocus());
    EXPECT_FALSE(m_form->ModoLista()) << "the document stays shown";
    EXPECT_TRUE(m_form->isVisible());
}

TEST_F(MaestraMDTest, ALetterStartsTheSearchOfEachPartAndReturnSearches) {
    documentos();
    abrir();
    // The key typed in the grid is not lost: it becomes the first letter of the search text, and
    // the focus moves along with it.
    QTest::keyClick(grid(), Qt::Key_T);
    EXPECT_EQ(busca()->text(), QStringLiteral("T"));
    EXPECT_TRUE(busca()->hasFocus());
    QTest::keyClick(grid(), Qt::Key_F6);
    EXPECT_EQ(m_form->ColumnaBusqueda(), 0) << "function keys act only while the search text is blank";
    // F6 changes the search column only with an empty search box. With "T" in it the column stayed
    // at 0; after clearing it goes to 1, which is DETALLE.
    busca()->clear();
    QTest::keyClick(busca(), Qt::Key_F6);
    ASSERT_EQ(m_form->ColumnaBusqueda(), 1);
    // The T from the grid and the "ras" typed afterwards make one text. The filter shows it as
    // TRAS, in upper case, and it finds TRASLADO in document 0002.
    QTest::keyClick(grid(), Qt::Key_T);
    QTest::keyClicks(busca(), QStringLiteral("ras"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(m_enc.recordCount(), 1);
    EXPECT_EQ(m_enc.value(u"NUMERO").toString(), QStringLiteral("0002"));
    EXPECT_EQ(find<QLabel>("lbltitulo")->text(), QStringLiteral("Modo Filtrado: DETALLE=TRAS"));
    EXPECT_TRUE(grid()->hasFocus());

    // An asterisk as search text removes the filter, so both documents are listed again.
    QTest::keyClick(grid(), Qt::Key_Asterisk);
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(m_enc.recordCount(), 2);
    QTest::keyClick(grid(), Qt::Key_F5);
    // Document 0001 has to be the current one at this point, because the line B01 searched for
    // below belongs to it.
    abrirDocumento();
    QTest::keyClick(gridDe(), Qt::Key_B);
    EXPECT_EQ(buscaDe()->text(), QStringLiteral("B"));
    EXPECT_TRUE(buscaDe()->hasFocus());
    QTest::keyClick(buscaDe(), Qt::Key_Return);
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("B01")});
    EXPECT_TRUE(gridDe()->hasFocus());
    // The answer has to be queued before the search, since the message for a text not found
    // appears inside the handling of Return.
    m_ui.answer(interaction::Result::Ok);
    QTest::keyClick(gridDe(), Qt::Key_Z);
    QTest::keyClick(buscaDe(), Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Dato no Encontrado!!!")});
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("B01")}) << "the previous lines come back";
}

TEST_F(MaestraMDTest, F12AndTabHaveNoCommonActionAndEscClosesTheList) {
    documentos();
    abrir();
    // Neither key may open, edit or close anything from the list. Esc is tried last because it
    // closes the window.
    for (Qt::Key tecla : {Qt::Key_F12, Qt::Key_Tab}) {
        SCOPED_TRACE(QTest::toString(tecla));
        QTest::keyClick(grid(), tecla);
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_TRUE(m_form->ModoLista());
        EXPECT_EQ(m_enc.state(), data::State::Browse);
    }
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(m_form->isVisible());
}

TEST_F(MaestraMDTest, ClosingCancelsAPendingLineAndLeavesTheListForTheNextOpening) {
    documentos();
    abrir();
    abrirDocumento();
    QTest::keyClick(gridDe(), Qt::Key_Insert);
    ASSERT_EQ(m_det.state(), data::State::Insert);
    QTest::keyClicks(find<QLineEdit>("EdCampo1De"), QStringLiteral("Z99"));
    // Closing has to cancel the insert itself, as the same datasets remain in use afterwards. The
    // count of 4 is the number of lines documentos created, so Z99 was not stored.
    m_form->close();
    EXPECT_EQ(m_det.state(), data::State::Browse);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")).toInt(), 4);
    EXPECT_TRUE(m_form->ModoLista());
    EXPECT_TRUE(m_form->ModoListaDe());
    // The same form object is shown again, so this checks that closing released the locks and put
    // both parts back in list mode.
    m_form->show();
    EXPECT_TRUE(m_form->ModoLista());
    EXPECT_TRUE(widget("PnBarra")->isEnabled());
    EXPECT_TRUE(m_form->windowState() & Qt::WindowMaximized);
}

TEST_F(MaestraMDTest, TheExportButtonAsksWhetherTheLinesGoTooAndHandsTheAnswerToTheExport) {
    abrir();
    auto* exportar = find<QToolButton>("btnGridExcel");
    EXPECT_FALSE(exportar->isEnabled()) << "no export given yet";
    QList<bool> pedidas;
    // The exporter is given to the class and not to one window, so it applies to every form of
    // this type until it is replaced.
    TfrmMaestraMD::AsignarExportador([&](TfrmMaestraMD& ventana, bool conDetalles) {
        EXPECT_EQ(&ventana, m_form.get());
        pedidas << conDetalles;
    });
    // The button's state follows the exporter when the window is shown, so it has to be hidden and
    // shown again after the exporter is assigned.
    m_form->hide();
    m_form->show();
    ASSERT_TRUE(exportar->isEnabled());
    // The two answers are used in order, one per click: Yes passes true to the export and No
    // passes false.
    m_ui.answer(interaction::Result::Yes).answer(interaction::Result::No);
    exportar->click();
    exportar->click();
    // The callback is static and refers to the local list pedidas. It has to be removed before the
    // test ends, or a later window would call it with a dead reference.
    TfrmMaestraMD::AsignarExportador({});
    EXPECT_EQ(pedidas, (QList<bool>{true, false}));
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].text, QStringLiteral("Exportar los Respectivos Detalles"));
    EXPECT_EQ(mensajes[0].kind, interaction::MessageKind::Confirmation);
    EXPECT_EQ(mensajes[0].defaultButton, interaction::Button::No);
}

TEST_F(MaestraMDTest, TheProgramsExportWritesEachDocumentFollowedByItsLines) {
    documentos();
    abrir();
    // The path is given with its closing slash, as a folder prefix for the exported file.
    m_global.RutaUsuario = m_folder.path() + u'/';
    // A spreadsheet program is configured so that the export asks the scripted service to start
    // it. That call carries the path of the file written, which the test has no other way to
    // learn.
    interaction::ExternalPrograms programas;
    programas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hojacalculo"));
    m_ui.setPrograms(programas);
    TfrmMaestraMD::AsignarExportador(TfrmMaestraMD::ExportadorExcel());
    m_form->hide();
    m_form->show();
    m_ui.answer(interaction::Result::Yes);
    find<QToolButton>("btnGridExcel")->click();
    TfrmMaestraMD::AsignarExportador({});

    QString ruta;
    // The loop runs through all calls and keeps the last program start that has arguments; if
    // there was none, ruta stays empty and the assertion below prints the transcript.
    for (const interaction::Call& c : m_ui.calls())
        if (c.kind == interaction::Call::Kind::Program && !c.programArguments.isEmpty())
            ruta = c.programArguments[0];
    ASSERT_FALSE(ruta.isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(ruta).fileName().startsWith(QStringLiteral("Documentos-")));
    // The texts of the sheet, row by row, without the empty cells.
    const sheet::XlsxReader hoja(ruta);
    QStringList textos;
    for (int r = 0; r < hoja.rowCount(); ++r)
        for (int c = 0; c < hoja.columnCount(); ++c)
            if (const QString t = hoja.cell(r, c).text; !t.isEmpty())
                textos << t;
    const QStringList enOrden = {"0001", "SILLA", "MESA", "ARCHIVADOR", "0002", "PC"};
    // Each search begins where the previous text was found, so success proves the order: the
    // header 0001, its three lines, then 0002 and its line. Other texts may stand in between. A
    // text that is missing or out of order gives -1.
    qsizetype desde = 0;
    for (const QString& t : enOrden) {
        desde = textos.indexOf(t, desde);
        ASSERT_GE(desde, 0) << t.toStdString() << " in " << textos.join(u'|').toStdString();
    }
    EXPECT_TRUE(m_form->ModoLista()) << "the list is back after the export";
}

TEST_F(MaestraMDTest, TheWindowIsTheViewOfItsUnboundBoxes) {
    abrir();
    // The window is used through its interaction::View base, the way code that does not know the
    // form's type would reach its boxes by name.
    interaction::View& vista = *m_form;
    vista.setText(QStringLiteral("EdTotal"), QStringLiteral("1.500,00"));
    EXPECT_EQ(find<QLineEdit>("EdTotal")->text(), QStringLiteral("1.500,00"));
    EXPECT_EQ(vista.text(QStringLiteral("EdTotal")), QStringLiteral("1.500,00"));
    vista.showPage(QStringLiteral("pagina1"));
    EXPECT_EQ(find<QTabWidget>("paginas")->currentWidget(), widget("pagina1"));
    // An unknown name is reported by an exception instead of an empty text, so a misspelt box name
    // does not pass for a blank box.
    EXPECT_THROW(vista.text(QStringLiteral("EdNoExiste")), std::invalid_argument);
}

// A window lower than the header's fields (a small screen): the fields keep their height and scroll.
TEST_F(MaestraMDTest, AWindowLowerThanTheHeaderScrollsItsFields) {
    documentos();
    abrir();
    // Twenty boxes are far more than fit in a height of 320, so the fields can keep their size
    // only if they scroll.
    const QList<QLineEdit*> cajas = m_form->CamposDeMas(20);
    m_form->resize(700, 320);
    QTest::keyClick(grid(), Qt::Key_Return);
    ASSERT_FALSE(m_form->ModoLista());
    // Layout changes are carried out through posted events, so they have to be processed before
    // any height is measured.
    QCoreApplication::processEvents();
    EXPECT_LE(m_form->height(), 320) << "the window is not made taller than it was given";
    auto* desplaza = Hijo<QScrollArea>(*m_form, "ScDatos");
    ASSERT_NE(desplaza, nullptr);
    // A viewport lower than its content is what makes the area scroll. If the panel had been
    // squeezed to fit, the two heights would be equal.
    EXPECT_LT(desplaza->viewport()->height(), m_form->pnCampos->height()) << "the fields scroll";
    for (QLineEdit* caja : cajas)
        EXPECT_GE(caja->height(), caja->minimumSizeHint().height()) << "not pressed together";
}

} // namespace
