// Reading the test clock's minute from the environment.
#include "TestMinute.h"

#include <cstdio>
#include <cstdlib>

namespace zerpo {

std::optional<std::uint32_t> ParseTestMinute(const char* text, std::string& error) {
    error.clear();
    if (text == nullptr || *text == '\0') return kMinuteMs;
    std::uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || value > kMinuteMs) {
            value = kMinuteMs + 1;
            break;
        }
        value = value * 10 + static_cast<std::uint32_t>(*c - '0');
    }
    if (value < 1 || value > kMinuteMs) {
        error = std::string("ZERPO_TEST_MINUTE_MS=") + text + " is no whole number of milliseconds from 1 to 60000";
        return std::nullopt;
    }
    return value;
}

std::uint32_t TestMinuteFromEnvironment() {
    std::string error;
    const std::optional<std::uint32_t> minute = ParseTestMinute(std::getenv("ZERPO_TEST_MINUTE_MS"), error);
    if (minute) return *minute;
    // stdio, not iostream: the static Windows builds would carry the stream library for one line.
    std::fprintf(stderr, "zerpo: %s; the minute stays 60000 ms\n", error.c_str());
    return kMinuteMs;
}

}  // namespace zerpo
