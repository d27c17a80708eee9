#pragma once
#include <QString>
#include <array>

// The level of a chart-of-accounts code by its length, shared by both page
// writers: the level's background colour and the code lengths of the next and
// the previous level. The first level matches its exact length only.
struct NivelCuenta {
    QString color;
    qint16 proxima = 0;
    qint16 anterior = 0;
};
NivelCuenta NivelDeCuenta(int largo, const std::array<qint16, 6>& fin);
// Reloads the level ends from the settings first.
NivelCuenta NivelDeCuenta(const QString& cuenta);
