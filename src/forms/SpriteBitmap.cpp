// Turning a picture into rows of opaque runs.
#include "SpriteBitmap.h"

namespace zerpo {

// Copies the picture's colours, converts them if the layout is not Xrgb, and scans each row once
// for its opaque runs. A row of clear, opaque, opaque, clear, opaque gives the runs 1..3 and 4..5,
// ends excluded.
SpriteBitmap::SpriteBitmap(const Picture& picture, PixelLayout layout)
    : width_(picture.width), height_(picture.height), color_(picture.color) {
    if (layout != PixelLayout::Xrgb)
        for (std::uint32_t& c : color_) c = PixelOf(c, layout);
    rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
        int x = 0;
        while (x < width_) {
            while (x < width_ && picture.TransparentAt(x, y)) ++x;
            const int begin = x;
            while (x < width_ && !picture.TransparentAt(x, y)) ++x;
            if (x > begin) runs_.push_back(Run{static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(x)});
        }
    }
    // The closing offset gives the last row its end, because RunsEnd reads entry y + 1.
    rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

bool SpriteBitmap::Opaque(std::int32_t x, std::int32_t y) const {
    for (const Run* r = RunsBegin(y); r != RunsEnd(y); ++r)
        if (r->begin <= x && x < r->end) return true;
    return false;
}

}  // namespace zerpo
