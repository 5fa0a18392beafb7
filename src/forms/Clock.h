// The wall clock in UTC as the scene's seed reads it, the same on every system.
#pragma once
#include <chrono>

#include "Random.h"

namespace zerpo {

// The time of day in UTC of a moment of the system clock (whose epoch is a UTC midnight).
UtcTimeOfDay UtcTimeOfDayAt(std::chrono::system_clock::time_point moment);

// The time of day in UTC now.
UtcTimeOfDay SystemUtcNow();

}  // namespace zerpo
