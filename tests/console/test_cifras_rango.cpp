// One closing, one figure, in range mode: whatever the hand-over chose (one
// voucher left out, or none), the report's over/short, the X and Z tickets
// and the closing record state the same figure over the same vouchers, and a
// closing's balance rows are those of its last closing. On the demo database
// as the program ships it, through the console's commands.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTreeWidget>
#include <tuple>

#include "BaseTemporal.h"
#include "CierreAperturaCaja.h"
#include "CifrasPagina.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "DialectoSQL.h"
#include "EleccionPrueba.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ImprimeCierre.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "PuestoLargo.h"
#include "RendicionCaja.h"
#include "ResumenTicket.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeleccionComprobantes.h"
#include "TextosSqlServer.h"
#include "VistaComprobantesIncluidos.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

namespace CAC = CierreAperturaCaja;

const QString kFecha = QStringLiteral("12/12/2026");
// The receipt the issue leaves out: CB 0001-00000001 X of box 1.
const QString kRecibo = QStringLiteral("CB-000100000001X");
const QString kDia = QStringLiteral("'2026-12-12 00:00:00'");
// The notes counted in the closings of the cases below.
const double kContado = 20000;

// Stands in for the ticket's preview: nothing is shown.
struct SinPantalla : ISalidaReporte {
    bool Mostrar(QTextDocument&, const QPageLayout&, const QString&, QString*) override { return true; }
    bool Imprimir(QTextDocument&, const QPageLayout&, const QString&, const QString&, QString*) override { return true; }
};

// The console in range mode, its choice the report's own selection.
struct ConsolaRango : prueba::ConsolaFalsa {
    const SeleccionComprobantes* seleccion = nullptr;
    ComprobantesElegidos ComprobantesIncluidos() const override { return seleccion->Elegidos(); }
};

class CifrasRango : public prueba::InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        base = std::make_unique<BaseTemporal>(true);
        // A waiter closes with the transfer road (balances stored) and
        // starts no program.
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('ESMOZO_CAJERO1', 'DATOS', "
                                "'SI'), ('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI')"));
        abrirPrincipal();
        EstablecerSalidaReporte(&pantalla);
        // The report loads the candidate list as the console does.
        informe.CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            seleccion.CargaComprobantesASeleccionar(
                ctx.cn, {kFecha, kFecha, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, QString()},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
        consola.seleccion = &seleccion;
        consola.rango = true;
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = kFecha;
        consola.caja = QStringLiteral("1    CAJA 1");
        consola.cajaReporte = QStringLiteral("   1");
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        InformeBase::TearDown();
    }

    // The report of box 1 in range mode: its page.
    QString informeCaja() {
        Estado().gCaja = QStringLiteral("1");
        EntradaInforme e = entrada(kFecha, QStringLiteral("1    CAJA 1"));
        e.CierreCajaRango = true;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        return leer(e.ArchTemp);
    }
    // The page's over/short as the record signs it (over positive).
    static double diferencia(const QString& pagina) {
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(pagina);
        EXPECT_TRUE(d.hayDiferencia);
        return prueba::DifCajaDe(d);
    }
    double ticket(const char* etiqueta) { return prueba::ImporteResumen(*base, etiqueta); }
    double registro(const char* columna) {
        return valor(QStringLiteral("SELECT %1 FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = "
                                    "'2026-12-12 00:00:00'")
                         .arg(QLatin1String(columna)))
            .toDouble();
    }
    int idCierre() { return int(registro("IdCierre")); }
    QMap<QString, double> saldosGuardados() {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CUENTA, IMPORTE FROM V_MV_CIERRECAJA02 WHERE IDCIERRE = %1").arg(idCierre())));
        QMap<QString, double> r;
        while (q.next()) r.insert(q.value(0).toString().trimmed(), q.value(1).toDouble());
        return r;
    }
    // The cash movement of box 1 on the day as the suite's column reads it,
    // leaving out the receipts of `fuera` (keys "CB-000100000001X"), or every
    // receipt.
    double efectivoSin(const QStringList& fuera, bool ningunRecibo = false) {
        QString sql = QStringLiteral(
            "SELECT sum(IMPORTE * CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE -1 END) FROM MV_ASIENTOS WHERE CUENTA = "
            "'1110101' AND IMPORTE > 0 AND (CPTE_ORIGEN IS NULL OR substr(CPTE_ORIGEN, 1, 7) <> 'TRANSF:') AND "
            "FECHA = '2026-12-12 00:00:00' AND IdCajas = '   1'");
        for (const QString& k : fuera)
            sql += QStringLiteral(" AND NOT (rtrim(TC) || '-' || SUCURSAL || NUMERO || LETRA = '%1')").arg(k);
        if (ningunRecibo) sql += QStringLiteral(" AND NOT TC IN ('CB  ', 'CBCT', 'CBFP')");
        return valor(sql).toDouble();
    }
    // The frame "Comprobantes incluidos" as the cashier works it.
    void aceptarMarco(const std::function<void(VistaComprobantesIncluidos&)>& marcar) {
        QGroupBox marco;
        QTreeWidget cierres;
        VistaComprobantesIncluidos vista(&marco, &cierres, seleccion);
        vista.Mostrar();
        marcar(vista);
        vista.Aceptar();
    }

    // The figures of one closing: the report before it, the X ticket of the
    // open box, the record, the Z ticket and the report after it.
    void unaCifra(double esperada, const QStringList& fuera, bool ningunRecibo) {
        // The open box's page shows its cash detail (the over/short line
        // waits for a count or the close); its consolidated cash row states
        // the same figures.
        const QString antes = informeCaja();
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(antes);
        const auto detalle = [&d](const char* etiqueta) {
            EXPECT_TRUE(d.importes.contains(QLatin1String(etiqueta))) << etiqueta;
            return d.importes.value(QLatin1String(etiqueta));
        };
        const double abierta = detalle("Fondo Fijo Inicial") + detalle("Total Efectivo Cobrado") +
                               detalle("Total Ingresos") - detalle("Total Egresos") - detalle("Total Transferencias") -
                               detalle("Total Billetes Rendidos");
        EXPECT_NEAR(-abierta, esperada, 0.005);
        bool filaEfectivo = false;
        for (const QStringList& f : prueba::filasConsolidado(antes)) {
            if (f.value(1) != QLatin1String("1110101")) continue;
            filaEfectivo = true;
            EXPECT_NEAR(prueba::numero(f.value(4)), detalle("Total Efectivo Cobrado"), 0.005);
            EXPECT_NEAR(prueba::numero(f.value(5)), detalle("Total Ingresos"), 0.005);
            EXPECT_NEAR(prueba::numero(f.value(6)), detalle("Total Egresos"), 0.005);
            EXPECT_NEAR(prueba::numero(f.value(7)), detalle("Total Transferencias"), 0.005);
        }
        EXPECT_TRUE(filaEfectivo) << antes.toStdString();

        CAC::ImprimeCierre(false, QStringLiteral("1"), kFecha, true, 0, consola.ComprobantesIncluidos());
        EXPECT_NEAR(ticket("SALDO FINAL"), esperada, 0.005);
        EXPECT_NEAR(ticket("EFECTIVO COBRADO"), efectivoSin(fuera, ningunRecibo), 0.005);

        comandos.CierreDiario();
        ASSERT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = %1").arg(idCierre()))
                         .isNull())
            << dialogos.guion.textosMostrados().join(QLatin1Char('\n')).toStdString();
        EXPECT_NEAR(registro("DifCaja"), esperada, 0.005);
        EXPECT_NEAR(registro("TotalEfectivo"), efectivoSin(fuera, ningunRecibo), 0.005);

        dialogos->respuestas = {vb::vbYes};
        comandos.CierreZ();
        EXPECT_NEAR(ticket("SALDO FINAL"), esperada, 0.005);
        EXPECT_NEAR(ticket("EFECTIVO COBRADO"), registro("TotalEfectivo"), 0.005);
        // The closed box's page states its over/short: the same figure.
        EXPECT_NEAR(diferencia(informeCaja()), esperada, 0.005);
    }

    SinPantalla pantalla;
    ConsolaRango consola;
    ComandosCaja comandos{consola};
};

TEST_F(CifrasRango, OneUntickedAndNoneTickedStateOneFigureAndAReCloseKeepsOnlyItsOwnBalances) {
    // The candidates are loaded by the report; the cashier unticks one.
    informeCaja();
    ASSERT_GT(seleccion.Candidatos.size(), 1);
    aceptarMarco([](VistaComprobantesIncluidos& v) {
        for (int i = 0; i < v.lstCptesAfectados->topLevelItemCount(); ++i) {
            QTreeWidgetItem* fila = v.lstCptesAfectados->topLevelItem(i);
            if (fila->text(0).trimmed() + QLatin1Char('-') + fila->text(1).trimmed() == kRecibo)
                fila->setCheckState(0, Qt::Unchecked);
        }
    });
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    ASSERT_FALSE(seleccion.Elegidos().Claves().contains(kRecibo));
    ASSERT_FALSE(seleccion.Elegidos().Claves().isEmpty());

    // No notes counted: the closing asks, then the range, then the transfer's notice.
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbOK};
    {
        SCOPED_TRACE("one voucher unticked");
        unaCifra(-47929.29, {kRecibo}, false);
    }
    const QMap<QString, double> primeros = saldosGuardados();
    EXPECT_FALSE(primeros.isEmpty());
    EXPECT_TRUE(primeros.contains(QStringLiteral("1110101")));

    // Re-opened, everything unticked: the frame says so at its "Aceptar".
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbOK};
    comandos.AbrirCaja();
    ASSERT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kFecha), QLatin1String(CAC::kAbierto))
        << dialogos.guion.textosMostrados().join(QLatin1Char('\n')).toStdString();
    informeCaja();
    dialogos->mensajes.clear();
    aceptarMarco([](VistaComprobantesIncluidos& v) { v.MarcarTodos(false); });
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("ningún comprobante tildado")));
    ASSERT_TRUE(seleccion.Elegidos().Ninguno());

    // No count, the range, "close without transfer?", "RECUERDE ...".
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbYes};
    {
        SCOPED_TRACE("none ticked");
        unaCifra(11180.01, {}, true);
    }
    // The re-close handed over nothing: no balance of the first closing stays.
    EXPECT_TRUE(saldosGuardados().isEmpty());
}

// The row of the consolidated table of box `caja` ("1") and account `cuenta`.
QStringList filaDe(const QString& pagina, const QString& caja, const QString& cuenta) {
    for (const QStringList& f : prueba::filasConsolidado(pagina))
        if (f.size() == 12 && f[0].trimmed() == caja && f[1] == cuenta) return f;
    return {};
}
// The amounts of a row from its float on: Inicial, Cobranzas, Ingresos,
// Egresos, Transfer., S.Actual.
QStringList importesDe(const QStringList& fila) { return fila.mid(3, 6); }

// A second cash drawer of the shop's chart, EFECTIVO CAJA CHICA, takes 700
// of change from the central cash by "Ajuste de Caja" on box 1 (booked as
// the movement window books it) and 700 are counted in it: the box's own
// movement is in SALDO CONSOLIDADO and SALDO DETALLADO in range mode as in
// normal mode (the same TOTAL), as "Detalle Efectivo otro" counts it
// (Cobrado 700, Rendido 700), and every figure the page states twice agrees.
TEST_F(CifrasRango, ASecondCashDrawersOwnMovementIsInTheBalanceTablesInBothModes) {
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago, TITULO, Dada_De_Baja, CAJAYBANCO) VALUES "
             "('1110106', 'EFECTIVO CAJA CHICA', 'EF', 0, 0, 1)");
    prueba::LineaAsiento([this](const QString& sql) { ejecutar(sql); }, "CC  ", 9906, 1, "1110106", "D", 700, "   1",
                         "2026-12-12 00:00:00");
    prueba::LineaAsiento([this](const QString& sql) { ejecutar(sql); }, "CC  ", 9906, 2, "1110102", "H", 700, "   1",
                         "2026-12-12 00:00:00");
    // The report loads the candidates (and opens the box's record); the
    // cashier ticks every one and counts 7 x 100 in the drawer.
    informeCaja();
    ASSERT_FALSE(prueba::ElegirTodosMenos(seleccion, QString()).isEmpty());
    ASSERT_GT(idCierre(), 0);
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                            "(%1, '1110106', 100, 7)")
                 .arg(idCierre()));
    const QString rango = informeCaja();
    // Normal mode.
    EntradaInforme e = entrada(kFecha, QStringLiteral("1    CAJA 1"), QStringLiteral("normal.html"));
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString normal = leer(e.ArchTemp);

    const QStringList enNormal = filaDe(normal, QStringLiteral("1"), QStringLiteral("1110106"));
    const QStringList enRango = filaDe(rango, QStringLiteral("1"), QStringLiteral("1110106"));
    ASSERT_EQ(enRango.size(), 12) << "no EFECTIVO CAJA CHICA row in range mode";
    EXPECT_EQ(importesDe(enRango), (QStringList{"0,00", "0,00", "700,00", "0,00", "0,00", "700,00"}));
    EXPECT_EQ(importesDe(enRango), importesDe(enNormal));
    const QStringList totalNormal = prueba::filaCon(prueba::filasConsolidado(normal), QStringLiteral("TOTAL"));
    const QStringList totalRango = prueba::filaCon(prueba::filasConsolidado(rango), QStringLiteral("TOTAL"));
    ASSERT_EQ(totalRango.size(), 12);
    EXPECT_EQ(totalRango[8], totalNormal[8]);
    const QStringList detallado =
        prueba::filaCon(prueba::filas(rango, QStringLiteral("SALDO DETALLADO DE CAJA"), 2), QStringLiteral("1110106"));
    ASSERT_FALSE(detallado.isEmpty()) << "no EFECTIVO CAJA CHICA line in SALDO DETALLADO";
    EXPECT_TRUE(detallado.contains(QStringLiteral("700,00"))) << detallado.join('|').toStdString();
    for (const QString* pagina : {&normal, &rango}) {
        const QStringList otro =
            prueba::filaCon(prueba::filas(*pagina, QStringLiteral("Detalle Efectivo otro")), QStringLiteral("EFECTIVO CAJA CHICA"));
        ASSERT_EQ(otro.size(), 4);
        EXPECT_EQ(otro[1], QStringLiteral("700,00"));
        EXPECT_EQ(otro[2], QStringLiteral("700,00"));
        EXPECT_TRUE(prueba::ContradiccionesDePagina(*pagina).isEmpty())
        << prueba::ContradiccionesDePagina(*pagina).join('\n').toStdString();
    }
}

// Box 3 of a small day sells only on card; its one cash line is box 1's
// transfer of 4.612,44 (box 1's voucher, its debit line on box 3); its
// float is 2.000 and 6.662,44 are counted. In range mode, every voucher
// ticked, its cash row holds the transfer as the cash detail does
// (Ingresos 4.612,44, S.Actual 6.612,44, SOBRANTE 50,00), on its own page
// and on the page over every box.
class CajaDeTransferencia : public prueba::InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        base = std::make_unique<BaseTemporal>(false);
        auto ejecuta = [this](const QString& sql) { ejecutar(sql); };
        prueba::CargarDiaChico(ejecuta);
        const char* hoy = "2026-12-13 00:00:00";
        ejecutar("INSERT INTO V_TA_CAJAS VALUES ('   3', 'CAJA TRES')");
        for (const auto& [tc, secuencia, cuenta, dh, importe, caja] :
             {std::tuple{"TK  ", 1, "1130101", "D", 8000.0, "   3"}, std::tuple{"TK  ", 2, "4110101", "H", 8000.0, "   3"},
              std::tuple{"CBCT", 1, "1130101", "H", 8000.0, "   3"}, std::tuple{"CBCT", 2, "1110301", "D", 8000.0, "   3"},
              std::tuple{"CC  ", 1, "1110101", "H", 4612.44, "   1"}, std::tuple{"CC  ", 2, "1110101", "D", 4612.44, "   3"}})
            prueba::LineaAsiento(ejecuta, tc, 10, secuencia, cuenta, dh, importe, caja, hoy);
        ejecutar("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, TotalEfectivoInformado) "
                 "VALUES (7, '   3', '2026-12-13 00:00:00', 2000, 6662.44)");
        ejecutar("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                 "(7, '1110101', 1000, 6), (7, '1110101', 662.44, 1)");
        ejecutar("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('VERTODASCAJAS_CAJERO1', 'DATOS', 'SI'), "
                 "('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI')");
        abrirPrincipal();
        informe.CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            seleccion.CargaComprobantesASeleccionar(
                ctx.cn, {kHoy, kHoy, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, QString()},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
    }
    // Box 3's page in range mode (every box's with `todas`).
    QString pagina(bool todas) {
        Estado().gCaja = QStringLiteral("3");
        EntradaInforme e = entrada(kHoy, QStringLiteral("3    CAJA TRES"));
        e.CierreCajaRango = true;
        e.TodasCajas = todas;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(e.ArchTemp);
    }
    const QString kHoy = QStringLiteral("13/12/2026");
};

TEST_F(CajaDeTransferencia, ABoxWhoseOnlyCashIsAnotherBoxsTransferShowsItInItsCashRow) {
    pagina(false);
    ASSERT_FALSE(prueba::ElegirTodosMenos(seleccion, QString()).isEmpty());
    const QString propia = pagina(false);
    EXPECT_EQ(importesDe(filaDe(propia, QStringLiteral("3"), QStringLiteral("1110101"))),
              (QStringList{"2.000,00", "0,00", "4.612,44", "0,00", "0,00", "6.612,44"}))
        << propia.toStdString();
    const prueba::DetalleEfectivo d = prueba::detalleEfectivo(propia);
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Total Ingresos")), 4612.44);
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Total Billetes Rendidos")), 6662.44);
    EXPECT_EQ(d.diferencia, QStringLiteral("Diferencia (SOBRANTE DE CAJA)"));
    EXPECT_DOUBLE_EQ(d.importeDiferencia, 50);
    EXPECT_TRUE(prueba::ContradiccionesDePagina(propia).isEmpty())
        << prueba::ContradiccionesDePagina(propia).join('\n').toStdString();

    const QString todas = pagina(true);
    EXPECT_EQ(importesDe(filaDe(todas, QStringLiteral("3"), QStringLiteral("1110101"))),
              (QStringList{"2.000,00", "0,00", "4.612,44", "0,00", "0,00", "6.612,44"}));
    EXPECT_TRUE(prueba::ContradiccionesDePagina(todas).isEmpty())
        << prueba::ContradiccionesDePagina(todas).join('\n').toStdString();
}

// What the cashier leaves ticked in "Comprobantes incluidos".
enum class Marcas { Todos, SinUno, Ninguno };

// Every figure of a closing follows the hand-over's choice: the record's
// collections, cards, other means of payment and over/short, and the
// day's balances per account the X and Z tickets print, live and at the X's
// own close, its cash line its summary's. A Z printed later for the closed
// box states what its closing stored. The tickets are read as printed; the
// expected figures come from the demo's ledger.
class CifrasMedios : public CifrasRango {
protected:
    void SetUp() override {
        CifrasRango::SetUp();
        EstablecerSalidaReporte(&salida);
    }

    // The report of box 1 in range mode, which loads the candidates, then
    // the frame "Comprobantes incluidos" worked as the case says.
    void elegir(Marcas marcas) {
        informeCaja();
        ASSERT_GT(seleccion.Candidatos.size(), 1);
        claves.clear();
        aceptarMarco([&](VistaComprobantesIncluidos& vista) {
            vista.MarcarTodos(marcas != Marcas::Ninguno);
            for (int i = 0; i < vista.lstCptesAfectados->topLevelItemCount(); ++i) {
                QTreeWidgetItem* fila = vista.lstCptesAfectados->topLevelItem(i);
                const QString clave = fila->text(0).trimmed() + QLatin1Char('-') + fila->text(1).trimmed();
                if (marcas == Marcas::SinUno && clave == kRecibo) fila->setCheckState(0, Qt::Unchecked);
                if (fila->checkState(0) == Qt::Checked) claves << clave;
            }
        });
        ASSERT_TRUE(seleccion.Elegidos().restringe);
        ASSERT_EQ(claves.contains(kRecibo), marcas == Marcas::Todos);
        ASSERT_EQ(claves.isEmpty(), marcas == Marcas::Ninguno);
    }

    // The test that a ledger line (alias a) belongs to a ticked voucher.
    QString elegido() const {
        QStringList literales;
        for (const QString& c : claves) literales << QLatin1Char('\'') + c + QLatin1Char('\'');
        return QStringLiteral("(rtrim(a.TC) || '-' || a.SUCURSAL || a.NUMERO || a.LETRA) IN (") +
               literales.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // A signed sum over the box's means-of-payment lines of the day that meet
    // `condicion`.
    double suma(const QString& condicion) {
        return valor(QStringLiteral("SELECT ifnull(sum(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE "
                                    "END), 0) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA WHERE "
                                    "ifnull(c.MedioDePago, '') <> '' AND a.IdCajas = '   1' AND a.FECHA = ") +
                     kDia + QStringLiteral(" AND ") + condicion)
            .toDouble();
    }
    // The ticked receipts of these types.
    QString recibos(const char* tipos) const {
        return QStringLiteral("rtrim(a.TC) IN (") + QLatin1String(tipos) + QStringLiteral(") AND ") + elegido();
    }

    struct Esperado {
        double cob, cobP, tarjetas, otros, difCaja;
    };
    // The closing's figures over the ticked vouchers, from the ledger: the
    // receipts' collections, cards and other means (cash aside, transfers'
    // deliveries aside), and the counted cash less the float and the cash
    // that moved in the box other than at the counter or by an unticked receipt.
    Esperado esperado() {
        const QString entrada = QStringLiteral(" AND a.IMPORTE > 0 AND ifnull(substr(a.CPTE_ORIGEN, 1, 7), '') <> 'TRANSF:'");
        const QString efectivo = QStringLiteral("a.CUENTA = '1110101'");
        Esperado e;
        e.cob = suma(recibos("'CB', 'CBCT'"));
        e.cobP = suma(recibos("'CBFP'"));
        e.tarjetas = suma(recibos("'CB', 'CBCT', 'CBFP'") + QStringLiteral(" AND c.MedioDePago = 'TJ'") + entrada);
        e.otros = suma(recibos("'CB', 'CBCT', 'CBFP'") + QStringLiteral(" AND c.MedioDePago <> 'TJ' AND NOT ") +
                       efectivo + entrada);
        const double caja = suma(efectivo + QStringLiteral(" AND NOT rtrim(a.TC) IN ('TK', 'TKFC', 'FC') AND (NOT "
                                                           "rtrim(a.TC) IN ('CB', 'CBCT', 'CBFP') OR ") +
                                 elegido() + QStringLiteral(")"));
        e.difCaja = kContado - CAC::ObtieneCambioInicial(QStringLiteral("1"), kFecha) - caja;
        return e;
    }

    // The day's balances per account of the box over the ticket's vouchers,
    // from the ledger, as a ticket prints them: "DESCRIPTION 1.234,56
    // lines". A receipt counts when ticked; every other line counts.
    QStringList saldosLibro() {
        return saldosPorCuenta(QStringLiteral("a.FECHA = ") + kDia +
                                   QStringLiteral(" AND (NOT rtrim(a.TC) IN ('CB', 'CBCT', 'CBFP') OR ") + elegido() +
                                   QLatin1Char(')'),
                               true);
    }
    // The balances a closing that hands over stores: every line of the
    // ticked vouchers up to the day, without line counts.
    QStringList guardadosLibro() {
        return saldosPorCuenta(QStringLiteral("a.FECHA <= ") + kDia + QStringLiteral(" AND ") + elegido(), false);
    }
    QStringList saldosPorCuenta(const QString& condicion, bool conCantidad) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT c.DESCRIPCION, sum(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE "
                                          "ELSE -a.IMPORTE END), count(*) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON "
                                          "c.CODIGO = a.CUENTA WHERE ifnull(c.MedioDePago, '') <> '' AND a.IdCajas = "
                                          "'   1' AND ") +
                           condicion + QStringLiteral(" GROUP BY a.CUENTA ORDER BY a.CUENTA")));
        QStringList r;
        while (q.next())
            r << q.value(0).toString().trimmed() + QLatin1Char(' ') + importe(q.value(1).toDouble()) +
                     (conCantidad ? QLatin1Char(' ') + q.value(2).toString() : QString());
        return r;
    }
    // The balances the closing of box 1 stored, by account, in the ticket's
    // form without the line counts.
    QStringList guardadosComoTicket() {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT m.DESCRIPCION, d.IMPORTE FROM V_MV_CIERRECAJA02 d JOIN "
                                          "MA_CUENTAS m ON m.CODIGO = d.CUENTA WHERE d.IDCIERRE = %1 ORDER BY d.CUENTA")
                               .arg(idCierre())));
        QStringList r;
        while (q.next())
            r << q.value(0).toString().trimmed() + QLatin1Char(' ') +
                     importe(q.value(1).toDouble());
        return r;
    }
    // What the ticket of a box an earlier command closed prints: the day's
    // balances over the vouchers its closing handed over (`condicion` on the
    // line, alias a; every voucher when it handed none over), its cash line
    // the cash the record stored.
    QStringList saldosCerrada(const QString& condicion = {}) {
        return conEfectivo(saldosPorCuenta(QStringLiteral("a.FECHA = ") + kDia + condicion, true),
                           registro("TotalEfectivo"));
    }
    // `lineas` with the cash account's amount replaced by `efectivo`, its
    // line count kept.
    static QStringList conEfectivo(QStringList lineas, double efectivo) {
        for (QString& l : lineas)
            if (l.startsWith(QLatin1String("EFECTIVO ")))
                l = QStringLiteral("EFECTIVO ") + importe(efectivo) + QLatin1Char(' ') + l.section(QLatin1Char(' '), -1);
        return lineas;
    }
    static QString importe(double v) {
        return clsFunciones::FormatoImporte(QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    static QStringList sinCantidades(QStringList lineas) {
        static const QRegularExpression cantidad(QStringLiteral(" \\d+$"));
        for (QString& l : lineas) l.remove(cantidad);
        return lineas;
    }

    bool cerrada() {
        return !valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                     "FechaOperativa = ") +
                      kDia)
                    .isNull();
    }
    void verificarRegistro(const Esperado& e) {
        EXPECT_NEAR(registro("TotalCob"), e.cob, 0.005);
        EXPECT_NEAR(registro("TotalCobP"), e.cobP, 0.005);
        EXPECT_NEAR(registro("TotalTarjetas"), e.tarjetas, 0.005);
        EXPECT_NEAR(registro("TotalOtros"), e.otros, 0.005);
        EXPECT_NEAR(registro("DifCaja"), e.difCaja, 0.005);
    }

    // The per-account lines of the last ticket as printed: the text between
    // "SALDOS POR CUENTA" and the next section, one entry per account
    // ("DESCRIPTION 1.234,56 lines"); nullopt when the section is not printed.
    std::optional<QStringList> lineasTicket() {
        if (salida.pdfs.isEmpty()) return std::nullopt;
        const QString texto = salida.texto(int(salida.pdfs.size()) - 1).simplified();
        const qsizetype i = texto.indexOf(QStringLiteral("SALDOS POR CUENTA Cuenta Saldo Mov. "));
        if (i < 0) return std::nullopt;
        QString seccion = texto.mid(i + 36);
        for (const char* siguiente : {" BILLETES CONTADOS", " RESUMEN FINAL", " TOTALES DE VENTAS"}) {
            const qsizetype fin = seccion.indexOf(QLatin1String(siguiente));
            if (fin >= 0) seccion.truncate(fin);
        }
        // An entry ends with its line count.
        static const QRegularExpression entrada(QStringLiteral("(.+?-?[\\d.]+,\\d\\d \\d+)( |$)"));
        QStringList r;
        for (auto it = entrada.globalMatch(seccion); it.hasNext();) r << it.next().captured(1).trimmed();
        return r;
    }
    // The per-account section of the last ticket as printed, as one text.
    QString seccionSaldosImpresa() {
        if (salida.pdfs.isEmpty()) return {};
        const QString texto = salida.texto(int(salida.pdfs.size()) - 1).simplified();
        const qsizetype i = texto.indexOf(QStringLiteral("SALDOS POR CUENTA Cuenta Saldo Mov. "));
        if (i < 0) return {};
        QString seccion = texto.mid(i + 36);
        for (const char* siguiente : {" BILLETES CONTADOS", " RESUMEN FINAL", " TOTALES DE VENTAS"}) {
            const qsizetype fin = seccion.indexOf(QLatin1String(siguiente));
            if (fin >= 0) seccion.truncate(fin);
        }
        return seccion.trimmed();
    }
    // What that section states for a closed record that kept neither its
    // choice nor a transfer's marks: the totals it stored, and that the
    // detail per account was not kept.
    QString totalesGuardadosImpresos() {
        return QStringLiteral("TOTAL EFECTIVO %1 TOTAL TARJETAS %2 TOTAL OTROS MEDIOS %3 DIFERENCIA DE CAJA %4 El "
                              "cierre no guardó el detalle por cuenta: se muestran sus totales")
            .arg(importe(registro("TotalEfectivo")), importe(registro("TotalTarjetas")),
                 importe(registro("TotalOtros")), importe(registro("DifCaja")));
    }
    // The last ticket's per-account lines are `esperadas` (none: the section
    // is not printed).
    void verificarTicket(const QStringList& esperadas, int tickets) {
        ASSERT_EQ(int(salida.pdfs.size()), tickets) << dialogos->textosMostrados().join('\n').toStdString();
        const std::optional<QStringList> impresas = lineasTicket();
        if (esperadas.isEmpty()) {
            EXPECT_FALSE(impresas.has_value()) << impresas->join('\n').toStdString();
            return;
        }
        ASSERT_TRUE(impresas.has_value()) << salida.texto(tickets - 1).toStdString();
        EXPECT_EQ(impresas->join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString());
        // One ticket, one cash figure: its cash line is its summary's.
        const QStringList efectivo = impresas->filter(QRegularExpression(QStringLiteral("^EFECTIVO ")));
        ASSERT_EQ(efectivo.size(), 1) << impresas->join('\n').toStdString();
        EXPECT_EQ(sinCantidades(efectivo).value(0).toStdString(),
                  (QStringLiteral("EFECTIVO ") + importe(ticket("EFECTIVO COBRADO"))).toStdString());
    }

    // One case: the live Z, the daily closing, the Z of the closed box, a
    // re-open and an X closing, each against the ledger.
    void caso(Marcas marcas, std::optional<std::pair<double, double>> tarjetasYOtros) {
        elegir(marcas);
        if (HasFatalFailure()) return;
        const Esperado e = esperado();
        if (tarjetasYOtros) {
            EXPECT_NEAR(e.tarjetas, tarjetasYOtros->first, 0.005);
            EXPECT_NEAR(e.otros, tarjetasYOtros->second, 0.005);
        }
        const QStringList saldos = saldosLibro();
        ASSERT_FALSE(saldos.isEmpty());
        int tickets = int(salida.pdfs.size());

        {
            SCOPED_TRACE("live Z");
            comandos.CierreZ();
            verificarTicket(saldos, ++tickets);
        }
        {
            SCOPED_TRACE("daily closing");
            comandos.CierreDiario();
            ASSERT_TRUE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
            verificarRegistro(e);
            // A closing that hands over stores the balances of what it handed over.
            EXPECT_EQ(guardadosComoTicket().join(QLatin1Char('\n')).toStdString(),
                      guardadosLibro().join(QLatin1Char('\n')).toStdString());
        }
        {
            // The closing kept its choice: the balances over the vouchers it
            // was made over, and the cash it stored.
            SCOPED_TRACE("Z of the closed box");
            comandos.CierreZ();
            verificarTicket(conEfectivo(saldos, registro("TotalEfectivo")), ++tickets);
        }
        {
            SCOPED_TRACE("X after a re-open");
            comandos.AbrirCaja();
            ASSERT_FALSE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
            comandos.CierreX();
            ASSERT_TRUE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
            verificarRegistro(e);
            verificarTicket(saldos, ++tickets);
            comandos.AbrirCaja();
            ASSERT_FALSE(cerrada());
        }
    }

    prueba::SalidaPdf salida;
    QStringList claves;  // the ticked vouchers of the case
};

TEST_F(CifrasMedios, EveryTotalAndEveryTicketBalanceFollowTheTickedVouchers) {
    elegir(Marcas::Todos);
    // The count of the notes: the closings ask nothing about it.
    ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, kContado)));

    // With every voucher ticked the cards and other means are the whole
    // day's, the figures the record held before any choice.
    using Par = std::optional<std::pair<double, double>>;
    const struct {
        const char* nombre;
        Marcas marcas;
        Par tarjetasYOtros;
    } casos[] = {{"every voucher ticked", Marcas::Todos, Par{{74246.55, 11968.96}}},
                 {"one receipt unticked", Marcas::SinUno, std::nullopt},
                 {"nothing ticked", Marcas::Ninguno, Par{{0, 0}}},
                 {"every voucher ticked again", Marcas::Todos, Par{{74246.55, 11968.96}}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        caso(c.marcas, c.tarjetasYOtros);
        if (HasFatalFailure()) return;
    }
}

// The same roads on SQL Server's dialect: every text one statement a T-SQL
// parser reads.
TEST_F(CifrasMedios, OnSqlServerTheTicketsAndTheClosingSendOneStatementPerText) {
    prueba::RegistrandoSqlServer registrando;
    gConexion().Cerrar();
    abrirPrincipal();
    elegir(Marcas::SinUno);
    ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, kContado)));
    const Esperado e = esperado();
    const QStringList saldos = saldosLibro();
    comandos.CierreZ();
    verificarTicket(saldos, 1);
    comandos.CierreDiario();
    ASSERT_TRUE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
    verificarRegistro(e);
    // The closing kept no choice (SQL Server's tables are the suite's) and
    // no transfer marked its vouchers: its Z states what it stored.
    comandos.CierreZ();
    ASSERT_EQ(int(salida.pdfs.size()), 2);
    EXPECT_EQ(seccionSaldosImpresa().toStdString(), totalesGuardadosImpresos().toStdString());

    const QStringList todos = registrando.registro.Todos();
    EXPECT_EQ(prueba::TextosNoSueltos(todos), QStringList{}) << prueba::TextosNoSueltos(todos).join('\n').toStdString();
    const DialectoSqlServer servidor;
    const prueba::LecturaTsql lectura = prueba::LeerComoTsql(todos + QStringList{servidor.SqlCrearComprobantesElegidos()});
    EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
}

// A closed box's X and Z tickets state what its closing stored, whatever is
// ticked now. A cashier (no waiter, no destination box) closes the day
// without a transfer, ticks otherwise and prints again: the ticket has one
// cash figure, the record's TotalEfectivo that its summary prints as
// "EFECTIVO COBRADO", and its other balances are over the vouchers the
// closing kept, not over the ticks.
class TicketCerrado : public CifrasMedios {
protected:
    void SetUp() override {
        CifrasMedios::SetUp();
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'ESMOZO_CAJERO1'"));
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
    }
    // "Cierre Diario" without a transfer: no count, the range, the transfer
    // declined (with nothing ticked: "close without transfer?"), "RECUERDE".
    void cerrarDia() {
        dialogos->mensajes.clear();
        dialogos->respuestas = {vb::vbYes, vb::vbYes, claves.isEmpty() ? vb::vbYes : vb::vbNo, vb::vbYes};
        comandos.CierreDiario();
        ASSERT_TRUE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
        ASSERT_TRUE(dialogos->textosMostrados().join('\n').contains(QStringLiteral("RECUERDE")));
        ASSERT_TRUE(saldosGuardados().isEmpty());
    }
    int tickets() const { return int(salida.pdfs.size()); }
};

TEST_F(TicketCerrado, ClosedWithNoneTickedItsZAndXStateTheStoredCashWhenAllAreTicked) {
    // "Desmarcar", "Aceptar", "Cierre Diario".
    elegir(Marcas::Ninguno);
    cerrarDia();
    if (HasFatalFailure()) return;
    const double guardado = registro("TotalEfectivo");
    // The day's cash without any receipt.
    EXPECT_NEAR(guardado, -11180.01, 0.005);
    EXPECT_NEAR(guardado, efectivoSin({}, true), 0.005);
    // The balances over the vouchers the closing kept: no receipt.
    const QStringList sinRecibos = conEfectivo(saldosLibro(), guardado);

    // "Marcar", "Aceptar", "Cierre Z": one cash figure, the stored one.
    elegir(Marcas::Todos);
    int n = tickets();
    comandos.CierreZ();
    verificarTicket(sinRecibos, ++n);
    EXPECT_NEAR(ticket("EFECTIVO COBRADO"), guardado, 0.005);
    EXPECT_NEAR(ticket("SALDO FINAL"), registro("DifCaja"), 0.005);
    EXPECT_NEAR(ticket("SALDO FINAL"), 11180.01, 0.005);
    // The ticked receipts would have made it another figure.
    EXPECT_GT(std::abs(efectivoSin({}) - guardado), 1);

    // "Cierre X " on the closed box prints no ticket of other figures.
    dialogos->mensajes.clear();
    comandos.CierreX();
    EXPECT_EQ(tickets(), n);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("no se puede volver a cerrar")))
        << dialogos->mensajes[0].texto.toStdString();
    EXPECT_NEAR(registro("TotalEfectivo"), guardado, 0.005);

    // Re-opened and closed by a "Cierre X " with nothing ticked: its ticket
    // states its own close, and a "Cierre Z" once all is ticked again still
    // states what that close stored.
    comandos.AbrirCaja();
    ASSERT_FALSE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
    elegir(Marcas::Ninguno);
    comandos.CierreX();
    ASSERT_TRUE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_NEAR(registro("TotalEfectivo"), guardado, 0.005);
    verificarTicket(conEfectivo(saldosLibro(), guardado), ++n);
    EXPECT_NEAR(ticket("EFECTIVO COBRADO"), guardado, 0.005);
    elegir(Marcas::Todos);
    comandos.CierreZ();
    verificarTicket(sinRecibos, ++n);
    EXPECT_NEAR(ticket("EFECTIVO COBRADO"), guardado, 0.005);
}

TEST_F(TicketCerrado, ClosedWithAllTickedItsZStatesTheStoredCashWhenNoneIsTicked) {
    elegir(Marcas::Todos);
    cerrarDia();
    if (HasFatalFailure()) return;
    const double guardado = registro("TotalEfectivo");
    // The day's cash with every receipt.
    EXPECT_NEAR(guardado, efectivoSin({}), 0.005);
    const QStringList todos = conEfectivo(saldosLibro(), guardado);

    elegir(Marcas::Ninguno);
    const int n = tickets();
    comandos.CierreZ();
    verificarTicket(todos, n + 1);
    EXPECT_NEAR(ticket("EFECTIVO COBRADO"), guardado, 0.005);
    EXPECT_NEAR(ticket("SALDO FINAL"), registro("DifCaja"), 0.005);
}

// A closing whose vouchers the transfer program marked as handed over
// (OrdenDeCompra = its id): its Z states the vouchers the closing kept, not
// the marks. One that kept no choice (closed before choices were kept)
// states the balances of the marked ones, neither of what is ticked now nor
// of the whole day, and the cash it stored.
TEST_F(TicketCerrado, AClosingThatHandedVouchersOverStatesThoseWhateverIsTickedNow) {
    elegir(Marcas::Todos);
    cerrarDia();
    if (HasFatalFailure()) return;
    const QStringList guardada = conEfectivo(saldosLibro(), registro("TotalEfectivo"));
    const QString id = QString::number(idCierre());
    // Handed over: the lines of one receipt.
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '%1' WHERE IdCajas = '   1' AND rtrim(TC) || '-' || "
                            "SUCURSAL || NUMERO || LETRA = '%2'")
                 .arg(id, kRecibo));
    const QString rendidos =
        QStringLiteral(" AND (NOT rtrim(a.TC) IN ('CB', 'CBCT', 'CBFP') OR a.OrdenDeCompra = '%1')").arg(id);
    const QStringList esperadas = saldosCerrada(rendidos);
    ASSERT_NE(esperadas, saldosCerrada());
    ASSERT_NE(esperadas, conEfectivo(saldosLibro(), registro("TotalEfectivo")));

    const int n = tickets();
    elegir(Marcas::SinUno);
    comandos.CierreZ();
    verificarTicket(guardada, n + 1);

    // The same closing as one made before choices were kept.
    ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = ") + id);
    ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id);
    comandos.CierreZ();
    verificarTicket(esperadas, n + 2);
    EXPECT_NEAR(ticket("EFECTIVO COBRADO"), registro("TotalEfectivo"), 0.005);
}

// A range closing whose choice is not kept (closed before choices were
// kept, or on SQL Server) and whose vouchers no transfer marked, made over
// fewer vouchers than the day holds: its Z, printed with every voucher
// ticked, states the totals it stored and says the detail per account was
// not kept, never the day's lines; the page of the closed box states the
// over/short it stored, not that of the ticks.
TEST_F(TicketCerrado, AClosingWithoutItsStoredChoiceStatesItsRecordNeverTheDay) {
    elegir(Marcas::SinUno);
    cerrarDia();
    if (HasFatalFailure()) return;
    const QString id = QString::number(idCierre());
    ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = ") + id);
    ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id);
    const double difCaja = registro("DifCaja");

    // "Marcar", "Aceptar": the ticks now hold the receipt the closing left out.
    elegir(Marcas::Todos);
    const QString pagina = informeCaja();
    EXPECT_NEAR(diferencia(pagina), difCaja, 0.005);

    // "Cierre Z" of the closed box.
    const int n = tickets();
    dialogos->respuestas = {vb::vbYes};
    comandos.CierreZ();
    ASSERT_EQ(tickets(), n + 1) << dialogos->textosMostrados().join('\n').toStdString();
    const QString seccion = seccionSaldosImpresa();
    EXPECT_EQ(seccion.toStdString(), totalesGuardadosImpresos().toStdString());
    EXPECT_EQ(prueba::DiferenciasResumen(*base, QStringLiteral("FROM V_MV_CIERRECAJA WHERE IdCierre = ") + id),
              QStringList{});
    EXPECT_NEAR(ticket("SALDO FINAL"), difCaja, 0.005);
}

}  // namespace

namespace {

// The text of the last ticket's final summary, as printed.
QString resumenImpreso(const prueba::SalidaPdf& salida) {
    if (salida.pdfs.isEmpty()) return {};
    const QString texto = salida.texto(int(salida.pdfs.size()) - 1).simplified();
    const qsizetype i = texto.indexOf(QStringLiteral("RESUMEN FINAL"));
    if (i < 0) return {};
    QString resumen = texto.mid(i);
    const qsizetype fin = resumen.indexOf(QStringLiteral(" TOTALES DE VENTAS"));
    if (fin >= 0) resumen.truncate(fin);
    return resumen;
}

// How a case closes the box: "Cierre X ", "Cierre Diario", or the "Cierre Z"
// of a cashier who closes blind.
enum class Cierre { X, Diario, ZCiego };

}  // namespace

// Every road that closes the box keeps the vouchers it closed over: the X
// (its transfer declined), the X with nothing ticked, "Cierre Diario"
// whose transfer program is not installed and a blind cashier's Z. Then "Marcar" and "Cierre Z":
// every line of the ticket is the X's at the close, the record's and the
// ledger's over the kept vouchers; the page of the closed box states the
// stored over/short. Each case re-opens the box and closes it over another
// choice, which is the one printed next.
TEST_F(TicketCerrado, EveryClosingKeepsItsChoiceForItsTicketsAndThePageOfTheClosedBox) {
    // The report makes the box's record; the notes are counted.
    informeCaja();
    ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, kContado)));
    const QStringList dosCbct{QStringLiteral("CBCT-000100000002X"), QStringLiteral("CBCT-000100000003X")};
    const struct {
        const char* nombre;
        std::function<bool(const QString&)> marcada;
        Cierre cierre;
        QList<int> respuestas;
    } casos[] = {
        // "Se procedera al cierre", the transfer declined.
        {"two receipts ticked, Cierre X", [&](const QString& k) { return dosCbct.contains(k); }, Cierre::X,
         {vb::vbYes, vb::vbNo}},
        // "Se procedera al cierre", nothing to transfer.
        {"nothing ticked, Cierre X", [](const QString&) { return false; }, Cierre::X, {vb::vbYes, vb::vbOK}},
        // The range, the transfer accepted, the program missing.
        {"one receipt unticked, Cierre Diario", [](const QString& k) { return k != kRecibo; }, Cierre::Diario,
         {vb::vbYes, vb::vbYes, vb::vbOK}},
        // "Al emitir un cierre Z ... ¿Confirma?".
        {"two receipts ticked, a blind cashier's Cierre Z", [&](const QString& k) { return dosCbct.contains(k); },
         Cierre::ZCiego, {vb::vbYes}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // "Seleccionar comprobantes", "Desmarcar", the case's ticks, "Aceptar".
        informeCaja();
        claves.clear();
        aceptarMarco([&](VistaComprobantesIncluidos& vista) {
            vista.MarcarTodos(false);
            for (int i = 0; i < vista.lstCptesAfectados->topLevelItemCount(); ++i) {
                QTreeWidgetItem* fila = vista.lstCptesAfectados->topLevelItem(i);
                const QString clave = fila->text(0).trimmed() + QLatin1Char('-') + fila->text(1).trimmed();
                if (!c.marcada(clave)) continue;
                fila->setCheckState(0, Qt::Checked);
                claves << clave;
            }
        });
        ASSERT_TRUE(seleccion.Elegidos().restringe);
        ASSERT_EQ(seleccion.Elegidos().Claves().size(), claves.size());
        const Esperado e = esperado();
        int n = tickets();

        dialogos->mensajes.clear();
        dialogos->respuestas = c.respuestas;
        const auto ciego = [&](bool si) {
            ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET cierreciego = '%1' WHERE NOMBRE = 'CAJERO1'")
                         .arg(si ? QStringLiteral("SI") : QStringLiteral("NO")));
        };
        if (c.cierre == Cierre::X) {
            comandos.CierreX();
        } else if (c.cierre == Cierre::Diario) {
            comandos.CierreDiario();
        } else {
            ciego(true);
            comandos.CierreZ();
            ciego(false);
            ++n;
        }
        ASSERT_TRUE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
        verificarRegistro(e);
        const QString id = QString::number(idCierre());
        EXPECT_EQ(valor(QStringLiteral("SELECT RESTRINGE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id).toInt(), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = ") + id).toInt(),
                  claves.size());
        // The ledger's balances over the kept vouchers, the cash line the one stored.
        const QStringList esperadas = conEfectivo(saldosLibro(), registro("TotalEfectivo"));
        const QStringList cerradas = claves;
        QString resumenX;
        if (c.cierre == Cierre::X) {
            verificarTicket(esperadas, ++n);
            resumenX = resumenImpreso(salida);
            EXPECT_FALSE(resumenX.isEmpty());
        } else if (c.cierre == Cierre::Diario) {
            EXPECT_TRUE(dialogos->textosMostrados().join('\n').contains(QStringLiteral("no está instalado")))
                << dialogos->textosMostrados().join('\n').toStdString();
        }

        // "Marcar", "Aceptar", "Cierre Z".
        elegir(Marcas::Todos);
        dialogos->respuestas = {vb::vbYes};
        comandos.CierreZ();
        verificarTicket(esperadas, ++n);
        if (!resumenX.isEmpty()) EXPECT_EQ(resumenImpreso(salida).toStdString(), resumenX.toStdString());
        const QString registroCaja =
            QStringLiteral("FROM V_MV_CIERRECAJA WHERE IdCierre = ") + id;
        EXPECT_EQ(prueba::DiferenciasResumen(*base, registroCaja), QStringList{});
        EXPECT_NEAR(ticket("SALDO FINAL"), e.difCaja, 0.005);

        // The console's page of the closed box: the stored over/short.
        EXPECT_NEAR(diferencia(informeCaja()), registro("DifCaja"), 0.005);

        // "Imprimir recibido" of the closed box lists the kept receipts.
        dialogos->mensajes.clear();
        ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE TIPO = 'B'"));
        RendicionCaja::ImprimirRecibido(consola, false);
        QStringList entregados;
        for (const QString& v : valor(QStringLiteral("SELECT group_concat(DISTINCT COLUMNA3) FROM AUX_MV_CPTE WHERE "
                                                     "TIPO = 'B' AND USUARIO = '%1'")
                                          .arg(clsEstacion::ClavePrograma()))
                                    .toString()
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts))
            entregados << v.simplified().replace(QLatin1Char(' '), QLatin1Char('-'));
        entregados.sort();
        // Every receipt listed is a kept one.
        QStringList guardados;
        for (const QString& k : std::as_const(entregados))
            if (cerradas.contains(k)) guardados << k;
        EXPECT_EQ(entregados, guardados) << entregados.join(' ').toStdString();
        EXPECT_EQ(entregados.isEmpty(), cerradas.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();

        // "Abrir caja cerrada" drops the kept choice with the closing.
        dialogos->respuestas.clear();
        comandos.AbrirCaja();
        ASSERT_FALSE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = ") + id).toInt(), 0);
    }
}

// A shop's long computer name and login: the X and Z tickets stage under a
// key the suite's column holds, and print their rows.
TEST_F(TicketCerrado, ALongComputerNameAndLoginKeepTheTicketKeyWithinTheColumn) {
    prueba::PuestoLargo puesto;
    ASSERT_EQ(clsEstacion::NombrePC().size(), 62);
    ASSERT_EQ(clsEstacion::UsuarioEstacion().size(), 40);
    elegir(Marcas::Todos);
    ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, kContado)));
    const QStringList saldos = saldosLibro();
    dialogos->respuestas = {vb::vbYes, vb::vbNo};
    comandos.CierreX();
    ASSERT_TRUE(cerrada()) << dialogos->textosMostrados().join('\n').toStdString();
    const auto claveTicket = [&] {
        return valor(QStringLiteral("SELECT group_concat(DISTINCT USUARIO) FROM AUX_MV_CPTE WHERE TC = 'CZ'")).toString();
    };
    EXPECT_LE(claveTicket().size(), 50) << claveTicket().toStdString();
    EXPECT_EQ(claveTicket(), clsEstacion::ClavePuesto());
    verificarTicket(conEfectivo(saldos, registro("TotalEfectivo")), 1);
    dialogos->respuestas = {vb::vbYes};
    comandos.CierreZ();
    EXPECT_LE(claveTicket().size(), 50) << claveTicket().toStdString();
    verificarTicket(conEfectivo(saldos, registro("TotalEfectivo")), 2);

    // Cut keys compare as the whole ones: "straße" and "STRASSE" are two
    // logins to the database, and stay two cut; case alone makes none.
    QStringList claves;
    for (const char* login : {"cajero.turno.noche.sucursal.centr.straße", "cajero.turno.noche.sucursal.centr.STRASSE",
                              "CAJERO.TURNO.NOCHE.SUCURSAL.CENTR.strasse"}) {
        prueba::PuestoLargo::Login(login);
        claves << clsEstacion::ClavePuesto();
        EXPECT_LE(claves.back().size(), 50) << claves.back().toStdString();
    }
    const auto iguales = [&](const QString& a, const QString& b) {
        return valor(QStringLiteral("SELECT CASE WHEN '%1' = '%2' COLLATE VXCI THEN 1 ELSE 0 END").arg(a, b)).toInt() == 1;
    };
    EXPECT_FALSE(iguales(clsEstacion::NombrePC() + QStringLiteral("|cajero.turno.noche.sucursal.centr.straße"),
                         clsEstacion::NombrePC() + QStringLiteral("|cajero.turno.noche.sucursal.centr.STRASSE")));
    EXPECT_FALSE(iguales(claves[0], claves[1])) << claves[0].toStdString() << " " << claves[1].toStdString();
    EXPECT_TRUE(iguales(claves[1], claves[2])) << claves[1].toStdString() << " " << claves[2].toStdString();
}
