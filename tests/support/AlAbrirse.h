#pragma once
// Answers the modal window of type T that opens next, as the user would,
// once it is showing.
#include <QApplication>
#include <QTimer>
#include <functional>

template <class T>
void alAbrirse(std::function<void(T&)> responder) {
    auto* intento = new QTimer;
    intento->setInterval(0);
    QObject::connect(intento, &QTimer::timeout, intento, [intento, responder] {
        auto* ventana = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible()) return;
        intento->stop();
        intento->deleteLater();
        responder(*ventana);
    });
    intento->start();
}
