// Which pointer motions are the user's: see MotionFilter.h.
#include "MotionFilter.h"

#include <algorithm>

namespace zerpo {

void MotionFilter::Settle(std::uint64_t nowMs, std::uint64_t quietMs, std::uint64_t longestMs) {
    // A burst already settling keeps the longer of the two limits.
    if (settleStart_) {
        quietMs = std::max(quietMs, quietMs_);
        longestMs = std::max(longestMs, longestMs_);
    }
    settleStart_ = nowMs;
    lastSeen_ = nowMs;
    quietMs_ = quietMs;
    longestMs_ = longestMs;
}

void MotionFilter::Appeared(std::uint64_t nowMs, std::optional<TPoint> pointer) {
    if (pointer) resting_ = pointer;
    if (!promptAppearing_) {
        Settle(nowMs, kQuietMs, kLongestMs);
    } else if (!resting_) {
        // Where the pointer rests is not known: the report that comes at once is taken for it.
        // Known, the place alone tells the report, however late a busy program reads it, from a
        // user's movement that came as soon.
        Settle(nowMs, kPromptMs, kPromptMs);
    }
}

void MotionFilter::ScreensChanged(std::uint64_t nowMs) { Settle(nowMs, kQuietMs, kLongestMs); }

bool MotionFilter::Accept(TPoint at, std::uint64_t nowMs) {
    if (settleStart_) {
        // Times from two sources may be a little out of step: an earlier time is within the burst.
        const bool quiet = nowMs > lastSeen_ && nowMs - lastSeen_ > quietMs_;
        const bool late = nowMs > *settleStart_ && nowMs - *settleStart_ > longestMs_;
        if (!quiet && !late) {
            if (nowMs > lastSeen_) lastSeen_ = nowMs;
            resting_ = at;
            return false;
        }
        settleStart_.reset();
    }
    if (resting_) {
        if (resting_->X == at.X && resting_->Y == at.Y) return false;
        resting_.reset();
    }
    return true;
}

}  // namespace zerpo
