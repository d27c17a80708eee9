#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>

#include "BarraEstado.h"
#include "BaseTemporal.h"
#include "Reloj.h"
#include "TextosCortados.h"
#include "Twips.h"

namespace {

// A bar of the system's seven panels, `anchoPx` pixels wide, over a scratch
// database with the cash-box table (no demo rows: the test owns them).
class BarraEstado : public ::testing::Test {
protected:
    void SetUp() override {
        barra.setGeometry(0, 0, 800, 20);  // 12000 twips
        CrearPanelesBarraEstado(&barra);
        base.cn().ServidorConexion = "SQLITE";
        contexto.conexion = &base.cn();
        contexto.usuario = "CAJERO1";
        contexto.caja = &caja;
        contexto.version = "1.0.249";
    }
    QString texto(const char* clave) { return TextoPanelBarraEstado(PanelBarraEstado(&barra, clave)); }
    QString ayuda(const char* clave) { return PanelBarraEstado(&barra, clave)->toolTip(); }
    QList<int> anchos() {
        QList<int> a;
        for (QLabel* p : PanelesBarraEstado(&barra)) a << AnchoPanelTwips(p);
        return a;
    }

    BaseTemporal base{false};
    QStatusBar barra;
    QString caja = "5";
    ContextoBarraEstado contexto;
};

TEST_F(BarraEstado, FirstCallFillsEveryPanel) {
    base.valor("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   1', 'Caja principal')");
    CargarBarraEstado(&barra, "Listo", contexto);

    EXPECT_EQ(anchos(), (QList<int>{600, 1800, 1800, 1800, 1200, 1200, 3600}));
    EXPECT_EQ(PanelesBarraEstado(&barra)[1]->width(), 120);  // twips become pixels at the edge
    EXPECT_EQ(texto("VERSION"), "V.1.0.249");
    EXPECT_EQ(texto("SERVER"), "Srv: SQLITE");
    EXPECT_EQ(texto("BASEDEDATOS"), "Db: " + base.ruta());
    EXPECT_EQ(texto("USUARIO"), "Uid: CAJERO1");
    EXPECT_EQ(texto("MENSAJE"), "Listo");
    // Box 5 had no row: one is added, and the panel shows its description.
    EXPECT_EQ(texto("CAJA"), "5 CAJA 5");
    EXPECT_EQ(base.valor("SELECT Descripcion FROM V_TA_CAJAS WHERE IdCajas = '   5'").toString(), "CAJA 5");
    EXPECT_EQ(base.contar("V_TA_CAJAS"), 2);

    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"}) EXPECT_EQ(ayuda(clave), texto(clave)) << clave;
    EXPECT_TRUE(ayuda("VERSION").isEmpty());
    EXPECT_TRUE(ayuda("MENSAJE").isEmpty());
}

TEST_F(BarraEstado, ASecondCallOnlyChangesTheMessage) {
    CargarBarraEstado(&barra, QString(), contexto);
    barra.setGeometry(0, 0, 400, 20);
    contexto.usuario = "OTRO";
    caja = "7";
    CargarBarraEstado(&barra, "Procesando", contexto);
    EXPECT_EQ(texto("MENSAJE"), "Procesando");
    EXPECT_EQ(texto("USUARIO"), "Uid: CAJERO1");
    EXPECT_EQ(texto("CAJA"), "5 CAJA 5");
    EXPECT_EQ(anchos(), (QList<int>{600, 1800, 1800, 1800, 1200, 1200, 3600}));
    EXPECT_EQ(base.contar("V_TA_CAJAS", "IdCajas = '   7'"), 0);
}

TEST_F(BarraEstado, WidthsFollowTheWholeBar) {
    barra.setGeometry(0, 0, 2500, 20);  // 37500 twips: wider than 16 bits of twips
    CargarBarraEstado(&barra, QString(), contexto);
    EXPECT_EQ(anchos(), (QList<int>{1875, 5625, 5625, 5625, 3750, 3750, 11250}));
}

TEST_F(BarraEstado, UserCashBoxAndVersionRules) {
    struct Caso {
        QString usuario;
        QString caja;
        QString version;
        QString textoUsuario;
        QString textoCaja;
        QString cajaDespues;
        QString textoVersion;
    };
    const QList<Caso> casos = {
        // No user signed on: the database login.
        {"", "1", "2.3", "Uid: tienda", "1 Caja principal", "1", "V.2.3.0"},
        // An empty cash box becomes "1" for the caller too; the existing row
        // "   1" is found, nothing is added.
        {"ANA", "", "1.0.249", "Uid: ANA", "1 Caja principal", "1", "V.1.0.249"},
    };
    base.valor("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   1', 'Caja principal')");
    base.cn().UsuarioConexion = "tienda";
    for (const Caso& c : casos) {
        QStatusBar otra;
        otra.setGeometry(0, 0, 800, 20);
        CrearPanelesBarraEstado(&otra);
        contexto.usuario = c.usuario;
        caja = c.caja;
        contexto.version = c.version;
        CargarBarraEstado(&otra, QString(), contexto);
        EXPECT_EQ(PanelBarraEstado(&otra, "USUARIO")->text(), c.textoUsuario);
        EXPECT_EQ(PanelBarraEstado(&otra, "CAJA")->text(), c.textoCaja);
        EXPECT_EQ(caja, c.cajaDespues);
        EXPECT_EQ(PanelBarraEstado(&otra, "VERSION")->text(), c.textoVersion);
    }
    EXPECT_EQ(base.contar("V_TA_CAJAS"), 1);
}

TEST_F(BarraEstado, ACashBoxTextNeverChangesTheStatement) {
    caja = "9', 'x'); DROP TABLE V_TA_CAJAS; --";
    CargarBarraEstado(&barra, QString(), contexto);
    EXPECT_EQ(base.contar("V_TA_CAJAS"), 1);  // the table is still there, with the row added
    EXPECT_EQ(base.valor("SELECT Descripcion FROM V_TA_CAJAS").toString(), "CAJA " + caja);
    EXPECT_TRUE(texto("CAJA").startsWith(caja + " "));
}

TEST_F(BarraEstado, FailuresAreSkippedSilently) {
    base.cn().Cerrar();
    CargarBarraEstado(&barra, "m", contexto);
    EXPECT_EQ(texto("CAJA"), "5 ");  // no description without a database
    EXPECT_EQ(texto("SERVER"), "Srv: SQLITE");

    // A bar without "SERVER" is filled whole on every call.
    QStatusBar corta;
    corta.setGeometry(0, 0, 800, 20);
    AgregarPanelBarraEstado(&corta, "CAJA");
    AgregarPanelBarraEstado(&corta, "MENSAJE");
    caja = "3";
    CargarBarraEstado(&corta, "uno", contexto);
    caja = "4";
    CargarBarraEstado(&corta, "dos", contexto);
    EXPECT_EQ(PanelBarraEstado(&corta, "CAJA")->text(), "4 ");
    EXPECT_EQ(PanelBarraEstado(&corta, "MENSAJE")->text(), "dos");
    EXPECT_EQ(AnchoPanelTwips(PanelBarraEstado(&corta, "MENSAJE")), 1800);  // second position: 15 %

    CargarBarraEstado(nullptr, "x", contexto);  // nothing to fill, nothing fails
}

// A window fills its bar at load, before it has its size. Shown, every
// panel keeps its text whole inside the bar, widened past its share where
// the text needs it; a bar too narrow for every text shortens the longest in
// the middle and its tooltip keeps it whole.
TEST_F(BarraEstado, PanelsFollowTheShownBarAndTheirTextsFit) {
    base.valor("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   5', 'Caja principal del local')");
    // The panel shows the name the connection was given; a fixed one, so the
    // widths compared do not depend on the scratch folder's random name.
    base.cn().BaseConexion = "/tmp/cierrecaja-prueba/prueba.db";
    QMainWindow ventana;
    auto* propia = new QStatusBar;
    ventana.setStatusBar(propia);
    CrearPanelesBarraEstado(propia);
    CargarBarraEstado(propia, "Listo", contexto);
    const QString db = "Db: " + base.cn().BaseConexion;
    const struct {
        int ancho;
        bool dbEntera;
    } casos[] = {{780, true}, {1024, true}, {420, false}, {640, false}};
    ventana.show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        ventana.resize(c.ancho, 200);
        QCoreApplication::processEvents();
        ASSERT_EQ(propia->width(), c.ancho);
        EXPECT_EQ(prueba::TextosCortados(ventana).join(" / ").toStdString(), "");
        QLabel* panelBase = PanelBarraEstado(propia, "BASEDEDATOS");
        EXPECT_EQ(panelBase->toolTip(), db);
        EXPECT_EQ(TextoPanelBarraEstado(panelBase), db);
        if (c.dbEntera) {
            EXPECT_EQ(panelBase->text(), db);
            EXPECT_EQ(PanelBarraEstado(propia, "CAJA")->text(), "5 Caja principal del local");
            EXPECT_EQ(PanelBarraEstado(propia, "MENSAJE")->text(), "Listo");
        } else {
            EXPECT_NE(panelBase->text(), db);
            EXPECT_TRUE(panelBase->text().contains(QChar(0x2026))) << panelBase->text().toStdString();
        }
        EXPECT_EQ(AnchoPanelTwips(PanelBarraEstado(propia, "SERVER")), std::lround(c.ancho * 15 * 0.15));
    }
    // A message set later widens its panel to itself.
    ventana.resize(1024, 200);
    QCoreApplication::processEvents();
    CargarBarraEstado(propia, "Procesando los comprobantes del día", contexto);
    QCoreApplication::processEvents();
    EXPECT_EQ(prueba::TextosCortados(ventana).join(" / ").toStdString(), "");
    EXPECT_EQ(PanelBarraEstado(propia, "MENSAJE")->text(), "Procesando los comprobantes del día");
}

TEST(PanelFecha, ShowsTheDate) {
    RelojFijo reloj(QDateTime(QDate(2026, 12, 12), QTime(23, 59)));
    QStatusBar barra;
    CrearPanelesBarraEstado(&barra);
    const QList<QLabel*> paneles = PanelesBarraEstado(&barra);
    ASSERT_EQ(paneles.size(), 7);
    EXPECT_TRUE(paneles[5]->objectName().isEmpty());
    EXPECT_EQ(paneles[5]->text(), "12/12/2026");
    EXPECT_EQ(paneles[6]->objectName(), "MENSAJE");
}

// A hosted toolbar that takes the flat setting.
class BarraConEstilo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double StyleBar MEMBER estilo)
public:
    using QWidget::QWidget;
    double estilo = -1;
};

TEST(AsignaIconoFormulario, KeepsAnOwnIconAndOffersTheFlatSetting) {
    QWidget ventana;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    const QIcon propio(pixmap);
    ventana.setWindowIcon(propio);
    auto* barra = new BarraConEstilo(&ventana);
    barra->setObjectName("UtilVur1");
    auto* otra = new QWidget(&ventana);
    otra->setObjectName("TBarRep1");

    AsignaIconoFormulario(&ventana, 1);
    EXPECT_EQ(ventana.windowIcon().cacheKey(), propio.cacheKey());  // no suite icon here: its own stays
    EXPECT_EQ(barra->estilo, 1.0);
    EXPECT_FALSE(otra->property("StyleBar").isValid());  // no such property: nothing is added
}

}  // namespace

#include "test_barra_estado.moc"
