#pragma once
// Each wait a window asks for comes due as soon as the event loop that asked
// for it runs; `esperas` keeps how long each one was. Installs itself for its
// lifetime.
#include <QList>
#include <QTimer>
#include <functional>

#include "ProgramadorEsperas.h"

namespace prueba {

struct ProgramadorInmediato : IProgramadorEsperas {
    ProgramadorInmediato() { EstablecerProgramadorEsperas(this); }
    ~ProgramadorInmediato() override { EstablecerProgramadorEsperas(nullptr); }
    ProgramadorInmediato(const ProgramadorInmediato&) = delete;
    ProgramadorInmediato& operator=(const ProgramadorInmediato&) = delete;
    int Programar(qint64 ms, std::function<void()> alVencer) override {
        esperas << ms;
        QTimer::singleShot(0, std::move(alVencer));
        return int(esperas.size());
    }
    void Cancelar(int) override {}
    QList<qint64> esperas;
};

}  // namespace prueba
