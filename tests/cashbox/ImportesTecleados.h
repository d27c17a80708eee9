#pragma once
// What a cashier types into a money box, and the one amount each text is
// stored as: an amount typed twice, commas grouping thousands and groups
// that are not of three are no amount (refused, nothing stored).
#include <optional>

namespace prueba {

struct ImporteTecleadoCaso {
    const char* tecleado;
    std::optional<double> guardado;  // nullopt: refused
};

inline constexpr ImporteTecleadoCaso kImportesTecleados[] = {
    {"605,18605,18", std::nullopt}, {"1,500,00", std::nullopt}, {"1.5.00", std::nullopt},
    {"12,3,4", std::nullopt},       {"1.500,00", 1500},         {"1500,5", 1500.5},
    {"1.500", 1500},                {"-0", 0},                  {" 12 ", 12},
};

}  // namespace prueba
