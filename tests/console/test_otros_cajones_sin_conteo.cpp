// A box that has not counted a drawer yet, on the page over every box of an
// open day: the cash detail leaves it out of its difference and names it,
// and "Detalle Efectivo otro" does the same for every other drawer (the
// dollars, the reals, a second peso drawer), in the same words, while its
// Cobrado still holds what that box holds. A box that closed states what it
// stored, counted or not; each box's own page is unchanged. Through the
// console as a cashier works it ("Todas las Cajas", "Aceptar  >>>", the page
// read), and over generated days in normal and in range mode, each figure
// against sums the test takes from the rows in integer cents.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>
#include <tuple>

#include "CentavosEnPesos.h"
#include "CifrasPagina.h"
#include "ConsolaGenerada.h"
#include "DiasGeneradosPrueba.h"
#include "FrmDetalleCaja.h"
#include "InformePrueba.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeccionesSaldo.h"
#include "clsReporte.h"

namespace {

using prueba::centavos;

// A text as the page writes it: what is not ASCII as a character reference.
QString comoEnPagina(const QString& texto) {
    QString r;
    for (const QChar c : texto) r += c.unicode() < 128 ? QString(c) : QStringLiteral("&#%1;").arg(c.unicode());
    return r;
}

// The boxes ("3") the line under the cash detail names as not counted yet;
// none when it names none.
QStringList sinContarEnEfectivo(const QString& pagina) {
    static const QRegularExpression linea(QStringLiteral("Las? cajas? (.+?) todav"));
    static const QRegularExpression codigo(QStringLiteral("\\b\\w+\\b"));
    QStringList r;
    for (const QString& l : prueba::tramo(pagina, QStringLiteral("DETALLE EFECTIVO"), QStringLiteral(" </table>")))
        if (const QRegularExpressionMatch m = linea.match(l); m.hasMatch())
            for (auto it = codigo.globalMatch(m.captured(1)); it.hasNext();) {
                const QString c = it.next().captured(0);
                if (c != QLatin1String("y")) r << c;
            }
    r.sort();
    return r;
}

// The row of drawer `nombre` in "Detalle Efectivo otro": Cobrado, Rendido,
// Diferencia; empty when it has none.
QStringList otro(const QString& pagina, const QString& nombre) {
    const QStringList f = prueba::filaCon(prueba::filas(pagina, QStringLiteral("Detalle Efectivo otro")), nombre);
    return f.size() == 4 ? f.mid(1) : QStringList{};
}

// ---- the three boxes of one day, through the console -----------------------------

const QString kFecha = QStringLiteral("13/12/2026");
const QString kDia = QStringLiteral("2026-12-13 00:00:00");
constexpr double kDolar = 1015.5;

// Three boxes, each with a peso receipt and a dollar receipt at 1.015,50:
// box 1 USD 300,00, box 2 USD 196,97, box 3 USD 757,58 (USD 1.254,55 in
// all). Boxes 1 and 2 counted their pesos and their dollars exactly; box 3
// counted nothing.
struct Caja {
    int numero;
    qint64 fondo, pesos, dolares;  // cents
};
constexpr Caja kCajas[] = {{1, 500000, 1200000, 30000}, {2, 300000, 850000, 19697}, {3, 200000, 425000, 75758}};

class TresCajas : public prueba::InformeBase {
protected:
    // The closing by date range.
    virtual bool rango() const { return false; }
    void SetUp() override {
        InformeBase::SetUp();
        cargar();
        if (rango())
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                    "('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI')"));
        abrirPrincipal();
        EstablecerSalidaReporte(&salida);
        gReporte().setDestinoReporte(clsReporte::kPantalla);
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        InformeBase::TearDown();
    }

    void cargar() {
        prueba::EjecutarTodas(
            [this](const QString& s) { ejecutar(s); },
            {"INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES "
             "('1110101','EF','EFECTIVO','EF'), ('1110104','US','EFECTIVO DOLARES','EF'), "
             "('1130102',NULL,'GOMEZ JUAN',NULL)",
             "INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   1', 'PESOS'), ('   2', 'DOLARES')",
             "INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO'), ('   2', 'CAJA DOS'), ('   3', 'CAJA TRES')",
             "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MEDIODEPAGOCONTADO', 'DATOS', 'EF'), "
             "('VERTODASCAJAS_CAJERO1', 'DATOS', 'SI')",
             "INSERT INTO V_MV_COMANDACAB (FECHA, CERRADA) VALUES ('2026-12-13 00:00:00', NULL)"});
        for (const Caja& c : kCajas) {
            const QString caja = QStringLiteral("   %1").arg(c.numero);
            const bool contada = c.numero != 3;
            ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, "
                                    "TotalEfectivoInformado) VALUES (%1, '%2', '%3', %4, %5)")
                         .arg(c.numero)
                         .arg(caja, kDia, texto(c.fondo), texto(contada ? c.fondo + c.pesos : 0)));
            const qint64 pesosDolares = prueba::CentavosEnPesos(c.dolares, qint64(std::llround(kDolar * 100)));
            linea(c.numero * 10 + 1, 1, "1130102", "H", c.pesos, caja, 1, 1);
            linea(c.numero * 10 + 1, 2, "1110101", "D", c.pesos, caja, 1, 1);
            linea(c.numero * 10 + 2, 1, "1130102", "H", pesosDolares, caja, 1, 1);
            linea(c.numero * 10 + 2, 2, "1110104", "D", pesosDolares, caja, 2, kDolar);
            if (!contada) continue;
            // The pesos in notes of 100; the dollars in notes and cents.
            conteo(c.numero, "1110101", 100, (c.fondo + c.pesos) / 10000);
            conteo(c.numero, "1110104", 1, c.dolares / 100);
            if (c.dolares % 100) conteo(c.numero, "1110104", 0.01, c.dolares % 100);
        }
    }
    static QString texto(qint64 cents) { return QString::number(double(cents) / 100, 'f', 2); }
    void linea(int numero, int secuencia, const char* cuenta, const char* dh, qint64 cents, const QString& caja,
               int moneda, double cotizacion) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CB  ', '0001', '%1', 'X', %2, "
                                "'%3', '%4', %5, '   %6', %7, '%8', '%9')")
                     .arg(QString::number(numero).rightJustified(8, QLatin1Char('0')))
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(dh), texto(cents))
                     .arg(moneda)
                     .arg(cotizacion, 0, 'f', 2)
                     .arg(caja, kDia));
    }
    void conteo(int idCierre, const char* cuenta, double denominacion, qint64 cantidad) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                                "(%1, '%2', %3, %4)")
                     .arg(idCierre)
                     .arg(QLatin1String(cuenta))
                     .arg(denominacion, 0, 'f', 2)
                     .arg(cantidad));
    }

    // The day typed and box `caja` chosen ("Todas las Cajas" ticked with
    // none), "Aceptar  >>>": the page.
    QString aceptar(FrmDetalleCaja& consola, const QString& caja) {
        consola.TxtFields(0)->setText(kFecha);
        consola.CargarUsuarios();
        if (consola.TodasCajas() != caja.isEmpty()) consola.ChkTodas->click();
        EXPECT_EQ(consola.TodasCajas(), caja.isEmpty());
        for (int i = 0; !caja.isEmpty() && i < consola.CmbUsuarios->count(); ++i)
            if (consola.CmbUsuarios->itemText(i).left(4).trimmed() == caja) consola.CmbUsuarios->setCurrentIndex(i);
        consola.CmdAceptar->click();
        EXPECT_FALSE(consola.PaginaMostrada.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(consola.ArchTemp);
    }

    // The line that names box 3 as not counted under "Detalle Efectivo otro".
    static QString lineaOtros() {
        return QStringLiteral("EFECTIVO DOLARES: ") + comoEnPagina(SeccionesSaldo::TextoCajasSinContar({QStringLiteral("3")}));
    }
    static bool dice(const QString& pagina, const QString& texto) {
        return prueba::filas(pagina, QStringLiteral("Detalle Efectivo otro")).contains(QStringList{texto});
    }

    prueba::SalidaPdf salida;
};

class OtrosCajonesConsola : public TresCajas, public ::testing::WithParamInterface<bool> {
protected:
    bool rango() const override { return GetParam(); }
};

// Box 3 counted nothing: the page over every box leaves its drawers out of
// both differences and says so twice in the same words; then box 3 counts
// its dollars 7,58 short, and that is the dollars' difference while its
// pesos, still uncounted, stay out of the cash's.
TEST_P(OtrosCajonesConsola, ABoxThatCountedNothingIsLeftOutOfEveryDrawersDifferenceAndNamed) {
    FrmDetalleCaja consola;
    consola.Cargar();
    const QString todas = aceptar(consola, QString());
    SCOPED_TRACE(prueba::tramo(todas, QStringLiteral("DETALLE EFECTIVO"), QStringLiteral("SALDO DETALLADO")).join('\n').toStdString());

    // The cash detail: every box's float and cash, boxes 1 and 2's notes,
    // their difference; box 3 named.
    const prueba::DetalleEfectivo d = prueba::detalleEfectivo(todas);
    EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Fondo Fijo Inicial"))), 1000000);
    EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Total Efectivo Cobrado"))), 2475000);
    EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Total Billetes Rendidos"))), 2850000);
    ASSERT_TRUE(d.hayDiferencia);
    EXPECT_EQ(d.diferencia, QStringLiteral("No hay diferencia"));
    const QString palabras = comoEnPagina(SeccionesSaldo::TextoCajasSinContar({QStringLiteral("3")}));
    EXPECT_EQ(palabras, QStringLiteral("La caja 3 todav&#237;a no inform&#243; sus billetes rendidos: sus importes "
                                       "est&#225;n arriba, pero no en la diferencia."));
    EXPECT_EQ(sinContarEnEfectivo(todas), QStringList{QStringLiteral("3")});

    // The dollars: every box's USD 1.254,55 collected, boxes 1 and 2's
    // USD 496,97 counted, no difference; box 3 named in the same words.
    EXPECT_EQ(otro(todas, QStringLiteral("EFECTIVO DOLARES")), (QStringList{"1.254,55", "496,97", "0,00"}));
    EXPECT_TRUE(dice(todas, lineaOtros()));
    EXPECT_EQ(prueba::ContradiccionesDePagina(todas), QStringList{});

    // Box 3's own page states no difference in either section and says
    // nothing; box 1's and box 2's are theirs.
    const QString tres = aceptar(consola, QStringLiteral("3"));
    EXPECT_FALSE(prueba::detalleEfectivo(tres).hayDiferencia);
    EXPECT_EQ(otro(tres, QStringLiteral("EFECTIVO DOLARES")), QStringList{});
    EXPECT_FALSE(tres.contains(QStringLiteral("todav&#237;a no inform")));
    EXPECT_EQ(otro(aceptar(consola, QStringLiteral("1")), QStringLiteral("EFECTIVO DOLARES")),
              (QStringList{"300,00", "300,00", "0,00"}));
    EXPECT_EQ(otro(aceptar(consola, QStringLiteral("2")), QStringLiteral("EFECTIVO DOLARES")),
              (QStringList{"196,97", "196,97", "0,00"}));

    // Box 3 counts USD 750,00 of its 757,58, and not its pesos.
    conteo(3, "1110104", 50, 15);
    const QString contados = aceptar(consola, QString());
    EXPECT_EQ(otro(contados, QStringLiteral("EFECTIVO DOLARES")), (QStringList{"1.254,55", "1.246,97", "7,58"}));
    EXPECT_FALSE(dice(contados, lineaOtros()));
    EXPECT_EQ(sinContarEnEfectivo(contados), QStringList{QStringLiteral("3")});
    EXPECT_EQ(prueba::detalleEfectivo(contados).diferencia, QStringLiteral("No hay diferencia"));
    EXPECT_EQ(prueba::ContradiccionesDePagina(contados), QStringList{});
    EXPECT_EQ(otro(aceptar(consola, QStringLiteral("3")), QStringLiteral("EFECTIVO DOLARES")),
              (QStringList{"757,58", "750,00", "7,58"}));
}

// Box 3 closes by its "Cierre X " without counting anything: a closed box
// states what its closing stored, in every section: its whole cash short in
// the cash detail, its whole dollars in the dollars' difference; no box is
// named any more.
TEST_F(TresCajas, ABoxClosedWithoutACountStatesItsWholeDrawersInEverySection) {
    FrmDetalleCaja consola;
    consola.Cargar();
    aceptar(consola, QStringLiteral("3"));
    // No notes counted: close anyway, Yes; the closing, Yes; the transfer, No.
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbNo};
    consola.CmdTurno->click();
    ASSERT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 3")).isNull())
        << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_EQ(centavos(valor(QStringLiteral("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = 3")).toDouble()),
              -(200000 + 425000));

    const QString todas = aceptar(consola, QString());
    const prueba::DetalleEfectivo d = prueba::detalleEfectivo(todas);
    ASSERT_TRUE(d.hayDiferencia);
    EXPECT_EQ(centavos(prueba::DifCajaDe(d)), -(200000 + 425000)) << d.diferencia.toStdString();
    EXPECT_EQ(sinContarEnEfectivo(todas), QStringList{});
    EXPECT_EQ(otro(todas, QStringLiteral("EFECTIVO DOLARES")), (QStringList{"1.254,55", "496,97", "757,58"}));
    EXPECT_FALSE(dice(todas, lineaOtros()));
    EXPECT_EQ(prueba::ContradiccionesDePagina(todas), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Modos, OtrosCajonesConsola, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Rango" : "Normal"; });

// ---- generated days ------------------------------------------------------------------

// The drawers besides the pesos, as "Detalle Efectivo otro" names them.
struct Cajon {
    const char* cuenta;
    const char* nombre;
};
constexpr Cajon kOtros[] = {{"1110104", "EFECTIVO DOLARES"}, {"1110105", "EFECTIVO REALES"}, {"1110106", "EFECTIVO CAJA CHICA"}};

constexpr quint32 kPrimeraSemilla = 3101;
constexpr int kSemillasPorBloque = 3;
constexpr int kBloques = 8;

class OtrosCajonesGenerados : public prueba::InformeDiaGenerado, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        consola.Enlazar(informe, seleccion);
    }

    // Box `c`'s page (every box's with `todas`) of the day.
    QString pagina(const prueba::CajaGenerada& c, bool todas) {
        consola.caja = c.codigo.trimmed() + QStringLiteral("    CAJA ") + c.codigo.trimmed();
        consola.cajaReporte = todas ? QStringLiteral("    ") : c.codigo;
        consola.todas = todas;
        Estado().gCaja = c.codigo.trimmed();
        EntradaInforme e = entrada(dia.FechaTexto(), consola.caja);
        e.TodasCajas = todas;
        e.CierreCajaRango = consola.rango;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(e.ArchTemp);
    }
    qint64 cents(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? centavos(q.value(0).toDouble()) : 0;
    }
    // What box `c` moved on `cuenta` on the day, in the drawer's currency
    // (each line's pesos over its own rate), and what its record counted of it.
    qint64 movido(const prueba::CajaGenerada& c, const char* cuenta) {
        return cents(QStringLiteral("SELECT ifnull(sum(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END / "
                                    "COTIZACION), 0) FROM MV_ASIENTOS WHERE IdCajas = '%1' AND FECHA = '%2' AND CUENTA = '%3'")
                         .arg(c.codigo, dia.FechaSql(), QLatin1String(cuenta)));
    }
    qint64 contado(const prueba::CajaGenerada& c, const char* cuenta) {
        return cents(QStringLiteral("SELECT ifnull(sum(Denominacion * Cantidad), 0) FROM V_MV_CIERRECAJA00 WHERE IdCierre = "
                                    "%1 AND CuentaMoneda = '%2'")
                         .arg(c.idCierre)
                         .arg(QLatin1String(cuenta)));
    }

    // Change brought into drawer `k` of box `c`: USD, R$ or pesos
    // `unidades` at the day's afternoon rate, from the central cash; counted
    // at the box's record with `contar`.
    void cambio(const prueba::CajaGenerada& c, const Cajon& k, int unidades, bool contar) {
        const int moneda = QLatin1String(k.cuenta) == QLatin1String("1110104")   ? 2
                           : QLatin1String(k.cuenta) == QLatin1String("1110105") ? 3
                                                                                 : 1;
        const double cotizacion = moneda == 2 ? dia.dolar : moneda == 3 ? dia.real : 1.0;
        const qint64 pesos = prueba::CentavosEnPesos(qint64(unidades) * 100, std::llround(cotizacion * 100));
        ++cambios;
        for (const auto& [secuencia, cuenta, lado, enMoneda] :
             {std::tuple{1, QLatin1String(k.cuenta), 'D', moneda}, std::tuple{2, QLatin1String("1110102"), 'H', 1}})
            ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                    "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CC  ', '0099', '%1', 'X', %2, "
                                    "'%3', '%4', %5, '   %6', %7, '%8', '%9')")
                         .arg(QString::number(cambios).rightJustified(8, QLatin1Char('0')))
                         .arg(secuencia)
                         .arg(cuenta, QString(QLatin1Char(lado)), QString::number(double(pesos) / 100, 'f', 2))
                         .arg(enMoneda)
                         .arg(enMoneda == 1 ? 1.0 : cotizacion, 0, 'f', 4)
                         .arg(c.codigo, dia.FechaSql()));
        if (contar)
            ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                                    "(%1, '%2', 1, %3)")
                         .arg(c.idCierre)
                         .arg(QLatin1String(k.cuenta))
                         .arg(unidades));
    }
    int cambios = 0;

    // The day of `semilla` in one mode, the box `sinNada` with every count
    // taken back and another, `soloPesos`, with its other drawers' counts
    // taken back (its pesos counted), each chosen where another box counted
    // a drawer it holds: the page over every box against the rows and
    // against the boxes' own pages.
    void recorrer(quint32 semilla, bool rango);

    prueba::ConsolaGenerada consola;
    // What the seeds ran into: a drawer that left out the box that counted
    // nothing, one that left out a box whose pesos were counted.
    int sinNadaFuera = 0, soloPesosFuera = 0;
};

void OtrosCajonesGenerados::recorrer(quint32 semilla, bool rango) {
    SCOPED_TRACE(QStringLiteral("seed %1, %2 mode (prueba::GenerarDia rebuilds the day)")
                     .arg(semilla)
                     .arg(QLatin1String(rango ? "range" : "normal"))
                     .toStdString());
    if (!prepararDia(semilla, rango)) return;
    consola.rango = rango;
    consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = dia.FechaTexto();
    seleccion = SeleccionComprobantes{};
    // The generated boxes count every drawer they hold, and few drawers
    // are held by two boxes: box `sinNada` and, with three boxes, box
    // `soloPesos` get change they do not count in every drawer, and box
    // `contada` change it counts, so that every drawer has a row.
    const int n = int(dia.cajas.size());
    const int sinNada = int(semilla % quint32(n));
    const int contada = (sinNada + 1) % n;
    const int soloPesos = n > 2 ? (sinNada + 2) % n : -1;
    for (const Cajon& k : kOtros) {
        cambio(dia.cajas[sinNada], k, 40 + int(semilla % 50), false);
        cambio(dia.cajas[contada], k, 25 + int(semilla % 30), true);
        if (soloPesos >= 0) cambio(dia.cajas[soloPesos], k, 15 + int(semilla % 20), false);
    }
    // Box `sinNada` takes back every count, box `soloPesos` all but its
    // pesos'.
    ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA00 WHERE IdCierre = %1").arg(dia.cajas[sinNada].idCierre));
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = 0 WHERE IdCierre = %1")
                 .arg(dia.cajas[sinNada].idCierre));
    if (soloPesos >= 0)
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA00 WHERE IdCierre = %1 AND CuentaMoneda <> '1110101'")
                     .arg(dia.cajas[soloPesos].idCierre));

    // Each box's own page: its drawers' rows.
    QHash<QString, qint64> propias;  // "drawer|column" -> added over the boxes' own pages
    for (const prueba::CajaGenerada& c : dia.cajas) {
        const QString p = pagina(c, false);
        EXPECT_FALSE(p.contains(QStringLiteral("todav&#237;a no inform"))) << "box " << c.codigo.toStdString();
        for (const Cajon& k : kOtros) {
            const QStringList f = otro(p, QLatin1String(k.nombre));
            for (int i = 0; i < f.size(); ++i) propias[QStringLiteral("%1|%2").arg(QLatin1String(k.nombre)).arg(i)] += centavos(f[i]);
        }
    }

    const QString todas = pagina(dia.cajas.first(), true);
    EXPECT_EQ(prueba::ContradiccionesDePagina(todas), QStringList{});
    const QMap<QString, QStringList> nombradas = prueba::SinContarOtros(todas);

    // The cash: the boxes that counted their pesos are in the difference,
    // the others named.
    QStringList sinPesos;
    qint64 diferencia = 0, terminos = 0;
    bool alguna = false;
    for (const prueba::CajaGenerada& c : dia.cajas) {
        const qint64 pesos = contado(c, "1110101");
        const qint64 dif = pesos - c.fondo - c.efectivo;
        terminos += dif;
        if (pesos > 0) {
            diferencia += dif;
            alguna = true;
        } else {
            sinPesos << c.codigo.trimmed();
        }
    }
    sinPesos.sort();
    const prueba::DetalleEfectivo d = prueba::detalleEfectivo(todas);
    ASSERT_EQ(d.hayDiferencia, alguna);
    if (alguna) {
        EXPECT_EQ(centavos(prueba::DifCajaDe(d)), diferencia) << d.diferencia.toStdString();
    }
    // Named whenever the terms and the difference differ.
    EXPECT_EQ(sinContarEnEfectivo(todas), alguna && terminos != diferencia ? sinPesos : QStringList{});

    // Every other drawer: Cobrado every box's, Rendido the counts, its
    // difference only the boxes that counted it; the others named.
    for (const Cajon& k : kOtros) {
        SCOPED_TRACE(k.nombre);
        qint64 cobrado = 0, rendido = 0, deContadas = 0;
        QStringList fuera;
        for (const prueba::CajaGenerada& c : dia.cajas) {
            const qint64 m = movido(c, k.cuenta), r = contado(c, k.cuenta);
            cobrado += m;
            rendido += r;
            if (r > 0) {
                deContadas += m;
            } else if (m != 0) {
                fuera << c.codigo.trimmed();
            }
        }
        const QStringList f = otro(todas, QLatin1String(k.nombre));
        if (rendido == 0) {
            EXPECT_EQ(f, QStringList{});
            continue;
        }
        ASSERT_EQ(f.size(), 3);
        // Each box's rows are shown rounded: a cent a box apart at most.
        EXPECT_LE(std::abs(centavos(f[0]) - cobrado), n) << f.join('|').toStdString();
        EXPECT_EQ(centavos(f[1]), rendido);
        EXPECT_LE(std::abs(centavos(f[2]) - (deContadas - rendido)), n) << f.join('|').toStdString();
        fuera.sort();
        QStringList dichas = nombradas.value(QLatin1String(k.nombre));
        dichas.sort();
        EXPECT_EQ(dichas, fuera);
        // The box that counted nothing is out of this drawer as it is out of
        // the cash, named alike.
        if (fuera.contains(dia.cajas[sinNada].codigo.trimmed())) {
            EXPECT_TRUE(sinPesos.contains(dia.cajas[sinNada].codigo.trimmed()));
            ++sinNadaFuera;
        }
        if (soloPesos >= 0 && fuera.contains(dia.cajas[soloPesos].codigo.trimmed()) &&
            !sinPesos.contains(dia.cajas[soloPesos].codigo.trimmed()))
            ++soloPesosFuera;
        // The page over every box is the boxes' own pages added: a box's own
        // page has no row for a drawer it did not count.
        const QString clave = QLatin1String(k.nombre) + QLatin1Char('|');
        EXPECT_EQ(centavos(f[1]), propias.value(clave + QLatin1Char('1')));
        EXPECT_LE(std::abs(centavos(f[2]) - propias.value(clave + QLatin1Char('2'))), n);
    }
}

TEST_P(OtrosCajonesGenerados, EverySectionLeavesOutAndNamesTheBoxesThatDidNotCountOnEveryGeneratedDay) {
    const quint32 primera = kPrimeraSemilla + quint32(GetParam() * kSemillasPorBloque);
    for (int i = 0; i < kSemillasPorBloque; ++i)
        for (const bool rango : {false, true}) recorrer(primera + quint32(i), rango);
    // Every block meets the box that counted nothing and one that counted
    // only its pesos.
    EXPECT_GT(sinNadaFuera, 0);
    EXPECT_GT(soloPesosFuera, 0);
}

INSTANTIATE_TEST_SUITE_P(Semillas, OtrosCajonesGenerados, ::testing::Range(0, kBloques),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Desde" + std::to_string(kPrimeraSemilla + quint32(i.param * kSemillasPorBloque));
                         });

}  // namespace
