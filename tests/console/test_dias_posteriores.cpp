// A day corrected under later closed days, with the cash carrying the
// previous balance (EFCierreCajaConSaldoanterior SI): the re-open names the
// later days its box closed, and every later closed day's page adds up, its
// terms against the difference its closing stored, or says that the day's
// figures changed after its closing. On a bare database (pesos only, no
// demo), through the console's commands and the report.
#include <gtest/gtest.h>

#include <algorithm>

#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "CuadreEfectivo.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"

namespace {

namespace CAC = CierreAperturaCaja;

const QString kDia1 = QStringLiteral("12/12/2026");
const QString kDia2 = QStringLiteral("13/12/2026");
const QString kDia3 = QStringLiteral("14/12/2026");

// The cash detail of a page: its terms, the difference it states, and the
// note of figures changed after the closing, when written.
struct Cuadre {
    prueba::DetalleEfectivo detalle;
    bool nota = false;
    QString texto;
    // What the terms give, signed as the record keeps it (over above 0).
    double SegunTerminos() const {
        const auto& i = detalle.importes;
        return i.value(QStringLiteral("Total Billetes Rendidos")) -
               (i.value(QStringLiteral("Fondo Fijo Inicial")) + i.value(QStringLiteral("Total Efectivo Cobrado")) +
                i.value(QStringLiteral("Total Ingresos")) - i.value(QStringLiteral("Total Egresos")) -
                i.value(QStringLiteral("Total Transferencias")));
    }
    double Declarada() const { return prueba::DifCajaDe(detalle); }
};

class DiasPosteriores : public prueba::InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        prueba::CargarDiaChico([this](const QString& sql) { ejecutar(sql); });
        // The small day's receipt handed over by a closing no longer on record
        // names id 7, which this test's own closings reach; a real mark never
        // names a closing made after it, so it names one below them here.
        ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '4' WHERE OrdenDeCompra = '7'"));
        // A third day of box 1, and the cash carrying the previous balance.
        prueba::LineaAsiento([this](const QString& sql) { ejecutar(sql); }, "CC  ", 20, 1, "1110101", "D", 500, "   1",
                             "2026-12-14 00:00:00");
        prueba::LineaAsiento([this](const QString& sql) { ejecutar(sql); }, "CC  ", 20, 2, "1110102", "H", 500, "   1",
                             "2026-12-14 00:00:00");
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                "('EFCierreCajaConSaldoanterior', 'DATOS', 'SI')"));
        abrirPrincipal();
        EstablecerDialogos(&guion);
        consola.caja = QStringLiteral("1    CAJA UNO");
        consola.cajaReporte = QStringLiteral("   1");
    }
    void TearDown() override {
        EstablecerDialogos(nullptr);
        InformeBase::TearDown();
    }

    // The console on `fecha`, its report run.
    void enPantalla(const QString& fecha) { consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = fecha; }

    // The page of box 1 on `fecha`.
    Cuadre pagina(const QString& fecha) {
        const EntradaInforme e = entrada(fecha, consola.caja);
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << guion.textosMostrados().join('\n').toStdString();
        Cuadre c;
        const QString p = leer(e.ArchTemp);
        c.detalle = prueba::detalleEfectivo(p);
        const int desde = p.indexOf(QStringLiteral("Las cifras de este d&#237;a cambiaron"));
        c.nota = desde >= 0;
        if (c.nota) c.texto = p.mid(desde, p.indexOf(QStringLiteral("</td>"), desde) - desde);
        return c;
    }

    // The day counted exactly (its notes are what the books expect), then
    // "Cierre Diario" without a transfer.
    void cerrarSinDiferencia(const QString& fecha) {
        enPantalla(fecha);
        qint32 id = 0;
        ASSERT_TRUE(CAC::VerificaApertura(QStringLiteral("1"), fecha, id));
        CuadreEfectivo::Cuadre cuadre;
        ASSERT_TRUE(CuadreEfectivo::CalcularDia(QStringLiteral("1"), fecha, cuadre));
        cuadre.rendido = 0;
        const double esperado = cuadre.Faltante();
        ASSERT_TRUE(CAC::GrabaEfectivoInformado(QStringLiteral("1"), fecha, esperado));
        cerrar(fecha);
    }
    void cerrar(const QString& fecha) {
        enPantalla(fecha);
        guion.mensajes.clear();
        // "RECUERDE: ... -Desea realizar el cierre?": Yes.
        guion.respuestas = {};
        comandos.CierreDiario();
        ASSERT_EQ(CAC::EstadoCaja(QStringLiteral("1"), fecha), QLatin1String(CAC::kCerrado))
            << guion.textosMostrados().join('\n').toStdString();
    }

    prueba::GuionConPausa guion;
    prueba::ConsolaFalsa consola;
    ComandosCaja comandos{consola};
};

TEST_F(DiasPosteriores, AReopenNamesTheLaterClosedDaysAndTheirPagesSayTheirFiguresChanged) {
    for (const QString& dia : {kDia1, kDia2, kDia3}) {
        SCOPED_TRACE(dia.toStdString());
        cerrarSinDiferencia(dia);
        // Closed as counted: its page adds up and states no difference.
        const Cuadre c = pagina(dia);
        ASSERT_TRUE(c.detalle.hayDiferencia);
        EXPECT_EQ(c.detalle.diferencia, QStringLiteral("No hay diferencia"));
        EXPECT_NEAR(c.SegunTerminos(), 0, 0.005);
        EXPECT_FALSE(c.nota) << c.texto.toStdString();
    }

    // "Abrir caja cerrada" on the first day: its question names the two
    // later closed days, before anything is written.
    enPantalla(kDia1);
    guion.mensajes.clear();
    guion.respuestas = {};  // every question Yes
    comandos.AbrirCaja();
    ASSERT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kDia1), QLatin1String(CAC::kAbierto))
        << guion.textosMostrados().join('\n').toStdString();
    const auto pregunta = std::find_if(guion.mensajes.cbegin(), guion.mensajes.cend(), [](const auto& m) {
        return m.texto.startsWith(QStringLiteral("Se procederá a abrir la fecha operativa 12/12/2026"));
    });
    ASSERT_NE(pregunta, guion.mensajes.cend()) << guion.textosMostrados().join('\n').toStdString();
    EXPECT_TRUE(pregunta->texto.contains(
        QStringLiteral("La caja 1 ya cerró días posteriores: 13/12/2026, 14/12/2026. Sus cierres no cambian; si corrige "
                       "este día, el saldo anterior de esos días ya no será el que guardaron y sus páginas lo dirán.")))
        << pregunta->texto.toStdString();
    EXPECT_TRUE(pregunta->texto.endsWith(QStringLiteral("-Esta seguro?"))) << pregunta->texto.toStdString();

    // A withdrawal of 1.000 on the re-opened day, and its closing again.
    prueba::LineaAsiento([this](const QString& sql) { ejecutar(sql); }, "CC  ", 21, 1, "1110101", "H", 1000, "   1",
                         "2026-12-12 00:00:00");
    prueba::LineaAsiento([this](const QString& sql) { ejecutar(sql); }, "CC  ", 21, 2, "511", "D", 1000, "   1",
                         "2026-12-12 00:00:00");
    cerrar(kDia1);

    // The corrected day adds up with its new closing: a surplus of 1.000.
    const Cuadre primero = pagina(kDia1);
    EXPECT_NEAR(primero.Declarada(), 1000, 0.005);
    EXPECT_NEAR(primero.SegunTerminos(), primero.Declarada(), 0.005);
    EXPECT_FALSE(primero.nota) << primero.texto.toStdString();

    // Every later closed day still states what its closing stored, and says
    // that its terms (the previous balance, 1.000 less) no longer give it.
    for (const QString& dia : {kDia2, kDia3}) {
        SCOPED_TRACE(dia.toStdString());
        const Cuadre c = pagina(dia);
        EXPECT_EQ(c.detalle.diferencia, QStringLiteral("No hay diferencia"));
        EXPECT_NEAR(c.SegunTerminos(), 1000, 0.005);
        ASSERT_TRUE(c.nota);
        EXPECT_TRUE(c.texto.contains(QStringLiteral("dar&#237;an un sobrante de 1.000,00"))) << c.texto.toStdString();
        EXPECT_TRUE(c.texto.contains(QStringLiteral("la diferencia es la que guard&#243; el cierre")))
            << c.texto.toStdString();
    }

    // The last day has no later closing: its re-open asks as it always did.
    enPantalla(kDia3);
    guion.mensajes.clear();
    guion.respuestas = {};
    guion.alMostrar = [this](const QString& texto) {
        if (texto.startsWith(QStringLiteral("Se procederá a abrir"))) guion.respuestas = {vb::vbNo};
    };
    comandos.AbrirCaja();
    guion.alMostrar = nullptr;
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto,
              QStringLiteral("Se procederá a abrir la fecha operativa 14/12/2026 de la caja 1\r\n-Esta seguro?"));
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kDia3), QLatin1String(CAC::kCerrado));
}

}  // namespace
