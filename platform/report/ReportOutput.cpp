/*
 * Turns a prepared report into a PDF, a workbook, PNG images or a print job. The PDF and the
 * printer share one page layout and one painting loop, while the workbook is rebuilt from the
 * positions of the texts: columns are worked out over all pages, rows page by page. The PDF and
 * the workbook are written under a neighbouring name and then moved over the requested path;
 * images are encoded in memory before files::writeReplacing stores them.
 */
#include "platform/report/ReportOutput.h"

#include "platform/files/ReplaceFile.h"
#include "platform/report/Error.h"
#include "platform/report/Format.h"
#include "platform/report/PreparedReport.h"
#include "platform/sheet/XlsxWriter.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace report {

namespace {

// QPageSize describes the sheet upright and the orientation turns it, so a wide page is transposed
// first: 297 x 210 mm becomes 210 x 297 with Landscape. Passing the wide size together with
// Landscape would turn it twice. The zero margins let the painter reach the whole sheet.
QPageLayout pageLayout(const PreparedReport& report) {
    const QSizeF size = report.pageSize();
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Draws the pages numbered first..last (from 1) on a device already set up for the report.
void paintPages(const PreparedReport& report, QPagedPaintDevice& device, QPainter& painter, int first, int last) {
    for (int page = first; page <= last; ++page) {
        // The device already has its first page open when painting begins; a new page before it
        // would leave a blank sheet in front.
        if (page > first)
            device.newPage();
        // Pages count from 1 here, as in a print dialog, and from 0 in the prepared report.
        report.renderPage(page - 1, painter);
    }
}

// The message shows the file name without its folder.
Error cannotCreate(const QString& path) {
    return Error(QStringLiteral("No se pudo crear el archivo \"%1\".").arg(QFileInfo(path).fileName()));
}

// Runs `write` on a temporary neighbour of `path` and moves the result into place. The callback
// must have finished and closed its file when it returns, because the move follows at once; the
// callers keep their writer local to the callback for that reason.
void writeBeside(const QString& path, const std::function<void(const QString& beside)>& write) {
    // Declared outside the try so that the handler can remove a half-written file.
    QString beside;
    try {
        beside = files::besideName(path);
        write(beside);
        files::moveReplacing(beside, path);
    } catch (const std::runtime_error&) {
        // Still empty when besideName itself threw, and then there is nothing to remove.
        if (!beside.isEmpty())
            QFile::remove(beside);
        throw cannotCreate(path);
    }
}

// Edges nearer than this (in millimetres) start the same column or row of a workbook.
constexpr double kSameEdge = 1.0;

// The starts of the columns (or rows) the edges make: in order, an edge within kSameEdge of the
// last start joining it.
std::vector<double> bandStarts(std::vector<double> edges) {
    // Sorting lets one pass do the grouping. Each edge is measured from the start of its group and
    // not from the previous edge, so a chain of close edges cannot widen a group without limit:
    // 10, 10.6 and 11.2 give the starts 10 and 11.2.
    std::sort(edges.begin(), edges.end());
    std::vector<double> starts;
    for (double edge : edges)
        if (starts.empty() || edge >= starts.back() + kSameEdge)
            starts.push_back(edge);
    return starts;
}

// The column (or row) a position falls in: the last one starting at or before it.
int bandOf(const std::vector<double>& starts, double position) {
    // upper_bound finds the first start beyond the position, and the one before it is the band:
    // with starts 10 and 11.2, position 10.6 gives 0 and 11.2 gives 1. The floor of 0 covers a
    // position before the first start.
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    return std::max(0, static_cast<int>(after - starts.begin()) - 1);
}

// Lines, rectangles, pictures and barcodes have no cell. A text that prints blank still counts
// when it carries a typed value.
bool shown(const PreparedItem& item) {
    return item.kind == ObjectKind::Text && (!item.text.isEmpty() || item.value.isValid());
}

// A date pattern of the report (Qt's notation) in the workbook's notation.
QString workbookDateFormat(const QString& pattern) {
    // Month and 24-hour letters become lower case and quoted words change their quotes:
    // "dd/MM/yyyy HH:mm" becomes "dd/mm/yyyy hh:mm", and "d 'de' MMMM" becomes d "de" mmmm.
    // Letters inside quotes are copied untouched.
    QString format;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            format += u'"';
        } else if (quoted) {
            format += c;
        } else if (c == u'M' || c == u'H') {
            format += c.toLower();
        } else if ((c == u'A' || c == u'a') && i + 1 < pattern.size() && pattern.at(i + 1).toUpper() == u'P') {
            format += QStringLiteral("AM/PM");
            // Skips the P, since both letters together make one marker.
            ++i;
        } else {
            format += c;
        }
    }
    return format;
}

// A date or time as the workbook's serial number (days from 30/12/1899, the time as the day's
// fraction) with its format; empty for any other value.
std::optional<std::pair<double, QString>> workbookDate(const QVariant& value, const QString& pattern) {
    // The day has 86,400,000 milliseconds, so 06:00 gives 0.25 and noon 0.5.
    const auto fraction = [](const QTime& t) { return t.msecsSinceStartOfDay() / 86400000.0; };
    // Counting from this day gives 61 for 01/03/1900, which matches the workbook's numbering from
    // that date on, as that numbering includes a 29/02/1900.
    const QDate origin(1899, 12, 30);
    QString format = pattern.isEmpty() ? QString() : workbookDateFormat(pattern);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return std::pair{double(origin.daysTo(value.toDate())),
                         format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format};
    case QMetaType::QTime:
        return std::pair{fraction(value.toTime()), format.isEmpty() ? QStringLiteral("hh:mm:ss") : format};
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        // Without a pattern, a stamp at exactly midnight is shown as a plain date.
        if (format.isEmpty())
            format = stamp.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm:ss");
        return std::pair{origin.daysTo(stamp.date()) + fraction(stamp.time()), format};
    }
    default:
        // Tells writeCell to try the value as a number and then as text.
        return std::nullopt;
    }
}

sheet::CellStyle cellStyle(const ItemStyle& style) {
    sheet::CellStyle cell;
    cell.bold = style.font.bold();
    // Qt reports -1 for a font sized in pixels; the cell then keeps its default size.
    if (style.font.pointSizeF() > 0)
        cell.fontSize = style.font.pointSizeF();
    if (style.textFlags & Qt::AlignRight)
        cell.align = sheet::HorizontalAlign::Right;
    else if (style.textFlags & Qt::AlignHCenter)
        cell.align = sheet::HorizontalAlign::Center;
    return cell;
}

// One cell: a number or date when one text alone holds it, the texts joined otherwise.
void writeCell(sheet::XlsxWriter& book, int row, int column, const std::vector<const PreparedItem*>& items) {
    // `items` must not be empty. Its first text gives the style of the whole cell, which is the
    // leftmost one because fillWorkbook sorts them.
    const PreparedItem& first = *items.front();
    sheet::CellStyle style = cellStyle(*first.style);
    if (items.size() == 1) {
        if (const auto date = workbookDate(first.value, first.style->format)) {
            style.numberFormat = date->second;
            book.writeNumber(row, column, date->first, style);
            return;
        }
        // NaN and infinity have no numeric form in a workbook cell, so they fall through to the
        // text.
        if (isNumber(first.value) && std::isfinite(first.value.toDouble())) {
            style.numberFormat = first.style->format;
            book.writeNumber(row, column, first.value.toDouble(), style);
            return;
        }
    }
    // Texts that share a cell lose their type: "Total" and a number 125 become the text "Total
    // 125".
    QStringList texts;
    for (const PreparedItem* item : items)
        texts << item->text;
    book.writeText(row, column, texts.join(u' '), style);
}

// The sheet's name from the report's: the characters a sheet name cannot hold made "_", at most
// 31 characters.
QString sheetName(const QString& reportName) {
    QString name = reportName.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u'_';
    // The cut comes before the apostrophes are stripped, because it can leave one at the end. A
    // name that ends up empty is replaced below.
    name = name.left(31);
    // A sheet name may not start or end with an apostrophe. Each pass drops one, so the loop ends
    // at the latest with an empty name.
    while (name.startsWith(u'\'') || name.endsWith(u'\''))
        name = name.startsWith(u'\'') ? name.mid(1) : name.chopped(1);
    return name.isEmpty() ? QStringLiteral("Reporte") : name;
}

// Width in characters of the default font for a length in millimetres at the screen's 96 dots per
// inch (a character of 7 dots and 5 dots of margin).
double columnWidth(double millimetres) {
    // 25.4 mm are 96 dots, which gives (96 - 5) / 7 = 13 characters. Very narrow columns are held
    // at one character, as the formula would go below zero for them.
    return std::max(1.0, (millimetres / 25.4 * 96 - 5) / 7);
}

void fillWorkbook(const PreparedReport& report, sheet::XlsxWriter& book) {
    // A sheet has one set of columns, so the left edges of all pages must be gathered before the
    // first cell can be placed.
    std::vector<double> lefts;
    for (int page = 0; page < report.pageCount(); ++page)
        for (const PreparedItem& item : report.page(page).items)
            if (shown(item))
                lefts.push_back(item.rect.left());
    const std::vector<double> columns = bandStarts(lefts);
    // The farthest right edge among the texts of each column; it decides the width of the last
    // one, which has no neighbour to end at.
    std::vector<double> rights(columns.size(), 0.0);
    int firstRow = 0;
    for (int page = 0; page < report.pageCount(); ++page) {
        std::vector<double> tops;
        for (const PreparedItem& item : report.page(page).items)
            if (shown(item))
                tops.push_back(item.rect.top());
        const std::vector<double> rows = bandStarts(tops);
        // Keyed by row and then column, so the cells are written from top to bottom and from left
        // to right.
        std::map<std::pair<int, int>, std::vector<const PreparedItem*>> cells;
        for (const PreparedItem& item : report.page(page).items) {
            if (!shown(item))
                continue;
            const int column = bandOf(columns, item.rect.left());
            rights[std::size_t(column)] = std::max(rights[std::size_t(column)], item.rect.right());
            cells[{firstRow + bandOf(rows, item.rect.top()), column}].push_back(&item);
        }
        for (auto& [cell, items] : cells) {
            // Joined texts read from left to right; the stable sort keeps the page's order for
            // texts with the same left edge.
            std::stable_sort(items.begin(), items.end(), [](const PreparedItem* a, const PreparedItem* b) {
                return a->rect.left() < b->rect.left();
            });
            writeCell(book, cell.first, cell.second, items);
        }
        // The next page continues right below this one; a page without shown texts takes no rows.
        firstRow += static_cast<int>(rows.size());
    }
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // A column reaches to the start of the next: with starts 10 and 60 mm the first is 50 mm
        // wide, about 26.3 characters.
        const double end = column + 1 < columns.size() ? columns[column + 1] : rights[column];
        book.setColumnWidth(int(column), int(column), columnWidth(end - columns[column]));
    }
}

} // namespace

void exportWorkbook(const PreparedReport& report, const QString& path) {
    writeBeside(path, [&](const QString& beside) {
        sheet::XlsxWriter book(beside, sheetName(report.name()));
        fillWorkbook(report, book);
        // Closed inside the callback so that the file is complete before it is moved.
        book.close();
    });
}

void exportPdf(const PreparedReport& report, const QString& path) {
    writeBeside(path, [&](const QString& beside) {
        QPdfWriter writer(beside);
        writer.setTitle(report.name());
        writer.setCreator(QStringLiteral("Bienor"));
        // The layout has to be set before the painter begins, otherwise the first page would not
        // take it.
        writer.setPageLayout(pageLayout(report));
        QPainter painter;
        if (!painter.begin(&writer))
            throw cannotCreate(path);
        if (report.pageCount() > 0)
            paintPages(report, writer, painter, 1, report.pageCount());
        // Ending the painter completes the document, so its result is checked before the file
        // replaces an earlier one.
        if (!painter.end())
            throw cannotCreate(path);
    });
}

QStringList exportImages(const PreparedReport& report, const QString& path, int dpi) {
    QStringList paths;
    // A report without pages takes the other branch, writes nothing and returns an empty list.
    if (report.pageCount() == 1) {
        paths << path;
    } else {
        const QFileInfo info(path);
        // Only the part after the last dot is the suffix: "ventas.v2.png" with two pages gives
        // "ventas.v2-1.png" and "ventas.v2-2.png". Without a suffix the number simply goes at the
        // end.
        const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        const QString stem = path.left(path.size() - suffix.size());
        for (int page = 1; page <= report.pageCount(); ++page)
            paths << stem + u'-' + QString::number(page) + suffix;
    }
    for (int page = 0; page < report.pageCount(); ++page) {
        const QImage image = report.pageImage(page, dpi);
        // The image is encoded in memory, so a failure to encode it comes before its file is
        // touched.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw cannotCreate(paths.at(page));
        try {
            files::writeReplacing(paths.at(page), bytes);
        } catch (const files::Error&) {
            throw cannotCreate(paths.at(page));
        }
    }
    return paths;
}

void printReport(const PreparedReport& report, QPrinter& printer) {
    printer.setDocName(report.name());
    // Puts the painter's origin at the corner of the paper instead of the printable area. It
    // belongs before begin(), like the layout below.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report));
    int first = 1;
    int last = report.pageCount();
    // A fromPage of 0 means that no range was set. For ten pages, the range 3 to 20 prints 3 to
    // 10, and an end of 0 stands for the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("No se pudo imprimir el reporte \"%1\".").arg(report.name()));
    // A range that starts after the last page, such as 12 to 15 of ten, draws no page.
    if (first <= last)
        paintPages(report, printer, painter, first, last);
    painter.end();
}

void printOnDefaultPrinter(const PreparedReport& report) {
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (predeterminada.isNull())
        throw Error(
            QStringLiteral("No hay una impresora predeterminada para imprimir el reporte \"%1\".").arg(report.name()));
    // A new printer object has no page range set, so printReport prints all the pages.
    QPrinter printer(predeterminada, QPrinter::HighResolution);
    printReport(report, printer);
}

} // namespace report
