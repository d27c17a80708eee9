#include "FinPrograma.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {
ManejadorFin g_fin;
}

void TerminarPrograma(int codigo) {
    if (g_fin) {
        g_fin(codigo);
        return;
    }
    QCoreApplication::exit(codigo);
    std::exit(codigo);
}

void EstablecerFinPrograma(ManejadorFin manejador) { g_fin = std::move(manejador); }

ManejadorFin FinProgramaActual() { return g_fin; }

CapturaFin::CapturaFin() {
    EstablecerFinPrograma([this](int codigo) {
        ++veces;
        throw FinDelPrograma{codigo};
    });
}

CapturaFin::~CapturaFin() { EstablecerFinPrograma(nullptr); }
