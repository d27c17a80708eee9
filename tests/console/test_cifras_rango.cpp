// One closing, one figure, in range mode: whatever the hand-over chose (one
// voucher left out, or none), the report's over/short, the X and Z tickets
// and the closing record state the same figure over the same vouchers, and a
// closing's balance rows are those of its last closing. On the demo database
// as the program ships it, through the console's commands.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QSqlQuery>
#include <QTreeWidget>

#include "BaseTemporal.h"
#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ImprimeCierre.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "ResumenTicket.h"
#include "SalidaReporte.h"
#include "SeleccionComprobantes.h"
#include "VistaComprobantesIncluidos.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

namespace CAC = CierreAperturaCaja;

const QString kFecha = QStringLiteral("12/12/2026");
// The receipt the issue leaves out: CB 0001-00000001 X of box 1.
const QString kRecibo = QStringLiteral("CB-000100000001X");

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

}  // namespace
