#include "Rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// A folder holds the program's resources when it has one of the resource
// subfolders that every install carries.
bool tieneRecursos(const QString& carpeta) {
    if (carpeta.isEmpty()) return false;
    const QDir dir(carpeta);
    return dir.exists(QStringLiteral("reports")) || dir.exists(QStringLiteral("resources"));
}
}  // namespace

QString CarpetaDatos() {
    QString carpeta = QString::fromLocal8Bit(qgetenv("CIERRECAJA_HOME")).trimmed();
    if (carpeta.isEmpty()) {
        // Named by hand rather than through the application name, so that the
        // folder is the same whoever (program, tool, test) asks for it.
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
        carpeta = base + QStringLiteral("/cierrecaja");
    }
    carpeta = QDir::cleanPath(QDir(carpeta).absolutePath());
    QDir().mkpath(carpeta);
    return carpeta;
}

QString CarpetaInstalacion() {
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        if (tieneRecursos(exe)) return QDir::cleanPath(exe);
        const QString compartida = QDir::cleanPath(exe + QStringLiteral("/../share/cierrecaja"));
        if (tieneRecursos(compartida)) return compartida;
    }
#ifdef CIERRECAJA_SOURCE_DIR
    const QString fuente = QDir::cleanPath(QStringLiteral(CIERRECAJA_SOURCE_DIR));
#else
    const QString fuente = QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/.."));
#endif
    if (tieneRecursos(fuente)) return fuente;
    if (QCoreApplication::instance()) return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return fuente;
}
