// A start on a database another program holds: the start says so within a
// few seconds, naming the file, goes on when the file is let go, and gives
// up with the lock message after the configured wait, never minutes later.
// Time runs on a clock of the test's own: the pauses between two looks at
// the lock move it on, and the other program lets go at a given moment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>

#include "AjustesInstalacion.h"
#include "ArchivoIniSuite.h"
#include "BaseTomada.h"
#include "BaseEstado.h"
#include "DialectoSQL.h"
#include "Dialogos.h"
#include "DialogosConHora.h"
#include "EsperaInicio.h"
#include "Esquema.h"
#include "EstadoEjecucion.h"
#include "FinPrograma.h"
#include "ModBases.h"
#include "ModConexionesRemotas.h"
#include "ModInicio.h"
#include "ObservadorSQL.h"
#include "frmAcceso.h"

namespace {

// Another program on the same file: a connection of its own that holds the
// whole file (BEGIN EXCLUSIVE) until it lets go.
class OtroPrograma {
public:
    explicit OtroPrograma(const QString& ruta) : m_nombre(QStringLiteral("otro_programa_%1").arg(quintptr(this))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
        db.setDatabaseName(ruta);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        tomada = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~OtroPrograma() {
        Soltar();
        QSqlDatabase::database(m_nombre, false).close();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    void Soltar() {
        if (tomada) QSqlQuery(QSqlDatabase::database(m_nombre, false)).exec(QStringLiteral("ROLLBACK"));
        tomada = false;
    }
    bool tomada = false;

private:
    QString m_nombre;
};

using prueba::DialogosConHora;

// A prompt form installed for a scope.
struct Instalados {
    explicit Instalados(IDialogos* dialogos) { EstablecerDialogos(dialogos); }
    ~Instalados() { EstablecerDialogos(nullptr); }
};

// A data folder of its own, made as the first start makes it (the program's
// database and the statistics one beside it, registered in BASES.TXT), and
// the test's clock.
class EsperaArranque : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::ReiniciarModulos();
        Esquema::ActualizarEnCadaApertura();
        m_home = qgetenv("CIERRECAJA_HOME");
        qputenv("CIERRECAJA_HOME", datos.path().toUtf8());
        EstablecerArchivoIniSuite(datos.filePath("vxcfg00.ini"));
        EstablecerArchivoBases(datos.filePath("BASES.TXT"));
        EstablecerDialogoAcceso([](const PedidoAcceso& p) {
            return RespuestaAcceso{true, p.base, p.servidor, QStringLiteral("ADMIN"), QStringLiteral("admin")};
        });
        QString error;
        ASSERT_FALSE(ParametrosBaseEmbebida(&error).isEmpty()) << error.toStdString();
        EsperaInicioPruebas::EstablecerReloj([this] { return ahora; });
        EsperaInicioPruebas::EstablecerPausa([this](int ms) {
            ahora += ms;
            if (otro && soltarEn >= 0 && ahora >= soltarEn) otro->Soltar();
        });
    }
    void TearDown() override {
        EsperaInicioPruebas::EstablecerReloj(nullptr);
        EsperaInicioPruebas::EstablecerPausa(nullptr);
        EstablecerDialogos(nullptr);
        EstablecerDialogoAcceso(nullptr);
        EstablecerLineaComando(std::nullopt);
        EstablecerArchivoBases({});
        EstablecerArchivoIniSuite({});
        cerrarTodo();
        qputenv("CIERRECAJA_HOME", m_home);
    }
    void cerrarTodo() {
        gConexion().Cerrar();
        gConexionEstadisticas().Cerrar();
        gConexionRemota().Cerrar();
        prueba::ReiniciarModulos();
    }
    QString ruta(const QString& archivo) const { return QDir(datos.path()).filePath(archivo); }
    // The rows of a table of a database of the folder, read as another
    // program would; -1 when they cannot be read.
    int contar(const QString& archivo, const QString& tabla) const {
        const QString nombre = QStringLiteral("contar_%1").arg(quintptr(this));
        int n = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            db.setDatabaseName(ruta(archivo));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT count(*) FROM ") + tabla) && q.next()) n = q.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nombre);
        return n;
    }

    prueba::TemporalPropio temporal;
    QTemporaryDir datos;
    qint64 ahora = 0;
    qint64 soltarEn = -1;  // never
    OtroPrograma* otro = nullptr;

private:
    QByteArray m_home;
};

const QString kCierre = QStringLiteral("cierrecaja.db");
const QString kEstadisticas = QStringLiteral("CV_REGISTROSVAR.db");

// The cashier types ADMIN and its password in the sign-on window and sends
// them with Enter.
void teclearYConectar(frmAcceso* ventana) {
    QTest::keyClicks(ventana->TxtUserId, QStringLiteral("ADMIN"));
    ventana->TxtUserPassword->clear();
    QTest::keyClicks(ventana->TxtUserPassword, QStringLiteral("admin"));
    QTest::keyClick(ventana->TxtUserPassword, Qt::Key_Return);
}

// A command that met `archivo` held waited once: the notice once, two
// seconds after the command began (`desde`); the window again (`deNuevo`) at
// the configured wait, not at a multiple of it; and before it one message,
// naming the lock and the file, handed back in *dicho.
void unaEsperaUnMensaje(const DialogosConHora& guion, qint64 desde, qint64 deNuevo,
                        const QList<DialogosGuion::Mensaje>& antes, const QString& archivo, QString* dicho) {
    const qint64 espera = EsperaConfigurada() * 1000;
    ASSERT_EQ(guion.horas.size(), 1);
    EXPECT_GE(guion.horas.first() - desde, kAvisoTrasMs);
    EXPECT_LE(guion.horas.first() - desde, 5000);
    EXPECT_GE(deNuevo - desde, espera);
    EXPECT_LT(deNuevo - desde, espera + 1000);
    QStringList dichos;
    for (const DialogosGuion::Mensaje& m : antes)
        if (m.tipo == QLatin1String("MsgBox")) dichos << m.texto;
    ASSERT_EQ(dichos.size(), 1) << dichos.join('\n').toStdString();
    EXPECT_TRUE(dichos.first().contains(DialectoSQL::TextoEsperaBloqueo())) << dichos.first().toStdString();
    EXPECT_TRUE(dichos.first().contains("\"" + QDir::toNativeSeparators(archivo) + "\""))
        << dichos.first().toStdString();
    *dicho = dichos.first();
}

}  // namespace

// Each database of the data folder held by another program, at each step of
// the start that opens it: before any window (the folder's database made or
// brought up to date) and at sign-on. A window says so within 5 s, naming
// the file; the start goes on as soon as the file is let go, or ends with
// the lock message once the configured wait is over (45 s until the
// settings are read, the stored time-out after), not the five minutes an
// upgrade allowed itself.
TEST_F(EsperaArranque, AStartOnADatabaseAnotherProgramHoldsSaysSoAndWaitsTheConfiguredTimeAtMost) {
    struct Caso {
        const char* nombre;
        QString archivo;
        bool inicioDeSesion;  // false: the folder's databases, before any window
        qint64 soltarEn;      // -1: never
        qint16 timeOutLeido;  // gTimeOut already read (a sign-on again); 0: not yet
    };
    const QList<Caso> casos = {
        {"before any window, the folder's database, let go at 20 s", kCierre, false, 20000, 0},
        {"before any window, the folder's database, never let go", kCierre, false, -1, 0},
        {"before any window, the statistics database, let go at 20 s", kEstadisticas, false, 20000, 0},
        {"before any window, the statistics database, never let go", kEstadisticas, false, -1, 0},
        {"at sign-on, the main database, let go at 30 s", kCierre, true, 30000, 0},
        {"at sign-on, the main database, never let go", kCierre, true, -1, 0},
        {"at sign-on, the statistics database, let go at 3 s", kEstadisticas, true, 3000, 0},
        {"at sign-on, the statistics database, never let go", kEstadisticas, true, -1, 0},
        {"at sign-on again, the time-out read is 10 s, never let go", kCierre, true, -1, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cerrarTodo();
        Estado().gTimeOut = c.timeOutLeido;
        ahora = 0;
        soltarEn = c.soltarEn;
        DialogosConHora guion(ahora);
        const Instalados instalados(&guion);
        CapturaFin fin;
        OtroPrograma elOtro(ruta(c.archivo));
        ASSERT_TRUE(elOtro.tomada);
        otro = &elOtro;

        QString parametros, error;
        int codigo = 0;
        if (c.inicioDeSesion) {
            EstablecerLineaComando(QStringLiteral("@server=SQLITE; @dbname=cierrecaja.db;"));
            try {
                VerificaConexion();
            } catch (const FinDelPrograma& f) {
                codigo = f.codigo;
            }
        } else {
            parametros = ParametrosBaseEmbebida(&error);
        }
        otro = nullptr;

        // Said within 5 s, naming the file and who holds it; down once the
        // wait is over.
        const QList<DialogosGuion::Mensaje> avisos = guion.deTipo(QStringLiteral("Aviso"));
        ASSERT_FALSE(avisos.isEmpty());
        EXPECT_GE(guion.horas.first(), kAvisoTrasMs);
        EXPECT_LE(guion.horas.first(), 5000);
        EXPECT_TRUE(avisos.first().texto.contains("\"" + QDir::toNativeSeparators(ruta(c.archivo)) + "\""))
            << avisos.first().texto.toStdString();
        EXPECT_TRUE(avisos.first().texto.contains("Otro programa tiene en uso")) << avisos.first().texto.toStdString();
        EXPECT_FALSE(guion.avisoVisible);
        const QList<DialogosGuion::Mensaje> mensajes = guion.deTipo(QStringLiteral("MsgBox"));

        if (c.soltarEn >= 0) {
            // It went on at once, and nothing else was said.
            EXPECT_GE(ahora, c.soltarEn);
            EXPECT_LT(ahora, c.soltarEn + 1000);
            EXPECT_TRUE(mensajes.isEmpty()) << mensajes.first().texto.toStdString();
            if (c.inicioDeSesion) {
                EXPECT_EQ(fin.veces, 0);
                EXPECT_TRUE(gConexion().EstaConectado());
                EXPECT_TRUE(gConexionEstadisticas().EstaConectado());
                EXPECT_EQ(Estado().gUsuario, "ADMIN");
            } else {
                EXPECT_EQ(parametros, "@server=SQLITE; @dbname=cierrecaja.db;") << error.toStdString();
            }
            continue;
        }
        // Given up after the configured wait, with the lock message.
        const qint64 espera = (c.timeOutLeido > 0 ? c.timeOutLeido : kTimeOutPorDefecto) * 1000;
        EXPECT_GE(ahora, espera);
        EXPECT_LT(ahora, espera + 1000);
        const QString dicho = c.inicioDeSesion ? (mensajes.isEmpty() ? QString() : mensajes.first().texto) : error;
        EXPECT_TRUE(dicho.contains(DialectoSQL::TextoEsperaBloqueo())) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains(QDir::toNativeSeparators(ruta(c.archivo)))) << dicho.toStdString();
        if (c.inicioDeSesion) {
            EXPECT_EQ(fin.veces, 1);
            // A start that gives up says so to whoever started it.
            EXPECT_NE(codigo, 0);
            ASSERT_EQ(mensajes.size(), 1);
            EXPECT_EQ(mensajes.first().icono(), vb::vbCritical);
            EXPECT_FALSE(gConexion().EstaConectado());
        } else {
            EXPECT_TRUE(parametros.isEmpty());
        }
    }
}

// The start-up window's open of a registered database (the remote
// connection) waits the same way: said, and given up after the configured
// wait with the lock message in the connection's errors.
TEST_F(EsperaArranque, TheStartUpWindowsOpenOfADatabaseAnotherProgramHoldsSaysSoAndGivesUp) {
    Estado().gTimeOut = 20;
    DialogosConHora guion(ahora);
    const Instalados instalados(&guion);
    OtroPrograma elOtro(ruta(kCierre));
    ASSERT_TRUE(elOtro.tomada);
    EXPECT_FALSE(ConexionBaseRemota(QStringLiteral("SQLITE"), ruta(kCierre), kCierre, kCierre));
    ASSERT_EQ(guion.horas.size(), 1);
    EXPECT_LE(guion.horas.first(), 5000);
    EXPECT_FALSE(guion.avisoVisible);
    EXPECT_GE(ahora, 20000);
    EXPECT_LT(ahora, 21000);
    EXPECT_FALSE(gConexionRemota().EstaConectado());
    EXPECT_TRUE(gConexionRemota().UltimoError().descripcion.contains(DialectoSQL::TextoEsperaBloqueo()))
        << gConexionRemota().UltimoError().descripcion.toStdString();
}

// The sign-on window's "Conectar" while another program holds the database:
// the check of the user waits as the start does, says so within a few
// seconds, and at the configured wait says the lock and goes back to the
// sign-on window, with no try counted as a wrong password. The second
// "Conectar", the file let go, signs on; "Cancelar" ends the start with a
// non-zero status.
TEST_F(EsperaArranque, ConectarOnADatabaseAnotherProgramHoldsSaysTheLockAndAsksAgain) {
    struct Caso {
        const char* nombre;
        bool segundoConectar;  // false: Cancelar
    };
    const Caso casos[] = {{"Conectar again once let go", true}, {"Cancelar", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cerrarTodo();
        Estado().gTimeOut = 0;
        ahora = 0;
        soltarEn = -1;
        DialogosConHora guion(ahora);
        const Instalados instalados(&guion);
        CapturaFin fin;
        std::optional<OtroPrograma> elOtro;
        int pedidos = 0;
        qint64 segundoPedido = -1;
        QList<DialogosGuion::Mensaje> antesDelSegundo;
        EstablecerDialogoAcceso([&](const PedidoAcceso& p) {
            if (++pedidos == 1) {
                // Another program takes the file while CAJERO1 types.
                elOtro.emplace(ruta(kCierre));
                EXPECT_TRUE(elOtro->tomada);
                otro = &*elOtro;
                return RespuestaAcceso{true, p.base, p.servidor, QStringLiteral("ADMIN"), QStringLiteral("admin")};
            }
            segundoPedido = ahora;
            antesDelSegundo = guion.mensajes;
            otro = nullptr;
            elOtro.reset();
            return RespuestaAcceso{c.segundoConectar, p.base, p.servidor, QStringLiteral("ADMIN"),
                                   QStringLiteral("admin")};
        });
        EstablecerLineaComando(QStringLiteral("@server=SQLITE; @dbname=cierrecaja.db;"));
        int codigo = 0;
        try {
            VerificaConexion();
        } catch (const FinDelPrograma& f) {
            codigo = f.codigo;
        }
        otro = nullptr;
        elOtro.reset();

        // Said within a few seconds, naming the file; at the configured wait
        // the lock message, and then the sign-on window again.
        ASSERT_EQ(pedidos, 2);
        ASSERT_EQ(guion.horas.size(), 1);
        EXPECT_GE(guion.horas.first(), kAvisoTrasMs);
        EXPECT_LE(guion.horas.first(), 5000);
        const qint64 espera = EsperaConfigurada() * 1000;
        EXPECT_GE(segundoPedido, espera);
        EXPECT_LT(segundoPedido, espera + 1000);
        QStringList dichos;
        for (const DialogosGuion::Mensaje& m : std::as_const(antesDelSegundo))
            if (m.tipo == QLatin1String("MsgBox")) dichos << m.texto;
        ASSERT_EQ(dichos.size(), 1) << dichos.join('\n').toStdString();
        EXPECT_TRUE(dichos.first().contains(DialectoSQL::TextoEsperaBloqueo())) << dichos.first().toStdString();
        EXPECT_TRUE(dichos.first().contains(QDir::toNativeSeparators(ruta(kCierre)))) << dichos.first().toStdString();
        EXPECT_FALSE(guion.avisoVisible);
        if (c.segundoConectar) {
            EXPECT_EQ(fin.veces, 0);
            EXPECT_TRUE(gConexion().EstaConectado());
            EXPECT_EQ(Estado().gUsuario, "ADMIN");
            EXPECT_EQ(guion.deTipo(QStringLiteral("MsgBox")).size(), 1);
        } else {
            EXPECT_EQ(fin.veces, 1);
            EXPECT_NE(codigo, 0);
        }
    }
}

// "Conectar" in the sign-on window itself, typed and sent with Enter, while
// another program holds the database, on a desk with its connection
// registered and on one without BASES.TXT (where "Conectar" first registers
// the typed connection, testing it on a connection of its own): one
// command, so one wait, said after two seconds; one message naming the
// lock and the file; then the sign-on window again, with nothing written
// (no sign-on row, no failed try, no registration). Let go, the same keys
// sign on.
TEST_F(EsperaArranque, ConectarInTheSignOnWindowWaitsOnceAndSaysTheLockOnce) {
    for (const bool conBases : {true, false}) {
        SCOPED_TRACE(conBases ? "BASES.TXT registered" : "a desk without BASES.TXT");
        cerrarTodo();
        Estado().gTimeOut = 0;
        ahora = 0;
        soltarEn = -1;
        if (!conBases) ASSERT_TRUE(QFile::remove(ruta("BASES.TXT")));
        const auto contar = [this](const QString& tabla) { return this->contar(kCierre, tabla); };
        const int accesosAntes = contar(QStringLiteral("Control_Acceso"));
        const int accionesAntes = contar(QStringLiteral("V_MV_CPTEACCIONES"));
        ASSERT_GE(accesosAntes, 0);

        DialogosConHora guion(ahora);
        const Instalados instalados(&guion);
        CapturaFin fin;
        EstablecerDialogoAcceso(nullptr);  // the sign-on window itself
        EstablecerLineaComando(QStringLiteral("@server=SQLITE; @dbname=cierrecaja.db;"));
        std::optional<OtroPrograma> elOtro;
        int paso = 0;
        qint64 primerConectar = -1, deNuevo = -1;
        QList<DialogosGuion::Mensaje> antesDelSegundo;
        int accesosEnLaEspera = -1, accionesEnLaEspera = -1;
        bool registradaEnLaEspera = false;
        QTimer mano;
        QObject::connect(&mano, &QTimer::timeout, [&] {
            frmAcceso* ventana = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
            if (!ventana || !ventana->isVisible()) return;
            const int dichos = guion.deTipo(QStringLiteral("MsgBox")).size();
            auto conectar = [&] { teclearYConectar(ventana); };
            if (paso == 0) {
                // Another program takes the file while the cashier types.
                ++paso;
                elOtro.emplace(ruta(kCierre));
                EXPECT_TRUE(elOtro->tomada);
                otro = &*elOtro;
                primerConectar = ahora;
                ventana->TxtUserId->clear();
                conectar();
            } else if (paso == 1 && dichos > 0) {
                // Back at the window after the one message: let go, again.
                ++paso;
                deNuevo = ahora;
                antesDelSegundo = guion.mensajes;
                otro = nullptr;
                elOtro.reset();
                accesosEnLaEspera = contar(QStringLiteral("Control_Acceso"));
                accionesEnLaEspera = contar(QStringLiteral("V_MV_CPTEACCIONES"));
                registradaEnLaEspera = QFile::exists(ruta("BASES.TXT"));
                ventana->TxtUserId->clear();
                conectar();
            } else if (paso >= 2 && dichos > 1) {
                ++paso;
                ventana->bcCancelar->click();
            }
        });
        mano.start(5);
        try {
            VerificaConexion();
        } catch (const FinDelPrograma&) {
        }
        mano.stop();
        otro = nullptr;
        elOtro.reset();

        ASSERT_EQ(paso, 2) << guion.textosMostrados().join('\n').toStdString();
        // One wait, one message naming the lock, the file and the command.
        QString dicho;
        ASSERT_NO_FATAL_FAILURE(
            unaEsperaUnMensaje(guion, primerConectar, deNuevo, antesDelSegundo, ruta(kCierre), &dicho));
        EXPECT_TRUE(dicho.contains("Conectar")) << dicho.toStdString();
        // Nothing written meanwhile.
        EXPECT_EQ(accesosEnLaEspera, accesosAntes);
        EXPECT_EQ(accionesEnLaEspera, accionesAntes);
        EXPECT_EQ(registradaEnLaEspera, conBases);
        // Let go, the same keys signed on.
        EXPECT_EQ(fin.veces, 0);
        EXPECT_TRUE(gConexion().EstaConectado());
        EXPECT_EQ(Estado().gUsuario, "ADMIN");
        EXPECT_EQ(guion.deTipo(QStringLiteral("MsgBox")).size(), 1) << guion.textosMostrados().join('\n').toStdString();
        EXPECT_EQ(contar(QStringLiteral("Control_Acceso")), accesosAntes + 1);
        EXPECT_TRUE(QFile::exists(ruta("BASES.TXT")));
    }
}

// Each read of the start, met by another program holding the database: the
// settings, the user's business unit, the stored password the parameters
// ask for, the task of the access record. The start waits once, says the
// lock once naming the file, writes nothing (no default colours, no access
// record without its task, no failed try) and the sign-on window is there
// again; let go, "Conectar" signs on with one access record. A read that
// failed used to read as "not configured" or "no task", and the next read
// waited again.
TEST_F(EsperaArranque, AReadOfTheStartThatMeetsTheLockStopsTheStartThereOnce) {
    struct Caso {
        const char* nombre;
        const char* sentencia;  // the read that meets the lock
        int vez;                // its first, second… statement of that text
    };
    const Caso casos[] = {
        {"the settings", "ta_configuracion with(nolock)", 1},
        {"the business unit", "Select * from ta_usuarios  with(nolock)  where Nombre", 1},
        {"the stored password", "Select * from ta_usuarios  with(nolock)  where Nombre", 2},
        {"the task of the access record", "FROM TA_TAREAS", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cerrarTodo();
        Estado().gTimeOut = 0;
        ahora = 0;
        const int accesosAntes = contar(kCierre, QStringLiteral("Control_Acceso"));
        const int ajustesAntes = contar(kCierre, QStringLiteral("TA_CONFIGURACION"));
        const int accionesAntes = contar(kCierre, QStringLiteral("V_MV_CPTEACCIONES"));
        ASSERT_GE(accesosAntes, 0);

        DialogosConHora guion(ahora);
        const Instalados instalados(&guion);
        CapturaFin fin;
        std::optional<prueba::BaseTomada> tomada;
        qint64 tomadaEn = -1;
        int vistas = 0;
        EstablecerObservadorSQL([&](const QString& sql) {
            if (tomada || !sql.contains(QString::fromUtf8(c.sentencia)) || ++vistas != c.vez)
                return;
            tomada.emplace(ruta(kCierre));
            EXPECT_TRUE(tomada->tomada);
            tomadaEn = ahora;
        });
        int pedidos = 0;
        qint64 pedidoEn = -1;
        QList<DialogosGuion::Mensaje> antes;
        int accesosEnLaEspera = -1, ajustesEnLaEspera = -1, accionesEnLaEspera = -1;
        EstablecerDialogoAcceso([&](const PedidoAcceso& p) {
            if (++pedidos > 1) return RespuestaAcceso{};
            pedidoEn = ahora;
            antes = guion.mensajes;
            if (tomada) tomada->Soltar();
            accesosEnLaEspera = contar(kCierre, QStringLiteral("Control_Acceso"));
            ajustesEnLaEspera = contar(kCierre, QStringLiteral("TA_CONFIGURACION"));
            accionesEnLaEspera = contar(kCierre, QStringLiteral("V_MV_CPTEACCIONES"));
            return RespuestaAcceso{true, p.base, p.servidor, QStringLiteral("ADMIN"), QStringLiteral("admin")};
        });
        // The password named as the database's asks for the stored one.
        EstablecerLineaComando(
            QStringLiteral("@server=SQLITE; @dbname=cierrecaja.db; @usuario=ADMIN; @Password=cierrecaja.db;"));
        int codigo = 0;
        try {
            VerificaConexion();
        } catch (const FinDelPrograma& f) {
            codigo = f.codigo;
        }
        EstablecerObservadorSQL(nullptr);
        tomada.reset();

        ASSERT_GE(tomadaEn, 0) << "the read was never made";
        ASSERT_EQ(pedidos, 1) << guion.textosMostrados().join('\n').toStdString();
        // One wait, one message naming the lock and the file.
        QString dicho;
        ASSERT_NO_FATAL_FAILURE(unaEsperaUnMensaje(guion, tomadaEn, pedidoEn, antes, ruta(kCierre), &dicho));
        // Nothing written meanwhile.
        EXPECT_EQ(accesosEnLaEspera, accesosAntes);
        EXPECT_EQ(ajustesEnLaEspera, ajustesAntes);
        EXPECT_EQ(accionesEnLaEspera, accionesAntes);
        // Let go, "Conectar" signed on, with its one record.
        EXPECT_EQ(fin.veces, 0);
        EXPECT_EQ(codigo, 0);
        EXPECT_TRUE(gConexion().EstaConectado());
        EXPECT_EQ(Estado().gUsuario, "ADMIN");
        EXPECT_EQ(guion.deTipo(QStringLiteral("MsgBox")).size(), 1) << guion.textosMostrados().join('\n').toStdString();
        EXPECT_EQ(contar(kCierre, QStringLiteral("Control_Acceso")), accesosAntes + 1);
        EXPECT_EQ(contar(kCierre, QStringLiteral("V_MV_CPTEACCIONES")), accionesAntes);
    }
}

// "Conectar" in the sign-on window on another database of BASES.TXT that
// another program holds: one wait, said after two seconds; one message
// naming the lock, the file and the command, as for the main database; then
// the sign-on window again, with nothing written in either database. Let
// go, the same choice signs on there. The start used to end.
TEST_F(EsperaArranque, ConectarOnAnotherRegisteredDatabaseThatIsHeldSaysTheLockOnceAndAsksAgain) {
    const QString kOtra = QStringLiteral("otra.db");
    ASSERT_TRUE(QFile::copy(ruta(kCierre), ruta(kOtra)));
    const QString nombreOtra = NombreConexion(kOtra, QStringLiteral("SQLITE"));
    ErrorInfo registro;
    ASSERT_TRUE(AgregaBase(nombreOtra, kOtra, kOtra, PasswordBaseDatos(kOtra).value_or(kOtra),
                           QStringLiteral("SQLITE"), {}, false, &registro))
        << registro.descripcion.toStdString();
    const int accesosCierre = contar(kCierre, QStringLiteral("Control_Acceso"));
    const int accesosOtra = contar(kOtra, QStringLiteral("Control_Acceso"));
    const int accionesCierre = contar(kCierre, QStringLiteral("V_MV_CPTEACCIONES"));
    const int accionesOtra = contar(kOtra, QStringLiteral("V_MV_CPTEACCIONES"));
    ASSERT_GE(accesosOtra, 0);

    Estado().gTimeOut = 0;
    DialogosConHora guion(ahora);
    const Instalados instalados(&guion);
    CapturaFin fin;
    EstablecerDialogoAcceso(nullptr);  // the sign-on window itself
    EstablecerLineaComando(QStringLiteral("@server=SQLITE; @dbname=cierrecaja.db;"));
    std::optional<prueba::BaseTomada> tomada;
    int paso = 0;
    qint64 primerConectar = -1, deNuevo = -1;
    QList<DialogosGuion::Mensaje> antesDelSegundo;
    QList<int> enLaEspera;
    QTimer mano;
    QObject::connect(&mano, &QTimer::timeout, [&] {
        frmAcceso* ventana = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible()) return;
        const int dichos = guion.deTipo(QStringLiteral("MsgBox")).size();
        // The cashier picks the other database in the list, then types.
        auto conectar = [&] {
            const QList<QListWidgetItem*> lineas = ventana->lstBases->findItems(nombreOtra, Qt::MatchExactly);
            ASSERT_EQ(lineas.size(), 1);
            QTest::mouseClick(ventana->lstBases->viewport(), Qt::LeftButton, {},
                              ventana->lstBases->visualItemRect(lineas.first()).center());
            teclearYConectar(ventana);
        };
        if (paso == 0) {
            ++paso;
            tomada.emplace(ruta(kOtra));
            EXPECT_TRUE(tomada->tomada);
            primerConectar = ahora;
            conectar();
        } else if (paso == 1 && dichos > 0) {
            // Back at the window after the one message: let go, again.
            ++paso;
            deNuevo = ahora;
            antesDelSegundo = guion.mensajes;
            tomada->Soltar();
            enLaEspera = {contar(kCierre, QStringLiteral("Control_Acceso")), contar(kOtra, QStringLiteral("Control_Acceso")),
                          contar(kCierre, QStringLiteral("V_MV_CPTEACCIONES")),
                          contar(kOtra, QStringLiteral("V_MV_CPTEACCIONES"))};
            conectar();
        } else if (paso >= 2) {
            ++paso;
            ventana->bcCancelar->click();
        }
    });
    mano.start(5);
    int codigo = 0;
    try {
        VerificaConexion();
    } catch (const FinDelPrograma& f) {
        codigo = f.codigo;
    }
    mano.stop();
    tomada.reset();

    ASSERT_EQ(paso, 2) << guion.textosMostrados().join('\n').toStdString();
    // One wait, one message naming the lock, the file and the command.
    QString dicho;
    ASSERT_NO_FATAL_FAILURE(unaEsperaUnMensaje(guion, primerConectar, deNuevo, antesDelSegundo, ruta(kOtra), &dicho));
    EXPECT_TRUE(dicho.contains("\"Conectar\" se detuvo. No se grabó nada.")) << dicho.toStdString();
    EXPECT_EQ(enLaEspera, (QList<int>{accesosCierre, accesosOtra, accionesCierre, accionesOtra}));
    // Let go, the same choice signed on there.
    EXPECT_EQ(fin.veces, 0);
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(gConexion().EstaConectado());
    EXPECT_EQ(gConexion().BaseConexion, kOtra);
    EXPECT_EQ(Estado().gUsuario, "ADMIN");
    EXPECT_EQ(guion.deTipo(QStringLiteral("MsgBox")).size(), 1) << guion.textosMostrados().join('\n').toStdString();
    EXPECT_EQ(contar(kOtra, QStringLiteral("Control_Acceso")), accesosOtra + 1);
    EXPECT_EQ(contar(kCierre, QStringLiteral("Control_Acceso")), accesosCierre);
}

namespace {

// Sets the wait a statistics file configures (its TimeOut), as the suite's
// settings window stores it.
void fijarTimeOut(const QString& estadisticas, const QString& segundos) {
    clsConexionBD cn;
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = estadisticas;
    ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false));
    cn.EjecutarSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"));
    ASSERT_TRUE(cn.EjecutarSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                              "('TimeOut', 'BaseDeDatos', %1)")
                                   .arg(cn.FormatoSQL(segundos))))
        << cn.UltimoError().descripcion.toStdString();
    cn.Cerrar();
}

// The wait configured in the statistics file (15 s, shorter than the
// default) is the whole wait of a start on a program's database another
// program holds: it is read before the program's database is opened, so the
// start waits 15 s once and says the lock once, never the default's 45 s
// first.
TEST_F(EsperaArranque, AStartOnAHeldDatabaseWaitsTheConfiguredTimeOnce) {
    ASSERT_NO_FATAL_FAILURE(fijarTimeOut(ruta(kEstadisticas), QStringLiteral("15")));
    cerrarTodo();
    Estado().gTimeOut = 0;
    ahora = 0;
    DialogosConHora guion(ahora);
    const Instalados instalados(&guion);
    CapturaFin fin;
    OtroPrograma elOtro(ruta(kCierre));
    ASSERT_TRUE(elOtro.tomada);
    EstablecerLineaComando(QStringLiteral("@server=SQLITE; @dbname=cierrecaja.db;"));
    try {
        VerificaConexion();
    } catch (const FinDelPrograma&) {
    }
    EXPECT_GE(ahora, 15000);
    EXPECT_LT(ahora, 16000);
    const QList<DialogosGuion::Mensaje> mensajes = guion.deTipo(QStringLiteral("MsgBox"));
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << mensajes.first().texto.toStdString();
    EXPECT_EQ(fin.veces, 1);
}

// Every road of a start on a program's database another program holds, its
// statistics file setting TimeOut 15: the README's (no parameters: the data
// folder's database made or brought forward before any window, then the
// sign-on on it), a parameter string, and a database of another folder
// picked at sign-on after the first one opened (its statistics file sets
// 15, the first one's the default). Each waits 15 s once, its notice says
// "hasta 15 segundos", and it says the lock once and ends there; let go at
// 10 s, it goes on at once and signs on. The README's start waited the
// default 45 s, and so did the database picked at sign-on.
TEST_F(EsperaArranque, EveryRoadOfAStartWaitsTheConfiguredTimeOnceOnAHeldDatabase) {
    enum class Camino { SinParametros, ConParametros, ElegidaAlIniciar };
    struct Caso {
        const char* nombre;
        Camino camino;
        qint64 soltarEn;  // -1: never
    };
    const Caso casos[] = {
        {"the README's way, never let go", Camino::SinParametros, -1},
        {"the README's way, let go at 10 s", Camino::SinParametros, 10000},
        {"a parameter string, never let go", Camino::ConParametros, -1},
        {"a parameter string, let go at 10 s", Camino::ConParametros, 10000},
        {"picked at sign-on, never let go", Camino::ElegidaAlIniciar, -1},
        {"picked at sign-on, let go at 10 s", Camino::ElegidaAlIniciar, 10000},
    };
    // Another folder's database, registered in none, with its own
    // statistics file beside it.
    ASSERT_TRUE(QDir(datos.path()).mkpath(QStringLiteral("otra")));
    const QString otra = ruta(QStringLiteral("otra/otra.db"));
    const QString estadisticasOtra = ruta(QStringLiteral("otra/") + kEstadisticas);
    ASSERT_TRUE(QFile::copy(ruta(kCierre), otra));
    ASSERT_TRUE(QFile::copy(ruta(kEstadisticas), estadisticasOtra));
    ASSERT_NO_FATAL_FAILURE(fijarTimeOut(estadisticasOtra, QStringLiteral("15")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cerrarTodo();
        const bool elegida = c.camino == Camino::ElegidaAlIniciar;
        // The folder's own statistics file sets the default where the
        // database picked at sign-on is the one held.
        ASSERT_NO_FATAL_FAILURE(fijarTimeOut(ruta(kEstadisticas), elegida ? QStringLiteral("0") : QStringLiteral("15")));
        const QString tomada = elegida ? otra : ruta(kCierre);
        Estado().gTimeOut = 0;
        ahora = 0;
        soltarEn = c.soltarEn;
        DialogosConHora guion(ahora);
        const Instalados instalados(&guion);
        CapturaFin fin;
        int pedidos = 0;
        EstablecerDialogoAcceso([&](const PedidoAcceso& p) {
            // The cashier signs on; at sign-on, picking the other folder's
            // database. Asked again, Cancelar.
            if (++pedidos > 1) return RespuestaAcceso{};
            return RespuestaAcceso{true, elegida ? otra : p.base, p.servidor, QStringLiteral("ADMIN"),
                                   QStringLiteral("admin")};
        });
        OtroPrograma elOtro(tomada);
        ASSERT_TRUE(elOtro.tomada);
        otro = &elOtro;

        bool antesDeVentanas = true;
        if (c.camino == Camino::SinParametros) {
            // Started with nothing, as the README says.
            EstablecerLineaComando(QString());
            antesDeVentanas = UsarBaseEmbebida();
        } else {
            EstablecerLineaComando(QStringLiteral("@server=SQLITE; @dbname=cierrecaja.db;"));
        }
        if (antesDeVentanas) {
            try {
                VerificaConexion();
            } catch (const FinDelPrograma&) {
            }
        }
        otro = nullptr;

        // One wait, its notice naming the file and the configured 15 s.
        const QList<DialogosGuion::Mensaje> avisos = guion.deTipo(QStringLiteral("Aviso"));
        ASSERT_EQ(avisos.size(), 1) << guion.textosMostrados().join('\n').toStdString();
        EXPECT_TRUE(avisos.first().texto.contains("\"" + QDir::toNativeSeparators(tomada) + "\""))
            << avisos.first().texto.toStdString();
        EXPECT_TRUE(avisos.first().texto.contains(QStringLiteral("hasta 15 segundos."))) << avisos.first().texto.toStdString();
        EXPECT_GE(guion.horas.first(), kAvisoTrasMs);
        EXPECT_LE(guion.horas.first(), 5000);
        const QList<DialogosGuion::Mensaje> mensajes = guion.deTipo(QStringLiteral("MsgBox"));
        if (c.soltarEn >= 0) {
            // It went on as soon as the file was let go, and signed on there.
            EXPECT_GE(ahora, c.soltarEn);
            EXPECT_LT(ahora, c.soltarEn + 1000);
            EXPECT_TRUE(mensajes.isEmpty()) << guion.textosMostrados().join('\n').toStdString();
            EXPECT_EQ(fin.veces, 0);
            EXPECT_TRUE(gConexion().EstaConectado());
            EXPECT_EQ(QFileInfo(gConexion().ArchivoSqlite()).absoluteFilePath(), QFileInfo(tomada).absoluteFilePath());
            EXPECT_EQ(Estado().gUsuario, "ADMIN");
            EXPECT_EQ(pedidos, 1);
            continue;
        }
        // Given up at the configured 15 s, not the default's 45 s, and said
        // once, naming the lock and the file; the start ends there.
        EXPECT_GE(ahora, 15000);
        EXPECT_LT(ahora, 16000);
        ASSERT_EQ(mensajes.size(), 1) << guion.textosMostrados().join('\n').toStdString();
        EXPECT_EQ(mensajes.first().icono(), vb::vbCritical);
        EXPECT_TRUE(mensajes.first().texto.contains(DialectoSQL::TextoEsperaBloqueo()))
            << mensajes.first().texto.toStdString();
        EXPECT_TRUE(mensajes.first().texto.contains(QDir::toNativeSeparators(tomada)))
            << mensajes.first().texto.toStdString();
        EXPECT_FALSE(gConexion().EstaConectado() && gConexion().ArchivoSqlite() == tomada);
        switch (c.camino) {
        case Camino::SinParametros:
            // Nothing past the folder's database: no sign-on, no end of its own.
            EXPECT_FALSE(antesDeVentanas);
            EXPECT_EQ(pedidos, 0);
            EXPECT_EQ(fin.veces, 0);
            break;
        case Camino::ConParametros:
            // The open comes before the sign-on window, which never showed.
            EXPECT_EQ(pedidos, 0);
            EXPECT_EQ(fin.veces, 1);
            break;
        case Camino::ElegidaAlIniciar:
            // The sign-on's "Conectar" stopped; asked again, Cancelar ended it.
            EXPECT_TRUE(mensajes.first().texto.contains(QStringLiteral("\"Conectar\" se detuvo")))
                << mensajes.first().texto.toStdString();
            EXPECT_EQ(pedidos, 2);
            EXPECT_EQ(fin.veces, 1);
            break;
        }
    }
}

}  // namespace
