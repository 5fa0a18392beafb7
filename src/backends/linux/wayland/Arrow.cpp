// The fallback arrow, drawn at a scale: see Arrow.h.
#include "Arrow.h"

#include <algorithm>
#include <cstring>

namespace zerpo::wayland {

// Draws an 11 x 17 arrow from a text picture, each character becoming a square of `scale` by
// `scale` pixels, and works out which buffer scale a cursor picture's size allows.
CursorPicture ArrowAt(std::int32_t scale) {
    static constexpr const char* kArrow[] = {
        "X",          "XX",         "X.X",        "X..X",       "X...X",      "X....X",     "X.....X",
        "X......X",   "X.......X",  "X........X", "X.....XXXXX", "X..X..X",   "X.X X..X",   "XX  X..X",
        "X    X..X",  "     X..X",  "      XX"};
    constexpr std::int32_t kWidth = 11, kHeight = 17;
    // A scale of zero or less would leave the picture without pixels.
    scale = std::max(scale, 1);
    CursorPicture picture;
    picture.width = kWidth * scale;
    picture.height = kHeight * scale;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (std::int32_t y = 0; y < picture.height; ++y) {
        const char* row = kArrow[y / scale];
        const auto length = static_cast<std::int32_t>(std::strlen(row));
        for (std::int32_t x = 0; x < picture.width; ++x) {
            // Rows end at their last mark, so cells beyond the string are transparent. At scale 2,
            // x = 5 falls in cell 2.
            const char c = x / scale < length ? row[x / scale] : ' ';
            // Opaque black outline, opaque white filling, the rest fully transparent.
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)] =
                c == 'X' ? 0xFF000000u : c == '.' ? 0xFFFFFFFFu : 0u;
        }
    }
    return picture;
}

std::int32_t CursorBufferScale(std::int32_t width, std::int32_t height, std::int32_t scale) {
    if (scale <= 1) return 1;
    // At scale 2 a 24 x 24 picture gives 2, a 25 x 25 one gives 1.
    return width % scale == 0 && height % scale == 0 ? scale : 1;
}

}  // namespace zerpo::wayland
