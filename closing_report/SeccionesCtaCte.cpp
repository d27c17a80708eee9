#include "SeccionesCtaCte.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

#include "ContextoInforme.h"
#include "CotizacionComprobante.h"
#include "CuadreEfectivo.h"
#include "EnlacesInforme.h"
#include "EscritorInforme.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "SeleccionComprobantes.h"
#include "UnaVezPorValor.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace SeccionesCtaCte {

namespace {

bool esTipo(const QString& tc, std::initializer_list<const char*> tipos) {
    const QString t = tc.trimmed();
    for (const char* x : tipos)
        if (t.compare(QLatin1String(x), Qt::CaseInsensitive) == 0) return true;
    return false;
}

double moneda(const QVariant& v) { return ContextoInforme::Monto(v); }

// Two decimals, thousands grouped: the row amounts of these tables.
QString dosDecimales(double valor) { return FmtMoneda(QString::number(valor, 'f', 4), 2, true); }

std::optional<QDateTime> fecha(const QVariant& v) {
    if (v.isNull()) return std::nullopt;  // no text, no date
    if (v.typeId() == QMetaType::QDateTime) {
        // Rows in order repeat their dates: the last one's reading is kept.
        // Equal local or universal times have equal fields, so equal texts.
        thread_local QDateTime ultima;
        thread_local std::optional<QDateTime> leida;
        const QDateTime f = v.toDateTime();
        const Qt::TimeSpec zona = f.timeSpec();
        if ((zona == Qt::LocalTime || zona == Qt::UTC) && f.isValid() && ultima.isValid() &&
            ultima.timeSpec() == zona && f == ultima)
            return leida;
        leida = clsFunciones::TextoAFecha(clsFunciones::NoNulo(v));
        ultima = f;
        return leida;
    }
    return clsFunciones::TextoAFecha(clsFunciones::NoNulo(v));
}

// The first application (lowest id) of each voucher, and the ledger date of
// the voucher at its other end.
struct Aplicacion {
    qint64 id = 0;
    std::optional<QDateTime> fechaOtro;
};

QHash<QString, Aplicacion> primeras(ContextoInforme& ctx, const QString& sql) {
    QHash<QString, Aplicacion> r;
    clsRecordset rs;
    if (!ctx.Consultar(sql, rs)) return r;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString k = Clave(clsFunciones::NoNulo(rs.Valor(1)), clsFunciones::NoNulo(rs.Valor(2)),
                                clsFunciones::NoNulo(rs.Valor(3)), clsFunciones::NoNulo(rs.Valor(4)));
        const qint64 id = rs.Campo(0).toLongLong();
        auto it = r.find(k);
        if (it == r.end() || id < it->id) r.insert(k, Aplicacion{id, fecha(rs.Campo(5))});
    }
    return r;
}

struct Candidato {
    QVariant fecha;
    QString tc, id, cuenta, nombre;
    QVariant importe;
};

}  // namespace

bool EsVenta(const QString& tc) { return esTipo(tc, {"FP", "TK", "TKFC", "FC"}); }
bool EsRecibo(const QString& tc) { return esTipo(tc, {"CBCT", "CB", "CBFP"}); }
bool EsCobranza(const QString& tc) { return esTipo(tc, {"CB", "CBFP"}); }

QString Clave(QStringView tc, QStringView sucursal, QStringView numero, QStringView letra) {
    const QChar sep(0x1f);
    // Keys are made for every row of several large sets and their fields are
    // plain ASCII codes: one text, filled in as it is upper-cased. Other
    // characters take the general upper-casing, which may change lengths.
    const QStringView campos[4] = {tc, sucursal, numero, letra};
    QString k(tc.size() + sucursal.size() + numero.size() + letra.size() + 3, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(k.data());
    qsizetype n = 0;
    for (int p = 0; p < 4; ++p) {
        if (p > 0) d[n++] = sep.unicode();
        QStringView t = campos[p];
        while (!t.isEmpty() && (t.back() == QLatin1Char(' ') || t.back() == QChar(0))) t.chop(1);
        for (const QChar c : t) {
            char16_t u = c.unicode();
            if (u >= 128) {
                return clsFunciones::QuitarRelleno(tc.toString()).toUpper() + sep +
                       clsFunciones::QuitarRelleno(sucursal.toString()).toUpper() + sep +
                       clsFunciones::QuitarRelleno(numero.toString()).toUpper() + sep +
                       clsFunciones::QuitarRelleno(letra.toString()).toUpper();
            }
            if (u >= 'a' && u <= 'z') u -= 'a' - 'A';
            d[n++] = u;
        }
    }
    k.truncate(n);
    return k;
}

double FiguraDescuento(const CifrasRecibo& c) {
    if (c.descuento > 0 && c.cabImporte > 0)
        return clsFunciones::TextoAMoneda(QString::number(c.descuento * 100 / c.cabImporte, 'f', 10));
    return c.descuento;
}

QString ArmarCeldasCtaCte(const QString& tc, const QString& idComprobante, const QString& fecha, const QString& cuenta,
                          const QString& nombre, const QVariant& importe, const QString& clase,
                          const CifrasRecibo& cifras, double& totalCobrado, double& totalDescuento) {
    const QString td = QStringLiteral("<TD CLASS=") + clase;
    const QString tipo = tc.trimmed();
    QString t;
    t.reserve(512);
    t += td + QLatin1Char('>') + Html(fecha) + QStringLiteral("</TD>");
    t += td + QStringLiteral("><B>") + EnlacesInforme::AnclaOrigen(tc, idComprobante, tipo) + QStringLiteral("</TD></B>");
    t += td + QStringLiteral("><B>") + EnlacesInforme::AnclaOrigen(tc, idComprobante, idComprobante) +
         QStringLiteral("</TD></B>");
    t += td + QLatin1Char('>') + Html(cuenta) + QStringLiteral("</TD>");
    t += td + QLatin1Char('>') + Html(nombre) + QStringLiteral("</TD>");
    // Each amount's text is made once: the table's amounts repeat.
    thread_local QHash<quint64, QString> textos;
    t += td + QStringLiteral(" align=right> ") +
         Html(UnaVezPorValor(
             textos, importe, [&] { return FmtMoneda(clsFunciones::NoNulo(importe), 2, true); }, 1 << 16)) +
         QStringLiteral("</TD>");
    if (EsCobranza(tc)) {
        totalCobrado += clsFunciones::RedondearMoneda(cifras.cobrado, 2);
        // The total adds discount amounts: the cell may hold a percentage.
        totalDescuento += cifras.descuento;
        t += td + QStringLiteral(" align=right> ") + dosDecimales(cifras.cobrado) + QStringLiteral("</TD>");
        t += td + QStringLiteral(" align=right> ") + dosDecimales(FiguraDescuento(cifras)) + QStringLiteral("</TD>");
    }
    return t;
}

namespace {

// The report's filter, the table's extra condition and the first line of
// each voucher.
QString condicionDe(const ContextoInforme& ctx, const QString& whereAdic) {
    // The receipts the page is over (the chosen ones, when vouchers were
    // chosen), as the consolidated balance counts them; sales stay whole.
    // What the report's own closing, or one of its date or later, handed
    // over is still its own.
    // The filter's own hand-over condition, when it has it, is that one
    // condition and no other is added.
    QString filtro = ctx.FiltroReporte;
    QString rendidos;
    const QString sinRendidos = QStringLiteral(" AND (OrdenDeCompra = '' or OrdenDeCompra is null) ");
    if (filtro.endsWith(sinRendidos)) {
        filtro.chop(sinRendidos.size());
        filtro += CuadreEfectivo::CondicionRendidos(ctx.cn, false, ctx.FechaReporte, ctx.CierresPropios,
                                                    QStringLiteral("OrdenDeCompra"));
    } else {
        rendidos = CuadreEfectivo::CondicionRendidos(ctx.cn, ctx.IncluirRendidos, ctx.FechaReporte, ctx.CierresPropios);
    }
    return filtro + whereAdic + QStringLiteral(" AND SECUENCIA = 1 ") + rendidos +
           CuadreEfectivo::CondicionCobranzasElegidas(ctx.cn, ctx.seleccion.Elegidos());
}

// The candidate vouchers as a derived table the other reads join. DISTINCT
// keeps it a set of its own that leads the join (a voucher has one first
// line, so no row changes): merged into the outer query, the applications
// were searched by their type alone, every one the database ever had.
QString conjuntoDe(const ContextoInforme& ctx, const QString& whereAdic) {
    return QStringLiteral("(SELECT DISTINCT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS") + condicionDe(ctx, whereAdic) +
           QStringLiteral(") c");
}

QStringList claveDe(const QString& prefijo) {
    return {prefijo + QStringLiteral("TC"), prefijo + QStringLiteral("SUCURSAL"), prefijo + QStringLiteral("NUMERO"),
            prefijo + QStringLiteral("LETRA")};
}

QString igualdad(const QStringList& a, const QStringList& b) {
    QStringList t;
    for (int i = 0; i < a.size(); ++i) t << a[i] + QStringLiteral(" = ") + b[i];
    return t.join(QStringLiteral(" AND "));
}

const QStringList kOrigen = {QStringLiteral("ap.TCO_ORIGEN"), QStringLiteral("ap.SUCURSAL_ORIGEN"),
                             QStringLiteral("ap.NUMERO_ORIGEN"), QStringLiteral("ap.LETRA_ORIGEN")};

}  // namespace

QString SqlAplicadasA(const ContextoInforme& ctx, const QString& whereAdic) {
    return QStringLiteral("SELECT ap.ID, ap.TCO_ORIGEN, ap.SUCURSAL_ORIGEN, ap.NUMERO_ORIGEN, ap.LETRA_ORIGEN, "
                          "MAX(m.FECHA) AS FECHAOTRO FROM MV_APLICACION ap INNER JOIN ") +
           conjuntoDe(ctx, whereAdic) + QStringLiteral(" ON ") + igualdad(kOrigen, claveDe(QStringLiteral("c."))) +
           QStringLiteral(" LEFT OUTER JOIN MV_ASIENTOS m ON ") +
           igualdad(claveDe(QStringLiteral("m.")), claveDe(QStringLiteral("ap."))) +
           QStringLiteral(" GROUP BY ap.ID, ap.TCO_ORIGEN, ap.SUCURSAL_ORIGEN, ap.NUMERO_ORIGEN, ap.LETRA_ORIGEN");
}

QString SqlAplicadasPor(const ContextoInforme& ctx, const QString& whereAdic) {
    return QStringLiteral("SELECT ap.ID, ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA, MIN(m.FECHA) AS FECHAOTRO FROM "
                          "MV_APLICACION ap INNER JOIN ") +
           conjuntoDe(ctx, whereAdic) + QStringLiteral(" ON ") +
           igualdad(claveDe(QStringLiteral("ap.")), claveDe(QStringLiteral("c."))) +
           QStringLiteral(" LEFT OUTER JOIN MV_ASIENTOS m ON ") + igualdad(claveDe(QStringLiteral("m.")), kOrigen) +
           QStringLiteral(" GROUP BY ap.ID, ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA");
}

void armarCtaCte(ContextoInforme& ctx, const QString& whereAdic) {
    clsConexionBD& cn = ctx.cn;
    EscritorInforme& arc = ctx.NumeroArc;
    const bool cobranzas = whereAdic.compare(QLatin1String(kCondicionCobranzas), Qt::CaseInsensitive) == 0;

    arc.Linea("<TABLE CLASS=TableDetalles WIDTH=100%>");
    arc.Linea("<TR> ");
    for (const char* c : {"<TD CLASS=TableCaption> Fecha </TD>", "<TD CLASS=TableCaption> Tc</TD>",
                          "<TD CLASS=TableCaption> Numero</TD>", "<TD CLASS=TableCaption> Cuenta </TD>",
                          "<TD CLASS=TableCaption> Nombre </TD>", "<TD CLASS=TableCaption align=right> Importe </TD>"})
        arc.Linea(c);
    if (cobranzas) {
        arc.Linea("<TD CLASS=TableCaption align=right> Cobrado </TD>");
        arc.Linea("<TD CLASS=TableCaption align=right> Descuento </TD>");
    }
    arc.Linea("</TR> ");

    const QString condicion = condicionDe(ctx, whereAdic);
    const QString id = cn.Concatenar({QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA")});

    // 1. The candidate rows: the first line of every voucher of the period.
    QList<Candidato> candidatos;
    {
        clsRecordset rs;
        if (ctx.Consultar(QStringLiteral("SELECT FECHA, TC, ") + id +
                              QStringLiteral(" AS IDCOMPROBANTE, CUENTA, MA_CUENTAS.DESCRIPCION AS NOMBRE , IMPORTE FROM "
                                             "MV_ASIENTOS INNER JOIN MA_CUENTAS ON MV_ASIENTOS.CUENTA = MA_CUENTAS.CODIGO") +
                              // By date and then in the order recorded, whichever
                              // index the engine reads the box's lines by.
                              condicion + QStringLiteral(" ORDER BY MV_ASIENTOS.IdCajas, MV_ASIENTOS.FECHA, MV_ASIENTOS.ID"),
                          rs))
            for (; !rs.Eof(); rs.MoveNext())
                candidatos << Candidato{rs.Campo(0), clsFunciones::NoNulo(rs.Valor(1)), clsFunciones::NoNulo(rs.Valor(2)),
                                        clsFunciones::NoNulo(rs.Valor(3)), clsFunciones::NoNulo(rs.Valor(4)), rs.Campo(5)};
    }
    bool hayRecibos = false, hayCobranzas = false;
    for (const Candidato& c : candidatos) {
        hayRecibos = hayRecibos || EsRecibo(c.tc);
        hayCobranzas = hayCobranzas || EsCobranza(c.tc);
    }

    // 2. and 3. The applications naming a candidate, and those a candidate
    // receipt makes, with the ledger date of the voucher at the other end.
    const QString conjunto = conjuntoDe(ctx, whereAdic);
    const QHash<QString, Aplicacion> comoOrigen = primeras(ctx, SqlAplicadasA(ctx, whereAdic));
    QHash<QString, Aplicacion> comoAplicante;
    if (hayRecibos) comoAplicante = primeras(ctx, SqlAplicadasPor(ctx, whereAdic));
    // 4. The collected and discount sums of the collection receipts.
    QHash<QString, CifrasRecibo> cifras;
    if (cobranzas && hayCobranzas) {
        const QString descuento = ctx.Texto(ctx.Medir([] { return Cfg(QStringLiteral("CUENTADESCUENTOSOTORGADOS")); }).trimmed());
        clsRecordset rs;
        if (ctx.Consultar(
                QStringLiteral("SELECT m.TC, m.SUCURSAL, m.NUMERO, m.LETRA, SUM(CASE WHEN m.[DEBE-HABER] = 'D' AND "
                               "m.CUENTA <> ") +
                    descuento +
                    QStringLiteral(" THEN m.IMPORTE ELSE 0 END) AS COBRADO, SUM(CASE WHEN m.[DEBE-HABER] = 'D' AND "
                                   "m.CUENTA = ") +
                    descuento + QStringLiteral(" THEN m.IMPORTE ELSE 0 END) AS DESCUENTO, MAX(CASE WHEN m.CUENTA = ") +
                    // The header amount is in the receipt's currency; the
                    // discount it is set against is the ledger's pesos.
                    descuento +
                    QStringLiteral(" THEN ") +
                    SqlEnPesos(QStringLiteral("m.CABIMPORTE"), SqlCotizacion(QStringLiteral("m.COTIZACION"))) +
                    QStringLiteral(" END) AS CABIMPORTE FROM MV_ASIENTOS m INNER JOIN ") +
                    conjunto + QStringLiteral(" ON ") + igualdad(claveDe(QStringLiteral("m.")), claveDe(QStringLiteral("c."))) +
                    QStringLiteral(" GROUP BY m.TC, m.SUCURSAL, m.NUMERO, m.LETRA"),
                rs))
            for (; !rs.Eof(); rs.MoveNext())
                cifras.insert(Clave(clsFunciones::NoNulo(rs.Valor(0)), clsFunciones::NoNulo(rs.Valor(1)),
                                    clsFunciones::NoNulo(rs.Valor(2)), clsFunciones::NoNulo(rs.Valor(3))),
                              CifrasRecibo{moneda(rs.Valor(4)), moneda(rs.Valor(5)), moneda(rs.Valor(6))});
    }

    double total = 0, totalCobrado = 0, totalDescuento = 0;
    bool hayFilas = false;
    QString fila;
    fila.reserve(1024);
    for (const Candidato& c : candidatos) {
        const QStringView id(c.id);
        const QString k = Clave(c.tc, id.left(4), id.mid(4, 8), id.right(1));
        const std::optional<QDateTime> dia = fecha(c.fecha);
        const bool cero = moneda(c.importe) == 0;
        bool listado = false;
        QString clase = QStringLiteral("TableRow2");
        if (EsVenta(c.tc)) {
            // Listed when nothing settles it, or when the voucher of its first
            // application has a ledger line dated after it.
            const auto a = comoOrigen.constFind(k);
            listado = a == comoOrigen.cend() || (a->fechaOtro && dia && *a->fechaOtro > *dia);
            if (listado && !cero) clase = QStringLiteral("TableRow");
        } else if (EsRecibo(c.tc) && !c.importe.isNull()) {
            // Listed when it settles nothing and nothing names it as settled,
            // or when the voucher its first application settles has a ledger
            // line dated before it.
            const auto a = comoAplicante.constFind(k);
            if (a == comoAplicante.cend()) {
                listado = !comoOrigen.contains(k);
                if (listado && !cero) clase = QStringLiteral("TableRow");
            } else {
                listado = a->fechaOtro && dia && *a->fechaOtro < *dia;
            }
        }

        if (listado) {
            hayFilas = true;
            // The TOTAL adds the amounts as their cells show them (two decimals).
            total += clsFunciones::RedondearMoneda(moneda(c.importe), 2);
            fila = QStringLiteral("<TR>");
            fila += ArmarCeldasCtaCte(c.tc, c.id, ContextoInforme::TextoFecha(c.fecha), c.cuenta, c.nombre, c.importe,
                                      clase, cifras.value(k), totalCobrado, totalDescuento);
            fila += QStringLiteral("</TR>");
            arc.Linea(fila);
        }
        ctx.Paso(ContextoInforme::TextoFecha(c.fecha), QLatin1Char(' '), c.id);
    }

    arc.Linea("<TR>");
    if (hayFilas) {
        QString t = QStringLiteral("<TD CLASS=TableRowTotal> TOTALES </TD> <TD CLASS=TableRowTotal></TD><TD "
                                   "CLASS=TableRowTotal></TD><TD CLASS=TableRowTotal></TD><TD CLASS=TableRowTotal>TOTAL</TD>"
                                   "<TD CLASS=TableRowTotal align=right> ") +
                    ContextoInforme::Importe(total) + QStringLiteral(" </TD>");
        if (cobranzas)
            t += QStringLiteral("<TD CLASS=TableRowTotal align=right>") + ContextoInforme::Importe(totalCobrado) +
                 QStringLiteral("</TD><TD CLASS=TableRowTotal align=right> ") +
                 ContextoInforme::Importe(totalDescuento) + QStringLiteral(" </TD>");
        arc.Linea(t + QStringLiteral("</TR>"));
    } else {
        arc.Linea("<TD CLASS=TableRowTotal> *** SIN DATOS *** </TD> <TD CLASS=TableRowTotal></TD><TD "
                  "CLASS=TableRowTotal></TD><TD CLASS=TableRowTotal></TD><TD CLASS=TableRowTotal></TD><TD "
                  "CLASS=TableRowTotal align=right> </TD></TR>");
    }
    arc.Linea("</TABLE>");
}

namespace {
void seccion(ContextoInforme& ctx, const char* titulo, const char* condicion) {
    // The width stays for the sections after this one.
    ctx.AnchoTabla = 100;
    ctx.TituloSeccion(QString::fromLatin1(titulo));
    armarCtaCte(ctx, QString::fromLatin1(condicion));
    ctx.NumeroArc.Linea("&nbsp ");
}
}  // namespace

void CobranzasCtaCte(ContextoInforme& ctx) { seccion(ctx, "Cobranzas en Cuenta Corriente", kCondicionCobranzas); }

void VentasCtaCte(ContextoInforme& ctx) { seccion(ctx, "Ventas en Cuenta Corriente", kCondicionVentas); }

}  // namespace SeccionesCtaCte
