// A command a person started meets a database another program holds: it
// waits once, the configured wait; every later statement of the same command
// fails at once with the same lock and writes nothing; what the command would
// still show is not shown, and it ends with one message that names the lock
// and the command. Outside a command, and once the command is over, the
// connection waits and works as ever. Time runs on a clock of the test's own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <optional>

#include "BaseTomada.h"
#include "DialectoSQL.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "TiempoDePrueba.h"
#include "clsConexionBD.h"

namespace {

class ComandoBDTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(archivo.abierta) << cn.UltimoError().descripcion.toStdString(); }

    bool leer() { return valorX() == 10; }
    int valorX() { return archivo.valorX(); }
    QList<DialogosGuion::Mensaje> cajas() const { return tiempo.cajas(); }
    int esperas() const { return tiempo.esperas(); }

    static constexpr int kEsperaS = 6;
    static constexpr qint64 kEsperaMs = kEsperaS * 1000;
    prueba::TiempoDePrueba<> tiempo;
    qint64& ahora = tiempo.ahora;
    prueba::DialogosConHora& guion = tiempo.guion;
    prueba::ArchivoConEspera archivo{kEsperaS};
    const QString& ruta = archivo.ruta;
    clsConexionBD& cn = archivo.cn;
};

}  // namespace

TEST_F(ComandoBDTest, AHeldDatabaseStopsTheCommandAfterOneWaitAndIsSaidOnceNamingIt) {
    int respuestaPregunta = -1;
    bool escrito = true;
    {
        prueba::BaseTomada otro(ruta);
        ASSERT_TRUE(otro.tomada);
        {
            const ComandoBD comando(cn, QStringLiteral("Cierre X"));
            // The first read waits the whole configured wait and gives up.
            EXPECT_FALSE(leer());
            EXPECT_EQ(cn.UltimoError().numero, 1222);
            EXPECT_TRUE(comando.Detenido());
            EXPECT_GE(ahora, kEsperaMs);
            EXPECT_LT(ahora, kEsperaMs + kEsperaMs / 4);
            const qint64 trasLaEspera = ahora;
            // Every later statement of the command fails at once, with the
            // same lock: a read, a lookup, a write in a transaction.
            EXPECT_FALSE(leer());
            EXPECT_EQ(cn.UltimoError().descripcion, DialectoSQL::TextoEsperaBloqueo());
            EXPECT_FALSE(cn.ExisteRegistro(QStringLiteral("T"), 1, QStringLiteral("ID"), nullptr, 3));
            EXPECT_EQ(cn.UltimoError().numero, 1222);
            {
                clsConexionBD::Transaccion tx(cn);
                escrito = cn.EjecutarSQL(QStringLiteral("UPDATE T SET X = 99 WHERE ID = 1")) && tx.Confirmar();
            }
            // A nested command joins it.
            {
                const ComandoBD dentro(cn, QStringLiteral("Imprimir"));
                EXPECT_TRUE(dentro.Detenido());
                EXPECT_FALSE(leer());
            }
            EXPECT_EQ(ahora, trasLaEspera);
            // What the command would still ask is not shown: its way out.
            respuestaPregunta = Dialogos().MsgBox(QStringLiteral("¿Desea realizar el cierre?"),
                                                  vb::vbYesNo | vb::vbQuestion, QStringLiteral("Atencion"));
            EXPECT_EQ(Dialogos().MsgBox(QStringLiteral("Ha ocurrido el Siguiente Error (1222)"),
                                        vb::vbAbortRetryIgnore, QStringLiteral("Cfg")),
                      vb::vbAbort);
            EXPECT_TRUE(cajas().isEmpty());
        }
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(respuestaPregunta, vb::vbNo);
    EXPECT_FALSE(escrito);
    EXPECT_EQ(esperas(), 1);
    // One message: the lock, the file and the command, and nothing written.
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1);
    const QString texto = dichas.first().texto;
    EXPECT_EQ(dichas.first().titulo, QStringLiteral("Cierre X"));
    EXPECT_TRUE(texto.contains(QStringLiteral("\"Cierre X\" se detuvo"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(ruta))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(DialectoSQL::TextoEsperaBloqueo())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("No se grabó nada."))) << texto.toStdString();
    EXPECT_EQ(cn.NivelTransaccion(), 0);
    // The command over and the file let go, the connection works again.
    EXPECT_FALSE(ComandoDetenido(cn));
    EXPECT_EQ(valorX(), 10);
}

TEST_F(ComandoBDTest, OutsideACommandOrAfterOneEveryStatementWaitsAsEver) {
    struct Caso {
        const char* nombre;
        bool enComandoTerminado;  // a command met the lock before, and ended
    };
    for (const Caso& c : {Caso{"no command", false}, Caso{"after a stopped command", true}}) {
        SCOPED_TRACE(c.nombre);
        guion.mensajes.clear();
        ahora = 0;
        prueba::BaseTomada otro(ruta);
        ASSERT_TRUE(otro.tomada);
        if (c.enComandoTerminado) {
            const ComandoBD comando(cn, QStringLiteral("Cierre Diario"));
            EXPECT_FALSE(leer());
        }
        ahora = 0;
        // Two reads, two waits: nothing is carried over.
        EXPECT_FALSE(leer());
        EXPECT_FALSE(leer());
        EXPECT_GE(ahora, 2 * kEsperaMs);
        EXPECT_FALSE(ComandoDetenido(cn));
        EXPECT_EQ(cajas().size(), c.enComandoTerminado ? 1 : 0);
    }
}

TEST_F(ComandoBDTest, ACommandThatWroteBeforeTheLockSaysWhatStayedWritten) {
    prueba::BaseTomada* otro = nullptr;
    {
        const ComandoBD comando(cn, QStringLiteral("Cierre X"));
        {
            clsConexionBD::Transaccion tx(cn);
            ASSERT_TRUE(cn.EjecutarSQL(QStringLiteral("UPDATE T SET X = 11 WHERE ID = 1")));
            ASSERT_TRUE(tx.Confirmar());
        }
        otro = new prueba::BaseTomada(ruta);
        ASSERT_TRUE(otro->tomada);
        EXPECT_FALSE(leer());
    }
    delete otro;
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1);
    EXPECT_FALSE(dichas.first().texto.contains(QStringLiteral("No se grabó nada."))) << dichas.first().texto.toStdString();
    EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("quedó grabado"))) << dichas.first().texto.toStdString();
    EXPECT_EQ(valorX(), 11);
}

// A command that can be run again at once (a window's load): stopped, its
// one message offers "Reintentar" and "Cancelar" and the answer comes back;
// not stopped, or nested in a command that speaks for it, it asks nothing.
TEST_F(ComandoBDTest, ACommandThatOffersARetryAsksItInItsOneMessageOnlyWhenStopped) {
    struct Caso {
        const char* nombre;
        bool tomada;    // another program holds the file
        bool anidado;   // inside another command, which speaks
        int respuesta;  // to the command's message
        bool reintentar;
    };
    const Caso casos[] = {
        {"stopped, Reintentar", true, false, vb::vbRetry, true},
        {"stopped, Cancelar", true, false, vb::vbCancel, false},
        {"free", false, false, vb::vbRetry, false},
        {"nested", true, true, vb::vbRetry, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion.mensajes.clear();
        guion.respuestas = {c.respuesta};
        bool reintentar = !c.reintentar;
        {
            std::optional<prueba::BaseTomada> otro;
            if (c.tomada) otro.emplace(ruta);
            std::optional<ComandoBD> fuera;
            if (c.anidado) fuera.emplace(cn, QStringLiteral("Cierre X"));
            {
                ComandoBD comando(cn, QStringLiteral("Carga"));
                comando.OfrecerReintento(&reintentar);
                EXPECT_EQ(leer(), !c.tomada);
            }
            // Nested, it leaves the word to the command around it.
            if (c.anidado) EXPECT_TRUE(cajas().isEmpty());
        }
        EXPECT_EQ(reintentar, c.reintentar);
        const QList<DialogosGuion::Mensaje> dichas = cajas();
        if (!c.tomada) {
            EXPECT_TRUE(dichas.isEmpty());
            continue;
        }
        ASSERT_EQ(dichas.size(), 1);
        EXPECT_EQ(dichas.first().titulo, QString::fromLatin1(c.anidado ? "Cierre X" : "Carga"));
        EXPECT_EQ(dichas.first().botones(), c.anidado ? int(vb::vbOKOnly) : int(vb::vbRetryCancel));
        EXPECT_EQ(dichas.first().icono(), int(vb::vbCritical));
        EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
        EXPECT_FALSE(ComandoDetenido(cn));
    }
}

// Closing a window after a command a held database stopped says nothing more
// on that connection; a connection that goes takes that with it: another one
// made later at the same address (as the allocator may well give it) speaks
// when its own close is stopped.
TEST_F(ComandoBDTest, ANewConnectionAtAGoneOnesAddressDoesNotInheritItsStop) {
    alignas(clsConexionBD) unsigned char lugar[sizeof(clsConexionBD)];
    const ErrorInfo bloqueo{1222, QStringLiteral("La base de datos está bloqueada"), QStringLiteral("prueba"), {}};
    const auto detenerCierre = [&](clsConexionBD& c) {
        const qsizetype antes = cajas().size();
        {
            const ComandoBD cierre(c, QStringLiteral("Ajuste de Caja"), ComandoBD::Sigue::CierreDeVentana);
            ComandoEnCurso::AnotarBloqueo(c, bloqueo);
        }
        return cajas().size() - antes;
    };
    auto* primera = new (lugar) clsConexionBD;
    {
        const ComandoBD orden(*primera, QStringLiteral("Guardar"));
        ComandoEnCurso::AnotarBloqueo(*primera, bloqueo);
    }
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_EQ(detenerCierre(*primera), 0);  // its first box already said it
    primera->~clsConexionBD();
    auto* segunda = new (lugar) clsConexionBD;
    EXPECT_EQ(detenerCierre(*segunda), 1);
    segunda->~clsConexionBD();
}
