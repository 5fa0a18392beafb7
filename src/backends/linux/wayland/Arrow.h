// The pointer's picture where the system has no cursor theme, and the buffer scale a cursor's
// picture can take: a buffer whose size is not a multiple of its scale is a protocol error.
#pragma once
#include <cstdint>
#include <vector>

namespace zerpo::wayland {

struct CursorPicture {
    std::int32_t width = 0, height = 0;  // device pixels, multiples of the scale
    std::vector<std::uint32_t> pixels;   // premultiplied ARGB, row by row
};

// A plain arrow, its hot spot at the top left, drawn for `scale` device pixels a logical one.
CursorPicture ArrowAt(std::int32_t scale);

// The buffer scale for a cursor's picture of width x height at the output's `scale`: that scale
// where it divides the picture's size, else 1 (the picture then shows at its device size).
std::int32_t CursorBufferScale(std::int32_t width, std::int32_t height, std::int32_t scale);

}  // namespace zerpo::wayland
