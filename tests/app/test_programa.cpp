#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "AccesoDirecto.h"
#include "AjustesInicio.h"
#include "ProgramaHijo.h"

using prueba::Correr;
using prueba::Fin;

// A day started from the desktop shortcut the sign-on window makes (or any
// parameter string) ends as cleanly as one started without parameters:
// the connections the start opened go before Qt's own objects do, by
// "Salir", by the close box and by a start that fails.
TEST(Programa, EndsCleanlyHoweverItWasStartedAndEnded) {
    QTemporaryDir carpeta;
    const QString datos = carpeta.filePath("datos");
    const QString atajo = ParametrosAccesoDirecto("SQLITE", "cierrecaja.db", "CAJERO1", CodigoAccesoSuite());
    struct Caso {
        const char* nombre;
        const char* comoTermina;
        QStringList parametros;
        bool llegaALaConsola;
    };
    const Caso casos[] = {
        // The first start makes the data folder, as a new user's does.
        {"no parameters, Salir", "salir", {}, true},
        {"the shortcut's parameters, Salir", "salir", {atajo}, true},
        {"the shortcut's parameters, close box", "cierre", {atajo}, true},
        {"a launcher's parameters with the password, Salir", "salir",
         {"@server=SQLITE; @dbname=cierrecaja.db; @usuario=CAJERO1; @Password=caja1; @Caja=1;"}, true},
        // The database it names is not there: the start says so and ends.
        {"a failed start", "salir", {ParametrosAccesoDirecto("SQLITE", "no_esta.db", "CAJERO1", CodigoAccesoSuite())},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Fin fin = Correr(datos, c.comoTermina, c.parametros);
        EXPECT_EQ(fin.estado, QProcess::NormalExit) << fin.salida.toStdString();
        // A start that gives up tells whoever started the program.
        EXPECT_EQ(fin.codigo, c.llegaALaConsola ? 0 : 1) << fin.salida.toStdString();
        EXPECT_EQ(fin.salida.contains(QStringLiteral("consola: ") + c.comoTermina), c.llegaALaConsola)
            << fin.salida.toStdString();
        if (!c.llegaALaConsola) EXPECT_TRUE(fin.salida.contains("no_esta.db")) << fin.salida.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(datos).filePath("cierrecaja.db")));
}

// "Salir" with a sale's voucher window, a receipt's viewer and the send
// window open on their pages: every page (the console's too) goes while the
// browser's profile and the application are still there, so no page is
// drawing on the engine's threads while those go, and the process ends
// cleanly.
TEST(Programa, SalirWithViewersOpenEndsEveryPageBeforeTheBrowserAndTheApplication) {
    QTemporaryDir carpeta;
    const Fin fin = Correr(carpeta.filePath("datos"), "visores", {});
    const std::string salida = fin.salida.toStdString();
    EXPECT_EQ(fin.estado, QProcess::NormalExit) << salida;
    EXPECT_EQ(fin.codigo, 0) << salida;
    ASSERT_TRUE(fin.salida.contains("consola: visores")) << salida;
    // The engine's own warning of a profile released under a live page.
    EXPECT_FALSE(fin.salida.contains("still not deleted")) << salida;

    const QStringList lineas = fin.salida.split(QLatin1Char('\n'));
    auto posicion = [&](const QString& linea) { return lineas.indexOf(linea); };
    QStringList abiertas;
    for (const QString& l : lineas)
        if (l.startsWith("paginas: ")) abiertas = l.mid(9).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    abiertas.sort();
    EXPECT_EQ(abiertas, (QStringList{"FrmConsCpteVtasDetalle", "FrmControlDiferenciasRECIBODetalle", "FrmDetalleCaja",
                                     "FrmEnviar"}))
        << salida;

    const int finAplicacion = posicion("aplicacion: fin");
    const int perfil = posicion("perfil destruido");
    ASSERT_GE(finAplicacion, 0) << salida;
    ASSERT_GE(perfil, 0) << salida;
    EXPECT_LT(finAplicacion, perfil) << salida;
    for (const QString& ventana : std::as_const(abiertas)) {
        SCOPED_TRACE(ventana.toStdString());
        const int pagina = posicion("pagina destruida: " + ventana);
        ASSERT_GE(pagina, 0) << salida;
        EXPECT_LT(pagina, finAplicacion) << salida;
        EXPECT_LT(pagina, perfil) << salida;
    }
}
