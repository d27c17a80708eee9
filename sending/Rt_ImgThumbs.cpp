/*
 * Copies a chosen picture into an image folder and writes a reduced bitmap of it. GenerarMiniatura
 * drives the work: it composes the relative path, makes the folders, copies the source, decodes
 * that copy, and scales it to the size AjustarProporcional works out through ReducirProporcional.
 * The last source and thumbnail sizes stay in two variables shared by the whole file, which the
 * TamanoUltima functions read afterwards.
 */
#include "Rt_ImgThumbs.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "Dialogos.h"
#include "FuncionesVB.h"
#include "ModFormato.h"
#include "Rutas.h"
#include "clsFunciones.h"

namespace {
// Both sizes are set before the thumbnail is saved, so they change even if that save fails; a
// failed copy or decode leaves the earlier values.
QSize g_fuente;
QSize g_miniatura;
}  // namespace

void ReducirProporcional(float& a, float& b, float cantidad) {
    // The ratio must be taken before a changes. With a = 2000, b = 1500 and cantidad = 900, p is
    // 75, a becomes 1100 and b 825. A zero a also brings b to zero instead of dividing by it.
    const float p = a > 0 ? b * 100 / a : 0;
    a = a - cantidad;
    b = a * p / 100;
}

void AjustarProporcional(float ancho, float alto, float anchoMax, float altoMax, float& anchoAjustado,
                         float& altoAjustado) {
    float w = ancho, h = alto;
    // Each turn brings one side to its limit; a few turns always suffice.
    for (int vuelta = 0; vuelta < 16; ++vuelta) {
        if (w <= anchoMax && h <= altoMax) break;
        const bool anchoDeMas = w > anchoMax, altoDeMas = h > altoMax;
        // With both sides over, the longer goes first, and the other may need a second turn: 2000
        // x 1900 into 1100 x 950 gives 1100 x 1045, then 1000 x 950.
        if (anchoDeMas && (!altoDeMas || w >= h)) {
            ReducirProporcional(w, h, w - anchoMax);
        } else {
            ReducirProporcional(h, w, h - altoMax);
        }
    }
    anchoAjustado = w;
    altoAjustado = h;
}

QString ResolverRuta(const QString& ruta) { return RutaCompleta(ruta); }

bool ExisteCarpeta(const QString& carpeta) { return QFileInfo(carpeta).isDir(); }

bool CrearCarpeta(const QString& carpeta) { return QDir().mkpath(carpeta); }

QSize TamanoUltimaFuente() { return g_fuente; }
QSize TamanoUltimaMiniatura() { return g_miniatura; }

bool GenerarMiniatura(const QString& carpeta, const QString& origen, const QString& nombre, qint16 indice,
                      QString& guardada, qint16 maxAncho, qint16 maxAlto) {
    const QString carpetaImagenes = clsFunciones::AgregarBarra(carpeta);
    const QString extension = QFileInfo(origen).suffix();
    QString sufijo;
    // A positive index carries a blank where a negative one has its sign: 3 gives "_ 3" and -3
    // gives "_-3".
    if (indice != 0) sufijo = QStringLiteral("_") + (indice >= 0 ? QStringLiteral(" ") : QString()) + QString::number(indice);
    guardada = carpetaImagenes + nombre.trimmed() + sufijo + QLatin1Char('.') + extension;

    const QString base = clsFunciones::AgregarBarra(CarpetaDatos());
    // The source may already be the destination, named by its relative or its full path; it is
    // then not copied onto itself.
    const bool enSuSitio = guardada == origen || base + guardada == origen;
    const QString carpetaMiniaturas = carpetaImagenes + QStringLiteral("thumbs5");
    if (!ExisteCarpeta(base + carpetaImagenes)) CrearCarpeta(base + carpetaImagenes);
    if (!ExisteCarpeta(base + carpetaMiniaturas)) CrearCarpeta(base + carpetaMiniaturas);

    if (!enSuSitio && !CopiaArchivo(origen, base + guardada)) {
        Dialogos().MsgBox(QStringLiteral("No se pudo cargar la imagen ") + origen + QLatin1Char('\n') +
                              QStringLiteral("en ") + guardada,
                          vb::vbOKOnly);
        return false;
    }

    QImageReader lector(base + guardada);
    const QImage imagen = lector.read();
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return false;
    g_fuente = imagen.size();

    float ancho = 0, alto = 0;
    AjustarProporcional(static_cast<float>(imagen.width()), static_cast<float>(imagen.height()), maxAncho, maxAlto,
                        ancho, alto);
    // A very thin picture could round to nothing: 5000 x 1 into a width of 1100 gives a height of
    // 0.22, which is kept at 1 pixel.
    const int w = qMax(1, static_cast<int>(vb::RedondearPar(ancho, 0)));
    const int h = qMax(1, static_cast<int>(vb::RedondearPar(alto, 0)));
    g_miniatura = QSize(w, h);
    const QImage miniatura = imagen.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The send window uploads the thumbnail: one not written is a failure.
    return miniatura.save(base + clsFunciones::AgregarBarra(carpetaMiniaturas) + nombre + QStringLiteral(".bmp"), "BMP");
}
