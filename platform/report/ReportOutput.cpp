#include "platform/report/ReportOutput.h"

#include "platform/report/Error.h"
#include "platform/report/PreparedReport.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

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
        if (page > first)
            device.newPage();
        report.renderPage(page - 1, painter);
    }
}

} // namespace

void exportPdf(const PreparedReport& report, const QString& path) {
    QPdfWriter writer(path);
    writer.setTitle(report.name());
    writer.setCreator(QStringLiteral("Bienor"));
    writer.setPageLayout(pageLayout(report));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("No se pudo crear el archivo \"%1\".").arg(QFileInfo(path).fileName()));
    if (report.pageCount() > 0)
        paintPages(report, writer, painter, 1, report.pageCount());
    if (!painter.end())
        throw Error(QStringLiteral("No se pudo crear el archivo \"%1\".").arg(QFileInfo(path).fileName()));
}

void printReport(const PreparedReport& report, QPrinter& printer) {
    printer.setDocName(report.name());
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report));
    int first = 1;
    int last = report.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("No se pudo imprimir el reporte \"%1\".").arg(report.name()));
    if (first <= last)
        paintPages(report, printer, painter, first, last);
    painter.end();
}

void printOnDefaultPrinter(const PreparedReport& report) {
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (predeterminada.isNull())
        throw Error(
            QStringLiteral("No hay una impresora predeterminada para imprimir el reporte \"%1\".").arg(report.name()));
    QPrinter printer(predeterminada, QPrinter::HighResolution);
    printReport(report, printer);
}

} // namespace report
