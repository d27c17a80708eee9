#include "ModErrores.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include "Dialogos.h"
#include "Reloj.h"
#include "clsEstacion.h"

namespace {
QString variable(const char* minusculas, const char* mayusculas) {
    QString v = qEnvironmentVariable(minusculas);
    if (v.isEmpty()) v = qEnvironmentVariable(mayusculas);
    return v;
}

QString nombreRespuesta(int respuesta) {
    switch (respuesta) {
    case vb::vbRetry: return QStringLiteral("Reintentar");
    case vb::vbIgnore: return QStringLiteral("Ignorar");
    case vb::vbAbort: return QStringLiteral("Abortar");
    case vb::vbCancel: return QStringLiteral("Cancelar");
    case vb::vbYes: return QStringLiteral("Si");
    case vb::vbNo: return QStringLiteral("No");
    default: return {};
    }
}

QByteArray enWindows1252(const QString& texto) {
    QStringEncoder cp1252("windows-1252");
    if (cp1252.isValid()) return cp1252.encode(texto);
    return texto.toLatin1();
}
}  // namespace

QString CarpetaRegistroErrores() {
    // A set "temp" sends the log to the folder "tmp" names; with no "temp",
    // or an empty "tmp", the workstation's temporary folder.
    QString carpeta;
    if (!variable("temp", "TEMP").isEmpty()) carpeta = variable("tmp", "TMP").trimmed();
    if (carpeta.isEmpty()) carpeta = clsEstacion::CarpetaTemporal();
    if (!carpeta.endsWith('/')) carpeta += '/';
    return carpeta;
}

namespace {
QString mensajeError(const ErrorInfo& error) {
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.numero) + QStringLiteral(") ") +
           error.descripcion.trimmed();
}
QString parteRutina(const QString& rutina) {
    return rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
}
void escribirLinea(QFile& registro, const QString& mensaje, const QString& rutina, int respuesta) {
    const QDateTime ahora = AhoraLocal();
    const QString linea = ahora.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") +
                          parteRutina(rutina).trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
                          QStringLiteral(" Respondio : ") + nombreRespuesta(respuesta) + QStringLiteral("\r\n");
    registro.write(enWindows1252(linea));
}
}  // namespace

int ManejaError(const ErrorInfo& error, int botones, const QString& rutina) {
    QFile registro(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
    const bool abierto = registro.open(QIODevice::Append);

    const QString mensaje = mensajeError(error);
    const QString titulo = error.origen + parteRutina(rutina) + QStringLiteral(" Aviso al operador!!! - 2 ");
    if (botones < 0) botones = vb::vbAbortRetryIgnore + vb::vbCritical;

    if (error.numero == 0) return 0;

    const int respuesta = Dialogos().MsgBox(mensaje, botones, titulo);
    if (abierto) escribirLinea(registro, mensaje, rutina, respuesta);
    return respuesta;
}

void RegistrarError(const ErrorInfo& error, const QString& rutina) {
    if (error.numero == 0) return;
    QFile registro(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
    if (registro.open(QIODevice::Append)) escribirLinea(registro, mensajeError(error), rutina, 0);
}
