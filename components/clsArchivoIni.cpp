#include "clsArchivoIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "ArchivoEntero.h"
#include "Rutas.h"
#include "clsFunciones.h"

// The file is handled as lines of bytes. Only the line of the key written
// (or the lines added) change; every other byte of the file, comments,
// blank lines and line ends included, is written back as it was read.

namespace {
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

struct Linea {
    QByteArray contenido;  // without its line end
    QByteArray fin;        // "\r\n", "\n", "\r" or empty for a last line without end
};

struct Documento {
    bool utf8 = false;  // a file that starts with a UTF-8 mark stays UTF-8
    std::vector<Linea> lineas;

    QString texto(const QByteArray& bytes) const {
        return utf8 ? QString::fromUtf8(bytes) : clsFunciones::DesdeWindows1252(bytes);
    }
    // False when the text has a character the file's encoding cannot hold.
    bool bytes(const QString& texto, QByteArray* salida) const {
        if (utf8) {
            *salida = texto.toUtf8();
            return true;
        }
        bool exacto = true;
        *salida = clsFunciones::HaciaWindows1252(texto, &exacto);
        return exacto;
    }
};

Documento partir(QByteArray datos) {
    Documento doc;
    if (datos.startsWith(kBom)) {
        doc.utf8 = true;
        datos.remove(0, kBom.size());
    }
    qsizetype inicio = 0;
    const qsizetype n = datos.size();
    while (inicio < n) {
        qsizetype i = inicio;
        while (i < n && datos[i] != '\r' && datos[i] != '\n') ++i;
        Linea linea{datos.mid(inicio, i - inicio), {}};
        if (i < n) {
            if (datos[i] == '\r' && i + 1 < n && datos[i + 1] == '\n') linea.fin = QByteArrayLiteral("\r\n");
            else linea.fin = QByteArray(1, datos[i]);
        }
        inicio = i + linea.fin.size();
        const bool ultima = linea.fin.isEmpty();
        doc.lineas.push_back(std::move(linea));
        if (ultima) break;
    }
    return doc;
}

QByteArray unir(const Documento& doc) {
    QByteArray salida;
    if (doc.utf8) salida += kBom;
    for (const Linea& l : doc.lineas) salida += l.contenido + l.fin;
    return salida;
}

// What a line is, read as the Windows profile routines read it.
struct Lectura {
    enum Tipo { Otra, Seccion, Clave } tipo = Otra;
    QString nombre;  // section or key, trimmed
    QString valor;   // value, trimmed, outer quotes removed
};

Lectura leerLinea(const QString& linea) {
    Lectura r;
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return r;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype cierre = t.indexOf(QLatin1Char(']'));
        r.tipo = Lectura::Seccion;
        r.nombre = (cierre < 0 ? t.mid(1) : t.mid(1, cierre - 1)).trimmed();
        return r;
    }
    const qsizetype igual = t.indexOf(QLatin1Char('='));
    if (igual <= 0) return r;
    r.tipo = Lectura::Clave;
    r.nombre = t.left(igual).trimmed();
    QString valor = t.mid(igual + 1).trimmed();
    if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\'')) &&
        valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    r.valor = valor;
    return r;
}

bool mismoNombre(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// The file a name stands for: a bare or relative name lives in the data
// folder; the file name is matched without regard to case, as on Windows
// ("VXcfg00.INI" and "vxcfg00.ini" are one file).
QString resolver(const QString& archivo) {
    QString ruta = archivo.trimmed();
    if (ruta.isEmpty()) return {};
    if (QDir::isRelativePath(ruta)) ruta = QDir(CarpetaDatos()).filePath(ruta);
    const QFileInfo info(ruta);
    if (info.exists()) return info.absoluteFilePath();
    const QDir carpeta = info.absoluteDir();
    const QStringList nombres = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nombre : nombres)
        if (mismoNombre(nombre, info.fileName())) return carpeta.filePath(nombre);
    return info.absoluteFilePath();
}

// Index of the header line of the first section with that name, or -1.
qsizetype buscarSeccion(const Documento& doc, const QString& seccion) {
    for (size_t i = 0; i < doc.lineas.size(); ++i) {
        const Lectura l = leerLinea(doc.texto(doc.lineas[i].contenido));
        if (l.tipo == Lectura::Seccion && mismoNombre(l.nombre, seccion)) return qsizetype(i);
    }
    return -1;
}

bool tieneSaltoOCero(const QString& s) {
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}
}  // namespace

QString clsArchivoIni::LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                               const QString& porDefecto) {
    const QString ruta = resolver(archivo);
    if (ruta.isEmpty()) return porDefecto;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return porDefecto;
    const Documento doc = partir(f.readAll());
    const QString s = seccion.trimmed();
    const QString k = clave.trimmed();
    const qsizetype inicio = buscarSeccion(doc, s);
    if (inicio < 0) return porDefecto;
    for (size_t i = size_t(inicio) + 1; i < doc.lineas.size(); ++i) {
        const Lectura l = leerLinea(doc.texto(doc.lineas[i].contenido));
        if (l.tipo == Lectura::Seccion) break;
        if (l.tipo == Lectura::Clave && mismoNombre(l.nombre, k)) return l.valor;
    }
    return porDefecto;
}

bool clsArchivoIni::GrabarIni(const QString& archivo, const QString& seccion, const QString& clave,
                              const QString& valor, QString* error) {
    auto fallar = [&](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    const QString s = seccion.trimmed();
    const QString k = clave.trimmed();
    // A name or value that would end its line, or a name that reads as
    // something else, would write keys the caller never meant to write.
    if (s.isEmpty() || k.isEmpty() || tieneSaltoOCero(s) || tieneSaltoOCero(k) || tieneSaltoOCero(valor) ||
        s.contains(QLatin1Char(']')) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')) ||
        k.startsWith(QLatin1Char(';'))) {
        fallar(QStringLiteral("No se puede grabar la clave \"%1\" de la sección \"%2\": un nombre vacío o un salto "
                              "de línea, \"]\", \"=\" o \";\" la cambiarían por otra.")
                   .arg(k, s));
        return false;
    }

    const QString ruta = resolver(archivo);
    if (ruta.isEmpty()) return fallar(QStringLiteral("No se indicó el archivo INI."));
    Documento doc;
    {
        QFile f(ruta);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                return fallar(QStringLiteral("No se pudo leer el archivo \"%1\": %2").arg(ruta, f.errorString()));
            doc = partir(f.readAll());
        }
    }

    QByteArray valorBytes, claveBytes, seccionBytes;
    if (!doc.bytes(valor, &valorBytes) || !doc.bytes(k, &claveBytes) || !doc.bytes(s, &seccionBytes))
        return fallar(QStringLiteral("No se puede grabar la clave \"%1\": tiene caracteres que el archivo \"%2\" no "
                                     "admite.")
                          .arg(k, ruta));
    const QByteArray crlf = QByteArrayLiteral("\r\n");

    const qsizetype cabecera = buscarSeccion(doc, s);
    if (cabecera < 0) {
        if (!doc.lineas.empty() && doc.lineas.back().fin.isEmpty()) doc.lineas.back().fin = crlf;
        doc.lineas.push_back({"[" + seccionBytes + "]", crlf});
        doc.lineas.push_back({claveBytes + "=" + valorBytes, crlf});
    } else {
        size_t fin = size_t(cabecera) + 1;   // first line after the section
        size_t ultima = size_t(cabecera);    // last non-blank line of the section
        bool reemplazada = false;
        for (; fin < doc.lineas.size(); ++fin) {
            Linea& linea = doc.lineas[fin];
            const QString texto = doc.texto(linea.contenido);
            const Lectura l = leerLinea(texto);
            if (l.tipo == Lectura::Seccion) break;
            if (!texto.trimmed().isEmpty()) ultima = fin;
            if (l.tipo == Lectura::Clave && mismoNombre(l.nombre, k)) {
                // Keep the key as the file spells it, and the blanks around "=".
                const qsizetype igual = linea.contenido.indexOf('=');
                qsizetype desde = igual + 1;
                while (desde < linea.contenido.size() && (linea.contenido[desde] == ' ' || linea.contenido[desde] == '\t'))
                    ++desde;
                linea.contenido = linea.contenido.left(desde) + valorBytes;
                reemplazada = true;
                break;
            }
        }
        if (!reemplazada) {
            if (doc.lineas[ultima].fin.isEmpty()) doc.lineas[ultima].fin = crlf;
            doc.lineas.insert(doc.lineas.begin() + qsizetype(ultima) + 1, Linea{claveBytes + "=" + valorBytes, crlf});
        }
    }

    return EscribirArchivoEntero(ruta, unir(doc), error);
}
