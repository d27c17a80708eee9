#include "clsEstacion.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace {
clsEstacion::Abridor& abridor() {
    static clsEstacion::Abridor a;
    return a;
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

QString clsEstacion::NombrePC() {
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
