#pragma once
#include <QDateTime>
#include <functional>

// The local clock. Routines that stamp dates read it here, so tests can fix
// the time instead of depending on it.
QDateTime AhoraLocal();
// nullptr restores the real clock.
void EstablecerReloj(std::function<QDateTime()> reloj);

class RelojFijo {
public:
    explicit RelojFijo(const QDateTime& momento) { EstablecerReloj([momento] { return momento; }); }
    ~RelojFijo() { EstablecerReloj(nullptr); }
};
