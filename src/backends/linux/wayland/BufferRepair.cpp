// Bringing a buffer up to the last frame before drawing into it: see BufferRepair.h.
#include "BufferRepair.h"

namespace zerpo::wayland {

// Keeps for each buffer the rectangles that changed while another was drawn, so that a reused
// buffer is patched instead of composed whole. For each frame the caller asks Before(), copies and
// composes, then reports to Drawn(); Before() itself changes nothing. Reset() makes every buffer
// fresh again.
void BufferRepair::Reset() {
    slots_ = {};
    last_.reset();
}

BufferRepair::Step BufferRepair::Before(std::size_t buffer, bool wholeWanted, const TRect& bounds) const {
    Step step;
    step.whole = wholeWanted || slots_[buffer].fresh;
    // A buffer that holds the last frame itself lacks nothing, so `from` stays empty.
    if (step.whole || !last_ || *last_ == buffer) return step;
    step.from = last_;
    for (const TRect& r : slots_[buffer].behind) {
        const TRect c = r.Intersection(bounds);
        if (!c.Empty()) step.copy.push_back(c);
    }
    return step;
}

void BufferRepair::Drawn(std::size_t buffer, const std::vector<TRect>& changed, bool whole, const TRect& bounds) {
    slots_[buffer].fresh = false;
    slots_[buffer].behind.clear();
    for (std::size_t i = 0; i < kBuffers; ++i) {
        Slot& other = slots_[i];
        if (i == buffer || other.fresh) continue;  // a fresh one is drawn whole anyway
        if (whole) {
            // The whole area covers any older rectangles, so it replaces them.
            other.behind.assign(1, bounds);
        } else {
            // With both buffers filled, a frame changing R in buffer 0 adds R here for buffer 1,
            // whose next Before() copies it from 0.
            other.behind.insert(other.behind.end(), changed.begin(), changed.end());
        }
    }
    last_ = buffer;
}

std::vector<TRect> BufferRepair::Damage(const std::vector<TRect>& changed, bool whole, const TRect& bounds) {
    if (whole) return {bounds};
    std::vector<TRect> damage;
    for (const TRect& r : changed) {
        const TRect c = r.Intersection(bounds);
        if (!c.Empty()) damage.push_back(c);
    }
    return damage;
}

}  // namespace zerpo::wayland
