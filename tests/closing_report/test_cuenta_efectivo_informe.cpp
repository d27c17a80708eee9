// The console's report when the configured cash account cannot be read:
// the failure is said with its cause in the report's error box, and only a
// retry goes on; any other answer leaves no page, rather than a page whose
// cash left the cash account out.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "InformePrueba.h"

namespace {

using namespace prueba;

// The scripted prompts, running `alResponder` before each answer (the user
// mends the database while the box is on screen).
class DialogosQueArreglan : public DialogosGuion {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        const int r = DialogosGuion::MsgBox(texto, estilo, titulo);
        if (alResponder) alResponder();
        return r;
    }
    std::function<void()> alResponder;
};

class CuentaEfectivoInforme : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
        abrirPrincipal();
        EstablecerDialogos(&guion);
    }
    void TearDown() override {
        EstablecerDialogos(nullptr);
        InformeBase::TearDown();
    }
    // Only the look-up of the cash account by its optional code fails.
    void romper() { ejecutar(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME COLUMN CodigoOpcional TO OpcionalOtro")); }
    void arreglar() { ejecutar(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME COLUMN OpcionalOtro TO CodigoOpcional")); }

    // One message naming the cause; the page made only by a completed run,
    // and none left to show, print or mail otherwise.
    void comprobarUnMensajeYLaPagina(const QString& causa, const EntradaInforme& e, ResultadoInforme resultado) {
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_TRUE(guion.mensajes[0].texto.contains(causa, Qt::CaseInsensitive)) << guion.mensajes[0].texto.toStdString();
        EXPECT_FALSE(progreso.visible);
        if (resultado == ResultadoInforme::Completo) {
            EXPECT_EQ(estado.UltimoReporte, e.ArchTemp);
            EXPECT_TRUE(leer(e.ArchTemp).contains(QStringLiteral("</body></html>")));
        } else {
            EXPECT_EQ(estado.UltimoReporte, QStringLiteral("anterior.html"));
            EXPECT_FALSE(QFile::exists(e.ArchTemp));
        }
    }

    DialogosQueArreglan guion;
};

}  // namespace

TEST_F(CuentaEfectivoInforme, AnUnreadableCashAccountIsSaidAndOnlyARetryMakesThePage) {
    struct Caso {
        const char* nombre;
        int respuesta;
        bool arreglarAlResponder;
        ResultadoInforme resultado;
    };
    const Caso casos[] = {
        {"abort", vb::vbAbort, false, ResultadoInforme::Abandonado},
        {"ignore", vb::vbIgnore, false, ResultadoInforme::Abandonado},
        {"retry once mended", vb::vbRetry, true, ResultadoInforme::Completo},
    };
    int pagina = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const EntradaInforme e =
            entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"), QStringLiteral("CRM_%1.html").arg(++pagina));
        romper();
        bool roto = true;
        guion.alResponder = [&] {
            if (c.arreglarAlResponder && roto) {
                arreglar();
                roto = false;
            }
        };
        guion.mensajes.clear();
        guion.respuestas = {c.respuesta};
        estado.UltimoReporte = QStringLiteral("anterior.html");
        EXPECT_EQ(correr(e), c.resultado);
        if (roto) arreglar();

        comprobarUnMensajeYLaPagina(QStringLiteral("CodigoOpcional"), e, c.resultado);
    }
}

// The counted cash and the box's state are read right after the record: one
// that could not be read is said, and only a retry goes on, rather than a page
// stating no counted cash or an open box.
TEST_F(CuentaEfectivoInforme, AnUnreadableCountOrStateIsSaidAndOnlyARetryMakesThePage) {
    struct Caso {
        const char* nombre;
        const char* romper;  // run while the box is on screen
        const char* arreglar;
        const char* causa;  // what the message names
        bool todasCajas;
        int respuesta;
        ResultadoInforme resultado;
    };
    const char* sinDia = "ALTER TABLE V_MV_COMANDACAB RENAME TO DIA_APARTE";
    const char* conDia = "ALTER TABLE DIA_APARTE RENAME TO V_MV_COMANDACAB";
    const char* sinConteo = "ALTER TABLE V_MV_CIERRECAJA RENAME COLUMN TotalEfectivoInformado TO ConteoAparte";
    const char* conConteo = "ALTER TABLE V_MV_CIERRECAJA RENAME COLUMN ConteoAparte TO TotalEfectivoInformado";
    const Caso casos[] = {
        {"state of one box, abort", sinDia, conDia, "V_Mv_ComandaCab", false, vb::vbAbort, ResultadoInforme::Abandonado},
        {"state of one box, retry once mended", sinDia, conDia, "V_Mv_ComandaCab", false, vb::vbRetry,
         ResultadoInforme::Completo},
        {"count of every box, ignore", sinConteo, conConteo, "TOTALEFECTIVOINFORMADO", true, vb::vbIgnore,
         ResultadoInforme::Abandonado},
        {"count of every box, retry once mended", sinConteo, conConteo, "TOTALEFECTIVOINFORMADO", true, vb::vbRetry,
         ResultadoInforme::Completo},
    };
    int pagina = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntradaInforme e =
            entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"), QStringLiteral("CRE_%1.html").arg(++pagina));
        e.TodasCajas = c.todasCajas;
        ejecutar(QString::fromLatin1(c.romper));
        bool roto = true;
        guion.alResponder = [&] {
            if (c.respuesta == vb::vbRetry && roto) {
                ejecutar(QString::fromLatin1(c.arreglar));
                roto = false;
            }
        };
        guion.mensajes.clear();
        guion.respuestas = {c.respuesta};
        estado.UltimoReporte = QStringLiteral("anterior.html");
        EXPECT_EQ(correr(e), c.resultado);
        if (roto) ejecutar(QString::fromLatin1(c.arreglar));

        comprobarUnMensajeYLaPagina(QLatin1String(c.causa), e, c.resultado);
    }
}
