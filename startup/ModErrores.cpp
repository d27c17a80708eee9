/*
 * Reports an error to the operator and to the text log CVERR.LOG. ManejaError builds the message,
 * shows the box and then logs the text with the button pressed, while RegistraEnCvErr logs without
 * a box and tells whether the line was written. Both append to the same file, in the folder
 * CarpetaRegistroErrores picks, and share the helpers that lay out and encode a line.
 */
#include "ModErrores.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include "Dialogos.h"
#include "Reloj.h"
#include "TransaccionesAbiertas.h"
#include "clsEstacion.h"

namespace {
QString variable(const char* minusculas, const char* mayusculas) {
    QString v = qEnvironmentVariable(minusculas);
    // Windows ignores case in variable names; elsewhere "temp" and "TEMP" are two variables, and
    // the lower-case one wins unless it is empty.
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

// With parteRutina " - Conectar" the line reads "03-07-2025 14:05:09 Rutina: - Conectar Mensaje
// ...".
QString lineaRegistro(const QString& parteRutina, const QString& mensaje) {
    return AhoraLocal().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") +
           parteRutina.trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed();
}

QByteArray enWindows1252(const QString& texto) {
    QStringEncoder cp1252("windows-1252");
    if (cp1252.isValid()) return cp1252.encode(texto);
    // Latin-1 lacks some Windows-1252 characters, such as the euro sign, so those are lost on this
    // path.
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

int ManejaError(const ErrorInfo& error, int botones, const QString& rutina) {
    QFile registro(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
    const bool abierto = registro.open(QIODevice::Append);

    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.numero) +
                            QStringLiteral(") ") + error.descripcion.trimmed();
    const QString parteRutina = rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
    const QString titulo = error.origen + parteRutina + QStringLiteral(" Aviso al operador!!! - 2 ");
    if (botones < 0) botones = vb::vbAbortRetryIgnore + vb::vbCritical;

    if (error.numero == 0) return 0;

    // Shown inside a transaction, the box undoes it first: nothing is left
    // to retry or go on with, so it only tells and the caller leaves.
    const bool enTransaccion = HayTransaccionAbierta();
    if (enTransaccion) botones = vb::vbOKOnly + vb::iconoDe(botones);
    int respuesta = Dialogos().MsgBox(mensaje, botones, titulo);
    // nombreRespuesta has no name for vbOK, so a line logged inside a transaction ends after
    // "Respondio : ".
    if (enTransaccion) respuesta = vb::vbOK;
    if (abierto)
        registro.write(enWindows1252(lineaRegistro(parteRutina, mensaje) + QStringLiteral(" Respondio : ") +
                                     nombreRespuesta(respuesta) + QStringLiteral("\r\n")));
    return respuesta;
}

bool RegistraEnCvErr(const QString& rutina, const QString& mensaje) {
    QFile registro(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
    if (!registro.open(QIODevice::Append)) return false;
    const QString parteRutina = rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
    const QByteArray linea = enWindows1252(lineaRegistro(parteRutina, mensaje) + QStringLiteral("\r\n"));
    // QFile buffers what it is given, so a full write is not enough: the flush must succeed too
    // before true is returned.
    return registro.write(linea) == linea.size() && registro.flush();
}
