#pragma once
// A varied day of box 1 (13/12/2026), written row by row: two rates of the
// dollar, a dollar invoice and receipts in dollar cash, a partial credit
// note refunded in cash, a sale settled by two receipts, withdrawals in pesos
// and in dollars, a transfer to box 2 and a receipt with a discount whose
// header is in step with its lines. The figures every section must agree on
// are in `DiaVariado` below.
#include <QString>
#include <functional>

namespace prueba {

struct DiaVariado {
    static constexpr const char* kFecha = "2026-12-13 00:00:00";
    static constexpr double kDolarManana = 1015.50;
    static constexpr double kDolarTarde = 1022.75;
    static constexpr int kIdCierre = 9;
    static constexpr double kFondo = 1000;
    // Cash (1110101) counted: 13 x 1000 + 39 x 20; dollars: 5 x 50.
    static constexpr double kEfectivoContado = 13780;
    static constexpr double kDolaresContados = 250;
};

// Writes the day with `ejecutar` (one statement each); without
// `retiroEnDolares` the USD 50 withdrawal is left for the test to make.
inline void CargarDiaVariado(const std::function<void(const QString&)>& ejecutar, bool retiroEnDolares = true) {
    const QString hoy = QString::fromLatin1(DiaVariado::kFecha);
    const QString ayer = QStringLiteral("2026-12-12 00:00:00");
    for (const char* c : {"('1110101','EF','EFECTIVO','EF')", "('1110104','US','EFECTIVO DOLARES','EF')",
                          "('1110301','VI','TARJETA VISA','TJ')", "('1130101','CF','CONSUMIDOR FINAL',NULL)",
                          "('1130102',NULL,'GOMEZ JUAN',NULL)", "('1130103',NULL,'IMPORTADORA DEL SUR',NULL)",
                          "('4110101',NULL,'VENTAS',NULL)", "('5110101',NULL,'GASTOS DE CAJA',NULL)",
                          "('5120101',NULL,'DESCUENTOS OTORGADOS',NULL)"})
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES ") +
                 QLatin1String(c));
    ejecutar(QStringLiteral("INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO'), ('   2', 'CAJA DOS')"));
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MEDIODEPAGOCONTADO', 'DATOS', "
                            "'EF'), ('CUENTADESCUENTOSOTORGADOS', 'DATOS', '5120101'), ('BIST_CUENTAEGRESO', 'DATOS', "
                            "'5110101')"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_COMANDACAB (FECHA, CERRADA) VALUES ('%1', NULL)").arg(hoy));

    // A header in its currency at its rate.
    auto cabecera = [&](const char* tc, const char* numero, const char* letra, const char* cuenta, const QString& fecha,
                        const char* hora, int moneda, double cotizacion, double importe, double descuento = 0,
                        const char* origen = nullptr) {
        const QString id = QStringLiteral("0001") + QLatin1String(numero) + QLatin1String(letra);
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, "
                                "FechaHora_Grabacion, Usuario, ANULADA, MONEDA, COTIZACION, IMPORTE, IMPORTE_S_IVA, "
                                "ImpDescuento1, TcOrigen, ComprobanteOrigen) VALUES ('%1', '0001', '%2', '%3', '%4', '%5', "
                                "(SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '%5'), '%6', '%7 %8', 'CAJERO1', 0, "
                                "'   %9', %10, %11, %11, %12, %13, %14)")
                     .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(letra), id, QLatin1String(cuenta),
                          fecha, fecha.left(10), QLatin1String(hora))
                     .arg(moneda)
                     .arg(cotizacion)
                     .arg(importe)
                     .arg(descuento)
                     .arg(origen ? QStringLiteral("'TK  '") : QStringLiteral("NULL"),
                          origen ? QStringLiteral("'%1'").arg(QLatin1String(origen)) : QStringLiteral("NULL")));
    };
    // A ledger line in pesos; a sale's first line is in the VAT sales book.
    auto linea = [&](const char* tc, const char* numero, const char* letra, int secuencia, const char* cuenta,
                     const char* dh, double importe, const char* caja = "   1", int moneda = 1, double cotizacion = 1,
                     bool libro = false, const QString& fecha = QString(), double cabImporte = 0) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, USUARIO_LOGEADO, Detalle, "
                                "LIVA_TIPO, LIVA_TOTAL, LIVA_ImpIVA, LIVA_ImpIVA2, LIVA_ImpIVA3, LIVA_ImpIVA4) VALUES "
                                "('%1', '0001', '%2', '%3', %4, '%5', '%6', %7, %8, '   %9', %10, '%11', '%12', 'CAJERO1', "
                                "'%13', %14)")
                     .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(letra))
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(dh))
                     .arg(importe)
                     .arg(cabImporte == 0 ? importe : cabImporte)
                     .arg(moneda)
                     .arg(cotizacion)
                     .arg(QLatin1String(caja), fecha.isEmpty() ? hoy : fecha,
                          tc[0] == 'C' && tc[1] == 'C' ? QStringLiteral("Movimiento de caja") : QString(),
                          libro ? QStringLiteral("'V', %1, 0, 0, 0, 0").arg(importe)
                                : QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL")));
    };
    auto aplicacion = [&](const char* tc, const char* numero, const char* letra, const char* cuenta,
                          const char* tcOrigen, const char* numeroOrigen, const char* letraOrigen, double importe) {
        ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                "IDCOMPLEMENTO, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES ('%1', '%2', '0001', '%3', "
                                "'%4', '0001%3%4', 0, '%5', '0001', '%6', '%7', '0001%6%7', 0, %8)")
                     .arg(QLatin1String(cuenta), QLatin1String(tc), QLatin1String(numero), QLatin1String(letra),
                          QLatin1String(tcOrigen), QLatin1String(numeroOrigen), QLatin1String(letraOrigen))
                     .arg(importe));
    };
    // The article line of a sale (out of stock) or a credit note (back in),
    // priced in the voucher's currency.
    auto articulo = [&](const char* tc, const char* numero, const char* letra, double cantidad, double precio) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, SECUENCIA, IDARTICULO, "
                                "CANTIDAD, IMPORTE_S_IVA, DtoItem, IVARI, ArtMoneda, ArtCotizacion, Anulado) VALUES "
                                "('%1', '0001%2%3', 0, '%4', 1, 'ART1', %5, %6, 0, 0, '   1', 1, 0)")
                     .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(letra), hoy)
                     .arg(cantidad)
                     .arg(precio));
    };

    // Yesterday: an invoice on account that two receipts of today collect.
    cabecera("FC  ", "00000001", "A", "1130102", ayer, "17:00:00", 1, 1, 300000);
    linea("FC  ", "00000001", "A", 1, "1130102", "D", 300000, "   1", 1, 1, true, ayer);
    linea("FC  ", "00000001", "A", 2, "4110101", "H", 300000, "   1", 1, 1, false, ayer);

    // A dollar receipt of the morning's rate: USD 200 on yesterday's invoice.
    const double cb5 = 200 * DiaVariado::kDolarManana;
    cabecera("CB  ", "00000005", "X", "1130102", hoy, "09:30:00", 2, DiaVariado::kDolarManana, 200);
    linea("CB  ", "00000005", "X", 1, "1130102", "H", cb5, "   1", 2, DiaVariado::kDolarManana, false, {}, 200);
    linea("CB  ", "00000005", "X", 2, "1110104", "D", cb5, "   1", 2, DiaVariado::kDolarManana, false, {}, 200);
    aplicacion("CB  ", "00000005", "X", "1130102", "FC  ", "00000001", "A", cb5);

    // A peso ticket of the final consumer, and a peso receipt that settles
    // part of one into `cuenta` (cash or card).
    auto ticket = [&](const char* numero, const char* hora, double importe) {
        cabecera("TK  ", numero, "B", "1130101", hoy, hora, 1, 1, importe);
        linea("TK  ", numero, "B", 1, "1130101", "D", importe, "   1", 1, 1, true);
        linea("TK  ", numero, "B", 2, "4110101", "H", importe);
        articulo("TK  ", numero, "B", -1, importe);
    };
    auto cobroTicket = [&](const char* numero, const char* hora, double importe, const char* cuenta,
                           const char* numeroTicket) {
        cabecera("CBCT", numero, "X", "1130101", hoy, hora, 1, 1, importe);
        linea("CBCT", numero, "X", 1, "1130101", "H", importe);
        linea("CBCT", numero, "X", 2, cuenta, "D", importe);
        aplicacion("CBCT", numero, "X", "1130101", "TK  ", numeroTicket, "B", importe);
    };

    // A cash ticket, partly refunded in cash by a credit note.
    ticket("00000001", "10:15:00", 10000);
    cobroTicket("00000001", "10:15:00", 10000, "1110101", "00000001");

    // A ticket settled by two receipts: cash and card.
    ticket("00000002", "11:40:00", 8294.66);
    cobroTicket("00000002", "11:40:00", 4000, "1110101", "00000002");
    cobroTicket("00000003", "11:41:00", 4294.66, "1110301", "00000002");

    // A dollar invoice of USD 100 at the afternoon's rate, paid in dollars.
    const double fc2 = 100 * DiaVariado::kDolarTarde;
    cabecera("FC  ", "00000002", "B", "1130103", hoy, "12:05:00", 2, DiaVariado::kDolarTarde, 100);
    linea("FC  ", "00000002", "B", 1, "1130103", "D", fc2, "   1", 2, DiaVariado::kDolarTarde, true, {}, 100);
    linea("FC  ", "00000002", "B", 2, "4110101", "H", fc2, "   1", 2, DiaVariado::kDolarTarde, false, {}, 100);
    articulo("FC  ", "00000002", "B", -1, 100);
    cabecera("CB  ", "00000004", "X", "1130103", hoy, "12:10:00", 2, DiaVariado::kDolarTarde, 100);
    linea("CB  ", "00000004", "X", 1, "1130103", "H", fc2, "   1", 2, DiaVariado::kDolarTarde, false, {}, 100);
    linea("CB  ", "00000004", "X", 2, "1110104", "D", fc2, "   1", 2, DiaVariado::kDolarTarde, false, {}, 100);
    aplicacion("CB  ", "00000004", "X", "1130103", "FC  ", "00000002", "B", fc2);

    // A withdrawal in pesos, one of USD 50 stored at the day's rate, and
    // 5 000 of cash taken to box 2.
    linea("CC  ", "00000001", "X", 1, "1110101", "H", 3000);
    linea("CC  ", "00000001", "X", 2, "5110101", "D", 3000);
    if (retiroEnDolares) {
        const double retiroDolares = 50 * DiaVariado::kDolarTarde;
        linea("CC  ", "00000002", "X", 1, "1110104", "H", retiroDolares, "   1", 2, DiaVariado::kDolarTarde);
        linea("CC  ", "00000002", "X", 2, "5110101", "D", retiroDolares, "   1", 2, DiaVariado::kDolarTarde);
    }
    linea("CC  ", "00000003", "X", 1, "1110101", "H", 5000);
    linea("CC  ", "00000003", "X", 2, "1110101", "D", 5000, "   2");

    // The credit note: 2 500 of the first ticket back in cash.
    cabecera("NC  ", "00000001", "B", "1130101", hoy, "15:00:00", 1, 1, 2500, 0, "000100000001B");
    linea("NC  ", "00000001", "B", 1, "1130101", "H", 2500, "   1", 1, 1, true);
    linea("NC  ", "00000001", "B", 2, "4110101", "D", 2500);
    linea("NC  ", "00000001", "B", 3, "1130101", "D", 2500);
    linea("NC  ", "00000001", "B", 4, "1110101", "H", 2500);
    articulo("NC  ", "00000001", "B", 1, 2500);
    aplicacion("NC  ", "00000001", "B", "1130101", "TK  ", "00000001", "B", 2500);

    // A receipt of 10 000 on yesterday's invoice: 9 280 in cash and 720 of
    // discount, its header's discount the same.
    cabecera("CB  ", "00000006", "X", "1130102", hoy, "16:00:00", 1, 1, 10000, 720);
    linea("CB  ", "00000006", "X", 1, "1130102", "H", 10000);
    linea("CB  ", "00000006", "X", 2, "1110101", "D", 9280);
    linea("CB  ", "00000006", "X", 3, "5120101", "D", 720);
    aplicacion("CB  ", "00000006", "X", "1130102", "FC  ", "00000001", "A", 10000);

    // Box 1's record of the day, with the notes counted.
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, "
                            "TotalEfectivoInformado) VALUES (%1, '   1', '%2', %3, %4)")
                 .arg(DiaVariado::kIdCierre)
                 .arg(hoy)
                 .arg(DiaVariado::kFondo)
                 .arg(DiaVariado::kEfectivoContado));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                            "(%1, '1110101', 1000, 13), (%1, '1110101', 20, 39), (%1, '1110104', 50, 5)")
                 .arg(DiaVariado::kIdCierre));
}

}  // namespace prueba
