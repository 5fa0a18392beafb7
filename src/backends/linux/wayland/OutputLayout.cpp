// The Wayland show's output arithmetic.
#include "OutputLayout.h"

#include <cmath>

#include "forms/DeviceScale.h"

namespace zerpo::wayland {

// An output at the layout's origin wins even when it comes later in the list; otherwise the first
// usable one is taken. Empty when none is usable.
std::optional<std::size_t> ChooseSceneOutput(const std::vector<OutputPlace>& outputs) {
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!outputs[i].usable) continue;
        if (outputs[i].area.Left == 0 && outputs[i].area.Top == 0) return i;
        if (!first) first = i;
    }
    return first;
}

double SceneScale(double wanted, bool haveViewporter) {
    const double scale = ClampScale(wanted);
    const double whole = std::round(scale);
    // Without a viewporter only whole scales can be shown, so 1.5 becomes 2.
    return haveViewporter ? scale : whole;
}

BufferPlan PlanBuffer(std::int32_t logicalWidth, std::int32_t logicalHeight, double scale, bool haveViewporter) {
    BufferPlan plan;
    scale = SceneScale(scale, haveViewporter);
    const double whole = std::round(scale);
    plan.scale = scale;
    // A whole scale goes to the surface as its buffer scale; a fractional one needs a viewport to
    // map the buffer to the logical size.
    if (scale == whole) {
        plan.bufferScale = static_cast<std::int32_t>(whole);
    } else {
        plan.viewport = true;
    }
    // Rounded as the compositor rounds a fractionally scaled surface, so that one buffer pixel
    // lands on one screen pixel.
    plan.width = ToDevice(std::max(logicalWidth, 0), scale);
    plan.height = ToDevice(std::max(logicalHeight, 0), scale);
    return plan;
}

// Floor, not truncation, keeps points left of or above the origin negative: -0.5 at scale 1 gives
// -1, not 0.
TPoint ScenePoint(double x, double y, double sceneScale) {
    return TPoint{static_cast<std::int32_t>(std::floor(x * sceneScale)),
                  static_cast<std::int32_t>(std::floor(y * sceneScale))};
}

}  // namespace zerpo::wayland
