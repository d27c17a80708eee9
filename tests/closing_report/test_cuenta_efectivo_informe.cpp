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

        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_TRUE(guion.mensajes[0].texto.contains(QStringLiteral("CodigoOpcional"), Qt::CaseInsensitive))
            << guion.mensajes[0].texto.toStdString();
        EXPECT_FALSE(progreso.visible);
        if (c.resultado == ResultadoInforme::Completo) {
            EXPECT_EQ(estado.UltimoReporte, e.ArchTemp);
            EXPECT_TRUE(leer(e.ArchTemp).contains(QStringLiteral("</body></html>")));
        } else {
            // No page is left to show, print or mail.
            EXPECT_EQ(estado.UltimoReporte, QStringLiteral("anterior.html"));
            EXPECT_FALSE(QFile::exists(e.ArchTemp));
        }
    }
}
