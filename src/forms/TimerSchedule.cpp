// Scheduling a form's timers from the window layer's clock.
#include "TimerSchedule.h"

#include <algorithm>

namespace zerpo {

TimerSchedule::TimerSchedule(TSpriteForm& form, std::uint32_t minuteMs) : form_(form), minuteMs_(minuteMs) {}

void TimerSchedule::Start(std::uint64_t nowMs) {
    counts_.assign(form_.Timers().size(), Count{});
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        const TTimer& timer = *form_.Timers()[i];
        counts_[i] = Count{nowMs + Every(timer), timer.Interval, timer.Generation, Running(timer), 0};
    }
}

void TimerSchedule::Follow(const TTimer& timer, Count& count, std::uint64_t nowMs) {
    const bool running = Running(timer);
    if (timer.Generation != count.generation || timer.Interval != count.interval || (running && !count.enabled)) {
        count.due = nowMs + Every(timer);
    }
    count.generation = timer.Generation;
    count.interval = timer.Interval;
    count.enabled = running;
}

std::uint64_t TimerSchedule::RunDue(std::uint64_t nowMs, const ErrorReport& report) {
    // A timer the form listed after Start counts from its first look.
    while (counts_.size() < form_.Timers().size()) {
        const TTimer& timer = *form_.Timers()[counts_.size()];
        counts_.push_back(Count{nowMs + Every(timer), timer.Interval, timer.Generation, Running(timer), 0});
    }
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        TTimer& timer = *form_.Timers()[i];
        Count& count = counts_[i];
        Follow(timer, count, nowMs);
        if (!count.enabled || nowMs < count.due) continue;
        // Ticks that fell due meanwhile merge into this one: motion is counted per tick, and a
        // late tick is not made up.
        count.due += ((nowMs - count.due) / Every(timer) + 1) * Every(timer);
        ++count.calls;
        if (timer.OnTimer) GuardedCall(report, [&timer] { timer.OnTimer(&timer); });
    }
    // What the handlers changed counts from now; the next look comes when the first is due.
    std::uint64_t next = nowMs + kIdleCapMs;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        Follow(*form_.Timers()[i], counts_[i], nowMs);
        if (counts_[i].enabled) next = std::min(next, counts_[i].due);
    }
    return next;
}

bool TimerSchedule::Fire(std::size_t index, const ErrorReport& report) {
    if (index >= form_.Timers().size()) return false;
    TTimer& timer = *form_.Timers()[index];
    if (index < counts_.size()) ++counts_[index].calls;
    if (!timer.OnTimer) return true;
    return GuardedCall(report, [&timer] { timer.OnTimer(&timer); });
}

std::uint64_t TimerSchedule::Calls(std::size_t index) const { return index < counts_.size() ? counts_[index].calls : 0; }

}  // namespace zerpo
