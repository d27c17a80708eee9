#pragma once
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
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
// What the receipt print, the balances and the reports should state is
// worked out here in integer cents, apart from the program.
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

enum class Medio { Pesos, Dolares, Tarjeta, Nota };

// One amount a receipt applies to an invoice, in the invoice's currency;
// by the receipt's own money, or by a credit note within it.
struct AplicacionGenerada {
    int factura;
    qint64 centavos;
    bool nota;
};

// A line of a receipt's means in pesos (dollar cash: its dollars too).
struct LineaGenerada {
    Medio medio;
    qint64 pesos;         // cents
    qint64 dolares = 0;   // US cents of a dollar line
};

struct ReciboGenerado {
    QList<AplicacionGenerada> aplicaciones;
    QList<LineaGenerada> lineas;
    bool enDolares = false;  // its header in dollars at the case's rate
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

    qint64 cotizacionDe(int f) const { return facturas[f].dolares ? cotizacion : 10000; }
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

// Case `indice` of `semilla`.
inline PagoGenerado GenerarPago(quint64 semilla, int indice) {
    Azar a(semilla * 1000003ULL + quint64(indice));
    PagoGenerado p{semilla, indice, CotizacionGenerada(a), {}, {}};
    const int facturas = int(a.entre(1, 3));
    for (int f = 0; f < facturas; ++f) {
        const bool dolares = a.entre(0, 2) != 0;
        const qint64 base = dolares ? a.entre(100, 250000) : a.entre(10000, 90000000);
        p.facturas << FacturaGenerada{dolares, ConMedioCentavo(a, base, dolares ? p.cotizacion : 10000)};
    }
    const int recibos = int(a.entre(1, 3));
    p.recibos.resize(recibos);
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
        // One to three means, all different.
        QList<Medio> medios;
        const int cuantos = int(a.entre(1, 3));
        while (medios.size() < cuantos) {
            const Medio m = Medio(a.entre(0, 3));
            if (!medios.contains(m)) medios << m;
        }
        // A credit note takes a part of one of its applications (the whole
        // of it when it is the only means).
        if (medios.contains(Medio::Nota)) {
            const int i = int(a.entre(0, r.aplicaciones.size() - 1));
            AplicacionGenerada& ap = r.aplicaciones[i];
            const qint64 nota = medios.size() == 1 ? ap.centavos
                                                   : qMin(ap.centavos, ConMedioCentavo(a, a.entre(1, ap.centavos), p.cotizacionDe(ap.factura)));
            if (nota == ap.centavos) ap.nota = true;
            else {
                ap.centavos -= nota;
                r.aplicaciones << AplicacionGenerada{ap.factura, nota, true};
            }
            medios.removeAll(Medio::Nota);
        }
        // What the receipt's own money settles, by rate: its pesos, split
        // among the other means. Dollar cash alone pays dollar invoices only.
        QMap<qint64, qint64> propias;
        for (const AplicacionGenerada& ap : std::as_const(r.aplicaciones))
            if (!ap.nota) propias[p.cotizacionDe(ap.factura)] += ap.centavos;
        if (propias.isEmpty()) continue;
        if (medios.isEmpty()) medios << Medio::Pesos;
        if (medios == QList<Medio>{Medio::Dolares} && (propias.size() > 1 || !propias.contains(p.cotizacion)))
            medios << Medio::Pesos;
        qint64 resta = PorCotizacionUnaVez(propias);
        if (medios == QList<Medio>{Medio::Dolares}) {
            r.enDolares = true;
            r.lineas << LineaGenerada{Medio::Dolares, resta, propias.value(p.cotizacion)};
            continue;
        }
        for (int i = 0; i < medios.size(); ++i) {
            const bool ultima = i == medios.size() - 1;
            if (medios[i] == Medio::Dolares) {
                // Whole dollar cents worth no more than what is left.
                const qint64 tope = resta * 10000 / p.cotizacion;
                if (tope <= 0) continue;
                qint64 d = ultima ? tope : a.entre(1, tope);
                while (d > 0 && CentavosAlDiezmil(d, p.cotizacion) > resta) --d;
                if (d <= 0) continue;
                const qint64 pesos = CentavosAlDiezmil(d, p.cotizacion);
                if (ultima && pesos != resta) {
                    // The cents dollars cannot make go in pesos.
                    r.lineas << LineaGenerada{Medio::Dolares, pesos, d};
                    r.lineas << LineaGenerada{Medio::Pesos, resta - pesos};
                    resta = 0;
                    break;
                }
                r.lineas << LineaGenerada{Medio::Dolares, pesos, d};
                resta -= pesos;
            } else {
                const qint64 pesos = ultima ? resta : a.entre(0, resta);
                if (pesos == 0) continue;
                r.lineas << LineaGenerada{medios[i], pesos};
                resta -= pesos;
            }
        }
        if (resta > 0) r.lineas << LineaGenerada{Medio::Pesos, resta};
    }
    return p;
}

// Where the cases go: customer, accounts, day ("2024-03-14 00:00:00"), box,
// and the first of their 8-digit numbers (24 per case).
struct LugarGenerado {
    QString cliente, pesos, dolares, tarjeta, fecha, caja;
    int primero;
    QString numero(int caso, int cual) const {
        return QStringLiteral("%1").arg(primero + caso * 24 + cual, 8, 10, QLatin1Char('0'));
    }
    QString factura(int caso, int f) const { return numero(caso, f); }
    QString recibo(int caso, int r) const { return numero(caso, 3 + r); }
    QString nota(int caso, int r, int i) const { return numero(caso, 6 + r * 6 + i); }
};

// The cases of one run: `cuantos` from the seed CIERRECAJA_SEMILLA_PAGOS
// names, else from `semilla`.
inline QList<PagoGenerado> PagosGenerados(quint64 semilla, int cuantos) {
    bool ok = false;
    const quint64 dada = qEnvironmentVariable("CIERRECAJA_SEMILLA_PAGOS").toULongLong(&ok);
    if (ok) semilla = dada;
    QList<PagoGenerado> r;
    for (int i = 0; i < cuantos; ++i) r << GenerarPago(semilla, i);
    return r;
}

inline QString MonedaGenerada(qint64 cotizacion) { return cotizacion == 10000 ? QStringLiteral("   1") : QStringLiteral("   2"); }

// Writes case `n` as the suite stores it, numbers 0001-x-B: each invoice
// (header in its currency, its article line, its customer line in pesos),
// each receipt (header in dollars when its dollar cash alone pays dollar
// invoices, else in pesos; its customer line and its means in pesos, the
// dollar cash at the case's rate), each credit note (header in its
// invoice's currency, customer line) and every application in the settled
// invoice's currency, printed within its receipt.
inline void EscribirPago(const std::function<void(const QString&)>& ejecutar, const LugarGenerado& l, int n,
                         const PagoGenerado& p) {
    const auto dinero = [](qint64 c) {
        return (c < 0 ? QStringLiteral("-") : QString()) + TextoDolares(c < 0 ? -c : c);
    };
    const auto cabecera = [&](const QString& tc, const QString& numero, qint64 centavos, qint64 cotizacion) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, "
                                "NOMBRE, FECHA, MONEDA, COTIZACION, IMPORTE) VALUES ('%1', '0001', '%2', 'B', '0001%2B', 0, "
                                "'%3', 'PEREZ', '%4', '%5', %6, %7)")
                     .arg(tc, numero, l.cliente, l.fecha, MonedaGenerada(cotizacion), TextoCotizacion(cotizacion),
                          dinero(centavos)));
    };
    const auto asiento = [&](const QString& tc, const QString& numero, int secuencia, const QString& cuenta,
                             const char* lado, qint64 pesos, qint64 enMoneda, qint64 cotizacion, bool tarjeta = false) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, Detalle, TJ_NroCupon, TJ_Cuotas) "
                                "VALUES ('%1', '0001', '%2', 'B', %3, '%4', '%5', %6, %7, '%8', %9, '%10', '%11', "
                                "'Pago generado', %12)")
                     .arg(tc, numero)
                     .arg(secuencia)
                     .arg(cuenta, QLatin1String(lado), dinero(pesos), dinero(enMoneda), MonedaGenerada(cotizacion),
                          TextoCotizacion(cotizacion), l.caja, l.fecha,
                          tarjeta ? QStringLiteral("'%1', 1").arg(numero) : QStringLiteral("NULL, NULL")));
    };
    for (int f = 0; f < p.facturas.size(); ++f) {
        const FacturaGenerada& fa = p.facturas[f];
        const qint64 cot = p.cotizacionDe(f);
        const QString numero = l.factura(n, f);
        cabecera(QStringLiteral("FC  "), numero, fa.centavos, cot);
        asiento(QStringLiteral("FC  "), numero, 1, l.cliente, "D", CentavosAlDiezmil(fa.centavos, cot), fa.centavos, cot);
        ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, FECHA, SECUENCIA, IDARTICULO, CANTIDAD, "
                                "CantidadUD, IMPORTE_S_IVA, DtoItem, IVARI, Anulado, CuentaProveedor) VALUES ('FC  ', "
                                "'0001%1B', '%2', 1, 'A1', -1, -1, %3, 0, 0, 0, '%4')")
                     .arg(numero, l.fecha, TextoDolares(fa.centavos), l.cliente));
    }
    for (int r = 0; r < p.recibos.size(); ++r) {
        const ReciboGenerado& re = p.recibos[r];
        const QString recibo = l.recibo(n, r);
        qint64 pesos = 0, dolares = 0;
        for (const LineaGenerada& li : re.lineas) pesos += li.pesos, dolares += li.dolares;
        const qint64 cot = re.enDolares ? p.cotizacion : 10000;
        cabecera(QStringLiteral("CB  "), recibo, re.enDolares ? dolares : pesos, cot);
        int secuencia = 0;
        if (!re.lineas.isEmpty())
            asiento(QStringLiteral("CB  "), recibo, ++secuencia, l.cliente, "H", pesos, re.enDolares ? dolares : pesos, cot);
        for (const LineaGenerada& li : re.lineas) {
            const bool enDolares = li.medio == Medio::Dolares;
            asiento(QStringLiteral("CB  "), recibo, ++secuencia,
                    enDolares ? l.dolares : li.medio == Medio::Tarjeta ? l.tarjeta : l.pesos, "D", li.pesos,
                    enDolares ? li.dolares : li.pesos, enDolares ? p.cotizacion : 10000, li.medio == Medio::Tarjeta);
        }
        for (int i = 0; i < re.aplicaciones.size(); ++i) {
            const AplicacionGenerada& ap = re.aplicaciones[i];
            const qint64 c = p.cotizacionDe(ap.factura);
            QString tc = QStringLiteral("CB  "), numero = recibo;
            if (ap.nota) {
                tc = QStringLiteral("NC  ");
                numero = l.nota(n, r, i);
                cabecera(tc, numero, ap.centavos, c);
                asiento(tc, numero, 1, l.cliente, "H", CentavosAlDiezmil(ap.centavos, c), ap.centavos, c);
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

// What is left of invoice `f` after every receipt of the case, in its currency.
inline qint64 PendienteGenerado(const PagoGenerado& p, int f) {
    qint64 t = p.facturas[f].centavos;
    for (const ReciboGenerado& r : p.recibos)
        for (const AplicacionGenerada& ap : r.aplicaciones)
            if (ap.factura == f) t -= ap.centavos;
    return t;
}

// What receipt `r`'s print should state, in cents: the vouchers it settles,
// what it applied and what they still owe, each rate's sum converted once;
// its means are what it applied (its own pesos and its credit notes), so
// TOTAL is 0,00.
struct ReciboEsperado {
    qint64 comprobantes = 0, aplicado = 0, saldo = 0, medios = 0;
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
    // The receipt's money: its lines' pesos, and its credit notes worth
    // what they add, at their rate, to what its own money settled there.
    QMap<qint64, qint64> propias, todas;
    for (const AplicacionGenerada& ap : p.recibos[r].aplicaciones) {
        todas[p.cotizacionDe(ap.factura)] += ap.centavos;
        if (!ap.nota) propias[p.cotizacionDe(ap.factura)] += ap.centavos;
    }
    for (const LineaGenerada& l : p.recibos[r].lineas) e.medios += l.pesos;
    for (auto i = todas.cbegin(); i != todas.cend(); ++i)
        e.medios += CentavosAlDiezmil(i.value(), i.key()) - CentavosAlDiezmil(propias.value(i.key()), i.key());
    return e;
}

// Every voucher of case `n` with the customer's balance it should read in
// pesos (cents): each invoice its unpaid part converted once; receipts and
// credit notes nothing.
inline QList<std::pair<QString, qint64>> SaldosGenerados(const LugarGenerado& l, int n, const PagoGenerado& p) {
    QList<std::pair<QString, qint64>> s;
    for (int f = 0; f < p.facturas.size(); ++f)
        s.append({QStringLiteral("FC  |") + l.factura(n, f), CentavosAlDiezmil(PendienteGenerado(p, f), p.cotizacionDe(f))});
    for (int r = 0; r < p.recibos.size(); ++r) {
        s.append({QStringLiteral("CB  |") + l.recibo(n, r), 0});
        for (int i = 0; i < p.recibos[r].aplicaciones.size(); ++i)
            if (p.recibos[r].aplicaciones[i].nota) s.append({QStringLiteral("NC  |") + l.nota(n, r, i), 0});
    }
    return s;
}

}  // namespace prueba
