#pragma once
#include <QHash>
#include <QVariant>
#include <bit>
#include <limits>

// A number's result worked out once per value, told apart by its bits (so
// -0 keeps its own); anything but a number is worked out each time. Past
// `maximo` values the new ones are worked out each time too, so a day of all
// different amounts keeps a bounded memo.
template <typename T, typename F>
T UnaVezPorValor(QHash<quint64, T>& hechos, const QVariant& valor, F calcular,
                 qsizetype maximo = std::numeric_limits<qsizetype>::max()) {
    if (valor.typeId() != QMetaType::Double || valor.isNull()) return calcular();
    const quint64 bits = std::bit_cast<quint64>(valor.toDouble());
    if (const auto it = hechos.constFind(bits); it != hechos.constEnd()) return *it;
    T resultado = calcular();
    if (hechos.size() < maximo) hechos.insert(bits, resultado);
    return resultado;
}
