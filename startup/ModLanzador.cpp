/*
 * Starts the suite's other programs and web modules from a menu command and hands them the session
 * as one parameter string. A command goes either to Edge, to a web address on the database
 * server's host, or to a detached process whose file is looked up in the suite's program map
 * first. The parameter string is built from the signed-on state and the main connection at the
 * moment of the call, so sign-on has to come first. Failures to start a process travel as an
 * ErrorInfo; the menu path offers retries on it, while the single-attempt entry returns it to its
 * caller.
 */
#include "ModLanzador.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "AjustesInicio.h"
#include "ArchivoEnCarpeta.h"
#include "ArchivoIniSuite.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "Rutas.h"
#include "clsArchivoIni.h"

namespace {

const QString kRutina = QStringLiteral("MenuExes");
const QString kPrefijoShell = QStringLiteral("shell:");
constexpr long kErrorArchivoNoEncontrado = 53;
constexpr long kErrorAccesoArchivo = 75;

// The opener lives in a function-local static, so it exists from its first use and can be
// registered whatever the order of static initialisation. Until one is registered it is an empty
// function, which callers must test before calling.
AbridorModuloWeb& abridorModuloWeb() {
    static AbridorModuloWeb abridor;
    return abridor;
}

bool empiezaCon(const QString& texto, const QString& prefijo) { return texto.startsWith(prefijo, Qt::CaseInsensitive); }

// A command's program token and the text after it. A token in double quotes
// may hold blanks.
struct LineaPrograma {
    QString programa;
    QString resto;
};

LineaPrograma separarPrograma(const QString& linea) {
    const QString texto = linea.trimmed();
    LineaPrograma l;
    if (texto.startsWith(QLatin1Char('"'))) {
        const int cierre = texto.indexOf(QLatin1Char('"'), 1);
        if (cierre > 0) {
            l.programa = texto.mid(1, cierre - 1);
            l.resto = texto.mid(cierre + 1).trimmed();
            return l;
        }
    }
    // An opening quote with no closing one also ends up here: the text is cut at its first blank
    // and the quote stays in the program name.
    const int blanco = texto.indexOf(QLatin1Char(' '));
    l.programa = blanco < 0 ? texto : texto.left(blanco);
    l.resto = blanco < 0 ? QString() : texto.mid(blanco + 1).trimmed();
    return l;
}

// The name a program is known by in the program map: the file name without
// folder and without ".exe".
QString nombrePrograma(const QString& programa) {
    QString nombre = programa;
    // Both separators count, since commands may carry Windows paths: "C:\Suite\Caja.exe" gives
    // "Caja". With neither present the maximum is -1 and the name stays whole.
    const int barra = std::max(nombre.lastIndexOf(QLatin1Char('/')), nombre.lastIndexOf(QLatin1Char('\\')));
    if (barra >= 0) nombre = nombre.mid(barra + 1);
    if (nombre.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) nombre.chop(4);
    return nombre.trimmed();
}

// One attempt at starting the program of a command line. The error never
// carries the command line: it holds the parameter string and its password,
// and the error dialog writes its text to CVERR.LOG.
qint64 iniciarPrograma(const QString& linea, bool rutaCompleta, ErrorInfo& error) {
    const LineaPrograma l = separarPrograma(linea);
    const QString ruta = RutaProgramaSuite(l.programa, rutaCompleta);
    const QFileInfo info(ruta);
    if (l.programa.isEmpty() || !info.isFile() || !info.isExecutable()) {
        error = {kErrorArchivoNoEncontrado, QStringLiteral("No se encontró el programa %1").arg(ruta), kRutina, {}};
        return 0;
    }
    QStringList argumentos;
    // The whole remainder goes as a single argument, so the blanks and semicolons of the parameter
    // string reach the started program in one piece.
    if (!l.resto.isEmpty()) argumentos << l.resto;
    qint64 tarea = 0;
    if (!QProcess::startDetached(info.absoluteFilePath(), argumentos, QString(), &tarea)) {
        error = {kErrorAccesoArchivo, QStringLiteral("No se pudo iniciar el programa %1").arg(ruta), kRutina, {}};
        return 0;
    }
    return tarea;
}

// Starts with retries through the error dialog: 4 tries again, 5 goes on
// with nothing started, anything else leaves (`salir`).
qint64 iniciarConReintentos(const QString& linea, bool rutaCompleta, bool& salir) {
    for (;;) {
        // A fresh error for each round: iniciarPrograma writes it only on failure, so one kept
        // from an earlier try would make a later success look failed.
        ErrorInfo error;
        const qint64 tarea = iniciarPrograma(linea, rutaCompleta, error);
        if (!error.hayError()) return tarea;
        const int respuesta = ManejaError(error, -1, kRutina);
        if (respuesta == vb::vbRetry) continue;
        if (respuesta != vb::vbIgnore) salir = true;
        return 0;
    }
}

// The database server's host: the server name cut before its first "/" and
// then before its first "\".
QString hostServidor(const QString& servidor) {
    // For example "SRV\VENTAS" gives "SRV", and a name with neither separator is returned
    // unchanged.
    QString host = servidor;
    const int barra = host.indexOf(QLatin1Char('/'));
    if (barra >= 0) host = host.left(barra);
    const int invertida = host.indexOf(QLatin1Char('\\'));
    if (invertida >= 0) host = host.left(invertida);
    return host;
}

bool iniciarEdge(const QString& programa, const QStringList& argumentos) {
    if (programa.isEmpty()) return false;
    return QProcess::startDetached(programa, argumentos);
}

// The additional parameter without its leading word: everything up to and
// including its first blank goes.
QString sinPrimeraPalabra(const QString& parametroAdicional) {
    // "12 A B" gives "A B"; a text without a blank is kept whole.
    const int blanco = parametroAdicional.indexOf(QLatin1Char(' '));
    return blanco < 0 ? parametroAdicional : parametroAdicional.mid(blanco + 1);
}

}  // namespace

// The separator goes before each field except the first. The flag, not an empty m_texto, tells the
// first field, because a first field may itself be empty and must still be followed by a
// separator.
void CamposParametro::separar() {
    if (!m_vacio) m_texto += m_separador;
    m_vacio = false;
}

CamposParametro& CamposParametro::Campo(const QString& clave, const QString& valor) {
    separar();
    m_texto += clave + valor.trimmed();
    return *this;
}

// Blank entries keep their place, so with "," the values "a", " ", "c" give "a,,c". When all are
// blank, or the list is empty, the field is written empty instead of as a row of bare union
// characters, and still counts as a field.
CamposParametro& CamposParametro::Lista(const QStringList& valores, QChar union_) {
    QStringList entradas;
    bool alguna = false;
    for (const QString& v : valores) {
        entradas << v.trimmed();
        alguna = alguna || !entradas.last().isEmpty();
    }
    return Campo(alguna ? entradas.join(union_) : QString());
}

// Adds the closing separator without touching m_vacio.
CamposParametro& CamposParametro::Cerrar() {
    m_texto += m_separador;
    return *this;
}

// The text starts with a blank on purpose: appended to a command, that blank ends the program
// token in separarPrograma, so "Caja.exe" plus this text splits into "Caja.exe" and ";
// @server=...". The password goes in untrimmed, unlike the user, server, database and till.
QString ParametrosProgramaSuite(const QString& parametroAdicional) {
    const EstadoEjecucion& estado = Estado();
    clsConexionBD& cn = gConexion();
    const QString usuario = estado.gUsuario.trimmed();
    return QStringLiteral(" ; @server=") + cn.ServidorConexion.trimmed() + QStringLiteral("; @dbname=") +
           cn.BaseConexion.trimmed() + QStringLiteral("; @usuario=") + usuario + QStringLiteral("; @Password=") +
           estado.gPassword + QStringLiteral("; @ParametroAdicional=") + parametroAdicional + QStringLiteral("; ") +
           CodigoAccesoSuite() + QStringLiteral(" ; @UsuarioLogeado = ") + usuario + QStringLiteral("; @Caja=") +
           estado.gCaja.trimmed() + QLatin1Char(';');
}

// The program map wins over everything, even a full path, because the lookup uses only the bare
// name. A relative map entry is resolved against the data folder and an absolute one is kept. The
// result is not checked for existence here; iniciarPrograma does that.
QString RutaProgramaSuite(const QString& programa, bool rutaCompleta) {
    const QString nombre = nombrePrograma(programa);
    if (!nombre.isEmpty()) {
        QString mapa = clsArchivoIni::LeerIni(ArchivoIniSuite(), kSeccionProgramasSuite, nombre).trimmed();
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (mapa.size() >= 2 && mapa.startsWith(QLatin1Char('"')) && mapa.endsWith(QLatin1Char('"')))
            mapa = mapa.mid(1, mapa.size() - 2);
        if (!mapa.isEmpty()) return QDir(CarpetaDatos()).absoluteFilePath(mapa);
    }
    if (rutaCompleta) return QString(programa).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ArchivoEnCarpeta(CarpetaDatos(), programa);
}

// Resultado is a process id for a started program, 1 for something opened in a browser, and 0 when
// nothing was started. ParametroAdicional is changed in the caller's variable, so passing the same
// variable again drops another word.
void MenuExes(QString& Comando, QString& ParametroAdicional, qint64& Resultado) {
    Resultado = 0;
    ParametroAdicional = sinPrimeraPalabra(ParametroAdicional);
    const QString parametros = ParametrosProgramaSuite(ParametroAdicional);

    QString comando = Comando.trimmed();
    if (empiezaCon(comando, kPrefijoShell)) comando = comando.mid(kPrefijoShell.size()).trimmed();

    // The blank after "msedge", or an exact match, keeps other programs whose names merely begin
    // that way out of this branch.
    if (empiezaCon(comando, QStringLiteral("msedge ")) ||
        comando.compare(QLatin1String("msedge"), Qt::CaseInsensitive) == 0) {
        // A registered web opener gets the command first; Edge is tried only when there is none or
        // it declines by returning false.
        if (abridorModuloWeb() && abridorModuloWeb()(comando, true)) {
            Resultado = 1;
            return;
        }
        if (AbrirEdge(comando)) {
            Resultado = 1;
            return;
        }
        Dialogos().MsgBox(QStringLiteral("No se pudo abrir Microsoft Edge.") + QStringLiteral("\r\n") + comando,
                          vb::vbCritical, QStringLiteral("Atencion"));
        // Leaves here because the failure has just been told; going on would try the command as an
        // ordinary program.
        return;
    }

    bool salir = false;
    // The text after the six characters of "shell:", so "shell:/opt/caja" gives "/opt/caja".
    const QString desdeSeptimo = Comando.mid(kPrefijoShell.size());
    // A full path: the suite writes Windows paths ("C:\..."); one of this
    // system starts with "/".
    const bool rutaCompleta = Comando.contains(QLatin1Char('\\')) ||
                              (empiezaCon(Comando, kPrefijoShell) && desdeSeptimo.startsWith(QLatin1Char('/')));
    // The order of these tests matters: a web command may also carry the "shell:" prefix, so its
    // address must be recognised before the general SHELL test, which would try to run it as a
    // program.
    if (rutaCompleta) {
        Resultado = iniciarConReintentos(desdeSeptimo + parametros, true, salir);
    } else if (Comando.contains(QLatin1String("http://localhost:5055/"), Qt::CaseInsensitive)) {
        QString direccion = Comando;
        direccion.remove(kPrefijoShell, Qt::CaseInsensitive);
        // The web module is reached on the database server's machine: with server "SRV\VENTAS",
        // "localhost:5055" becomes "SRV:5055". The parameter string is not added to the address.
        direccion.replace(QLatin1String("localhost"), hostServidor(gConexion().ServidorConexion), Qt::CaseInsensitive);
        AbrirURL(direccion);
        Resultado = 1;
    } else if (Comando.contains(QLatin1String("SHELL"), Qt::CaseInsensitive)) {
        Resultado = iniciarConReintentos(desdeSeptimo + parametros, false, salir);
    } else {
        Resultado = iniciarConReintentos(Comando + parametros, false, salir);
    }
    // The user chose to leave in the error dialog, so no second message follows. Ignoring the
    // error instead goes on with Resultado 0 and gets the box below.
    if (salir) return;

    if (Resultado == 0) {
        Dialogos().MsgBox(QStringLiteral("Opcion no Implementada!") + QStringLiteral("\r\n") +
                              QStringLiteral("Comuniquese con su proveedor de sistemas"),
                          vb::vbCritical, QStringLiteral("Atencion"));
    }
}

// One attempt with no dialog: on failure it returns 0 and fills error, which is cleared first so
// that an old one cannot be mistaken for this result. The additional parameter loses its leading
// word as in MenuExes, but the caller's text is untouched.
qint64 IniciarProgramaSuite(const QString& programa, const QString& parametroAdicional, ErrorInfo& error) {
    error = {};
    return iniciarPrograma(programa + ParametrosProgramaSuite(sinPrimeraPalabra(parametroAdicional)), false, error);
}

bool AbrirEdge(const QString& comando) {
    const QString texto = comando.trimmed();
    QStringList argumentos;
    // Seven is the length of "msedge " with its blank. splitCommand keeps double-quoted parts
    // together, and a bare "msedge" leaves the list empty.
    if (empiezaCon(texto, QStringLiteral("msedge "))) argumentos = QProcess::splitCommand(texto.mid(7).trimmed());
    // Finding this executable is not enough: if it fails to start, the search goes on with
    // RutaEdge.
    if (iniciarEdge(QStandardPaths::findExecutable(QStringLiteral("msedge")), argumentos)) return true;
    const QString ruta = RutaEdge();
    if (ruta.isEmpty()) return false;
    return iniciarEdge(ruta, argumentos);
}

// Looks along the executable search path first and then at the fixed install folder; an empty
// result means Edge was not found.
QString RutaEdge() {
    for (const char* nombre : {"microsoft-edge", "microsoft-edge-stable"}) {
        const QString ruta = QStandardPaths::findExecutable(QLatin1String(nombre));
        if (!ruta.isEmpty()) return ruta;
    }
    const QFileInfo instalado(QStringLiteral("/opt/microsoft/msedge/msedge"));
    if (instalado.isFile() && instalado.isExecutable()) return instalado.absoluteFilePath();
    return {};
}

// Replaces any opener set before; an empty function sends web commands straight to AbrirEdge
// again.
void EstablecerAbrirModuloVexaCore(AbridorModuloWeb abridor) { abridorModuloWeb() = std::move(abridor); }
