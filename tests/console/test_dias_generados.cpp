// Many different shop days, each made from a seed (tests/support/
// GeneradorDias), closed box by box through the console's commands in
// normal and in range mode, with and without the transfer program's
// hand-over, and every pair of figures that must agree checked against each
// other and against sums taken from the generated rows (the generator's own
// running totals and our own SQL), never through the program's statements.
// A failing check names its seed: GenerarDia(db, seed, ...) rebuilds the day.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>
#include <optional>

#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "DiasGeneradosPrueba.h"
#include "Dialogos.h"
#include "EleccionPrueba.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "ParesDiaVariado.h"
#include "ResumenTicket.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeleccionComprobantes.h"

namespace {

namespace CAC = CierreAperturaCaja;
using prueba::CajaGenerada;
using prueba::centavos;

// The seeds every run walks, in blocks that ctest runs side by side; a day
// that fails is rebuilt from its number.
constexpr quint32 kPrimeraSemilla = 1001;
constexpr int kSemillasPorBloque = 2;
constexpr int kBloques = 15;

// The console with the hand-over's choice: the report's own selection in
// range mode, every voucher otherwise.
struct ConsolaGenerada : prueba::ConsolaFalsa {
    const SeleccionComprobantes* seleccion = nullptr;
    bool todas = false;
    bool TodasCajas() const override { return todas; }
    ComprobantesElegidos ComprobantesIncluidos() const override {
        return rango ? seleccion->Elegidos() : ComprobantesElegidos::Todos();
    }
};

class DiasGenerados : public prueba::InformeDiaGenerado {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        EstablecerSalidaReporte(&salida);
        informe.CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            seleccion.CargaComprobantesASeleccionar(
                ctx.cn, {consola.desde, consola.hasta, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, QString()},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
        consola.seleccion = &seleccion;
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        InformeBase::TearDown();
    }

    // A fresh database holding the day of `semilla`, the console on its
    // operating date.
    bool preparar(quint32 semilla, bool rango) {
        if (!prepararDia(semilla, rango)) return false;
        consola.rango = rango;
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = dia.FechaTexto();
        // A new day starts with nothing chosen: the last seed's range choice
        // is no choice of this one.
        seleccion = SeleccionComprobantes{};
        return true;
    }

    // The console on box `c` ("   2"), its report run: the page. With
    // `completo` the monthly detail too; on a page over every box the
    // collections detail.
    QString pagina(const QString& c, bool todas = false, bool completo = false) {
        consola.caja = c.trimmed() + QStringLiteral("    CAJA ") + c.trimmed();
        consola.cajaReporte = todas ? QStringLiteral("    ") : c;
        consola.todas = todas;
        Estado().gCaja = c.trimmed();
        EntradaInforme e = entrada(dia.FechaTexto(), consola.caja);
        e.TodasCajas = todas;
        e.CierreCajaRango = consola.rango;
        // The sections the pairs read (the balances are always there).
        e.Opciones.chkDetalleDiario = 1;
        e.Opciones.ChkDetalleMensual = completo ? 1 : 0;
        e.Opciones.chkDetalleCobranzas = todas ? 1 : 0;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(e.ArchTemp);
    }

    // "Seleccionar comprobantes" as the cashier works it: every candidate
    // ticked but `fuera`; the ticked keys.
    QStringList elegir(const QString& fuera) { return prueba::ElegirTodosMenos(seleccion, fuera); }

    double suma(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toDouble() : 0;
    }
    QString registro(const CajaGenerada& c) const {
        return QStringLiteral(" FROM V_MV_CIERRECAJA WHERE IdCierre = %1").arg(c.idCierre);
    }
    double delRegistro(const CajaGenerada& c, const char* columna) {
        return suma(QStringLiteral("SELECT ") + QLatin1String(columna) + registro(c));
    }
    bool cerrada(const CajaGenerada& c) {
        return !valor(QStringLiteral("SELECT FechaCierre") + registro(c)).isNull();
    }

    // The condition that a ledger line (alias a) is of a voucher among
    // `claves`; with none given, every voucher.
    static QString entre(const QStringList& claves) {
        if (claves.isEmpty()) return QStringLiteral("1 = 1");
        QStringList l;
        for (const QString& k : claves) l << QLatin1Char('\'') + k + QLatin1Char('\'');
        return QStringLiteral("(rtrim(a.TC) || '-' || a.SUCURSAL || a.NUMERO || a.LETRA) IN (") + l.join(',') + ')';
    }
    // A signed sum over the box's lines of the day on means-of-payment
    // accounts meeting `condicion`.
    double medios(const CajaGenerada& c, const QString& condicion) {
        return suma(QStringLiteral("SELECT ifnull(sum(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END), "
                                   "0) FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE "
                                   "ifnull(m.MedioDePago, '') <> '' AND a.IdCajas = '%1' AND a.FECHA = '%2' AND ")
                        .arg(c.codigo, dia.FechaSql()) +
                    condicion);
    }
    // A receipt of the day, when chosen (every one without a choice).
    QString reciboElegido(const QStringList& claves) const {
        return QStringLiteral("rtrim(a.TC) IN ('CB', 'CBCT', 'CBFP') AND ") + entre(claves);
    }

    // The card lines of the chosen receipts and of the credit notes, signed.
    double tarjetas(const CajaGenerada& c, const QStringList& claves) {
        return medios(c, QStringLiteral("m.MedioDePago = 'TJ' AND (rtrim(a.TC) = 'NC' OR (") + reciboElegido(claves) +
                             QStringLiteral("))"));
    }

    // What the sales of the box (its point of sale) from `desde` to the
    // operating date were paid with on the accounts `cuentas` names (alias
    // m), from the rows: each receipt applied to them for the share it
    // applied to them out of all it applied; a credit note gives back on its
    // own lines. A cancelled voucher is not listed.
    double pagado(const CajaGenerada& c, const QString& desde, const QString& cuentas) {
        const QString sucursal = c.codigo.trimmed().rightJustified(4, QLatin1Char('0'));
        return suma(QStringLiteral(
                        "WITH pagos AS (SELECT ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA, ap.IMPORTE / (SELECT "
                        "sum(x.IMPORTE) FROM MV_APLICACION x WHERE x.TC = ap.TC AND x.SUCURSAL = ap.SUCURSAL AND "
                        "x.NUMERO = ap.NUMERO AND x.LETRA = ap.LETRA) AS parte FROM MV_APLICACION ap JOIN V_MV_CPTE v ON "
                        "v.TC = ap.TCO_ORIGEN AND v.IDCOMPROBANTE = ap.IDCOMPROBANTE_ORIGEN WHERE v.FECHA BETWEEN '%1' "
                        "AND '%2' AND v.SUCURSAL = '%3' AND v.ANULADA = 0 AND TRIM(v.TC) IN ('TK','FC','FP') AND TRIM(ap.TC) NOT IN "
                        "('NC','NCFP') UNION ALL SELECT TC, SUCURSAL, NUMERO, LETRA, 1 FROM V_MV_CPTE WHERE TRIM(TC) = "
                        "'NC' AND ANULADA = 0 AND FECHA BETWEEN '%1' AND '%2' AND SUCURSAL = '%3') SELECT ifnull(SUM(CASE WHEN "
                        "a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END * p.parte), 0) FROM MV_ASIENTOS a JOIN "
                        "pagos p ON p.TC = a.TC AND p.SUCURSAL = a.SUCURSAL AND p.NUMERO = a.NUMERO AND p.LETRA = a.LETRA "
                        "JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE ")
                        .arg(desde, dia.FechaSql(), sucursal) +
                    cuentas);
    }

    // The daily and monthly detail's TOTAL against the payments applied.
    void detalles(const QString& pagina, const CajaGenerada& c, bool mensual) {
        const QString primero = dia.Fecha().toString(QStringLiteral("yyyy-MM-01 00:00:00"));
        for (const char* titulo : {"Detalle Diario", "Detalle Mensual"}) {
            const bool esMensual = QLatin1String(titulo) == QLatin1String("Detalle Mensual");
            if (esMensual != mensual) continue;
            SCOPED_TRACE(titulo);
            const QStringList total = prueba::filaCon(prueba::filas(pagina, QLatin1String(titulo)), QStringLiteral("TOTAL"));
            ASSERT_GE(total.size(), 8) << total.join('|').toStdString();
            const QString desde = esMensual ? primero : dia.FechaSql();
            // A receipt shared among sales is split row by row: a cent a row.
            const QString tarjeta = QStringLiteral("m.MedioDePago = 'TJ' AND ");
            const QString debito = QStringLiteral("m.DESCRIPCION LIKE '%DEBITO%'");
            EXPECT_NEAR(centavos(total[4]), centavos(pagado(c, desde, QStringLiteral("m.MedioDePago = 'EF'"))), 3)
                << total.join('|').toStdString();
            EXPECT_NEAR(centavos(total[5]), centavos(pagado(c, desde, tarjeta + QStringLiteral("NOT ") + debito)), 3)
                << total.join('|').toStdString();
            EXPECT_NEAR(centavos(total[6]), centavos(pagado(c, desde, tarjeta + debito)), 3) << total.join('|').toStdString();
        }
    }

    // The cash detail of a box's page: float, movement and over/short.
    void efectivo(const QString& pagina, const CajaGenerada& c, qint64 movimiento, std::optional<double> difCaja) {
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(pagina);
        EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Fondo Fijo Inicial"))), c.fondo);
        cuadre(d, c, movimiento, difCaja);
        otrasMonedas(pagina, c);
    }
    void cuadre(const prueba::DetalleEfectivo& d, const CajaGenerada& c, qint64 movimiento, std::optional<double> difCaja) {
        const double mov = d.importes.value(QStringLiteral("Total Efectivo Cobrado")) +
                           d.importes.value(QStringLiteral("Total Ingresos")) -
                           d.importes.value(QStringLiteral("Total Egresos")) -
                           d.importes.value(QStringLiteral("Total Transferencias"));
        EXPECT_EQ(centavos(mov), movimiento);
        const double esperada = difCaja ? *difCaja : double(c.contado - c.fondo - movimiento) / 100;
        ASSERT_TRUE(d.hayDiferencia);
        if (centavos(esperada) == 0) {
            EXPECT_EQ(d.diferencia, QStringLiteral("No hay diferencia"));
        } else {
            EXPECT_EQ(centavos(prueba::DifCajaDe(d)), centavos(esperada)) << d.diferencia.toStdString();
        }
    }
    // The dollar and the real cash: counted exactly, no difference.
    void otrasMonedas(const QString& pagina, const CajaGenerada& c) {
        for (const auto& [cuenta, contado] : {std::pair{"EFECTIVO DOLARES", c.dolaresContados},
                                               std::pair{"EFECTIVO REALES", c.realesContados}}) {
            const QStringList otro =
                prueba::filaCon(prueba::filas(pagina, QStringLiteral("Detalle Efectivo otro")), QLatin1String(cuenta));
            if (contado == 0 && otro.isEmpty()) continue;
            SCOPED_TRACE(cuenta);
            ASSERT_EQ(otro.size(), 4) << otro.join('|').toStdString();
            EXPECT_EQ(centavos(otro[1]), contado);
            EXPECT_EQ(centavos(otro[2]), contado);
            EXPECT_EQ(centavos(otro[3]), 0);
        }
    }

    // The all-boxes page's cash detail: every box's float, its over/short
    // the boxes' own added.
    void todasLasCajas(const QString& todas) {
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(todas);
        qint64 fondos = 0, diferencias = 0;
        for (const CajaGenerada& c : std::as_const(dia.cajas)) {
            fondos += c.fondo;
            diferencias += c.contado - c.fondo - c.efectivo;
        }
        EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Fondo Fijo Inicial"))), fondos);
        ASSERT_TRUE(d.hayDiferencia);
        if (diferencias == 0) {
            EXPECT_EQ(d.diferencia, QStringLiteral("No hay diferencia"));
        } else {
            EXPECT_EQ(centavos(prueba::DifCajaDe(d)), diferencias) << d.diferencia.toStdString();
        }
    }

    // The collections of a page over every box: the card summary's TOTAL,
    // the collections detail's total and the current account's receipts.
    struct Cobranzas {
        qint64 tarjetas = 0, cobrado = 0;
        QStringList ctaCte;
    };
    static Cobranzas cobranzas(const QString& pagina) {
        Cobranzas r;
        const QStringList tarjetas =
            prueba::filaCon(prueba::filas(pagina, QStringLiteral("Resumen de cobranzas con Tarjetas"), 2), QStringLiteral("TOTAL"));
        r.tarjetas = tarjetas.size() > 1 ? centavos(tarjetas[1]) : 0;
        const QStringList detalle =
            prueba::filaCon(prueba::filas(pagina, QStringLiteral(">Detalle de Cobranzas<")), QStringLiteral("Totales"));
        const qsizetype i = detalle.indexOf(QStringLiteral("Totales"));
        r.cobrado = i >= 0 && i + 1 < detalle.size() ? centavos(detalle[i + 1]) : -1;
        for (const QStringList& f : prueba::filas(pagina, QStringLiteral("Cobranzas en Cuenta Corriente"), 2))
            if (f.size() == 8 && f[1].startsWith(QLatin1String("CB"))) r.ctaCte << f[1] + QLatin1Char('-') + f[2];
        return r;
    }
    // The same from the rows: every box's receipts of the day.
    void cobranzasDelDia(const Cobranzas& p) {
        const QString recibos = QStringLiteral("TRIM(a.TC) IN ('CB', 'CBCT', 'CBFP') AND a.FECHA = '%1'").arg(dia.FechaSql());
        EXPECT_EQ(p.tarjetas, centavos(suma(QStringLiteral("SELECT ifnull(SUM(a.IMPORTE), 0) FROM MV_ASIENTOS a JOIN "
                                                           "MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE m.MedioDePago = "
                                                           "'TJ' AND ") +
                                            recibos)));
        EXPECT_EQ(p.cobrado, centavos(suma(QStringLiteral("SELECT ifnull(SUM(a.IMPORTE), 0) FROM MV_ASIENTOS a WHERE "
                                                          "a.SECUENCIA = 1 AND a.[DEBE-HABER] = 'H' AND ") +
                                           recibos)));
        EXPECT_FALSE(p.ctaCte.isEmpty());
    }

    // "Cierre Z", its question answered.
    void zeta() {
        const int antes = int(salida.pdfs.size());
        dialogos->respuestas = {vb::vbYes};
        comandos.CierreZ();
        EXPECT_EQ(int(salida.pdfs.size()), antes + 1) << dialogos->textosMostrados().join('\n').toStdString();
    }

    // The last ticket's text from its final summary to its sales totals.
    QString resumen() const {
        if (salida.pdfs.isEmpty()) return {};
        const QString t = salida.texto(int(salida.pdfs.size()) - 1).simplified();
        const qsizetype i = t.indexOf(QStringLiteral("RESUMEN FINAL"));
        return i < 0 ? QString() : t.mid(i);
    }
    // The last ticket's balances per account.
    QString saldos() const {
        if (salida.pdfs.isEmpty()) return {};
        const QString t = salida.texto(int(salida.pdfs.size()) - 1).simplified();
        const qsizetype i = t.indexOf(QStringLiteral("SALDOS POR CUENTA"));
        const qsizetype j = t.indexOf(QStringLiteral("RESUMEN FINAL"));
        return i < 0 ? QString() : t.mid(i, j < 0 ? -1 : j - i);
    }

    // The transfer program's hand-over of the closing: the box's lines up
    // to the day of the vouchers it took (`claves`, or every one) marked
    // with the closing's id.
    void entregar(const CajaGenerada& c, const QStringList& claves) { InformeDiaGenerado::entregar(c, entre(claves)); }

    // One seed: every box closed in normal mode, then (another database
    // of the same seed) in range mode. With `completo` the monthly detail,
    // each sale's media before and after the hand-over and a record left
    // with neither its choice nor its marks are checked too.
    void recorrer(quint32 semilla, bool completo);
    void normal(quint32 semilla, bool completo);
    void rango(quint32 semilla, bool completo);

    prueba::SalidaPdf salida;
    ConsolaGenerada consola;
    ComandosCaja comandos{consola};
};

void DiasGenerados::normal(quint32 semilla, bool completo) {
    if (!preparar(semilla, false)) return;

    // Every kind of row is in the day.
    for (const char* clase : {"cuotas", "cuenta corriente", "nota efectivo", "nota tarjeta", "transferencia", "retiro",
                              "ingreso", "anulado", "real", "dolar exacto", "recibo de varios dias"})
        EXPECT_GT(dia.clases.value(QLatin1String(clase)), 0) << clase;
    EXPECT_GT(dia.clases.value(QStringLiteral("correccion a pesos")) + dia.clases.value(QStringLiteral("correccion a dolares")),
              0);

    // The all-boxes page: every box's float, its over/short the boxes' own
    // added; its collections every box's receipts.
    Cobranzas abiertas;
    {
        SCOPED_TRACE("Todas las Cajas");
        const QString todas = pagina(dia.cajas.first().codigo, true);
        todasLasCajas(todas);
        abiertas = cobranzas(todas);
        cobranzasDelDia(abiertas);
    }

    for (const CajaGenerada& c : std::as_const(dia.cajas)) {
        SCOPED_TRACE(QStringLiteral("normal mode, box %1").arg(c.codigo.trimmed()).toStdString());
        // The open box's page.
        const QString abierta = pagina(c.codigo, false, completo);
        efectivo(abierta, c, c.efectivo, std::nullopt);
        if (completo) {
            detalles(abierta, c, false);
            detalles(abierta, c, true);
        }
        // The dollar invoice a dollar receipt paid exactly owes nothing.
        if (dia.facturaDolar.mid(dia.facturaDolar.indexOf('-') + 1, 4) == c.codigo.trimmed().rightJustified(4, '0')) {
            const QString factura = dia.facturaDolar.section('-', 0, 0) + QStringLiteral(" -") + dia.facturaDolar.section('-', 1);
            const QStringList fila = prueba::filaCon(prueba::filas(abierta, QStringLiteral("Detalle Diario")), factura);
            ASSERT_GE(fila.size(), 8) << factura.toStdString();
            EXPECT_EQ(centavos(fila[7]), 0) << fila.join('|').toStdString();
        }
        const QStringList totalVenta = prueba::filaCon(prueba::filas(abierta, QStringLiteral("Total Venta por Comprobante"), 2),
                                                       QStringLiteral("TOTAL"));
        ASSERT_GE(totalVenta.size(), 2);

        // "Cierre X ": the record states the rows; its ticket the record.
        const int antes = int(salida.pdfs.size());
        dialogos->respuestas = {vb::vbYes, vb::vbNo, vb::vbNo};
        comandos.CierreX();
        ASSERT_TRUE(cerrada(c)) << dialogos->textosMostrados().join('\n').toStdString();
        ASSERT_EQ(int(salida.pdfs.size()), antes + 1);
        EXPECT_EQ(centavos(delRegistro(c, "TotalEfectivo")), c.efectivo);
        EXPECT_EQ(centavos(delRegistro(c, "CambioInicial")), c.fondo);
        EXPECT_EQ(centavos(delRegistro(c, "TotalEfectivoInformado")), c.contado);
        EXPECT_EQ(centavos(delRegistro(c, "DifCaja")), c.contado - c.fondo - c.efectivo);
        // The cards collected, less what a credit note gave back to a card.
        EXPECT_EQ(centavos(delRegistro(c, "TotalTarjetas")), centavos(tarjetas(c, {})));
        EXPECT_EQ(centavos(delRegistro(c, "TotalVenta + TotalProforma")), centavos(totalVenta[1]));
        EXPECT_EQ(prueba::DiferenciasResumen(*base, registro(c)), QStringList{});
        const QString resumenX = resumen(), saldosX = saldos();
        EXPECT_FALSE(resumenX.isEmpty());

        // "Cierre Z" of the closed box: the X again.
        zeta();
        EXPECT_EQ(resumen().toStdString(), resumenX.toStdString());
        EXPECT_EQ(saldos().toStdString(), saldosX.toStdString());

        // The closed box's page: the record's over/short.
        const QString cerradaPagina = pagina(c.codigo);
        efectivo(cerradaPagina, c, c.efectivo, delRegistro(c, "DifCaja"));

        // The transfer program hands the box's vouchers over: the detail
        // still pays each sale with what paid it, the tickets state the close.
        entregar(c, {});
        if (completo) {
            const QString entregada = pagina(c.codigo, false, true);
            detalles(entregada, c, false);
            detalles(entregada, c, true);
        }
        zeta();
        EXPECT_EQ(resumen().toStdString(), resumenX.toStdString());
        EXPECT_EQ(saldos().toStdString(), saldosX.toStdString());
        // A closing that kept no choice: its hand-over's marks, the same.
        ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = %1").arg(c.idCierre));
        ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = %1").arg(c.idCierre));
        zeta();
        EXPECT_EQ(resumen().toStdString(), resumenX.toStdString());
        EXPECT_EQ(saldos().toStdString(), saldosX.toStdString());
    }

    // Every box closed and handed over: the all-boxes page still holds what
    // each box's closing handed over, as each box's own page does.
    {
        SCOPED_TRACE("Todas las Cajas after every hand-over");
        const QString todas = pagina(dia.cajas.first().codigo, true);
        todasLasCajas(todas);
        const Cobranzas entregadas = cobranzas(todas);
        cobranzasDelDia(entregadas);
        EXPECT_EQ(entregadas.ctaCte, abiertas.ctaCte);
    }
}

void DiasGenerados::rango(quint32 semilla, bool completo) {
    if (!preparar(semilla, true)) return;
    for (const CajaGenerada& c : std::as_const(dia.cajas)) {
        SCOPED_TRACE(QStringLiteral("range mode, box %1").arg(c.codigo.trimmed()).toStdString());
        // The report loads the candidates; one receipt of the day with
        // cash is left out (the seed picks which).
        pagina(c.codigo);
        const QString fuera = reciboFuera(c, semilla);
        const QStringList claves = elegir(fuera);
        ASSERT_FALSE(claves.isEmpty());
        ASSERT_FALSE(claves.contains(fuera));

        // Independent sums over the chosen vouchers: a receipt counts when chosen.
        const QString sinFuera = fuera.isEmpty() ? QStringLiteral("1 = 1") : otroQue(fuera);
        const double efectivoElegido =
            medios(c, QStringLiteral("a.CUENTA = '1110101' AND ") + sinFuera);
        const double enTarjetas = tarjetas(c, claves);

        const int antes = int(salida.pdfs.size());
        dialogos->respuestas = {vb::vbYes, vb::vbNo, vb::vbNo};
        comandos.CierreX();
        ASSERT_TRUE(cerrada(c)) << dialogos->textosMostrados().join('\n').toStdString();
        ASSERT_EQ(int(salida.pdfs.size()), antes + 1);
        EXPECT_EQ(centavos(delRegistro(c, "TotalEfectivo")), centavos(efectivoElegido));
        EXPECT_EQ(centavos(delRegistro(c, "TotalTarjetas")), centavos(enTarjetas));
        EXPECT_EQ(centavos(delRegistro(c, "DifCaja")), c.contado - c.fondo - centavos(efectivoElegido));
        EXPECT_EQ(prueba::DiferenciasResumen(*base, registro(c)), QStringList{});
        const QString resumenX = resumen(), saldosX = saldos();

        // Reprinted with every voucher ticked again: the close's own.
        elegir(QString());
        zeta();
        EXPECT_EQ(resumen().toStdString(), resumenX.toStdString());
        EXPECT_EQ(saldos().toStdString(), saldosX.toStdString());
        efectivo(pagina(c.codigo), c, centavos(efectivoElegido), delRegistro(c, "DifCaja"));

        // Handed over: the detail still pays each sale with what paid it.
        entregar(c, claves);
        if (completo) {
            const QString entregada = pagina(c.codigo, false, true);
            detalles(entregada, c, false);
            detalles(entregada, c, true);
        }

        // A record whose choice is not stored: its Z and its page state
        // the record (the marks of its hand-over), never the whole day.
        ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = %1").arg(c.idCierre));
        ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = %1").arg(c.idCierre));
        zeta();
        EXPECT_EQ(resumen().toStdString(), resumenX.toStdString());
        if (completo) {
            // Without the marks either.
            ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = NULL WHERE OrdenDeCompra = '%1'").arg(c.idCierre));
            // Its balances per account cannot be rebuilt: the ticket says so
            // and states the record's totals.
            zeta();
            EXPECT_EQ(resumen().toStdString(), resumenX.toStdString());
            EXPECT_TRUE(salida.texto(int(salida.pdfs.size()) - 1).simplified().contains(
                CierreAperturaCaja::TextoSinDetalle()))
                << saldos().toStdString();
            efectivo(pagina(c.codigo), c, centavos(efectivoElegido), delRegistro(c, "DifCaja"));
        }
    }
}

void DiasGenerados::recorrer(quint32 semilla, bool completo) {
    SCOPED_TRACE(QStringLiteral("seed %1 (prueba::GenerarDia rebuilds the day)").arg(semilla).toStdString());
    normal(semilla, completo);
    rango(semilla, completo);
}

// One block of seeds a test, so that ctest spreads the blocks over the cores.
class DiasGeneradosBloque : public DiasGenerados, public ::testing::WithParamInterface<int> {};

TEST_P(DiasGeneradosBloque, EveryPairOfFiguresAgreesOnEveryGeneratedDay) {
    const quint32 primera = kPrimeraSemilla + quint32(GetParam() * kSemillasPorBloque);
    for (int i = 0; i < kSemillasPorBloque; ++i) recorrer(primera + quint32(i), true);
}

INSTANTIATE_TEST_SUITE_P(Semillas, DiasGeneradosBloque, ::testing::Range(0, kBloques),
                         [](const ::testing::TestParamInfo<int>& i) {
                             const quint32 primera = kPrimeraSemilla + quint32(i.param * kSemillasPorBloque);
                             return "Desde" + std::to_string(primera);
                         });

// The same seed makes the same day; another seed another one.
TEST(GeneradorDias, ASeedMakesTheSameDayEveryTimeAndAnotherSeedAnother) {
    auto huella = [](quint32 semilla) {
        BaseTemporal b(false);
        prueba::DiaGenerado d;
        QString error;
        EXPECT_TRUE(prueba::GenerarDia(b.cn().BaseDatos(), semilla, d, &error)) << error.toStdString();
        return b.valor(QStringLiteral("SELECT group_concat(TC || SUCURSAL || NUMERO || CUENTA || [DEBE-HABER] || IMPORTE "
                                      "|| IdCajas || FECHA, ';') FROM (SELECT * FROM MV_ASIENTOS ORDER BY ID)"))
            .toString();
    };
    const QString a = huella(7);
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(huella(7), a);
    EXPECT_NE(huella(8), a);
}

}  // namespace
