#pragma once
#include <QMap>
#include <QString>

namespace prueba {

// A file as the program made it before the schema's steps were recorded in
// it (the schema of that version, no rows), at ruta.
void CrearBaseEsquemaAnterior(const QString& ruta);
// Every table, index and view of the file, by kind and name, with its text.
QMap<QString, QString> ObjetosEsquema(const QString& ruta);
// The same of a file made new with this version's schema.
QMap<QString, QString> ObjetosEsquemaNuevo();
// The last schema step the file records.
int PasoRegistrado(const QString& ruta);

}  // namespace prueba
