// Composes a form's frame off-screen: the background colour, then every sprite back to front,
// clipped. Only the areas marked since the last frame are recomposed, and those are what the
// window layer presents.
#pragma once
#include <cstdint>
#include <vector>

#include "Forms.h"
#include "Geometry.h"

namespace zerpo {

class SpriteLayer;

class Compositor {
public:
    // Reallocates the back buffer; its content is undefined until the whole area is composed.
    void Resize(std::int32_t width, std::int32_t height);

    // Recomposes the marked areas, clears the marks and returns the rectangles to present.
    std::vector<TRect> Compose(SpriteLayer& layer, TColor background);
    // Composes one area from scratch.
    void ComposeRect(const SpriteLayer& layer, TColor background, const TRect& area);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // Top row first, Width() pixels a row, 0x00RRGGBB (byte order B, G, R, 0 in memory).
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    std::uint32_t PixelAt(std::int32_t x, std::int32_t y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

private:
    std::int32_t width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace zerpo
