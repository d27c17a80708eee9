// The daily and monthly detail of one box look up the box's vouchers and
// what their applications reach, not every box's vouchers of the period,
// and read the payment lines of the settling vouchers by key. Each reshaped
// statement answers every lookup the section makes as the former text did,
// and the section's page is the former one, on the demo day and on a larger
// day with an earlier day in the database, for one box, a range and every box.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <optional>

#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "ConsultasPrueba.h"
#include "SeccionDetalleDiario.h"

namespace {

using namespace prueba;
using SeccionDetalleDiario::Comprobante;
using SeccionDetalleDiario::Consultas;

// ---- the former texts ---------------------------------------------------------

// The lookups read every box's vouchers of the period whatever the box: the
// texts the section runs for every box, which the former texts of every box
// pin in their own test.
ContextoInforme todasLasCajas(const ContextoInforme& c) {
    ContextoInforme t(c);
    t.CondicionCaja.clear();
    return t;
}
QString saldosAntes(const ContextoInforme& c, const QString& desde, const QString& hasta,
                    const QList<Comprobante>* = nullptr, const SeccionDetalleDiario::DiasLeidos* salvo = nullptr) {
    return SeccionDetalleDiario::SqlSaldos(todasLasCajas(c), desde, hasta, nullptr, salvo);
}
QString aplicacionesAntes(const ContextoInforme& c, const QString& desde, const QString& hasta,
                          const QList<Comprobante>* = nullptr, const SeccionDetalleDiario::DiasLeidos* salvo = nullptr) {
    return SeccionDetalleDiario::SqlAplicaciones(todasLasCajas(c), desde, hasta, nullptr, salvo);
}
QString notasAntes(const ContextoInforme& c, const QString& desde, const QString& hasta, bool sinImporte,
                   const QList<Comprobante>* = nullptr) {
    return SeccionDetalleDiario::SqlNotas(todasLasCajas(c), desde, hasta, sinImporte);
}

// The payment lines matched on the trimmed, upper-case key of every ledger
// line of the view: no index serves it, and it reads the accounts' history.
QString pagosAntes(const ContextoInforme& c, const QList<Comprobante>& comprobantes, bool excluirRendidos) {
    QStringList lista;
    for (const Comprobante& x : comprobantes)
        lista << c.Texto(QStringList{x.tc.trimmed().toUpper(), x.sucursal.trimmed().toUpper(), x.numero.trimmed().toUpper(),
                                     x.letra.trimmed().toUpper()}
                             .join(QLatin1Char('|')));
    const QString k = c.cn.Concatenar({QStringLiteral("UPPER(RTRIM(LTRIM(p.TC)))"), QStringLiteral("'|'"),
                                       QStringLiteral("UPPER(RTRIM(LTRIM(p.SUCURSAL)))"), QStringLiteral("'|'"),
                                       QStringLiteral("UPPER(RTRIM(LTRIM(p.NUMERO)))"), QStringLiteral("'|'"),
                                       QStringLiteral("UPPER(RTRIM(LTRIM(p.LETRA)))")});
    return QStringLiteral("SELECT p.TC, p.SUCURSAL, p.NUMERO, p.LETRA, p.MedioDePago, p.Cuenta, m.Descripcion AS "
                          "DescCuenta, SUM(p.Importe * CASE WHEN p.[debe-haber] = 'D' THEN 1 ELSE -1 END) AS Importe "
                          "FROM v_cobranzasporusuario p LEFT OUTER JOIN MA_CUENTAS m ON m.Codigo = p.Cuenta WHERE ") +
           k + QStringLiteral(" IN (") + lista.join(QLatin1Char(',')) + QStringLiteral(")") +
           (excluirRendidos ? QStringLiteral("  and (p.cpteRendido is null or p.cpteRendido = '') ") : QString()) +
           QStringLiteral(" GROUP BY p.TC, p.SUCURSAL, p.NUMERO, p.LETRA, p.MedioDePago, p.Cuenta, m.Descripcion, "
                          "p.[debe-haber]");
}

// The payment lines through the collections view, its accounts leading and
// their lines reached by the dates the vouchers' ledger lines carry (an
// undated line read apart), then matched on the vouchers' keys by series.
QString pagosPorFecha(const ContextoInforme& c, const QList<Comprobante>& comprobantes, bool excluirRendidos) {
    QMap<QString, std::pair<Comprobante, QStringList>> series;
    for (const Comprobante& x : comprobantes) {
        auto& s = series[QStringList{x.tc.trimmed(), x.sucursal.trimmed(), x.letra.trimmed()}.join(QLatin1Char('|')).toUpper()];
        if (s.second.isEmpty()) s.first = x;
        s.second << x.numero.trimmed().toUpper();
    }
    QList<std::pair<Comprobante, QString>> listas;
    for (auto& [cpte, numeros] : series) {
        numeros.sort();
        numeros.removeDuplicates();
        QStringList lista;
        for (const QString& n : numeros) lista << c.Texto(n);
        listas.append({cpte, lista.join(QLatin1Char(','))});
    }
    auto de = [&](const QString& t) {
        QStringList terminos;
        for (const auto& [cpte, lista] : listas)
            terminos << QStringLiteral("(") + t + QStringLiteral(".TC = ") + c.Texto(cpte.tc.trimmed()) +
                            QStringLiteral(" AND ") + t + QStringLiteral(".SUCURSAL = ") + c.Texto(cpte.sucursal.trimmed()) +
                            QStringLiteral(" AND ") + t + QStringLiteral(".LETRA = ") + c.Texto(cpte.letra.trimmed()) +
                            QStringLiteral(" AND ") + t + QStringLiteral(".NUMERO IN (") + lista + QStringLiteral("))");
        if (terminos.isEmpty()) terminos << QStringLiteral("1 = 0");
        return QStringLiteral("(") + terminos.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    };
    const QString columnas = QStringLiteral("SELECT v.TC, v.SUCURSAL, v.NUMERO, v.LETRA, v.MedioDePago, v.Cuenta, "
                                            "v.Importe, v.[debe-haber], v.cpteRendido FROM v_cobranzasporusuario v WHERE ");
    return QStringLiteral("SELECT p.TC, p.SUCURSAL, p.NUMERO, p.LETRA, p.MedioDePago, p.Cuenta, m.Descripcion AS "
                          "DescCuenta, SUM(p.Importe * CASE WHEN p.[debe-haber] = 'D' THEN 1 ELSE -1 END) AS Importe "
                          "FROM (") +
           columnas + QStringLiteral("v.fecha IN (SELECT x.FECHA FROM MV_ASIENTOS x WHERE ") + de(QStringLiteral("x")) +
           QStringLiteral(") UNION ALL ") + columnas +
           QStringLiteral("v.fecha IS NULL) p LEFT OUTER JOIN MA_CUENTAS m ON m.Codigo = p.Cuenta WHERE ") +
           de(QStringLiteral("p")) +
           (excluirRendidos ? QStringLiteral("  and (p.cpteRendido is null or p.cpteRendido = '') ") : QString()) +
           QStringLiteral(" GROUP BY p.TC, p.SUCURSAL, p.NUMERO, p.LETRA, p.MedioDePago, p.Cuenta, m.Descripcion, "
                          "p.[debe-haber]");
}

Consultas anteriores() {
    Consultas q;
    q.saldos = &saldosAntes;
    q.aplicaciones = &aplicacionesAntes;
    q.notas = &notasAntes;
    q.pagos = &pagosAntes;
    return q;
}

// ---- rows -----------------------------------------------------------------------

using Fila = QStringList;

// A voucher key as the section matches it: parts trimmed, upper case.
QString clave(const Fila& f, int desde, int partes = 4) {
    QStringList p;
    for (int i = desde; i < desde + partes; ++i) p << f.value(i).trimmed().toUpper();
    return p.join(QLatin1Char('|'));
}
QStringList unidas(const QList<Fila>& filas) {
    QStringList r;
    for (const Fila& f : filas) r << f.join(QLatin1Char('|'));
    return r;
}
QStringList ordenadas(QStringList filas) {
    std::sort(filas.begin(), filas.end());
    return filas;
}

// What one box's section asks about: its vouchers of the window (those whose
// first ledger line is the box's), their ids, and the origins their credit
// notes name; and the vouchers as the lines statement lists them.
struct Caja {
    QSet<QString> claves, ids, origenes;
    QList<Comprobante> lista;
};

class DetalleConsultas : public ConsultasBase {
protected:
    // With `mitad`, every other voucher only.
    Caja caja(const ContextoInforme& c, const QString& codigo, const QString& desde, const QString& hasta,
              bool mitad = false) {
        Caja k;
        bool saltar = false;
        for (const Fila& f : valores(
                 QStringLiteral("SELECT v.TC, v.SUCURSAL, v.NUMERO, v.LETRA, v.IDCOMPROBANTE, v.TcOrigen, "
                                "v.ComprobanteOrigen FROM V_MV_CPTE v INNER JOIN MV_ASIENTOS b ON b.TC = v.TC AND "
                                "b.SUCURSAL = v.SUCURSAL AND b.NUMERO = v.NUMERO AND b.LETRA = v.LETRA AND b.SECUENCIA = 1 "
                                "WHERE b.IdCajas = ") +
                 c.Texto(codigo) + QStringLiteral(" AND v.FECHA >= ") + c.Fecha(desde) + QStringLiteral(" AND v.FECHA <= ") +
                 c.Fecha(hasta) + QStringLiteral(" AND v.TC IN ('FC','FP','TK','TKFC','NC','NCFP') ORDER BY v.ID"))) {
            saltar = mitad && !saltar;
            if (saltar) continue;
            k.claves << clave(f, 0);
            k.lista.append({f.value(0), f.value(1), f.value(2), f.value(3)});
            k.ids << clave(f, 0, 1) + QLatin1Char('|') + clave(f, 4, 1);
            const QString o = f.value(6);
            if (!f.value(5).isEmpty())
                k.origenes << clave({f.value(5), o.left(4), o.mid(4, 8), o.right(1)}, 0);
        }
        return k;
    }

    // Every reshaped lookup against the former one over each window, for
    // boxes 1 and 2 and for every box; answers how many rows the box's
    // statements gave, so a test sees it compared something.
    int comparar() {
        ContextoInforme ctx = contexto();
        int total = 0;
        // A range of two days besides the shared windows.
        QList<std::pair<QString, QString>> todas = ventanas;
        todas.append({QStringLiteral("11/12/2026"), QStringLiteral("12/12/2026")});
        for (const auto& [desde, hasta] : todas) {
            const std::string donde = (desde + QStringLiteral(" - ") + hasta).toStdString();
            ctx.CondicionCaja.clear();
            const QList<Fila> saldos = valores(saldosAntes(ctx, desde, hasta));
            const QList<Fila> aplicaciones = valores(aplicacionesAntes(ctx, desde, hasta));
            const QList<Fila> notas[] = {valores(notasAntes(ctx, desde, hasta, false)),
                                         valores(notasAntes(ctx, desde, hasta, true))};
            // Every box: the same texts.
            EXPECT_EQ(SeccionDetalleDiario::SqlSaldos(ctx, desde, hasta), saldosAntes(ctx, desde, hasta));
            EXPECT_EQ(SeccionDetalleDiario::SqlAplicaciones(ctx, desde, hasta), aplicacionesAntes(ctx, desde, hasta));
            EXPECT_EQ(SeccionDetalleDiario::SqlNotas(ctx, desde, hasta, true), notasAntes(ctx, desde, hasta, true));
            // Every box's payment lines of the vouchers the applications name.
            {
                QList<Comprobante> pagados;
                for (const Fila& f : aplicaciones)
                    for (int parte : {0, 4})
                        pagados.append({f.value(parte), f.value(parte + 1), f.value(parte + 2), f.value(parte + 3)});
                const QList<Fila> nuevos = valores(SeccionDetalleDiario::SqlPagos(ctx, pagados, true));
                EXPECT_EQ(unidas(nuevos), unidas(valores(pagosPorFecha(ctx, pagados, true)))) << donde;
                total += nuevos.size();
            }
            const QString inicio = ctx.Fecha(desde).remove(QLatin1Char('\''));
            const QString fin = ctx.Fecha(hasta).remove(QLatin1Char('\''));
            // Each box's vouchers found by the lookups themselves, or given
            // as the lines statement lists them: all, or every other one.
            enum Eleccion { Sondeo, Todos, Mitad };
            for (const QString& codigo : {QStringLiteral("   1"), QStringLiteral("   2")})
            for (const Eleccion eleccion : {Sondeo, Todos, Mitad}) {
                ctx.CondicionCaja = QStringLiteral(" IDCAJAS = ") + ctx.Texto(codigo);
                const Caja k = caja(ctx, codigo, desde, hasta, eleccion == Mitad);
                const QList<Comprobante>* listados = eleccion == Sondeo ? nullptr : &k.lista;

                // Balances: those of the box's vouchers.
                QList<Fila> esperados;
                for (const Fila& f : saldos)
                    if (k.claves.contains(clave(f, 0))) esperados << f;
                const QList<Fila> nuevos = valores(SeccionDetalleDiario::SqlSaldos(ctx, desde, hasta, listados));
                EXPECT_EQ(ordenadas(unidas(nuevos)), ordenadas(unidas(esperados))) << donde << ' ' << eleccion;
                total += nuevos.size();

                // Applications on either side of a box voucher, of the origin
                // an application to a box voucher names (what settled that
                // voucher), and of the origin a box credit note names; in
                // recording order, so the first of each voucher is the same.
                QSet<QString> origenes = k.origenes;
                for (const Fila& f : aplicaciones)
                    if (k.claves.contains(clave(f, 0))) origenes << clave(f, 4);
                esperados.clear();
                for (const Fila& f : aplicaciones)
                    if (k.claves.contains(clave(f, 0)) || k.claves.contains(clave(f, 4)) || origenes.contains(clave(f, 4)))
                        esperados << f;
                const QList<Fila> aplicadas = valores(SeccionDetalleDiario::SqlAplicaciones(ctx, desde, hasta, listados));
                EXPECT_EQ(unidas(aplicadas), unidas(esperados)) << donde << ' ' << eleccion;
                EXPECT_LE(aplicadas.size(), aplicaciones.size());
                total += aplicadas.size();

                // Credit notes: the window's own, and those pointing at a box
                // voucher (with an amount unless notes without one count).
                for (bool sinImporte : {false, true}) {
                    esperados.clear();
                    for (const Fila& f : notas[sinImporte ? 1 : 0]) {
                        const bool propia = f.value(5) >= inicio && f.value(5) <= fin;
                        const bool apunta = k.ids.contains(clave(f, 2, 2)) && (sinImporte || f.value(4).toDouble() > 0);
                        if (propia || apunta) esperados << f;
                    }
                    const QList<Fila> nuevas =
                        valores(SeccionDetalleDiario::SqlNotas(ctx, desde, hasta, sinImporte, listados));
                    EXPECT_EQ(unidas(nuevas), unidas(esperados)) << donde << ' ' << eleccion;
                    total += nuevas.size();
                }

                // Payment lines of the box's vouchers and of every voucher
                // their applications name, as the view read them by date and
                // as the ledger gives them by key; grouped, so in one order.
                QList<Comprobante> pagados;
                QSet<QString> vistos;
                for (const QString& propio : k.claves) {
                    const QStringList p = propio.split(QLatin1Char('|'));
                    vistos << propio;
                    pagados.append({p.value(0), p.value(1), p.value(2), p.value(3)});
                }
                for (const Fila& f : aplicadas)
                    for (int parte : {0, 4})
                        if (!vistos.contains(clave(f, parte))) {
                            vistos << clave(f, parte);
                            pagados.append({f.value(parte), f.value(parte + 1), f.value(parte + 2), f.value(parte + 3)});
                        }
                for (bool excluir : {false, true}) {
                    const QList<Fila> nuevos = valores(SeccionDetalleDiario::SqlPagos(ctx, pagados, excluir));
                    EXPECT_EQ(unidas(nuevos), unidas(valores(pagosPorFecha(ctx, pagados, excluir)))) << donde;
                    total += nuevos.size();
                }
            }
        }
        return total;
    }

    // The payment lines of every voucher an application names, on either
    // side, also written padded and in lower case, as the former text read
    // them, with and without the handed-over lines.
    int compararPagos() {
        ContextoInforme ctx = contexto();
        QList<Comprobante> comprobantes;
        for (const Fila& f : valores(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA FROM MV_APLICACION UNION SELECT "
                                                      "TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN FROM "
                                                      "MV_APLICACION")))
            comprobantes.append({f[0], f[1], f[2], f[3]});
        EXPECT_GT(comprobantes.size(), 2);
        // An undated payment line of one of them is found too.
        ejecutar(QStringLiteral(
            "UPDATE MV_ASIENTOS SET FECHA = NULL WHERE ID = (SELECT min(a.ID) FROM MV_ASIENTOS a INNER JOIN MA_CUENTAS c "
            "ON c.CODIGO = a.CUENTA INNER JOIN MV_APLICACION ap ON ap.TC = a.TC AND ap.SUCURSAL = a.SUCURSAL AND "
            "ap.NUMERO = a.NUMERO AND ap.LETRA = a.LETRA WHERE c.MedioDePago <> '' AND a.IdCajas <> '')"));
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM V_COBRANZASPORUSUARIO WHERE fecha IS NULL")).toInt(), 1);
        // And one of them handed over: left out when handed-over lines are.
        ejecutar(QStringLiteral(
            "UPDATE MV_ASIENTOS SET OrdenDeCompra = 'R0000001' WHERE ID = (SELECT max(a.ID) FROM MV_ASIENTOS a INNER JOIN "
            "MA_CUENTAS c ON c.CODIGO = a.CUENTA INNER JOIN MV_APLICACION ap ON ap.TC = a.TC AND ap.SUCURSAL = a.SUCURSAL "
            "AND ap.NUMERO = a.NUMERO AND ap.LETRA = a.LETRA WHERE c.MedioDePago <> '' AND a.IdCajas <> '' AND "
            "a.FECHA IS NOT NULL)"));
        comprobantes[0].tc = comprobantes[0].tc.trimmed().toLower() + QStringLiteral("  ");
        comprobantes[1].letra = comprobantes[1].letra.toLower();
        int total = 0;
        QStringList leidas[2];
        for (bool excluir : {false, true}) {
            const QStringList antes = ordenadas(unidas(valores(pagosAntes(ctx, comprobantes, excluir))));
            leidas[excluir] = ordenadas(unidas(valores(SeccionDetalleDiario::SqlPagos(ctx, comprobantes, excluir))));
            EXPECT_EQ(leidas[excluir], antes);
            EXPECT_EQ(ordenadas(unidas(valores(pagosPorFecha(ctx, comprobantes, excluir)))), antes);
            total += antes.size();
        }
        EXPECT_NE(leidas[0], leidas[1]);
        // Those two alone still find their lines.
        const QList<Comprobante> dos = comprobantes.mid(0, 2);
        EXPECT_EQ(ordenadas(unidas(valores(SeccionDetalleDiario::SqlPagos(ctx, dos, false)))),
                  ordenadas(unidas(valores(pagosAntes(ctx, dos, false)))));
        EXPECT_TRUE(valores(SeccionDetalleDiario::SqlPagos(ctx, {}, false)).isEmpty());
        return total;
    }

    // The section's page, written with the given statements; or, without a
    // variant, the daily and the monthly detail one after the other in one
    // run, as the report writes them when both are ticked (unless `apartes`,
    // when the daily one is written as if the monthly one did not follow).
    // With the number of statements run.
    QString pagina(const std::optional<SeccionDetalleDiario::Variante>& v, const QString& codigo, const QString& desde,
                   const QString& hasta, bool incluirRendidos, const Consultas& consultas, int* consultasCorridas = nullptr,
                   bool apartes = false) {
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        EscritorInforme archivo(&destino);
        MedicionConsultas medicion;
        ContextoInforme ctx(gConexion(), archivo, progreso, seleccion, medicion);
        ctx.FhDesde = desde;
        ctx.FhHasta = hasta;
        ctx.IncluirRendidos = incluirRendidos;
        if (!codigo.isEmpty()) ctx.CondicionCaja = QStringLiteral(" IDCAJAS = ") + ctx.Texto(codigo);
        if (v) {
            SeccionDetalleDiario::Escribir(ctx, *v, consultas);
        } else {
            ctx.opciones.chkDetalleDiario = 1;
            ctx.opciones.ChkDetalleMensual = apartes ? 0 : 1;
            SeccionDetalleDiario::Escribir(ctx, SeccionDetalleDiario::Diario(), consultas);
            ctx.opciones.ChkDetalleMensual = 1;
            SeccionDetalleDiario::Escribir(ctx, SeccionDetalleDiario::Mensual(), consultas);
            EXPECT_EQ(ctx.DetalleDiarioLeido, nullptr);
        }
        EXPECT_TRUE(archivo.Vaciar());
        if (consultasCorridas) *consultasCorridas = medicion.consultas;
        return QString::fromLatin1(destino.data());
    }
};

TEST_F(DetalleConsultas, TheDemoDayAnswersEveryLookupAsTheFormerTexts) {
    ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    EXPECT_GT(comparar(), 0);
    EXPECT_GT(compararPagos(), 0);
}

TEST_F(DetalleConsultas, ALargerDayWithAnEarlierOneAnswersEveryLookupAsTheFormerTexts) {
    ASSERT_TRUE(cargarDiaConAnterior()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ASSERT_GT(valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE FECHA < '2026-12-12'")).toInt(), 0);
    EXPECT_GT(comparar(), 0);
    EXPECT_GT(compararPagos(), 0);
}

// The payment lines are found by the settling vouchers' keys, never by
// reading the payment accounts' lines, however old the database.
TEST_F(DetalleConsultas, ThePaymentLinesAreReadByKey) {
    ASSERT_TRUE(cargarDiaDemo());
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    const QList<Comprobante> comprobantes = {{QStringLiteral("CB  "), QStringLiteral("0001"), QStringLiteral("00000005"),
                                              QStringLiteral("B")},
                                             {QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000007"),
                                              QStringLiteral("B")},
                                             {QStringLiteral("RC"), QStringLiteral("0002"), QStringLiteral("00000001"),
                                              QStringLiteral("X")}};
    const QString sql = SeccionDetalleDiario::SqlPagos(ctx, comprobantes, true);
    // One term a series, whatever the number of vouchers.
    EXPECT_EQ(sql.count(QStringLiteral("a.TC = ")), 2) << sql.toStdString();
    const QString texto = planDe(sql).join(QLatin1Char('\n'));
    // The vouchers' lines by key (through either index of the ledger by
    // voucher key), each line's account by its code: no account's lines are
    // read, by date or otherwise.
    EXPECT_TRUE(texto.contains(QRegularExpression(
        QStringLiteral("\\(TC=\\? AND SUCURSAL=\\? AND (LETRA=\\? AND NUMERO=\\?|NUMERO=\\? AND LETRA=\\?)\\)"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("SEARCH c USING INDEX sqlite_autoindex_MA_CUENTAS_1 (CODIGO=?)")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("(CUENTA=?"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("SCAN a"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("SCAN c"))) << texto.toStdString();
}

// One box's lookups choose the box's vouchers of the period once, each by
// its first ledger line's key with the box read from the index, and never
// search the period's vouchers again for each of them.
TEST_F(DetalleConsultas, OneBoxsLookupsChooseItsVouchersOnce) {
    ASSERT_TRUE(cargarDiaConAnterior());
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    ctx.CondicionCaja = QStringLiteral(" IDCAJAS = '   1'");
    // With the engine's statistics too, which may lead it to read a whole
    // table to filter the lookups.
    ejecutar(QStringLiteral("ANALYZE"));
    const QString desde = QStringLiteral("01/12/2026"), hasta = QStringLiteral("31/12/2026");
    for (const QString& sql : {SeccionDetalleDiario::SqlSaldos(ctx, desde, hasta), SeccionDetalleDiario::SqlAplicaciones(ctx, desde, hasta),
                               SeccionDetalleDiario::SqlNotas(ctx, desde, hasta, false), SeccionDetalleDiario::Sql(ctx, desde, hasta)}) {
        const QStringList pasos = planDe(sql);
        const QString texto = pasos.join(QLatin1Char('\n'));
        EXPECT_LE(texto.count(QStringLiteral("MATERIALIZE p")), 1) << texto.toStdString();
        EXPECT_LE(texto.count(QStringLiteral("MATERIALIZE k")), 1) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("BLOOM FILTER"))) << texto.toStdString();
        EXPECT_EQ(texto.count(QStringLiteral("SEARCH b USING COVERING INDEX IX_MV_ASIENTOS_CLAVE_CAJA (TC=? AND SUCURSAL=? "
                                             "AND NUMERO=? AND LETRA=? AND SECUENCIA=? AND IdCajas=?)")),
                  1)
            << texto.toStdString();
        for (int i = 1; i < pasos.size(); ++i)
            EXPECT_FALSE(pasos[i - 1].startsWith(QLatin1String("SCAN p")) && pasos[i].contains(QLatin1String("FECHA>?")))
                << texto.toStdString();
    }
}

// Given the vouchers its lines statement listed, one box's lookups reach
// them by key, one term a series whatever their number: the period's
// vouchers are neither searched nor asked about their first ledger line.
TEST_F(DetalleConsultas, OneBoxsListedVouchersAreReachedByKey) {
    ASSERT_TRUE(cargarDiaConAnterior());
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    ctx.CondicionCaja = QStringLiteral(" IDCAJAS = '   1'");
    const QString desde = QStringLiteral("01/12/2026"), hasta = QStringLiteral("31/12/2026");
    const Caja k = caja(ctx, QStringLiteral("   1"), desde, hasta);
    ASSERT_GT(k.lista.size(), 50);
    QSet<QString> series;
    for (const Comprobante& x : k.lista)
        series << QStringList{x.tc.trimmed(), x.sucursal.trimmed(), x.letra.trimmed()}.join(QLatin1Char('|'));
    for (const QString& sql : {SeccionDetalleDiario::SqlSaldos(ctx, desde, hasta, &k.lista),
                               SeccionDetalleDiario::SqlAplicaciones(ctx, desde, hasta, &k.lista),
                               SeccionDetalleDiario::SqlNotas(ctx, desde, hasta, false, &k.lista)}) {
        EXPECT_EQ(sql.count(QStringLiteral("v.TC = ")), series.size()) << sql.toStdString();
        const QStringList pasos = planDe(sql);
        const QString texto = pasos.join(QLatin1Char('\n'));
        EXPECT_TRUE(texto.contains(
            QRegularExpression(QStringLiteral("SEARCH v USING .*\\(TC=\\? AND SUCURSAL=\\? AND NUMERO=\\?"))))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("IdCajas=?"))) << texto.toStdString();
        for (const QString& paso : pasos) {
            // Only the chosen vouchers ("p", "k") and the sums ("s") are read whole.
            for (const char* tabla : {"v", "n", "m", "x", "ap", "a", "b"})
                EXPECT_FALSE(paso == QLatin1String("SCAN ") + QLatin1String(tabla) ||
                             paso.startsWith(QLatin1String("SCAN ") + QLatin1String(tabla) + QLatin1Char(' ')))
                    << texto.toStdString();
            EXPECT_FALSE(paso.contains(QLatin1String(" v ")) && paso.contains(QLatin1String("FECHA>?"))) << texto.toStdString();
        }
    }
}

// The section's page with the former statements and with the reshaped ones,
// daily and monthly, with and without the handed-over lines, for one box, a
// range of two days and every box, on a day of four boxes with receipts,
// applications and credit notes.
TEST_F(DetalleConsultas, TheSectionsPageIsTheFormerOne) {
    ASSERT_TRUE(cargarDiaConAnterior()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ASSERT_GT(valor(QStringLiteral("SELECT count(*) FROM MV_APLICACION")).toInt(), 20);
    ASSERT_GT(valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE TC IN ('NC', 'NCFP')")).toInt(), 0);
    ASSERT_GT(valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE TC IN ('NC', 'NCFP') AND TcOrigen <> ''")).toInt(),
              0);
    ASSERT_GT(valor(QStringLiteral("SELECT count(*) FROM MV_APLICACION a INNER JOIN V_MV_CPTE n ON n.TC = a.TC AND "
                                   "n.SUCURSAL = a.SUCURSAL AND n.NUMERO = a.NUMERO AND n.LETRA = a.LETRA WHERE "
                                   "n.TC IN ('NC', 'NCFP')"))
                  .toInt(),
              0);
    const Consultas antes = anteriores();
    int filas = 0;
    QSet<QString> formas;
    struct Caso {
        const char *caja, *desde, *hasta;
    };
    for (const Caso& k : {Caso{"   1", "12/12/2026", "12/12/2026"}, Caso{"   2", "12/12/2026", "12/12/2026"},
                          Caso{"   3", "11/12/2026", "12/12/2026"}, Caso{"", "12/12/2026", "12/12/2026"}})
        for (const auto& v : {SeccionDetalleDiario::Diario(), SeccionDetalleDiario::Mensual()})
            for (bool rendidos : {false, true}) {
                const QString caja = QLatin1String(k.caja), desde = QLatin1String(k.desde), hasta = QLatin1String(k.hasta);
                const QString esperada = pagina(v, caja, desde, hasta, rendidos, antes);
                const QString nueva = pagina(v, caja, desde, hasta, rendidos, {});
                EXPECT_EQ(nueva, esperada) << k.caja << ' ' << k.desde << ' ' << v.titulo.toStdString();
                filas += int(nueva.count(QStringLiteral("<TR>")));
                for (const char* f : {"Varios", "Efectivo", "Tarjeta", "D&#233;bito", "Cta Cte"})
                    if (nueva.contains(QStringLiteral("> ") + QLatin1String(f) + QStringLiteral("</TD>"))) formas << f;
            }
    EXPECT_GT(filas, 500);
    // Settled vouchers of every kind were on the pages.
    EXPECT_GE(formas.size(), 4) << QStringList(formas.values()).join(QLatin1Char(',')).toStdString();
}

// A busy box's month lists thousands of vouchers: the lookups stay flat
// lists the engine reads, and find those of them that exist.
TEST_F(DetalleConsultas, FiveThousandListedVouchersAreLookedUp) {
    ASSERT_TRUE(cargarDiaDemo());
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    ctx.CondicionCaja = QStringLiteral(" IDCAJAS = '   1'");
    const QString dia = QStringLiteral("12/12/2026");
    const Caja k = caja(ctx, QStringLiteral("   1"), dia, dia);
    ASSERT_FALSE(k.lista.isEmpty());
    QList<Comprobante> muchos = k.lista;
    for (int i = 0; muchos.size() < 5000; ++i)
        muchos.append({i % 2 ? QStringLiteral("TK") : QStringLiteral("FC"),
                       QStringLiteral("%1").arg(i % 3 + 7, 4, 10, QLatin1Char('0')), QStringLiteral("%1").arg(90000000 + i),
                       QStringLiteral("B")});
    EXPECT_EQ(ordenadas(unidas(valores(SeccionDetalleDiario::SqlSaldos(ctx, dia, dia, &muchos)))),
              ordenadas(unidas(valores(SeccionDetalleDiario::SqlSaldos(ctx, dia, dia, &k.lista)))));
    EXPECT_EQ(unidas(valores(SeccionDetalleDiario::SqlAplicaciones(ctx, dia, dia, &muchos))),
              unidas(valores(SeccionDetalleDiario::SqlAplicaciones(ctx, dia, dia, &k.lista))));
    EXPECT_EQ(unidas(valores(SeccionDetalleDiario::SqlNotas(ctx, dia, dia, true, &muchos))),
              unidas(valores(SeccionDetalleDiario::SqlNotas(ctx, dia, dia, true, &k.lista))));
}

// With both details ticked the monthly one takes the daily's days from it
// and reads only the month's other days: the two pages are those each
// writes alone, whether the month's other days come before the daily's,
// after them or not at all, for one box, a range and every box; with no
// other day the month's lookups are not run again, nor the payment lines
// and applied totals of the vouchers the daily one read.
TEST_F(DetalleConsultas, TheMonthTakesTheDaysTheDailyDetailRead) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    struct Caso {
        const char *caja, *desde, *hasta;
        int menos;  // statements fewer than apart
    };
    int filas = 0;
    for (const Caso& k : {Caso{"   1", "12/12/2026", "12/12/2026", 0}, Caso{"   2", "11/12/2026", "11/12/2026", 0},
                          Caso{"   3", "11/12/2026", "12/12/2026", 4}, Caso{"", "12/12/2026", "12/12/2026", 0}})
        for (bool rendidos : {false, true}) {
            const QString caja = QLatin1String(k.caja), desde = QLatin1String(k.desde), hasta = QLatin1String(k.hasta);
            int apart = 0, juntas = 0;
            const QString apartes = pagina(std::nullopt, caja, desde, hasta, rendidos, {}, &apart, true);
            EXPECT_EQ(pagina(std::nullopt, caja, desde, hasta, rendidos, {}, &juntas), apartes)
                << k.caja << ' ' << k.desde << ' ' << rendidos;
            EXPECT_EQ(juntas, apart - k.menos) << k.caja << ' ' << k.desde;
            filas += int(apartes.count(QStringLiteral("<TR>")));
        }
    EXPECT_GT(filas, 500);
}

// The month takes the credit notes the daily detail read and asks only for
// those of its other days and of its own vouchers: its statement leaves the
// daily's days out, and both details still write the pages each writes alone.
TEST_F(DetalleConsultas, TheMonthReadsOnlyTheCreditNotesOfItsOtherDays) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    for (const char* caja : {"   1", ""}) {
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        EscritorInforme archivo(&destino);
        MedicionConsultas medicion;
        medicion.registrarTextos = true;
        ContextoInforme ctx(gConexion(), archivo, progreso, seleccion, medicion);
        ctx.FhDesde = ctx.FhHasta = QStringLiteral("12/12/2026");
        if (*caja) ctx.CondicionCaja = QStringLiteral(" IDCAJAS = ") + ctx.Texto(QLatin1String(caja));
        ctx.opciones.chkDetalleDiario = ctx.opciones.ChkDetalleMensual = 1;
        SeccionDetalleDiario::Escribir(ctx, SeccionDetalleDiario::Diario());
        SeccionDetalleDiario::Escribir(ctx, SeccionDetalleDiario::Mensual());
        QStringList notas;
        for (const QString& sql : std::as_const(medicion.textos))
            if (sql.contains(QLatin1String("n.ComprobanteOrigen"))) notas << sql;
        ASSERT_EQ(notas.size(), 2) << caja;
        const QString dia = QStringLiteral("NOT (n.FECHA >= ") + ctx.Fecha(QStringLiteral("12/12/2026"));
        EXPECT_FALSE(notas[0].contains(dia)) << caja;
        EXPECT_TRUE(notas[1].contains(dia)) << notas[1].toStdString();
    }
}

}  // namespace
