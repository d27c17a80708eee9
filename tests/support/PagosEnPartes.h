#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "CentavosEnPesos.h"

// A dollar invoice settled in one, two or three parts (cash receipts, credit
// notes, cash and credit notes in one receipt), at a rate with two or four
// decimals, each part chosen so that its pesos end in half a cent (or, at
// four decimals, a hair under it): the rows the receipt print, the balances
// and the report are checked against, with what they should state worked
// out in integer cents apart from the program.
namespace prueba {

struct ParteDePago {
    bool nota;        // a credit note applied within the receipt; else the receipt's own cash
    qint64 centavos;  // US cents
    int recibo;       // which receipt of the case prints it (0, 1, 2)
};

struct CasoEnPartes {
    const char* que;
    qint64 cotizacion;  // ten-thousandths of a peso
    QList<ParteDePago> partes;
    qint64 pendiente = 0;  // US cents of the invoice left unpaid
};

// The table: each rate × one, two and three parts × receipts, credit notes,
// and cash with credit notes in one receipt; then a sale paid in part.
inline const QList<CasoEnPartes>& CasosEnPartes() {
    static const QList<CasoEnPartes> casos = {
        {"1.015,50, un recibo", 10155000, {{false, 12103, 0}}},
        {"1.015,50, una nota", 10155000, {{true, 12103, 0}}},
        {"1.015,50, dos recibos", 10155000, {{false, 48031, 0}, {false, 42545, 1}}},
        {"1.015,50, dos notas", 10155000, {{true, 48031, 0}, {true, 42545, 0}}},
        {"1.015,50, efectivo y nota", 10155000, {{false, 48031, 0}, {true, 42545, 0}}},
        {"1.015,50, tres recibos", 10155000, {{false, 48031, 0}, {false, 42545, 1}, {false, 12103, 2}}},
        {"1.015,50, tres notas", 10155000, {{true, 48031, 0}, {true, 42545, 0}, {true, 12103, 0}}},
        {"1.015,50, efectivo y dos notas", 10155000, {{false, 48031, 0}, {true, 42545, 0}, {true, 12103, 0}}},
        {"1.004,2247, un recibo", 10042247, {{false, 65178, 0}}},
        {"1.004,2247, una nota", 10042247, {{true, 65178, 0}}},
        {"1.004,2247, dos recibos", 10042247, {{false, 5000, 0}, {false, 15000, 1}}},
        {"1.004,2247, dos notas", 10042247, {{true, 5000, 0}, {true, 15000, 0}}},
        {"1.004,2247, efectivo y nota", 10042247, {{false, 5000, 0}, {true, 15000, 0}}},
        {"1.004,2247, tres recibos", 10042247, {{false, 5000, 0}, {false, 15000, 1}, {false, 65178, 2}}},
        {"1.004,2247, tres notas", 10042247, {{true, 5000, 0}, {true, 15000, 0}, {true, 65178, 0}}},
        {"1.004,2247, efectivo y dos notas", 10042247, {{false, 5000, 0}, {true, 15000, 0}, {true, 65178, 0}}},
        {"1.015,50, efectivo y nota, en parte", 10155000, {{false, 48031, 0}, {true, 42545, 0}}, 12103},
        {"1.004,2247, dos recibos, en parte", 10042247, {{false, 5000, 0}, {false, 15000, 1}}, 65178},
    };
    return casos;
}

// Pesos as the suite books a foreign amount, rate in ten-thousandths: whole
// cents, halves up, from the integer product.
inline qint64 CentavosAlDiezmil(qint64 centavos, qint64 diezmilesimos) {
    const qint64 p = centavos * diezmilesimos;
    return p < 0 ? -((-p + 5000) / 10000) : (p + 5000) / 10000;
}

// The rate as the database holds it, "1004.2247".
inline QString TextoCotizacion(qint64 diezmilesimos) {
    return QString::number(diezmilesimos / 10000) + QLatin1Char('.') +
           QStringLiteral("%1").arg(diezmilesimos % 10000, 4, 10, QLatin1Char('0'));
}

inline QString TextoDolares(qint64 centavos) {
    return QString::number(centavos / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// The case's invoice in US cents.
inline qint64 FacturaEnPartes(const CasoEnPartes& c) {
    qint64 t = c.pendiente;
    for (const ParteDePago& p : c.partes) t += p.centavos;
    return t;
}

// The receipts the case prints (1 to 3).
inline int RecibosEnPartes(const CasoEnPartes& c) {
    int n = 0;
    for (const ParteDePago& p : c.partes) n = qMax(n, p.recibo + 1);
    return n;
}

// What receipt `r` applied, in US cents.
inline qint64 AplicadoPorRecibo(const CasoEnPartes& c, int r) {
    qint64 t = 0;
    for (const ParteDePago& p : c.partes)
        if (p.recibo == r) t += p.centavos;
    return t;
}

// Where the case's vouchers go: 8-digit numbers from `primero` on, sales of
// customer `cliente` on `fecha` ("2024-03-14 00:00:00") for box `caja`,
// dollars paid into `dolares`.
struct LugarEnPartes {
    QString cliente, dolares, fecha, caja;
    int primero;
};

// The number of the case's invoice, its receipt `r` and its part `i`'s credit note.
inline QString NumeroEnPartes(const LugarEnPartes& l, int caso, int cual) {
    return QStringLiteral("%1").arg(l.primero + caso * 10 + cual, 8, 10, QLatin1Char('0'));
}
inline QString NumeroFactura(const LugarEnPartes& l, int caso) { return NumeroEnPartes(l, caso, 0); }
inline QString NumeroRecibo(const LugarEnPartes& l, int caso, int r) { return NumeroEnPartes(l, caso, 1 + r); }
inline QString NumeroNota(const LugarEnPartes& l, int caso, int i) { return NumeroEnPartes(l, caso, 5 + i); }

// Writes case `n` as the suite stores it: the invoice (header in dollars, its
// one article line, its customer line in pesos), each receipt (header in
// dollars of its cash, its customer and cash lines in pesos), each credit
// note (header and customer line), and an application per part in the
// invoice's currency, printed within its receipt. Numbers are 0001-x-B.
inline void EscribirEnPartes(const std::function<void(const QString&)>& ejecutar, const LugarEnPartes& l, int n,
                             const CasoEnPartes& c) {
    const QString cot = TextoCotizacion(c.cotizacion);
    const auto pesos = [&](qint64 centavos) { return TextoDolares(CentavosAlDiezmil(centavos, c.cotizacion)); };
    const auto cabecera = [&](const QString& tc, const QString& numero, qint64 centavos) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, "
                                "NOMBRE, FECHA, MONEDA, COTIZACION, IMPORTE) VALUES ('%1', '0001', '%2', 'B', '0001%2B', 0, "
                                "'%3', 'PEREZ', '%4', '   2', %5, %6)")
                     .arg(tc, numero, l.cliente, l.fecha, cot, TextoDolares(centavos)));
    };
    const auto asiento = [&](const QString& tc, const QString& numero, int secuencia, const QString& cuenta,
                             const char* lado, qint64 centavos) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, Detalle) VALUES ('%1', '0001', "
                                "'%2', 'B', %3, '%4', '%5', %6, %7, '   2', %8, '%9', '%10', 'En partes')")
                     .arg(tc, numero)
                     .arg(secuencia)
                     .arg(cuenta, QLatin1String(lado), pesos(centavos), TextoDolares(centavos), cot, l.caja, l.fecha));
    };
    const QString factura = NumeroFactura(l, n);
    const qint64 total = FacturaEnPartes(c);
    cabecera(QStringLiteral("FC  "), factura, total);
    asiento(QStringLiteral("FC  "), factura, 1, l.cliente, "D", total);
    ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, FECHA, SECUENCIA, IDARTICULO, CANTIDAD, CantidadUD, "
                            "IMPORTE_S_IVA, DtoItem, IVARI, Anulado, CuentaProveedor) VALUES ('FC  ', '0001%1B', '%2', 1, "
                            "'A1', -1, -1, %3, 0, 0, 0, '%4')")
                 .arg(factura, l.fecha, TextoDolares(total), l.cliente));
    for (int r = 0; r < RecibosEnPartes(c); ++r) {
        qint64 efectivo = 0;
        for (const ParteDePago& p : c.partes)
            if (p.recibo == r && !p.nota) efectivo += p.centavos;
        const QString recibo = NumeroRecibo(l, n, r);
        cabecera(QStringLiteral("CB  "), recibo, efectivo);
        if (efectivo == 0) continue;
        asiento(QStringLiteral("CB  "), recibo, 1, l.cliente, "H", efectivo);
        asiento(QStringLiteral("CB  "), recibo, 2, l.dolares, "D", efectivo);
    }
    for (int i = 0; i < c.partes.size(); ++i) {
        const ParteDePago& p = c.partes[i];
        const QString tc = p.nota ? QStringLiteral("NC  ") : QStringLiteral("CB  ");
        const QString numero = p.nota ? NumeroNota(l, n, i) : NumeroRecibo(l, n, p.recibo);
        if (p.nota) {
            cabecera(tc, numero, p.centavos);
            asiento(tc, numero, 1, l.cliente, "H", p.centavos);
        }
        ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                "IDCOMPLEMENTO, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) "
                                "VALUES ('%1', '%2', '0001', '%3', 'B', '0001%3B', 0, 'FC  ', '0001', '%4', 'B', "
                                "'0001%4B', 0, %5, 'CB  ', '0001%6B')")
                     .arg(l.cliente, tc, numero, factura, TextoDolares(p.centavos), NumeroRecibo(l, n, p.recibo)));
    }
}

// Every voucher of case `n` with the customer's balance it should read in
// VE_CPTES_SALDOS, in cents: the invoice its unpaid dollars converted once,
// every receipt and credit note nothing.
inline QList<std::pair<QString, qint64>> SaldosEnPartes(const LugarEnPartes& l, int n, const CasoEnPartes& c) {
    QList<std::pair<QString, qint64>> r{{QStringLiteral("FC  |") + NumeroFactura(l, n), CentavosAlDiezmil(c.pendiente, c.cotizacion)}};
    for (int i = 0; i < RecibosEnPartes(c); ++i) r.append({QStringLiteral("CB  |") + NumeroRecibo(l, n, i), 0});
    for (int i = 0; i < c.partes.size(); ++i)
        if (c.partes[i].nota) r.append({QStringLiteral("NC  |") + NumeroNota(l, n, i), 0});
    return r;
}

}  // namespace prueba
