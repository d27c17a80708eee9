#pragma once
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "ErrorInfo.h"

class clsConexionBD;

// While it lives, the connection's statements wait at most `milisegundos`
// for a lock another connection holds, then fail with the lock time-out
// (1222, the same message on every engine); afterwards the connection's own
// wait is back (its CommandTimeout, as every connection opens with). A window
// that writes on a person's command holds one, so it never freezes for long.
class EsperaBloqueo {
public:
    EsperaBloqueo(clsConexionBD& cn, int milisegundos);
    ~EsperaBloqueo();
    EsperaBloqueo(const EsperaBloqueo&) = delete;
    EsperaBloqueo& operator=(const EsperaBloqueo&) = delete;

private:
    clsConexionBD& m_cn;
};

// One command a person started ("Cierre X ", a window's "Guardar"), held for
// as long as it runs. A database another program holds is waited for once:
// the first statement that gives up at the wait stops the command, every
// later statement of it fails at once with the same lock (nothing is written
// from then on), and whatever the command would still show (a setting's
// error box, "no es válido" of a lookup that failed, a question) is not
// shown. When the command ends, one message says the lock and the command,
// and whether anything had been written before it. Nested commands join the
// outer one, which speaks.
class ComandoBD {
public:
    // What a command follows. `CierreDeVentana`: the close of a window and
    // what the close brings (its last values stored, the page made again
    // for what it saved). When the last command that ended on the
    // connection was stopped by a held database, the person heard it then
    // and has only closed the window: this one waits no more (a database
    // still held stops it at once) and says nothing of its own.
    enum class Sigue { Nada, CierreDeVentana };
    ComandoBD(clsConexionBD& cn, const QString& nombre, Sigue sigue = Sigue::Nada);
    ~ComandoBD();
    ComandoBD(const ComandoBD&) = delete;
    ComandoBD& operator=(const ComandoBD&) = delete;

    // A statement of the command gave up on a held database: the command
    // opens no window and asks nothing more.
    bool Detenido() const;
    // The message the command ends with when it was stopped.
    QString TextoDetenido() const;
    // A command that can be run again at once (a window's load): stopped,
    // its one message offers "Reintentar" and "Cancelar" instead of
    // "Aceptar". Once the command has ended, `*reintentar` tells whether the
    // person asked for it again; false when it was not stopped or an outer
    // command speaks for it.
    void OfrecerReintento(bool* reintentar) { m_reintentar = reintentar; }
    // See AnotarGrabado below.
    void AnotarGrabado(const QString& queQuedo, const QString& queFalta) const;

private:
    class Silencio;
    clsConexionBD& m_cn;
    QString m_nombre;
    quint64 m_escriturasAlEmpezar = 0;
    bool* m_reintentar = nullptr;
    bool m_callado = false;  // follows a stop already said
    std::unique_ptr<Silencio> m_silencio;  // only the outermost command's
    std::unique_ptr<EsperaBloqueo> m_sinEspera;
};

// What a save of the command under way on `cn` left standing, once
// committed (`queQuedo`: what is stored, named as the person knows it) and
// what the command has still to do and how the person gets it done
// (`queFalta`): a stop from then on says both, never that nothing was
// stored. Every save that stood is named, once each; what is left is the
// last one said (each step knows what follows it). Any routine may tell it:
// a nested command tells the one that speaks; with no command under way it
// does nothing.
void AnotarGrabado(const clsConexionBD& cn, const QString& queQuedo, const QString& queFalta);

// One thing a command had still to do when a held database stopped it, and
// how the person gets it done once the database is free.
struct Pendiente {
    QString que;   // "la impresión"
    QString como;  // "imprima con \"Imprimir\""
};
// The `queFalta` of AnotarGrabado for what is left: "No se hizo lo que
// seguía (a, b y c): cuando el otro programa libere la base de datos, x, y y
// z.", what was not done and how to do it named together, in one order.
// Empty when nothing is left.
QString TextoQueFalta(const QList<Pendiente>& pendientes);

// What a command stopped by a held database says: the file (empty: "la base
// de datos"), the command, whether something had been written before the
// wait (or, when the command said it, what stands and what is left to do),
// and the lock's own words.
QString TextoComandoDetenido(const QString& archivo, const QString& orden, bool escrito, const ErrorInfo& causa,
                             const QString& queQuedo = {}, const QString& queFalta = {});

// The command under way on `cn` gave up on a held database: it goes no
// further (its one message is said when it ends).
bool ComandoDetenido(const clsConexionBD& cn);

// What the connection manager (and a reader that runs its own query on the
// connection's engine handle, as the report's rows do) tells and asks of the
// command under way on a connection.
namespace ComandoEnCurso {
// A statement gave up waiting for a lock: while a command is under way on
// the connection, the first such error stops it.
void AnotarBloqueo(const clsConexionBD& cn, const ErrorInfo& error);
// The lock the command under way gave up on; nullopt while none (or no command).
std::optional<ErrorInfo> Bloqueo(const clsConexionBD& cn);
// A write that stays (a transaction committed, a statement outside one that
// changed rows).
void AnotarEscritura(const clsConexionBD& cn);
// The connection goes: nothing of its commands is kept for another made
// later at the same address.
void Olvidar(const clsConexionBD& cn);
}  // namespace ComandoEnCurso
