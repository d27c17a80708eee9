#pragma once
// The steady clock in milliseconds, the one the loopback peers stamp their
// moments with (Python's time.monotonic), so a test measures from what a
// peer did rather than from when the test happened to look.
#include <QFile>
#include <QString>
#include <chrono>

namespace prueba {

inline qint64 AhoraMonotono() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The moment a peer wrote into `archivo`; -1 while it has not.
inline qint64 MomentoAnotado(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    const qint64 ms = f.readAll().trimmed().toLongLong(&ok);
    return ok ? ms : -1;
}

}  // namespace prueba
