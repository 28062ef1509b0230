// The exports of a prepared report besides PDF: the workbook, read back by our workbook reader,
// and the PNG images of the pages.
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/sheet/XlsxReader.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

using report::MemoryDataSource;
using reporttest::reportFrom;
using sheet::CellValue;

namespace {

// Builds one text object of a report's XML. The extra attributes must bring their own leading
// space, and the content goes in as it stands, so it must already be valid XML. Callers in one
// band set x at least 40 apart, which keeps these 30 mm objects from overlapping.
QString text(double x, const QString& content, const QString& extra = {}) {
    return QStringLiteral("<text x=\"%1\" width=\"30\" height=\"4\"%2>%3</text>").arg(x).arg(extra, content);
}

const QString kAmount = QStringLiteral(" format=\"###,###,##0.00\"");

// A listing of two pages and more: a title, column headers, one row per record with a code, an
// amount, a date and a text around the code, and a total.
const QString kListing = QStringLiteral("<title height=\"8\">") + text(0, QStringLiteral("LISTADO")) +
                         QStringLiteral("</title><columnHeader height=\"6\">") + text(0, QStringLiteral("Codigo")) +
                         text(40, QStringLiteral("Valor")) + text(80, QStringLiteral("Fecha")) +
                         QStringLiteral("</columnHeader><master dataset=\"Data\" height=\"5\">") +
                         text(0, QStringLiteral("[Data.CODIGO]")) + text(40, QStringLiteral("[Data.VALOR]"), kAmount) +
                         text(80, QStringLiteral("[Data.FECHA]")) + text(120, QStringLiteral("Fila [Data.CODIGO]")) +
                         QStringLiteral("</master><summary height=\"6\">") + text(0, QStringLiteral("Total")) +
                         text(40, QStringLiteral("[SUM(Data.VALOR)]"), kAmount) + QStringLiteral("</summary>");

// Follows a listing from its data to the workbook and back. The rows are checked in two ways: the
// first column as a whole for order and completeness, and each record's cells for their kind,
// value and format.
TEST(ReportWorkbook, EachTextGoesToTheCellOfItsPositionWithNumbersAndDatesTyped) {
    const int records = 80;
    MemoryDataSource rows({QStringLiteral("CODIGO"), QStringLiteral("VALOR"), QStringLiteral("FECHA")});
    double total = 0;
    for (int i = 1; i <= records; ++i) {
        // Every field derives from i, so a row read back can be checked by its number alone:
        // record 3 has code 003, amount 3000.75 and date 3 January.
        rows.append(
            {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), i * 1000.25, QDate(2026, 1, 1).addDays(i - 1)});
        total += i * 1000.25;
    }
    report::Report r = reportFrom(kListing);
    r.bind(QStringLiteral("Data"), rows);
    const report::PreparedReport prepared = r.prepare();
    // With a single page the test would say nothing about joining pages, so it stops here.
    ASSERT_GE(prepared.pageCount(), 2) << "the rows of the second page follow those of the first";

    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("listado.xlsx"));
    report::exportWorkbook(prepared, path);
    const sheet::XlsxReader book(path);
    EXPECT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.sheetName(), QStringLiteral("Prueba"));
    // The objects start at 0, 40, 80 and 120 mm, and the title, headers and total reuse those
    // edges, so they add no columns of their own.
    EXPECT_EQ(book.columnCount(), 4) << "one column per left edge";

    QStringList firstColumn; // the first column without the headers repeated on each page
    int headers = 0;
    int record = 0;
    for (int row = 0; row < book.rowCount(); ++row) {
        SCOPED_TRACE(row);
        const QString first = book.text(row, 0);
        // Headers are left out of the first column's list because how often they appear depends on
        // the page count; they are only required to appear at least once.
        if (first == QStringLiteral("Codigo")) {
            ++headers;
            EXPECT_EQ(book.text(row, 1), QStringLiteral("Valor"));
            EXPECT_EQ(book.text(row, 2), QStringLiteral("Fecha"));
            continue;
        }
        firstColumn << first;
        // The title, the total and any blank row are already in the list, so a stray blank row
        // would still fail the comparison at the end. The test for emptiness must come first, as
        // at(0) needs a character.
        if (first.isEmpty() || !first.at(0).isDigit())
            continue;
        // Counts across pages, never starting over, so a lost, repeated or misplaced row shifts
        // the amounts and dates expected of the rows after it.
        ++record;
        const CellValue code = book.cell(row, 0);
        EXPECT_EQ(code.kind, CellValue::Kind::Text) << "a code of digits stays a text";
        const CellValue amount = book.cell(row, 1);
        EXPECT_EQ(amount.kind, CellValue::Kind::Number);
        EXPECT_DOUBLE_EQ(amount.number, record * 1000.25);
        EXPECT_EQ(amount.style.numberFormat, QStringLiteral("###,###,##0.00"));
        const CellValue date = book.cell(row, 2);
        EXPECT_EQ(date.kind, CellValue::Kind::Number);
        // Consecutive days add one each: record 32 is 46054, which is 1 February.
        EXPECT_DOUBLE_EQ(date.number, 46023 + record - 1) << "1 January 2026 is the workbook's day 46023";
        EXPECT_EQ(book.text(row, 2), QDate(2026, 1, 1).addDays(record - 1).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(book.cell(row, 3).kind, CellValue::Kind::Text);
        EXPECT_EQ(book.text(row, 3), QStringLiteral("Fila ") + first);
    }
    // The list has 82 entries: the title, codes 001 to 080 and the total.
    QStringList expected{QStringLiteral("LISTADO")};
    for (int i = 1; i <= records; ++i)
        expected << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    expected << QStringLiteral("Total");
    EXPECT_EQ(firstColumn, expected) << "the lines of each page in order, the pages one after the other";
    EXPECT_GE(headers, 1);
    // The total is the last row of the sheet. The numbers from 1 to 80 add up to 3240, and 3240 *
    // 1000.25 is 3240810.
    const CellValue sum = book.cell(book.rowCount() - 1, 1);
    EXPECT_EQ(sum.kind, CellValue::Kind::Number);
    EXPECT_DOUBLE_EQ(sum.number, total);
}

// Exports one value at a time and reads the first cell back. A text that is a lone expression
// keeps the value's own kind, while words around the expression make the cell a text with the
// number already formatted, as in "Valor 12.50". A text of digits stays a text, so the zeros of
// 0012 survive.
TEST(ReportWorkbook, ValuesKeepTheirKindAndTheObjectsFormat) {
    const struct {
        const char* caso;
        QVariant value;
        QString content;
        QString format;
        CellValue::Kind kind;
        // The reader does not apply the cell's format: the amount comes back as 1234567.5 without
        // commas, and 09:05 comes back with seconds. That is why the format is checked apart.
        QString shown; // the reader's text of the cell
        // Date patterns are expected in the workbook's spelling, so the object's dd/MM/yyyy HH:mm
        // becomes dd/mm/yyyy hh:mm. Empty means the cell carries no format.
        QString numberFormat;
    } casos[] = {
        {"a date",
         QDate(2026, 3, 5),
         QStringLiteral("[Data.V]"),
         {},
         CellValue::Kind::Number,
         QStringLiteral("05/03/2026"),
         QStringLiteral("dd/mm/yyyy")},
        {"a timestamp at midnight is its date",
         QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
         QStringLiteral("[Data.V]"),
         {},
         CellValue::Kind::Number,
         QStringLiteral("05/03/2026"),
         QStringLiteral("dd/mm/yyyy")},
        {"a timestamp with its time",
         QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15)),
         QStringLiteral("[Data.V]"),
         {},
         CellValue::Kind::Number,
         QStringLiteral("05/03/2026 14:30:15"),
         QStringLiteral("dd/mm/yyyy hh:mm:ss")},
        {"a date with the object's pattern", QDateTime(QDate(2026, 3, 5), QTime(9, 5)), QStringLiteral("[Data.V]"),
         QStringLiteral("dd/MM/yyyy HH:mm"), CellValue::Kind::Number, QStringLiteral("05/03/2026 09:05:00"),
         QStringLiteral("dd/mm/yyyy hh:mm")},
        {"an amount with the object's format", 1234567.5, QStringLiteral("[Data.V]"), QStringLiteral("###,###,##0.00"),
         CellValue::Kind::Number, QStringLiteral("1234567.5"), QStringLiteral("###,###,##0.00")},
        {"a whole number without format",
         42,
         QStringLiteral("[Data.V]"),
         {},
         CellValue::Kind::Number,
         QStringLiteral("42"),
         {}},
        {"a text of digits",
         QStringLiteral("0012"),
         QStringLiteral("[Data.V]"),
         {},
         CellValue::Kind::Text,
         QStringLiteral("0012"),
         {}},
        {"a number inside a text",
         12.5,
         QStringLiteral("Valor [Data.V]"),
         QStringLiteral("#0.00"),
         CellValue::Kind::Text,
         QStringLiteral("Valor 12.50"),
         {}},
    };
    testsupport::TempFolder folder;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MemoryDataSource rows({QStringLiteral("V")}, {{c.value}});
        report::Report r = reportFrom(
            QStringLiteral("<master dataset=\"Data\" height=\"5\">") +
            text(0, c.content, c.format.isEmpty() ? QString() : QStringLiteral(" format=\"%1\"").arg(c.format)) +
            QStringLiteral("</master>"));
        r.bind(QStringLiteral("Data"), rows);
        // The same name serves every case, so each export after the first must also replace an
        // existing workbook.
        const QString path = folder.file(QStringLiteral("valor.xlsx"));
        report::exportWorkbook(r.prepare(), path);
        const sheet::XlsxReader book(path);
        EXPECT_EQ(book.cell(0, 0).kind, c.kind);
        EXPECT_EQ(book.text(0, 0), c.shown);
        EXPECT_EQ(book.cell(0, 0).style.numberFormat, c.numberFormat);
    }
}

// Two ways to fail with the same file name, and so the same message: the first path's folder does
// not exist, and the second path is already taken by a folder.
TEST(ReportWorkbook, AFailedWriteIsToldAndLeavesWhatHadThatName) {
    report::Report r =
        reportFrom(QStringLiteral("<title height=\"8\">") + text(0, QStringLiteral("X")) + QStringLiteral("</title>"));
    const report::PreparedReport prepared = r.prepare();
    testsupport::TempFolder folder;
    // Makes libro.xlsx a folder with another folder inside. A file cannot be written over it, and
    // its content shows afterwards whether it was touched.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("libro.xlsx/viejo")));
    for (const QString& name : {QStringLiteral("no/existe/libro.xlsx"), QStringLiteral("libro.xlsx")}) {
        SCOPED_TRACE(name.toStdString());
        try {
            report::exportWorkbook(prepared, folder.file(name));
            ADD_FAILURE() << "no error";
        } catch (const report::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("No se pudo crear el archivo \"libro.xlsx\"."));
        }
        // Hidden entries are listed too, so a temporary file left behind by the failed write would
        // show up here.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("libro.xlsx")})
            << "nothing written beside it is left";
        EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("libro.xlsx/viejo"))));
    }
}

// The sizes are the page's millimetres / 25.4 * the resolution, rounded: A4 at 150 gives 210 /
// 25.4 * 150 = 1240 by 297 / 25.4 * 150 = 1754, and landscape letter at 96 gives 11 * 96 = 1056 by
// 8.5 * 96 = 816. The custom page is already wider than high and is not turned again: 100 mm and
// 50 mm at 300 give 1181 by 591.
TEST(ReportImages, EachPageIsAnImageOfThePageSizeAtTheChosenResolution) {
    const struct {
        const char* caso;
        QString page;
        int records;
        int dpi;
        QSize size;
        // A report of one page keeps the name asked for; with more pages each name gets its page
        // number before the suffix.
        QStringList files;
    } casos[] = {
        {"A4 of one page at 150",
         QStringLiteral("<page paper=\"A4\"/>"),
         1,
         150,
         QSize(1240, 1754),
         {QStringLiteral("hojas.png")}},
        {"letter landscape of two pages at 96",
         QStringLiteral("<page paper=\"Letter\" orientation=\"landscape\"/>"),
         60,
         96,
         QSize(1056, 816),
         {QStringLiteral("hojas-1.png"), QStringLiteral("hojas-2.png")}},
        {"a custom landscape page at 300",
         QStringLiteral("<page paper=\"Custom\" width=\"100\" height=\"50\" orientation=\"landscape\"/>"),
         1,
         300,
         QSize(1181, 591),
         {QStringLiteral("hojas.png")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MemoryDataSource rows({QStringLiteral("N")});
        // The bands are 5 mm high, so 60 records need 300 mm, more than one landscape letter page
        // holds and less than three would.
        for (int i = 0; i < c.records; ++i)
            rows.append({i});
        report::Report r = reportFrom(QStringLiteral("<master dataset=\"Data\" height=\"5\">") +
                                          text(0, QStringLiteral("[Data.N]")) + QStringLiteral("</master>"),
                                      c.page);
        r.bind(QStringLiteral("Data"), rows);
        const report::PreparedReport prepared = r.prepare();
        testsupport::TempFolder folder;
        // The returned list must hold full paths in page order, as it is compared with the
        // expected names in sequence.
        const QStringList written = report::exportImages(prepared, folder.file(QStringLiteral("hojas.png")), c.dpi);
        QStringList expected;
        for (const QString& f : c.files)
            expected << folder.file(f);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), c.files) << "nothing else left";
        for (const QString& file : expected) {
            const QImage image(file);
            // Stops the test on a file that cannot be read, since the size and pixel checks below
            // would only repeat that failure.
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            EXPECT_EQ(image.size(), c.size);
            // PNG stores whole dots per metre, so the resolution comes back slightly off: 96 per
            // inch is 3779.5 per metre. Half a dot of tolerance covers that.
            EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.dpi, 0.5);
            EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, c.dpi, 0.5);
            bool inked = false;
            // One dark pixel is enough to show the page is not blank, and both loops end as soon
            // as it is found.
            for (int y = 0; y < image.height() && !inked; ++y)
                for (int x = 0; x < image.width() && !inked; ++x)
                    inked = qGray(image.pixel(x, y)) < 128;
            EXPECT_TRUE(inked) << "the page's text is drawn";
        }
    }
}

} // namespace
