// The amounts of the closing report as a cashier reads them: every one in
// the money format (save the two forms the page keeps on purpose), and every
// total the sum of the rows shown above it.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ComunCaja.h"
#include "ImportesAjenos.h"
#include "InformePrueba.h"
#include "clsFunciones.h"

namespace {

using namespace prueba;

// The cells of a stretch of the page, grouped by row: a row ends at its
// "</TR>" (the totals rows of some tables have no "<TR>" of their own), and
// each cell keeps its class.
struct Celda {
    QString clase, texto;
};
QList<QList<Celda>> filasDe(const QString& tramoPagina) {
    static const QRegularExpression celda(QStringLiteral(R"(<td([^>]*)>(.*?)</td>)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression clase(QStringLiteral(R"(class\s*=\s*(\w+))"), QRegularExpression::CaseInsensitiveOption);
    QList<QList<Celda>> filas;
    for (const QString& trozo : tramoPagina.split(QStringLiteral("</TR>"), Qt::KeepEmptyParts, Qt::CaseInsensitive)) {
        QList<Celda> fila;
        for (auto it = celda.globalMatch(trozo); it.hasNext();) {
            const auto m = it.next();
            fila.append({clase.match(m.captured(1)).captured(1), m.captured(2).simplified()});
        }
        // The captions are no row of figures.
        if (!fila.isEmpty() && fila[0].clase.compare(QLatin1String("TableCaption"), Qt::CaseInsensitive) != 0)
            filas.append(fila);
    }
    return filas;
}

// "$ 1.234,50" -> 123450 cents; a cell in another form fails the test.
qint64 centavos(const QString& texto) {
    EXPECT_TRUE(EnFormatoMoneda(texto)) << texto.toStdString();
    QString t = texto;
    t.remove(QLatin1Char('$')).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return qRound64(t.trimmed().toDouble() * 100);
}

QString seccion(const QString& pagina, const QString& titulo, const QString& fin) {
    const qsizetype i = pagina.indexOf(titulo);
    if (i < 0) return {};
    const qsizetype j = pagina.indexOf(fin, i);
    return pagina.mid(i, j < 0 ? -1 : j - i);
}

// The daily or monthly detail: each amount column of the TOTAL row is the
// sum of the column's cells.
void TotalesDelDetalle(const QString& pagina, const QString& titulo) {
    SCOPED_TRACE(titulo.toStdString());
    const QString t = seccion(pagina, titulo, QStringLiteral(" </table>"));
    ASSERT_FALSE(t.isEmpty());
    qint64 sumas[5] = {}, totales[5] = {};
    int filas = 0;
    bool hayTotal = false;
    for (const QList<Celda>& f : filasDe(t)) {
        if (f.size() != 11) continue;
        const bool total = f[2].texto == QLatin1String("TOTAL");
        for (int i = 0; i < 5; ++i) (total ? totales[i] : sumas[i]) += centavos(f[3 + i].texto);
        if (total) hayTotal = true;
        else ++filas;
    }
    ASSERT_TRUE(hayTotal);
    EXPECT_GT(filas, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(totales[i], sumas[i]) << "columna " << 3 + i;
}

// Each product group's "Total Rubro" is the sum of its rows with and without
// VAT, and the rubro table shows each group's figures as its "Total Rubro".
void TotalesDeProductos(const QString& pagina) {
    const QString productos = seccion(pagina, QStringLiteral("Detalle De Venta por Productos"), QStringLiteral("</table>"));
    ASSERT_FALSE(productos.isEmpty());
    QList<qint64> gruposSinIva, gruposConIva;
    qint64 sinIva = 0, conIva = 0;
    int grupos = 0;
    for (const QList<Celda>& f : filasDe(productos)) {
        if (f.size() != 4) continue;
        if (f[0].texto.startsWith(QStringLiteral("Total Rubro"))) {
            SCOPED_TRACE(f[0].texto.toStdString());
            EXPECT_EQ(centavos(f[2].texto), sinIva);
            EXPECT_EQ(centavos(f[3].texto), conIva);
            gruposSinIva << centavos(f[2].texto);
            gruposConIva << centavos(f[3].texto);
            sinIva = conIva = 0;
            ++grupos;
        } else {
            sinIva += centavos(f[2].texto);
            conIva += centavos(f[3].texto);
        }
    }
    EXPECT_GT(grupos, 0);
    const QString rubros = seccion(pagina, QStringLiteral("Detalle Por Rubro"), QStringLiteral(" </table>"));
    ASSERT_FALSE(rubros.isEmpty());
    QList<qint64> rubroSinIva, rubroConIva;
    qint64 totalSinIva = 0, totalConIva = 0, sumaSinIva = 0, sumaConIva = 0;
    for (const QList<Celda>& f : filasDe(rubros)) {
        if (f.size() != 6) continue;
        if (f[0].texto == QLatin1String("TOTAL")) {
            totalSinIva = centavos(f[3].texto);
            totalConIva = centavos(f[5].texto);
            continue;
        }
        rubroSinIva << centavos(f[3].texto);
        rubroConIva << centavos(f[5].texto);
        sumaSinIva += rubroSinIva.last();
        sumaConIva += rubroConIva.last();
    }
    EXPECT_EQ(rubroSinIva, gruposSinIva);
    EXPECT_EQ(rubroConIva, gruposConIva);
    EXPECT_EQ(totalSinIva, sumaSinIva);
    EXPECT_EQ(totalConIva, sumaConIva);
}

class ImportesInforme : public InformeBase {
protected:
    // The demo database as the program makes it: the transfer between boxes
    // and box 1's earlier closing with its handed-over vouchers.
    bool cargarDemoEntregada() {
        DatosDemo::Opciones o;
        o.transferencia = true;
        o.cierreAnterior = true;
        return cargarDemo(o);
    }
    QString pagina(const QString& fecha, const QString& caja, const QString& archivo) {
        EntradaInforme e = entrada(fecha, caja, archivo);
        e.TodasCajas = caja.isEmpty();
        MostrarTodasLasSecciones(e);
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        return leer(e.ArchTemp);
    }
};

// The two forms the page keeps as its layout gives them: an hour without
// sales shows "$ 0" (hourly bands), and the excluded vouchers show each
// amount as the database gives it. Both are taken out of the page, after
// checking they are those forms and nothing else.
QString SinFormasPropias(QString pagina) {
    static const QRegularExpression bandaVacia(
        QStringLiteral(R"(<td align=right class=\w+> 0 </td>\r\n( <td align=right class=\w+ > \$ 0 </td>\r\n){2})"));
    pagina.remove(bandaVacia);
    const qsizetype i = pagina.indexOf(QStringLiteral("class=TableTitulo>Comprobantes excluidos"));
    if (i >= 0) {
        const qsizetype j = pagina.indexOf(QStringLiteral(" </table>"), i);
        const QString excluidos = pagina.mid(i, j - i);
        static const QRegularExpression importe(QStringLiteral(R"(^-?\d+(,\d*[1-9])?$)"));
        for (const QList<Celda>& f : filasDe(excluidos)) {
            if (f.size() != 8) continue;
            EXPECT_TRUE(importe.match(f[5].texto).hasMatch()) << f[5].texto.toStdString();
        }
        pagina.remove(i, j - i);
    }
    return pagina;
}

TEST_F(ImportesInforme, EveryAmountOfTheShippedDemosReportIsInTheMoneyFormat) {
    ASSERT_TRUE(cargarDemoEntregada()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    const struct {
        const char* fecha;
        const char* caja;
    } casos[] = {{"12/12/2026", "1    CAJA 1"}, {"12/12/2026", "3    CAJA 3"}, {"12/12/2026", ""}, {"10/12/2026", "1    CAJA 1"}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + " " + c.caja);
        const QString p = pagina(QLatin1String(c.fecha), QLatin1String(c.caja), QStringLiteral("CRM_%1.html").arg(++n));
        EXPECT_EQ(TodosLosImportesAjenos(SinFormasPropias(p)), QStringList());
        if (QLatin1String(c.caja).startsWith(QLatin1Char('1')) && QLatin1String(c.fecha) == QLatin1String("12/12/2026")) {
            // The transfer's two sides, both as money.
            const QString t = seccion(p, QStringLiteral("Detalle de Transferencias Realizadas"), QStringLiteral("&nbsp "));
            EXPECT_EQ(t.count(QStringLiteral(">15.000,00 </TD>")), 2) << t.toStdString();
        }
        // The earlier closing's handed-over vouchers, in their table.
        if (QLatin1String(c.fecha) == QLatin1String("10/12/2026")) {
            EXPECT_TRUE(p.contains(QStringLiteral("RENDIDO")));
        }
    }
}

TEST_F(ImportesInforme, TheDailyDetailAndEveryProductGroupTotalTheirRows) {
    ASSERT_TRUE(cargarDemoEntregada());
    abrirPrincipal();
    for (const char* caja : {"2    CAJA 2", ""}) {
        SCOPED_TRACE(caja);
        const QString p = pagina(QStringLiteral("12/12/2026"), QLatin1String(caja), QStringLiteral("CRM_demo.html"));
        TotalesDelDetalle(p, QStringLiteral("Detalle Diario"));
        TotalesDelDetalle(p, QStringLiteral("Detalle Mensual"));
        TotalesDeProductos(p);
    }

    // A busy day: its many rows of odd cents are where a total rounded once
    // and rows rounded each drift apart.
    gConexion().Cerrar();
    base = std::make_unique<BaseTemporal>(false);
    DatosDemo::Opciones o;
    o.semilla = 7331;
    o.cajas = 6;
    o.comprobantes = 600;
    ASSERT_TRUE(cargarDemo(o));
    abrirPrincipal();
    for (const char* caja : {"4    CAJA 4", ""}) {
        SCOPED_TRACE(std::string("busy ") + caja);
        const QString p = pagina(QStringLiteral("12/12/2026"), QLatin1String(caja), QStringLiteral("CRM_busy.html"));
        TotalesDelDetalle(p, QStringLiteral("Detalle Diario"));
        TotalesDelDetalle(p, QStringLiteral("Detalle Mensual"));
        TotalesDeProductos(p);
        EXPECT_EQ(TodosLosImportesAjenos(SinFormasPropias(p)), QStringList());
    }
}

// "100.000.000.489,99" -> its cents, read exactly (no double on the way).
qint64 centavosExactos(const QString& texto) {
    EXPECT_TRUE(EnFormatoMoneda(texto)) << texto.toStdString();
    QString t = texto;
    t.remove(QLatin1Char('$')).remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return t.trimmed().toLongLong();
}

class CotaImportes : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        CargarDiaChico([this](const QString& sql) { ejecutar(sql); });
    }
};

// The largest amount a box takes, in the float and in an income of the box,
// leaves every sum of the box's row exact to the cent: S.Actual is the float
// plus collections and incomes less expenses and transfers, cent by cent.
TEST_F(CotaImportes, AtTheLargestAmountABoxTakesTheBalancesKeepEveryCent) {
    // The hand-worked day: float 1.000,00, collections 500,00, incomes
    // 220,00, expenses 130,00, transfers 100,00, S.Actual 1.490,00.
    EXPECT_EQ(ComunCaja::kImporteMaximo, 99999999999.99);
    const struct {
        const char* fondo;    // CambioInicial of the closing
        const char* ingreso;  // one more income of the box, or none
    } casos[] = {
        {"1000", nullptr},
        {"99999999999.99", nullptr},
        {"1000", "99999999999.99"},
        {"99999999999.99", "99999999999.99"},
        {"12345678901.23", "98765432109.87"},
        {"99999999999.99", "0.01"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fondo) + " + " + (c.ingreso ? c.ingreso : "-"));
        gConexion().Cerrar();
        ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET CambioInicial = %1 WHERE IdCierre = 5").arg(QLatin1String(c.fondo)));
        ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC = 'CC  ' AND NUMERO = '00000099'"));
        qint64 ingreso = 0;
        if (c.ingreso) {
            for (const char* l : {"1, '1110101', 'D'", "2, '1110102', 'H'"})
                ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                        "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CC  ', '0001', '00000099', "
                                        "'X', %1, %2, '   1', 1, '   1', '2026-12-13 00:00:00')")
                             .arg(QLatin1String(l), QLatin1String(c.ingreso)));
            ingreso = qRound64(QString::fromLatin1(c.ingreso).toDouble() * 100);
        }
        abrirPrincipal();
        const qint64 fondo = qRound64(QString::fromLatin1(c.fondo).toDouble() * 100);
        const EntradaInforme e = entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA UNO"),
                                         QStringLiteral("CRM_cota%1.html").arg(++n));
        ASSERT_EQ(correr(e), ResultadoInforme::Completo);
        const QList<QStringList> filas = filasConsolidado(leer(e.ArchTemp));
        ASSERT_FALSE(filas.isEmpty());
        const QStringList& ef = filas[0];
        ASSERT_EQ(ef.value(1), QStringLiteral("1110101"));
        EXPECT_EQ(centavosExactos(ef[3]), fondo);
        EXPECT_EQ(centavosExactos(ef[5]), 22000 + ingreso);
        EXPECT_EQ(centavosExactos(ef[8]), fondo + 50000 + 22000 + ingreso - 13000 - 10000);
    }
}

}  // namespace
