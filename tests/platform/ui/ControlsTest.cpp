/*
 * Drives the data-bound controls against a real embedded database: edits, check box, combo box,
 * memo, grid, navigator and lookup edit. Each control is bound through a DataSource to a
 * ClientDataSet; typing or clicking puts the dataset in edit and changes the field, and post
 * writes the record to the table. Moving the dataset in turn refreshes the controls. Tests
 * therefore check three places: the control's text, the dataset's value and state, and the row
 * read back with SQL.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "tests/support/Disposicion.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace testsupport;

namespace {

// The leading "!" is dropped and the digit codes swap meaning: 9 is an optional digit in the
// source mask and 0 a required one, while QLineEdit uses 0 for optional and 9 for required. So
// 99/99/0000 becomes 00/00/9999. The last section is the blank character, and a space stands in
// when it is missing.
TEST(QtInputMask, DateMasksBecomeLineEditMasks) {
    const struct {
        const char* mask;
        const char* qt;
    } cases[] = {
        {"!99/99/0000;1;_", "00/00/9999;_"},
        {"!99/99/9999;1;_", "00/00/0000;_"},
        {"!99/99/9999;1;", "00/00/0000; "},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(ui::qtInputMask(QString::fromLatin1(c.mask)), QString::fromLatin1(c.qt));
    }
}

// Three cities with keys 1 to 3, opened in key order with the first one current. Rows 2 and 3 have
// null dates and notes, so moving off row 1 also shows how a control displays null.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = createDatabase(Engine::Embedded, m_folder.file(QStringLiteral("controles.fdb")));
        m_db->execute(QStringLiteral("CREATE TABLE CIUDAD (CIUID INTEGER NOT NULL PRIMARY KEY, CODIGO CHAR(6), "
                                     "NOMBRE VARCHAR(30), ACTIVA CHAR(1), FECHA DATE, NOTAS BLOB SUB_TYPE 1)"));
        m_db->execute(QStringLiteral("INSERT INTO CIUDAD VALUES (1, '05001', 'MEDELLIN', 'S', '12/31/2020', 'x')"));
        m_db->execute(QStringLiteral("INSERT INTO CIUDAD VALUES (2, '11001', 'BOGOTA', 'N', NULL, NULL)"));
        m_db->execute(QStringLiteral("INSERT INTO CIUDAD VALUES (3, '08001', 'BARRANQUILLA', 'S', NULL, NULL)"));
        m_ds = std::make_unique<data::ClientDataSet>(*m_db);
        m_ds->setCommandText(QStringLiteral("SELECT * FROM CIUDAD ORDER BY CIUID"));
        m_ds->open();
        // The mask belongs to the field definition, so it is set here, before a test binds a box
        // to FECHA and reads it.
        m_ds->fieldDef(m_ds->fieldIndex(u"FECHA")).editMask = QStringLiteral("!99/99/0000;1;_");
        m_source = std::make_unique<data::DataSource>(m_ds.get());
    }
    // Reads the table and not the dataset, so it shows what post really wrote. CODIGO is CHAR(6)
    // and may come back padded with blanks, which is why callers trim it.
    QString stored(const char* column, int id) {
        return m_db->scalar(QStringLiteral("SELECT %1 FROM CIUDAD WHERE CIUID = %2").arg(QLatin1String(column)).arg(id))
            .toString();
    }

    // Members are destroyed in reverse order: the data source goes before the dataset it points
    // to, the dataset before its attachment, and the attachment before the folder holding the
    // database file. The scope takes a reference to m_ui, so it has to follow it.
    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db;
    std::unique_ptr<data::ClientDataSet> m_ds;
    std::unique_ptr<data::DataSource> m_source;
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
};

TEST_F(ControlsTest, TypingEditsTheRecordAndTheNavigatorPostsIt) {
    ui::DBEdit nombre;
    nombre.setField(m_source.get(), QStringLiteral("NOMBRE"));
    nombre.setUpperCase(true);
    ui::DBNavigator nav;
    nav.setDataSource(m_source.get());
    EXPECT_EQ(nombre.text(), QStringLiteral("MEDELLIN"));
    // Nothing is pending while the dataset browses, so there is nothing to post.
    EXPECT_FALSE(nav.button(ui::NavigateButton::Post)->isEnabled());

    nombre.selectAll();
    QTest::keyClicks(&nombre, QStringLiteral("envigado"));
    EXPECT_EQ(m_ds->state(), data::State::Edit) << "the first key put the dataset in edit";
    EXPECT_EQ(nombre.text(), QStringLiteral("ENVIGADO"));
    EXPECT_TRUE(nav.button(ui::NavigateButton::Post)->isEnabled());
    // Moving is blocked while an edit is pending; the Next click further down works because the
    // post has put the dataset back in browse.
    EXPECT_FALSE(nav.button(ui::NavigateButton::Next)->isEnabled());
    QSignalSpy clicked(&nav, &ui::DBNavigator::clicked);
    EXPECT_TRUE(nav.btnClick(ui::NavigateButton::Post));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(stored("NOMBRE", 1), QStringLiteral("ENVIGADO"));

    nav.btnClick(ui::NavigateButton::Next);
    EXPECT_EQ(nombre.text(), QStringLiteral("BOGOTA")) << "the box follows the current record";
}

// The generic upper-case helper on a bound edit: the field, not only the box, is upper case.
// A bound box takes at most what its column holds, even when a wider size was declared for its
// field by hand: a longer text typed or pasted is cut there and the record stores it whole.
TEST_F(ControlsTest, ABoundBoxTakesAtMostItsColumnsWidth) {
    // A separate dataset with hand-declared fields is needed here, because the fixture's one takes
    // its fields from the SELECT.
    data::ClientDataSet ds(*m_db);
    ds.setTableName(QStringLiteral("CIUDAD"));
    ds.addField({.name = QStringLiteral("CIUID")});
    // Declared as 15 over a CHAR(6) column: the box must follow the column and stop at 6.
    ds.addField({.name = QStringLiteral("CODIGO"), .size = 15});
    ds.addField({.name = QStringLiteral("NOMBRE")});
    ds.open();
    data::DataSource fuente(&ds);
    const struct {
        const char* campo;
        int ancho;
    } casos[] = {{"CODIGO", 6}, {"NOMBRE", 30}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        ui::DBEdit caja;
        caja.setField(&fuente, QString::fromLatin1(c.campo));
        EXPECT_EQ(caja.maxLength(), c.ancho);
        caja.selectAll();
        // Forty keys exceed both columns, so the text has to be cut at 6 and at 30. Without the
        // cut the post could fail on a value too long for the column.
        QTest::keyClicks(&caja, QString(40, u'7'));
        EXPECT_EQ(ds.value(QString::fromLatin1(c.campo)).toString().trimmed(), QString(c.ancho, u'7'));
        ds.post();
        // The key is asked of the dataset because no order was set for it here, so the test does
        // not assume which city is current.
        EXPECT_EQ(stored(c.campo, ds.value(u"CIUID").toInt()).trimmed(), QString(c.ancho, u'7'));
    }
}

TEST_F(ControlsTest, TheUpperCaseHelperOnABoundEditStoresTheTextUpperCase) {
    ui::DBEdit nombre;
    nombre.setField(m_source.get(), QStringLiteral("NOMBRE"));
    // Applied after the binding and without setUpperCase, so this checks the helper alone. The
    // value is read before any post, straight from the field.
    ui::makeUpperCase(&nombre);
    nombre.selectAll();
    QTest::keyClicks(&nombre, QStringLiteral("rionegro"));
    EXPECT_EQ(m_ds->value(u"NOMBRE").toString(), QStringLiteral("RIONEGRO"));
}

TEST_F(ControlsTest, ARuleThatAbortsStopsTheEditAndTheBoxShowsTheRecordAgain) {
    // Abort is the silent way to refuse: it stops the edit, does not leave the control as an
    // exception, and the typed X is discarded.
    m_ds->on.beforeEdit = [](data::ClientDataSet&) { throw data::Abort(); };
    ui::DBEdit nombre;
    nombre.setField(m_source.get(), QStringLiteral("NOMBRE"));
    QTest::keyClick(&nombre, Qt::Key_X);
    EXPECT_EQ(m_ds->state(), data::State::Browse);
    EXPECT_EQ(nombre.text(), QStringLiteral("MEDELLIN"));
}

TEST_F(ControlsTest, DatesAreTypedThroughTheMaskAndABlankMaskIsEmpty) {
    ui::DBEdit fecha;
    fecha.setField(m_source.get(), QStringLiteral("FECHA"));
    EXPECT_EQ(fecha.inputMask(), QStringLiteral("00/00/9999;_"));
    EXPECT_EQ(fecha.text(), QStringLiteral("31/12/2020"));
    fecha.selectAll();
    // Emptying a masked box still leaves its separators in the text, so the text is not empty; the
    // control has to recognise a mask without digits and store null.
    QTest::keyClick(&fecha, Qt::Key_Delete);
    EXPECT_TRUE(m_ds->value(u"FECHA").isNull());
    // Typing fills the mask from the cursor on, so the cursor goes back to the first position. The
    // digits 01022021 then read as 01/02/2021, day first, which is 1 February.
    fecha.home(false);
    QTest::keyClicks(&fecha, QStringLiteral("01022021"));
    EXPECT_EQ(m_ds->value(u"FECHA").toDateTime().date(), QDate(2021, 2, 1));
    m_ds->post();
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT FECHA FROM CIUDAD WHERE CIUID = 1")).toDateTime().date(),
              QDate(2021, 2, 1));
}

TEST_F(ControlsTest, CheckBoxComboAndMemoWriteTheirValues) {
    ui::DBCheckBox activa(QStringLiteral("Activa"));
    activa.setField(m_source.get(), QStringLiteral("ACTIVA"));
    ui::DBComboBox codigo;
    // The first list is what the user sees and the second, matched by position, is what the field
    // stores: choosing Bogotá writes 11001.
    codigo.setItems({QStringLiteral("Medellín"), QStringLiteral("Bogotá")},
                    {QStringLiteral("05001"), QStringLiteral("11001")});
    codigo.setField(m_source.get(), QStringLiteral("CODIGO"));
    ui::DBMemo notas;
    notas.setField(m_source.get(), QStringLiteral("NOTAS"));
    EXPECT_TRUE(activa.isChecked());
    EXPECT_EQ(codigo.currentIndex(), 0);
    EXPECT_EQ(notas.toPlainText(), QStringLiteral("x"));

    activa.click();
    EXPECT_EQ(m_ds->value(u"ACTIVA").toString(), QStringLiteral("N"));
    // Changing the index from code does not emit activated, so the signal is emitted by hand to
    // stand for a user's choice.
    Q_EMIT codigo.activated(1);
    EXPECT_EQ(m_ds->value(u"CODIGO").toString().trimmed(), QStringLiteral("11001"));
    // Setting the text from code also reaches the field, and the single post below writes all
    // three changes together.
    notas.setPlainText(QStringLiteral("línea"));
    m_ds->post();
    EXPECT_EQ(stored("ACTIVA", 1), QStringLiteral("N"));
    EXPECT_EQ(stored("CODIGO", 1).trimmed(), QStringLiteral("11001"));
    EXPECT_EQ(stored("NOTAS", 1), QStringLiteral("línea"));
    // The second city has N, 11001 and null notes, so each control must drop what it showed for
    // the first one; null notes give an empty memo.
    m_ds->next();
    EXPECT_FALSE(activa.isChecked());
    EXPECT_EQ(codigo.currentIndex(), 1);
    EXPECT_EQ(notas.toPlainText(), QString());
}

TEST_F(ControlsTest, AListTakingTypedTextStoresItAndShowsAValueNoItemHolds) {
    ui::DBComboBox nombre;
    nombre.setItems({QStringLiteral("MEDELLIN"), QStringLiteral("BOGOTA")});
    nombre.setField(m_source.get(), QStringLiteral("NOMBRE"));
    // The combo box has a line edit only while it is editable, so this has to come before
    // lineEdit() is used below. With no list of stored values, the item texts themselves are
    // stored.
    nombre.setTypedText(true);
    EXPECT_EQ(nombre.currentText(), QStringLiteral("MEDELLIN"));
    m_ds->last();
    EXPECT_EQ(nombre.currentText(), QStringLiteral("BARRANQUILLA")) << "a stored value that no item holds";
    EXPECT_EQ(m_ds->state(), data::State::Browse) << "showing a value does not edit the record";

    nombre.lineEdit()->selectAll();
    QTest::keyClicks(nombre.lineEdit(), QStringLiteral("CALI"));
    EXPECT_EQ(m_ds->state(), data::State::Edit);
    m_ds->post();
    EXPECT_EQ(stored("NOMBRE", 3), QStringLiteral("CALI"));
    // The earlier post left the dataset in browse, so choosing an item has to start a new edit by
    // itself.
    Q_EMIT nombre.activated(1);
    m_ds->post();
    EXPECT_EQ(stored("NOMBRE", 3), QStringLiteral("BOGOTA")) << "an item chosen from the list";
}

TEST_F(ControlsTest, TheGridFollowsTheRecordAndSortsByATitleClick) {
    ui::DBGrid grid;
    grid.setDataSource(m_source.get());
    grid.resize(400, 200);
    grid.show();
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // The link runs both ways: moving the dataset moves the grid's current row, and selecting a
    // row below moves the dataset.
    m_ds->last();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.selectRow(1);
    EXPECT_EQ(m_ds->value(u"CIUID").toInt(), 2) << "selecting a row moves the dataset";

    const int nombre = m_ds->fieldIndex(u"NOMBRE");
    EXPECT_TRUE(grid.sortByColumn(nombre));
    EXPECT_EQ(m_ds->indexFieldNames(), QStringLiteral("NOMBRE"));
    m_ds->first();
    EXPECT_EQ(m_ds->value(u"NOMBRE").toString(), QStringLiteral("BARRANQUILLA"));
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // The refused sort returns false and leaves the previous order in force.
    EXPECT_FALSE(grid.sortByColumn(m_ds->fieldIndex(u"NOTAS"))) << "a blob is not sorted";
    EXPECT_EQ(m_ds->indexFieldNames(), QStringLiteral("NOMBRE"));

    // The insert makes the grid change its current row. If the grid treated that as the user
    // leaving a record, it would post the half-filled row; the count after the cancel confirms
    // that nothing was written.
    m_ds->insert();
    EXPECT_EQ(m_ds->state(), data::State::Insert) << "the grid following the new row does not post it";
    m_ds->cancel();
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM CIUDAD")).toInt(), 3);

    // Grid columns are numbered by field index, so the field's index finds its title. Five pixels
    // in from the left edge lands inside the section, and the click goes to the header's viewport,
    // which is where a header receives its mouse events.
    const int x = grid.horizontalHeader()->sectionViewportPosition(m_ds->fieldIndex(u"CODIGO")) + 5;
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(m_ds->indexFieldNames(), QStringLiteral("CODIGO"));
}

// The grid shows its texts whole while it has free width, giving that width first to the columns
// that need the least of it; a column keeps its own width when its texts need less, and never
// becomes narrower than its title.
TEST_F(ControlsTest, TheGridWidensColumnsToTheirTextsWithinItsFreeWidth) {
    // At 29 characters the name still fits its VARCHAR(30) but needs far more than the 30 pixels
    // given to its column. The refresh is needed because the update bypasses the dataset.
    m_db->execute(QStringLiteral("UPDATE CIUDAD SET NOMBRE = 'SAN JOSE DE LOS CAMPOS DE ORO' WHERE CIUID = 3"));
    m_ds->refresh();
    const struct {
        const char* caso;
        int ancho;  // of the grid
        int codigo; // the columns' own widths
        int nombre;
        bool todoEntero; // every text fits
    } casos[] = {
        {"room for all", 700, 20, 30, true},
        {"own width wider than the texts", 700, 150, 30, true},
        {"room for the codes only", 180, 20, 30, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui::DBGrid grid;
        grid.setDataSource(m_source.get());
        grid.setColumns({{.field = QStringLiteral("CODIGO"), .title = QStringLiteral("Código"), .width = c.codigo},
                         {.field = QStringLiteral("NOMBRE"), .title = QStringLiteral("Nombre"), .width = c.nombre}});
        grid.resize(c.ancho, 200);
        grid.show();
        // Pending layout events must run first, or the widths read below could be those from
        // before the grid had its final size.
        QCoreApplication::processEvents();
        const int codigo = grid.columnWidth(m_ds->fieldIndex(u"CODIGO"));
        const int nombre = grid.columnWidth(m_ds->fieldIndex(u"NOMBRE"));
        const QHeaderView* titulos = grid.horizontalHeader();
        EXPECT_GE(codigo, std::max(c.codigo, titulos->sectionSizeHint(m_ds->fieldIndex(u"CODIGO"))));
        EXPECT_GE(nombre, std::max(c.nombre, titulos->sectionSizeHint(m_ds->fieldIndex(u"NOMBRE"))));
        const int textoCodigo = grid.fontMetrics().horizontalAdvance(QStringLiteral("05001"));
        EXPECT_GT(codigo, textoCodigo) << "the codes fit first";
        // The 20 pixels allow for cell margins. A width of 20 can never pass this test, so only
        // the row with 150 checks that a wide column is left alone.
        if (c.codigo > textoCodigo + 20) {
            EXPECT_EQ(codigo, c.codigo) << "a wide enough column keeps its width";
        }
        if (c.todoEntero) {
            EXPECT_EQ(disposicion::CeldasCortadas(grid), QStringList());
            // The columns must also fit the viewport, so showing the texts whole does not cost a
            // horizontal scroll.
            EXPECT_LE(titulos->length(), grid.viewport()->width());
        } else {
            // With 180 pixels the codes get their full width and the names take exactly what is
            // left, though some of them stay cut.
            EXPECT_EQ(titulos->length(), grid.viewport()->width()) << "the free width is all used";
        }
    }
}

TEST_F(ControlsTest, TheGridWidensAColumnForALongerTextOfItsRows) {
    ui::DBGrid grid;
    grid.setDataSource(m_source.get());
    grid.setColumns({{.field = QStringLiteral("NOMBRE"), .title = QStringLiteral("Nombre"), .width = 40}});
    grid.resize(700, 200);
    grid.show();
    QCoreApplication::processEvents();
    // Measured after the first layout, so the column has already grown from 40 to suit the names;
    // the growth below comes from the new text alone.
    const int antes = grid.columnWidth(m_ds->fieldIndex(u"NOMBRE"));
    m_ds->moveTo(1);
    m_ds->edit();
    m_ds->setValue(u"NOMBRE", QStringLiteral("BOGOTA DISTRITO CAPITAL DE COL"));
    m_ds->post();
    QCoreApplication::processEvents();
    EXPECT_GT(grid.columnWidth(m_ds->fieldIndex(u"NOMBRE")), antes);
    EXPECT_EQ(disposicion::CeldasCortadas(grid), QStringList());
}

TEST_F(ControlsTest, TheNavigatorHasItsHintsAndItsHookCanStopAnAction) {
    ui::DBNavigator nav;
    nav.setDataSource(m_source.get());
    const QString hints[] = {"Primero (Arriba)", "Anterior (Izquierdo)", "Siguiente (Derecho)", "Ultimo (Abajo)",
                             "Insertar (INS)",   "Eliminar (DEL)",       "Editar (F9)",         "Guardar (F11)",
                             "Cancelar (ESC)",   "Refrescar (F12)"};
    // The hints are listed in the order of the enum. The array needs at least kNavigateButtons
    // entries, or the loop reads past its end, so a new button needs its hint here.
    for (int i = 0; i < ui::kNavigateButtons; ++i)
        EXPECT_EQ(nav.button(static_cast<ui::NavigateButton>(i))->toolTip(), hints[i]);

    QSignalSpy clicked(&nav, &ui::DBNavigator::clicked);
    // The hook runs before the action; an Abort from it makes btnClick return false, with no
    // deletion and no clicked signal.
    nav.beforeAction = [](ui::NavigateButton b) {
        if (b == ui::NavigateButton::Delete)
            throw data::Abort();
    };
    EXPECT_FALSE(nav.btnClick(ui::NavigateButton::Delete));
    EXPECT_EQ(m_ds->recordCount(), 3);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(nav.btnClick(ui::NavigateButton::Post)) << "a disabled button does nothing";
    EXPECT_TRUE(nav.btnClick(ui::NavigateButton::Last));
    EXPECT_EQ(m_ds->row(), 2);
    // Neither the stopped deletion nor the disabled button asked the user anything or showed a
    // message.
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(ControlsTest, TheLookupPickerOpensOnlyWhileTheRecordIsEdited) {
    ui::DBLookupEdit ciudad;
    ciudad.setObjectName(QStringLiteral("EdCiudad"));
    ciudad.setField(m_source.get(), QStringLiteral("CODIGO"));
    QSignalSpy asked(&ciudad, &ui::DBLookupEdit::pickRequested);
    // Outside an edit both ways of asking, the button and the space key, are ignored; after edit()
    // each one emits the signal once.
    ciudad.button()->click();
    QTest::keyClick(ciudad.edit(), Qt::Key_Space);
    EXPECT_EQ(asked.count(), 0);
    m_ds->edit();
    QTest::keyClick(ciudad.edit(), Qt::Key_Space);
    ciudad.button()->click();
    // An assertion that ends the test, because reading asked.at(0) from an empty list would be
    // invalid.
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("05001"));
    // A null string stands for no choice and leaves the code as it was; a real code replaces it.
    ciudad.setPicked(QString());
    EXPECT_EQ(m_ds->value(u"CODIGO").toString().trimmed(), QStringLiteral("05001"));
    ciudad.setPicked(QStringLiteral("08001"));
    EXPECT_EQ(m_ds->value(u"CODIGO").toString().trimmed(), QStringLiteral("08001"));
}

} // namespace
