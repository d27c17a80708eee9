// "Todas las Cajas" in range mode after the boxes' closings: the page over
// every box is each box's own page added. Three boxes with floats and
// exact counts: box 1 closed over its choice with one cash receipt left
// out, box 2 closed over every voucher, box 3 open. Each case keeps what a
// closing can leave behind (its stored choice, the transfer's marks, both);
// the page over every box states the sum of the records' over/short and of
// each box's own sections.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <algorithm>

#include "CierreAperturaCaja.h"
#include "ContextoInforme.h"
#include "InformePrueba.h"
#include "ParesDiaVariado.h"
#include "clsRecordset.h"

namespace {

using namespace prueba;

// The rows write this day as 2026-12-13 and the earlier invoices as 2026-12-12, so the three dates
// change together.
const QString kFecha = QStringLiteral("13/12/2026");
// Indexed by box number minus one. The text starts with the padded four-character code that the
// rows store in IdCajas.
const char* const kCajas[] = {"   1   CAJA UNO", "   2   CAJA DOS", "   3   CAJA TRES"};

// What the boxes' closings leave: the transfer's marks on the handed-over
// lines, the choice the closing stored.
struct Cierres {
    // True: the lines of the chosen vouchers get the closing's id in OrdenDeCompra.
    bool transferencia;
    // False: the closing's rows in CIERRECAJA_ELEGIDOS and CIERRECAJA_ELECCION are deleted once it
    // is done.
    bool eleccionGuardada;
    // Becomes the test's name suffix, so only letters, digits and underscores will do.
    const char* nombre;
};

// Every case starts from the same rows for three open boxes. `cerrar` closes a box through
// CierreAperturaCaja and then cuts its traces back to those of the case; `pagina` runs the report
// for one box or, with 0, for all of them. The selection the report fills through CargarSeleccion
// is the same one `cerrar` unticks and hands to the closing.
class TodasLasCajasRango : public InformeBase, public ::testing::WithParamInterface<Cierres> {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        cargar();
        abrirPrincipal();
        // The candidate list loaded by the report as the console loads it:
        // another box or every box starts from its own candidates.
        informe.CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            // Marks last as long as this key stays the same. Going from box 1 to box 2 changes it
            // from "1..." to "2..." and drops the candidates, so box 1's unticked receipt cannot
            // carry over.
            const QString clave = ctx.TodasCajas ? QStringLiteral("*") : caja.trimmed();
            if (clave != claveSeleccion) seleccion = SeleccionComprobantes{};
            claveSeleccion = clave;
            seleccion.CargaComprobantesASeleccionar(
                ctx.cn, {ctx.FhRangoDesde, ctx.FhRangoHasta, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, {}},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
    }

    // Each box: a ticket paid in cash, one paid by card and a receipt on
    // yesterday's invoice, in cash; box 1 one more cash receipt on it.
    void cargar() {
        const auto e = [this](const QString& s) { ejecutar(s); };
        EjecutarTodas(e, {"INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES "
                          "('1110101','EF','EFECTIVO','EF'), ('1110301','VI','TARJETA VISA','TJ'), "
                          "('1130101','CF','CONSUMIDOR FINAL',NULL), ('1130102',NULL,'GOMEZ JUAN',NULL), "
                          "('4110101',NULL,'VENTAS',NULL), ('5110101',NULL,'GASTOS DE CAJA',NULL)",
                          "INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO'), ('   2', 'CAJA DOS'), ('   3', 'CAJA TRES')",
                          "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MEDIODEPAGOCONTADO', 'DATOS', "
                          "'EF'), ('BIST_CUENTAEGRESO', 'DATOS', '5110101')"});
        struct Caja {
            int caja;
            // An `otroRecibo` of 0 means no second receipt; only box 1 has one.
            double fondo, efectivoTicket, tarjeta, recibo, otroRecibo;
        };
        for (const Caja& c : {Caja{1, 1000, 20000, 4000, 3000, 5000}, Caja{2, 2000, 15000, 6000, 2000, 0},
                              Caja{3, 500, 7000, 2500, 1000, 0}}) {
            const QString caja = QStringLiteral("   %1").arg(c.caja);
            // Ten numbers per box keep the vouchers apart: box 1 has invoice 10, tickets 11 and
            // 12, receipts 13 and 14; box 2 starts at 20. The voucher key written out in the test
            // depends on this.
            const int n = c.caja * 10;
            factura(n, caja, 50000);
            ticket(n + 1, caja, c.efectivoTicket, "1110101");
            ticket(n + 2, caja, c.tarjeta, "1110301");
            recibo(n + 3, caja, c.recibo, n);
            if (c.otroRecibo) recibo(n + 4, caja, c.otroRecibo, n);
            // Box 1 counts 1000 + 20000 + 3000 + 5000 = 29000, box 2 19000 and box 3 8500. The
            // card ticket stays out because its money goes to 1110301. Since every cash receipt is
            // counted, one left out of a closing shows up as cash over.
            const double contado = c.fondo + c.efectivoTicket + c.recibo + c.otroRecibo;
            // IdCierre equals the box number, which `cerrar` relies on. FechaCierre is not filled
            // in, so the box starts open.
            ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, "
                                    "TotalEfectivoInformado) VALUES (%1, '%2', '2026-12-13 00:00:00', %3, %4)")
                         .arg(c.caja)
                         .arg(caja)
                         .arg(c.fondo)
                         .arg(contado));
            // As many notes of 1 as the amount counted, so the notes add up to
            // TotalEfectivoInformado.
            ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) "
                                    "VALUES (%1, '1110101', 1, %2)")
                         .arg(c.caja)
                         .arg(contado));
        }
    }

    // The first arg call fills the five texts and the second puts the amount in both %6.
    // IDCOMPROBANTE joins branch, number and letter, as in 000100000014X, which is the form
    // `aplicacion` refers to.
    void cabecera(const char* tc, int numero, const char* letra, const char* cuenta, const char* fecha, double importe) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, "
                                "FechaHora_Grabacion, Usuario, ANULADA, MONEDA, COTIZACION, IMPORTE, IMPORTE_S_IVA) "
                                "VALUES ('%1', '0001', '%2', '%3', '0001%2%3', '%4', 'CLIENTE', '%5', '%5', 'CAJERO1', 0, "
                                "'   1', 1, %6, %6)")
                     .arg(QLatin1String(tc), numeroDe(numero), QLatin1String(letra), QLatin1String(cuenta),
                          QLatin1String(fecha))
                     .arg(importe));
    }
    // Each arg call fills the lowest markers still left, so the calls must keep this order.
    // `libro` fills the six LIVA columns with 'V', the amount and four zeros; without it they are
    // NULL. Invoices and tickets set it on the customer's debit line only.
    void linea(const char* tc, int numero, const char* letra, int secuencia, const char* cuenta, const char* dh,
               double importe, const QString& caja, const char* fecha, bool libro = false) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, USUARIO_LOGEADO, LIVA_TIPO, "
                                "LIVA_TOTAL, LIVA_ImpIVA, LIVA_ImpIVA2, LIVA_ImpIVA3, LIVA_ImpIVA4) VALUES ('%1', '0001', "
                                "'%2', '%3', %4, '%5', '%6', %7, %7, '   1', 1, '%8', '%9', 'CAJERO1', %10)")
                     .arg(QLatin1String(tc), numeroDe(numero), QLatin1String(letra))
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(dh))
                     .arg(importe)
                     .arg(caja, QLatin1String(fecha),
                          libro ? QStringLiteral("'V', %1, 0, 0, 0, 0").arg(importe)
                                : QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL")));
    }
    // Ties a receipt to the voucher it pays. The receipt's letter is fixed as X and must match the
    // one `ticket` and `recibo` give their headers; the origin's letter is passed in, B for a
    // ticket and A for an invoice.
    void aplicacion(const char* tc, int numero, const char* cuenta, const char* tcOrigen, int origen,
                    const char* letraOrigen, double importe) {
        ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                "IDCOMPLEMENTO, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES ('%1', '%2', '0001', '%3', "
                                "'X', '0001%3X', 0, '%4', '0001', '%5', '%6', '0001%5%6', 0, %7)")
                     .arg(QLatin1String(cuenta), QLatin1String(tc), numeroDe(numero), QLatin1String(tcOrigen),
                          numeroDe(origen), QLatin1String(letraOrigen))
                     .arg(importe));
    }
    // Eight digits with leading zeros, 14 giving 00000014; the keys are compared as text, so the
    // width matters.
    static QString numeroDe(int n) { return QString::number(n).rightJustified(8, QLatin1Char('0')); }

    // Yesterday's invoice on account, which the day's receipts collect.
    void factura(int numero, const QString& caja, double importe) {
        // Dated before the day of the page, so the receipts collect an older debt. Its 50000
        // covers the most that one box's receipts apply to it, 3000 + 5000.
        const char* ayer = "2026-12-12 00:00:00";
        cabecera("FC  ", numero, "A", "1130102", ayer, importe);
        linea("FC  ", numero, "A", 1, "1130102", "D", importe, caja, ayer, true);
        linea("FC  ", numero, "A", 2, "4110101", "H", importe, caja, ayer);
    }
    // A ticket of the day and the receipt that pays it into `cuenta`.
    void ticket(int numero, const QString& caja, double importe, const char* cuenta) {
        const char* hoy = "2026-12-13 00:00:00";
        cabecera("TK  ", numero, "B", "1130101", hoy, importe);
        linea("TK  ", numero, "B", 1, "1130101", "D", importe, caja, hoy, true);
        linea("TK  ", numero, "B", 2, "4110101", "H", importe, caja, hoy);
        // The receipt reuses the ticket's number; TC and letter tell them apart. It credits the
        // 1130101 that the ticket debited, so that account nets to zero and the amount ends in
        // `cuenta`.
        cabecera("CBCT", numero, "X", "1130101", hoy, importe);
        linea("CBCT", numero, "X", 1, "1130101", "H", importe, caja, hoy);
        linea("CBCT", numero, "X", 2, cuenta, "D", importe, caja, hoy);
        aplicacion("CBCT", numero, "1130101", "TK  ", numero, "B", importe);
    }
    // A cash receipt of the day on invoice `factura`.
    void recibo(int numero, const QString& caja, double importe, int factura) {
        const char* hoy = "2026-12-13 00:00:00";
        cabecera("CB  ", numero, "X", "1130102", hoy, importe);
        linea("CB  ", numero, "X", 1, "1130102", "H", importe, caja, hoy);
        linea("CB  ", numero, "X", 2, "1110101", "D", importe, caja, hoy);
        aplicacion("CB  ", numero, "1130102", "FC  ", factura, "A", importe);
    }

    EntradaInforme rango(int caja, const QString& archivo) {
        // Box 0 means every box and passes an empty box text; the label is looked up only for a
        // nonzero number, so the index never falls below 0.
        EntradaInforme e = entrada(kFecha, caja ? QLatin1String(kCajas[caja - 1]) : QString(), archivo);
        e.TodasCajas = caja == 0;
        e.CierreCajaRango = true;
        MostrarTodasLasSecciones(e);
        return e;
    }

    // The box's page run, `fuera` unticked, its closing over that choice,
    // and what the case leaves of it.
    void cerrar(int numero, const QString& fuera) {
        // Run for its side effect: the report calls CargarSeleccion, which loads the candidates
        // unticked below.
        ASSERT_EQ(correr(rango(numero, QStringLiteral("CRM_antes.html"))), ResultadoInforme::Completo);
        if (!fuera.isEmpty()) {
            // A key that matches no candidate must stop the case here; otherwise the box would
            // close over every voucher and the 5000 over would be lost further on.
            bool hallado = false;
            for (SeleccionComprobantes::Candidato& c : seleccion.Candidatos)
                if (c.Clave() == fuera) {
                    c.marcado = false;
                    hallado = true;
                }
            ASSERT_TRUE(hallado) << fuera.toStdString();
        }
        // Has to come after the last untick and before Elegidos is read for the closing.
        seleccion.AceptarMarcas();
        QString caja = QString::number(numero);
        qint32 id = 0;
        ASSERT_TRUE(CierreAperturaCaja::CerrarCaja(caja, kFecha, id, seleccion.Elegidos()));
        // The id must be that of the row inserted by `cargar`, because the statements below use it
        // both as closing id and as box number.
        ASSERT_EQ(id, numero);
        // Only the chosen vouchers are marked. The SQL rebuilds their key from the columns, and
        // rtrim turns 'CB  ' into CB to give CB-000100000013X; receipt 14, left out, gets no mark
        // here.
        if (GetParam().transferencia)
            for (const QString& clave : seleccion.Elegidos().Claves())
                ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '%1' WHERE IdCajas = '   %1' AND "
                                        "rtrim(TC) || '-' || SUCURSAL || NUMERO || LETRA = '%2'")
                             .arg(id)
                             .arg(clave));
        // Done after the closing, so its record and DifCaja stay and the marks are what remains of
        // the choice.
        if (!GetParam().eleccionGuardada) {
            ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = %1").arg(id));
            ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = %1").arg(id));
        }
    }

    // Each box number gives its own file name, so a later run does not overwrite the page a
    // failure trace points to.
    QString pagina(int caja) {
        const QString archivo = QStringLiteral("CRM_%1.html").arg(caja);
        EXPECT_EQ(correr(rango(caja, archivo)), ResultadoInforme::Completo);
        return leer(temp.ruta(archivo));
    }

    // Takes the first column of the first row; no row or a NULL sum reads as 0.
    double suma(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toDouble() : 0;
    }

    // Key of the box whose candidates `seleccion` holds; empty until the first run, which
    // therefore starts afresh.
    QString claveSeleccion;
};

// The amounts of a section's totals row (the row with a cell beginning
// with `rotulo`, within `tablas` tables from `titulo`), in cents; none when
// the section has no such row ("SIN DATOS").
QList<qint64> totales(const QString& pagina, const QString& titulo, int tablas, const QString& rotulo) {
    QList<qint64> r;
    // The first matching row in page order wins. Cells without a digit, such as the label or a
    // blank, are skipped, so positions in the result count amounts, not columns.
    for (const QStringList& f : filas(pagina, titulo, tablas)) {
        if (std::none_of(f.begin(), f.end(), [&](const QString& c) { return c.startsWith(rotulo); })) continue;
        for (const QString& c : f)
            if (c.contains(QRegularExpression(QStringLiteral("[0-9]")))) r << centavos(c);
        break;
    }
    return r;
}

// Adds position by position, first widening `a` with zeros: [] plus [100, 200] gives [100, 200].
// An empty `b`, from a box without data in the section, changes nothing.
void sumar(QList<qint64>& a, const QList<qint64>& b) {
    while (a.size() < b.size()) a << 0;
    for (qsizetype i = 0; i < b.size(); ++i) a[i] += b[i];
}

TEST_P(TodasLasCajasRango, ThePageOverEveryBoxIsEachBoxsOwnPageAddedSectionBySection) {
    // Receipt 14 is box 1's second cash receipt, of 5000. The ASSERTs inside `cerrar` only leave
    // that function, hence the check after each call.
    cerrar(1, QStringLiteral("CB-000100000014X"));
    if (HasFatalFailure()) return;
    cerrar(2, QString());
    if (HasFatalFailure()) return;

    // The records' over/short: box 1's receipt left out is 5 000 over.
    EXPECT_EQ(centavos(suma(QStringLiteral("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = 1"))), 500000);
    EXPECT_EQ(centavos(suma(QStringLiteral("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = 2"))), 0);

    struct Seccion {
        const char* titulo;
        int tablas;
        const char* rotulo;
    };
    // The angle brackets in one of the titles tie it to an element's whole text, so a longer
    // heading containing those words does not match.
    const Seccion secciones[] = {{"SALDO CONSOLIDADO DE CAJA", 2, "***"},
                                 {"Resumen de cobranzas con Tarjetas", 2, "TOTAL"},
                                 {"Cobranzas en Cuenta Corriente", 2, "TOTALES"},
                                 {">Detalle de Cobranzas<", 1, "Totales"},
                                 {"Total Venta por Comprobante", 2, "TOTAL"}};
    const char* const efectivo[] = {"Fondo Fijo Inicial", "Total Efectivo Cobrado", "Total Ingresos", "Total Egresos",
                                    "Total Transferencias", "Total Billetes Rendidos"};

    // Starts as one empty list per section; `sumar` widens each to the amounts found.
    QList<QList<qint64>> deCajas(std::size(secciones));
    QMap<QString, double> efectivoDeCajas;
    double difDeCajas = 0, difAbierta = 0;
    for (int caja = 1; caja <= 3; ++caja) {
        const QString p = pagina(caja);
        SCOPED_TRACE(qPrintable(QStringLiteral("box %1: ").arg(caja) + temp.ruta(QStringLiteral("CRM_%1.html").arg(caja))));
        for (size_t i = 0; i < std::size(secciones); ++i)
            sumar(deCajas[i], totales(p, QLatin1String(secciones[i].titulo), secciones[i].tablas,
                                      QLatin1String(secciones[i].rotulo)));
        const DetalleEfectivo d = detalleEfectivo(p);
        for (const char* r : efectivo) efectivoDeCajas[QLatin1String(r)] += d.importes.value(QLatin1String(r));
        ASSERT_TRUE(d.hayDiferencia);
        difDeCajas += DifCajaDe(d);
        // The page run after the closing must keep to the closing's choice; over every voucher the
        // difference would be 0.
        if (caja == 1) EXPECT_EQ(centavos(DifCajaDe(d)), 500000);
        // The open box has no choice stored: 500 + 7000 + 1000 expected equals the 8500 counted.
        if (caja == 3) {
            EXPECT_EQ(d.diferencia, QStringLiteral("No hay diferencia"));
            difAbierta = DifCajaDe(d);
        }
    }

    // `estado` is read after this run, so the checks on it below must follow this call and no
    // other.
    const QString todas = pagina(0);
    SCOPED_TRACE(qPrintable(QStringLiteral("every box: ") + temp.ruta(QStringLiteral("CRM_0.html"))));
    // Box 3 is still open: so is every box, and no closing time is stated.
    EXPECT_EQ(estado.Estado, QStringLiteral("Abierto"));
    EXPECT_FALSE(estado.Cerrada);

    const DetalleEfectivo d = detalleEfectivo(todas);
    ASSERT_TRUE(d.hayDiferencia);
    // The over/short: the closed boxes' records' DifCaja and the open box's own.
    const double registros = suma(QStringLiteral("SELECT SUM(DifCaja) FROM V_MV_CIERRECAJA WHERE FechaCierre IS NOT NULL"));
    EXPECT_EQ(centavos(DifCajaDe(d)), centavos(registros) + centavos(difAbierta));
    EXPECT_EQ(centavos(DifCajaDe(d)), centavos(difDeCajas));
    // A fixed figure besides the two sums, which could agree with each other and both be off.
    EXPECT_EQ(centavos(DifCajaDe(d)), 500000) << d.diferencia.toStdString();
    for (const char* r : efectivo)
        EXPECT_EQ(centavos(d.importes.value(QLatin1String(r))), centavos(efectivoDeCajas.value(QLatin1String(r)))) << r;

    for (size_t i = 0; i < std::size(secciones); ++i) {
        SCOPED_TRACE(secciones[i].titulo);
        const QList<qint64> t =
            totales(todas, QLatin1String(secciones[i].titulo), secciones[i].tablas, QLatin1String(secciones[i].rotulo));
        // Two empty lists would compare equal, so a section missing from all the pages would pass
        // without this.
        EXPECT_FALSE(t.isEmpty());
        EXPECT_EQ(t, deCajas[i]);
    }
}

// Each case leaves at least one trace of the choice; the pair with neither is not run.
INSTANTIATE_TEST_SUITE_P(Cierres, TodasLasCajasRango,
                         ::testing::Values(Cierres{true, true, "ChoiceAndMarks"}, Cierres{false, true, "ChoiceOnly"},
                                           Cierres{true, false, "MarksOnly"}),
                         [](const ::testing::TestParamInfo<Cierres>& i) { return std::string(i.param.nombre); });

}  // namespace
