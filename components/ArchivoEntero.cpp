#include "ArchivoEntero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString CausaArchivoNoGrabado(int numero) {
    switch (numero) {
    case ENOSPC: return QStringLiteral("el disco está lleno");
    case EFBIG: return QStringLiteral("el archivo supera el tamaño que se permite escribir");
    case EDQUOT: return QStringLiteral("se superó la cuota de disco");
    case EACCES:
    case EPERM: return QStringLiteral("no hay permiso para escribir en la carpeta");
    case EROFS: return QStringLiteral("el disco es de sólo lectura");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("la carpeta no existe");
    case EIO: return QStringLiteral("error de entrada/salida del disco");
    default: return QStringLiteral("error del sistema %1 (%2)").arg(numero).arg(QString::fromLocal8Bit(std::strerror(numero)));
    }
}

QString TextoArchivoNoGrabado(const QString& ruta, const QString& causa) {
    return QStringLiteral("No se pudo grabar el archivo \"%1\": %2.").arg(QDir::toNativeSeparators(ruta), causa);
}

namespace {

bool escribirTodo(int fd, const char* datos, size_t largo) {
    size_t escritos = 0;
    while (escritos < largo) {
        const ssize_t n = ::write(fd, datos + escritos, largo - escritos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        escritos += size_t(n);
    }
    return true;
}

}  // namespace

bool EscribirArchivoEntero(const QString& ruta, const QByteArray& datos, QString* error) {
    QString destino = ruta;
    const QFileInfo info(ruta);
    if (info.isSymLink() && info.exists()) destino = info.canonicalFilePath();
    auto fallar = [&](int numero) {
        if (error) *error = TextoArchivoNoGrabado(ruta, CausaArchivoNoGrabado(numero));
        return false;
    };

    const QByteArray final = QFile::encodeName(destino);
    struct stat anterior {};
    const bool existia = ::stat(final.constData(), &anterior) == 0;
    if (existia && !S_ISREG(anterior.st_mode)) return fallar(EISDIR);

    // Beside the file, so the replacement is a rename within one file
    // system. A new file gets the usual mode (umask applies); an old one's
    // mode is kept. The temporary name is short and its own: the final name
    // plus a suffix would pass the 255 bytes a name may have on disk when the
    // final name alone is near that (an accented name from a server).
    const qsizetype barra = final.lastIndexOf('/');
    const QByteArray carpeta = barra < 0 ? QByteArray() : final.left(barra + 1);
    QByteArray temporal;
    int fd = -1;
    for (int intento = 0; fd < 0 && intento < 100; ++intento) {
        temporal = carpeta + ".entero-" + QByteArray::number(qint64(::getpid())) + '-' +
                   QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fallar(errno);
    }
    if (fd < 0) return fallar(EEXIST);
    auto abandonar = [&](int numero) {
        ::close(fd);
        ::unlink(temporal.constData());
        return fallar(numero);
    };
    if (existia && ::fchmod(fd, anterior.st_mode & 07777) != 0) return abandonar(errno);
    if (!escribirTodo(fd, datos.constData(), size_t(datos.size()))) return abandonar(errno);
    if (::fsync(fd) != 0) return abandonar(errno);
    if (::close(fd) != 0) {
        const int numero = errno;
        ::unlink(temporal.constData());
        return fallar(numero);
    }
    if (::rename(temporal.constData(), final.constData()) != 0) {
        const int numero = errno;
        ::unlink(temporal.constData());
        return fallar(numero);
    }
    return true;
}
