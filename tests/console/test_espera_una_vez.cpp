// The console's commands on a database another program holds past the wait:
// each one waits once (the configured wait, said after two seconds), stops at
// its first read that failed, says the lock and the command in one message,
// opens no window and writes nothing, whatever the cashier answers to a
// settings box ("Omitir"). In the movement window, a lookup that failed is
// said as the lock, never as a value typed wrong. Time runs on a clock of the
// test's own; the other program (python3) lets go when the test says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "../cashbox/DiaDemoPrueba.h"
#include "BaseTomada.h"
#include "ComandosCaja.h"
#include "ConsolaDemo.h"
#include "DialectoSQL.h"
#include "EsperaBloqueo.h"
#include "FrmSalidaCaja.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ProgramadorInmediato.h"
#include "TiempoDePrueba.h"

namespace {

using prueba::ConsolaDemo;

class GuionOmitir : public prueba::DialogosConHora {
public:
    using DialogosConHora::DialogosConHora;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        const int respuesta = DialogosConHora::MsgBox(texto, estilo, titulo);
        return vb::respuestasDe(estilo).contains(vb::vbIgnore) ? int(vb::vbIgnore) : respuesta;
    }
};

class EsperaUnaVez : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(21, 0)); });
    }
    void TearDown() override {
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }

    // What a command may write, as it stands: compared before and after.
    QStringList escrito() {
        QStringList r;
        for (const char* sql :
             {"SELECT count(*) || '|' || group_concat(coalesce(FechaCierre, '~') || coalesce(Usuario, '~'), ';') "
              "FROM V_MV_CIERRECAJA",
              "SELECT count(*) || '|' || group_concat(coalesce(CERRADA, '~'), ';') FROM V_MV_COMANDACAB",
              "SELECT count(*) FROM V_MV_CIERRECAJA02", "SELECT count(*) FROM MV_ASIENTOS",
              "SELECT count(*) FROM TA_CONFIG_FORM"})
            r << valor(QString::fromLatin1(sql)).toString();
        return r;
    }
    QList<DialogosGuion::Mensaje> cajas() const { return tiempo.cajas(); }
    int esperas() const { return tiempo.esperas(); }
    static QString textos(const QList<DialogosGuion::Mensaje>& m) { return prueba::TextosDe(m); }

    prueba::TiempoDePrueba<GuionOmitir> tiempo;
    qint64& ahora = tiempo.ahora;
    GuionOmitir& guion = tiempo.guion;
    prueba::ProgramadorInmediato programador;
};

}  // namespace

TEST_F(EsperaUnaVez, EachCommandUnderALockHeldPastTheWaitWaitsOnceSaysItOnceAndWritesNothing) {
    struct Caso {
        const char* nombre;  // the command as the console names it
        bool rango;
        bool ajustesEnMemoria;  // the settings served without a read (the console's cache)
        std::function<void(ComandosCaja&)> correr;
    };
    const auto cierreX = [](ComandosCaja& c) { c.CierreX(); };
    const auto cierreDiario = [](ComandosCaja& c) { c.CierreDiario(); };
    const auto ajuste = [](ComandosCaja& c) { c.AjusteCaja(); };
    const Caso casos[] = {
        {"Cierre X", false, false, cierreX},
        {"Cierre X", false, true, cierreX},
        {"Cierre Diario", false, false, cierreDiario},
        {"Cierre Diario", true, false, cierreDiario},
        {"Cierre Diario", true, true, cierreDiario},
        {"Ajuste de Caja", false, false, ajuste},
    };
    const qint64 espera = gConexion().EsperaBloqueoMs();
    const QStringList programas = ProgramasConCacheCfg();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + (c.rango ? " en rango" : "") + (c.ajustesEnMemoria ? ", ajustes en memoria" : ""));
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
        ProgramasConCacheCfg() = programas;
        if (c.ajustesEnMemoria) {
            ProgramasConCacheCfg() = {NombreEjecutable().toUpper()};
            CfgCachePrecargarConfiguracion(true);
        }
        const QStringList antes = escrito();
        ConsolaDemo consola;
        consola.rango = c.rango;
        ComandosCaja comandos(consola);
        int ventanas = 0;
        FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja&) { ++ventanas; });
        guion.mensajes.clear();
        ahora = 0;
        {
            prueba::BaseTomada otro(base->ruta());
            ASSERT_TRUE(otro.tomada);
            c.correr(comandos);
        }
        QCoreApplication::processEvents();
        const QList<DialogosGuion::Mensaje> dichas = cajas();
        // One wait, said once after two seconds, given up at the wait.
        EXPECT_EQ(esperas(), 1) << textos(guion.mensajes).toStdString();
        EXPECT_GE(ahora, espera);
        EXPECT_LT(ahora, 2 * espera);
        // One message: the lock and the command.
        ASSERT_EQ(dichas.size(), 1) << textos(dichas).toStdString();
        EXPECT_EQ(dichas.first().titulo, QString::fromLatin1(c.nombre));
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("\"%1\" se detuvo").arg(QLatin1String(c.nombre))))
            << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("No se grabó nada."))) << dichas.first().texto.toStdString();
        // No window, nothing printed, mailed or rebuilt, nothing written.
        EXPECT_EQ(ventanas, 0);
        EXPECT_TRUE(consola.llamadas.isEmpty()) << consola.llamadas.join(',').toStdString();
        EXPECT_EQ(escrito(), antes);
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        EXPECT_FALSE(ComandoDetenido(gConexion()));
    }
    ProgramasConCacheCfg() = programas;
    gCacheCfg() = CacheConfiguracion{};
    gCacheCfgCargada() = false;
}

// F2 in "Movimientos de Caja" while another program holds the database: the
// voucher type's lookup fails, and that is said as the lock ("Guardar" could
// not go on), never "El TC ingresado no es válido"; nothing is written. Let
// go, the same F2 saves the movement.
TEST_F(EsperaUnaVez, F2OnAHeldDatabaseSaysTheLockNotAnInvalidTypeAndSavesOnceLetGo) {
    ConsolaDemo consola;
    ComandosCaja comandos(consola);
    const QStringList antes = escrito();
    QList<DialogosGuion::Mensaje> bajoBloqueo;
    qint64 esperado = 0;
    int avisos = 0;
    QString numero;
    FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja& v) {
        SalidaCaja& s = v.Logica();
        v.show();
        QApplication::setActiveWindow(&v);
        auto* importe = qobject_cast<QLineEdit*>(s.Campo("Importe"));
        importe->setFocus();
        importe->selectAll();
        QTest::keyClicks(importe, "150");
        guion.mensajes.clear();
        ahora = 0;
        {
            prueba::BaseTomada otro(base->ruta());
            ASSERT_TRUE(otro.tomada);
            QTest::keyClick(importe, Qt::Key_F2);
            esperado = ahora;
        }
        QCoreApplication::processEvents();
        bajoBloqueo = cajas();
        avisos = esperas();
        guion.mensajes.clear();
        numero = SalidaCaja::Texto(s.Campo("NUMERO"));
        QTest::keyClick(importe, Qt::Key_F2);
        QTest::keyClick(importe, Qt::Key_Escape);
        v.hide();
    });
    comandos.AjusteCaja();
    const qint64 espera = gConexion().EsperaBloqueoMs();
    EXPECT_EQ(avisos, 1);
    EXPECT_GE(esperado, espera);
    EXPECT_LT(esperado, 2 * espera);
    ASSERT_EQ(bajoBloqueo.size(), 1) << textos(bajoBloqueo).toStdString();
    const QString texto = bajoBloqueo.first().texto;
    EXPECT_TRUE(texto.contains(QStringLiteral("\"Guardar\" se detuvo"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(DialectoSQL::TextoEsperaBloqueo())) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("no es válido"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("incorrecta"))) << texto.toStdString();
    // Let go: the same F2 saved the movement, without a word.
    EXPECT_TRUE(cajas().isEmpty()) << textos(cajas()).toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'CC' AND NUMERO = '" + numero + "'").toInt(), 2);
    EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS").toInt(), antes[3].toInt() + 2);
}

// The lookups the movement window checks its boxes with, when they fail: the
// reason is said, never "no es válido" / "incorrecta".
TEST_F(EsperaUnaVez, ABoxCheckWhoseLookupFailedSaysTheReasonNotAWrongValue) {
    struct Caso {
        const char* campo;
        const char* valor;
        const char* nunca;
    } casos[] = {
        {"TC", "CC", "El TC ingresado no es válido"},
        {"Cuenta", "1110101", "La cuenta ingresada es incorrecta."},
        {"CuentaContra", "511", "La cuenta ingresada no es válida"},
    };
    FrmSalidaCaja ventana;
    SalidaCaja& s = ventana.Logica();
    // A lookup that cannot be sent: the connection is closed under it.
    gConexion().Cerrar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        guion.mensajes.clear();
        QWidget* caja = s.Campo(c.campo);
        SalidaCaja::FijarTexto(caja, c.valor);
        s.CampoValida(caja);
        EXPECT_TRUE(s.HayError);
        const QList<DialogosGuion::Mensaje> dichas = cajas();
        ASSERT_EQ(dichas.size(), 1) << textos(dichas).toStdString();
        EXPECT_NE(dichas.first().texto, QString::fromUtf8(c.nunca));
        EXPECT_TRUE(dichas.first().texto.startsWith(QStringLiteral("No se pudo comprobar ")))
            << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("no está abierta"))) << dichas.first().texto.toStdString();
    }
}

// "Ajuste de Caja": a movement saved, then the window closed while another
// program holds the database. The close (the window's last values stored,
// the report rebuilt to show the movement) is one command: one wait, one
// message, and the report is not asked for. Let go, closing the window
// after a save rebuilds the report; closing it without one rebuilds nothing.
TEST_F(EsperaUnaVez, ClosingTheMovementWindowOnAHeldDatabaseSaysItOnceAndLetGoRebuildsTheReport) {
    ConsolaDemo consola;
    ComandosCaja comandos(consola);
    const QString movimientos = QStringLiteral("SELECT count(*) FROM MV_ASIENTOS");
    const int antes = valor(movimientos).toInt();
    std::optional<prueba::BaseTomada> otro;
    bool tomar = true;
    FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja& v) {
        SalidaCaja& s = v.Logica();
        v.show();
        QApplication::setActiveWindow(&v);
        auto* importe = qobject_cast<QLineEdit*>(s.Campo("Importe"));
        importe->setFocus();
        importe->selectAll();
        QTest::keyClicks(importe, "150");
        QTest::keyClick(importe, Qt::Key_F2);
        guion.mensajes.clear();
        ahora = 0;
        if (tomar) otro.emplace(base->ruta());
        v.hide();
    });
    comandos.AjusteCaja();
    ASSERT_TRUE(otro && otro->tomada);
    otro.reset();
    QCoreApplication::processEvents();
    const qint64 espera = gConexion().EsperaBloqueoMs();
    EXPECT_EQ(valor(movimientos).toInt(), antes + 2);
    EXPECT_EQ(esperas(), 1) << textos(guion.mensajes).toStdString();
    EXPECT_GE(ahora, espera);
    EXPECT_LT(ahora, 2 * espera);
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1) << textos(dichas).toStdString();
    EXPECT_EQ(dichas.first().titulo, QStringLiteral("Ajuste de Caja"));
    EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("\"Ajuste de Caja\" se detuvo"))) << dichas.first().texto.toStdString();
    EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
    EXPECT_TRUE(consola.llamadas.isEmpty()) << consola.llamadas.join(',').toStdString();
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    EXPECT_FALSE(ComandoDetenido(gConexion()));

    // Let go: the close after a save asks for the report, without a word.
    tomar = false;
    guion.mensajes.clear();
    comandos.AjusteCaja();
    EXPECT_EQ(valor(movimientos).toInt(), antes + 4);
    EXPECT_EQ(consola.llamadas, QStringList{QStringLiteral("Aceptar")});
    EXPECT_TRUE(cajas().isEmpty()) << textos(cajas()).toStdString();

    // Closed without a save: nothing to show again.
    consola.llamadas.clear();
    FrmSalidaCaja::EstablecerMostrador([](FrmSalidaCaja& v) { v.Logica(); });
    comandos.AjusteCaja();
    EXPECT_TRUE(consola.llamadas.isEmpty()) << consola.llamadas.join(',').toStdString();
    EXPECT_TRUE(cajas().isEmpty()) << textos(cajas()).toStdString();
}
