// Which pointer motions are the user's: see MotionFilter.h.
#include "MotionFilter.h"

namespace zerpo {

void MotionFilter::Settle(std::uint64_t nowMs) {
    settleStart_ = nowMs;
    lastSeen_ = nowMs;
}

void MotionFilter::Appeared(std::uint64_t nowMs, std::optional<TPoint> pointer) {
    Settle(nowMs);
    if (pointer) resting_ = pointer;
}

void MotionFilter::ScreensChanged(std::uint64_t nowMs) { Settle(nowMs); }

bool MotionFilter::Accept(TPoint at, std::uint64_t nowMs) {
    if (settleStart_) {
        // Times from two sources may be a little out of step: an earlier time is within the burst.
        const bool quiet = nowMs > lastSeen_ && nowMs - lastSeen_ > kQuietMs;
        const bool late = nowMs > *settleStart_ && nowMs - *settleStart_ > kLongestMs;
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
