#pragma once
#include <QDate>
#include <QString>
#include <optional>

class clsConexionBD;

// The currency a cash account holds and the rate a movement on it takes.
// The chart keeps no currency per account: the suite's receipts write a
// foreign-currency account's lines in that currency (MONEDA above 1, its
// rate in COTIZACION, IMPORTE in pesos), so the account's currency is the
// one its latest foreign line carries, and pesos when it has none.
namespace MonedaCuenta {

struct Moneda {
    QString codigo = QStringLiteral("   1");  // as MONEDA stores it
    QString descripcion;                       // TA_MONEDAS; the code when it has none
    double cotizacion = 1;                     // pesos per unit; 1 for pesos
    bool Extranjera() const;
};

struct Lectura {
    std::optional<Moneda> moneda;  // empty: refused, `motivo` says why
    QString motivo;
};

// The account's currency and, for a foreign one, the last rate entered on
// `dia` (TA_COTIZACION, the entry with the highest ID of the day). A failed
// read or a day without a rate is refused with the cashier's words.
Lectura DeCuenta(clsConexionBD& cn, const QString& cuenta, const QDate& dia);

// Only the currency, without its rate (the window's caption).
Lectura SinCotizacion(clsConexionBD& cn, const QString& cuenta);

}  // namespace MonedaCuenta
