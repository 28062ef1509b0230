#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

// A pseudo-terminal pair: the device a program under test writes to or reads from, and the other
// side the test reads and writes. The device is kept open in raw mode (no line editing, no output
// translation), so its settings hold while the program opens it again.
class Pseudoterminal {
public:
    Pseudoterminal() {
        m_maestro = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_maestro < 0 || grantpt(m_maestro) != 0 || unlockpt(m_maestro) != 0)
            throw std::runtime_error("no pseudo-terminal");
        m_dispositivo = QString::fromLocal8Bit(ptsname(m_maestro));
        m_esclavo = ::open(ptsname(m_maestro), O_RDWR | O_NOCTTY);
        termios t{};
        if (m_esclavo < 0 || tcgetattr(m_esclavo, &t) != 0)
            throw std::runtime_error("cannot open the pseudo-terminal's device");
        cfmakeraw(&t);
        tcsetattr(m_esclavo, TCSANOW, &t);
    }
    ~Pseudoterminal() {
        ::close(m_esclavo);
        ::close(m_maestro);
    }
    Pseudoterminal(const Pseudoterminal&) = delete;
    Pseudoterminal& operator=(const Pseudoterminal&) = delete;

    const QString& dispositivo() const noexcept { return m_dispositivo; }
    int esclavo() const noexcept { return m_esclavo; }
    // What the device's side wrote, waiting up to `espera` ms for the first bytes.
    QByteArray leer(int espera = 2000) {
        QByteArray leido;
        char buffer[4096];
        for (;;) {
            pollfd p{m_maestro, POLLIN, 0};
            if (::poll(&p, 1, leido.isEmpty() ? espera : 100) <= 0)
                break;
            const ssize_t n = ::read(m_maestro, buffer, sizeof buffer);
            if (n <= 0)
                break;
            leido.append(buffer, n);
        }
        return leido;
    }
    // Sends bytes to the device's side.
    void escribir(const QByteArray& bytes) {
        if (::write(m_maestro, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
            throw std::runtime_error("cannot write to the pseudo-terminal");
    }

private:
    int m_maestro = -1;
    int m_esclavo = -1;
    QString m_dispositivo;
};

} // namespace testsupport
