/*
 * Runs FTP jobs written as strings of KEY=value; pairs against a test FTP server, then checks the
 * files on both sides, the failure flag, the last error text and the notice signals. RunnerTest
 * supplies the server and the temporary folders; Comando builds a job for them, and Lista writes
 * the list file that a job names in ARCHIVO to send several files. Signal recorders have to be
 * connected before the job starts, because its notices are emitted while it runs. The last tests
 * use a hand-driven clock, and the final one runs jobs on a worker thread while the application
 * thread keeps its event loop going.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QSettings>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

#include "ArchivoIniSuite.h"
#include "AjustesInstalacion.h"
#include "Dialogos.h"
#include "FrmNotificacionRecepcioon.h"
#include "ModNotificacion.h"
#include "ProgramadorEsperas.h"
#include "QDFTPc.h"
#include "Rutas.h"
#include "ServidorFTP.h"
#include "clsArchivoIni.h"
#include "clsFunciones.h"
#include "frmMainFTP.h"

using prueba::Bytes;
using prueba::ServidorFTP;

namespace {

using Campos = QMap<QString, QString>;

// The keys of a command that were read, with their values.
Campos Leidos(const ComandoFTP& c) {
    const std::pair<const char*, QString> todos[] = {
        {"DOWNLOAD", c.DOWNLOAD}, {"SERVER", c.SERVER},     {"USUARIO", c.USUARIO}, {"PASSWORD", c.PASSWORD},
        {"PUERTO", c.PUERTO},     {"ARCHIVO", c.ARCHIVO},   {"DIRWEB", c.DIRWEB},   {"DIRDESTINO", c.DIRDESTINO},
        {"PROXY", c.PROXY},       {"PROXYPASS", c.PROXYPASS}};
    Campos r;
    for (const auto& [clave, valor] : todos) {
        // A key that is absent and a key given with an empty value look the same here, so expected
        // maps list only keys with text.
        if (!valor.isEmpty()) r.insert(QLatin1String(clave), valor);
    }
    return r;
}

struct CasoComando {
    const char* comando;
    Campos esperado;
};

// Everything a job sent to the notice, one line per update.
struct Avisos {
    // The lambdas capture this and are connected without a context object, so nothing disconnects
    // them when this object dies; the runner must not emit after that.
    explicit Avisos(QDFTPc& r) {
        QObject::connect(&r, &QDFTPc::TextosNotificacion, [this](const QString& t, const QString& a, const QString& b) {
            // The window title has bars of its own: "||FTP Subiendo||", "Subiendo 1 de 3" and
            // "Subiendo uno.pdf" join as "||FTP Subiendo|||Subiendo 1 de 3|Subiendo uno.pdf".
            textos.append(t + QLatin1Char('|') + a + QLatin1Char('|') + b);
        });
        QObject::connect(&r, &QDFTPc::NotificacionMostrar, [this] { ++mostrada; });
        QObject::connect(&r, &QDFTPc::NotificacionCerrar, [this] { ++cerrada; });
    }
    QStringList textos;
    int mostrada = 0;
    int cerrada = 0;
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ini sits in a folder apart from carpeta_, so a job that uploads the whole local
        // folder does not find it there.
        ini_ = carpetaIni_.filePath(QStringLiteral("vxcfg00.ini"));
        EstablecerArchivoIniSuite(ini_);
        // Tests append bare file names to locales_, so it has to end in a separator.
        locales_ = clsFunciones::AgregarBarra(carpeta_.path());
        // This path is process-wide and TearDown does not restore it; it affects only QSettings
        // objects created after the call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpetaIni_.path());
    }
    void TearDown() override {
        // The list a test put in the data folder leaves with the test.
        QFile::remove(CarpetaDatos() + QStringLiteral("/ComandosI.txt"));
        // The temporary folder goes with the fixture, so its ini path must not stay set for later
        // tests.
        EstablecerArchivoIniSuite({});
    }

    QString Comando(const QString& resto, const QString& password = ServidorFTP::kPassword) const {
        return QStringLiteral("DOWNLOAD=NO;PUERTO=%1;SERVER=127.0.0.1;USUARIO=%2;PASSWORD=%3;")
                   .arg(servidor.puerto(), ServidorFTP::kUsuario, password) +
               resto + QStringLiteral("DIRDESTINO=") + locales_ + QStringLiteral(";");
    }
    // The bytes are written as given, so each test chooses its own line endings: some lists use
    // "\r\n", another a bare "\n".
    void Lista(const QByteArray& contenido) const {
        prueba::EscribirArchivo(CarpetaDatos() + QStringLiteral("/ComandosI.txt"), contenido);
    }

    ServidorFTP servidor;
    QTemporaryDir carpeta_, carpetaIni_;
    QString locales_, ini_;
    // Stands in for the user at message boxes: a test puts its answers in `respuestas` beforehand
    // and reads what was shown from `mensajes`.
    GuionDialogos dialogos;
};

}  // namespace

// Keys match whole and in any case, while values keep their case: PROXYPASS does not feed PROXY,
// and "download=no" gives DOWNLOAD "no". A piece without "=" or without a key is skipped, and the
// pairs around it still count.
TEST(ComandoFTP, ParesSeparadosYClavesEnteras) {
    const CasoComando casos[] = {
        {"PROXYPASS=x;PROXY=y;", {{"PROXY", "y"}, {"PROXYPASS", "x"}}},
        // A password that holds a key's name feeds no key.
        {"PASSWORD=SERVER=otro;SERVER=ftp.local;", {{"SERVER", "ftp.local"}, {"PASSWORD", "SERVER=otro"}}},
        {"download=no;Archivo=a.txt;server=h;", {{"DOWNLOAD", "no"}, {"SERVER", "h"}, {"ARCHIVO", "a.txt"}}},
        // The first pair of a key counts; values keep their blanks; the last pair may lack its ";".
        {"ARCHIVO= a b ;ARCHIVO=c;DIRWEB=x/y", {{"ARCHIVO", " a b "}, {"DIRWEB", "x/y"}}},
        {"sin igual;PUERTO=2121;=vacio;", {{"PUERTO", "2121"}}},
    };
    for (const CasoComando& c : casos) {
        SCOPED_TRACE(c.comando);
        // Whole maps are compared, so a key that was filled by mistake fails the case just as a
        // missing one does.
        EXPECT_EQ(Leidos(LeerComandoFTP(QString::fromUtf8(c.comando))), c.esperado);
    }
    EXPECT_TRUE(EsNombreArchivoPlano(QStringLiteral("foto 1.jpg")));
    EXPECT_TRUE(EsNombreArchivoPlano(QStringLiteral(".oculto")));
    // Both separators are refused, the backslash too, even where the file system would accept it
    // in a name. Only the exact names "." and ".." are refused for their dots, since ".oculto"
    // passes above.
    for (const char* malo : {"../a.txt", "a/b.txt", "a\\b.txt", "..", "."}) EXPECT_FALSE(EsNombreArchivoPlano(QLatin1String(malo)));
}

// The blank line sends nothing and is no failure, yet it keeps its place in the count: the third
// line is announced as "3 de 3", not "2 de 2".
TEST_F(RunnerTest, ListaDeTresLineasConLaSegundaEnBlanco) {
    prueba::EscribirArchivo(locales_ + QStringLiteral("uno.pdf"), Bytes(1000, 1));
    prueba::EscribirArchivo(locales_ + QStringLiteral("tres.jpg"), Bytes(70000, 3));
    Lista("uno.pdf\r\n\r\ntres.jpg\r\n");
    QDFTPc runner;
    Avisos avisos(runner);
    bool fallo = false;
    QString carpetaLista;
    // The test does not create the nested folder on the server; the upload has to bring it about.
    runner.EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=ComandosI.txt;DIRWEB=Clientes/C1/202403/;")), fallo,
                              carpetaLista);
    EXPECT_FALSE(fallo) << runner.UltimoError().toStdString();
    // The list is read from the data folder, which is what comes back here, while the files it
    // names are taken from DIRDESTINO.
    EXPECT_EQ(carpetaLista, CarpetaDatos() + QLatin1Char('/'));
    EXPECT_EQ(servidor.leer(QStringLiteral("Clientes/C1/202403/uno.pdf")), Bytes(1000, 1));
    EXPECT_EQ(servidor.leer(QStringLiteral("Clientes/C1/202403/tres.jpg")), Bytes(70000, 3));
    EXPECT_EQ(avisos.textos, (QStringList{QStringLiteral("||FTP Subiendo|||Subiendo 1 de 3|Subiendo uno.pdf"),
                                          QStringLiteral("||FTP Subiendo|||Subiendo 3 de 3|Subiendo tres.jpg")}));
    // The notice is asked to show once for each file sent, but to close once for the whole job.
    EXPECT_EQ(avisos.mostrada, 2);
    EXPECT_EQ(avisos.cerrada, 1);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(RunnerTest, PasswordErroneaDejaElFalloYNoApareceEnNingunTexto) {
    prueba::EscribirArchivo(locales_ + QStringLiteral("a.txt"), "a");
    Lista("a.txt\r\n");
    QDFTPc runner;
    Avisos avisos(runner);
    QStringList progreso;
    QObject::connect(&runner, &QDFTPc::ProgresoNotificacion, [&](const QString& t) { progreso.append(t); });
    bool fallo = false;
    QString carpetaLista;
    const QString mala = QStringLiteral("Mala-Clave-7781");
    runner.EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=ComandosI.txt;"), mala), fallo, carpetaLista);
    EXPECT_TRUE(fallo);
    // 530 is the FTP reply for a login that was not accepted, so the server's own answer has to
    // reach the error text.
    EXPECT_TRUE(runner.UltimoError().contains(QStringLiteral("530"))) << runner.UltimoError().toStdString();
    // Gathers the text from the error, the notices, the progress and the boxes, so one search
    // covers them all. A new signal that carries text belongs in this sum.
    const QString todo = runner.UltimoError() + avisos.textos.join(QLatin1Char('\n')) + progreso.join(QLatin1Char('\n')) +
                         dialogos->textosMostrados().join(QLatin1Char('\n'));
    EXPECT_FALSE(todo.contains(mala));
    // The login fails before any file is reached, so no file is announced, but the closing signal
    // still comes.
    EXPECT_TRUE(avisos.textos.isEmpty());
    EXPECT_EQ(avisos.cerrada, 1);
}

TEST_F(RunnerTest, ServidorDetenidoTrasElPrimerArchivoFallaElSegundo) {
    prueba::EscribirArchivo(locales_ + QStringLiteral("primero.bin"), Bytes(300, 1));
    prueba::EscribirArchivo(locales_ + QStringLiteral("segundo.bin"), Bytes(300, 2));
    Lista("primero.bin\r\nsegundo.bin\r\n");
    QDFTPc runner;
    Avisos avisos(runner);
    // The first file's last progress event comes once it is on the server.
    QObject::connect(&runner, &QDFTPc::FileTransferProgress, [&](qint64 actual, qint64 total) {
        // The lambda runs directly inside the emit, so the server is already down when the runner
        // moves on to segundo.bin.
        if (actual == total) servidor.Detener();
    });
    bool fallo = false;
    QString carpetaLista;
    runner.EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=ComandosI.txt;")), fallo, carpetaLista);
    EXPECT_TRUE(fallo);
    EXPECT_EQ(servidor.leer(QStringLiteral("primero.bin")), Bytes(300, 1));
    EXPECT_FALSE(QFileInfo::exists(servidor.ruta(QStringLiteral("segundo.bin"))));
    ASSERT_FALSE(avisos.textos.isEmpty());
    // Only the last notice is compared; the failure keeps the "2 de 2" position and puts the FALLO
    // text in place of the usual one.
    EXPECT_EQ(avisos.textos.last(), QStringLiteral("||FTP Subiendo|||Subiendo 2 de 2|** FALLO  segundo.bin"));
    EXPECT_FALSE(runner.UltimoError().isEmpty());
}

// A listed name with a folder in it fails only its own line: the next file still goes up, but the
// job as a whole ends as failed.
TEST_F(RunnerTest, UnNombreListadoConCarpetaFallaSuLinea) {
    prueba::EscribirArchivo(locales_ + QStringLiteral("bien.txt"), "ok");
    Lista("../fuera.txt\nbien.txt\n");
    QDFTPc runner;
    Avisos avisos(runner);
    bool fallo = false;
    QString carpetaLista;
    // The list was written as ComandosI.txt; the lower-case name here shows that case does not
    // matter when a list is recognised.
    runner.EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=comandosi.txt;")), fallo, carpetaLista);
    EXPECT_TRUE(fallo);
    EXPECT_EQ(servidor.leer(QStringLiteral("bien.txt")), QByteArray("ok"));
    EXPECT_TRUE(avisos.textos.contains(QStringLiteral("||FTP Subiendo|||Subiendo 1 de 2|** FALLO  ../fuera.txt")));
    EXPECT_TRUE(runner.UltimoError().contains(QStringLiteral("../fuera.txt")));
}

TEST_F(RunnerTest, BajarUnArchivoQueFaltaDejaElLocalComoEstaba) {
    prueba::EscribirArchivo(locales_ + QStringLiteral("precios.txt"), "viejo");
    QDFTPc runner;
    Avisos avisos(runner);
    bool fallo = false;
    QString carpetaLista;
    runner.EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=precios.txt;")).replace(QStringLiteral("DOWNLOAD=NO"),
                                                                                        QStringLiteral("DOWNLOAD=SI")),
                              fallo, carpetaLista);
    EXPECT_TRUE(fallo);
    EXPECT_EQ(prueba::LeerArchivo(locales_ + QStringLiteral("precios.txt")), QByteArray("viejo"));
    // A single-file download that fails leaves just its opening notice, with no FALLO line such as
    // list jobs add.
    EXPECT_EQ(avisos.textos, QStringList{QStringLiteral("||FTP Descargando|||Descargando Información|Descargando precios.txt")});

    // Present on the server, it replaces the local file.
    servidor.escribir(QStringLiteral("precios.txt"), "nuevo");
    // The same runner is used again and `fallo` comes in true from the first job, so a good job
    // has to clear both the flag and any leftover state.
    runner.EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=precios.txt;")).replace(QStringLiteral("DOWNLOAD=NO"),
                                                                                        QStringLiteral("DOWNLOAD=si")),
                              fallo, carpetaLista);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(prueba::LeerArchivo(locales_ + QStringLiteral("precios.txt")), QByteArray("nuevo"));
}

TEST_F(RunnerTest, CarpetaEnterasSubidaYBajadaYBorrado) {
    prueba::EscribirArchivo(locales_ + QStringLiteral("a.txt"), "A");
    prueba::EscribirArchivo(locales_ + QStringLiteral(".oculto"), "H");
    QDFTPc runner;
    // Starts true so that the check after the upload proves the job itself sets the flag to false.
    bool fallo = true;
    QString carpetaLista;
    runner.EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=TODOS;DIRWEB=caja;")), fallo, carpetaLista);
    EXPECT_FALSE(fallo) << runner.UltimoError().toStdString();
    EXPECT_EQ(servidor.leer(QStringLiteral("caja/a.txt")), QByteArray("A"));
    EXPECT_EQ(servidor.leer(QStringLiteral("caja/.oculto")), QByteArray("H"));

    // Down into a folder that does not exist yet: created plain, writable.
    const QString destino = carpeta_.filePath(QStringLiteral("nueva/sub/"));
    // The command is turned round by replacing text: NO becomes Si, and the local folder becomes
    // `destino`, which ends in a slash like the one it replaces. "/caja/" has to lead to the same
    // server folder as "caja" did.
    QString bajada = Comando(QStringLiteral("ARCHIVO=todos;DIRWEB=/caja/;"))
                         .replace(QStringLiteral("DOWNLOAD=NO"), QStringLiteral("DOWNLOAD=Si"))
                         .replace(locales_, destino);
    runner.EjecutarComandoFTP(bajada, fallo, carpetaLista);
    EXPECT_FALSE(fallo) << runner.UltimoError().toStdString();
    EXPECT_EQ(prueba::LeerArchivo(destino + QStringLiteral("a.txt")), QByteArray("A"));
    EXPECT_TRUE(QFileInfo(destino).isWritable());

    runner.EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=a.txt;DIRWEB=caja;"))
                                  .replace(QStringLiteral("DOWNLOAD=NO"), QStringLiteral("DOWNLOAD=BORRAR")),
                              fallo, carpetaLista);
    EXPECT_FALSE(fallo);
    EXPECT_FALSE(QFileInfo::exists(servidor.ruta(QStringLiteral("caja/a.txt"))));
}

TEST_F(RunnerTest, ServidorInalcanzableUsaElSegundoDeLaInstalacion) {
    prueba::EscribirArchivo(locales_ + QStringLiteral("a.txt"), "A");
    const QString comando = Comando(QStringLiteral("ARCHIVO=a.txt;")).replace(QStringLiteral("SERVER=127.0.0.1"),
                                                                               QStringLiteral("SERVER=127.0.0.2"));
    QDFTPc runner;
    bool fallo = false;
    QString carpetaLista;
    // No second server by default: nothing else is tried.
    runner.EjecutarComandoFTP(comando, fallo, carpetaLista);
    EXPECT_TRUE(fallo);
    EXPECT_TRUE(runner.UltimoError().startsWith(QStringLiteral("InternetConnect error code: 7 ")))
        << runner.UltimoError().toStdString();

    // The setting is written between two runs of one runner, so the job must look it up when it
    // runs, not when the runner is built. Only the address changes; port, user and password still
    // come from the command.
    ASSERT_TRUE(clsArchivoIni::GrabarIni(ini_, kSeccionAjustesInstalacion, QStringLiteral("ServidorFTPAlternativo"),
                                         QStringLiteral("127.0.0.1")));
    runner.EjecutarComandoFTP(comando, fallo, carpetaLista);
    EXPECT_FALSE(fallo) << runner.UltimoError().toStdString();
    EXPECT_EQ(servidor.leer(QStringLiteral("a.txt")), QByteArray("A"));
}

TEST_F(RunnerTest, PuertoQueNoEsNumeroPreguntaYAbortar) {
    dialogos->respuestas = {vb::vbAbort};
    QDFTPc runner;
    bool fallo = false;
    QString carpetaLista;
    // Written out in full because Comando always puts in the server's real port. USUARIO and
    // DIRDESTINO are left out, which is why "Dest: " stays blank in the expected text.
    runner.EjecutarComandoFTP(QStringLiteral("SERVER=127.0.0.1;PUERTO=veintiuno;ARCHIVO=a.txt;DOWNLOAD=NO;DIRWEB=w;"),
                              fallo, carpetaLista);
    EXPECT_TRUE(fallo);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    const auto& m = dialogos->mensajes[0];
    EXPECT_EQ(m.titulo, QStringLiteral("Atencion"));
    EXPECT_EQ(m.botones(), vb::vbAbortRetryIgnore);
    EXPECT_EQ(m.texto, QStringLiteral("Error Puerto no válido: veintiuno\nArchivo:a.txt\nDest: \nimagen: \nDirWeb w"));
}

TEST_F(RunnerTest, ComandoEnBlancoAbreLaVentanaInteractiva) {
    // The notice's timed steps wait in this clock and move on only with Avanzar, so the test can
    // look at the notice before it goes.
    ProgramadorEsperasManual reloj;
    bool fallo = false;
    QString carpetaLista;
    EjecutarComandoFTP(QStringLiteral("   "), fallo, carpetaLista);
    // Opening the window is reported as a failure because no transfer was made.
    EXPECT_TRUE(fallo);
    ASSERT_NE(frmMainFTP::Abierta(), nullptr);
    EXPECT_TRUE(frmMainFTP::Abierta()->isVisible());

    // A job closes it, and its notice shows and goes.
    prueba::EscribirArchivo(locales_ + QStringLiteral("a.txt"), "A");
    QString error;
    EjecutarComandoFTP(Comando(QStringLiteral("ARCHIVO=a.txt;")), fallo, carpetaLista, &error);
    EXPECT_FALSE(fallo) << error.toStdString();
    // Qt holds back deleteLater until control returns to an event loop, and the test body has none
    // running; this call carries out the pending deletions so the window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmMainFTP::Abierta(), nullptr);
    FrmNotificacionRecepcioon* aviso = NotificacionRecepcionAbierta();
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(aviso->windowTitle(), QStringLiteral("||FTP Subiendo||"));
    EXPECT_EQ(aviso->LblInfo->text(), QStringLiteral("Subiendo a.txt"));
    // The file is one byte, about 0.000001 MB, which rounds to zero; the format writes no digit
    // before the decimal comma.
    EXPECT_EQ(aviso->LblProgreso->text(), QStringLiteral(",00 de ,00 MB"));
    while (reloj.pendientes() > 0) reloj.Avanzar(kMsPasoNotificacion);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(NotificacionRecepcionAbierta(), nullptr);
}

TEST_F(RunnerTest, EnUnHiloAparteAvisaYPreguntaPorElHiloDeLaAplicacion) {
    ProgramadorEsperasManual reloj;
    prueba::EscribirArchivo(locales_ + QStringLiteral("a.txt"), "A");
    Lista("a.txt\r\n");
    const QString comando = Comando(QStringLiteral("ARCHIVO=ComandosI.txt;"));
    bool fallo = true;
    QString carpetaLista;
    // The runner is created inside the lambda, so it belongs to the worker thread. `fallo` and
    // `carpetaLista` are shared by reference without a lock; the test reads them only after the
    // thread has finished.
    QThread* hilo = QThread::create([&] {
        QDFTPc runner;
        ConectarNotificacion(&runner);
        runner.EjecutarComandoFTP(comando, fallo, carpetaLista);
    });
    // The application thread must keep handling events while the job runs, since notices and boxes
    // are shown there; blocking in QThread::wait would leave a question box with no thread to show
    // it. The connection is made before start, so even a very quick finish ends the loop.
    QEventLoop espera;
    QObject::connect(hilo, &QThread::finished, &espera, &QEventLoop::quit);
    hilo->start();
    espera.exec();
    delete hilo;
    EXPECT_FALSE(fallo);
    EXPECT_EQ(servidor.leer(QStringLiteral("a.txt")), QByteArray("A"));
    // The loop may end with notice updates from the worker still queued; this delivers them before
    // the window is examined.
    QCoreApplication::processEvents();
    FrmNotificacionRecepcioon* aviso = NotificacionRecepcionAbierta();
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(aviso->LblTitulo->text(), QStringLiteral("Subiendo 1 de 1"));
    EXPECT_EQ(reloj.pendientes(), 1);  // the shrink has begun
    while (reloj.pendientes() > 0) reloj.Avanzar(kMsPasoNotificacion);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(NotificacionRecepcionAbierta(), nullptr);

    // Its question box too.
    dialogos->respuestas = {vb::vbAbort};
    QThread* otro = QThread::create([&] {
        QDFTPc runner;
        // ConectarNotificacion is not called here: the question must reach the application thread
        // without it.
        runner.EjecutarComandoFTP(QStringLiteral("SERVER=127.0.0.1;PUERTO=x;ARCHIVO=a.txt;DOWNLOAD=NO;"), fallo,
                                  carpetaLista);
    });
    QObject::connect(otro, &QThread::finished, &espera, &QEventLoop::quit);
    otro->start();
    espera.exec();
    delete otro;
    EXPECT_TRUE(fallo);
    // One box in total, so the upload on the first thread raised none.
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Atencion"));
}
