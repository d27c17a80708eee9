#pragma once
#include "ErrorInfo.h"

// What the user chose in the common error dialog for a step of the voucher
// print that failed: repeat the step, go on with the next one, or leave.
enum class RespuestaError { Repetir, Seguir, Salir };

RespuestaError PreguntaErrorDespacho(const ErrorInfo& error);
