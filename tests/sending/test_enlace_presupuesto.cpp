// The budget link in the send window's message and the budget's publication.
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QWebEngineView>

#include "EnlacePresupuesto.h"
#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "ServidorFTP.h"

namespace {

// Digits 1, 2, ... 9, 1, ... in turn.
std::function<int()> digitosEnOrden() {
    // The counter lives in the lambda, so each call of digitosEnOrden starts again at 1: n = 0
    // gives 1, n = 8 gives 9 and n = 9 gives 1 again. Zero never comes out.
    return [n = 0]() mutable { return 1 + (n++ % 9); };
}

// Sets up what the budget block depends on: a web host in the ini, the setting switched on and a
// predictable digit source, so that tests can spell out a whole link. The digit source and the
// voucher printer are set through global hooks, which TearDown clears so they don't reach other
// tests.
class EnlacePresupuestoTest : public prueba::EnvioBase {
protected:
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        escribirIni("[CierreCaja]\r\nHostWebPresupuestos=presupuestos.test\r\n");
        clave(QStringLiteral("GeneralinkPrespuesto"), QStringLiteral("si"));
        EstablecerAzarEnmascarar(digitosEnOrden());
    }
    void TearDown() override {
        EstablecerAzarEnmascarar(nullptr);
        FrmEnviar::EstablecerImpresorComprobante(nullptr);
        ventana.reset();
        prueba::EnvioBase::TearDown();
    }
    // The window is built on first use, so a test can change the ini or the settings first, and
    // resetting ventana gives the next call a new one.
    FrmEnviar& v() {
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    // The recipient leaves the "Para" box, as the user does.
    void salirDePara(const QString& para) {
        v().C().TxtFields[1]->setText(para);
        // sendEvent delivers the event before it returns, so the message is already renewed when
        // salirDePara ends, with no need for an event loop or real focus.
        QFocusEvent salida(QEvent::FocusOut);
        QApplication::sendEvent(v().C().TxtFields[1], &salida);
    }
    QString idMarta() {
        return base->valor(QStringLiteral("SELECT IdContacto FROM MA_CONTACTOS WHERE email = 'marta.suarez@demo.test'")).toString();
    }
    std::unique_ptr<FrmEnviar> ventana;
};

TEST_F(EnlacePresupuestoTest, LeavingTheRecipientRenewsTheBudgetBlockWithItsContact) {
    // The type is in lower case on purpose: it still counts as a budget.
    v().TC = QStringLiteral("pr");
    v().Cuenta = QStringLiteral("1130106");
    // The old block is everything from the opening tag to the closing one with its full stop. It
    // is cut out, A and B stay as lines of their own, and the new block goes at the end.
    v().setTextoMensaje(QStringLiteral("A<a href='x'> 'C' </a>.B"));
    salirDePara(QStringLiteral("marta.suarez@demo.test"));
    ASSERT_FALSE(idMarta().isEmpty());
    // Groups of three: the code's character in the middle, last, first place in turn.
    EXPECT_EQ(v().TextoMensaje(), QStringLiteral("A\r\nB\r\n<a href='https://presupuestos.test/ac/budget_file?id="
                                                 "112341356708911023465&ib=106&idc=") +
                                      idMarta() + QStringLiteral("'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>."))
        << v().TextoMensaje().toStdString();
}

TEST_F(EnlacePresupuestoTest, OnlyABudgetWithTheSettingOnAndAHostGetsTheBlock) {
    struct Caso {
        const char* nombre;
        QString tc, ajuste, ini, mensaje;
        bool cambia;
    };
    const QString host = QStringLiteral("[CierreCaja]\r\nHostWebPresupuestos=presupuestos.test\r\n");
    // Where cambia is false the message must stay exactly as it was, even if it already holds a
    // block. The host with a quote and a tag in it is refused whole, so none of it gets into the
    // link. In the last case the end mark comes before the start mark, so nothing is cut and the
    // new block is added after the old text.
    const QList<Caso> casos = {
        {"invoice", "FC", "SI", host, "A<a href='x'> 'C' </a>.B", false},
        {"setting off", "PR", "NO", host, "A", false},
        {"no web host", "PR", "SI", "[CierreCaja]\r\n", "A<a href='x'> 'C' </a>.B", false},
        {"host that is no host name", "PR", "SI", "[CierreCaja]\r\nHostWebPresupuestos=x.test/'><script>\r\n", "A", false},
        {"padded type", "PR  ", "SI", host, "A", true},
        {"end before start keeps the old block", "PR", "SI", host, "' </a>.<a href='x'>", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case gets a new window, so no message or recipient is left from the one before.
        ventana.reset();
        clave(QStringLiteral("GeneralinkPrespuesto"), caso.ajuste);
        escribirIni(caso.ini);
        v().TC = caso.tc;
        v().Cuenta = QStringLiteral("11");
        v().setTextoMensaje(caso.mensaje);
        salirDePara(QStringLiteral("nadie@x.test"));
        if (!caso.cambia) {
            EXPECT_EQ(v().TextoMensaje(), caso.mensaje);
        } else {
            EXPECT_TRUE(v().TextoMensaje().startsWith(caso.mensaje + QStringLiteral("\r\n<a href='https://presupuestos.test/")))
                << v().TextoMensaje().toStdString();
            // No contact is found for this recipient, so the link carries idc=0 rather than an
            // empty value.
            EXPECT_TRUE(v().TextoMensaje().endsWith(QStringLiteral("&ib=106&idc=0'> '") + kLeyendaPresupuesto +
                                                    QStringLiteral("' </a>.")));
        }
    }
}

TEST_F(EnlacePresupuestoTest, TheLinksValuesAreDisguisedTrimmedAndEncoded) {
    EstablecerAzarEnmascarar(nullptr);
    const QString a = EnmascararId(QStringLiteral("1130106")), b = EnmascararId(QStringLiteral("1130106"));
    // Seven groups, one per character of 1130106, with the real character in the middle, last and
    // first place in turn. The filler is any digit from 1 to 9. Both results are matched but not
    // compared, as random filler could in principle coincide.
    static const QRegularExpression grupos(QStringLiteral("^([1-9]1[1-9])([1-9][1-9]1)(3[1-9][1-9])([1-9]0[1-9])"
                                                          "([1-9][1-9]1)(0[1-9][1-9])([1-9]6[1-9])$"));
    EXPECT_TRUE(grupos.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(grupos.match(b).hasMatch()) << b.toStdString();
    EXPECT_TRUE(EnmascararId({}).isEmpty());

    // A fixed digit source again: A becomes 1A2 and & becomes 34&, whose & is then encoded as %26,
    // so it can't end the id parameter early. The spaces around 7 and 12 are trimmed.
    EstablecerAzarEnmascarar(digitosEnOrden());
    clave(QStringLiteral("DATABASE_ID_WEB"), QStringLiteral(" 7 "));
    EXPECT_EQ(LinkPresupuesto(QStringLiteral("A&"), QStringLiteral(" 12 ")),
              QStringLiteral("https://presupuestos.test/ac/budget_file?id=1A234%26&ib=7&idc=12"));
    // An empty account still gives a link, with an empty id.
    EXPECT_EQ(LinkPresupuesto({}, QStringLiteral("0")), QStringLiteral("https://presupuestos.test/ac/budget_file?id=&ib=7&idc=0"));
}

// The voucher printed to files, recorded once against the account, its block the whole message.
TEST_F(EnlacePresupuestoTest, ABudgetIsPrintedRecordedOnceAndBecomesTheMessage) {
    QList<int> formatos;
    // Stands in for the real print: it notes the format asked for and writes a file at the
    // requested path, which ObtenerLink needs to find there afterwards.
    FrmEnviar::EstablecerImpresorComprobante([&](const FrmEnviar::PedidoArchivoComprobante& p) {
        formatos.append(p.formato);
        prueba::EscribirArchivo(p.archivo, "comprobante " + p.TC.toUtf8());
        return ResultadoImpresion::Impreso;
    });
    v().pSilencioso = true;
    v().TC = QStringLiteral("PR");
    // The trailing space must not reach the file names or the record, which are checked below
    // without it.
    v().Cuenta = QStringLiteral("1130106 ");
    v().IdComprobante = QStringLiteral("PR00010000042");
    // The second round repeats the same budget: it is printed and published again, but must not
    // add a second record.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        formatos.clear();
        QString suc = QStringLiteral("0001"), nro = QStringLiteral("00000042"), letra = QStringLiteral("X"), archivo, adjunto;
        bool cambiar = false;
        v().ObtenerLink(suc, nro, letra, cambiar, archivo, adjunto);
        EXPECT_EQ(formatos, QList<int>({22, 31}));
        EXPECT_TRUE(archivo.endsWith(QStringLiteral("/1130106.htm")));
        // The page is removed once published, while the PDF stays on disk because the window's
        // attachment box points to it.
        EXPECT_FALSE(QFile::exists(archivo));
        EXPECT_TRUE(adjunto.endsWith(QStringLiteral("/11301061.PDF")));
        EXPECT_TRUE(QFile::exists(adjunto));
        EXPECT_EQ(v().C().txtAttach->text(), adjunto);
        EXPECT_TRUE(v().TextoMensaje().startsWith(QStringLiteral("<a href='https://presupuestos.test/ac/budget_file?id=")));
        EXPECT_FALSE(v().C().WebBrowser1->isVisible());
        EXPECT_TRUE(v().MostrarAntes);
    }
    // The row is read as one joined string. The file is recorded under the voucher's name,
    // PR00010000042.PDF, not under the 11301061.PDF of the attachment.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT CUENTA || '|' || RUTA_ARCHIVO || '|' || OBSERVACIONES || '|' || "
                                         "EsPresupuesto || '|' || NroPresupuesto FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS"))
                  .toString(),
              QStringLiteral("1130106|PR00010000042.PDF|PR00010000042.PDF|1|PR00010000042"));
    EXPECT_EQ(base->contar(QStringLiteral("MA_CUENTAS_ARCHIVOS_RELACIONADOS")), 1);
}

// A print that wrote nothing is said; one that failed said why itself, and
// is not said again. Either way nothing is published or recorded.
TEST_F(EnlacePresupuestoTest, APrintThatWritesNothingOrFailsStopsWithOneMessage) {
    struct Caso {
        const char* nombre;
        ResultadoImpresion resultado;
        const char* aviso;  // what the print itself says, if anything
        const char* mensaje;
    };
    const Caso casos[] = {
        {"wrote nothing", ResultadoImpresion::Impreso, nullptr, "No se pudo generar el archivo del comprobante:"},
        {"failed and said why", ResultadoImpresion::Fallido, "No se pudo leer el sistema del tipo de comprobante PR",
         "No se pudo leer el sistema del tipo de comprobante PR"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Messages pile up across cases, so they are cleared for the count of one below to hold in
        // each.
        dialogos->mensajes.clear();
        FrmEnviar::EstablecerImpresorComprobante([&](const FrmEnviar::PedidoArchivoComprobante&) {
            // The failing print shows its own message, as the real one would, before returning
            // Fallido; ObtenerLink adding another would make two.
            if (c.aviso) Dialogos().MsgBox(QString::fromLatin1(c.aviso), vb::vbCritical, QStringLiteral("Aviso al Operador"));
            return c.resultado;
        });
        v().TC = QStringLiteral("PR");
        v().Cuenta = QStringLiteral("1130106");
        v().IdComprobante = QStringLiteral("PR00010000042");
        v().setTextoMensaje(QStringLiteral("Hola"));
        QString suc, nro, letra, archivo, adjunto;
        bool cambiar = false;
        v().ObtenerLink(suc, nro, letra, cambiar, archivo, adjunto);
        ASSERT_EQ(dialogos->textosMostrados().size(), 1);
        EXPECT_TRUE(dialogos->textosMostrados()[0].startsWith(QLatin1String(c.mensaje)))
            << dialogos->textosMostrados()[0].toStdString();
        EXPECT_EQ(v().TextoMensaje(), QStringLiteral("Hola"));
        EXPECT_EQ(base->contar(QStringLiteral("MA_CUENTAS_ARCHIVOS_RELACIONADOS")), 0);
    }
}

}  // namespace
