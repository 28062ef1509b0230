#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace testsupport {

// A private print scheduler for the tests of one test program: the packaged daemon started on a
// free loopback port with its own configuration (a policy without authentication, every folder
// inside a temporary one) and a backend of ours that appends each job to a file of its queue; the
// client is pointed at it through CUPS_SERVER. It starts at the first use and the daemon is
// stopped by its process id when the program ends.
class ServidorCups {
public:
    static ServidorCups& instancia();
    ~ServidorCups();
    ServidorCups(const ServidorCups&) = delete;
    ServidorCups& operator=(const ServidorCups&) = delete;

    // "127.0.0.1:port".
    const QString& servidor() const noexcept { return m_servidor; }
    // A raw queue whose jobs go to its own file, accepting jobs; made anew when it exists (its
    // file emptied).
    void cola(const QString& nombre);
    void predeterminada(const QString& nombre);
    // The queue stops accepting jobs, with the reason its administrator gives.
    void rechazar(const QString& nombre, const QString& motivo);
    // Removes every queue.
    void borrarColas();
    // What the queue's jobs have written, once no job of the scheduler is pending (at most ten
    // seconds).
    QByteArray recibido(const QString& nombre);

private:
    ServidorCups();
    QString archivoCola(const QString& nombre) const;
    void lpadmin(const QStringList& argumentos);

    QTemporaryDir m_carpeta;
    QString m_servidor;
    pid_t m_pid = -1;
};

} // namespace testsupport
