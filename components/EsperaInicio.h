#pragma once
#include <QList>
#include <QString>
#include <functional>

class QSqlDatabase;
class clsConexionBD;

// A start that finds a database file held by another program (a lock it
// cannot take) says so and waits no longer than the configured wait.
//
// While an object of this class lives, every SQLite file opened meanwhile
// (the upgrade's own connections included), and every connection handed to
// Vigilar, waits for a lock through the program's own handler: after
// kAvisoTrasMs it shows a notice through the prompt interface naming the
// file and saying that another program holds it, lets the windows repaint
// while it waits (user input aside, so nothing else runs a statement), takes
// the notice down when the wait ends, and gives up after the configured
// wait, so that the statement fails with the lock message (1222) as every
// later statement does. When the object goes, the notice goes, and the
// connections handed to Vigilar get back their own wait (their command
// time-out); a connection opened meanwhile that stays open keeps the
// handler, which then waits its own time-out without a word, as before.
//
// Only on the thread of the windows; one object at a time is in force (the
// last one made).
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

// What the open calls for each SQLite file it opens (clsConexionBD); does
// nothing unless a start is in force. `esperaPropiaMs`: the connection's own
// wait, which the handler keeps once the start is over.
void VigilarEsperaSqlite(QSqlDatabase& db, const QString& archivo, int esperaPropiaMs);

// Seams for tests: the monotonic clock (milliseconds) and the pause between
// two looks at the lock. nullptr restores the real ones.
namespace EsperaInicioPruebas {
void EstablecerReloj(std::function<qint64()> reloj);
void EstablecerPausa(std::function<void(int ms)> pausa);
}  // namespace EsperaInicioPruebas
