// Where a show on several monitors puts its covers: a plain window over every monitor that the
// scene does not fill, kept in step with the monitors as they come, go and move.
#pragma once
#include <cstddef>
#include <vector>

#include "Geometry.h"

namespace zerpo {

// The areas to cover, in screen coordinates and in the monitors' order: every monitor, less what
// of it the scene's window already fills (a monitor reaching into the scene's area gets a cover
// for each part outside it, so that no cover hides the scene). Monitors showing the same area
// (mirrored) share one cover; a monitor wholly inside the scene's area and an empty one get none.
std::vector<TRect> CoverAreas(const std::vector<TRect>& monitors, const TRect& scene);

// Which of the covers there are (`current`, by area) goes to each wanted area: its index, or -1
// for a new cover. A cover already over a wanted area stays there; the others are moved onto the
// rest in turn; covers left over are to go.
std::vector<int> AssignCovers(const std::vector<TRect>& current, const std::vector<TRect>& wanted);

}  // namespace zerpo
