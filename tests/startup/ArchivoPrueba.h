#pragma once
// Whole-file reads and writes of the files a test prepares and inspects.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace prueba {

// Replaces the file's content; false when it cannot be written.
inline bool EscribirArchivo(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The file's content; empty when it cannot be read.
inline QByteArray LeerArchivo(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace prueba
