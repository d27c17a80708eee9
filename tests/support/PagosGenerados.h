#pragma once
#include <QList>
#include <QMap>
#include <QSet>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "CentavosEnPesos.h"
#include "PagosEnPartes.h"

// Payments in every shape, made by a seeded generator rather than listed:
// one to three invoices in pesos or dollars, settled (in whole, or a part
// paid and the rest left or cancelled by a later receipt) by one to three
// receipts, each paid by one to three means (peso cash, dollar cash, card,
// a credit note), at rates with two and four decimals (some ending in ,50),
// the amounts chosen so that their pesos end in half a cent or just under.
// Its wide form (`amplio`) adds what a shop also meets: up to five invoices,
// amounts near ten million pesos, a dollar card beside dollar cash in one
// receipt, receipts on later days (some at a later rate than their
// invoices), credit notes in the other currency than the invoice they
// settle, and dollar lines whose pesos another stored rate of their day
// also states. What the receipt print, the balances and the reports should
// state is worked out here in integer cents, apart from the program.
namespace prueba {

// A small generator of our own: the same seed gives the same shapes on
// every standard library.
class Azar {
public:
    explicit Azar(quint64 semilla) : m_s(semilla * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    quint64 siguiente() {
        quint64 z = (m_s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // From `desde` to `hasta`, both in.
    qint64 entre(qint64 desde, qint64 hasta) { return desde + qint64(siguiente() % quint64(hasta - desde + 1)); }
    bool moneda() { return siguiente() & 1; }

private:
    quint64 m_s;
};

enum class Medio { Pesos, Dolares, Tarjeta, Nota, TarjetaDolares };

// Dollar cash and a card charged in dollars: means in the case's currency.
inline bool EnDolares(Medio m) { return m == Medio::Dolares || m == Medio::TarjetaDolares; }

// One amount a receipt applies to an invoice, in the invoice's currency;
// by the receipt's own money, or by a credit note within it.
struct AplicacionGenerada {
    int factura;
    qint64 centavos;
    bool nota;
    // A credit note in the other currency than its invoice's (a peso note
    // on a dollar invoice, a dollar note on a peso invoice), of `enSuMoneda`
    // cents of its own currency.
    bool cruzada = false;
    qint64 enSuMoneda = 0;
};

// A line of a receipt's means in pesos (dollar cash: its dollars too).
struct LineaGenerada {
    Medio medio;
    qint64 pesos;         // cents, as the ledger books the line on its own
    qint64 dolares = 0;   // US cents of a dollar line
    bool empata = false;  // its pesos are also whole dollar cents at the other stored rate of its day
};

struct ReciboGenerado {
    QList<AplicacionGenerada> aplicaciones;
    QList<LineaGenerada> lineas;
    bool enDolares = false;  // its header in dollars at its day's rate
    int dia = 0;             // days after the invoices
};

struct FacturaGenerada {
    bool dolares;
    qint64 centavos;  // in its currency
};

struct PagoGenerado {
    quint64 semilla;
    int indice;
    qint64 cotizacion;  // ten-thousandths of a peso
    QList<FacturaGenerada> facturas;
    QList<ReciboGenerado> recibos;
    bool amplio = false;
    qint64 posterior = 0;  // the rate of the later days, when it changed (ten-thousandths)
    qint64 debajo = 0;     // how far under each day's rate another rate of it was stored, if any

    qint64 cotizacionDe(int f) const { return facturas[f].dolares ? cotizacion : 10000; }
    // The dollar's rate on day `dia` (the invoices' day is 0) and on the day of receipt `r`.
    qint64 cotizacionDelDia(int dia) const { return dia > 0 && posterior ? posterior : cotizacion; }
    qint64 cotizacionRecibo(int r) const { return cotizacionDelDia(recibos[r].dia); }
    QString que() const {
        return QStringLiteral("semilla %1, caso %2 (CIERRECAJA_SEMILLA_PAGOS=%1 lo rehace)").arg(semilla).arg(indice);
    }
};

// The rates tried: two decimals, two ending in ,50, four decimals.
inline qint64 CotizacionGenerada(Azar& a) {
    switch (a.entre(0, 3)) {
        case 0: return a.entre(90000, 110000) * 100;             // 1.015,37
        case 1: return (a.entre(900, 1100) * 100 + 50) * 100;    // 1.015,50
        default: return a.entre(9000000, 11000000);              // 1.004,2247
    }
}

// Near `centavos`, an amount whose pesos at `cotizacion` end in half a cent
// (or, where none is near, a hair under it); in pesos, as it is.
inline qint64 ConMedioCentavo(Azar& a, qint64 centavos, qint64 cotizacion) {
    if (cotizacion == 10000) return centavos;
    const bool justoDebajo = a.entre(0, 3) == 0;
    for (qint64 c = centavos; c < centavos + 400; ++c) {
        const qint64 resto = (c * cotizacion) % 10000;
        if (!justoDebajo && resto == 5000) return c;
        if (justoDebajo && resto >= 4900 && resto < 5000) return c;
    }
    for (qint64 c = centavos; c < centavos + 400; ++c)
        if ((c * cotizacion) % 10000 >= 4000 && (c * cotizacion) % 10000 <= 5000) return c;
    return centavos;
}

// Pesos of each rate's sum, converted once: what a receipt applied at
// several rates, or several vouchers' amounts.
inline qint64 PorCotizacionUnaVez(const QMap<qint64, qint64>& porCotizacion) {
    qint64 t = 0;
    for (auto i = porCotizacion.cbegin(); i != porCotizacion.cend(); ++i) t += CentavosAlDiezmil(i.value(), i.key());
    return t;
}

// Whether other whole dollar cents than `dolares` come, at `otra`, to the
// pesos `dolares` make at `cotizacion`: a tie a rate chosen by the pesos
// alone cannot tell apart.
inline bool OtraCotizacionLoDice(qint64 dolares, qint64 cotizacion, qint64 otra) {
    const qint64 pesos = CentavosAlDiezmil(dolares, cotizacion);
    const qint64 cerca = (pesos * 10000 + otra / 2) / otra;
    for (qint64 d = cerca - 1; d <= cerca + 1; ++d)
        if (d > 0 && d != dolares && CentavosAlDiezmil(d, otra) == pesos) return true;
    return false;
}

// Case `indice` of `semilla`; `amplio` adds the wide form's shapes.
inline PagoGenerado GenerarPago(quint64 semilla, int indice, bool amplio = false) {
    Azar a(semilla * 1000003ULL + quint64(indice));
    PagoGenerado p{semilla, indice, CotizacionGenerada(a), {}, {}};
    p.amplio = amplio;
    const int facturas = int(a.entre(1, amplio ? 5 : 3));
    for (int f = 0; f < facturas; ++f) {
        const bool dolares = a.entre(0, 2) != 0;
        qint64 base = dolares ? a.entre(100, 250000) : a.entre(10000, 90000000);
        // Near ten million pesos.
        if (amplio && a.entre(0, 5) == 0) {
            const qint64 pesos = a.entre(990000000, 1010000000);
            base = dolares ? pesos * 10000 / p.cotizacion : pesos;
        }
        p.facturas << FacturaGenerada{dolares, ConMedioCentavo(a, base, dolares ? p.cotizacion : 10000)};
    }
    if (amplio) {
        if (a.entre(0, 2) == 0) p.posterior = p.cotizacion + a.entre(1, 3000) * 100;
        p.debajo = a.entre(1, 2000) * 100;
    }
    const int recibos = int(a.entre(1, 3));
    p.recibos.resize(recibos);
    // Receipts on the invoices' day or later, each on its predecessor's day or the next.
    if (amplio)
        for (int r = 0; r < recibos; ++r) p.recibos[r].dia = int(a.entre(0, 1)) + (r > 0 ? p.recibos[r - 1].dia : 0);
    // Each invoice paid in parts by some of the receipts, the last part
    // either paid in full (the part paid before cancelled) or left owing.
    for (int f = 0; f < facturas; ++f) {
        qint64 resta = p.facturas[f].centavos;
        if (a.entre(0, 3) == 0) resta -= a.entre(1, resta / 2 + 1);
        const int desde = int(a.entre(0, recibos - 1));
        for (int r = desde; r < recibos && resta > 0; ++r) {
            const bool ultima = r == recibos - 1 || a.moneda();
            qint64 parte = ultima ? resta : ConMedioCentavo(a, a.entre(1, resta), p.cotizacionDe(f));
            if (parte > resta) parte = resta;
            p.recibos[r].aplicaciones << AplicacionGenerada{f, parte, false};
            resta -= parte;
        }
    }
    // A receipt that came to settle nothing is not made.
    p.recibos.removeIf([](const ReciboGenerado& r) { return r.aplicaciones.isEmpty(); });
    for (ReciboGenerado& r : p.recibos) {
        const qint64 cr = p.cotizacionDelDia(r.dia);
        // One to three means, all different.
        QList<Medio> medios;
        const int cuantos = int(a.entre(1, 3));
        while (medios.size() < cuantos) {
            const Medio m = Medio(a.entre(0, amplio ? 4 : 3));
            if (!medios.contains(m)) medios << m;
        }
        // A credit note takes a part of one of its applications (the whole
        // of it when it is the only means).
        if (medios.contains(Medio::Nota)) {
            const int i = int(a.entre(0, r.aplicaciones.size() - 1));
            AplicacionGenerada& ap = r.aplicaciones[i];
            const int factura = ap.factura;
            qint64 nota = medios.size() == 1 ? ap.centavos
                                             : qMin(ap.centavos, ConMedioCentavo(a, a.entre(1, ap.centavos), p.cotizacionDe(ap.factura)));
            // In the other currency: a peso note worth the dollars it
            // settles at their invoice's rate, or whole dollar cents at the
            // day's rate worth the pesos it settles.
            bool cruzada = amplio && a.moneda();
            qint64 enSuMoneda = 0;
            if (cruzada && p.facturas[factura].dolares) {
                enSuMoneda = CentavosAlDiezmil(nota, p.cotizacion);
            } else if (cruzada) {
                enSuMoneda = nota * 10000 / cr;
                while (enSuMoneda > 0 && CentavosAlDiezmil(enSuMoneda, cr) > nota) --enSuMoneda;
                cruzada = enSuMoneda > 0;
                if (cruzada) nota = CentavosAlDiezmil(enSuMoneda, cr);
            }
            if (nota == ap.centavos) {
                ap.nota = true;
                ap.cruzada = cruzada;
                ap.enSuMoneda = enSuMoneda;
            } else {
                ap.centavos -= nota;
                r.aplicaciones << AplicacionGenerada{factura, nota, true, cruzada, enSuMoneda};
            }
            medios.removeAll(Medio::Nota);
        }
        // What the receipt's own money settles, by rate: in pesos at its
        // day's rate, split among the other means. Dollar means alone pay
        // dollar invoices only.
        QMap<qint64, qint64> propias;
        for (const AplicacionGenerada& ap : std::as_const(r.aplicaciones))
            if (!ap.nota) propias[p.cotizacionDe(ap.factura)] += ap.centavos;
        if (propias.isEmpty()) continue;
        if (medios.isEmpty()) medios << Medio::Pesos;
        const bool soloDolares = std::all_of(medios.cbegin(), medios.cend(), EnDolares);
        if (soloDolares && (propias.size() > 1 || !propias.contains(p.cotizacion))) medios << Medio::Pesos;
        // Dollar cash and a dollar card paying dollar invoices between them.
        if (amplio && propias.size() == 1 && propias.contains(p.cotizacion) && a.entre(0, 3) == 0)
            medios = {Medio::Dolares, Medio::TarjetaDolares};
        const qint64 dolaresDebidos = propias.value(p.cotizacion);
        const qint64 debe = propias.value(10000) + CentavosAlDiezmil(dolaresDebidos, cr);
        if (std::all_of(medios.cbegin(), medios.cend(), EnDolares)) {
            // The dollars owed, paid in dollars: its header in dollars or in pesos.
            r.enDolares = !amplio || a.moneda();
            if (medios.size() == 1 || dolaresDebidos < 2) {
                r.lineas << LineaGenerada{medios.first(), debe, dolaresDebidos};
                continue;
            }
            qint64 d = a.entre(1, dolaresDebidos - 1);
            bool empata = false;
            if (a.entre(0, 2) == 0)
                for (qint64 e = d; e < dolaresDebidos && e < d + 20000; ++e)
                    if (OtraCotizacionLoDice(e, cr, cr - p.debajo)) {
                        d = e;
                        empata = true;
                        break;
                    }
            r.lineas << LineaGenerada{medios[0], CentavosAlDiezmil(d, cr), d, empata};
            r.lineas << LineaGenerada{medios[1], CentavosAlDiezmil(dolaresDebidos - d, cr), dolaresDebidos - d};
            continue;
        }
        // The dollars so far are converted once, as their receipt prints
        // them; pesos pay what is left.
        qint64 pesosHechos = 0, dolaresHechos = 0;
        const auto resta = [&] { return debe - pesosHechos - CentavosAlDiezmil(dolaresHechos, cr); };
        const auto anade = [&](qint64 d) { return CentavosAlDiezmil(dolaresHechos + d, cr) - CentavosAlDiezmil(dolaresHechos, cr); };
        for (int i = 0; i < medios.size(); ++i) {
            const bool ultima = i == medios.size() - 1;
            const qint64 queda = resta();
            if (EnDolares(medios[i])) {
                // Whole dollar cents worth no more than what is left.
                const qint64 tope = queda * 10000 / cr;
                if (tope <= 0) continue;
                qint64 d = ultima ? tope : a.entre(1, tope);
                while (d > 0 && anade(d) > queda) --d;
                if (d <= 0) continue;
                bool empata = false;
                if (amplio && !ultima && p.debajo && a.entre(0, 2) == 0)
                    for (qint64 e = d; e <= tope && e < d + 20000 && anade(e) <= queda; ++e)
                        if (OtraCotizacionLoDice(e, cr, cr - p.debajo)) {
                            d = e;
                            empata = true;
                            break;
                        }
                const qint64 suma = anade(d);
                dolaresHechos += d;
                r.lineas << LineaGenerada{medios[i], CentavosAlDiezmil(d, cr), d, empata};
                if (ultima && suma != queda) {
                    // The cents dollars cannot make go in pesos.
                    r.lineas << LineaGenerada{Medio::Pesos, queda - suma};
                    pesosHechos += queda - suma;
                    break;
                }
            } else {
                const qint64 pesos = ultima ? queda : a.entre(0, queda);
                if (pesos == 0) continue;
                r.lineas << LineaGenerada{medios[i], pesos};
                pesosHechos += pesos;
            }
        }
        if (resta() > 0) r.lineas << LineaGenerada{Medio::Pesos, resta()};
    }
    return p;
}

// Where the cases go: customer, accounts, day ("2024-03-14 00:00:00"), box,
// and the first of their 8-digit numbers (8 per invoice a case may have: 24
// for the three of the plain form, 64 for the wide form's up to five).
struct LugarGenerado {
    QString cliente, pesos, dolares, tarjeta, fecha, caja;
    int primero;
    int facturasPorCaso = 3;
    QString numero(int caso, int cual) const {
        return QStringLiteral("%1").arg(primero + caso * 8 * facturasPorCaso + cual, 8, 10, QLatin1Char('0'));
    }
    QString factura(int caso, int f) const { return numero(caso, f); }
    QString recibo(int caso, int r) const { return numero(caso, facturasPorCaso + r); }
    QString nota(int caso, int r, int i) const {
        return numero(caso, 2 * facturasPorCaso + r * 2 * facturasPorCaso + i);
    }
    // Day `dia` after the invoices', as the database holds dates.
    QString fechaDel(int dia) const {
        return QDateTime::fromString(fecha, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
            .addDays(dia)
            .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
};

// The cases of one run: `cuantos` from the seed CIERRECAJA_SEMILLA_PAGOS
// names, else from `semilla`; `amplio` makes the wide form.
inline QList<PagoGenerado> PagosGenerados(quint64 semilla, int cuantos, bool amplio = false) {
    bool ok = false;
    const quint64 dada = qEnvironmentVariable("CIERRECAJA_SEMILLA_PAGOS").toULongLong(&ok);
    if (ok) semilla = dada;
    QList<PagoGenerado> r;
    for (int i = 0; i < cuantos; ++i) r << GenerarPago(semilla, i, amplio);
    return r;
}

inline QString MonedaGenerada(qint64 cotizacion) { return cotizacion == 10000 ? QStringLiteral("   1") : QStringLiteral("   2"); }

// Writes case `n` as the suite stores it, numbers 0001-x-B: each invoice on
// the first day (header in its currency, its article line, its customer
// line in pesos), each receipt on its day (header in dollars at the day's
// rate when dollar means alone pay dollar invoices, and only some of those
// in the wide form, else in pesos; its customer line and its means in
// pesos, each line booked on its own, the dollar means at the day's rate),
// each credit note on its receipt's day (header in its invoice's currency,
// or in the other one, and its customer line) and every application in the
// settled invoice's currency, printed within its receipt.
inline void EscribirPago(const std::function<void(const QString&)>& ejecutar, const LugarGenerado& l, int n,
                         const PagoGenerado& p) {
    const auto dinero = [](qint64 c) {
        return (c < 0 ? QStringLiteral("-") : QString()) + TextoDolares(c < 0 ? -c : c);
    };
    const auto cabecera = [&](const QString& tc, const QString& numero, qint64 centavos, qint64 cotizacion,
                              const QString& fecha) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, "
                                "NOMBRE, FECHA, MONEDA, COTIZACION, IMPORTE) VALUES ('%1', '0001', '%2', 'B', '0001%2B', 0, "
                                "'%3', 'PEREZ', '%4', '%5', %6, %7)")
                     .arg(tc, numero, l.cliente, fecha, MonedaGenerada(cotizacion), TextoCotizacion(cotizacion),
                          dinero(centavos)));
    };
    const auto asiento = [&](const QString& tc, const QString& numero, int secuencia, const QString& cuenta,
                             const char* lado, qint64 pesos, qint64 enMoneda, qint64 cotizacion, const QString& fecha,
                             bool tarjeta = false) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, Detalle, TJ_NroCupon, TJ_Cuotas) "
                                "VALUES ('%1', '0001', '%2', 'B', %3, '%4', '%5', %6, %7, '%8', %9, '%10', '%11', "
                                "'Pago generado', %12)")
                     .arg(tc, numero)
                     .arg(secuencia)
                     .arg(cuenta, QLatin1String(lado), dinero(pesos), dinero(enMoneda), MonedaGenerada(cotizacion),
                          TextoCotizacion(cotizacion), l.caja, fecha,
                          tarjeta ? QStringLiteral("'%1', 1").arg(numero) : QStringLiteral("NULL, NULL")));
    };
    for (int f = 0; f < p.facturas.size(); ++f) {
        const FacturaGenerada& fa = p.facturas[f];
        const qint64 cot = p.cotizacionDe(f);
        const QString numero = l.factura(n, f);
        cabecera(QStringLiteral("FC  "), numero, fa.centavos, cot, l.fecha);
        asiento(QStringLiteral("FC  "), numero, 1, l.cliente, "D", CentavosAlDiezmil(fa.centavos, cot), fa.centavos, cot,
                l.fecha);
        ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, FECHA, SECUENCIA, IDARTICULO, CANTIDAD, "
                                "CantidadUD, IMPORTE_S_IVA, DtoItem, IVARI, Anulado, CuentaProveedor) VALUES ('FC  ', "
                                "'0001%1B', '%2', 1, 'A1', -1, -1, %3, 0, 0, 0, '%4')")
                     .arg(numero, l.fecha, TextoDolares(fa.centavos), l.cliente));
    }
    for (int r = 0; r < p.recibos.size(); ++r) {
        const ReciboGenerado& re = p.recibos[r];
        const QString recibo = l.recibo(n, r), fecha = l.fechaDel(re.dia);
        const qint64 cr = p.cotizacionRecibo(r);
        qint64 pesos = 0, dolares = 0;
        for (const LineaGenerada& li : re.lineas) pesos += li.pesos, dolares += li.dolares;
        const qint64 cot = re.enDolares ? cr : 10000;
        cabecera(QStringLiteral("CB  "), recibo, re.enDolares ? dolares : pesos, cot, fecha);
        int secuencia = 0;
        if (!re.lineas.isEmpty())
            asiento(QStringLiteral("CB  "), recibo, ++secuencia, l.cliente, "H", pesos, re.enDolares ? dolares : pesos, cot,
                    fecha);
        for (const LineaGenerada& li : re.lineas) {
            const bool enDolares = EnDolares(li.medio);
            const bool tarjeta = li.medio == Medio::Tarjeta || li.medio == Medio::TarjetaDolares;
            asiento(QStringLiteral("CB  "), recibo, ++secuencia,
                    li.medio == Medio::Dolares ? l.dolares : tarjeta ? l.tarjeta : l.pesos, "D", li.pesos,
                    enDolares ? li.dolares : li.pesos, enDolares ? cr : 10000, fecha, tarjeta);
        }
        for (int i = 0; i < re.aplicaciones.size(); ++i) {
            const AplicacionGenerada& ap = re.aplicaciones[i];
            const qint64 c = p.cotizacionDe(ap.factura);
            QString tc = QStringLiteral("CB  "), numero = recibo;
            if (ap.nota) {
                tc = QStringLiteral("NC  ");
                numero = l.nota(n, r, i);
                // A crossed note: in pesos on a dollar invoice, in dollars at
                // its day's rate on a peso invoice.
                const qint64 suya = !ap.cruzada ? c : c == 10000 ? cr : 10000;
                const qint64 importe = ap.cruzada ? ap.enSuMoneda : ap.centavos;
                cabecera(tc, numero, importe, suya, fecha);
                asiento(tc, numero, 1, l.cliente, "H", CentavosAlDiezmil(ap.centavos, c), importe, suya, fecha);
            }
            const QString factura = l.factura(n, ap.factura);
            ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                    "IDCOMPLEMENTO, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                    "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) "
                                    "VALUES ('%1', '%2', '0001', '%3', 'B', '0001%3B', 0, 'FC  ', '0001', '%4', 'B', "
                                    "'0001%4B', 0, %5, 'CB  ', '0001%6B')")
                         .arg(l.cliente, tc, numero, factura, TextoDolares(ap.centavos), recibo));
        }
    }
}

// The dollar rates stored for the days of a wide case: each day's rate
// (15:30) and the other one under it (10:00).
inline void EscribirCotizaciones(const std::function<void(const QString&)>& ejecutar, const LugarGenerado& l,
                                 const PagoGenerado& p) {
    if (!p.debajo) return;
    QSet<int> dias{0};
    for (const ReciboGenerado& r : p.recibos) dias.insert(r.dia);
    for (int dia : std::as_const(dias)) {
        const QString fecha = l.fechaDel(dia).left(10);
        const qint64 cot = p.cotizacionDelDia(dia);
        ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('%1 10:00:00', %2), "
                                "('%1 15:30:00', %3)")
                     .arg(fecha, TextoCotizacion(cot - p.debajo), TextoCotizacion(cot)));
    }
}

// What is left of invoice `f` after every receipt of the case, in its currency.
inline qint64 PendienteGenerado(const PagoGenerado& p, int f) {
    qint64 t = p.facturas[f].centavos;
    for (const ReciboGenerado& r : p.recibos)
        for (const AplicacionGenerada& ap : r.aplicaciones)
            if (ap.factura == f) t -= ap.centavos;
    return t;
}

// What receipt `r`'s own money settles, by the settled invoices' rates, in
// their currencies.
inline QMap<qint64, qint64> PropiasGeneradas(const PagoGenerado& p, int r) {
    QMap<qint64, qint64> propias;
    for (const AplicacionGenerada& ap : p.recibos[r].aplicaciones)
        if (!ap.nota) propias[p.cotizacionDe(ap.factura)] += ap.centavos;
    return propias;
}

// Receipt `r`'s lines in pesos as the customer handed them in: its peso
// lines as they are, its dollar lines added in dollars and converted once
// at the day's rate.
inline qint64 LineasEnPesos(const PagoGenerado& p, int r) {
    qint64 pesos = 0, dolares = 0;
    for (const LineaGenerada& l : p.recibos[r].lineas) EnDolares(l.medio) ? dolares += l.dolares : pesos += l.pesos;
    return pesos + CentavosAlDiezmil(dolares, p.cotizacionRecibo(r));
}

// What receipt `r`'s print should state, in cents: the vouchers it settles,
// what it applied and what they still owe, each rate's sum converted once;
// its means (its lines and its credit notes) and TOTAL, what the dollars
// it took gained between their invoices' rate and its day's (0,00 at one
// rate).
struct ReciboEsperado {
    qint64 comprobantes = 0, aplicado = 0, saldo = 0, medios = 0, diferencia = 0;
};
inline ReciboEsperado EsperadoDelRecibo(const PagoGenerado& p, int r) {
    QMap<qint64, qint64> comprobantes, aplicado, saldo;
    QSet<int> vistas;
    for (const AplicacionGenerada& ap : p.recibos[r].aplicaciones) {
        const qint64 c = p.cotizacionDe(ap.factura);
        aplicado[c] += ap.centavos;
        if (vistas.contains(ap.factura)) continue;
        vistas.insert(ap.factura);
        comprobantes[c] += p.facturas[ap.factura].centavos;
        saldo[c] += PendienteGenerado(p, ap.factura);
    }
    ReciboEsperado e{PorCotizacionUnaVez(comprobantes), PorCotizacionUnaVez(aplicado), PorCotizacionUnaVez(saldo), 0};
    // The receipt's money: its lines, and its credit notes worth what they
    // add, at their rate, to what its own money settled there.
    const QMap<qint64, qint64> propias = PropiasGeneradas(p, r);
    e.medios = p.recibos[r].lineas.isEmpty() ? 0 : LineasEnPesos(p, r);
    for (auto i = aplicado.cbegin(); i != aplicado.cend(); ++i)
        e.medios += CentavosAlDiezmil(i.value(), i.key()) - CentavosAlDiezmil(propias.value(i.key()), i.key());
    const qint64 dolares = propias.value(p.cotizacion);
    e.diferencia = CentavosAlDiezmil(dolares, p.cotizacionRecibo(r)) - CentavosAlDiezmil(dolares, p.cotizacion);
    return e;
}

// Every voucher of case `n` with the customer's balance it should read in
// pesos (cents): each invoice its unpaid part converted once; each credit
// note nothing; each receipt what its own money settled less what its
// lines brought (nothing at one rate; at a later rate, the dollars' gain).
inline QList<std::pair<QString, qint64>> SaldosGenerados(const LugarGenerado& l, int n, const PagoGenerado& p) {
    QList<std::pair<QString, qint64>> s;
    for (int f = 0; f < p.facturas.size(); ++f)
        s.append({QStringLiteral("FC  |") + l.factura(n, f), CentavosAlDiezmil(PendienteGenerado(p, f), p.cotizacionDe(f))});
    for (int r = 0; r < p.recibos.size(); ++r) {
        const qint64 lineas = p.recibos[r].lineas.isEmpty() ? 0 : LineasEnPesos(p, r);
        s.append({QStringLiteral("CB  |") + l.recibo(n, r), PorCotizacionUnaVez(PropiasGeneradas(p, r)) - lineas});
        for (int i = 0; i < p.recibos[r].aplicaciones.size(); ++i)
            if (p.recibos[r].aplicaciones[i].nota) s.append({QStringLiteral("NC  |") + l.nota(n, r, i), 0});
    }
    return s;
}

}  // namespace prueba
