/*
 * Checks the sign-on, both in ControlAcceso, which holds the texts of the boxes, the list of
 * registered connections and the actions on them, and in frmAcceso, the window over it. The
 * fixture points BASES.TXT and the INI file at a temporary folder and records program starts
 * instead of making them. Tests either set the logic's texts directly or post a lambda that works
 * the window once Mostrar runs its event loop. A GuionDialogos is set up before the action under
 * test, so that it can collect the messages and give the answers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include "ArchivoPrueba.h"
#include "AccesoDirecto.h"
#include "ArchivoIniSuite.h"
#include "BaseTemporal.h"
#include "CarpetaDatosPrueba.h"
#include "ControlAcceso.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModBases.h"
#include "ParametrosInicio.h"
#include "clsArchivoIni.h"
#include "clsFunciones.h"
#include "frmAcceso.h"

namespace {

// BASES.TXT and the suite INI file of the test's own folder.
class Acceso : public ::testing::Test {
protected:
    // The two file paths are global settings, so they must be in place before a test loads,
    // registers or connects.
    void SetUp() override {
        ReiniciarEstado();
        bases = carpeta.filePath("BASES.TXT");
        ini = carpeta.filePath("vxcfg00.ini");
        EstablecerArchivoBases(bases);
        EstablecerArchivoIniSuite(ini);
        logica.IniciarPrograma = [this](const QString& programa, const QStringList& argumentos) {
            // The arguments are joined with a bar, so a connection string split into several
            // arguments would show up in the comparison.
            iniciados.append(programa + " " + argumentos.join('|'));
            return true;
        };
    }
    // The paths outlive the fixture object. Left as they are, later tests would look for files in
    // a folder that is removed together with carpeta.
    void TearDown() override {
        EstablecerArchivoBases({});
        EstablecerArchivoIniSuite({});
        ReiniciarEstado();
    }
    // A failed ASSERT leaves this helper, not the test that called it; the test goes on and is
    // still marked as failed.
    void escribirBases(const QByteArray& bytes) { ASSERT_TRUE(prueba::EscribirArchivo(bases, bytes)); }
    QByteArray leerBases() { return prueba::LeerArchivo(bases); }
    // Fills the boxes of the logic as an operator would. The port box is not touched, so it keeps
    // whatever an earlier step left there.
    void tipear(const QString& servidor, const QString& base, const QString& usuario = "CAJERO1",
                const QString& password = "caja1") {
        logica.TxtServidor = servidor;
        logica.TxtDbName = base;
        logica.TxtUserId = usuario;
        logica.TxtUserPassword = password;
    }

    QTemporaryDir carpeta;
    QString bases;
    QString ini;
    ControlAcceso logica;
    QStringList iniciados;
    // A real database file, because registering opens the connection first. With the server
    // "SQLITE" the database name is the path of this file.
    BaseTemporal demo{false};
};

// Follows one connection from the boxes to BASES.TXT, to the list, and back to the boxes.
TEST_F(Acceso, RegisteredInTheDialogListedAndFoundByName) {
    GuionDialogos guion;
    tipear("SQLITE", demo.ruta());
    logica.RegistrarConexion();
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();

    const QString nombre = NombreConexion(demo.ruta(), "SQLITE");
    EXPECT_EQ(logica.lstBases, QStringList{nombre});
    EXPECT_EQ(logica.lstBasesIndice, 0);
    // Asked in lower case to show that the search disregards case.
    const auto e = BuscaBase(nombre.toLower());
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->base, demo.ruta());
    EXPECT_EQ(e->login, demo.ruta());
    EXPECT_EQ(e->servidor, "SQLITE");
    // For a SQLite connection the database path is stored as login and password too, so the
    // deciphered password must equal it.
    EXPECT_EQ(DescifrarPassword(*e), demo.ruta());
    EXPECT_TRUE(iniciados.isEmpty());  // no registration helper configured

    // The list fills the boxes back from the entry.
    logica.TxtUserId = "X";
    // Works on the entry that lstBasesIndice points to, which the registration left at 0. User and
    // password are cleared and not taken from the entry, so the operator types them for each
    // sign-on.
    logica.AsignarDatosBase();
    EXPECT_EQ(logica.TxtServidor, "SQLITE");
    EXPECT_EQ(logica.TxtDbName, demo.ruta());
    EXPECT_EQ(logica.TxtUserId, "");
    EXPECT_EQ(logica.TxtUserPassword, "");
}

// " sqlite " and "SQLITE" count as one server once blanks and case are set aside. The file is
// compared byte by byte, so even a rewrite with the same entries in another form would be noticed.
TEST_F(Acceso, TheSameConnectionInOtherLettersIsRefused) {
    GuionDialogos guion;
    tipear("SQLITE", demo.ruta());
    logica.RegistrarConexion();
    const QByteArray antes = leerBases();
    tipear(" sqlite ", demo.ruta());
    logica.RegistrarConexion();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, "La conexion que intenta registrar ya existe ");
    EXPECT_EQ(guion->mensajes[0].titulo, "Atencion");
    EXPECT_EQ(guion->mensajes[0].icono(), vb::vbInformation);
    EXPECT_EQ(leerBases(), antes);
}

// The connection is tried before anything is written, so a failure leaves no BASES.TXT behind and
// the operator gets a single message.
TEST_F(Acceso, AConnectionThatDoesNotOpenIsNotRegistered) {
    GuionDialogos guion;
    tipear("SQLITE", carpeta.filePath("no_existe.db"));
    logica.RegistrarConexion();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto,
              "NO SE PUDO CONECTAR AL SERVIDOR SQLITE VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO");
    EXPECT_EQ(guion->mensajes[0].titulo, "AVISO AL OPERADOR");
    EXPECT_FALSE(QFile::exists(bases));
    EXPECT_FALSE(QFile::exists(carpeta.filePath("no_existe.db")));  // testing never creates a database
}

TEST_F(Acceso, TheRegistrationHelperStartsOnlyWhenConfigured) {
    // Must be in the INI file before the registration, which takes the helper's path from here.
    clsArchivoIni::GrabarIni(ini, "CierreCaja", "ProgramaODBC", "/opt/ayuda/registrar-dsn");
    GuionDialogos guion;
    tipear(" SQLITE ", demo.ruta());
    logica.RegistrarConexion();
    // The helper gets one argument, and the blanks typed around the server name are gone from it.
    EXPECT_EQ(iniciados, QStringList{"/opt/ayuda/registrar-dsn Server=SQLITE;DB=" + demo.ruta() + ";"});
}

TEST_F(Acceso, AFileTheEntryCannotBeWrittenToIsReportedAndTheListRefilled) {
    // A database file whose name holds a comma opens, but BASES.TXT cannot
    // hold it.
    const QString conComa = carpeta.filePath("con,coma.db");
    // Copied under the new name so that opening succeeds and the failure can come from writing the
    // entry, where a comma is the field separator.
    ASSERT_TRUE(QFile::copy(demo.ruta(), conComa));
    // A line holds the name, database and login (alike here), the enciphered password and the
    // server.
    escribirBases("A / S,A,A," + clsFunciones::Encriptar("A")->toLatin1() + ",S\r\n");
    GuionDialogos guion;
    tipear("SQLITE", conComa);
    logica.RegistrarConexion();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_TRUE(guion->mensajes[0].texto.startsWith("SQL Server start failed.  \rSQL-DMO error:   5 "));
    EXPECT_EQ(guion->mensajes[0].botones(), vb::vbOKOnly);
    // The earlier entry survives the failed write, and the list is filled from the file again, so
    // the window shows what is really registered.
    EXPECT_EQ(LeerBases().entradas.size(), 1);
    EXPECT_EQ(logica.lstBases, QStringList{"A / S"});
}

// A shop's first desk has no key file and no database of its own (it works
// on the shop's server). "Registrar" stores the connection's password
// enciphered, so it asks whether this is the installation's first desk:
// "Sí" makes the key (owner only) and registers a line that reads back
// under it; "No" makes nothing, registers nothing and says both remedies.
TEST_F(Acceso, RegistrarOnADeskWithoutAKeyAsksWhetherItIsTheInstallationsFirst) {
    struct Caso {
        const char* nombre;
        int respuesta;
    };
    for (const Caso& c : {Caso{"Sí", vb::vbYes}, Caso{"No", vb::vbNo}}) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir primera;
        // An empty data folder for each case, so that no key file exists when the button is
        // pressed.
        prueba::OtraCarpetaDatos datos(primera.path());
        const QString llave = clsFunciones::ArchivoClave();
        // Stops the test if the key path is not inside the temporary folder, before a key could be
        // made somewhere else.
        ASSERT_TRUE(llave.startsWith(primera.path()));
        // The "Sí" case leaves a BASES.TXT in the fixture's folder, which both cases share. If it
        // stayed, the check that "No" registers nothing would fail.
        QFile::remove(bases);
        GuionDialogos guion;
        // The answer is queued before the click, because the question comes up while the click is
        // being handled.
        guion->respuestas = {c.respuesta};
        frmAcceso ventana;
        ventana.Cargar();
        ventana.TxtServidor->setText("SQLITE");
        ventana.TxtDbName->setText(demo.ruta());
        ventana.CmdRegistrar->click();

        // Ends the test here when no question was asked, since the next line takes the first
        // message by index.
        ASSERT_GE(guion->mensajes.size(), 1);
        const auto& pregunta = guion->mensajes[0];
        EXPECT_EQ(pregunta.botones(), vb::vbYesNo);
        EXPECT_EQ(pregunta.icono(), vb::vbQuestion);
        EXPECT_TRUE(pregunta.texto.contains(llave)) << pregunta.texto.toStdString();
        EXPECT_TRUE(pregunta.texto.contains("primera estación")) << pregunta.texto.toStdString();
        // What a new key means for what other desks stored.
        EXPECT_TRUE(pregunta.texto.contains("no se podrá leer")) << pregunta.texto.toStdString();
        const QString nombre = NombreConexion(demo.ruta(), "SQLITE");
        if (c.respuesta == vb::vbYes) {
            EXPECT_EQ(guion->mensajes.size(), 1) << guion->textosMostrados().join('\n').toStdString();
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(llave).constData(), &st), 0);
            // The mask leaves the permission bits, without those for the file type: read and write
            // for the owner, nothing for anybody else.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            const auto e = BuscaBase(nombre);
            ASSERT_TRUE(e.has_value());
            // Shows that the key just made is the one the line was enciphered with.
            EXPECT_EQ(DescifrarPassword(*e), demo.ruta());
            EXPECT_EQ(ventana.lstBases->count(), 1);
        } else {
            // The question and then the refusal, which names the folder for a copied key and the
            // command that makes a new one.
            ASSERT_EQ(guion->mensajes.size(), 2);
            const QString dicho = guion->mensajes[1].texto;
            EXPECT_TRUE(dicho.startsWith("No se registró la conexión.")) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(llave)) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains("Copie allí el archivo cierrecaja.key")) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains("cierrecaja --cifrar-clave --nueva-llave")) << dicho.toStdString();
            EXPECT_FALSE(QFile::exists(llave));
            EXPECT_FALSE(QFile::exists(bases));
            EXPECT_EQ(ventana.lstBases->count(), 0);
        }
    }
}

// Conectar hands the user and password back with the blanks typed around them. It registers the
// connection by itself when BASES.TXT does not exist yet, which spares a new desk the extra step.
TEST_F(Acceso, ConnectHandsBackTheTypedValuesAndRegistersTheFirstConnection) {
    GuionDialogos guion;
    tipear("SQLITE", demo.ruta(), " CAJERO1 ", " caja1 ");
    logica.Conectar();
    EXPECT_TRUE(logica.Aceptar);
    EXPECT_EQ(Estado().gUsuario, " CAJERO1 ");  // as typed
    EXPECT_EQ(Estado().gPassword, " caja1 ");
    EXPECT_EQ(LeerBases().entradas.size(), 1);  // no BASES.TXT yet: registered by itself

    // With the file present, connecting registers nothing.
    tipear("SQLITE", carpeta.filePath("otra.db"));
    // There is no otra.db, so an attempt to register it would have shown the message that it could
    // not connect; the empty message list below rules that out.
    logica.Conectar();
    EXPECT_EQ(LeerBases().entradas.size(), 1);
    EXPECT_TRUE(guion->mensajes.isEmpty());
    logica.Cancelar();
    EXPECT_FALSE(logica.Aceptar);
}

TEST_F(Acceso, ListSkipsBlankNamesAndReportsDamagedLines) {
    const QByteArray clave = clsFunciones::Encriptar("x")->toLatin1();
    // Four kinds of line: one with a port, one that is not an entry, one with a blank name and one
    // without a port. The damaged line is reported by its number and the blank name is left out
    // without a message, so two names and one message remain.
    escribirBases("UNO / S1,uno,uno," + clave + ",s1:1433\r\n" + "dañada\r\n" + " ,b,b," + clave + ",s\r\n" +
                  "DOS / S2,dos,dos," + clave + ",s2\r\n");
    GuionDialogos guion;
    logica.Cargar();
    EXPECT_EQ(logica.lstBases, (QStringList{"UNO / S1", "DOS / S2"}));
    EXPECT_EQ(logica.lstBasesIndice, 0);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_TRUE(guion->mensajes[0].texto.contains("la línea 2 "));

    // A port goes to its own box and the server is shown upper-cased; a
    // registration without port keeps the port of the previous choice.
    logica.AsignarDatosBase();
    EXPECT_EQ(logica.TxtServidor, "S1");
    EXPECT_EQ(logica.TxtPuerto, "1433");
    EXPECT_EQ(logica.TxtDbName, "uno");
    logica.lstBasesIndice = 1;
    logica.AsignarDatosBase();
    // Without a port the server is shown as it is stored; the upper case goes with the entry that
    // has one.
    EXPECT_EQ(logica.TxtServidor, "s2");
    EXPECT_EQ(logica.TxtPuerto, "1433");

    // DatosBase matches the name in the same letters only.
    EXPECT_TRUE(logica.DatosBase(" DOS / S2 "));
    // DatosBase leaves the deciphered password of the entry it found here. It trims the name but
    // respects its case, while BuscaBase disregards case, so the two are not interchangeable.
    EXPECT_EQ(logica.passwordEncontrada(), QString("x"));
    EXPECT_FALSE(logica.DatosBase("dos / s2"));
    EXPECT_TRUE(BuscaBase("dos / s2").has_value());
}

// Two lines named LOCAL: the dialog says so, naming both lines, and the
// second line picked in the window fills the boxes with its own database.
TEST_F(Acceso, ARepeatedNameIsSaidAndThePickedLineIsTheOneHandedBack) {
    const QByteArray clave = clsFunciones::Encriptar("x")->toLatin1();
    escribirBases("LOCAL,b/otra.db,b/otra.db," + clave + ",SQLITE\r\n" + "UNICA,c/tienda.db,c/tienda.db," + clave +
                  ",SQLITE\r\n" + "LOCAL,c/tienda.db,c/tienda.db," + clave + ",SQLITE\r\n");
    const QByteArray antes = leerBases();
    GuionDialogos guion;
    frmAcceso ventana;
    ventana.Cargar();
    ASSERT_EQ(ventana.lstBases->count(), 3);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_TRUE(guion->mensajes[0].texto.contains("\"LOCAL\" en las líneas 1 y 3"))
        << guion->mensajes[0].texto.toStdString();
    EXPECT_EQ(guion->mensajes[0].titulo, "Atencion");
    EXPECT_EQ(leerBases(), antes);  // read, never rewritten

    // Proves that the lambda ran. If it did not, the checks inside it would be passed over without
    // a failure.
    bool revisado = false;
    // Posted before Mostrar, which does not return until the window closes. The timer fires inside
    // its event loop, when the boxes are filled and the window can be worked.
    QTimer::singleShot(0, &ventana, [&] {
        // The signal alone does not move the list's current row, so this shows that the boxes
        // follow the clicked item.
        emit ventana.lstBases->itemClicked(ventana.lstBases->item(2));
        EXPECT_EQ(ventana.TxtDbName->text(), "c/tienda.db");
        emit ventana.lstBases->itemClicked(ventana.lstBases->item(0));
        EXPECT_EQ(ventana.TxtDbName->text(), "b/otra.db");
        // A real click also selects the row, so both are done before signing on.
        ventana.lstBases->setCurrentRow(2);
        emit ventana.lstBases->itemClicked(ventana.lstBases->item(2));
        ventana.TxtUserId->setText("ADMIN");
        ventana.TxtUserPassword->setText("admin");
        revisado = true;
        ventana.bcAceptar->click();
    });
    const RespuestaAcceso r = ventana.Mostrar({"b/otra.db", "SQLITE", "ADMIN", ""});
    ASSERT_TRUE(revisado);
    EXPECT_TRUE(r.aceptar);
    EXPECT_EQ(r.base, "c/tienda.db");
    EXPECT_EQ(r.servidor, "SQLITE");
}

TEST_F(Acceso, MissingFileGivesAnEmptyListQuietly) {
    GuionDialogos guion;
    logica.Cargar();
    EXPECT_TRUE(logica.lstBases.isEmpty());
    // No row is selected, so there is no index for a caller to use on the empty list.
    EXPECT_EQ(logica.lstBasesIndice, -1);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// A box that still shows its hint, or holds blanks alone, counts as not filled in and is emptied.
// Any other text stays as typed, so the blanks around " clave " survive as part of the password.
TEST_F(Acceso, BoxesShowingTheirHintOrBlanksAreEmptied) {
    using C = ControlAcceso::Caja;
    EXPECT_EQ(ControlAcceso::Marcador(C::Servidor), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(ControlAcceso::Marcador(C::Base), "ingrese el nombre de la base de datos");
    EXPECT_EQ(ControlAcceso::Marcador(C::Usuario), "Ingrese el usuario");
    EXPECT_EQ(ControlAcceso::Marcador(C::Password), "");
    const QList<std::tuple<C, QString, QString>> casos = {
        {C::Usuario, " ", ""},
        {C::Usuario, "Ingrese el usuario", ""},
        {C::Servidor, "ingrese el nombre del servidor e instancia", ""},
        {C::Base, "   ", ""},
        {C::Base, "Tienda", "Tienda"},
        {C::Password, " clave ", " clave "},
    };
    for (const auto& [caja, antes, despues] : casos) {
        // TextoDe gives access to the box's own text, so the test writes through it and reads the
        // result the same way.
        logica.TextoDe(caja) = antes;
        logica.MensajeInicial(caja);
        EXPECT_EQ(logica.TextoDe(caja), despues);
    }
}

TEST_F(Acceso, DesktopLauncherCarriesTheConnectionButNeverThePassword) {
    // On the default data folder (see the test below for another one).
    prueba::OtraCarpetaDatos predeterminada{QString()};
    // Stands for the operator's desktop, so the launcher is written into a temporary folder.
    QTemporaryDir escritorio;
    logica.CarpetaEscritorio = escritorio.path();
    logica.TituloAplicacion = "Cierre de Caja";
    logica.Ejecutable = "/opt/cierre caja/cierrecaja";
    tipear("srv01\\sql", "Tienda", "CAJERO1", "secreto");
    GuionDialogos guion;
    logica.CrearAccesoDirecto();
    ASSERT_EQ(guion->textosMostrados(), QStringList{"Acceso directo creado correctamente en el escritorio."});
    EXPECT_EQ(guion->mensajes[0].titulo, "Acceso Directo");

    const QString archivo = escritorio.filePath("Cierre de Caja.desktop");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(texto.contains("secreto"));
    EXPECT_TRUE(texto.contains("@Password=;"));
    // The backslash of srv01\sql appears four times in the file: quoting the argument doubles it,
    // and the escaping of text values in a desktop entry doubles it again. The program path is
    // quoted for its blank, and the connection text travels as one argument.
    EXPECT_TRUE(texto.contains("Exec=\"/opt/cierre caja/cierrecaja\" \" ; @server=srv01\\\\\\\\sql; @dbname=Tienda; "
                               "@usuario=CAJERO1; @Password=; @ParametroAdicional=; vexa@ ; @UsuarioLogeado = ; "
                               "@Caja=;\"\n"))
        << texto.toStdString();
    // The launcher names the server, database and user, so group and others may neither read nor
    // change it.
    EXPECT_EQ(QFileInfo(archivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // The owner needs the execute permission to start it from the desktop.
    EXPECT_TRUE(QFileInfo(archivo).permissions() & QFileDevice::ExeOwner);

    guion->mensajes.clear();
    logica.CrearAccesoDirecto();
    // An existing launcher is kept and the operator is told so.
    EXPECT_EQ(guion->textosMostrados(), QStringList{"El acceso directo ya existe."});

    // A folder that cannot be made gives the error message.
    guion->mensajes.clear();
    // The parent here is the launcher file itself, so a folder below it cannot be created.
    logica.CarpetaEscritorio = archivo + "/sub";
    logica.CrearAccesoDirecto();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_TRUE(guion->mensajes[0].texto.startsWith("Se ha producido un error: "));
    EXPECT_EQ(guion->mensajes[0].titulo, "Error");
}

// The launcher starts on the data folder the sign-on that made it is on:
// one chosen by $CIERRECAJA_HOME (a space in it included) is set by its
// Exec line; the default folder needs nothing.
TEST_F(Acceso, DesktopLauncherStartsOnTheDataFolderOfTheSignOnThatMadeIt) {
    QTemporaryDir raiz;
    const QString conEspacio = raiz.filePath("mis datos");
    const std::pair<QString, QString> casos[] = {
        {conEspacio, "Exec=env \"CIERRECAJA_HOME=" + conEspacio + "\" cierrecaja \" ; @server=SQLITE;"},
        {QString(), "Exec=cierrecaja \" ; @server=SQLITE;"},
    };
    logica.TituloAplicacion = "Cierre";
    logica.Ejecutable = "cierrecaja";
    tipear("SQLITE", "cierrecaja.db", "CAJERO1", "");
    // The name carpeta hides the fixture's folder inside the loop; here it is the data folder of
    // the case.
    for (const auto& [carpeta, exec] : casos) {
        SCOPED_TRACE(carpeta.toStdString());
        // Lasts for one pass, so each launcher is created while its own data folder is in force.
        prueba::OtraCarpetaDatos datos(carpeta);
        // A new desktop for each case, or the second one would find the first launcher and stop at
        // the message that it exists.
        QTemporaryDir escritorio;
        logica.CarpetaEscritorio = escritorio.path();
        GuionDialogos guion;
        logica.CrearAccesoDirecto();
        ASSERT_EQ(guion->textosMostrados(), QStringList{"Acceso directo creado correctamente en el escritorio."});
        QFile f(escritorio.filePath("Cierre.desktop"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // The line break in front ties the text to the start of a line. The comparison ends after
        // the server, because the rest of the line is checked in the test above.
        EXPECT_TRUE(texto.contains("\n" + exec)) << texto.toStdString();
    }
}

// An argument without special characters goes out bare. Blanks, dollar signs, quotes and
// backslashes call for quotes around it, and a$b gets two backslashes before the dollar sign, one
// for each level of escaping. A percent sign is doubled because Exec lines use it for field codes,
// and an empty argument needs its quotes to exist at all.
TEST(AccesoDirecto, ExecArgumentsAreQuotedAndEscaped) {
    const QList<std::pair<QString, QString>> casos = {
        {"cierrecaja", "cierrecaja"},
        {"/opt/a b/x", "\"/opt/a b/x\""},
        {"a$b", "\"a\\\\$b\""},
        {"con \"comillas\"", "\"con \\\\\"comillas\\\\\"\""},
        {"100%", "100%%"},
        {"srv\\sql", "\"srv\\\\\\\\sql\""},
        {"", "\"\""},
    };
    for (const auto& [argumento, esperado] : casos) EXPECT_EQ(ArgumentoExec(argumento), esperado) << argumento.toStdString();
    // A blank title falls back on the name of the program. A slash in the title becomes a dash, as
    // it would otherwise separate folders.
    EXPECT_EQ(NombreArchivoAccesoDirecto("  ", "/usr/bin/cierrecaja"), "cierrecaja.desktop");
    EXPECT_EQ(NombreArchivoAccesoDirecto("Caja 1/2", "x"), "Caja 1-2.desktop");
}

// The window, offscreen: the list comes from BASES.TXT, a click fills the
// boxes, Conectar hands the typed values back.
TEST_F(Acceso, WindowSignOnAttempt) {
    const QByteArray clave = clsFunciones::Encriptar("x")->toLatin1();
    escribirBases("TIENDA / SRV01,Tienda,Tienda," + clave + ",srv01:1433\r\n");
    GuionDialogos guion;
    frmAcceso ventana;
    ventana.Cargar();
    ASSERT_EQ(ventana.lstBases->count(), 1);
    EXPECT_EQ(ventana.lstBases->item(0)->text(), "TIENDA / SRV01");
    EXPECT_EQ(ventana.TxtServidor->placeholderText(), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(ventana.TxtUserPassword->echoMode(), QLineEdit::Password);

    bool revisado = false;
    // Runs inside Mostrar. It first checks the values Mostrar was given, then picks the entry, and
    // finally presses the button that ends the call.
    QTimer::singleShot(0, &ventana, [&] {
        EXPECT_TRUE(ventana.isVisible());
        // These are the values passed to Mostrar and not those of the list, so loading the list
        // has not filled the boxes with its first entry.
        EXPECT_EQ(ventana.TxtDbName->text(), "/datos/demo.db");
        EXPECT_EQ(ventana.TxtUserPassword->text(), "* *");
        emit ventana.lstBases->itemClicked(ventana.lstBases->item(0));
        EXPECT_EQ(ventana.TxtServidor->text(), "SRV01");
        EXPECT_EQ(ventana.TxtPuerto->text(), "1433");
        EXPECT_EQ(ventana.TxtDbName->text(), "Tienda");
        ventana.TxtUserId->setText("ADMIN");
        ventana.TxtUserPassword->setText("admin");
        revisado = true;
        ventana.bcAceptar->click();
    });
    const RespuestaAcceso r = ventana.Mostrar({"/datos/demo.db", "SQLITE", "ADMIN", "* *"});
    EXPECT_TRUE(revisado);
    EXPECT_TRUE(r.aceptar);
    EXPECT_EQ(r.base, "Tienda");
    // The server comes back without its port, which has a box of its own.
    EXPECT_EQ(r.servidor, "SRV01");
    EXPECT_EQ(r.usuario, "ADMIN");
    EXPECT_EQ(r.password, "admin");
    // Signing on also leaves the user in the shared state, besides the returned answer.
    EXPECT_EQ(Estado().gUsuario, "ADMIN");
    EXPECT_FALSE(ventana.isVisible());

    // Cancelling (Esc) hands back Aceptar false.
    QTimer::singleShot(0, &ventana, [&] { ventana.bcCancelar->click(); });
    EXPECT_FALSE(ventana.Mostrar({"/datos/demo.db", "SQLITE", "ADMIN", ""}).aceptar);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// Enter in the password box signs on; Enter in the boxes before it moves on.
// "Plataforma" names the engine the connection opens.
TEST_F(Acceso, EnterInThePasswordSignsOnAndThePlatformIsTheRealEngine) {
    GuionDialogos guion;
    frmAcceso ventana;
    ventana.Cargar();
    bool revisado = false;
    QTimer::singleShot(0, &ventana, [&] {
        EXPECT_EQ(ventana.CboPlataformaDB->currentText(), "SQLite");
        // The focus check below needs an active window, which is requested here because the test
        // runs without a real desktop.
        QApplication::setActiveWindow(&ventana);
        ventana.TxtUserId->setFocus();
        ventana.TxtUserId->clear();
        QTest::keyClicks(ventana.TxtUserId, "CAJERO1");
        QTest::keyClick(ventana.TxtUserId, Qt::Key_Return);
        // Enter in the user box moves the focus to the password and leaves the window open. A
        // default button reacting to the same key would have closed it.
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), ventana.TxtUserPassword);
        ventana.TxtUserPassword->clear();
        QTest::keyClicks(ventana.TxtUserPassword, "caja1");
        // Set before the last key, since that key ends the sign-on.
        revisado = true;
        QTest::keyClick(ventana.TxtUserPassword, Qt::Key_Return);
    });
    const RespuestaAcceso r = ventana.Mostrar({"/datos/demo.db", "SQLITE", "", ""});
    ASSERT_TRUE(revisado);
    EXPECT_TRUE(r.aceptar);
    EXPECT_EQ(r.usuario, "CAJERO1");
    EXPECT_EQ(r.password, "caja1");
    EXPECT_FALSE(ventana.isVisible());

    // The engine follows from the server box: "SQLITE", or no server with a file path as the
    // database, gives SQLite, and a server name gives SQL Server.
    struct Caso {
        const char* servidor;
        const char* base;
        const char* plataforma;
    };
    for (const Caso& c : {Caso{"SQLITE", "/x/demo.db", "SQLite"}, Caso{"", "/x/demo.db", "SQLite"},
                          Caso{"SRV01", "Tienda", "SQL Server"}}) {
        // The lambda refers to the loop's own case. That holds because Mostrar runs it and returns
        // before the pass ends.
        QTimer::singleShot(0, &ventana, [&] {
            EXPECT_EQ(ventana.CboPlataformaDB->currentText(), c.plataforma) << c.servidor;
            // Closes the window, without which Mostrar would wait and the loop would not reach the
            // next case.
            ventana.bcCancelar->click();
        });
        ventana.Mostrar({c.base, c.servidor, "ADMIN", ""});
    }
}

}  // namespace
