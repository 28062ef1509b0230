#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace print {

// The printers the spooler has installed, in the order it lists them (instances left out).
QStringList printers();
// The spooler's default printer; empty when it has none.
QString defaultPrinter();
// Sends the bytes as one raw job (raw data type, one document under the title) to the printer;
// true only when the spooler accepted the whole job.
bool rawJob(const QString& printer, const QString& title, const QByteArray& data);

} // namespace print
