// The monotonic clock in milliseconds, as the loops time the form's timers: it never steps when the
// wall clock is set, and it counts on while the system sleeps no more than the loops do.
#pragma once
#include <cstdint>
#include <ctime>

namespace zerpo {

inline std::uint64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace zerpo
