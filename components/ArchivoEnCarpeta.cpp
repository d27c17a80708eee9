#include "ArchivoEnCarpeta.h"

#include <QDir>

QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    if (dir.exists(nombre)) return dir.filePath(nombre);
    const QStringList archivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& a : archivos) {
        if (a.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(a);
    }
    return dir.filePath(nombre);
}
