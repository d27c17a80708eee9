#include "GeneradorDias.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <array>
#include <iterator>
#include <optional>
#include <random>

namespace prueba {

QString DiaGenerado::FechaSql() const { return Fecha().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }
QString DiaGenerado::FechaTexto() const { return Fecha().toString(QStringLiteral("dd/MM/yyyy")); }

namespace {

using namespace CuentasGeneradas;

// The seed's draws: the standard engine, whose sequence the language fixes,
// and ranges taken by hand, so a seed is the same day everywhere.
class Azar {
public:
    explicit Azar(quint32 semilla) : m_motor(semilla) {}
    int entre(int desde, int hasta) { return desde + int(m_motor() % quint32(hasta - desde + 1)); }
    bool si(int porCiento) { return entre(1, 100) <= porCiento; }
    template <typename L>
    const auto& uno(const L& lista) {
        return lista[entre(0, int(std::size(lista)) - 1)];
    }

private:
    std::mt19937 m_motor;
};

QVariant nulo() { return QVariant(QMetaType::fromType<QString>()); }
QVariant pesos(qint64 centavos) { return double(centavos) / 100.0; }

// A rate is kept in ten-thousandths of a peso, so a rate of four decimals is
// a whole number and an amount in cents times it is exact.
constexpr int kUna = 10000;
double tasa(int cotizacion) { return double(cotizacion) / kUna; }
// An amount of a currency (cents) in pesos (cents) at a rate: one rounding,
// half away from zero, from the exact product.
qint64 enPesos(qint64 centavos, int cotizacion) {
    const qint64 exacto = centavos * cotizacion;
    return (exacto >= 0 ? exacto + kUna / 2 : exacto - kUna / 2) / kUna;
}
// Pesos (cents) back in the currency of a rate, rounded the same way.
qint64 enMoneda(qint64 pesos, int cotizacion) {
    const qint64 exacto = pesos * kUna;
    return (exacto >= 0 ? exacto + cotizacion / 2 : exacto - cotizacion / 2) / cotizacion;
}
QString fechaSql(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

struct Cliente {
    const char* cuenta;
    const char* nombre;
};
const Cliente kClientes[] = {{"1130102", "GOMEZ, JUAN CARLOS"},
                             {"1130103", "ALMACEN EL SOL S.R.L."},
                             {"1130104", "RODRIGUEZ, MARIA LAURA"},
                             {"1130105", "LOPEZ HNOS. S.A."}};
const Cliente kFinal{kConsumidor, "CONSUMIDOR FINAL"};

// One ledger line: its amount in pesos; the currency and rate are the
// voucher's unless the line was moved to an account of another currency.
struct Linea {
    QString cuenta;
    char lado = 'D';
    qint64 centavos = 0;
    int caja = -1;  // another box than the voucher's (a transfer's other end)
    int moneda = 0;  // 0: the voucher's
    int cotizacion = 0;  // in ten-thousandths of a peso; 0: the voucher's
    qint64 enMoneda = 0;  // the amount in its currency, cents, when it is not the voucher's
    QString cuotas, socio, cupon, autorizo, nroBancario, idBanco;
};

struct Clave {
    QString tc, sucursal, numero, letra;
    QString id() const { return sucursal + numero + letra; }
    // As the hand-over's choice names a voucher.
    QString clave() const { return tc.trimmed() + QLatin1Char('-') + id(); }
};

struct Cpte {
    QString tc, letra;
    int caja = 0;
    QDate fecha;
    QTime hora;
    const Cliente* cliente = &kFinal;
    int moneda = 1;
    int cotizacion = kUna;  // ten-thousandths of a peso per unit
    qint64 total = 0, neto = 0, iva = 0;  // in the voucher's currency, cents
    bool cabecera = true;
    bool fiscal = false;
    qint64 descuento = 0;
    qint64 retIva = 0, retIibb = 0;
    std::optional<Clave> origen;  // the voucher a credit note credits
    QString detalle, tipoReg;
    QList<Linea> lineas;
    double cantidad = 0;  // an article line's quantity (-1 a sale, 1 a credit note), 0 none
    const char* tarjeta = nullptr;  // the card that paid it
    Clave clave;
};

Linea linea(const QString& cuenta, char lado, qint64 centavos) {
    Linea l;
    l.cuenta = cuenta;
    l.lado = lado;
    l.centavos = centavos;
    return l;
}
Linea linea(const char* cuenta, char lado, qint64 centavos) { return linea(QString::fromLatin1(cuenta), lado, centavos); }

// What the generator makes on one box and day.
enum class Clase {
    TkEfectivo, TkMixto, FcCuotas, FcCuentaCorriente, Proforma, Retiro, Ingreso, TkReales,
};

class Generador {
public:
    Generador(QSqlDatabase db, quint32 semilla, DiaGenerado& dia, const FormasDia& formas = {})
        : m_db(db), m_azar(semilla), m_semilla(semilla), m_dia(dia), m_formas(formas) {}

    bool generar() {
        const int cajas = m_azar.entre(2, 3), dias = m_azar.entre(2, 3);
        // Every third seed's day is the 1st of a month: its earlier days are
        // of the month before.
        const QDate ultima(2026, 12, m_semilla % 3 == 0 ? 1 : m_azar.entre(10, 22));
        if (ultima.day() == 1) ++m_dia.clases[QStringLiteral("primero de mes")];
        for (int d = dias - 1; d >= 0; --d) m_dia.fechas << ultima.addDays(-d);
        m_cajas = cajas;
        // Every other seed has one box more that sold nothing: only its
        // float and its count; the others one that sells only on card and
        // gets its cash from another box's transfer.
        const int todas = cajas + 1;
        if (m_semilla % 2 == 1) {
            m_dia.sinVentas = cajas;
            ++m_dia.clases[QStringLiteral("caja sin ventas")];
        } else {
            m_dia.soloTarjeta = cajas;
        }
        for (int c = 0; c < todas; ++c) {
            CajaGenerada g;
            g.codigo = QStringLiteral("   %1").arg(c + 1);
            g.idCierre = c + 1;
            m_dia.cajas << g;
        }
        // Two rates a day of each currency, the afternoon's a little up.
        for (const QDate& f : std::as_const(m_dia.fechas)) {
            const int dolar = m_azar.entre(100000, 108000), real = m_azar.entre(18000, 20000);
            m_cotizaciones[f] = {dolar * 100, (dolar + m_azar.entre(0, 2500)) * 100, real * 100,
                                 (real + m_azar.entre(0, 400)) * 100};
        }
        m_dia.dolar = tasa(m_cotizaciones[ultima][1]);
        m_dia.real = tasa(m_cotizaciones[ultima][3]);

        if (!fijas()) return false;
        for (const QDate& f : std::as_const(m_dia.fechas)) {
            m_hora = QTime(8, 30);
            for (int c = 0; c < cajas; ++c) {
                dia(c, f, Clase::TkEfectivo);
                const int mas = m_azar.entre(2, 4);
                for (int i = 0; i < mas; ++i) {
                    static const Clase kClases[] = {Clase::TkEfectivo, Clase::TkMixto,  Clase::FcCuotas,
                                                    Clase::FcCuentaCorriente, Clase::Proforma, Clase::Retiro,
                                                    Clase::Ingreso,  Clase::TkReales};
                    dia(c, f, m_azar.uno(kClases));
                }
            }
            if (f != ultima) {
                // Invoices on account a receipt of the last day collects.
                const int c = m_azar.entre(0, cajas - 1);
                m_aCobrar << facturaCuentaCorriente(c, f, &kClientes[0]);
                if (m_azar.si(50)) m_aCobrar << facturaCuentaCorriente(m_azar.entre(0, cajas - 1), f, &kClientes[0]);
            }
        }
        if (!ultimoDia(ultima)) return false;
        // A box closed, re-opened and closed again: the withdrawal its
        // cashier books between the two closings is kept aside, for the
        // test to write after the re-open. What the box holds counts it.
        m_dia.reabierta = int(m_semilla % quint32(cajas));
        m_diferir = true;
        movimiento(m_dia.reabierta, ultima, false, importe(200, 2500));
        m_diferir = false;
        ++m_dia.clases[QStringLiteral("reabierta")];
        // Asked-for shapes draw after every other row of the day is made.
        if (m_formas.empateDeCotizaciones) empate(ultima);
        if (!registros(ultima)) return false;
        return m_ok;
    }

    // A month: consecutive days of three boxes, every day open, each box's
    // record of every day with its float and no count.
    bool generarMes(MesGenerado& mes) {
        m_mes = &mes;
        m_cajas = 3;
        const int dias = m_azar.entre(5, 7);
        // Every other seed's month runs into the next one.
        const QDate primera = m_semilla % 2 == 0 ? QDate(2026, 11, 28) : QDate(2026, 12, m_azar.entre(7, 14));
        for (int d = 0; d < dias; ++d) m_dia.fechas << primera.addDays(d);
        mes.fechas = m_dia.fechas;
        for (int c = 0; c < m_cajas; ++c) {
            CajaGenerada g;
            g.codigo = QStringLiteral("   %1").arg(c + 1);
            m_dia.cajas << g;
            mes.cajas << g.codigo;
            // The last box keeps no float.
            mes.fondos << (c + 1 < m_cajas ? qint64(m_azar.entre(10, 60)) * 10000 : 0);
        }
        mes.sinVentas = m_azar.entre(1, dias - 2);
        // The dollar moves every day: on every other day its rates have four
        // decimals; most days have a second rate from noon on.
        for (int d = 0; d < dias; ++d) {
            const bool cuatro = d % 2 == 1;
            const int dolar = cuatro ? m_azar.entre(10000000, 10800000) : m_azar.entre(100000, 108000) * 100;
            const int tarde = m_azar.si(80) ? dolar + (cuatro ? m_azar.entre(1, 250000) : m_azar.entre(1, 2500) * 100) : dolar;
            const int real = m_azar.entre(18000, 20000) * 100;
            m_cotizaciones[mes.fechas[d]] = {dolar, tarde, real, real};
            mes.dolar << qMakePair(dolar, tarde);
            if (cuatro) mes.cuatroDecimales.insert(d);
        }
        if (!fijas()) return false;
        for (int d = 0; d < dias; ++d) {
            const QDate f = mes.fechas[d];
            for (int c = 0; c < m_cajas; ++c)
                sentencia(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, Usuario, Unegocio, "
                                         "FechaApertura, CambioInicial, TotalEfectivoInformado) VALUES (?, ?, ?, 'CAJERO1', "
                                         "'   1', ?, ?, 0)"),
                          {mes.IdCierre(d, c), mes.cajas[c], fechaSql(f),
                           f.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00"), pesos(mes.fondos[c])});
            if (d == mes.sinVentas) continue;
            diaDelMes(f);
        }
        return m_ok;
    }

    QString m_error;

private:
    // One day of the month: each box sells in the morning and in the
    // afternoon, in pesos, on card and in dollars; the drawers get change
    // and pay expenses; a box passes cash to another.
    void diaDelMes(const QDate& f) {
        static const Clase kClases[] = {Clase::TkEfectivo, Clase::TkMixto, Clase::FcCuotas,
                                        Clase::Proforma,   Clase::Retiro,  Clase::Ingreso};
        for (const QTime& desde : {QTime(8, 30), QTime(12, 5)}) {
            m_hora = desde;
            for (int c = 0; c < m_cajas; ++c) {
                dia(c, f, Clase::TkEfectivo);
                for (int i = m_azar.entre(1, 2); i > 0; --i) dia(c, f, m_azar.uno(kClases));
                if (m_azar.si(75)) ventaEnDolares(c, f);
            }
        }
        // Change into the second drawer, and an expense paid from it.
        const int chica = m_azar.entre(0, m_cajas - 1);
        movimiento(chica, f, true, importe(300, 1500), kCajaChica);
        if (m_azar.si(50)) movimiento(chica, f, false, importe(20, 250), kCajaChica);
        // An expense paid in dollars.
        if (m_azar.si(40)) movimiento(m_azar.entre(0, m_cajas - 1), f, false, importe(1, 30), kDolares, 2);
        if (m_azar.si(80)) {
            const int a = m_azar.entre(0, m_cajas - 1);
            transferencia(a, (a + m_azar.entre(1, m_cajas - 1)) % m_cajas, f);
        }
    }

    // A peso ticket paid in dollars at the morning rate, whose pesos the
    // afternoon rate states too, as other dollars: from a drawn amount up,
    // the first number of dollars that meets such a tie (about one in a
    // thousand does).
    void empate(const QDate& f) {
        const int manana = m_cotizaciones[f][0], tarde = m_cotizaciones[f][1];
        if (manana == tarde) return;
        qint64 dolares = importe(10, 300);
        qint64 otros = 0;
        for (int i = 0; i < 1000000 && !otros; ++i, ++dolares) {
            const qint64 pesos = enPesos(dolares, manana), d = enMoneda(pesos, tarde);
            if (d != dolares && enPesos(d, tarde) == pesos) otros = d;
        }
        if (!otros) return;
        --dolares;
        const int c = m_azar.entre(0, m_cajas - 1);
        Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), c, f, &kFinal, enPesos(dolares, manana));
        escribir(v);
        Linea movida = linea(kDolares, 'D', v.total);
        movida.moneda = 2;
        movida.cotizacion = manana;
        movida.enMoneda = dolares;
        const Cpte r = cobrar(v, {movida});
        m_dia.reciboEmpate = r.clave.clave();
        m_dia.dolaresEmpate = dolares;
        m_dia.otrosDolaresEmpate = otros;
        ++m_dia.clases[QStringLiteral("empate de cotizaciones")];
    }

    // A ticket in dollars, paid in dollars into their own drawer.
    void ventaEnDolares(int caja, const QDate& f) {
        Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), caja, f, &kFinal, importe(5, 300), 2);
        escribir(v);
        cobrar(v, {linea(kDolares, 'D', enPesos(v.total, v.cotizacion))});
    }

    // ---- fixed tables ---------------------------------------------------------

    bool fijas() {
        const struct {
            const char *codigo, *opcional, *descripcion, *medio;
        } cuentas[] = {
            {kEfectivo, "EF", "EFECTIVO", "EF"},
            {kCajaCentral, "CC", "CAJA CENTRAL", nullptr},
            {kDolares, "US", "EFECTIVO DOLARES", "EF"},
            {kReales, "RS", "EFECTIVO REALES", "EF"},
            {kCajaChica, "CH", "EFECTIVO CAJA CHICA", "EF"},
            {kCheques, "CH", "CHEQUES EN CARTERA", "CH"},
            {kVisa, "VI", "TARJETA VISA", "TJ"},
            {kMaster, "MC", "TARJETA MASTERCARD", "TJ"},
            {kDebito, "DE", "TARJETA DE DEBITO", "TJ"},
            {kConsumidor, "CF", "CONSUMIDOR FINAL", nullptr},
            {"1130102", nullptr, "GOMEZ, JUAN CARLOS", nullptr},
            {"1130103", nullptr, "ALMACEN EL SOL S.R.L.", nullptr},
            {"1130104", nullptr, "RODRIGUEZ, MARIA LAURA", nullptr},
            {"1130105", nullptr, "LOPEZ HNOS. S.A.", nullptr},
            {kRetIva, nullptr, "RETENCION IVA SUFRIDA", "RI"},
            {kRetIibb, nullptr, "RETENCION INGRESOS BRUTOS SUFRIDA", "RB"},
            {kIva, nullptr, "IVA DEBITO FISCAL", nullptr},
            {kVentas, nullptr, "VENTAS", nullptr},
            {kRecargos, nullptr, "RECARGOS FINANCIEROS", nullptr},
            {kGastos, nullptr, "GASTOS DE CAJA", nullptr},
        };
        auto texto = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : nulo(); };
        for (const auto& c : cuentas)
            sentencia(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago, TITULO, "
                                     "Dada_De_Baja) VALUES (?, ?, ?, ?, 0, 0)"),
                      {QString::fromLatin1(c.codigo), texto(c.opcional), QString::fromLatin1(c.descripcion), texto(c.medio)});
        for (const CajaGenerada& c : std::as_const(m_dia.cajas))
            sentencia(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES (?, ?)"),
                      {c.codigo, QStringLiteral("CAJA ") + c.codigo.trimmed()});
        sentencia(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   1', 'PESOS'), ('   2', "
                                 "'DOLARES'), ('   3', 'REALES')"));
        for (const QDate& f : std::as_const(m_dia.fechas)) {
            const auto& c = m_cotizaciones[f];
            const QString dia = f.toString(QStringLiteral("yyyy-MM-dd"));
            sentencia(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA3) VALUES (?, ?, ?), (?, ?, ?)"),
                      {dia + QStringLiteral(" 09:00:00"), tasa(c[0]), tasa(c[2]), dia + QStringLiteral(" 12:00:00"),
                       tasa(c[1]), tasa(c[3])});
            // Earlier days are closed; the operating date is open. A month's
            // days are all open: its test closes them one by one.
            sentencia(QStringLiteral("INSERT INTO V_MV_COMANDACAB (FECHA, CERRADA) VALUES (?, ?)"),
                      {fechaSql(f), f == m_dia.Fecha() || m_mes ? QVariant() : QVariant(1)});
        }
        for (const auto& [clave, valor] :
             {std::pair{"MEDIODEPAGOCONTADO", "EF"}, std::pair{"BIST_CUENTAEGRESO", kGastos},
              std::pair{"TPV_CUENTAEGRESO", kGastos}, std::pair{"TPV_TCEGRESO", "CC"}})
            sentencia(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (?, 'DATOS', ?)"),
                      {QString::fromLatin1(clave), QString::fromLatin1(valor)});
        return m_ok;
    }

    // ---- the days ---------------------------------------------------------------

    QTime siguienteHora() {
        m_hora = m_hora.addSecs(60 * m_azar.entre(3, 12));
        return m_hora;
    }
    // The rate (ten-thousandths of a peso) of `moneda` at the voucher's time.
    int cotizacion(const QDate& f, const QTime& h, int moneda) const {
        if (moneda == 1) return kUna;
        const auto& c = m_cotizaciones[f];
        const bool tarde = h >= QTime(12, 0);
        return moneda == 2 ? c[tarde ? 1 : 0] : c[tarde ? 3 : 2];
    }
    qint64 importe(int desde, int hasta) { return qint64(m_azar.entre(desde, hasta)) * 100 + m_azar.entre(0, 99); }

    void dia(int caja, const QDate& f, Clase clase) {
        switch (clase) {
        case Clase::TkEfectivo: {
            Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), caja, f, &kFinal, importe(800, 30000));
            escribir(v);
            cobrar(v, {linea(kEfectivo, 'D', v.total)});
            break;
        }
        case Clase::TkMixto: {
            Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), caja, f, &kFinal, importe(3000, 40000));
            escribir(v);
            const qint64 efectivo = v.total * m_azar.entre(30, 70) / 100 / 100 * 100;
            Linea debito = tarjeta(kDebito, v.total - efectivo, 1);
            cobrar(v, {linea(kEfectivo, 'D', efectivo), debito});
            break;
        }
        case Clase::FcCuotas:
            facturaEnCuotas(caja, f);
            break;
        case Clase::FcCuentaCorriente:
            facturaCuentaCorriente(caja, f, &m_azar.uno(kClientes));
            break;
        case Clase::Proforma:
            proforma(caja, f);
            break;
        case Clase::Retiro:
            movimiento(caja, f, false, importe(500, 4000));
            break;
        case Clase::Ingreso:
            movimiento(caja, f, true, importe(1000, 8000));
            break;
        case Clase::TkReales: {
            // A ticket in reales, paid in reales into their own cash.
            Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), caja, f, &kFinal, qint64(m_azar.entre(20, 400)) * 100,
                           3);
            escribir(v);
            cobrar(v, {linea(kReales, 'D', enPesos(v.total, v.cotizacion))});
            ++m_dia.clases[QStringLiteral("real")];
            break;
        }
        }
    }

    // A pro-forma paid in cash by its own receipt.
    Cpte proforma(int caja, const QDate& f) {
        Cpte v = venta(QStringLiteral("FP  "), QStringLiteral("X"), caja, f, &kFinal, importe(500, 12000));
        escribir(v);
        cobrar(v, {linea(kEfectivo, 'D', v.total)}, QStringLiteral("CBFP"));
        return v;
    }

    // A card line in `cuotas` instalments, with its card fields.
    Linea tarjeta(const char* cuenta, qint64 centavos, int cuotas) {
        Linea l = linea(cuenta, 'D', centavos);
        l.cuotas = QString::number(cuotas);
        l.socio = QStringLiteral("4509********%1").arg(m_azar.entre(1000, 9999));
        l.cupon = QString::number(m_azar.entre(100000, 999999));
        l.autorizo = QString::number(m_azar.entre(100000, 999999));
        return l;
    }

    // A voucher of `tc` and `letra` on box `caja` and day `f`, at the next
    // time or at `hora`, typed as the suite types it: what every voucher of
    // the day starts from. A cash movement (CC) has no header.
    Cpte comprobante(const QString& tc, const QString& letra, int caja, const QDate& f,
                     std::optional<QTime> hora = std::nullopt) {
        Cpte v;
        v.tc = tc;
        v.letra = letra;
        v.caja = caja;
        v.fecha = f;
        v.hora = hora ? *hora : siguienteHora();
        const QString tipo = tc.trimmed();
        v.cabecera = tipo != QLatin1String("CC");
        v.tipoReg = tipo.startsWith(QLatin1String("CB")) ? QStringLiteral("CB")
                    : v.cabecera                         ? QStringLiteral("VT")
                                                         : QStringLiteral("CJ");
        return v;
    }

    // A sale (or, TC "NC  ", a credit note) in `moneda` of `total` (that
    // currency's cents): the customer's line, the sales line and, when it is
    // fiscal, the VAT line; the surcharge, when given, on its own account.
    Cpte venta(const QString& tc, const QString& letra, int caja, const QDate& f, const Cliente* cliente, qint64 total,
               int moneda = 1, qint64 recargo = 0) {
        Cpte v = comprobante(tc, letra, caja, f);
        v.cliente = cliente;
        v.moneda = moneda;
        v.cotizacion = cotizacion(f, v.hora, moneda);
        v.total = total;
        v.fiscal = !tc.trimmed().endsWith(QLatin1String("FP"));
        v.neto = v.fiscal ? ((total - recargo) * 100 + 60) / 121 : total - recargo;
        v.iva = total - recargo - v.neto;
        v.cantidad = tc.startsWith(QLatin1String("NC")) ? 1 : -1;
        const bool credito = v.cantidad > 0;
        const char cargo = credito ? 'H' : 'D', abono = credito ? 'D' : 'H';
        // The ledger is in pesos: each line the voucher's amount at its rate.
        const qint64 totalPesos = enPesos(total, v.cotizacion);
        const qint64 recargoPesos = enPesos(recargo, v.cotizacion);
        const qint64 netoPesos = v.fiscal ? ((totalPesos - recargoPesos) * 100 + 60) / 121 : totalPesos - recargoPesos;
        v.lineas << linea(QString::fromLatin1(cliente->cuenta), cargo, totalPesos)
                 << linea(kVentas, abono, netoPesos);
        if (totalPesos - recargoPesos - netoPesos) v.lineas << linea(kIva, abono, totalPesos - recargoPesos - netoPesos);
        if (recargoPesos) v.lineas << linea(kRecargos, abono, recargoPesos);
        return v;
    }

    // The receipt that pays a sale at the counter, as the suite books it: a
    // CBFP for a pro-forma, a CBCT for any other sale, in the sale's
    // currency; the customer is settled, each means of payment takes its
    // part, and it is applied to the sale.
    Cpte cobrar(const Cpte& v, const QList<Linea>& pagos, const QString& tc = QStringLiteral("CBCT")) {
        Cpte r = comprobante(tc, QStringLiteral("X"), v.caja, v.fecha, v.hora);
        r.cliente = v.cliente;
        r.moneda = v.moneda;
        r.cotizacion = v.cotizacion;
        qint64 pesosTotal = 0;
        for (const Linea& p : pagos) pesosTotal += p.centavos;
        r.total = r.neto = v.moneda == 1 ? pesosTotal : v.total;
        r.lineas << linea(QString::fromLatin1(v.cliente->cuenta), 'H', pesosTotal) << pagos;
        escribir(r);
        aplicar(r, v, pesosTotal);
        return r;
    }

    // An invoice paid with a credit card in instalments, with the card's
    // surcharge on its own line; some are partly refunded to the card.
    void facturaEnCuotas(int caja, const QDate& f) {
        const qint64 base = importe(5000, 60000);
        const int cuotas = m_azar.uno(std::array{3, 6, 12});
        const qint64 recargo = base * (cuotas == 3 ? 5 : cuotas == 6 ? 10 : 20) / 100;
        Cpte v = venta(QStringLiteral("FC  "), m_azar.si(50) ? QStringLiteral("A") : QStringLiteral("B"), caja, f,
                       &m_azar.uno(kClientes), base + recargo, 1, recargo);
        escribir(v);
        v.tarjeta = m_azar.si(60) ? kVisa : kMaster;
        cobrar(v, {tarjeta(v.tarjeta, v.total, cuotas)});
        ++m_dia.clases[QStringLiteral("cuotas")];
        m_enCuotas << v;
    }

    Cpte facturaCuentaCorriente(int caja, const QDate& f, const Cliente* cliente) {
        Cpte v = venta(QStringLiteral("FC  "), QStringLiteral("A"), caja, f, cliente, importe(4000, 50000));
        escribir(v);
        ++m_dia.clases[QStringLiteral("cuenta corriente")];
        return v;
    }

    // A credit note of part of `origen`, its money back on `cuenta` (cash or
    // the card it was paid with); a pro-forma's is a pro-forma credit note.
    void notaDeCredito(const Cpte& origen, int caja, const QDate& f, const char* cuenta) {
        const qint64 total = qMax<qint64>(100, origen.total * m_azar.entre(10, 60) / 100);
        const bool proforma = origen.tc.trimmed() == QLatin1String("FP");
        Cpte n = venta(proforma ? QStringLiteral("NCFP") : QStringLiteral("NC  "),
                       proforma ? QStringLiteral("X") : QStringLiteral("B"), caja, f, origen.cliente, total);
        n.origen = origen.clave;
        Linea devolucion = QLatin1String(cuenta) == QLatin1String(kEfectivo) ? linea(kEfectivo, 'H', total)
                                                                             : tarjeta(cuenta, total, 1);
        devolucion.lado = 'H';
        n.lineas << linea(QString::fromLatin1(origen.cliente->cuenta), 'D', total) << devolucion;
        escribir(n);
        aplicar(n, origen, total);
        ++m_dia.clases[proforma ? QStringLiteral("nota proforma")
                       : QLatin1String(cuenta) == QLatin1String(kEfectivo) ? QStringLiteral("nota efectivo")
                                                                            : QStringLiteral("nota tarjeta")];
    }

    // Cash out to expenses, or in from the central cash, as the cash
    // movement window books them; `cuenta` another cash account, whose
    // `centavos` are then of its currency, stored in pesos at the rate.
    void movimiento(int caja, const QDate& f, bool ingreso, qint64 centavos, const char* cuenta = kEfectivo,
                    int moneda = 1) {
        Cpte v = comprobante(QStringLiteral("CC  "), QStringLiteral("X"), caja, f);
        v.moneda = moneda;
        v.cotizacion = cotizacion(f, v.hora, moneda);
        v.total = centavos;
        const qint64 pesos = enPesos(centavos, v.cotizacion);
        v.detalle = ingreso ? QStringLiteral("Ingreso de cambio") : QStringLiteral("Pago de flete");
        v.lineas << linea(cuenta, ingreso ? 'D' : 'H', pesos)
                 << linea(ingreso ? kCajaCentral : kGastos, ingreso ? 'H' : 'D', pesos);
        escribir(v);
        ++m_dia.clases[ingreso ? QStringLiteral("ingreso") : QStringLiteral("retiro")];
    }

    // Cash taken from box `de` to box `a`: one voucher, the cash account on
    // the credit side in one box and on the debit side in the other.
    void transferencia(int de, int a, const QDate& f) {
        Cpte v = comprobante(QStringLiteral("CC  "), QStringLiteral("X"), de, f);
        v.total = importe(1000, 6000);
        v.detalle = QStringLiteral("Movimiento de caja");
        Linea destino = linea(kEfectivo, 'D', v.total);
        destino.caja = a;
        v.lineas << linea(kEfectivo, 'H', v.total) << destino;
        escribir(v);
        ++m_dia.clases[QStringLiteral("transferencia")];
    }

    // The operating date's own mix, on top of the boxes' ordinary sales.
    bool ultimoDia(const QDate& f) {
        const int cajas = m_cajas;
        auto caja = [&] { return m_azar.entre(0, cajas - 1); };

        // Transfers both ways between two boxes.
        const int a = caja(), b = (a + 1 + m_azar.entre(0, cajas - 2)) % cajas;
        transferencia(a, b, f);
        transferencia(b, a, f);
        movimiento(caja(), f, false, importe(300, 3000));
        movimiento(caja(), f, true, importe(500, 5000));

        // A cancelled cash ticket.
        {
            const int c = caja();
            Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), c, f, &kFinal, importe(1000, 9000));
            escribir(v);
            cobrar(v, {linea(kEfectivo, 'D', v.total)});
            sentencia(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE TC = ? AND IDCOMPROBANTE = ?"), {v.clave.tc, v.clave.id()});
            sentencia(QStringLiteral("UPDATE V_MV_STOCK SET Anulado = 1 WHERE TC = ? AND IDCOMPROBANTE = ?"), {v.clave.tc, v.clave.id()});
            sentencia(QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, "
                                     "Usuario, PC, SYSTEMUSER, Proceso, Cuenta) VALUES (?, ?, 0, 'IN', ?, 'CAJERO1', 'CAJA', "
                                     "'Anulado por pedido del cliente', 'ANULACION', ?)"),
                      {v.clave.tc, v.clave.id(), f.toString(QStringLiteral("yyyy-MM-dd ")) + siguienteHora().toString(),
                       QString::fromLatin1(kConsumidor)});
            ++m_dia.clases[QStringLiteral("anulado")];
        }

        // Credit notes: a cash ticket partly refunded in cash, an invoice
        // paid by card partly refunded to the card.
        {
            const int c = caja();
            Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), c, f, &kFinal, importe(2000, 20000));
            escribir(v);
            cobrar(v, {linea(kEfectivo, 'D', v.total)});
            notaDeCredito(v, c, f, kEfectivo);
        }
        {
            const int c = caja();
            facturaEnCuotas(c, f);
            const Cpte origen = m_enCuotas.last();
            // The refund goes back to the card the invoice was paid with.
            notaDeCredito(origen, c, f, origen.tarjeta);
        }

        // A pro-forma beside the fiscal sales, partly refunded in cash by a
        // pro-forma credit note, and a ticket in reales.
        {
            const int c = caja();
            const Cpte v = proforma(c, f);
            notaDeCredito(v, c, f, kEfectivo);
        }
        dia(caja(), f, Clase::TkReales);

        // A dollar invoice a dollar receipt pays exactly; sometimes part of
        // the dollars leave the box again.
        {
            const int c = caja();
            const qint64 dolares = qint64(m_azar.entre(50, 400)) * 100;
            Cpte v = venta(QStringLiteral("FC  "), QStringLiteral("B"), c, f, &kClientes[1], dolares, 2);
            escribir(v);
            Cpte r = comprobante(QStringLiteral("CB  "), QStringLiteral("X"), c, f);
            r.cliente = v.cliente;
            r.moneda = 2;
            r.cotizacion = v.cotizacion;  // paid at the invoice's rate: exactly
            r.total = r.neto = dolares;
            const qint64 pesos = enPesos(dolares, r.cotizacion);
            r.lineas << linea(QString::fromLatin1(v.cliente->cuenta), 'H', pesos) << linea(kDolares, 'D', pesos);
            escribir(r);
            aplicar(r, v, pesos);
            m_dia.facturaDolar = v.clave.clave();
            m_dia.reciboDolar = r.clave.clave();
            ++m_dia.clases[QStringLiteral("dolar exacto")];
            if (m_azar.si(50)) {
                movimiento(c, f, false, qint64(m_azar.entre(1, int(dolares / 200))) * 100, kDolares, 2);
            }
        }

        // A line moved between the dollar and the peso cash, stored as the
        // ledger requires: its pesos kept, the new account's currency at the
        // rate. Either way, sometimes both.
        const int sentido = m_azar.entre(0, 2);
        if (sentido != 1) {
            // A dollar receipt whose dollars the cashier took as pesos.
            const int c = caja();
            const qint64 dolares = qint64(m_azar.entre(20, 300)) * 100;
            Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), c, f, &kClientes[2], dolares, 2);
            escribir(v);
            const qint64 pesos = enPesos(dolares, v.cotizacion);
            Linea movida = linea(kEfectivo, 'D', pesos);
            movida.moneda = 1;
            movida.cotizacion = kUna;
            movida.enMoneda = pesos;
            cobrar(v, {movida});
            ++m_dia.clases[QStringLiteral("correccion a pesos")];
        }
        if (sentido != 0) {
            // A peso ticket paid in dollars: its line moved to the dollar cash.
            const int c = caja();
            const QTime h = m_hora.addSecs(60);
            const int cot = cotizacion(f, h, 2);
            const qint64 dolares = qint64(m_azar.entre(10, 200)) * 100;
            Cpte v = venta(QStringLiteral("TK  "), QStringLiteral("B"), c, f, &kFinal, enPesos(dolares, cot));
            escribir(v);
            Linea movida = linea(kDolares, 'D', v.total);
            movida.moneda = 2;
            movida.cotizacion = v.cotizacion == kUna ? cot : v.cotizacion;
            movida.enMoneda = dolares;
            cobrar(v, {movida});
            ++m_dia.clases[QStringLiteral("correccion a dolares")];
        }

        // One receipt collects the invoices on account of earlier days: some
        // wholly, the last in part; retentions and a cheque beside the cash.
        if (!m_aCobrar.isEmpty()) {
            const int c = caja();
            Cpte r = comprobante(QStringLiteral("CB  "), QStringLiteral("X"), c, f);
            r.cliente = m_aCobrar.first().cliente;
            QList<qint64> aplicados;
            for (int i = 0; i < m_aCobrar.size(); ++i)
                aplicados << (i + 1 < m_aCobrar.size() ? m_aCobrar[i].total
                                                       : m_aCobrar[i].total * m_azar.entre(30, 100) / 100);
            for (qint64 x : std::as_const(aplicados)) r.total += x;
            r.neto = r.total;
            r.retIva = r.total * m_azar.entre(1, 3) / 100;
            r.retIibb = r.total * m_azar.entre(1, 2) / 100;
            const qint64 cheque = m_azar.si(50) ? r.total * m_azar.entre(20, 50) / 100 : 0;
            r.lineas << linea(QString::fromLatin1(r.cliente->cuenta), 'H', r.total) << linea(kRetIva, 'D', r.retIva)
                     << linea(kRetIibb, 'D', r.retIibb);
            if (cheque) {
                Linea l = linea(kCheques, 'D', cheque);
                l.nroBancario = QString::number(m_azar.entre(10000000, 99999999));
                l.idBanco = QStringLiteral("007");
                r.lineas << l;
            }
            r.lineas << linea(kEfectivo, 'D', r.total - r.retIva - r.retIibb - cheque);
            escribir(r);
            for (int i = 0; i < m_aCobrar.size(); ++i) aplicar(r, m_aCobrar[i], aplicados[i]);
            ++m_dia.clases[QStringLiteral("recibo de varios dias")];
        }

        // Change brought into a second cash drawer of the shop's chart.
        movimiento(caja(), f, true, importe(100, 900), kCajaChica);
        ++m_dia.clases[QStringLiteral("caja chica")];
        // The box that sells only on card: its one cash line another box's
        // transfer.
        if (m_dia.soloTarjeta >= 0) {
            facturaEnCuotas(m_dia.soloTarjeta, f);
            facturaEnCuotas(m_dia.soloTarjeta, f);
            transferencia(caja(), m_dia.soloTarjeta, f);
            ++m_dia.clases[QStringLiteral("caja solo tarjeta")];
        }
        return m_ok;
    }

    // The operating date's records: the float of each box (on most) and
    // what was counted of each cash, exact or not.
    bool registros(const QDate& f) {
        for (CajaGenerada& c : m_dia.cajas) {
            c.fondo = m_azar.si(75) ? qint64(m_azar.entre(10, 60)) * 10000 : 0;
            // A box whose cash would go below nothing got change brought in.
            if (c.fondo + c.efectivo < 0)
                movimiento(int(&c - m_dia.cajas.data()), f, true, -(c.fondo + c.efectivo) + 100000);
        }
        for (CajaGenerada& c : m_dia.cajas) {
            const qint64 esperado = c.fondo + c.efectivo;
            c.contado = m_azar.si(60) ? esperado : qMax<qint64>(0, esperado + qint64(m_azar.entre(-500, 500)) * 100);
            c.dolaresContados = c.dolares;
            c.realesContados = c.reales;
            c.cajaChicaContada = c.cajaChica;
            sentencia(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, Usuario, Unegocio, "
                                     "FechaApertura, CambioInicial, TotalEfectivoInformado) VALUES (?, ?, ?, 'CAJERO1', "
                                     "'   1', ?, ?, ?)"),
                      {c.idCierre, c.codigo, fechaSql(f), f.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00"),
                       pesos(c.fondo), pesos(c.contado)});
            billetes(c.idCierre, kEfectivo, c.contado, {100000, 10000, 1000, 100, 1});
            billetes(c.idCierre, kDolares, c.dolaresContados, {10000, 100});
            billetes(c.idCierre, kReales, c.realesContados, {10000, 100});
            billetes(c.idCierre, kCajaChica, c.cajaChicaContada, {10000, 100, 1});
        }
        return m_ok;
    }

    // The notes of `centavos` counted on `cuenta`, largest first.
    void billetes(int idCierre, const char* cuenta, qint64 centavos, std::initializer_list<qint64> valores) {
        for (qint64 v : valores) {
            const qint64 n = centavos / v;
            centavos -= n * v;
            if (n)
                sentencia(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) "
                                         "VALUES (?, ?, ?, ?)"),
                          {idCierre, QString::fromLatin1(cuenta), double(v) / 100, double(n)});
        }
    }

    // ---- writing ------------------------------------------------------------------

    void sentencia(const QString& sql, const QVariantList& valores = {}) {
        if (!m_ok) return;
        if (m_diferir) {
            m_dia.diferidas << qMakePair(sql, valores);
            return;
        }
        QSqlQuery q(m_db);
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < valores.size(); ++i) q.bindValue(i, valores[i]);
        if (ok) ok = q.exec();
        if (!ok) {
            m_ok = false;
            m_error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
        }
    }

    Clave numerar(const QString& tc, const QString& letra, int caja) {
        Clave k;
        k.tc = tc;
        // Each box is its own point of sale.
        k.sucursal = QString::number(caja + 1).rightJustified(4, QLatin1Char('0'));
        k.letra = letra;
        k.numero = QString::number(++m_numeros[tc + k.sucursal + letra]).rightJustified(8, QLatin1Char('0'));
        return k;
    }

    void escribir(Cpte& v) {
        v.clave = numerar(v.tc, v.letra, v.caja);
        const Clave& k = v.clave;
        const QString caja = m_dia.cajas[v.caja].codigo;
        const QString fecha = fechaSql(v.fecha);
        const QString grabacion = v.fecha.toString(QStringLiteral("yyyy-MM-dd ")) + v.hora.toString(QStringLiteral("HH:mm:ss"));
        const QString moneda = QStringLiteral("   %1").arg(v.moneda);
        const double cot = tasa(v.cotizacion);
        const QString cuentaCab = QString::fromLatin1(v.cliente->cuenta), nombre = QString::fromLatin1(v.cliente->nombre);
        if (v.cabecera) {
            sentencia(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, "
                                     "CUENTA, NOMBRE, FECHA, FechaHora_Grabacion, Usuario, UNEGOCIO, ANULADA, MONEDA, "
                                     "COTIZACION, IMPORTE, IMPORTE_S_IVA, AlicIva, ImporteIva, ImpDescuento1, "
                                     "RETIVA_IMPORTE, RETIBR_IMPORTE, TcOrigen, ComprobanteOrigen) VALUES (?, ?, ?, ?, ?, "
                                     "0, ?, ?, ?, ?, 'CAJERO1', '   1', 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {k.tc, k.sucursal, k.numero, k.letra, k.id(), cuentaCab, nombre, fecha, grabacion, moneda, cot,
                       pesos(v.total), pesos(v.neto), v.iva ? 21.0 : 0.0, pesos(v.iva), pesos(v.descuento),
                       pesos(v.retIva), pesos(v.retIibb), v.origen ? QVariant(v.origen->tc) : nulo(),
                       v.origen ? QVariant(v.origen->id()) : nulo()});
        }
        ++m_asiento;
        int secuencia = 0;
        for (const Linea& l : v.lineas) {
            ++secuencia;
            const bool libro = v.fiscal && secuencia == 1;
            const int lineaMoneda = l.moneda ? l.moneda : v.moneda;
            const int lineaCot = l.cotizacion ? l.cotizacion : v.cotizacion;
            const qint64 enMoneda = l.moneda ? l.enMoneda : v.total;
            const int cajaLinea = l.caja >= 0 ? l.caja : v.caja;
            const QVariant cero = libro ? QVariant(0.0) : nulo();
            // The VAT book in pesos: the sales line taxed, its VAT, the
            // surcharge untaxed.
            qint64 neto = 0, iva = 0, recargo = 0;
            for (const Linea& x : std::as_const(v.lineas)) {
                if (x.cuenta == QLatin1String(kVentas)) neto += x.centavos;
                if (x.cuenta == QLatin1String(kIva)) iva += x.centavos;
                if (x.cuenta == QLatin1String(kRecargos)) recargo += x.centavos;
            }
            sentencia(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                     "[DEBE-HABER], IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, "
                                     "FechaSubdiario, FechaHora_Grabacion, USUARIO_LOGEADO, UNEGOCIO, Detalle, PERIODO, "
                                     "MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], CabCuenta, CabNombre, IdBanco, "
                                     "NroComprobanteBancario, TJ_NroSocio, TJ_NroCupon, TJ_Cuotas, TJ_Autorizo, LIVA_TIPO, "
                                     "LIVA_ImpNetoGrav, LIVA_ImpNetoNGrav, LIVA_Exento, LIVA_ImpIVA, LIVA_ImpIVA2, "
                                     "LIVA_ImpIVA3, LIVA_ImpIVA4, LIVA_ImpIVAREC, LIVA_TOTAL) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?, ?, ?, ?, ?, ?, 'CAJERO1', '   1', ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?, ?, ?, ?, ?, ?)"),
                      {k.tc, k.sucursal, k.numero, k.letra, secuencia, l.cuenta, QString(QLatin1Char(l.lado)),
                       pesos(l.centavos), pesos(enMoneda), QStringLiteral("   %1").arg(lineaMoneda), tasa(lineaCot),
                       m_dia.cajas[cajaLinea].codigo, fecha, fecha, grabacion,
                       v.detalle.isEmpty() ? QVariant(nombre) : QVariant(v.detalle), v.fecha.month(), v.tipoReg,
                       m_asiento, v.cabecera ? QVariant(cuentaCab) : nulo(),
                       v.cabecera && secuencia == 1 ? QVariant(nombre) : nulo(),
                       l.idBanco.isEmpty() ? nulo() : QVariant(l.idBanco),
                       l.nroBancario.isEmpty() ? nulo() : QVariant(l.nroBancario),
                       l.socio.isEmpty() ? nulo() : QVariant(l.socio), l.cupon.isEmpty() ? nulo() : QVariant(l.cupon),
                       l.cuotas.isEmpty() ? nulo() : QVariant(l.cuotas), l.autorizo.isEmpty() ? nulo() : QVariant(l.autorizo),
                       libro ? QVariant(QStringLiteral("V")) : nulo(), libro ? pesos(neto) : nulo(),
                       libro ? pesos(recargo) : nulo(), cero, libro ? pesos(iva) : nulo(), cero, cero, cero, cero,
                       libro ? pesos(l.centavos) : nulo()});
            if (m_mes && esMedio(l.cuenta)) anotar(v, l, cajaLinea, lineaMoneda, lineaCot);
            // What each cash of the box holds on the operating date.
            if (v.fecha == m_dia.Fecha()) {
                CajaGenerada& c = m_dia.cajas[cajaLinea];
                const qint64 signo = l.lado == 'D' ? 1 : -1;
                if (l.cuenta == QLatin1String(kEfectivo)) c.efectivo += signo * l.centavos;
                // A foreign cash line's amount in its currency: whole units
                // at a rate in cents, so exact.
                if (l.cuenta == QLatin1String(kDolares)) c.dolares += signo * l.centavos * kUna / lineaCot;
                if (l.cuenta == QLatin1String(kReales)) c.reales += signo * l.centavos * kUna / lineaCot;
                if (l.cuenta == QLatin1String(kCajaChica)) c.cajaChica += signo * l.centavos;
            }
        }
        if (v.tc == QLatin1String("CC  ")) {
            // As the cash movement window writes it: one application row of
            // type VJ naming the movement, with no origin voucher.
            sentencia(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                     "IDCOMPLEMENTO, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                     "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES (?, 'VJ', '', '', '', "
                                     "'', 0, ?, ?, ?, ?, ?, 0, 0)"),
                      {v.lineas.last().cuenta, k.tc, k.sucursal, k.numero, k.letra, k.id()});
        }
        if (v.cantidad != 0) {
            // The article line, priced without VAT in the voucher's currency,
            // with the voucher's account as the suite's sales write it.
            sentencia(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, SECUENCIA, "
                                     "IDARTICULO, CANTIDAD, IMPORTE_S_IVA, DtoItem, IVARI, ArtMoneda, ArtCotizacion, "
                                     "Anulado, CuentaProveedor) VALUES (?, ?, 0, ?, 1, ?, ?, ?, 0, ?, ?, ?, 0, ?)"),
                      {k.tc, k.id(), fecha, v.fiscal ? QStringLiteral("ART1") : QStringLiteral("ART2"), v.cantidad,
                       pesos(v.total - v.iva), v.iva ? 21.0 : 0.0, moneda, cot, cuentaCab});
        }
        if (v.fecha == m_dia.Fecha() && v.tc.startsWith(QLatin1String("CB")))
            m_dia.cajas[v.caja].recibos << k.clave();
    }

    // `pagador` (a receipt or a credit note) settles `importe` pesos of
    // `origen`. An application is kept in the currency of the voucher it
    // settles, at that voucher's rate.
    void aplicar(const Cpte& pagador, const Cpte& origen, qint64 importe) {
        if (origen.moneda != 1) importe = (importe * kUna + origen.cotizacion / 2) / origen.cotizacion;
        const Clave& k = pagador.clave;
        const Clave& o = origen.clave;
        sentencia(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                 "IDCOMPLEMENTO, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                 "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                  {QString::fromLatin1(origen.cliente->cuenta), k.tc, k.sucursal, k.numero, k.letra, k.id(), o.tc,
                   o.sucursal, o.numero, o.letra, o.id(), pesos(importe), k.tc, k.id()});
    }

    // A month's line of a means of payment, as written; its amount in its
    // currency its pesos over its rate, which gives back its pesos.
    void anotar(const Cpte& v, const Linea& l, int caja, int moneda, int cotizacion) {
        const qint64 signo = l.lado == 'D' ? 1 : -1;
        const qint64 propio = moneda == 1 ? l.centavos : enMoneda(l.centavos, cotizacion);
        if (moneda != 1 && enPesos(propio, cotizacion) != l.centavos && m_ok) {
            m_ok = false;
            m_error = QStringLiteral("%1 pesos at %2 are no whole cents of its currency").arg(l.centavos).arg(cotizacion);
        }
        m_mes->lineas.append({v.fecha, caja, l.cuenta, signo * l.centavos, signo * propio, moneda == 1 ? kUna : cotizacion,
                              v.clave.clave()});
    }
    static bool esMedio(const QString& cuenta) {
        for (const char* c : {kEfectivo, kDolares, kReales, kCajaChica, kCheques, kVisa, kMaster, kDebito, kRetIva, kRetIibb})
            if (cuenta == QLatin1String(c)) return true;
        return false;
    }

    QSqlDatabase m_db;
    Azar m_azar;
    quint32 m_semilla;
    DiaGenerado& m_dia;
    int m_cajas = 0;  // the boxes that sell at the counter; the one that sold nothing or only on card comes after them
    bool m_diferir = false;  // rows kept aside in the day, not written
    bool m_ok = true;
    QTime m_hora;
    QMap<QDate, std::array<int, 4>> m_cotizaciones;  // dollar morning, afternoon; real morning, afternoon (ten-thousandths)
    QHash<QString, int> m_numeros;
    int m_asiento = 0;
    QList<Cpte> m_aCobrar, m_enCuotas;
    MesGenerado* m_mes = nullptr;  // the month being made, when it is one
    FormasDia m_formas;
};

// Runs `generar` over a generator of `semilla` writing into `dia`, in one
// transaction of `db`: all of it written, or nothing and the reason.
template <typename F>
bool EnUnaTransaccion(QSqlDatabase db, quint32 semilla, DiaGenerado& dia, QString* error, F generar,
                      const FormasDia& formas = {}) {
    if (!db.transaction()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    Generador g(db, semilla, dia, formas);
    if (!generar(g)) {
        db.rollback();
        if (error) *error = g.m_error;
        return false;
    }
    if (!db.commit()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    return true;
}

}  // namespace

namespace {

// Runs `generar` over a generator of `semilla` in one transaction of `db`.
template <typename F>
bool EnUnaTransaccion(QSqlDatabase db, quint32 semilla, QString* error, F generar) {
    DiaGenerado dia;
    return EnUnaTransaccion(db, semilla, dia, error, generar);
}

}  // namespace

bool GenerarDia(QSqlDatabase db, quint32 semilla, DiaGenerado& dia, QString* error, const FormasDia& formas) {
    dia = DiaGenerado{};
    if (!EnUnaTransaccion(db, semilla, dia, error, [](Generador& g) { return g.generar(); }, formas)) return false;
    dia.semilla = semilla;
    return true;
}

bool GenerarMes(QSqlDatabase db, quint32 semilla, MesGenerado& mes, QString* error) {
    mes = MesGenerado{};
    if (!EnUnaTransaccion(db, semilla, error, [&mes](Generador& g) { return g.generarMes(mes); })) return false;
    mes.semilla = semilla;
    return true;
}

bool EscribirConteo(QSqlDatabase db, int idCierre, const QString& cuenta, qint64 centavos, QString* error) {
    // Largest notes first; the peso cash down to a cent.
    const bool efectivo = cuenta == QLatin1String(CuentasGeneradas::kEfectivo);
    const QList<qint64> valores = efectivo ? QList<qint64>{100000, 10000, 1000, 100, 1} : QList<qint64>{10000, 100, 1};
    const double total = double(centavos) / 100;
    QList<QPair<QString, QVariantList>> sentencias{
        {QStringLiteral("DELETE FROM V_MV_CIERRECAJA00 WHERE IdCierre = ? AND CuentaMoneda = ?"), {idCierre, cuenta}}};
    for (qint64 v : valores) {
        const qint64 n = centavos / v;
        centavos -= n * v;
        if (n)
            sentencias << qMakePair(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, "
                                                   "Cantidad) VALUES (?, ?, ?, ?)"),
                                    QVariantList{idCierre, cuenta, double(v) / 100, double(n)});
    }
    if (efectivo)
        sentencias << qMakePair(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = ? WHERE IdCierre = ?"),
                                QVariantList{total, idCierre});
    return EjecutarSentencias(db, sentencias, error);
}

bool EscribirDiferidas(QSqlDatabase db, const DiaGenerado& dia, QString* error) {
    return EjecutarSentencias(db, dia.diferidas, error);
}

bool EjecutarSentencias(QSqlDatabase db, const QList<QPair<QString, QVariantList>>& sentencias, QString* error) {
    for (const auto& [sql, valores] : sentencias) {
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < valores.size(); ++i) q.bindValue(i, valores[i]);
        if (!ok || !q.exec()) {
            if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
            return false;
        }
    }
    return true;
}

}  // namespace prueba
