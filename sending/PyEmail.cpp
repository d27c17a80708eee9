#include "PyEmail.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "ClienteHttps.h"
#include "Reloj.h"
#include "VigiliaTransferencia.h"

namespace {

// A header value never carries a line break: it would start a header of its own.
QByteArray SinSaltos(const QString& texto) { return PyEmail::EnUnaLinea(texto).trimmed().toUtf8(); }

struct LineasServidor {
    QString ultima;
    QString ultimoRechazo;  // the last 4xx or 5xx answer: the one that ended the attempt
    VigiliaTransferencia* vigilia = nullptr;
    // How far the exchange went: 0 nothing heard yet, 1 the session (greeting,
    // hello, TLS, login), 2 the message (MAIL FROM onwards).
    std::atomic<int> etapa{0};
    // The server sent a TLS alert: a handshake it refused, not a cut.
    std::atomic<bool> alertaTls{false};
};

// The server's lines as they come; what we send (the login among it) is never kept.
int AlDepurar(CURL*, curl_infotype tipo, char* datos, size_t tamano, void* destino) {
    auto* lineas = static_cast<LineasServidor*>(destino);
    // Any byte that moves, either way, is a sign of life.
    if (tipo != CURLINFO_TEXT && lineas->vigilia) lineas->vigilia->Actividad();
    if (tipo == CURLINFO_HEADER_IN) {
        const QString linea = QString::fromUtf8(datos, static_cast<qsizetype>(tamano)).trimmed();
        if (!linea.isEmpty()) lineas->ultima = linea;
        if (linea.startsWith(QLatin1Char('4')) || linea.startsWith(QLatin1Char('5'))) lineas->ultimoRechazo = linea;
        if (lineas->etapa.load() == 0) lineas->etapa = 1;
    } else if (tipo == CURLINFO_HEADER_OUT && tamano >= 4 && qstrnicmp(datos, "MAIL", 4) == 0) {
        lineas->etapa = 2;
    } else if (tipo == CURLINFO_SSL_DATA_IN && tamano == 2) {
        // The TLS messages received come one by one; only an alert is two bytes.
        lineas->alertaTls = true;
    }
    return 0;
}

// The whole message handed to the library piece by piece; `entregado` once
// the library asked for more after the last byte, that is, once every byte
// went out to the server (only the end-of-data mark and its answer remain).
struct Entrega {
    const QByteArray* datos = nullptr;
    qsizetype hecho = 0;
    std::atomic<bool> entregado{false};
};

size_t AlLeer(char* destino, size_t tamano, size_t cantidad, void* datos) {
    auto* e = static_cast<Entrega*>(datos);
    const qsizetype resta = e->datos->size() - e->hecho;
    if (resta <= 0) {
        e->entregado = true;
        return 0;
    }
    const qsizetype n = std::min<qsizetype>(resta, static_cast<qsizetype>(tamano * cantidad));
    std::memcpy(destino, e->datos->constData() + e->hecho, static_cast<size_t>(n));
    e->hecho += n;
    return static_cast<size_t>(n);
}

// Quoted-printable text with CR LF line ends (a lone LF ends a line too) and
// soft breaks that keep each line within 76 characters.
QByteArray CitadoImprimible(const QByteArray& texto) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray normal = texto;
    normal.replace("\r\n", "\n");
    const QList<QByteArray> lineas = normal.split('\n');
    QByteArray salida;
    for (qsizetype k = 0; k < lineas.size(); ++k) {
        const QByteArray& linea = lineas[k];
        int columna = 0;
        for (qsizetype j = 0; j < linea.size(); ++j) {
            const auto b = static_cast<unsigned char>(linea[j]);
            const bool blancoFinal = (b == ' ' || b == '\t') && j + 1 == linea.size();
            const bool literal = ((b >= 33 && b <= 126 && b != '=') || b == ' ' || b == '\t') && !blancoFinal;
            const QByteArray pieza = literal ? QByteArray(1, static_cast<char>(b)) : QByteArray(1, '=') + hex[b >> 4] + hex[b & 15];
            if (columna + pieza.size() > 75) {
                salida += "=\r\n";
                columna = 0;
            }
            salida += pieza;
            columna += static_cast<int>(pieza.size());
        }
        if (k + 1 < lineas.size()) salida += "\r\n";
    }
    return salida;
}

QByteArray Frontera() { return "------------------------" + QUuid::createUuid().toString(QUuid::Id128).toLatin1(); }

// An attachment's content type by its name's extension, as the mail library
// gives a file part (application/octet-stream when none fits).
const char* TipoAdjunto(const QString& nombre) {
    static const std::pair<const char*, const char*> tipos[] = {
        {".gif", "image/gif"},  {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},     {".png", "image/png"},
        {".svg", "image/svg+xml"}, {".txt", "text/plain"}, {".htm", "text/html"},    {".html", "text/html"},
        {".pdf", "application/pdf"}, {".xml", "application/xml"}};
    for (const auto& [extension, tipo] : tipos)
        if (nombre.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) return tipo;
    return "application/octet-stream";
}

}  // namespace

struct PyEmail::Intento {
    // A transfer that never ran (cancelled before it started) did not succeed.
    CURLcode codigo = CURLE_ABORTED_BY_CALLBACK;
    QString detalle;
    LineasServidor lineas;
    bool corrio = false;     // the transfer ran
    bool conectado = false;  // the server accepted the connection
};

namespace {
int& puertoTlsImplicito() {
    static int puerto = 465;
    return puerto;
}
}  // namespace

void PyEmail::EstablecerPuertoTlsImplicito(int puerto) { puertoTlsImplicito() = puerto > 0 ? puerto : 465; }

namespace {
constexpr int kTopePorDefecto = 300000;
int& tope() {
    static int ms = kTopePorDefecto;
    return ms;
}
}  // namespace

void PyEmail::EstablecerTope(int ms) { tope() = ms > 0 ? ms : kTopePorDefecto; }

int PyEmail::Tope() { return tope(); }

int PyEmail::PuertoTlsImplicito() { return puertoTlsImplicito(); }

PyEmail::PyEmail() {
    static std::once_flag inicio;
    std::call_once(inicio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool PyEmail::EsDireccion(const QString& texto) {
    // No address is longer than 254 characters, and a longer one would make
    // a header line past what servers take.
    if (texto.size() > kLargoDireccion) return false;
    // The local part takes no control character (NUL included) and no U+FFFD,
    // the mark of a text that was not valid where it came from.
    static const QRegularExpression direccion(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s<>(),;:\"\\[\\]\\\\\\p{Cc}\\x{FFFD}]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*")));
    return direccion.match(texto).hasMatch();
}

QString PyEmail::EnUnaLinea(const QString& texto) {
    QString t = texto;
    return t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QByteArray PyEmail::CodificarEncabezado(const QString& texto) {
    const QByteArray utf8 = SinSaltos(texto);
    bool ascii = true;
    for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return utf8;
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

namespace {

constexpr qsizetype kLineaPlegada = 78;  // where a folded header line ends when it can
constexpr qsizetype kPalabraMaxima = 75; // an encoded word, "=?UTF-8?B?" and "?=" included

// The largest run of whole UTF-8 characters from `desde` that takes at most
// `bytes` bytes.
qsizetype caracteresEnteros(const QByteArray& utf8, qsizetype desde, qsizetype bytes) {
    qsizetype fin = desde;
    while (fin < utf8.size()) {
        qsizetype siguiente = fin + 1;
        while (siguiente < utf8.size() && (static_cast<unsigned char>(utf8[siguiente]) & 0xC0) == 0x80) ++siguiente;
        if (siguiente - desde > bytes) break;
        fin = siguiente;
    }
    return fin - desde;
}

// The text as encoded words, the first fitting after `usado` characters of
// its line, each other one on a line of its own.
QByteArray palabrasCodificadas(const QByteArray& utf8, qsizetype usado) {
    static const QByteArray abre = "=?UTF-8?B?", cierra = "?=";
    // The bytes whose base64 fits in `ancho` characters of a word.
    auto bytesEn = [](qsizetype ancho) {
        const qsizetype base64 = std::min(ancho, kPalabraMaxima) - abre.size() - cierra.size();
        return base64 < 4 ? 0 : base64 / 4 * 3;
    };
    QByteArray salida;
    qsizetype desde = 0;
    bool primera = true;
    while (desde < utf8.size()) {
        const qsizetype ancho = primera ? kLineaPlegada - usado : kLineaPlegada - 1;
        qsizetype largo = caracteresEnteros(utf8, desde, bytesEn(ancho));
        if (largo == 0 && primera) {
            // No room on the field's own line: the words start on the next.
            primera = false;
            continue;
        }
        if (!primera) salida += "\r\n ";
        salida += abre + utf8.mid(desde, largo).toBase64() + cierra;
        desde += largo;
        primera = false;
    }
    return salida;
}

// ASCII text folded before a blank that follows a non-blank, each line at
// most 78; empty when a word is too long for that (it then goes encoded, as
// mail programs do).
QByteArray plegarEnBlancos(const QByteArray& texto, qsizetype usado) {
    QByteArray salida;
    qsizetype inicio = 0;
    while (usado + (texto.size() - inicio) > kLineaPlegada) {
        qsizetype corte = -1;
        for (qsizetype i = inicio + 1; i < texto.size(); ++i) {
            if (texto[i] != ' ' || texto[i - 1] == ' ') continue;
            if (corte >= 0 && usado + (i - inicio) > kLineaPlegada) break;
            corte = i;
        }
        if (corte < 0) break;
        if (usado + (corte - inicio) > kLineaPlegada) return {};
        salida += texto.mid(inicio, corte - inicio) + "\r\n";
        inicio = corte;
        usado = 0;
    }
    if (usado + (texto.size() - inicio) > kLineaPlegada) return {};
    return salida + texto.mid(inicio);
}

}  // namespace

QByteArray PyEmail::EncabezadoPlegado(const QByteArray& campo, const QString& texto) {
    const QByteArray utf8 = SinSaltos(texto);
    const QByteArray inicio = campo + ": ";
    bool ascii = true;
    for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    // Text that looks like an encoded word would be decoded by the reader: it goes encoded itself.
    if (ascii && !utf8.contains("=?")) {
        if (const QByteArray plegado = plegarEnBlancos(utf8, inicio.size()); !plegado.isEmpty() || utf8.isEmpty())
            return inicio + plegado;
    }
    return inicio + palabrasCodificadas(utf8, inicio.size());
}

QByteArray PyEmail::EncabezadoDirecciones(const QByteArray& campo, const QStringList& direcciones) {
    QByteArray salida = campo + ":";
    qsizetype enLinea = salida.size();
    for (qsizetype i = 0; i < direcciones.size(); ++i) {
        QByteArray direccion = SinSaltos(direcciones[i]);
        if (i + 1 < direcciones.size()) direccion += ',';
        // A server refuses a line past 998 bytes: the list breaks between
        // addresses, never inside one.
        if (i > 0 && enLinea + 1 + direccion.size() > kLineaPlegada) {
            salida += "\r\n";
            enLinea = 0;
        }
        salida += ' ' + direccion;
        enLinea += 1 + direccion.size();
    }
    return salida;
}

void PyEmail::fallar(long numero, const QString& descripcion) {
    ErrorNumero = numero;
    ErrorDescripcion = descripcion;
}

bool PyEmail::Conectar(const QString& servidor, const QString& usuario, const QString& password, int puerto) {
    ErrorNumero = 0;
    ErrorDescripcion.clear();
    RespuestaServidor.clear();
    m_conectado = false;
    m_servidor = servidor.trimmed();
    m_usuario = usuario.trimmed();
    m_password = password;
    m_puerto = puerto > 0 ? puerto : 587;
    if (m_servidor.isEmpty()) {
        fallar(kErrorFaltanDatos, QStringLiteral("Falta el servidor de correo de la cuenta (email_server, o eMail_OtroServer con "
                                                "email_server OTRO)."));
        return false;
    }
    m_conectado = ejecutar(true);
    return m_conectado;
}

bool PyEmail::Crear() {
    Remitente.clear();
    ResponderA.clear();
    Motivo.clear();
    MensajeTexto.clear();
    MensajeHTML.clear();
    m_destinatarios.clear();
    m_adjuntos.clear();
    m_creado = true;
    return true;
}

bool PyEmail::AgregarDestinatario(const QString& direccion) {
    const QString d = direccion.trimmed();
    if (!EsDireccion(d)) {
        fallar(kErrorFaltanDatos, QStringLiteral("La direccion \"%1\" no es valida.").arg(d));
        return false;
    }
    m_destinatarios.append(d);
    return true;
}

bool PyEmail::Adjuntar(const QString& ruta, const QByteArray& datos) {
    const QString nombre = QFileInfo(ruta.trimmed()).fileName();
    if (nombre.isEmpty()) {
        fallar(kErrorFaltanDatos, QStringLiteral("No se encuentra el archivo adjunto \"%1\".").arg(ruta.trimmed()));
        return false;
    }
    m_adjuntos.append({nombre, datos});
    return true;
}

bool PyEmail::Enviar() {
    ErrorNumero = 0;
    ErrorDescripcion.clear();
    RespuestaServidor.clear();
    if (!m_conectado || !m_creado || !EsDireccion(Remitente.trimmed()) || m_destinatarios.isEmpty()) {
        fallar(kErrorFaltanDatos, QStringLiteral("Faltan el remitente, los destinatarios o la conexion."));
        return false;
    }
    return ejecutar(false);
}

QByteArray PyEmail::Componer(const QList<QByteArray>& encabezados) const {
    const QByteArray mixta = Frontera(), alternativa = Frontera();
    QByteArray m;
    for (const QByteArray& e : encabezados) m += e + "\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + mixta + "\"\r\n\r\n";
    // Text and HTML as alternatives of one body, then the files.
    m += "--" + mixta + "\r\nContent-Type: multipart/alternative; boundary=\"" + alternativa +
         "\"\r\nContent-Disposition: inline\r\n\r\n";
    auto parteTexto = [&](const char* tipo, const QString& texto) {
        m += "--" + alternativa + "\r\nContent-Type: " + tipo +
             "; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" + CitadoImprimible(texto.toUtf8()) +
             "\r\n";
    };
    parteTexto("text/plain", MensajeTexto);
    if (!MensajeHTML.isEmpty()) parteTexto("text/html", MensajeHTML);
    m += "--" + alternativa + "--\r\n";
    for (const Archivo& a : m_adjuntos) {
        QByteArray nombre = CodificarEncabezado(a.nombre);
        nombre.replace('\\', "\\\\").replace('"', "\\\"");
        m += "\r\n--" + mixta + "\r\nContent-Type: " + TipoAdjunto(a.nombre) +
             "\r\nContent-Disposition: attachment; filename=\"" + nombre +
             "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        // The bytes held, never the file read again.
        const QByteArray base64 = a.datos.toBase64();
        for (qsizetype i = 0; i < base64.size(); i += 76) {
            if (i > 0) m += "\r\n";
            m += base64.mid(i, 76);
        }
    }
    m += "\r\n--" + mixta + "--\r\n";
    return m;
}

bool PyEmail::ejecutar(bool soloConectar) {
    const bool implicito = m_puerto == PuertoTlsImplicito();
    if (PermitirSinCifrado && !m_password.isEmpty()) PermitirSinCifrado = false;
    const QByteArray url = QStringLiteral("%1://%2:%3/%4")
                               .arg(implicito ? QStringLiteral("smtps") : QStringLiteral("smtp"), m_servidor)
                               .arg(m_puerto)
                               .arg(QSysInfo::machineHostName().isEmpty() ? QStringLiteral("localhost")
                                                                          : QSysInfo::machineHostName())
                               .toUtf8();
    const QByteArray usuario = m_usuario.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray certificados = CertificadosConfiables();
    const QByteArray remitente = "<" + SinSaltos(Remitente) + ">";
    QList<QByteArray> rcpt;
    for (const QString& d : m_destinatarios) rcpt.append("<" + SinSaltos(d) + ">");
    QByteArray mensaje;
    if (!soloConectar) {
        QList<QByteArray> encabezados;
        encabezados << "Date: " + AhoraLocal().toString(Qt::RFC2822Date).toLatin1();
        encabezados << EncabezadoDirecciones("From", {Remitente});
        if (!ResponderA.trimmed().isEmpty()) encabezados << EncabezadoDirecciones("Reply-To", {ResponderA});
        encabezados << EncabezadoDirecciones("To", m_destinatarios);
        encabezados << EncabezadoPlegado("Subject", Motivo);
        encabezados << "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
                           SinSaltos(m_servidor) + ">";
        encabezados << "MIME-Version: 1.0";
        mensaje = Componer(encabezados);
    }

    VigiliaTransferencia vigilia;
    const long topeMs = Tope();
    Intento intento;
    intento.lineas.vigilia = &vigilia;
    Entrega entrega;
    entrega.datos = &mensaje;
    auto transferir = [&] {
        CURL* curl = curl_easy_init();
        if (!curl) {
            intento.codigo = CURLE_FAILED_INIT;
            return;
        }
        intento.corrio = true;
        char detalle[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(PermitirSinCifrado ? CURLUSESSL_TRY : CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_blob blob{const_cast<char*>(certificados.constData()), static_cast<size_t>(certificados.size()),
                       CURL_BLOB_NOCOPY};
        if (!certificados.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
        if (!m_password.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
        // Silence is watched by the vigil, byte by byte; the library's own
        // time-outs count whole answers (or the whole session, for the
        // connection's), so they only stand as the cap of the whole transfer.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, topeMs);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, (topeMs + 999) / 1000);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, topeMs);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detalle);
        vigilia.AtarCurl(curl);
        // The exchange goes to our callback only (it keeps the server's lines), never to the terminal.
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, AlDepurar);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &intento.lineas);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

        curl_slist* lista = nullptr;
        if (soloConectar) {
            curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
        } else {
            curl_easy_setopt(curl, CURLOPT_MAIL_FROM, remitente.constData());
            for (const QByteArray& r : rcpt) lista = curl_slist_append(lista, r.constData());
            curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, lista);
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, AlLeer);
            curl_easy_setopt(curl, CURLOPT_READDATA, &entrega);
            // No size given: the library asks for more until it is told the
            // end, which is how we know every byte went out.
        }
        intento.codigo = curl_easy_perform(curl);
        // At the cap the session is over: no goodbye is awaited from that server.
        if (intento.codigo == CURLE_OPERATION_TIMEDOUT) vigilia.CortarConexiones();
        curl_off_t conexion = 0;
        intento.conectado = curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &conexion) == CURLE_OK && conexion > 0;
        intento.detalle = detalle[0] ? QString::fromUtf8(detalle).trimmed()
                                     : QString::fromUtf8(curl_easy_strerror(intento.codigo));
        curl_slist_free_all(lista);
        curl_easy_cleanup(curl);
    };
    // A send the user cancelled before this transfer sends nothing more.
    if (Cancelado && Cancelado()) vigilia.Cancelar();
    vigilia.Ejecutar(transferir);

    RespuestaServidor = intento.codigo == CURLE_OK || intento.lineas.ultimoRechazo.isEmpty() ? intento.lineas.ultima
                                                                                            : intento.lineas.ultimoRechazo;
    if (!m_password.isEmpty()) RespuestaServidor.replace(m_password, QStringLiteral("****"));
    if (intento.codigo == CURLE_OK) return true;
    QString detalle = intento.detalle;
    if (!m_password.isEmpty()) detalle.replace(m_password, QStringLiteral("****"));
    const QString respuesta = RespuestaServidor.isEmpty() ? detalle : RespuestaServidor + QStringLiteral(" (") + detalle + QLatin1Char(')');

    // A silent server or a cancel: whether the whole message had gone out
    // decides what can be said of it.
    const QString segundos = VigiliaTransferencia::Dicho(vigilia.Esperado());
    const QString servidor = QStringLiteral("%1 (puerto %2)").arg(m_servidor).arg(m_puerto);
    const bool entregado = entrega.entregado.load() && intento.lineas.ultimoRechazo.isEmpty();
    const int etapa = intento.lineas.etapa.load();
    const QString cuando = !intento.corrio && !soloConectar ? QStringLiteral("antes de enviar el mensaje")
                           : etapa == 0                     ? QStringLiteral("al conectar")
                           : etapa == 1                     ? QStringLiteral("al iniciar la sesión")
                                                            : QStringLiteral("mientras recibía el mensaje");
    const QString puedeHaberLlegado = QStringLiteral("puede haber llegado. Si lo envía de nuevo, puede llegar dos veces.");
    const VigiliaTransferencia::Fin fin = vigilia.Motivo();
    auto cortada = [&](const QString& momento) {
        fallar(kErrorConexionCortada, QStringLiteral("El servidor de correo %1 cortó la conexión %2: el mensaje no se envió.")
                                          .arg(servidor, momento));
    };
    if (fin == VigiliaTransferencia::Fin::Cancelado) {
        fallar(kErrorCancelado, entregado ? QStringLiteral("Envío cancelado después de entregar el mensaje al servidor de "
                                                           "correo %1, que no confirmó su recepción: ")
                                                    .arg(servidor) + puedeHaberLlegado
                                          : QStringLiteral("Envío cancelado por el usuario %1: el mensaje no se envió.")
                                                .arg(cuando));
        return false;
    }
    if (fin == VigiliaTransferencia::Fin::Silencio && !intento.conectado) {
        // Not even the connection was answered: the server is out of reach.
        fallar(kErrorSinConexion, QStringLiteral("No se pudo conectar con el servidor de correo %1, puerto %2: no respondió "
                                                 "en %3.")
                                      .arg(m_servidor)
                                      .arg(m_puerto)
                                      .arg(segundos));
        return false;
    }
    if (intento.codigo == CURLE_OPERATION_TIMEDOUT && fin == VigiliaTransferencia::Fin::Ninguno && intento.conectado) {
        // A server that kept answering, too slowly to end within the cap.
        const QString tope = VigiliaTransferencia::Dicho(topeMs);
        if (entregado)
            fallar(kErrorSinConfirmacion, QStringLiteral("El servidor de correo %1 recibió el mensaje pero no terminó de "
                                                         "confirmar su recepción en %2: ")
                                                  .arg(servidor, tope) + puedeHaberLlegado);
        else
            fallar(kErrorSinRespuesta, QStringLiteral("El servidor de correo %1 respondía muy lentamente %2 y se dejó de "
                                                      "esperar tras %3: el mensaje no se envió.")
                                           .arg(servidor, cuando, tope));
        return false;
    }
    if (entregado || fin == VigiliaTransferencia::Fin::Silencio) {
        if (entregado && fin != VigiliaTransferencia::Fin::Silencio) {
            // Not a wait: the connection ended before the answer came.
            fallar(kErrorSinConfirmacion, QStringLiteral("El servidor de correo %1 recibió el mensaje pero la conexión se "
                                                         "cortó antes de que confirmara su recepción: ")
                                                  .arg(servidor) + puedeHaberLlegado);
        } else if (entregado) {
            fallar(kErrorSinConfirmacion, QStringLiteral("El servidor de correo %1 recibió el mensaje pero no confirmó "
                                                         "su recepción en %2: ")
                                                  .arg(servidor, segundos) + puedeHaberLlegado);
        } else {
            fallar(kErrorSinRespuesta, TextoServidorCallado(QStringLiteral("de correo ") + servidor, cuando, vigilia.Esperado()) +
                                           QStringLiteral(": el mensaje no se envió."));
        }
        return false;
    }
    if ((intento.codigo == CURLE_RECV_ERROR || intento.codigo == CURLE_SEND_ERROR) &&
        intento.lineas.ultimoRechazo.isEmpty()) {
        // The server closed or reset the connection before the final dot went
        // out: said with the step, as a silence is, never in the library's
        // words. (A refusal the server gave is the library's send error too;
        // it is said in the server's own answer, below.)
        cortada(cuando);
        return false;
    }
    if (intento.codigo == CURLE_SSL_CONNECT_ERROR && intento.lineas.ultimoRechazo.isEmpty()) {
        // The secure session failed before any message went out: the server's
        // end of the connection is a cut as at any other step, and the
        // session's start is where it happened whichever way TLS began.
        const QString alIniciar = QStringLiteral("al iniciar la sesión");
        if (vigilia.ServidorCerro() && !intento.lineas.alertaTls.load())
            cortada(alIniciar);
        else
            fallar(kErrorOtro, QStringLiteral("El servidor de correo %1 no aceptó la conexión segura %2: el mensaje no se "
                                              "envió.")
                                   .arg(servidor, alIniciar));
        return false;
    }
    switch (intento.codigo) {
    case CURLE_LOGIN_DENIED: fallar(kErrorLogin, respuesta); break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
        fallar(kErrorSinConexion, QStringLiteral("No se pudo conectar con el servidor de correo %1, puerto %2. (%3)")
                                      .arg(m_servidor)
                                      .arg(m_puerto)
                                      .arg(detalle));
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        fallar(kErrorOtro, QStringLiteral("El certificado del servidor de correo no es de confianza. (") + detalle + QLatin1Char(')'));
        break;
    case CURLE_USE_SSL_FAILED:
        fallar(kErrorOtro, QStringLiteral("El servidor de correo no ofrece una conexion segura. (") + detalle + QLatin1Char(')'));
        break;
    default: fallar(kErrorOtro, respuesta); break;
    }
    return false;
}
