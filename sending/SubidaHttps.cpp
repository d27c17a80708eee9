/*
 * Uploads one file as a multipart POST and reports the outcome. SubirArchivoHTTPS checks and reads
 * the file, takes a boundary from the time of day through LimiteMultipart, and puts that same
 * boundary into both the Content-Type header and the body from CuerpoMultipart. The destination
 * path travels in the query, encoded by URLEncode. Failures of the file, the connection or the
 * status all leave through one local function.
 */
#include "SubidaHttps.h"

#include <QFile>
#include <QFileInfo>

#include "ClienteHttps.h"
#include "Dialogos.h"
#include "Reloj.h"
#include "clsFunciones.h"

QString URLEncode(const QString& texto) {
    QString r;
    r.reserve(texto.size() * 3);
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-' ||
            u == u'_' || u == u'.' || u == u'!') {
            r += c;
        } else if (u == u' ') {
            r += QLatin1Char('+');
        } else {
            // Accented letters too: a raw non-ASCII character is no part of an address.
            const QByteArray b = clsFunciones::HaciaWindows1252(QString(c));
            // Each character is converted alone and gives one escape: "/" becomes %2F and "ñ"
            // becomes %F1. A character whose conversion yields no byte is sent as an escaped "?".
            const auto codigo = static_cast<unsigned char>(b.isEmpty() ? '?' : b.at(0));
            r += QLatin1Char('%') + QStringLiteral("%1").arg(codigo, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return r;
}

QString LimiteMultipart(qint64 msDelDia) {
    // One in the morning is 3600000 ms, so the 27 hyphens are followed by 36EE80.
    return QString(27, QLatin1Char('-')) + QString::number(msDelDia, 16).toUpper();
}

QByteArray CuerpoMultipart(const QString& limite, const QString& nombreArchivo, const QByteArray& datos) {
    // A quote or a line break in the name would end the header or the field.
    QString nombre = nombreArchivo;
    nombre.replace(QLatin1Char('"'), QStringLiteral("%22"))
        .replace(QLatin1Char('\r'), QStringLiteral("%0D"))
        .replace(QLatin1Char('\n'), QStringLiteral("%0A"));
    const QString cabeza = QStringLiteral("--") + limite + QStringLiteral("\r\n") +
                           QStringLiteral("Content-Disposition: form-data; name=\"archivo\"; filename=\"") + nombre +
                           QStringLiteral("\"\r\n") + QStringLiteral("Content-Type: application/octet-stream\r\n") +
                           QStringLiteral("\r\n");
    // The line break before the closing boundary belongs to the delimiter, not to the file, so the
    // file's bytes arrive without an added ending. The final "--" marks the end of the whole body.
    const QString cierre = QStringLiteral("\r\n--") + limite + QStringLiteral("--\r\n");
    QByteArray cuerpo = clsFunciones::HaciaWindows1252(cabeza);
    cuerpo.reserve(cuerpo.size() + datos.size() + cierre.size());
    // The file's bytes go in untouched; only the text around them is converted to Windows-1252.
    cuerpo += datos;
    cuerpo += clsFunciones::HaciaWindows1252(cierre);
    return cuerpo;
}

bool SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo, const QString& sRutaDestino, bool silencioso,
                       QString* mensaje) {
    // The reason reaches the caller even when silencioso suppresses the box, and the false result
    // lets each check fail in a single return.
    auto fallar = [&](const QString& texto) {
        if (mensaje) *mensaje = texto;
        if (!silencioso) Dialogos().MsgBox(texto, vb::vbCritical, QStringLiteral("Error"));
        return false;
    };
    if (!QFileInfo(sRutaArchivo).isFile())
        return fallar(QStringLiteral("Error: El archivo especificado no existe: ") + sRutaArchivo);
    QFile archivo(sRutaArchivo);
    if (!archivo.open(QIODevice::ReadOnly))
        return fallar(QStringLiteral("Se produjo un error: No se pudo leer el archivo ") + sRutaArchivo);
    // The whole file is held in memory, and a read that yields no bytes is reported as an empty
    // file.
    const QByteArray datos = archivo.readAll();
    if (datos.isEmpty()) return fallar(QStringLiteral("Se produjo un error: El archivo está vacío: ") + sRutaArchivo);

    const QString limite = LimiteMultipart(AhoraLocal().time().msecsSinceStartOfDay());
    SolicitudHttps s;
    s.metodo = SolicitudHttps::Metodo::Post;
    // The "?" is added unconditionally, so sURL must come without a query of its own.
    s.direccion = sURL + QStringLiteral("?ruta_destino=") + URLEncode(sRutaDestino);
    s.cabeceras = {{"Content-Type", "multipart/form-data; boundary=" + limite.toLatin1()},
                   {"Cache-Control", "no-cache"}};
    s.cuerpo = CuerpoMultipart(limite, QFileInfo(sRutaArchivo).fileName(), datos);
    const RespuestaHttps r = EnviarHttps(s);
    // This comes before the status check because an exchange that did not complete is explained by
    // its error text, not by a status.
    if (!r.completa) return fallar(QStringLiteral("Se produjo un error: ") + r.error);
    if (r.estado != 200)
        return fallar(QStringLiteral("Error en la subida: ") + QString::number(r.estado) + QStringLiteral(" - ") +
                      QString::fromUtf8(r.cuerpo));
    if (mensaje) mensaje->clear();
    return true;
}
