/*
 * Exercises the base catalogue form through a small catalogue of positions: searching, choosing a
 * row, editing, moving between records and exporting to a spreadsheet. The fixture creates the
 * database, opens the dataset and then builds and shows the form over it, so a key sent to the
 * form can be checked in its widgets, in the dataset and in the database. The form switches
 * between a list mode and a record mode, and the same key can act differently in the two. Messages
 * and program starts go to a scripted service, which supplies prepared answers and records the
 * calls.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Maestra.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/sheet/XlsxReader.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace testsupport;

namespace {

// A catalogue of positions on the base form, as a catalogue window builds it.
class TCargosPrueba : public TfrmMaestra {
public:
    // The data source keeps a pointer to the caller's dataset, which therefore has to outlive the
    // form.
    TCargosPrueba(TGlobalC& global, data::ClientDataSet& cargos) : TfrmMaestra(global), m_fuente(&cargos) {
        setWindowTitle(QStringLiteral("Cargos"));
        // Ties the form's own code box, EdCampo1, to CODCARGO; further fields are added by the
        // catalogue itself.
        Enlazar(&m_fuente, QStringLiteral("CODCARGO"));
        auto* nombre = new ui::DBEdit(pnCampos);
        nombre->setObjectName(QStringLiteral("DBNombre"));
        nombre->setField(&m_fuente, QStringLiteral("NOMCARGO"));
        AgregarCampo(QStringLiteral("Nombre"), nombre);
        MensajeNoEncontrado = QStringLiteral("Cargo no Encontrado!!!");
        setTitulo(QStringLiteral("Cargos"));
        // The order of the pairs sets the column numbers: CODCARGO is 0 and answers to F5,
        // NOMCARGO is 1 and answers to F6.
        ColumnasBusqueda({{QStringLiteral("CODCARGO"), QStringLiteral("Código")},
                          {QStringLiteral("NOMCARGO"), QStringLiteral("Descripción")}});
    }

private:
    data::DataSource m_fuente;
};

class MaestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        // The structure script gives the system row "00".
        const char* filas[][2] = {{"AUX", "AUXILIAR"}, {"JEF", "JEFE DE AREA"}, {"ALM", "ALMACENISTA"}};
        // The rows go in unsorted. With the system row the table has four, read back in code order
        // as 00, ALM, AUX, JEF, and the tests below count on that order.
        for (const auto& f : filas)
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO CARGO (CODCARGO, NOMCARGO, GRADO) VALUES ('%1', '%2', 1)")
                    .arg(QLatin1String(f[0]), QLatin1String(f[1])));
        m_cargos.setCommandText(QStringLiteral("SELECT * FROM CARGO ORDER BY CODCARGO"));
        m_cargos.open();
        // The form is built here and not as a plain member because it needs the dataset already
        // filled and open.
        m_form = std::make_unique<TCargosPrueba>(m_global, m_cargos);
        MostrarActiva(*m_form);
    }

    template <class W> W* find(const char* name) const { return Hijo<W>(*m_form, name); }
    QWidget* grid() const { return find<QWidget>("DBGdDatos"); }
    QLineEdit* busca() const { return find<QLineEdit>("EdBuscar"); }
    QString codigo() const { return m_cargos.value(u"CODCARGO").toString().trimmed(); }
    // Lists the codes the dataset currently lets through, so it shows the effect of a filter. It
    // reads by row number and leaves the cursor alone.
    QStringList codigos() const {
        QStringList c;
        for (int r = 0; r < m_cargos.recordCount(); ++r)
            c << m_cargos.valueAt(r, m_cargos.fieldIndex(u"CODCARGO")).toString().trimmed();
        return c;
    }
    // Asks the database itself, which tells a posted record from one that is merely pending in the
    // dataset.
    int filasEnBase() { return m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM CARGO")).toInt(); }

    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    // Puts m_ui in place as the interaction service for the life of the fixture, so it is declared
    // after m_ui and before the form that uses it.
    interaction::ScopedService m_scope{m_ui};
    data::ClientDataSet m_cargos{m_datos.BDActual};
    std::unique_ptr<TCargosPrueba> m_form;
};

TEST_F(MaestraTest, ALetterStartsASearchInUpperCaseAndReturnSearches) {
    EXPECT_TRUE(m_form->ModoLista());
    // In these tests Estado is 1 in the list and while a record is being inserted or edited, and 0
    // while a record is just shown.
    EXPECT_EQ(m_form->Estado(), 1);
    QTest::keyClick(grid(), Qt::Key_J);
    EXPECT_EQ(busca()->text(), QStringLiteral("J"));
    EXPECT_TRUE(busca()->hasFocus());
    EXPECT_EQ(codigos().size(), 4) << "the letter only waits in the box";
    QTest::keyClicks(busca(), QStringLiteral("e"));
    EXPECT_EQ(busca()->text(), QStringLiteral("JE"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("JEF")});
    // The title names the search column and the text, so the user can see that the list is
    // partial.
    EXPECT_EQ(find<QLabel>("lbltitulo")->text(), QStringLiteral("Modo Filtrado: CODCARGO=JE"));
    EXPECT_EQ(busca()->text(), QString());
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_TRUE(m_form->KeyPreview());

    // The asterisk reaches the search box just as a letter does, and takes effect on Return.
    QTest::keyClick(grid(), Qt::Key_Asterisk);
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(codigos(), (QStringList{"00", "ALM", "AUX", "JEF"})) << "\"*\" lifts the filter";
    EXPECT_EQ(find<QLabel>("lbltitulo")->text(), QStringLiteral("Cargos"));
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(MaestraTest, ASearchThatFindsNothingShowsTheMessageAndKeepsThePreviousList) {
    // A first search narrows the list to two rows; without it, keeping the previous list could not
    // be told from showing the full one.
    QTest::keyClicks(grid(), QStringLiteral("a"));
    QTest::keyClick(busca(), Qt::Key_Return);
    ASSERT_EQ(codigos(), (QStringList{"ALM", "AUX"}));
    // The answer must be queued before the search, because the message is raised while the Return
    // key is still being handled.
    m_ui.answer(interaction::Result::Ok);
    QTest::keyClick(grid(), Qt::Key_X);
    // A quote ends an SQL literal and a percent sign is a LIKE wildcard. Typed here, they lead to
    // the ordinary not-found message and not to a database error.
    QTest::keyClicks(busca(), QStringLiteral("'%"));
    EXPECT_EQ(busca()->text(), QStringLiteral("X'%"));
    QTest::keyClick(busca(), Qt::Key_Return);
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].text, QStringLiteral("Cargo no Encontrado!!!"));
    EXPECT_EQ(mensajes[0].kind, interaction::MessageKind::Warning);
    EXPECT_EQ(codigos(), (QStringList{"ALM", "AUX"}));
    EXPECT_EQ(m_form->DescripcionFiltro(), QStringLiteral("CODCARGO=A"));
    EXPECT_EQ(busca()->text(), QString());
}

TEST_F(MaestraTest, FunctionKeysChooseTheSearchColumns) {
    // The cases run in sequence, each starting from the column the one before left. F7 leaves 0 as
    // it was and F8 leaves 1, so a key without a column keeps the current choice and does not fall
    // back to the first.
    const struct {
        Qt::Key tecla;
        int columna;
        const char* orden;
    } casos[] = {
        {Qt::Key_F6, 1, "NOMCARGO"}, {Qt::Key_F5, 0, "CODCARGO"},
        {Qt::Key_F7, 0, "CODCARGO"}, // a third column does not exist: nothing changes
        {Qt::Key_F6, 1, "NOMCARGO"}, {Qt::Key_F8, 1, "NOMCARGO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QTest::toString(c.tecla));
        busca()->setText(QString());
        QTest::keyClick(grid(), c.tecla);
        EXPECT_EQ(m_form->ColumnaBusqueda(), c.columna);
        EXPECT_EQ(find<QComboBox>("cboxBuscar")->currentIndex(), c.columna);
        // Choosing a search column also sorts the list by it.
        EXPECT_EQ(m_cargos.indexFieldNames(), QString::fromLatin1(c.orden));
        EXPECT_TRUE(grid()->hasFocus());
    }
    // The last case left NOMCARGO chosen, so j is looked for in the names and finds JEFE DE AREA.
    QTest::keyClicks(grid(), QStringLiteral("j"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("JEF")}) << "the search went by the name";
    QTest::keyClick(grid(), Qt::Key_J);
    QTest::keyClick(busca(), Qt::Key_F5);
    EXPECT_EQ(m_form->ColumnaBusqueda(), 1) << "function keys act only while the search text is blank";
}

TEST_F(MaestraTest, TabReturnsTheSelectedCodeToTheCaller) {
    // Cleared first, so the code checked below can only come from the Tab key.
    m_global.CodigoSeleccionado.clear();
    // The cursor starts on 00, the first row, so one step down reaches ALM.
    QTest::keyClick(grid(), Qt::Key_Down);
    ASSERT_EQ(codigo(), QStringLiteral("ALM")) << "the arrows move the list's cursor";
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_EQ(m_global.CodigoSeleccionado, QStringLiteral("ALM"));
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
}

TEST_F(MaestraTest, InsertPostAndCancelSwitchModesAndState) {
    auto* lista = find<QToolButton>("btnLista");
    QTest::keyClick(grid(), Qt::Key_Insert);
    EXPECT_EQ(m_cargos.state(), data::State::Insert);
    EXPECT_FALSE(m_form->ModoLista());
    EXPECT_EQ(m_form->Estado(), 1);
    EXPECT_FALSE(m_form->KeyPreview());
    // The search box and the list button are closed during an insert, which keeps the user from
    // leaving the pending record through them.
    EXPECT_FALSE(busca()->isEnabled());
    EXPECT_FALSE(lista->isEnabled());
    auto* codigoBox = find<QLineEdit>("EdCampo1");
    EXPECT_TRUE(codigoBox->hasFocus());
    QTest::keyClicks(codigoBox, QStringLiteral("SEC"));
    QTest::keyClick(codigoBox, Qt::Key_Return);
    auto* nombre = find<QLineEdit>("DBNombre");
    EXPECT_TRUE(nombre->hasFocus()) << "Return moves to the next field";
    QTest::keyClicks(nombre, QStringLiteral("SECRETARIO"));
    // F11 posts the record: the four starting rows become five in the database.
    QTest::keyClick(nombre, Qt::Key_F11);
    EXPECT_EQ(m_cargos.state(), data::State::Browse);
    EXPECT_EQ(filasEnBase(), 5);
    EXPECT_FALSE(m_form->ModoLista()) << "the record stays shown";
    EXPECT_EQ(m_form->Estado(), 0);
    EXPECT_TRUE(busca()->isEnabled());
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_TRUE(busca()->hasFocus());

    QTest::keyClick(busca(), Qt::Key_F9);
    EXPECT_EQ(m_cargos.state(), data::State::Edit);
    EXPECT_EQ(m_form->Estado(), 1);
    // The X changes the pending edit, and Esc must discard it without leaving the record. The name
    // is then read from the database, where SECRETARIO has to be unchanged.
    QTest::keyClicks(nombre, QStringLiteral("X"));
    QTest::keyClick(nombre, Qt::Key_Escape);
    EXPECT_EQ(m_cargos.state(), data::State::Browse);
    EXPECT_EQ(m_form->Estado(), 0);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT NOMCARGO FROM CARGO WHERE CODCARGO = 'SEC'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("SECRETARIO"));

    // A second Esc, now with nothing being edited, leaves record mode.
    QTest::keyClick(busca(), Qt::Key_Escape);
    EXPECT_TRUE(m_form->ModoLista()) << "Esc in an empty search box returns to the list";
    EXPECT_EQ(m_form->Estado(), 1);
    EXPECT_TRUE(m_form->KeyPreview());
}

TEST_F(MaestraTest, ArrowsInRecordModeJumpAndReturnOpensTheRecord) {
    QTest::keyClick(grid(), Qt::Key_Return);
    ASSERT_FALSE(m_form->ModoLista());
    EXPECT_EQ(m_form->Estado(), 0);
    EXPECT_EQ(find<QToolButton>("btnLista")->toolTip(), QStringLiteral("Listado"));
    // The steps follow one another over 00, ALM, AUX, JEF: from 00, Down jumps to the last row,
    // Left goes back one to AUX, Up jumps to the first and Right goes on one to ALM.
    const struct {
        Qt::Key tecla;
        const char* codigo;
    } casos[] = {{Qt::Key_Down, "JEF"}, {Qt::Key_Left, "AUX"}, {Qt::Key_Up, "00"}, {Qt::Key_Right, "ALM"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QTest::toString(c.tecla));
        QTest::keyClick(busca(), c.tecla);
        EXPECT_EQ(codigo(), QString::fromLatin1(c.codigo));
        // The code box must follow the cursor, or the form would show one record while standing on
        // another.
        EXPECT_EQ(find<QLineEdit>("EdCampo1")->text().trimmed(), QString::fromLatin1(c.codigo));
    }
}

TEST_F(MaestraTest, ClosingWhileInsertingDiscardsTheRecord) {
    QTest::keyClick(grid(), Qt::Key_Insert);
    QTest::keyClicks(find<QLineEdit>("EdCampo1"), QStringLiteral("NUE"));
    ASSERT_EQ(m_cargos.state(), data::State::Insert);
    // Closing cancels the pending insert, so both the database and the dataset are back at four
    // rows. The form object survives the close, as m_form owns it, and is found in list mode
    // again.
    m_form->close();
    EXPECT_EQ(m_cargos.state(), data::State::Browse);
    EXPECT_EQ(filasEnBase(), 4);
    EXPECT_EQ(m_cargos.recordCount(), 4);
    EXPECT_TRUE(m_form->ModoLista());
}

TEST_F(MaestraTest, DeleteAndEditNeedACurrentRecordAndEscClosesTheList) {
    // A filter that rejects every row leaves no current record, so F9 and Delete have nothing to
    // act on and must change neither state nor mode.
    m_cargos.setFilter([](const data::RecordView&) { return false; });
    QTest::keyClick(grid(), Qt::Key_F9);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(m_cargos.state(), data::State::Browse);
    EXPECT_TRUE(m_form->ModoLista());
    m_cargos.setFilter({});
    // With the filter lifted, Esc in the list closes the window as rejected, whereas in record
    // mode it goes back to the list.
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_form->result(), QDialog::Rejected);
}

TEST_F(MaestraTest, TheWindowIsTheViewOfItsUnboundBoxes) {
    // Through this interface the widgets are addressed by object name, and a name that does not
    // exist throws instead of being ignored.
    interaction::View& vista = *m_form;
    vista.setText(QStringLiteral("lbltitulo"), QStringLiteral("Cargos activos"));
    EXPECT_EQ(find<QLabel>("lbltitulo")->text(), QStringLiteral("Cargos activos"));
    vista.focus(QStringLiteral("EdBuscar"));
    EXPECT_TRUE(busca()->hasFocus());
    EXPECT_THROW(vista.setText(QStringLiteral("EdNoExiste"), QString()), std::invalid_argument);
}

TEST_F(MaestraTest, GridExcelExportsTheRowsAndColumnsTheGridShows) {
    // The folder is given with its closing slash.
    m_global.RutaUsuario = m_folder.path() + u'/';
    interaction::ExternalPrograms programas;
    programas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hojacalculo"));
    m_ui.setPrograms(programas);
    // Name before code, the reverse of the search columns, so the sheet's column order can only
    // have come from the grid.
    m_form->DBGdDatos->setColumns({{QStringLiteral("NOMCARGO"), QStringLiteral("Descripción"), 200},
                                   {QStringLiteral("CODCARGO"), QStringLiteral("Código"), 60}});
    QTest::keyClicks(grid(), QStringLiteral("a"));
    QTest::keyClick(busca(), Qt::Key_Return);
    ASSERT_EQ(codigos(), (QStringList{"ALM", "AUX"}));

    auto* boton = find<QToolButton>("GridExcel");
    ASSERT_TRUE(boton->isEnabled());
    boton->click();

    // Two calls are expected, in this order: the spreadsheet program started with the file as its
    // one argument, then the message that gives the same path.
    ASSERT_EQ(m_ui.calls().size(), 2u) << m_ui.transcript().join(u'\n').toStdString();
    const interaction::Call& abierto = m_ui.calls()[0];
    EXPECT_EQ(abierto.kind, interaction::Call::Kind::Program);
    EXPECT_EQ(abierto.name, QStringLiteral("hojacalculo"));
    ASSERT_EQ(abierto.programArguments.size(), 1);
    const QString ruta = abierto.programArguments[0];
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se creó el archivo:\n") + ruta});
    EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(m_folder.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(ruta).fileName().startsWith(QStringLiteral("Cargos-"))) << "named after the window";

    const sheet::XlsxReader hoja(ruta);
    // One heading row plus the two filtered rows, ALM and AUX, make three.
    EXPECT_EQ(hoja.rowCount(), 3);
    EXPECT_EQ(hoja.columnCount(), 2);
    EXPECT_EQ(hoja.cell(QStringLiteral("A1")).text, QStringLiteral("DESCRIPCIÓN"));
    EXPECT_EQ(hoja.cell(QStringLiteral("B1")).text, QStringLiteral("CÓDIGO"));
    EXPECT_TRUE(hoja.cell(QStringLiteral("A1")).style.bold);
    EXPECT_EQ(hoja.cell(QStringLiteral("A2")).text, QStringLiteral("ALMACENISTA"));
    EXPECT_EQ(hoja.cell(QStringLiteral("B2")).text, QStringLiteral("ALM"));
    EXPECT_EQ(hoja.cell(QStringLiteral("B3")).text, QStringLiteral("AUX"));
    // "@" is the text format of spreadsheets; it keeps a code such as 00 from being turned into
    // the number 0.
    EXPECT_EQ(hoja.cell(QStringLiteral("B3")).style.numberFormat, QStringLiteral("@"));
    EXPECT_TRUE(m_form->ModoLista());
}

} // namespace
