#pragma once
#include <QByteArray>
#include <QString>

// Writes a file whole, so that a full disk, a size limit or any failed write
// never leaves it cut short or mixed: the bytes go to a new file beside it,
// every write, the flush to disk and the close are checked, and only then
// does the new file take the old one's place (keeping its permissions; a
// link is followed and its target replaced). On failure the old file stays
// exactly as it was, the new one is removed, and the answer is false with a
// Spanish *error naming the file and the cause.
bool EscribirArchivoEntero(const QString& ruta, const QByteArray& datos, QString* error = nullptr);

// What EscribirArchivoEntero says when a file cannot be written, for a
// writer that fails before it (a file made elsewhere first): the file and
// the cause, in the same words.
QString TextoArchivoNoGrabado(const QString& ruta, const QString& causa);
// The cause of a failed write or open (an errno value) as those texts say it.
QString CausaArchivoNoGrabado(int numero);
