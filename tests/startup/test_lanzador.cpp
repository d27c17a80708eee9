#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchivoPrueba.h"
#include "ArchivoIniSuite.h"
#include "BaseEstado.h"
#include "Dialogos.h"
#include "ModErrores.h"
#include "ModLanzador.h"
#include "ProgramaSuitePrueba.h"
#include "Rutas.h"
#include "clsArchivoIni.h"
#include "clsEstacion.h"

using prueba::EstadoConBase;
using prueba::Sustituto;

namespace {

// The data folder (the suite's program folder), the suite INI file and the
// temporary folder of the test's own, a signed-on user and a main connection.
class Lanzador : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the overwrite below, because the variable belongs to the whole process and
        // TearDown has to put it back for later tests.
        m_homeAntes = qgetenv("CIERRECAJA_HOME");
        qputenv("CIERRECAJA_HOME", datos.path().toUtf8());
        EstablecerArchivoIniSuite(datos.filePath("vxcfg00.ini"));
        EstadoEjecucion& s = Estado();
        s.gUsuario = "CAJERO1";
        // The semicolon is also the separator of the parameter string, so the expected texts show
        // that the password goes in as it is, neither quoted nor escaped.
        s.gPassword = "clave;secreta";
        s.gCaja = "2";
        gConexion().ServidorConexion = "SQLITE";
        gConexion().BaseConexion = "tienda.db";
    }
    // The hooks are global and the tests install lambdas that capture their own locals by
    // reference, so a hook left in place would refer to destroyed objects in the next test.
    void TearDown() override {
        EstablecerArchivoIniSuite({});
        EstablecerAbrirModuloVexaCore(nullptr);
        clsEstacion::EstablecerAbridor(nullptr);
        qputenv("CIERRECAJA_HOME", m_homeAntes);
    }
    // Adds a program name and its path to the INI section the launcher reads. A failed ASSERT in
    // here leaves only this helper, and the calling test goes on with the failure recorded.
    void mapear(const QString& programa, const QString& ruta) {
        ASSERT_TRUE(clsArchivoIni::GrabarIni(datos.filePath("vxcfg00.ini"), kSeccionProgramasSuite, programa, ruta));
    }
    // Expected parameter string for the values set in SetUp, without the leading blank. The user
    // and box are literals, so a test that changes Estado() has to write out its own expectation.
    QString parametros(const QString& adicional) {
        return "; @server=SQLITE; @dbname=tienda.db; @usuario=CAJERO1; @Password=clave;secreta; @ParametroAdicional=" +
               adicional + "; vexa@ ; @UsuarioLogeado = CAJERO1; @Caja=2;";
    }
    // Latin-1 turns each byte into one character, so a search in the result cannot miss text
    // because of an invalid sequence.
    QString registroErrores() {
        return QString::fromLatin1(prueba::LeerArchivo(CarpetaRegistroErrores() + "CVERR.LOG"));
    }

    EstadoConBase e{false};
    QTemporaryDir datos;
    GuionDialogos guion;

private:
    QByteArray m_homeAntes;
};

const QString kNoImplementada = "Opcion no Implementada!\r\nComuniquese con su proveedor de sistemas";

TEST_F(Lanzador, ParameterStringHasThePiecesInOrder) {
    // The composed string starts with a blank; the started programs below are expected to get it
    // without that blank, unless an argument of their own stands in front.
    EXPECT_EQ(ParametrosProgramaSuite("0001|X"), " " + parametros("0001|X"));
}

// Every value goes in trimmed, keys and separators as given: stored codes
// come padded, and the launcher would take a field's blank for the end of
// a leading word.
TEST(CamposParametro, EachValueGoesInTrimmed) {
    struct Caso {
        CamposParametro campos;
        QString esperado;
    };
    // Builds the fields of a voucher key, with only the receipt type varying. Cerrar leaves a
    // separator after the last field, which the cases that do not call it lack.
    const auto asiento = [](const QString& tc) {
        return CamposParametro()
            .Campo("@TC=", tc)
            .Campo("@Sucursal=", "0001")
            .Campo("@Numero=", "00000001")
            .Campo("@Letra=", "X")
            .Cerrar();
    };
    // The one-argument Campo adds a value without a key, and Lista joins its trimmed items into a
    // single field. So "@DESDECOMANDA" with "   1" gives "@DESDECOMANDA1", and "
    // CBCT-000100000002X " follows the '@' without its blanks.
    const Caso casos[] = {
        {asiento("CB  "), "@TC=CB|@Sucursal=0001|@Numero=00000001|@Letra=X|"},
        {asiento("CBFP"), "@TC=CBFP|@Sucursal=0001|@Numero=00000001|@Letra=X|"},
        {asiento("CBCT"), "@TC=CBCT|@Sucursal=0001|@Numero=00000001|@Letra=X|"},
        {asiento(" NC "), "@TC=NC|@Sucursal=0001|@Numero=00000001|@Letra=X|"},
        // The transfer program's: unit and box as stored, a voucher list.
        {CamposParametro()
             .Campo("@DESDECOMANDA", "   1")
             .Campo("   1")
             .Campo("12/12/2026")
             .Campo("12/12/2026 ")
             .Lista({"CB-000100000001X", " CBCT-000100000002X "}, '@'),
         "@DESDECOMANDA1|1|12/12/2026|12/12/2026|CB-000100000001X@CBCT-000100000002X"},
        // An empty list, or one of blanks, is an empty last field.
        {CamposParametro().Campo("@DESDECOMANDA", "2").Campo("  12").Lista({""}, '@'), "@DESDECOMANDA2|12|"},
        {CamposParametro().Campo("@DESDECOMANDA", "2").Campo("  12").Lista({"  ", " "}, '@'), "@DESDECOMANDA2|12|"},
        // The article master's argument.
        {CamposParametro().Campo("@idarticulo=", "               00123"), "@idarticulo=00123"},
        {CamposParametro().Campo("@idarticulo=", "A001                     "), "@idarticulo=A001"},
        {CamposParametro(), ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.campos.Texto(), c.esperado);
        // Checked apart from the equality, so that a blank written by mistake into an expected
        // text fails as well.
        EXPECT_FALSE(c.campos.Texto().contains(' ')) << c.campos.Texto().toStdString();
    }
}

// The entry program started on a voucher of each receipt type, by a desk
// whose box is stored "   1": the program gets every field whole.
TEST_F(Lanzador, PaddedCodesReachTheProgramWhole) {
    Sustituto ledvor(datos.path(), "ledvor");
    mapear("Ledvor", ledvor.ruta());
    // Box and user are stored padded here, while the expected string below has "@Caja=1" and
    // "@usuario=CAJERO1": the launcher trims both when it composes the string.
    Estado().gCaja = "   1";
    Estado().gUsuario = "CAJERO1   ";
    for (const QString tc : {"CB  ", "CBFP", "CBCT"}) {
        SCOPED_TRACE(tc.toStdString());
        const QString esperado = "@TC=" + tc.trimmed() + "|@Sucursal=0001|@Numero=00000001|@Letra=X|";
        QString comando = "shell:Ledvor";
        QString adicional = CamposParametro()
                                .Campo("@TC=", tc)
                                .Campo("@Sucursal=", "0001")
                                .Campo("@Numero=", "00000001")
                                .Campo("@Letra=", "X")
                                .Cerrar()
                                .Texto();
        // In these tests the task number is 0 when nothing was started, 1 when an address, a web
        // module or Edge was handled, and above 1 for a started suite program.
        qint64 tarea = 0;
        MenuExes(comando, adicional, tarea);
        EXPECT_GT(tarea, 1);
        // With no blank in it the argument has no leading word to cut, so it comes back unchanged.
        // An untrimmed "@TC=CB  |..." would have lost "@TC=CB" at its first blank.
        EXPECT_EQ(adicional, esperado);
        const auto arg = ledvor.argumentos();
        ASSERT_TRUE(arg.has_value());
        EXPECT_EQ(*arg, QStringList{"; @server=SQLITE; @dbname=tienda.db; @usuario=CAJERO1; @Password=clave;secreta; "
                        "@ParametroAdicional=" + esperado + "; vexa@ ; @UsuarioLogeado = CAJERO1; @Caja=1;"});
    }
    // A start without the dialog gets the same.
    ErrorInfo error;
    EXPECT_GT(IniciarProgramaSuite("Ledvor", "@TC=CB|@Sucursal=0001|", error), 1);
    const auto arg = ledvor.argumentos();
    ASSERT_TRUE(arg.has_value());
    // The whole string arrives as one argument although it contains blanks.
    ASSERT_EQ(arg->size(), 1);
    EXPECT_EQ(prueba::ValorDe(arg->at(0), "@Caja"), "1");
    EXPECT_EQ(prueba::ParametroAdicionalDe(arg->at(0)), "@TC=CB|@Sucursal=0001|");
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();
}

TEST_F(Lanzador, ProgramOfTheProgramFolderGetsTheParameterString) {
    // Nothing is mapped in this test: the launcher finds the program by its name in the folder
    // CIERRECAJA_HOME points to.
    Sustituto pendar(datos.path(), "Pendar");
    QString comando = "shell:Pendar";
    // Only the first word and the blank after it are cut. The padding before the 2 comes later in
    // the text and reaches the program as written.
    QString adicional = "TRANSFERIR 0001|12/12/2026|   2";
    qint64 tarea = 0;
    MenuExes(comando, adicional, tarea);

    EXPECT_GT(tarea, 1);
    EXPECT_EQ(adicional, "0001|12/12/2026|   2");  // the caller's variable loses its first word
    const auto args = pendar.argumentos();
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, QStringList{parametros("0001|12/12/2026|   2")});
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();
}

TEST_F(Lanzador, CommandsReachTheProgramTheyName) {
    QTemporaryDir suite;
    Sustituto ledvor(suite.path(), "ledvor");
    // The file name differs from the program name, so the map entry is what leads to it.
    Sustituto fimbra(suite.path(), "fimbra-standin");
    Sustituto propio(suite.path(), "propio");
    mapear("Ledvor", ledvor.ruta());
    mapear("fimbra", fimbra.ruta());

    struct Caso {
        QString comando;
        QString adicional;
        Sustituto* programa;
        QString argumento;
    };
    // "C:\Suite\Ledvor.exe" is reduced to Ledvor before the lookup. Words after the program name,
    // as with fimbra, go in front of the parameter string with a blank between, still within one
    // single argument.
    const QList<Caso> casos = {
        // Through the program map, by name and whatever folder a Windows path names.
        {"shell:Ledvor", "MAYOR|1|2", &ledvor, parametros("MAYOR|1|2")},
        {"shell:C:\\Suite\\Ledvor.exe", "", &ledvor, parametros("")},
        // The article master with its own argument before the parameter string.
        {"shell:fimbra @idarticulo=00123", "", &fimbra, "@idarticulo=00123 " + parametros("")},
        // A full path of this system.
        {"shell:" + propio.ruta(), "", &propio, parametros("")},
    };
    // Copied on purpose: MenuExes works on the caller's variables and can shorten adicional, and
    // the list is const.
    for (Caso c : casos) {
        qint64 tarea = 0;
        MenuExes(c.comando, c.adicional, tarea);
        EXPECT_GT(tarea, 1) << c.comando.toStdString();
        const auto args = c.programa->argumentos();
        ASSERT_TRUE(args.has_value()) << c.comando.toStdString();
        EXPECT_EQ(*args, QStringList{c.argumento}) << c.comando.toStdString();
    }
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();
}

TEST_F(Lanzador, AMissingProgramAsksFirstAndLogsNoPassword) {
    prueba::TemporalPropio temporal;
    struct Caso {
        QList<int> respuestas;
        int dialogosError;
        bool noImplementada;
    };
    // In the second case the first attempt fails and is answered with Retry, the second fails and
    // is answered with Ignore, then the notice follows: two error dialogs and three messages in
    // all.
    const Caso casos[] = {
        {{vb::vbIgnore}, 1, true},               // go on: nothing started, the notice follows
        {{vb::vbRetry, vb::vbIgnore}, 2, true},  // retry tries again
        {{vb::vbAbort}, 1, false},               // leave at once
    };
    for (const Caso& c : casos) {
        // A script for each case, so that neither messages nor unused answers carry over from the
        // one before.
        GuionDialogos g;
        g->respuestas = c.respuestas;
        QString comando = "shell:Pendar";
        QString adicional;
        // Starts at -1 so that the 0 expected below must have been written by MenuExes.
        qint64 tarea = -1;
        MenuExes(comando, adicional, tarea);
        EXPECT_EQ(tarea, 0);
        // Has to be an ASSERT, since the checks below index into the list and would run past its
        // end if a message were missing.
        ASSERT_EQ(g->mensajes.size(), c.dialogosError + (c.noImplementada ? 1 : 0));
        for (int i = 0; i < c.dialogosError; ++i) {
            EXPECT_TRUE(g->mensajes[i].texto.startsWith("Ha ocurrido el Siguiente Error (53)"));
            EXPECT_TRUE(g->mensajes[i].titulo.contains("MenuExes"));
        }
        if (c.noImplementada) {
            EXPECT_EQ(g->mensajes.last().texto, kNoImplementada);
            EXPECT_EQ(g->mensajes.last().estilo, vb::vbCritical);
            EXPECT_EQ(g->mensajes.last().titulo, "Atencion");
        }
    }
    const QString log = registroErrores();
    // Shows that the failures were really logged; without it, the absence of the password in the
    // next check would prove nothing.
    EXPECT_TRUE(log.contains("MenuExes"));
    EXPECT_FALSE(log.contains("secreta"));
}

// The start a caller words itself: no dialog, the program's path in the
// error and never the parameter string; a program that starts gets what
// MenuExes would give it.
TEST_F(Lanzador, IniciarProgramaSuiteStartsOnceWithoutADialog) {
    Sustituto pendar(datos.path(), "Pendar");
    ErrorInfo error;
    // The leading word is cut here too, as in MenuExes, but the caller's own text stays as it was.
    const qint64 tarea = IniciarProgramaSuite("Pendar", "TRANSFERIR 0001|12/12/2026", error);
    EXPECT_GT(tarea, 1);
    EXPECT_FALSE(error.hayError());
    const auto args = pendar.argumentos();
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, QStringList{parametros("0001|12/12/2026")});

    // A file that exists and may be executed but names an interpreter that does not exist. It is
    // found and still cannot start, which gives error 75 instead of the 53 of a missing file.
    const QString roto = datos.filePath("Roto");
    QFile f(roto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/no/existe/interprete\n");
    f.close();
    // Without the execute permission the start would fail for that reason and not for the missing
    // interpreter.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const struct {
        const char* programa;
        long numero;
        QString ruta;
    } casos[] = {{"Falta", 53, datos.filePath("Falta")}, {"Roto", 75, roto}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        // A fresh object each time, so the number and text checked come from this start.
        ErrorInfo e;
        EXPECT_EQ(IniciarProgramaSuite(c.programa, "0001", e), 0);
        EXPECT_EQ(e.numero, c.numero);
        EXPECT_TRUE(e.descripcion.contains(c.ruta)) << e.descripcion.toStdString();
        EXPECT_FALSE(e.descripcion.contains("secreta"));
    }
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();
}

TEST_F(Lanzador, WebServiceAddressGoesToTheServersHost) {
    QList<QUrl> abiertas;
    clsEstacion::EstablecerAbridor([&](const QUrl& u) {
        abiertas << u;
        return false;  // even a browser that does not start reports 1
    });
    // The part after the backslash names the instance and is dropped, so "LocalHost" becomes
    // "srv01" while port 5055 and the path stay. The match on the scheme and on the host ignores
    // letter case.
    gConexion().ServidorConexion = "srv01\\SQLEXPRESS";
    QString comando = "shell:HTTP://LocalHost:5055/caja/resumen?db=x";
    QString adicional;
    qint64 tarea = 0;
    MenuExes(comando, adicional, tarea);
    EXPECT_EQ(tarea, 1);
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].host(), "srv01");
    EXPECT_EQ(abiertas[0].port(), 5055);
    EXPECT_EQ(abiertas[0].path(), "/caja/resumen");
}

TEST_F(Lanzador, EdgeCommands) {
    QTemporaryDir ruta;
    // No Edge anywhere but where the test puts one.
    struct Path {
        QByteArray antes = qgetenv("PATH");
        // A destructor restores PATH even when an ASSERT leaves the test early; TearDown does not
        // touch this variable.
        ~Path() { qputenv("PATH", antes); }
    } path;
    qputenv("PATH", ruta.path().toUtf8());

    // The web-module launcher takes the command first.
    QStringList tomados;
    EstablecerAbrirModuloVexaCore([&](const QString& c, bool mostrar) {
        tomados << c;
        // The command is taken only if mostrar arrives as true, so the task number 1 below
        // confirms that flag as well.
        return mostrar && c.contains("vexacore");
    });
    QString comando = "shell: msedge --app=vexacore";
    QString adicional;
    qint64 tarea = 0;
    MenuExes(comando, adicional, tarea);
    EXPECT_EQ(tarea, 1);
    EXPECT_EQ(tomados, QStringList{"msedge --app=vexacore"});

    // Not taken, and no Edge installed: its own message, and not the other one.
    comando = "msedge --app=https://example.com";
    // tarea still holds the 1 of the previous call, so the 0 checked next must come from this one.
    MenuExes(comando, adicional, tarea);
    EXPECT_EQ(tarea, 0);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, "No se pudo abrir Microsoft Edge.\r\nmsedge --app=https://example.com");
    EXPECT_EQ(guion->mensajes[0].estilo, vb::vbCritical);
    EXPECT_TRUE(RutaEdge().isEmpty());

    // "msedge" alone opens Edge with no arguments.
    {
        Sustituto edge(ruta.path(), "msedge");
        comando = "MSEDGE";
        MenuExes(comando, adicional, tarea);
        EXPECT_EQ(tarea, 1);
        EXPECT_EQ(edge.argumentos(), QStringList{});
    }
    // Leaves microsoft-edge as the only name to be found, so that RutaEdge has to accept this
    // second one.
    QFile::remove(QDir(ruta.path()).filePath("msedge"));
    {
        Sustituto edge(ruta.path(), "microsoft-edge");
        EXPECT_EQ(RutaEdge(), edge.ruta());
        // The leading msedge is dropped and the rest is split at the blanks into separate
        // arguments, unlike the single string a suite program gets.
        EXPECT_TRUE(AbrirEdge("msedge --app=https://example.com --new-window"));
        EXPECT_EQ(edge.argumentos(), (QStringList{"--app=https://example.com", "--new-window"}));
    }
}

}  // namespace
