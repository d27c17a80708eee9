#pragma once
#include <QSet>
#include <QString>
#include <optional>

class clsConexionBD;

// A receipt's header amounts that its ledger lines define: the total (the
// header account's line), the discount (ImpDescuento1, the collections'
// discount account) and the retentions (RETIVA, RETIBR, RETGAN_IMPORTE, the
// collections' retention accounts). The report's collection detail reads
// the header and the current-account section the lines, so an amount moved
// between lines must reach the header in the same transaction.
namespace CabeceraRecibo {

struct Cuentas {
    QString descuento, retIva, retIb, retGan;
};

// The collections' discount and retention accounts (TA_CUENTASIVA, the
// discount falling back on CuentaDesCuentosOtorgados). Read before the
// save's transaction; empty with `motivo` when the read failed.
std::optional<Cuentas> LeerCuentas(clsConexionBD& cn, QString& motivo);

// Collections and card or pro-forma collections.
bool EsRecibo(const QString& tc);

struct Comprobante {
    QString tc, sucursal, numero, letra;
};

// The voucher's key as a condition on a table's TC, SUCURSAL, NUMERO and
// LETRA (no WHERE).
QString Condicion(const clsConexionBD& cn, const Comprobante& c);

// Inside the caller's transaction, after the lines were written: each header
// column whose account is among `cambiadas` (the accounts of the lines that
// changed) takes the sum of that account's lines as stored now, in the
// header's currency. A text says why it could not (the caller undoes).
std::optional<QString> Actualizar(clsConexionBD& cn, const Cuentas& cuentas, const Comprobante& c,
                                  const QSet<QString>& cambiadas);

}  // namespace CabeceraRecibo
