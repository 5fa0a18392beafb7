// The areas of a scene marked for repainting since the last frame, kept as a few disjoint
// rectangles clipped to the scene.
#pragma once
#include <vector>

#include "Geometry.h"

namespace zerpo {

class DirtyRegion {
public:
    void SetBounds(const TRect& bounds) { bounds_ = bounds; }

    // Clips to the bounds and merges with every rectangle it meets, so the list stays disjoint
    // and nothing is composed twice.
    void Mark(const TRect& r);
    void MarkAll() { Mark(bounds_); }

    bool Empty() const { return rects_.empty(); }
    const std::vector<TRect>& Rects() const { return rects_; }
    void Clear() { rects_.clear(); }

private:
    TRect bounds_;
    std::vector<TRect> rects_;
};

}  // namespace zerpo
