// The start-up trace: see StartTrace.h.
#include "StartTrace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zerpo {
namespace {

// Prints timed phases to standard error if the environment asks for it. The variable is read once
// per process; unset, empty or exactly "0" means off.
bool Enabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("ZERPO_TRACE_START");
        return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }();
    return enabled;
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void TraceStart(const char* phase) {
    if (!Enabled()) return;
    // Taken before now, so the first phase shows an offset near zero.
    static const double first = NowMs();
    const double now = NowMs();
    std::fprintf(stderr, "zerpo start: %.1f +%.1f %s\n", now, now - first, phase);
}

void TraceFirstFrame() {
    if (!Enabled()) return;
    static std::atomic<bool> traced{false};
    // exchange returns the former value, so just one of several racing threads prints.
    if (!traced.exchange(true)) TraceStart("first frame sent");
}

}  // namespace zerpo
