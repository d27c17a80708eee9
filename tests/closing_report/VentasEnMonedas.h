#pragma once
// Sales and receipts of 14/03/2024 on box 1 written row by row as the
// suite's programs store them, in pesos or in dollars, for the tests of
// what the report's daily and monthly detail make of a voucher in another
// currency: the ledger in pesos, a header and an application in the
// voucher's own currency.
#include <QByteArray>
#include <QString>
#include <utility>

#include "InformePrueba.h"

namespace prueba {

class VentasEnMonedas : public InformeBase {
protected:
    // `cuentas`: the test's accounts, as MA_CUENTAS rows "('1130101',
    // 'CLIENTE', NULL), ..." (CODIGO, DESCRIPCION, MedioDePago).
    explicit VentasEnMonedas(QString cuentas) : m_cuentas(std::move(cuentas)) {}

    // One category and one article (A1), and the test's accounts.
    void SetUp() override {
        InformeBase::SetUp();
        ejecutar(QStringLiteral("INSERT INTO V_TA_RUBROS (IDRubro, DESCRIPCION) VALUES ('   1', 'ALMACEN')"));
        ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES "
                                "('A1', 'YERBA', '   1')"));
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ") + m_cuentas);
    }

    // A voucher header of customer 1130101 for `importe` in its currency:
    // pesos at `cotizacion` 1, dollars at any other.
    void cabecera(const char* tc, const QString& numero, double importe, double cotizacion) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, "
                                "IMPORTE, MONEDA, COTIZACION, NOMBRE) VALUES ('%1', '0001', '%2', 'B', '0001%2B', "
                                "'1130101', '2024-03-14 00:00:00', %3, '%4', %5, 'PEREZ')")
                     .arg(QLatin1String(tc), numero)
                     .arg(importe, 0, 'f', 2)
                     .arg(moneda(cotizacion))
                     .arg(cotizacion));
    }
    // A ledger line of box 1 for `pesos`, noted in the currency of
    // `cotizacion` as cabecera's.
    void asiento(const char* tc, const QString& numero, int secuencia, const char* cuenta, const char* lado, double pesos,
                 double cotizacion = 1) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('%1', '0001', '%2', 'B', %3, '%4', "
                                "'%5', %6, '%7', %8, '   1', '2024-03-14 00:00:00')")
                     .arg(QLatin1String(tc), numero)
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(lado))
                     .arg(pesos, 0, 'f', 2)
                     .arg(moneda(cotizacion))
                     .arg(cotizacion));
    }
    // The invoice's one line: article A1 for `sinIva` in its currency, VAT
    // `iva` %.
    void articulo(const QString& factura, double sinIva, double iva) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, FECHA, SECUENCIA, IDARTICULO, CANTIDAD, "
                                "CantidadUD, IMPORTE_S_IVA, DtoItem, IVARI, Anulado, CuentaProveedor) VALUES ('FC  ', "
                                "'0001%1B', '2024-03-14 00:00:00', 1, 'A1', -1, -1, %2, 0, %3, 0, '1130101')")
                     .arg(factura)
                     .arg(sinIva, 0, 'f', 2)
                     .arg(iva));
    }
    // The receipt applies `importe` of the invoice, in the invoice's currency.
    void aplicar(const QString& recibo, const QString& factura, double importe) {
        ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES ('1130101', 'CB  ', '0001', "
                                "'%1', 'B', 'FC  ', '0001', '%2', 'B', %3)")
                     .arg(recibo, factura)
                     .arg(importe, 0, 'f', 2));
    }

    // Box 1's page of the day with the details asked for.
    QString pagina(bool diario, bool mensual) {
        abrirPrincipal();
        EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
        if (diario) e.Opciones.chkDetalleDiario = 1;
        if (mensual) e.Opciones.ChkDetalleMensual = 1;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        gConexion().Cerrar();
        return leer(e.ArchTemp);
    }

private:
    static QString moneda(double cotizacion) { return cotizacion == 1 ? QStringLiteral("   1") : QStringLiteral("   2"); }

    QString m_cuentas;
};

}  // namespace prueba
