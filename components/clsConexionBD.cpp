#include "clsConexionBD.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QUrl>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include <cstring>

#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EsperaInicio.h"
#include "FinPrograma.h"
#include "TransaccionesAbiertas.h"
#include "Rutas.h"
#include "clsFunciones.h"
#include "clsRecordsetDatos.h"
#include "ConsultaSql.h"

namespace {
int g_siguienteConexion = 0;

QHash<QString, clsConexionBD::Procedimiento>& procedimientos() {
    static QHash<QString, clsConexionBD::Procedimiento> tabla;
    return tabla;
}

const QString kOrigen = QStringLiteral("clsConexionBD");
// A statement that gave up waiting for another connection's lock, on every
// engine (DialectoSQL::TextoEsperaBloqueo).
constexpr long kErrorEsperaBloqueo = 1222;

// The command under way on the connection gave up on a held database: the
// statement is not sent and fails with that same lock.
bool detenidaPorBloqueo(clsConexionBD& cn) {
    const std::optional<ErrorInfo> bloqueo = ComandoEnCurso::Bloqueo(cn);
    if (!bloqueo) return false;
    cn.AgregarError(*bloqueo);
    return true;
}

// SQLite hands dates back as text; columns declared as dates, and ISO date
// texts of computed columns, come back as dates as on SQL Server.
bool pareceFechaIso(const QString& s) {
    const int n = int(s.size());
    if (n != 10 && n != 19 && n != 23) return false;
    auto digito = [&](int i) { return s[i].isDigit(); };
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!digito(i)) return false;
    if (s[4] != '-' || s[7] != '-') return false;
    if (n == 10) return true;
    return s[10] == ' ' && digito(11) && digito(12) && s[13] == ':' && digito(14) && digito(15) && s[16] == ':' &&
           digito(17) && digito(18);
}

// A text pareceFechaIso accepted. The fields are read by hand: parsing
// through a format string cost more than the query on a day's ledger.
QDateTime fechaDeIso(const QString& s) {
    if (s.size() == 10) return QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    auto numero = [&](int desde, int cifras) {
        int v = 0;
        for (int i = desde; i < desde + cifras; ++i) v = v * 10 + (s[i].unicode() - u'0');
        return v;
    };
    const QDate fecha(numero(0, 4), numero(5, 2), numero(8, 2));
    const QTime hora(numero(11, 2), numero(14, 2), numero(17, 2));
    if (!fecha.isValid() || !hora.isValid()) return {};
    QDateTime r(fecha, hora);
    // A local time the clock skips (a daylight-saving gap) is left to Qt's
    // parser, as before.
    if (r.time() != hora) return QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return r;
}

// The first character of the text that no engine takes whole, and what it
// is: the NUL (on its way to SQL Server the text is cut there, SQLite ends a
// literal there), or half of a UTF-16 pair with no other half (a pasted
// text; on its way to SQL Server the text is cut there or the character
// becomes "?", on SQLite it becomes another character).
std::optional<QString> caracterNoEnviable(const QString& texto) {
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c.isNull()) return QStringLiteral("el carácter nulo, de código 0");
        if (c.isHighSurrogate() && i + 1 < n && texto[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("la mitad suelta de un carácter compuesto, de código %1")
                .arg(QString::number(c.unicode(), 16).toUpper());
    }
    return std::nullopt;
}

// A statement, or a value an updatable set writes, holding such a character
// is refused before anything is sent. `campo` names the set's column, when
// there is one.
bool textoEnviable(clsConexionBD& cn, const QString& texto, const QString& campo = {}) {
    const std::optional<QString> caracter = caracterNoEnviable(texto);
    if (!caracter) return true;
    const QString que = campo.isEmpty() ? QStringLiteral("El texto") : QStringLiteral("El valor de '%1'").arg(campo);
    cn.AgregarError({50102,
                     QStringLiteral("%1 contiene un carácter que la base de datos no puede guardar (%2): no se envió "
                                    "a la base de datos y no se grabó nada. Quítelo y vuelva a intentarlo.")
                         .arg(que, *caracter),
                     kOrigen, {}});
    return false;
}

bool esAscii(const char* bytes, int largo) {
    for (int i = 0; i < largo; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

// The error the driver reports when a row cannot be read.
QSqlError errorDePaso(sqlite3_stmt* stmt, int paso) {
    // A generic error only tells its cause once the statement is reset.
    const bool resetPrimero = paso == SQLITE_ERROR || paso == SQLITE_CONSTRAINT;
    const int codigo = resetPrimero ? sqlite3_reset(stmt) : paso;
    const QSqlError e(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                      QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(sqlite3_db_handle(stmt)))),
                      QSqlError::ConnectionError, QString::number(codigo));
    if (!resetPrimero) sqlite3_reset(stmt);
    return e;
}

// The first table after FROM (or INTO / UPDATE) of the statement an updatable
// set was opened on.
QString tablaDeSelect(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral(R"(\bfrom\s+((?:\[[^\]]+\]|[\w@#$]+)(?:\s*\.\s*(?:\[[^\]]+\]|[\w@#$]+))*))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return {};
    QString t = m.captured(1);
    t = t.section('.', -1).trimmed();
    if (t.startsWith('[') && t.endsWith(']')) t = t.mid(1, t.size() - 2);
    return t;
}

QString nombreMotorDe(const QString& servidor, const QString& base) {
    if (servidor.trimmed().compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0) return QStringLiteral("SQLITE");
    if (servidor.trimmed().isEmpty() && base.trimmed().endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        return QStringLiteral("SQLITE");
    return QStringLiteral("SQLSERVER");
}

QString textoOdbc(const QString& valor) {
    // ODBC values with ; or braces must be braced, with } doubled.
    if (valor.contains(';') || valor.contains('{') || valor.contains('}') || valor.contains('='))
        return '{' + QString(valor).replace('}', QLatin1String("}}")) + '}';
    return valor;
}
}  // namespace

namespace {
// Every connection alive, with the thread it belongs to: a prompt undoes the
// transactions of its own thread's connections only.
struct RegistroConexiones {
    QMutex mutex;
    QList<std::pair<clsConexionBD*, QThread*>> conexiones;
};
// Never destroyed: connections held by statics unregister themselves at exit,
// after a function-local registry would already be gone.
RegistroConexiones& registro() {
    static auto* r = new RegistroConexiones;
    return *r;
}
QList<clsConexionBD*> conexionesDelHilo() {
    RegistroConexiones& r = registro();
    QMutexLocker bloqueo(&r.mutex);
    QList<clsConexionBD*> lista;
    for (const auto& [cn, hilo] : std::as_const(r.conexiones))
        if (hilo == QThread::currentThread()) lista << cn;
    return lista;
}
}  // namespace

clsConexionBD::clsConexionBD()
    : m_nombreConexion(QStringLiteral("cierrecaja_%1").arg(++g_siguienteConexion)),
      m_dialecto(DialectoSQL::Crear(DialectoSQL::Motor::SqlServer)) {
    // Connections held by statics (the run-time state's) would otherwise be
    // closed by their destructors after Qt Sql's list of connections is gone.
    static const bool alFinal = (AlTerminarPrograma(&clsConexionBD::CerrarTodas), true);
    Q_UNUSED(alFinal);
    RegistroConexiones& r = registro();
    QMutexLocker bloqueo(&r.mutex);
    r.conexiones.append({this, QThread::currentThread()});
}

clsConexionBD::~clsConexionBD() {
    {
        RegistroConexiones& r = registro();
        QMutexLocker bloqueo(&r.mutex);
        r.conexiones.removeIf([this](const auto& par) { return par.first == this; });
    }
    Cerrar();
    ComandoEnCurso::Olvidar(*this);
}

namespace {
QMutex g_mutexPreparacion;
clsConexionBD::PreparacionArchivo& preparacionGuardada() {
    static auto* p = new clsConexionBD::PreparacionArchivo;
    return *p;
}
// A copy, so that a preparation that opens connections of its own never
// holds the lock.
clsConexionBD::PreparacionArchivo preparacionInstalada() {
    QMutexLocker bloqueo(&g_mutexPreparacion);
    return preparacionGuardada();
}
}  // namespace

void clsConexionBD::EstablecerPreparacionArchivo(PreparacionArchivo preparacion) {
    QMutexLocker bloqueo(&g_mutexPreparacion);
    preparacionGuardada() = std::move(preparacion);
}

bool clsConexionBD::DecirErrorPreparacion(const ErrorInfo& error) {
    if (!EsRechazoPreparacion(error)) return false;
    // A file picked by mistake is the user's to correct, not a fault.
    Dialogos().MsgBox(error.descripcion, error.numero == kErrorArchivoAjeno ? vb::vbExclamation : vb::vbCritical,
                      QStringLiteral("Atencion"));
    return true;
}

void clsConexionBD::CerrarTodas() {
    QList<clsConexionBD*> todas;
    {
        RegistroConexiones& r = registro();
        QMutexLocker bloqueo(&r.mutex);
        for (const auto& [cn, hilo] : std::as_const(r.conexiones)) todas << cn;
    }
    for (clsConexionBD* cn : std::as_const(todas)) cn->Cerrar();
}

bool HayTransaccionAbierta() {
    for (const clsConexionBD* cn : conexionesDelHilo())
        if (cn->NivelTransaccion() > 0) return true;
    return false;
}

bool DeshacerTransaccionesAbiertas() {
    bool alguna = false;
    for (clsConexionBD* cn : conexionesDelHilo()) {
        if (cn->NivelTransaccion() == 0) continue;
        qWarning("Se deshizo una transacción abierta antes de mostrar un mensaje.");
        // A ROLLBACK undoes the whole at once, as on SQL Server; the errors
        // the message is about stay.
        const QList<ErrorInfo> errores = cn->Errores();
        cn->EjecutarSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        cn->LimpiarErrores();
        for (const ErrorInfo& e : errores) cn->AgregarError(e);
        alguna = true;
    }
    return alguna;
}

void clsConexionBD::Cerrar() {
    m_conectado = false;
    m_cortada = false;
    // Closing ends any transaction held on it; the engine undoes it.
    reiniciarTransaccion();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombreConexion);
    }
}

void clsConexionBD::registrarErrorTexto(long numero, const QString& texto) {
    m_errores.append({numero, texto, kOrigen, {}});
}

void clsConexionBD::registrarErrorSql(const QSqlError& e) {
    ErrorInfo info = m_dialecto->TraducirError(e);
    if (info.origen.isEmpty()) info.origen = kOrigen;
    if (info.numero == DialectoSQL::kErrorConexionCortada) m_cortada = true;
    // The wait was the whole one the command gets: the rest of it does not
    // wait again.
    if (info.numero == kErrorEsperaBloqueo) ComandoEnCurso::AnotarBloqueo(*this, info);
    m_errores.append(info);
}

bool clsConexionBD::necesitaConexion() {
    if (detenidaPorBloqueo(*this)) return false;
    // A cut connection says the cut to every statement of the scope it broke
    // (the transaction went with it); the next command opens it again.
    if (m_cortada && m_tx.niveles.isEmpty()) return reabrirTrasCorte();
    if (m_db.isValid() && m_db.isOpen()) return true;
    registrarErrorTexto(3704, QStringLiteral("La conexión con la base de datos no está abierta."));
    return false;
}

bool clsConexionBD::reabrirTrasCorte() {
    // The close keeps the open's text, its time-out and the kept session
    // statements: the same open is made again and they run on it.
    const QString odbc = m_odbc;
    Cerrar();
    m_cortada = true;
    bool ok = !odbc.isEmpty() && abrirOdbc(odbc);
    for (qsizetype i = 0; ok && i < m_sesion.size(); ++i) ok = ejecutarUno(m_sesion[i], nullptr, nullptr);
    if (!ok) {
        const ErrorInfo causa = UltimoError();
        m_errores.clear();
        QString porque = causa.descripcion.trimmed();
        if (!porque.isEmpty() && !porque.endsWith(u'.')) porque += u'.';
        registrarErrorTexto(DialectoSQL::kErrorConexionCortada,
                            QStringLiteral("Se cortó la conexión con el servidor de base de datos y no se pudo volver "
                                           "a abrir. %1 La operación no se realizó.")
                                .arg(porque)
                                .simplified());
        // Tried again at the next command: the program still works on this
        // connection, so it still reads as connected to the callers that
        // check before they read.
        Cerrar();
        m_cortada = true;
        m_conectado = true;
        return false;
    }
    m_cortada = false;
    m_conectado = true;
    m_errores.clear();
    return true;
}

bool clsConexionBD::EjecutarDeSesion(const QString& sql) {
    if (!EjecutarSQL(sql)) return false;
    m_sesion.append(sql);
    return true;
}

bool clsConexionBD::OpenServerADODB(bool /*preguntar*/, int intentos, const QString& cadena, bool mostrarError,
                                    bool /*reservado*/) {
    m_errores.clear();
    m_sesion.clear();
    for (int intento = 1;; ++intento) {
        Cerrar();
        bool ok = false;
        const QString texto = cadena.trimmed();
        if (texto.startsWith(QLatin1String("SQLITE:"), Qt::CaseInsensitive)) {
            ok = abrirSqlite(texto.mid(7));
        } else if (!texto.isEmpty()) {
            ok = abrirOdbc(texto);
        } else if (nombreMotorDe(ServidorConexion, BaseConexion) == QLatin1String("SQLITE")) {
            ok = abrirSqlite(BaseConexion.trimmed());
        } else {
            QString servidor = ServidorConexion.trimmed();
            QString puerto;
            const int dosPuntos = servidor.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
            if (dosPuntos > 0) {
                puerto = servidor.mid(dosPuntos + 1).trimmed();
                servidor = servidor.left(dosPuntos).trimmed();
            }
            QString odbc = QStringLiteral("DRIVER={FreeTDS};SERVER=%1;").arg(textoOdbc(servidor));
            if (!puerto.isEmpty()) odbc += QStringLiteral("PORT=%1;").arg(textoOdbc(puerto));
            odbc += QStringLiteral("DATABASE=%1;UID=%2;PWD=%3;TDS_Version=7.4;ClientCharset=UTF-8;")
                        .arg(textoOdbc(BaseConexion.trimmed()), textoOdbc(UsuarioConexion), textoOdbc(PasswordConexion));
            ok = abrirOdbc(odbc);
        }
        if (ok) {
            m_conectado = true;
            m_errores.clear();
            return true;
        }
        // A file the preparation refused stays refused however often it is tried.
        if (EsRechazoPreparacion(UltimoError())) {
            if (mostrarError) DecirErrorPreparacion(UltimoError());
            return false;
        }
        if (!mostrarError || intento >= qMax(1, intentos)) return false;
        if (MensajeErrorBD(UltimoError(), vb::vbRetryCancel + vb::vbCritical, QStringLiteral("OpenServerADODB")) !=
            vb::vbRetry)
            return false;
    }
}

namespace {
// A file named without its folder is the data folder's.
QString rutaSqlite(const QString& archivo) {
    const QString ruta = archivo.trimmed();
    return ruta.isEmpty() || !QDir::isRelativePath(ruta) ? ruta : QDir(CarpetaDatos()).filePath(ruta);
}
}  // namespace

QString clsConexionBD::ArchivoSqliteAAbrir(const QString& cadena) const {
    const QString texto = cadena.trimmed();
    if (texto.startsWith(QLatin1String("SQLITE:"), Qt::CaseInsensitive)) return rutaSqlite(texto.mid(7));
    if (texto.isEmpty() && nombreMotorDe(ServidorConexion, BaseConexion) == QLatin1String("SQLITE"))
        return rutaSqlite(BaseConexion);
    return {};
}

bool clsConexionBD::abrirSqlite(const QString& archivo) {
    const QString ruta = rutaSqlite(archivo);
    if (ruta.isEmpty()) {
        registrarErrorTexto(4060, QStringLiteral("No se indicó el archivo de la base de datos."));
        return false;
    }
    const QFileInfo info(ruta);
    if (!info.exists() && !CrearArchivoSiFalta) {
        registrarErrorTexto(4060, QStringLiteral("No se puede abrir la base de datos \"%1\": el archivo no existe.")
                                      .arg(QDir::toNativeSeparators(ruta)));
        return false;
    }
    if (info.exists() && (!info.isFile() || !info.isReadable())) {
        registrarErrorTexto(4060, QStringLiteral("No se puede abrir la base de datos \"%1\": el archivo no se puede leer.")
                                      .arg(QDir::toNativeSeparators(ruta)));
        return false;
    }
    if (info.exists() && !SinPreparacion && !SoloLecturaTalCual) {
        const PreparacionArchivo preparar = preparacionInstalada();
        ErrorInfo error{kErrorPreparacion, {}, kOrigen, {}};
        if (preparar && !preparar(info.absoluteFilePath(), &error)) {
            if (!EsRechazoPreparacion(error)) error.numero = kErrorPreparacion;
            if (error.origen.isEmpty()) error.origen = kOrigen;
            m_errores.append(error);
            return false;
        }
    }
    // By default SQLite counts its memory behind one global mutex on every
    // allocation, and grouped reads allocate for each row; nothing here reads
    // the count. It can only be switched off before the library first starts:
    // later it refuses and nothing changes.
    static const bool sinCuentaDeMemoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(sinCuentaDeMemoria);
    m_dialecto = DialectoSQL::Crear(DialectoSQL::Motor::Sqlite);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombreConexion);
    if (SoloLecturaTalCual) {
        // SQLite's "immutable" reads the file alone, with no lock and no
        // file of its own beside it.
        QUrl uri = QUrl::fromLocalFile(info.absoluteFilePath());
        uri.setQuery(QStringLiteral("mode=ro&immutable=1"));
        m_db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
        m_db.setDatabaseName(ruta);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaBloqueoMs()));
    }
    if (!m_db.open()) {
        registrarErrorSql(m_db.lastError());
        Cerrar();
        return false;
    }
    // During a start, a file another program holds is said and waited for
    // no longer than the configured wait.
    if (!SoloLecturaTalCual) VigilarEsperaSqlite(m_db, ruta, EsperaBloqueoMs());
    QString error;
    if (!m_dialecto->PrepararConexion(m_db, &error)) {
        registrarErrorTexto(4060, error);
        Cerrar();
        return false;
    }
    if (!abrirSesion()) return false;
    // Opening does not read the file: make sure it is a database now, not at
    // the first statement.
    QSqlQuery q = ConsultaSql(m_db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        ErrorInfo e = m_dialecto->TraducirError(q.lastError());
        e.descripcion = QStringLiteral("No se puede abrir la base de datos \"%1\": %2")
                            .arg(QDir::toNativeSeparators(ruta), e.descripcion);
        e.numero = 4060;
        e.origen = kOrigen;
        m_errores.append(e);
        q = QSqlQuery();
        Cerrar();
        return false;
    }
    SoltarConsulta(q);
    m_cadena = QStringLiteral("SQLITE:") + ruta;
    TipoServidor = m_dialecto->nombre();
    return true;
}

bool clsConexionBD::abrirOdbc(const QString& cadenaOdbc) {
    m_dialecto = DialectoSQL::Crear(DialectoSQL::Motor::SqlServer);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
        registrarErrorTexto(4060, QStringLiteral("No está instalado el controlador ODBC para conectarse al servidor."));
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_nombreConexion);
    m_db.setDatabaseName(cadenaOdbc);
    m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                               .arg(qMax(1, CommandTimeout)));
    if (!m_db.open()) {
        const QSqlError e = m_db.lastError();
        QString detalle = e.driverText().trimmed();
        if (detalle.isEmpty()) detalle = e.text().trimmed();
        QString servidor = ServidorConexion.trimmed();
        if (servidor.isEmpty()) servidor = QStringLiteral("indicado");
        ErrorInfo info{17, QStringLiteral("No se pudo conectar con el servidor de base de datos \"%1\". %2")
                               .arg(servidor, e.databaseText().trimmed().isEmpty() ? detalle : e.databaseText().trimmed()),
                       kOrigen, {}};
        m_errores.append(info);
        Cerrar();
        return false;
    }
    QString error;
    m_dialecto->PrepararConexion(m_db, &error);
    if (!abrirSesion()) return false;
    m_odbc = cadenaOdbc;
    // Passwords never stay in a text others can read back.
    m_cadena = QString(cadenaOdbc).replace(QRegularExpression(QStringLiteral("(PWD=)(\\{[^}]*\\}|[^;]*)"),
                                                              QRegularExpression::CaseInsensitiveOption),
                                           QStringLiteral("\\1***"));
    TipoServidor = m_dialecto->nombre();
    return true;
}

QString clsConexionBD::AdaptarSQL(const QString& sql) const { return m_dialecto->AdaptarSQL(sql); }

bool clsConexionBD::FijarCommandTimeout(int segundos) {
    CommandTimeout = segundos;
    m_errores.clear();
    if (!m_db.isValid() || !m_db.isOpen()) return true;
    if (!ejecutarMotor(m_dialecto->SqlEsperaBloqueo(EsperaBloqueoMs()))) return false;
    // SQLite's own busy time-out replaced the program's handler.
    VigilarEsperaSqlite(m_db, ArchivoSqlite(), EsperaBloqueoMs());
    return true;
}

bool clsConexionBD::FijarEsperaBloqueo(int milisegundos) {
    if (!m_db.isValid() || !m_db.isOpen()) return true;
    if (milisegundos < 0) milisegundos = EsperaBloqueoMs();
    QSqlQuery q = ConsultaSql(m_db);
    const bool ok = q.exec(m_dialecto->SqlEsperaBloqueo(milisegundos));
    SoltarConsulta(q);
    VigilarEsperaSqlite(m_db, ArchivoSqlite(), milisegundos);
    return ok;
}

bool clsConexionBD::abrirSesion() {
    // A connection whose dates or waits could not be pinned would read them
    // as the login's defaults: it is not used.
    for (const QString& s : m_dialecto->SqlAbrirSesion(EsperaBloqueoMs())) {
        if (ejecutarUno(s, nullptr, nullptr)) continue;
        ErrorInfo e = UltimoError();
        m_errores.clear();
        m_errores.append({e.numero, QStringLiteral("No se pudo preparar la conexión (%1): %2").arg(s, e.descripcion),
                          kOrigen, {}});
        Cerrar();
        return false;
    }
    return true;
}

long clsConexionBD::filasAfectadas(QSqlQuery& q) {
    const QString lectura = m_dialecto->SqlFilasAfectadas();
    if (lectura.isEmpty()) return q.numRowsAffected();
    // Where the driver is sent no count, the count is read by a statement
    // of its own, right after the one it counts.
    if (const QSqlError resto = SoltarConsulta(q); resto.isValid()) {
        registrarErrorSql(resto);
        return -1;
    }
    QSqlQuery cuenta = ConsultaSql(m_db);
    if (!cuenta.exec(AdaptarSQL(lectura)) || !cuenta.next()) {
        registrarErrorSql(cuenta.lastError());
        SoltarConsulta(cuenta);
        return -1;
    }
    const long filas = long(cuenta.value(0).toLongLong());
    if (const QSqlError resto = SoltarConsulta(cuenta); resto.isValid()) {
        registrarErrorSql(resto);
        return -1;
    }
    return filas;
}

bool clsConexionBD::cargarFilas(QSqlQuery& q, clsRecordset& rs) {
    auto& d = *rs.d;
    d.conexion = this;
    d.abierto = true;
    const QSqlRecord registro = q.record();
    const int n = registro.count();
    d.nombres.reserve(n);
    d.tipos.reserve(n);
    QList<bool> esFecha(n, false);
    QList<bool> sinTipo(n, false);
    sqlite3_stmt* stmt = nullptr;
    if (EsSqlite()) {
        const QVariant h = q.result() ? q.result()->handle() : QVariant();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) stmt = *static_cast<sqlite3_stmt* const*>(h.data());
    }
    for (int i = 0; i < n; ++i) {
        d.nombres << registro.fieldName(i);
        d.indices.insert(registro.fieldName(i).toUpper(), i);
        QMetaType tipo = registro.field(i).metaType();
        if (stmt) {
            const char* declarado = sqlite3_column_decltype(stmt, i);
            if (declarado) {
                const QByteArray t = QByteArray(declarado).toUpper();
                if (t.contains("DATE") || t.contains("TIME")) {
                    esFecha[i] = true;
                    tipo = QMetaType::fromType<QDateTime>();
                }
            } else {
                sinTipo[i] = true;
            }
        }
        d.tipos << tipo;
    }
    for (const QString& nombre : std::as_const(d.nombres))
        if (nombre.trimmed().size() == nombre.size()) d.exactos.insert(nombre, d.indices.value(nombre.toUpper()));
    // A date column mostly repeats its last text (the day, the hour of a
    // voucher's lines): that text's date is kept per column.
    QList<QString> ultimoTexto(n);
    QList<QVariant> ultimaFecha(n);
    // True when the text became the column's new last date.
    auto fechaOTexto = [&](int i, QVariant& v) {
        if ((esFecha[i] || sinTipo[i]) && v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            if (!ultimoTexto[i].isNull() && s == ultimoTexto[i]) {
                v = ultimaFecha[i];
            } else if (pareceFechaIso(s)) {
                v = fechaDeIso(s);
                ultimoTexto[i] = s;
                ultimaFecha[i] = v;
                return true;
            }
        }
        return false;
    };
    // The query's current row as the driver gives it. The row's place is
    // made at once and filled in: no check per value.
    auto filaDelDriver = [&] {
        QVariant* fila = d.agregarFila();
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            fechaOTexto(i, v);
            fila[i] = std::move(v);
        }
    };
    // The driver converts every value twice on its way here (to UTF-16 inside
    // the engine, then into its row cache) and copies it once more: on large
    // sets that cost as much as the statement itself. Past the first row, which
    // the driver has already read, the rows are read straight from the
    // statement into the same values the driver would give.
    const bool directo = stmt && (q.numericalPrecisionPolicy() == QSql::LowPrecisionDouble ||
                                  q.numericalPrecisionPolicy() == QSql::HighPrecision);
    // Stepped here, the statement is let go here: the driver, which still
    // counts it at its first row, would step it again, and SQLite runs a
    // statement stepped past its end anew.
    struct Soltar {
        QSqlQuery& q;
        bool directo;
        ~Soltar() {
            if (directo) q.finish();
        }
    } soltar{q, directo};
    if (!directo) {
        while (q.next()) filaDelDriver();
        if (q.lastError().isValid()) {
            registrarErrorSql(q.lastError());
            return false;
        }
        d.fila = 0;
        return true;
    }
    if (q.next()) {
        filaDelDriver();
        // The bytes of the text each date column last turned into a date.
        QList<QByteArray> ultimosBytes(n);
        QList<QString> ultimaCadena(n);
        for (int i = 0; i < n; ++i)
            if (!ultimoTexto[i].isNull()) ultimosBytes[i] = ultimoTexto[i].toUtf8();
        for (;;) {
            const int paso = sqlite3_step(stmt);
            if (paso == SQLITE_DONE) break;
            if (paso != SQLITE_ROW) {
                registrarErrorSql(errorDePaso(stmt, paso));
                return false;
            }
            QVariant* fila = d.agregarFila();
            for (int i = 0; i < n; ++i) {
                QVariant& v = fila[i];
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: v = QVariant(qlonglong(sqlite3_column_int64(stmt, i))); break;
                case SQLITE_FLOAT: v = QVariant(sqlite3_column_double(stmt, i)); break;
                case SQLITE_NULL: v = QVariant(QMetaType::fromType<QString>()); break;
                case SQLITE_BLOB:
                    v = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
                    break;
                default: {
                    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    const int largo = sqlite3_column_bytes(stmt, i);
                    const bool fecha = esFecha[i] || sinTipo[i];
                    if (fecha && bytes && !ultimoTexto[i].isNull() && largo == ultimosBytes[i].size() &&
                        std::memcmp(bytes, ultimosBytes[i].constData(), size_t(largo)) == 0) {
                        v = ultimaFecha[i];
                        break;
                    }
                    // Plain ASCII reads the same in any encoding; anything else
                    // goes through the engine's own conversion, as the driver's.
                    // A text equal to the column's last one shares it: ordered
                    // sets repeat their codes, names and dates line after line,
                    // and a shared text costs neither an allocation nor a free.
                    if (bytes && esAscii(bytes, largo)) {
                        QString& anterior = ultimaCadena[i];
                        if (anterior.isNull() || anterior.size() != largo || QLatin1StringView(bytes, largo) != anterior)
                            anterior = QString::fromLatin1(bytes, largo);
                        v = anterior;
                    } else
                        v = QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(stmt, i)),
                                    sqlite3_column_bytes16(stmt, i) / qsizetype(sizeof(QChar)));
                    if (fecha && fechaOTexto(i, v)) ultimosBytes[i] = ultimoTexto[i].toUtf8();
                    break;
                }
                }
            }
        }
    } else if (q.lastError().isValid()) {
        registrarErrorSql(q.lastError());
        return false;
    }
    d.fila = 0;
    return true;
}

bool clsConexionBD::AbrirRecordset(const QString& sql, clsRecordset& rs, int cursor, int bloqueo) {
    rs.Cerrar();
    m_errores.clear();
    if (!necesitaConexion() || !textoEnviable(*this, sql) || !transaccionUtil()) return false;
    bool servido = false;
    const bool okProc = ejecutarProcedimiento(sql, &rs, &servido);
    if (servido) return okProc;
    const QString texto = AdaptarSQL(sql);
    QSqlQuery q = ConsultaSql(m_db);
    if (!q.exec(texto)) {
        registrarErrorSql(q.lastError());
        vigilarTransaccion();
        return false;
    }
    const bool leidas = cargarFilas(q, rs);
    const QSqlError resto = SoltarConsulta(q);
    if (!leidas || resto.isValid()) {
        if (leidas) registrarErrorSql(resto);
        rs.Cerrar();
        vigilarTransaccion();
        return false;
    }
    const bool actualizable = (cursor == clsRecordset::adOpenDynamic || cursor == clsRecordset::adOpenStatic ||
                               cursor == clsRecordset::adOpenKeyset) &&
                              bloqueo != clsRecordset::adLockReadOnly;
    if (actualizable) {
        auto& d = *rs.d;
        d.actualizable = true;
        d.tabla = tablaDeSelect(texto);
        const QSqlIndex indice = m_db.primaryIndex(d.tabla);
        for (int i = 0; i < indice.count(); ++i) {
            const int c = rs.IndiceCampo(indice.fieldName(i));
            if (c < 0) {
                d.clave.clear();
                break;
            }
            d.clave << c;
        }
    }
    return true;
}

void clsConexionBD::CerrarRecordset(clsRecordset& rs) { rs.Cerrar(); }

namespace {
QVariant valorParaEscribir(const QVariant& v, bool sqlite) {
    if (!v.isValid() || v.isNull()) return QVariant(QMetaType::fromType<QString>());
    if (sqlite) {
        switch (v.typeId()) {
        case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        case QMetaType::Bool: return v.toBool() ? 1 : 0;
        default: break;
        }
    }
    return v;
}

QString nombreColumna(const QString& nombre) { return '[' + QString(nombre).replace(']', QLatin1String("]]")) + ']'; }
}  // namespace

bool clsRecordset::Datos::escribir(clsRecordset& rs) {
    auto& d = *rs.d;
    clsConexionBD& cn = *d.conexion;
    cn.m_errores.clear();
    if (d.cambios.isEmpty()) return true;
    if (detenidaPorBloqueo(cn) || !cn.transaccionUtil()) return false;
    if (d.tabla.isEmpty()) {
        cn.registrarErrorTexto(3251, QStringLiteral("El conjunto de registros no se puede actualizar."));
        return false;
    }
    // A row the table did not take leaves the set.
    auto noEscrita = [&] {
        if (d.agregando) {
            d.quitarFila(d.fila);
            d.fila = int(d.filas);
        }
        return false;
    };
    const bool sqlite = cn.EsSqlite();
    QList<int> columnas = d.cambios.keys();
    std::sort(columnas.begin(), columnas.end());
    for (int c : columnas) {
        const QVariant& v = d.cambios[c];
        if (v.typeId() == QMetaType::QString && !textoEnviable(cn, v.toString(), d.nombres[c])) return noEscrita();
    }
    QSqlQuery q = ConsultaSql(cn.m_db);
    QString sql;
    QList<QVariant> valores;
    if (d.agregando) {
        QStringList nombres, marcas;
        for (int c : columnas) {
            nombres << nombreColumna(d.nombres[c]);
            marcas << QStringLiteral("?");
            valores << valorParaEscribir(d.cambios[c], sqlite);
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(nombreColumna(d.tabla), nombres.join(','), marcas.join(','));
    } else {
        QStringList asignaciones, condiciones;
        for (int c : columnas) {
            asignaciones << nombreColumna(d.nombres[c]) + QStringLiteral(" = ?");
            valores << valorParaEscribir(d.cambios[c], sqlite);
        }
        QList<int> ubicacion = d.clave;
        if (ubicacion.isEmpty())
            for (int i = 0; i < d.nombres.size(); ++i) ubicacion << i;
        for (int c : ubicacion) {
            const QVariant original = d.originales.contains(c) ? d.originales[c] : d.celda(d.fila, c);
            if (original.isNull()) {
                condiciones << nombreColumna(d.nombres[c]) + QStringLiteral(" IS NULL");
            } else {
                condiciones << nombreColumna(d.nombres[c]) + QStringLiteral(" = ?");
                valores << valorParaEscribir(original, sqlite);
            }
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(nombreColumna(d.tabla), asignaciones.join(','), condiciones.join(QLatin1String(" AND ")));
    }
    if (!q.prepare(sql)) {
        cn.registrarErrorSql(q.lastError());
        return false;
    }
    for (const auto& v : valores) q.addBindValue(v);
    if (!q.exec()) {
        cn.registrarErrorSql(q.lastError());
        return noEscrita();
    }
    long filas = d.agregando ? 1 : cn.filasAfectadas(q);
    if (filas >= 0)
        if (const QSqlError resto = SoltarConsulta(q); resto.isValid()) {
            cn.registrarErrorSql(resto);
            filas = -1;
        }
    if (filas < 0) return false;  // the count could not be read: the error is in the list
    if (filas == 0) {
        cn.registrarErrorTexto(3197, QStringLiteral("No se encontró la fila a actualizar: otro usuario la cambió o la borró."));
        return false;
    }
    if (cn.m_tx.niveles.isEmpty()) ComandoEnCurso::AnotarEscritura(cn);
    return true;
}

bool clsRecordset::Datos::borrar(clsRecordset& rs) {
    auto& d = *rs.d;
    clsConexionBD& cn = *d.conexion;
    cn.m_errores.clear();
    if (d.tabla.isEmpty()) {
        cn.registrarErrorTexto(3251, QStringLiteral("El conjunto de registros no se puede actualizar."));
        return false;
    }
    QList<int> ubicacion = d.clave;
    if (ubicacion.isEmpty())
        for (int i = 0; i < d.nombres.size(); ++i) ubicacion << i;
    QStringList condiciones;
    QList<QVariant> valores;
    for (int c : ubicacion) {
        const QVariant v = d.celda(d.fila, c);
        if (v.isNull()) {
            condiciones << nombreColumna(d.nombres[c]) + QStringLiteral(" IS NULL");
        } else {
            condiciones << nombreColumna(d.nombres[c]) + QStringLiteral(" = ?");
            valores << valorParaEscribir(v, cn.EsSqlite());
        }
    }
    if (detenidaPorBloqueo(cn) || !cn.transaccionUtil()) return false;
    QSqlQuery q = ConsultaSql(cn.m_db);
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(nombreColumna(d.tabla), condiciones.join(QLatin1String(" AND "))));
    for (const auto& v : valores) q.addBindValue(v);
    if (!q.exec()) {
        cn.registrarErrorSql(q.lastError());
        return false;
    }
    if (const QSqlError resto = SoltarConsulta(q); resto.isValid()) {
        cn.registrarErrorSql(resto);
        return false;
    }
    if (cn.m_tx.niveles.isEmpty()) ComandoEnCurso::AnotarEscritura(cn);
    return true;
}

void clsConexionBD::RegistrarProcedimiento(const QString& nombre, Procedimiento procedimiento) {
    procedimientos().insert(nombre.trimmed().toUpper(), std::move(procedimiento));
}

bool clsConexionBD::ejecutarProcedimiento(const QString& sql, clsRecordset* rs, bool* servido) {
    *servido = false;
    if (!EsSqlite()) return false;
    QString nombre;
    QStringList argumentos;
    if (!DialectoSQL::ParsearExec(sql, &nombre, &argumentos)) return false;
    *servido = true;
    const auto it = procedimientos().constFind(nombre.toUpper());
    if (it == procedimientos().constEnd()) {
        registrarErrorTexto(2812, QStringLiteral("No se encontró el procedimiento almacenado '%1'.").arg(nombre));
        return false;
    }
    return (*it)(*this, argumentos, rs);
}

bool clsConexionBD::ejecutarUno(const QString& sql, long* afectados, clsRecordset* rs) {
    bool servido = false;
    clsRecordset descarte;
    const bool okProc = ejecutarProcedimiento(sql, rs ? rs : &descarte, &servido);
    if (servido) return okProc;
    QSqlQuery q = ConsultaSql(m_db);
    if (!q.exec(AdaptarSQL(sql))) {
        registrarErrorSql(q.lastError());
        return false;
    }
    if (q.isSelect()) {
        // Without a record set the rows are still read to their end (below)
        // and dropped.
        if (rs) {
            rs->Cerrar();
            if (!cargarFilas(q, *rs)) {
                SoltarConsulta(q);
                return false;
            }
        }
    } else if (afectados) {
        const long n = filasAfectadas(q);
        // A count the engine had to be asked for and could not give fails
        // the statement: the caller decides on it.
        if (n < 0 && !m_dialecto->SqlFilasAfectadas().isEmpty()) return false;
        if (n > 0) *afectados += n;
        if (n > 0 && m_tx.niveles.isEmpty()) ComandoEnCurso::AnotarEscritura(*this);
    } else if (m_tx.niveles.isEmpty() && q.numRowsAffected() > 0) {
        ComandoEnCurso::AnotarEscritura(*this);
    }
    if (const QSqlError resto = SoltarConsulta(q); resto.isValid()) {
        registrarErrorSql(resto);
        return false;
    }
    return true;
}

bool clsConexionBD::EjecutarSQL(const QString& sql, long* registrosAfectados, clsRecordset* rs) {
    m_errores.clear();
    if (registrosAfectados) *registrosAfectados = 0;
    if (!necesitaConexion() || !textoEnviable(*this, sql)) return false;
    QStringList sentencias = m_dialecto->SepararLote(sql);
    if (sentencias.isEmpty()) return true;
    // SQL Server's batch is one piece: a BEGIN TRANSACTION that opens it is
    // taken apart, so it opens a level the connection knows of.
    static const QRegularExpression abre(
        QStringLiteral("^\\s*BEGIN\\s+TRAN(SACTION)?\\b(?:[ \\t]+[A-Za-z_@#][\\w@#]*(?=[ \\t]*(?:;|\\r|\\n|$)))?"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto m = abre.match(sentencias.first());
        m.hasMatch() && controlDe(sentencias.first()) == Control::Ninguno) {
        const QString resto = sentencias.first().mid(m.capturedEnd());
        sentencias.first() = QStringLiteral("BEGIN TRANSACTION");
        if (!resto.trimmed().isEmpty()) sentencias.insert(1, resto);
    }
    if (sentencias.size() == 1) return ejecutarSentencia(sentencias.first(), registrosAfectados, rs);

    // A batch that opens its own transaction is ended by its caller (COMMIT
    // or ROLLBACK after reading the errors), as on SQL Server.
    if (controlDe(sentencias.first()) == Control::Iniciar) {
        for (const QString& s : sentencias)
            if (!ejecutarSentencia(s, registrosAfectados, rs)) return false;
        return true;
    }

    if (!transaccionUtil()) return false;
    const bool exterior = m_tx.niveles.isEmpty();
    const QString marca = QStringLiteral("cc_lote_%1").arg(++m_tx.marcas);
    auto ejecutarLista = [&](const QStringList& lista) {
        for (const QString& s : lista)
            if (!ejecutarMotor(s)) return false;
        return true;
    };
    if (exterior ? !abrirNivel(false) : !ejecutarLista(m_dialecto->SqlMarca(marca))) return false;
    const qsizetype nivel = m_tx.niveles.size();

    bool ok = true;
    for (const QString& s : sentencias) {
        if (!ejecutarSentencia(s, registrosAfectados, rs)) {
            ok = false;
            break;
        }
    }
    const auto errores = m_errores;
    if (exterior) {
        // Ours is the whole transaction: committed, or undone here.
        if (!m_tx.niveles.isEmpty()) {
            if (ok && !m_tx.fallida && m_tx.niveles.size() == 1) {
                ok = confirmarNivel(1);
            } else {
                if (!m_tx.fallida) deshacerTodo(UltimoError());
                ok = false;
                m_errores = errores;
            }
            if (!m_tx.niveles.isEmpty()) {
                m_tx.niveles.clear();
                reiniciarTransaccion();
            }
        }
        return ok;
    }
    // Inside a held transaction only the batch is undone; the holder decides.
    if (m_tx.fallida || m_tx.niveles.size() != nivel) return false;
    if (!ejecutarLista(ok ? m_dialecto->SqlSoltarMarca(marca) : m_dialecto->SqlVolverAMarca(marca))) {
        deshacerTodo(UltimoError());
        ok = false;
    }
    if (!ok && !errores.isEmpty()) m_errores = errores;
    return ok;
}

bool clsConexionBD::ejecutarSentencia(const QString& sentencia, long* afectados, clsRecordset* rs) {
    const Control control = controlDe(sentencia);
    if (control != Control::Ninguno) return controlar(control);
    if (!transaccionUtil()) return false;
    const bool ok = ejecutarUno(sentencia, afectados, rs);
    if (!ok) vigilarTransaccion();
    return ok;
}

// ---- Transactions -------------------------------------------------------------

namespace {
const QString kTextoDeshecha =
    QStringLiteral("Se deshizo la transacción: una parte del trabajo no terminó y no se grabó nada de ella.");
}

clsConexionBD::Control clsConexionBD::controlDe(const QString& sentencia) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:(BEGIN)\s+TRAN(?:SACTION)?|(COMMIT|ROLLBACK)(?:\s+(?:TRAN(?:SACTION)?|WORK))?)(?:\s+[\w@#]+)?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sentencia);
    if (!m.hasMatch()) return Control::Ninguno;
    if (!m.captured(1).isEmpty()) return Control::Iniciar;
    return m.captured(2).compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0 ? Control::Confirmar
                                                                                    : Control::Deshacer;
}

std::optional<QHash<QString, int>> clsConexionBD::LargosColumnas(const QString& tabla) {
    m_errores.clear();
    if (!necesitaConexion()) return std::nullopt;
    QSqlQuery q = ConsultaSql(m_db);
    if (!q.prepare(m_dialecto->SqlLargosColumnas())) {
        registrarErrorSql(q.lastError());
        return std::nullopt;
    }
    q.addBindValue(tabla);
    if (!q.exec()) {
        registrarErrorSql(q.lastError());
        return std::nullopt;
    }
    QHash<QString, int> largos;
    while (q.next()) largos.insert(q.value(0).toString().toUpper(), q.value(1).toInt());
    if (const QSqlError resto = SoltarConsulta(q); resto.isValid()) {
        registrarErrorSql(resto);
        return std::nullopt;
    }
    return largos;
}

bool clsConexionBD::ejecutarMotor(const QString& sqlMotor) {
    QSqlQuery q = ConsultaSql(m_db);
    if (!q.exec(sqlMotor)) {
        registrarErrorSql(q.lastError());
        return false;
    }
    if (const QSqlError resto = SoltarConsulta(q); resto.isValid()) {
        registrarErrorSql(resto);
        return false;
    }
    return true;
}

bool clsConexionBD::abrirNivel(bool deLlamador) {
    if (!transaccionUtil()) return false;
    if (!ejecutarMotor(m_dialecto->SqlIniciarTransaccion(int(m_tx.niveles.size()) + 1))) {
        if (!m_tx.niveles.isEmpty()) deshacerTodo(UltimoError());
        return false;
    }
    m_tx.niveles.append(deLlamador);
    return true;
}

bool clsConexionBD::confirmarNivel(int nivel) {
    if (!ejecutarMotor(m_dialecto->SqlConfirmarTransaccion(nivel))) {
        deshacerTodo(UltimoError());
        return false;
    }
    if (nivel == 1) ComandoEnCurso::AnotarEscritura(*this);
    m_tx.niveles.resize(nivel - 1);
    if (m_tx.niveles.isEmpty()) reiniciarTransaccion();
    return true;
}

void clsConexionBD::deshacerTodo(const ErrorInfo& causa) {
    if (m_tx.fallida) return;
    const auto errores = m_errores;
    // SQLite may have undone it already (disk full): nothing to report then.
    if (m_db.isValid() && m_db.isOpen()) ejecutarMotor(m_dialecto->SqlDeshacerTransaccion());
    m_errores = errores;
    m_tx.fallida = true;
    m_tx.error = causa.numero != 0 ? causa : ErrorInfo{3998, kTextoDeshecha, kOrigen, {}};
}

void clsConexionBD::reiniciarTransaccion() {
    m_tx.niveles.clear();
    m_tx.fallida = false;
    m_tx.error = {};
    ++m_tx.generacion;
}

bool clsConexionBD::transaccionUtil() {
    if (!m_tx.fallida || m_tx.niveles.isEmpty()) return true;
    registrarErrorTexto(3930, QStringLiteral("La transacción en curso ya se deshizo por un error anterior (%1): no "
                                             "se ejecuta nada más en ella hasta que termine.")
                                  .arg(m_tx.error.descripcion.trimmed()));
    return false;
}

void clsConexionBD::vigilarTransaccion() {
    if (m_tx.niveles.isEmpty() || m_tx.fallida) return;
    const auto abierta = m_dialecto->TransaccionAbierta(m_db);
    if (abierta && *abierta) return;
    if (abierta) {
        m_tx.fallida = true;
        m_tx.error = UltimoError();
        return;
    }
    // Whether the engine still holds it cannot be told: going on could write
    // outside the transaction the caller believes in. It is undone here and
    // the rest of the scope is refused, saying why.
    ErrorInfo causa = UltimoError();
    causa.descripcion = QStringLiteral("%1. No se pudo saber si la transacción seguía abierta después del error: "
                                       "se la dio por deshecha.")
                            .arg(causa.descripcion.trimmed());
    deshacerTodo(causa);
}

bool clsConexionBD::controlar(Control control) {
    switch (control) {
    case Control::Ninguno: return true;
    case Control::Iniciar: return abrirNivel(false);
    case Control::Confirmar:
        if (m_tx.niveles.isEmpty()) return ejecutarMotor(m_dialecto->SqlConfirmarTransaccion(1));
        if (m_tx.niveles.last()) {
            registrarErrorTexto(3902, QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la correspondiente "
                                                     "BEGIN TRANSACTION en el lote."));
            return false;
        }
        if (m_tx.fallida) {
            m_errores.append(m_tx.error);
            m_tx.niveles.removeLast();
            if (m_tx.niveles.isEmpty()) reiniciarTransaccion();
            return false;
        }
        return confirmarNivel(int(m_tx.niveles.size()));
    case Control::Deshacer:
        if (m_tx.niveles.isEmpty()) return ejecutarMotor(m_dialecto->SqlDeshacerTransaccion());
        // As on SQL Server, a ROLLBACK undoes all of it.
        deshacerTodo({3998, QStringLiteral("Se deshizo la transacción: un lote la terminó con ROLLBACK."), kOrigen, {}});
        while (!m_tx.niveles.isEmpty() && !m_tx.niveles.last()) m_tx.niveles.removeLast();
        if (m_tx.niveles.isEmpty()) reiniciarTransaccion();
        return true;
    }
    return true;
}

clsConexionBD::Transaccion::Transaccion(clsConexionBD& cn) : m_cn(cn) {
    if (!cn.necesitaConexion()) {
        m_terminada = true;
        m_error = cn.UltimoError();
        return;
    }
    auto& tx = cn.m_tx;
    const int nivel = int(tx.niveles.size()) + 1;
    // A transaction already undone is joined as it is: this scope reports it.
    const bool iniciada = tx.fallida || cn.ejecutarMotor(cn.m_dialecto->SqlIniciarTransaccion(nivel));
    tx.niveles.append(true);
    m_nivel = nivel;
    m_generacion = tx.generacion;
    if (!iniciada) {
        // Nothing runs outside the transaction the caller asked for: the
        // scope is held as failed, so its statements are refused.
        if (nivel > 1) {
            cn.deshacerTodo(cn.UltimoError());
        } else {
            tx.fallida = true;
            tx.error = cn.UltimoError();
        }
    }
}

clsConexionBD::Transaccion::~Transaccion() {
    bool resultado = false;
    terminar(false, &resultado);
}

bool clsConexionBD::Transaccion::Confirmar() {
    bool resultado = false;
    terminar(true, &resultado);
    return resultado;
}

void clsConexionBD::Transaccion::Deshacer() {
    bool resultado = false;
    terminar(false, &resultado);
}

bool clsConexionBD::Transaccion::Vigente() const {
    return !m_terminada && m_generacion == m_cn.m_tx.generacion && !m_cn.m_tx.fallida;
}

ErrorInfo clsConexionBD::Transaccion::Error() const {
    if (m_nivel > 0 && m_generacion == m_cn.m_tx.generacion) return m_cn.m_tx.error;
    return m_error;
}

void clsConexionBD::Transaccion::terminar(bool confirmar, bool* resultado) {
    *resultado = false;
    if (m_terminada) {
        if (confirmar && m_error.numero != 0) m_cn.m_errores.append(m_error);
        return;
    }
    m_terminada = true;
    auto& tx = m_cn.m_tx;
    if (m_generacion != tx.generacion || tx.niveles.size() < m_nivel) {
        m_error = {3998, QStringLiteral("La transacción ya había terminado: la conexión se cerró o se volvió a abrir."),
                   kOrigen, {}};
        if (confirmar) m_cn.m_errores.append(m_error);
        return;
    }
    bool ok = false;
    if (tx.niveles.size() > m_nivel && !tx.fallida)
        m_cn.deshacerTodo({3998, QStringLiteral("Se deshizo la transacción: quedó abierta una transacción interior "
                                                "sin terminar."),
                           kOrigen, {}});
    if (!tx.fallida) {
        if (confirmar) ok = m_cn.confirmarNivel(m_nivel);
        else m_cn.deshacerTodo({});
    }
    if (!ok) {
        m_error = tx.error;
        if (confirmar) m_cn.m_errores.append(m_error);
        tx.niveles.resize(m_nivel - 1);
        if (tx.niveles.isEmpty()) m_cn.reiniciarTransaccion();
    }
    *resultado = ok;
}

QString clsConexionBD::LiteralFecha(const QString& fecha) const {
    if (const auto f = clsFunciones::TextoAFecha(fecha)) return FormatoSQL(f->date());
    return FormatoSQL(fecha.trimmed());
}

QString clsConexionBD::FormatoSQL(const QVariant& valor, const QString& marca) const {
    if (marca == QLatin1String("@")) {
        if (!valor.isValid() || valor.isNull()) return QStringLiteral("0");
        double numero = 0;
        bool ok = false;
        switch (valor.typeId()) {
        case QMetaType::Bool: return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::QString: {
            QString t = valor.toString().trimmed();
            if (t.contains(',') && t.contains('.')) t.remove('.');
            t.replace(',', '.');
            numero = t.toDouble(&ok);
            if (!ok) numero = 0;
            break;
        }
        default: numero = valor.toDouble(&ok); if (!ok) numero = 0;
        }
        QString t = QString::number(numero, 'f', 4);
        while (t.endsWith('0')) t.chop(1);
        if (t.endsWith('.')) t.chop(1);
        if (t == QLatin1String("-0")) t = QStringLiteral("0");
        return t;
    }
    if (!valor.isValid()) return QStringLiteral("NULL");
    switch (valor.typeId()) {
    case QMetaType::QDate: return LiteralFecha(QDateTime(valor.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: return LiteralFecha(valor.toDateTime());
    default: break;
    }
    return m_dialecto->LiteralTexto(valor.toString());
}

bool clsConexionBD::BuscarRegistro(const QString& tabla, const QVariant& valorClave, const QString& columnaClave,
                                   clsRecordset* rs, int tipoClave, const QString& condicion) {
    QString sql = QStringLiteral("SELECT * FROM %1 with(nolock) WHERE %2 = %3")
                      .arg(tabla, columnaClave, FormatoSQL(valorClave, tipoClave == 8 ? QStringLiteral("'") : QStringLiteral("@")));
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condicion);
    clsRecordset propio;
    clsRecordset& destino = rs ? *rs : propio;
    if (!AbrirRecordset(sql, destino)) return false;
    return !destino.Eof();
}

bool clsConexionBD::ExisteRegistro(const QString& tabla, const QVariant& valorClave, const QString& columnaClave,
                                   clsRecordset* rs, int tipoClave, const QString& condicion) {
    return BuscarRegistro(tabla, valorClave, columnaClave, rs, tipoClave, condicion);
}

QVariant clsConexionBD::BuscarCampo(const QString& tabla, const QVariant& valorClave, const QString& columna,
                                    const QString& columnaClave, int tipoClave, const QString& condicion) {
    QString sql = QStringLiteral("SELECT %1 FROM %2 with(nolock) WHERE %3 = %4")
                      .arg(columna, tabla, columnaClave,
                           FormatoSQL(valorClave, tipoClave == 8 ? QStringLiteral("'") : QStringLiteral("@")));
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condicion);
    clsRecordset rs;
    if (!AbrirRecordset(sql, rs) || rs.Eof()) return {};
    return rs.Campo(0);
}

bool clsConexionBD::EsCampoFecha(QMetaType tipo) {
    const int id = tipo.id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

int clsConexionBD::MensajeErrorBD(const ErrorInfo& error, int botones, const QString& rutina) {
    if (botones < 0) botones = vb::vbRetryCancel + vb::vbCritical;
    // The box undoes an open transaction before it shows: nothing is left to
    // retry or go on with, so it only tells, and the caller leaves.
    const bool enTransaccion = HayTransaccionAbierta();
    if (enTransaccion) botones = vb::vbOKOnly + vb::iconoDe(botones);
    QString titulo = QStringLiteral("Error en la base de datos");
    if (!rutina.trimmed().isEmpty()) titulo += QStringLiteral(" - ") + rutina.trimmed();
    const QString texto = QStringLiteral("Error %1: %2").arg(error.numero).arg(error.descripcion.trimmed());
    const int respuesta = Dialogos().MsgBox(texto, botones, titulo);
    return enTransaccion ? int(vb::vbOK) : respuesta;
}
