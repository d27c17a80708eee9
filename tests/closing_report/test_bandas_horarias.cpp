// The hourly bands of a day whose sales another program wrote with no
// recording time or with SQL Server's "no date" (01/01/1900): the bands
// stay within the report's period and the TOTAL holds every sale of it, on
// the embedded database and with the texts SQL Server would receive.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "InformePrueba.h"
#include "TextosSqlServer.h"
#include "clsConexionBD.h"

namespace {

using namespace prueba;

struct Venta {
    const char* tc;
    int numero;
    const char* fecha;       // operating date
    const char* grabacion;   // recording time; nullptr: none
    double importe, sinIva;
    const char* caja;
};

// Box 1 sells with no time, at 07:30, at "no date", twice at nine and once
// past midnight; a sale of the day before recorded this morning, a credit
// note, box 2's sale at eleven and box 3's, with no time, round it off.
const Venta kVentas[] = {
    {"TK  ", 1, "2024-03-14", nullptr, 121.00, 100.00, "   1"},
    {"TK  ", 2, "2024-03-14", "2024-03-14 07:30:00", 24200.37, 20000.31, "   1"},
    {"FC  ", 3, "2024-03-14", "1900-01-01 00:00:00", 60.50, 50.00, "   1"},
    {"TK  ", 4, "2024-03-14", "2024-03-14 09:10:00", 36.30, 30.00, "   1"},
    {"TKFC", 5, "2024-03-14", "2024-03-14 09:45:00", 12.10, 10.00, "   1"},
    {"FP  ", 6, "2024-03-14", "2024-03-15 00:30:00", 24.20, 20.00, "   1"},
    {"TK  ", 7, "2024-03-13", "2024-03-14 10:00:00", 1000.00, 826.45, "   1"},
    {"TK  ", 8, "2024-03-13", "2024-03-13 18:20:00", 500.00, 413.22, "   1"},
    {"NC  ", 9, "2024-03-14", "2024-03-14 09:30:00", 90.00, 74.38, "   1"},
    {"TK  ", 10, "2024-03-14", "2024-03-14 11:20:00", 48.40, 40.00, "   2"},
    {"TK  ", 11, "2024-03-14", nullptr, 7.26, 6.00, "   3"},
};

qint64 centavos(QString texto) {
    texto.remove(QLatin1Char('$')).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return std::llround(texto.trimmed().toDouble() * 100);
}

// The section as the page shows it.
struct Bandas {
    QStringList rangos;            // "dd/mm/yyyy hh:mm:ss a dd/mm/yyyy hh:mm:ss", every band
    QMap<QString, QStringList> aparte;  // label -> cells, the rows no band holds
    qint64 filas[3] = {};          // the data rows' sums: vouchers, without VAT, with VAT (cents)
    QStringList total;             // the TOTAL row's three cells
    int lineas = 0;
};

Bandas leerBandas(const QString& pagina) {
    Bandas b;
    const QStringList t = tramo(pagina, QStringLiteral("Control De Ventas por Banda Horaria"), QStringLiteral(" </table>"));
    b.lineas = int(t.size());
    static const QRegularExpression rango(
        QStringLiteral(R"(Rango : (\d\d/\d\d/\d{4} \d\d:\d\d:\d\d a \d\d/\d\d/\d{4} \d\d:\d\d:\d\d))"));
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString& l = t[i];
        if (const auto m = rango.match(l); m.hasMatch()) b.rangos << m.captured(1);
        if (l == QStringLiteral(" <TD class=TableRowTotal >TOTAL </TD>") && i + 2 < t.size()) {
            b.total = celdas(t[i + 1]) + celdas(t[i + 2]);
            continue;
        }
        const QStringList c = celdas(l);
        if (c.size() != 4) continue;  // an hour without sales writes a cell a line
        if (!c[0].startsWith(QStringLiteral("Rango : "))) b.aparte[c[0]] = c.mid(1);
        b.filas[0] += c[1].toLongLong();
        b.filas[1] += centavos(c[2]);
        b.filas[2] += centavos(c[3]);
    }
    return b;
}

class BandasHorarias : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        for (const Venta& v : kVentas) {
            const QString numero = QString::number(v.numero).rightJustified(8, QLatin1Char('0'));
            const QString grabacion = v.grabacion ? QStringLiteral("'%1'").arg(QLatin1String(v.grabacion)) : QStringLiteral("NULL");
            ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, "
                                    "FechaHora_Grabacion, IMPORTE, IMPORTE_S_IVA) VALUES ('%1', '0001', '%2', 'B', "
                                    "'0001%2B', '1130101', '%3 00:00:00', %4, %5, %6)")
                         .arg(QLatin1String(v.tc), numero, QLatin1String(v.fecha), grabacion)
                         .arg(v.importe, 0, 'f', 2)
                         .arg(v.sinIva, 0, 'f', 2));
            // A sale paid at the counter: two lines on its account, the
            // first one tells the box.
            for (int s = 1; s <= 2; ++s)
                ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                        "[DEBE-HABER], IMPORTE, IdCajas, FECHA) VALUES ('%1', '0001', '%2', 'B', %3, "
                                        "'1130101', '%4', %5, '%6', '%7 00:00:00')")
                             .arg(QLatin1String(v.tc), numero)
                             .arg(s)
                             .arg(s == 1 ? QStringLiteral("D") : QStringLiteral("H"))
                             .arg(v.importe, 0, 'f', 2)
                             .arg(QLatin1String(v.caja), QLatin1String(v.fecha)));
        }
    }

    // The period's sales counted by the test's own statement over the
    // headers: vouchers, without VAT and with VAT (cents); with a box, those
    // whose first ledger line is the box's.
    QList<qint64> ventasDelPeriodo(const char* desde, const char* hasta, const char* caja) {
        QString sql = QStringLiteral("SELECT COUNT(*), SUM(v.IMPORTE_S_IVA), SUM(v.IMPORTE) FROM V_MV_CPTE v WHERE "
                                     "RTRIM(v.TC) IN ('TK', 'FC', 'FP', 'TKFC') AND v.FECHA >= '%1 00:00:00' AND "
                                     "v.FECHA <= '%2 00:00:00'")
                          .arg(QLatin1String(desde), QLatin1String(hasta));
        if (caja)
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM MV_ASIENTOS a WHERE a.TC = v.TC AND a.SUCURSAL = v.SUCURSAL "
                                  "AND a.NUMERO = v.NUMERO AND a.LETRA = v.LETRA AND a.SECUENCIA = 1 AND a.IdCajas = '%1')")
                       .arg(QLatin1String(caja));
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql) && q.next()) << q.lastError().text().toStdString();
        return {q.value(0).toLongLong(), std::llround(q.value(1).toDouble() * 100), std::llround(q.value(2).toDouble() * 100)};
    }
};

TEST_F(BandasHorarias, TheTotalHoldsEverySaleOfThePeriodAndTheBandsStayWithinIt) {
    const struct Caso {
        const char* nombre;
        const char* desde;  // the period, dd/mm/yyyy; a range when it differs from hasta
        const char* hasta;
        const char* caja;   // nullptr: every box
        bool diario;        // the daily detail follows (one box's limits come from its listed headers)
        QStringList rangos;
        int sinHora, fuera;
    } casos[] = {
        {"la caja 1 en el día", "14/03/2024", "14/03/2024", "   1", false,
         {"14/03/2024 07:30:00 a 14/03/2024 07:59:59", "14/03/2024 08:00:00 a 14/03/2024 08:59:59",
          "14/03/2024 09:00:00 a 14/03/2024 09:45:00"},
         1, 2},
        {"la caja 1 en el día, con el detalle diario", "14/03/2024", "14/03/2024", "   1", true,
         {"14/03/2024 07:30:00 a 14/03/2024 07:59:59", "14/03/2024 08:00:00 a 14/03/2024 08:59:59",
          "14/03/2024 09:00:00 a 14/03/2024 09:45:00"},
         1, 2},
        {"todas las cajas en el día", "14/03/2024", "14/03/2024", nullptr, false,
         {"14/03/2024 07:30:00 a 14/03/2024 07:59:59", "14/03/2024 08:00:00 a 14/03/2024 08:59:59",
          "14/03/2024 09:00:00 a 14/03/2024 09:59:59", "14/03/2024 10:00:00 a 14/03/2024 10:59:59",
          "14/03/2024 11:00:00 a 14/03/2024 11:20:00"},
         2, 2},
        // The sale of the 13th recorded on the 14th at ten ends the bands.
        {"la caja 1 en un rango de dos días", "13/03/2024", "14/03/2024", "   1", false, {}, 1, 2},
        // Only a sale with no time: no band, its row and the TOTAL.
        {"la caja 3, sin hora", "14/03/2024", "14/03/2024", "   3", false, {}, 1, 0},
    };
    int corrida = 0;
    for (const Caso& caso : casos) {
        for (const bool sqlServer : {false, true}) {
            SCOPED_TRACE(std::string(caso.nombre) + (sqlServer ? " (SQL Server)" : " (SQLite)"));
            gConexion().Cerrar();
            std::optional<RegistrandoSqlServer> registrando;
            if (sqlServer) registrando.emplace();
            abrirPrincipal();
            const QString desde = QLatin1String(caso.desde), hasta = QLatin1String(caso.hasta);
            const bool rango = desde != hasta;
            const QString caja = caso.caja ? QString::fromLatin1(caso.caja).trimmed() + QStringLiteral("    CAJA")
                                           : QStringLiteral("1    CAJA");
            EntradaInforme e = entrada(hasta, caja, QStringLiteral("CRM_%1.html").arg(++corrida));
            e.TodasCajas = !caso.caja;
            e.CierreCajaRango = rango;
            e.FhRangoDesde = desde;
            e.FhRangoHasta = hasta;
            e.Opciones.ChkbandaHoraria = 1;
            e.Opciones.chkDetalleDiario = caso.diario ? 1 : 0;
            ASSERT_EQ(correr(e), ResultadoInforme::Completo);
            const Bandas b = leerBandas(leer(e.ArchTemp));

            // The TOTAL is the day's (or the range's) sales as the test
            // counts them, and the sum of the rows above it.
            const auto iso = [](const char* f) {
                return QDate::fromString(QLatin1String(f), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate).toLatin1();
            };
            const QList<qint64> ventas = ventasDelPeriodo(iso(caso.desde).constData(), iso(caso.hasta).constData(), caso.caja);
            ASSERT_EQ(b.total.size(), 3) << b.total.join('|').toStdString();
            EXPECT_EQ(b.total[0].toLongLong(), ventas[0]);
            EXPECT_EQ(centavos(b.total[1]), ventas[1]);
            EXPECT_EQ(centavos(b.total[2]), ventas[2]);
            EXPECT_GT(ventas[0], 0);
            EXPECT_EQ(b.filas[0], ventas[0]);
            EXPECT_EQ(b.filas[1], ventas[1]);
            EXPECT_EQ(b.filas[2], ventas[2]);

            // The bands are the period's hours from its first recorded sale
            // to its last, and no more.
            if (!caso.rangos.isEmpty()) {
                EXPECT_EQ(b.rangos.join('\n').toStdString(), caso.rangos.join('\n').toStdString());
            }
            for (const QString& r : b.rangos) {
                const QDate d = QDate::fromString(r.left(10), QStringLiteral("dd/MM/yyyy"));
                EXPECT_TRUE(d >= QDate::fromString(desde, QStringLiteral("dd/MM/yyyy")) &&
                            d <= QDate::fromString(hasta, QStringLiteral("dd/MM/yyyy")))
                    << r.toStdString();
            }
            if (rango) {
                ASSERT_FALSE(b.rangos.isEmpty());
                EXPECT_EQ(b.rangos.first(), QStringLiteral("13/03/2024 18:20:00 a 13/03/2024 18:59:59"));
                EXPECT_EQ(b.rangos.last(), QStringLiteral("14/03/2024 10:00:00 a 14/03/2024 10:00:00"));
                EXPECT_EQ(b.rangos.size(), 17);  // 18 to 23 on the 13th, 0 to 10 on the 14th
            }
            EXPECT_LT(b.lineas, 200);
            EXPECT_EQ(b.aparte.value(QStringLiteral("Sin hora registrada")).value(0).toInt(), caso.sinHora);
            EXPECT_EQ(b.aparte.value(QStringLiteral("Hora fuera del per&#237;odo")).value(0).toInt(), caso.fuera);

            if (sqlServer) {
                const QStringList textos = registrando->registro.Todos();
                // One box whose daily detail follows has its bands counted
                // from the box's listed headers, read once with their hour:
                // the bands' own statement is not run then.
                const bool listadas = caso.caja && caso.diario;
                const auto contiene = [&textos](bool (*es)(const QString&)) {
                    return std::any_of(textos.cbegin(), textos.cend(), es);
                };
                EXPECT_EQ(contiene([](const QString& s) {
                              return s.startsWith(
                                  QStringLiteral("SELECT DATEPART(yyyy, dbo.V_MV_Cpte.FechaHora_Grabacion) AS Anio"));
                          }),
                          !listadas);
                EXPECT_EQ(contiene([](const QString& s) {
                              return s.startsWith(QStringLiteral("SELECT dbo.V_MV_Cpte.ID AS ID")) &&
                                     s.contains(QStringLiteral("DATEPART(hh, dbo.V_MV_Cpte.FechaHora_Grabacion) AS Hora"));
                          }),
                          listadas);
                EXPECT_EQ(FormasDeSqlite(textos), QStringList{}) << FormasDeSqlite(textos).join('\n').toStdString();
                const LecturaTsql lectura = LeerComoTsql(textos);
                EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
            }
            gConexion().Cerrar();
        }
    }
}

}  // namespace
