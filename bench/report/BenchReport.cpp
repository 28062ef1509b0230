// A 20,000-row report grouped on two levels, rendered to PDF by the report engine, against the same
// text drawn directly with QPdfWriter, in five rounds alternating: the median ratio (at most 1.5).
// Run by hand: bench_report [ROWS]
#include "bench/support/Rondas.h"
#include "platform/interaction/RuntimeFolder.h"
#include "platform/report/DataSource.h"
#include "platform/report/LayoutXml.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The rows of the report; the first argument, when given, takes its place for a shorter run.
int rowCount = 20000;

// Integer division gives the group keys, so the rows come out already sorted by account and
// service, as grouping on key changes needs. Row 4321 gets account 167002, service S021, code
// 004321 and value 1000 + 53 * 12.25 = 1649.25. The default 20,000 rows make 10 accounts of 10
// services with 200 rows each.
report::MemoryDataSource rows() {
    // Direct reads these columns by position, 0 to 4, while the layout reads them by name, so
    // reordering them affects only Direct.
    report::MemoryDataSource source({QStringLiteral("CUENTA"), QStringLiteral("SERVICIO"), QStringLiteral("CODIGO"),
                                     QStringLiteral("DESCRIP"), QStringLiteral("VALOR")});
    for (int i = 0; i < rowCount; ++i)
        source.append({QStringLiteral("1670%1").arg(i / 2000, 2, 10, QLatin1Char('0')),
                       QStringLiteral("S%1").arg(i / 200, 3, 10, QLatin1Char('0')),
                       QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                       QStringLiteral("Bien número %1 de la lista").arg(i), 1000.0 + (i % 97) * 12.25});
    return source;
}

// Direct repeats these measures as literals: the 10 mm margins, the section heights of 5 and 6,
// and the columns at 0, 25 and 120 whose widths add up to 190. A change here must be made there as
// well, or the two sides stop drawing the same pages.
const char* layoutText = R"(<?xml version="1.0" encoding="UTF-8"?>
<report format="bienor-report" version="1" name="Banco" font="Helvetica" size="8">
  <page paper="A4" left="10" top="10" right="10" bottom="10"/>
  <pageHeader height="6"><text x="0" y="0" width="190" height="5" align="right">Página [PAGE()] de [PAGES()]</text></pageHeader>
  <master dataset="Data" height="5">
    <group key="Data.CUENTA">
      <header height="6"><text x="0" y="0" width="190" height="5" bold="true">Cuenta [Data.CUENTA]</text></header>
      <group key="Data.SERVICIO">
        <header height="5"><text x="5" y="0" width="185" height="5">Servicio [Data.SERVICIO]</text></header>
        <footer height="5"><text x="120" y="0" width="70" height="5" align="right" format="###,###,##0.00">[SUM(Data.VALOR)]</text></footer>
      </group>
      <footer height="6"><text x="120" y="0" width="70" height="5" align="right" bold="true" format="###,###,##0.00">[SUM(Data.VALOR)]</text></footer>
    </group>
    <text x="0" y="0" width="25" height="5">[Data.CODIGO]</text>
    <text x="25" y="0" width="95" height="5">[Data.DESCRIP]</text>
    <text x="120" y="0" width="70" height="5" align="right" format="###,###,##0.00">[Data.VALOR]</text>
  </master>
  <summary height="6"><text x="120" y="0" width="70" height="5" align="right" bold="true" format="###,###,##0.00">[SUM(Data.VALOR)]</text></summary>
</report>
)";

// The report engine: the layout read, the rows bound, the report prepared and exported to PDF.
double Engine(report::MemoryDataSource& source, const QTemporaryDir& folder) {
    // Parsing the layout is inside the timed block, so each round pays for the whole path from XML
    // text to written file.
    return benchsupport::Segundos([&] {
        report::Report r(report::parseLayout(QByteArray(layoutText), QStringLiteral("banco.fr3")));
        // The name must match the dataset attribute of the master band and the prefix in the
        // layout's expressions.
        r.bind(QStringLiteral("Data"), source);
        report::exportPdf(r.prepare(), folder.filePath(QStringLiteral("motor.pdf")));
    });
}

// The same pages drawn by hand: the same texts, fonts, boxes and page breaks.
double Direct(report::MemoryDataSource& source, const QTemporaryDir& folder) {
    return benchsupport::Segundos([&] {
        QPdfWriter writer(folder.filePath(QStringLiteral("directo.pdf")));
        // The page has no margins of its own; the text helper and the starting height add the 10
        // mm themselves.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // Device units per millimetre: at 1200 dots per inch, for instance, about 47.2.
        const double mm = writer.logicalDpiX() / 25.4;
        QFont plain(QStringLiteral("Helvetica"));
        plain.setPointSizeF(8);
        QFont bold = plain;
        bold.setBold(true);
        // Here x counts from the left margin but y from the top edge of the paper. The box is 5 mm
        // high even in 6 mm sections, where only the advance of y differs.
        const auto text = [&](double x, double y, double w, int flags, const QString& s) {
            painter.drawText(QRectF((10 + x) * mm, y * mm, w * mm, 5 * mm), flags | Qt::AlignVCenter, s);
        };
        const auto amount = [](double v) { return QLocale::c().toString(v, 'f', 2); };
        // Pages are counted first, as "n of m" needs.
        int pages = 0;
        // The first pass only moves y and counts pages; the second draws. Both must take the same
        // breaks, so every advance of y and every call to room stays outside the checks on pass.
        for (int pass = 0; pass < 2; ++pass) {
            int page = 0;
            double y = 0;
            // The writer already has its first page when the painter begins, so only later pages
            // ask for a new one. The body starts at 16 mm, after the margin and the 6 mm page
            // header.
            const auto newPage = [&] {
                if (page > 0 && pass == 1)
                    writer.newPage();
                ++page;
                y = 10;
                if (pass == 1) {
                    painter.setFont(plain);
                    text(0, y, 190, Qt::AlignRight, QStringLiteral("Página %1 de %2").arg(page).arg(pages));
                }
                y += 6;
            };
            // The limit is the 297 mm of A4 less the bottom margin. A 5 mm row at 282 ends exactly
            // on 287 and stays; one at 283 moves to a new page.
            const auto room = [&](double h) {
                if (y + h > 287)
                    newPage();
            };
            newPage();
            QString account, service;
            double accountSum = 0, serviceSum = 0, total = 0;
            // The font is set after room, because a page started there leaves the plain font
            // selected.
            const auto footer = [&](double height, const QFont& font, double sum) {
                room(height);
                if (pass == 1) {
                    painter.setFont(font);
                    text(120, y, 70, Qt::AlignRight, amount(sum));
                }
                y += height;
            };
            const auto serviceFooter = [&] { footer(5, plain, serviceSum); };
            const auto accountFooter = [&] { footer(6, bold, accountSum); };
            for (source.first(); !source.eof(); source.next()) {
                const QString a = source.value(0).toString();
                const QString s = source.value(1).toString();
                const bool accountChanged = a != account;
                // A new account also closes the service, even if its code were the same. Footers
                // run from the inside out and before the sums are reset, since they read them by
                // reference. At row 200 only the service changes, S000 to S001; at row 2000 both
                // do, so two footers and then two headers follow.
                if (accountChanged || s != service) {
                    // An empty service means that no group is open yet, which holds only before
                    // the first row.
                    if (!service.isEmpty()) {
                        serviceFooter();
                        if (accountChanged)
                            accountFooter();
                    }
                    if (accountChanged) {
                        room(6);
                        if (pass == 1) {
                            painter.setFont(bold);
                            text(0, y, 190, Qt::AlignLeft, QStringLiteral("Cuenta ") + a);
                        }
                        y += 6;
                        accountSum = 0;
                    }
                    room(5);
                    if (pass == 1) {
                        painter.setFont(plain);
                        text(5, y, 185, Qt::AlignLeft, QStringLiteral("Servicio ") + s);
                    }
                    y += 5;
                    serviceSum = 0;
                    account = a;
                    service = s;
                }
                const double value = source.value(4).toDouble();
                serviceSum += value;
                accountSum += value;
                total += value;
                room(5);
                if (pass == 1) {
                    painter.setFont(plain);
                    text(0, y, 25, Qt::AlignLeft, source.value(2).toString());
                    text(25, y, 95, Qt::AlignLeft, source.value(3).toString());
                    text(120, y, 70, Qt::AlignRight, amount(value));
                }
                y += 5;
            }
            // No key change follows the last row, so its two groups are closed here, before the
            // grand total. There is at least one row, so a group is open.
            serviceFooter();
            accountFooter();
            footer(6, bold, total);
            // This is the total that the second pass prints in each page header.
            pages = page;
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is built, so the variable has to be
    // set before that; offscreen lets it run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    interaction::provideRuntimeFolder();
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, as zero and negative counts are.
    // This must come before rows is called, which reads rowCount.
    if (argc > 1)
        rowCount = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    // Each side has its own copy of the rows, so neither depends on where the other left its
    // cursor.
    report::MemoryDataSource engineRows = rows();
    report::MemoryDataSource directRows = rows();
    QTemporaryDir folder;
    benchsupport::RondasContra(
        5, "report engine", 1.5, [&] { return Direct(directRows, folder); },
        [&] { return Engine(engineRows, folder); });
    return 0;
}
