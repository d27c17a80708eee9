#pragma once
#include <QString>

#include "ErrorInfo.h"

// The system's common error dialog: shows the error, appends a line to
// CVERR.LOG in the temporary folder and returns the button pressed
// (4 retry, 5 go on, anything else leave).
int ManejaError(const ErrorInfo& error, int botones = -1, const QString& rutina = {});

// Only the CVERR.LOG line, with no dialog and no answer: steps that go on
// silently after a failure leave their trace there.
void RegistrarError(const ErrorInfo& error, const QString& rutina = {});

// The folder CVERR.LOG goes to, with its trailing separator.
QString CarpetaRegistroErrores();
