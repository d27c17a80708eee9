#pragma once
#include "Dialogos.h"

// A step of a routine under the retry / go on / leave convention of the
// error dialogs (ManejaError, MensajeErrorBD): 4 retries the step, 5 goes on
// with the next one, anything else leaves the routine.
enum class Paso { Hecho, Seguir, Salir };

// Runs `paso` (true when it worked); when it fails, `preguntar` shows the
// error and answers: retry repeats the step, ignore goes on with the next
// one, anything else leaves the routine.
template <class F, class P>
Paso EjecutarPaso(F&& paso, P&& preguntar) {
    for (;;) {
        if (paso()) return Paso::Hecho;
        const int respuesta = preguntar();
        if (respuesta == vb::vbRetry) continue;
        return respuesta == vb::vbIgnore ? Paso::Seguir : Paso::Salir;
    }
}
