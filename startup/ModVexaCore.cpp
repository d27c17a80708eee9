/*
 * Turns an Edge launch command into a signed-on VexaCore window. AbrirModuloVexaCore cuts base and
 * module out of the command's address, gathers connection and user from the program's state and
 * passes them to AbrirVexaCoreConTicket, which checks them, gets a ticket through
 * SolicitarTicketVexaCore and opens the consuming address with AbrirEdgeModoApp. Failures come
 * back as a message text, plus a flag for status 428. On that flag the outer function runs
 * PedirIdBaseVexaCore once and builds the request again. The replaceable opener is the only state
 * kept here between calls.
 */
#include "ModVexaCore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <limits>

#include "AjustesInstalacion.h"
#include "ArchivoIniSuite.h"
#include "ClienteHttps.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "ModConfiguracion.h"
#include "ModLanzador.h"
#include "clsArchivoIni.h"
#include "clsEstacion.h"

namespace {

const QString NL = QStringLiteral("\r\n");
const QString kTitulo = QStringLiteral("VexaCore");
// The SQL in PedirIdBaseVexaCore and the 428 hint in Pista spell this key out as literals, so a
// change here has to be made there too.
const QString kClaveIdBase = QStringLiteral("VEXACORE_IDBASE");
// The Part's time-outs: resolution and connection 5 s each; sending 10 s and
// receiving 30 s on top.
constexpr int kMsConexion = 5000 + 5000;
// The sum is 50000 ms and includes the 10000 ms of kMsConexion, so the two change together.
constexpr int kMsTotal = 5000 + 5000 + 10000 + 30000;
// The lowest value that AbrirVexaCoreConTicket counts as opened, since it tests for more than 32.
constexpr int kAbierto = 33;
// The shell-execute code for a file not found; being below 33 it counts as a failure and is
// printed in the message.
constexpr int kNoEncontrado = 2;
// In characters; keeps a long error page from flooding the message box.
constexpr int kMaxRespuesta = 500;

// A local static is built at its first use, so setting the opener does not depend on the order in
// which globals are initialised. An empty function means that nothing replaces the normal opening.
AbridorEdgeVexaCore& abridorEdge() {
    static AbridorEdgeVexaCore abridor;
    return abridor;
}

// Trimmed, so that a setting of blanks counts as empty when PedirIdBaseVexaCore decides whether to
// name the number.
QString SoporteWhatsApp() {
    return clsArchivoIni::LeerIni(ArchivoIniSuite(), kSeccionAjustesInstalacion, QStringLiteral("WhatsAppSoporte"))
        .trimmed();
}

// Program name, user and computer, as the back end lists its sessions.
QString NombreSesion() {
    // Windows sets COMPUTERNAME; where it is missing or blank the station's own name stands in.
    QString equipo = qEnvironmentVariable("COMPUTERNAME").trimmed();
    if (equipo.isEmpty()) equipo = clsEstacion::NombrePC();
    // Program Caja.exe, user ANA and computer PC1 give "Caja|ANA|PC1".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QLatin1Char('|') +
           Estado().gUsuario + QLatin1Char('|') + equipo;
}

// Picks the advice line that MensajeErrorTicket adds for a status.
QString Pista(int estado) {
    switch (estado) {
    case 400:
        return QStringLiteral("La solicitud llego a VexaCore, pero algun dato enviado no es valido. Revisar nombres "
                              "de campos y modulo.");
    case 401:
    case 403:
        return QStringLiteral("VexaCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y "
                              "credenciales SQL.");
    case 404:
        return QStringLiteral("No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que VexaCore tenga "
                              "publicado POST /api/dkc/auth-ticket.");
    case 405:
        return QStringLiteral("El endpoint existe, pero no acepta POST. Revisar la ruta /api/dkc/auth-ticket en "
                              "VexaCore.");
    // SolicitarTicketVexaCore also turns 428 into faltaIdBase, so through AbrirModuloVexaCore this
    // hint shows only when the back end still answers 428 after an id was stored.
    case 428:
        return QStringLiteral("Falta configurar Cfg(\"VEXACORE_IDBASE\") en este equipo (Id de la base en "
                              "VEXA_CENTRAL).");
    // The server errors 500 to 599 are tested as a range; any status left over, such as 302, gets
    // the general advice.
    default:
        if (estado >= 500 && estado <= 599)
            return QStringLiteral("VexaCore recibio la solicitud pero fallo del lado servidor. Revisar logs de "
                                  "VexaCore.");
        return QStringLiteral("Revisar respuesta HTTP y logs de VexaCore.");
    }
}

// A typed number as the program reads numbers: "." or "," as the decimal
// point.
std::optional<double> Numero(const QString& texto) {
    QLocale punto = QLocale::c();
    QLocale coma(QLocale::Spanish, QLocale::Argentina);
    // With group separators accepted, "1,234" would pass here as 1234; rejected, it fails in this
    // locale and the second one reads it as 1.234.
    punto.setNumberOptions(QLocale::RejectGroupSeparator);
    coma.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = punto.toDouble(texto, &ok);
    if (!ok) v = coma.toDouble(texto, &ok);
    // QLocale also accepts texts such as "inf" and "nan", which are no use as a number here.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// The tests before the try block decide whether the command belongs here; after them every path
// returns true, so the caller can tell "not for this route" from "tried and failed".
bool AbrirModuloVexaCore(const QString& comando, bool mostrarErrores) {
    const QString direccion = ObtenerParametroApp(comando);
    if (direccion.isEmpty() || !direccion.contains(QLatin1String("directo=1"), Qt::CaseInsensitive)) return false;
    const QString base = ObtenerUrlBase(direccion);
    const QString modulo = ObtenerModulo(direccion);
    if (base.isEmpty() || modulo.isEmpty()) return false;

    try {
        // Allows one prompt per call; without it a back end that kept answering 428 would keep the
        // loop asking.
        bool preguntado = false;
        for (;;) {
            clsConexionBD& cn = gConexion();
            // Filled by position with ten texts, so the order must follow the struct's fields: the
            // compiler would not notice two swapped ones. It is built inside the loop so that the
            // second round reads the id the prompt has just stored.
            DatosTicketVexaCore datos{base,
                                      modulo,
                                      cn.ServidorConexion,
                                      cn.BaseConexion,
                                      cn.UsuarioConexion,
                                      cn.PasswordConexion,
                                      Estado().gUsuario,
                                      Estado().gPassword,
                                      NombreSesion(),
                                      Cfg(kClaveIdBase, nullptr, kGrupoDatos).trimmed()};
            bool faltaIdBase = false;
            QString mensaje;
            if (AbrirVexaCoreConTicket(datos, faltaIdBase, mensaje)) return true;
            if (faltaIdBase && !preguntado) {
                preguntado = true;
                // When no id was stored, the prompt has already told the user why, so the call
                // ends without another message.
                if (PedirIdBaseVexaCore()) continue;
                return true;
            }
            if (mostrarErrores) Dialogos().MsgBox(mensaje, vb::vbCritical, kTitulo);
            return true;
        }
    } catch (const std::exception& e) {
        // AbrirVexaCoreConTicket catches its own exceptions; this one covers gathering the data
        // and the prompt.
        if (mostrarErrores)
            Dialogos().MsgBox(QStringLiteral("No se pudo abrir VexaCore.") + NL + QString::fromUtf8(e.what()),
                              vb::vbCritical, kTitulo);
    }
    return true;
}

// Works on a trimmed copy and checks everything before the first network call, so a missing field
// sends nothing. Each path that returns false leaves a reason in `mensaje`.
bool AbrirVexaCoreConTicket(const DatosTicketVexaCore& entrada, bool& faltaIdBase, QString& mensaje) {
    // Must start empty, because an empty text further down means that no reason has been given
    // yet.
    mensaje.clear();
    faltaIdBase = false;
    try {
        DatosTicketVexaCore datos = entrada;
        datos.urlBase = datos.urlBase.trimmed();
        if (datos.urlBase.endsWith(QLatin1Char('/'))) datos.urlBase.chop(1);
        datos.modulo = datos.modulo.trimmed();
        // Points into the local copy and is checked in this order; the first blank field names the
        // error. The session name and the base id are not listed because the request can go
        // without them.
        const std::pair<const QString*, const char*> requeridos[] = {
            {&datos.urlBase, "Falta serverBaseUrl."},          {&datos.modulo, "Falta modulo."},
            {&datos.servidorSql, "Falta servidor SQL."},       {&datos.baseDatos, "Falta base de datos."},
            {&datos.usuarioSql, "Falta usuario SQL."},         {&datos.passwordSql, "Falta clave SQL."},
            {&datos.usuarioSistema, "Falta usuario del sistema."}, {&datos.passwordSistema, "Falta clave del sistema."},
        };
        for (const auto& [valor, falta] : requeridos) {
            // Only the test trims: a password with outer blanks is sent as it stands, while one
            // made of blanks counts as missing.
            if (valor->trimmed().isEmpty()) {
                mensaje = QString::fromUtf8(falta);
                return false;
            }
        }
        // The request carries passwords: never over plain http.
        if (!datos.urlBase.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
            mensaje = QStringLiteral("VexaCore se abre solo con una direccion https://; no se envio nada a ") +
                      datos.urlBase + QLatin1Char('.');
            return false;
        }
        const QString ticket = SolicitarTicketVexaCore(datos, faltaIdBase, mensaje);
        if (ticket.isEmpty()) {
            // A successful status with a blank body gives no ticket and no message, so the reason
            // is supplied here.
            if (mensaje.isEmpty()) mensaje = QStringLiteral("VexaCore no devolvio ticket.");
            return false;
        }
        const QString consumo = datos.urlBase + QStringLiteral("/dkc/consume?t=");
        // The ticket is encoded because a "+", "&" or "=" in it could be misread inside a query.
        const int resultado = AbrirEdgeModoApp(consumo + CodificarURLUtf8(ticket));
        if (resultado > 32) return true;
        // The ticket signs on by itself: the message never shows it.
        const QString mostrada = consumo + QStringLiteral("…");
        mensaje = QStringLiteral("No se pudo abrir VexaCore en modo app de Edge.") + NL + QStringLiteral("URL: ") +
                  mostrada + NL + QStringLiteral("Comando: msedge --app=") + mostrada + NL +
                  QStringLiteral("Codigo ShellExecute: ") + QString::number(resultado);
        return false;
    } catch (const std::exception& e) {
        mensaje = QStringLiteral("No se pudo abrir VexaCore.") + NL + QString::fromUtf8(e.what());
        return false;
    }
}

// Has three outcomes: an exchange that did not complete, a 2xx status whose body is the ticket,
// and any other status, which MensajeErrorTicket explains. Expects urlBase without a final "/", as
// AbrirVexaCoreConTicket leaves it.
QString SolicitarTicketVexaCore(const DatosTicketVexaCore& datos, bool& faltaIdBase, QString& mensaje) {
    faltaIdBase = false;
    const QString url = datos.urlBase + QStringLiteral("/api/dkc/auth-ticket");
    // These names are the fields the back end receives, so they cannot be renamed on this side
    // alone.
    QList<std::pair<const char*, QString>> campos = {
        {"servidor", datos.servidorSql},         {"baseDatos", datos.baseDatos},
        {"usuarioSql", datos.usuarioSql},        {"passwordSql", datos.passwordSql},
        {"usuarioSistema", datos.usuarioSistema}, {"passwordSistema", datos.passwordSistema},
        {"modulo", datos.modulo},
    };
    if (!datos.nombreSesion.trimmed().isEmpty()) campos.append({"nombreSesion", datos.nombreSesion});
    if (!datos.idBase.trimmed().isEmpty()) campos.append({"idBaseCentral", datos.idBase});
    // Encoding each value keeps its "&" and "=" from splitting the form: "a&b=c" goes out as
    // "a%26b%3Dc". The names are plain ASCII letters and need none.
    QStringList cuerpo;
    for (const auto& [nombre, valor] : campos)
        cuerpo.append(QString::fromLatin1(nombre) + QLatin1Char('=') + CodificarURLUtf8(valor));

    SolicitudHttps s;
    s.metodo = SolicitudHttps::Metodo::Post;
    s.direccion = url;
    s.cabeceras = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}, {"Accept", "text/plain"}};
    // Nothing is lost in Latin-1, since after the encoding the text is pure ASCII.
    s.cuerpo = cuerpo.join(QLatin1Char('&')).toLatin1();
    s.msConexion = kMsConexion;
    s.msTotal = kMsTotal;
    const RespuestaHttps r = EnviarHttps(s);
    // Without a complete exchange the status is not looked at; the client's own error text gives
    // the detail.
    if (!r.completa) {
        mensaje = QStringLiteral("No se pudo solicitar el ticket a VexaCore.") + NL + QStringLiteral("URL: ") + url +
                  NL + QStringLiteral("Modulo: ") + datos.modulo + NL + QStringLiteral("Base: ") + datos.servidorSql +
                  QStringLiteral(" / ") + datos.baseDatos + NL + QStringLiteral("Detalle: ") + r.error;
        return {};
    }
    // Trimming drops a line end after the ticket. A blank body returns empty with `mensaje`
    // untouched, which the caller handles.
    if (r.estado >= 200 && r.estado <= 299) return QString::fromUtf8(r.cuerpo).trimmed();
    faltaIdBase = r.estado == 428;
    mensaje = MensajeErrorTicket(r.estado, url, datos.urlBase, datos.modulo, datos.servidorSql, datos.baseDatos,
                                 datos.usuarioSistema, QString::fromUtf8(r.cuerpo));
    return {};
}

// Takes no password parameter, so none can be added to the text by this function itself. The empty
// entries in the list become blank lines when joined.
QString MensajeErrorTicket(int estado, const QString& urlLlamada, const QString& urlBase, const QString& modulo,
                           const QString& servidorSql, const QString& baseDatos, const QString& usuarioSistema,
                           const QString& respuesta) {
    QStringList lineas = {QStringLiteral("No se pudo obtener el ticket de VexaCore."),
                          QString(),
                          QStringLiteral("HTTP: ") + QString::number(estado),
                          QStringLiteral("URL llamada: ") + urlLlamada,
                          QStringLiteral("URL base: ") + urlBase,
                          QStringLiteral("Modulo: ") + modulo,
                          QStringLiteral("Servidor/Base SQL: ") + servidorSql + QStringLiteral(" / ") + baseDatos,
                          QStringLiteral("Usuario sistema: ") + usuarioSistema,
                          QString(),
                          QStringLiteral("Pista: ") + Pista(estado)};
    const QString texto = respuesta.trimmed();
    if (!texto.isEmpty()) lineas << QString() << QStringLiteral("Respuesta VexaCore:") << texto.left(kMaxRespuesta);
    return lineas.join(NL);
}

// Reads a number, rounds it, checks its range and writes it to TA_CONFIGURACION. Each path that
// returns false has already shown its own message, which is why the caller adds none.
bool PedirIdBaseVexaCore() {
    const QString soporte = SoporteWhatsApp();
    // Built even without a number, but used only where `soporte` has been found not empty.
    const QString whatsapp = QStringLiteral("escribinos por WhatsApp al ") + soporte;
    QString pregunta = QStringLiteral("Este equipo todavia no tiene configurado el Id de base de VexaCore SaaS.") + NL +
                       NL +
                       QStringLiteral("Es el numero que identifica esta base en VEXA_CENTRAL (Admin > Bases dentro de "
                                      "VexaCore).");
    if (!soporte.isEmpty())
        pregunta += NL + NL + QStringLiteral("Si no lo sabes, consultale al administrador del sistema o ") + whatsapp +
                    QLatin1Char('.');
    // A cancelled box and an empty answer both end as an empty text and are treated alike.
    const QString respuesta =
        Dialogos()
            .InputBox(pregunta, QStringLiteral("VexaCore - Falta un dato de configuracion"), QString())
            .value_or(QString())
            .trimmed();
    if (respuesta.isEmpty()) {
        QString texto = QStringLiteral("No se configuro el Id de base.");
        if (!soporte.isEmpty())
            texto += NL + QStringLiteral("Consultale al administrador del sistema o ") + whatsapp +
                     QStringLiteral(" para poder abrir este modulo.");
        Dialogos().MsgBox(texto, vb::vbInformation, kTitulo);
        return false;
    }
    const std::optional<double> numero = Numero(respuesta);
    if (!numero) {
        QString texto = QStringLiteral("El Id de base tiene que ser un numero.");
        if (!soporte.isEmpty())
            texto += NL + QStringLiteral("Consultale al administrador del sistema o ") + whatsapp + QLatin1Char('.');
        Dialogos().MsgBox(texto, vb::vbExclamation, kTitulo);
        return false;
    }
    const double redondeado = vb::RedondearPar(*numero, 0);
    // Checked after rounding, so "0,4" becomes 0 and is refused. The upper limit of 2147483647
    // also makes the conversion to an integer below well defined.
    if (redondeado <= 0 || redondeado > std::numeric_limits<qint32>::max()) {
        Dialogos().MsgBox(QStringLiteral("El Id de base no es valido."), vb::vbExclamation, kTitulo);
        return false;
    }
    clsConexionBD& cn = gConexion();
    // Goes through an integer because a double would be written with six significant digits:
    // 1234567 would become "1.23457e+06".
    const QString id = cn.FormatoSQL(QString::number(static_cast<qint64>(redondeado)));
    // Both statements in one batch, which runs as one transaction.
    const QString lote =
        QStringLiteral("IF NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'VEXACORE_IDBASE') "
                       "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'VEXACORE_IDBASE', ") +
        id + QStringLiteral(")") + NL + QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ") + id +
        QStringLiteral(" WHERE CLAVE = 'VEXACORE_IDBASE'");
    // The insert adds the row only when the key is missing; the update then sets the value in
    // either case.
    if (!cn.EjecutarSQL(lote)) {
        Dialogos().MsgBox(QStringLiteral("No se pudo guardar el Id de base.") + NL + cn.UltimoError().descripcion,
                          vb::vbCritical, kTitulo);
        return false;
    }
    return true;
}

// A replaced opener's result is returned as it is, with no second attempt.
int AbrirEdgeModoApp(const QString& direccion) {
    if (abridorEdge()) return abridorEdge()(direccion);
    if (AbrirEdge(QStringLiteral("msedge --app=") + direccion)) return kAbierto;
    // Gets the bare address, without the Edge switch. Both ways return 33, so the caller cannot
    // tell which one opened it.
    return clsEstacion::AbrirArchivo(direccion) ? kAbierto : kNoEncontrado;
}

void EstablecerAbridorEdgeVexaCore(AbridorEdgeVexaCore abridor) { abridorEdge() = std::move(abridor); }

// Walks the UTF-16 units and writes the UTF-8 bytes directly, choosing the sequence length by the
// size of the code.
QString CodificarURLUtf8(const QString& texto) {
    static const char kHex[] = "0123456789ABCDEF";
    QString salida;
    // Three characters per unit suit plain escapes; longer sequences simply make the string grow.
    salida.reserve(texto.size() * 3);
    // Writes the low eight bits, high half first: 0x2F gives "%2F".
    const auto byte = [&](unsigned b) {
        salida += QLatin1Char('%');
        salida += QLatin1Char(kHex[(b >> 4) & 0xF]);
        salida += QLatin1Char(kHex[b & 0xF]);
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'.' || c == u'_' || c == u'~') {
            salida += QChar(c);
        } else if (c < 0x80) {
            // A blank becomes "%20" and not "+", so the result serves both in a form body and in
            // an address.
            byte(c);
        } else if (c < 0x800) {
            // Two bytes, five bits and six: "ñ" (0xF1) gives 0xC3 and 0xB1, written "%C3%B1".
            byte(0xC0 | (c >> 6));
            byte(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            // A character beyond the basic plane is one four-byte sequence,
            // as UTF-8 readers expect.
            const char32_t u = QChar::surrogateToUcs4(c, texto[++i].unicode());
            // The low half was consumed by the increment above, so the loop does not see it again.
            // 0x1F600 gives "%F0%9F%98%80".
            byte(0xF0 | (u >> 18));
            byte(0x80 | ((u >> 12) & 0x3F));
            byte(0x80 | ((u >> 6) & 0x3F));
            byte(0x80 | (u & 0x3F));
        } else {
            // Three bytes for the rest of the basic plane: "€" (0x20AC) gives "%E2%82%AC".
            byte(0xE0 | (c >> 12));
            byte(0x80 | ((c >> 6) & 0x3F));
            byte(0x80 | (c & 0x3F));
        }
    }
    return salida;
}

QString ObtenerParametroApp(const QString& comando) {
    const QString marca = QStringLiteral("--app=");
    const qsizetype i = comando.indexOf(marca, 0, Qt::CaseInsensitive);
    if (i < 0) return {};
    const QString resto = comando.mid(i + marca.size()).trimmed();
    if (resto.isEmpty()) return {};
    const QChar primero = resto.at(0);
    if (primero == QLatin1Char('"') || primero == QLatin1Char('\'')) {
        // The search starts after the opening quote and looks for the same kind. In a quoted "ab"
        // the closing quote is at 3, so two characters are taken; without a closing quote the
        // whole rest is.
        const qsizetype fin = resto.indexOf(primero, 1);
        return (fin < 0 ? resto.mid(1) : resto.mid(1, fin - 1)).trimmed();
    }
    const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
    return (blanco < 0 ? resto : resto.left(blanco)).trimmed();
}

QString ObtenerUrlBase(const QString& direccion) {
    const qsizetype esquema = direccion.indexOf(QLatin1String("://"));
    if (esquema < 0) return {};
    const qsizetype barra = direccion.indexOf(QLatin1Char('/'), esquema + 3);
    return barra < 0 ? direccion : direccion.left(barra);
}

QString ObtenerModulo(const QString& direccion) {
    const QString base = ObtenerUrlBase(direccion);
    if (base.isEmpty()) return {};
    QString modulo = direccion.mid(base.size());
    if (modulo.startsWith(QLatin1Char('/'))) modulo.remove(0, 1);
    const qsizetype pregunta = modulo.indexOf(QLatin1Char('?'));
    if (pregunta >= 0) modulo.truncate(pregunta);
    const qsizetype numeral = modulo.indexOf(QLatin1Char('#'));
    if (numeral >= 0) modulo.truncate(numeral);
    return modulo.trimmed();
}
