#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>

class QAbstractButton;

// A transfer to a server that may go silent. Any byte that moves, either
// way, is a sign of life: the network side tells what it sees (Actividad),
// and the connections the transfer registered are asked when their last
// byte went or came, so a server trickling a line byte by byte is not
// silent. The transfer is given up after LimiteSilencio() milliseconds
// without one, counted from the first connection it asks for (before that
// only this machine is at work), or when the user presses the waiting
// frame's "Cancelar". The
// connections the transfer registered are then cut, so a wait inside the
// network library ends at once.
//
// Ejecutar runs the transfer off the window thread: the window repaints and
// its timers run, but only the cancel button takes clicks and keys, and a
// question the transfer itself asks (Pregunta). Whatever other window comes
// on top meanwhile (the window that asked closed, a notice), the server is
// still waited for no longer than the limit.
class VigiliaTransferencia {
public:
    enum class Fin { Ninguno, Silencio, Cancelado };

    // How long a server may stay silent, in milliseconds (30 000); tests
    // shrink it. 0 or less puts the default back.
    static void EstablecerLimiteSilencio(int ms);
    static int LimiteSilencio();
    // The button that cancels the transfers run while it is set (the send
    // window's waiting frame sets its "Cancelar"); nullptr: none.
    static void FijarBotonCancelar(QAbstractButton* boton);
    static QAbstractButton* BotonCancelar();

    // A question the transfer asks the user, for as long as it lives (any
    // thread): the user is awaited, not the server, so no silence is counted,
    // and the box on top takes input. Silence counts anew from its end.
    class Pregunta {
    public:
        explicit Pregunta(VigiliaTransferencia* vigilia);
        ~Pregunta();
        Pregunta(const Pregunta&) = delete;
        Pregunta& operator=(const Pregunta&) = delete;

    private:
        VigiliaTransferencia* m_vigilia;
    };
    // The transfer is asking the user now.
    bool Preguntando() const { return m_preguntas.load() > 0; }

    VigiliaTransferencia();
    VigiliaTransferencia(const VigiliaTransferencia&) = delete;
    VigiliaTransferencia& operator=(const VigiliaTransferencia&) = delete;

    // A byte moved (any thread); also what a new request of the same
    // transfer says before it starts.
    void Actividad();
    // Whether the transfer is to be given up: cancelled, or silent past the limit.
    bool Abandonar();
    Fin Motivo() const { return static_cast<Fin>(m_fin.load()); }
    void Cancelar();
    // Cuts the registered connections without giving the transfer up: a
    // library that would politely wait for a goodbye from a server that
    // outran the transfer's cap does not wait again.
    void CortarConexiones() { cortar(); }
    // Watches anew: neither silent nor cancelled (a client between requests).
    void Reiniciar();
    // The limit this transfer keeps, in milliseconds.
    int Limite() const { return m_limite; }
    // That limit as said to the user: "30 segundos", "1 segundo".
    QString LimiteDicho() const;
    // How long the server had been silent when the transfer was given up for
    // it, in milliseconds; while it is not, how long it has been silent now.
    qint64 Esperado() const;
    // A time as said to the user: whole minutes as "5 minutos", any other as
    // seconds ("30 segundos", "1 segundo").
    static QString Dicho(qint64 ms);

    // Ties a libcurl easy handle to this transfer: its progress callback
    // gives it up, and (with `sockets`) its sockets are cut when it is given up.
    void AtarCurl(void* curl, bool sockets = true);
    // The sockets AtarCurl's callbacks open and close.
    void RegistrarSocket(qintptr socket);
    int CerrarSocket(qintptr socket);
    // A connection of the transfer was ended by the server (closed or reset)
    // before the library closed it, and not by the vigil's own cut.
    bool ServidorCerro() const { return m_servidorCerro.load(); }

    // Runs `transferencia` off the window thread and returns when it ends. A
    // click on "Cancelar" already waiting is taken first, and a transfer
    // cancelled before it starts does not start.
    void Ejecutar(const std::function<void()>& transferencia);

    // The last transfer Ejecutar ran, on the steady clock (milliseconds): when
    // it started and ended and, if it was given up for silence, when that
    // silence began. What a transfer waited is read here, not off a wall
    // clock that also counts a busy machine's delays around it.
    struct Tramo {
        qint64 inicio = -1;
        qint64 fin = -1;
        qint64 silencioDesde = -1;
    };
    static Tramo UltimaTransferencia();

private:
    void cortar();
    // The latest byte the registered connections sent or received.
    void actividadDeSockets();
    static qint64 ahora();

    std::atomic<qint64> m_ultima;
    std::atomic<qint64> m_esperado{-1};
    std::atomic<qint64> m_silencioDesde{-1};
    std::atomic<int> m_fin{0};
    std::atomic<int> m_preguntas{0};
    std::atomic<bool> m_servidorCerro{false};
    // A connection was asked for (AtarCurl's sockets): silence counts from then.
    std::atomic<bool> m_conexionPedida{false};
    const int m_limite;
    std::mutex m_sockets;
    std::set<qintptr> m_abiertos;
};

// A server given up for its silence, said alike by every transfer (mail and
// files): "El servidor <quien> dejó de responder <cuando> y se dejó de
// esperar tras <N segundos> sin respuesta", with the time actually waited.
// `quien` names the server ("FTP files.example.com"); `cuando` says at which
// step ("al conectar"), or is empty.
QString TextoServidorCallado(const QString& quien, const QString& cuando, qint64 msEsperados);
