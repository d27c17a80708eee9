#pragma once
// Clocks a timed test reads instead of the wall clock around a call, which
// also counts whatever else a busy machine was doing meanwhile.
#include <QFile>
#include <QString>
#include <chrono>
#include <ctime>

namespace prueba {

// The steady clock in milliseconds, the one the loopback peers stamp their
// moments with (Python's time.monotonic) and the transfers theirs, so a test
// measures from what a peer or the program did rather than from when the
// test happened to look.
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

// The CPU time this process has used, in milliseconds: what a computation
// costs, which other processes on the machine do not stretch.
inline qint64 TiempoCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace prueba
