// Many different shop days, each made from a seed (tests/support/
// GeneradorDias), closed box by box through the console's commands in
// normal and in range mode over the whole matrix: one box and every box;
// nothing, part and all of the day handed over by the transfer program; a
// closing with its stored choice, with its hand-over's marks only (as on
// SQL Server) and with neither. At every step the page over every box is
// the boxes' own pages added, section by section, and every pair of figures
// that must agree is checked against each other and against sums taken
// from the generated rows (the generator's own running totals and our own
// SQL), never through the program's statements. A failing check names its
// seed and its cell: GenerarDia(db, seed, ...) rebuilds the day.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>
#include <optional>
#include <tuple>

#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ConsolaGenerada.h"
#include "DiasGeneradosPrueba.h"
#include "Dialogos.h"
#include "EleccionPrueba.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "CifrasPagina.h"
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

class DiasGenerados : public prueba::InformeDiaGenerado {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        EstablecerSalidaReporte(&salida);
        consola.Enlazar(informe, seleccion);
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        InformeBase::TearDown();
    }

    // A fresh database holding the day of `semilla`, the console on its
    // operating date.
    bool preparar(quint32 semilla, bool rango) {
        // The withdrawal booked between the re-opened box's closings is
        // written after its re-open.
        if (!prepararDia(semilla, rango, true)) return false;
        estados = QList<EstadoCaja>(dia.cajas.size());
        ctaCteAbiertas.clear();
        consola.rango = rango;
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = dia.FechaTexto();
        // A new day starts with nothing chosen: the last seed's range choice
        // is no choice of this one.
        seleccion = SeleccionComprobantes{};
        return true;
    }

    // The console on box `c` ("   2") (on every box with `todas`), as a
    // report of it leaves the console.
    void mostrar(const QString& c, bool todas = false) {
        consola.caja = c.trimmed() + QStringLiteral("    CAJA ") + c.trimmed();
        consola.cajaReporte = todas ? QStringLiteral("    ") : c;
        consola.todas = todas;
        Estado().gCaja = c.trimmed();
    }

    // The console on box `c` ("   2"), its report run: the page, with the
    // collections detail. With `completo` the monthly detail too.
    QString pagina(const QString& c, bool todas = false, bool completo = false) {
        mostrar(c, todas);
        EntradaInforme e = entrada(dia.FechaTexto(), consola.caja);
        e.TodasCajas = todas;
        e.CierreCajaRango = consola.rango;
        // The sections the pairs read (the balances are always there).
        e.Opciones.chkDetalleDiario = 1;
        e.Opciones.ChkDetalleMensual = completo ? 1 : 0;
        e.Opciones.chkDetalleCobranzas = 1;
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
    // A closed box whose closing kept neither its choice nor a hand-over
    // mark (a box that sold nothing has nothing to mark): its pages and its
    // tickets state its record's totals.
    bool soloTotales(const CajaGenerada& c) {
        return cerrada(c) &&
               suma(QStringLiteral("SELECT count(*) FROM CIERRECAJA_ELECCION WHERE IDCIERRE = %1").arg(c.idCierre)) == 0 &&
               suma(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE OrdenDeCompra = '%1'").arg(c.idCierre)) == 0;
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
                        "('NC','NCFP') UNION ALL SELECT TC, SUCURSAL, NUMERO, LETRA, 1 FROM V_MV_CPTE WHERE TRIM(TC) IN "
                        "('NC', 'NCFP') AND ANULADA = 0 AND FECHA BETWEEN '%1' AND '%2' AND SUCURSAL = '%3') SELECT ifnull(SUM(CASE WHEN "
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
    // `claves`: the receipts the page is made over (none: every one).
    void efectivo(const QString& pagina, const CajaGenerada& c, qint64 movimiento, std::optional<double> difCaja,
                  const QStringList& claves = {}) {
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(pagina);
        EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Fondo Fijo Inicial"))), c.fondo);
        cuadre(d, c, movimiento, difCaja);
        otrasMonedas(pagina, {{int(&c - dia.cajas.data()), claves}});
    }
    void cuadre(const prueba::DetalleEfectivo& d, const CajaGenerada& c, qint64 movimiento, std::optional<double> difCaja) {
        const double mov = d.importes.value(QStringLiteral("Total Efectivo Cobrado")) +
                           d.importes.value(QStringLiteral("Total Ingresos")) -
                           d.importes.value(QStringLiteral("Total Egresos")) -
                           d.importes.value(QStringLiteral("Total Transferencias"));
        EXPECT_EQ(centavos(mov), movimiento);
        const double esperada = difCaja ? *difCaja : double(c.contado - c.fondo - movimiento) / 100;
        // An open box whose notes nobody counted yet states no difference;
        // once another box's "Cierre Diario" closed its day, its own.
        if (!cerrada(c) && c.contado == 0 &&
            CAC::EstadoCaja(c.codigo.trimmed(), dia.FechaTexto()) != QLatin1String(CAC::kCerrado)) {
            EXPECT_FALSE(d.hayDiferencia);
            return;
        }
        ASSERT_TRUE(d.hayDiferencia);
        if (centavos(esperada) == 0) {
            EXPECT_EQ(d.diferencia, QStringLiteral("No hay diferencia"));
        } else {
            EXPECT_EQ(centavos(prueba::DifCajaDe(d)), centavos(esperada)) << d.diferencia.toStdString();
        }
    }
    // The dollar, the real and the second drawer's cash, each counted
    // exactly: collected what the lines the page is made over moved (a
    // receipt among `claves`, or every one), in the drawer's currency at
    // each line's rate; the difference the two.
    // The other drawers of the page: each box of `cajas` (its index) with
    // the receipts it is made over (none: every one).
    static constexpr std::tuple<const char*, const char*, qint64 CajaGenerada::*> kOtros[] = {
        {"EFECTIVO DOLARES", "1110104", &CajaGenerada::dolaresContados},
        {"EFECTIVO REALES", "1110105", &CajaGenerada::realesContados},
        {"EFECTIVO CAJA CHICA", "1110106", &CajaGenerada::cajaChicaContada}};
    void otrasMonedas(const QString& pagina, const QList<QPair<int, QStringList>>& cajas) {
        for (const auto& [nombre, cuenta, contadoDe] : kOtros) {
            const QStringList otro =
                prueba::filaCon(prueba::filas(pagina, QStringLiteral("Detalle Efectivo otro")), QLatin1String(nombre));
            qint64 contado = 0, movido = 0;
            for (const auto& [i, claves] : cajas) {
                const CajaGenerada& c = dia.cajas[i];
                contado += c.*contadoDe;
                movido += centavos(suma(
                    QStringLiteral("SELECT ifnull(sum(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END / "
                                   "a.COTIZACION), 0) FROM MV_ASIENTOS a WHERE a.IdCajas = '%1' AND a.FECHA = '%2' AND "
                                   "a.CUENTA = '%3' AND (NOT rtrim(a.TC) IN ('CB', 'CBCT', 'CBFP') OR %4)")
                        .arg(c.codigo, dia.FechaSql(), QLatin1String(cuenta), entre(claves))));
            }
            if (contado == 0 && otro.isEmpty()) continue;
            SCOPED_TRACE(nombre);
            ASSERT_EQ(otro.size(), 4) << otro.join('|').toStdString();
            // A row per box moved at each rate: a cent a box apart at most.
            EXPECT_LE(std::abs(centavos(otro[1]) - movido), qint64(cajas.size() - 1)) << otro.join('|').toStdString();
            EXPECT_EQ(centavos(otro[2]), contado);
            EXPECT_EQ(centavos(otro[3]), centavos(otro[1]) - centavos(otro[2]));
        }
    }
    // The receipts a box's figures on a page are made over: a closed range
    // box's closing's; one stated by its record too, unless the page says
    // that its other drawers are its whole day's (its own page by a line of
    // its own, the page over every box by a line naming it).
    QStringList alcanceOtros(const QString& pagina, int i, bool todasLasCajas) {
        const EstadoCaja& e = estados[i];
        if (!consola.rango || !e.cerrada) return {};
        if (soloTotales(dia.cajas[i]) &&
            prueba::DiceOtroDelRegistro(pagina, todasLasCajas ? dia.cajas[i].codigo.trimmed() : QString()))
            return {};
        return e.claves;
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

    // "Cierre X "'s questions: yes to the closing (and, on a box whose
    // notes nobody counted, to closing without a count), no to the rest.
    static QList<int> respuestasDelCierre(const CajaGenerada& c) {
        QList<int> r{vb::vbYes, vb::vbNo, vb::vbNo};
        if (c.contado == 0) r.prepend(vb::vbYes);
        return r;
    }

    // "Cierre Z", its question answered; its summary adds up.
    void zeta() {
        const int antes = int(salida.pdfs.size());
        dialogos->respuestas = {vb::vbYes};
        comandos.CierreZ();
        EXPECT_EQ(int(salida.pdfs.size()), antes + 1) << dialogos->textosMostrados().join('\n').toStdString();
        sumaElTicket();
    }
    // The last ticket's summary: its lines add up to its SALDO FINAL.
    void sumaElTicket() const {
        if (salida.pdfs.isEmpty()) return;
        const QString texto = salida.texto(int(salida.pdfs.size()) - 1);
        EXPECT_EQ(prueba::DescuadreResumen(texto), QStringList{}) << texto.simplified().toStdString();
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

    // One seed in one mode (range with `rango`) over the whole matrix:
    // one box and every box; nothing, part and all of the day handed over;
    // a closing with its stored choice, with its hand-over's marks only, and
    // with neither. With `completo` the daily and monthly detail, each
    // sale's media before and after the hand-over, are checked too.
    void recorrer(quint32 semilla, bool rango, bool completo);
    // Box `c` closed over its day before the withdrawal its cashier then
    // books, re-opened, and the withdrawal booked.
    void reabrir(const CajaGenerada& c);
    // "Cierre X " of box `i` (in range mode over a choice: every other box
    // leaves one receipt out): its record against the rows, its Z the X.
    void cerrar(int i);
    // The transfer program's hand-over of box `i`'s closing; its Z the X.
    void entregar(int i, bool completo);
    // Box `i`'s stored choice dropped; its Z the X.
    void sinEleccion(int i);
    // Box `i`'s hand-over marks dropped too.
    void sinMarcas(int i);
    // One seed in one mode: every box open, then the day closed by box 1's
    // "Cierre Diario" while the others were never closed (box 2, whose
    // notes nobody counted, among them).
    void cierreDiario(quint32 semilla, bool rango);
    // One seed in one mode with the previous balance carried: each box's
    // "Cierre X " and "Cierre Z" against its page, its record and the rows.
    void conSaldoAnterior(quint32 semilla, bool rango);
    // Every box's page and the page over every box, each box as it stands:
    // an open box's page its rows, a closed box's its record (float,
    // movement, over/short, Total Venta); the page over every box each
    // section the boxes' pages added, its float and over/short theirs.
    void celda(const char* nombre, bool completo);

    // Where each box stands, and what its closing stated.
    struct EstadoCaja {
        bool cerrada = false, entregada = false, eleccion = true;
        qint64 movimiento = 0;  // the cash movement its closing took, cents
        qint64 totalVenta = 0;  // its open page's Total Venta, cents
        QStringList claves;     // its closing's choice (range mode)
        QString resumenX, saldosX;
    };
    QList<EstadoCaja> estados;
    QStringList ctaCteAbiertas;

    prueba::SalidaPdf salida;
    prueba::ConsolaGenerada consola;
    ComandosCaja comandos{consola};
};

void DiasGenerados::reabrir(const CajaGenerada& c) {
    SCOPED_TRACE("the box closed, re-opened and closed again");
    mostrar(c.codigo);
    if (consola.rango) {
        pagina(c.codigo);
        elegir(QString());
    }
    dialogos->respuestas = respuestasDelCierre(c);
    comandos.CierreX();
    ASSERT_TRUE(cerrada(c)) << dialogos->textosMostrados().join('\n').toStdString();
    // "Abrir caja cerrada": every question answered yes.
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbYes};
    comandos.AbrirCaja();
    dialogos->respuestas.clear();
    ASSERT_FALSE(cerrada(c)) << dialogos->textosMostrados().join('\n').toStdString();
    // Its cashier books the withdrawal the first closing missed.
    QString error;
    ASSERT_TRUE(prueba::EscribirDiferidas(base->cn().BaseDatos(), dia, &error)) << error.toStdString();
}

void DiasGenerados::cerrar(int i) {
    const CajaGenerada& c = dia.cajas[i];
    EstadoCaja& e = estados[i];
    SCOPED_TRACE(QStringLiteral("closing box %1").arg(c.codigo.trimmed()).toStdString());
    QString fuera;
    double enTarjetas = tarjetas(c, {});
    e.movimiento = c.efectivo;
    mostrar(c.codigo);
    if (consola.rango) {
        // The report loads the candidates; on every other box one receipt
        // of the day is left out (the seed picks which), the rest are
        // closed over every voucher.
        pagina(c.codigo);
        fuera = i % 2 == 0 ? reciboFuera(c, dia.semilla) : QString();
        e.claves = elegir(fuera);
        ASSERT_FALSE(e.claves.contains(fuera));
        if (i != dia.sinVentas) {
            ASSERT_FALSE(e.claves.isEmpty());
        }
        // Independent sums over the chosen vouchers: a receipt counts when chosen.
        const QString sinFuera = fuera.isEmpty() ? QStringLiteral("1 = 1") : otroQue(fuera);
        e.movimiento = centavos(medios(c, QStringLiteral("a.CUENTA = '1110101' AND ") + sinFuera));
        enTarjetas = tarjetas(c, e.claves);
    }

    const int antes = int(salida.pdfs.size());
    dialogos->respuestas = respuestasDelCierre(c);
    comandos.CierreX();
    ASSERT_TRUE(cerrada(c)) << dialogos->textosMostrados().join('\n').toStdString();
    ASSERT_EQ(int(salida.pdfs.size()), antes + 1);
    e.cerrada = true;
    sumaElTicket();
    // The record states the rows; its ticket the record.
    EXPECT_EQ(centavos(delRegistro(c, "TotalEfectivo")), e.movimiento);
    EXPECT_EQ(centavos(delRegistro(c, "CambioInicial")), c.fondo);
    EXPECT_EQ(centavos(delRegistro(c, "TotalEfectivoInformado")), c.contado);
    EXPECT_EQ(centavos(delRegistro(c, "DifCaja")), c.contado - c.fondo - e.movimiento);
    // The cards collected, less what a credit note gave back to a card.
    EXPECT_EQ(centavos(delRegistro(c, "TotalTarjetas")), centavos(enTarjetas));
    EXPECT_EQ(centavos(delRegistro(c, "TotalVenta + TotalProforma")), e.totalVenta);
    EXPECT_EQ(prueba::DiferenciasResumen(*base, registro(c)), QStringList{});
    e.resumenX = resumen();
    e.saldosX = saldos();
    EXPECT_FALSE(e.resumenX.isEmpty());

    // "Cierre Z" of the closed box: the X again, whatever is ticked now.
    if (consola.rango) elegir(QString());
    zeta();
    EXPECT_EQ(resumen().toStdString(), e.resumenX.toStdString());
    EXPECT_EQ(saldos().toStdString(), e.saldosX.toStdString());
}

void DiasGenerados::entregar(int i, bool completo) {
    const CajaGenerada& c = dia.cajas[i];
    EstadoCaja& e = estados[i];
    SCOPED_TRACE(QStringLiteral("hand-over of box %1").arg(c.codigo.trimmed()).toStdString());
    mostrar(c.codigo);
    // The transfer program hands over what the closing was made over.
    entregar(c, e.claves);
    e.entregada = true;
    // The detail still pays each sale with what paid it, the tickets state the close.
    if (completo && i != dia.sinVentas) {
        const QString entregada = pagina(c.codigo, false, true);
        detalles(entregada, c, false);
        detalles(entregada, c, true);
    }
    zeta();
    EXPECT_EQ(resumen().toStdString(), e.resumenX.toStdString());
    if (!consola.rango) {
        EXPECT_EQ(saldos().toStdString(), e.saldosX.toStdString());
    }
}

void DiasGenerados::sinEleccion(int i) {
    const CajaGenerada& c = dia.cajas[i];
    EstadoCaja& e = estados[i];
    SCOPED_TRACE(QStringLiteral("box %1 without its stored choice").arg(c.codigo.trimmed()).toStdString());
    mostrar(c.codigo);
    // As on SQL Server, and on every closing made before the choice was
    // kept: its Z states the record (the marks of its hand-over).
    ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = %1").arg(c.idCierre));
    ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = %1").arg(c.idCierre));
    e.eleccion = false;
    if (!e.entregada) return;
    zeta();
    EXPECT_EQ(resumen().toStdString(), e.resumenX.toStdString());
    // The box that sold nothing handed nothing over: its record speaks alone.
    if (soloTotales(c)) {
        EXPECT_TRUE(saldos().contains(CierreAperturaCaja::TextoSinDetalle())) << saldos().toStdString();
    } else if (!consola.rango) {
        EXPECT_EQ(saldos().toStdString(), e.saldosX.toStdString());
    }
}

void DiasGenerados::sinMarcas(int i) {
    const CajaGenerada& c = dia.cajas[i];
    EstadoCaja& e = estados[i];
    SCOPED_TRACE(QStringLiteral("box %1 with neither choice nor marks").arg(c.codigo.trimmed()).toStdString());
    mostrar(c.codigo);
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = NULL WHERE OrdenDeCompra = '%1'").arg(c.idCierre));
    e.entregada = false;
    if (!consola.rango) return;
    // Its balances per account cannot be rebuilt: the ticket says so and
    // states the record's totals.
    zeta();
    EXPECT_EQ(resumen().toStdString(), e.resumenX.toStdString());
    EXPECT_TRUE(salida.texto(int(salida.pdfs.size()) - 1).simplified().contains(CierreAperturaCaja::TextoSinDetalle()))
        << saldos().toStdString();
}

void DiasGenerados::celda(const char* nombre, bool completo) {
    SCOPED_TRACE(QStringLiteral("%1 mode, %2").arg(QLatin1String(consola.rango ? "range" : "normal"), QLatin1String(nombre)).toStdString());
    prueba::Cifras cajas;
    qint64 fondos = 0, diferencias = 0;
    bool conSoloTotales = false;
    for (int i = 0; i < dia.cajas.size(); ++i) {
        const CajaGenerada& c = dia.cajas[i];
        const EstadoCaja& e = estados[i];
        SCOPED_TRACE(QStringLiteral("box %1").arg(c.codigo.trimmed()).toStdString());
        conSoloTotales = conSoloTotales || soloTotales(c);
        const QString p = pagina(c.codigo, false, completo);
        const double difCaja = e.cerrada ? delRegistro(c, "DifCaja") : double(c.contado - c.fondo - c.efectivo) / 100;
        // A closed box's page is made over its closing's choice (or the
        // marks of it), unless it speaks only through its record.
        const bool sobreEleccion = consola.rango && e.cerrada && !soloTotales(c);
        // Its other drawers too; a box stated by its record states them over
        // its closing's receipts, or says it does not.
        efectivo(p, c, e.cerrada ? e.movimiento : c.efectivo, difCaja,
                 sobreEleccion ? e.claves : alcanceOtros(p, i, false));
        fondos += c.fondo;
        diferencias += centavos(difCaja);
        // A closed box's sales are its record's, handed over or not.
        const QStringList totalVenta =
            prueba::filaCon(prueba::filas(p, QStringLiteral("Total Venta por Comprobante"), 2), QStringLiteral("TOTAL"));
        if (e.cerrada) {
            EXPECT_EQ(totalVenta.size() > 1 ? centavos(totalVenta[1]) : 0, e.totalVenta) << totalVenta.join('|').toStdString();
        } else {
            estados[i].totalVenta = totalVenta.size() > 1 ? centavos(totalVenta[1]) : 0;
        }
        if (completo && i != dia.sinVentas) {
            detalles(p, c, false);
            detalles(p, c, true);
        }
        // The dollar invoice a dollar receipt paid exactly owes nothing.
        if (!e.cerrada && dia.facturaDolar.mid(dia.facturaDolar.indexOf('-') + 1, 4).toInt() == i + 1) {
            const QString factura =
                dia.facturaDolar.section('-', 0, 0) + QStringLiteral(" -") + dia.facturaDolar.section('-', 1);
            const QStringList fila = prueba::filaCon(prueba::filas(p, QStringLiteral("Detalle Diario")), factura);
            EXPECT_GE(fila.size(), 8) << factura.toStdString();
            if (fila.size() >= 8) {
                EXPECT_EQ(centavos(fila[7]), 0) << fila.join('|').toStdString();
            }
        }
        // What the page states twice it states once.
        EXPECT_TRUE(prueba::ContradiccionesDePagina(p).isEmpty())
        << prueba::ContradiccionesDePagina(p).join('\n').toStdString();
        EXPECT_TRUE(prueba::ContradiccionesDetallado(p, dia.Fecha()).isEmpty())
            << prueba::ContradiccionesDetallado(p, dia.Fecha()).join('\n').toStdString();
        prueba::Sumar(cajas, prueba::CifrasDePagina(p));
    }

    SCOPED_TRACE("Todas las Cajas");
    const QString todas = pagina(dia.cajas.first().codigo, true);
    // Every box's float; its over/short the boxes' own, as their records
    // keep them once closed.
    const prueba::DetalleEfectivo d = prueba::detalleEfectivo(todas);
    EXPECT_TRUE(prueba::ContradiccionesDePagina(todas).isEmpty())
        << prueba::ContradiccionesDePagina(todas).join('\n').toStdString();
    EXPECT_TRUE(prueba::ContradiccionesDetallado(todas, dia.Fecha()).isEmpty())
        << prueba::ContradiccionesDetallado(todas, dia.Fecha()).join('\n').toStdString();
    EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Fondo Fijo Inicial"))), fondos);
    ASSERT_TRUE(d.hayDiferencia);
    if (diferencias == 0) {
        EXPECT_EQ(d.diferencia, QStringLiteral("No hay diferencia"));
    } else {
        EXPECT_EQ(centavos(prueba::DifCajaDe(d)), diferencias) << d.diferencia.toStdString();
    }
    // Section by section, the boxes' own pages added. A box that speaks only
    // through its record's totals has no rows by account to add: then the
    // cash detail, the other currencies' cash and Total Venta are compared.
    const auto comparables = [conSoloTotales](prueba::Cifras cifras) {
        if (conSoloTotales) cifras = prueba::SinDetallePorCuenta(cifras);
        return cifras;
    };
    const QStringList distintas = prueba::Diferencias(comparables(prueba::CifrasDePagina(todas)), comparables(cajas));
    EXPECT_TRUE(distintas.isEmpty()) << distintas.join('\n').toStdString();
    // Its other drawers each box's own, over what each box's figures are
    // made over, even with a box stated by its record.
    {
        QList<QPair<int, QStringList>> alcances;
        for (int i = 0; i < dia.cajas.size(); ++i) alcances.append({i, alcanceOtros(todas, i, true)});
        otrasMonedas(todas, alcances);
    }
    if (!consola.rango) {
        // Its collections every box's receipts of the day.
        const Cobranzas p = cobranzas(todas);
        cobranzasDelDia(p);
        if (ctaCteAbiertas.isEmpty()) ctaCteAbiertas = p.ctaCte;
        EXPECT_EQ(p.ctaCte, ctaCteAbiertas);
        return;
    }
    // In range mode, once every box closed: its card summary and its
    // collections each box's closing's receipts (a box stated by its record
    // lists its whole day, and says so).
    for (const EstadoCaja& e : std::as_const(estados))
        if (!e.cerrada) return;
    qint64 tarjetas = 0, cobrado = 0;
    for (int i = 0; i < dia.cajas.size(); ++i) {
        const CajaGenerada& c = dia.cajas[i];
        const QString recibos = QStringLiteral("TRIM(a.TC) IN ('CB', 'CBCT', 'CBFP') AND a.FECHA = '%1' AND a.IdCajas = '%2' AND ")
                                    .arg(dia.FechaSql(), c.codigo) +
                                entre(soloTotales(c) ? QStringList{} : estados[i].claves);
        tarjetas += centavos(suma(QStringLiteral("SELECT ifnull(SUM(a.IMPORTE), 0) FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON "
                                                 "m.CODIGO = a.CUENTA WHERE m.MedioDePago = 'TJ' AND ") +
                                  recibos));
        cobrado += centavos(suma(QStringLiteral("SELECT ifnull(SUM(a.IMPORTE), 0) FROM MV_ASIENTOS a WHERE a.SECUENCIA = 1 "
                                                "AND a.[DEBE-HABER] = 'H' AND ") +
                                 recibos));
    }
    const Cobranzas p = cobranzas(todas);
    EXPECT_EQ(p.tarjetas, tarjetas) << "the card summary over every box";
    EXPECT_EQ(p.cobrado, cobrado) << "the collections over every box";
}

void DiasGenerados::recorrer(quint32 semilla, bool rango, bool completo) {
    SCOPED_TRACE(QStringLiteral("seed %1 (prueba::GenerarDia rebuilds the day)").arg(semilla).toStdString());
    if (!preparar(semilla, rango)) return;

    // Every kind of row is in the day.
    for (const char* clase : {"cuotas", "cuenta corriente", "nota efectivo", "nota tarjeta", "nota proforma",
                              "transferencia", "retiro", "ingreso", "anulado", "real", "dolar exacto",
                              "recibo de varios dias", "reabierta", "caja chica"})
        EXPECT_GT(dia.clases.value(QLatin1String(clase)), 0) << clase;
    EXPECT_GT(dia.clases.value(QStringLiteral("correccion a pesos")) + dia.clases.value(QStringLiteral("correccion a dolares")),
              0);

    reabrir(dia.cajas[dia.reabierta]);
    if (HasFatalFailure()) return;

    // The matrix: one box's page and the page over every box, each time
    // every box is at the same step. Nothing handed over while open, then
    // closed; part of the boxes handed over, then either all handed over and
    // the choices dropped (the transfer's marks only), or (every other pair
    // of seeds, so that a box that sold nothing meets both) the choices
    // dropped with part handed over; at last neither choice nor marks.
    const int n = int(dia.cajas.size());
    const int parte = (n + 1) / 2;
    celda("every box open", !rango && completo);
    for (int i = 0; i < n; ++i) {
        cerrar(i);
        if (HasFatalFailure()) return;
    }
    celda("every box closed, nothing handed over, the choices kept", false);
    for (int i = 0; i < parte; ++i) entregar(i, completo);
    celda("part handed over, the choices kept", false);
    if ((semilla / 2) % 2 == 0) {
        for (int i = parte; i < n; ++i) entregar(i, completo);
        celda("all handed over, the choices kept", false);
        for (int i = 0; i < n; ++i) sinEleccion(i);
        celda("all handed over, the transfer's marks only", false);
    } else {
        for (int i = 0; i < n; ++i) sinEleccion(i);
        celda("part handed over, the transfer's marks only (the rest neither)", false);
    }
    for (int i = 0; i < n; ++i)
        if (estados[i].entregada) sinMarcas(i);
    celda("neither choice nor marks", false);
}

void DiasGenerados::cierreDiario(quint32 semilla, bool rango) {
    SCOPED_TRACE(QStringLiteral("seed %1 (prueba::GenerarDia rebuilds the day)").arg(semilla).toStdString());
    if (!preparar(semilla, rango)) return;
    QString error;
    ASSERT_TRUE(prueba::EscribirDiferidas(base->cn().BaseDatos(), dia, &error)) << error.toStdString();
    celda("every box open", false);

    // Box 2's cashier takes its count back (nobody counted its notes); box
    // 1 closes the day.
    CajaGenerada& sinContar = dia.cajas[1];
    ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA00 WHERE IdCierre = %1 AND CuentaMoneda = '1110101'")
                 .arg(sinContar.idCierre));
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = 0 WHERE IdCierre = %1")
                 .arg(sinContar.idCierre));
    sinContar.contado = 0;
    const int i = 0;
    const CajaGenerada& c = dia.cajas[i];
    mostrar(c.codigo);
    if (rango) {
        pagina(c.codigo);
        estados[i].claves = elegir(QString());
    }
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbYes};
    comandos.CierreDiario();
    dialogos->respuestas.clear();
    ASSERT_TRUE(cerrada(c)) << dialogos->textosMostrados().join('\n').toStdString();
    estados[i].cerrada = true;
    estados[i].movimiento = c.efectivo;
    EXPECT_EQ(centavos(delRegistro(c, "DifCaja")), c.contado - c.fondo - c.efectivo);
    // The other boxes' pages are made over none of its ticks.
    seleccion = SeleccionComprobantes{};
    celda("one box's Cierre Diario, the rest never closed", false);

    // A never-closed box's Z states the over/short its page states.
    for (int j = 0; j < dia.cajas.size(); ++j) {
        if (j == i) continue;
        const CajaGenerada& otra = dia.cajas[j];
        SCOPED_TRACE(QStringLiteral("the Z of never-closed box %1").arg(otra.codigo.trimmed()).toStdString());
        mostrar(otra.codigo);
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(pagina(otra.codigo));
        zeta();
        EXPECT_EQ(centavos(prueba::ImporteResumen(*base, "SALDO FINAL")),
                  d.hayDiferencia ? centavos(prueba::DifCajaDe(d)) : otra.contado - otra.fondo - otra.efectivo);
    }
}

void DiasGenerados::conSaldoAnterior(quint32 semilla, bool rango) {
    SCOPED_TRACE(QStringLiteral("seed %1, %2 mode, previous balance SI (prueba::GenerarDia rebuilds the day)")
                     .arg(semilla)
                     .arg(QLatin1String(rango ? "range" : "normal"))
                     .toStdString());
    if (!preparar(semilla, rango)) return;
    QString error;
    ASSERT_TRUE(prueba::EscribirDiferidas(base->cn().BaseDatos(), dia, &error)) << error.toStdString();
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                            "('EFCierreCajaConSaldoanterior', 'DATOS', 'SI')"));
    gCacheCfg() = CacheConfiguracion{};
    gCacheCfgCargada() = false;
    qint64 diferencias = 0;
    for (int i = 0; i < dia.cajas.size(); ++i) {
        const CajaGenerada& c = dia.cajas[i];
        SCOPED_TRACE(QStringLiteral("box %1").arg(c.codigo.trimmed()).toStdString());
        // What the box's cash held before the day, from the rows: every
        // earlier line, nothing handed over yet.
        const qint64 anterior = centavos(suma(
            QStringLiteral("SELECT ifnull(sum(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END), 0) FROM "
                           "MV_ASIENTOS WHERE IdCajas = '%1' AND CUENTA = '1110101' AND FECHA < '%2'")
                .arg(c.codigo, dia.FechaSql())));
        const qint64 inicial = c.fondo + anterior;
        const qint64 difCaja = c.contado - inicial - c.efectivo;
        const prueba::DetalleEfectivo abierta = prueba::detalleEfectivo(pagina(c.codigo));
        EXPECT_EQ(centavos(abierta.importes.value(QStringLiteral("Fondo Fijo Inicial"))), inicial);
        if (rango) elegir(QString());

        const int antes = int(salida.pdfs.size());
        dialogos->respuestas = respuestasDelCierre(c);
        comandos.CierreX();
        dialogos->respuestas.clear();
        ASSERT_TRUE(cerrada(c)) << dialogos->textosMostrados().join('\n').toStdString();
        ASSERT_EQ(int(salida.pdfs.size()), antes + 1);
        const QString x = salida.texto(antes);
        const QMap<QString, qint64> lineas = prueba::LineasResumen(x);
        // The X's lines add up to its SALDO FINAL, which is the record's and
        // the rows' over/short, from the float and the previous cash.
        EXPECT_EQ(prueba::DescuadreResumen(x), QStringList{}) << x.simplified().toStdString();
        EXPECT_EQ(lineas.value(QLatin1String(prueba::kInicialConAnterior), -1), inicial) << x.simplified().toStdString();
        EXPECT_EQ(centavos(delRegistro(c, "DifCaja")), difCaja);
        EXPECT_EQ(lineas.value(QStringLiteral("SALDO FINAL"), -1), difCaja);
        EXPECT_EQ(prueba::DiferenciasResumen(*base, registro(c), anterior), QStringList{});
        // The closed page states the same start and over/short.
        const prueba::DetalleEfectivo cerrado = prueba::detalleEfectivo(pagina(c.codigo));
        EXPECT_EQ(centavos(cerrado.importes.value(QStringLiteral("Fondo Fijo Inicial"))), inicial);
        ASSERT_TRUE(cerrado.hayDiferencia);
        EXPECT_EQ(centavos(prueba::DifCajaDe(cerrado)), difCaja) << cerrado.diferencia.toStdString();
        diferencias += difCaja;
        // Its Z prints the X's summary again, whatever is ticked now.
        if (rango) elegir(QString());
        zeta();
        EXPECT_EQ(prueba::LineasResumen(salida.texto(int(salida.pdfs.size()) - 1)), lineas);
    }
    // The page over every box states the boxes' over/shorts added.
    const prueba::DetalleEfectivo todas = prueba::detalleEfectivo(pagina(dia.cajas.first().codigo, true));
    ASSERT_TRUE(todas.hayDiferencia);
    EXPECT_EQ(centavos(prueba::DifCajaDe(todas)), diferencias) << todas.diferencia.toStdString();
}

// With the previous balance carried (EFCierreCajaConSaldoanterior SI), in
// both modes: each box's X and Z state the float and what the cash held
// before the day as one line, "EFECTIVO INICIAL+ANT", as the page's
// "Inicial+Ant"; their lines add up to SALDO FINAL, which is the record's
// DifCaja, the page's difference and the rows' over/short.
TEST_F(DiasGenerados, WithThePreviousBalanceEachTicketsLinesAddUpToTheRecordAndThePage) {
    for (quint32 semilla = kPrimeraSemilla; semilla < kPrimeraSemilla + 4; ++semilla)
        for (const bool rango : {false, true}) conSaldoAnterior(semilla, rango);
}

// A day closed by one box's "Cierre Diario" while the other boxes were never
// closed, one of them counted and one not, in both modes: each box's page,
// the page over every box and the never-closed boxes' Z tickets.
TEST_F(DiasGenerados, ADayClosedByOneBoxsCierreDiarioLeavesTheOthersTheirOwnFigures) {
    for (quint32 semilla = kPrimeraSemilla; semilla < kPrimeraSemilla + 4; ++semilla)
        for (const bool rango : {false, true}) cierreDiario(semilla, rango);
}

// One block of seeds a test, so that ctest spreads the blocks over the cores.
class DiasGeneradosBloque : public DiasGenerados, public ::testing::WithParamInterface<int> {};

TEST_P(DiasGeneradosBloque, EveryPairOfFiguresAgreesOnEveryGeneratedDay) {
    const quint32 primera = kPrimeraSemilla + quint32(GetParam() * kSemillasPorBloque);
    for (int i = 0; i < kSemillasPorBloque; ++i)
        for (const bool rango : {false, true}) recorrer(primera + quint32(i), rango, true);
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

// The blocks' seeds hold every shape: a day on the 1st of a month, a box
// that sold nothing, a pro-forma credit note, a box to re-open.
TEST(GeneradorDias, TheSeedsOfEveryBlockHoldEveryShape) {
    for (quint32 semilla = kPrimeraSemilla; semilla < kPrimeraSemilla + 3; ++semilla) {
        SCOPED_TRACE(semilla);
        BaseTemporal b(false);
        prueba::DiaGenerado d;
        QString error;
        ASSERT_TRUE(prueba::GenerarDia(b.cn().BaseDatos(), semilla, d, &error)) << error.toStdString();
        EXPECT_EQ(d.clases.value(QStringLiteral("primero de mes")) > 0, semilla % 3 == 0);
        EXPECT_EQ(d.Fecha().day() == 1, semilla % 3 == 0);
        EXPECT_EQ(d.sinVentas >= 0, semilla % 2 == 1);
        EXPECT_EQ(d.soloTarjeta >= 0, semilla % 2 == 0);
        if (d.soloTarjeta >= 0) {
            // Its one cash line is another box's transfer in; its sales are on card.
            const QString caja = d.cajas[d.soloTarjeta].codigo;
            const QString propia = caja.trimmed().rightJustified(4, QLatin1Char('0'));
            EXPECT_EQ(b.valor(QStringLiteral("SELECT group_concat(trim(TC) || '|' || [DEBE-HABER] || '|' || (SUCURSAL = '%2')) "
                                             "FROM MV_ASIENTOS WHERE IdCajas = '%1' AND CUENTA = '1110101'")
                                  .arg(caja, propia))
                          .toString(),
                      QStringLiteral("CC|D|0"));
            EXPECT_GT(b.valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA "
                                             "WHERE a.IdCajas = '%1' AND m.MedioDePago = 'TJ'")
                                  .arg(caja))
                          .toInt(),
                      0);
        }
        EXPECT_GT(b.valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE CUENTA = '1110106'")).toInt(), 0);
        if (d.sinVentas >= 0) {
            EXPECT_EQ(b.valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE IdCajas = '%1'")
                                  .arg(d.cajas[d.sinVentas].codigo))
                          .toInt(),
                      0);
        }
        EXPECT_GT(b.valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE TC = 'NCFP'")).toInt(), 0);
        ASSERT_GE(d.reabierta, 0);
        EXPECT_NE(d.reabierta, d.sinVentas);
        EXPECT_FALSE(d.diferidas.isEmpty());
    }
}

}  // namespace
