/*
 * Resolves a destination written as text to a spooler queue or a local device and sends a block of
 * bytes there. A share name is tried first, then a port name, then an absolute path; copyTo hands
 * a queue to rawJob and writes a device itself. Failures come back as false or an empty result,
 * not as an exception.
 */
#include "platform/print/Ports.h"

#include "platform/print/Spooler.h"

#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace print {

QString portDevice(const QString& name) {
    static const QRegularExpression puerto(QStringLiteral("^\\s*(LPT|COM)([0-9]+):?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = puerto.match(name);
    if (!m.hasMatch())
        return {};
    const int n = m.captured(2).toInt();
    // Ports count from 1, so "LPT0" is refused; a number too large for int converts to 0 and is
    // refused here as well.
    if (n < 1)
        return {};
    const bool paralelo = m.captured(1).compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0;
    return (paralelo ? QStringLiteral("/dev/usb/lp%1") : QStringLiteral("/dev/ttyS%1")).arg(n - 1);
}

Destination destination(const QString& text) {
    static const QRegularExpression recurso(QStringLiteral("^\\s*\\\\\\\\([^\\\\]+)\\\\([^\\\\]+?)\\s*$"));
    const QRegularExpressionMatch m = recurso.match(text);
    // The host must be present but is dropped: only the share name is kept, as the queue.
    if (m.hasMatch())
        return {Destination::Kind::Queue, m.captured(2)};
    const QString puerto = portDevice(text);
    if (!puerto.isEmpty())
        return {Destination::Kind::Device, puerto};
    const QString ruta = text.trimmed();
    if (ruta.startsWith(u'/'))
        return {Destination::Kind::Device, ruta};
    return {};
}

namespace {

bool escribirDispositivo(const QString& ruta, const QByteArray& data) {
    const QByteArray local = ruta.toLocal8Bit();
    struct stat info {};
    if (::stat(local.constData(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        return false;
    const int fd = ::open(local.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    qsizetype escrito = 0;
    // A device may take fewer bytes than offered, so each pass resumes after those already
    // written; a call interrupted by a signal is simply repeated.
    while (escrito < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + escrito, static_cast<size_t>(data.size() - escrito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        escrito += n;
    }
    // close can still report a write error, so its result counts towards success.
    const bool cerrado = ::close(fd) == 0;
    return escrito == data.size() && cerrado;
}

} // namespace

bool copyTo(const QString& text, const QByteArray& data, const QString& title) {
    const Destination d = destination(text);
    switch (d.kind) {
    case Destination::Kind::Queue:
        return rawJob(d.name, title, data);
    case Destination::Kind::Device:
        return escribirDispositivo(d.name, data);
    case Destination::Kind::None:
        break;
    }
    return false;
}

} // namespace print
