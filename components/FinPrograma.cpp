#include "FinPrograma.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <cstdlib>

namespace {
ManejadorFin g_fin;

struct Desmontaje {
    QMutex mutex;
    QList<std::function<void()>> pasos;
};
// Never destroyed: statics that give their steps must find it at exit.
Desmontaje& desmontaje() {
    static auto* d = new Desmontaje;
    return *d;
}

// The application object runs this as it goes, while Qt's own objects are
// still there; a program that ends through exit() runs it beforehand.
void registrarEnAplicacion() { qAddPostRoutine(DesmontarPrograma); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registrarEnAplicacion)

void TerminarPrograma(int codigo) {
    if (g_fin) {
        g_fin(codigo);
        return;
    }
    DesmontarPrograma();
    QCoreApplication::exit(codigo);
    std::exit(codigo);
}

void EstablecerFinPrograma(ManejadorFin manejador) { g_fin = std::move(manejador); }

ManejadorFin FinProgramaActual() { return g_fin; }

void AlTerminarPrograma(std::function<void()> paso) {
    Desmontaje& d = desmontaje();
    QMutexLocker bloqueo(&d.mutex);
    d.pasos.append(std::move(paso));
}

void DesmontarPrograma() {
    Desmontaje& d = desmontaje();
    for (;;) {
        std::function<void()> paso;
        {
            QMutexLocker bloqueo(&d.mutex);
            if (d.pasos.isEmpty()) return;
            paso = d.pasos.takeLast();
        }
        paso();
    }
}

CapturaFin::CapturaFin() {
    EstablecerFinPrograma([this](int codigo) {
        ++veces;
        throw FinDelPrograma{codigo};
    });
}

CapturaFin::~CapturaFin() { EstablecerFinPrograma(nullptr); }
