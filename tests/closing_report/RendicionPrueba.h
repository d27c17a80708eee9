#pragma once
// The small hand-over day of the selection, excluded-vouchers and hand-over
// report tests: box 1 on 13/12/2026.
#include <functional>

#include "InformePrueba.h"

namespace prueba {

// Two receipts (one in cash, one with a cheque of BANCO NACION and a
// retention), one handed over with closing 7 of that day, a CJA voucher
// across boxes 1 and 2, one within box 1 with a debit line, and a receipt of
// the day before still open. Closings 7 (13/12) and 8 (12/12) of box 1.
inline void CargarDiaRendicion(const std::function<void(const QString&)>& ejecutar) {
    for (const char* c : {"('1110101','EF','EFECTIVO','EF')", "('1110102','CC','CAJA CENTRAL',NULL)",
                          "('1110201','CH','CHEQUES EN CARTERA','CH')", "('1130102',NULL,'GOMEZ <JUAN>',NULL)",
                          "('2110',NULL,'RET GANANCIAS','RG')", "('1110401',NULL,'DEBITO BANCO','DB')"})
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES ") +
                 QLatin1String(c));
    EjecutarTodas(ejecutar, {"INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO'), ('   2', 'CAJA DOS')",
                             "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, NUMERO_DOCUMENTO) VALUES "
                             "('1130102', 'GOMEZ JUAN', '20-11222333-4')",
                             "INSERT INTO V_TA_BANCOS VALUES ('001', 'BANCO NACION')",
                             "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE', 'DATOS', "
                             "'KIOSCO EL SOL'), ('MEDIODEPAGOCONTADO', 'DATOS', 'EF'), "
                             "('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI')"});
    const char* hoy = "2026-12-13 00:00:00";
    const char* ayer = "2026-12-12 00:00:00";
    LineaAsiento(ejecutar, "CB  ", 1, 1, "1130102", "H", 500, "   1", hoy);
    LineaAsiento(ejecutar, "CB  ", 1, 2, "1110101", "D", 500, "   1", hoy);
    LineaAsiento(ejecutar, "CB  ", 2, 1, "1130102", "H", 300, "   1", hoy);
    LineaAsiento(ejecutar, "CB  ", 2, 2, "1110201", "D", 280, "   1", hoy, nullptr, "12345678");
    LineaAsiento(ejecutar, "CB  ", 2, 3, "2110", "D", 20, "   1", hoy);
    LineaAsiento(ejecutar, "CB  ", 3, 1, "1130102", "H", 100, "   1", hoy, "7");
    LineaAsiento(ejecutar, "CB  ", 3, 2, "1110101", "D", 100, "   1", hoy, "7");
    LineaAsiento(ejecutar, "CJA ", 1, 1, "1110101", "D", 150, "   1", hoy);
    LineaAsiento(ejecutar, "CJA ", 1, 2, "1110102", "H", 150, "   2", hoy);
    LineaAsiento(ejecutar, "CJA ", 2, 1, "1110101", "D", 40, "   1", hoy);
    LineaAsiento(ejecutar, "CJA ", 2, 2, "1110401", "D", 15, "   1", hoy);
    LineaAsiento(ejecutar, "CJA ", 2, 3, "1110102", "H", 55, "   1", hoy);
    LineaAsiento(ejecutar, "CB  ", 9, 1, "1130102", "H", 700, "   1", ayer);
    LineaAsiento(ejecutar, "CB  ", 9, 2, "1110101", "D", 700, "   1", ayer);
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET IdBanco = '001', VENCIMIENTO = '2027-01-10 00:00:00', "
                            "USUARIO_LOGEADO = 'CAJERO1' WHERE NroComprobanteBancario = '12345678'"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, ImpDescuento1) "
                            "VALUES ('CB  ', '0001', '00000002', 'X', '000100000002X', '1130102', 12.5)"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa) VALUES "
                            "(7, '   1', '2026-12-13 00:00:00'), (8, '   1', '2026-12-12 00:00:00')"));
}

}  // namespace prueba
