// Runs one backup or restore through the embedded engine's services in a process of its own, so
// that a test can plant what a workstation meets: the process killed after a number of output
// lines, files that cannot grow past a size (a full disk), or a terminal of its own that the
// engine could ask on.
// Arguments: "backup" or "restore", the source file, the target file, then any of
// "--matar N" (dies after the N-th output line), "--limite BYTES" (no file grows past BYTES) and
// "--terminal DEVICE" (the device becomes the process's controlling terminal).
// Prints "hecho" on success and "fallo: " with the error's text on failure.
#include "platform/db/Client.h"
#include "platform/db/Credentials.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void limitFiles(const QString& bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes.toULongLong();
    setrlimit(RLIMIT_FSIZE, &limit);
}

void takeTerminal(const QString& device) {
    setsid();
    // Opened without O_NOCTTY by a session leader, it becomes the controlling terminal.
    ::open(device.toLocal8Bit().constData(), O_RDWR);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    int killAfter = -1;
    for (int i = 4; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--matar"))
            killAfter = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--limite"))
            limitFiles(args.at(i + 1));
        else if (args.at(i) == QLatin1String("--terminal"))
            takeTerminal(args.at(i + 1));
    }
    db::Client::setDefaultRoot();
    const db::Services services(QString(), db::Credentials{});
    int lines = 0;
    const db::Services::LineSink sink = [&](const QString&) {
        if (++lines == killAfter) {
            std::fputs("muere\n", stdout);
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    };
    try {
        if (args.at(1) == QLatin1String("backup"))
            services.backup(args.at(2), args.at(3), 0, true, sink);
        else
            services.restore(args.at(2), args.at(3), 8192, 0, true, sink);
    } catch (const db::Error& e) {
        std::fputs(QByteArray("fallo: " + e.message().toUtf8() + "\n").constData(), stdout);
        return 1;
    }
    std::fputs("hecho\n", stdout);
    return 0;
}
