/*
 * Drives the report designer window as a user would, with mouse, keyboard and its named actions,
 * and checks what ends up in the document, the selection, the saved bytes and the printed pages.
 * The fixture writes a small layout to a temporary folder, opens a window on it and gives that
 * window three rows of data. Points are given in millimetres from a band's origin and turned into
 * viewport pixels by the canvas, so a test names a place on the layout rather than on the screen.
 * Messages and questions go to a scripted service, whose answers have to be queued before the
 * action that asks for them.
 */
#include "platform/report/designer/DesignerWindow.h"

#include "platform/interaction/ScriptedService.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/designer/DesignCanvas.h"
#include "platform/report/ui/PreviewDialog.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/support/Disposicion.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {
namespace ventana {

using report::BandKind;
using report::designer::BandRef;
using report::designer::DesignCanvas;
using report::designer::DesignerWindow;
using report::designer::ObjectRef;

// The tests rely on these positions: in the master band the name covers x 10 to 60 and the value x
// 80 to 110, so a click at 20 hits the first, at 90 the second and at 150 only the band.
// Indentation and attribute order count too, since saved files are compared with these bytes.
const QByteArray accounts = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Cuentas de prueba del diseñador -->
<report format="bienor-report" version="1" name="Cuentas" font="Helvetica" size="8">
    <page paper="A4" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
    <pageHeader height="8">
        <text x="0" y="1" width="60" height="5" bold="true">LISTADO DE CUENTAS</text>
        <text x="100" y="1" width="40" height="5">Borrador</text>
    </pageHeader>
    <master dataset="Data" height="6">
        <group key="Data.CUENTA">
            <header height="6">
                <text x="0" y="0" width="40" height="5" bold="true">Cuenta [Data.CUENTA]</text>
            </header>
        </group>
        <text x="10" y="0" width="50" height="5">[Data.NOMBRE]</text>
        <text x="80" y="0" width="30" height="5" align="right" format="#,##0.00">[Data.VALOR]</text>
    </master>
</report>
)";

// A page header hangs from no master, so only its kind is given; the other reference points to the
// first master band, counted from 0.
const BandRef pageHeader{.kind = BandKind::PageHeader};
const BandRef master{.kind = BandKind::Master, .master = 0};

using reporttest::fileBytes;

// Returns void because a fatal assertion needs that; when it fails it leaves only this helper and
// the caller goes on. The file is closed as the function ends, so the bytes can be read back at
// once.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The designer open on the accounts layout, shown, with its data: two accounts of two and one rows.
class DesignerWindowTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the scripted service is in place
    // before the window exists. The checks here cannot be fatal ones, because a constructor cannot
    // return early with a value.
    DesignerWindowTest() {
        path = folder.file(QStringLiteral("Cuentas.fr3"));
        writeFile(path, accounts);
        report::designer::DesignerSetup setup;
        setup.folder = folder.file(QString());
        setup.insertable = {QStringLiteral("vnomemp"), QStringLiteral("Data.NOMBRE")};
        // Reaches the rows through the fixture, which therefore has to outlive the window that
        // keeps this function.
        setup.bindData = [this](report::Report& r) { r.bind(QStringLiteral("Data"), rows); };
        window = std::make_unique<DesignerWindow>(setup);
        window->openLayout(path);
        window->show();
        // The mouse events that follow depend on final widget geometry, which a window has only
        // once it is shown and exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        canvas = window->canvas();
    }

    // Scene units are millimetres, so the offset is simply added to the band's origin. The origin
    // is asked for on each call, because adding or resizing a band moves the ones below it.
    QPoint at(const BandRef& band, QPointF millimetres) const {
        return canvas->mapFromScene(canvas->bandOrigin(band) + millimetres);
    }
    // The event goes to the viewport, the child widget that receives a scroll area's mouse input,
    // and the point is in that widget's coordinates.
    void click(const BandRef& band, QPointF millimetres, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, keys, at(band, millimetres));
    }
    // The name is the action's object name and must exist in the window, since the result of the
    // search is used at once.
    void trigger(const char* action) { window->findChild<QAction*>(QLatin1String(action))->trigger(); }
    template <class W> W* field(const char* name) { return window->findChild<W*>(QLatin1String(name)); }
    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it, and Return ends the edit. An object must be selected beforehand, as the property panel
    // edits the selection.
    void typeText(const QString& text) {
        auto* edit = field<QLineEdit>("propiedadTexto");
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Gives a reference into the document, so the tests fetch it again after each edit rather than
    // keep it.
    const report::LayoutObject& object(const BandRef& band, int index) const {
        return window->document().object({band, index});
    }

    // Members are destroyed in reverse order: the window goes first, then its data and folder,
    // then the scope, and this service last, so it is still there for whatever the window does
    // while closing.
    interaction::ScriptedService ui;
    interaction::ScopedService scoped{ui};
    testsupport::TempFolder folder;
    QString path;
    // Account 1 adds up to 10 + 20 = 30 and account 2 to 5, the two totals the printed footer must
    // show.
    report::MemoryDataSource rows{
        {QStringLiteral("CUENTA"), QStringLiteral("NOMBRE"), QStringLiteral("VALOR")},
        {{1, QStringLiteral("Caja"), 10.0}, {1, QStringLiteral("Bancos"), 20.0}, {2, QStringLiteral("Clientes"), 5.0}}};
    std::unique_ptr<DesignerWindow> window;
    // Belongs to the window; this pointer is only valid while that lives.
    DesignCanvas* canvas = nullptr;
};

TEST_F(DesignerWindowTest, AnEditMadeThroughItsOwnActionsSavesReopensAndPreviews) {
    // Drag the name 5 mm to the right.
    const QPoint from = at(master, {20, 2.5});
    // The name starts at x 10, so after 5 mm it must stand at exactly 15, whatever the conversion
    // to whole pixels drops.
    const QPoint to = from + QPoint(int(5 * DesignCanvas::pixelsPerMillimetre), 0);
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas->viewport(), to);
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(canvas->selection(), (std::vector<ObjectRef>{{master, 0}}));
    EXPECT_EQ(object(master, 0).x, 15);

    // Its text and font through the property panel.
    typeText(QStringLiteral("Nombre: [Data.NOMBRE]"));
    // Setting the value is enough here, as a spin box signals the change itself; no Return is
    // needed.
    field<QDoubleSpinBox>("propiedadTamano")->setValue(10);
    QTest::mouseClick(field<QCheckBox>("propiedadNegrita"), Qt::LeftButton);

    // A group footer with a sum: the band from the band menu, a text from the tool bar.
    click(master, {150, 3});
    trigger("accionBanda5");
    const BandRef footer{.kind = BandKind::GroupFooter, .master = 0, .index = 0};
    EXPECT_EQ(canvas->currentBand(), footer);
    // The new text lands in the current band, the footer just added, and stays selected, which is
    // why the panel can fill it next.
    trigger("accionTexto");
    typeText(QStringLiteral("Total [SUM(Data.VALOR)]"));

    // A deletion undone.
    click(pageHeader, {110, 3});
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(window->document().band(pageHeader).objects.size(), 1u);
    trigger("accionDeshacer");
    trigger("accionGuardar");

    // The expected file is the original with two replacements, so any other byte the save touched
    // would show. Changed properties that had no attribute before, size and bold, come after the
    // existing ones, and the footer follows the group's header.
    QByteArray expected = accounts;
    expected.replace(R"(<text x="10" y="0" width="50" height="5">[Data.NOMBRE]</text>)",
                     R"(<text x="15" y="0" width="50" height="5" size="10" bold="true">Nombre: [Data.NOMBRE]</text>)");
    expected.replace("            </header>\n",
                     "            </header>\n            <footer height=\"10\">\n                <text x=\"0\" y=\"0\" "
                     "width=\"30\" height=\"5\" line-width=\"0.2\" align=\"left\" valign=\"middle\">Total "
                     "[SUM(Data.VALOR)]</text>\n            </footer>\n");
    EXPECT_EQ(fileBytes(path).toStdString(), expected.toStdString());
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.transcript().join(u'\n').toStdString();

    // Reopened, it prints those changes.
    DesignerWindow reopened({.bindData = [this](report::Report& r) { r.bind(QStringLiteral("Data"), rows); }});
    ASSERT_TRUE(reopened.openLayout(path));
    const report::PreparedReport prepared = reopened.prepare();
    ASSERT_EQ(prepared.pageCount(), 1);
    QStringList texts;
    for (const report::PreparedItem& item : prepared.page(0).items) {
        texts << item.text;
        if (item.text == u"Nombre: Caja") {
            // Printed positions count from the edge of the page: left margin 10 plus the object's
            // new x 15.
            EXPECT_DOUBLE_EQ(item.rect.x(), 10 + 15);
            EXPECT_EQ(item.style->font.pointSizeF(), 10);
            EXPECT_TRUE(item.style->font.bold());
        }
    }
    // The presence of the second header text shows that the deletion was undone before saving.
    for (const char* printed :
         {"Borrador", "Nombre: Caja", "Nombre: Bancos", "Total 30", "Nombre: Clientes", "Total 5"})
        EXPECT_TRUE(texts.contains(QLatin1String(printed))) << printed << "\n" << texts.join(u'|').toStdString();
}

TEST_F(DesignerWindowTest, KeysAndTheClipboardActOnEverySelectedObject) {
    click(master, {20, 2.5});
    // Control adds to the selection instead of replacing it, so both master texts are selected.
    click(master, {90, 2.5}, Qt::ControlModifier);
    ASSERT_EQ(canvas->selection().size(), 2u);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    // Each arrow key moves by 1 mm, so two steps take 10 to 12 and 80 to 82; Shift with Down makes
    // both 1 mm taller instead, from 5 to 6.
    EXPECT_EQ(object(master, 0).x, 12);
    EXPECT_EQ(object(master, 1).x, 82);
    EXPECT_EQ(object(master, 0).height, 6);
    EXPECT_EQ(object(master, 1).height, 6);

    trigger("accionCopiar");
    trigger("accionPegar");
    ASSERT_EQ(window->document().band(master).objects.size(), 4u);
    // The copies go after the originals, become the selection and are shifted 1 mm both ways: x 12
    // becomes 13 and y 0 becomes 1.
    EXPECT_EQ(canvas->selection(), (std::vector<ObjectRef>{{master, 2}, {master, 3}}));
    EXPECT_EQ(object(master, 2).text, QStringLiteral("[Data.NOMBRE]"));
    EXPECT_EQ(object(master, 2).x, 13);
    EXPECT_EQ(object(master, 3).y, 1);

    // Resizing by the corner snaps the far corner to the grid.
    const QPoint corner = at(master, {13 + 50 - 0.4, 1 + 6 - 0.4});
    const QPoint dragged = at(master, {13 + 50 - 0.4 + 7, 1 + 6 - 0.4});
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(canvas->viewport(), dragged);
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, dragged);
    EXPECT_EQ(object(master, 2).width, 57);

    // Resizing one copy must keep both selected, as this has to bring four objects back to two.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(window->document().band(master).objects.size(), 2u);
    // Six edits were made: two moves, one growth, the paste, the corner drag and the deletion.
    // Copying is not an edit.
    for (int i = 0; i < 6; ++i)
        trigger("accionDeshacer");
    EXPECT_EQ(window->document().content(), accounts);
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(DesignerWindowTest, AlignsAndSizesTheSelectionAlikeAndEditsTheCurrentBand) {
    // The second text is clicked first on purpose: the target of the alignment is the lowest
    // object in the band's order, x 10 and width 50, not the first one clicked.
    click(master, {90, 2.5});
    click(master, {20, 2.5}, Qt::ControlModifier);
    trigger("accionAlinearIzquierda");
    EXPECT_EQ(object(master, 1).x, 10) << "to the first object of the band";
    trigger("accionIgualarAncho");
    EXPECT_EQ(object(master, 1).width, 50);

    // The group header's height and its group's key, from the band panel.
    const BandRef groupHeader{.kind = BandKind::GroupHeader, .master = 0, .index = 0};
    // The header's text ends at x 40, so this point picks the band itself and its values appear in
    // the band panel.
    click(groupHeader, {150, 3});
    ASSERT_EQ(canvas->currentBand(), groupHeader);
    field<QDoubleSpinBox>("bandaAlto")->setValue(9);
    auto* key = field<QLineEdit>("bandaClaveGrupo");
    key->selectAll();
    QTest::keyClicks(key, QStringLiteral("Data.NOMBRE"));
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ(window->document().band(groupHeader).height, 9);
    EXPECT_EQ(window->document().group(groupHeader).key, QStringLiteral("Data.NOMBRE"));

    // An expression the reader refuses is told and changes nothing.
    key->selectAll();
    // The trailing plus lacks its right operand. The refusal gives one message, and the field goes
    // back to the key the document still holds.
    QTest::keyClicks(key, QStringLiteral("Data.NOMBRE +"));
    QTest::keyClick(key, Qt::Key_Return);
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(window->document().group(groupHeader).key, QStringLiteral("Data.NOMBRE"));
    EXPECT_EQ(key->text(), QStringLiteral("Data.NOMBRE"));

    // Removing the band asks first.
    ui.answer(interaction::Result::Yes);
    trigger("accionQuitarBanda");
    // The earlier refusal is still in the list, so only the last message is this question; it
    // names the group by its changed key.
    EXPECT_EQ(ui.messageTexts().last(),
              QStringLiteral("¿Quitar la banda \"Encabezado de grupo: Data.NOMBRE\" con sus objetos?"));
    EXPECT_FALSE(window->document().group(groupHeader).header);
}

TEST_F(DesignerWindowTest, PreviewsWithTheLayoutsSampleRowsWhenGivenNoData) {
    DesignerWindow bare({});
    ASSERT_TRUE(bare.openLayout(path));
    const report::PreparedReport prepared = bare.prepare();
    QStringList texts;
    for (const report::PreparedItem& item : prepared.page(0).items)
        texts << item.text;
    // Without data, each of three sample rows shows the field's own name. The account is then the
    // same in all three, so the group header prints only once.
    EXPECT_EQ(texts.count(QStringLiteral("NOMBRE")), 3) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("Cuenta CUENTA")), 1);

    trigger("accionVistaPrevia");
    auto* preview = window->findChild<report::PreviewDialog*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(disposicion::Revisar(*preview, QStringLiteral("vistaPrevia")).isEmpty());
    preview->close();
}

TEST_F(DesignerWindowTest, OpensSavesAsAndAsksBeforeLosingChanges) {
    // A file of another kind is refused and the layout shown stays.
    const QString other = folder.file(QStringLiteral("otro.fr3"));
    // Well-formed XML whose format attribute names another kind, so the refusal comes from the
    // kind and not from a parse error.
    writeFile(other, "<report format=\"otro\"/>");
    ui.answerFile(other);
    trigger("accionAbrir");
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("El archivo \"otro.fr3\" no es un diseño de reporte de Bienor.")});
    EXPECT_EQ(window->path(), path);

    // A new layout starts on the page of an empty report; closing it with a change asks, and
    // "Guardar como" writes it where the user says.
    trigger("accionNuevo");
    EXPECT_EQ(window->document().layout().page.paper, report::Paper::A4);
    EXPECT_TRUE(window->document().bands().empty());
    trigger("accionBanda3");
    trigger("accionTexto");
    ASSERT_EQ(window->document().band(master).objects.size(), 1u);
    const QString saved = folder.file(QStringLiteral("Nuevo listado.fr3"));
    // Drops the earlier refusal, so the list checked after closing holds only the question about
    // saving.
    ui.clearCalls();
    // Closing takes two answers in this order: Yes to saving, then a file name, since a new layout
    // has no path yet.
    ui.answer(interaction::Result::Yes);
    ui.answerFile(saved);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("¿Desea guardar los cambios del diseño \"Nuevo.fr3\"?")});
    EXPECT_EQ(fileBytes(saved), window->document().content());
    // The title keeps Qt's [*] placeholder, which shows the mark only while the window is
    // modified.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Diseñador de Informes - Nuevo listado.fr3[*]"));

    // Cancel keeps the window open with its change.
    window->show();
    trigger("accionBanda8");
    ui.answer(interaction::Result::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isWindowModified());
    // An answer left over would mean that some expected question was never asked.
    EXPECT_TRUE(ui.unusedAnswers().isEmpty());
}

TEST_F(DesignerWindowTest, ShowsItsWindowWithoutFaultsAtItsDefaultSize) {
    EXPECT_EQ(disposicion::Revisar(*window, QStringLiteral("disenadorInformes")), QStringList());
    // The second check repeats the first with an object selected, when the property panel has
    // something to show.
    click(master, {20, 2.5});
    EXPECT_EQ(disposicion::Revisar(*window, QStringLiteral("disenadorInformes")), QStringList());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Diseñador de Informes - Cuentas.fr3[*]"));
}

} // namespace ventana
} // namespace
