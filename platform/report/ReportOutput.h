#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPrinter;

namespace report {

class PreparedReport;

// The exports write their file beside its path and put it in the path's place only once whole, so
// a failed export leaves an earlier file of that name as it was; a failure throws Error with a
// text for the user that names the file.

// Writes the pages to a PDF file, titled with the report's name, without asking anything.
void exportPdf(const PreparedReport& report, const QString& path);

// Writes the report to a workbook (.xlsx) of one sheet named after it. The left edges of the texts
// of all pages make the columns and the tops of a page's texts its rows, the pages one after the
// other, so each text goes to the cell its position falls in and a page's lines keep their order.
// A text made of one number or date alone is that number or date, shown with the object's format
// mask (dates as dd/mm/yyyy without one); texts sharing a cell are joined with a blank.
void exportWorkbook(const PreparedReport& report, const QString& path);

// Writes each page as a PNG image of the page's size at `dpi` dots per inch (the resolution kept
// in the file): the path itself for a report of one page, "<name>-<n>.<suffix>" beside it for each
// page n of a longer one. Returns the files written, in page order.
QStringList exportImages(const PreparedReport& report, const QString& path, int dpi);

// Prints the pages on the printer as configured (printer, copies, page range chosen in a print
// dialog); the print job is named after the report.
void printReport(const PreparedReport& report, QPrinter& printer);

// Prints every page on the spooler's default printer without asking anything. Error when there is
// no default printer or it cannot be printed on.
void printOnDefaultPrinter(const PreparedReport& report);

} // namespace report
