#pragma once
#include <QByteArray>
#include <QString>

// One file sent to a web server in one HTTPS request: a multipart/form-data
// POST whose query names the destination path on the server.

// A text encoded for a query value: ASCII letters, digits and "-", "_", ".",
// "!" as they are, a blank as "+", anything else "%" and the two upper-case
// hexadecimal digits of its Windows-1252 code.
QString URLEncode(const QString& texto);

// The boundary of a request made at `msDelDia` milliseconds after midnight.
QString LimiteMultipart(qint64 msDelDia);

// The request body: the part head (field "archivo", the file's name with its
// quotes and line breaks escaped), the file's bytes, the closing line.
QByteArray CuerpoMultipart(const QString& limite, const QString& nombreArchivo, const QByteArray& datos);

// Posts the file to sURL + "?ruta_destino=" + URLEncode(sRutaDestino),
// verifying the server's certificate. True only for status 200; otherwise
// the reason goes to `mensaje` and, unless `silencioso`, to a message box
// (critical icon, title "Error").
bool SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo, const QString& sRutaDestino,
                       bool silencioso = false, QString* mensaje = nullptr);
