// A picture in ready-to-draw form: its colours plus, for every row, the runs of opaque pixels,
// so drawing copies runs and never tests a mask bit.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameBuffer.h"
#include "Picture.h"

namespace zerpo {

class SpriteBitmap {
public:
    struct Run {
        std::uint16_t begin, end;  // opaque pixels begin..end-1 of a row
    };

    // The colours are kept in the layout of the frames the picture is drawn into.
    explicit SpriteBitmap(const Picture& picture, PixelLayout layout = PixelLayout::Xrgb);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    const std::uint32_t* Row(std::int32_t y) const { return &color_[static_cast<std::size_t>(y * width_)]; }
    // The runs of row y.
    const Run* RunsBegin(std::int32_t y) const { return runs_.data() + rowRuns_[static_cast<std::size_t>(y)]; }
    const Run* RunsEnd(std::int32_t y) const { return runs_.data() + rowRuns_[static_cast<std::size_t>(y) + 1]; }
    bool Opaque(std::int32_t x, std::int32_t y) const;

private:
    std::int32_t width_, height_;
    std::vector<std::uint32_t> color_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowRuns_;  // height + 1 offsets into runs_
};

}  // namespace zerpo
