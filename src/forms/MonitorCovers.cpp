// The covers' areas and their assignment to the cover windows there are.
#include "MonitorCovers.h"

#include <algorithm>

namespace zerpo {
namespace {

// What of `m` lies outside `scene`: up to four rectangles (the bands above and below the scene,
// then the parts left and right of it).
std::vector<TRect> Outside(const TRect& m, const TRect& scene) {
    if (!m.Intersects(scene)) return {m};
    const TRect pieces[] = {
        TRect{m.Left, m.Top, m.Right, scene.Top},
        TRect{m.Left, scene.Bottom, m.Right, m.Bottom},
        TRect{m.Left, std::max(m.Top, scene.Top), scene.Left, std::min(m.Bottom, scene.Bottom)},
        TRect{scene.Right, std::max(m.Top, scene.Top), m.Right, std::min(m.Bottom, scene.Bottom)},
    };
    std::vector<TRect> out;
    for (const TRect& p : pieces) {
        if (!p.Empty()) out.push_back(p);
    }
    return out;
}

}  // namespace

std::vector<TRect> CoverAreas(const std::vector<TRect>& monitors, const TRect& scene) {
    std::vector<TRect> areas;
    for (const TRect& m : monitors) {
        if (m.Empty()) continue;
        for (const TRect& a : Outside(m, scene)) {
            if (std::find(areas.begin(), areas.end(), a) == areas.end()) areas.push_back(a);
        }
    }
    return areas;
}

std::vector<int> AssignCovers(const std::vector<TRect>& current, const std::vector<TRect>& wanted) {
    std::vector<int> assigned(wanted.size(), -1);
    std::vector<bool> taken(current.size(), false);
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        for (std::size_t c = 0; c < current.size(); ++c) {
            if (!taken[c] && current[c] == wanted[w]) {
                assigned[w] = static_cast<int>(c);
                taken[c] = true;
                break;
            }
        }
    }
    std::size_t next = 0;
    for (int& a : assigned) {
        if (a != -1) continue;
        while (next < current.size() && taken[next]) ++next;
        if (next == current.size()) break;
        a = static_cast<int>(next);
        taken[next] = true;
    }
    return assigned;
}

}  // namespace zerpo
