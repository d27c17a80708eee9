#pragma once
#include <QDateTime>
#include <functional>

// The local clock. Routines that stamp dates read it here, so tests can fix
// the time instead of depending on it.
QDateTime AhoraLocal();
// nullptr restores the real clock.
void EstablecerReloj(std::function<QDateTime()> reloj);
// Names the system's zone file in TZ when TZ is unset. Without it the C
// library looks at /etc/localtime again on every local-time conversion, and
// a query reading thousands of dates spends a third of its time there. The
// zone is the same one.
void FijarZonaHorariaDelSistema();

class RelojFijo {
public:
    explicit RelojFijo(const QDateTime& momento) { EstablecerReloj([momento] { return momento; }); }
    ~RelojFijo() { EstablecerReloj(nullptr); }
};
