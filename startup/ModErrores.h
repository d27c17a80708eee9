#pragma once
#include <QString>

#include "ErrorInfo.h"

// The system's common error dialog: shows the error, appends a line to
// CVERR.LOG in the temporary folder and returns the button pressed
// (4 retry, 5 go on, anything else leave).
int ManejaError(const ErrorInfo& error, int botones = -1, const QString& rutina = {});

// Appends a line "time Rutina: - rutina Mensaje mensaje" to CVERR.LOG
// without showing anything. False when the log cannot be written.
bool RegistraEnCvErr(const QString& rutina, const QString& mensaje);

// The folder CVERR.LOG goes to, with its trailing separator.
QString CarpetaRegistroErrores();
