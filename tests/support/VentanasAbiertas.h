#pragma once
// Every modal window that opens while the object lives is noted by its class
// and closed at once, so a command that should open none is seen doing it
// and a test never stops under one.
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

namespace prueba {

class VentanasAbiertas {
public:
    VentanasAbiertas() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                abiertas << QString::fromLatin1(d->metaObject()->className());
                d->reject();
            }
        });
        m_timer.start();
    }
    VentanasAbiertas(const VentanasAbiertas&) = delete;
    VentanasAbiertas& operator=(const VentanasAbiertas&) = delete;

    QStringList abiertas;

private:
    QTimer m_timer;
};

}  // namespace prueba
