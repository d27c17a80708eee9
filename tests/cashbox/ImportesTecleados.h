#pragma once
// What a cashier types into a box that takes a number, and the one number
// each text is stored as: as an amount (a money box) and as a count of
// pieces (a note count's box). An amount typed twice, commas grouping
// thousands and groups that are not of three are neither; a count has no
// decimals and no sign; a paste of 400 digits is no number the program
// reads, and a hundred thousand million is past what a money box holds.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace prueba {

struct ImporteTecleadoCaso {
    QString tecleado;
    std::optional<double> guardado;  // as an amount; nullopt: refused
    std::optional<qint64> piezas;    // as a count; nullopt: refused
    // A number the boxes read but cannot hold (refused with the limit's words).
    bool excedido = false;
};

// Four hundred digits, as a paste of a long figure.
inline QString CuatrocientasCifras() { return QStringLiteral("1234567890").repeated(40); }

inline const std::vector<ImporteTecleadoCaso>& ImportesTecleados() {
    static const std::vector<ImporteTecleadoCaso> casos = {
        {QStringLiteral("605,18605,18"), std::nullopt, std::nullopt},
        {QStringLiteral("1,500,00"), std::nullopt, std::nullopt},
        {QStringLiteral("1.5.00"), std::nullopt, std::nullopt},
        {QStringLiteral("12,3,4"), std::nullopt, std::nullopt},
        {QStringLiteral("1.500,00"), 1500, std::nullopt},
        {QStringLiteral("1500,5"), 1500.5, std::nullopt},
        {QStringLiteral("1.500"), 1500, 1500},
        {QStringLiteral("-5"), -5, std::nullopt},
        {QStringLiteral("0"), 0, 0},
        {QStringLiteral("-0"), 0, std::nullopt},
        {QStringLiteral(" 12 "), 12, 12},
        {CuatrocientasCifras() + QStringLiteral(" pesos con cincuenta centavos"), std::nullopt, std::nullopt},
        {CuatrocientasCifras(), std::nullopt, std::nullopt},
        {QStringLiteral("100.000.000.000"), std::nullopt, std::nullopt, true},
    };
    return casos;
}

}  // namespace prueba
