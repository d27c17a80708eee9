// A database file another program holds, met by any statement after the
// start (a read, a write in a held transaction, a window's own shorter wait):
// a notice on top says so after two seconds, naming the file, the statement
// goes on as soon as the file is let go, and gives up at the connection's
// configured wait with the lock message, never later. Time runs on a clock
// of the test's own: the pauses between two looks at the lock move it on,
// and the other program (python3) lets go when the test tells it to.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "BaseTomada.h"
#include "DialectoSQL.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "TiempoDePrueba.h"
#include "clsConexionBD.h"

namespace {

using prueba::DialogosConHora;

class EsperaBloqueoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(archivo.abierta) << cn.UltimoError().descripcion.toStdString();
        // The other program lets go once the clock reaches the time set.
        tiempo.alPausar = [this] {
            if (otro && soltarEn >= 0 && ahora >= soltarEn) otro->Soltar();
        };
    }

    static constexpr int kEsperaS = 6;
    qint64 soltarEn = -1;  // never
    prueba::BaseTomada* otro = nullptr;
    prueba::TiempoDePrueba<> tiempo;
    qint64& ahora = tiempo.ahora;
    DialogosConHora& guion = tiempo.guion;
    prueba::ArchivoConEspera archivo{kEsperaS};
    const QString& ruta = archivo.ruta;
    clsConexionBD& cn = archivo.cn;
};

}  // namespace

TEST_F(EsperaBloqueoTest, AHeldFileIsSaidAfterTwoSecondsAndGivenUpAtTheConfiguredWait) {
    struct Caso {
        const char* nombre;
        qint64 soltarEn;       // -1: never
        qint64 esperaMs;       // the wait the statement has
        std::function<bool(clsConexionBD&)> sentencia;
    };
    const auto leer = [](clsConexionBD& c) {
        clsRecordset rs;
        return c.AbrirRecordset(QStringLiteral("SELECT X FROM T WHERE ID = 1"), rs) && rs.Campo(0).toInt() == 10;
    };
    const auto escribirEnTransaccion = [](clsConexionBD& c) {
        clsConexionBD::Transaccion tx(c);
        return c.EjecutarSQL(QStringLiteral("UPDATE T SET X = X + 1 WHERE ID = 1")) && tx.Confirmar();
    };
    const Caso casos[] = {
        {"a read, never let go", -1, kEsperaS * 1000, leer},
        {"a read, let go at 3 s", 3000, kEsperaS * 1000, leer},
        {"a write in a held transaction, never let go", -1, kEsperaS * 1000, escribirEnTransaccion},
        {"a write in a held transaction, let go at 5 s", 5000, kEsperaS * 1000, escribirEnTransaccion},
        // The engine's own statement for the wait does not take the program's
        // handler away.
        {"after the command time-out is set again, never let go", -1, 4000,
         [&](clsConexionBD& c) { return c.FijarCommandTimeout(4) && leer(c); }},
        // A window that writes on a person's command waits less, without a
        // word under two seconds; its wait gone, the connection's is back.
        {"a window's shorter wait, never let go", -1, 1500,
         [&](clsConexionBD& c) {
             const EsperaBloqueo espera(c, 1500);
             return leer(c);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cn.FijarCommandTimeout(kEsperaS);
        guion.mensajes.clear();
        guion.horas.clear();
        ahora = 0;
        soltarEn = c.soltarEn;
        prueba::BaseTomada elOtro(ruta);
        ASSERT_TRUE(elOtro.tomada);
        otro = &elOtro;
        const bool ok = c.sentencia(cn);
        otro = nullptr;
        const ErrorInfo error = cn.UltimoError();
        // The notice goes once the windows run again.
        QCoreApplication::processEvents();
        EXPECT_FALSE(guion.avisoVisible);

        if (c.esperaMs >= kAvisoTrasMs) {
            // Said after two seconds, before the wait is half over again,
            // naming the file and who holds it.
            ASSERT_EQ(guion.horas.size(), 1);
            EXPECT_GE(guion.horas.first(), kAvisoTrasMs);
            EXPECT_LT(guion.horas.first(), kAvisoTrasMs + c.esperaMs / 2);
            const QString aviso = guion.mensajes.first().texto;
            EXPECT_TRUE(aviso.contains("Otro programa tiene en uso la base de datos \"" + QDir::toNativeSeparators(ruta) +
                                       "\""))
                << aviso.toStdString();
            EXPECT_TRUE(aviso.contains(QStringLiteral("hasta %1 segundos").arg(c.esperaMs / 1000)))
                << aviso.toStdString();
        } else {
            EXPECT_TRUE(guion.horas.isEmpty());
        }
        if (c.soltarEn >= 0) {
            // Went on at once once let go.
            EXPECT_TRUE(ok) << error.descripcion.toStdString();
            EXPECT_GE(ahora, c.soltarEn);
            EXPECT_LT(ahora, c.soltarEn + c.esperaMs / 4);
            continue;
        }
        // Given up at the configured wait, with the lock message.
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.numero, 1222);
        EXPECT_EQ(error.descripcion, DialectoSQL::TextoEsperaBloqueo());
        EXPECT_GE(ahora, c.esperaMs);
        EXPECT_LT(ahora, c.esperaMs + c.esperaMs / 4);
        EXPECT_EQ(cn.NivelTransaccion(), 0);
    }
    // The window's wait gone, the connection's own is back.
    cn.FijarCommandTimeout(kEsperaS);
    { const EsperaBloqueo espera(cn, 1500); }
    ahora = 0;
    soltarEn = -1;
    prueba::BaseTomada elOtro(ruta);
    ASSERT_TRUE(elOtro.tomada);
    clsRecordset rs;
    EXPECT_FALSE(cn.AbrirRecordset(QStringLiteral("SELECT X FROM T"), rs));
    EXPECT_GE(ahora, kEsperaS * 1000);
    EXPECT_LT(ahora, kEsperaS * 1250);
}
