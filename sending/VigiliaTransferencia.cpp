#include "VigiliaTransferencia.h"

#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace {

constexpr int kLimitePorDefecto = 30000;

int& limite() {
    static int ms = kLimitePorDefecto;
    return ms;
}

std::mutex& cerrojoTramo() {
    static std::mutex m;
    return m;
}

VigiliaTransferencia::Tramo& ultimoTramo() {
    static VigiliaTransferencia::Tramo t;
    return t;
}

QPointer<QAbstractButton>& boton() {
    static QPointer<QAbstractButton> b;
    return b;
}

bool esEntrada(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The modal window on top; none without widgets (a command-line run).
QWidget* modalActivo() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeModalWidget() : nullptr;
}

// While a transfer runs the user reaches only its cancel button, and a
// question the transfer itself asks: while it asks, the modal box on top that
// was not there when the transfer started. A modal window that merely comes
// on top (the console, once the window that asked is gone) takes nothing.
class SoloCancelar : public QObject {
public:
    SoloCancelar(QAbstractButton* cancelar, const VigiliaTransferencia& vigilia)
        : m_cancelar(cancelar), m_vigilia(vigilia), m_modal(modalActivo()) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (!esEntrada(e->type())) return false;
        QWidget* modal = modalActivo();
        const bool pregunta = m_vigilia.Preguntando() && modal && modal != m_modal;
        // A window's events reach its widgets, which are filtered one by one;
        // a shortcut would run a command of its own.
        if (!objeto->isWidgetType()) return e->type() == QEvent::Shortcut && !pregunta;
        auto* w = static_cast<QWidget*>(objeto);
        if (m_cancelar && (w == m_cancelar || m_cancelar->isAncestorOf(w))) return false;
        if (pregunta && w->window() == modal) return false;
        return true;
    }

private:
    QPointer<QAbstractButton> m_cancelar;
    const VigiliaTransferencia& m_vigilia;
    QPointer<QWidget> m_modal;
};

curl_socket_t alAbrirSocket(void* datos, curlsocktype, curl_sockaddr* direccion) {
    const curl_socket_t s = ::socket(direccion->family, direccion->socktype, direccion->protocol);
    if (s != CURL_SOCKET_BAD) static_cast<VigiliaTransferencia*>(datos)->RegistrarSocket(s);
    return s;
}

int alCerrarSocket(void* datos, curl_socket_t s) { return static_cast<VigiliaTransferencia*>(datos)->CerrarSocket(s); }

int alProgresar(void* datos, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<VigiliaTransferencia*>(datos)->Abandonar() ? 1 : 0;
}

}  // namespace

void VigiliaTransferencia::EstablecerLimiteSilencio(int ms) { limite() = ms > 0 ? ms : kLimitePorDefecto; }
int VigiliaTransferencia::LimiteSilencio() { return limite(); }
void VigiliaTransferencia::FijarBotonCancelar(QAbstractButton* b) { boton() = b; }
QAbstractButton* VigiliaTransferencia::BotonCancelar() { return boton(); }

qint64 VigiliaTransferencia::ahora() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

VigiliaTransferencia::VigiliaTransferencia() : m_ultima(ahora()), m_limite(LimiteSilencio()) {}

namespace {
QString segundosDichos(qint64 ms) {
    const qint64 segundos = std::max<qint64>(1, (ms + 500) / 1000);
    return segundos == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(segundos);
}
}  // namespace

QString VigiliaTransferencia::LimiteDicho() const { return segundosDichos(m_limite); }

qint64 VigiliaTransferencia::Esperado() const {
    const qint64 esperado = m_esperado.load();
    return esperado >= 0 ? esperado : ahora() - m_ultima.load();
}

QString TextoServidorCallado(const QString& quien, const QString& cuando, qint64 msEsperados) {
    return QStringLiteral("El servidor %1 dejó de responder%2 y se dejó de esperar tras %3 sin respuesta")
        .arg(quien, cuando.isEmpty() ? QString() : QLatin1Char(' ') + cuando, segundosDichos(msEsperados));
}

QString VigiliaTransferencia::Dicho(qint64 ms) {
    if (ms >= 60000 && ms % 60000 == 0)
        return ms == 60000 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(ms / 60000);
    return segundosDichos(ms);
}

void VigiliaTransferencia::Actividad() { m_ultima = ahora(); }

void VigiliaTransferencia::actividadDeSockets() {
    // The library tells only whole lines; the kernel knows every byte.
    std::lock_guard<std::mutex> cerrojo(m_sockets);
    const qint64 t = ahora();
    for (const qintptr s : m_abiertos) {
        tcp_info info{};
        socklen_t largo = sizeof info;
        if (::getsockopt(static_cast<int>(s), IPPROTO_TCP, TCP_INFO, &info, &largo) != 0) continue;
        // Before the connection is made its times mean nothing.
        if (info.tcpi_state == TCP_SYN_SENT || info.tcpi_state == TCP_CLOSE) continue;
        const qint64 hace = std::min(info.tcpi_last_data_recv, info.tcpi_last_data_sent);
        if (t - hace > m_ultima.load()) m_ultima = t - hace;
    }
}

VigiliaTransferencia::Pregunta::Pregunta(VigiliaTransferencia* vigilia) : m_vigilia(vigilia) {
    if (m_vigilia) ++m_vigilia->m_preguntas;
}

VigiliaTransferencia::Pregunta::~Pregunta() {
    if (!m_vigilia) return;
    m_vigilia->Actividad();
    --m_vigilia->m_preguntas;
}

bool VigiliaTransferencia::Abandonar() {
    if (m_fin.load() != static_cast<int>(Fin::Ninguno)) return true;
    // The user is answering the transfer's question: the server is not awaited.
    if (Preguntando()) {
        Actividad();
        return false;
    }
    // Until the transfer asks a server for a connection the wait is this
    // machine's own (the thread getting to run, the library setting up): no
    // server can be silent yet, however busy the machine is.
    if (!m_conexionPedida.load()) {
        Actividad();
        return false;
    }
    if (ahora() - m_ultima.load() <= m_limite) return false;
    actividadDeSockets();
    const qint64 callado = ahora() - m_ultima.load();
    if (callado <= m_limite) return false;
    int ninguno = static_cast<int>(Fin::Ninguno);
    if (m_fin.compare_exchange_strong(ninguno, static_cast<int>(Fin::Silencio))) {
        m_silencioDesde = m_ultima.load();
        m_esperado = callado;
    }
    return true;
}

void VigiliaTransferencia::Reiniciar() {
    m_fin = static_cast<int>(Fin::Ninguno);
    m_esperado = -1;
    m_silencioDesde = -1;
    Actividad();
}

void VigiliaTransferencia::Cancelar() {
    int ninguno = static_cast<int>(Fin::Ninguno);
    m_fin.compare_exchange_strong(ninguno, static_cast<int>(Fin::Cancelado));
    cortar();
}

void VigiliaTransferencia::AtarCurl(void* curl, bool sockets) {
    CURL* c = static_cast<CURL*>(curl);
    if (sockets) {
        curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, alAbrirSocket);
        curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, alCerrarSocket);
        curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
    }
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, alProgresar);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
}

void VigiliaTransferencia::RegistrarSocket(qintptr socket) {
    std::lock_guard<std::mutex> cerrojo(m_sockets);
    m_abiertos.insert(socket);
    // The server's silence counts from the first connection asked of it.
    if (!m_conexionPedida.exchange(true)) Actividad();
    // A transfer already given up does not start a new connection.
    if (m_fin.load() != static_cast<int>(Fin::Ninguno)) ::shutdown(static_cast<int>(socket), SHUT_RDWR);
}

int VigiliaTransferencia::CerrarSocket(qintptr socket) {
    std::lock_guard<std::mutex> cerrojo(m_sockets);
    m_abiertos.erase(socket);
    // The library's error for a connection lost mid-handshake names no step;
    // the kernel still knows whether the other end closed (FIN) or reset it.
    tcp_info info{};
    socklen_t largo = sizeof info;
    if (m_fin.load() == static_cast<int>(Fin::Ninguno) &&
        ::getsockopt(static_cast<int>(socket), IPPROTO_TCP, TCP_INFO, &info, &largo) == 0 &&
        (info.tcpi_state == TCP_CLOSE_WAIT || info.tcpi_state == TCP_CLOSE))
        m_servidorCerro = true;
    return ::close(static_cast<int>(socket));
}

void VigiliaTransferencia::cortar() {
    // A shutdown wakes whatever waits on the connection; the library closes
    // the socket itself, under the same lock, so no number is reused meanwhile.
    std::lock_guard<std::mutex> cerrojo(m_sockets);
    for (const qintptr s : m_abiertos) ::shutdown(static_cast<int>(s), SHUT_RDWR);
}

VigiliaTransferencia::Tramo VigiliaTransferencia::UltimaTransferencia() {
    std::lock_guard<std::mutex> cerrojo(cerrojoTramo());
    return ultimoTramo();
}

void VigiliaTransferencia::Ejecutar(const std::function<void()>& transferencia) {
    const qint64 inicio = ahora();
    Actividad();
    QThread* hilo = QThread::create(transferencia);
    QEventLoop espera;
    QObject::connect(hilo, &QThread::finished, &espera, &QEventLoop::quit);
    QTimer reloj;
    reloj.setInterval(50);
    // Only the transfer's own question stops the count (Abandonar): any other
    // window on top, modal or not, leaves the server bound to the limit.
    QObject::connect(&reloj, &QTimer::timeout, &espera, [this] {
        if (Abandonar()) cortar();
    });
    QPointer<QAbstractButton> cancelar = BotonCancelar();
    QMetaObject::Connection alCancelar;
    if (cancelar) alCancelar = QObject::connect(cancelar, &QAbstractButton::clicked, &espera, [this] { Cancelar(); });
    SoloCancelar filtro(cancelar, *this);
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(&filtro);
    // A click the user made while the window was busy counts before anything goes out.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (Motivo() == Fin::Ninguno) {
        hilo->start();
        reloj.start();
        if (!hilo->isFinished()) espera.exec();
    }
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&filtro);
    QObject::disconnect(alCancelar);
    hilo->wait();
    delete hilo;
    std::lock_guard<std::mutex> cerrojo(cerrojoTramo());
    ultimoTramo() = Tramo{inicio, ahora(), m_silencioDesde.load()};
}
