// Off-screen composition of the marked areas: fill, then each sprite's opaque runs copied row by row.
#include "Compositor.h"

#include <algorithm>
#include <cstring>

#include "SpriteLayer.h"

namespace zerpo {

// Keeps an off-screen pixel buffer the size of the sprite layer and redraws the parts the layer
// has marked. Compose first matches the buffer to the layer's size, then takes over the layer's
// marks and hands each rectangle to ComposeRect. That fills it with the background and copies the
// sprites over it in list order, so later ones cover earlier ones.
void Compositor::Resize(std::int32_t width, std::int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

std::vector<TRect> Compositor::Compose(SpriteLayer& layer, TColor background) {
    if (width_ != std::max(layer.Width(), 0) || height_ != std::max(layer.Height(), 0)) {
        Resize(layer.Width(), layer.Height());
        // Resize has just zeroed the buffer, so old marks alone would leave the rest without
        // background or sprites.
        layer.Dirty().MarkAll();
    }
    std::vector<TRect> rects = layer.Dirty().Rects();
    layer.Dirty().Clear();
    for (const TRect& r : rects) ComposeRect(layer, background, r);
    return rects;
}

void Compositor::ComposeRect(const SpriteLayer& layer, TColor background, const TRect& requested) {
    // The row pointers below are unchecked, so the clip to the buffer keeps them inside pixels_.
    const TRect area = requested.Intersection(TRect{0, 0, width_, height_});
    if (area.Empty()) return;
    const auto stride = static_cast<std::size_t>(width_);
    const auto span = static_cast<std::size_t>(area.Width());
    for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(area.Left);
        std::fill_n(row, span, background);
    }
    for (const auto& sprite : layer.Sprites()) {
        const TRect box = sprite->Box();
        const TRect clip = box.Intersection(area);
        if (clip.Empty()) continue;
        const SpriteBitmap& bitmap = sprite->Bitmap();
        for (std::int32_t y = clip.Top; y < clip.Bottom; ++y) {
            const std::int32_t sy = y - box.Top;
            const std::uint32_t* src = bitmap.Row(sy);
            std::uint32_t* dst = pixels_.data() + static_cast<std::size_t>(y) * stride;
            for (const SpriteBitmap::Run* run = bitmap.RunsBegin(sy); run != bitmap.RunsEnd(sy); ++run) {
                // Runs count columns from the bitmap's left edge. With box.Left -5, a run 0 to 10
                // and clip.Left 0, x0 is 0 and x1 at most 5, and copying starts at src + 5.
                const std::int32_t x0 = std::max(box.Left + run->begin, clip.Left);
                const std::int32_t x1 = std::min(box.Left + run->end, clip.Right);
                if (x0 < x1)
                    std::memcpy(dst + x0, src + (x0 - box.Left), static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
            }
        }
    }
}

}  // namespace zerpo
