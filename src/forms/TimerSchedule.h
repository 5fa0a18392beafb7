// The form's timers on a clock the window layer feeds: which fall due when, and their handlers
// called through the guarded call. A layer without message timers of its own asks RunDue after
// every wait and sleeps until the time it answers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "HandlerGuard.h"
#include "SpriteForm.h"
#include "TestMinute.h"

namespace zerpo {

class TimerSchedule {
public:
    static constexpr std::uint64_t kIdleCapMs = 1000;  // wake at least this often when idle
    // minuteMs: the test clock's minute, at which a timer of a minute runs (see TestMinute.h).
    explicit TimerSchedule(TSpriteForm& form, std::uint32_t minuteMs = kMinuteMs);
    void Start(std::uint64_t nowMs);   // every enabled timer counts from now
    // Calls each timer that has fallen due at nowMs once (late ticks merge) through GuardedCall,
    // follows changes of Interval/Enabled/Generation; returns the time (ms, same clock) to call again,
    // at most nowMs + kIdleCapMs.
    std::uint64_t RunDue(std::uint64_t nowMs, const ErrorReport& report);

    // Calls the handler of the index-th timer at once, as its falling due would, without touching
    // its count (a test driving the form). False when it raised an error or there is no such timer.
    bool Fire(std::size_t index, const ErrorReport& report);
    // How often the index-th timer's handler has been called by this schedule.
    std::uint64_t Calls(std::size_t index) const;

private:
    struct Count {
        std::uint64_t due = 0;
        std::uint32_t interval = 0, generation = 0;
        bool enabled = false;
        std::uint64_t calls = 0;
    };
    // Takes in new settings of the timer: a new interval or generation, or being switched on,
    // restarts its count from now.
    void Follow(const TTimer& timer, Count& count, std::uint64_t nowMs);
    static bool Running(const TTimer& timer) { return timer.Enabled && timer.Interval != 0; }
    std::uint32_t Every(const TTimer& timer) const { return RunInterval(timer.Interval, minuteMs_); }

    TSpriteForm& form_;
    std::uint32_t minuteMs_;
    std::vector<Count> counts_;
};

}  // namespace zerpo
