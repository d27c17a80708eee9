/*
 * Decides whether files can go out by mail and reads attachments in the same step. Both public
 * calls go through motivo, which has revisar classify one path and words the outcome in Spanish
 * from the table it is given; an empty text means the file can go. Given a buffer, revisar reads
 * the whole file into it; without one, it reads a single byte.
 */
#include "AdjuntosEnteros.h"

#include <QFile>
#include <QFileInfo>

namespace AdjuntosEnteros {

namespace {

enum class Falla { Ninguna, Falta, Vacio, Ilegible };

// With `datos` the whole file is read into it; without, one byte tells.
Falla revisar(const QString& ruta, QString* causa, QByteArray* datos = nullptr) {
    const QFileInfo info(ruta);
    // A folder ends here too, as isFile is true just for a file or a link to one.
    if (!info.isFile()) return Falla::Falta;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        *causa = f.errorString();
        return Falla::Ilegible;
    }
    // The size as read, not as listed: a file cut to nothing reads nothing.
    if (datos) {
        *datos = f.readAll();
        // readAll returns what it got before a failure, so a read cut short shows in error(), not
        // in the bytes.
        if (f.error() != QFileDevice::NoError) {
            *causa = f.errorString();
            return Falla::Ilegible;
        }
        return datos->isEmpty() ? Falla::Vacio : Falla::Ninguna;
    }
    char byte;
    if (f.read(&byte, 1) != 1) return Falla::Vacio;
    return Falla::Ninguna;
}

// What is said of each failure, the path in %1 (and the cause in %2).
struct Textos {
    const char* falta;
    const char* vacio;
    const char* ilegible;
};

QString motivo(const QString& ruta, const Textos& t, QByteArray* datos = nullptr) {
    QString causa;
    switch (revisar(ruta, &causa, datos)) {
    case Falla::Ninguna: return {};
    case Falla::Falta: return QString::fromUtf8(t.falta).arg(ruta);
    case Falla::Vacio: return QString::fromUtf8(t.vacio).arg(ruta);
    // Both values go in one arg call: a "%2" inside the path is not taken for the place of the
    // cause.
    case Falla::Ilegible: return QString::fromUtf8(t.ilegible).arg(ruta, causa);
    }
    return {};
}

const Textos kAdjunto{
    "No se encuentra el archivo adjunto \"%1\".",
    "El archivo adjunto \"%1\" está vacío: no se pudo escribir entero y no se envía. Vuelva a generarlo.",
    "No se puede leer el archivo adjunto \"%1\": %2.",
};
const Textos kPagina{
    "No se encuentra la página \"%1\": no se envía.",
    "La página \"%1\" está vacía: no se pudo escribir entera y no se envía. Vuelva a abrir el comprobante.",
    "No se pudo leer la página \"%1\": %2",
};

}  // namespace

QString LeerAdjuntos(const QStringList& rutas, QList<Adjunto>* leidos) {
    leidos->clear();
    for (const QString& r : rutas) {
        Adjunto a{r, {}};
        if (QString m = motivo(r, kAdjunto, &a.datos); !m.isEmpty()) {
            // Attachments already read are dropped, so the caller gets the full list or none.
            leidos->clear();
            return m;
        }
        leidos->append(std::move(a));
    }
    return {};
}

QString MotivoPagina(const QString& ruta) { return motivo(ruta, kPagina); }

}  // namespace AdjuntosEnteros
