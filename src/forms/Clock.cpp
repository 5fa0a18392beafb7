// The UTC clock on <chrono>.
#include "Clock.h"

#include <cstdint>

namespace zerpo {

UtcTimeOfDay UtcTimeOfDayAt(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    constexpr std::int64_t kDayMs = 86'400'000;
    const std::int64_t ms = duration_cast<milliseconds>(moment.time_since_epoch()).count();
    // Moments before the epoch count back from the midnight after them.
    const std::int64_t ofDay = ((ms % kDayMs) + kDayMs) % kDayMs;
    return TimeOfDayFromMilliseconds(static_cast<std::uint32_t>(ofDay));
}

UtcTimeOfDay SystemUtcNow() { return UtcTimeOfDayAt(std::chrono::system_clock::now()); }

}  // namespace zerpo
