// Pictures in memory: with a 1-bit transparency mask as the sprites draw them, and with 8-bit alpha
// as the larger pictures are stored.
#pragma once
#include <cstdint>
#include <vector>

namespace zerpo {

struct Picture {
    int width = 0, height = 0;
    // Top row first, left to right, 0x00RRGGBB.
    std::vector<std::uint32_t> color;
    // Top row first, one byte a pixel: 1 = transparent.
    std::vector<std::uint8_t> mask;

    std::uint32_t ColorAt(int x, int y) const { return color[static_cast<std::size_t>(y * width + x)]; }
    bool TransparentAt(int x, int y) const { return mask[static_cast<std::size_t>(y * width + x)] != 0; }
};

// Pixels with 8-bit alpha: top row first, four bytes a pixel, R, G, B, A, colour not premultiplied.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace zerpo
