#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// While it lives no file of this process grows past a few bytes: a write beyond fails as on a
// full disk.
class LimiteEscritura {
public:
    LimiteEscritura() {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_antes;
        limite.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteEscritura() {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }
    LimiteEscritura(const LimiteEscritura&) = delete;
    LimiteEscritura& operator=(const LimiteEscritura&) = delete;

private:
    rlimit m_antes{};
    void (*m_senal)(int) = nullptr;
};

} // namespace testsupport
