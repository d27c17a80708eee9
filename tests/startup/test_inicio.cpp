#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>
#include <sys/stat.h>

#include <QTest>

#include "AccesoDirecto.h"
#include "ArchivosAjenos.h"
#include "AjustesInicio.h"
#include "AjustesInstalacion.h"
#include "ArchivoIniSuite.h"
#include "CarpetaAnterior.h"
#include "CarpetaDatosPrueba.h"
#include "ControlAcceso.h"
#include "EsperaInicio.h"
#include "Esquema.h"
#include "EsquemaPrueba.h"
#include "BaseEstado.h"
#include "Dialogos.h"
#include "EstiloLiviano.h"
#include "FinPrograma.h"
#include "FrmCierreUnif.h"
#include "frmAcceso.h"
#include "ModAcceso.h"
#include "ModBases.h"
#include "ModInicio.h"
#include "Rutas.h"
#include "clsArchivoIni.h"
#include "clsBuscador.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

namespace {

// A console that only looks at the program while it runs.
class ConsolaQueMira : public IConsolaCierre {
public:
    explicit ConsolaQueMira(std::function<void()> mirar) : m_mirar(std::move(mirar)) {}
    void MostrarModal() override { m_mirar(); }
    bool VerTodasCajas() const override { return true; }

private:
    std::function<void()> m_mirar;
};

const QString kFallido = QStringLiteral("SYSTEMUSER = 'Intento de inicio de sesion fallido'");
const QString kPrimerAviso = QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente");
const QString kDemasiados =
    QStringLiteral("Demasiados intentos para iniciar sesion!\r\nComuniquese con el administrador de sistemas");

// The whole start-up against a scratch copy of the demo database, with the
// connection dialog answered by the test and the end of the program caught.
class Inicio : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::ReiniciarModulos();
        // As the program does at its start.
        Esquema::ActualizarEnCadaApertura();
        EstablecerArchivoIniSuite(carpeta.filePath("vxcfg00.ini"));
        EstablecerArchivoBases(carpeta.filePath("BASES.TXT"));
        EstablecerLineaComando(QString());
        QFile::remove(CarpetaDatos() + "/consultas.cvq");
        clsBuscador::setArchivoConsultas({});
        EstablecerGrabaConsultasPorDefecto([this] { ++consultasGrabadas; });
        EstablecerDialogoAcceso([this](const PedidoAcceso& p) {
            pedidos.append(p);
            if (respuestas.isEmpty()) return RespuestaAcceso{};
            return respuestas.takeFirst();
        });
        accesosAntes = demo.contar("Control_Acceso");
        fallidosAntes = demo.contar("V_MV_CPTEACCIONES", kFallido);
    }
    void TearDown() override {
        clsConexionBD::EstablecerPreparacionArchivo(nullptr);
        EstablecerDialogoAcceso(nullptr);
        EstablecerGrabaConsultasPorDefecto(nullptr);
        EstablecerLineaComando(std::nullopt);
        EstablecerArchivoBases({});
        EstablecerArchivoIniSuite({});
        EstablecerOrigenContextoEstilo({});
        clsBuscador::setArchivoConsultas({});
        prueba::ReiniciarModulos();
    }

    QString parametros(const QString& usuario, const QString& password, const QString& extra = {}) {
        return "@server=SQLITE; @dbname=" + demo.ruta() + "; @usuario=" + usuario + "; @Password=" + password +
               "; @Caja=2;" + extra;
    }
    // One attempt of the dialog: the same database and server, this user.
    RespuestaAcceso intento(const QString& usuario, const QString& password) {
        return {true, demo.ruta(), "SQLITE", usuario, password};
    }
    int accesos() { return demo.contar("Control_Acceso") - accesosAntes; }
    // A case of a table starts with no connection and no BASES.TXT.
    void empezarDeNuevo() {
        gConexion().Cerrar();
        gConexionEstadisticas().Cerrar();
        gConexionRemota().Cerrar();
        prueba::ReiniciarModulos();
        QFile::remove(carpeta.filePath("BASES.TXT"));
    }
    // Signs on to the demo, registers the file in BASES.TXT and opens it
    // from the start-up window's list with a click: the database the console
    // ran on (empty: none ran), and whether the list was still in sight.
    QString abrirDesdeLaLista(const QString& archivo, bool* listaALaVista = nullptr) {
        VerificaConexion(false, parametros("CAJERO1", "caja1"));
        ErrorInfo registro;
        EXPECT_TRUE(AgregaBase(NombreConexion(archivo, "SQLITE"), archivo, archivo, archivo, "SQLITE", {}, false,
                               &registro))
            << registro.descripcion.toStdString();
        QString vista;
        FrmCierreUnif ventana([&]() -> std::unique_ptr<IConsolaCierre> {
            return std::make_unique<ConsolaQueMira>([&] { vista = gConexion().CadenaConexion(); });
        });
        ventana.Logica().RutaBases = carpeta.filePath("BASES.TXT");
        ventana.CargarBases(true);
        ventana.show();
        EXPECT_EQ(ventana.LstPDV->count(), 1);
        ventana.LstPDV->setCurrentRow(0);
        QTest::mouseClick(ventana.cmdRP_Cajas, Qt::LeftButton);
        if (listaALaVista) *listaALaVista = ventana.isVisible() && ventana.LstPDV->count() == 1;
        gConexionRemota().Cerrar();
        return vista;
    }
    int fallidos() { return demo.contar("V_MV_CPTEACCIONES", kFallido) - fallidosAntes; }

    prueba::TemporalPropio temporal;
    QTemporaryDir carpeta;
    BaseTemporal demo{true};
    QList<PedidoAcceso> pedidos;
    QList<RespuestaAcceso> respuestas;
    int consultasGrabadas = 0;
    int accesosAntes = 0;
    int fallidosAntes = 0;
};

TEST_F(Inicio, DemoUserSignsOnFromTheParameterString) {
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(false, parametros("CAJERO1", "caja1", " @ParametroAdicional=EXTRA;"));

    EXPECT_EQ(fin.veces, 0);
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_TRUE(gConexion().EstaConectado());
    EXPECT_EQ(gConexion().BaseConexion, demo.ruta());
    const EstadoEjecucion& e = Estado();
    EXPECT_EQ(e.gUsuario, "CAJERO1");
    EXPECT_EQ(e.gPassword, "caja1");
    EXPECT_EQ(e.gCaja, "2");
    EXPECT_EQ(e.gParametroAdicional, "EXTRA");
    EXPECT_EQ(e.gIdPuesto, (clsEstacion::NombrePC().toUpper() + "|" + clsEstacion::UsuarioEstacion().toUpper()).left(50));
    EXPECT_EQ(e.gFlatToolbars, 1);
    EXPECT_EQ(e.gTablaConfiguracion, "ta_configuracion");  // the most-used settings were loaded
    EXPECT_TRUE(e.gCadenaODBC.startsWith("DSN=" + demo.ruta() + "; UID="));
    EXPECT_EQ(e.gTimeOut, 45);
    // The main connection opened before the time-out was read; its lock
    // wait is the configured one all the same.
    EXPECT_EQ(EsperaSqliteMs(gConexion().BaseDatos()), 45000);

    // Search windows set up; no column-set file yet, so the defaults were asked for.
    EXPECT_TRUE(clsBuscador::ActivarConsultas());
    EXPECT_EQ(clsBuscador::ArchivoConsultas(), CarpetaDatos() + "/consultas.cvq");
    EXPECT_EQ(clsBuscador::CadenaConexionBuscador(), gConexion().CadenaConexion());
    EXPECT_EQ(consultasGrabadas, 1);

    ASSERT_EQ(accesos(), 1);
    EXPECT_EQ(demo.valor("SELECT NombreUsuario FROM Control_Acceso ORDER BY Id DESC LIMIT 1").toString(), "CAJERO1");
    EXPECT_EQ(demo.valor("SELECT Maquina FROM Control_Acceso ORDER BY Id DESC LIMIT 1").toString(),
              clsEstacion::NombrePC().trimmed().toUpper());
    EXPECT_EQ(fallidos(), 0);
}

TEST_F(Inicio, AWrongPasswordThreeTimesEndsTheProgram) {
    GuionDialogos guion;
    CapturaFin fin;
    respuestas = {intento("CAJERO1", "mala1"), intento("CAJERO1", "mala2"), intento("CAJERO1", "mala3")};
    EXPECT_THROW(VerificaConexion(false, parametros("CAJERO1", "mala")), FinDelPrograma);

    EXPECT_EQ(fin.veces, 1);
    EXPECT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos[0].base, demo.ruta());
    EXPECT_EQ(pedidos[0].servidor, "SQLITE");
    EXPECT_EQ(pedidos[0].usuario, "CAJERO1");
    EXPECT_EQ(pedidos[0].password, "mala");
    EXPECT_EQ(pedidos[2].password, "mala2");
    EXPECT_EQ(guion->textosMostrados(), (QStringList{kPrimerAviso, "Usuario o Clave incorrecta",
                                                    "Usuario o Clave incorrecta", "Usuario o Clave incorrecta",
                                                    kDemasiados}));
    EXPECT_EQ(guion->mensajes[0].icono(), vb::vbCritical);
    EXPECT_EQ(guion->mensajes[0].titulo, "Atencion!");
    EXPECT_EQ(guion->mensajes[1].icono(), vb::vbInformation);
    EXPECT_EQ(guion->mensajes[1].titulo, "Atencion");
    EXPECT_EQ(guion->mensajes[4].icono(), vb::vbCritical);
    EXPECT_EQ(guion->mensajes[4].titulo, "Atencion!");
    EXPECT_EQ(fallidos(), 3);
    EXPECT_EQ(accesos(), 0);
}

TEST_F(Inicio, ASecondAttemptThatIsRightSignsOn) {
    GuionDialogos guion;
    CapturaFin fin;
    respuestas = {intento("CAJERO1", "mala"), intento("ADMIN", "ADMIN")};  // passwords ignore letter case
    VerificaConexion(false, parametros("CAJERO1", "mala"));
    EXPECT_EQ(fin.veces, 0);
    EXPECT_EQ(pedidos.size(), 2);
    EXPECT_EQ(Estado().gUsuario, "ADMIN");
    EXPECT_EQ(fallidos(), 1);
    EXPECT_EQ(accesos(), 1);
}

TEST_F(Inicio, CancellingTheDialogEndsWithoutAnotherMessage) {
    GuionDialogos guion;
    CapturaFin fin;
    respuestas = {RespuestaAcceso{}};
    EXPECT_THROW(VerificaConexion(false, parametros("CAJERO1", "mala")), FinDelPrograma);
    EXPECT_EQ(guion->textosMostrados(), QStringList{kPrimerAviso});
    EXPECT_EQ(fallidos(), 0);
    EXPECT_EQ(accesos(), 0);
}

TEST_F(Inicio, PasswordEqualToTheDatabaseTakesTheStoredOne) {
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(false, parametros("ADMIN", demo.ruta().toUpper()));
    EXPECT_EQ(fin.veces, 0);
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_EQ(Estado().gPassword, "admin");
    EXPECT_EQ(accesos(), 1);
}

TEST_F(Inicio, TheCommandLineIsUsedWhenNoParametersAreGiven) {
    GuionDialogos guion;
    CapturaFin fin;
    EstablecerLineaComando(parametros("MOZO1", "mozo1"));
    VerificaConexion();
    EXPECT_EQ(Estado().gUsuario, "MOZO1");
    EXPECT_EQ(accesos(), 1);
}

TEST_F(Inicio, WorkstationIniSectionOnlyWithUltimoValor) {
    const QString seccion =
        clsEstacion::NombrePC().toUpper() + "|" + clsEstacion::UsuarioEstacion().toUpper() + "BaseDeDatos";
    const QString ini = ArchivoIniSuite();
    clsArchivoIni::GrabarIni(ini, seccion, "Servidor", "SQLITE");
    clsArchivoIni::GrabarIni(ini, seccion, "DbName", demo.ruta());
    clsArchivoIni::GrabarIni(ini, seccion, "Usuario", *clsFunciones::Encriptar("CAJERO2"));
    clsArchivoIni::GrabarIni(ini, seccion, "UserPassWord", *clsFunciones::Encriptar("caja2"));
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(true, {});
    EXPECT_EQ(fin.veces, 0);
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();
    EXPECT_EQ(Estado().gUsuario, "CAJERO2");
    EXPECT_EQ(Estado().gCaja, "1");
    EXPECT_EQ(accesos(), 1);
}

TEST_F(Inicio, FlatToolbarsComeFromTheWorkstationSection) {
    GuionDialogos guion;
    CapturaFin fin;
    const QString puesto = (clsEstacion::NombrePC().toUpper() + "|" + clsEstacion::UsuarioEstacion().toUpper()).left(50);
    clsArchivoIni::GrabarIni(ArchivoIniSuite(), puesto, "FlatToolbars", "0");
    VerificaConexion(false, parametros("CAJERO1", "caja1"));
    EXPECT_EQ(Estado().gFlatToolbars, 0);
}

TEST_F(Inicio, ALongWorkstationKeyIsCutTo50Characters) {
    const QByteArray antes = qgetenv("USER");
    qputenv("USER", QByteArray(60, 'u'));
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(false, parametros("CAJERO1", "caja1"));
    qputenv("USER", antes);
    EXPECT_EQ(Estado().gIdPuesto.size(), 50);
    EXPECT_TRUE(Estado().gIdPuesto.startsWith(clsEstacion::NombrePC().toUpper() + "|UUU"));
}

TEST_F(Inicio, AnExistingColumnSetFileIsKept) {
    QFile f(CarpetaDatos() + "/CONSULTAS.CVQ");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(false, parametros("CAJERO1", "caja1"));
    EXPECT_EQ(consultasGrabadas, 0);
    EXPECT_EQ(clsBuscador::ArchivoConsultas(), CarpetaDatos() + "/CONSULTAS.CVQ");
    f.remove();
}

TEST_F(Inicio, ViewerRunsWithTheConnectionOpenSignOnAgain) {
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(false, parametros("CAJERO1", "caja1"));
    // Later runs skip the parameters: nothing they say is read.
    VerificaConexion(false, "@server=SQLITE; @dbname=otra.db; @usuario=NADIE;");
    VerificaConexion(false, "@server=SQLITE; @dbname=otra.db; @usuario=NADIE;");
    EXPECT_EQ(gConexion().BaseConexion, demo.ruta());
    EXPECT_EQ(Estado().gUsuario, "CAJERO1");
    EXPECT_EQ(accesos(), 3);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST_F(Inicio, TheDialogCanNameAnotherDatabase) {
    BaseTemporal otra(true);
    const int accesosOtra = otra.contar("Control_Acceso");
    respuestas = {RespuestaAcceso{true, otra.ruta(), "SQLITE", "ADMIN", "admin"}};
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(false, parametros("CAJERO1", "mala"));
    EXPECT_EQ(fin.veces, 0);
    EXPECT_EQ(gConexion().BaseConexion, otra.ruta());
    EXPECT_EQ(otra.contar("Control_Acceso") - accesosOtra, 1);
    EXPECT_EQ(accesos(), 0);
}

// A read of the start that fails for good (a table the database lacks) is
// said once, naming the cause, and ends the start: no access record without
// its task, no default colours written, no second message. The failed read
// used to be taken as "not configured" or "no task" and the start went on.
TEST_F(Inicio, AReadOfTheStartThatFailsEndsItWithOneMessageAndWritesNothing) {
    struct Caso {
        const char* nombre;
        const char* tabla;  // renamed away
        const char* dicho;
    };
    const Caso casos[] = {
        {"the settings", "TA_CONFIGURACION", "No se pudo leer la configuración"},
        {"the task of the access record", "TA_TAREAS", "No se pudo registrar el ingreso"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        empezarDeNuevo();
        BaseTemporal base(true);
        const QString tabla = QString::fromUtf8(c.tabla);
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec("ALTER TABLE " + tabla + " RENAME TO " + tabla + "_X")) << q.lastError().text().toStdString();
        const int accesosAntes = base.contar("Control_Acceso");
        const int filasAntes = base.contar(tabla + "_X");
        GuionDialogos guion;
        CapturaFin fin;
        int codigo = 0;
        try {
            VerificaConexion(false, "@server=SQLITE; @dbname=" + base.ruta() + "; @usuario=CAJERO1; @Password=caja1;");
        } catch (const FinDelPrograma& f) {
            codigo = f.codigo;
        }
        EXPECT_EQ(fin.veces, 1);
        EXPECT_NE(codigo, 0);
        ASSERT_EQ(guion->mensajes.size(), 1) << guion->textosMostrados().join('\n').toStdString();
        const QString dicho = guion->mensajes.first().texto;
        EXPECT_TRUE(dicho.startsWith(QString::fromUtf8(c.dicho))) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains(QDir::toNativeSeparators(base.ruta()))) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains(tabla, Qt::CaseInsensitive)) << dicho.toStdString();
        EXPECT_EQ(guion->mensajes.first().icono(), vb::vbCritical);
        EXPECT_TRUE(pedidos.isEmpty());
        EXPECT_EQ(base.contar("Control_Acceso"), accesosAntes);
        EXPECT_EQ(base.contar(tabla + "_X"), filasAntes);
    }
}

TEST_F(Inicio, AMainDatabaseThatDoesNotOpenEndsTheProgram) {
    GuionDialogos guion;
    guion->respuestas = {vb::vbCancel};  // the connection manager's error box
    CapturaFin fin;
    EXPECT_THROW(VerificaConexion(false, "@server=SQLITE; @dbname=" + carpeta.filePath("falta.db") + "; @usuario=A;"),
                 FinDelPrograma);
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_FALSE(gConexion().EstaConectado());
    EXPECT_FALSE(QFile::exists(carpeta.filePath("falta.db")));
}

TEST_F(Inicio, AnOracleServerIsToldAndEndsTheProgram) {
    GuionDialogos guion;
    CapturaFin fin;
    EXPECT_THROW(VerificaConexion(false, "@server=#ORA1; @dbname=VENTAS; @usuario=A; @Password=x;"), FinDelPrograma);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_TRUE(guion->mensajes[0].texto.contains("Oracle"));
    EXPECT_TRUE(guion->mensajes[0].texto.contains("\"ORA1\""));
    EXPECT_EQ(guion->mensajes[0].icono(), vb::vbCritical);
    EXPECT_FALSE(gConexion().EstaConectado());
}

TEST_F(Inicio, WithoutParametersTheEmbeddedDatabaseIsCreatedRegisteredAndOpened) {
    QTemporaryDir datos;
    const QByteArray antes = qgetenv("CIERRECAJA_HOME");
    qputenv("CIERRECAJA_HOME", datos.path().toUtf8());
    QString error;
    const QString texto = ParametrosBaseEmbebida(&error);
    EXPECT_EQ(texto, "@server=SQLITE; @dbname=cierrecaja.db;") << error.toStdString();
    EXPECT_EQ(ParametrosBaseEmbebida(), texto);  // registered once
    const LecturaBases bases = LeerBases();
    ASSERT_EQ(bases.entradas.size(), 1);
    EXPECT_EQ(bases.entradas[0].nombre, "CIERRECAJA.DB / SQLITE");

    // No user named: the dialog asks, and the demo administrator signs on.
    respuestas = {RespuestaAcceso{true, "cierrecaja.db", "SQLITE", "ADMIN", "admin"}};
    GuionDialogos guion;
    CapturaFin fin;
    EstablecerLineaComando(texto);
    VerificaConexion();
    qputenv("CIERRECAJA_HOME", antes);
    EXPECT_EQ(fin.veces, 0);
    // Straight to the dialog: no error box for a sign-on never tried.
    EXPECT_TRUE(guion->textosMostrados().isEmpty()) << guion->textosMostrados().join('\n').toStdString();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].usuario, "");
    EXPECT_TRUE(gConexion().EstaConectado());
    EXPECT_EQ(Estado().gUsuario, "ADMIN");
}

TEST_F(Inicio, WithoutAUserOnlyRealAttemptsCountAsFailed) {
    respuestas = {intento("CAJERO1", "mala"), intento("CAJERO1", "caja1")};
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(false, "@server=SQLITE; @dbname=" + demo.ruta() + ";");
    EXPECT_EQ(fin.veces, 0);
    EXPECT_EQ(pedidos.size(), 2);
    EXPECT_EQ(guion->textosMostrados(), QStringList{"Usuario o Clave incorrecta"});
    EXPECT_EQ(fallidos(), 1);
    EXPECT_EQ(accesos(), 1);
    EXPECT_EQ(Estado().gUsuario, "CAJERO1");
}

// A shared database whose passwords were stored by a workstation with
// another key file: sign-on says so, logs it, and the attempt still fails.
TEST_F(Inicio, APasswordStoredUnderAnotherInstallationsKeyIsToldAsSuch) {
    QFile llave(clsFunciones::ArchivoClave());
    ASSERT_TRUE(clsFunciones::Encriptar("x").has_value());  // the key file exists
    ASSERT_TRUE(llave.open(QIODevice::ReadOnly));
    const QByteArray nuestra = llave.readAll();
    llave.close();
    auto escribirLlave = [&](const QByteArray& bytes) {
        ASSERT_TRUE(llave.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(llave.write(bytes), bytes.size());
        llave.close();
    };
    escribirLlave(QByteArray(nuestra.size(), '\x5a'));
    const std::optional<QString> ajena = clsFunciones::Encriptar("caja1");
    escribirLlave(nuestra);
    ASSERT_TRUE(ajena.has_value());
    ASSERT_TRUE(demo.cn().EjecutarSQL("UPDATE TA_USUARIOS SET Password = " + demo.cn().FormatoSQL(*ajena) +
                                      " WHERE Nombre = 'CAJERO1'"));

    const QString aviso = QString::fromUtf8(kClaveDeOtraLlave);
    respuestas = {intento("CAJERO1", "caja1"), intento("ADMIN", "admin")};
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion(false, parametros("CAJERO1", "caja1"));
    EXPECT_EQ(fin.veces, 0);
    EXPECT_EQ(guion->textosMostrados(), (QStringList{aviso, aviso}));
    EXPECT_EQ(fallidos(), 1);
    EXPECT_EQ(Estado().gUsuario, "ADMIN");

    QFile log(temporal.ruta("CVERR.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lineas = QString::fromLatin1(log.readAll());
    EXPECT_EQ(lineas.count(QStringLiteral("La clave guardada no corresponde a la llave de esta instalaci")), 2);
    EXPECT_TRUE(lineas.contains("CAJERO1"));
    EXPECT_FALSE(lineas.contains("caja1"));

    // A password that is simply wrong keeps the plain message.
    EXPECT_TRUE(UsuarioValido("ADMIN", "admin"));
    bool ajenaAdmin = true;
    EXPECT_FALSE(UsuarioValido("ADMIN", "otra", nullptr, &ajenaAdmin));
    EXPECT_FALSE(ajenaAdmin);
}

// The key file lost (or damaged): sign-on says that, and where it was
// looked for, instead of blaming another installation's key.
TEST_F(Inicio, AMissingOrDamagedKeyFileIsToldAsSuch) {
    const QString archivo = clsFunciones::ArchivoClave();
    QFile llave(archivo);
    ASSERT_TRUE(llave.open(QIODevice::ReadOnly));
    const QByteArray nuestra = llave.readAll();
    llave.close();
    struct Caso {
        const char* nombre;
        QByteArray contenido;  // empty: no file
        const char* dice;
    };
    const Caso casos[] = {{"falta", {}, "No se encuentra el archivo de llave"},
                          {"dañada", QByteArray("dañada"), "está dañado"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(temporal.ruta("CVERR.LOG"));
        QFile::remove(archivo);
        if (!c.contenido.isEmpty()) {
            ASSERT_TRUE(llave.open(QIODevice::WriteOnly));
            llave.write(c.contenido);
            llave.close();
        }
        respuestas = {RespuestaAcceso{}};
        GuionDialogos guion;
        CapturaFin fin;
        EXPECT_THROW(VerificaConexion(false, parametros("CAJERO1", "caja1")), FinDelPrograma);
        ASSERT_EQ(guion->textosMostrados().size(), 1);
        const QString mostrado = guion->textosMostrados().first();
        EXPECT_TRUE(mostrado.contains(c.dice)) << mostrado.toStdString();
        EXPECT_TRUE(mostrado.contains(archivo)) << mostrado.toStdString();
        EXPECT_FALSE(mostrado.contains(QString::fromUtf8(kClaveDeOtraLlave)));
        QFile log(temporal.ruta("CVERR.LOG"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString lineas = QString::fromLatin1(log.readAll());
        EXPECT_TRUE(lineas.contains(archivo)) << lineas.toStdString();
        EXPECT_TRUE(lineas.contains("CAJERO1"));
        EXPECT_FALSE(lineas.contains("caja1"));
        // Nothing made a key in its place, and a damaged one is left as it was.
        QFile despues(archivo);
        EXPECT_EQ(despues.exists(), !c.contenido.isEmpty());
        if (despues.open(QIODevice::ReadOnly)) EXPECT_EQ(despues.readAll(), c.contenido);
        prueba::ReiniciarModulos();
    }
    QFile::remove(archivo);
    ASSERT_TRUE(llave.open(QIODevice::WriteOnly));
    llave.write(nuestra);
    llave.close();
}

// However the program reaches a data folder of the previous version (a
// start, or a registered database opened afterwards), the embedded file and
// its statistics file reach the last step with their rows before anything
// reads them.
TEST_F(Inicio, EveryWayOfStartingBringsAnOldEmbeddedFolderToTheLastStep) {
    enum class Via { SinParametros, AccesoDirecto, ElegidaAlIniciarSesion, ListaDeInicio, RegistradaAlIniciarSesion };
    struct Caso {
        const char* nombre;
        Via via;
        QStringList mensajes;
    };
    const Caso casos[] = {
        {"no parameters", Via::SinParametros, {}},
        // The shortcut names the user but never carries a password: no
        // error for a password never typed, the dialog asks for it.
        {"the desktop shortcut's parameters", Via::AccesoDirecto, {}},
        // The first database refuses the password; the dialog names the old one.
        {"picked in the sign-on dialog", Via::ElegidaAlIniciarSesion, {kPrimerAviso}},
        // Registered in BASES.TXT and opened from the start-up window's list.
        {"an entry of the start-up window's list", Via::ListaDeInicio, {}},
        // "Registrar" of the sign-on dialog tries the file before it writes its line.
        {"registered in the sign-on dialog", Via::RegistradaAlIniciarSesion, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        empezarDeNuevo();
        QTemporaryDir anterior;
        prueba::PrepararCarpetaAnterior(anterior.path());
        const QString archivo = anterior.filePath("cierrecaja.db");
        const QString nombre = NombreConexion(archivo, "SQLITE");
        pedidos.clear();
        GuionDialogos guion;
        CapturaFin fin;
        switch (c.via) {
        case Via::SinParametros: {
            prueba::OtraCarpetaDatos datos(anterior.path());
            QString error;
            const QString linea = ParametrosBaseEmbebida(&error);
            ASSERT_FALSE(linea.isEmpty()) << error.toStdString();
            EstablecerLineaComando(linea);
            respuestas = {RespuestaAcceso{true, "cierrecaja.db", "SQLITE", "CAJERO1", "caja1"}};
            VerificaConexion();
            break;
        }
        case Via::AccesoDirecto: {
            prueba::OtraCarpetaDatos datos(anterior.path());
            EstablecerLineaComando(ParametrosAccesoDirecto("SQLITE", "cierrecaja.db", "CAJERO1", CodigoAccesoSuite()));
            respuestas = {RespuestaAcceso{true, "cierrecaja.db", "SQLITE", "CAJERO1", "caja1"}};
            VerificaConexion();
            break;
        }
        case Via::ElegidaAlIniciarSesion:
            respuestas = {RespuestaAcceso{true, archivo, "SQLITE", "CAJERO1", "caja1"}};
            VerificaConexion(false, parametros("CAJERO1", "mala"));
            break;
        case Via::ListaDeInicio:
            EXPECT_EQ(abrirDesdeLaLista(archivo), "SQLITE:" + archivo);
            break;
        case Via::RegistradaAlIniciarSesion: {
            ControlAcceso acceso;
            acceso.IniciarPrograma = nullptr;
            acceso.TxtDbName = archivo;
            acceso.TxtServidor = "SQLITE";
            acceso.RegistrarConexion();
            EXPECT_TRUE(BuscaBase(nombre).has_value());
            break;
        }
        }
        EXPECT_EQ(fin.veces, 0);
        EXPECT_EQ(guion->textosMostrados(), c.mensajes) << guion->textosMostrados().join('\n').toStdString();
        if (c.via != Via::ListaDeInicio && c.via != Via::RegistradaAlIniciarSesion) {
            EXPECT_EQ(gConexion().CadenaConexion(), "SQLITE:" + archivo);
            EXPECT_EQ(Estado().gUsuario, "CAJERO1");
            EXPECT_EQ(gConexionEstadisticas().CadenaConexion(), "SQLITE:" + anterior.filePath("CV_REGISTROSVAR.db"));
        }
        gConexion().Cerrar();
        gConexionEstadisticas().Cerrar();
        prueba::ComprobarCarpetaAlDia(anterior.path());
    }
}

// Every road that opens an existing embedded file opens only the program's
// own: another program's SQLite file, an empty one, a file that is not
// SQLite, each with an old statistics file beside it, are said once (the
// file named, no step), left byte for byte as they were, and the user is
// back where another choice is made: the sign-on window on its roads (the
// program goes on), the list on the list. The program's files of the
// previous schema and of an earlier step still reach the last step with
// their statistics files, and carry the mark.
TEST_F(Inicio, EveryRoadOpensOnlyTheProgramsOwnFilesAndLeavesAnyOtherAsItWas) {
    enum class Via { ElegidaAlIniciarSesion, AccesoDirecto, ListaDeInicio, Registrar };
    const std::pair<const char*, Via> vias[] = {{"the sign-on window's database", Via::ElegidaAlIniciarSesion},
                                                {"the shortcut's string", Via::AccesoDirecto},
                                                {"the start-up window's list", Via::ListaDeInicio},
                                                {"\"Registrar\"", Via::Registrar}};
    struct Archivo {
        const char* nombre;
        std::optional<prueba::Ajeno> ajeno;  // none: the program's, of the previous schema or step 44
        bool paso44 = false;
    };
    QList<Archivo> archivos;
    for (const prueba::CasoAjeno& c : prueba::kArchivosAjenos) archivos.append({c.nombre, c.tipo});
    archivos.append({"the previous schema", std::nullopt});
    archivos.append({"made by the program at step 44", std::nullopt, true});
    // The folders of the previous schema and of step 44 are made once and
    // copied for each case.
    QTemporaryDir deAntes, dePaso44;
    prueba::PrepararCarpetaAnterior(deAntes.path());
    prueba::PrepararCarpetaAnterior(dePaso44.path());
    QList<Esquema::Paso> hasta44;
    for (const Esquema::Paso& p : Esquema::Pasos())
        if (p.numero <= 44) hasta44 << p;
    for (const char* nombre : {"cierrecaja.db", "CV_REGISTROSVAR.db"}) {
        QString error;
        ASSERT_TRUE(Esquema::ActualizarBaseDatos(dePaso44.filePath(nombre), hasta44, &error)) << error.toStdString();
    }

    for (const auto& [nombreVia, via] : vias) {
        for (const Archivo& a : archivos) {
            SCOPED_TRACE(std::string(nombreVia) + ", " + a.nombre);
            empezarDeNuevo();
            QTemporaryDir anterior;
            for (const char* nombre : {"cierrecaja.db", "CV_REGISTROSVAR.db", "cierrecaja.key"})
                ASSERT_TRUE(QFile::copy(QDir(a.paso44 ? dePaso44.path() : deAntes.path()).filePath(nombre),
                                        anterior.filePath(nombre)));
            const QString archivo = anterior.filePath("cierrecaja.db");
            const QString estadisticas = anterior.filePath("CV_REGISTROSVAR.db");
            if (a.ajeno) prueba::CrearArchivoAjeno(archivo, *a.ajeno);
            const QByteArray antes = prueba::Bytes(archivo), antesEstadisticas = prueba::Bytes(estadisticas);
            const QStringList enLaCarpeta = prueba::ArchivosDe(anterior.path());
            const QString nombre = NombreConexion(archivo, "SQLITE");
            pedidos.clear();
            respuestas.clear();
            GuionDialogos guion;
            CapturaFin fin;
            QString vistaPorLaConsola;
            bool listaALaVista = false, registroALaVista = false;
            switch (via) {
            case Via::ElegidaAlIniciarSesion:
                // The first database refuses the password; the dialog names the
                // file, and after a refusal the demo database.
                respuestas = {RespuestaAcceso{true, archivo, "SQLITE", "CAJERO1", "caja1"}, intento("CAJERO1", "caja1")};
                VerificaConexion(false, parametros("CAJERO1", "mala"));
                break;
            case Via::AccesoDirecto:
                EstablecerLineaComando(ParametrosAccesoDirecto("SQLITE", archivo, "CAJERO1", CodigoAccesoSuite()));
                respuestas = {a.ajeno ? intento("CAJERO1", "caja1")
                                      : RespuestaAcceso{true, archivo, "SQLITE", "CAJERO1", "caja1"}};
                VerificaConexion();
                break;
            case Via::ListaDeInicio:
                vistaPorLaConsola = abrirDesdeLaLista(archivo, &listaALaVista);
                break;
            case Via::Registrar: {
                frmAcceso ventana;
                ventana.Logica().IniciarPrograma = nullptr;
                ventana.show();
                ventana.TxtDbName->clear();
                QTest::keyClicks(ventana.TxtDbName, archivo);
                ventana.TxtServidor->clear();
                QTest::keyClicks(ventana.TxtServidor, "SQLITE");
                QTest::mouseClick(ventana.CmdRegistrar, Qt::LeftButton);
                registroALaVista = ventana.isVisible();
                break;
            }
            }
            EXPECT_EQ(fin.veces, 0);
            const QStringList dichos = guion->textosMostrados();
            for (const QString& d : dichos) EXPECT_FALSE(d.contains("paso")) << d.toStdString();
            gConexion().Cerrar();
            gConexionEstadisticas().Cerrar();
            if (a.ajeno) {
                const QString rechazo =
                    "El archivo \"" + archivo + "\" no es una base de datos de cierrecaja: no se abrió ni se modificó.";
                QStringList esperados{rechazo};
                if (via == Via::ElegidaAlIniciarSesion) esperados.prepend(kPrimerAviso);
                // The list's only entry opens by itself as the list loads, and
                // again at the click: each opening says it once.
                if (via == Via::ListaDeInicio) esperados.append(rechazo);
                EXPECT_EQ(dichos, esperados) << dichos.join('\n').toStdString();
                EXPECT_EQ(prueba::Bytes(archivo), antes);
                EXPECT_EQ(prueba::Bytes(estadisticas), antesEstadisticas);
                EXPECT_EQ(prueba::ArchivosDe(anterior.path()), enLaCarpeta);
                switch (via) {
                case Via::ElegidaAlIniciarSesion:
                case Via::AccesoDirecto:
                    // Back in the sign-on window with the refused file, then on the demo.
                    ASSERT_FALSE(pedidos.isEmpty());
                    EXPECT_EQ(pedidos.last().base, archivo);
                    EXPECT_EQ(Estado().gUsuario, "CAJERO1");
                    EXPECT_EQ(respuestas.size(), 0);
                    break;
                case Via::ListaDeInicio:
                    EXPECT_TRUE(vistaPorLaConsola.isEmpty());
                    EXPECT_TRUE(listaALaVista);
                    break;
                case Via::Registrar:
                    EXPECT_FALSE(BuscaBase(nombre).has_value());
                    EXPECT_TRUE(registroALaVista);
                    break;
                }
            } else {
                EXPECT_EQ(dichos, via == Via::ElegidaAlIniciarSesion ? QStringList{kPrimerAviso} : QStringList{})
                    << dichos.join('\n').toStdString();
                if (via == Via::ListaDeInicio) {
                    EXPECT_EQ(vistaPorLaConsola, "SQLITE:" + archivo);
                }
                if (via == Via::Registrar) {
                    EXPECT_TRUE(BuscaBase(nombre).has_value());
                }
                prueba::ComprobarCarpetaAlDia(anterior.path());
                for (const QString& r : {archivo, estadisticas})
                    EXPECT_EQ(prueba::PrimerValor(r, "PRAGMA application_id"), QString::number(Esquema::kMarcaPrograma));
            }
        }
    }
}

// The sign-on window itself, a file that is not the program's typed in its
// database box: "Conectar" says it once and the window is there again for
// another choice, whether it registers the first connection of the desk
// (it stays open) or hands the file to the start (it comes back).
TEST_F(Inicio, TheSignOnWindowIsThereAgainAfterAFileThatIsNotTheProgramsIsTyped) {
    for (const bool conBases : {false, true}) {
        SCOPED_TRACE(conBases ? "with BASES.TXT" : "a desk without BASES.TXT");
        gConexion().Cerrar();
        gConexionEstadisticas().Cerrar();
        prueba::ReiniciarModulos();
        QFile::remove(carpeta.filePath("BASES.TXT"));
        if (conBases) {
            ErrorInfo registro;
            ASSERT_TRUE(AgregaBase("DEMO", demo.ruta(), demo.ruta(), demo.ruta(), "SQLITE", {}, false, &registro));
        }
        QTemporaryDir otra;
        const QString archivo = otra.filePath("agenda.db");
        prueba::CrearArchivoAjeno(archivo, prueba::Ajeno::OtroProgramaV3);
        const QByteArray antes = prueba::Bytes(archivo);
        EstablecerDialogoAcceso(nullptr);
        EstablecerLineaComando(ParametrosAccesoDirecto("SQLITE", demo.ruta(), "CAJERO1", CodigoAccesoSuite()));
        GuionDialogos guion;
        CapturaFin fin;
        // Each step acts once on the window as it is then shown.
        int paso = 0;
        QString mostradaTrasElRechazo;
        QTimer mano;
        QObject::connect(&mano, &QTimer::timeout, [&] {
            frmAcceso* ventana = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
            if (!ventana || !ventana->isVisible()) return;
            auto escribir = [](QLineEdit* caja, const QString& texto) {
                caja->clear();
                QTest::keyClicks(caja, texto);
            };
            if (paso == 0) {
                escribir(ventana->TxtDbName, archivo);
                escribir(ventana->TxtUserPassword, "caja1");
                QTest::mouseClick(ventana->bcAceptar, Qt::LeftButton);
            } else if (paso == 1) {
                mostradaTrasElRechazo = ventana->TxtDbName->text();
                escribir(ventana->TxtDbName, demo.ruta());
                escribir(ventana->TxtUserPassword, "caja1");
                QTest::mouseClick(ventana->bcAceptar, Qt::LeftButton);
            }
            ++paso;
        });
        mano.start(10);
        VerificaConexion();
        mano.stop();
        EXPECT_EQ(fin.veces, 0);
        EXPECT_EQ(paso, 2);
        EXPECT_EQ(mostradaTrasElRechazo, archivo);
        EXPECT_EQ(guion->textosMostrados(),
                  QStringList{"El archivo \"" + archivo + "\" no es una base de datos de cierrecaja: no se abrió ni se "
                              "modificó."});
        EXPECT_EQ(gConexion().CadenaConexion(), "SQLITE:" + demo.ruta());
        EXPECT_EQ(Estado().gUsuario, "CAJERO1");
        EXPECT_EQ(prueba::Bytes(archivo), antes);
        EXPECT_EQ(prueba::ArchivosDe(otra.path()), QStringList{"agenda.db"});
        EXPECT_FALSE(BuscaBase(NombreConexion(archivo, "SQLITE")).has_value());
    }
}

// BASES.TXT with one name on two lines: the sign-on window and then the
// start-up window read the file, and the notice is said once in the
// sign-on; a sign-on that begins again says it again.
TEST_F(Inicio, TheRepeatedNameNoticeIsSaidOnceInASignOn) {
    for (int i = 0; i < 2; ++i) {
        ErrorInfo registro;
        ASSERT_TRUE(AgregaBase("DEMO", demo.ruta(), demo.ruta(), demo.ruta(), "SQLITE", {}, false, &registro));
    }
    EstablecerDialogoAcceso(nullptr);
    GuionDialogos guion;
    CapturaFin fin;
    // The password typed right in the sign-on window.
    QTimer mano;
    QObject::connect(&mano, &QTimer::timeout, [&] {
        frmAcceso* ventana = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible()) return;
        ventana->TxtUserPassword->clear();
        QTest::keyClicks(ventana->TxtUserPassword, "caja1");
        QTest::mouseClick(ventana->bcAceptar, Qt::LeftButton);
    });
    mano.start(10);
    auto avisos = [&] {
        return guion->textosMostrados().filter("BASES.TXT tiene un nombre en más de una línea").size();
    };
    EstablecerLineaComando(parametros("CAJERO1", "mala"));
    FrmCierreUnif inicio([&]() -> std::unique_ptr<IConsolaCierre> {
        return std::make_unique<ConsolaQueMira>([] {});
    });
    inicio.Cargar();
    EXPECT_EQ(fin.veces, 0);
    EXPECT_EQ(Estado().gUsuario, "CAJERO1");
    EXPECT_EQ(inicio.LstPDV->count(), 2);
    EXPECT_EQ(avisos(), 1) << guion->textosMostrados().join('\n').toStdString();
    // The console's reconnection signs on again through the window.
    gConexion().Cerrar();
    VerificaConexion(false, parametros("CAJERO1", "mala"));
    mano.stop();
    EXPECT_EQ(fin.veces, 0);
    EXPECT_EQ(avisos(), 2) << guion->textosMostrados().join('\n').toStdString();
}

// A step that fails stops the start with the step named, whichever way the
// file was reached, and leaves it as it was.
TEST_F(Inicio, AnUpgradeThatFailsEndsTheStartAndSaysWhichStep) {
    QTemporaryDir anterior;
    prueba::PrepararCarpetaAnterior(anterior.path());
    const QString archivo = anterior.filePath("cierrecaja.db");
    // A table of the shop's own under the name of an index a later step makes.
    QString ocupado;
    const QMap<QString, QString> tiene = prueba::ObjetosEsquema(archivo);
    const QRegularExpression indice("CREATE INDEX (?:IF NOT EXISTS )?(\\w+)", QRegularExpression::CaseInsensitiveOption);
    for (const Esquema::Paso& p : Esquema::Pasos()) {
        if (p.numero <= Esquema::kPasoSinRegistro + 1) continue;
        for (auto m = indice.globalMatch(p.texto); m.hasNext() && ocupado.isEmpty();) {
            const QString nombre = m.next().captured(1);
            if (!tiene.contains("index " + nombre)) ocupado = nombre;
        }
        if (!ocupado.isEmpty()) break;
    }
    ASSERT_FALSE(ocupado.isEmpty());
    {
        clsConexionBD cn;
        cn.SinPreparacion = true;
        prueba::AbrirSqlite(cn, archivo);
        ASSERT_TRUE(cn.EjecutarSQL("CREATE TABLE " + ocupado + " (X INTEGER)"));
        cn.Cerrar();
    }
    const int pasoAntes = prueba::PasoRegistrado(archivo);
    GuionDialogos guion;
    CapturaFin fin;
    EXPECT_THROW(VerificaConexion(false, "@server=SQLITE; @dbname=" + archivo + "; @usuario=CAJERO1; @Password=caja1;"),
                 FinDelPrograma);
    EXPECT_EQ(fin.veces, 1);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_TRUE(guion->mensajes[0].texto.contains("No se pudo actualizar la base de datos")) << guion->mensajes[0].texto.toStdString();
    EXPECT_TRUE(guion->mensajes[0].texto.contains(archivo)) << guion->mensajes[0].texto.toStdString();
    EXPECT_EQ(guion->mensajes[0].icono(), vb::vbCritical);
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_FALSE(gConexion().EstaConectado());
    EXPECT_LT(prueba::PasoRegistrado(archivo), Esquema::UltimoPaso());
    EXPECT_GE(prueba::PasoRegistrado(archivo), pasoAntes);
}

// A server's database is its administrators' to change: only an embedded
// file is upgraded. A database brought to a new data folder without its
// key file gets no new key behind the user's back: sign-on says the key
// file is missing and where it looked, and nothing enciphered is written.
// A brand-new data folder still gets its key with its first database.
TEST_F(Inicio, ADatabaseBroughtWithoutItsKeyFileMakesNoKeyAndSignOnSaysSo) {
    QTemporaryDir nueva;
    ASSERT_TRUE(QFile::copy(demo.ruta(), nueva.filePath("cierrecaja.db")));
    const QString llave = nueva.filePath("cierrecaja.key");
    struct Caso {
        const char* nombre;
        bool conParametros;
    };
    for (const Caso& c : {Caso{"no parameters", false}, Caso{"the shortcut's parameters", true}}) {
        SCOPED_TRACE(c.nombre);
        gConexion().Cerrar();
        prueba::ReiniciarModulos();
        QFile::remove(temporal.ruta("CVERR.LOG"));
        prueba::OtraCarpetaDatos datos(nueva.path());
        QString linea = ParametrosAccesoDirecto("SQLITE", "cierrecaja.db", "CAJERO1", CodigoAccesoSuite());
        if (!c.conParametros) {
            QString error;
            linea = ParametrosBaseEmbebida(&error);
            ASSERT_FALSE(linea.isEmpty()) << error.toStdString();
        }
        EstablecerLineaComando(linea);
        respuestas = {RespuestaAcceso{true, "cierrecaja.db", "SQLITE", "CAJERO1", "caja1"}};
        GuionDialogos guion;
        CapturaFin fin;
        EXPECT_THROW(VerificaConexion(), FinDelPrograma);  // the second dialog is left
        ASSERT_EQ(guion->textosMostrados().size(), 1) << guion->textosMostrados().join('\n').toStdString();
        const QString dicho = guion->textosMostrados().first();
        EXPECT_TRUE(dicho.contains("No se encuentra el archivo de llave")) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains(llave)) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains("Copie allí el archivo cierrecaja.key")) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains("cierrecaja --cifrar-clave --nueva-llave")) << dicho.toStdString();
        EXPECT_FALSE(QFile::exists(llave));
        // The registration the start makes needs the key too: left out, and why.
        EXPECT_TRUE(LeerBases().entradas.isEmpty());
        if (!c.conParametros) {
            QFile log(temporal.ruta("CVERR.LOG"));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            const QString lineas = QString::fromLatin1(log.readAll());
            EXPECT_TRUE(lineas.contains(llave)) << lineas.toStdString();
            EXPECT_TRUE(lineas.contains("cierrecaja --cifrar-clave --nueva-llave")) << lineas.toStdString();
        }
    }

    // A data folder with nothing in it: its first start makes the database
    // and the key, and the demo cashier signs on.
    QTemporaryDir vacia;
    prueba::OtraCarpetaDatos datos(vacia.path());
    gConexion().Cerrar();
    prueba::ReiniciarModulos();
    QString error;
    const QString linea = ParametrosBaseEmbebida(&error);
    ASSERT_FALSE(linea.isEmpty()) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(vacia.filePath("cierrecaja.key")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EstablecerLineaComando(linea);
    respuestas = {RespuestaAcceso{true, "cierrecaja.db", "SQLITE", "CAJERO1", "caja1"}};
    GuionDialogos guion;
    CapturaFin fin;
    VerificaConexion();
    EXPECT_EQ(fin.veces, 0);
    EXPECT_TRUE(guion->textosMostrados().isEmpty()) << guion->textosMostrados().join('\n').toStdString();
    EXPECT_EQ(Estado().gUsuario, "CAJERO1");
    EXPECT_EQ(LeerBases().entradas.size(), 1);
}

// On a desk without the key file, one "Conectar" in the sign-on window
// (which registers the first connection of a desk without BASES.TXT, and
// needs the key for it) asks whether the desk is the installation's first;
// answered "No", the key's problem and its remedies are said once, never
// inside a server error, and the sign-on after it does not say them again.
TEST_F(Inicio, OneConnectOnADeskWithoutTheKeySaysTheKeysProblemOnce) {
    QTemporaryDir nueva;
    ASSERT_TRUE(QFile::copy(demo.ruta(), nueva.filePath("cierrecaja.db")));
    const QString llave = nueva.filePath("cierrecaja.key");
    prueba::OtraCarpetaDatos datos(nueva.path());
    EstablecerArchivoBases(nueva.filePath("BASES.TXT"));
    EstablecerDialogoAcceso(nullptr);  // the sign-on window itself
    EstablecerLineaComando(ParametrosAccesoDirecto("SQLITE", "cierrecaja.db", "CAJERO1", CodigoAccesoSuite()));
    GuionDialogos guion;
    guion->respuestas = {vb::vbNo};
    CapturaFin fin;
    // The first showing signs on as CAJERO1 with "Conectar"; the second is left.
    // Either button hides the window at once, so a showing is met once.
    int vistas = 0;
    QTimer mano;
    QObject::connect(&mano, &QTimer::timeout, [&] {
        frmAcceso* ventana = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible()) return;
        if (++vistas == 1) {
            ventana->TxtUserPassword->setText("caja1");
            ventana->bcAceptar->click();
        } else {
            ventana->bcCancelar->click();
        }
    });
    mano.start(10);
    EXPECT_THROW(VerificaConexion(), FinDelPrograma);
    mano.stop();
    EXPECT_EQ(vistas, 2);
    const QStringList dichos = guion->textosMostrados();
    ASSERT_EQ(dichos.size(), 2) << dichos.join("\n").toStdString();
    EXPECT_EQ(guion->mensajes[0].botones(), vb::vbYesNo);
    EXPECT_TRUE(dichos[0].contains("primera estación")) << dichos[0].toStdString();
    EXPECT_TRUE(dichos[0].contains(llave)) << dichos[0].toStdString();
    EXPECT_TRUE(dichos[1].startsWith("No se registró la conexión.")) << dichos[1].toStdString();
    EXPECT_TRUE(dichos[1].contains(llave)) << dichos[1].toStdString();
    EXPECT_TRUE(dichos[1].contains("Copie allí el archivo cierrecaja.key")) << dichos[1].toStdString();
    EXPECT_TRUE(dichos[1].contains("cierrecaja --cifrar-clave --nueva-llave")) << dichos[1].toStdString();
    EXPECT_FALSE(QFile::exists(llave));
    EXPECT_FALSE(QFile::exists(nueva.filePath("BASES.TXT")));
}

// The database's own login (the user named like the database) signs on
// with the database's password of the INI file; on a desk without the key
// file that enciphered password cannot be read, and the user is told so,
// as for the users of the table, with a CVERR.LOG line naming the file.
TEST_F(Inicio, TheDatabasesOwnLoginOnADeskWithoutTheKeyIsToldAboutTheKey) {
    QTemporaryDir nueva;
    ASSERT_TRUE(QFile::copy(demo.ruta(), nueva.filePath("cierrecaja.db")));
    const QString llave = nueva.filePath("cierrecaja.key");
    ASSERT_TRUE(clsArchivoIni::GrabarIni(carpeta.filePath("vxcfg00.ini"), kSeccionAjustesInstalacion,
                                         "PasswordBaseDatos", *clsFunciones::Encriptar("secreta")));
    QFile::remove(temporal.ruta("CVERR.LOG"));
    prueba::OtraCarpetaDatos datos(nueva.path());
    GuionDialogos guion;
    CapturaFin fin;
    EXPECT_THROW(VerificaConexion(false, "@server=SQLITE; @dbname=cierrecaja.db; @usuario=cierrecaja.db; "
                                         "@Password=secreta;"),
                 FinDelPrograma);  // the dialog that follows is left
    ASSERT_EQ(guion->textosMostrados().size(), 1) << guion->textosMostrados().join("\n").toStdString();
    const QString dicho = guion->textosMostrados().first();
    EXPECT_TRUE(dicho.contains("No se encuentra el archivo de llave")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(llave)) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("cierrecaja --cifrar-clave --nueva-llave")) << dicho.toStdString();
    QFile log(temporal.ruta("CVERR.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lineas = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(lineas.contains(llave)) << lineas.toStdString();
    EXPECT_FALSE(lineas.contains("secreta"));
    EXPECT_FALSE(QFile::exists(llave));
}

}  // namespace
