#include "EsperaBloqueo.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <utility>
#include <atomic>

#include "DialectoSQL.h"
#include "Dialogos.h"
#include "clsConexionBD.h"

EsperaBloqueo::EsperaBloqueo(clsConexionBD& cn, int milisegundos) : m_cn(cn) { m_cn.FijarEsperaBloqueo(milisegundos); }

// A negative wait gives back the connection's own, the command time-out.
EsperaBloqueo::~EsperaBloqueo() { m_cn.FijarEsperaBloqueo(-1); }

namespace {

// The commands under way, by connection. Statements of other threads ask
// too (their connections are never in a command): they only look at the
// count while it is zero.
struct EnCurso {
    int niveles = 0;
    std::optional<ErrorInfo> bloqueo;
    quint64 escrituras = 0;
    // What the command's save left standing, and what it had still to do.
    QStringList quedo, falta;
};
struct Registro {
    QMutex mutex;
    QHash<const clsConexionBD*, EnCurso> comandos;
    // The connections whose last outermost command ended stopped.
    QHash<const clsConexionBD*, bool> ultimoDetenido;
    std::atomic<int> activos{0};
};
Registro& registro() {
    static auto* r = new Registro;
    return *r;
}

void entrar(const clsConexionBD& cn) {
    Registro& r = registro();
    QMutexLocker bloqueo(&r.mutex);
    EnCurso& e = r.comandos[&cn];
    if (e.niveles++ == 0) r.activos.fetch_add(1);
}

void salir(const clsConexionBD& cn) {
    Registro& r = registro();
    QMutexLocker bloqueo(&r.mutex);
    const auto it = r.comandos.find(&cn);
    if (it == r.comandos.end()) return;
    if (--it->niveles > 0) return;
    r.ultimoDetenido[&cn] = it->bloqueo.has_value();
    r.comandos.erase(it);
    r.activos.fetch_sub(1);
}

bool ultimoDetenido(const clsConexionBD& cn) {
    Registro& r = registro();
    QMutexLocker bloqueo(&r.mutex);
    return r.ultimoDetenido.value(&cn, false);
}

template <typename F>
auto conComando(const clsConexionBD& cn, F&& f) -> decltype(f(std::declval<EnCurso&>())) {
    using R = decltype(f(std::declval<EnCurso&>()));
    Registro& r = registro();
    if (r.activos.load() == 0) return R();
    QMutexLocker bloqueo(&r.mutex);
    const auto it = r.comandos.find(&cn);
    if (it == r.comandos.end()) return R();
    return f(*it);
}

}  // namespace

namespace ComandoEnCurso {
void AnotarBloqueo(const clsConexionBD& cn, const ErrorInfo& error) {
    conComando(cn, [&](EnCurso& e) {
        if (!e.bloqueo) e.bloqueo = error;
    });
}
std::optional<ErrorInfo> Bloqueo(const clsConexionBD& cn) {
    return conComando(cn, [](EnCurso& e) { return e.bloqueo; });
}
void AnotarEscritura(const clsConexionBD& cn) {
    conComando(cn, [](EnCurso& e) { ++e.escrituras; });
}
void Olvidar(const clsConexionBD& cn) {
    Registro& r = registro();
    QMutexLocker bloqueo(&r.mutex);
    r.ultimoDetenido.remove(&cn);
}
}  // namespace ComandoEnCurso

bool ComandoDetenido(const clsConexionBD& cn) { return ComandoEnCurso::Bloqueo(cn).has_value(); }

namespace {
quint64 escrituras(const clsConexionBD& cn) {
    return conComando(cn, [](EnCurso& e) { return e.escrituras; });
}
bool enComando(const clsConexionBD& cn) {
    return conComando(cn, [](EnCurso&) { return true; });
}
}  // namespace

// The prompt interface while a command runs: everything goes through as it
// is until the command is stopped by a held database; from then on its
// prompts were all brought about by reads that failed, and are not shown.
// A question is answered with its way out (Cancel, No, Abort, never Retry
// nor Ignore, which would only meet the same lock again).
class ComandoBD::Silencio : public IDialogos {
public:
    Silencio(IDialogos& anterior, const clsConexionBD& cn) : m_anterior(anterior), m_cn(cn) {
        EstablecerDialogos(this);
    }
    ~Silencio() override { EstablecerDialogos(&m_anterior); }
    IDialogos& Anterior() { return m_anterior; }

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        if (!callado()) return m_anterior.MsgBox(texto, estilo, titulo);
        const QList<int> posibles = vb::respuestasDe(estilo);
        for (int salida : {vb::vbCancel, vb::vbNo, vb::vbAbort, vb::vbOK})
            if (posibles.contains(salida)) return salida;
        return vb::vbCancel;
    }
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& porDefecto) override {
        if (callado()) return std::nullopt;
        return m_anterior.InputBox(texto, titulo, porDefecto);
    }
    QString ElegirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta,
                          bool paraGuardar) override {
        if (callado()) return {};
        return m_anterior.ElegirArchivo(titulo, filtro, carpeta, paraGuardar);
    }
    QString ElegirCarpeta(const QString& titulo) override {
        if (callado()) return {};
        return m_anterior.ElegirCarpeta(titulo);
    }
    QStringList ElegirArchivos(const QString& titulo, const QString& filtro, const QString& carpeta) override {
        if (callado()) return {};
        return m_anterior.ElegirArchivos(titulo, filtro, carpeta);
    }
    void MostrarAviso(const QString& texto, const QString& titulo) override { m_anterior.MostrarAviso(texto, titulo); }
    void QuitarAviso() override { m_anterior.QuitarAviso(); }

private:
    bool callado() const { return ComandoDetenido(m_cn); }
    IDialogos& m_anterior;
    const clsConexionBD& m_cn;
};

ComandoBD::ComandoBD(clsConexionBD& cn, const QString& nombre, Sigue sigue) : m_cn(cn), m_nombre(nombre.trimmed()) {
    if (!enComando(m_cn)) {
        // The close after a stop the person heard: one wait and one box were
        // theirs; a database still held stops this one at its first statement.
        if (sigue == Sigue::CierreDeVentana && ultimoDetenido(m_cn)) {
            m_callado = true;
            m_sinEspera = std::make_unique<EsperaBloqueo>(m_cn, 0);
        }
        m_silencio = std::make_unique<Silencio>(Dialogos(), m_cn);
    }
    entrar(m_cn);
    m_escriturasAlEmpezar = escrituras(m_cn);
}

ComandoBD::~ComandoBD() {
    const bool hablar = m_silencio && Detenido() && !m_callado;
    const QString texto = hablar ? TextoDetenido() : QString();
    m_silencio.reset();
    m_sinEspera.reset();
    salir(m_cn);
    if (m_reintentar) *m_reintentar = false;
    if (!hablar) return;
    const int respuesta =
        Dialogos().MsgBox(texto, (m_reintentar ? vb::vbRetryCancel : vb::vbOKOnly) | vb::vbCritical, m_nombre);
    if (m_reintentar) *m_reintentar = respuesta == vb::vbRetry;
}

bool ComandoBD::Detenido() const { return ComandoDetenido(m_cn); }

void ComandoBD::AnotarGrabado(const QString& queQuedo, const QString& queFalta) const {
    ::AnotarGrabado(m_cn, queQuedo, queFalta);
}

void AnotarGrabado(const clsConexionBD& cn, const QString& queQuedo, const QString& queFalta) {
    conComando(cn, [&](EnCurso& e) {
        if (!queQuedo.trimmed().isEmpty()) e.quedo << queQuedo.trimmed();
        if (!queFalta.trimmed().isEmpty()) e.falta = QStringList{queFalta.trimmed()};
    });
}

QString TextoQueFalta(const QList<Pendiente>& pendientes) {
    if (pendientes.isEmpty()) return {};
    QStringList que, como;
    for (const Pendiente& p : pendientes) {
        que << p.que;
        como << p.como;
    }
    // "a, b y c".
    const auto enumerar = [](const QStringList& l) {
        return l.size() < 2 ? l.join(QString())
                            : l.mid(0, l.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + l.last();
    };
    return QStringLiteral("No se hizo lo que seguía (") + enumerar(que) +
           QStringLiteral("): cuando el otro programa libere la base de datos, ") + enumerar(como) + QLatin1Char('.');
}

QString ComandoBD::TextoDetenido() const {
    const auto [quedo, falta] = conComando(m_cn, [](EnCurso& e) { return std::pair{e.quedo, e.falta}; });
    // Said once each, in the order the saves stood.
    const auto unaVez = [](const QStringList& l) {
        QStringList r;
        for (const QString& t : l)
            if (!t.isEmpty() && !r.contains(t)) r << t;
        return r.join(QLatin1Char(' '));
    };
    return TextoComandoDetenido(m_cn.ArchivoSqlite(), m_nombre, escrituras(m_cn) != m_escriturasAlEmpezar,
                                ComandoEnCurso::Bloqueo(m_cn).value_or(ErrorInfo{}), unaVez(quedo), unaVez(falta));
}

QString TextoComandoDetenido(const QString& archivo, const QString& orden, bool escrito, const ErrorInfo& causa,
                             const QString& queQuedo, const QString& queFalta) {
    const QString base = archivo.isEmpty()
                             ? QStringLiteral("la base de datos")
                             : QStringLiteral("la base de datos \"%1\"").arg(QDir::toNativeSeparators(archivo));
    const QString detenido =
        QStringLiteral("Otro programa tiene en uso %1 y no la liberó dentro del tiempo de espera: \"%2\" se detuvo.")
            .arg(base, orden.trimmed());
    // A save that stood is named, with what is left: "try again" would
    // have the person store it twice.
    if (!queQuedo.isEmpty())
        return detenido + QLatin1Char(' ') + queQuedo + QStringLiteral("\r\n") + causa.descripcion.trimmed() +
               QStringLiteral("\r\n") + queFalta;
    return (detenido + QLatin1Char(' ') +
            (escrito ? QStringLiteral("Lo que ya se había grabado antes de la espera quedó grabado; lo demás "
                                      "no se hizo.")
                     : QStringLiteral("No se grabó nada.")))
               .trimmed() +
           QStringLiteral("\r\n") + causa.descripcion.trimmed() + QStringLiteral("\r\n") +
           QStringLiteral("Intente nuevamente cuando el otro programa la libere.");
}
