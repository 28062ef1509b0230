/*
 * Runs a private cupsd on a loopback port, with its configuration, spool and logs under m_carpeta.
 * The single instance starts the daemon on first use and returns once it accepts connections.
 * Queues created by cola() print through a shell backend that appends the job data to a file per
 * queue, and recibido() reads that file once no job is pending. The administration commands name
 * this server explicitly, while CUPS_SERVER leads the process's own CUPS calls to it.
 */
#include "tests/support/ServidorCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

// POSIX leaves this declaration to the program; it hands the test's environment on to the daemon.
extern char** environ;

namespace testsupport {

namespace {

// A loopback port nobody listens on now.
int puertoLibre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one and getsockname tells which. The socket is closed
    // before returning because cupsd has to bind that port itself.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
        throw std::runtime_error("no free port for the print scheduler");
    ::close(s);
    return ntohs(a.sin_port);
}

// A completed connect is the whole check: nothing is sent, and a refused connection means the
// daemon is not listening yet.
bool escucha(int puerto) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(puerto));
    const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0)
        ::close(s);
    return ok;
}

// Replaces what the file held. An empty text still creates the file, which cola() relies on, and
// empty permissions leave the mode as created.
void escribir(const QString& ruta, const QString& texto, QFile::Permissions permisos = {}) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
        throw std::runtime_error("cannot write the print scheduler's files");
    f.close();
    if (permisos && !f.setPermissions(permisos))
        throw std::runtime_error("cannot set the backend's mode");
}

} // namespace

// The static is built on the first call and destroyed at normal exit, which stops the daemon. If
// the constructor throws, the next call tries again.
ServidorCups& ServidorCups::instancia() {
    static ServidorCups servidor;
    return servidor;
}

// Folders, links, backend and both configuration files must be in place before the spawn, as cupsd
// reads them while starting.
ServidorCups::ServidorCups() {
    const QString raiz = m_carpeta.path();
    QDir d(raiz);
    for (const char* carpeta : {"bin/backend", "spool", "cache", "state", "log", "tmp", "colas"})
        d.mkpath(QLatin1String(carpeta));
    // The daemon's own programs of the package, and our backend beside them.
    for (const char* carpeta : {"daemon", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(carpeta),
                    raiz + QStringLiteral("/bin/") + QLatin1String(carpeta));
    // Mode 0700: the daemon runs it as its owner, the test's own user (root included).
    escribir(raiz + QStringLiteral("/bin/backend/prueba"),
             QStringLiteral("#!/bin/sh\n"
                            "if [ $# -eq 0 ]; then echo 'direct prueba \"Prueba\" \"Prueba\"'; exit 0; fi\n"
                            "salida=${DEVICE_URI#prueba:}\n"
                            "if [ $# -ge 6 ]; then cat \"$6\" >> \"$salida\"; else cat >> \"$salida\"; fi\n"),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const int puerto = puertoLibre();
    m_servidor = QStringLiteral("127.0.0.1:%1").arg(puerto);
    // ServerBin points into the folder, so cupsd looks there for its helper programs and finds the
    // backend by its URI scheme, "prueba". The one arg() call fills every %1.
    escribir(raiz + QStringLiteral("/cups-files.conf"), QStringLiteral("ServerRoot %1\n"
                                                                       "ServerBin %1/bin\n"
                                                                       "DataDir /usr/share/cups\n"
                                                                       "RequestRoot %1/spool\n"
                                                                       "CacheDir %1/cache\n"
                                                                       "StateDir %1/state\n"
                                                                       "TempDir %1/tmp\n"
                                                                       "ErrorLog %1/log/error_log\n"
                                                                       "AccessLog %1/log/access_log\n"
                                                                       "PageLog %1/log/page_log\n"
                                                                       "FileDevice No\n")
                                                            .arg(raiz));
    // Listens on loopback only and asks for no authentication, so lpadmin and cupsreject work
    // without a password prompt.
    escribir(raiz + QStringLiteral("/cupsd.conf"), QStringLiteral("Listen %1\n"
                                                                  "LogLevel warn\n"
                                                                  "WebInterface No\n"
                                                                  "Browsing No\n"
                                                                  "DefaultAuthType None\n"
                                                                  "<Location />\n  Order allow,deny\n  Allow all\n"
                                                                  "</Location>\n"
                                                                  "<Policy default>\n  <Limit All>\n"
                                                                  "    Order deny,allow\n    Allow all\n"
                                                                  "  </Limit>\n</Policy>\n")
                                                       .arg(m_servidor));
    // Both arrays must outlive the spawn, since argv points into them.
    const QByteArray c = QFile::encodeName(raiz + QStringLiteral("/cupsd.conf"));
    const QByteArray s = QFile::encodeName(raiz + QStringLiteral("/cups-files.conf"));
    // With -f cupsd stays in the foreground, so m_pid remains the daemon's own process, which the
    // waits and the final signal need.
    const char* argv[] = {"cupsd", "-f", "-c", c.constData(), "-s", s.constData(), nullptr};
    if (posix_spawn(&m_pid, "/usr/sbin/cupsd", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        throw std::runtime_error("cannot start the print scheduler (scripts/packages.txt names cups-daemon)");
    QElapsedTimer reloj;
    reloj.start();
    // Tries every 20 ms for up to 10 seconds. waitpid with WNOHANG returns 0 while the child runs
    // and its pid once it has exited, so an early exit ends the wait at once.
    while (!escucha(puerto)) {
        if (reloj.elapsed() > 10000 || ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            throw std::runtime_error("the print scheduler did not start");
        QThread::msleep(20);
    }
    // Replaces any value already set; child processes started later inherit it too.
    setenv("CUPS_SERVER", m_servidor.toLatin1().constData(), 1);
}

// The guard matters because kill with 0 or a negative pid signals a group of processes. Waiting
// reaps the child and ensures it has ended before m_carpeta is destroyed.
ServidorCups::~ServidorCups() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

QString ServidorCups::archivoCola(const QString& nombre) const {
    return m_carpeta.path() + QStringLiteral("/colas/") + nombre;
}

// The -h option comes first so the command acts on this daemon and not on the system's. Failing to
// start, exceeding 20 seconds or a non-zero exit code throws.
void ServidorCups::lpadmin(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), m_servidor} + argumentos);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        throw std::runtime_error("lpadmin failed: " + p.readAllStandardError().toStdString());
}

// For "q1" the device is "prueba:" plus the path of colas/q1; the backend strips the scheme and
// appends to that path. Emptying the file first drops output from an earlier queue of the same
// name. Placed after -p, -E enables the queue and accepts jobs; before it, it would ask for
// encryption.
void ServidorCups::cola(const QString& nombre) {
    escribir(archivoCola(nombre), QString());
    lpadmin({QStringLiteral("-p"), nombre, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("prueba:") + archivoCola(nombre)});
}

// The queue remains but refuses new jobs, giving `motivo` as the reason.
void ServidorCups::rechazar(const QString& nombre, const QString& motivo) {
    QProcess p;
    p.start(QStringLiteral("cupsreject"), {QStringLiteral("-h"), m_servidor, QStringLiteral("-r"), motivo, nombre});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        throw std::runtime_error("cupsreject failed: " + p.readAllStandardError().toStdString());
}

void ServidorCups::predeterminada(const QString& nombre) {
    lpadmin({QStringLiteral("-d"), nombre});
}

// lpstat -e prints one destination name per line. Only the queues are removed: their output files
// stay until cola() empties them.
void ServidorCups::borrarColas() {
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), m_servidor, QStringLiteral("-e")});
    p.waitForFinished(20000);
    for (const QByteArray& linea : p.readAllStandardOutput().split('\n'))
        if (!linea.trimmed().isEmpty())
            lpadmin({QStringLiteral("-x"), QString::fromUtf8(linea.trimmed())});
}

// Call it after submitting the job, since an empty job list ends the wait immediately. Pending
// jobs of any queue prolong it, up to about 10 seconds, after which the file is read as it stands.
// Successive jobs come back joined, and a file that cannot be opened gives an empty array.
QByteArray ServidorCups::recibido(const QString& nombre) {
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        QProcess p;
        p.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), m_servidor, QStringLiteral("-o")});
        p.waitForFinished(20000);
        if (p.readAllStandardOutput().trimmed().isEmpty() || reloj.elapsed() > 10000)
            break;
        QThread::msleep(50);
    }
    QFile f(archivoCola(nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testsupport
