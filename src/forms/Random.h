// The process-wide random source: one 32-bit linear congruential generator whose every draw
// advances the one seed, reseeded from the time of day in UTC.
#pragma once
#include <cstdint>
#include <functional>

namespace zerpo {

// The generator's state, shared by every draw of the process.
extern std::uint32_t RandomSeed;

// Advances the seed, then returns the high word of seed * N (N taken as unsigned) read as signed:
// 0..N-1 for N > 0, 0 for N = 0, any value for N < 0.
std::int32_t RandomBelow(std::int32_t n);

struct UtcTimeOfDay {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The injected wall clock, so that tests and tools decide what "now" is.
using UtcClock = std::function<UtcTimeOfDay()>;

// Milliseconds since midnight for a time of day.
std::uint32_t MillisecondsOfDay(const UtcTimeOfDay& t);
UtcTimeOfDay TimeOfDayFromMilliseconds(std::uint32_t ms);

// RandomSeed := milliseconds since UTC midnight as the clock tells it.
void ReseedFromClock(const UtcClock& clock);

}  // namespace zerpo
