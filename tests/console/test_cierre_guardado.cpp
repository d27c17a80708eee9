// A closed box's record speaks for itself on every road the console offers:
// the page of the closed box, "Cierres anteriores" and "Imprimir recibido"
// state what the closing was made over (the choice it stored; without one,
// the vouchers the transfer marked with it; without either, the totals the
// record stored and a line that says so), never the ticks on screen nor
// the day's lines. On the demo day, in normal and in range mode, on two
// boxes; the page read as written, the prints as PDF text.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>

#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "DialectoSQL.h"
#include "Dialogos.h"
#include "EleccionPrueba.h"
#include "EstadoEjecucion.h"
#include "InformePrueba.h"
#include "ParesDiaVariado.h"
#include "RendicionCaja.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeleccionComprobantes.h"
#include "TextosSqlServer.h"
#include "clsFunciones.h"
#include "clsReporte.h"

namespace {

namespace CAC = CierreAperturaCaja;
using prueba::centavos;

const QString kFecha = QStringLiteral("12/12/2026");
const QString kDia = QStringLiteral("'2026-12-12 00:00:00'");
const double kContado = 20000;

struct Caso {
    const char* nombre;
    bool rango;
    const char* caja;  // "1", "2"
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// A text as the page writes it: letters beyond ASCII as character references.
QString comoPagina(const QString& texto) {
    QString r;
    for (const QChar c : texto) r += c.unicode() < 128 ? QString(c) : QStringLiteral("&#%1;").arg(c.unicode());
    return r;
}

// The console with the report's own selection in range mode.
struct ConsolaCerrada : prueba::ConsolaFalsa {
    const SeleccionComprobantes* seleccion = nullptr;
    ComprobantesElegidos ComprobantesIncluidos() const override {
        return rango ? seleccion->Elegidos() : ComprobantesElegidos::Todos();
    }
};

class CierreGuardado : public prueba::InformeBase, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        base = std::make_unique<BaseTemporal>(true);
        if (GetParam().rango)
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                    "('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI')"));
        abrirPrincipal();
        EstablecerSalidaReporte(&salida);
        gReporte().setDestinoReporte(clsReporte::kPantalla);
        informe.CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            seleccion.CargaComprobantesASeleccionar(
                ctx.cn, {kFecha, kFecha, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, QString()},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
        caja = QString::fromLatin1(GetParam().caja);
        codigo = caja.rightJustified(4, QLatin1Char(' '));
        consola.seleccion = &seleccion;
        consola.rango = GetParam().rango;
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = kFecha;
        consola.caja = caja + QStringLiteral("    CAJA ") + caja;
        consola.cajaReporte = codigo;
        Estado().gCaja = caja;
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        InformeBase::TearDown();
    }

    // The console's page of the box, every section that lists receipts shown.
    QString pagina() {
        EntradaInforme e = entrada(kFecha, consola.caja);
        e.CierreCajaRango = GetParam().rango;
        e.Opciones.chkDetalleCobranzas = 1;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(e.ArchTemp);
    }
    QStringList elegir(const QString& fuera) { return prueba::ElegirTodosMenos(seleccion, fuera); }
    double suma(const QString& sql) { return valor(sql).toDouble(); }
    double registro(const char* columna) {
        return suma(QStringLiteral("SELECT %1 FROM V_MV_CIERRECAJA WHERE IdCaja = '%2' AND FechaOperativa = %3")
                        .arg(QLatin1String(columna), codigo, kDia));
    }
    QString id() { return QString::number(qint64(registro("IdCierre"))); }
    // The box's receipt of the day that took the most on cards: the one the
    // range closing leaves out.
    QString reciboConTarjeta() {
        return valor(QStringLiteral("SELECT rtrim(a.TC) || '-' || a.SUCURSAL || a.NUMERO || a.LETRA FROM MV_ASIENTOS a "
                                    "JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE m.MedioDePago = 'TJ' AND "
                                    "a.[DEBE-HABER] = 'D' AND rtrim(a.TC) IN ('CB', 'CBCT', 'CBFP') AND a.IdCajas = '%1' "
                                    "AND a.FECHA = %2 GROUP BY 1 ORDER BY sum(a.IMPORTE) DESC LIMIT 1")
                         .arg(codigo, kDia))
            .toString();
    }
    // The transfer program's hand-over: the box's lines of the vouchers
    // `claves` (every one without a choice) marked with the closing's id.
    void entregar(const QStringList& claves) {
        QStringList l;
        for (const QString& k : claves) l << QLatin1Char('\'') + k + QLatin1Char('\'');
        ejecutar(QStringLiteral("UPDATE MV_ASIENTOS AS a SET OrdenDeCompra = '%1' WHERE a.FECHA <= %2 AND a.IdCajas = "
                                "'%3' AND ifnull(a.OrdenDeCompra, '') = ''")
                     .arg(id(), kDia, codigo) +
                 (claves.isEmpty() ? QString()
                                   : QStringLiteral(" AND rtrim(a.TC) || '-' || a.SUCURSAL || a.NUMERO || a.LETRA IN (") +
                                         l.join(',') + ')'));
    }
    void olvidarEleccion() {
        ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = ") + id());
        ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id());
    }
    void olvidarMarcas() { ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = NULL WHERE OrdenDeCompra = ") + id()); }

    // The report (which loads the candidates in range mode), the choice
    // (range mode: the card receipt left out), the count and "Cierre X "
    // without the transfer; then everything ticked again.
    void cerrar() {
        pagina();
        if (GetParam().rango) {
            fuera = reciboConTarjeta();
            ASSERT_FALSE(fuera.isEmpty());
            claves = elegir(fuera);
            ASSERT_FALSE(claves.isEmpty());
            ASSERT_FALSE(claves.contains(fuera));
        }
        ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(caja, kFecha, kContado)));
        dialogos->respuestas = {vb::vbYes, vb::vbNo, vb::vbNo};
        comandos.CierreX();
        ASSERT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = ") + id()).isNull())
            << dialogos->textosMostrados().join('\n').toStdString();
        if (GetParam().rango) elegir(QString());
        dialogos->mensajes.clear();
    }

    // The page states the record: its cards, its cash movement, its over/short.
    void paginaDelRegistro(const QString& p) {
        const QStringList tarjetas =
            prueba::filaCon(prueba::filas(p, QStringLiteral("Resumen de cobranzas con Tarjetas"), 2), QStringLiteral("TOTAL"));
        ASSERT_GE(tarjetas.size(), 2) << p.toStdString();
        EXPECT_EQ(centavos(tarjetas[1]), centavos(registro("TotalTarjetas"))) << tarjetas.join('|').toStdString();
        efectivoDelRegistro(p);
    }
    // The cash detail states the record: its float, its cash movement, its over/short.
    void efectivoDelRegistro(const QString& p) {
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(p);
        const double movimiento = d.importes.value(QStringLiteral("Total Efectivo Cobrado")) +
                                  d.importes.value(QStringLiteral("Total Ingresos")) -
                                  d.importes.value(QStringLiteral("Total Egresos")) -
                                  d.importes.value(QStringLiteral("Total Transferencias"));
        EXPECT_EQ(centavos(movimiento), centavos(registro("TotalEfectivo")));
        EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Fondo Fijo Inicial"))), centavos(registro("CambioInicial")));
        ASSERT_TRUE(d.hayDiferencia);
        EXPECT_EQ(centavos(prueba::DifCajaDe(d)), centavos(registro("DifCaja"))) << d.diferencia.toStdString();
    }

    // "Cierres anteriores": the row of this closing, double-clicked.
    void reimprimir() {
        const auto cierres = RendicionCaja::cargarUltimasRendiciones(consola.caja, false);
        for (const RendicionCaja::CierreAnterior& c : cierres)
            if (c.fecha == kFecha) return RendicionCaja::ReimprimirCierre(c, false);
        ADD_FAILURE() << "no closing of " << kFecha.toStdString() << " in the list";
    }
    // The receipts the last hand-over print lists in its collections, as
    // "TC-number" keys: a row starts with the box and the date, its number
    // may wrap below its type.
    QStringList recibosImpresos(int antes) {
        if (int(salida.pdfs.size()) != antes + 1) {
            ADD_FAILURE() << "nothing printed: " << dialogos->textosMostrados().join('\n').toStdString();
            return {};
        }
        QString texto = salida.texto(int(salida.pdfs.size()) - 1).simplified();
        texto = texto.mid(texto.indexOf(QStringLiteral("Cobranzas por caja")));
        texto.truncate(texto.indexOf(QStringLiteral("Cheques recibidos")));
        static const QRegularExpression inicio(QStringLiteral("CAJA \\d+ \\d\\d/\\d\\d/\\d{4} "));
        static const QRegularExpression numero(QStringLiteral("\\b\\d{12}[A-Z]\\b"));
        const QStringList propios = recibosDe({});
        QStringList r;
        for (const QString& fila : texto.split(inicio)) {
            const QString clave = fila.section(QLatin1Char(' '), 0, 0) + QLatin1Char('-') + numero.match(fila).captured();
            if (propios.contains(clave)) r << clave;
        }
        r.sort();
        return r;
    }
    // The receipts among `claves` (every receipt of the box's day without a choice).
    QStringList recibosDe(const QStringList& elegidas) {
        QStringList r;
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT rtrim(TC) || '-' || SUCURSAL || NUMERO || LETRA FROM "
                                          "MV_ASIENTOS WHERE rtrim(TC) IN ('CB', 'CBCT', 'CBFP') AND SECUENCIA = 1 AND "
                                          "IdCajas = '%1' AND FECHA = %2")
                               .arg(codigo, kDia)));
        while (q.next())
            if (elegidas.isEmpty() || elegidas.contains(q.value(0).toString())) r << q.value(0).toString();
        r.sort();
        return r;
    }
    // What a record that keeps only its totals says of itself.
    void diceSusTotales() {
        ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('\n').toStdString();
        const QString t = dialogos->mensajes[0].texto;
        EXPECT_TRUE(t.contains(QStringLiteral("no guardó qué comprobantes abarcó"))) << t.toStdString();
        for (const char* columna : {"TotalEfectivo", "TotalTarjetas", "TotalOtros", "DifCaja"})
            EXPECT_TRUE(t.contains(clsFunciones::FormatoImporte(
                QString::number(registro(columna), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))))
                << columna << ": " << t.toStdString();
        dialogos->mensajes.clear();
    }

    // "Cierres anteriores" and "Imprimir recibido" of a record that keeps
    // only its totals: each says them, neither prints.
    void soloSusTotales() {
        const int n = int(salida.pdfs.size());
        reimprimir();
        diceSusTotales();
        RendicionCaja::ImprimirRecibido(consola, false);
        diceSusTotales();
        EXPECT_EQ(int(salida.pdfs.size()), n);
    }

    prueba::SalidaPdf salida;
    SeleccionComprobantes seleccion;
    ConsolaCerrada consola;
    ComandosCaja comandos{consola};
    QString caja, codigo, fuera;
    QStringList claves;  // the range closing's choice
};

// The page of the closed box with its stored choice, with only its
// transfer's marks, and with neither, everything ticked on screen.
TEST_P(CierreGuardado, ThePageOfAClosedBoxStatesWhatItsClosingWasMadeOver) {
    cerrar();
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("stored choice");
        const QString p = pagina();
        paginaDelRegistro(p);
        EXPECT_FALSE(p.contains(comoPagina(CAC::TextoSinDetalle())));
    }
    {
        SCOPED_TRACE("only the transfer's marks");
        entregar(claves);
        olvidarEleccion();
        const QString p = pagina();
        paginaDelRegistro(p);
        EXPECT_FALSE(p.contains(comoPagina(CAC::TextoSinDetalle())));
    }
    {
        SCOPED_TRACE("neither");
        olvidarMarcas();
        const QString p = pagina();
        EXPECT_TRUE(p.contains(comoPagina(CAC::TextoSinDetalle())));
        // The consolidated balance states the record's totals, not the day's accounts.
        const QList<QStringList> consolidado = prueba::filas(p, QStringLiteral("SALDO CONSOLIDADO DE CAJA"), 2);
        EXPECT_EQ(centavos(prueba::filaCon(consolidado, QStringLiteral("TOTAL TARJETAS")).value(1)),
                  centavos(registro("TotalTarjetas")));
        EXPECT_EQ(centavos(prueba::filaCon(consolidado, QStringLiteral("TOTAL EFECTIVO")).value(1)),
                  centavos(registro("TotalEfectivo")));
        // The card summary and the collections detail: the record's totals and what they are.
        const QStringList tarjetas = prueba::filaCon(prueba::filas(p, QStringLiteral("Resumen de cobranzas con Tarjetas"), 2),
                                                     QStringLiteral("TOTAL TARJETAS"));
        ASSERT_EQ(tarjetas.size(), 2) << p.toStdString();
        EXPECT_EQ(centavos(tarjetas[1]), centavos(registro("TotalTarjetas")));
        const QList<QStringList> cobranzas = prueba::filas(p, QStringLiteral(">Detalle de Cobranzas<"), 2);
        EXPECT_EQ(centavos(prueba::filaCon(cobranzas, QStringLiteral("TOTAL COBRANZAS")).value(1)),
                  centavos(registro("TotalCob")));
        EXPECT_FALSE(prueba::filaCon(cobranzas, comoPagina(QStringLiteral("El cierre no guardó qué comprobantes abarcó: se "
                                                                           "muestran los totales de su registro")))
                         .isEmpty());
        efectivoDelRegistro(p);
    }
}

// "Cierres anteriores" and "Imprimir recibido" on the closed box print what
// the closing was made over: its stored choice, else its transfer's marks;
// a record that keeps neither says its totals and prints nothing.
TEST_P(CierreGuardado, TheReprintAndTheHandOverPrintStateWhatTheClosingWasMadeOver) {
    cerrar();
    if (HasFatalFailure()) return;
    const QStringList propios = recibosDe(claves);
    ASSERT_FALSE(propios.isEmpty());
    if (GetParam().rango) ASSERT_NE(propios, recibosDe({}));
    const auto ambos = [&](const char* cuando, const QStringList& esperados) {
        SCOPED_TRACE(cuando);
        int n = int(salida.pdfs.size());
        reimprimir();
        EXPECT_EQ(recibosImpresos(n).join(' ').toStdString(), esperados.join(' ').toStdString());
        n = int(salida.pdfs.size());
        RendicionCaja::ImprimirRecibido(consola, false);
        EXPECT_EQ(recibosImpresos(n).join(' ').toStdString(), esperados.join(' ').toStdString());
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    };
    ambos("stored choice", propios);
    entregar(claves);
    olvidarEleccion();
    ambos("only the transfer's marks", propios);

    SCOPED_TRACE("neither");
    olvidarMarcas();
    soloSusTotales();
}

// On SQL Server no closing keeps its choice: a closed box with no transfer
// speaks through its record's totals on its page, its reprint and its
// hand-over print; once the transfer marked its vouchers, through those.
// Every text one statement a T-SQL parser reads.
TEST_P(CierreGuardado, OnSqlServerAClosedBoxWithoutMarksStatesItsRecordsTotals) {
    prueba::RegistrandoSqlServer registrando;
    gConexion().Cerrar();
    abrirPrincipal();
    cerrar();
    if (HasFatalFailure()) return;
    ASSERT_EQ(valor(QStringLiteral("SELECT count(*) FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id()).toInt(), 0);
    {
        SCOPED_TRACE("no marks");
        const QString p = pagina();
        EXPECT_TRUE(p.contains(comoPagina(CAC::TextoSinDetalle())));
        efectivoDelRegistro(p);
        soloSusTotales();
    }
    {
        SCOPED_TRACE("the transfer's marks");
        entregar(claves);
        const QString p = pagina();
        EXPECT_FALSE(p.contains(comoPagina(CAC::TextoSinDetalle())));
        paginaDelRegistro(p);
        const int n = int(salida.pdfs.size());
        reimprimir();
        EXPECT_EQ(recibosImpresos(n), recibosDe(claves));
    }
    const QStringList todos = registrando.registro.Todos();
    EXPECT_EQ(prueba::TextosNoSueltos(todos), QStringList{}) << prueba::TextosNoSueltos(todos).join('\n').toStdString();
    const DialectoSqlServer servidor;
    const prueba::LecturaTsql lectura = prueba::LeerComoTsql(todos + QStringList{servidor.SqlCrearComprobantesElegidos()});
    EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, CierreGuardado,
                         ::testing::Values(Caso{"NormalCaja1", false, "1"}, Caso{"RangoCaja1", true, "1"},
                                           Caso{"RangoCaja2", true, "2"}, Caso{"NormalCaja2", false, "2"}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
