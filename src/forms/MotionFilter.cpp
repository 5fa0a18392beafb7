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
    if (promptAppearing_) {
        Settle(nowMs, kPromptMs, kPromptMs);
    } else {
        Settle(nowMs, kQuietMs, kLongestMs);
    }
    if (pointer) resting_ = pointer;
}

void MotionFilter::ScreensChanged(std::uint64_t nowMs) {
    Settle(nowMs, kQuietMs, kLongestMs);
    // What was held came with the change; the pointer rests where it put it.
    if (!held_.empty()) resting_ = held_.back().at;
    held_.clear();
}

void MotionFilter::Monitors(const std::vector<TRect>& monitors, std::uint64_t nowMs) {
    if (!monitors_.empty() && monitors != monitors_) ScreensChanged(nowMs);
    monitors_ = monitors;
}

namespace {

// The system puts a pointer left on no monitor at the nearest point of the nearest monitor: a
// move straight out of another monitor onto the edge of this one.
bool CouldBeRescue(TPoint from, TPoint to, const std::vector<TRect>& monitors) {
    for (const TRect& m : monitors) {
        if (m.Empty() || !m.Contains(to.X, to.Y)) continue;
        if (m.Contains(from.X, from.Y)) return false;
        const TPoint nearest{std::clamp(from.X, m.Left, m.Right - 1), std::clamp(from.Y, m.Top, m.Bottom - 1)};
        return nearest == to;
    }
    return false;
}

}  // namespace

MotionFilter::Verdict MotionFilter::Offer(TPoint at, std::uint64_t nowMs, std::function<void()> deliver) {
    const std::optional<TPoint> from = last_;
    last_ = at;
    if (!Accept(at, nowMs)) return Verdict::System;
    if (held_.empty()) {
        if (!from || !CouldBeRescue(*from, at, monitors_)) return Verdict::User;
        holdStart_ = nowMs;
    } else if (held_.back().at == at) {
        return Verdict::System;  // told again where it went
    }
    held_.push_back(Held{at, std::move(deliver)});
    return Verdict::Held;
}

void MotionFilter::Release(std::uint64_t nowMs) {
    if (held_.empty() || nowMs < holdStart_ + kHoldMs) return;
    std::vector<Held> due;
    due.swap(held_);
    for (Held& h : due) h.deliver();
}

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
