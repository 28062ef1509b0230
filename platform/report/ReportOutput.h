#pragma once

#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace report {

class PreparedReport;

// Writes the pages to a PDF file, titled with the report's name, without asking anything.
void exportPdf(const PreparedReport& report, const QString& path);

// Prints the pages on the printer as configured (printer, copies, page range chosen in a print
// dialog); the print job is named after the report.
void printReport(const PreparedReport& report, QPrinter& printer);

// Prints every page on the spooler's default printer without asking anything. Error when there is
// no default printer or it cannot be printed on.
void printOnDefaultPrinter(const PreparedReport& report);

} // namespace report
