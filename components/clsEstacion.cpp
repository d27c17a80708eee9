#include "clsEstacion.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {
clsEstacion::Abridor& abridor() {
    static clsEstacion::Abridor a;
    return a;
}

QString& claveInyectada() {
    static QString c;
    return c;
}

QString& nombreInyectado() {
    static QString n;
    return n;
}

// The start of a process in clock ticks since boot (the 22nd field of its
// stat line; the name in parentheses may hold blanks and parentheses).
std::optional<qulonglong> inicioProceso(const QString& pid) {
    QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray linea = f.readAll();
    const qsizetype cierre = linea.lastIndexOf(')');
    if (cierre < 0) return std::nullopt;
    const QList<QByteArray> campos = linea.mid(cierre + 1).simplified().split(' ');
    // After the name come the fields from the third on.
    if (campos.size() < 20) return std::nullopt;
    bool ok = false;
    const qulonglong inicio = campos[19].toULongLong(&ok);
    return ok ? std::optional<qulonglong>(inicio) : std::nullopt;
}

// The first eight hex digits of this boot's id; empty when unknown.
QString arranque() {
    static const QString id = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        QString t = QString::fromLatin1(f.readAll()).trimmed().remove(QLatin1Char('-')).toLower();
        return t.size() >= 8 ? t.left(8) : QString();
    }();
    return id;
}

// This process's run: "<pid>.<start>.<boot>". Without the system's
// figures the start is a random number and the boot "00000000", which no
// copy takes for its own boot.
const QString& corrida() {
    static const QString c = [] {
        const QString pid = QString::number(getpid());
        const auto inicio = inicioProceso(QStringLiteral("self"));
        const QString boot = arranque();
        if (!inicio || boot.isEmpty())
            return pid + QLatin1Char('.') + QString::number(QRandomGenerator::system()->generate()) +
                   QStringLiteral(".00000000");
        return pid + QLatin1Char('.') + QString::number(*inicio) + QLatin1Char('.') + boot;
    }();
    return c;
}

QString claveEstacion() {
    return (clsEstacion::NombrePC() + QLatin1Char('|') + clsEstacion::UsuarioEstacion()).trimmed();
}

// What stands for a workstation's key too long to go whole: eight hex digits
// of its SHA-1. The key is folded one character at a time, as the database's
// collation compares it, never by the full mapping (which makes "ß" "SS"): two
// keys the whole compare tells apart keep apart when cut.
QString huellaEstacion(const QString& estacion) {
    QString plegada;
    plegada.reserve(estacion.size());
    for (const char32_t c : estacion.toUcs4()) {
        const char32_t minuscula = QChar::toLower(c);
        if (QChar::requiresSurrogates(minuscula)) {
            plegada += QChar(QChar::highSurrogate(minuscula));
            plegada += QChar(QChar::lowSurrogate(minuscula));
        } else {
            plegada += QChar(char16_t(minuscula));
        }
    }
    return QString::fromLatin1(QCryptographicHash::hash(plegada.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

// Whether the workstation part of a key (before its run) is this
// workstation's, whole or cut with its mark.
bool deEstaEstacion(const QString& parte) {
    const QString estacion = claveEstacion();
    if (parte.compare(estacion, Qt::CaseInsensitive) == 0) return true;
    static const QRegularExpression cortada(QStringLiteral("^(.*)#([0-9a-fA-F]{8})$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = cortada.match(parte);
    return m.hasMatch() && m.captured(2).compare(huellaEstacion(estacion), Qt::CaseInsensitive) == 0 &&
           estacion.startsWith(m.captured(1), Qt::CaseInsensitive);
}

QString variable(const char* nombre) { return QString::fromLocal8Bit(qgetenv(nombre)).trimmed(); }

// The folder a variable names, when it exists and can be written to.
QString carpetaUsable(const QString& ruta) {
    if (ruta.isEmpty()) return {};
    const QFileInfo info(ruta);
    if (!info.isDir() || !info.isWritable()) return {};
    return QDir::cleanPath(info.absoluteFilePath());
}
}  // namespace

void clsEstacion::EstablecerNombrePC(const QString& nombre) { nombreInyectado() = nombre; }

QString clsEstacion::NombrePC() {
    if (!nombreInyectado().isEmpty()) return nombreInyectado();
    QString nombre = QSysInfo::machineHostName().trimmed();
    // A computer name is one label: "caja1.local" names the computer "caja1".
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    if (punto > 0) nombre.truncate(punto);
    if (nombre.isEmpty()) nombre = QStringLiteral("localhost");
    return nombre;
}

QString clsEstacion::UsuarioEstacion() {
    for (const char* nombre : {"USER", "LOGNAME", "USERNAME"}) {
        const QString valor = variable(nombre);
        if (!valor.isEmpty()) return valor;
    }
    // Started without a login environment (a service, cron): the account the
    // process runs as.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(geteuid());
}

QString clsEstacion::ClavePrograma() {
    if (!claveInyectada().isEmpty()) return claveInyectada();
    return ClaveAcotada(claveEstacion(), QLatin1Char('|') + corrida());
}

QString clsEstacion::ClavePuesto() { return ClaveAcotada(claveEstacion()); }

QString clsEstacion::ClaveAcotada(const QString& estacion, const QString& cola) {
    // A key that fits, an already bounded one among them, goes whole.
    const QString entera = estacion + cola;
    if (entera.size() <= kLargoClavePrograma) return entera;
    const QString resto = QLatin1Char('#') + huellaEstacion(estacion) + cola;
    QString parte = estacion.left(qMax<qsizetype>(0, kLargoClavePrograma - resto.size()));
    if (!parte.isEmpty() && parte.back().isHighSurrogate()) parte.chop(1);
    return parte + resto;
}

void clsEstacion::EstablecerClavePrograma(const QString& clave) { claveInyectada() = clave; }

bool clsEstacion::ProgramaTerminado(const QString& clave) {
    const qsizetype barra = clave.lastIndexOf(QLatin1Char('|'));
    if (barra < 0 || !deEstaEstacion(clave.left(barra))) return false;
    static const QRegularExpression forma(QStringLiteral("^([0-9]{1,10})\\.([0-9]{1,20})\\.([0-9a-f]{8})$"));
    const QRegularExpressionMatch m = forma.match(clave.mid(barra + 1));
    const QString boot = arranque();
    if (!m.hasMatch() || boot.isEmpty() || m.captured(3) != boot) return false;
    // A process of that id started at another tick is another process.
    const auto inicio = inicioProceso(m.captured(1));
    return !inicio || QString::number(*inicio) != m.captured(2);
}

QString clsEstacion::CarpetaTemporal() {
    for (const char* nombre : {"TEMP", "TMP"}) {
        const QString carpeta = carpetaUsable(variable(nombre));
        if (!carpeta.isEmpty()) return carpeta;
    }
    // The system's folder is shared by every program: files of the same name
    // would meet there, so ours gets a folder of its own under it, one per
    // account, owner only. One that another account owns is never used.
    const QString sistema = QDir::cleanPath(QDir::tempPath());
    const QString propia = sistema + QStringLiteral("/cierrecaja-") + QString::number(geteuid());
    if (!QFileInfo::exists(propia) && QDir().mkdir(propia))
        QFile::setPermissions(propia, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(propia);
    if (!info.isSymLink() && info.isDir() && info.ownerId() == geteuid() && info.isWritable()) return propia;
    return sistema;
}

QUrl clsEstacion::DireccionDe(const QString& archivo) {
    QString texto = archivo.trimmed();
    if (texto.size() >= 2 && texto.startsWith(QLatin1Char('"')) && texto.endsWith(QLatin1Char('"')))
        texto = texto.mid(1, texto.size() - 2).trimmed();
    if (texto.isEmpty()) return {};

    static const QStringList esquemas = {QStringLiteral("http://"), QStringLiteral("https://"),
                                         QStringLiteral("ftp://"),  QStringLiteral("mailto:"),
                                         QStringLiteral("file://")};
    for (const QString& esquema : esquemas)
        if (texto.startsWith(esquema, Qt::CaseInsensitive)) return QUrl(texto, QUrl::TolerantMode);
    if (texto.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) && !QFileInfo::exists(texto))
        return QUrl(QStringLiteral("http://") + texto, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(texto).absoluteFilePath());
}

bool clsEstacion::AbrirArchivo(const QString& archivo, int estiloVentana) {
    Q_UNUSED(estiloVentana);
    const QUrl url = DireccionDe(archivo);
    if (!url.isValid() || url.isEmpty()) return false;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    if (abridor()) return abridor()(url);
    return QDesktopServices::openUrl(url);
}

void clsEstacion::EstablecerAbridor(Abridor a) { abridor() = std::move(a); }
