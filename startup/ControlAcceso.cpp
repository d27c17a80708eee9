#include "ControlAcceso.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include "AccesoDirecto.h"
#include "AjustesInicio.h"
#include "AjustesInstalacion.h"
#include "DialectoSQL.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "ModBases.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "Rutas.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {
// The embedded engine names its databases by file, and file names are case
// sensitive here: a database that names a file is tested as typed.
bool esSqlite(const QString& servidor, const QString& base) {
    const QString s = servidor.trimmed();
    if (s.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0) return true;
    return s.isEmpty() && base.trimmed().endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

// The lock time-out, the same number on every engine.
constexpr long kErrorEsperaBloqueo = 1222;

// A test connection that gave up waiting for a database another program
// holds: however it reached the caller (the open's own statement, or the
// preparation of the file that met the lock first).
bool esperaAbandonada(const ErrorInfo& error) {
    return error.numero == kErrorEsperaBloqueo ||
           error.descripcion.contains(DialectoSQL::TextoEsperaBloqueo());
}

// The file an embedded database's name opens, as the lock message names it.
QString archivoDe(const QString& servidor, const QString& base) {
    if (!esSqlite(servidor, base)) return {};
    const QString b = base.trimmed();
    return QDir::isRelativePath(b) ? QDir(CarpetaDatos()).filePath(b) : b;
}

// The classic Str of a whole number: a leading blank for the sign.
QString numeroConSigno(long numero) {
    return numero < 0 ? QString::number(numero) : QLatin1Char(' ') + QString::number(numero);
}
}  // namespace

ControlAcceso::ControlAcceso()
    : IniciarPrograma([](const QString& programa, const QStringList& argumentos) {
          return QProcess::startDetached(programa, argumentos);
      }) {}

QStringList ControlAcceso::Plataformas() {
    return {QStringLiteral("SQL Server"), QStringLiteral("ORACLE"), QStringLiteral("SQLite")};
}

int ControlAcceso::PlataformaDe(const QString& servidor, const QString& base) {
    // The connection manager's own rule for the embedded database.
    const bool sqlite = servidor.trimmed().compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0 ||
                        (servidor.trimmed().isEmpty() && base.trimmed().endsWith(QLatin1String(".db"), Qt::CaseInsensitive));
    return sqlite ? 2 : 0;
}

QString ControlAcceso::Marcador(Caja caja) {
    switch (caja) {
        case Caja::Usuario: return QStringLiteral("Ingrese el usuario");
        case Caja::Base: return QStringLiteral("ingrese el nombre de la base de datos");
        case Caja::Servidor: return QStringLiteral("ingrese el nombre del servidor e instancia");
        case Caja::Password: break;
    }
    return {};
}

QString& ControlAcceso::TextoDe(Caja caja) {
    switch (caja) {
        case Caja::Usuario: return TxtUserId;
        case Caja::Password: return TxtUserPassword;
        case Caja::Base: return TxtDbName;
        case Caja::Servidor: break;
    }
    return TxtServidor;
}

void ControlAcceso::MensajeInicial(Caja caja) {
    QString& texto = TextoDe(caja);
    const QString marcador = Marcador(caja);
    if ((!marcador.isEmpty() && texto == marcador) || texto.trimmed().isEmpty()) texto.clear();
}

void ControlAcceso::Cargar() {
    llenarlist();
    for (Caja c : {Caja::Usuario, Caja::Password, Caja::Base, Caja::Servidor}) MensajeInicial(c);
}

void ControlAcceso::llenarlist() {
    lstBases.clear();
    m_entradas.clear();
    lstBasesIndice = -1;
    LecturaBases lectura;
    for (;;) {
        lectura = LeerBases();
        if (lectura.error.isEmpty()) break;
        const int respuesta = ManejaError(
            ErrorInfo{75, QStringLiteral("No se pudo leer el archivo BASES.TXT: ") + lectura.error,
                      QStringLiteral("frmAcceso"), {}},
            -1, QStringLiteral("FormLoad"));
        if (respuesta != vb::vbRetry) return;
    }
    if (!lectura.existe) return;
    for (const EntradaBase& e : lectura.entradas) {
        if (e.nombre.trimmed().isEmpty()) continue;
        lstBases.append(e.nombre);
        m_entradas.append(e);
    }
    if (!lstBases.isEmpty()) lstBasesIndice = 0;
    AvisarLineasDescartadas(lectura);
    AvisarNombresRepetidos(lectura);
}

bool ControlAcceso::DatosBase(const QString& Nombre) {
    const LecturaBases lectura = LeerBases();
    if (!lectura.existe) return false;
    if (!lectura.error.isEmpty()) {
        ManejaError(ErrorInfo{75, QStringLiteral("No se pudo leer el archivo BASES.TXT: ") + lectura.error,
                              QStringLiteral("frmAcceso"), {}},
                    -1, QStringLiteral("DatosBase"));
        return false;
    }
    const QString buscado = Nombre.trimmed();
    for (const EntradaBase& e : lectura.entradas) {
        if (e.nombre.trimmed() == buscado) {
            tomar(e);
            return true;
        }
    }
    return false;
}

void ControlAcceso::tomar(const EntradaBase& entrada) {
    m_servidor = entrada.servidor;
    m_base = entrada.base;
    m_login = entrada.login;
    m_password = DescifrarPassword(entrada);
}

void ControlAcceso::AsignarDatosBase() {
    if (lstBasesIndice < 0 || lstBasesIndice >= lstBases.size()) return;
    // The line picked, not the first line of its name: two lines may carry
    // one name.
    if (lstBasesIndice < m_entradas.size() && m_entradas.at(lstBasesIndice).nombre == lstBases.at(lstBasesIndice))
        tomar(m_entradas.at(lstBasesIndice));
    else
        DatosBase(lstBases.at(lstBasesIndice).trimmed());
    QString servidor = m_servidor;
    const qsizetype dosPuntos = servidor.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) {
        m_puerto = servidor.mid(dosPuntos + 1);
        servidor = servidor.left(dosPuntos).trimmed().toUpper();
    }
    TxtServidor = servidor;
    TxtUserId.clear();
    TxtUserPassword.clear();
    TxtDbName = m_base;
    TxtPuerto = m_puerto;
}

bool ControlAcceso::Conectar() {
    Estado().gUsuario = TxtUserId;
    Estado().gPassword = TxtUserPassword;
    Aceptar = true;
    LlaveAvisada = false;
    ArchivoAjeno = false;
    BaseEnUso = false;
    RegistrarBases();
    // A file picked by mistake, or one another program holds past the
    // wait, has just been said: opening it again would only say it twice
    // (and wait again).
    if (ArchivoAjeno || BaseEnUso) Aceptar = false;
    return Aceptar;
}

void ControlAcceso::RegistrarBases() {
    if (!ExisteArchivo(ArchivoBases())) RegistrarConexion(QStringLiteral("Conectar"));
}

void ControlAcceso::RegistrarConexion(const QString& orden) {
    const QString nombre = NombreConexion(TxtDbName, TxtServidor);
    ArchivoAjeno = false;
    BaseEnUso = false;
    m_servidor.clear();
    DatosBase(nombre);
    if (!m_servidor.trimmed().isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), vb::vbInformation,
                          QStringLiteral("Atencion"));
        return;
    }
    TxtServidor = TxtServidor.trimmed();
    TxtUserId = TxtUserId.trimmed();
    TxtUserPassword = TxtUserPassword.trimmed();
    TxtDbName = TxtDbName.trimmed();

    // First with the database's own login, then with the typed user.
    const QString basePrueba = esSqlite(TxtServidor, TxtDbName) ? TxtDbName : TxtDbName.toUpper();
    ErrorInfo prueba;
    bool conectada = ExisteBaseDeDatos(TxtServidor, basePrueba, basePrueba,
                                       PasswordBaseDatos(basePrueba).value_or(QString()), QStringLiteral("SQLOLEDB"),
                                       &prueba);
    // An embedded file whose upgrade failed is said as the sign-on says it;
    // no other login would open it.
    // A database another program holds past the wait: the command stops
    // there with one message, and no other login waits for it again.
    if (!conectada && esperaAbandonada(prueba)) {
        BaseEnUso = true;
        Dialogos().MsgBox(TextoComandoDetenido(archivoDe(TxtServidor, basePrueba), orden, false,
                                               ErrorInfo{kErrorEsperaBloqueo,
                                                         DialectoSQL::TextoEsperaBloqueo(), {}, {}}),
                          vb::vbOKOnly | vb::vbCritical, orden);
        return;
    }
    if (!conectada && clsConexionBD::DecirErrorPreparacion(prueba)) {
        ArchivoAjeno = prueba.numero == clsConexionBD::kErrorArchivoAjeno;
        return;
    }
    if (!conectada) conectada = ExisteBaseDeDatos(TxtServidor, TxtDbName, TxtUserId, TxtUserPassword);
    if (!conectada) {
        Dialogos().MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor +
                              QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                          vb::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
        return;
    }

    // The line keeps the password enciphered: on an installation's first
    // desk the key is made here, at the user's word, and nowhere else.
    if (const std::optional<QString> sinLlave = clsFunciones::PedirArchivoClave()) {
        Dialogos().MsgBox(QStringLiteral("No se registró la conexión. ") + *sinLlave, vb::vbExclamation,
                          QStringLiteral("Atencion"));
        LlaveAvisada = true;
        return;
    }
    ErrorInfo error;
    if (!AgregaBase(nombre, TxtDbName, TxtDbName, PasswordBaseDatos(TxtDbName).value_or(TxtDbName), TxtServidor, {},
                    false, &error)) {
        Dialogos().MsgBox(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') +
                              QStringLiteral("SQL-DMO error:  ") + numeroConSigno(error.numero) + QLatin1Char(' ') +
                              error.descripcion,
                          vb::vbOKOnly, QString());
    }

    const QString programa = ProgramaRegistroODBC();
    if (!programa.isEmpty() && IniciarPrograma) {
        IniciarPrograma(programa, {QStringLiteral("Server=") + TxtServidor.trimmed() + QStringLiteral(";DB=") +
                                       TxtDbName + QLatin1Char(';')});
    }
    llenarlist();
}

void ControlAcceso::CrearAccesoDirecto() {
    QString carpeta = CarpetaEscritorio;
    if (carpeta.isEmpty()) carpeta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString titulo = TituloAplicacion;
    if (titulo.isEmpty() && QCoreApplication::instance()) titulo = QGuiApplication::applicationDisplayName();
    QString ejecutable = Ejecutable;
    if (ejecutable.isEmpty() && QCoreApplication::instance()) ejecutable = QCoreApplication::applicationFilePath();

    const QString nombreArchivo = NombreArchivoAccesoDirecto(titulo, ejecutable);
    const QString texto = TextoAccesoDirecto(
        titulo.trimmed().isEmpty() ? nombreArchivo.chopped(8) : titulo.trimmed(),
        QStringLiteral("Cierre de caja en ") + NombreConexion(TxtDbName, TxtServidor), ejecutable,
        ParametrosAccesoDirecto(TxtServidor, TxtDbName, TxtUserId, CodigoAccesoSuite()),
        // A data folder chosen by $CIERRECAJA_HOME goes with the launcher:
        // without it the launcher would start on the default folder's
        // database, not the one this sign-on is on.
        qEnvironmentVariableIsEmpty("CIERRECAJA_HOME") ? QString() : CarpetaDatos());
    QString error;
    switch (CrearArchivoAccesoDirecto(carpeta, nombreArchivo, texto, nullptr, &error)) {
        case ResultadoAccesoDirecto::YaExiste:
            Dialogos().MsgBox(QStringLiteral("El acceso directo ya existe."), vb::vbInformation,
                              QStringLiteral("Acceso Directo"));
            break;
        case ResultadoAccesoDirecto::Creado:
            Dialogos().MsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."),
                              vb::vbInformation, QStringLiteral("Acceso Directo"));
            break;
        case ResultadoAccesoDirecto::Error:
            Dialogos().MsgBox(QStringLiteral("Se ha producido un error: ") + error, vb::vbCritical,
                              QStringLiteral("Error"));
            break;
    }
}

bool ControlAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                      const QString& Password, const QString& /*Proveedor*/, ErrorInfo* error) {
    clsConexionBD prueba;
    prueba.ServidorConexion = Servidor;
    prueba.BaseConexion = Dbname;
    prueba.UsuarioConexion = Usuario;
    prueba.PasswordConexion = Password;
    const bool abierta = prueba.OpenServerADODB(false, 1, {}, false);
    if (error) *error = abierta ? ErrorInfo{} : prueba.UltimoError();
    prueba.Cerrar();
    return abierta;
}
