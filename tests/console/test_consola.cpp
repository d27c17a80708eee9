#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "ArchivoIniSuite.h"
#include "BarraEstado.h"
#include "BaseTemporal.h"
#include "BaseTomada.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "FinPrograma.h"
#include "FrmCierreUnif.h"
#include "FrmDetalleCaja.h"
#include "ModBases.h"
#include "ModConexionesRemotas.h"
#include "ModConfiguracion.h"
#include "ModInicio.h"
#include "ModSentencias.h"
#include "ProgramadorInmediato.h"
#include "Rutas.h"
#include "TiempoDePrueba.h"
#include "clsBuscador.h"
#include "clsFunciones.h"

namespace {

void reiniciarModulos() {
    ReiniciarEstado();
    gCacheCfg() = CacheConfiguracion{};
    gCacheCfgCargada() = false;
    ProgramasConCacheCfg().clear();
    gCamposSQL().clear();
}

void fijarClave(BaseTemporal& base, const QString& clave, const QString& valor) {
    QSqlQuery q(base.cn().BaseDatos());
    q.prepare("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (?, 'DATOS', ?)");
    q.addBindValue(clave);
    q.addBindValue(valor);
    ASSERT_TRUE(q.exec());
}

// A run-time state on a scratch copy of the demo database, with the files
// of the start-up (suite INI, BASES.TXT) in a folder of the test's own.
class Consola : public ::testing::Test {
protected:
    void SetUp() override {
        reiniciarModulos();
        EstablecerArchivoIniSuite(carpeta.filePath("vxcfg00.ini"));
        EstablecerArchivoBases(carpeta.filePath("BASES.TXT"));
        EstablecerGrabaConsultasPorDefecto([] {});
        clsBuscador::setArchivoConsultas({});
    }
    void TearDown() override {
        EstablecerLineaComando(std::nullopt);
        EstablecerGrabaConsultasPorDefecto(nullptr);
        EstablecerArchivoBases({});
        EstablecerArchivoIniSuite({});
        EstablecerOrigenContextoEstilo({});
        clsBuscador::setArchivoConsultas({});
        clsFunciones::EstablecerUsuario({});
        reiniciarModulos();
    }
    void abrirPrincipal() {
        gConexion().ServidorConexion = "SQLITE";
        gConexion().BaseConexion = demo.ruta();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
    }

    QTemporaryDir carpeta;
    BaseTemporal demo{true};
};

TEST_F(Consola, SeeAllCashBoxesComesFromTheUsersSetting) {
    fijarClave(demo, "VERTODASCAJAS_ANA", "si");
    fijarClave(demo, "VERTODASCAJAS_LUIS", "NO");
    fijarClave(demo, "VERTODASCAJAS_RAUL", " SI ");
    abrirPrincipal();
    struct Caso {
        const char* usuario;
        bool ver;
    };
    const Caso casos[] = {{"ANA", true}, {" ana ", true}, {"RAUL", true}, {"LUIS", false}, {"PEDRO", false}};
    for (const Caso& c : casos) {
        Estado().gUsuario = c.usuario;
        FrmDetalleCaja consola;
        consola.Cargar();
        EXPECT_EQ(consola.VerTodasCajas, c.ver) << c.usuario;
    }
}

TEST_F(Consola, ClosingTheWindowSavesItsState) {
    abrirPrincipal();
    clsFunciones::EstablecerUsuario("PRUEBA_ESTADO");
    {
        FrmDetalleCaja consola;
        consola.Cargar();
        consola.show();
        consola.move(40, 50);
        consola.close();
    }
    FrmDetalleCaja otra;
    EXPECT_TRUE(clsFunciones::RestaurarEstadoFormulario(&otra, QString()));
}

// The start-up window with the console of the program on the demo data: the
// only registered database opens by itself, the console shows on it, and
// closing its window brings the start-up window back or ends the program.
class InicioConConsola : public Consola {
protected:
    void SetUp() override {
        Consola::SetUp();
        ErrorInfo error;
        ASSERT_TRUE(AgregaBase(NombreConexion(demo.ruta(), "SQLITE"), demo.ruta(), demo.ruta(), demo.ruta(), "SQLITE",
                               {}, false, &error));
        EstablecerLineaComando("@server=SQLITE; @dbname=" + demo.ruta() + "; @usuario=ADMIN; @Password=admin; @Caja=1;");
    }
    // Closes the console as soon as it shows, noting what it showed.
    void cerrarConsolaAlAbrir() { qApp->installEventFilter(&m_cierre); }
    void TearDown() override {
        qApp->removeEventFilter(&m_cierre);
        Consola::TearDown();
    }
    class CierreAlMostrar : public QObject {
    public:
        explicit CierreAlMostrar(InicioConConsola* prueba) : m_prueba(prueba) {}
        bool eventFilter(QObject* objeto, QEvent* evento) override {
            auto* consola = qobject_cast<FrmDetalleCaja*>(objeto);
            if (consola && evento->type() == QEvent::Show) {
                ++m_prueba->consolasMostradas;
                m_prueba->paginaEnConsola = consola->PaginaMostrada;
                m_prueba->fechaEnConsola = consola->TxtFields(0)->text();
                m_prueba->cajasEnConsola = consola->CmbUsuarios->count();
                m_prueba->baseEnConsola = PanelBarraEstado(consola->sbStatusBar, "BASEDEDATOS")->text();
                m_prueba->inicioVisible = m_prueba->inicio && m_prueba->inicio->isVisible();
                // Closed from its own event loop, as the user would.
                QMetaObject::invokeMethod(consola, &QWidget::close, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        InicioConConsola* m_prueba;
    };
    QString baseEnConsola;
    // What the console showed as it opened.
    int consolasMostradas = 0;
    QString paginaEnConsola, fechaEnConsola;
    int cajasEnConsola = 0;
    bool inicioVisible = true;
    FrmCierreUnif* inicio = nullptr;
    CierreAlMostrar m_cierre{this};
};

TEST_F(InicioConConsola, ClosingTheConsoleWithSeeAllReturns) {
    fijarClave(demo, "VERTODASCAJAS_ADMIN", "SI");
    GuionDialogos guion;
    CapturaFin fin;
    FrmCierreUnif ventana(CrearConsolaDetalleCaja);
    inicio = &ventana;
    cerrarConsolaAlAbrir();
    ventana.Cargar();

    EXPECT_EQ(fin.veces, 0);
    EXPECT_EQ(baseEnConsola, "Db: " + demo.ruta());
    EXPECT_FALSE(inicioVisible);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();
}

TEST_F(InicioConConsola, ClosingTheConsoleWithoutSeeAllEnds) {
    GuionDialogos guion;
    CapturaFin fin;
    FrmCierreUnif ventana(CrearConsolaDetalleCaja);
    inicio = &ventana;
    cerrarConsolaAlAbrir();
    EXPECT_THROW(ventana.Cargar(), FinDelPrograma);
    EXPECT_EQ(fin.veces, 1);
    EXPECT_EQ(baseEnConsola, "Db: " + demo.ruta());
    EXPECT_FALSE(ventana.isVisible());
}

// The prompts on the test's own time; the console load's question (the one
// that offers "Reintentar" and "Cancelar") is answered with `respuestaCarga`,
// `alPreguntar` run first.
class GuionDeLaCarga : public prueba::DialogosConHora {
public:
    using DialogosConHora::DialogosConHora;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        const int respuesta = DialogosConHora::MsgBox(texto, estilo, titulo);
        if (vb::botonesDe(estilo) != vb::vbRetryCancel) return respuesta;
        if (alPreguntar) alPreguntar();
        return respuestaCarga;
    }
    std::function<void()> alPreguntar;
    int respuestaCarga = vb::vbCancel;
};

// The start, with another program taking the database just as the console
// loads (past the sign-on): one wait, one message naming the load, and no
// console shown until its load is whole.
class InicioConBaseTomada : public InicioConConsola {
protected:
    void arrancar(bool reintentar) {
        fijarClave(demo, "VERTODASCAJAS_ADMIN", "SI");
        const QString escritos = QStringLiteral("SELECT (SELECT count(*) FROM V_MV_CIERRECAJA) || '|' || "
                                                "(SELECT count(*) FROM V_MV_COMANDACAB)");
        const QString antes = demo.valor(escritos).toString();
        prueba::TiempoDePrueba<GuionDeLaCarga> tiempo;
        const prueba::ProgramadorInmediato avisos;
        CapturaFin fin;
        std::optional<prueba::BaseTomada> otro;
        int esperasAlPreguntar = -1;
        qint64 alPreguntar = -1;
        tiempo.guion.respuestaCarga = reintentar ? vb::vbRetry : vb::vbCancel;
        tiempo.guion.alPreguntar = [&] {
            esperasAlPreguntar = tiempo.esperas();
            alPreguntar = tiempo.ahora;
            EXPECT_EQ(consolasMostradas, 0);
            if (reintentar && otro) otro->Soltar();
        };
        FrmCierreUnif ventana([&] {
            otro.emplace(demo.ruta());
            EXPECT_TRUE(otro->tomada);
            return CrearConsolaDetalleCaja();
        });
        inicio = &ventana;
        cerrarConsolaAlAbrir();
        std::optional<int> codigo;
        if (reintentar) {
            ventana.Cargar();
        } else {
            try {
                ventana.Cargar();
            } catch (const FinDelPrograma& f) {
                codigo = f.codigo;
            }
            // What the program's end then runs, the database still held.
            QuitarFilasDeLaCopia();
        }
        const qint64 alTerminar = tiempo.ahora;
        otro.reset();
        inicio = nullptr;

        // One wait, of the configured time, before the question; none after
        // it.
        EXPECT_EQ(esperasAlPreguntar, 1);
        EXPECT_EQ(tiempo.esperas(), 1);
        EXPECT_GE(alPreguntar, EsperaConfigurada() * 1000);
        EXPECT_LT(alPreguntar, 2 * EsperaConfigurada() * 1000);
        if (!reintentar) EXPECT_EQ(alTerminar, alPreguntar);
        const QList<DialogosGuion::Mensaje> dichas = tiempo.cajas();
        ASSERT_EQ(dichas.size(), 1) << prueba::TextosDe(dichas).toStdString();
        EXPECT_EQ(dichas.first().titulo, QStringLiteral("Carga del Detalle de Caja"));
        EXPECT_EQ(dichas.first().botones(), int(vb::vbRetryCancel));
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("\"Carga del Detalle de Caja\" se detuvo")))
            << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("No se grabó nada.")))
            << dichas.first().texto.toStdString();
        EXPECT_EQ(fin.veces, reintentar ? 0 : 1);
        if (reintentar) {
            EXPECT_EQ(consolasMostradas, 1);
            EXPECT_FALSE(paginaEnConsola.isEmpty());
            EXPECT_FALSE(fechaEnConsola.isEmpty());
            EXPECT_GT(cajasEnConsola, 0);
            EXPECT_TRUE(ventana.isVisible());
        } else {
            EXPECT_EQ(consolasMostradas, 0);
            EXPECT_EQ(demo.valor(escritos).toString(), antes);
            // A start that never showed the console says so to whoever started it.
            ASSERT_TRUE(codigo.has_value());
            EXPECT_EQ(*codigo, kFinSinIniciar);
        }
    }
};

// "Reintentar", once the other program let go, shows the whole console: its
// day, its box list and its report; closed, the start-up window is back.
TEST_F(InicioConBaseTomada, RetryingTheLoadOnceLetGoShowsTheWholeConsole) { arrancar(true); }

// "Cancelar" shows no console, writes nothing and ends the program at once,
// with the status of a start that did not start; the program's end waits no
// more for the database still held.
TEST_F(InicioConBaseTomada, CancellingTheLoadShowsNoConsoleAndEndsTheProgram) { arrancar(false); }

}  // namespace
