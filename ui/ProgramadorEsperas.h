#pragma once
#include <QtGlobal>
#include <functional>
#include <map>

class QTimer;

// Waits that let the event loop run: a routine asks to be called back once a
// number of milliseconds of elapsed time have passed, instead of looping on
// the clock. The program uses Qt timers (monotonic, so a wait across midnight
// or a clock change lasts what it should); tests install a manual one and
// make the time pass themselves.
class IProgramadorEsperas {
public:
    virtual ~IProgramadorEsperas() = default;
    // Calls alVencer once, from the event loop, after `milisegundos`. The
    // answer identifies the wait for Cancelar (never 0).
    virtual int Programar(qint64 milisegundos, std::function<void()> alVencer) = 0;
    // A wait already over or cancelled is ignored.
    virtual void Cancelar(int id) = 0;
};

// The one in force; the Qt form unless a test installed another.
IProgramadorEsperas& ProgramadorEsperas();
void EstablecerProgramadorEsperas(IProgramadorEsperas* programador);  // nullptr restores the Qt form

class ProgramadorEsperasQt : public IProgramadorEsperas {
public:
    ~ProgramadorEsperasQt() override;
    int Programar(qint64 milisegundos, std::function<void()> alVencer) override;
    void Cancelar(int id) override;

private:
    std::map<int, QTimer*> timers_;
    int ultimo_ = 0;
};

// Time passes only when the test says so. Installs itself for its lifetime.
class ProgramadorEsperasManual : public IProgramadorEsperas {
public:
    ProgramadorEsperasManual();
    ~ProgramadorEsperasManual() override;

    int Programar(qint64 milisegundos, std::function<void()> alVencer) override;
    void Cancelar(int id) override;

    // Moves the clock on and calls back, in order of their due time, every
    // wait that has come due.
    void Avanzar(qint64 milisegundos);

    qint64 ahora() const { return ahora_; }
    int pendientes() const { return static_cast<int>(esperas_.size()); }
    // Milliseconds the pending wait `id` was asked for; -1 when none.
    qint64 duracion(int id) const;
    int ultimoId() const { return ultimo_; }

private:
    struct Espera {
        qint64 vence;
        qint64 duracion;
        std::function<void()> alVencer;
    };
    std::map<int, Espera> esperas_;
    qint64 ahora_ = 0;
    int ultimo_ = 0;
};
