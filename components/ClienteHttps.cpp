/*
 * Sends one HTTPS request with libcurl and hands back either the answer or a Spanish reason.
 * EnviarHttps refuses other schemes, initialises libcurl once, builds the certificate bundle in
 * the calling thread and then runs Transferir on a worker thread through TransferirEsperando. The
 * worker writes into the caller's local variables by reference, which works because the caller
 * does not go on until the thread has ended.
 */
#include "ClienteHttps.h"

#include <curl/curl.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <mutex>

#include "ArchivoIniSuite.h"
#include "Rutas.h"
#include "clsArchivoIni.h"

namespace {

// libcurl may call this many times for one body. Returning any number other than the bytes
// received would make it abort the transfer.
size_t AlCuerpo(char* datos, size_t tamano, size_t cantidad, void* destino) {
    static_cast<QByteArray*>(destino)->append(datos, static_cast<qsizetype>(tamano * cantidad));
    return tamano * cantidad;
}

// The system's store and the installation's CA file in one PEM bundle, so
// that adding our file never drops the system's authorities.
QByteArray CertificadosDeConfianza(CURL* curl) {
    QByteArray pem;
    char* sistema = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &sistema) == CURLE_OK && sistema) {
        QFile f(QString::fromLocal8Bit(sistema));
        if (f.open(QIODevice::ReadOnly)) pem = f.readAll();
    }
    const QString propio = ArchivoCAInstalacion();
    if (!propio.isEmpty()) {
        QFile f(propio);
        // The line break keeps the two files apart when the first does not end in one; otherwise
        // an END and a BEGIN line could run together.
        if (f.open(QIODevice::ReadOnly)) pem += "\n" + f.readAll();
    }
    return pem;
}

RespuestaHttps Transferir(const SolicitudHttps& s, const QByteArray& certificados) {
    RespuestaHttps r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("No se pudo preparar la conexion HTTPS.");
        return r;
    }
    // Zeroed so that an empty first character later means libcurl gave no detail, and the generic
    // text of the code is used instead.
    char detalle[CURL_ERROR_SIZE] = {};
    const QByteArray direccion = s.direccion.toUtf8();
    curl_slist* cabeceras = nullptr;
    for (const auto& [nombre, valor] : s.cabeceras) cabeceras = curl_slist_append(cabeceras, nombre + ": " + valor);
    // No "Expect: 100-continue" round trip before the body.
    cabeceras = curl_slist_append(cabeceras, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, direccion.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // With NOCOPY libcurl reads the caller's bytes directly, so the bundle must outlive the
    // transfer. An empty bundle is not set at all, which leaves libcurl's default store in force.
    curl_blob blob{const_cast<char*>(certificados.constData()), static_cast<size_t>(certificados.size()),
                   CURL_BLOB_NOCOPY};
    if (!certificados.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.msConexion));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(s.msTotal));
    // The transfer runs outside the main thread, where libcurl must not use signals for its
    // time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detalle);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AlCuerpo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.cuerpo);
    switch (s.metodo) {
    case SolicitudHttps::Metodo::Post:
        // The explicit size lets the body contain zero bytes. POSTFIELDS keeps only the pointer,
        // so the request must stay alive until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.cuerpo.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, s.cuerpo.constData());
        break;
    case SolicitudHttps::Metodo::Head: curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); break;
    case SolicitudHttps::Metodo::Get: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    }

    const CURLcode codigo = curl_easy_perform(curl);
    if (codigo == CURLE_OK) {
        long estado = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &estado);
        // A 404 or a 500 is a complete answer too; the caller has to look at the status.
        r.completa = true;
        r.estado = static_cast<int>(estado);
    } else {
        const QString causa = codigo == CURLE_UNSUPPORTED_PROTOCOL
                                  ? QStringLiteral("Solo se aceptan direcciones https://.")
                              : codigo == CURLE_OPERATION_TIMEDOUT
                                  ? QStringLiteral("Se agoto el tiempo de espera.")
                              : codigo == CURLE_PEER_FAILED_VERIFICATION || codigo == CURLE_SSL_CACERT_BADFILE
                                  ? QStringLiteral("El certificado del servidor no es de confianza.")
                                  : QStringLiteral("No se pudo completar la conexion.");
        const QString texto = detalle[0] ? QString::fromUtf8(detalle) : QString::fromUtf8(curl_easy_strerror(codigo));
        r.error = causa + QStringLiteral(" (") + texto.trimmed() + QLatin1Char(')');
    }
    curl_slist_free_all(cabeceras);
    curl_easy_cleanup(curl);
    return r;
}

}  // namespace

QString ArchivoCAInstalacion() {
    // The installation settings' section (startup/AjustesInstalacion.h).
    const QString valor = clsArchivoIni::LeerIni(ArchivoIniSuite(), QStringLiteral("CierreCaja"),
                                                 QStringLiteral("ArchivoCertificadosCA"))
                              .trimmed();
    if (valor.isEmpty()) return {};
    // An absolute path passes through unchanged.
    return QDir(CarpetaDatos()).absoluteFilePath(valor);
}

QByteArray CertificadosConfiables() {
    QByteArray pem;
    // This handle sends nothing; it only serves to ask libcurl where its default CA file is.
    if (CURL* prueba = curl_easy_init()) {
        pem = CertificadosDeConfianza(prueba);
        curl_easy_cleanup(prueba);
    }
    return pem;
}

RespuestaHttps EnviarHttps(const SolicitudHttps& solicitud) {
    if (!solicitud.direccion.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        RespuestaHttps r;
        r.error = QStringLiteral("Solo se aceptan direcciones https://: no se envio nada a ") + solicitud.direccion;
        return r;
    }
    static std::once_flag inicio;
    std::call_once(inicio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const QByteArray certificados = CertificadosConfiables();
    RespuestaHttps respuesta;
    TransferirEsperando([&] { respuesta = Transferir(solicitud, certificados); });
    return respuesta;
}

void TransferirEsperando(const std::function<void()>& transferencia) {
    QThread* hilo = QThread::create(transferencia);
    QEventLoop espera;
    QObject::connect(hilo, &QThread::finished, &espera, &QEventLoop::quit);
    hilo->start();
    // The quit comes from another thread and is queued, so a transfer that ends just before exec
    // still closes the loop.
    if (!hilo->isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
    hilo->wait();
    delete hilo;
}
