// The daily and monthly detail over many generated shop days (tests/support/
// GeneradorDias): each sale's cash, card and debit cells (a pro-forma credit
// note's among them) against what the vouchers applied to it paid, summed
// from the rows with our own SQL, on each box's page (a box that sold
// nothing lists no sale) and on the all-boxes page, before the transfer program's
// hand-over and after it marked the boxes' lines (one receipt of each box
// left unmarked, as a closing over chosen vouchers leaves it). A failing
// check names its seed: prueba::GenerarDia(db, seed, ...) rebuilds the day.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "DiasGeneradosPrueba.h"
#include "ParesDiaVariado.h"

namespace {

using prueba::CajaGenerada;
using prueba::centavos;

constexpr quint32 kPrimeraSemilla = 1001;
constexpr int kSemillas = 24;

// What paid one voucher, in cents: cash, card, debit card.
struct Medios {
    qint64 efectivo = 0, tarjeta = 0, debito = 0;
};

class DetalleDiasGenerados : public prueba::InformeDiaGenerado {
protected:
    // Box `c`'s page (every box's with `todas`), both details shown.
    QString pagina(const CajaGenerada& c, bool todas) {
        Estado().gCaja = c.codigo.trimmed();
        EntradaInforme e = entrada(dia.FechaTexto(), c.codigo.trimmed() + QStringLiteral("    CAJA ") + c.codigo.trimmed());
        e.TodasCajas = todas;
        e.Opciones.chkDetalleDiario = 1;
        e.Opciones.ChkDetalleMensual = 1;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(e.ArchTemp);
    }

    // What paid each sale and credit note listed from `desde` to the
    // operating date (of box `caja`, the box of its first ledger line; every
    // box's when empty), by its page key "TK -00010000003B": each voucher
    // applied to it (a credit note aside) for the part of all it applied
    // that went to it, every application taken in pesos at the rate of the
    // voucher it settles; a credit note its own refund. A cancelled voucher
    // is not listed.
    QHash<QString, Medios> pagados(const QString& desde, const QString& caja) {
        const QString cot = QStringLiteral(
            "(SELECT ifnull(max(CASE WHEN o.COTIZACION IS NULL OR o.COTIZACION = 0 THEN 1 ELSE o.COTIZACION END), 1) "
            "FROM V_MV_CPTE o WHERE o.TC = %1.TCO_ORIGEN AND o.SUCURSAL = %1.SUCURSAL_ORIGEN AND o.NUMERO = "
            "%1.NUMERO_ORIGEN AND o.LETRA = %1.LETRA_ORIGEN)");
        const QString deLaCaja =
            caja.isEmpty() ? QString()
                           : QStringLiteral(" AND (SELECT b.IdCajas FROM MV_ASIENTOS b WHERE b.TC = v.TC AND b.SUCURSAL = "
                                            "v.SUCURSAL AND b.NUMERO = v.NUMERO AND b.LETRA = v.LETRA AND b.SECUENCIA = 1) = '") +
                                 caja + QLatin1Char('\'');
        const QString sql =
            QStringLiteral("WITH ventas AS (SELECT v.TC, v.SUCURSAL, v.NUMERO, v.LETRA, v.IDCOMPROBANTE FROM V_MV_CPTE v "
                           "WHERE v.FECHA BETWEEN '%1' AND '%2' AND v.ANULADA = 0 AND TRIM(v.TC) IN ('TK', 'FC', 'FP', "
                           "'NC', 'NCFP')") +
            deLaCaja +
            QStringLiteral("), pagos AS (SELECT s.TC AS VTC, s.IDCOMPROBANTE AS VID, ap.TC, ap.SUCURSAL, ap.NUMERO, "
                           "ap.LETRA, ap.IMPORTE * ") +
            cot.arg(QStringLiteral("ap")) +
            QStringLiteral(" / (SELECT sum(x.IMPORTE * ") + cot.arg(QStringLiteral("x")) +
            QStringLiteral(") FROM MV_APLICACION x WHERE x.TC = ap.TC AND x.SUCURSAL = ap.SUCURSAL AND x.NUMERO = "
                           "ap.NUMERO AND x.LETRA = ap.LETRA AND x.IMPORTE > 0) AS parte FROM ventas s JOIN MV_APLICACION "
                           "ap ON ap.TCO_ORIGEN = s.TC AND ap.SUCURSAL_ORIGEN = s.SUCURSAL AND ap.NUMERO_ORIGEN = s.NUMERO "
                           "AND ap.LETRA_ORIGEN = s.LETRA WHERE TRIM(s.TC) NOT IN ('NC', 'NCFP') AND TRIM(ap.TC) NOT IN ('NC', 'NCFP') "
                           "AND ap.IMPORTE > 0 UNION ALL SELECT TC, IDCOMPROBANTE, TC, SUCURSAL, NUMERO, LETRA, 1 FROM "
                           "ventas WHERE TRIM(TC) IN ('NC', 'NCFP')) "
                           "SELECT rtrim(p.VTC) || CASE WHEN length(rtrim(p.VTC)) < 4 THEN ' -' ELSE '-' END || p.VID, m.MedioDePago, m.DESCRIPCION LIKE '%DEBITO%', "
                           "sum(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END * p.parte) FROM pagos p "
                           "JOIN MV_ASIENTOS a ON a.TC = p.TC AND a.SUCURSAL = p.SUCURSAL AND a.NUMERO = p.NUMERO AND "
                           "a.LETRA = p.LETRA JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE m.MedioDePago IN ('EF', "
                           "'TJ') GROUP BY 1, 2, 3");
        QSqlQuery q(base->cn().BaseDatos());
        QHash<QString, Medios> r;
        if (!q.exec(sql.arg(desde, dia.FechaSql()))) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return r;
        }
        while (q.next()) {
            Medios& m = r[q.value(0).toString()];
            const qint64 c = centavos(q.value(3).toDouble());
            if (q.value(1).toString() == QLatin1String("EF")) m.efectivo += c;
            else if (q.value(2).toBool()) m.debito += c;
            else m.tarjeta += c;
        }
        return r;
    }

    // The detail `titulo` of the page against `esperados`: every voucher's
    // first row, cell by cell, and the TOTAL row the sum of the cells.
    void comparar(const QString& html, const char* titulo, const QHash<QString, Medios>& esperados) {
        SCOPED_TRACE(titulo);
        const QList<QStringList> tabla = prueba::filas(html, QLatin1String(titulo));
        ASSERT_FALSE(tabla.isEmpty());
        // A box that sold nothing lists no sale.
        const bool sinVentas = esperados.isEmpty();
        Medios sumas;
        QSet<QString> vistos;
        int filasVenta = 0;
        for (const QStringList& f : tabla) {
            // The empty table's one row is no sale.
            if (f.size() < 11 || f[0] == QLatin1String("Fecha") || f[2] == QLatin1String("TOTAL") ||
                f[0].contains(QLatin1String("SIN DATOS")))
                continue;
            const QString k = f[10];
            if (vistos.contains(k)) continue;  // a voucher's later rows carry its media again
            vistos.insert(k);
            ++filasVenta;
            const Medios m{centavos(f[4]), centavos(f[5]), centavos(f[6])};
            sumas.efectivo += m.efectivo;
            sumas.tarjeta += m.tarjeta;
            sumas.debito += m.debito;
            // Every generated sale is paid or owes its balance: none reads
            // its value as cash for want of a payment.
            const Medios e = esperados.value(k);
            EXPECT_NEAR(m.efectivo, e.efectivo, 1) << f.join('|').toStdString();
            EXPECT_NEAR(m.tarjeta, e.tarjeta, 1) << f.join('|').toStdString();
            EXPECT_NEAR(m.debito, e.debito, 1) << f.join('|').toStdString();
        }
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
            EXPECT_TRUE(vistos.contains(it.key())) << it.key().toStdString() << " is not listed";
        if (sinVentas) {
            EXPECT_EQ(filasVenta, 0);
            return;
        }
        EXPECT_GT(filasVenta, 0);
        const QStringList total = prueba::filaCon(tabla, QStringLiteral("TOTAL"));
        ASSERT_GE(total.size(), 8) << total.join('|').toStdString();
        EXPECT_EQ(centavos(total[4]), sumas.efectivo) << total.join('|').toStdString();
        EXPECT_EQ(centavos(total[5]), sumas.tarjeta) << total.join('|').toStdString();
        EXPECT_EQ(centavos(total[6]), sumas.debito) << total.join('|').toStdString();
    }

    // Both details of the page of box `c` (every box with `todas`).
    void detalles(const CajaGenerada& c, bool todas) {
        SCOPED_TRACE(todas ? std::string("Todas las Cajas") : "box " + c.codigo.trimmed().toStdString());
        const QString html = pagina(c, todas);
        const QString caja = todas ? QString() : c.codigo;
        comparar(html, "Detalle Diario", pagados(dia.FechaSql(), caja));
        comparar(html, "Detalle Mensual",
                 pagados(dia.Fecha().toString(QStringLiteral("yyyy-MM-01 00:00:00")), caja));
    }

    // The transfer program's hand-over of every box: each box's lines up to
    // the operating date marked with its closing's id, but for the lines of
    // one receipt of the box (the seed picks which) when it has any.
    void entregarTodas(quint32 semilla) {
        for (const CajaGenerada& c : std::as_const(dia.cajas)) entregar(c, otroQue(reciboFuera(c, semilla)));
    }
};

TEST_F(DetalleDiasGenerados, EachSalesMediaAreWhatPaidItBeforeAndAfterTheHandOver) {
    for (int i = 0; i < kSemillas; ++i) {
        const quint32 semilla = kPrimeraSemilla + quint32(i);
        SCOPED_TRACE(QStringLiteral("seed %1 (prueba::GenerarDia rebuilds the day)").arg(semilla).toStdString());
        if (!prepararDia(semilla)) continue;
        for (const bool entregado : {false, true}) {
            SCOPED_TRACE(entregado ? "after the hand-over" : "before the hand-over");
            if (entregado) entregarTodas(semilla);
            for (const CajaGenerada& c : std::as_const(dia.cajas)) detalles(c, false);
            detalles(dia.cajas.first(), true);
        }
    }
}

}  // namespace
