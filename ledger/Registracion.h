#pragma once
#include <QString>
#include <QVariant>

class clsConexionBD;

// The registration type (subdiario) a voucher type is booked in, and the
// next free accounting-entry number of a month, period and registration
// type. Both read only; they work on the connection given (the main one by
// default). Errors go to the connection's database dialog.
namespace Registracion {

// The registration type of the voucher type; four blanks when it has none
// or its code is not a registration type; empty when the dialog was left.
QString ObtieneTipoRegCont(const QString& tc, clsConexionBD* conexion = nullptr);

// The next entry number (highest + 1, past the cost-centre entries' when
// that number is theirs). `bloquear` reads the maxima under a lock held to
// the end of the transaction (the saver's case). 0 when the dialog was left.
qint32 ValidaTCRegistraciones(int mesOperativo, const QVariant& periodo, const QString& tipoReg,
                              clsConexionBD* conexion = nullptr, bool bloquear = false);

// The SELECT of the highest entry number, as ValidaTCRegistraciones sends it.
QString SqlMaximoAsiento(const clsConexionBD& cn, int mesOperativo, const QVariant& periodo, const QString& tipoReg,
                         bool bloquear = false);

}  // namespace Registracion
