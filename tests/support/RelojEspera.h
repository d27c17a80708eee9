#pragma once
// A held database waited for on the test's own clock: the connection's
// lock wait reads `ahora` and its pauses only move it on, so a whole wait
// takes no time; each notice it schedules comes due as soon as the event
// loop runs. Installed for the object's lifetime.
#include <QTimer>
#include <functional>

#include "EsperaInicio.h"
#include "ProgramadorEsperas.h"

namespace prueba {

class RelojEspera : public IProgramadorEsperas {
public:
    explicit RelojEspera(qint64& ahora) {
        EsperaInicioPruebas::EstablecerReloj([&ahora] { return ahora; });
        EsperaInicioPruebas::EstablecerPausa([&ahora](int ms) { ahora += ms; });
        EstablecerProgramadorEsperas(this);
    }
    ~RelojEspera() override {
        EstablecerProgramadorEsperas(nullptr);
        EsperaInicioPruebas::EstablecerReloj(nullptr);
        EsperaInicioPruebas::EstablecerPausa(nullptr);
    }
    RelojEspera(const RelojEspera&) = delete;
    RelojEspera& operator=(const RelojEspera&) = delete;

    int Programar(qint64, std::function<void()> alVencer) override {
        QTimer::singleShot(0, std::move(alVencer));
        return 1;
    }
    void Cancelar(int) override {}
};

}  // namespace prueba
