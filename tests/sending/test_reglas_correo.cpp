// Which automatic e-mail rule a voucher type takes.
#include "EnvioPrueba.h"
#include "ReglasCorreo.h"

namespace {

class ReglasCorreoTest : public prueba::EnvioBase {
protected:
    // Only the rules each test writes.
    void SetUp() override {
        // The base class goes first, so any rule it puts in the table is deleted too.
        prueba::EnvioBase::SetUp();
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAIL"));
    }
    // The values are pasted into the SQL text: `codigos` and `asunto` must hold no single quote,
    // and `sinConfirmacion` is a bare SQL literal such as NULL or 1.
    void regla(const QString& codigos, int baja, const QString& asunto, const QString& sinConfirmacion = QStringLiteral("NULL")) {
        ejecutar(QStringLiteral("INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto, mensaje) "
                                "VALUES ('%1', %2, %3, 'ventas@tienda.test', NULL, '%4', NULL)")
                     .arg(codigos)
                     .arg(baja)
                     .arg(sinConfirmacion, asunto));
    }
};

// The order of insertion matters: FC is in the third and fourth rules and the earlier one wins. ND
// skips the second rule, whose `baja` is 1, and finds the third; NC is only in the second, so it
// gets none.
TEST_F(ReglasCorreoTest, ARuleAppliesOnlyToTheTypesItLists) {
    regla(QStringLiteral("FCC"), 0, QStringLiteral("Credito "));
    regla(QStringLiteral("NC, ND"), 1, QStringLiteral("Dada de baja "));
    regla(QStringLiteral("pr;FC|nd"), 0, QStringLiteral("Comprobante "), QStringLiteral("1"));
    regla(QStringLiteral("FC"), 0, QStringLiteral("Segunda "));
    struct Caso {
        const char* tc;
        const char* asunto;  // nullptr: no rule
    };
    // Codes match whole, without regard to case or trailing blanks: "F" does not find FC, and "%"
    // is no wildcard.
    const Caso casos[] = {
        {"FC", "Comprobante "}, {"FC  ", "Comprobante "}, {"fcc", "Credito "}, {"PR", "Comprobante "},
        {"ND", "Comprobante "}, {"NC", nullptr},       {"F", nullptr},       {"", nullptr},
        {"%", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        const auto r = BuscarReglaEmail(gConexion(), QString::fromLatin1(c.tc));
        ASSERT_EQ(r.has_value(), c.asunto != nullptr);
        if (r) {
            EXPECT_EQ(r->Asunto, QString::fromLatin1(c.asunto));
        }
    }
    const auto r = BuscarReglaEmail(gConexion(), QStringLiteral("FC"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->SinConfirmacion, std::optional<bool>(true));
    EXPECT_TRUE(r->Para.isEmpty());
    EXPECT_TRUE(r->mensaje.isEmpty());
    // The type keeps its two blanks and a separating one follows, hence three spaces after FC.
    EXPECT_EQ(AsuntoRegla(*r, QStringLiteral("FC  "), QStringLiteral("0001A00000123"), QStringLiteral("ALMACEN EL SOL")),
              QStringLiteral("Comprobante (FC   0001A00000123) ALMACEN EL SOL"));
    // NULL in the column stays apart from false: the optional is empty.
    EXPECT_FALSE(BuscarReglaEmail(gConexion(), QStringLiteral("FCC"))->SinConfirmacion.has_value());
    EXPECT_TRUE(dialogos->textosMostrados().isEmpty());
}

}  // namespace
