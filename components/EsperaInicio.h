#pragma once
#include <QList>
#include <QString>
#include <functional>

class QSqlDatabase;
class clsConexionBD;

// A database file another program holds (a lock it cannot take) is said and
// waited for no longer than the configured wait, wherever it is met.
//
// Every SQLite connection the manager opens waits for a lock through the
// program's own handler: after kAvisoTrasMs it shows a notice through the
// prompt interface (on top of the active window) naming the file and saying
// that another program holds it, lets the windows repaint while it waits
// (user input aside, so nothing else runs a statement), takes the notice
// down when the wait ends, and gives up after the connection's own wait (its
// command time-out, or the shorter one a window sets while it writes), so
// that the statement fails with the lock message (1222) and its command
// stops with that reason.
//
// While an object of this class lives (a start), the wait is the start's
// configured one instead, for every connection, and the file of a wait given
// up is kept for the start to say. When the object goes, the notice goes,
// and the connections handed to Vigilar get back their own wait.
//
// The notice and the repaint only on the thread of the windows; one object
// at a time is in force (the last one made).
class EsperaInicio {
public:
    explicit EsperaInicio(int segundos);
    ~EsperaInicio();
    EsperaInicio(const EsperaInicio&) = delete;
    EsperaInicio& operator=(const EsperaInicio&) = delete;

    // The configured wait, once the start has read it.
    void FijarEspera(int segundos);
    int EsperaMs() const { return m_esperaMs; }
    // An open connection that lives longer than this object (the main one),
    // after a statement set its own wait again (PRAGMA busy_timeout).
    void Vigilar(clsConexionBD& cn);
    // The file of the last wait given up since the last call; empty when none.
    QString TomarAbandono();

private:
    friend struct EsperaInicioInterno;
    int m_esperaMs;
    QString m_abandono;
    QList<clsConexionBD*> m_vigiladas;
};

// A notice goes up once a wait has lasted this long.
inline constexpr int kAvisoTrasMs = 2000;

// What the manager calls for each SQLite file it opens, and whenever the
// connection's wait changes (clsConexionBD); nothing on another engine.
// `esperaPropiaMs`: the connection's own wait, outside a start.
void VigilarEsperaSqlite(QSqlDatabase& db, const QString& archivo, int esperaPropiaMs);
// The wait, in milliseconds, after which an open SQLite connection's
// statements give up outside a start; -1 when the program's handler is not
// on it (another engine, a connection opened as it lies on disk).
int EsperaSqliteMs(const QSqlDatabase& db);

// Seams for tests: the monotonic clock (milliseconds) and the pause between
// two looks at the lock. nullptr restores the real ones.
namespace EsperaInicioPruebas {
void EstablecerReloj(std::function<qint64()> reloj);
void EstablecerPausa(std::function<void(int ms)> pausa);
}  // namespace EsperaInicioPruebas
