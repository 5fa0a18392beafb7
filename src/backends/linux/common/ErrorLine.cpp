// One-line error reports for standard error.
#include "ErrorLine.h"

#include <algorithm>
#include <cstdio>

namespace zerpo {

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

std::string ErrorLine(const std::string& program, const std::string& text) { return program + ": " + OneLine(text); }

std::string HandlerErrorLine(const std::string& program, const Exception& e) {
    return ErrorLine(program, HandlerErrorText(e));
}

std::string UncaughtErrorLine(const std::string& program, const Exception& e) {
    // The class is the program's own business: the user gets what went wrong.
    return ErrorLine(program, e.Message());
}

void PrintErrorLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace zerpo
