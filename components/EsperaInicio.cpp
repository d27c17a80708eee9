#include "EsperaInicio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <algorithm>
#include <iterator>
#include <sqlite3.h>
#include <utility>
#include <map>
#include <tuple>
#include <vector>

#include "Dialogos.h"
#include "clsConexionBD.h"

namespace {

// How long the handler sleeps between two looks at the lock; the windows
// repaint after each.
constexpr int kPasoMs = 100;

std::function<qint64()>& relojPruebas() {
    static std::function<qint64()> reloj;
    return reloj;
}

std::function<void(int)>& pausaPruebas() {
    static std::function<void(int)> pausa;
    return pausa;
}

qint64 ahoraMs() {
    if (relojPruebas()) return relojPruebas()();
    static const QElapsedTimer reloj = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    return reloj.elapsed();
}

// The pause before the look number `veces`: short at first, as SQLite's own
// handler, so that a lock held for a moment costs a moment.
qint64 pasoDe(int veces) {
    static constexpr int kPrimeros[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    return veces >= 0 && veces < int(std::size(kPrimeros)) ? kPrimeros[veces] : kPasoMs;
}

void pausar(qint64 ms) {
    const int paso = int(std::clamp<qint64>(ms, 1, kPasoMs));
    if (pausaPruebas()) pausaPruebas()(paso);
    else QThread::msleep(ulong(paso));
}

// What a connection's handler knows of its file and its own wait. One per
// file, wait and engine handle, never freed: SQLite may call the handler
// until the handle is closed, and a handle's address is reused by the next
// open, which then finds its own.
struct Vigilada {
    QString archivo;
    int esperaPropiaMs = 0;
    qint64 inicio = 0;
};

Vigilada* vigiladaPara(const QString& archivo, int esperaPropiaMs, const void* manejador) {
    using Clave = std::tuple<QString, int, quintptr>;
    static std::map<Clave, Vigilada*> todas;
    Vigilada*& v = todas[Clave(archivo, esperaPropiaMs, quintptr(manejador))];
    if (!v) v = new Vigilada{archivo, esperaPropiaMs, 0};
    return v;
}

// The handler each open engine handle has now.
std::map<const void*, Vigilada*>& vigiladasActuales() {
    static std::map<const void*, Vigilada*> actuales;
    return actuales;
}

// Waits under way on the windows' thread: one inside another (a repaint
// that ran a statement) neither lets events run again nor says it twice.
int& esperasEnCurso() {
    static int n = 0;
    return n;
}

std::vector<EsperaInicio*>& enVigor() {
    static std::vector<EsperaInicio*> pila;
    return pila;
}

EsperaInicio* actual() { return enVigor().empty() ? nullptr : enVigor().back(); }

bool enHiloDeVentanas() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

sqlite3* manejador(const QSqlDatabase& db) {
    const QVariant h = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// The notice on screen: the file it names, and the number of the last look
// at a lock, so that a removal asked for at one look is dropped at the next.
struct Aviso {
    QString archivo;
    quint64 vuelta = 0;
    bool visible = false;
};
Aviso& aviso() {
    static Aviso a;
    return a;
}

void quitarAviso() {
    if (!aviso().visible) return;
    aviso().visible = false;
    aviso().archivo.clear();
    QuitarAvisoEspera();
}

void mostrarAviso(const QString& archivo, qint64 limiteMs) {
    aviso().visible = true;
    aviso().archivo = archivo;
    MostrarAvisoEspera(QStringLiteral("Otro programa tiene en uso la base de datos \"%1\": el programa no puede "
                                      "leerla mientras tanto.\nSe espera a que la libere, hasta %2 segundos.")
                           .arg(QDir::toNativeSeparators(archivo))
                           .arg((limiteMs + 999) / 1000),
                       QStringLiteral("Atencion"));
}

// The notice goes the first time events run without another look at the
// lock: the statement has its lock then (or failed, and says so itself).
void quitarAvisoAlTerminar() {
    const quint64 vuelta = aviso().vuelta;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [vuelta] {
            if (vuelta == aviso().vuelta) quitarAviso();
        },
        Qt::QueuedConnection);
}

}  // namespace

struct EsperaInicioInterno {
    static void abandonar(EsperaInicio& espera, const QString& archivo) { espera.m_abandono = archivo; }

    // SQLite calls it while another connection holds what a statement needs;
    // `veces` is 0 at the first look of each wait. Non-zero: look again.
    static int alEncontrarOcupado(void* dato, int veces) {
        auto* v = static_cast<Vigilada*>(dato);
        EsperaInicio* espera = actual();
        const qint64 ahora = ahoraMs();
        if (veces == 0) {
            v->inicio = ahora;
            if (aviso().visible && aviso().archivo != v->archivo && esperasEnCurso() == 0) quitarAviso();
        }
        const qint64 pasado = ahora - v->inicio;
        // A start waits as long as its settings say; any other statement
        // its connection's own wait (the command time-out, or the shorter
        // one a window sets while it writes).
        const qint64 limite = espera ? espera->EsperaMs() : v->esperaPropiaMs;
        if (pasado >= limite) {
            if (espera) abandonar(*espera, v->archivo);
            if (esperasEnCurso() == 0) quitarAviso();
            return 0;
        }
        // Another thread has no window to speak through, and a wait inside
        // another one leaves the outer one to speak and repaint.
        if (!enHiloDeVentanas() || esperasEnCurso() > 0) {
            pausar(std::min(pasoDe(veces), limite - pasado));
            return 1;
        }
        ++aviso().vuelta;
        if (pasado >= kAvisoTrasMs && !aviso().visible) mostrarAviso(v->archivo, limite);
        pausar(std::min(pasoDe(veces), limite - pasado));
        // Paint and timers only: no click may run another statement from
        // inside this one.
        ++esperasEnCurso();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        --esperasEnCurso();
        if (aviso().visible) quitarAvisoAlTerminar();
        return 1;
    }
};

EsperaInicio::EsperaInicio(int segundos) : m_esperaMs(qMax(1, segundos) * 1000) { enVigor().push_back(this); }

EsperaInicio::~EsperaInicio() {
    auto& pila = enVigor();
    pila.erase(std::remove(pila.begin(), pila.end(), this), pila.end());
    if (EsperaInicio* fuera = actual()) {
        // The start around this one still watches them.
        fuera->m_vigiladas += m_vigiladas;
        return;
    }
    quitarAviso();
    for (clsConexionBD* cn : std::as_const(m_vigiladas))
        if (cn->BaseDatos().isOpen()) VigilarEsperaSqlite(cn->BaseDatos(), cn->ArchivoSqlite(), cn->EsperaBloqueoMs());
}

void EsperaInicio::FijarEspera(int segundos) { m_esperaMs = qMax(1, segundos) * 1000; }

void EsperaInicio::Vigilar(clsConexionBD& cn) {
    if (!cn.EsSqlite() || !cn.BaseDatos().isOpen()) return;
    VigilarEsperaSqlite(cn.BaseDatos(), cn.ArchivoSqlite(), cn.EsperaBloqueoMs());
    if (!m_vigiladas.contains(&cn)) m_vigiladas.append(&cn);
}

QString EsperaInicio::TomarAbandono() { return std::exchange(m_abandono, QString()); }

void VigilarEsperaSqlite(QSqlDatabase& db, const QString& archivo, int esperaPropiaMs) {
    sqlite3* h = manejador(db);
    if (!h) return;
    Vigilada* v = vigiladaPara(QFileInfo(archivo).absoluteFilePath(), esperaPropiaMs, h);
    sqlite3_busy_handler(h, &EsperaInicioInterno::alEncontrarOcupado, v);
    vigiladasActuales()[h] = v;
}

int EsperaSqliteMs(const QSqlDatabase& db) {
    sqlite3* h = manejador(db);
    if (!h) return -1;
    const auto it = vigiladasActuales().find(h);
    return it == vigiladasActuales().end() ? -1 : it->second->esperaPropiaMs;
}

namespace EsperaInicioPruebas {
void EstablecerReloj(std::function<qint64()> reloj) { relojPruebas() = std::move(reloj); }
void EstablecerPausa(std::function<void(int ms)> pausa) { pausaPruebas() = std::move(pausa); }
}  // namespace EsperaInicioPruebas
