#pragma once

#include <QByteArray>
#include <QString>

namespace print {

// Where a copy goes, from a destination written the Windows way.
struct Destination {
    enum class Kind {
        Queue,  // "\\host\name": a raw job to the spooler's queue `name`
        Device, // a device of this machine: "LPTn" and "COMn" (any case, an optional ":") name the
                // USB line printer and the serial device numbered n-1; any other path is itself
        None,   // nothing a copy can go to
    };
    Kind kind = Kind::None;
    QString name; // the queue or the device path
};

Destination destination(const QString& text);
// The device of a port name "LPTn" or "COMn" (any case, an optional ":"); empty for any other
// text. The serial functions of the script host share it.
QString portDevice(const QString& name);

// Copies the bytes to the destination: a queue gets them as a raw job under the title, a device
// has them written whole. The copy never creates or replaces a regular file: a path that does not
// exist or is a regular file or a folder is refused. True only when every byte went out.
bool copyTo(const QString& destination, const QByteArray& data, const QString& title);

} // namespace print
