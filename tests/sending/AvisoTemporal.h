#pragma once
// The timed notice of the send window's tests: read once it shows, then let
// its wait run out on the manual clock.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <memory>

#include "FrmMsgBox.h"
#include "ProgramadorEsperas.h"

namespace prueba {

// Watches for the next timed notice: keeps its text and its wait in
// milliseconds, then advances the clock by that wait so that it closes.
// Call before the code that shows it.
inline void ObservarAvisoTemporal(ProgramadorEsperasManual& reloj, QString& texto, qint64& espera) {
    auto observar = std::make_shared<std::function<void()>>();
    *observar = [&reloj, &texto, &espera, observar] {
        // The styling pass lets events run while the notice loads: wait for its modal show.
        auto* m = qobject_cast<FrmMsgBox*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible() || !m->Esperando()) {
            QTimer::singleShot(0, *observar);
            return;
        }
        texto = m->LblMensaje->text();
        espera = reloj.duracion(reloj.ultimoId());
        reloj.Avanzar(espera);
        // The watcher holds itself; it lets go once it has run, outside its own call.
        QTimer::singleShot(0, [observar] { *observar = nullptr; });
    };
    QTimer::singleShot(0, *observar);
}

}  // namespace prueba
