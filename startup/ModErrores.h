#pragma once
#include <QString>

#include "ErrorInfo.h"

// The system's common error dialog: shows the error, appends a line to
// CVERR.LOG in the temporary folder and returns the button pressed
// (4 retry, 5 go on, anything else leave).
int ManejaError(const ErrorInfo& error, int botones = -1, const QString& rutina = {});

// The folder CVERR.LOG goes to, with its trailing separator.
QString CarpetaRegistroErrores();
