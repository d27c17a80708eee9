#pragma once
#include <QSize>
#include <QString>

// Pictures for the WhatsApp pane: a copy of the chosen image below the
// program folder and a reduced copy of it (the thumbnail) as a Windows bitmap
// in that folder's "thumbs5" subfolder.

// Fits a width and height into a box keeping their proportion; never
// enlarges. 2000 x 1500 into 1100 x 950 gives 1100 x 825.
void AjustarProporcional(float ancho, float alto, float anchoMax, float altoMax, float& anchoAjustado,
                         float& altoAjustado);
// Shortens side a by `cantidad` and side b in the same proportion.
void ReducirProporcional(float& a, float& b, float cantidad);

// A path made whole against the program folder: files behind it, folders
// with a trailing separator; paths from the root ("/", "\\", "C:") as they
// are; fewer than three characters give the empty text.
QString ResolverRuta(const QString& ruta);
bool ExisteCarpeta(const QString& carpeta);
bool CrearCarpeta(const QString& carpeta);

// Copies `origen` to the image folder (relative to the program folder) as
// the trimmed name, "_" and the index when not 0, and the source's
// extension; returns that relative path in `guardada`. Then writes the
// thumbnail, fitted into maxAncho x maxAlto pixels (halves to even),
// smoothly scaled, as <folder>thumbs5/<name>.bmp. False when the copy, the
// picture or the thumbnail could not be made; a failed copy says so.
bool GenerarMiniatura(const QString& carpeta, const QString& origen, const QString& nombre, qint16 indice,
                      QString& guardada, qint16 maxAncho, qint16 maxAlto);

// Source and thumbnail sizes of the last thumbnail made, pixels.
QSize TamanoUltimaFuente();
QSize TamanoUltimaMiniatura();
