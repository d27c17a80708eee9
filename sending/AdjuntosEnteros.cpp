#include "AdjuntosEnteros.h"

#include <QFile>
#include <QFileInfo>

namespace AdjuntosEnteros {

namespace {

enum class Falla { Ninguna, Falta, Vacio, Ilegible };

Falla revisar(const QString& ruta, QString* causa) {
    const QFileInfo info(ruta);
    if (!info.isFile()) return Falla::Falta;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        *causa = f.errorString();
        return Falla::Ilegible;
    }
    // The size as read, not as listed: a file cut to nothing reads nothing.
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

QString motivo(const QString& ruta, const Textos& t) {
    QString causa;
    switch (revisar(ruta, &causa)) {
    case Falla::Ninguna: return {};
    case Falla::Falta: return QString::fromUtf8(t.falta).arg(ruta);
    case Falla::Vacio: return QString::fromUtf8(t.vacio).arg(ruta);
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

QString MotivoAdjunto(const QString& ruta) { return motivo(ruta, kAdjunto); }

QString MotivoAdjuntos(const QStringList& rutas) {
    for (const QString& r : rutas)
        if (QString m = MotivoAdjunto(r); !m.isEmpty()) return m;
    return {};
}

QString MotivoPagina(const QString& ruta) { return motivo(ruta, kPagina); }

}  // namespace AdjuntosEnteros
