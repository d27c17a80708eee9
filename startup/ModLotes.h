#pragma once
#include <QString>
#include <QStringList>

// The batch runner and the rows that record failed scripts (AUX_ERR) and what
// was done to a voucher (V_MV_CPTEACCIONES).

// Runs the non-blank statements of the batch as one transaction on the main
// connection: "BEGIN TRANSACTION " and the statements, each after a carriage
// return, then "COMMIT TRANSACTION", or "ROLLBACK TRANSACTION" when the
// database reported errors. On failure `huboError` is set, `errorNativo`
// holds the first error's number (0 after success), `mensajeError` the error
// lines, the script is recorded in AUX_ERR and the lines are shown (unless
// `mostrarMensaje` is false). A duplicate key with `ignorarDuplicados`, or a
// foreign key with `ignorarClaveForanea`, still rolls back and is recorded,
// but shows nothing and leaves the plain description in `mensajeError`.
// `script` receives the framed text, run or not. An all-blank batch sends
// nothing and leaves the outputs but `huboError` as they were. Inside a
// transaction the caller holds on the main connection the script joins it,
// and its failure undoes the caller's whole transaction (the AUX_ERR row
// then goes with it).
void GActualizarDatoScript(const QStringList& lote, bool& huboError, long& errorNativo, bool ignorarDuplicados = false,
                           bool ignorarClaveForanea = false, QString* script = nullptr, QString* mensajeError = nullptr,
                           bool mostrarMensaje = true);

// Adds the AUX_ERR row of a failed script. An empty `programa` is filled
// with the executable's name. Failures are passed over silently.
void RegistraErrorScript(const QString& script, QString& programa, long errorNativo, const QString& textoError);

// Adds an action row to V_MV_CPTEACCIONES: "ER" with `error`, else "A" with
// `alta`, else "M" with `modificacion`, else "B". An empty `idComplemento`
// becomes "0" (in the caller's variable too). Failures are passed over
// silently.
void RegistraAccionComprobante(const QString& tc, const QString& idComprobante, QString& idComplemento, bool alta,
                               bool modificacion, const QString& systemUser, const QString& cuenta, bool error);
