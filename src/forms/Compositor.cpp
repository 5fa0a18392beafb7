// Composition of the marked areas: fill, then each sprite's opaque runs copied row by row.
#include "Compositor.h"

#include <algorithm>
#include <cstring>

#include "SpriteLayer.h"

namespace zerpo {

// Both entry functions choose rectangles, empty the layer's marks and pass each rectangle to
// ComposeArea, which fills it with the background and lays the sprites' opaque runs over it. The
// rectangles they return are the ones to present. Because ComposeArea starts from the fill, an
// area's earlier content never matters.
std::vector<TRect> ComposeMarked(SpriteLayer& layer, TColor background, const FrameBuffer& target, bool whole) {
    std::vector<TRect> rects;
    if (whole) {
        rects.push_back(TRect{0, 0, target.width, target.height});
    } else {
        rects = layer.Dirty().Rects();
    }
    layer.Dirty().Clear();
    for (const TRect& r : rects) ComposeArea(layer, background, target, r);
    return rects;
}

std::vector<TRect> ComposeSpritesOverBackground(SpriteLayer& layer, TColor background, const FrameBuffer& target) {
    // A local region joins overlapping boxes, so columns 0..10 and 5..15 on the same rows are
    // composed once as 0..15. Its bounds must be set before the first Mark, which clips to them.
    DirtyRegion boxes;
    boxes.SetBounds(TRect{0, 0, target.width, target.height});
    for (const auto& sprite : layer.Sprites()) boxes.Mark(sprite->DeviceBox());
    layer.Dirty().Clear();
    for (const TRect& r : boxes.Rects()) ComposeArea(layer, background, target, r);
    return boxes.Rects();
}

void ComposeArea(const SpriteLayer& layer, TColor background, const FrameBuffer& target, const TRect& requested) {
    // Rows are written without further checks, so this clip is what keeps every write inside the
    // buffer.
    const TRect area = requested.Intersection(TRect{0, 0, target.width, target.height});
    if (area.Empty()) return;
    const auto span = static_cast<std::size_t>(area.Width());
    const std::uint32_t fill = PixelOf(background, layer.Layout());
    for (std::int32_t y = area.Top; y < area.Bottom; ++y) std::fill_n(target.Row(y) + area.Left, span, fill);
    for (const auto& sprite : layer.Sprites()) {
        const TRect box = sprite->DeviceBox();
        const TRect clip = box.Intersection(area);
        if (clip.Empty()) continue;
        const SpriteBitmap& bitmap = sprite->Bitmap();
        for (std::int32_t y = clip.Top; y < clip.Bottom; ++y) {
            const std::int32_t sy = y - box.Top;
            const std::uint32_t* src = bitmap.Row(sy);
            std::uint32_t* dst = target.Row(y);
            for (const SpriteBitmap::Run* run = bitmap.RunsBegin(sy); run != bitmap.RunsEnd(sy); ++run) {
                // Run ends are relative to the sprite: with the box at 100, a run 5..20 and a clip
                // starting at 110, pixels 110..120 are copied from source column 10.
                const std::int32_t x0 = std::max(box.Left + run->begin, clip.Left);
                const std::int32_t x1 = std::min(box.Left + run->end, clip.Right);
                if (x0 < x1)
                    std::memcpy(dst + x0, src + (x0 - box.Left), static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
            }
        }
    }
}

}  // namespace zerpo
