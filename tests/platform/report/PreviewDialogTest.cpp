#include "platform/report/ui/PreviewDialog.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

TEST(PreviewDialog, NavigatesPagesZoomsAndExports) {
    report::MemoryDataSource rows({QStringLiteral("N")});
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
    ASSERT_TRUE(next && last && previous && sheet);

    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_FALSE(previous->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(preview.currentPage(), 2);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(preview.currentPage(), 4);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(preview.findChild<QSpinBox*>(QStringLiteral("paginaActual"))->value(), 4);

    const int width = sheet->pixmap().width();
    preview.setZoom(2.0);
    EXPECT_NEAR(sheet->pixmap().width(), 2 * width, 2);

    testsupport::TempFolder folder;
    preview.exportTo(folder.file(QStringLiteral("vista.pdf")));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("vista.pdf"))).size() > 0);
    preview.exportTo(folder.file(QStringLiteral("no/existe/vista.pdf")));
    EXPECT_EQ(errors, QStringList{QStringLiteral("No se pudo crear el archivo \"vista.pdf\".")});
}

} // namespace
