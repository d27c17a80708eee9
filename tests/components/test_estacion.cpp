#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <string>
#include <pwd.h>
#include <unistd.h>

#include "Rutas.h"
#include "clsEstacion.h"

namespace {

// Sets environment variables for the life of a scope and puts back what
// was there before (set or not).
class Entorno {
public:
    ~Entorno() {
        for (auto it = m_antes.cbegin(); it != m_antes.cend(); ++it) {
            if (it.value()) qputenv(it.key().constData(), *it.value());
            else qunsetenv(it.key().constData());
        }
    }
    void fijar(const char* nombre, const QString& valor) {
        recordar(nombre);
        qputenv(nombre, valor.toLocal8Bit());
    }
    void quitar(const char* nombre) {
        recordar(nombre);
        qunsetenv(nombre);
    }

private:
    void recordar(const char* nombre) {
        if (m_antes.contains(nombre)) return;
        m_antes.insert(nombre, qEnvironmentVariableIsSet(nombre) ? std::optional<QByteArray>(qgetenv(nombre))
                                                                 : std::nullopt);
    }
    QHash<QByteArray, std::optional<QByteArray>> m_antes;
};

TEST(Estacion, CarpetaTemporalSigueTempLuegoTmpLuegoLaDelSistema) {
    QTemporaryDir a, b, sistema;
    const QString noExiste = a.path() + "/no/existe";
    const QString propia = sistema.path() + "/cierrecaja-" + QString::number(geteuid());
    struct Caso {
        const char* descripcion;
        std::optional<QString> temp, tmp;
        QString esperado;
    };
    const QList<Caso> casos = {
        {"TEMP primero", a.path(), b.path(), a.path()},
        {"TEMP con blancos", "  " + a.path() + " ", std::nullopt, a.path()},
        {"sin TEMP, TMP", std::nullopt, b.path(), b.path()},
        {"TEMP vacio, TMP", QString(""), b.path(), b.path()},
        {"TEMP inexistente, TMP", noExiste, b.path(), b.path()},
        {"ninguna: una carpeta propia bajo la del sistema", std::nullopt, std::nullopt, propia},
        {"ambas inexistentes", noExiste, noExiste, propia},
    };
    for (const auto& c : casos) {
        Entorno entorno;
        entorno.fijar("TMPDIR", sistema.path());  // what the system's temporary folder follows
        if (c.temp) entorno.fijar("TEMP", *c.temp);
        else entorno.quitar("TEMP");
        if (c.tmp) entorno.fijar("TMP", *c.tmp);
        else entorno.quitar("TMP");
        EXPECT_EQ(clsEstacion::CarpetaTemporal(), QDir::cleanPath(c.esperado)) << c.descripcion;
    }
    // The program's own folder is the user's alone.
    EXPECT_EQ(QFileInfo(propia).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // A folder of that name another account made (here: a link) is passed over.
    QDir(propia).removeRecursively();
    ASSERT_TRUE(QFile::link(a.path(), propia));
    Entorno entorno;
    entorno.fijar("TMPDIR", sistema.path());
    entorno.quitar("TEMP");
    entorno.quitar("TMP");
    EXPECT_EQ(clsEstacion::CarpetaTemporal(), QDir::cleanPath(sistema.path()));
}

TEST(Estacion, UsuarioEstacionEsElUsuarioDelSistema) {
    {
        Entorno entorno;
        entorno.fijar("USER", "cajero1");
        entorno.fijar("LOGNAME", "otro");
        EXPECT_EQ(clsEstacion::UsuarioEstacion(), "cajero1");
    }
    {
        Entorno entorno;
        entorno.quitar("USER");
        entorno.fijar("LOGNAME", " supervisor ");
        EXPECT_EQ(clsEstacion::UsuarioEstacion(), "supervisor");
    }
    {
        Entorno entorno;
        entorno.quitar("USER");
        entorno.quitar("LOGNAME");
        entorno.quitar("USERNAME");
        const passwd* pw = getpwuid(geteuid());
        ASSERT_NE(pw, nullptr);
        EXPECT_EQ(clsEstacion::UsuarioEstacion(), QString::fromLocal8Bit(pw->pw_name));
    }
}

TEST(Estacion, NombrePCEsElNombreDelEquipoSinDominio) {
    const QString nombre = clsEstacion::NombrePC();
    EXPECT_FALSE(nombre.isEmpty());
    EXPECT_FALSE(nombre.contains('.'));
    EXPECT_FALSE(nombre.contains('|'));
    const QString host = QSysInfo::machineHostName();
    if (!host.isEmpty()) {
        EXPECT_EQ(nombre, host.section('.', 0, 0));
    }
}

class AbrirArchivo : public ::testing::Test {
protected:
    void SetUp() override {
        clsEstacion::EstablecerAbridor([this](const QUrl& url) {
            abiertas << url;
            return respuesta;
        });
    }
    void TearDown() override { clsEstacion::EstablecerAbridor(nullptr); }
    QList<QUrl> abiertas;
    bool respuesta = true;
};

TEST_F(AbrirArchivo, AbreArchivosYDireccionesConSuPrograma) {
    QTemporaryDir carpeta;
    QDir(carpeta.path()).mkdir("con blanco");
    const QString archivo = carpeta.path() + "/con blanco/pcc 2.xls";
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(clsEstacion::AbrirArchivo("\"" + archivo + "\"", 6));  // callers quote paths with blanks
    EXPECT_TRUE(clsEstacion::AbrirArchivo(archivo));
    EXPECT_TRUE(clsEstacion::AbrirArchivo("https://web.whatsapp.com/send?phone=54911&text=hola", 0));
    EXPECT_TRUE(clsEstacion::AbrirArchivo("www.ejemplo.com.ar", 6));
    ASSERT_EQ(abiertas.size(), 4);
    EXPECT_EQ(abiertas[0], QUrl::fromLocalFile(archivo));
    EXPECT_EQ(abiertas[1], QUrl::fromLocalFile(archivo));
    EXPECT_EQ(abiertas[2].scheme(), "https");
    EXPECT_EQ(abiertas[2].host(), "web.whatsapp.com");
    EXPECT_EQ(abiertas[3], QUrl("http://www.ejemplo.com.ar"));

    respuesta = false;
    EXPECT_FALSE(clsEstacion::AbrirArchivo(archivo));  // the desktop could not open it
}

TEST_F(AbrirArchivo, NadaQueAbrirDaFalso) {
    QTemporaryDir carpeta;
    EXPECT_FALSE(clsEstacion::AbrirArchivo(carpeta.path() + "/no-existe.pdf"));
    EXPECT_FALSE(clsEstacion::AbrirArchivo(""));
    EXPECT_FALSE(clsEstacion::AbrirArchivo("  \"\"  "));
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST(Rutas, CarpetaDatosSigueCierrecajaHomeYSeCrea) {
    QTemporaryDir raiz;
    Entorno entorno;
    const QString carpeta = raiz.path() + "/sub/datos";
    entorno.fijar("CIERRECAJA_HOME", carpeta + "/");
    EXPECT_EQ(CarpetaDatos(), QDir::cleanPath(carpeta));
    EXPECT_TRUE(QFileInfo(carpeta).isDir());

    entorno.quitar("CIERRECAJA_HOME");
    entorno.fijar("XDG_DATA_HOME", raiz.path() + "/xdg");
    EXPECT_EQ(CarpetaDatos(), raiz.path() + "/xdg/cierrecaja");
    EXPECT_TRUE(QFileInfo(raiz.path() + "/xdg/cierrecaja").isDir());
}

TEST(Rutas, CarpetaInstalacionExiste) {
    const QString carpeta = CarpetaInstalacion();
    EXPECT_FALSE(carpeta.isEmpty());
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_FALSE(carpeta.endsWith('/'));
}

}  // namespace

namespace {

// The start tick of a process as the system gives it (22nd field of its stat line).
QString inicioDe(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray linea = f.readAll();
    return QString::fromLatin1(linea.mid(linea.lastIndexOf(')') + 2)).split(QLatin1Char(' ')).value(19);
}

QString arranqueDelEquipo() {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).trimmed().remove(QLatin1Char('-')).left(8);
}

// The key a run gets: whole when it fits in the staging column, else the
// workstation's key cut, "#", eight hex digits of the SHA-1 of the key
// lower-cased one character at a time (as the database compares it), and
// the run.
QString claveEsperada(const QString& estacion, const QString& corrida) {
    const QString entera = estacion + QLatin1Char('|') + corrida;
    if (entera.size() <= 50) return entera;
    QString plegada;
    for (const char32_t c : estacion.toUcs4())
        plegada += QString::fromUcs4(std::u32string(1, QChar::toLower(c)).data(), 1);
    const QString huella = QString::fromLatin1(
        QCryptographicHash::hash(plegada.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const QString resto = QLatin1Char('#') + huella + QLatin1Char('|') + corrida;
    QString parte = estacion.left(50 - resto.size());
    if (!parte.isEmpty() && parte.back().isHighSurrogate()) parte.chop(1);
    return parte + resto;
}

}  // namespace

// The copy's key names the workstation and this run; another run on the
// workstation is taken as ended only when the system says its process is
// gone, never for a key it cannot tell about.
TEST(Estacion, LaClaveDelProgramaNombraLaCorridaYSoloUnaTerminadaSeDaPorTerminada) {
    const QString estacion = clsEstacion::NombrePC() + QLatin1Char('|') + clsEstacion::UsuarioEstacion();
    const QString boot = arranqueDelEquipo();
    ASSERT_EQ(boot.size(), 8);
    const QString propia = clsEstacion::ClavePrograma();
    EXPECT_EQ(propia, claveEsperada(estacion, QStringLiteral("%1.%2.%3").arg(getpid()).arg(inicioDe(getpid()), boot)));
    EXPECT_EQ(clsEstacion::ClavePrograma(), propia);

    QProcess otra;
    otra.start(QStringLiteral("/bin/cat"), {});
    ASSERT_TRUE(otra.waitForStarted());
    const qint64 pid = otra.processId();
    const QString viva = estacion + QStringLiteral("|%1.%2.%3").arg(pid).arg(inicioDe(pid), boot);
    struct Caso {
        const char* que;
        QString clave;
        bool terminada;
    } casos[] = {
        {"this copy", propia, false},
        {"another copy still running", viva, false},
        {"its id now held by a process started at another tick",
         estacion + QStringLiteral("|%1.%2.%3").arg(pid).arg(inicioDe(pid).toULongLong() + 1).arg(boot), true},
        {"the same run on another boot", estacion + QStringLiteral("|%1.%2.ffffffff").arg(pid).arg(inicioDe(pid)),
         boot == QLatin1String("ffffffff")},
        {"another workstation", QStringLiteral("OTRO|nadie|%1.1.%2").arg(pid).arg(boot), false},
        {"the workstation's own key", estacion, false},
        {"a key not of a run", estacion + QStringLiteral("|copia A"), false},
    };
    for (const Caso& c : casos) EXPECT_EQ(clsEstacion::ProgramaTerminado(c.clave), c.terminada) << c.que;

    otra.closeWriteChannel();
    ASSERT_TRUE(otra.waitForFinished());
    EXPECT_TRUE(clsEstacion::ProgramaTerminado(viva));
    // Upper and lower case name the same workstation, as the database compares it.
    EXPECT_TRUE(clsEstacion::ProgramaTerminado(viva.toUpper().replace(boot.toUpper(), boot)));

    // A test runs copies under keys of its own.
    clsEstacion::EstablecerClavePrograma(QStringLiteral("PC|cajero|copia A"));
    EXPECT_EQ(clsEstacion::ClavePrograma(), QStringLiteral("PC|cajero|copia A"));
    clsEstacion::EstablecerClavePrograma({});
    EXPECT_EQ(clsEstacion::ClavePrograma(), propia);
}

namespace {

// A copy of the program started under the environment of the moment: its
// key as it printed it. It runs until its input is closed.
struct Copia {
    QProcess proceso;
    QString clave;
    bool arrancar() {
        proceso.start(QStringLiteral(CIERRECAJA_CLAVE_DE_COPIA), {});
        if (!proceso.waitForStarted()) return false;
        while (!proceso.canReadLine())
            if (!proceso.waitForReadyRead(30000)) return false;
        clave = QString::fromUtf8(proceso.readLine()).trimmed();
        return true;
    }
    bool terminar() {
        proceso.closeWriteChannel();
        return proceso.waitForFinished(30000);
    }
};

}  // namespace

// However long the computer's name and the login, a copy's key fits the
// suite's staging column (50 characters), two copies under one login get
// keys of their own, and the clean-up still tells an ended copy of this
// workstation by its key, upper case too, and never takes a running one or
// another login's.
TEST(Estacion, LaClaveDeUnaCopiaCabeEnLaColumnaConNombresLargosYSeReconoceAlTerminar) {
    const QString boot = arranqueDelEquipo();
    ASSERT_EQ(boot.size(), 8);
    const QString largo = QStringLiteral("cajero.turno.noche.sucursal.centro.avenida.libertador");
    const QStringList logins{
        QStringLiteral("cajero"),
        QStringLiteral("cajero.turno.noche"),
        largo,
        largo + largo + largo + largo,
        QStringLiteral("Muñoz Fernández, María José (turno mañana) 😀😀😀😀😀😀😀😀😀😀😀😀"),
    };
    for (const QString& login : logins) {
        SCOPED_TRACE(login.toStdString());
        Entorno entorno;
        entorno.fijar("USER", login);
        const QString estacion = clsEstacion::NombrePC() + QLatin1Char('|') + login;
        Copia a, b;
        ASSERT_TRUE(a.arrancar());
        ASSERT_TRUE(b.arrancar());
        for (const Copia* c : {&a, &b}) {
            EXPECT_LE(c->clave.size(), clsEstacion::kLargoClavePrograma) << c->clave.toStdString();
            EXPECT_EQ(c->clave, claveEsperada(estacion, QStringLiteral("%1.%2.%3")
                                                             .arg(c->proceso.processId())
                                                             .arg(inicioDe(c->proceso.processId()), boot)));
            EXPECT_FALSE(clsEstacion::ProgramaTerminado(c->clave)) << c->clave.toStdString();
        }
        EXPECT_NE(a.clave, b.clave);
        EXPECT_LE(clsEstacion::ClavePrograma().size(), clsEstacion::kLargoClavePrograma);
        EXPECT_NE(clsEstacion::ClavePrograma(), a.clave);

        ASSERT_TRUE(a.terminar());
        EXPECT_TRUE(clsEstacion::ProgramaTerminado(a.clave)) << a.clave.toStdString();
        EXPECT_TRUE(clsEstacion::ProgramaTerminado(a.clave.toUpper().replace(boot.toUpper(), boot)));
        EXPECT_FALSE(clsEstacion::ProgramaTerminado(b.clave)) << b.clave.toStdString();
        {
            // Another login on the same computer leaves it alone.
            Entorno otro;
            otro.fijar("USER", login + QStringLiteral("2"));
            EXPECT_FALSE(clsEstacion::ProgramaTerminado(a.clave));
        }
        ASSERT_TRUE(b.terminar());
        EXPECT_TRUE(clsEstacion::ProgramaTerminado(b.clave));
    }
}
