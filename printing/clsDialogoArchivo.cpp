#include "clsDialogoArchivo.h"

#include <QFileInfo>
#include <QStringList>

#include "Dialogos.h"

QString clsDialogoArchivo::FiltroQt(const QString& filtro, int indice) {
    const QStringList partes = filtro.split(u'|');
    QStringList filtros;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString descripcion = partes[i].trimmed();
        QStringList patrones;
        for (const QString& p : partes[i + 1].split(u';', Qt::SkipEmptyParts)) {
            for (const QString& v : {p.trimmed(), p.trimmed().toLower(), p.trimmed().toUpper()})
                if (!v.isEmpty() && !patrones.contains(v)) patrones << v;
        }
        if (patrones.isEmpty()) continue;
        filtros << QStringLiteral("%1 (%2)").arg(descripcion.isEmpty() ? patrones.join(u' ') : descripcion,
                                                 patrones.join(u' '));
    }
    const int elegido = indice - 1;
    if (elegido > 0 && elegido < filtros.size()) filtros.move(elegido, 0);
    return filtros.join(QStringLiteral(";;"));
}

void clsDialogoArchivo::MostrarAbrir() {
    ArchivoElegido.clear();
    const QString ruta = Dialogos().ElegirArchivo(TituloDialogo, FiltroQt(FiltroArchivos, IndiceFiltro), {}, false);
    if (ruta.isEmpty()) return;
    if (ArchivoDebeExistir && !QFileInfo(ruta).isFile()) return;
    ArchivoElegido = ruta;
}
