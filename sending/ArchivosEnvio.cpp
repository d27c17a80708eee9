/*
 * Makes temporary paths, writes mail bodies and log lines, and gathers what a helper process
 * printed. TempFilePath joins the temporary folder, the clock and a random number; that number
 * comes from a replaceable function held in azar, shared by the whole process. The writers answer
 * true or false and leave telling the user to the caller.
 */
#include "ArchivosEnvio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include "ArchivoEntero.h"
#include "Reloj.h"
#include "clsEstacion.h"
#include "eMailAux.h"

namespace ArchivosEnvio {

namespace {
// Empty until EstablecerAzar fills it; TempFilePath then uses Qt's generator.
std::function<int()>& azar() {
    static std::function<int()> f;
    return f;
}

QString conPunto(const QString& ext) {
    return ext.startsWith(QLatin1Char('.')) ? ext : QStringLiteral(".") + ext;
}

// Appends each line of the stream and CR LF.
void leerLineas(const QByteArray& datos, QString& destino) {
    if (datos.isEmpty()) return;
    QString texto = QString::fromLocal8Bit(datos);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops the last line end, or split would add a blank line: "a\nb\n" gives two lines, not
    // three.
    if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    for (const QString& linea : texto.split(QLatin1Char('\n'))) destino += linea + QStringLiteral("\r\n");
}
}  // namespace

QString GetWindowsTempFolder() {
    QString carpeta = QDir::fromNativeSeparators(clsEstacion::CarpetaTemporal());
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta;
}

void EstablecerAzar(std::function<int()> f) { azar() = std::move(f); }

QString TempFilePath(const QString& prefix, const QString& Ext) {
    // The upper bound is left out by bounded, so the highest number is 1000000.
    const int numero = azar() ? azar()() : int(QRandomGenerator::global()->bounded(1000001));
    return GetWindowsTempFolder() + prefix + QLatin1Char('_') +
           AhoraLocal().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QLatin1Char('_') + QString::number(numero) +
           conPunto(Ext);
}

bool SaveUtf8(const QString& FilePath, const QString& txt) {
    return EscribirArchivoEntero(FilePath, QByteArray("\xEF\xBB\xBF", 3) + txt.toUtf8());
}

bool AppendLogFile(const QString& logPath, const QString& txt) {
    QFile f(logPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray linea =
        (AhoraLocal().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" | ") + txt + QStringLiteral("\r\n"))
            .toUtf8();
    // write may just fill the buffer; flush makes a full disk show in the result.
    return f.write(linea) == linea.size() && f.flush();
}

void LeerSalidaProceso(QProcess& proceso, QString& salida, QString& error) {
    // Waits without a time limit, so the output is complete when read.
    if (proceso.state() != QProcess::NotRunning) proceso.waitForFinished(-1);
    leerLineas(proceso.readAllStandardOutput(), salida);
    leerLineas(proceso.readAllStandardError(), error);
}

QString ColorARGB(const QString& Color) {
    // Padded to six digits before the pairs are swapped: "255" gives "FF", then "0000FF", and
    // comes out as "#FF0000". Text that is no number counts as 0, "#000000".
    const QString hex = (QStringLiteral("00000") + QString::number(Color.trimmed().toLongLong(), 16).toUpper()).right(6);
    return QStringLiteral("#") + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

QString NombreArchivoTemporal(const QString& nombre, const QString& extension) {
    QString n = nombre, e = extension;
    return eMailAux::NombreArchivoTemporal(n, e);
}

}  // namespace ArchivosEnvio
