#pragma once

class clsConexionBD;

// While it lives, the connection's statements wait at most `milisegundos`
// for a lock another connection holds, then fail with the lock time-out
// (1222, the same message on every engine); afterwards the connection's own
// wait is back (its CommandTimeout, as every connection opens with). A window
// that writes on a person's command holds one, so it never freezes for long.
class EsperaBloqueo {
public:
    EsperaBloqueo(clsConexionBD& cn, int milisegundos);
    ~EsperaBloqueo();
    EsperaBloqueo(const EsperaBloqueo&) = delete;
    EsperaBloqueo& operator=(const EsperaBloqueo&) = delete;

private:
    clsConexionBD& m_cn;
};
