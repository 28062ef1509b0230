/*
 * Drives the preview window as a user would, by clicking its buttons, and also calls its zoom and
 * export methods directly. Each test prepares a report, or builds an empty prepared one, and hands
 * it to the dialog with a callback for error messages. Failures of an export arrive through that
 * callback, so the tests can collect them in a list and compare it whole. Exports go to temporary
 * folders and are read back as images or workbooks to prove their format.
 */
#include "platform/report/ui/PreviewDialog.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/sheet/XlsxReader.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using reporttest::reportFrom;

TEST(PreviewDialog, NavigatesPagesZoomsAndExports) {
    report::MemoryDataSource rows({QStringLiteral("N")});
    // A hundred bands of 10 mm need 1000 mm of paper, which gives the four pages asserted below;
    // the navigation checks rely on that count.
    for (int i = 0; i < 100; ++i)
        rows.append({i});
    report::Report r =
        reporttest::reportFrom(QStringLiteral("<master dataset=\"Data\" height=\"10\">"
                                              "<text width=\"50\" height=\"5\">[Data.N]</text></master>"));
    r.bind(QStringLiteral("Data"), rows);
    const report::PreparedReport prepared = r.prepare();
    ASSERT_EQ(prepared.pageCount(), 4);

    QStringList errors;
    report::PreviewDialog preview(prepared, [&](const QString& message) { errors << message; });
    auto* next = preview.findChild<QToolButton*>(QStringLiteral("botonSiguiente"));
    auto* last = preview.findChild<QToolButton*>(QStringLiteral("botonUltima"));
    auto* previous = preview.findChild<QToolButton*>(QStringLiteral("botonAnterior"));
    auto* sheet = preview.findChild<QLabel*>(QStringLiteral("hoja"));
    // The children are looked up by object name and used without further checks, so a renamed one
    // must stop the test here.
    ASSERT_TRUE(next && last && previous && sheet);

    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_FALSE(previous->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(preview.currentPage(), 2);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(preview.currentPage(), 4);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(preview.findChild<QSpinBox*>(QStringLiteral("paginaActual"))->value(), 4);

    // The width at the opening zoom is the measure for the next check: twice that width at zoom
    // 2.0 means the window opened at 1.0. Two pixels are allowed for rounding.
    const int width = sheet->pixmap().width();
    preview.setZoom(2.0);
    EXPECT_NEAR(sheet->pixmap().width(), 2 * width, 2);

    testsupport::TempFolder folder;
    preview.exportTo(folder.file(QStringLiteral("vista.pdf")));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("vista.pdf"))).size() > 0);
    preview.exportTo(folder.file(QStringLiteral("no/existe/vista.pdf")));
    // The list holds a single message, so the first export reported nothing. The message names the
    // file without its folder.
    EXPECT_EQ(errors, QStringList{QStringLiteral("No se pudo crear el archivo \"vista.pdf\".")});
}

TEST(PreviewDialog, ExportsInTheFormatOfTheChosenFilter) {
    report::Report r = reportFrom(QStringLiteral("<title height=\"10\"><text width=\"50\" height=\"5\">[1 + 1]</text>"
                                                 "</title>"));
    const report::PreparedReport prepared = r.prepare();
    QStringList errors;
    report::PreviewDialog preview(prepared, [&](const QString& message) { errors << message; });
    const QStringList filters = report::PreviewDialog::exportFilters();
    // Finds a filter by its beginning, so the cases need not repeat its suffix pattern. A miss is
    // recorded as a failure and gives an empty filter, which the export would treat as no choice.
    const auto filter = [&](const QString& start) {
        for (const QString& f : filters)
            if (f.startsWith(start))
                return f;
        ADD_FAILURE() << "no filter " << start.toStdString();
        return QString();
    };
    EXPECT_EQ(filters.first(), QStringLiteral("Documentos PDF (*.pdf)")) << "PDF first, as the name offered";

    const struct {
        const char* caso;
        QString path;
        QString filter;
        QString written;
        // The widths follow from a page 210 mm wide: 210 / 25.4 * 300 is 2480 dots and 210 / 25.4
        // * 96 is 794.
        int imageWidth; // 0: a workbook
    } casos[] = {
        {"the workbook's filter puts its suffix in place of the PDF's", QStringLiteral("vista.pdf"),
         filter(QStringLiteral("Libros de Excel")), QStringLiteral("vista.xlsx"), 0},
        {"images at 300 dots per inch, the suffix added", QStringLiteral("hoja"),
         filter(QStringLiteral("Imágenes PNG a 300 ppp")), QStringLiteral("hoja.png"), 2480},
        {"images at 96 dots per inch", QStringLiteral("baja.png"), filter(QStringLiteral("Imágenes PNG a 96 ppp")),
         QStringLiteral("baja.png"), 794},
        {"no filter: the path's suffix", QStringLiteral("otro.xlsx"), QString(), QStringLiteral("otro.xlsx"), 0},
    };
    testsupport::TempFolder folder;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        preview.exportTo(folder.file(c.path), c.filter);
        const QString written = folder.file(c.written);
        if (c.imageWidth > 0) {
            // An image that was not written loads as null with width 0, so this also checks that
            // the file exists under the expected name.
            EXPECT_EQ(QImage(written).width(), c.imageWidth);
        } else {
            const sheet::XlsxReader book(written);
            // The title's text is a lone expression, so its result must reach the workbook as the
            // number 2, not as a text.
            EXPECT_EQ(book.cell(0, 0).kind, sheet::CellValue::Kind::Number);
            EXPECT_EQ(book.text(0, 0), QStringLiteral("2"));
        }
    }
    // Checked before the failing export below, so that the one message expected there can only
    // come from it.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    preview.exportTo(folder.file(QStringLiteral("no/existe/vista")), filter(QStringLiteral("Libros de Excel")));
    EXPECT_EQ(errors, QStringList{QStringLiteral("No se pudo crear el archivo \"vista.xlsx\".")});
}

struct TituloCaso {
    const char* nombre;       // the report's name, as a print sets it
    const char* tituloDiseno; // the title the layout gives itself
    const char* titulo;
    const char* pdf;
};

// The window is titled by what the report is, never by the layout file it came from, and the
// export offers that title as the PDF's name.
TEST(PreviewDialog, IsTitledByTheReportAndOffersItsNameForThePdf) {
    // A layout file name at the end of the report's name is dropped, along with a dash before it.
    // When nothing else is left, the layout's own title serves, and without one the file name less
    // its suffix. A proper report name wins over the layout's title, as the first case shows. The
    // last case keeps the slash and the colon in the window title but turns both into dashes in
    // the file name.
    const TituloCaso casos[] = {
        {"Resumen de Bienes por Responsable RepAF_ArtxResponsable.fr3", "Bienes por responsable",
         "Resumen de Bienes por Responsable", "Resumen de Bienes por Responsable.pdf"},
        {"Inventario de Equipos - RepAF_InvSoftware.fr3", "", "Inventario de Equipos", "Inventario de Equipos.pdf"},
        {"RepAF_Traslado.fr3", "Traslado entre servicios", "Traslado entre servicios", "Traslado entre servicios.pdf"},
        {"RepF_ComprasRS.Fr3", "", "RepF_ComprasRS", "RepF_ComprasRS.pdf"},
        {"Acta 3/2026: Entrega", "", "Acta 3/2026: Entrega", "Acta 3-2026- Entrega.pdf"},
    };
    for (const TituloCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const report::PreparedReport prepared(QString::fromUtf8(caso.nombre), QSizeF(216, 279),
                                              QString::fromUtf8(caso.tituloDiseno));
        report::PreviewDialog preview(prepared, [](const QString&) {});
        EXPECT_EQ(preview.windowTitle(), QString::fromUtf8(caso.titulo));
        QString ofrecido;
        // Must be queued before the click: the click returns only after the file dialog closes, so
        // the look at the dialog has to run from within the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialogo = qobject_cast<QFileDialog*>(w); dialogo && dialogo->isVisible()) {
                    ofrecido = QFileInfo(dialogo->selectedFiles().value(0)).fileName();
                    // Cancelling lets the click return and leaves nothing exported; the offered
                    // name has already been taken.
                    dialogo->reject();
                }
        });
        preview.findChild<QToolButton*>(QStringLiteral("botonExportar"))->click();
        EXPECT_EQ(ofrecido, QString::fromUtf8(caso.pdf));
    }
}

} // namespace
