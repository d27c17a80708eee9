#include "SeccionesSaldo.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "CierreAperturaCaja.h"
#include "ContextoInforme.h"
#include "CotizacionComprobante.h"
#include "CuadreEfectivo.h"
#include "EscritorInforme.h"
#include "EstadoEjecucion.h"
#include "ModFormato.h"
#include "ProgresoInforme.h"
#include "SeccionesCierreGuardado.h"
#include "SeleccionComprobantes.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace SeccionesSaldo {

namespace {

QString texto(const clsConexionBD& cn, const QString& valor) { return ContextoInforme::Texto(cn, valor); }

double moneda(const QVariant& v) { return ContextoInforme::Monto(v); }
double redondear(double v) { return clsFunciones::RedondearMoneda(v, 4); }

// When a list of conditions lost its first member, the next one must not
// start with its "and".
QString sinAndInicial(const QString& condiciones) {
    QString t = condiciones;
    int i = 0;
    while (i < t.size() && t[i].isSpace()) ++i;
    if (t.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0) t = QLatin1Char(' ') + t.mid(i + 3);
    return t;
}

bool hayComprobantes(const FiltroSaldos& f) {
    return f.seleccion && f.seleccion->Restringe();
}

// The lines of the view (its columns after `prefijo`) a balance table lists
// over a choice: a receipt when it is chosen, whatever its date (one of an
// earlier date counts in the previous balance); every other line of the box
// within the period (a movement of a second cash drawer, a transfer in), as
// the cash detail, the record and the tickets count them.
QString lineasElegidas(const clsConexionBD& cn, const FiltroSaldos& f, const QString& desde, const QString& hasta,
                       const QString& prefijo) {
    const QString tc = prefijo + QStringLiteral("TC");
    const QString recibo = tc + QStringLiteral(" IN ('CB  ','CBCT','CBFP')");
    const QString fecha = prefijo + QStringLiteral("fecha");
    return QStringLiteral(" AND ((") + recibo + QStringLiteral(" AND ") +
           CierreAperturaCaja::ComprobanteElegido(f.seleccion->Elegidos(), tc, prefijo + QStringLiteral("NroComprobante"),
                                                  cn) +
           QStringLiteral(") OR ((") + tc + QStringLiteral(" IS NULL OR NOT ") + recibo + QStringLiteral(") AND ") + fecha +
           QStringLiteral(" >= ") + cn.LiteralFecha(desde) + QStringLiteral(" AND ") + fecha + QStringLiteral(" <= ") +
           cn.LiteralFecha(hasta) + QStringLiteral(")) ");
}

// ---- rows matched in memory ---------------------------------------------------
//
// A row of the consolidated table is one box, account, currency and rate;
// its amounts are read by grouped queries once per run
// (CuadreEfectivo::Movimientos) and matched there.

using CuadreEfectivo::CodigoNormal;

// Balances keyed by box and account, with the sum over every box of an
// account for the lookups that cover all boxes.
class PorCajaYCuenta {
public:
    void agregar(const QString& caja, const QString& cuenta, double importe, bool soloPrimero) {
        const QString k = CodigoNormal(caja) + QChar(0x1f) + CodigoNormal(cuenta);
        if (soloPrimero && m_valores.contains(k)) return;
        m_valores[k] += importe;
        m_totales[CodigoNormal(cuenta)] += importe;
    }
    double deCaja(const QString& caja, const QString& cuenta) const {
        return m_valores.value(CodigoNormal(caja) + QChar(0x1f) + CodigoNormal(cuenta), 0.0);
    }
    double deTodas(const QString& cuenta) const { return m_totales.value(CodigoNormal(cuenta), 0.0); }

private:
    QHash<QString, double> m_valores;
    QHash<QString, double> m_totales;
};

// The description of a row a closed box's record states.
const QString kDelRegistro = QStringLiteral("TOTAL %1 (registro del cierre)");

struct Fila {
    QString cuenta, caja, descripcion;
    QVariant moneda, cotizacion;
    bool constante = false;
    bool deUnaCaja = false;  // a constant row of one box on the page over every box
};

// The consolidated balance with its cash detail: one run of the step.
class Consolidado {
public:
    explicit Consolidado(ContextoInforme& ctx) : c(ctx), cn(ctx.cn), arc(ctx.NumeroArc) {}

    void escribir() {
        // A closed box that kept no detail of its closing: the record's
        // totals stand for the table; the cash detail is the record's too.
        if (c.TotalesSinDetalle) {
            SeccionesCierreGuardado::TotalesGuardados(c);
            cargarMovimientos();
            detalleEfectivo();
            detalleOtrasCuentas();
            return;
        }
        encabezado();
        otros = 0;

        const FiltroSaldos filtro = Filtro(c);
        clsRecordset rs;
        c.Consultar(ObtenerSQLSaldoConsolidado(cn, filtro, c.FhDesde, c.FhHasta, c.Caja), rs);
        // The cash detail sums every cash movement of the statements, not
        // only those of the rows the table lists.
        cargarMovimientos();
        if (c.TodasCajas) {
            for (; !rs.Eof(); rs.MoveNext()) {
                const Fila f = deRegistro(rs);
                conFilas.insert(CodigoNormal(f.caja.trimmed()));
                // A box that speaks only through its record's totals has its
                // rows from the record, below, never from the day.
                if (!c.TotalesSinDetallePorCaja.contains(f.caja.trimmed())) fila(f);
            }
            filasDeEfectivoFaltantes();
            filasDeRegistros();
        } else if (rs.Eof()) {
            Fila f;
            f.cuenta = c.CuentaEfectivo;
            f.caja = Estado().gCaja;
            f.constante = true;
            fila(f);
        } else {
            for (; !rs.Eof(); rs.MoveNext()) fila(deRegistro(rs));
            if (!filaEfectivo) {
                // The cash account gets its row even without movements of its
                // own in the table: the box's cash movements, read as the cash
                // detail below reads them (its transfers in, say).
                Fila f;
                f.cuenta = c.CuentaEfectivo;
                f.caja = c.CajaReporte;
                f.constante = true;
                f.deUnaCaja = true;
                f.descripcion = QStringLiteral("efectivo ");
                fila(f);
            }
        }
        filasDeSaldoAnterior();
        totales();
        detalleEfectivo();
        detalleOtrasCuentas();
    }

private:
    // The page over every box is the boxes' own pages added: a box of the
    // date whose table gave no cash row (it sold nothing, say) still gets
    // the cash row its own page shows, its float and its own cash movements,
    // named as there.
    void filasDeEfectivoFaltantes() {
        QSet<QString> vistas;
        for (const Registro& r : registros()) {
            const QString caja = CodigoNormal(r.caja.trimmed());
            if (conEfectivo.contains(caja) || vistas.contains(caja) ||
                c.TotalesSinDetallePorCaja.contains(r.caja.trimmed()))
                continue;
            vistas.insert(caja);
            Fila f;
            f.cuenta = c.CuentaEfectivo;
            f.caja = r.caja;
            f.constante = true;
            f.deUnaCaja = true;
            f.descripcion = conFilas.contains(caja) ? QStringLiteral("efectivo ") : QString();
            fila(f);
        }
    }

    // On the page over every box, a closed box whose closing kept neither its
    // choice nor a transfer's marks is stated as its own page states it: its
    // cash row holds what its record stored (the cash detail's share of it),
    // its other means of payment the record's totals, and a line says why.
    void filasDeRegistros() {
        QStringList cajas = c.TotalesSinDetallePorCaja.keys();
        if (cajas.isEmpty()) return;
        cajas.sort();
        for (const QString& caja : std::as_const(cajas)) {
            const CierreAperturaCaja::TotalesCierre& t = c.TotalesSinDetallePorCaja[caja];
            const QString codigo = clsFunciones::CompletarCodigo(caja, 4);
            CuadreEfectivo::Cuadre propio;
            movimientos.SumarCuentaDeCaja(caja, c.CuentaEfectivo, propio);
            Fila f;
            f.caja = codigo;
            f.constante = true;
            f.cuenta = c.CuentaEfectivo;
            f.descripcion = kDelRegistro.arg(QStringLiteral("EFECTIVO"));
            conEfectivo.insert(CodigoNormal(caja));
            primeraFila(codigo, c.CuentaEfectivo);
            escribirFila(f, inicialEfectivo(codigo), cobradoGuardado(t, propio), propio.ingresos, propio.egresos,
                         propio.transferencias);
            f.cuenta.clear();
            f.descripcion = kDelRegistro.arg(QStringLiteral("TARJETAS"));
            escribirFila(f, 0, t.TotalTarjetas, 0, 0, 0);
            f.descripcion = kDelRegistro.arg(QStringLiteral("OTROS MEDIOS"));
            escribirFila(f, 0, t.TotalOtros, 0, 0, 0);
            notas << QStringLiteral("Caja ") + caja + QStringLiteral(": ") + CierreAperturaCaja::TextoSinDetalle() +
                         QStringLiteral(" (sus medios de pago salvo el efectivo, en una fila por total; el efectivo "
                                        "de otras cuentas contado en ella no tiene fila).");
        }
    }

    // The cash a box starts from: its float, plus its previous cash balance
    // when the previous-balance keys ask for it.
    double inicialEfectivo(const QString& caja) {
        double inicial = cambioInicial(caja);
        if (c.SaldoAnteriorEF) inicial += saldoAnterior(caja, c.CuentaEfectivo);
        return redondear(inicial);
    }
    // The same in the drawer's own currency: the float is pesos.
    double inicialEfectivoEnMoneda(const QString& caja) {
        return cambioInicial(caja) + (c.SaldoAnteriorEF ? anterior(caja, c.CuentaEfectivo).enMoneda : 0.0);
    }

    void encabezado() {
        arc.Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td "
                                 "ALIGN=left ><font color=white> SALDO CONSOLIDADO DE CAJA </td><TD ALIGN=right "
                                 "></td></TR></TABLE>"));
        arc.Linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
        arc.Linea(QStringLiteral("<TR> "));
        const QString titulos[] = {
            QStringLiteral(" Caja "),         QStringLiteral(" Cuenta "),
            QStringLiteral(" Descripcion "),  c.SaldoAnteriorEF ? QStringLiteral(" Inicial+Ant ") : QStringLiteral(" Inicial "),
            QStringLiteral(" Cobranzas+"),    QStringLiteral(" Ingresos+"),
            QStringLiteral(" Egresos- "),     QStringLiteral(" Transfer.- "),
            QStringLiteral(" S.Actual "),     QStringLiteral(" Mon. "),
            QStringLiteral(" Cotiz. "),       QStringLiteral(" Saldo Mon."),
        };
        for (const QString& t : titulos) arc.Linea(QStringLiteral("<TD CLASS=TableCaption>") + t + QStringLiteral("</TD>"));
        arc.Linea(QStringLiteral("</TR>"));
    }

    static Fila deRegistro(const clsRecordset& rs) {
        Fila f;
        f.cuenta = clsFunciones::NoNulo(rs.Campo(QStringLiteral("CUENTA")));
        f.caja = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IDCAJAS")));
        f.descripcion = clsFunciones::NoNulo(rs.Campo(QStringLiteral("DESCRIPCION")));
        f.moneda = rs.Campo(QStringLiteral("MONEDA"));
        f.cotizacion = rs.Campo(QStringLiteral("COTIZACION"));
        return f;
    }

    // The four movement amounts of every row, by four grouped queries over
    // the period (and the report's box, unless every box is reported).
    void cargarMovimientos() {
        const QString excluidos = c.seleccion.ArmaWhereCptesExcluidos(
            QStringLiteral("TC"), cn.Concatenar({QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA")}),
            cn);
        const CuadreEfectivo::Consultas q = CuadreEfectivo::SqlMovimientos(
            cn, c.FhDesde, c.FhHasta, c.FechaReporte, c.TodasCajas ? QString() : c.Caja, c.IncluirRendidos,
            cierresPropios(), excluidos);
        // A failed statement is the run's error; its sums count as 0.
        movimientos.Cargar(q, [&](const QString& sql, clsRecordset& rs) {
            c.Consultar(sql, rs);
            return true;
        });
    }

    // The closing records of the report's date, every box's (its float, its
    // id and whether it is closed), by one query.
    struct Registro {
        QString caja;
        qint32 id = 0;
        bool cerrado = false;  // it stored its closing
        double difCaja = 0;    // what it stored, over above 0
        double informado = 0;  // the notes counted
    };
    const QList<Registro>& registros() {
        if (!fondos) {
            fondos.emplace();
            leidos.clear();
            clsRecordset rs;
            if (c.Consultar(QStringLiteral("Select IdCaja, CambioInicial, IdCierre, FechaCierre, DifCaja, "
                                           "TotalEfectivoInformado from V_Mv_CierreCaja where FechaOperativa = ") +
                                cn.LiteralFecha(c.FechaReporte) + QStringLiteral(" order by IdCierre"),
                            rs))
                for (; !rs.Eof(); rs.MoveNext()) {
                    const QString caja = clsFunciones::NoNulo(rs.Valor(0));
                    fondos->agregar(caja, QString(), moneda(rs.Valor(1)), true);
                    leidos.append({caja, rs.Valor(2).toInt(), !rs.Valor(3).isNull(), moneda(rs.Valor(4)),
                                   moneda(rs.Valor(5))});
                }
        }
        return leidos;
    }

    // The float of a box on the report's date.
    double cambioInicial(const QString& caja) {
        registros();
        return fondos->deCaja(clsFunciones::CompletarCodigo(caja, 4), QString());
    }

    // The closings whose handed-over lines stay in the balances: the
    // report's own; with every box, each box's closing of the date.
    QList<qint32> cierresPropios() const { return c.CierresPropios; }

    // What a drawer held before the page's start: in pesos, and in its own
    // currency (each line's pesos over its own rate, as the ledger booked
    // it), with the description and currency its lines give.
    struct Anterior {
        QString caja, cuenta, descripcion;
        QVariant moneda;
        double pesos = 0, enMoneda = 0;
    };
    static QString claveCajon(const QString& caja, const QString& cuenta) {
        return CodigoNormal(caja.trimmed()) + QChar(0x1f) + CodigoNormal(cuenta.trimmed());
    }
    // Every drawer's previous balance, of the page's box (of every box), by
    // one query: every earlier line of the drawer less what earlier
    // hand-overs took, the same on the open and the closed page and whatever
    // receipts are ticked (CierreAperturaCaja::SqlSaldosAnteriores, which
    // the closing record and the tickets read too).
    const QList<Anterior>& anteriores() {
        if (!leidosAnteriores) {
            leidosAnteriores.emplace();
            QHash<QString, qsizetype> indice;
            clsRecordset rs;
            if (c.Consultar(CierreAperturaCaja::SqlSaldosAnteriores(cn, desdeRango(), c.TodasCajas ? QString() : c.Caja,
                                                                    QString(), c.IncluirRendidos),
                            rs))
                for (; !rs.Eof(); rs.MoveNext()) {
                    const QString caja = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IDCAJAS")));
                    const QString cuenta = clsFunciones::NoNulo(rs.Campo(QStringLiteral("CUENTA")));
                    const QString k = claveCajon(caja, cuenta);
                    auto it = indice.constFind(k);
                    if (it == indice.cend()) {
                        it = indice.insert(k, leidosAnteriores->size());
                        leidosAnteriores->append({caja, cuenta, clsFunciones::NoNulo(rs.Campo(QStringLiteral("DESCRIPCION"))),
                                                  rs.Campo(QStringLiteral("MONEDA")), 0, 0});
                    }
                    Anterior& a = (*leidosAnteriores)[*it];
                    const double saldo = moneda(rs.Campo(QStringLiteral("Saldo")));
                    a.pesos += saldo;
                    a.enMoneda += saldo / CotizacionComprobante(rs.Campo(QStringLiteral("COTIZACION")));
                }
        }
        return *leidosAnteriores;
    }
    // One drawer's; a blank box stands for every box, as the single lookups
    // read it.
    Anterior anterior(const QString& caja, const QString& cuenta) {
        Anterior r;
        const QString deCaja = CodigoNormal(caja.trimmed());
        const QString deCuenta = CodigoNormal(cuenta.trimmed());
        for (const Anterior& a : anteriores())
            if (CodigoNormal(a.cuenta.trimmed()) == deCuenta && (deCaja.isEmpty() || CodigoNormal(a.caja.trimmed()) == deCaja)) {
                r.pesos += a.pesos;
                r.enMoneda += a.enMoneda;
            }
        return r;
    }
    double saldoAnterior(const QString& caja, const QString& cuenta) { return redondear(anterior(caja, cuenta).pesos); }

    QString desdeRango() const { return c.FhRangoDesde.trimmed().isEmpty() ? c.FhOperativa : c.FhRangoDesde; }

    // A drawer's start is stated once, on its first row, however many rows
    // (currencies, rates) the table splits it into: true the first time.
    bool primeraFila(const QString& caja, const QString& cuenta) {
        const QString k = claveCajon(caja, cuenta);
        if (conInicial.contains(k)) return false;
        conInicial.insert(k);
        return true;
    }

    // A drawer that held something before the page's start and moved nothing
    // in it still has its row: the table's totals are what the boxes hold.
    void filasDeSaldoAnterior() {
        if (!c.SaldoAnteriorEF) return;
        for (const Anterior& a : anteriores()) {
            if (conInicial.contains(claveCajon(a.caja, a.cuenta)) ||
                c.TotalesSinDetallePorCaja.contains(a.caja.trimmed()))
                continue;
            Fila f;
            f.caja = a.caja;
            f.cuenta = a.cuenta;
            if (CodigoNormal(a.cuenta.trimmed()) == CodigoNormal(c.CuentaEfectivo.trimmed())) {
                if (conEfectivo.contains(CodigoNormal(a.caja.trimmed()))) continue;
                f.constante = true;
                f.deUnaCaja = true;
                f.descripcion = conFilas.contains(CodigoNormal(a.caja.trimmed())) ? QStringLiteral("efectivo ") : QString();
                fila(f);
                continue;
            }
            primeraFila(a.caja, a.cuenta);
            f.descripcion = a.descripcion;
            f.moneda = a.moneda;
            const double inicial = redondear(a.pesos);
            otros = redondear(otros + inicial);
            escribirFila(f, inicial, 0, 0, 0, 0, a.enMoneda);
        }
    }

    void fila(const Fila& f) {
        c.DetallePaso = f.cuenta;
        c.Paso();

        // The constant row is the box's cash when the table lists no row (no
        // voucher chosen, say): it shows the cash movements the cash detail
        // below counts, so the two never tell the cash apart.
        const CuadreEfectivo::Movimientos::Importes m =
            f.deUnaCaja   ? movimientos.DeCuentaDeCaja(f.caja, f.cuenta)
            : f.constante ? movimientos.DeCuenta(f.cuenta)
                          : movimientos.De(f.caja, f.cuenta, f.moneda, f.cotizacion);
        double inicial = 0, inicialEnMoneda = 0;
        const double cob = m.cob, ing = m.ing, tra = m.tra;
        double egr = m.egr;

        const bool efectivo = CodigoNormal(f.cuenta.trimmed()) == CodigoNormal(c.CuentaEfectivo.trimmed());
        egr = CuadreEfectivo::Cuadre::EgresoNeto(egr, tra);
        // A drawer's start goes on its first row only: a second rate of the
        // same drawer is the same money.
        if (efectivo) {
            filaEfectivo = true;
            conEfectivo.insert(CodigoNormal(f.caja.trimmed()));
            if (primeraFila(f.caja, f.cuenta)) {
                inicial = inicialEfectivo(f.caja);
                inicialEnMoneda = inicialEfectivoEnMoneda(f.caja);
            }
        } else if (c.SaldoAnteriorEF && primeraFila(f.caja, f.cuenta)) {
            // Every other account starts from its own previous balance, under
            // either key.
            const Anterior a = anterior(f.caja, f.cuenta);
            inicial = redondear(a.pesos);
            inicialEnMoneda = a.enMoneda;
            otros = redondear(otros + inicial);
        }
        escribirFila(f, inicial, cob, ing, egr, tra, inicialEnMoneda);
    }

    // `inicialEnMoneda` is the row's start in the drawer's currency.
    void escribirFila(const Fila& f, double inicial, double cob, double ing, double egr, double tra,
                      double inicialEnMoneda = 0) {
        const double actual = redondear(inicial + cob + ing - tra - egr);

        if (std::abs(inicial) + std::abs(cob) + std::abs(ing) + std::abs(egr) + std::abs(tra) + std::abs(actual) == 0)
            return;

        QString l;
        l.reserve(600);
        const auto celda = [&l](const QString& v) { l += QStringLiteral("<TD CLASS=TableRow>") + v + QStringLiteral("</TD>"); };
        const auto importe = [&l](double v) {
            l += QStringLiteral("<TD CLASS=TableRow align=right> ") + ContextoInforme::Importe(v) + QStringLiteral("</TD>");
        };
        arc.Linea(QStringLiteral("<TR>"));
        celda(Html(f.caja));
        celda(Html(f.cuenta));
        celda(f.constante && f.descripcion.isEmpty() ? QStringLiteral("Efectivo") : Html(f.descripcion));
        for (double v : {inicial, cob, ing, egr, tra, actual}) importe(v);
        if (f.constante) {
            celda(QStringLiteral("1"));
            celda(QStringLiteral("1"));
            l += QStringLiteral("<TD CLASS=TableRow align=right>") + ContextoInforme::Importe(actual) + QStringLiteral("</TD>");
        } else {
            celda(Html(clsFunciones::NoNulo(f.moneda)));
            celda(Html(clsFunciones::NoNulo(f.cotizacion)));
            // In its currency: the start as its lines were booked, and the
            // row's movement, all at the row's own rate.
            const double enMoneda = inicialEnMoneda + (actual - inicial) / CotizacionComprobante(f.cotizacion);
            l += QStringLiteral("<TD CLASS=TableRow align=right>") + ContextoInforme::Importe(enMoneda) +
                 QStringLiteral("</TD>");
            saldoEnMoneda[CodigoNormal(f.cuenta.trimmed())] += enMoneda;
            saldoEnMonedaPorCaja[CodigoNormal(f.cuenta.trimmed())][cajaNormal(f.caja)] += enMoneda;
        }
        l += QStringLiteral("</TR>");
        arc.Linea(l);

        tInicial = redondear(tInicial + inicial);
        tCobranzas = redondear(tCobranzas + cob);
        tIngresos = redondear(tIngresos + ing);
        tEgresos = redondear(tEgresos + egr);
        tTransfer = redondear(tTransfer + tra);
        tActual = redondear(tActual + actual);
    }

    void totales() {
        arc.Linea(QStringLiteral("<TR>"));
        QString l = QStringLiteral(" ");
        for (int i = 0; i < 2; ++i) l += QStringLiteral("<TD CLASS=TableRowTotal>***</TD>");
        l += QStringLiteral("<TD CLASS=TableRowTotal>TOTAL</TD>");
        for (double v : {tInicial, tCobranzas, tIngresos, tEgresos, tTransfer})
            l += QStringLiteral("<TD CLASS=TableRowTotal align=right> ") + ContextoInforme::Importe(v) + QStringLiteral("</TD>");
        l += QStringLiteral("<TD CLASS=TableRowTotal align=right>") + ContextoInforme::Importe(tActual) + QStringLiteral("</TD>");
        for (int i = 0; i < 3; ++i) l += QStringLiteral("<TD CLASS=TableRowTotal >***</TD>");
        l += QStringLiteral("</TR>");
        arc.Linea(l);
        if (c.SaldoAnteriorEF)
            arc.Linea(QStringLiteral("<TR><td colspan=12><p class='TableRow'>* El Saldo inicial esta compuesto por el Fondo "
                                     "Fijo, mas el saldo efectivo anterior * </td></TR>"));
        for (const QString& nota : std::as_const(notas))
            arc.Linea(QStringLiteral("<TR><td colspan=12><p class='TableRow'>") + Html(nota) + QStringLiteral("</td></TR>"));
        arc.Linea(QStringLiteral("</TABLE>&nbsp"));
    }

    // The cash the box held at the start: its float, plus its previous cash
    // balance when the previous-balance keys ask for it (the same amount the
    // table's cash row starts from).
    double efectivoInicial() {
        if (c.TodasCajas) return efectivoInicialDeTodas();
        double inicial = c.Medir([&] { return CierreAperturaCaja::ObtieneCambioInicial(c.CajaReporte, c.FechaReporte); });
        if (c.SaldoAnteriorEF) inicial += saldoAnterior(c.CajaReporte, c.CuentaEfectivo);
        return redondear(inicial);
    }

    // Every box's: the page's counts are every box's, so its start is every
    // box's float (and previous cash), each read as the box's own page reads
    // it.
    double efectivoInicialDeTodas() {
        // Every box's previous cash, and the float of each box of the date.
        double inicial = c.SaldoAnteriorEF ? saldoAnterior(QString(), c.CuentaEfectivo) : 0.0;
        for (const Registro* r : unoPorCaja()) inicial += cambioInicial(r->caja);
        return redondear(inicial);
    }

    // The cash a closing that kept only its totals collected: the cash it
    // stored less the day's other cash lines of its box (`deCaja`).
    static double cobradoGuardado(const CierreAperturaCaja::TotalesCierre& t, const CuadreEfectivo::Cuadre& deCaja) {
        return redondear(t.TotalEfectivo - deCaja.ingresos + deCaja.egresos + deCaja.transferencias);
    }

    void detalleEfectivo() {
        movimientos.SumarCuenta(c.CuentaEfectivo, cuadre);
        // Only the receipts depend on what the closing took: its cash
        // collected is the cash it stored less the day's other cash lines.
        if (c.TotalesSinDetalle) cuadre.cobrado = cobradoGuardado(*c.TotalesSinDetalle, cuadre);
        // Over every box, each such box's share is what its own page states.
        for (auto it = c.TotalesSinDetallePorCaja.cbegin(); it != c.TotalesSinDetallePorCaja.cend(); ++it) {
            CuadreEfectivo::Cuadre deCaja;
            movimientos.SumarCuentaDeCaja(it.key(), c.CuentaEfectivo, deCaja);
            cuadre.cobrado = redondear(cuadre.cobrado - deCaja.cobrado + cobradoGuardado(*it, deCaja));
        }
        cuadre.inicial = efectivoInicial();
        cuadre.rendido = c.BilletesRendidos;
        const double calculada = cuadre.Faltante();
        const Diferencia diferencia = diferenciaDeLaPagina(calculada);

        c.AnchoTabla = 50;
        Encabezado1(arc, c.AnchoTabla, cuadre.ingresos, cuadre.egresos, cuadre.inicial, c.BilletesRendidos,
                    cuadre.transferencias, cuadre.cobrado, otros);
        if (diferencia.declarada) arc.Linea(VerDetalleCajaSobranteFaltante(diferencia.importe, c.BilletesRendidos));
        arc.Linea(QStringLiteral(" </tr>"));
        // The record keeps the difference of its closing, not every term of
        // it (the previous balance above all, which a correction of an
        // earlier day changes), and a box that has not counted yet is in the
        // terms but not in the difference: terms that do not add up to it
        // are said.
        if (diferencia.declarada && std::abs(redondear(calculada - diferencia.importe)) >= 0.005)
            arc.Linea(lineaNota(2, diferencia.sinContar.isEmpty() ? TextoCifrasCambiadas(calculada)
                                                                 : TextoCajasSinContar(diferencia.sinContar)));
        arc.Linea(QStringLiteral(" </table>"));
        arc.Linea(QStringLiteral("&nbsp "));
    }

    // The over/short the page states (short above 0), and whether it states
    // one: a box whose record stored its closing states what it stored,
    // whatever the page is made over; a box whose record never stored one
    // (its day closed by another box's "Cierre Diario") states what it
    // computes now, as its tickets do; on an open day, a box states its
    // computed one once it counted its notes. Over every box, each box's own
    // so read, added; the boxes that state none yet are named.
    struct Diferencia {
        bool declarada = false;
        double importe = 0;
        QStringList sinContar;  // over every box on an open day: the boxes left out
    };
    Diferencia diferenciaDeLaPagina(double calculada) {
        if (!c.TodasCajas) {
            if (!c.Cerrada) return {c.BilletesRendidos > 0, calculada, {}};
            const Registro* r = registroDe(c.CajaReporte);
            return {c.FechaCierre().has_value(), r && r->cerrado ? -r->difCaja : calculada, {}};
        }
        Diferencia d{c.Cerrada && c.FechaCierre().has_value(), c.Cerrada ? calculada : 0, {}};
        for (const Registro* r : unoPorCaja()) {
            if (c.Cerrada) {
                // A closed day: every box states one, its stored or its computed.
                if (r->cerrado) d.importe = redondear(d.importe - r->difCaja - faltanteDe(*r));
            } else if (declara(r, r->informado)) {
                // An open day: only the boxes that closed or counted state one.
                d.importe = redondear(d.importe + (r->cerrado ? -r->difCaja : faltanteDe(*r)));
                d.declarada = true;
            } else {
                d.sinContar << r->caja.trimmed();
            }
        }
        // A box with cash rows and no record of the date has counted nothing either.
        if (!c.Cerrada) {
            QSet<QString> conRegistro;
            for (const Registro* r : unoPorCaja()) conRegistro.insert(CodigoNormal(r->caja.trimmed()));
            QStringList sinRegistro;
            for (const QString& caja : std::as_const(conEfectivo))
                if (!caja.isEmpty() && !conRegistro.contains(caja)) sinRegistro << caja;
            sinRegistro.sort();
            d.sinContar << sinRegistro;
        }
        return d;
    }

    // Whether a box's difference of a drawer is in the page's over every
    // box: on a closed day every box's is; on an open day a box's that
    // closed, or that counted the drawer (`contado`, what it counted of it);
    // one with no record of the date has counted nothing. The cash detail
    // and every other drawer's row ask it alike.
    bool declara(const Registro* r, double contado) const {
        return c.Cerrada || (r && (r->cerrado || contado > 0));
    }

    // A line under a section's table that spans its `columnas` columns.
    static QString lineaNota(int columnas, const QString& texto) {
        return QStringLiteral(" <tr><td colspan=%1 class=TableRowOtrosFaltante > ").arg(columnas) + Html(texto) +
               QStringLiteral(" </td></tr>");
    }

    // A box's code as a key: four characters, whatever the row wrote.
    static QString cajaNormal(const QString& caja) {
        return CodigoNormal(clsFunciones::CompletarCodigo(caja.trimmed(), 4));
    }

    // Each box's record once: its first, as its float is read.
    QList<const Registro*> unoPorCaja() {
        QList<const Registro*> r;
        QSet<QString> vistas;
        for (const Registro& registro : registros())
            if (!vistas.contains(CodigoNormal(registro.caja))) {
                vistas.insert(CodigoNormal(registro.caja));
                r << &registro;
            }
        return r;
    }

    // The record of a box on the report's date (its first, as the box's
    // float is read); none when it has none.
    const Registro* registroDe(const QString& caja) {
        const QString codigo = CodigoNormal(clsFunciones::CompletarCodigo(caja, 4));
        for (const Registro& r : registros())
            if (CodigoNormal(r.caja) == codigo) return &r;
        return nullptr;
    }

    // What one box's own page computes as its over/short (short above 0),
    // from the page's readings: its cash movements, its float and previous
    // cash, its record's count.
    double faltanteDe(const Registro& r) {
        CuadreEfectivo::Cuadre deCaja;
        movimientos.SumarCuentaDeCaja(r.caja, c.CuentaEfectivo, deCaja);
        const auto guardados = c.TotalesSinDetallePorCaja.constFind(r.caja.trimmed());
        if (guardados != c.TotalesSinDetallePorCaja.cend()) deCaja.cobrado = cobradoGuardado(*guardados, deCaja);
        deCaja.inicial = inicialEfectivo(r.caja);
        deCaja.rendido = r.informado;
        return deCaja.Faltante();
    }

    // Notes counted for accounts other than cash, against their balance of
    // the operating date: the counts, the balances and the descriptions of
    // all counted accounts by three queries.
    void detalleOtrasCuentas() {
        // With every box shown, the notes counted at every box's closing.
        QStringList ids;
        for (qint32 id : cierresPropios()) ids << QString::number(id);
        if (ids.isEmpty()) ids << QStringLiteral("0");
        // Each closing's count apart: a box's difference of a drawer is in
        // the page's only when the box counted that drawer.
        clsRecordset conteo;
        c.Consultar(QStringLiteral("SELECT CuentaMoneda, IdCierre, SUM(Denominacion * Cantidad) as Valor FROM "
                                   "V_MV_CIERRECAJA00 WHERE IDCIERRE IN (") +
                        ids.join(QLatin1Char(',')) + QStringLiteral(") AND CUENTAMONEDA<> ") +
                        texto(cn, c.CuentaEfectivo) +
                        QStringLiteral(" group by CuentaMoneda, IdCierre order by CuentaMoneda, IdCierre"),
                    conteo);
        if (!conteo.Eof()) {
            struct Contada {
                QString cuenta;
                double valor;
                QHash<QString, double> porCaja;  // box (cajaNormal) -> what it counted
            };
            QHash<qint32, QString> cajaDeCierre;
            for (const Registro& r : registros()) cajaDeCierre.insert(r.id, cajaNormal(r.caja));
            QList<Contada> contadas;
            QHash<QString, qsizetype> indice;
            QStringList literales;
            for (; !conteo.Eof(); conteo.MoveNext()) {
                const QString cuenta = clsFunciones::NoNulo(conteo.Campo(0)).trimmed();
                auto it = indice.constFind(CodigoNormal(cuenta));
                if (it == indice.cend()) {
                    it = indice.insert(CodigoNormal(cuenta), contadas.size());
                    contadas.append({cuenta, 0, {}});
                    literales << texto(cn, cuenta);
                }
                Contada& k = contadas[*it];
                const double valor = moneda(conteo.Campo(2));
                k.valor = redondear(k.valor + valor);
                k.porCaja[cajaDeCierre.value(conteo.Campo(1).toInt())] += valor;
            }
            const QString lista = literales.join(QLatin1Char(','));

            // What each drawer holds is what the table's rows of its account
            // state in its currency (one reading for both): with the
            // previous-balance keys its start and the period's movement, as
            // the cash detail starts from the cash's. A box the table states
            // by its record has no rows: its drawers' day is read from the
            // day's lines (and their start added), and a line says so.
            QHash<QString, double> cobrado = saldoEnMoneda;
            QStringList delRegistro;
            for (const QString& caja : c.TotalesSinDetallePorCaja.keys())
                delRegistro << texto(cn, clsFunciones::CompletarCodigo(caja, 4));
            if (c.TotalesSinDetalle) cobrado.clear();
            clsRecordset saldos;
            const QString sqlSaldos =
                QStringLiteral("SELECT CUENTA, IDCAJAS, DESCRIPCION, sum(SALDO) as Saldo ,MONEDA,COTIZACION FROM "
                               "VT_CONSOLIDADO_CAJA WHERE fecha = ") +
                cn.LiteralFecha(c.FhOperativa) +
                (c.TodasCajas ? QStringLiteral(" AND IDCAJAS IN (") + delRegistro.join(QLatin1Char(',')) + QLatin1Char(')')
                              : QStringLiteral(" AND IDCAJAS = ") + texto(cn, c.Caja)) +
                QStringLiteral(" AND CUENTA IN (") + lista +
                QStringLiteral(") group by CUENTA,IDCAJAS, DESCRIPCION, MONEDA,COTIZACION order by Cuenta, IDCAJAS");
            const bool delDia = c.TotalesSinDetalle || (c.TodasCajas && !delRegistro.isEmpty());
            if (delDia && c.Consultar(sqlSaldos, saldos))
                for (; !saldos.Eof(); saldos.MoveNext()) {
                    const QString k = CodigoNormal(clsFunciones::NoNulo(saldos.Campo(QStringLiteral("CUENTA"))));
                    const double cotizacion = CotizacionComprobante(saldos.Campo(QStringLiteral("COTIZACION")));
                    cobrado[k] += moneda(saldos.Campo(QStringLiteral("Saldo"))) / cotizacion;
                }
            QStringList cajasDelDia;
            if (c.TotalesSinDetalle)
                cajasDelDia << c.Caja.trimmed();
            else if (c.TodasCajas)
                cajasDelDia = c.TotalesSinDetallePorCaja.keys();
            cajasDelDia.sort();
            if (c.SaldoAnteriorEF)
                for (const QString& caja : std::as_const(cajasDelDia))
                    for (const Contada& k : std::as_const(contadas))
                        cobrado[CodigoNormal(k.cuenta)] += anterior(caja, k.cuenta).enMoneda;

            // Over every box on an open day, a box that has not counted a
            // drawer is in its Cobrado but not in its difference, as the
            // cash detail leaves out a box that has not counted its notes.
            QHash<QString, double> fuera;            // account -> what those boxes hold of it
            QHash<QString, QStringList> sinContar;   // account -> those boxes (codes) that hold something
            if (c.TodasCajas)
                for (const Contada& k : std::as_const(contadas)) {
                    const QString cuenta = CodigoNormal(k.cuenta);
                    const QHash<QString, double> deCajas = saldoEnMonedaPorCaja.value(cuenta);
                    QStringList cajas = deCajas.keys();
                    cajas.sort();
                    for (const QString& caja : std::as_const(cajas)) {
                        if (declara(registroDe(caja), k.porCaja.value(caja))) continue;
                        fuera[cuenta] += deCajas.value(caja);
                        if (ContextoInforme::Redondeado(deCajas.value(caja)) != 0) sinContar[cuenta] << caja.trimmed();
                    }
                }

            QHash<QString, QString> descripciones;
            clsRecordset cuentas;
            if (c.Consultar(QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE Codigo IN (") + lista +
                                QStringLiteral(")"),
                            cuentas))
                for (; !cuentas.Eof(); cuentas.MoveNext())
                    descripciones.insert(CodigoNormal(clsFunciones::NoNulo(cuentas.Campo(0))),
                                         clsFunciones::NoNulo(cuentas.Campo(1)));

            arc.Linea(QStringLiteral(" <table Border=0 CellPadding=3 CellSpacing=2 WIDTH=") + QString::number(c.AnchoTabla) +
                      QStringLiteral("%>"));
            arc.Linea(QStringLiteral(" <tr>"));
            arc.Linea(QStringLiteral(" <td class=TableCaption > Detalle Efectivo otro </td>"));
            arc.Linea(QStringLiteral(" <td class=TableCaption> Cobrado </td>"));
            arc.Linea(QStringLiteral(" <td class=TableCaption> Rendido </td>"));
            arc.Linea(QStringLiteral(" <td class=TableCaption> Diferencia </td>"));
            arc.Linea(QStringLiteral(" </tr>"));
            for (const Contada& k : contadas) {
                // Both sides are rounded to the configured decimals before
                // they are compared.
                const QString cuenta = CodigoNormal(k.cuenta);
                const double cob = ContextoInforme::Redondeado(cobrado.value(cuenta, 0.0));
                const double declarado = ContextoInforme::Redondeado(cobrado.value(cuenta, 0.0) - fuera.value(cuenta));
                const double rendido = k.valor;
                const double rendidoRedondeado = ContextoInforme::Redondeado(rendido);
                arc.Linea(QStringLiteral(" <tr>"));
                arc.Linea(QStringLiteral(" <td class=TableRow > ") + Html(descripciones.value(CodigoNormal(k.cuenta))) +
                          QStringLiteral("</td>"));
                arc.Linea(QStringLiteral(" <td align=right class=TableRow > ") + ContextoInforme::Importe(cob) +
                          QStringLiteral(" </td>"));
                arc.Linea(QStringLiteral(" <td align=right class=TableRow > ") + ContextoInforme::Importe(rendido) +
                          QStringLiteral(" </td>"));
                arc.Linea(QStringLiteral(" <td align=right class=TableRow > ") +
                          ContextoInforme::Importe(declarado - rendidoRedondeado) + QStringLiteral(" </td>"));
                arc.Linea(QStringLiteral(" </tr>"));
            }
            // The boxes left out, said in the cash detail's words, after the
            // drawers that leave them out (one line for drawers that leave
            // out the same boxes).
            QList<QPair<QStringList, QStringList>> grupos;  // boxes -> descriptions of their drawers
            for (const Contada& k : std::as_const(contadas)) {
                const QStringList cajas = sinContar.value(CodigoNormal(k.cuenta));
                if (cajas.isEmpty()) continue;
                const QString cajon = descripciones.value(CodigoNormal(k.cuenta));
                auto g = std::find_if(grupos.begin(), grupos.end(), [&](const auto& p) { return p.first == cajas; });
                if (g == grupos.end())
                    grupos.append({cajas, {cajon}});
                else
                    g->second << cajon;
            }
            for (const auto& [cajas, cajones] : std::as_const(grupos))
                arc.Linea(lineaNota(4, cajones.join(QStringLiteral(", ")) + QStringLiteral(": ") + TextoCajasSinContar(cajas)));
            if (!cajasDelDia.isEmpty())
                arc.Linea(QStringLiteral(" <tr><td colspan=4 class=TableRow > ") +
                          Html(TextoOtrosDelDia(c.TodasCajas ? cajasDelDia : QStringList())) + QStringLiteral(" </td></tr>"));
        }
        arc.Linea(QStringLiteral(" <tr>"));
        arc.Linea(QStringLiteral(" </tr>"));
        arc.Linea(QStringLiteral(" </table>"));
        arc.Linea(QStringLiteral("&nbsp "));
    }

    ContextoInforme& c;
    clsConexionBD& cn;
    EscritorInforme& arc;

    CuadreEfectivo::Movimientos movimientos;
    std::optional<PorCajaYCuenta> fondos;
    QList<Registro> leidos;
    std::optional<QList<Anterior>> leidosAnteriores;
    QSet<QString> conInicial;  // drawers (claveCajon) whose start a row states

    // The cash detail, read by the closing record and the tickets alike.
    CuadreEfectivo::Cuadre cuadre;
    double otros = 0;
    double tInicial = 0, tCobranzas = 0, tIngresos = 0, tEgresos = 0, tTransfer = 0, tActual = 0;
    bool filaEfectivo = false;
    QStringList notas;  // the lines under the table
    QHash<QString, double> saldoEnMoneda;  // account (normal code) -> its rows' "Saldo Mon." added
    // The same by box (cajaNormal) within each account.
    QHash<QString, QHash<QString, double>> saldoEnMonedaPorCaja;
    QSet<QString> conEfectivo, conFilas;  // boxes (normal codes) with a cash row, with any row
};

}  // namespace

QList<qint32> CierresPropios(ContextoInforme& ctx) {
    if (!ctx.TodasCajas) return {ctx.IdCierre};
    QList<qint32> ids;
    clsRecordset rs;
    if (ctx.Consultar(QStringLiteral("Select IdCierre from V_Mv_CierreCaja where FechaOperativa = ") +
                          ctx.cn.LiteralFecha(ctx.FechaReporte) + QStringLiteral(" order by IdCierre"),
                      rs))
        for (; !rs.Eof(); rs.MoveNext()) ids << rs.Valor(0).toInt();
    return ids;
}

FiltroSaldos Filtro(const ContextoInforme& ctx) {
    FiltroSaldos f;
    f.rango = ctx.CierreCajaRango;
    f.todasCajas = ctx.TodasCajas;
    f.incluirRendidos = ctx.IncluirRendidos;
    f.seleccion = &ctx.seleccion;
    f.cierres = ctx.CierresPropios;
    f.fecha = ctx.FechaReporte;
    return f;
}

QString ObtenerSQLSaldoConsolidado(const clsConexionBD& cn, const FiltroSaldos& f, const QString& fhD,
                                   const QString& fhH, const QString& caja) {
    if (f.rango && hayComprobantes(f)) {
        QString condiciones;
        if (!f.todasCajas) condiciones += QStringLiteral(" IDCAJAS=") + texto(cn, caja);
        condiciones += CuadreEfectivo::CondicionRendidos(cn, f.incluirRendidos, f.fecha, f.cierres,
                                                         QStringLiteral("cpteRendido"));
        condiciones += lineasElegidas(cn, f, fhD, fhH, QStringLiteral("V_COBRANZASPORUSUARIO."));
        if (f.todasCajas) condiciones = sinAndInicial(condiciones);
        return QStringLiteral("SELECT dbo.V_COBRANZASPORUSUARIO.CUENTA, dbo.V_COBRANZASPORUSUARIO.IdCajas, "
                              "dbo.MA_CUENTAS.DESCRIPCION, ") +
               QStringLiteral(" SUM(dbo.V_COBRANZASPORUSUARIO.IMPORTE * CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE - 1 "
                              "END) AS SALDO, dbo.V_COBRANZASPORUSUARIO.MONEDA, dbo.V_COBRANZASPORUSUARIO.COTIZACION") +
               QStringLiteral(" FROM dbo.V_COBRANZASPORUSUARIO INNER JOIN dbo.MA_CUENTAS ON "
                              "dbo.V_COBRANZASPORUSUARIO.CUENTA = dbo.MA_CUENTAS.CODIGO") +
               QStringLiteral(" WHERE ") + condiciones +
               QStringLiteral(" GROUP BY dbo.V_COBRANZASPORUSUARIO.IdCajas, dbo.V_COBRANZASPORUSUARIO.CUENTA, "
                              "dbo.MA_CUENTAS.DESCRIPCION, dbo.V_COBRANZASPORUSUARIO.MONEDA, "
                              "dbo.V_COBRANZASPORUSUARIO.COTIZACION ORDER BY dbo.V_COBRANZASPORUSUARIO.IdCajas, "
                              "dbo.V_COBRANZASPORUSUARIO.CUENTA");
    }
    return QStringLiteral("SELECT CUENTA, IDCAJAS, DESCRIPCION, sum(SALDO) as Saldo ,MONEDA,COTIZACION FROM "
                          "VT_CONSOLIDADO_CAJA WHERE (fecha >= ") +
           cn.LiteralFecha(fhD) + QStringLiteral(" and fecha<= ") + cn.LiteralFecha(fhH) + QStringLiteral(") ") +
           (f.todasCajas ? QString() : QStringLiteral(" AND IDCAJAS = ") + texto(cn, caja)) +
           CuadreEfectivo::CondicionRendidos(cn, f.incluirRendidos, f.fecha, f.cierres, QStringLiteral("cpteRendido")) +
           QStringLiteral(" group by CUENTA,IDCAJAS, DESCRIPCION, MONEDA,COTIZACION order by idcajas,Cuenta");
}

QString obtenerSqlDetalleSaldoCaja(const clsConexionBD& cn, const FiltroSaldos& f, const QString& fhDesde,
                                   const QString& fhHasta, const QString& caja) {
    const QString columnas =
        QStringLiteral("SELECT a.idcajas, a.CUENTA, c.descripcion as NombreCuenta, a.fecha, a.nrocomprobantebancario as "
                       "NumeroCheque, a.mediodepago, b.descripcion as banco, a.moneda, a.cotizacion, ");
    const QString origen = QStringLiteral(" FROM V_COBRANZASPORUSUARIO a LEFT JOIN V_TA_BANCOS b ON a.idbanco = b.idbanco"
                                          " LEFT JOIN MA_CUENTAS c ON a.cuenta = c.codigo where ");
    QString sumas, condiciones;
    if (hayComprobantes(f)) {
        sumas = QStringLiteral(" SUM(a.IMPORTE * CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE 0 END) AS INGRESOS,SUM(a.IMPORTE "
                               "* CASE WHEN [DEBE-HABER] = 'H' THEN 1 ELSE 0 END) AS EGRESOS,SUM(a.IMPORTE * CASE WHEN "
                               "[DEBE-HABER] = 'D' THEN 1 ELSE - 1 END) AS SALDO");
        if (!f.todasCajas) condiciones += QStringLiteral(" a.idcajas=") + texto(cn, caja) + QStringLiteral(" ");
        condiciones += lineasElegidas(cn, f, fhDesde, fhHasta, QStringLiteral("a."));
        condiciones += CuadreEfectivo::CondicionRendidos(cn, f.incluirRendidos, f.fecha, f.cierres,
                                                         QStringLiteral("a.cpteRendido"));
        if (f.todasCajas) condiciones = sinAndInicial(condiciones);
    } else {
        // Receipts' credit lines are taken off both money columns.
        const QString resta = QStringLiteral(" - SUM(a.IMPORTE * CASE WHEN [DEBE-HABER] = 'H' AND (TC = 'CB' OR TC = "
                                             "'CBCT' OR TC = 'CBFP')THEN 1 ELSE 0 END)");
        sumas = QStringLiteral(" SUM(a.IMPORTE * CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE 0 END) ") + resta +
                QStringLiteral(" AS INGRESOS, ") +
                QStringLiteral(" SUM(a.IMPORTE * CASE WHEN [DEBE-HABER] = 'H' THEN 1 ELSE 0 END) ") + resta +
                QStringLiteral(" AS EGRESOS, ") +
                QStringLiteral(" SUM(a.IMPORTE * CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE - 1 END) AS SALDO");
        condiciones = QStringLiteral("(a.fecha>=") + cn.LiteralFecha(fhDesde) + QStringLiteral(" AND a.fecha<=") +
                      cn.LiteralFecha(fhHasta) +
                      (f.todasCajas ? QStringLiteral(") ")
                                    : QStringLiteral(") and a.idcajas=") + texto(cn, caja) + QStringLiteral("  "));
        // What the page's own closings handed over is still the page's.
        condiciones += CuadreEfectivo::CondicionRendidos(cn, f.incluirRendidos, f.fecha, f.cierres,
                                                         QStringLiteral("a.cpteRendido"));
    }
    return QStringLiteral("SELECT * FROM ( ") + columnas + sumas + origen + condiciones +
           QStringLiteral(" GROUP BY a.FECHA, a.idcajas,a.CUENTA, c.DESCRIPCION, a.nrocomprobantebancario,a.mediodepago,"
                          "b.descripcion, a.Moneda , a.Cotizacion ") +
           QStringLiteral(" ) as f where ingresos>0 ORDER BY idcajas,fecha,cuenta ");
}

double SaldoAnteriorCajaCerrada(const QString& caja, const QString& fecha, const QString& cuenta) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT IdCierre FROM V_MV_CIERRECAJA WHERE FechaOperativa=") +
                               cn.LiteralFecha(fecha) + QStringLiteral(" AND IDCAJA=") +
                               texto(cn, clsFunciones::CompletarCodigo(caja, 4)),
                           rs) ||
        rs.Eof())
        return 0;
    const QString id = clsFunciones::NoNulo(rs.Valor(0)).trimmed();
    if (id.isEmpty()) return 0;
    clsRecordset saldo;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CierreCaja02 where idcierre=") + texto(cn, id) +
                               QStringLiteral(" and cuenta=") + texto(cn, cuenta),
                           saldo) ||
        saldo.Eof())
        return 0;
    return moneda(saldo.Campo(QStringLiteral("Importe")));
}

QString VerDetalleCajaSobranteFaltante(double tDiferencia, double billetesRendidos) {
    // The sign alone decides: more cash counted than the books expect
    // (below 0) is a surplus, less (above 0) a shortage, with or without a
    // count.
    Q_UNUSED(billetesRendidos);
    const double d = redondear(tDiferencia);
    if (d < 0)
        return QStringLiteral(" <td class=TableRowOtrosSobrante > Diferencia (SOBRANTE DE CAJA) </td>") +
               QStringLiteral(" <td align=right class=TableRowOtrosSobrante > ") + ContextoInforme::Importe(std::abs(d)) +
               QStringLiteral(" </td>");
    if (d > 0)
        return QStringLiteral(" <td class=TableRowOtrosFaltante > Diferencia (FALTANTE DE CAJA) </td>") +
               QStringLiteral(" <td align=right class=TableRowOtrosFaltante > ") + ContextoInforme::Importe(d) +
               QStringLiteral(" </td>");
    return QStringLiteral(" <td class=TableRowOtrosOK> No hay diferencia </td>") +
           QStringLiteral(" <td align=right class=TableRowOtrosOK> ") + ContextoInforme::Importe(d) + QStringLiteral(" </td>");
}

QString TextoCajasSinContar(const QStringList& cajas) {
    QString lista = cajas.last();
    if (cajas.size() > 1) lista = cajas.mid(0, cajas.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + lista;
    return cajas.size() == 1
               ? QStringLiteral("La caja ") + lista +
                     QStringLiteral(" todavía no informó sus billetes rendidos: sus importes están arriba, pero no en la "
                                    "diferencia.")
               : QStringLiteral("Las cajas ") + lista +
                     QStringLiteral(" todavía no informaron sus billetes rendidos: sus importes están arriba, pero no en "
                                    "la diferencia.");
}

QString TextoOtrosDelDia(const QStringList& cajas) {
    const QString dicho = QStringLiteral("no guardó qué comprobantes abarcó ni lo cobrado en estas cuentas: su cobrado es "
                                         "el de todo su día");
    if (cajas.isEmpty()) return QStringLiteral("El cierre ") + dicho + QStringLiteral(".");
    return (cajas.size() == 1 ? QStringLiteral("El cierre de la caja ") : QStringLiteral("Los cierres de las cajas ")) +
           cajas.join(QStringLiteral(", ")) + QLatin1Char(' ') +
           (cajas.size() == 1 ? dicho
                              : QStringLiteral("no guardaron qué comprobantes abarcaron ni lo cobrado en estas cuentas: su "
                                               "cobrado es el de todo su día")) +
           QStringLiteral(".");
}

QString TextoCifrasCambiadas(double faltanteAhora) {
    const double d = redondear(faltanteAhora);
    const QString ahora = d < 0   ? QStringLiteral("darían un sobrante de ") + ContextoInforme::Importe(-d)
                          : d > 0 ? QStringLiteral("darían un faltante de ") + ContextoInforme::Importe(d)
                                  : QStringLiteral("no darían diferencia");
    return QStringLiteral("Las cifras de este día cambiaron después de su cierre (por ejemplo, se corrigió un día "
                          "anterior): los importes de arriba son los de ahora y ") +
           ahora + QStringLiteral("; la diferencia es la que guardó el cierre.");
}

void Encabezado1(EscritorInforme& arc, int anchoTabla, double tIngresosEF, double tEgresosEF, double tAnterior,
                 double billetesRendidos, double tTransferenciaEF, double EFCobrado, double otros) {
    Q_UNUSED(otros);
    arc.Linea(QStringLiteral(" <table Border=1 CellPadding=3 CellSpacing=0 WIDTH=") + QString::number(anchoTabla) +
              QStringLiteral("%>"));
    arc.Linea(QStringLiteral(" <tr>"));
    arc.Linea(QStringLiteral(" <td class=TableTitulo > DETALLE EFECTIVO </td>"));
    arc.Linea(QStringLiteral(" <td class=TableTitulo> IMPORTE </td>"));
    arc.Linea(QStringLiteral(" </tr>"));
    // Amounts taken off the cash are shown in parentheses, in red.
    const auto fila = [&](const char* titulo, double v, bool resta) {
        arc.Linea(QStringLiteral(" <tr>"));
        arc.Linea(QString::fromLatin1(titulo));
        arc.Linea(resta ? QStringLiteral(" <td align=right class=TableRowOtrosNegativo > (") + ContextoInforme::Importe(v) +
                              QStringLiteral(") </td>")
                        : QStringLiteral(" <td align=right class=TableRowOtros > ") + ContextoInforme::Importe(v) +
                              QStringLiteral(" </td>"));
        arc.Linea(QStringLiteral(" </tr>"));
    };
    fila(" <td class=TableRowOtros > Fondo Fijo Inicial</td>", tAnterior, false);
    fila(" <td class=TableRowOtros > Total Efectivo Cobrado </td>", EFCobrado, false);
    fila(" <td class=TableRowOtros > Total Ingresos </td>", tIngresosEF, false);
    fila(" <td class=TableRowOtros > Total Egresos </td>", tEgresosEF, true);
    fila(" <td class=TableRowOtros > Total Transferencias </td>", tTransferenciaEF, true);
    fila(" <td class=TableRowOtros > Total Billetes Rendidos </td>", billetesRendidos, true);
    arc.Linea(QStringLiteral(" <tr>"));
}

void EscribirDetalleSaldoCaja(ContextoInforme& ctx, const QString& fhDesde, const QString& fhHasta,
                              const QString& caja, bool todasCajas) {
    EscritorInforme& arc = ctx.NumeroArc;
    arc.Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td "
                             "ALIGN=left ><font color=white> SALDO DETALLADO DE CAJA </td><TD ALIGN=right "
                             "></td></TR></TABLE>"));
    arc.Linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
    arc.Linea(QStringLiteral("<TR> "));
    for (const char* t : {"<TD CLASS=TableCaption> Caja </TD>", "<TD CLASS=TableCaption> Cuenta </TD>",
                          "<TD CLASS=TableCaption> Descripcion </TD>", "<TD CLASS=TableCaption> Fecha</TD>",
                          "<TD CLASS=TableCaption> Cheque</TD>", "<TD CLASS=TableCaption> Importe </TD>",
                          "<TD CLASS=TableCaption> Moneda </TD>", "<TD CLASS=TableCaption> Cotiz </TD>"})
        arc.Linea(t);
    arc.Linea(QStringLiteral("</TR>"));

    FiltroSaldos filtro = Filtro(ctx);
    filtro.todasCajas = todasCajas;
    clsRecordset rs;
    if (ctx.Consultar(obtenerSqlDetalleSaldoCaja(ctx.cn, filtro, fhDesde, fhHasta, caja), rs)) {
        const int iCaja = rs.IndiceCampo(QStringLiteral("IDCAJAS"));
        const int iCuenta = rs.IndiceCampo(QStringLiteral("Cuenta"));
        const int iNombre = rs.IndiceCampo(QStringLiteral("NombreCuenta"));
        const int iFecha = rs.IndiceCampo(QStringLiteral("fecha"));
        const int iCheque = rs.IndiceCampo(QStringLiteral("NumeroCheque"));
        const int iIngresos = rs.IndiceCampo(QStringLiteral("ingresos"));
        const int iMoneda = rs.IndiceCampo(QStringLiteral("Moneda"));
        const int iCotizacion = rs.IndiceCampo(QStringLiteral("Cotizacion"));
        QString l;
        l.reserve(400);
        const auto celda = [&l](const QString& v) { l += QStringLiteral("<TD CLASS=TableRow>") + v + QStringLiteral("</TD>"); };
        for (; !rs.Eof(); rs.MoveNext()) {
            ctx.progreso.ProcesarEventos();
            arc.Linea(QStringLiteral("<TR>"));
            l.clear();
            celda(Html(clsFunciones::NoNulo(rs.Valor(iCaja))));
            celda(Html(clsFunciones::NoNulo(rs.Valor(iCuenta))));
            celda(Html(clsFunciones::NoNulo(rs.Valor(iNombre))));
            celda(Html(ContextoInforme::TextoFecha(rs.Valor(iFecha))));
            celda(Html(clsFunciones::NoNulo(rs.Valor(iCheque))));
            l += QStringLiteral("<TD align='right'  CLASS=TableRow>") +
                 ContextoInforme::Importe(moneda(rs.Valor(iIngresos)), 2) + QStringLiteral("</TD>");
            celda(Html(clsFunciones::NoNulo(rs.Valor(iMoneda))));
            celda(Html(clsFunciones::NoNulo(rs.Valor(iCotizacion))));
            l += QStringLiteral("</TR>");
            arc.Linea(l);
        }
    }
    arc.Linea(QStringLiteral("</TABLE><BR />"));
}

void SaldoConsolidado(ContextoInforme& ctx) { Consolidado(ctx).escribir(); }

void SaldoDetallado(ContextoInforme& ctx) {
    EscribirDetalleSaldoCaja(ctx, ctx.FhDesde, ctx.FhHasta, ctx.Caja, ctx.TodasCajas);
}

}  // namespace SeccionesSaldo
