// The frame a form is composed into: a view of the buffer the window layer presents (a window
// surface, a DIB section, a canvas's pixels), or a store of its own for the headless tools.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Forms.h"

namespace zerpo {

// How a pixel is laid out in the target's 32-bit words.
enum class PixelLayout {
    Xrgb,  // 0x00RRGGBB: Windows' DIB sections, 24- and 32-bit X11 surfaces
    Rgba,  // bytes R, G, B, 255 in memory: a canvas's image data
    Argb,  // 0xFFRRGGBB: 32-bit X11 visuals, whose top byte a compositing manager blends by
};

// A colour of ours (0x00RRGGBB) as a pixel in the layout.
constexpr std::uint32_t PixelOf(TColor color, PixelLayout layout) {
    if (layout == PixelLayout::Xrgb) return color & 0x00FFFFFFu;
    if (layout == PixelLayout::Argb) return 0xFF000000u | (color & 0x00FFFFFFu);
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// Not owned: the window layer keeps the memory and its lifetime.
struct FrameBuffer {
    std::uint32_t* pixels = nullptr;
    std::int32_t width = 0, height = 0;
    std::size_t stride = 0;  // pixels from one row to the next

    std::uint32_t* Row(std::int32_t y) const { return pixels + static_cast<std::size_t>(y) * stride; }
};

// A frame in memory of its own, top row first, rows packed.
class FrameStore {
public:
    // The content is undefined after a change of size, until the whole frame is composed.
    void Resize(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    FrameBuffer Buffer() {
        return FrameBuffer{pixels_.data(), width_, height_, static_cast<std::size_t>(width_)};
    }
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    std::uint32_t PixelAt(std::int32_t x, std::int32_t y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

private:
    std::int32_t width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace zerpo
