#include "ModInicio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <exception>
#include <memory>
#include <utility>

#include "AjustesInicio.h"
#include "AjustesInstalacion.h"
#include "ArchivoEnCarpeta.h"
#include "ArchivoIniSuite.h"
#include "Dialogos.h"
#include "Dll_Display.h"
#include "EsperaBloqueo.h"
#include "EsperaInicio.h"
#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "Esquema.h"
#include "FinPrograma.h"
#include "FuncionesVB.h"
#include "ModAcceso.h"
#include "ModErrores.h"
#include "ModBases.h"
#include "ModConexionesRemotas.h"
#include "ModFormato.h"
#include "ObservadorSQL.h"
#include "ParametrosInicio.h"
#include "Rutas.h"
#include "clsArchivoIni.h"
#include "clsBuscador.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "frmAcceso.h"

namespace {
constexpr int kLargoIdPuesto = 50;
constexpr int kIntentosAcceso = 3;
// The lock time-out, the same number on every engine.
constexpr long kErrorEsperaBloqueo = 1222;

DialogoAcceso& dialogoInstalado() {
    static DialogoAcceso d;
    return d;
}

std::function<void()>& grabadorConsultas() {
    static std::function<void()> g;
    return g;
}

bool igualSinMayusculas(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The parameter string built from the workstation's database section.
QString parametrosDesdeIni() {
    const QString seccion = clsEstacion::NombrePC().toUpper() + QLatin1Char('|') +
                            clsEstacion::UsuarioEstacion().toUpper() + QStringLiteral("BaseDeDatos");
    // Finding the file lists the data folder: once is enough.
    const QString ini = ArchivoIniSuite();
    auto leer = [&](const QString& clave, const QString& porDefecto) {
        return clsArchivoIni::LeerIni(ini, seccion, clave, porDefecto);
    };
    // A stored credential that is not one of ours gives nothing, never garbage.
    auto descifrar = [](const QString& texto) { return clsFunciones::Desencriptar(texto).value_or(QString()); };
    auto sinBarras = [](QString texto) { return texto.remove(QLatin1Char('|')); };

    const QString servidor = sinBarras(leer(QStringLiteral("Servidor"), {}));
    const QString base = sinBarras(leer(QStringLiteral("DbName"), {}));
    // A credential the section lacks is its default as it stands: enciphered
    // only to be deciphered, it made a key file where there was none (or
    // where it was lost) without a word.
    const QString falta = QStringLiteral("\n");  // no value of a line can be this
    auto credencial = [&](const QString& clave, const QString& porDefecto) {
        const QString guardada = leer(clave, falta);
        return guardada == falta ? porDefecto : descifrar(guardada);
    };
    const QString usuario = sinBarras(credencial(QStringLiteral("Usuario"), UsuarioIniPorDefecto()));
    const QString password = sinBarras(credencial(QStringLiteral("UserPassWord"), PasswordIniPorDefecto()));
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base +
           QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + password +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;") + CodigoAccesoSuite();
}

// The styling pass reads its per-database settings for the main connection.
void instalarContextoEstilo() {
    EstablecerOrigenContextoEstilo({{}, [] { return gConexion().BaseConexion; }});
}

// What ends the sequence without going on.
struct Fin {};

class Secuencia {
public:
    Secuencia(bool ultimoValor, const QString& parametros, QString& cadenaApertura, int opcionApertura)
        : m_ultimoValor(ultimoValor),
          m_parametros(parametros),
          m_cadenaApertura(cadenaApertura),
          m_opcionApertura(opcionApertura),
          m_espera(EsperaConfigurada()),
          m_esperaConocida(Estado().gTimeOut > 0) {}

    void Ejecutar();

private:
    // A start that ends here never signed anyone on: whoever started the
    // program (a launcher, a script) reads that from the status.
    void terminar() {
        m_cartel.CartelCerrar();
        TerminarPrograma(kFinSinIniciar);
        throw Fin{};  // only reached when the installed end hook returns
    }
    void conectar();
    // Opens the main connection on m_base / m_servidor. False when another
    // database is to be picked in the sign-on window: a file that is not one
    // of the program's, or, after the window's "Conectar", one another
    // program held past the wait (said once, as that command stopping).
    // Any other failure ends the start.
    bool abrirPrincipal(bool preguntar);
    void elegirOtraBase();
    // The sign-on window again after a read that failed and was said. True
    // when what it names must be opened first (another database or server).
    bool pedirDeNuevo();
    // The steps below answer false when one of their reads failed: the
    // failure has been said, and the sign-on window is to ask again (the
    // start has ended otherwise). A read that failed is never taken as a
    // value nor as "none", and nothing is written after it.
    bool prepararBase();
    bool passwordGuardada();
    bool registrarIngreso();
    // True when signed on; false when the dialog named another database or
    // server (m_servidor / m_base hold them) and the open must be repeated.
    bool iniciarSesion();
    // True when the user and password are right. A check the database could
    // not answer is said; one it could not answer for a while only (another
    // program holds it, the connection to the server was cut) gives false
    // with otraVez set (the sign-on window asks again), any other ends the
    // start.
    bool usuarioValido(bool& otraVez);
    // Says a read of the sign-on that failed, `para` what it was for ("leer la
    // configuración"), and logs it in CVERR.LOG. After the window's
    // "Conectar" a held database is said as that command stopping, as every
    // command says it. Returns when the failure may go away by asking again
    // (another program holds the database, the connection to the server was
    // cut); any other ends the start.
    void decirLecturaFallida(const ErrorInfo& error, const QString& para);
    static QString textoLlaveAjena();
    RespuestaAcceso mostrarDialogo(const PedidoAcceso& pedido);
    // The wait window shown while the database is opened and checked.
    void mostrarCartel();

    const bool m_ultimoValor;
    const QString m_parametros;
    QString& m_cadenaApertura;
    const int m_opcionApertura;

    Dll_Display m_cartel;
    // A database file another program holds is said and waited for, at the
    // most for the configured wait (the default one until it is read).
    EsperaInicio m_espera;
    // A sign-on again, whose settings were read before: the first open
    // waits as they said.
    bool m_esperaConocida;
    std::unique_ptr<frmAcceso> m_dialogo;
    QString m_servidor;
    QString m_base;
    QString m_usuario;
    // The command of the sign-on window the work under way follows
    // ("Conectar"), which a stopped command names; empty for the start's own.
    QString m_orden;
    bool m_llaveAjena = false;  // the last check met a password this installation's key file does not open
};

void Secuencia::Ejecutar() {
    EstadoEjecucion& estado = Estado();
    instalarContextoEstilo();
    // A sign-on of its own: what the registered-databases file is told once.
    estado.avisosBases.clear();

    mostrarCartel();

    estado.gCFondo = 0xFFFFFF;
    estado.gCLetra = 0;

    QString texto = m_parametros.isEmpty() ? LineaComando() : m_parametros;
    if (texto.trimmed().isEmpty() && m_ultimoValor) texto = parametrosDesdeIni();

    estado.gIdPuesto = clsEstacion::NombrePC().toUpper() + QLatin1Char('|') + clsEstacion::UsuarioEstacion().toUpper();
    if (estado.gIdPuesto.trimmed().size() > kLargoIdPuesto) estado.gIdPuesto = estado.gIdPuesto.left(kLargoIdPuesto);

    estado.gFlatToolbars = vb::Val(
        clsArchivoIni::LeerIni(ArchivoIniSuite(), estado.gIdPuesto, QStringLiteral("FlatToolbars"), QStringLiteral("1")));

    clsConexionBD& cn = gConexion();
    bool abrir = !cn.EstaConectado();
    if (abrir) {
        const ParametrosInicio p = AnalizarParametros(texto, estado.gUsuario, estado.gCaja);
        estado.gParametroAdicional = p.parametroAdicional;
        estado.gUsuario = p.usuarioLogeado;
        if (p.password) estado.gPassword = *p.password;
        estado.gCaja = p.caja;
        m_servidor = p.servidor;
        m_base = p.baseDatos;
        m_usuario = p.usuario;
    }
    for (;;) {
        if (abrir) conectar();
        if (!prepararBase() || !passwordGuardada()) {
            abrir = pedirDeNuevo();
            continue;
        }
        if (!iniciarSesion()) {
            abrir = true;
            continue;
        }
        clsFunciones::EstablecerUsuario(estado.gUsuario);
        if (registrarIngreso()) break;
        abrir = pedirDeNuevo();
    }
    m_cartel.CartelCerrar();
}

void Secuencia::conectar() {
    EstadoEjecucion& estado = Estado();
    clsConexionBD& cn = gConexion();
    for (;;) {
        const QString servidor = m_servidor.trimmed();
        if (servidor.startsWith(QLatin1Char('#'))) {
            m_cartel.CartelCerrar();
            Dialogos().MsgBox(QStringLiteral("No se puede conectar con el servidor Oracle \"%1\": este sistema trabaja "
                                             "con SQL Server o con su base de datos propia.")
                                  .arg(servidor.mid(1)),
                              vb::vbCritical, QStringLiteral("Atencion!"));
            terminar();
        }
        // The database's own login opens the main connection; the application
        // user is checked apart, against the users table.
        cn.UsuarioConexion = m_base;
        cn.BaseConexion = m_base;
        cn.PasswordConexion = PasswordBaseDatos(m_base).value_or(QString());
        cn.ServidorConexion = ObtieneIP(m_servidor);
        const bool preguntar = m_usuario.trimmed().isEmpty() || m_servidor.trimmed().isEmpty();
        // The configured wait lives in the statistics file beside the
        // database: read first, so that a program's database another program
        // holds is waited for as long as configured, once, and not the
        // default's time before it; a database picked at sign-on as its own
        // file says, not as the one opened before it.
        const bool conocida = std::exchange(m_esperaConocida, false);
        const QString archivo = cn.ArchivoSqliteAAbrir(m_cadenaApertura);
        if (!conocida && !archivo.isEmpty()) m_espera.FijarEspera(EsperaAntesDeAbrir(archivo));
        if (abrirPrincipal(preguntar)) break;
        elegirOtraBase();
    }
    clsFunciones::EstablecerMotorFechas(cn.Dialecto().motor());

    // An open retried after a wait given up has said it already.
    m_espera.TomarAbandono();
    VerificaConexionCV();
    // The rest of the start waits as long as the settings just read say.
    m_espera.FijarEspera(estado.gTimeOut);
    // The statistics file held past the wait leaves the start without the
    // suite's settings: said, as the main file's would be, and the end.
    if (const QString archivo = m_espera.TomarAbandono();
        !archivo.isEmpty() && !gConexionEstadisticas().EstaConectado()) {
        m_cartel.CartelCerrar();
        Dialogos().MsgBox(QStringLiteral("No se pudo abrir la base de datos \"%1\": %2")
                              .arg(QDir::toNativeSeparators(archivo), DialectoSQL::TextoEsperaBloqueo()),
                          vb::vbCritical, QStringLiteral("Atencion!"));
        terminar();
    }
    // The connection opened before the configured time-out could be read
    // (it lives in the statistics database): its lock wait is pinned to it
    // now, before any work. A connection whose wait cannot be pinned is not
    // used.
    if (!cn.FijarCommandTimeout(estado.gTimeOut)) {
        const ErrorInfo error = cn.UltimoError();
        cn.Cerrar();
        m_cartel.CartelCerrar();
        cn.MensajeErrorBD(error, vb::vbOKOnly + vb::vbCritical, QStringLiteral("Conectar"));
        terminar();
    }
    // Pinning the wait replaced the start's: the rest of the sign-on is
    // watched again, and the pinned wait is back once it is over.
    m_espera.Vigilar(cn);
    // Readers never wait for writers, as the suite's programs expect.
    // Kept by the connection: one opened again after a cut reads the same way.
    if (!cn.EsSqlite()) cn.EjecutarDeSesion(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
}

bool Secuencia::abrirPrincipal(bool preguntar) {
    clsConexionBD& cn = gConexion();
    // However the file was named (no parameters, a launcher's or shortcut's
    // parameters, the sign-on dialog), an embedded database and its
    // statistics file reach the last step of the schema as they are opened;
    // a step that fails is said there and ends the start.
    if (m_orden.isEmpty()) {
        if (cn.OpenServerADODB(preguntar, m_opcionApertura, m_cadenaApertura, true, true)) return true;
        // A file that is not one of the program's databases, named by
        // mistake, has been said and left as it was: another is picked.
        if (cn.UltimoError().numero != clsConexionBD::kErrorArchivoAjeno) terminar();
        return false;
    }
    // After the window's "Conectar" the manager says nothing itself: a
    // database held past the wait is that command stopping, said once.
    for (int intento = 1;; ++intento) {
        if (cn.OpenServerADODB(preguntar, 1, m_cadenaApertura, false, true)) return true;
        const ErrorInfo error = cn.UltimoError();
        const QString archivo = m_espera.TomarAbandono();
        if (!archivo.isEmpty() || error.numero == kErrorEsperaBloqueo ||
            error.descripcion.contains(DialectoSQL::TextoEsperaBloqueo())) {
            m_cartel.CartelCerrar();
            Dialogos().MsgBox(TextoComandoDetenido(archivo, m_orden, false,
                                                   ErrorInfo{kErrorEsperaBloqueo,
                                                             DialectoSQL::TextoEsperaBloqueo(), {}, {}}),
                              vb::vbOKOnly | vb::vbCritical, m_orden);
            return false;
        }
        if (clsConexionBD::DecirErrorPreparacion(error)) {
            if (error.numero != clsConexionBD::kErrorArchivoAjeno) terminar();
            return false;
        }
        if (intento >= qMax(1, m_opcionApertura) ||
            cn.MensajeErrorBD(error, vb::vbRetryCancel + vb::vbCritical, QStringLiteral("OpenServerADODB")) !=
                vb::vbRetry)
            terminar();
    }
}

bool Secuencia::pedirDeNuevo() {
    elegirOtraBase();
    const clsConexionBD& cn = gConexion();
    return !cn.EstaConectado() || !igualSinMayusculas(m_base, cn.BaseConexion) ||
           !igualSinMayusculas(m_servidor, cn.ServidorConexion);
}

void Secuencia::elegirOtraBase() {
    EstadoEjecucion& estado = Estado();
    const clsConexionBD& cn = gConexion();
    const RespuestaAcceso r =
        mostrarDialogo({cn.BaseConexion, cn.ServidorConexion, estado.gUsuario, estado.gPassword});
    if (!r.aceptar) terminar();
    estado.gUsuario = r.usuario;
    estado.gPassword = r.password;
    m_base = r.base;
    m_servidor = r.servidor;
    m_usuario = r.usuario;
}

bool Secuencia::prepararBase() {
    EstadoEjecucion& estado = Estado();
    clsConexionBD& cn = gConexion();
    if (cn.BaseConexion.isEmpty()) return true;
    estado.gCadenaODBC = QStringLiteral("DSN=") + cn.BaseConexion + QStringLiteral("; UID=") + cn.UsuarioConexion +
                         QStringLiteral("; PWD=") + cn.PasswordConexion;

    clsBuscador::setCadenaConexionBuscador(cn.CadenaConexion());
    clsBuscador::setActivarConsultas(true);
    const QString archivo = ArchivoEnCarpeta(CarpetaDatos(), QStringLiteral("consultas.cvq"));
    clsBuscador::setArchivoConsultas(archivo);
    if (!ExisteArchivo(archivo) && grabadorConsultas()) grabadorConsultas()();

    ErrorInfo error;
    if (CfgMasUsadas(&error)) return true;
    decirLecturaFallida(error, QStringLiteral("leer la configuración"));
    return false;
}

bool Secuencia::passwordGuardada() {
    EstadoEjecucion& estado = Estado();
    if (estado.gPassword.compare(kPasswordGuardada, Qt::CaseInsensitive) != 0) return true;
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    const QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                        cn.FormatoSQL(estado.gUsuario);
    NotificarSQL(sql);
    // A stored password that could not be read is not "none": the check
    // would only read the same table again.
    if (!cn.AbrirRecordset(sql, rs, clsRecordset::adOpenForwardOnly, clsRecordset::adLockReadOnly)) {
        const ErrorInfo error = cn.UltimoError();
        cn.CerrarRecordset(rs);
        decirLecturaFallida(error, QStringLiteral("verificar el usuario"));
        return false;
    }
    if (!rs.Bof()) {
        const QString cifrada = clsFunciones::NoNulo(rs.Campo(QStringLiteral("Password")));
        if (cifrada.isEmpty()) {
            estado.gPassword.clear();
        } else if (const std::optional<QString> clave = clsFunciones::Desencriptar(cifrada)) {
            estado.gPassword = *clave;
        }
        // A stored text that is not ours leaves "* *", which matches nothing.
    }
    cn.CerrarRecordset(rs);
    return true;
}

bool Secuencia::registrarIngreso() {
    ErrorInfo error;
    if (RegistraIngresoTarea(QString(), &error)) return true;
    decirLecturaFallida(error, QStringLiteral("registrar el ingreso"));
    return false;
}

void Secuencia::decirLecturaFallida(const ErrorInfo& error, const QString& para) {
    // The file of a wait given up, when that is why; the main one otherwise.
    QString archivo = m_espera.TomarAbandono();
    if (archivo.isEmpty()) archivo = gConexion().ArchivoSqlite();
    const bool enUso = error.numero == kErrorEsperaBloqueo;
    const bool pasajero = enUso || error.numero == DialectoSQL::kErrorConexionCortada;
    m_cartel.CartelCerrar();
    const QString donde = archivo.isEmpty()
                              ? QStringLiteral("en la base de datos")
                              : QStringLiteral("en la base de datos \"%1\"").arg(QDir::toNativeSeparators(archivo));
    if (enUso && !m_orden.isEmpty())
        Dialogos().MsgBox(TextoComandoDetenido(archivo, m_orden, false, error),
                          vb::vbOKOnly | vb::vbCritical, m_orden);
    else
        Dialogos().MsgBox(QStringLiteral("No se pudo %1 %2: %3").arg(para, donde, error.descripcion.trimmed()) +
                              (enUso ? QStringLiteral("\r\nIntente nuevamente cuando el otro programa la libere.")
                                     : QString()),
                          vb::vbCritical, QStringLiteral("Atencion!"));
    RegistraEnCvErr(QStringLiteral("VerificaConexion"), QStringLiteral("No se pudo ") + para +
                                                            QStringLiteral(" (usuario ") +
                                                            Estado().gUsuario.trimmed() + QStringLiteral("): ") +
                                                            error.descripcion.trimmed());
    if (!pasajero) terminar();
}

bool Secuencia::usuarioValido(bool& otraVez) {
    EstadoEjecucion& estado = Estado();
    ErrorInfo error;
    otraVez = false;
    const bool valido = UsuarioValido(estado.gUsuario, estado.gPassword, &error, &m_llaveAjena);
    if (error.hayError()) {
        decirLecturaFallida(error, QStringLiteral("verificar el usuario"));
        otraVez = true;
        return false;
    }
    // Workstations sharing a database must share the key file: say so
    // instead of calling a right password wrong.
    if (m_llaveAjena)
        RegistraEnCvErr(QStringLiteral("VerificaConexion"), textoLlaveAjena() + QStringLiteral(" (usuario ") +
                                                                estado.gUsuario.trimmed() + QStringLiteral(", llave ") +
                                                                clsFunciones::ArchivoClave() + QLatin1Char(')'));
    return valido;
}

QString Secuencia::textoLlaveAjena() {
    // A lost or damaged key file is said as such, not as another installation's key.
    return clsFunciones::AvisoArchivoClave().value_or(QString::fromUtf8(kClaveDeOtraLlave));
}

void Secuencia::mostrarCartel() {
    m_cartel.CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
    bool cancelado = false;
    m_cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Iniciando Aplicacion")), QVariant(NombreEjecutable()),
                           QVariant(QStringLiteral("Espere por favor")));
}

RespuestaAcceso Secuencia::mostrarDialogo(const PedidoAcceso& pedido) {
    // Nothing is being waited for while the sign-on waits for the user: a
    // wait window left on screen under it keeps the boxes the sign-on opens
    // from being painted by some window managers. It comes back for the work
    // the accepted sign-on starts.
    m_cartel.CartelCerrar();
    RespuestaAcceso r;
    if (dialogoInstalado()) {
        r = dialogoInstalado()(pedido);
    } else {
        if (!m_dialogo) {
            m_dialogo = std::make_unique<frmAcceso>();
            m_dialogo->Cargar();
        }
        r = m_dialogo->Mostrar(pedido);
    }
    if (r.aceptar) {
        // What follows is the window's "Conectar": a command that stops says so.
        m_orden = QStringLiteral("Conectar");
        mostrarCartel();
    }
    return r;
}

bool Secuencia::iniciarSesion() {
    EstadoEjecucion& estado = Estado();
    clsConexionBD& cn = gConexion();
    // Without a user (a first start with no parameters) there is nothing to
    // try: the dialog asks at once, with no error for a sign-on never tried.
    if (!estado.gUsuario.trimmed().isEmpty()) {
        bool otraVez = false;
        if (usuarioValido(otraVez)) return true;
        // The desktop shortcut names the user but never carries the
        // password: its empty one was never typed wrong, so the dialog just
        // asks for it (and tells a missing key at the password typed there).
        // A check the database did not answer has been said.
        if (!estado.gPassword.isEmpty() && !otraVez)
            Dialogos().MsgBox(m_llaveAjena ? textoLlaveAjena()
                                           : QStringLiteral("El usuario o clave en la base de datos es incorrecto!") +
                                                 QStringLiteral("\r\n") + QStringLiteral("Intentelo nuevamente"),
                              vb::vbCritical, QStringLiteral("Atencion!"));
    }
    for (int intento = 1; intento <= kIntentosAcceso; ++intento) {
        const RespuestaAcceso r =
            mostrarDialogo({cn.BaseConexion, cn.ServidorConexion, estado.gUsuario, estado.gPassword});
        if (!r.aceptar) terminar();
        estado.gUsuario = r.usuario;
        estado.gPassword = r.password;
        bool otraVez = false;
        if (!usuarioValido(otraVez)) {
            // Not a wrong password: the window asks again, and the try is
            // not counted.
            if (otraVez) {
                --intento;
                continue;
            }
            // The dialog's registration may just have said why the key file
            // cannot be used: one "Conectar" says it once.
            if (!(m_llaveAjena && r.llaveAvisada))
                Dialogos().MsgBox(m_llaveAjena ? textoLlaveAjena() : QStringLiteral("Usuario o Clave incorrecta"),
                                  vb::vbInformation, QStringLiteral("Atencion"));
            RegistraIntentoFallido();
            continue;
        }
        if (igualSinMayusculas(r.base, cn.BaseConexion) && igualSinMayusculas(r.servidor, cn.ServidorConexion))
            return true;
        // Valid, but for another database or server: open that one and sign
        // on there.
        m_base = r.base;
        m_servidor = r.servidor;
        return false;
    }
    m_cartel.CartelCerrar();
    Dialogos().MsgBox(QStringLiteral("Demasiados intentos para iniciar sesion!") + QStringLiteral("\r\n") +
                          QStringLiteral("Comuniquese con el administrador de sistemas"),
                      vb::vbCritical, QStringLiteral("Atencion!"));
    terminar();
    return false;
}
}  // namespace

void VerificaConexion(bool UltimoValor, const QString& Parametros, QString& CadenaApertura, int OpcionApertura) {
    Secuencia secuencia(UltimoValor, Parametros, CadenaApertura, OpcionApertura);
    try {
        secuencia.Ejecutar();
    } catch (const Fin&) {
    } catch (const std::exception&) {
        // Any other failure ends the program, as a failed start-up does.
        TerminarPrograma(kFinSinIniciar);
    }
}

void VerificaConexion(bool UltimoValor, const QString& Parametros, int OpcionApertura) {
    QString cadena;
    VerificaConexion(UltimoValor, Parametros, cadena, OpcionApertura);
}

QString ParametrosBaseEmbebida(QString* error) {
    {
        // Made or brought up to date before any window: a file another
        // program holds is said, and waited for the time its statistics file
        // sets (nothing has read the settings yet).
        EsperaInicio espera(EsperaAntesDeAbrir(Esquema::RutaBaseEmbebida()));
        if (!Esquema::AsegurarBaseEmbebida(error)) return {};
    }
    // By name, not by path: the manager finds it in the data folder, and the
    // name holds no ";" or "=" that the parameter string cannot carry.
    const QString base = QFileInfo(Esquema::RutaBaseEmbebida()).fileName();
    const QString servidor = QStringLiteral("SQLITE");
    const QString nombre = NombreConexion(base, servidor);
    // A registration that cannot be written only leaves the list without it;
    // without the installation's key the sign-on tells the user, and the
    // error log keeps why the list lacks it.
    ErrorInfo registro;
    if (!BuscaBase(nombre) && !AgregaBase(nombre, base, base, PasswordBaseDatos(base).value_or(base), servidor, {},
                                          false, &registro))
        RegistraEnCvErr(QStringLiteral("ParametrosBaseEmbebida"), registro.descripcion);
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname=") + base + QLatin1Char(';');
}

bool UsarBaseEmbebida() {
    QString error;
    const QString linea = ParametrosBaseEmbebida(&error);
    if (linea.isEmpty()) {
        Dialogos().MsgBox(error, vb::vbCritical, QStringLiteral("Atencion"));
        return false;
    }
    EstablecerLineaComando(linea);
    return true;
}

void EstablecerDialogoAcceso(DialogoAcceso dialogo) { dialogoInstalado() = std::move(dialogo); }

void EstablecerGrabaConsultasPorDefecto(std::function<void()> grabador) { grabadorConsultas() = std::move(grabador); }
