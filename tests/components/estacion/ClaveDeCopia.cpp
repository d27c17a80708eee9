// A copy of the program as far as its staging key goes: prints the key of
// its run and stays until its input ends.
#include <iostream>
#include <string>

#include "clsEstacion.h"

int main() {
    std::cout << clsEstacion::ClavePrograma().toStdString() << std::endl;
    for (std::string linea; std::getline(std::cin, linea);) {}
    return 0;
}
