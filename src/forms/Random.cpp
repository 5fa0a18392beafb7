// The process-wide linear congruential generator.
#include "Random.h"

namespace zerpo {

// Each draw steps one shared seed and scales it to the asked range, so equal seeds followed by
// equal calls give equal results.
std::uint32_t RandomSeed = 0;

std::int32_t RandomBelow(std::int32_t n) {
    RandomSeed = RandomSeed * 134775813u + 1u;  // unsigned: wraps mod 2^32 by definition
    // Widened to 64 bits to keep the high word: from seed 0, the second draw with n = 100 gives 3.
    const std::uint64_t product = std::uint64_t{RandomSeed} * static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

std::uint32_t MillisecondsOfDay(const UtcTimeOfDay& t) {
    return static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond);
}

UtcTimeOfDay TimeOfDayFromMilliseconds(std::uint32_t ms) {
    // Drops whole days so that hour stays within 0..23: 90,000,000 becomes 01:00.
    ms %= 86'400'000u;
    UtcTimeOfDay t;
    t.millisecond = static_cast<int>(ms % 1000);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.minute = static_cast<int>(ms / 60'000 % 60);
    t.hour = static_cast<int>(ms / 3'600'000);
    return t;
}

void ReseedFromClock(const UtcClock& clock) { RandomSeed = MillisecondsOfDay(clock()); }

}  // namespace zerpo
