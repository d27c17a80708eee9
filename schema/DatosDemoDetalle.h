#pragma once
#include <QDate>

class clsConexionBD;

// A month of business for the benchmarks of the monthly detail: the vouchers
// of one generated day copied onto every other day of its month, each copy
// with its own numbers and recording times, so a month of a busy shop (2 000
// vouchers a day over the boxes) takes seconds to make instead of thirty runs
// of the day generator.
namespace DatosDemoDetalle {

// Copies every voucher dated `dia` (headers, ledger lines, applications and
// article lines) onto each other day of its month. A copy keeps its voucher's
// type, branch and letter; its number grows by the day of the month times
// 100 000, so the day's numbers must stay below that. Applications and
// credit notes that name a voucher of `dia` name that voucher's copy;
// those that name an earlier voucher (the previous day's current-account
// sales) keep it. Runs inside the caller's transaction when one is open;
// false with the reason in the connection's error list.
bool CopiarMes(clsConexionBD& conexion, const QDate& dia);

}  // namespace DatosDemoDetalle
