// What the Wayland show decides from the outputs the compositor announces, kept free of the
// protocol so that it can be tested without a compositor: which output shows the scene, how big its
// buffers are at a scale, and where a point over the scene lies in its device pixels.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/Geometry.h"

namespace zerpo::wayland {

// An output as the layout places it, in logical (compositor) pixels.
struct OutputPlace {
    TRect area;
    bool usable = true;  // false once its surface was taken away (the output is going)
};

// The output for the scene: the usable one at the layout's origin (0,0), else the first usable one
// announced; none when none is usable.
std::optional<std::size_t> ChooseSceneOutput(const std::vector<OutputPlace>& outputs);

// How a surface of a logical size is drawn at a scale: the buffer's device size and whether the
// compositor learns the scale from the buffer (an integer scale) or from a viewport that maps the
// buffer onto the surface (any other scale).
struct BufferPlan {
    std::int32_t width = 0, height = 0;  // device pixels
    double scale = 1.0;                  // device pixels to a logical one, as the scene draws
    std::int32_t bufferScale = 1;        // for set_buffer_scale; 1 when a viewport maps the buffer
    bool viewport = false;
};

// The scale the scene draws at when `wanted` is asked for: clamped to the scene's range, and
// rounded to a whole one where no viewporter can map a buffer of another scale onto its surface.
double SceneScale(double wanted, bool haveViewporter);

// `scale` is clamped to the scene's range. A scale that is not a whole number needs a viewporter;
// without one it is rounded to the nearest whole one.
BufferPlan PlanBuffer(std::int32_t logicalWidth, std::int32_t logicalHeight, double scale, bool haveViewporter);

// The scale a compositor's fractional-scale event names (in 120ths).
inline double FractionalScale(std::uint32_t preferred120) { return static_cast<double>(preferred120) / 120.0; }

// A point over the scene's surface (logical) in its device pixels.
TPoint ScenePoint(double x, double y, double sceneScale);

}  // namespace zerpo::wayland
