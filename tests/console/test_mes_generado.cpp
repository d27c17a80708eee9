// A month of one shop made from a seed (prueba::GenerarMes), its days
// counted, closed and handed over one after the other through the console's
// commands, in normal and in range mode, with the previous balance carried
// (EFCierreCajaConSaldoanterior SI) and without: three boxes (box 2 closed by
// "Cierre X ", box 1 closing the day by "Cierre Diario", box 3 never closed),
// three drawers (EFECTIVO, EFECTIVO CAJA CHICA, EFECTIVO DOLARES at a rate
// that changes every day), a day with no sales, a partial hand-over and a day
// re-opened and closed again after the next one closed. Every page is
// checked against sums of the generated lines made here in integer cents
// (never through the program's statements): each drawer's opening, in pesos
// and in its currency, is what the drawer held before the day (its earlier
// lines less what earlier hand-overs took), and the previous day's closing
// page less its hand-over; a closed day's page is the page it was closed on.
// A failing check names its seed: prueba::GenerarMes(db, seed, ...) rebuilds
// the month. CIERRECAJA_SEMILLAS_MES ("7,8,9") runs other seeds too.
#include <gtest/gtest.h>

#include <QHash>
#include <QSqlQuery>
#include <cstdlib>
#include <tuple>

#include "CierreAperturaCaja.h"
#include "CifrasPagina.h"
#include "ComandosCaja.h"
#include "ConsolaGenerada.h"
#include "Dialogos.h"
#include "EleccionPrueba.h"
#include "EstadoEjecucion.h"
#include "GeneradorDias.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "ParesDiaVariado.h"
#include "ResumenTicket.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeccionesSaldo.h"
#include "SeleccionComprobantes.h"

namespace {

namespace CAC = CierreAperturaCaja;
using prueba::centavos;
using prueba::LineaMedio;

// The seeds every run walks; CIERRECAJA_SEMILLAS_MES adds others.
constexpr quint32 kSemillas[] = {5101, 5102, 5103, 5104};

const QString kEfectivo = QString::fromLatin1(prueba::CuentasGeneradas::kEfectivo);
const QString kCajaChica = QString::fromLatin1(prueba::CuentasGeneradas::kCajaChica);
const QString kDolares = QString::fromLatin1(prueba::CuentasGeneradas::kDolares);
// The drawers, as "Detalle Efectivo otro" names the two besides the pesos.
const QList<QPair<QString, QString>> kCajones = {{kEfectivo, QStringLiteral("EFECTIVO")},
                                                 {kCajaChica, QStringLiteral("EFECTIVO CAJA CHICA")},
                                                 {kDolares, QStringLiteral("EFECTIVO DOLARES")}};

// The boxes: the first closes the day, the second closes by "Cierre X ",
// the third is never closed.
constexpr int kDiario = 0, kCierreX = 1, kNunca = 2;

// An amount in pesos and in the account's currency, cents of each.
struct Saldo {
    qint64 pesos = 0, moneda = 0;
    Saldo& operator+=(const Saldo& o) {
        pesos += o.pesos;
        moneda += o.moneda;
        return *this;
    }
};

// The consolidated table of a page by account: its rows' Inicial+Ant,
// S.Actual and Saldo Mon. added, and how many rows it has.
struct Cuenta {
    qint64 inicial = 0, actual = 0, moneda = 0;
    int filas = 0;
};
struct Tabla {
    QMap<QString, Cuenta> cuentas;
    qint64 totalInicial = 0, totalActual = 0;
    bool total = false;
};
Tabla tablaDe(const QString& pagina) {
    Tabla t;
    for (const QStringList& f : prueba::filasConsolidado(pagina)) {
        if (f.value(0) == QLatin1String("***")) {
            if (f.size() >= 9) {
                t.total = true;
                t.totalInicial = centavos(f[3]);
                t.totalActual = centavos(f[8]);
            }
            continue;
        }
        if (f.size() < 12) continue;
        Cuenta& c = t.cuentas[f[1]];
        c.inicial += centavos(f[3]);
        c.actual += centavos(f[8]);
        c.moneda += centavos(f[11]);
        ++c.filas;
    }
    return t;
}

// The figures of a page that must stay what they were once its day closed:
// every section's amounts but the stated over/short of each drawer, which
// an uncounted box enters only once its day closed.
prueba::Cifras cifrasFijas(const QString& pagina) {
    prueba::Cifras c = prueba::CifrasDePagina(pagina);
    c.remove(QStringLiteral("DETALLE EFECTIVO|Diferencia"));
    for (auto it = c.begin(); it != c.end();)
        if (it.key().startsWith(QLatin1String("Detalle Efectivo otro|")) && it.key().endsWith(QLatin1String("|3")))
            it = c.erase(it);
        else
            ++it;
    return c;
}

bool diceCambiadas(const QString& pagina) {
    return prueba::DiceCifrasCambiadas(pagina, SeccionesSaldo::TextoCifrasCambiadas(0));
}

QList<quint32> semillasDelEntorno() {
    QList<quint32> r;
    for (const QString& s : qEnvironmentVariable("CIERRECAJA_SEMILLAS_MES").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint n = s.trimmed().toUInt(&ok);
        if (ok) r << n;
    }
    return r;
}

class MesDeCaja : public prueba::InformeBase {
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

    // A fresh database holding the month of `semilla`, every box shown to
    // CAJERO1, the cashier a waiter (whose "Cierre Diario" hands over with
    // no transfer program: in range mode its closing stores its balances),
    // the previous balance carried with `conSaldo`.
    bool preparar(quint32 semilla, bool rango, bool conSaldo) {
        gConexion().Cerrar();
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
        base = std::make_unique<BaseTemporal>(false);
        QString error;
        if (!prueba::GenerarMes(base->cn().BaseDatos(), semilla, mes, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        marcas = QList<int>(mes.lineas.size(), -1);
        conteos.clear();
        cerradas.clear();
        saldoAnterior = conSaldo;
        for (const auto& [clave, valor] : {std::pair{"VERTODASCAJAS_CAJERO1", "SI"}, std::pair{"ESMOZO_CAJERO1", "SI"},
                                           std::pair{"EFCierreCajaConSaldoanterior", conSaldo ? "SI" : "NO"},
                                           std::pair{"CIERRE_CAJA_RANGO_FECHA", rango ? "SI" : "NO"}})
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                         .arg(QLatin1String(clave), QLatin1String(valor)));
        consola.rango = rango;
        abrirPrincipal();
        return !HasFatalFailure();
    }

    // ---- the oracle: sums of the generated lines -------------------------------

    bool deLaCaja(const LineaMedio& l, int caja, const QString& cuenta) const {
        return (caja < 0 || l.caja == caja) && (cuenta.isEmpty() || l.cuenta == cuenta);
    }
    // What the drawer `cuenta` of box `caja` (every box below 0; every means
    // of payment when empty) held before day `d`: its earlier lines but those
    // a closing of an earlier day handed over.
    Saldo anterior(int caja, const QString& cuenta, int d) const {
        Saldo s;
        for (int i = 0; i < mes.lineas.size(); ++i) {
            const LineaMedio& l = mes.lineas[i];
            if (l.fecha < mes.fechas[d] && deLaCaja(l, caja, cuenta) && (marcas[i] < 0 || marcas[i] >= d))
                s += Saldo{l.pesos, l.enMoneda};
        }
        return s;
    }
    // The lines of day `d`.
    Saldo delDia(int caja, const QString& cuenta, int d) const {
        Saldo s;
        for (const LineaMedio& l : mes.lineas)
            if (l.fecha == mes.fechas[d] && deLaCaja(l, caja, cuenta)) s += Saldo{l.pesos, l.enMoneda};
        return s;
    }
    // What the hand-over of box `caja`'s closing of day `d` took of `cuenta`.
    Saldo tomado(int caja, const QString& cuenta, int d) const {
        Saldo s;
        for (int i = 0; i < mes.lineas.size(); ++i)
            if (marcas[i] == d && deLaCaja(mes.lineas[i], caja, cuenta)) s += Saldo{mes.lineas[i].pesos, mes.lineas[i].enMoneda};
        return s;
    }
    qint64 fondo(int caja) const {
        qint64 f = 0;
        for (int c = 0; c < mes.cajas.size(); ++c)
            if (caja < 0 || c == caja) f += mes.fondos[c];
        return f;
    }
    // The drawer's opening on the page: the float for the pesos, and its
    // previous balance when the setting carries it.
    Saldo apertura(int caja, const QString& cuenta, int d) const {
        Saldo s = saldoAnterior ? anterior(caja, cuenta, d) : Saldo{};
        if (cuenta == kEfectivo || cuenta.isEmpty()) s += Saldo{fondo(caja), fondo(caja)};
        return s;
    }
    QStringList cuentasDe(int caja, int d) const {
        QStringList r;
        for (const LineaMedio& l : mes.lineas)
            if (l.fecha <= mes.fechas[d] && deLaCaja(l, caja, QString()) && !r.contains(l.cuenta)) r << l.cuenta;
        if (!r.contains(kEfectivo)) r << kEfectivo;
        return r;
    }
    // What was counted of `cuenta` at box `caja`'s closing of day `d` (every
    // box below 0); -1 when nothing was.
    qint64 contado(int caja, const QString& cuenta, int d) const {
        qint64 s = 0;
        bool alguno = false;
        for (int c = 0; c < mes.cajas.size(); ++c) {
            if (caja >= 0 && c != caja) continue;
            const auto it = conteos.constFind(clave(d, c, cuenta));
            if (it == conteos.cend()) continue;
            s += *it;
            alguno = true;
        }
        return alguno ? s : -1;
    }
    static QString clave(int d, int c, const QString& cuenta = QString()) {
        return QStringLiteral("%1|%2|%3").arg(d).arg(c).arg(cuenta);
    }

    // ---- the console -------------------------------------------------------------

    void enDia(int d) {
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = mes.Texto(d);
        // A new day starts with nothing chosen.
        seleccion = SeleccionComprobantes{};
    }
    void mostrar(int c, bool todas = false) {
        const QString codigo = mes.cajas[c];
        consola.caja = codigo.trimmed() + QStringLiteral("    CAJA ") + codigo.trimmed();
        consola.cajaReporte = todas ? QStringLiteral("    ") : codigo;
        consola.todas = todas;
        Estado().gCaja = codigo.trimmed();
    }
    // Box `c`'s page (every box's with `todas`) of the console's day.
    QString pagina(int c, bool todas = false) {
        mostrar(c, todas);
        EntradaInforme e = entrada(consola.fecha, consola.caja);
        e.TodasCajas = todas;
        e.CierreCajaRango = consola.rango;
        e.Opciones.chkDetalleCobranzas = 1;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(e.ArchTemp);
    }
    bool cerrada(int d, int c) {
        return !valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = %1").arg(mes.IdCierre(d, c)))
                    .isNull();
    }

    // The day's counts: each drawer what the page should expect of it, but
    // box 2's pesos are short or over on most days and box 1's dollars on
    // one; box 3 counts only on every other day.
    void contar(int d) {
        for (int c = 0; c < mes.cajas.size(); ++c) {
            if (c == kNunca && d % 2 == 1) continue;
            for (const auto& [cuenta, nombre] : kCajones) {
                Saldo esperado = apertura(c, cuenta, d);
                esperado += delDia(c, cuenta, d);
                qint64 n = cuenta == kDolares ? esperado.moneda : esperado.pesos;
                if (cuenta == kEfectivo && c == kCierreX && d % 3 != 2) n += (d % 2 ? -1 : 1) * (1000 + 137 * d);
                if (cuenta == kDolares && c == kDiario && d == 1) n -= 5000;
                // A drawer holds no less than nothing; nothing counted is no count.
                if (n <= 0) continue;
                QString error;
                ASSERT_TRUE(prueba::EscribirConteo(base->cn().BaseDatos(), mes.IdCierre(d, c), cuenta, n, &error))
                    << error.toStdString();
                conteos[clave(d, c, cuenta)] = n;
            }
        }
    }

    // "Cierre X " of box `c` on the console's day `d`.
    void cierreX(int c, int d) {
        SCOPED_TRACE(QStringLiteral("Cierre X of box %1").arg(c + 1).toStdString());
        mostrar(c);
        if (consola.rango) {
            pagina(c);
            prueba::ElegirTodosMenos(seleccion, QString());
        }
        dialogos->respuestas = {vb::vbYes, vb::vbNo, vb::vbNo};
        if (contado(c, kEfectivo, d) <= 0) dialogos->respuestas.prepend(vb::vbYes);
        const int antes = int(salida.pdfs.size());
        comandos.CierreX();
        dialogos->respuestas.clear();
        ASSERT_TRUE(cerrada(d, c)) << dialogos->textosMostrados().join('\n').toStdString();
        ASSERT_EQ(int(salida.pdfs.size()), antes + 1);
        ticket(c, d);
    }
    // "Cierre Diario" of box `c`, which closes the day for every box.
    void cierreDiario(int c, int d) {
        SCOPED_TRACE(QStringLiteral("Cierre Diario of box %1").arg(c + 1).toStdString());
        mostrar(c);
        if (consola.rango) {
            pagina(c);
            prueba::ElegirTodosMenos(seleccion, QString());
        }
        dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbYes, vb::vbOK};
        comandos.CierreDiario();
        dialogos->respuestas.clear();
        ASSERT_TRUE(cerrada(d, c)) << dialogos->textosMostrados().join('\n').toStdString();
        ASSERT_EQ(CAC::EstadoCaja(mes.cajas[kNunca].trimmed(), mes.Texto(d)), QLatin1String(CAC::kCerrado));
    }
    // The transfer program's hand-over of box `c`'s closing of day `d`: its
    // lines up to the day that none marked yet, of every voucher or (with
    // `parte`) of about half of them, marked with the closing's id. The
    // oracle marks the same lines.
    void entregar(int c, int d, bool parte) {
        QSet<QString> claves;
        for (int i = 0; i < mes.lineas.size(); ++i) {
            const LineaMedio& l = mes.lineas[i];
            if (l.caja == c && l.fecha <= mes.fechas[d] && marcas[i] < 0 &&
                (!parte || (qHash(l.clave) ^ mes.semilla) % 2 == 0))
                claves.insert(l.clave);
        }
        if (claves.isEmpty()) return;
        QStringList lista;
        for (const QString& k : std::as_const(claves)) lista << QLatin1Char('\'') + k + QLatin1Char('\'');
        ejecutar(QStringLiteral("UPDATE MV_ASIENTOS AS a SET OrdenDeCompra = '%1' WHERE a.FECHA <= '%2' AND "
                                "a.OrdenDeCompra IS NULL AND a.IdCajas = '%3' AND (rtrim(a.TC) || '-' || a.SUCURSAL || "
                                "a.NUMERO || a.LETRA) IN (%4)")
                     .arg(mes.IdCierre(d, c))
                     .arg(mes.Sql(d), mes.cajas[c], lista.join(',')));
        for (int i = 0; i < mes.lineas.size(); ++i)
            if (marcas[i] < 0 && mes.lineas[i].caja == c && mes.lineas[i].fecha <= mes.fechas[d] &&
                claves.contains(mes.lineas[i].clave))
                marcas[i] = d;
    }
    // "Abrir caja cerrada" of box `c` on day `d` (its hand-over released),
    // then its "Cierre X " again and its hand-over again, nothing else
    // changed.
    void reabrir(int c, int d, bool entregada) {
        SCOPED_TRACE(QStringLiteral("box %1 re-opened on %2").arg(c + 1).arg(mes.Texto(d)).toStdString());
        enDia(d);
        mostrar(c);
        pagina(c);
        dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbYes};
        comandos.AbrirCaja();
        dialogos->respuestas.clear();
        ASSERT_FALSE(cerrada(d, c)) << dialogos->textosMostrados().join('\n').toStdString();
        for (int i = 0; i < marcas.size(); ++i)
            if (marcas[i] == d && mes.lineas[i].caja == c) marcas[i] = -1;
        cierreX(c, d);
        if (entregada) entregar(c, d, false);
    }

    // ---- the checks ----------------------------------------------------------------

    // The last ticket, box `c`'s X or Z of day `d`: its lines add up to its
    // SALDO FINAL, which is the over/short of the lines (the count less the
    // float, the previous cash with the setting, and the day's movement),
    // the record's DifCaja once the box's record is closed, and the
    // difference the page `pagina` of the closed day states; its float's
    // line the page's "Fondo Fijo Inicial", named "EFECTIVO INICIAL+ANT" with
    // the setting.
    void ticket(int c, int d, const QString& pagina = QString()) {
        SCOPED_TRACE("the ticket of box " + std::to_string(c + 1));
        ASSERT_FALSE(salida.pdfs.isEmpty());
        const QString texto = salida.texto(int(salida.pdfs.size()) - 1);
        const QMap<QString, qint64> lineas = prueba::LineasResumen(texto);
        EXPECT_EQ(prueba::DescuadreResumen(texto), QStringList{}) << texto.simplified().toStdString();
        const QString inicial = saldoAnterior ? QLatin1String(prueba::kInicialConAnterior) : QStringLiteral("EFECTIVO INICIAL");
        const qint64 arranque = apertura(c, kEfectivo, d).pesos;
        EXPECT_EQ(lineas.value(inicial, -1), arranque) << texto.simplified().toStdString();
        const qint64 saldoFinal = lineas.value(QStringLiteral("SALDO FINAL"), -1);
        EXPECT_EQ(saldoFinal, qMax<qint64>(contado(c, kEfectivo, d), 0) - arranque - delDia(c, kEfectivo, d).pesos);
        if (cerrada(d, c)) {
            EXPECT_EQ(saldoFinal,
                      centavos(valor(QStringLiteral("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = %1")
                                         .arg(mes.IdCierre(d, c)))
                                   .toDouble()));
        }
        if (pagina.isEmpty()) return;
        const prueba::DetalleEfectivo e = prueba::detalleEfectivo(pagina);
        EXPECT_EQ(centavos(e.importes.value(QStringLiteral("Fondo Fijo Inicial"))), arranque);
        ASSERT_TRUE(e.hayDiferencia);
        EXPECT_EQ(saldoFinal, centavos(prueba::DifCajaDe(e))) << e.diferencia.toStdString();
    }
    // "Cierre Z" of every box on the closed day `d`, each against its page.
    void zetas(int d) {
        for (int c = 0; c < mes.cajas.size(); ++c) {
            mostrar(c);
            const int antes = int(salida.pdfs.size());
            dialogos->respuestas = {vb::vbYes};
            comandos.CierreZ();
            dialogos->respuestas.clear();
            ASSERT_EQ(int(salida.pdfs.size()), antes + 1) << dialogos->textosMostrados().join('\n').toStdString();
            ticket(c, d, cerradas.value(clave(d, c)));
        }
    }

    // Every figure of box `caja`'s page of day `d` (every box's below 0)
    // against the generated lines: each drawer's and the table's opening and
    // balance in pesos and in its currency, the other drawers' detail, the
    // cash detail and its over/short.
    void comprobar(const QString& p, int caja, int d, bool diaCerrado) {
        SCOPED_TRACE(caja < 0 ? std::string("Todas las Cajas") : "box " + std::to_string(caja + 1));
        const Tabla t = tablaDe(p);
        for (const QString& cuenta : cuentasDe(caja, d)) {
            SCOPED_TRACE("account " + cuenta.toStdString());
            const Cuenta leida = t.cuentas.value(cuenta);
            Saldo inicial = apertura(caja, cuenta, d), actual = inicial;
            actual += delDia(caja, cuenta, d);
            // A drawer's opening stated once, however many rows it has.
            EXPECT_EQ(leida.inicial, inicial.pesos) << "Inicial+Ant over " << leida.filas << " rows";
            EXPECT_EQ(leida.actual, actual.pesos) << "S.Actual over " << leida.filas << " rows";
            // Each row's Saldo Mon. is shown rounded: a cent a row apart at most.
            EXPECT_LE(std::abs(leida.moneda - actual.moneda), cuenta == kDolares ? qMax(leida.filas, 1) : 0)
                << "Saldo Mon. " << leida.moneda << " over " << leida.filas << " rows, the lines " << actual.moneda;
        }
        for (auto it = t.cuentas.cbegin(); it != t.cuentas.cend(); ++it)
            EXPECT_TRUE(cuentasDe(caja, d).contains(it.key())) << it.key().toStdString() << " has no line";
        // The table's totals are the boxes' balances.
        EXPECT_TRUE(t.total);
        Saldo todo = apertura(caja, QString(), d), alFinal = todo;
        alFinal += delDia(caja, QString(), d);
        EXPECT_EQ(t.totalInicial, todo.pesos) << "TOTAL Inicial+Ant";
        EXPECT_EQ(t.totalActual, alFinal.pesos) << "TOTAL S.Actual";

        // The other drawers against what was counted of them.
        const QList<QStringList> otros = prueba::filas(p, QStringLiteral("Detalle Efectivo otro"));
        for (const auto& [cuenta, nombre] : kCajones) {
            if (cuenta == kEfectivo) continue;
            const qint64 rendido = contado(caja, cuenta, d);
            const QStringList f = prueba::filaCon(otros, nombre);
            if (rendido < 0) continue;
            SCOPED_TRACE(nombre.toStdString());
            EXPECT_EQ(f.size(), 4) << f.join('|').toStdString();
            if (f.size() != 4) continue;
            Saldo cobrado = saldoAnterior ? anterior(caja, cuenta, d) : Saldo{};
            cobrado += delDia(caja, cuenta, d);
            const qint64 esperado = cuenta == kDolares ? cobrado.moneda : cobrado.pesos;
            EXPECT_LE(std::abs(centavos(f[1]) - esperado), cuenta == kDolares ? qMax(t.cuentas.value(cuenta).filas, 1) : 0)
                << "Cobrado " << f[1].toStdString() << ", the lines " << esperado;
            EXPECT_EQ(centavos(f[2]), rendido) << "Rendido";
            if (caja >= 0 || diaCerrado) {
                EXPECT_EQ(centavos(f[3]), centavos(f[1]) - rendido) << "Diferencia";
                continue;
            }
            // Over every box on an open day, a box that has not counted the
            // drawer is in its Cobrado but not in its difference.
            Saldo declarado;
            for (int c = 0; c < mes.cajas.size(); ++c)
                if (contado(c, cuenta, d) > 0) {
                    if (saldoAnterior) declarado += anterior(c, cuenta, d);
                    declarado += delDia(c, cuenta, d);
                }
            const qint64 deContadas = cuenta == kDolares ? declarado.moneda : declarado.pesos;
            EXPECT_LE(std::abs(centavos(f[3]) - (deContadas - rendido)),
                      cuenta == kDolares ? qMax(t.cuentas.value(cuenta).filas, 1) : 0)
                << "Diferencia " << f[3].toStdString() << ", the counted boxes' lines less the count "
                << deContadas - rendido;
        }

        // The cash detail: the float and previous cash, the day's movement,
        // the notes and the over/short.
        const prueba::DetalleEfectivo e = prueba::detalleEfectivo(p);
        const auto importe = [&e](const char* etiqueta) { return centavos(e.importes.value(QLatin1String(etiqueta))); };
        const Saldo inicial = apertura(caja, kEfectivo, d);
        const qint64 movimiento = delDia(caja, kEfectivo, d).pesos;
        EXPECT_EQ(importe("Fondo Fijo Inicial"), inicial.pesos);
        EXPECT_EQ(importe("Total Efectivo Cobrado") + importe("Total Ingresos") - importe("Total Egresos") -
                      importe("Total Transferencias"),
                  movimiento);
        const qint64 billetes = contado(caja, kEfectivo, d);
        // Every box counted, or the day closed: the page states what the
        // count leaves over or short.
        bool todosContaron = true;
        for (int c = 0; c < mes.cajas.size(); ++c)
            if ((caja < 0 || c == caja) && contado(c, kEfectivo, d) < 0) todosContaron = false;
        if (todosContaron || diaCerrado) {
            EXPECT_TRUE(e.hayDiferencia);
            EXPECT_EQ(centavos(prueba::DifCajaDe(e)), qMax<qint64>(billetes, 0) - inicial.pesos - movimiento)
                << e.diferencia.toStdString();
        }
        EXPECT_FALSE(diceCambiadas(p));
        // What the page states twice it states once.
        EXPECT_TRUE(prueba::ContradiccionesDePagina(p).isEmpty()) << prueba::ContradiccionesDePagina(p).join('\n').toStdString();
        EXPECT_TRUE(prueba::ContradiccionesDetallado(p, mes.fechas[d]).isEmpty()) << prueba::ContradiccionesDetallado(p, mes.fechas[d]).join('\n').toStdString();
    }

    // The day `d` of every box and of the page over every box, then its
    // closings and hand-overs; on the day after the re-open day, that
    // re-open.
    void dia(int d) {
        SCOPED_TRACE(QStringLiteral("day %1 (%2)").arg(d).arg(mes.Texto(d)).toStdString());
        enDia(d);
        contar(d);
        if (HasFatalFailure()) return;
        QList<QString> abiertas;
        for (int c = 0; c < mes.cajas.size(); ++c) {
            abiertas << pagina(c);
            if (soloAlFinal) continue;
            comprobar(abiertas.last(), c, d, false);
            if (d > 0) cadena(abiertas.last(), c, d);
        }
        abiertas << pagina(0, true);
        if (!soloAlFinal) comprobar(abiertas.last(), -1, d, false);

        cierreX(kCierreX, d);
        if (HasFatalFailure()) return;
        cierreDiario(kDiario, d);
        if (HasFatalFailure()) return;
        // Closed, each page is the open one, its over/short now stated.
        {
            SCOPED_TRACE("closed");
            for (int c = 0; c <= mes.cajas.size(); ++c) {
                const bool todas = c == mes.cajas.size();
                const QString p = pagina(todas ? 0 : c, todas);
                cerradas[clave(d, todas ? -1 : c)] = p;
                if (soloAlFinal) continue;
                comprobar(p, todas ? -1 : c, d, true);
                igual(abiertas[c], p, todas ? -1 : c);
            }
        }
        // Every box's Z states its closed page's over/short.
        if (!soloAlFinal) {
            zetas(d);
            if (HasFatalFailure()) return;
        }
        // Box 1 hands over part of its day on the second day and all of it
        // on the others; box 2 on every other day; box 3 never.
        entregar(kDiario, d, d == 1);
        if (d % 2 == 0) entregar(kCierreX, d, false);
        if (soloAlFinal) {
            if (d == 3) reabrir(kCierreX, d - 1, (d - 1) % 2 == 0);
            return;
        }
        {
            SCOPED_TRACE("handed over");
            for (int c = 0; c <= mes.cajas.size(); ++c) {
                const bool todas = c == mes.cajas.size();
                igual(cerradas[clave(d, todas ? -1 : c)], pagina(todas ? 0 : c, todas), todas ? -1 : c);
            }
        }
        // Box 2's day before is re-opened and closed again, nothing changed.
        if (d == 3) {
            reabrir(kCierreX, d - 1, (d - 1) % 2 == 0);
            if (HasFatalFailure()) return;
            for (const int dia : {d - 1, d}) {
                enDia(dia);
                for (int c = 0; c <= mes.cajas.size(); ++c) {
                    SCOPED_TRACE(QStringLiteral("after the re-open, day %1").arg(mes.Texto(dia)).toStdString());
                    const bool todas = c == mes.cajas.size();
                    igual(cerradas[clave(dia, todas ? -1 : c)], pagina(todas ? 0 : c, todas), todas ? -1 : c);
                }
            }
        }
    }

    // The page `ahora` states what `antes` stated (its over/short aside,
    // which an uncounted box states once its day closed), and says no figure
    // changed.
    void igual(const QString& antes, const QString& ahora, int caja) {
        SCOPED_TRACE(caja < 0 ? std::string("Todas las Cajas") : "box " + std::to_string(caja + 1));
        const QStringList distintas =
            prueba::Distintas(cifrasFijas(ahora), cifrasFijas(antes), QStringLiteral("%1: now %2, when it closed %3"));
        EXPECT_TRUE(distintas.isEmpty()) << distintas.join('\n').toStdString();
        EXPECT_FALSE(diceCambiadas(ahora));
    }

    // Each drawer's opening on day `d` is what the day before closed with,
    // less what that day's hand-over took, in pesos and in its currency.
    void cadena(const QString& p, int c, int d) {
        if (!saldoAnterior) return;
        SCOPED_TRACE("box " + std::to_string(c + 1) + ", the day before");
        const Tabla hoy = tablaDe(p), ayer = tablaDe(cerradas.value(clave(d - 1, c)));
        for (const auto& [cuenta, nombre] : kCajones) {
            SCOPED_TRACE(nombre.toStdString());
            const Saldo llevado = tomado(c, cuenta, d - 1);
            const qint64 fondoHoy = cuenta == kEfectivo ? mes.fondos[c] : 0;
            EXPECT_EQ(hoy.cuentas.value(cuenta).inicial - fondoHoy, ayer.cuentas.value(cuenta).actual - fondoHoy - llevado.pesos);
            if (cuenta == kDolares) {
                const Cuenta h = hoy.cuentas.value(cuenta), a = ayer.cuentas.value(cuenta);
                EXPECT_LE(std::abs(h.moneda - delDia(c, cuenta, d).moneda - (a.moneda - llevado.moneda)), h.filas + a.filas)
                    << "Saldo Mon. today " << h.moneda << ", the day before " << a.moneda;
            }
        }
    }

    // The month of `semilla` in one mode, the setting on or off, checked day
    // by day; with `alFinal`, only each closed day's page at the month's end
    // against the page it was closed on.
    void recorrer(quint32 semilla, bool rango, bool conSaldo, bool alFinal = false) {
        soloAlFinal = alFinal;
        SCOPED_TRACE(QStringLiteral("seed %1, %2 mode, previous balance %3 (prueba::GenerarMes rebuilds the month)")
                         .arg(semilla)
                         .arg(QLatin1String(rango ? "range" : "normal"), QLatin1String(conSaldo ? "SI" : "NO"))
                         .toStdString());
        if (!preparar(semilla, rango, conSaldo)) return;
        for (int d = 0; d < mes.fechas.size(); ++d) {
            dia(d);
            if (HasFatalFailure()) return;
        }
        if (!alFinal) return;
        // At the month's end every closed day's page is still the page it
        // was closed on, later hand-overs and all.
        SCOPED_TRACE("at the month's end");
        for (int d = 0; d < mes.fechas.size(); ++d) {
            enDia(d);
            for (int c = 0; c <= mes.cajas.size(); ++c) {
                SCOPED_TRACE(mes.Texto(d).toStdString());
                const bool todas = c == mes.cajas.size();
                igual(cerradas[clave(d, todas ? -1 : c)], pagina(todas ? 0 : c, todas), todas ? -1 : c);
            }
        }
    }

    prueba::MesGenerado mes;
    QList<int> marcas;  // by line: the day whose closing's hand-over took it, -1 none
    QHash<QString, qint64> conteos;   // "day|box|account" -> counted, cents of its currency
    QHash<QString, QString> cerradas; // "day|box|" -> the page its closing left
    bool saldoAnterior = false;
    bool soloAlFinal = false;  // the days run unchecked, their pages checked at the month's end

    prueba::SalidaPdf salida;
    prueba::ConsolaGenerada consola;
    ComandosCaja comandos{consola};
};

class MesPorSemilla : public MesDeCaja, public ::testing::WithParamInterface<std::tuple<quint32, bool, bool>> {};

// Each day's opening per drawer, in pesos and in its currency, is the day
// before's closing less its hand-over and the lines' own sum; a closed day's
// page is the page it was closed on; the table's totals are the boxes'.
TEST_P(MesPorSemilla, EachDayOpensWithWhatTheDrawerHeldAndAClosedDayKeepsItsPage) {
    const auto [semilla, rango, conSaldo] = GetParam();
    recorrer(semilla, rango, conSaldo);
}

// At the month's end every closed day's page, of each box and of every box,
// is the page it was closed on: a later day's hand-over that took what an
// earlier closing left (a partial hand-over, a closing that handed nothing
// over) changes none of it.
TEST_P(MesPorSemilla, ALaterHandOverLeavesEveryClosedDaysPageAsItWasClosed) {
    const auto [semilla, rango, conSaldo] = GetParam();
    recorrer(semilla, rango, conSaldo, true);
}

INSTANTIATE_TEST_SUITE_P(Semillas, MesPorSemilla,
                         ::testing::Combine(::testing::ValuesIn(kSemillas), ::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<quint32, bool, bool>>& i) {
                             return "Semilla" + std::to_string(std::get<0>(i.param)) +
                                    (std::get<1>(i.param) ? "Rango" : "Normal") +
                                    (std::get<2>(i.param) ? "ConSaldoAnterior" : "SinSaldoAnterior");
                         });

// The closed-day check sees a change: a withdrawal booked on box 2's first
// day after its second day closed changes what the drawer held before the
// second day, and that closed day's page says its figures changed.
TEST_F(MesDeCaja, AWithdrawalBookedOnAnEarlierDayIsSeenByTheClosedDayCheck) {
    if (!preparar(kSemillas[0], false, true)) return;
    for (int d = 0; d < 2; ++d) {
        dia(d);
        if (HasFatalFailure()) return;
    }
    enDia(1);
    EXPECT_FALSE(diceCambiadas(pagina(kCierreX)));
    for (const auto& [secuencia, cuenta, lado] :
         {std::tuple{1, kEfectivo, "H"}, std::tuple{2, QString::fromLatin1(prueba::CuentasGeneradas::kGastos), "D"}})
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CC  ', '0002', '00099001', 'X', "
                                "%1, '%2', '%3', 12.34, '   1', 1, '%4', '%5')")
                     .arg(secuencia)
                     .arg(cuenta, QLatin1String(lado), mes.cajas[kCierreX], mes.Sql(0)));
    const QString despues = pagina(kCierreX);
    EXPECT_TRUE(diceCambiadas(despues)) << despues.toStdString();
    EXPECT_FALSE(despues.contains(QStringLiteral("cambiaron después de su cierre")));
}

// Seeds the tests never used, named in CIERRECAJA_SEMILLAS_MES ("7,8,9").
TEST_F(MesDeCaja, NewSeedsFromTheEnvironment) {
    const QList<quint32> semillas = semillasDelEntorno();
    if (semillas.isEmpty()) GTEST_SKIP() << "CIERRECAJA_SEMILLAS_MES names no seed";
    for (const quint32 semilla : semillas)
        for (const bool rango : {false, true})
            for (const bool conSaldo : {true, false}) {
                recorrer(semilla, rango, conSaldo);
                recorrer(semilla, rango, conSaldo, true);
            }
}

// The month holds every shape its checks rely on.
TEST(GeneradorMes, TheSeedsMakeEveryShapeTheSameEveryTime) {
    for (const quint32 semilla : kSemillas) {
        SCOPED_TRACE(semilla);
        BaseTemporal b(false);
        prueba::MesGenerado m;
        QString error;
        ASSERT_TRUE(prueba::GenerarMes(b.cn().BaseDatos(), semilla, m, &error)) << error.toStdString();
        ASSERT_GE(m.fechas.size(), 5);
        for (int d = 1; d < m.fechas.size(); ++d) EXPECT_EQ(m.fechas[d - 1].addDays(1), m.fechas[d]);
        EXPECT_EQ(m.fechas.first().month() != m.fechas.last().month(), semilla % 2 == 0);
        // A day with no line, between days with lines.
        ASSERT_GT(m.sinVentas, 0);
        ASSERT_LT(m.sinVentas, m.fechas.size() - 1);
        EXPECT_EQ(b.valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE FECHA = '%1'").arg(m.Sql(m.sinVentas))).toInt(), 0);
        // Rates of two and of four decimals, two on most days, each day's own.
        EXPECT_FALSE(m.cuatroDecimales.isEmpty());
        int dosCotizaciones = 0, conCuatro = 0;
        for (int d = 0; d < m.dolar.size(); ++d) {
            if (m.dolar[d].first % 100 != 0 || m.dolar[d].second % 100 != 0) {
                EXPECT_TRUE(m.cuatroDecimales.contains(d)) << d;
                ++conCuatro;
            }
            if (m.dolar[d].first != m.dolar[d].second) ++dosCotizaciones;
            if (d > 0) {
                EXPECT_NE(m.dolar[d].first, m.dolar[d - 1].first);
            }
        }
        EXPECT_GT(conCuatro, 0);
        EXPECT_GT(dosCotizaciones, m.dolar.size() / 2);
        // Every drawer has lines, the dollars at more than one rate a day,
        // and cash passes between boxes.
        QSet<QString> cuentas;
        QHash<QDate, QSet<int>> tasas;
        for (const LineaMedio& l : m.lineas) {
            cuentas.insert(l.cuenta);
            if (l.cuenta == kDolares) tasas[l.fecha].insert(l.cotizacion);
        }
        for (const QString& c : {kEfectivo, kCajaChica, kDolares}) EXPECT_TRUE(cuentas.contains(c)) << c.toStdString();
        int conDos = 0;
        for (const QSet<int>& t : std::as_const(tasas)) conDos += t.size() > 1;
        EXPECT_GT(conDos, 0);
        EXPECT_GT(b.valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE Detalle = 'Movimiento de caja'")).toInt(), 0);
        // The same seed, the same month.
        BaseTemporal otra(false);
        prueba::MesGenerado n;
        ASSERT_TRUE(prueba::GenerarMes(otra.cn().BaseDatos(), semilla, n, &error)) << error.toStdString();
        const QString huella = QStringLiteral("SELECT group_concat(TC || SUCURSAL || NUMERO || CUENTA || IMPORTE || "
                                              "COTIZACION || IdCajas || FECHA, ';') FROM (SELECT * FROM MV_ASIENTOS "
                                              "ORDER BY ID)");
        EXPECT_EQ(otra.valor(huella).toString(), b.valor(huella).toString());
    }
}

}  // namespace
