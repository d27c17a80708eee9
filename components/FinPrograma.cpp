#include "FinPrograma.h"

#include <QApplication>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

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

QCoreApplication* g_aplicacion = nullptr;
bool g_finalizando = false;

// By class name: this layer does not link the browser engine.
bool esNavegador(const QObject* o) { return o->inherits("QWebEngineView"); }
bool esPagina(const QObject* o) { return o->inherits("QWebEnginePage"); }

// Every window that holds a browser, shown or hidden (a closed viewer still
// waiting for its deletion, the shared send window), is closed, and each of
// its browsers deleted, the pages before them, so that no page is still
// drawing when the engine's profile or the application goes. The windows
// themselves are left alone: a window may live on its opener's stack, which
// the end never unwinds, and only the browsers the windows made (always on
// the heap, as children) are the engine's. Deletions waiting for an event
// loop are run here: an event loop that has ended, or an outer one that will
// never get control back, would never run them.
void cerrarNavegadores() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QList<QPointer<QWidget>> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QList<QObject*> hijos = w->findChildren<QObject*>();
        if (std::any_of(hijos.cbegin(), hijos.cend(), esNavegador)) ventanas << w;
    }
    for (const QPointer<QWidget>& v : std::as_const(ventanas))
        if (v) v->close();
    // A window that goes as it closes goes whole, before any browser of it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& v : std::as_const(ventanas)) {
        if (!v) continue;
        QList<QPointer<QObject>> paginas, navegadores;
        for (QObject* o : v->findChildren<QObject*>()) {
            if (esPagina(o)) paginas << o;
            else if (esNavegador(o)) navegadores << o;
        }
        for (const QPointer<QObject>& p : std::as_const(paginas)) delete p.data();
        for (const QPointer<QObject>& n : std::as_const(navegadores)) delete n.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    FinalizarPrograma(codigo);
    // Only when the application was not the program's to take down.
    if (QCoreApplication::instance()) QCoreApplication::exit(codigo);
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

void AdoptarAplicacion(QCoreApplication* aplicacion) { g_aplicacion = aplicacion; }

int FinalizarPrograma(int codigo) {
    // A window's close handler that ends the program finds the end under way.
    if (g_finalizando) return codigo;
    g_finalizando = true;
    cerrarNavegadores();
    DesmontarPrograma();
    // The engine's own end runs in the application's destructor; after it
    // no thread of the engine is left to outlive the process's statics.
    delete std::exchange(g_aplicacion, nullptr);
    g_finalizando = false;
    return codigo;
}

CapturaFin::CapturaFin() {
    EstablecerFinPrograma([this](int codigo) {
        ++veces;
        throw FinDelPrograma{codigo};
    });
}

CapturaFin::~CapturaFin() { EstablecerFinPrograma(nullptr); }
