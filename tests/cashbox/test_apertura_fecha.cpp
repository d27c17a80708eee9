// The opening of an operating date: checking the date, the initial change
// and the cash settings it needs.
#include <gtest/gtest.h>

#include "Billetes.h"
#include "DatosDemoDia.h"
#include "DiaDemoPrueba.h"
#include "FinPrograma.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"

namespace {

// The demo's cash account: the tests put it in CuentaCambio when they want that account's
// denominations, and use it to count its rows in TA_MONEDAS_BILLETE.
const QString kEfectivo = QString::fromLatin1(DatosDemoDia::Cuentas::kEfectivo);

// Adds to the demo day what an opening reads besides the database: box 1 as the current one, a
// server clock the test can move, and a settings cache that starts empty. A test then changes the
// tables with SQL, runs one step on a Billetes object and checks its slots, the rows stored and
// the texts of the dialogs.
class AperturaFecha : public DiaDemoPrueba {
protected:
    // The base goes first because it calls ReiniciarEstado and opens the connection. A fatal
    // failure there returns only from the base function, so the lines below still run, but
    // GoogleTest then skips the test's body.
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        // The lambda reads ahora at each call, so assigning the member in the middle of a test
        // moves the server's time at once.
        EstablecerFechaServidor([this] { return ahora; });
        // The cache is global and outlives a test; left filled, it could answer with settings from
        // the previous test's database.
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
    }
    void TearDown() override {
        // The clock's lambda holds this fixture's pointer, so it must be gone before the fixture
        // is destroyed.
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }
    // Deleting before inserting leaves one row for the key whether or not the demo had it. The
    // values go into the SQL text as they are, so they cannot carry an apostrophe. A statement
    // that fails marks the test as failed but does not stop it, since the ASSERT returns only from
    // ejecutar.
    void clave(const QString& nombre, const QString& v) {
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(nombre));
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                     .arg(nombre, v));
    }
    QStringList textos() const { return dialogos.guion.textosMostrados(); }
    int contar(const QString& sql) { return valor(sql).toInt(); }

    // Nine in the morning of the demo's own day; tests about elapsed hours set their own time.
    QDateTime ahora{QDate(2026, 12, 12), QTime(9, 0)};
};

TEST_F(AperturaFecha, GrabaCambioCreatesTheClosingOnceWithItsInitialChange) {
    // With both tables empty, the closing GrabaCambio creates is number 1.
    ejecutar("DELETE FROM V_MV_CIERRECAJA00");
    ejecutar("DELETE FROM V_MV_CIERRECAJA");
    Billetes b(QStringLiteral("1"), kDia);
    // One slot is complete, one has a denomination without a quantity and one a quantity without a
    // denomination. The first two are stored, the missing quantity as 0, and the third is left
    // out: two rows in all.
    b.Ranuras[0] = {QStringLiteral("100"), QStringLiteral("2")};
    b.Ranuras[1] = {QStringLiteral("50"), QString()};
    b.Ranuras[2] = {QString(), QStringLiteral("9")};
    b.GrabaCambio();
    EXPECT_EQ(b.IdCierreActual(), 1);
    // The closing keeps the box padded to four characters and the date with a midnight time, so a
    // search for plain '1' would not find it.
    EXPECT_EQ(contar("SELECT count(*) FROM V_MV_CIERRECAJA WHERE IdCierre = 1 AND IdCaja = '   1' AND "
                     "FechaOperativa = '2026-12-12 00:00:00' AND Usuario = 'CAJERO1'"),
              1);
    EXPECT_EQ(contar("SELECT count(*) FROM V_MV_CIERRECAJA00 WHERE IdCierre = 1"), 2);
    EXPECT_EQ(valor("SELECT CambioInicial FROM V_MV_CIERRECAJA00 WHERE Denominacion = 100").toDouble(), 2);
    EXPECT_EQ(valor("SELECT CambioInicial FROM V_MV_CIERRECAJA00 WHERE Denominacion = 50").toDouble(), 0);

    // The date has its closing now: its initial change stays as it is.
    Billetes otra(QStringLiteral("1"), kDia);
    otra.Ranuras[0] = {QStringLiteral("100"), QStringLiteral("7")};
    otra.GrabaCambio();
    EXPECT_EQ(otra.IdCierreActual(), 1);
    EXPECT_EQ(contar("SELECT count(*) FROM V_MV_CIERRECAJA"), 1);
    EXPECT_EQ(contar("SELECT count(*) FROM V_MV_CIERRECAJA00"), 2);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());

    // Loaded back, the grid shows the stored change with its boxes locked.
    Billetes carga(QStringLiteral("1"), kDia);
    carga.CuentaCambio.clear();
    ejecutar("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('', 100)");
    ejecutar("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('', 50)");
    carga.CargarCierreCaja();
    EXPECT_FALSE(carga.CantidadesHabilitadas);
    EXPECT_EQ(carga.Ranuras[0].denominacion, "100");
    // Still 2 and not the 7 offered by the second object: the row counts above could not tell an
    // overwritten quantity from a kept one.
    EXPECT_EQ(carga.Ranuras[0].cantidad, "2");
    EXPECT_EQ(carga.Ranuras[1].cantidad, "0");
    // 100 x 2 + 50 x 0 = 200, written with a decimal comma.
    EXPECT_EQ(carga.TextoTotal, "200,00");
}

TEST_F(AperturaFecha, WithoutAClosingTheGridTakesTheConfiguredCounts) {
    ejecutar("DELETE FROM V_MV_CIERRECAJA00");
    ejecutar("DELETE FROM V_MV_CIERRECAJA");
    Billetes b(QStringLiteral("1"), kDia);
    b.CuentaCambio = kEfectivo;
    b.CargarCierreCaja();
    // No closing exists for the date, so the quantities stay open to typing, unlike the stored
    // change of the test above.
    EXPECT_TRUE(b.CantidadesHabilitadas);
    // A slot with no configured count holds one space, not an empty text, and adds nothing to the
    // total.
    EXPECT_EQ(b.Ranuras[0].cantidad, " ");
    EXPECT_EQ(b.TextoTotal, "0,00");
    clave("Cantidad_0", "3");
    Billetes c(QStringLiteral("1"), kDia);
    c.CuentaCambio = kEfectivo;
    c.CargarCierreCaja();
    EXPECT_EQ(c.Ranuras[0].cantidad, "3");
    // Cantidad_0 fills slot 0, whose denomination is 20000: 3 x 20000 = 60000, shown without a
    // thousands separator.
    EXPECT_EQ(c.TextoTotal, "60000,00");
}

TEST_F(AperturaFecha, DatosObligatoriosDefaultsTheSettingsAndTheDenominationsOnce) {
    // A credit voucher type without voucher books.
    ejecutar("DELETE FROM V_TA_CPTE WHERE CODIGO = 'CC'");
    // A setting holding only a space counts as not configured, hence the message expected below.
    clave("TPV_CUENTADIF", " ");
    Billetes b(QStringLiteral("1"), kDia);
    b.DatosObligatorios();
    // The demo cash account has its denominations already.
    EXPECT_EQ(contar("SELECT count(*) FROM TA_MONEDAS_BILLETE WHERE CUENTA = '" + kEfectivo + "'"), 10);
    EXPECT_TRUE(textos().contains(
        "Debe configurar una cuenta contable con el codigo para diferencias de Balanceo \r\nDesde Utilidades, "
        "Configuracion del Sistema, Solapa Caja y Bancos"));
    EXPECT_EQ(Cfg("EQU_DOZ_CreditoCaja"), "CC");
    EXPECT_TRUE(textos().contains("Error, Comprobante CC , no se ha encontrado el comprobante configurado"));

    // With no denominations left and the other settings filled in, the defaults have to be written
    // and no message is due.
    ejecutar("DELETE FROM TA_MONEDAS_BILLETE");
    clave("TPV_CAJADESTINO", "");
    clave("TPV_CUENTADIF", "5190101");
    clave("EQU_DOZ_CreditoCaja", "RC");
    dialogos->mensajes.clear();
    b.DatosObligatorios();
    // The second call must add nothing: 11 rows, not 22. The demo's own list has 10, so 11 also
    // shows that these are the defaults.
    b.DatosObligatorios();
    EXPECT_EQ(Cfg("TPV_CAJADESTINO"), "1");
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_EQ(contar("SELECT count(*) FROM TA_MONEDAS_BILLETE WHERE CUENTA = '" + kEfectivo + "'"), 11);
    EXPECT_EQ(valor("SELECT sum(DENOMINACION) FROM TA_MONEDAS_BILLETE").toDouble(), 188.9);
}

TEST_F(AperturaFecha, AMissingCashAccountEndsTheProgram) {
    clave("MedioDePagoContado", "ZZ");
    // Declared before the call, so that the end of the program is counted here and reaches the
    // test as an exception.
    CapturaFin fin;
    Billetes b(QStringLiteral("1"), kDia);
    EXPECT_THROW(b.DatosObligatorios(), FinDelPrograma);
    EXPECT_EQ(fin.veces, 1);
    EXPECT_TRUE(textos().contains(
        "Debe configurar una cuenta contable con el codigo opcional ZZ\r\nNo podra continuar hasta realizar esta configuracion"));
}

TEST_F(AperturaFecha, TheDateMustFollowTheSalesClosingAndNotBeAClosedDay) {
    clave("CIERREVENTAS", "10/05/2024");
    Billetes b(QStringLiteral("1"), kDia);
    // The same day as the sales closing is refused: the date must be strictly later.
    b.TextoFecha = "10/05/2024";
    b.ValidaFechaApertura();
    EXPECT_TRUE(b.CampoInvalido());
    // value(0) gives an empty entry when no dialog was shown, so the comparison fails instead of
    // indexing past the end.
    EXPECT_EQ(dialogos->mensajes.value(0).texto, "La fecha operativa ingresada debe ser mayor al cierre de ventas: 10/05/2024");

    // A blank limit turns the first check off, so the date gets as far as the closed-day check.
    clave("CIERREVENTAS", " ");
    dialogos->mensajes.clear();
    Billetes cerrada(QStringLiteral("1"), kDia);
    cerrada.TextoFecha = kFechaAnterior;
    cerrada.ValidaFechaApertura();
    EXPECT_TRUE(cerrada.CampoInvalido());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith("La fecha operativa ingresada se encuentra cerrada!!!\r\n\r\n"
                                                       "Datos de Cierre:\r\nUsuario: "));
}

TEST_F(AperturaFecha, AnOpenEarlierDayAndAnOldClosingOnlyWarn) {
    // The demo day 12/12 is open; opening 14/12 warns and is accepted.
    ejecutar("UPDATE V_MV_COMANDACAB SET FECHAHORA = '2026-12-13 10:00:00'");
    struct Caso {
        QDateTime ahora;
        bool aviso24;
    };
    // Last movement 13/12 at 10:00. At 11:00 on 14/12 25 hours have passed and the second warning
    // appears; at 10:59, after 24 hours and 59 minutes, it does not.
    for (const Caso& c : {Caso{QDateTime(QDate(2026, 12, 14), QTime(11, 0)), true},
                          Caso{QDateTime(QDate(2026, 12, 14), QTime(10, 59)), false}}) {
        ahora = c.ahora;
        dialogos->mensajes.clear();
        Billetes b(QStringLiteral("1"), kDia);
        b.TextoFecha = "14/12/2026";
        b.ValidaFechaApertura();
        EXPECT_FALSE(b.CampoInvalido());
        ASSERT_GE(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes[0].texto, "Antes de abrir una nueva fecha operativa debe cerrar el dia 12/12/2026!!!\r\n\r\n");
        EXPECT_EQ(dialogos->mensajes.size(), c.aviso24 ? 2 : 1);
    }
}

TEST_F(AperturaFecha, TheDateBoxRunsTheOpeningChecksByDefault) {
    clave("CIERREVENTAS", "10/05/2024");
    ejecutar("UPDATE V_MV_COMANDACAB SET FECHAHORA = '2026-12-13 10:00:00'");
    // Exactly 24 hours after the last movement, too soon for the old-closing warning, so each case
    // expects a single message.
    ahora = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    struct Caso {
        const char* texto;
        bool valida;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"10/05/2024", false, "La fecha operativa ingresada debe ser mayor al cierre de ventas: 10/05/2024"},
        {"14/12/2026", true, "Antes de abrir una nueva fecha operativa debe cerrar el dia 12/12/2026!!!\r\n\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        dialogos->mensajes.clear();
        Billetes b(QStringLiteral("1"), kDia);
        // The text goes in as an argument and TextoFecha is not set first; the result must agree
        // with CampoInvalido. A warning alone leaves the date valid.
        EXPECT_EQ(b.CampoValida(QString::fromLatin1(c.texto), "FhOperativa"), c.valida);
        EXPECT_EQ(b.CampoInvalido(), !c.valida);
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes[0].texto, QString::fromLatin1(c.mensaje));
    }
}

// A read the opening needs that fails is said with its cause and stops the
// step: never "not a closed day", "no cash account" (which ended the
// program) or a stored change of 0; the grid is left as it was and nothing
// is written.
TEST_F(AperturaFecha, AReadThatFailsIsSaidAndNeverTakenAsNone) {
    // Renaming a table makes the read that needs it fail; arreglar gives it back its name.
    struct Caso {
        const char* nombre;
        const char* romper;
        const char* arreglar;
        const char* dicho;  // how the one message starts
    };
    const Caso casos[] = {
        {"the date box", "ALTER TABLE V_MV_COMANDACAB RENAME TO COMANDACAB_OTRA",
         "ALTER TABLE COMANDACAB_OTRA RENAME TO V_MV_COMANDACAB", "No se pudo leer si la fecha operativa está cerrada: "},
        {"the cash settings", "ALTER TABLE MA_CUENTAS RENAME TO CUENTAS_OTRA", "ALTER TABLE CUENTAS_OTRA RENAME TO MA_CUENTAS",
         "No se pudo leer la cuenta contable del código opcional EF: "},
        {"the stored change", "ALTER TABLE V_MV_CIERRECAJA00 RENAME TO CIERRECAJA00_OTRA",
         "ALTER TABLE CIERRECAJA00_OTRA RENAME TO V_MV_CIERRECAJA00", "No se pudo leer el cambio inicial guardado: "},
    };
    // The box's day has its closing, with its stored change.
    ejecutar("DELETE FROM V_MV_CIERRECAJA00");
    ejecutar("DELETE FROM V_MV_CIERRECAJA");
    ejecutar("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('', 100)");
    {
        // Stored while the tables are whole: without a closing, the third case would take the
        // configured counts and never read the stored change.
        Billetes apertura(QStringLiteral("1"), kDia);
        apertura.Ranuras[0] = {QStringLiteral("100"), QStringLiteral("2")};
        apertura.GrabaCambio();
        ASSERT_NE(apertura.IdCierreActual(), 0);
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int denominaciones = contar("SELECT count(*) FROM TA_MONEDAS_BILLETE");
        const int registros = contar("SELECT count(*) FROM V_MV_CIERRECAJA");
        ejecutar(QString::fromLatin1(c.romper));
        dialogos->mensajes.clear();
        CapturaFin fin;
        Billetes b(QStringLiteral("1"), kDia);
        b.CuentaCambio.clear();
        // Compared as std::string because == on two const char* compares addresses, not text.
        if (c.nombre == std::string("the date box")) {
            // This day is closed and would be refused anyway; only the message checked below tells
            // a failed read from a closed day.
            EXPECT_FALSE(b.CampoValida(kFechaAnterior, "FhOperativa"));
            EXPECT_TRUE(b.CampoInvalido());
        } else if (c.nombre == std::string("the cash settings")) {
            // The same step ends the program when the account is really missing; a failed read
            // must not be taken for that.
            EXPECT_NO_THROW(b.DatosObligatorios());
        } else {
            // An object that never loaded anything, as the model of an untouched grid.
            const Billetes antes(QStringLiteral("1"), kDia);
            b.CargarCierreCaja();
            for (int i = 0; i < Billetes::kRanuras; ++i) {
                EXPECT_EQ(b.Ranuras[i].denominacion, antes.Ranuras[i].denominacion);
                EXPECT_EQ(b.Ranuras[i].cantidad, antes.Ranuras[i].cantidad);
            }
            EXPECT_EQ(b.TextoTotal, antes.TextoTotal);
        }
        // Restored before the ASSERT below can leave the test, and before the next case, which
        // needs the other tables whole.
        ejecutar(QString::fromLatin1(c.arreglar));
        EXPECT_EQ(fin.veces, 0);
        ASSERT_EQ(dialogos->mensajes.size(), 1) << textos().join('\n').toStdString();
        // Only the start is compared, since the database's own cause follows the colon; fromUtf8
        // keeps the accents.
        EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(QString::fromUtf8(c.dicho)))
            << dialogos->mensajes[0].texto.toStdString();
        EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
        // Same counts as before the break: the step wrote neither default denominations nor a new
        // closing.
        EXPECT_EQ(contar("SELECT count(*) FROM TA_MONEDAS_BILLETE"), denominaciones);
        EXPECT_EQ(contar("SELECT count(*) FROM V_MV_CIERRECAJA"), registros);
    }
}

}  // namespace
