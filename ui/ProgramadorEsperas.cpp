/*
 * Hands out the scheduler in force and implements its two forms, one on Qt timers and one on a
 * clock moved by hand. Both keep pending waits in a map by id and take a wait out before running
 * its callback, so a callback may freely schedule or cancel others.
 */
#include "ProgramadorEsperas.h"

#include <QCoreApplication>
#include <QTimer>
#include <limits>

namespace {
// Not owned: whoever installs a scheduler keeps it alive while it is in force.
IProgramadorEsperas* g_instalado = nullptr;
}  // namespace

IProgramadorEsperas& ProgramadorEsperas() {
    static ProgramadorEsperasQt qt;
    return g_instalado ? *g_instalado : qt;
}

void EstablecerProgramadorEsperas(IProgramadorEsperas* programador) { g_instalado = programador; }

ProgramadorEsperasQt::~ProgramadorEsperasQt() {
    // The program's instance is destroyed after the application object;
    // its timers are gone with the event loop by then.
    if (!QCoreApplication::instance()) return;
    for (auto& [id, t] : timers_) delete t;
}

int ProgramadorEsperasQt::Programar(qint64 milisegundos, std::function<void()> alVencer) {
    // Counts from 1, which leaves 0 free for callers to mean no wait.
    const int id = ++ultimo_;
    auto* t = new QTimer;
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    const qint64 tope = std::numeric_limits<int>::max();
    // QTimer takes an int: a negative wait becomes 0 and one too long is cut to the largest int.
    t->setInterval(static_cast<int>(qBound<qint64>(0, milisegundos, tope)));
    timers_[id] = t;
    QObject::connect(t, &QTimer::timeout, [this, id, alVencer = std::move(alVencer)] {
        // The timer goes before the call: the callback may start or cancel
        // other waits, or end a modal loop.
        auto it = timers_.find(id);
        if (it == timers_.end()) return;
        // Deleted later because the timer is still emitting its signal.
        it->second->deleteLater();
        timers_.erase(it);
        if (alVencer) alVencer();
    });
    t->start();
    return id;
}

void ProgramadorEsperasQt::Cancelar(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

ProgramadorEsperasManual::ProgramadorEsperasManual() { EstablecerProgramadorEsperas(this); }

// Brings back the Qt form, whatever was installed before this one.
ProgramadorEsperasManual::~ProgramadorEsperasManual() { EstablecerProgramadorEsperas(nullptr); }

int ProgramadorEsperasManual::Programar(qint64 milisegundos, std::function<void()> alVencer) {
    const int id = ++ultimo_;
    // The due time treats a negative wait as 0, while duracion keeps the number asked for.
    esperas_[id] = Espera{ahora_ + qMax<qint64>(0, milisegundos), milisegundos, std::move(alVencer)};
    return id;
}

void ProgramadorEsperasManual::Cancelar(int id) { esperas_.erase(id); }

// Searches again after each callback, since it may add or cancel waits. With a callback that asks
// for 3 ms again each time, advancing 10 from 0 runs it at 3, 6 and 9 and leaves the clock at 10.
void ProgramadorEsperasManual::Avanzar(qint64 milisegundos) {
    const qint64 hasta = ahora_ + milisegundos;
    for (;;) {
        auto proxima = esperas_.end();
        for (auto it = esperas_.begin(); it != esperas_.end(); ++it) {
            // The strict comparison lets the lowest id, the one asked for first, win among equal
            // due times.
            if (it->second.vence <= hasta && (proxima == esperas_.end() || it->second.vence < proxima->second.vence))
                proxima = it;
        }
        if (proxima == esperas_.end()) break;
        // Set before the call so that waits started by the callback count from this moment.
        ahora_ = proxima->second.vence;
        auto alVencer = std::move(proxima->second.alVencer);
        esperas_.erase(proxima);
        if (alVencer) alVencer();
    }
    ahora_ = hasta;
}

qint64 ProgramadorEsperasManual::duracion(int id) const {
    auto it = esperas_.find(id);
    return it == esperas_.end() ? -1 : it->second.duracion;
}
