#pragma once
#include <QString>

#include "Dialogos.h"
#include "ErrorInfo.h"
#include "PasoReintentable.h"
#include "clsConexionBD.h"

// What the cash-box routines share when they talk to the database: the
// literals they paste into SQL, and (from components/) the retry / go on /
// leave loop around a step that can fail.
namespace ComunCaja {

// A text as a quoted literal (apostrophes doubled).
QString Texto(const clsConexionBD& cn, const QString& valor);
// An amount as a numeric literal (point decimal).
QString Numero(const clsConexionBD& cn, double valor);

// The connection's first error; a generic reading error of `origen` when the
// connection recorded none.
ErrorInfo PrimerError(const clsConexionBD& cn, const QString& origen);

// The database's complaint about the last write, as the cash-box windows
// show it: the first error's description in a plain box.
void MostrarErrorBD(const clsConexionBD& cn);
// Runs a write; a failure is shown as above.
bool Ejecutar(clsConexionBD& cn, const QString& sql);

// The same for a statement that failed inside the transaction `tx` is in.
// When the connection gave that transaction up as undone for a reason of
// its own that names the complaint (its state could not be read after the
// error: "... se la dio por deshecha"), that reason is said, so the cashier
// learns that nothing of the work stayed; otherwise the complaint alone.
QString TextoErrorBD(const QString& queja, const clsConexionBD::Transaccion& tx);
void MostrarErrorBD(const clsConexionBD& cn, const clsConexionBD::Transaccion& tx);
bool Ejecutar(clsConexionBD& cn, const QString& sql, const clsConexionBD::Transaccion& tx);

// The balance of each account (Saldo, CUENTA) over the collection lines of
// V_COBRANZASPORUSUARIO that meet `condiciones` (the text after WHERE),
// summed over currencies and rates, as "SELECT ... FROM (...) AS C"; the
// caller ends it with its own WHERE and "GROUP BY CUENTA".
QString SqlSaldosPorCuenta(const QString& condiciones);

// The largest amount a box takes (float, note count, cash movement), either
// sign. Amounts are doubles: below 2^39 (549.755.813.888) each holds every
// ten-thousandth, below 2^45 every cent of a sum. Eleven digits keep the
// sums a box's closing makes of such amounts (the balance of float,
// collections, incomes, expenses and transfers; a count's total) exact,
// where the money columns' own limit (922.337.203.685.477,58) already
// loses cents.
inline constexpr double kImporteMaximo = 99999999999.99;
// The message that refuses an amount beyond it.
QString TextoImporteExcedido();
// True when the amount is within the bound (either sign).
bool ImporteAdmitido(double importe);

// How long a save a person started (the float, a note count) waits for
// another desk's write lock before it says the lock's message, in
// milliseconds: 2 000 unless a test shortens it.
int EsperaBloqueoMs();
void EstablecerEsperaBloqueo(int milisegundos);

// The step helper lives in components/ (PasoReintentable.h).
using ::EjecutarPaso;
using ::Paso;

}  // namespace ComunCaja
