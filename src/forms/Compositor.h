// Composes a form's frame straight into the buffer the window layer presents: the background
// colour, then every sprite back to front, clipped, all in device pixels. Only the areas marked
// since the last frame are recomposed, and those are what the window layer presents.
#pragma once
#include <vector>

#include "FrameBuffer.h"
#include "Forms.h"
#include "Geometry.h"

namespace zerpo {

class SpriteLayer;

// Recomposes the marked areas, or the whole target when `whole` (a new buffer, or one whose content
// was lost), clears the marks and returns the rectangles written.
std::vector<TRect> ComposeMarked(SpriteLayer& layer, TColor background, const FrameBuffer& target, bool whole);

// The first frame of a window that already shows `background` everywhere (a window just mapped,
// whose background the window system paints): composes only the sprites' device boxes, clears the
// marks and returns the rectangles written. The rest of the target is neither written nor to be
// presented, so that a new buffer's memory is touched only where a sprite is.
std::vector<TRect> ComposeSpritesOverBackground(SpriteLayer& layer, TColor background, const FrameBuffer& target);

// Composes one area from scratch, clipped to the target.
void ComposeArea(const SpriteLayer& layer, TColor background, const FrameBuffer& target, const TRect& area);

}  // namespace zerpo
