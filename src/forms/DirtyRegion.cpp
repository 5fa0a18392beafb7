// Keeping the marked areas disjoint.
#include "DirtyRegion.h"

namespace zerpo {

void DirtyRegion::Mark(const TRect& r) {
    TRect area = r.Intersection(bounds_);
    if (area.Empty()) return;
    for (std::size_t k = 0; k < rects_.size();) {
        if (rects_[k].Intersects(area)) {
            area = area.Union(rects_[k]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(k));
            k = 0;  // the grown area may now meet one passed over
        } else {
            ++k;
        }
    }
    rects_.push_back(area);
}

}  // namespace zerpo
