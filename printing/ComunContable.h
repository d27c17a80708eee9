#pragma once
#include <QString>
#include <QVariant>

#include "ErrorInfo.h"
#include "PasoReintentable.h"

class clsConexionBD;
class clsRecordset;

// What the numbering and accounting routines share: reads under the
// connection's database dialog and the number forms of voucher keys.
namespace ComunContable {

// The connection's first error; a generic one naming `rutina` when none was
// recorded.
ErrorInfo PrimerError(const clsConexionBD& cn, const QString& rutina);

// Opens a read-only set; a failure goes to the connection's database dialog
// (MensajeErrorBD with the routine's name): retry reads again, ignore goes
// on with an empty set, anything else leaves.
Paso Abrir(clsConexionBD& cn, const QString& sql, clsRecordset& rs, const QString& rutina,
           int cursor = 0, int bloqueo = 1);

// A database value read as a number (NULL and text that is no number: 0).
double Numero(const QVariant& valor);
// A whole number with leading zeros: Ceros(3, 4) = "0003".
QString Ceros(double numero, int ancho);
// A number as text, without decimals when whole ("1235", "12.5").
QString TextoNumero(double numero);

}  // namespace ComunContable
