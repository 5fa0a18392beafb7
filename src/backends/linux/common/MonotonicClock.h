// The monotonic clock in milliseconds, by which the native Wayland show times the form's timers (the
// X11 show has SDL's ticks): it never steps when the wall clock is set, and it stands still while
// the system is suspended, so a resume does not fire a suspend's worth of timers at once.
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
