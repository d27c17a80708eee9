/*
 * Resolves the path of the suite's INI file: a forced path, kept in one function-local static,
 * wins; otherwise the data folder is listed again on each call, so nothing found is remembered.
 */
#include "ArchivoIniSuite.h"

#include <QDir>

#include "Rutas.h"

namespace {
QString& RutaForzada() {
    static QString ruta;
    return ruta;
}
}  // namespace

QString ArchivoIniSuite() {
    if (!RutaForzada().isEmpty()) return RutaForzada();
    const QString carpeta = CarpetaDatos();
    const QString nombre = QStringLiteral("vxcfg00.ini");
    const QDir dir(carpeta);
    const QStringList archivos = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& a : archivos) {
        if (a.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(a);
    }
    return dir.filePath(nombre);
}

void EstablecerArchivoIniSuite(const QString& ruta) { RutaForzada() = ruta; }
