#include "ModConexionesRemotas.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlDatabase>
#include <QFileInfo>

#include "AjustesInstalacion.h"
#include "Dialogos.h"
#include "EsperaInicio.h"
#include "EstadoEjecucion.h"
#include "Esquema.h"
#include "FuncionesVB.h"
#include "ModAcceso.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ObservadorSQL.h"
#include "clsFunciones.h"

namespace {

const QString kBaseCentral = QStringLiteral("REGISTROSVAR");
const QString kGrupoBaseDeDatos = QStringLiteral("BaseDeDatos");
const QString kRutinaRemota = QStringLiteral("Conexion Base Remota");
constexpr long kErrorObjetoCerrado = 3704;

bool igualSinMayusculas(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Windows repaint before an open that may wait for the network.
void dejarCorrerEventos() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// On an embedded main database the statistics database is a file beside it;
// on a server it is the database of that name, reached by the manager.
QString cadenaEstadisticas() {
    const QString archivo = gConexion().ArchivoSqlite();
    if (archivo.isEmpty()) return {};
    return QStringLiteral("SQLITE:") + Esquema::RutaEstadisticasDe(archivo);
}

// Runs a reachability mark of V_TA_TPV on the main connection. A closed
// connection is passed over; any other failure asks Retry / Cancel. False
// when the user leaves.
bool marcarPuntoDeVenta(const QString& sql) {
    clsConexionBD& cn = gConexion();
    for (;;) {
        NotificarSQL(sql);
        if (cn.EjecutarSQL(sql)) return true;
        const ErrorInfo error = cn.Errores().isEmpty() ? ErrorInfo{} : cn.Errores().first();
        if (!error.hayError() || error.numero == kErrorObjetoCerrado) return true;
        if (ManejaError(error, vb::vbRetryCancel, kRutinaRemota) != vb::vbRetry) return false;
    }
}

// Opens the remote connection on a server (its host part), with the main
// connection's engine.
bool abrirRemota(const QString& servidor, const QString& base, const QString& usuario, const QString& password) {
    clsConexionBD& remota = gConexionRemota();
    remota.TipoServidor = gConexion().TipoServidor;
    remota.ServidorConexion = ObtieneIP(servidor.trimmed());
    remota.BaseConexion = base.trimmed();
    remota.UsuarioConexion = usuario.trimmed();
    remota.PasswordConexion = password.trimmed();
    if (remota.ServidorConexion.trimmed().isEmpty()) {
        remota.LimpiarErrores();
        remota.AgregarError({4060, QStringLiteral("No está configurado el servidor de la base remota."),
                             QStringLiteral("ConexionBaseRemota"), {}});
        return false;
    }
    // The login waits at most the suite's command time-out, so that an
    // unreachable server never holds the window for the several minutes an
    // open remote connection allows its commands; a file another program
    // holds is said and waited for as long.
    remota.CommandTimeout = EsperaConfigurada();
    dejarCorrerEventos();
    {
        EsperaInicio espera(EsperaConfigurada());
        remota.OpenServerADODB(false, 3, QString(), false, false);
    }
    if (!remota.EstaConectado()) return false;
    // The open waited the short login time; its commands get the remote
    // time-out from here on, but a database another program holds is still
    // given up at the configured wait, as on the main connection: the
    // console runs on this connection and must not freeze for minutes.
    remota.EsperaBloqueoSegundos = EsperaConfigurada();
    if (!remota.FijarCommandTimeout(kTimeOutComandosRemotos)) {
        remota.Cerrar();
        return false;
    }
    return true;
}

struct JuegoClaves {
    QString servidor, base, usuario, password;
};

bool enBlanco(const QString& valor) { return valor.trimmed().isEmpty(); }

void grabarCV(const QString& clave, const QString& valor) {
    GrabaCfgCV(clave, valor, QString(), false, kGrupoDatos, true);
}

// One key set of the central server, with its blank keys defaulted and the
// defaults stored.
JuegoClaves leerJuego(bool primero, const AjustesServidorCentral& ajustes) {
    const QString sufijo = primero ? QString() : QStringLiteral("1");
    JuegoClaves j;
    j.servidor = CfgCV(QStringLiteral("grServer") + sufijo);
    if (enBlanco(j.servidor)) {
        j.servidor = primero ? ajustes.privado : ajustes.alternativo;
        grabarCV(primero ? QStringLiteral("grserver") : QStringLiteral("grServer1"), j.servidor);
    }
    if (primero && !ajustes.privado.isEmpty()) {
        const QString s = j.servidor.trimmed();
        if ((!ajustes.publico1.isEmpty() && igualSinMayusculas(s, ajustes.publico1)) ||
            (!ajustes.publico2.isEmpty() && igualSinMayusculas(s, ajustes.publico2))) {
            // Inside the central server's network its public names do not
            // resolve: the private address is used and kept.
            j.servidor = ajustes.privado;
            grabarCV(QStringLiteral("grServer"), j.servidor);
        }
    }
    auto conDefecto = [&](const QString& clave, const QString& porDefecto) {
        QString valor = CfgCV(clave + sufijo);
        if (enBlanco(valor)) {
            valor = porDefecto;
            grabarCV(clave + sufijo, valor);
        }
        return valor;
    };
    j.base = conDefecto(QStringLiteral("grdbname"), kBaseCentral);
    j.usuario = conDefecto(QStringLiteral("gruser"), kBaseCentral);
    j.password = conDefecto(QStringLiteral("grpass"),
                            SecretoInstalacion(QStringLiteral("PasswordServidorCentral"), kBaseCentral).value_or(QString()));
    return j;
}

bool conectarJuego(const JuegoClaves& j) {
    if (!abrirRemota(j.servidor, j.base, j.usuario, j.password)) return false;
    gServidorRemoto() = j.servidor;
    gBaseRemota() = j.base;
    gUsuarioRemoto() = j.usuario;
    gPasswordRemoto() = j.password;
    return true;
}

}  // namespace

QString& gServidorRemoto() {
    static QString valor;
    return valor;
}
QString& gBaseRemota() {
    static QString valor;
    return valor;
}
QString& gUsuarioRemoto() {
    static QString valor;
    return valor;
}
QString& gPasswordRemoto() {
    static QString valor;
    return valor;
}

int EsperaConfigurada() {
    const qint16 t = Estado().gTimeOut;
    return t > 0 ? t : kTimeOutPorDefecto;
}

TimeOutLeido InterpretaTimeOut(const QString& valor) {
    const double segundos = vb::RedondearPar(vb::Val(valor), 0);
    if (segundos == 0) return {kTimeOutPorDefecto, true};
    if (!(segundos >= 1 && segundos <= 32767)) return {kTimeOutPorDefecto, false};
    return {qint16(segundos), false};
}

std::optional<int> EsperaDeEstadisticas(const QString& archivoPrincipal) {
    if (archivoPrincipal.trimmed().isEmpty()) return std::nullopt;
    const QString archivo = Esquema::RutaEstadisticasDe(archivoPrincipal);
    if (!QFileInfo(archivo).isFile()) return std::nullopt;
    const QString nombre = QStringLiteral("espera_estadisticas");
    std::optional<int> segundos;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            // The key's column compares with the program's own collation,
            // which a bare connection lacks: the rows are matched here, as
            // that collation does (letter case and trailing blanks aside).
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.exec(QStringLiteral("SELECT CLAVE, VALOR FROM TA_CONFIGURACION"))) {
                while (q.next())
                    if (q.value(0).toString().trimmed().compare(QLatin1String("TimeOut"), Qt::CaseInsensitive) == 0) {
                        segundos = InterpretaTimeOut(q.value(1).toString()).segundos;
                        break;
                    }
                // No row: the default, as a read of the key finds it.
                if (!q.lastError().isValid() && !segundos) segundos = InterpretaTimeOut(QString()).segundos;
            }
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return segundos;
}

int EsperaAntesDeAbrir(const QString& archivoPrincipal) {
    return EsperaDeEstadisticas(archivoPrincipal).value_or(kTimeOutPorDefecto);
}

void VerificaConexionCV() {
    EstadoEjecucion& estado = Estado();
    estado.gTimeOut = kTimeOutPorDefecto;
    clsConexionBD& cv = gConexionEstadisticas();
    if (cv.EstaConectado()) cv.Cerrar();
    const clsConexionBD& principal = gConexion();
    cv.TipoServidor = principal.TipoServidor;
    cv.ServidorConexion = principal.ServidorConexion;
    cv.BaseConexion = kBaseEstadisticas;
    cv.UsuarioConexion = kBaseEstadisticas;
    const std::optional<QString> password = SecretoInstalacion(QStringLiteral("PasswordEstadisticas"), kBaseEstadisticas);
    if (!password) {
        cv.Cerrar();
        cv.LimpiarErrores();
        cv.AgregarError({4060, QStringLiteral("No se puede leer la clave de la base de estadísticas."),
                         QStringLiteral("VerificaConexionCV"), {}});
        return;
    }
    cv.PasswordConexion = *password;
    cv.OpenServerADODB(false, 3, cadenaEstadisticas(), false, false);
    if (!cv.EstaConectado()) return;

    const TimeOutLeido leido = InterpretaTimeOut(CfgCV(QStringLiteral("TimeOut")));
    estado.gTimeOut = leido.segundos;
    if (leido.grabarCero)
        GrabaCfgCV(QStringLiteral("TimeOut"), 0, QString(), false, kGrupoBaseDeDatos, true);
}

bool ConexionBaseRemota(const QString& servidor, const QString& base, const QString& usuario, const QString& password,
                        const QString& codigoPDV, const QString& puerto, bool /*marca*/) {
    if (puerto.trimmed() == QLatin1String("3306")) return false;
    clsConexionBD& remota = gConexionRemota();
    if (remota.EstaConectado()) remota.Cerrar();

    if (servidor.isEmpty()) {
        const AjustesServidorCentral ajustes = LeerAjustesServidorCentral();
        if (conectarJuego(leerJuego(true, ajustes))) return true;
        return conectarJuego(leerJuego(false, ajustes));
    }

    const bool conectada = abrirRemota(servidor, base, usuario, password);

    if (!codigoPDV.isEmpty()) {
        clsConexionBD& cn = gConexion();
        const QString codigo = cn.FormatoSQL(clsFunciones::CompletarCodigo(codigoPDV));
        const QString sql =
            conectada ? QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = ") + codigo
                      : QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = ") +
                            cn.FormatoSQL(ObtieneFechaServidor()) + QStringLiteral(" WHERE CODIGO = ") + codigo;
        // The master-data programs of the suite also flag the point of sale's
        // pending data here; this program is none of them.
        if (!marcarPuntoDeVenta(sql)) {
            // Left without its mark: the remote connection is not reported
            // open, so it is not left open either.
            remota.Cerrar();
            return false;
        }
    }
    return conectada;
}
