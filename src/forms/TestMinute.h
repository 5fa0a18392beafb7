// The test clock's minute: ZERPO_TEST_MINUTE_MS makes the scene's minute timer (the dash chooser)
// fall due sooner, so that a test of a dash need not wait a real minute. Unset, nothing changes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zerpo {

constexpr std::uint32_t kMinuteMs = 60000;

// The minute's length the variable's text asks for: a whole number of milliseconds from 1 to
// 60000. Null or empty asks for none (the real minute); anything else is an error (nullopt), and
// `error` says why.
std::optional<std::uint32_t> ParseTestMinute(const char* text, std::string& error);

// The minute the window layers time the form's timers by: ZERPO_TEST_MINUTE_MS's, or the real one;
// a bad value is named once on standard error and leaves the real minute.
std::uint32_t TestMinuteFromEnvironment();

// The interval a timer runs at: a timer of a minute runs at the test clock's minute, any other as set.
constexpr std::uint32_t RunInterval(std::uint32_t interval, std::uint32_t minuteMs) {
    return interval == kMinuteMs ? minuteMs : interval;
}

}  // namespace zerpo
