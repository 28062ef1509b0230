#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace print {

// The printers the spooler has installed, in the order it lists them (instances left out).
QStringList printers();
// Whether the spooler has the printer installed (names compared without regard to case).
bool hasPrinter(const QString& printer);
// The spooler's default printer; empty when it has none.
QString defaultPrinter();
// Sends the bytes as one raw job (raw data type, one document under the title) to the printer;
// true only when the spooler accepted the whole job.
bool rawJob(const QString& printer, const QString& title, const QByteArray& data);
// Sends the text, its bytes as given, as one plain-text job (text/plain) under the title to the
// printer. Error naming the printer when the spooler has no such printer, with the spooler's own
// reason when it does not take the whole job.
void textJob(const QString& printer, const QString& title, const QByteArray& text);
// Why the printer does not take jobs, in Spanish, as the spooler tells its state: not installed,
// not accepting jobs or stopped (with the reason its administrator gave, when there is one), or
// nothing known; for a printer that takes jobs, that the job did not arrive whole.
QString refusalReason(const QString& printer);

} // namespace print
