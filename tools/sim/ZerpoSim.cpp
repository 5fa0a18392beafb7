// zerpo-sim: reads scene commands from standard input and prints what `dump` asks for.
#include <iostream>
#include <string>

#include "SimCommands.h"

int main() {
    zerpo::SimSession session;
    std::string line;
    long number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        try {
            session.Run(line, std::cout);
        } catch (const zerpo::SimInputError& e) {
            std::cerr << "zerpo-sim: line " << number << ": " << e.what() << '\n';
            return 2;
        }
    }
    return 0;
}
