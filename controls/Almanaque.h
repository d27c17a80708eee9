#pragma once
#include <QColor>
#include <QList>
#include <QString>

// The month grid of the lookup calendar: 42 day cells, six weeks from
// Sunday; cells outside the month show "." and are disabled.
struct CeldaAlmanaque {
    QString caption;
    bool habilitada = false;
    QColor color;  // black outside the month, red on weekends, blue on weekdays
};
inline constexpr int kCeldasAlmanaque = 42;

QList<CeldaAlmanaque> CeldasAlmanaque(int mes, int anio);
// "Enero" .. "Diciembre" for 1..12, empty otherwise.
QString NombreMes(int numero);
// 1..12 for a month name (any case, untrimmed), 0 otherwise.
int Nromes(const QString& nombre);
int CantidadDeDiasDelmes(int mes, int anio);
