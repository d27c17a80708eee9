#pragma once
#include <sys/resource.h>

#include <csignal>

// A full disk for as long as it lives: no file of this process may grow past
// `bytes` (RLIMIT_FSIZE); a write past it fails with EFBIG instead of
// raising SIGXFSZ. The limit and the signal's handling are put back after.
class LimiteArchivo {
public:
    explicit LimiteArchivo(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_antes);
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{bytes, m_antes.rlim_max};
        m_activo = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~LimiteArchivo() {
        ::setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }
    LimiteArchivo(const LimiteArchivo&) = delete;
    LimiteArchivo& operator=(const LimiteArchivo&) = delete;
    bool activo() const { return m_activo; }

private:
    rlimit m_antes{};
    void (*m_senal)(int) = SIG_DFL;
    bool m_activo = false;
};
